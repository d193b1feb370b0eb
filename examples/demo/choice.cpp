// Choices: a spin box stepping by two, an on/off switch, and a radio group whose shared
// variable holds the chosen id; the showcase reads the switch and the group back.
#include "showcase.h"

#include "tavlo/AppLabel.h"
#include "tavlo/AppNumericUpDown.h"
#include "tavlo/AppPanel.h"
#include "tavlo/AppRadioButton.h"
#include "tavlo/AppToggle.h"
#include "tavlo/tk/variable.h"

namespace showcase {

void add_choice(tavlo::Screen& screen, Keep& keep) {
    using tavlo::Value;
    const char* back = "rgba(228, 232, 240, 1)";
    const char* ink = "rgba(32, 56, 100, 1)";
    auto& panel = keep.make<tavlo::AppPanel>(screen, "choice", back, 228, 196, "choice", 1044, 56, "", 0);
    auto label = [&](const char* id, int x, int y, int w, const char* text, int size, bool bold) -> tavlo::AppLabel& {
        auto& l = keep.make<tavlo::AppLabel>(panel, id, back, x, y, w, 24);
        l.display_text(text, Value::array({0, 0}), "Helvetica", size, ink, bold, false, "w", "Left");
        return l;
    };
    label("choice-heading", 8, 4, 212, "Choices", 20, true);

    // The spin box takes Tk colours as they are.
    label("count-label", 8, 38, 96, "Count", 17, false);
    auto& count = keep.make<tavlo::AppNumericUpDown>(panel, "count", "#ffffff", "#203864", 108, 36, 112, 26);
    count.display_spinner(0, 20, 2, "middlecenter", "right", 6, ",");

    // The switch takes over a frame of its own.
    label("wifi-label", 8, 74, 96, "Wi-Fi", 17, false);
    auto& wifi_frame = keep.make<tavlo::AppPanel>(panel, "wifi-frame", back, 56, 28, "", 108, 72, "", 0);
    auto& wifi = keep.make<tavlo::AppToggle>(wifi_frame, "wifi", "rgba(255, 255, 255, 1)", "rgba(255, 255, 255, 1)",
                                             "Helvetica", true, "#2e7d32", "#9aa3b0", "", 56, 28, "switch", 108,
                                             72, 1);
    auto& wifi_state = label("wifi-state", 172, 74, 48, "", 17, true);

    // Three sizes in one group: the variable holds the id of the chosen one.
    auto& size = keep.make<tavlo::tk::Variable>(screen.session_ptr(), "");
    const char* names[] = {"Small", "Medium", "Large"};
    const char* ids[] = {"S", "M", "L"};
    for (int i = 0; i < 3; ++i) {
        auto& b = keep.make<tavlo::AppRadioButton>(panel, ids[i], back, ink, "Helvetica 11", 96, 24, "radio", 8,
                                                   110 + 26 * i, i == 1, size, names[i], 1, "Right");
        b.display_radiobutton();
    }
    auto& chosen = label("size-chosen", 112, 136, 108, "", 17, false);

    // Neither widget reports a change, so the showcase reads them, as an application would.
    keep.make<Repeat>(screen.session_ptr(), 100, [&wifi, &wifi_state, &size, &chosen] {
        wifi_state.set_property("text", tavlo::value::truthy(wifi.get_property("value")) ? "on" : "off");
        chosen.set_property("text", "chosen: " + size.get_string());
    });
}

}  // namespace showcase
