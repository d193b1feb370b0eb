// The radio button: its options, the mirrored anchor table, display and the grid cell,
// groups sharing one variable, the fixed names that act on Tk only, and restacking.
#include "support/tk_fixture.h"

#include "tavlo/AppRadioButton.h"
#include "tavlo/errors.h"

#include <memory>

using tavlo::AppRadioButton;
using tavlo::Value;

namespace {

// Defaults for one radio button; a test overrides just the fields it is about, some with
// designated initializers such as {.id = "L", .pos_y = 70}. Designators must follow declaration
// order, so moving a field here can break those calls. Size and position are four different
// numbers, so two swapped arguments show up in what Tk reports.
struct RadioArgs {
    Value id = "S", back_color = "rgba(255, 0, 0, 1)", fore_color = "rgba(0, 0, 255, 1)", text_font = "Helvetica 12",
          width = 90, height = 24, type = "radio", pos_x = 20, pos_y = 40, checked = false, text = "Small",
          zIndex = 1, text_align = "Left", rowCol = nullptr;
};

// Owns the buttons of a test and the one variable they share. The buttons are held by pointer, so
// references handed out by radio() stay valid while the vector grows.
class RadioButton : public tavlo::testing::ScreenTest {
protected:
    // The base fixture goes first because the variable is made in the session of its screen. The
    // variable starts as an empty text, which matches no button's id.
    void SetUp() override {
        ScreenTest::SetUp();
        group = std::make_unique<tavlo::tk::Variable>(screen->session_ptr(), "");
    }
    // Takes things down in the reverse order of their making: the buttons, the variable they use,
    // then the base fixture.
    void TearDown() override {
        buttons.clear();
        group.reset();
        ScreenTest::TearDown();
    }
    // Builds a button in the given parent, or in the screen when there is none, and joins it to
    // the shared group, so group must still be set. A constructor that throws does so before
    // push_back, leaving the list as it was. The button is not displayed yet.
    AppRadioButton& radio(const RadioArgs& a = {}, const tavlo::tk::Window* parent = nullptr) {
        buttons.push_back(std::make_unique<AppRadioButton>(parent ? *parent : *screen, a.id, a.back_color,
                                                           a.fore_color, a.text_font, a.width, a.height, a.type,
                                                           a.pos_x, a.pos_y, a.checked, *group, a.text, a.zIndex,
                                                           a.text_align, a.rowCol));
        return *buttons.back();
    }
    // Asks Tk for the option, so a test sees the widget's real state and not the C++ fields.
    std::string option(const AppRadioButton& b, const char* name) { return ask(b.path(), "cget", name); }
    // Plays a pointer entering, pressing and releasing, in that order. The point (5, 5) lies
    // inside the default 90 x 24 button, which must be displayed first.
    void click(const AppRadioButton& b) {
        ask("event", "generate", b.path(), "<Enter>", "-x", 5, "-y", 5);
        ask("event", "generate", b.path(), "<ButtonPress-1>", "-x", 5, "-y", 5);
        ask("event", "generate", b.path(), "<ButtonRelease-1>", "-x", 5, "-y", 5);
        screen->update();
    }

