// The spin box: its holder frame, display_spinner's options and record, the value held in
// the integer variable, the nested property names and restacking of the holder.
#include "support/tk_fixture.h"

#include "tavlo/AppNumericUpDown.h"
#include "tavlo/errors.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

using tavlo::AppNumericUpDown;
using tavlo::Value;

namespace {

// These defaults and constructor_entries() describe the same widget, so a change to one needs the
// same change in the other. rowCol stays null unless a test sets a cell, and it has no entry in
// that record.
struct SpinArgs {
    Value id = "count", back_color = "#ffffff", fore_color = "#102030", pos_x = 30, pos_y = 40, width = 120,
          height = 30, rowCol = nullptr;
};

class NumericUpDown : public tavlo::testing::ScreenTest {
protected:
    std::unique_ptr<AppNumericUpDown> spinner(const SpinArgs& a = {}) {
        return std::make_unique<AppNumericUpDown>(*screen, a.id, a.back_color, a.fore_color, a.pos_x, a.pos_y,
                                                  a.width, a.height, a.rowCol);
    }
    // Reads the option as a double, so the checks don't depend on how Tk spells a number: "10" and
    // "10.0" both equal 10.
    double option(const AppNumericUpDown& s, const char* name) {
        return tk().call(s.path(), "cget", name).to_double(tk().interp());
    }
    // Asks the Tk widget for its text instead of going through get_property, so a test can tell
    // what the user sees apart from what the class reports.
    std::string shown(const AppNumericUpDown& s) { return ask(s.path(), "get"); }
    // The record that construction with the default SpinArgs must leave behind. It has no "value"
    // and no "zIndex"; tests that call display_spinner add its five entries to a copy of this.
    static Value constructor_entries() {
        return Value::parse(R"({"id": "count", "width": 120, "height": 30, "backColor": "#ffffff",
                                "posX": 30, "posY": 40, "foreColor": "#102030"})");
    }
};

TEST_F(NumericUpDown, HolderStandsAtThePositionAndTheSpinBoxFillsIt) {
    auto s = spinner();
    // Tk computes geometry and maps windows while serving events. Without this update, the winfo
    // width, height and ismapped checks below would see a window that has not been laid out yet.
    screen->update();
    const std::string holder = s->spin_frame.path();
    EXPECT_EQ(ask("winfo", "parent", s->path()), holder);
    EXPECT_EQ(ask("winfo", "parent", holder), screen->path());
    EXPECT_EQ(ask("winfo", "class", s->path()), "Spinbox");
    EXPECT_EQ(info("place", holder, "-x"), "30");
    EXPECT_EQ(info("place", holder, "-y"), "40");
    EXPECT_EQ(info("place", holder, "-width"), "120");
    EXPECT_EQ(info("place", holder, "-height"), "30");
    EXPECT_EQ(ask(holder, "cget", "-width"), "120");
    EXPECT_EQ(ask(holder, "cget", "-height"), "30");

    EXPECT_EQ(manager(s->path()), "place");
    // The place options above are what was requested of the holder; winfo reports what Tk really
    // gave the spin box inside it, so both are checked.
    EXPECT_EQ(ask("winfo", "x", s->path()), "0");
    EXPECT_EQ(ask("winfo", "y", s->path()), "0");
    EXPECT_EQ(ask("winfo", "width", s->path()), "120");
    EXPECT_EQ(ask("winfo", "height", s->path()), "30");
    EXPECT_EQ(ask("winfo", "ismapped", s->path()), "1");

    EXPECT_EQ(shown(*s), "0");
    EXPECT_EQ(ask(s->path(), "cget", "-textvariable"), s->value.name());
    EXPECT_EQ(ask(s->path(), "cget", "-bg"), "#ffffff");
    EXPECT_EQ(ask(s->path(), "cget", "-fg"), "#102030");
    EXPECT_EQ(s->properties, constructor_entries());
    EXPECT_EQ(s->properties.begin().key(), "id") << "entries keep their order";
}

