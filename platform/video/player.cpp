#include "tavlo/video/player.h"

#include <tk.h>
#include <vlc/vlc.h>

#include <cctype>
#include <mutex>

namespace tavlo::video {

namespace {

std::string vlc_message() {
    const char* m = libvlc_errmsg();
    return m && *m ? m : "no reason given";
}

// "scheme://": a letter, then letters, digits, "+", "-" or "." up to "://".
bool is_location(const std::string& s) {
    const auto end = s.find("://");
    if (end == std::string::npos || end == 0 || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (std::size_t i = 1; i < end; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace

libvlc_instance_t* instance() {
    static std::mutex mutex;
    static libvlc_instance_t* made = nullptr;
    std::lock_guard lock(mutex);
    if (!made) {
        // libVLC draws through its own X connection (xcb): Tk's Xlib one stays Tk's alone.
        // No title over the picture: the application shows its own. No screensaver
        // inhibition: its D-Bus module can block for good where no session bus answers,
        // and stopping the player then waits on it forever.
        const char* const args[] = {"--no-xlib", "--quiet", "--no-video-title-show", "--no-disable-screensaver"};
        made = libvlc_new(static_cast<int>(std::size(args)), args);
        if (!made) throw PlayerError("libVLC could not start: " + vlc_message());
    }
    return made;
}

Player::Player(const tk::Window& parent, bool scaled)
    : tk::OwnedWindow(parent.session_ptr(), parent.session().child_path(parent.path())) {
    auto& s = *session_;
    s.call("frame", path_, "-background", "black");
    try {
        const Tk_Window window = s.with_interp([&](Tcl_Interp* interp) {
            Tk_Window w = Tk_NameToWindow(interp, path_.c_str(), Tk_MainWindow(interp));
            if (!w) throw ToolkitError(Tcl_GetStringResult(interp));
            // The X window must exist, and the server know it, before libVLC's connection uses it.
            Tk_MakeWindowExist(w);
            XSync(Tk_Display(w), False);
            return w;
        });
        player_ = libvlc_media_player_new(instance());
        if (!player_) throw PlayerError("libVLC could not make a player: " + vlc_message());
        libvlc_media_player_set_xwindow(player_, static_cast<uint32_t>(Tk_WindowId(window)));
        libvlc_video_set_scale(player_, scaled ? 0.0f : 1.0f);
        on_destroy_ = tk::Binding(session_, path_, "<Destroy>", [this](const tk::Event&) { release(); });
    } catch (...) {
        release();
        s.call("destroy", path_);
        throw;
    }
    own();
}

Player::~Player() {
    on_destroy_ = tk::Binding();  // a <Destroy> in progress on the Tk thread is waited for
    release();
}

void Player::load(const Value& source) {
    if (!source.is_string()) throw TypeError("a video source is a text, not " + value::kind_name(source));
    if (!player_) return;
    const std::string text = source.get<std::string>();
    libvlc_media_t* media = is_location(text) ? libvlc_media_new_location(instance(), text.c_str())
                                              : libvlc_media_new_path(instance(), text.c_str());
    if (!media) throw PlayerError("libVLC could not open " + value::repr(source) + ": " + vlc_message());
    libvlc_media_player_set_media(player_, media);
    libvlc_media_release(media);  // the player keeps its own reference
}

void Player::play() {
    if (player_ && libvlc_media_player_play(player_) != 0)
        throw PlayerError("libVLC could not play: " + vlc_message());
}

void Player::pause() {
    if (player_) libvlc_media_player_set_pause(player_, 1);
}

void Player::destroy() {
    release();
    if (session_->call("winfo", "exists", path_).to_bool(session_->interp())) session_->call("destroy", path_);
}

// Stopping joins libVLC's threads, so nothing draws into the window once it returns.
void Player::release() {
    if (!player_) return;
    libvlc_media_player_stop(player_);
    libvlc_media_player_release(player_);
    player_ = nullptr;
}

State Player::state() const {
    if (!player_) return State::released;
    switch (libvlc_media_player_get_state(player_)) {
    case libvlc_NothingSpecial: return State::idle;
    case libvlc_Opening: return State::opening;
    case libvlc_Buffering: return State::buffering;
    case libvlc_Playing: return State::playing;
    case libvlc_Paused: return State::paused;
    case libvlc_Stopped: return State::stopped;
    case libvlc_Ended: return State::ended;
    case libvlc_Error: return State::error;
    }
    return State::error;
}

}  // namespace tavlo::video
