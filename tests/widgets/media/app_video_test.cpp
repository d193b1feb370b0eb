/*
 * Drives AppVideo through its life on a live Tk screen. Construction gives a managed frame with
 * two unmanaged buttons, load() adds a player to that frame, pack() shows player and buttons, and
 * play() and pause() act on the newest player. The later tests end that life by destroying the
 * container, calling destroy() or dropping the object, and look at which windows, players and
 * callbacks remain. Tests that need a clip to really play are skipped where playback is
 * unavailable; the others never wait for a player to start.
 */
#include "support/clip.h"
#include "support/eventually.h"
#include "support/tk_fixture.h"

#include "tavlo/AppVideo.h"
#include "tavlo/errors.h"
#include "tavlo/zorder.h"

#include <memory>

using tavlo::AppVideo;
using tavlo::Value;
using tavlo::testing::eventually;
using tavlo::video::State;
using namespace std::chrono_literals;

class VideoTest : public tavlo::testing::ScreenTest {
protected:
    // Without a cell the frame is placed at (10, 20) with 160x120 pixels; a rowCol array grids it
    // instead. The number 3 is the video's z-index, which the restacking test compares with its
    // siblings'.
    std::unique_ptr<AppVideo> video(const Value& link, const Value& rowCol = nullptr, const tavlo::tk::Window* parent = nullptr) {
        return std::make_unique<AppVideo>(parent ? *parent : *screen, "v1", 160, 120, "video", 10, 20, link, 3, rowCol);
    }
    // Tk lists children in stacking order, lowest first, which is the creation order until
    // something restacks them.
    std::vector<std::string> children(const std::string& path) {
        std::vector<std::string> out;
        for (const auto& c : tk().call("winfo", "children", path).elements(tk().interp())) out.push_back(c.str());
        return out;
    }
    // The list comes in packing order, so comparing it checks the order as well as the members.
    std::vector<std::string> packed(const std::string& path) {
        std::vector<std::string> out;
        for (const auto& c : tk().call("pack", "slaves", path).elements(tk().interp())) out.push_back(c.str());
        return out;
    }
    // Events are processed in each round before the state is read, since a wait that never entered
    // Tk would hold up whatever the player needs from the event loop. The limit is 30 seconds.
    bool wait_for_state(const tavlo::video::Player& p, State s) {
        return eventually([&] {
            tk().update();
            return p.state() == s;
        }, 30s);
    }
};

TEST_F(VideoTest, TheFrameIsPlacedWithItsSizeAndTheButtonsWaitUnmanaged) {
    auto v = video("clip.y4m");
    const std::string f = v->video_frame.path();
    EXPECT_EQ(ask("winfo", "parent", f), ".");
    EXPECT_EQ(info("place", f, "-x"), "10");
    EXPECT_EQ(info("place", f, "-y"), "20");
    EXPECT_EQ(info("place", f, "-width"), "160");
    EXPECT_EQ(info("place", f, "-height"), "120");
    EXPECT_EQ(ask(f, "cget", "-width"), "160");
    EXPECT_EQ(ask(f, "cget", "-height"), "120");
    EXPECT_EQ(children(f), (std::vector<std::string>{v->play_button.path(), v->pause_button.path()}));
    EXPECT_EQ(ask(v->play_button.path(), "cget", "-text"), "Play");
    EXPECT_EQ(ask(v->pause_button.path(), "cget", "-text"), "Pause");
    // An empty manager name means no geometry manager shows the button yet; that is left to
    // pack().
    EXPECT_EQ(manager(v->play_button.path()), "");
    EXPECT_EQ(manager(v->pause_button.path()), "");
    EXPECT_EQ(v->player, nullptr);

    // The cell gives the column first and the row second: {1, 2} is column 1, row 2. An array of
    // one item has no row and is refused.
    auto gridded = video("clip.y4m", Value::array({1, 2}));
    EXPECT_EQ(info("grid", gridded->video_frame.path(), "-column"), "1");
    EXPECT_EQ(info("grid", gridded->video_frame.path(), "-row"), "2");
    EXPECT_THROW(video("clip.y4m", Value::array({1})), tavlo::MissingIndexError);
}

