// The track bar: its drawing, the thumb arithmetic, clicks and drags, its frame, its
// fixed property names and restacking.
#include "range_fixture.h"

#include "tavlo/errors.h"

#include <cmath>
#include <functional>
#include <limits>

using tavlo::AppTrackBar;
using tavlo::Value;
using tavlo::testing::TrackBarArgs;

namespace {

// The expected numbers follow from the default 200 x 30 bar. The track runs from 10 to 190, which
// is 180 long, so over a range of 0 to 100 the thumb's centre is 10 + value / 100 * 180: 30 gives
// 64 and 40 gives 82.
class TrackBar : public tavlo::testing::RangeTest {
protected:
    // The thumb's bounding box as left, top, right, bottom; at the minimum this is 0, 5, 20, 25, a
    // circle's box 20 wide around 10, 15.
    std::vector<double> thumb(const AppTrackBar& t) { return numbers(t.path(), "coords", t.thumb); }
    std::vector<double> line(const AppTrackBar& t) {
        // Tk lists canvas items from the lowest to the highest, so the first one is the track as
        // long as it lies below the thumb.
        return numbers(t.path(), "coords", words(ask(t.path(), "find", "withtag", "all")).front());
    }
    double centre(const AppTrackBar& t) { return (thumb(t)[0] + thumb(t)[2]) / 2; }
    // A real press (or a drag with the first button held) at x, through Tk's bindings.
    void press(const AppTrackBar& t, int x) {
        ask("event", "generate", t.path(), "<Button-1>", "-x", x, "-y", 15);
        screen->update();
    }
    void drag_to(const AppTrackBar& t, int x) {
        // State 256 is the mask bit of the first mouse button, the modifier that a B1-Motion
        // binding asks for.
        ask("event", "generate", t.path(), "<B1-Motion>", "-x", x, "-y", 15, "-state", 256);
        screen->update();
    }
    // The canvas is a child of the frame that the track bar took over, and it is this frame that
    // carries the position and size on the screen.
    std::string frame_of(const AppTrackBar& t) { return ask("winfo", "parent", t.path()); }
};

TEST_F(TrackBar, DrawsTheTrackAndTheThumbAtTheMinimum) {
    auto t = track_bar();
    // The track keeps 10 pixels free at either end, half the width of the thumb, so the thumb
    // stays inside the canvas at both ends. Its y is half the height: 30 / 2 = 15.
    EXPECT_EQ(line(*t), (std::vector<double>{10, 15, 190, 15}));
    EXPECT_EQ(ask(t->path(), "itemcget", words(ask(t->path(), "find", "withtag", "all")).front(), "-width"), "5.0");
    EXPECT_EQ(thumb(*t), (std::vector<double>{0, 5, 20, 25}));
    // The rgba() colour is converted for Tk here, whereas the spin box hands its colours over
    // unchanged.
    EXPECT_EQ(ask(t->path(), "itemcget", t->thumb, "-fill"), "#0000ff");
    EXPECT_EQ(ask(t->path(), "itemcget", t->thumb, "-outline"), "");
    EXPECT_EQ(words(ask(t->path(), "find", "withtag", "all")).back(), t->thumb) << "the thumb lies above the line";
    EXPECT_EQ(t->value, Value(0));
}

TEST_F(TrackBar, DividesInRealNumbers) {
    TrackBarArgs a;
    a.height = 25;
    auto t = track_bar(a);
    // 25 / 2 must stay 12.5; a division in whole numbers would put the track at 12 and the top of
    // the thumb at 2.
    EXPECT_EQ(line(*t)[1], 12.5);
    EXPECT_EQ(thumb(*t)[1], 2.5);
    a = {};
    a.minimum = 10;
    a.maximum = 20;
    a.width = 120;
    // The track is 100 long here, from 10 to 110, and 15 lies halfway between 10 and 20, which
    // gives 10 + 0.5 * 100 = 60. In whole numbers 5 / 10 would be 0 and the thumb would stay at
    // 10.
    EXPECT_EQ(track_bar(a)->calculate_thumb_x(15), 60.0);
}

TEST_F(TrackBar, TakesOverItsFrameAndFillsIt) {
    auto t = track_bar();
    screen->update();
    const std::string frame = frame_of(*t);
    EXPECT_EQ(info("place", frame, "-x"), "20");
    EXPECT_EQ(info("place", frame, "-y"), "40");
    EXPECT_EQ(info("place", frame, "-width"), "200");
    EXPECT_EQ(info("place", frame, "-height"), "30");
    EXPECT_EQ(manager(t->path()), "pack");
    EXPECT_EQ(ask("winfo", "width", t->path()), "200");
    EXPECT_EQ(ask("winfo", "height", t->path()), "30");
    // The colour is the one new_frame() gives by default, not the back_color argument.
    EXPECT_EQ(ask(t->path(), "cget", "-bg"), "#102030") << "the canvas shows its frame's background";
    EXPECT_EQ(ask(t->path(), "cget", "-highlightthickness"), "0");

    TrackBarArgs a;
    a.width = 600;  // wider than Tk's default canvas
    auto wide = track_bar(a);
    screen->update();
    EXPECT_EQ(ask("winfo", "width", wide->path()), "600");
    // Packing without filling would centre the canvas in its frame, so an x of 0 together with the
    // full width shows that it really fills it.
    EXPECT_EQ(ask("winfo", "x", wide->path()), "0");

    a = {};
    a.rowCol = Value::array({1, 2});
    auto gridded = track_bar(a);
    // As with the spin box, rowCol names the column first and the row second. Here it is the frame
    // that is gridded.
    EXPECT_EQ(info("grid", frame_of(*gridded), "-column"), "1");
    EXPECT_EQ(info("grid", frame_of(*gridded), "-row"), "2");
}

TEST_F(TrackBar, PressesAndDragsMoveTheThumbWithinTheTrack) {
    struct Case {
        bool drag;
        int x;
        double centre, value;
    };
    auto t = track_bar();
    screen->update();
    // The value is (x - 10) / 180 * 100 after x has been held between 10 and 190. At 101 this is
    // 91 / 180 * 100, or 50 and 5/9; at 55 it is 25. The cases share one widget, so each starts
    // where the last one left the thumb.
    for (const auto& c : {Case{false, 100, 100, 50.0}, Case{false, 101, 101, 50 + 5.0 / 9}, Case{false, 3, 10, 0.0},
                          Case{true, 250, 190, 100.0}, Case{true, 55, 55, 25.0}, Case{true, -40, 10, 0.0}}) {
        SCOPED_TRACE(c.x);
        c.drag ? drag_to(*t, c.x) : press(*t, c.x);
        EXPECT_EQ(centre(*t), c.centre);
        // A move stores a real number even where the result is whole, such as 50.0 or 0.0.
        EXPECT_TRUE(t->value.is_number_float());
        EXPECT_NEAR(t->value.get<double>(), c.value, 1e-12);
        EXPECT_EQ(thumb(*t)[1], 5.0);
        EXPECT_EQ(line(*t), (std::vector<double>{10, 15, 190, 15})) << "the track is never touched";
    }
    // The presses and drags run in callbacks from Tk, where an error would land in the background
    // errors instead of failing the call that caused it.
    EXPECT_TRUE(background_errors.empty());
}

TEST_F(TrackBar, SetUpdateAndStepHoldTheThumbAtTheEnds) {
    struct Case {
        const char* what;
        Value start, step;
        std::function<void(AppTrackBar&)> call;
        double centre, value;
    };
    // update_progress takes a target, not a change: from 50, -30 ends at 0, where adding would
    // give 20. step_progress does add: 95 + 10 is held at 100, and a negative step moves
    // backwards, from 50 to 40 with the centre at 82.
    const std::vector<Case> cases = {
        {"set 150", 0, 10, [](AppTrackBar& t) { t.set(150); }, 190, 100.0},
        {"set -5", 0, 10, [](AppTrackBar& t) { t.set(-5); }, 10, 0.0},
        {"set 30", 0, 10, [](AppTrackBar& t) { t.set(30); }, 64, 30.0},
        {"update 130", 0, 10, [](AppTrackBar& t) { t.update_progress(130); }, 190, 100.0},
        {"update -30", 50, 10, [](AppTrackBar& t) { t.update_progress(-30); }, 10, 0.0},
        {"step from 95", 95, 10, [](AppTrackBar& t) { t.step_progress(); }, 190, 100.0},
        {"step -10 from 0", 0, -10, [](AppTrackBar& t) { t.step_progress(); }, 10, 0.0},
        {"step -10 from 50", 50, -10, [](AppTrackBar& t) { t.step_progress(); }, 82, 40.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrackBarArgs a;
        a.step = c.step;
        auto t = track_bar(a);
        // The starting value is set before the call under test, since a new bar stands at its
        // minimum.
        t->set(c.start);
        c.call(*t);
        EXPECT_NEAR(centre(*t), c.centre, 1e-9);
        EXPECT_NEAR(t->value.get<double>(), c.value, 1e-9);
    }
}

// A finite value however far beyond the range ends at that end; a range as wide as a
// double holds keeps its arithmetic finite too.
TEST_F(TrackBar, FarBeyondTheRangeOrOverTheWidestRangeTheThumbEndsWhereTheValueLies) {
    struct Case {
        const char* what;
        double minimum, maximum;
        std::function<void(AppTrackBar&)> call;
        double centre, value;
    };
    // Being static, it can be used in the lambdas below without a capture.
    static constexpr double max = std::numeric_limits<double>::max();
    // The distance from -1e308 to 1e308 is 2e308, more than a double holds, so a plain maximum -
    // minimum would become infinite. The expected centres follow from the shares: 5e307 lies at
    // three quarters, 10 + 0.75 * 180 = 145, and x 55 is one quarter, -5e307. In the 1e-300 case
    // it is the quotient that would overflow.
    const std::vector<Case> cases = {
        {"set 1e308", 0, 100, [](AppTrackBar& t) { t.set(1e308); }, 190, 100.0},
        {"set -1e308", 0, 100, [](AppTrackBar& t) { t.set(-1e308); }, 10, 0.0},
        {"set the largest double", 0, 100, [](AppTrackBar& t) { t.set(max); }, 190, 100.0},
        {"value 1e308", 0, 100, [](AppTrackBar& t) { t.set_property("value", 1e308); }, 190, 100.0},
        {"value -1e308", 0, 100, [](AppTrackBar& t) { t.set_property("value", -1e308); }, 10, 0.0},
        {"set 1e10 over a range of 1e-300", 0, 1e-300, [](AppTrackBar& t) { t.set(1e10); }, 190, 1e-300},
        {"set 0 over +-1e308", -1e308, 1e308, [](AppTrackBar& t) { t.set(0); }, 100, 0.0},
        {"set 5e307 over +-1e308", -1e308, 1e308, [](AppTrackBar& t) { t.set(5e307); }, 145, 5e307},
        {"press at 55 over +-1e308", -1e308, 1e308, [](AppTrackBar& t) { t.move_thumb(55); }, 55, -5e307},
        {"press at the right end over +-max", -max, max, [](AppTrackBar& t) { t.move_thumb(190); }, 190, max},
        {"set -max over +-max", -max, max, [](AppTrackBar& t) { t.set(-max); }, 10, -max},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrackBarArgs a;
        a.minimum = c.minimum;
        a.maximum = c.maximum;
        auto t = track_bar(a);
        t->set(c.minimum);
        EXPECT_NO_THROW(c.call(*t));
        EXPECT_NEAR(centre(*t), c.centre, 1e-9);
        EXPECT_TRUE(std::isfinite(t->value.get<double>()));  // an infinity is one step from the largest double
        // Compares relative to the size of the numbers. A fixed tolerance would mean nothing near
        // 1e308 and would accept 0 in place of 1e-300.
        EXPECT_DOUBLE_EQ(t->value.get<double>(), c.value);
        EXPECT_DOUBLE_EQ(t->get_property("value").get<double>(), c.value);
    }
}

TEST_F(TrackBar, AnEmptyRangeOrATrackWithoutLengthGivesTheMinimum) {
    TrackBarArgs a;
    a.minimum = 5;
    a.maximum = 5;
    // With equal bounds, maximum - minimum is zero and the share of the track is undefined; the
    // thumb has to rest at the left end instead of receiving NaN coordinates.
    auto flat = track_bar(a);
    EXPECT_EQ(thumb(*flat), (std::vector<double>{0, 5, 20, 25}));
    flat->set(9);
    EXPECT_EQ(flat->value, Value(5.0));
    EXPECT_EQ(centre(*flat), 10);

    a = {};
    // A width of 20 leaves nothing between the two margins of 10, so the track begins and ends at
    // 10. Positions then map to the minimum, and even a step of 10 leaves the value at 0.
    a.width = 20;
    auto narrow = track_bar(a);
    screen->update();
    narrow->move_thumb(15);
    EXPECT_EQ(narrow->value, Value(0.0));
    EXPECT_EQ(centre(*narrow), 10);
    narrow->step_progress();
    EXPECT_EQ(narrow->value, Value(0.0));
}

TEST_F(TrackBar, ANonNumberIsRefusedBeforeAnythingChanges) {
    auto t = track_bar();
    t->set(40);
    // There is no conversion: the string "50" is not read as a number and true does not count as
    // 1.
    for (const Value& bad : {Value("50"), Value(nullptr), Value(true), Value::array({1, 2})}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_THROW(t->set(bad), tavlo::TypeError);
        EXPECT_THROW(t->set_property("value", bad), tavlo::TypeError);
        EXPECT_EQ(t->value, Value(40.0));
        EXPECT_NEAR(centre(*t), 82, 1e-9);
    }
    t->step_progress();
    EXPECT_NEAR(t->value.get<double>(), 50.0, 1e-9) << "later steps still work";
}

TEST_F(TrackBar, NaNAndInfinitiesAreRefusedAtEveryEntryBeforeAnythingChanges) {
    auto t = track_bar();
    t->set(40);
    const double nan = std::nan(""), inf = HUGE_VAL;
    // An infinity is refused and not held at an end, unlike a finite value far outside the range
    // such as 1e308. The old value, the property and the thumb must agree after each refusal.
    for (const double bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(t->set(bad), tavlo::ValueError);
        EXPECT_THROW(t->set_property("value", bad), tavlo::ValueError);
        EXPECT_THROW(t->update_progress(bad), tavlo::ValueError);
        EXPECT_THROW(t->move_thumb(bad), tavlo::ValueError);
        EXPECT_EQ(t->value, Value(40.0));
        EXPECT_EQ(t->get_property("value"), Value(40.0));
        EXPECT_NEAR(centre(*t), 82, 1e-9);
    }
    // A step that is not finite is refused too, and keeps the value.
    t->step = nan;
    // The constructor checks the step, but the field was written directly since then, so
    // step_progress has to check the result of its own arithmetic or the step again.
    EXPECT_THROW(t->step_progress(), tavlo::ValueError);
    EXPECT_EQ(t->value, Value(40.0));
    EXPECT_NEAR(centre(*t), 82, 1e-9);
}

TEST_F(TrackBar, ABoundOrStepThatIsNotFiniteIsRefusedBeforeTheCanvasExists) {
    for (const char* which : {"minimum", "maximum", "step"}) {
        SCOPED_TRACE(which);
        TrackBarArgs a;
        (std::string(which) == "minimum" ? a.minimum : std::string(which) == "maximum" ? a.maximum : a.step) =
            std::nan("");
        // The test makes the frame itself and passes it on, because track_bar() would otherwise
        // create one that the check for children could not find.
        auto& frame = new_frame();
        EXPECT_THROW(track_bar(a, &frame), tavlo::ValueError);
        // The frame has no children, so the refusal came before a canvas was created and the
        // caller's frame is left as it was.
        EXPECT_EQ(ask("winfo", "children", frame.path()), "");
    }
}

TEST_F(TrackBar, FixedNamesWriteTheFieldsAndReadThemBack) {
    auto t = track_bar();
    screen->update();
    const std::string frame = frame_of(*t);

    t->set_property("value", 30);
    EXPECT_NEAR(t->get_property("value").get<double>(), 30.0, 1e-9);
    EXPECT_NEAR(centre(*t), 64, 1e-9);
    // A value set by name is held within the range just as set() does it, so 150 reads back as
    // 100.
    t->set_property("value", 150);
    EXPECT_EQ(t->get_property("value"), Value(100.0));

    // One name changes one place option; the frame's other position and size options must come
    // through unchanged.
    t->set_property("posX", 60);
    EXPECT_EQ(info("place", frame, "-x"), "60");
    EXPECT_EQ(info("place", frame, "-y"), "40");
    EXPECT_EQ(info("place", frame, "-width"), "200");
    t->set_property("width", 300);
    EXPECT_EQ(info("place", frame, "-width"), "300");
    EXPECT_EQ(info("place", frame, "-x"), "60");
    EXPECT_EQ(line(*t), (std::vector<double>{10, 15, 190, 15})) << "nothing is redrawn";
    // The canvas needs to take on its new width before a press at 250 can fall inside it.
    screen->update();
    press(*t, 250);
    // The right end is now 300 - 10 = 290 and the track is 280 long, so 250 is no longer held at
    // 190. The value is (250 - 10) / 280 * 100, about 85.7, although the drawn line still ends at
    // 190.
    EXPECT_EQ(centre(*t), 250) << "the next move uses the new width";
    EXPECT_NEAR(t->value.get<double>(), 240.0 / 280 * 100, 1e-9);
    t->set_property("height", 50);
    t->set_property("posY", 70);
    EXPECT_EQ(info("place", frame, "-height"), "50");
    EXPECT_EQ(info("place", frame, "-y"), "70");

    t->set_property("type", "other");
    t->set_property("zIndex", 7);
    for (const auto& [name, expected] : std::vector<std::pair<const char*, Value>>{
             {"type", "other"}, {"posX", 60}, {"posY", 70}, {"width", 300}, {"height", 50}, {"zIndex", 7}})
        EXPECT_EQ(t->get_property(name), expected) << name;
    EXPECT_EQ(t->zIndex, Value(7));
    EXPECT_EQ(t->properties, Value::object()) << "fixed names are not recorded";
}

TEST_F(TrackBar, TypeReadsTheConstructorsUntilSet) {
    EXPECT_EQ(track_bar()->get_property("type"), "slider");
}

TEST_F(TrackBar, APositionTkRefusesLeavesTheFieldAsItWas) {
    auto t = track_bar();
    const std::string frame = frame_of(*t);
    EXPECT_THROW(t->set_property("posX", "left"), tavlo::ToolkitError);
    EXPECT_THROW(t->set_property("width", "wide"), tavlo::ToolkitError);
    EXPECT_EQ(t->pos_x, Value(20));
    EXPECT_EQ(t->width, Value(200));
    // This succeeds because the refused "left" and "wide" were not kept: had they stayed in the
    // fields, placing the frame with them again would fail for the other names too.
    t->set_property("posY", 90);
    EXPECT_EQ(info("place", frame, "-x"), "20");
    EXPECT_EQ(info("place", frame, "-y"), "90");
    EXPECT_EQ(info("place", frame, "-width"), "200");
}

TEST_F(TrackBar, AGriddedFrameIsPlacedByThePositionNames) {
    TrackBarArgs a;
    a.rowCol = Value::array({0, 0});
    auto t = track_bar(a);
    t->set_property("posX", 15);
    // Tk lets a window have one geometry manager at a time, so placing the frame takes it out of
    // the grid. The canvas inside stays packed.
    EXPECT_EQ(manager(frame_of(*t)), "place");
    EXPECT_EQ(info("place", frame_of(*t), "-x"), "15");
    EXPECT_EQ(manager(t->path()), "pack");
}

TEST_F(TrackBar, OtherNamesAreRecordedThenRefused) {
    auto t = track_bar();
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { t->set_property("backColor", "red"); }),
              "Property backColor is not supported");
    // The entry is written before the exception, so a caller that catches the refusal can still
    // read "red" back.
    EXPECT_EQ(t->get_property("backColor"), "red");

