// A date picker and a video: a month calendar that prints the day it starts on, and a short
// clip with its Play and Pause buttons, started again whenever it ends.
#include "showcase.h"

#include "tavlo/AppDateTimePicker.h"
#include "tavlo/AppLabel.h"
#include "tavlo/AppVideo.h"

namespace showcase {

void add_date_video(tavlo::Screen& screen, Keep& keep) {
    using tavlo::Value;
    constexpr int x = 1012, y = 488;
    auto& heading = keep.make<tavlo::AppLabel>(screen, "date-video", "rgba(244, 246, 250, 1)", x, y, 260, 26);
    heading.display_text("Date and video", Value::array({0, 0}), "Helvetica", 20, "rgba(32, 56, 100, 1)", true,
                         false, "nw", "Left");

    auto& picker = keep.make<tavlo::AppDateTimePicker>(screen, "day", "#ffffff", "#203864", "Helvetica 8", 260,
                                                      "date", x, y + 28, "day", 1);
    picker.set_property("fore_color", "#203864");

    auto& video = keep.make<tavlo::AppVideo>(screen, "clip", 128, 94, "video", x + 132, y + 210,
                                             TAVLO_DEMO_RESOURCES "/ball.y4m", 1);
    video.load();
    video.pack();
    video.play();
    keep.make<Repeat>(screen.session_ptr(), 250, [&video] {
        if (video.player && video.player->state() == tavlo::video::State::ended) {
            video.player->load(video.video_link);
            video.player->play();
        }
    });
}

}  // namespace showcase