    std::unique_ptr<tavlo::tk::Variable> group;
    std::vector<std::unique_ptr<AppRadioButton>> buttons;
};

TEST_F(RadioButton, TakesItsOptionsAndShowsOnlyOnceDisplayed) {
    auto& b = radio();
    EXPECT_EQ(ask("winfo", "class", b.path()), "Radiobutton");
    EXPECT_EQ(ask("winfo", "parent", b.path()), screen->path());
    EXPECT_EQ(option(b, "-text"), "Small");
    EXPECT_EQ(option(b, "-variable"), group->name());
    // The id doubles as the radiobutton's value: it is what the group variable holds while this
    // button is selected.
    EXPECT_EQ(option(b, "-value"), "S");
    EXPECT_EQ(option(b, "-bg"), "#ff0000");
    EXPECT_EQ(option(b, "-fg"), "#0000ff");
    EXPECT_EQ(option(b, "-font"), "Helvetica 12");
    // The default alignment "Left" arrives as east, through the mirrored table tested further
    // down.
    EXPECT_EQ(option(b, "-anchor"), "e");
    EXPECT_EQ(option(b, "-command"), "");
    EXPECT_EQ(b.properties, Value::object());
    EXPECT_EQ(manager(b.path()), "") << "not shown before display_radiobutton";

    b.display_radiobutton();
    EXPECT_EQ(info("place", b.path(), "-x"), "20");
    EXPECT_EQ(info("place", b.path(), "-y"), "40");
    EXPECT_EQ(info("place", b.path(), "-width"), "90");
    EXPECT_EQ(info("place", b.path(), "-height"), "24");
    // A single argument replaces x; the y and the width left out keep their earlier values.
    b.display_radiobutton(40);
    EXPECT_EQ(info("place", b.path(), "-x"), "40");
    EXPECT_EQ(info("place", b.path(), "-y"), "40");
    EXPECT_EQ(info("place", b.path(), "-width"), "90");
    // A null argument counts as left out, so only the height changes, from 24 to 30.
    b.display_radiobutton(nullptr, nullptr, nullptr, 30);
    EXPECT_EQ(info("place", b.path(), "-x"), "40") << "the moved position is kept";
    EXPECT_EQ(info("place", b.path(), "-height"), "30");
    EXPECT_EQ(b.pos_x, Value(40));
}

TEST_F(RadioButton, WithACellTheValuesAreKeptButTheButtonIsGridded) {
    RadioArgs a;
    // The cell lists the column first and the row second, despite the name rowCol.
    a.rowCol = Value::array({1, 2});
    auto& b = radio(a);
    b.display_radiobutton(5, 6, 7, 8);
    EXPECT_EQ(manager(b.path()), "grid");
    EXPECT_EQ(info("grid", b.path(), "-column"), "1");
    EXPECT_EQ(info("grid", b.path(), "-row"), "2");
    // The grid has no use for these four numbers, yet display_radiobutton() still stores them in
    // the fields.
    EXPECT_EQ(Value::array({b.pos_x, b.pos_y, b.width, b.height}), Value::array({5, 6, 7, 8}));

    // A list of one entry has a column but no row, and is refused instead of falling back to row
    // 0.
    a.rowCol = Value::array({1});
    EXPECT_THROW(radio(a).display_radiobutton(), tavlo::MissingIndexError);
}

// The table is matched letter for letter. "topleft" and "MiddleRight" are not in it and give
// center, as do an empty text, a number and null, so no name raises an error.
TEST_F(RadioButton, TextAlignerMirrorsLeftAndRight) {
    auto& b = radio();
    struct Case {
        Value name;
        const char* anchor;
    };
    for (const auto& c : {Case{"TopLeft", "ne"}, Case{"TopCenter", "n"}, Case{"TopRight", "nw"}, Case{"Left", "e"},
                          Case{"Center", "center"}, Case{"Right", "w"}, Case{"BottomLeft", "se"},
                          Case{"BottomCenter", "s"}, Case{"BottomRight", "sw"}, Case{"MiddleCenter", "center"},
                          Case{"MiddleRight", "center"}, Case{"", "center"}, Case{"topleft", "center"},
                          Case{3, "center"}, Case{nullptr, "center"}}) {
        EXPECT_EQ(b.text_aligner(c.name), c.anchor) << c.name.dump();
    }
}

TEST_F(RadioButton, AGroupVariableHoldsTheSelectedId) {
    RadioArgs a;
    auto& small = radio(a);
    // The arguments are read when a button is built, so changing them for the next one leaves the
    // first button's id at "S".
    a.id = "L";
    // At y 80 the second button stays clear of the first, which covers rows 40 to 63.
    a.pos_y = 80;
    auto& large = radio(a);
    small.display_radiobutton();
    large.display_radiobutton();
    // Lets Tk lay out both buttons before pointer events are aimed at a point inside them.
    screen->update();
    EXPECT_EQ(group->get_string(), "") << "built unchecked, neither is selected";

    click(small);
    EXPECT_EQ(group->get_string(), "S");
    click(large);
    EXPECT_EQ(group->get_string(), "L");
    EXPECT_EQ(small.get_property("value"), "L") << "any button of the group reads the selection";
    // Tk's own invoke selects the button without any pointer events.
    ask(small.path(), "invoke");
    EXPECT_EQ(large.get_property("value"), "S");
    EXPECT_TRUE(background_errors.empty());

    // A button built checked writes its id into the shared variable at once, so a later one
    // overwrites an earlier one.
    a.checked = true;
    a.id = "A";
    radio(a);
    a.id = "B";
    radio(a);
    EXPECT_EQ(group->get_string(), "B") << "of two built checked, the last is selected";
}

// Tk holds the selection as text, so get_property("value") has to turn it back into a number when
// the button's id is one. Text that cannot be converted is returned as it is.
TEST_F(RadioButton, ValueReadsBackInTheKindOfTheIds) {
    RadioArgs a;
    a.id = 1;
    auto& one = radio(a);
    a.id = -20;
    auto& minus_twenty = radio(a);
    EXPECT_EQ(one.get_property("value"), "") << "nothing selected stays a text";
    ask(one.path(), "invoke");
    EXPECT_EQ(one.get_property("value"), one.id);
    EXPECT_TRUE(one.get_property("value").is_number_integer());
    ask(minus_twenty.path(), "invoke");
    // The number read is the group's selection, here the other button's id, and the minus sign is
    // part of a whole number.
    EXPECT_EQ(one.get_property("value"), Value(-20));
    group->set("seven");
    EXPECT_EQ(one.get_property("value"), "seven") << "a text that is no whole number stays a text";
    // Twenty nines exceed the largest 64-bit integer, about 1.8e19 even unsigned, so the digits
    // must come back unchanged and not clipped.
    group->set("99999999999999999999");
    EXPECT_EQ(one.get_property("value"), "99999999999999999999") << "too large for a number";

    a.id = "1";  // text ids read back as texts
    // The variable holds the same text "1" as it did for the integer id; the kind of the reading
    // button's own id decides the result.
    auto& text_one = radio(a);
    ask(text_one.path(), "invoke");
    EXPECT_EQ(text_one.get_property("value"), "1");
}

TEST_F(RadioButton, FixedNamesActOnTkOnly) {
    auto& b = radio();
    b.set_property("bg_color", "rgba(0, 255, 0, 1)");
    EXPECT_EQ(option(b, "-bg"), "#00ff00");
    b.set_property("fg_color", "#123456");
    EXPECT_EQ(option(b, "-fg"), "#123456");
    b.set_property("text", "Tiny");
    EXPECT_EQ(option(b, "-text"), "Tiny");
    b.set_property("text_font", "Courier 9");
    EXPECT_EQ(option(b, "-font"), "Courier 9");
    // The alignment passes through the same mirrored table as at construction, so "TopLeft"
    // becomes "ne".
    b.set_property("text_font_align", "TopLeft");
    EXPECT_EQ(option(b, "-anchor"), "ne");
    b.set_property("text_font_align", "MiddleCenter");
    EXPECT_EQ(option(b, "-anchor"), "center");

    EXPECT_EQ(b.properties, Value::object()) << "nothing is recorded";
    EXPECT_EQ(b.text, Value("Small")) << "the construction attributes stay";
    // These names can be set but not read back, because setting them leaves no entry in the map.
    for (const char* name : {"bg_color", "fg_color", "text", "text_font", "text_font_align", "checked"})
        EXPECT_THROW(b.get_property(name), tavlo::MissingKeyError) << name;

    // The colour fails in the conversion, before Tk is involved, while the font is turned down by
    // Tk itself; hence two kinds of error. Neither attempt leaves an entry behind.
    EXPECT_THROW(b.set_property("bg_color", "rgba(1, 2"), tavlo::ValueError);
    EXPECT_THROW(b.set_property("text_font", "{"), tavlo::ToolkitError);
    EXPECT_EQ(b.properties, Value::object());

    // Names are case-sensitive: "Text" is an unsupported name and does not reach the widget's
    // text.
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { b.set_property("Text", "Big"); }),
              "Property Text is not supported");
    EXPECT_EQ(option(b, "-text"), "Tiny");
}

