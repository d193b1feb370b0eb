// A fresh Screen per test and check boxes built from a set of arguments that each test
// changes only where it matters; helpers that read a check button and click it as a user does.
#pragma once

#include "support/canvas_fixture.h"

#include "tavlo/AppCheckBox.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::testing {

struct CheckBoxArgs {
    Value id = "cb1", back_color = "#ffffff", pos_x = 10, pos_y = 20, width = 160, height = 32,
          check_state = "state", checked = false;
};

class CheckBoxTest : public CanvasTest {
protected:
    std::unique_ptr<AppCheckBox> make(const CheckBoxArgs& a = {}) {
        return std::make_unique<AppCheckBox>(*screen, a.id, a.back_color, a.pos_x, a.pos_y, a.width, a.height,
                                             a.check_state, a.checked);
    }
    // The common display call: "Wi-Fi" in Helvetica 12, dark grey, anchored west.
    static void show(AppCheckBox& c, const Value& text = "Wi-Fi") {
        c.display_checkbox(text, Value::array({0, 0}), "Helvetica", 12, "#202020", false, false, "w");
    }
    // The check buttons packed in the inner frame, in packing order.
    std::vector<std::string> buttons(const AppCheckBox& c) { return words(ask("pack", "slaves", c.check_frame.path())); }
    std::string option(const std::string& window, const std::string& name) { return ask(window, "cget", name); }
    // What the check button's own variable holds, read through Tk.
    std::string tick_of(const std::string& button) { return ask("set", option(button, "-variable")); }
    // A press and release of the first button inside the check button, as the pointer gives them.
    void click(const std::string& button) {
        screen->update();
        ask("event", "generate", button, "<Enter>", "-x", 5, "-y", 5);
        ask("event", "generate", button, "<Button-1>", "-x", 5, "-y", 5);
        ask("event", "generate", button, "<ButtonRelease-1>", "-x", 5, "-y", 5);
        screen->update();
    }
};

}  // namespace tavlo::testing