TEST_F(NumericUpDown, WithACellTheSpinBoxIsGriddedInItsPlacedHolder) {
    SpinArgs a;
    a.rowCol = Value::array({1, 2});
    auto s = spinner(a);
    EXPECT_EQ(info("place", s->spin_frame.path(), "-x"), "30");
    EXPECT_EQ(info("place", s->spin_frame.path(), "-y"), "40");
    // The first element of rowCol is the column and the second the row, whatever the name
    // suggests: {1, 2} means column 1, row 2. The cell concerns the spin box within the holder,
    // while the holder itself is still placed at 30, 40.
    EXPECT_EQ(info("grid", s->path(), "-column"), "1");
    EXPECT_EQ(info("grid", s->path(), "-row"), "2");

    a.rowCol = Value::array({1});
    // One element gives a column but no row, and the constructor throws instead of assuming a row.
    EXPECT_THROW(spinner(a), tavlo::MissingIndexError);
}

TEST_F(NumericUpDown, ColoursGoToTkUnconverted) {
    SpinArgs a;
    a.back_color = "rgba(255, 255, 255, 1)";
    // The rgba() form, which the track bar accepts, reaches Tk here as it stands. The constructor
    // fails with Tk's own message, so callers must pass a colour that Tk knows.
    EXPECT_EQ(message_of<tavlo::ToolkitError>([&] { spinner(a); }), "unknown color name \"rgba(255, 255, 255, 1)\"");
}

TEST_F(NumericUpDown, DisplaySpinnerSetsRangeStepJustificationAndShowsTheValue) {
    auto s = spinner();
    // The justification comes from the fourth argument, "middleright" cut down to "right". The
    // fifth and the last argument get no entry in the record compared below.
    s->display_spinner(0, 10, 2, "middleright", "right", 4, ",");
    EXPECT_EQ(option(*s, "-from"), 0);
    EXPECT_EQ(option(*s, "-to"), 10);
    EXPECT_EQ(option(*s, "-increment"), 2);
    EXPECT_EQ(ask(s->path(), "cget", "-justify"), "right");
    EXPECT_EQ(ask(s->path(), "cget", "-textvariable"), s->value.name());
    EXPECT_EQ(shown(*s), "4");
    EXPECT_EQ(s->get_property("value"), 4);

    Value expected = constructor_entries();
    // The five entries join those of the constructor. The same expected object is updated again
    // after the second call, which shows that the entries are overwritten and no others appear.
    expected.update(Value::parse(R"({"minimum": 0, "maximum": 10, "increment": 2, "textAlign": "right", "value": 4})"));
    EXPECT_EQ(s->properties, expected);

    s->display_spinner(-5, 5, 1, "topleft", "left", -2, ".");
    expected.update(Value::parse(R"({"minimum": -5, "maximum": 5, "increment": 1, "textAlign": "left", "value": -2})"));
    EXPECT_EQ(s->properties, expected) << "a second call replaces the five entries";
    EXPECT_EQ(option(*s, "-from"), -5);
    EXPECT_EQ(shown(*s), "-2");
}

TEST_F(NumericUpDown, TheAlignmentLosesItsTopBottomAndMiddleInThatOrder) {
    struct Case {
        const char* align;
        const char* justify;
    };
    // "mitopddleleft" fixes the order: taking out "top" first yields "middleleft", and taking out
    // "middle" then yields "left". Were "middle" sought before "top", it would not be found, and
    // "middleleft" would be left for Tk to refuse. The fifth argument is empty throughout, so it
    // cannot be the source of the result.
    for (const auto& c : {Case{"middleleft", "left"}, Case{"topcenter", "center"}, Case{"bottomright", "right"},
                          Case{"center", "center"}, Case{"mitopddleleft", "left"}, Case{"middletopbottomright", "right"}}) {
        SCOPED_TRACE(c.align);
        // A new widget for each case keeps a justification left by the previous one from hiding a
        // failure.
        auto s = spinner();
        s->display_spinner(0, 10, 1, c.align, "", 0, "");
        EXPECT_EQ(ask(s->path(), "cget", "-justify"), c.justify);
        EXPECT_EQ(s->get_property("textAlign"), c.justify);
    }
}

