/*
 * Drives a Player through loading, playing, pausing and destruction, and observes it in two ways.
 * Memory takes decoded frames straight from libVLC, which shows that decoding works without a
 * visible window; the window test reads the X server's pixels instead. Playback runs on other
 * threads, so the tests poll for a state or a frame count rather than expecting it right after a
 * call. Where a Memory is used, it is attached before the clip is loaded and played.
 */
#include "support/clip.h"
#include "support/eventually.h"
#include "support/tk_fixture.h"

#include "tavlo/video/player.h"

#include <tk.h>
#include <vlc/vlc.h>
#include <X11/Xutil.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

using tavlo::Value;
using tavlo::testing::eventually;
using tavlo::video::Player;
using tavlo::video::State;
using namespace std::chrono_literals;

namespace {

// libVLC's memory output: every frame lands in a buffer as B, G, R, X bytes.
struct Memory {
    static constexpr int width = 64, height = 48;
    std::mutex mutex;
    // The callbacks fill these pixels on libVLC's threads while the test reads them, so the mutex
    // guards them; the frame counter is atomic and is read without it.
    unsigned char pixels[width * height * 4] = {};
    std::atomic<int> frames{0};

    void attach(libvlc_media_player_t* player) {
        libvlc_video_set_callbacks(
            player,
            [](void* self, void** planes) -> void* {
                auto* m = static_cast<Memory*>(self);
                // Held until the unlock callback below, so that centre() cannot see a half-written
                // frame.
                m->mutex.lock();
                *planes = m->pixels;
                return nullptr;
            },
            [](void* self, void*, void* const*) { static_cast<Memory*>(self)->mutex.unlock(); },
            [](void* self, void*) { ++static_cast<Memory*>(self)->frames; }, this);
        // The last argument is the length of a row in bytes: 64 pixels of 4 bytes make 256.
        libvlc_video_set_format(player, "RV32", width, height, width * 4);
    }
    // Red, green and blue of the centre pixel.
    std::array<int, 3> centre() {
        std::lock_guard lock(mutex);
        // Row 24, column 32 is pixel 24 * 64 + 32 = 1568, which starts at byte 6272. Blue comes
        // first, so red is p[2].
        const unsigned char* p = pixels + ((height / 2) * width + width / 2) * 4;
        return {p[2], p[1], p[0]};
    }
};

// Bounds instead of exact values, because converting the clip's YUV colour to RGB may round.
bool reddish(const std::array<int, 3>& rgb) { return rgb[0] > 200 && rgb[1] < 60 && rgb[2] < 60; }

}  // namespace

class PlayerTest : public tavlo::testing::ScreenTest {
protected:
    // Pumps Tk while waiting: the frame must be mapped for anything to show.
    bool wait_for(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 30s) {
        return eventually([&] {
            tk().update();
            return condition();
        }, timeout);
    }
    // Red, green and blue of the screen pixel at the centre of a window, read from the X server.
    std::array<int, 3> screen_pixel_at_centre(const std::string& path) {
        // Handles pending geometry changes first, so that the position and size asked for below
        // are current.
        tk().update();
        Tcl_Interp* interp = tk().interp();
        Tk_Window main = Tk_MainWindow(interp);
        const int x = std::stoi(ask("winfo", "rootx", path)) + std::stoi(ask("winfo", "width", path)) / 2;
        const int y = std::stoi(ask("winfo", "rooty", path)) + std::stoi(ask("winfo", "height", path)) / 2;
        Display* display = Tk_Display(main);
        // Reads from the root window, hence the root coordinates: this is what the screen shows
        // there, whoever drew it.
        XImage* image = XGetImage(display, RootWindow(display, Tk_ScreenNumber(main)), x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so 0xff0000 gives
        // 255, 0, 0.
        return {int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff)};
    }
};

TEST_F(PlayerTest, OneLibVlcInstanceServesTheProcess) {
    auto* first = tavlo::video::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tavlo::video::instance(), first);
}

TEST_F(PlayerTest, ANewPlayerIsABlackFrameInItsParentThatIsNotManaged) {
    Player player(*screen);
    EXPECT_EQ(ask("winfo", "parent", player.path()), ".");
    EXPECT_EQ(ask("winfo", "class", player.path()), "Frame");
    EXPECT_EQ(ask(player.path(), "cget", "-background"), "black");
    EXPECT_EQ(manager(player.path()), "");
    EXPECT_EQ(player.state(), State::idle);
}

