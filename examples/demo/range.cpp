// Track bar and progress bars: the slider's value drives one bar; another counts up in
// steps, its value running past the maximum while the bar stops full.
#include "showcase.h"

#include "tavlo/AppLabel.h"
#include "tavlo/AppPanel.h"
#include "tavlo/AppProgressBar.h"
#include "tavlo/AppTrackBar.h"

namespace showcase {

void add_range(tavlo::Screen& screen, Keep& keep) {
    using tavlo::Value;
    auto& heading = keep.make<tavlo::AppLabel>(screen, "range-heading", "rgba(244, 246, 250, 1)", 808, 260, 300, 30);
    heading.display_text("Track and progress bars", Value::array({0, 0}), "Helvetica", 20, "rgba(32, 56, 100, 1)",
                         true, false, "nw", "Left");

    // The track bar takes over a frame of its own and shows that frame's background.
    auto& holder = keep.make<tavlo::AppPanel>(screen, "volume-frame", "rgba(255, 255, 255, 1)", 340, 30, "", 816,
                                              300, "", 0);
    auto& volume = keep.make<tavlo::AppTrackBar>(holder, "volume", "rgba(176, 190, 210, 1)", "rgba(0, 120, 215, 1)",
                                                 "Helvetica", 340, 30, "slider", 816, 300, 0, 100, 5, 1);
    volume.set_property("value", 65);

    auto& level = keep.make<tavlo::AppLabel>(screen, "volume-value", "rgba(244, 246, 250, 1)", 1168, 300, 96, 30);
    level.display_text("", Value::array({0, 0}), "Helvetica", 18, "rgba(32, 56, 100, 1)", true, false, "w", "Left");

    auto& follows = keep.make<tavlo::AppProgressBar>(screen, "follows", "rgba(220, 226, 236, 1)",
                                                     "rgba(0, 120, 215, 1)", "Helvetica", 65, 0, 100, 448, 18, "",
                                                     816, 346, 5, 1);
    // The track bar reports no change, so the showcase reads it, as an application would.
    keep.make<Repeat>(screen.session_ptr(), 50, [&volume, &follows, &level] {
        const Value v = volume.get_property("value");
        follows.update_progress(v);
        level.set_property("text", std::to_string(static_cast<int>(tavlo::value::as_double(v) + 0.5)) + " %");
    });

    auto& steps = keep.make<tavlo::AppLabel>(screen, "steps-label", "rgba(244, 246, 250, 1)", 808, 376, 456, 26);
    steps.display_text("steps of 10: the value runs past 100, the bar stops full", Value::array({0, 0}),
                       "Helvetica", 16, "rgba(80, 90, 110, 1)", false, true, "nw", "Left");
    auto& counter = keep.make<tavlo::AppProgressBar>(screen, "counter", "rgba(220, 226, 236, 1)",
                                                     "rgba(46, 125, 50, 1)", "Helvetica", 0, 0, 100, 448, 12, "",
                                                     816, 408, 10, 1);
    keep.make<Repeat>(screen.session_ptr(), 400, [&counter] {
        if (tavlo::value::as_double(counter.get_property("value")) >= 150) counter.set_property("value", 0);
        counter.step_progress();
    });
}

}  // namespace showcase
