#include "tavlo/AppVideo.h"

#include "tavlo/tk/geometry.h"
#include "tavlo/zorder.h"

#include <array>

namespace tavlo {

AppVideo::AppVideo(const tk::Window& frame, const Value& id, const Value& width, const Value& height,
                   const Value& type, const Value& pos_x, const Value& pos_y, const Value& video_link,
                   const Value& zIndex, const Value& rowCol)
    : id(value::check_depths(id, width, height, type, pos_x, pos_y, video_link, zIndex, rowCol)), frame(frame), width(width), height(height), type(type), pos_x(pos_x), pos_y(pos_y),
      video_link(video_link), zIndex(zIndex), rowCol(rowCol),
      video_frame(frame.session_ptr(), frame.session().child_path(frame.path())),
      play_button(frame.session_ptr(), video_frame.path() + ".play"),
      pause_button(frame.session_ptr(), video_frame.path() + ".pause") {
    auto& s = frame.session();
    s.call("frame", video_frame.path(), "-width", tk::checked_size(s, width, "width"), "-height",
           tk::checked_size(s, height, "height"));
    tk::place_or_grid(s, video_frame.path(), pos_x, pos_y, width, height, rowCol);
    on_play_ = tk::Command(frame.session_ptr(), [this](tk::Args) { play(); return tk::Obj(); });
    on_pause_ = tk::Command(frame.session_ptr(), [this](tk::Args) { pause(); return tk::Obj(); });
    // The buttons do not show until pack() lays them out.
    s.call("button", play_button.path(), "-text", "Play", "-command", on_play_.name());
    s.call("button", pause_button.path(), "-text", "Pause", "-command", on_pause_.name());
    // Keeps the object in step when Tk removes the frame on its own, for instance along with its
    // container.
    on_destroy_ = tk::Binding(frame.session_ptr(), video_frame.path(), "<Destroy>", [this](const tk::Event&) { destroy(); });
}

// Its own windows go with it, the frame excepted (the container's child, as destroy()
// leaves it): the two buttons, whose commands go with the object, then every player,
// stopped and released. The buttons' destroy is queued before the players' releases, which
// give the frame's name back once the frame is gone: it must not reach a newer frame's.
AppVideo::~AppVideo() {
    // First, so that no click or <Destroy> reaches the players while they go (on another
    // thread, a callback in progress is waited for).
    on_destroy_ = tk::Binding();
    on_play_ = tk::Command();
    on_pause_ = tk::Command();
    tk::Session* s = &frame.session();
    s->post([s, buttons = std::array{play_button.path(), pause_button.path()}] {
        for (const auto& b : buttons)
            if (s->call("winfo", "exists", b).to_bool(s->interp())) s->call("destroy", b);
    });
    players_.clear();
}

void AppVideo::load() {
    if (destroyed_) return;
    players_.push_back(std::make_unique<video::Player>(video_frame, true));
    // `players_` owns the players and `player` only points at the newest; earlier ones stay in the
    // list until the destructor clears it.
    player = players_.back().get();
    player->load(video_link);
}

void AppVideo::pack() {
    if (destroyed_ || !player) return;
    auto& s = frame.session();
    s.call("pack", player->path(), "-expand", 1, "-fill", "both");
    s.call("pack", play_button.path(), "-side", "left");
    s.call("pack", pause_button.path(), "-side", "left");
}

void AppVideo::play() {
    // A click on a button before load() ends here without effect.
    if (!destroyed_ && player) player->play();
}

void AppVideo::pause() {
    if (!destroyed_ && player) player->pause();
}

// Tk has destroyed the frame's children by the time <Destroy> reaches the frame; destroying
// a window that is gone is no error.
void AppVideo::destroy() {
    if (destroyed_) return;
    // Set before any window is destroyed, so a <Destroy> event arriving meanwhile returns at once.
    destroyed_ = true;
    if (player) player->destroy();
    frame.session().call("destroy", play_button.path());
    frame.session().call("destroy", pause_button.path());
}

void AppVideo::set_zindex() { zorder::restack(frame.session(), video_frame.path(), zIndex); }

}  // namespace tavlo