TEST_F(RadioButton, CheckedSelectsOrDeselectsThisButton) {
    RadioArgs a;
    auto& small = radio(a);
    a.id = "L";
    auto& large = radio(a);

    small.set_property("checked", true);
    EXPECT_EQ(group->get_string(), "S");
    large.set_property("checked", false);
    EXPECT_EQ(group->get_string(), "S") << "deselecting a button that is not selected changes nothing";
    // A nonzero number counts as true. Selecting this button also deselects the other, as both
    // share one variable.
    large.set_property("checked", 1);
    EXPECT_EQ(group->get_string(), "L");
    // Deselecting the selected button empties the variable, so no button of the group is selected.
    large.set_property("checked", false);
    EXPECT_EQ(group->get_string(), "");
}

// An unsupported name is stored in the map before the error is thrown, so a caller that catches
// the error can still read the value back. The widget itself is not changed.
TEST_F(RadioButton, OtherNamesAreRecordedThenRefused) {
    auto& b = radio();
    b.display_radiobutton();
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { b.set_property("posX", 10); }),
              "Property posX is not supported");
    EXPECT_EQ(b.get_property("posX"), 10);
    EXPECT_EQ(info("place", b.path(), "-x"), "20");

    // The id is the exception: setting it neither throws nor records anything, and the value Tk
    // selects by stays "S".
    b.set_property("id", "other");
    EXPECT_EQ(option(b, "-value"), "S");
    EXPECT_THROW(b.get_property("id"), tavlo::MissingKeyError);

    group->set("S");
    EXPECT_THROW(b.set_property("value", "X"), tavlo::PropertyRefusedError);
    EXPECT_EQ(b.get_property("value"), "S") << "read from the group variable, not the map";

    // A path needs a record under its first part. Neither name has one, not even the fixed name
    // bg_color, so the walk fails and nothing is stored.
    EXPECT_THROW(b.set_property("textFont/size", 20), tavlo::MissingKeyError);
    EXPECT_THROW(b.set_property("bg_color/x", 20), tavlo::MissingKeyError);
    // Although refused, this call leaves an empty record under "rec", which is what lets "rec/a"
    // be stored next.
    EXPECT_THROW(b.set_property("rec", Value::object()), tavlo::PropertyRefusedError);
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { b.set_property("rec/a", 1); }),
              "Sub-property a is not supported for property rec");
    EXPECT_EQ(b.get_property("rec/a"), 1);
    // The map holds what was refused after recording, and nothing of the id or of the two failed
    // paths.
    EXPECT_EQ(b.properties, Value::parse(R"({"posX": 10, "value": "X", "rec": {"a": 1}})"));
}