TEST_F(NumericUpDown, ARefusedOptionChangesNothing) {
    auto s = spinner();
    s->display_spinner(0, 10, 2, "middleright", "right", 4, ",");
    // Kept as a separate value, so that it still holds the old entries when it is compared after
    // each refused call.
    const Value before = s->properties;
    struct Case {
        Value min, max, increment, align;
    };
    // Each case fails for its own reason: the removal heeds case, so "TopLeft" stays whole; it
    // runs once, so "ttopopleft" becomes "topleft"; 8 to 2 is a reversed range; "many" is no
    // number. The numbers differ from the 0, 10 and 2 already set, so an option applied halfway
    // would show.
    for (const auto& c : {Case{1, 5, 3, "TopLeft"}, Case{1, 5, 3, "ttopopleft"}, Case{8, 2, 3, "left"},
                          Case{1, "many", 3, "left"}}) {
        SCOPED_TRACE(c.align.dump() + " " + c.max.dump());
        EXPECT_THROW(s->display_spinner(c.min, c.max, c.increment, c.align, "", 9, ""), tavlo::ToolkitError);
        EXPECT_EQ(option(*s, "-from"), 0);
        EXPECT_EQ(option(*s, "-to"), 10);
        EXPECT_EQ(option(*s, "-increment"), 2);
        EXPECT_EQ(ask(s->path(), "cget", "-justify"), "right");
        // The refused call carried 9 as its value, so a 4 here shows that the variable is not
        // written when Tk rejects the options.
        EXPECT_EQ(shown(*s), "4");
        EXPECT_EQ(s->properties, before);
    }
    EXPECT_EQ(message_of<tavlo::ToolkitError>([&] { s->display_spinner(0, 1, 1, "TopLeft", "", 0, ""); }),
              "bad justification \"TopLeft\": must be left, right, or center");
    // A number cannot have words cut out of it, so this fails with a different error type than the
    // alignments that Tk rejects.
    EXPECT_THROW(s->display_spinner(0, 1, 1, 5, "", 0, ""), tavlo::MissingAttributeError);
    EXPECT_EQ(s->properties, before);
}

TEST_F(NumericUpDown, AnAbsentValueLeavesTheVariableAsItWas) {
    auto s = spinner();
    s->display_spinner(0, 10, 2, "middleright", "right", 4, ",");
    // A null value means "keep the number", not zero: 4 survives while the upper bound goes from
    // 10 to 20.
    s->display_spinner(0, 20, 1, "left", "right", nullptr, ",");
    EXPECT_EQ(shown(*s), "4");
    EXPECT_EQ(s->get_property("value"), 4);
    EXPECT_EQ(option(*s, "-to"), 20) << "the other options still apply";
}

TEST_F(NumericUpDown, ValueIsTheVariableWhateverChangedIt) {
    auto s = spinner();
    s->display_spinner(0, 10, 2, "middleright", "right", 4, ",");
    // The click further down takes its x from the real width, which is known once Tk has laid the
    // window out.
    screen->update();

    s->set_property("value", 7);
    EXPECT_EQ(shown(*s), "7");
    EXPECT_EQ(s->get_property("value"), 7);
    // There are two stores: the integer variable, which get_property("value") reads, and the entry
    // in properties, which display_spinner writes. set_property changes the first and leaves the
    // second at 4.
    EXPECT_EQ(s->properties["value"], 4) << "the recorded entry keeps display_spinner's number";

    // A real click on the upper arrow steps by the increment.
    const int x = std::stoi(ask("winfo", "width", s->path())) - 4;
    // With a width of 120 the press lands at x 116, y 6, on the upper arrow. The release must
    // follow, because Tk's spin box repeats the step while an arrow is held. The step goes from 7
    // to 9, by the increment of 2.
    ask("event", "generate", s->path(), "<ButtonPress-1>", "-x", x, "-y", 6);
    ask("event", "generate", s->path(), "<ButtonRelease-1>", "-x", x, "-y", 6);
    screen->update();
    EXPECT_EQ(shown(*s), "9");
    EXPECT_EQ(s->get_property("value"), 9);

    s->process_set_property("value", 3);
    EXPECT_EQ(shown(*s), "3") << "filling the slot shows the number too";
    // The slot holds a number, not a record, so there is no place for a sub-property. The refusal
    // comes without 5 reaching the display.
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { s->process_set_property("value", 5, "sub"); }),
              "Sub-property sub is not supported for property value");
    EXPECT_EQ(shown(*s), "3");

    s->set_property("value", "7.5");
    EXPECT_EQ(s->get_property("value"), 7) << "a fraction reads cut to a whole number";
    // Storing text that is no number succeeds and is shown; the error comes with the next read.
    // Code that reads the value must therefore expect a ToolkitError.
    s->set_property("value", "seven");
    EXPECT_EQ(shown(*s), "seven");
    EXPECT_THROW(s->get_property("value"), tavlo::ToolkitError);
    EXPECT_EQ(s->properties["value"], 4);
}

