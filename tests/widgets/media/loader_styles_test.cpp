// The loader styles: what one frame draws, the frame cycle of start, stop and
// update_spinner, the factory, and what becomes of a pending frame when the canvas or the
// loader goes.
#include "loader_fixture.h"

#include "tavlo/errors.h"

using tavlo::Value;
using tavlo::app_loader::BaseLoader;
using tavlo::app_loader::create_loader;

namespace {

// Runs bare loaders, without the widget around them, through start, update_spinner and stop, and
// reads back the canvas items, the angle and the pending Tk timer whose id is kept in after_id. A
// frame clears the canvas, draws at the current angle, moves the angle on by 5 within 360 and arms
// the next timer. Comparing after_id with Tk's own timer list shows a timer that was doubled or
// left behind. Loaders from the fixture's make carry the position and size that start needs in
// order to place the canvas.
class LoaderStyles : public tavlo::testing::LoaderTest {};

TEST_F(LoaderStyles, AStartedRingDrawsAHalfRingAtZeroAtOnceAndIsPlaced) {
    auto ring = make("Ring");
    ring->start();
    // No Tk event is served between start and this read, so the arc comes from start itself and
    // not from a timer.
    const auto drawn = items(*ring);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(ask(ring->path(), "type", drawn[0]), "arc");
    // The canvas is 100 x 100 and the arc keeps 10 pixels clear on each side, which gives 10 to 90
    // both ways.
    EXPECT_EQ(coords(*ring, drawn[0]), (std::vector<double>{10, 10, 90, 90}));
    EXPECT_EQ(item_number(*ring, drawn[0], "-start"), 0);
    EXPECT_EQ(item_number(*ring, drawn[0], "-extent"), 180);
    EXPECT_EQ(ask(ring->path(), "itemcget", drawn[0], "-style"), "arc");
    // The frame was drawn at 0; the angle already stands at the value for the next one.
    EXPECT_EQ(ring->angle, 5);
    ASSERT_TRUE(ring->after_id);
    EXPECT_EQ(pending_timers(), (std::vector<std::string>{*ring->after_id}));
    EXPECT_EQ(info("place", ring->path(), "-x"), "20");
    EXPECT_EQ(info("place", ring->path(), "-y"), "30");
    EXPECT_EQ(info("place", ring->path(), "-width"), "100");
    EXPECT_EQ(info("place", ring->path(), "-height"), "100");
}

// Only start and extent vary, because the three arc styles share one bounding box. The number of
// pairs is also the number of canvas items expected.
struct ArcCase {
    const char* style;
    std::vector<std::pair<double, double>> arcs;  // start as Tk reads it back, extent
};

TEST_F(LoaderStyles, ArcStylesAtAngle355WrapTheAngleToZero) {
    // 355 + 5 = 360, which wraps to 0 in all three styles. The second arc of DualRing starts half
    // a turn further on, at 355 + 180 = 535, and Tk reads that back as 535 - 360 = 175.
    const ArcCase cases[] = {
        {"Ring", {{355, 180}}},
        {"DualRing", {{355, 90}, {175, 90}}},  // drawn at 535
        {"Circle", {{355, 359}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto l = make(c.style);
        l->angle = 355;
        l->update_spinner();
        const auto drawn = items(*l);
        ASSERT_EQ(drawn.size(), c.arcs.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(coords(*l, drawn[i]), (std::vector<double>{10, 10, 90, 90}));
            EXPECT_EQ(item_number(*l, drawn[i], "-start"), c.arcs[i].first);
            EXPECT_EQ(item_number(*l, drawn[i], "-extent"), c.arcs[i].second);
        }
        EXPECT_EQ(l->angle, 0);
        l->stop();
    }
}

TEST_F(LoaderStyles, FacebookBarsFollowTheCanvasSizeAsTkReportsIt) {
    auto bars = make("Facebook");
    bars->start();  // drawn before the canvas is laid out: Tk says 1 x 1
    auto drawn = items(*bars);
    ASSERT_EQ(drawn.size(), 3u);
    // The bars are laid out around the centre, which is 0.5 for a 1 x 1 canvas. The first bar runs
    // from 0.5 - 20 to 0.5 - 10 across and from 0.5 - 15 to 0.5 + 15 down.
    EXPECT_EQ(coords(*bars, drawn[0]), (std::vector<double>{-19.5, -14.5, -9.5, 15.5}));

    screen->update();  // a slow machine may run a timed frame in here too
    const int before = bars->angle;
    // Bars already drawn do not follow a change of size; it takes a new frame to read the canvas
    // size again.
    bars->update_spinner();
    drawn = items(*bars);
    ASSERT_EQ(drawn.size(), 3u);
    // The centre is now 50. The outer bars are 30 high, from 35 to 65, and the middle one is 20
    // high, from 40 to 60.
    EXPECT_EQ(coords(*bars, drawn[0]), (std::vector<double>{30, 35, 40, 65}));
    EXPECT_EQ(coords(*bars, drawn[1]), (std::vector<double>{45, 40, 55, 60}));
    EXPECT_EQ(coords(*bars, drawn[2]), (std::vector<double>{60, 35, 70, 65}));
    for (const auto& item : drawn) {
        EXPECT_EQ(ask(bars->path(), "type", item), "rectangle");
        EXPECT_EQ(ask(bars->path(), "itemcget", item, "-fill"), "black");
    }
    EXPECT_EQ(bars->angle, (before + 5) % 360);  // the bars stay, the angle still turns
}

TEST_F(LoaderStyles, ASecondStartOrADirectStepKeepsOnePendingFrame) {
    auto ring = make("Ring");
    ring->start();
    ring->start();
    EXPECT_EQ(ring->angle, 5);  // a running loader is only placed again
    EXPECT_EQ(pending_timers().size(), 1u);
    // A direct step while a timer is armed has to replace that timer. Otherwise two chains of
    // frames would run side by side, and stop, which knows a single after_id, would leave one of
    // them going.
    ring->update_spinner();
    EXPECT_EQ(ring->angle, 10);
    ASSERT_EQ(pending_timers().size(), 1u);
    EXPECT_EQ(pending_timers()[0], *ring->after_id);
    ring->stop();
    EXPECT_TRUE(pending_timers().empty());
}

TEST_F(LoaderStyles, TheTimerDrawsFrameAfterFrameAndSeventyTwoMakeATurn) {
    auto ring = make("Ring");
    ring->start();
    // At 5 per frame, 20 takes the frame drawn by start and three timed ones. Waiting on the angle
    // instead of a fixed time keeps a slow machine from failing the test.
    ASSERT_TRUE(run_until([&] { return ring->angle >= 20; }));
    EXPECT_EQ(items(*ring).size(), 1u);  // each frame replaces the last

    ring->stop();
    ring->angle = 0;
    // 72 steps of 5 make 360, which wraps to 0. Each step arms a timer in place of the one before,
    // so one is left at the end.
    for (int i = 0; i < 72; ++i) ring->update_spinner();
    EXPECT_EQ(ring->angle, 0);
    EXPECT_EQ(pending_timers().size(), 1u);
}

TEST_F(LoaderStyles, AfterStopNothingIsDrawnAndStartResumesAtTheSameAngle) {
    auto ring = make("Ring");
    ring->start();
    ring->update_spinner();
    ring->stop();
    EXPECT_FALSE(ring->after_id);
    EXPECT_TRUE(items(*ring).empty());
    // Serves events so that a timer left armed by stop would get its chance to draw.
    run_for(250);
    EXPECT_TRUE(items(*ring).empty());
    // One frame came from start and one from the direct step, so the angle is 10; stop does not
    // reset it.
    EXPECT_EQ(ring->angle, 10);
    EXPECT_EQ(manager(ring->path()), "place");  // stop leaves the canvas placed

    ring->start();
    const auto drawn = items(*ring);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(item_number(*ring, drawn[0], "-start"), 10);
}

TEST_F(LoaderStyles, StopOnAnIdleLoaderOnlyClearsItsCanvas) {
    auto ring = make("Ring");
    // A line the loader did not draw itself: stop empties the whole canvas, not just the loader's
    // own items.
    const std::string other = ask(ring->path(), "create", "line", 0, 0, 5, 5);
    ring->stop();
    ring->stop();
    EXPECT_TRUE(items(*ring).empty());
    EXPECT_FALSE(ring->after_id);
    EXPECT_TRUE(background_errors.empty());
}

TEST_F(LoaderStyles, AGridCellLoaderIsGriddedColumnFirst) {
    auto l = create_loader(*screen, "Circle", 60, 70, Value::array({2, 3}));
    EXPECT_EQ(ask(l->path(), "cget", "-width"), "60");
    EXPECT_EQ(ask(l->path(), "cget", "-height"), "70");
    l->start();  // the position fields are not needed for a grid cell
    EXPECT_EQ(manager(l->path()), "grid");
    EXPECT_EQ(info("grid", l->path(), "-column"), "2");
    EXPECT_EQ(info("grid", l->path(), "-row"), "3");
    l->stop();
}

TEST_F(LoaderStyles, AGriddedLoaderOfASizeXCannotCarryIsRefusedBeforeTheFirstFrame) {
    // X carries window sizes as 16-bit unsigned numbers, at most 65535, and does not allow zero.
    // The three cases are too large, zero and negative.
    for (const auto& [width, height] : {std::pair{70000, 100}, std::pair{100, 0}, std::pair{-3, 50}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        auto l = create_loader(*screen, "Ring", width, height, Value::array({0, 0}));
        EXPECT_THROW(l->start(), tavlo::ValueError);
        EXPECT_TRUE(items(*l).empty());
        EXPECT_FALSE(l->after_id);
        // An empty manager name means the canvas was never gridded, so the size is checked before
        // both drawing and geometry.
        EXPECT_EQ(manager(l->path()), "");
    }
    screen->update();
    EXPECT_TRUE(background_errors.empty());
}

TEST_F(LoaderStyles, ADelayBelowOneMillisecondIsRefusedBeforeAnythingIsDrawnOrArmed) {
    // The children are compared with this list after each refusal, which shows that a bad delay
    // leaves no canvas, through the factory or through a style's own constructor.
    const std::string before = ask("winfo", "children", screen->path());
    for (const int delay : {0, -1, -100}) {
        SCOPED_TRACE(delay);
        EXPECT_THROW(create_loader(*screen, "Ring", 100, 100, nullptr, delay), tavlo::ValueError);
        EXPECT_THROW(tavlo::app_loader::RingLoader(*screen, delay), tavlo::ValueError);
        EXPECT_EQ(ask("winfo", "children", screen->path()), before) << "no canvas is left";

        auto l = make("Ring");
        // The field can change after the constructor has checked it, so start and update_spinner
        // each have to check it again before they clear the way for a frame.
        l->delay = delay;  // the public field, set by the application
        EXPECT_THROW(l->start(), tavlo::ValueError);
        EXPECT_THROW(l->update_spinner(), tavlo::ValueError);
        EXPECT_TRUE(items(*l).empty());
        EXPECT_FALSE(l->after_id);
        EXPECT_EQ(l->angle, 0);
        EXPECT_EQ(manager(l->path()), "");
        EXPECT_TRUE(pending_timers().empty());
    }
    auto l = create_loader(*screen, "Ring", 100, 100, nullptr, 1);  // one millisecond is the least
    l->update_spinner();
    EXPECT_TRUE(l->after_id);
    l->stop();
}

TEST_F(LoaderStyles, StartWithoutAPositionOrSizeFailsBeforeTheFirstFrame) {
    for (const char* missing : {"pos_x", "pos_y", "width", "height"}) {
        SCOPED_TRACE(missing);
        auto l = make("Ring");
        // The two arrays run in parallel, so the loop empties just the field named by missing. The
        // other three stay set, and the error text has to contain that one name.
        Value* fields[] = {&l->pos_x, &l->pos_y, &l->width, &l->height};
        const char* names[] = {"pos_x", "pos_y", "width", "height"};
        for (int i = 0; i < 4; ++i)
            if (std::string(names[i]) == missing) *fields[i] = nullptr;
        try {
            l->start();
            ADD_FAILURE() << "start succeeded";
        } catch (const tavlo::ValueError& e) {
            EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
        }
        EXPECT_TRUE(items(*l).empty());
        EXPECT_FALSE(l->after_id);
        EXPECT_EQ(l->angle, 0);
        EXPECT_EQ(manager(l->path()), "");
    }
}

TEST_F(LoaderStyles, TheFactoryMatchesNamesExactlyAndCreatesNothingElse) {
    // Case and blanks both count in a name. A value that is not text is written out in the
    // message, 7 as "7" and null as "None".
    const std::pair<Value, const char*> refused[] = {
        {"ring", "Unknown loader type: ring"},
        {"Ring ", "Unknown loader type: Ring "},
        {"dualring", "Unknown loader type: dualring"},
        {"", "Unknown loader type: "},
        {7, "Unknown loader type: 7"},
        {nullptr, "Unknown loader type: None"},
    };
    const std::string before = ask("winfo", "children", ".");
    for (const auto& [name, message] : refused) {
        SCOPED_TRACE(message);
        try {
            create_loader(*screen, name, 100, 100, nullptr);
            ADD_FAILURE() << "created";
        } catch (const tavlo::ValueError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
    EXPECT_EQ(ask("winfo", "children", "."), before);

    using namespace tavlo::app_loader;
    // The second argument is a null pointer that only carries a class as its type; the cast then
    // tests the real class of the object behind the BaseLoader pointer.
    auto is = [](const std::unique_ptr<BaseLoader>& l, auto* kind) {
        return dynamic_cast<std::remove_pointer_t<decltype(kind)>*>(l.get()) != nullptr;
    };
    EXPECT_TRUE(is(create_loader(*screen, "Ring", 10, 10, nullptr), static_cast<RingLoader*>(nullptr)));
    EXPECT_TRUE(is(create_loader(*screen, "DualRing", 10, 10, nullptr), static_cast<DualRingLoader*>(nullptr)));
    EXPECT_TRUE(is(create_loader(*screen, "Facebook", 10, 10, nullptr), static_cast<FacebookLoader*>(nullptr)));
    EXPECT_TRUE(is(create_loader(*screen, "Circle", 10, 10, nullptr), static_cast<CircleLoader*>(nullptr)));
    // The factory only builds. Drawing, arming a timer and placing all wait for start.
    auto l = create_loader(*screen, "Ring", 10, 10, nullptr, 250);
    EXPECT_EQ(l->delay, 250);
    EXPECT_EQ(l->angle, 0);
    EXPECT_FALSE(l->after_id);
    EXPECT_TRUE(items(*l).empty());
    EXPECT_EQ(manager(l->path()), "");
}

TEST_F(LoaderStyles, TheBaseLoaderHasNoDrawingAndStaysIdleAndUnplaced) {
    BaseLoader base(*screen, 100, {{"width", 50}, {"height", 50}});
    // The placement fields are filled in so that start fails because of the missing drawing and
    // not because of a missing position.
    base.pos_x = 0;
    base.pos_y = 0;
    base.width = 50;
    base.height = 50;
    ask(base.path(), "create", "line", 0, 0, 5, 5);
    EXPECT_THROW(base.draw_loader(), tavlo::NotImplementedError);
    // Drawing comes before turning the angle, arming the timer and placing, so an exception from
    // it leaves those three untouched.
    EXPECT_THROW(base.start(), tavlo::NotImplementedError);
    EXPECT_TRUE(items(base).empty());  // cleared before the drawing failed
    EXPECT_FALSE(base.after_id);
    EXPECT_EQ(base.angle, 0);
    EXPECT_EQ(manager(base.path()), "");
}

TEST_F(LoaderStyles, ADestroyedCanvasOrLoaderLeavesNoFrameToRun) {
    auto ring = make("Ring");
    ring->start();
    // The canvas is destroyed through Tk while the C++ object lives on. The loader has to drop its
    // timer during that call, since no events are served before the checks.
    ask("destroy", ring->path());
    EXPECT_FALSE(ring->after_id);
    EXPECT_TRUE(pending_timers().empty());

    auto circle = make("Circle");
    circle->start();
    // The other way round: the C++ object goes first and has to cancel its timer, or the callback
    // would later run on a loader that no longer exists.
    circle.reset();
    EXPECT_TRUE(pending_timers().empty());
    run_for(250);
    EXPECT_TRUE(background_errors.empty()) << background_errors.front();
}

}  // namespace