    // Setting "id" is silently ignored: it does not throw, leaves the field at "t1" and records
    // nothing, which is why the read finds no key.
    t->set_property("id", "other");
    EXPECT_THROW(t->get_property("id"), tavlo::MissingKeyError);
    EXPECT_EQ(t->id, Value("t1"));

    // Paths with a slash look in the record even when they begin with a fixed name such as
    // "value". They fail without creating entries on the way, as the comparison of properties
    // below confirms.
    for (const char* path : {"value/x", "id/x", "never/x"}) {
        EXPECT_THROW(t->set_property(path, 1), tavlo::MissingKeyError) << path;
    }
    EXPECT_EQ(t->properties, Value::parse(R"({"backColor": "red"})"));

    // The throw is expected, but the object is stored first, and the nested write below depends on
    // it.
    EXPECT_THROW(t->set_property("rec", Value::parse(R"({"in": {}})")), tavlo::PropertyRefusedError);
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { t->set_property("rec/in/x", 3); }),
              "Sub-property x is not supported for property rec");
    EXPECT_EQ(t->get_property("rec/in/x"), 3);
}

TEST_F(TrackBar, ProcessSetPropertyFillsOnlyTheSevenSlots) {
    auto t = track_bar();
    // Filling the slot with an empty object is what makes the sub-property in the next call
    // acceptable; "posX" holds no record, so the same kind of call is refused there.
    t->process_set_property("type", Value::object());
    t->process_set_property("type", "kind", "sub");  // the slot holds a record now
    EXPECT_EQ(t->get_property("type"), "slider") << "the field, not the slot, answers";
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { t->process_set_property("posX", 1, "k"); }),
              "Sub-property k is not supported for property posX");
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { t->process_set_property("backColor", 1); }),
              "Property backColor is not supported");
}

