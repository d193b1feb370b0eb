// A video player on libVLC that draws into a Tk frame of its own.
//
//     tavlo::video::Player player(holder);          // a black frame, child of holder
//     player.load("clip.mp4");                     // or "http://host/stream", "file:///..."
//     session.call("pack", player.path(), "-expand", 1, "-fill", "both");
//     player.play();
//
// One libVLC instance serves the process, made on first use. Each player owns one libVLC
// media player, which decodes and times playback on libVLC's own threads and draws straight
// into the frame's X window; none of those threads ever touches Tk. The media player is
// stopped and released when the frame is destroyed, by destroy() and with the object.
#pragma once

#include "tavlo/errors.h"
#include "tavlo/tk/session.h"
#include "tavlo/value.h"

#include <string>

struct libvlc_instance_t;
struct libvlc_media_player_t;

namespace tavlo::video {

// libVLC refused something (it could not start, or could not make a player or a medium);
// the message carries libVLC's own.
class PlayerError : public Error {
public:
    using Error::Error;
};

// The process's libVLC instance, made on first use; PlayerError when libVLC cannot start
// (its plugins missing, for instance).
libvlc_instance_t* instance();

enum class State { idle, opening, buffering, playing, paused, stopped, ended, error, released };

class Player : public tk::OwnedWindow {
public:
    // `scaled`: the picture is fitted to the frame (otherwise shown at its own size).
    explicit Player(const tk::Window& parent, bool scaled = true);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // "scheme://..." is a location (a URL), anything else a file path. Loading replaces the
    // medium and does not start it. A missing file is no error: playing it ends at once.
    // A source that is no text is a TypeError.
    void load(const Value& source);
    void play();
    void pause();
    // Stops and releases the media player, then destroys the frame; calling it again, or
    // after Tk destroyed the frame, does nothing more.
    void destroy();

    State state() const;
    // The libVLC media player, null once released: for callers that need more of libVLC.
    libvlc_media_player_t* native() const { return player_; }

private:
    void release();

    libvlc_media_player_t* player_ = nullptr;
    tk::Binding on_destroy_;
};

}  // namespace tavlo::video
