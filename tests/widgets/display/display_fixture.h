// Labels and picture boxes built from a set of arguments that each test changes only where
// it matters, and what Tk says about their holder frames.
#pragma once

#include "support/canvas_fixture.h"

#include "tavlo/AppLabel.h"
#include "tavlo/AppPictureBox.h"

#include <memory>

namespace tavlo::testing {

struct LabelArgs {
    Value id = "l1", back_color = "rgba(255, 255, 0, 1)", pos_x = 10, pos_y = 20, width = 200, height = 50,
          rowCol = nullptr;
};

struct PictureBoxArgs {
    Value id = "p1", back_color = "rgba(0, 0, 255, 1)", fore_color = "rgba(1, 2, 3, 1)", font_color_opacity = 1,
          bgImageName = "photo.jpg", pos_x = 10, pos_y = 20, type = "plain", width = 300, height = 200,
          zIndex = 1, rowCol = nullptr;
};

class DisplayTest : public CanvasTest {
protected:
    std::unique_ptr<AppLabel> label(const LabelArgs& a = {}, const tk::Window* parent = nullptr) {
        return std::make_unique<AppLabel>(parent ? *parent : *screen, a.id, a.back_color, a.pos_x, a.pos_y,
                                          a.width, a.height, a.rowCol);
    }
    // What the constructor printed goes to `printed`.
    std::unique_ptr<AppPictureBox> picture_box(const PictureBoxArgs& a = {}, const tk::Window* parent = nullptr) {
        ::testing::internal::CaptureStdout();
        auto p = std::make_unique<AppPictureBox>(parent ? *parent : *screen, a.id, a.back_color, a.fore_color,
                                                 a.font_color_opacity, a.bgImageName, a.pos_x, a.pos_y, a.type,
                                                 a.width, a.height, a.zIndex, a.rowCol);
        printed = ::testing::internal::GetCapturedStdout();
        return p;
    }
    std::string printed;
    std::string option(const tk::Window& w, const std::string& name) { return ask(w.path(), "cget", name); }
};

}  // namespace tavlo::testing