TEST_F(RadioButton, RestacksAmongItsContainersChildren) {
    const std::string frame = tk().child_path(screen->path());
    ask("frame", frame);
    ask("place", frame, "-x", 0, "-y", 0, "-width", 300, "-height", 300);
    // A handle on a frame made by plain Tk commands, which lets the buttons have a parent other
    // than the screen.
    const tavlo::tk::Window container(screen->session_ptr(), frame);
    RadioArgs a;
    a.pos_y = 50;
    auto& low = radio(a, &container);
    a.id = "L";
    a.pos_y = 10;
    a.zIndex = 5;
    auto& high = radio(a, &container);
    low.display_radiobutton();
    high.display_radiobutton();
    screen->update();

    high.set_zindex();
    // Children are listed from the lowest up. No number is greater than 5, so nothing is put below
    // high, and low, with the larger y, stands at the bottom.
    EXPECT_EQ(children(frame), (std::vector<std::string>{low.path(), high.path()}));
    low.set_zindex();
    EXPECT_EQ(children(frame), (std::vector<std::string>{high.path(), low.path()}))
        << "the greater number is lowered just below";
}

TEST_F(RadioButton, AColourThatCannotBeConvertedMakesNoButton) {
    RadioArgs a;
    // Only the second colour is malformed, so the unchanged list of children shows that both
    // colours are converted before a window is made.
    a.fore_color = "rgba(1, 2";
    const auto before = children(screen->path());
    EXPECT_THROW(radio(a), tavlo::ValueError);
    EXPECT_EQ(children(screen->path()), before);
}

}  // namespace