TEST_F(VideoTest, BeforeLoadPackPlayAndPauseDoNothing) {
    auto v = video("clip.y4m");
    v->pack();
    v->play();
    v->pause();
    // Invoking a button runs its command as a click would, so the commands must cope with a
    // missing player just as the methods do.
    ask(v->play_button.path(), "invoke");
    ask(v->pause_button.path(), "invoke");
    EXPECT_EQ(v->player, nullptr);
    EXPECT_TRUE(packed(v->video_frame.path()).empty());
    EXPECT_EQ(children(v->video_frame.path()).size(), 2u);
    EXPECT_TRUE(background_errors.empty());
}

TEST_F(VideoTest, ALoadedClipIsPackedPlayedAndPausedByCallsAndButtons) {
    TAVLO_SKIP_WITHOUT_PLAYBACK();
    auto v = video(tavlo::testing::write_clip("app.y4m"));
    v->load();
    ASSERT_NE(v->player, nullptr);
    EXPECT_EQ(ask("winfo", "parent", v->player->path()), v->video_frame.path());
    // load() only creates the player inside the frame; it stays invisible until pack().
    EXPECT_EQ(manager(v->player->path()), "");

    v->pack();
    EXPECT_EQ(packed(v->video_frame.path()),
              (std::vector<std::string>{v->player->path(), v->play_button.path(), v->pause_button.path()}));
    EXPECT_EQ(info("pack", v->player->path(), "-expand"), "1");
    EXPECT_EQ(info("pack", v->player->path(), "-fill"), "both");
    EXPECT_EQ(info("pack", v->play_button.path(), "-side"), "left");
    EXPECT_EQ(info("pack", v->pause_button.path(), "-side"), "left");

    v->play();
    EXPECT_TRUE(wait_for_state(*v->player, State::playing));
    v->pause();
    EXPECT_TRUE(wait_for_state(*v->player, State::paused));
    // The button is pressed only once the paused state has been seen, so the playing state awaited
    // next must come from the button and not from the earlier play().
    ask(v->play_button.path(), "invoke");
    EXPECT_TRUE(wait_for_state(*v->player, State::playing));
    ask(v->pause_button.path(), "invoke");
    EXPECT_TRUE(wait_for_state(*v->player, State::paused));
    EXPECT_TRUE(background_errors.empty());
}

TEST_F(VideoTest, EachLoadMakesANewPlayerAndTheEarlierOneStays) {
    // The file does not exist, yet load() still makes a player, so this test needs no playback.
    auto v = video("/nonexistent/clip.y4m");
    v->load();
    auto* first = v->player;
    v->pack();
    v->load();
    ASSERT_NE(v->player, first);
    EXPECT_EQ(ask("winfo", "exists", first->path()), "1");
    // The earlier player keeps its place in the frame, while the new one waits for a pack() of its
    // own.
    EXPECT_EQ(manager(first->path()), "pack");
    EXPECT_EQ(manager(v->player->path()), "");
    EXPECT_EQ(ask("winfo", "parent", v->player->path()), v->video_frame.path());
}

TEST_F(VideoTest, ASourceThatIsNoTextIsRefusedWithTheNewPlayerKept) {
    // The constructor accepts a link of any kind; the number is refused only by load(), at a point
    // where the new player is already stored.
    auto v = video(42);
    EXPECT_THROW(v->load(), tavlo::TypeError);
    EXPECT_NE(v->player, nullptr);
}

TEST_F(VideoTest, DestroyingTheContainerWhilePlayingReportsNothing) {
    TAVLO_SKIP_WITHOUT_PLAYBACK();
    ask("frame", ".box");
    // The container is a plain Tk frame, so the video's windows can be destroyed from outside,
    // without any AppVideo method being called.
    tavlo::tk::Window box(screen->session_ptr(), ".box");
    auto v = video(tavlo::testing::write_clip("destroyed.y4m"), nullptr, &box);
    v->load();
    v->pack();
    v->load();  // a second player, replaced while playing
    v->pack();
    auto* first = v->player;
    v->play();
    // Destruction must hit a player that is really running, hence the wait.
    ASSERT_TRUE(wait_for_state(*v->player, State::playing));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    ask("destroy", ".box");
    // Events left over from the destruction run here, while output is still captured, so a late
    // message would fail the test too.
    tk().update();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(background_errors.empty());
    EXPECT_EQ(v->player->state(), State::released);
    // Both player objects can still be asked for their state after their windows are gone, and the
    // replaced one is released like the current one.
    EXPECT_EQ(first->state(), State::released);
    EXPECT_EQ(ask("winfo", "exists", v->play_button.path()), "0");
}

