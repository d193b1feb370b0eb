// Loaders of every style turning on Tk's timer, and a colour swatch with the chooser.
#include "showcase.h"

#include "tavlo/AppColorPicker.h"
#include "tavlo/AppLayout.h"
#include "tavlo/AppLoader.h"

namespace showcase {

void add_loaders(tavlo::Screen& screen, Keep& keep) {
    auto& s = screen.session();
    auto& box = keep.make<tavlo::AppLayout>(screen, "loaders", 240, 304, 316, 488);
    box.set_property("back_color", "#ffffff");
    s.call("label", box.path() + ".title", "-text", "Loaders and colour", "-bg", "#ffffff", "-fg", "#203864",
           "-font", "Helvetica 12 bold");
    s.call("place", box.path() + ".title", "-x", 8, "-y", 2);

    // Each loader takes its container's background; the arcs sit in the box (10, 10) to (90, 90).
    const char* styles[] = {"Ring", "DualRing", "Facebook", "Circle"};
    for (int i = 0; i < 4; ++i) {
        const int x = 10 + (i % 2) * 120, y = 26 + (i / 2) * 118;
        keep.make<tavlo::AppLoader>(box, styles[i], "", "loader", x, y, 100, 100, styles[i], 1);
        const std::string caption = box.path() + ".caption" + std::to_string(i);
        s.call("label", caption, "-text", styles[i], "-bg", "#ffffff", "-font", "Helvetica 9");
        s.call("place", caption, "-x", x + 50, "-y", y + 100, "-anchor", "n");
    }

    // The swatch shows the last colour chosen through the button.
    auto& swatch = keep.make<tavlo::AppColorPicker>(box, "swatch", "#2e7d32", "picker", 1);
    swatch.display_color_picker(16, 266, 64, 28);
    auto& pick = keep.make<tavlo::tk::Command>(screen.session_ptr(), [&swatch](tavlo::tk::Args) {
        swatch.trigger_color_picker();
        return tavlo::tk::Obj();
    });
    s.call("button", box.path() + ".pick", "-text", "Choose colour...", "-command", pick.name());
    s.call("place", box.path() + ".pick", "-x", 92, "-y", 266, "-height", 28);
}

}  // namespace showcase