TEST_F(PlayerTest, AGeneratedClipPlaysAndPauses) {
    TAVLO_SKIP_WITHOUT_PLAYBACK();
    Player player(*screen);
    Memory memory;
    memory.attach(player.native());
    player.load(tavlo::testing::write_clip("red.y4m"));
    player.play();
    ASSERT_TRUE(eventually([&] { return memory.frames > 2; }, 30s)) << "no frame decoded";
    EXPECT_TRUE(reddish(memory.centre())) << memory.centre()[0] << "," << memory.centre()[1] << "," << memory.centre()[2];
    EXPECT_EQ(player.state(), State::playing);

    player.pause();
    // Pausing takes effect later, so the clock is read only once the state has changed.
    ASSERT_TRUE(eventually([&] { return player.state() == State::paused; }, 30s));
    // A paused picture may be shown again, so the clock tells, not the frame count.
    const auto clock = [&] { return libvlc_media_player_get_time(player.native()); };
    const auto paused_at = clock();
    // At 25 frames per second a running clip would advance about ten frames in this time. The clip
    // lasts 250 frames, ten seconds, which leaves enough to resume.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(clock(), paused_at) << "the clip went on while paused";
    player.play();
    EXPECT_TRUE(eventually([&] { return clock() > paused_at; }, 30s)) << "playing again did not go on";
}

TEST_F(PlayerTest, AClipDrawsIntoTheFramesWindow) {
    TAVLO_SKIP_WITHOUT_PLAYBACK();
    Player player(*screen);
    // A new player has no geometry manager, so without this its frame would never be mapped.
    tk().call("place", player.path(), "-x", 100, "-y", 60, "-width", 64, "-height", 48);
    player.load(tavlo::testing::write_clip("red-window.y4m"));
    player.play();
    EXPECT_TRUE(wait_for([&] { return reddish(screen_pixel_at_centre(player.path())); }))
        << "the frame's centre never turned red";
}

TEST_F(PlayerTest, LocationsAreOpenedAsUrlsAndEverythingElseAsPaths) {
    TAVLO_SKIP_WITHOUT_PLAYBACK();
    const std::string path = tavlo::testing::write_clip("by-url.y4m");
    for (const std::string& source : {"file://" + path, path}) {
        Player player(*screen);
        Memory memory;
        memory.attach(player.native());
        player.load(source);
        player.play();
        EXPECT_TRUE(eventually([&] { return memory.frames > 0; }, 30s)) << source;
    }
}

TEST_F(PlayerTest, SourcesThatCannotBePlayedEndWithoutAnError) {
    for (const Value& source : {Value("/nonexistent/clip.y4m"), Value("nosuchscheme://nowhere/clip"),
                                Value("relative/missing.y4m")}) {
        Player player(*screen);
        player.load(source);
        EXPECT_NO_THROW(player.play());
        // A bad source shows up later as a state, not as an exception from play(). Either final
        // state is accepted.
        EXPECT_TRUE(eventually([&] { return player.state() == State::ended || player.state() == State::error; }, 30s))
            << source;
    }
    Player player(*screen);
    // A value of the wrong type, by contrast, is refused by load() at once.
    EXPECT_THROW(player.load(42), tavlo::TypeError);
}

TEST_F(PlayerTest, DestroyingTheFrameWhilePlayingReleasesThePlayer) {
    TAVLO_SKIP_WITHOUT_PLAYBACK();
    ask("frame", ".holder");
    // The player's frame is a child of .holder, so destroying the holder takes the frame away
    // without a call to destroy().
    Player player(tavlo::tk::Window(screen->session_ptr(), ".holder"));
    Memory memory;
    memory.attach(player.native());
    player.load(tavlo::testing::write_clip("destroyed.y4m"));
    player.play();
    ASSERT_TRUE(eventually([&] { return memory.frames > 0; }, 30s));
    ask("destroy", ".holder");
    // Checked without waiting: the release must be complete when the destroy command returns.
    EXPECT_EQ(player.state(), State::released);
    EXPECT_EQ(player.native(), nullptr);
    const int frames = memory.frames;
    // Long enough for about five more frames if playback were still running.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(memory.frames, frames) << "frames came after the release";
    // What follows the release does nothing.
    EXPECT_NO_THROW(player.load("/tmp/x.y4m"));
    EXPECT_NO_THROW(player.play());
    EXPECT_NO_THROW(player.pause());
    EXPECT_NO_THROW(player.destroy());
    EXPECT_TRUE(background_errors.empty());
}

TEST_F(PlayerTest, DestroyStopsThePlayerAndRemovesTheFrameOnce) {
    Player player(*screen);
    const std::string path = player.path();
    player.destroy();
    EXPECT_EQ(ask("winfo", "exists", path), "0");
    EXPECT_EQ(player.state(), State::released);
    // A second destroy() must do nothing, though the frame is already gone.
    EXPECT_NO_THROW(player.destroy());

    std::string kept;
    {
        // Never destroyed explicitly, so it is the destructor at the end of this block that has to
        // remove the frame.
        Player other(*screen);
        kept = other.path();
    }
    EXPECT_EQ(ask("winfo", "exists", kept), "0");
    EXPECT_TRUE(background_errors.empty());
}
