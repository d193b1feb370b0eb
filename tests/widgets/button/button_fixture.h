// A fresh Screen per test and buttons built from a set of arguments that each test
// changes only where it matters.
#pragma once

#include "support/canvas_fixture.h"

#include "tavlo/AppButton.h"

#include <memory>

namespace tavlo::testing {

// Arguments for a plain push button without pictures. The fields are Values, so a test can also
// put null or a value of the wrong type in one.
struct ButtonArgs {
    Value id = "b1", back_color = "rgba(0, 120, 215, 1)", fore_color = "rgba(255, 255, 255, 1)",
          border_size = 5, border_color = "rgba(10, 20, 30, 1)", bl = 10, br = 10, tl = 10, tr = 10,
          enabled = true, bg_image_name = "", image_path = "", image_align = "", text_font = "Helvetica",
          text_font_align = "Center", read_only = false, width = 100, height = 40, type = "push", pos_x = 10,
          pos_y = 20, text = "OK", z_index = 1, image_enabled = false, rowCol = nullptr;
};

class ButtonTest : public CanvasTest {
protected:
    // Without a parent the button goes on the test's screen; the caller owns the result.
    std::unique_ptr<AppButton> make(const ButtonArgs& a = {}, const tk::Window* parent = nullptr) {
        // The arguments are passed by position and all have the same type, so two swapped fields
        // would still compile. Keep this order in step with the constructor's.
        return std::make_unique<AppButton>(parent ? *parent : *screen, a.id, a.back_color, a.fore_color,
                                           a.border_size, a.border_color, a.bl, a.br, a.tl, a.tr, a.enabled,
                                           a.bg_image_name, a.image_path, a.image_align, a.text_font,
                                           a.text_font_align, a.read_only, a.width, a.height, a.type, a.pos_x,
                                           a.pos_y, a.text, a.z_index, a.image_enabled, a.rowCol);
    }
};

}  // namespace tavlo::testing