TEST_F(NumericUpDown, TypedTextReadsAsTheDecimalNumberShown) {
    auto s = spinner();
    s->display_spinner(0, 100, 1, "left", "right", 4, ",");
    // The number read, or the message of the ToolkitError that reading is.
    const auto reads = [&]() -> Value {
        // A failed read becomes its message as a string Value, so one column of the table can hold
        // either a number or an error text. Other exception types are not caught and fail the
        // test.
        try {
            return s->get_property("value");
        } catch (const tavlo::ToolkitError& e) {
            return e.what();
        }
    };
    const auto no_number = [](const std::string& typed) { return "expected integer but got \"" + typed + "\""; };
    const std::string too_large = "integer value too large to represent";
    constexpr long long most = std::numeric_limits<long long>::max(), least = std::numeric_limits<long long>::min();
    struct Case {
        std::string typed;
        Value reads;
    };
    // Some limits sit side by side. 9.1e18 fits into 64 bits, while 9.3e18 does not and is
    // reported as no number, unlike whole numbers beyond the range, which are too large. "018e1"
    // is 18 times 10, so 180. 0xFFFFFFFFFFFFFFFF would turn into -1 if it wrapped.
    for (const auto& c : std::vector<Case>{
             // Leading zeros are decimal digits, not octal.
             {"010", 10}, {"08", 8}, {"018", 18}, {"0099", 99}, {"-07", -7}, {"+010", 10}, {"-010", -10}, {"00", 0},
             {" 010\n", 10}, {"\t-018 ", -18}, {"0009223372036854775807", most},
             // What Tcl reads besides: blanks, a sign, the marked bases, fractions cut toward zero.
             {"7", 7}, {" 7", 7}, {"\t7\n", 7}, {"+5", 5}, {"-0", 0}, {"0x10", 16}, {"0X1f", 31}, {"-0x10", -16},
             {"0o17", 15}, {"0b101", 5}, {"12.7", 12}, {"-12.7", -12}, {"010.5", 10}, {"08.5", 8}, {"1e3", 1000},
             {"018e1", 180}, {".5", 0}, {"9.1e18", 9100000000000000000}, {"9223372036854775807", most},
             {"-9223372036854775808", least}, {"-0x8000000000000000", least},
             // No number, as Tcl says it.
             {"", no_number("")}, {" ", no_number(" ")}, {"seven", no_number("seven")}, {"7a", no_number("7a")},
             {"--7", no_number("--7")}, {"+-7", no_number("+-7")}, {"0 7", no_number("0 7")}, {"0x", no_number("0x")},
             {"0b2", no_number("0b2")}, {"0d10", no_number("0d10")}, {"1_000", no_number("1_000")},
             {"9.3e18", no_number("9.3e18")}, {"inf", no_number("inf")}, {"nan", no_number("nan")},
             // Beyond 64 bits is too large, never wrapped round to another number.
             {"9223372036854775808", too_large}, {"18446744073709551615", too_large},
             {"-9223372036854775809", too_large}, {"0xFFFFFFFFFFFFFFFF", too_large},
             {"-0x8000000000000001", too_large}, {"99999999999999999999", too_large},
             {"0099999999999999999999", too_large}}) {
        SCOPED_TRACE(c.typed);
        // The text is changed through the widget's own commands, as typing would do, so it reaches
        // the variable by way of Tk and not through set_property.
        ask(s->path(), "delete", 0, "end");
        ask(s->path(), "insert", 0, c.typed);
        // Stops the test if the box holds another text than the one inserted, since the read below
        // would then be judged against the wrong input.
        ASSERT_EQ(shown(*s), c.typed);
        EXPECT_EQ(reads(), c.reads);
    }
}

