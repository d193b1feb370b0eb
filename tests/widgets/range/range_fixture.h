// A fresh Screen per test, frames of their own for track bars, and both range widgets
// built from a set of arguments that each test changes only where it matters.
#pragma once

#include "support/canvas_fixture.h"

#include "tavlo/AppProgressBar.h"
#include "tavlo/AppTrackBar.h"

#include <memory>
#include <vector>

namespace tavlo::testing {

struct TrackBarArgs {
    Value id = "t1", back_color = "rgba(200, 200, 200, 1)", fore_color = "rgba(0, 0, 255, 1)", text_font = "Arial",
          width = 200, height = 30, type = "slider", pos_x = 20, pos_y = 40, minimum = 0, maximum = 100, step = 10,
          zIndex = 1, rowCol = nullptr;
};

struct ProgressBarArgs {
    Value id = 7, back_color = "rgba(255, 0, 0, 1)", fore_color = "rgba(0, 255, 0, 1)", text_font = "Arial",
          value = 0, minimum = 0, maximum = 100, width = 300, height = 16, type = "bar", pos_x = 10, pos_y = 50,
          step = 10, zIndex = 1, rowCol = nullptr;
};

class RangeTest : public CanvasTest {
protected:
    // A plain Tk frame in the window, for a track bar to take over.
    tk::Window& new_frame(const char* bg = "#102030") {
        const std::string path = tk().child_path(screen->path());
        ask("frame", path, "-bg", bg);
        frames.push_back(std::make_unique<tk::Window>(screen->session_ptr(), path));
        return *frames.back();
    }
    std::unique_ptr<AppTrackBar> track_bar(const TrackBarArgs& a = {}, const tk::Window* frame = nullptr) {
        return std::make_unique<AppTrackBar>(frame ? *frame : new_frame(), a.id, a.back_color, a.fore_color,
                                             a.text_font, a.width, a.height, a.type, a.pos_x, a.pos_y, a.minimum,
                                             a.maximum, a.step, a.zIndex, a.rowCol);
    }
    std::unique_ptr<AppProgressBar> progress_bar(const ProgressBarArgs& a = {}, const tk::Window* parent = nullptr) {
        return std::make_unique<AppProgressBar>(parent ? *parent : *screen, a.id, a.back_color, a.fore_color,
                                                a.text_font, a.value, a.minimum, a.maximum, a.width, a.height,
                                                a.type, a.pos_x, a.pos_y, a.step, a.zIndex, a.rowCol);
    }

    std::vector<std::unique_ptr<tk::Window>> frames;
};

}  // namespace tavlo::testing
