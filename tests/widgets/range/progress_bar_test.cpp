// The progress bar: its style, its options, what update_progress and step_progress show,
// its fixed property names and slots, and restacking.
#include "range_fixture.h"

#include "tavlo/errors.h"

using tavlo::AppProgressBar;
using tavlo::Value;
using tavlo::testing::ProgressBarArgs;

namespace {

// Builds bars through progress_bar() and compares the bar's own fields with what Tk reports for
// the same widget, since the two can differ. The constructor configures a ttk style and then
// places or grids the widget. After that update_progress moves only the drawn bar,
// set_property("value") writes only the field, and step_progress adds to the field and draws the
// bounded result. The property slots are a further store, so a number set under a name such as
// maximum does not change what is drawn.
class ProgressBar : public tavlo::testing::RangeTest {
protected:
    double shown(const AppProgressBar& b) { return tk().call(b.path(), "cget", "-value").to_double(tk().interp()); }
    // ttk answers with an empty string for an option a style has not set, so this can also be
    // asked about a style that must not exist.
    std::string style_option(const std::string& style, const char* option) {
        return ask("ttk::style", "configure", style, option);
    }
};

// The id sits between a fixed prefix and ".TProgressbar", so 7 gives ProgressBar7.TProgressbar.
// ttk falls back on the style named after the dot for options that are left unset.
TEST_F(ProgressBar, DrawsInAStyleNamedFromItsId) {
    auto b = progress_bar();
    EXPECT_EQ(b->style(), "ProgressBar7.TProgressbar");
    EXPECT_EQ(ask(b->path(), "cget", "-style"), "ProgressBar7.TProgressbar");
    EXPECT_EQ(words(ask("ttk::style", "layout", b->style())),
              (std::vector<std::string>{"Horizontal.Progressbar.trough", "-sticky", "nswe", "-children",
                                        "Horizontal.Progressbar.pbar -side left -sticky ns"}));
    EXPECT_EQ(style_option(b->style(), "-troughcolor"), "#ff0000");
    EXPECT_EQ(style_option(b->style(), "-background"), "#00ff00");
    EXPECT_EQ(style_option(b->style(), "-thickness"), "16");

    ProgressBarArgs a;
    a.id = "a b";  // any id is one word of the name, never script text
    EXPECT_EQ(progress_bar(a)->style(), "ProgressBara b.TProgressbar");
}

// Both colours must be resolved before the style is configured: when only fore_color is bad, the
// good back_color must not have reached -troughcolor either.
TEST_F(ProgressBar, AColourTkCannotReadIsRefusedBeforeTheStyleOrTheBarExists) {
    const std::string before = ask("winfo", "children", screen->path());
    for (const char* which : {"back", "fore"}) {
        // "[exit 3]" is a Tcl command substitution, which would end the process if the colour were
        // ever evaluated as script.
        for (const Value& bad : {Value("[exit 3]"), Value("no-such-colour"), Value("")}) {
            SCOPED_TRACE(std::string(which) + " " + bad.dump());
            ProgressBarArgs a;
            a.id = "bad";
            (std::string(which) == "back" ? a.back_color : a.fore_color) = bad;
            EXPECT_THROW(progress_bar(a), tavlo::ToolkitError);
            EXPECT_EQ(style_option("ProgressBarbad.TProgressbar", "-troughcolor"), "");
            EXPECT_EQ(style_option("ProgressBarbad.TProgressbar", "-background"), "");
            EXPECT_EQ(ask("winfo", "children", screen->path()), before);
        }
    }
    EXPECT_TRUE(background_errors.empty());
}

TEST_F(ProgressBar, TakesExactlyItsOptionsAndIsPlaced) {
    ProgressBarArgs a;
    // Above the maximum of 100, to show that the constructor does not apply the bounds that
    // update_progress does.
    a.value = 150;
    auto b = progress_bar(a);
    EXPECT_EQ(ask(b->path(), "cget", "-length"), "300");
    EXPECT_EQ(ask(b->path(), "cget", "-mode"), "determinate");
    EXPECT_EQ(ask(b->path(), "cget", "-maximum"), "100");
    EXPECT_EQ(shown(*b), 150) << "the start value goes to Tk unclamped";
    EXPECT_EQ(ask(b->path(), "cget", "-orient"), "horizontal");
    EXPECT_EQ(ask("winfo", "class", b->path()), "TProgressbar");
    EXPECT_EQ(info("place", b->path(), "-x"), "10");
    EXPECT_EQ(info("place", b->path(), "-y"), "50");
    EXPECT_EQ(info("place", b->path(), "-width"), "300");
    EXPECT_EQ(info("place", b->path(), "-height"), "16");

    // The column comes first in rowCol, so {2, 5} means column 2, row 5.
    a.rowCol = Value::array({2, 5});
    auto gridded = progress_bar(a);
    EXPECT_EQ(info("grid", gridded->path(), "-column"), "2");
    EXPECT_EQ(info("grid", gridded->path(), "-row"), "5");
}

// Both bars keep the default id 7, so building the second reconfigures the style the first is
// drawn in: its trough turns blue and its thickness goes from 16 to 30.
TEST_F(ProgressBar, BarsWithEqualIdsShareOneStyle) {
    auto first = progress_bar();
    ProgressBarArgs a;
    a.back_color = "rgba(0, 0, 255, 1)";
    a.height = 30;
    auto second = progress_bar(a);
    EXPECT_EQ(ask(first->path(), "cget", "-style"), ask(second->path(), "cget", "-style"));
    EXPECT_EQ(style_option(first->style(), "-troughcolor"), "#0000ff");
    EXPECT_EQ(style_option(first->style(), "-thickness"), "30");
}

// The bounds apply to what is drawn, not to the field. Twelve steps of 10 from 0 leave 120 in the
// field and 100 on the bar.
TEST_F(ProgressBar, StepsRunPastTheBoundsWhileTheBarStopsThere) {
    auto b = progress_bar();
    for (int i = 0; i < 12; ++i) b->step_progress();
    EXPECT_EQ(b->value, Value(120));
    EXPECT_EQ(shown(*b), 100);
    b->update_progress(50);
    EXPECT_EQ(shown(*b), 50);
    EXPECT_EQ(b->value, Value(120));
    // The step starts from the field's 120, not from the 50 on show, so the bar jumps back to 100.
    b->step_progress();
    EXPECT_EQ(b->value, Value(130));
    EXPECT_EQ(shown(*b), 100);

    ProgressBarArgs a;
    // A negative step meets the lower bound in the same way: 10, 0, -10 in the field, with 0
    // shown.
    a.step = -10;
    a.value = 10;
    auto down = progress_bar(a);
    down->step_progress();
    down->step_progress();
    EXPECT_EQ(down->value, Value(-10));
    EXPECT_EQ(shown(*down), 0);
}

// The order matters only when the minimum exceeds the maximum. For 80..20 and 50, the upper bound
// gives 20 and the lower then lifts it to 80; the other order would end at 20.
TEST_F(ProgressBar, UpdateProgressAppliesTheUpperBoundFirst) {
    struct Case {
        Value minimum, maximum, update;
        double shown;
    };
    for (const auto& c : {Case{20, 100, 5, 20}, Case{20, 100, 150, 100}, Case{20, 100, 55.5, 55.5},
                          Case{80, 20, 50, 80}, Case{80, 20, 10, 80}, Case{0, 0, 30, 0}}) {
        SCOPED_TRACE(c.minimum.dump() + ".." + c.maximum.dump() + " " + c.update.dump());
        ProgressBarArgs a;
        a.minimum = c.minimum;
        a.maximum = c.maximum;
        a.value = c.minimum;
        auto b = progress_bar(a);
        b->update_progress(c.update);
        EXPECT_EQ(shown(*b), c.shown);
        EXPECT_EQ(b->value, c.minimum) << "the field stays";
    }
}

// The type error has to come before the field or the widget is touched. The field is still 0 here
// because update_progress(30) never wrote it.
TEST_F(ProgressBar, WhatCannotBeComparedOrAddedChangesNothing) {
    auto b = progress_bar();
    b->update_progress(30);
    EXPECT_THROW(b->update_progress("40"), tavlo::TypeError);
    EXPECT_EQ(shown(*b), 30);
    b->step = "ten";
    EXPECT_THROW(b->step_progress(), tavlo::TypeError);
    EXPECT_EQ(b->value, Value(0));
    EXPECT_EQ(shown(*b), 30);
}

TEST_F(ProgressBar, ValueWritesTheFieldOnly) {
    auto b = progress_bar();
    b->update_progress(10);
    b->set_property("value", 40);
    EXPECT_EQ(b->get_property("value"), 40);
    EXPECT_EQ(shown(*b), 10) << "the bar goes on showing what it showed";
    // The step adds 10 to the field's 40, which brings the bar from 10 straight to 50.
    b->step_progress();
    EXPECT_EQ(shown(*b), 50);

    for (const Value& bad : {Value("45"), Value(nullptr), Value(false)}) {
        EXPECT_THROW(b->set_property("value", bad), tavlo::TypeError) << bad.dump();
        EXPECT_EQ(b->value, Value(50));
    }
    b->step_progress();
    EXPECT_EQ(b->value, Value(60));
    EXPECT_EQ(b->properties, Value::object());
    // "value" is handled by set_property itself; process_set_property has no slot for it and
    // refuses.
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { b->process_set_property("value", 1); }),
              "Property value is not supported");
}