TEST_F(NumericUpDown, ZIndexRestacksTheHolderAmongItsSiblings) {
    auto s = spinner();
    // There is no default number for the stacking: until "zIndex" is set, both reading it and
    // restacking throw.
    EXPECT_THROW(s->get_property("zIndex"), tavlo::MissingAttributeError);
    EXPECT_THROW(s->set_zindex(), tavlo::MissingAttributeError);

    SpinArgs a;
    a.pos_y = 10;  // above the first, so the first pass alone puts it on top
    auto above = spinner(a);
    screen->update();
    const std::string low = s->spin_frame.path(), high = above->spin_frame.path();
    s->set_property("zIndex", 1);
    EXPECT_EQ(s->get_property("zIndex"), 1);
    EXPECT_EQ(children(screen->path()), (std::vector<std::string>{low, high}))
        << "lowest first: the other holder has no number yet, so the smaller y ends on top";

    // The second pass lowers holders whose number is greater than the caller's. Seen from this
    // box, with 5, the other has 1, so the order by y stands.
    above->set_property("zIndex", 5);
    EXPECT_EQ(above->get_property("zIndex"), 5);
    EXPECT_EQ(children(screen->path()), (std::vector<std::string>{low, high}));
    // The same numbers give the opposite order when the first box restacks: 5 is greater than its
    // own 1, so the other holder goes below it. The result depends on which widget made the last
    // call.
    s->set_zindex();
    EXPECT_EQ(children(screen->path()), (std::vector<std::string>{high, low}))
        << "the holder with the greater number is lowered just below";
    EXPECT_EQ(s->properties, constructor_entries()) << "neither \"zIndex\" nor \"value\" is recorded";
}

TEST_F(NumericUpDown, OtherNamesAreRecordedThenRefused) {
    auto s = spinner();
    // "minimum" is an ordinary entry that exists once display_spinner has recorded it, as the
    // later read of 0 shows.
    EXPECT_THROW(s->get_property("minimum"), tavlo::MissingKeyError);
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { s->set_property("backColor", "#000000"); }),
              "Property backColor is not supported");
    // The refusal comes after the entry is written, so the record and the widget now disagree: the
    // entry says #000000 while Tk still paints #ffffff.
    EXPECT_EQ(s->get_property("backColor"), "#000000");
    EXPECT_EQ(ask(s->path(), "cget", "-bg"), "#ffffff");

    // Setting "id" neither throws nor has an effect, unlike other unsupported names.
    s->set_property("id", "other");
    EXPECT_EQ(s->get_property("id"), "count");

    // A path with a slash walks the record, not the variable. Before display_spinner there is no
    // "value" entry to enter, hence the missing key; afterwards the entry is the number 4, which
    // has no members, hence the type error.
    EXPECT_THROW(s->set_property("value/x", 1), tavlo::MissingKeyError);
    s->display_spinner(0, 10, 2, "middleright", "right", 4, ",");
    EXPECT_EQ(s->get_property("minimum"), 0);
    EXPECT_THROW(s->set_property("value/x", 1), tavlo::TypeError);
    EXPECT_THROW(s->set_property("minimum/x", 1), tavlo::TypeError);

    // The nested object is stored although the call throws, and the next path relies on that: it
    // walks through "rec" and "in", writes 3 there and is then refused as well.
    EXPECT_THROW(s->set_property("rec", Value::parse(R"({"in": {}})")), tavlo::PropertyRefusedError);
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { s->set_property("rec/in/x", 3); }),
              "Sub-property x is not supported for property rec");
    EXPECT_EQ(s->get_property("rec/in/x"), 3);
    EXPECT_EQ(shown(*s), "4");
}

}  // namespace
