// A video in a frame of its own with Play and Pause buttons beneath it.
//
//     tavlo::AppVideo video(screen, "intro", 320, 240, "video", 20, 20, "clips/intro.mp4", 1);
//     video.load();    // a player in the frame, not shown yet
//     video.pack();    // the player fills the frame, the buttons stand below it
//     video.play();
//
// The source is a file path or a "scheme://..." location. When the frame is destroyed (or
// its container), destroy() runs: the player, the Play button and the Pause button go, in
// that order, and no player outlives its window. The video has no properties; set_zindex()
// restacks the frame among its container's children by the video's zIndex, while the frame
// keeps no number that a sibling's restack would read.
#pragma once

#include "tavlo/tk/session.h"
#include "tavlo/value.h"
#include "tavlo/video/player.h"

#include <memory>
#include <vector>

namespace tavlo {

class AppVideo {
public:
    // `rowCol` (column, row) grids the frame instead of placing it at (pos_x, pos_y).
    AppVideo(const tk::Window& frame, const Value& id, const Value& width, const Value& height, const Value& type,
             const Value& pos_x, const Value& pos_y, const Value& video_link, const Value& zIndex,
             const Value& rowCol = nullptr);
    // Every player made here is stopped, released and destroyed, those that a later load
    // replaced too, and so are the Play and Pause buttons; the video frame stays.
    ~AppVideo();
    AppVideo(const AppVideo&) = delete;
    AppVideo& operator=(const AppVideo&) = delete;

    // A new player in the frame for `video_link`, each time; the one before stays where it
    // is. A source that is no text is a TypeError, with the new player kept.
    void load();
    // With a player: it fills the frame and Play and Pause stand side by side below it.
    void pack();
    void play();
    void pause();
    // Destroys the player, the Play button and the Pause button; the frame stays. Calling it
    // again does nothing, nor do load, pack, play and pause after it.
    void destroy();
    void set_zindex();

    Value id;
    tk::Window frame;  // the container the video frame stands in
    Value width, height, type, pos_x, pos_y, video_link, zIndex;
    video::Player* player = nullptr;  // the latest player; null before the first load
    Value rowCol;
    tk::Window video_frame, play_button, pause_button;

private:
    std::vector<std::unique_ptr<video::Player>> players_;
    tk::Command on_play_, on_pause_;
    tk::Binding on_destroy_;
    bool destroyed_ = false;
};

}  // namespace tavlo