TEST_F(VideoTest, DestroyingBeforeLoadTakesTheButtonsOnly) {
    ask("frame", ".box");
    tavlo::tk::Window box(screen->session_ptr(), ".box");
    auto v = video("clip.y4m", nullptr, &box);
    ask("destroy", ".box");
    EXPECT_TRUE(background_errors.empty());
    EXPECT_EQ(v->player, nullptr);
}

TEST_F(VideoTest, DestroyByTheApplicationLeavesTheEmptyFrameAndStopsEverythingAfter) {
    auto v = video("/nonexistent/clip.y4m");
    v->load();
    v->pack();
    auto* player = v->player;
    // The path is kept as text so that Tk can be asked about the window after destroy().
    const std::string player_path = player->path();
    v->destroy();
    EXPECT_EQ(ask("winfo", "exists", player_path), "0");
    EXPECT_EQ(ask("winfo", "exists", v->play_button.path()), "0");
    EXPECT_EQ(ask("winfo", "exists", v->pause_button.path()), "0");
    EXPECT_EQ(manager(v->video_frame.path()), "place");
    EXPECT_EQ(player->state(), State::released);

    // A second destroy() is harmless, and the four calls after it do nothing: no new player is
    // made and the frame stays empty.
    EXPECT_NO_THROW(v->destroy());
    v->load();
    v->pack();
    v->play();
    v->pause();
    EXPECT_EQ(v->player, player);  // the record of the destroyed player stays
    EXPECT_TRUE(children(v->video_frame.path()).empty());
    // The frame outlived destroy(), so its own end must not run into handlers for things already
    // gone.
    ask("destroy", v->video_frame.path());
    EXPECT_TRUE(background_errors.empty());
}

TEST_F(VideoTest, SetZindexRestacksTheFrameByTheVideosNumber) {
    // Siblings by y: b (0, same number), the video (20), c (50, none), a (100, greater).
    const auto frame_at = [&](const char* path, int y) {
        ask("frame", path, "-width", 10, "-height", 10);
        ask("place", path, "-x", 300, "-y", y);
    };
    frame_at(".a", 100);
    frame_at(".b", 0);
    frame_at(".c", 50);
    // The registrations answer with 5 for .a and 3 for .b when asked for a number; .c has none.
    // They must live until set_zindex() has run.
    tavlo::zorder::Registration ra(tk(), ".a", [] { return std::optional<Value>(5); });
    tavlo::zorder::Registration rb(tk(), ".b", [] { return std::optional<Value>(3); });
    auto v = video("clip.y4m");
    // Tk carries out place requests when idle, so the siblings reach their y only after this
    // update.
    tk().update();
    // Lowering b, the video, c and a in turn gives a, c, video, b from the bottom. Then a, whose 5
    // exceeds the video's 3, moves to just below the video: c, a, video, b.
    v->set_zindex();
    // Lowest first: the greater number just below the video, the equal one left on top.
    EXPECT_EQ(children("."), (std::vector<std::string>{".c", ".a", v->video_frame.path(), ".b"}));
    // The frame keeps no number: a sibling's restack moves it in the first pass only.
    EXPECT_EQ(tavlo::zorder::zindex_of(tk(), v->video_frame.path()), std::nullopt);
}

TEST_F(VideoTest, DroppingTheVideoTakesItsPlayersAndButtonsAndLeavesTheFrame) {
    auto v = video("/nonexistent/clip.y4m");
    v->load();
    v->load();
    v->pack();
    const std::string frame = v->video_frame.path();
    // Two players, one from each load(), and the two buttons.
    ASSERT_EQ(children(frame).size(), 4u);
    v.reset();
    EXPECT_EQ(manager(frame), "place");
    EXPECT_TRUE(children(frame).empty());
    // No Tcl command of this pattern may remain, as it could be called after the video is gone.
    EXPECT_EQ(ask("info", "commands", "::tavlo::cb*"), "");
    screen->update();
    EXPECT_TRUE(background_errors.empty());
}
