// Check boxes with pictures: each canvas is widened past its inner frame, so the background
// and foreground pictures show beside the check button; the foreground picture follows
// the tick, read live, and a line lists what is ticked.
#include "showcase.h"

#include "tavlo/AppCheckBox.h"
#include "tavlo/AppLabel.h"

#include <string>

namespace showcase {

void add_checkboxes(tavlo::Screen& screen, Keep& keep) {
    using tavlo::Value;
    auto& heading = keep.make<tavlo::AppLabel>(screen, "check-heading", "rgba(244, 246, 250, 1)", 808, 56, 228, 30);
    heading.display_text("Check boxes", Value::array({0, 0}), "Helvetica", 20, "rgba(32, 56, 100, 1)", true, false,
                         "nw", "Left");

    struct Item {
        const char* id;
        const char* text;
        bool checked;
    };
    const Item items[] = {{"wifi", "Wi-Fi", true}, {"bluetooth", "Bluetooth", false}, {"dark", "Dark mode", false}};
    std::vector<tavlo::AppCheckBox*> boxes;
    int y = 90;
    for (const auto& item : items) {
        // The inner frame covers the 150 pixels the box was made with; "width" widens only
        // the canvas, which leaves the pictures on the right uncovered.
        auto& box = keep.make<tavlo::AppCheckBox>(screen, item.id, "#ffffff", 808, y, 150, 40, "", item.checked);
        box.display_checkbox(item.text, Value::array({0, 0}), "Helvetica", 12, "#203864", false, false, "w");
        box.set_property("backColor", "#ffffff");
        box.set_property("width", 224);
        box.display_bg_image("check-bg.png", 224, 40);
        box.display_image(item.checked ? "check.png" : "cross.png", 26, 26, Value::array({190, 21}));
        boxes.push_back(&box);
        y += 46;
    }
    // Ticked through its property, and in bold through a font entry.
    boxes[2]->set_property("checked", true);
    boxes[2]->set_property("textFont/bold", true);

    auto& ticked = keep.make<tavlo::AppLabel>(screen, "ticked", "rgba(244, 246, 250, 1)", 808, 228, 228, 24);
    ticked.display_text("", Value::array({0, 0}), "Helvetica", 16, "rgba(80, 90, 110, 1)", false, true, "nw", "Left");
    keep.make<Repeat>(screen.session_ptr(), 100, [boxes, &ticked] {
        std::string list;
        for (auto* box : boxes) {
            const bool on = box->get_property("checked").get<bool>();
            const Value picture = on ? "check.png" : "cross.png";
            if (box->get_property("image/imageName") != picture) box->set_property("image/imageName", picture);
            if (on) list += (list.empty() ? "" : ", ") + box->get_property("text").get<std::string>();
        }
        ticked.set_property("text", "ticked: " + (list.empty() ? std::string("none") : list));
    });
}

}  // namespace showcase