// A button holds a handle of its own on the group variable, so reading and selecting go on working
// after the fixture's handle is gone. Tk's variable is unset when the last button goes.
TEST_F(RadioButton, EachButtonKeepsTheGroupVariableTheApplicationLetGoOf) {
    auto& small = radio({.id = "S", .checked = true});
    auto& large = radio({.id = "L", .pos_y = 70});
    // Taken now, because group is null after the reset while the name is still needed for the last
    // check.
    const std::string name = group->name();
    group.reset();
    EXPECT_EQ(large.get_property("value"), "S");
    large.set_property("checked", true);
    EXPECT_EQ(small.get_property("value"), "L");
    buttons.clear();
    EXPECT_EQ(ask("info", "exists", name), "0") << "unset with the last handle";
}

TEST_F(RadioButton, AGroupVariableGivenAsATemporaryLastsAsLongAsItsButton) {
    // The temporary variable is destroyed at the end of this declaration, so every later read
    // depends on the handle kept by the button. The cell is left out and takes its default.
    AppRadioButton b(*screen, "S", "rgba(255, 0, 0, 1)", "rgba(0, 0, 255, 1)", "Helvetica 12", 90, 24, "radio", 20, 40,
                     true, tavlo::tk::Variable(screen->session_ptr(), ""), "Small", 1, "Left");
    EXPECT_EQ(b.get_property("value"), "S");
    b.set_property("checked", false);
    EXPECT_EQ(b.get_property("value"), "");
}

// The group variable is used by name: one of another Screen's session, or a handle moved
// from (which names none), would make a variable of that name here.
TEST_F(RadioButton, AGroupVariableOfAnotherScreenOrMovedFromIsRefusedBeforeAnythingIsMade) {
    tavlo::Screen other("other", "Other", 200, 100, "rgba(0, 0, 0, 1)");
    tavlo::tk::Variable foreign(other.session_ptr(), "");
    tavlo::tk::Variable given(screen->session_ptr(), "");
    // The move leaves given without a name, while kept goes on holding the variable, so that it
    // stays among the globals compared below.
    tavlo::tk::Variable kept = std::move(given);
    // Both lists are taken after the variables are made, so any difference later must come from
    // the constructor.
    const auto windows = children(screen->path());
    const std::string variables = ask("info", "globals");
    struct Case {
        const char* what;
        // A reference, so the case tests the very handle that was moved from; the handles must
        // outlive the loop.
        const tavlo::tk::Variable& variable;
        const char* message;
    };
    for (const auto& c : {Case{"another Screen's", foreign, "this variable belongs to another Screen's Tk session"},
                          Case{"moved from", given, "this variable handle was moved from and names no variable"}}) {
        // The buttons are built checked, so accepting the handle would write "S" into a variable
        // and show up in the lists compared below.
        EXPECT_EQ(message_of<tavlo::ToolkitError>([&] {
                      AppRadioButton(*screen, "S", "rgba(255, 0, 0, 1)", "rgba(0, 0, 255, 1)", "Helvetica 12", 90, 24,
                                     "radio", 20, 40, true, c.variable, "Small", 1, "Left");
                  }),
                  c.message)
            << c.what;
        EXPECT_EQ(children(screen->path()), windows) << c.what;
        EXPECT_EQ(ask("info", "globals"), variables) << c.what;
    }
    EXPECT_EQ(foreign.get_string(), "") << "the other session's variable is untouched";
    EXPECT_TRUE(background_errors.empty());
}