TEST_F(TrackBar, RestacksItsCanvasAmongTheFramesChildren) {
    // The reference stays valid when further frames are made, because the fixture stores pointers
    // to the windows, not the windows themselves.
    auto& frame = new_frame();
    auto t = track_bar({}, &frame);
    t->set_zindex();  // alone in its frame: nothing moves
    EXPECT_EQ(words(ask("winfo", "children", frame.path())), (std::vector<std::string>{t->path()}));

    tavlo::testing::ProgressBarArgs p;
    p.pos_y = -5;  // above the canvas, so the first pass alone would put it on top
    p.zIndex = 5;
    auto above = progress_bar(p, &frame);
    screen->update();
    // By y alone the progress bar, at -5, would end above the canvas. Its number 5 is greater than
    // the track bar's 1, so the second pass lowers it; here a greater number means lying below the
    // caller.
    t->set_zindex();
    // Lowest first: the bar with the greater number sits just below the track bar.
    EXPECT_EQ(words(ask("winfo", "children", frame.path())), (std::vector<std::string>{above->path(), t->path()}));

    // With 9 against 5 the second pass has nothing to lower, and the order by y puts the progress
    // bar back on top.
    t->set_property("zIndex", 9);
    t->set_zindex();
    EXPECT_EQ(words(ask("winfo", "children", frame.path())), (std::vector<std::string>{t->path(), above->path()}))
        << "a number below the track bar's stays where the first pass put it";
}

}  // namespace