// A slot is empty until it is written, so reading one fails even though the constructor was given
// a value for that name.
TEST_F(ProgressBar, SixSlotsAnswerForTheirNamesApartFromTheFields) {
    auto b = progress_bar();
    for (const char* name : {"textFont", "type", "minimum", "maximum", "step", "zIndex"})
        EXPECT_THROW(b->get_property(name), tavlo::MissingAttributeError) << name;

    // This fills the slot only. update_progress reads the field, still 100, and therefore holds
    // 150 at 100.
    b->set_property("maximum", 200);
    EXPECT_EQ(b->get_property("maximum"), 200);
    EXPECT_EQ(b->maximum, Value(100));
    b->update_progress(150);
    EXPECT_EQ(shown(*b), 100);

    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { b->process_set_property("textFont", 14, "size"); }),
              "Sub-property size is not supported for property textFont");
    // A sub-property needs a record in the slot to go into; the same call was refused while
    // textFont was empty.
    b->set_property("textFont", Value::object());
    b->process_set_property("textFont", 14, "size");
    EXPECT_EQ(b->get_property("textFont"), Value::parse(R"({"size": 14})"));
    EXPECT_EQ(b->properties, Value::object()) << "no fixed name is recorded";
}

TEST_F(ProgressBar, OtherNamesAndPathsAreRecordedThenRefused) {
    auto b = progress_bar();
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { b->set_property("width", 300); }),
              "Property width is not supported");
    EXPECT_EQ(b->get_property("width"), 300);
    EXPECT_EQ(info("place", b->path(), "-width"), "300");

    // A path is looked up among the recorded properties, where fixed names such as textFont never
    // appear.
    EXPECT_THROW(b->set_property("textFont/size", 20), tavlo::MissingKeyError);
    b->set_property("id", 8);
    EXPECT_THROW(b->get_property("id"), tavlo::MissingKeyError);

    // The record is stored before the refusal is thrown, which is why the next path finds "look"
    // to write into.
    EXPECT_THROW(b->set_property("look", Value::object()), tavlo::PropertyRefusedError);
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { b->set_property("look/shade", "dark"); }),
              "Sub-property shade is not supported for property look");
    EXPECT_EQ(b->get_property("look/shade"), "dark");
    EXPECT_EQ(b->properties, Value::parse(R"({"width": 300, "look": {"shade": "dark"}})"));
}

// The sibling's 5 beats the field's 2 but not the slot's 9. Reading the slot would leave the
// sibling on top, where its smaller y puts it.
TEST_F(ProgressBar, RestacksByItsFieldNotItsSlot) {
    const std::string holder = tk().child_path(screen->path());
    ask("frame", holder);
    ask("place", holder, "-x", 0, "-y", 0, "-width", 400, "-height", 300);
    tavlo::tk::Window frame(screen->session_ptr(), holder);
    ProgressBarArgs a;
    a.zIndex = 2;
    a.pos_y = 100;
    auto self = progress_bar(a, &frame);
    a.id = 8;
    a.zIndex = 5;
    a.pos_y = 10;
    auto sibling = progress_bar(a, &frame);
    // Tk applies placements when idle, so the bars need this update to have real positions before
    // they are restacked.
    screen->update();
    self->set_property("zIndex", 9);
    self->set_zindex();
    // Lowest first: the sibling, higher up and with the greater number, just below.
    EXPECT_EQ(words(ask("winfo", "children", holder)), (std::vector<std::string>{sibling->path(), self->path()}));
}

}  // namespace
