// Panels and a layout: the containers every other section sits in.
#include "showcase.h"

#include "tavlo/AppLayout.h"
#include "tavlo/AppPanel.h"

namespace showcase {

void add_containers(tavlo::Screen& screen, Keep& keep) {
    auto& header = keep.make<tavlo::AppPanel>(screen, "header", "rgba(32, 56, 100, 1)", 1280, 48, "bar",
                                              0, 0, "tavlo showcase", 1);
    auto& title = keep.make<tavlo::AppLayout>(header, "title", 300, 32, 12, 8);
    title.set_property("back_color", "#203864");
    // Tk colour options take no rgba() text, so the header's colour is given again in hex: 32, 56,
    // 100 is 20, 38, 64. Change them together, or the label stands out as a patch.
    screen.session().call("label", title.path() + ".text", "-text", "tavlo showcase", "-fg", "white",
                          "-bg", "#203864", "-font", "Helvetica 16 bold");
    screen.session().call("pack", title.path() + ".text", "-anchor", "w");

    auto& footer = keep.make<tavlo::AppPanel>(screen, "footer", "rgba(220, 226, 236, 1)", 800, 28, "bar",
                                              0, 452, "", 1);
    screen.session().call("label", footer.path() + ".text", "-text",
                          "Panels and layouts placed by position; properties changed by name.",
                          "-bg", "#dce2ec");
    screen.session().call("place", footer.path() + ".text", "-x", 12, "-y", 4);
    footer.set_property("height", 28);

    // A layout holding a grid of panels: gridded panels take their size from properties.
    auto& grid = keep.make<tavlo::AppLayout>(screen, "grid", 232, 150, 16, 64);
    grid.set_property("back_color", "#f4f6fa");
    const char* colours[] = {"rgba(231, 76, 60, 1)",  "rgba(241, 196, 15, 1)", "rgba(46, 204, 113, 1)",
                             "rgba(52, 152, 219, 1)", "rgba(155, 89, 182, 1)", "rgba(52, 73, 94, 1)"};
    // The pair is i % 3 and i / 3: i = 4 gives (1, 1), i = 5 gives (2, 1). With padding, three
    // cells across take 3 * (70 + 6) = 228 of the grid's 232 pixels, and two rows take 2 * (66 +
    // 6) = 144 of its 150.
    for (int i = 0; i < 6; ++i) {
        auto& cell = keep.make<tavlo::AppPanel>(grid, i, colours[i], 70, 70, "cell", 0, 0, "", 1,
                                                tavlo::Value::array({i % 3, i / 3}));
        cell.set_property("width", 70);
        cell.set_property("height", 66);
        // Tk's grid command keeps the options a gridded widget already has, so this adds the
        // padding and leaves row and column alone.
        screen.session().call("grid", cell.path(), "-padx", 3, "-pady", 3);
    }
}

}  // namespace showcase
