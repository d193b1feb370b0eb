// The text box: its two frames and map, display_textbox, the live "text", its property
// rules and the text direction.
#include "support/tk_fixture.h"

#include "tavlo/AppTextBox.h"
#include "tavlo/errors.h"
#include "tavlo/zorder.h"

#include <cstdint>
#include <memory>

using tavlo::AppTextBox;
using tavlo::Value;

namespace {

// The colours use the rgba() form because this constructor converts them: rgba(255, 255, 0, 1)
// becomes "#ffff00". The text differs from the "hello" that shown() displays, so a test can tell
// which of the two it reads.
struct TextBoxArgs {
    Value id = "tb1", back_color = "rgba(255, 255, 0, 1)", fore_color = "rgba(0, 0, 0, 1)", border_size = 2,
          border_color = "rgba(1, 2, 3, 1)", bl = 4, br = 4, tl = 4, tr = 4, enabled = true, text_font = "Arial",
          read_only = false, width = 200, height = 30, type = "text", password_char = nullptr, pos_x = 10,
          pos_y = 20, right_to_left = false, text = "ctor text", zIndex = 3, rowCol = nullptr;
};

using Words = std::vector<std::string>;

class TextBox : public tavlo::testing::ScreenTest {
protected:
    // Construction alone gives two frames and no entry. Tests that need the entry go through
    // shown().
    std::unique_ptr<AppTextBox> make(const TextBoxArgs& a = {}) {
        return std::make_unique<AppTextBox>(*screen, a.id, a.back_color, a.fore_color, a.border_size,
                                            a.border_color, a.bl, a.br, a.tl, a.tr, a.enabled, a.text_font,
                                            a.read_only, a.width, a.height, a.type, a.password_char, a.pos_x,
                                            a.pos_y, a.right_to_left, a.text, a.zIndex, a.rowCol);
    }
    // A box shown with "hello" in a bold 18 - 6 point font.
    std::unique_ptr<AppTextBox> shown(const TextBoxArgs& a = {}) {
        auto t = make(a);
        // The last two arguments are bold and italic. The size 18 is recorded and passed to Tk as
        // 12.
        t->display_textbox("hello", Value::array({0, 0}), "Helvetica", 18, "#ff0000", true, false);
        return t;
    }
    std::string option(const std::string& path, const char* name) { return ask(path, "cget", name); }
    std::string entry_option(const AppTextBox& t, const char* name) { return option(t.text_entry->path(), name); }
    // Tk returns a font as one list in a string. Comparing its elements keeps the tests
    // independent of how Tk quotes a family name.
    Words words(const std::string& list) {
        Words out;
        for (const auto& o : tavlo::tk::Obj(list).elements(tk().interp())) out.push_back(o.str());
        return out;
    }
    // Asks Tk which font it really uses for the description, which shows that the description was
    // understood and not just stored.
    std::string font_actual(const AppTextBox& t, const char* option) {
        return ask("font", "actual", entry_option(t, "-font"), option);
    }
};

TEST_F(TextBox, IsAnUnplacedFrameHoldingAFixedInnerFrameAndNoEntry) {
    const auto t = make();
    EXPECT_EQ(ask("winfo", "class", t->path()), "Frame");
    EXPECT_EQ(ask("winfo", "parent", t->path()), screen->path());
    EXPECT_EQ(manager(t->path()), "");
    for (const std::string& frame : {t->path(), t->text_frame.path()}) {
        EXPECT_EQ(option(frame, "-bg"), "#ffff00") << frame;
        EXPECT_EQ(option(frame, "-width"), "200") << frame;
        EXPECT_EQ(option(frame, "-height"), "30") << frame;
    }
    EXPECT_EQ(ask("winfo", "parent", t->text_frame.path()), t->path());
    EXPECT_EQ(manager(t->text_frame.path()), "pack");
    // With propagation off, packed children can't change the size the inner frame asks for.
    EXPECT_EQ(ask("pack", "propagate", t->text_frame.path()), "0");
    EXPECT_EQ(ask("winfo", "children", t->text_frame.path()), "");
    EXPECT_FALSE(t->text_entry);
    // The dump pins the order of the keys as well as the values. Border, zIndex and rowCol are not
    // in this map, and the text is empty in spite of the constructor's argument.
    EXPECT_EQ(t->properties.dump(),
              R"({"id":"tb1","width":200,"height":30,"backColor":"#ffff00","posX":10,"posY":20,)"
              R"("passwordChar":null,"readOnly":false,)"
              R"("textFont":{"bold":false,"italic":false,"size":12,"family":"Arial","textAlign":""},)"
              R"("text":"","foreColor":"#000000"})");
    EXPECT_EQ(t->get_property("text"), Value("")) << "the constructor's text is kept as a field only";
    EXPECT_EQ(t->text, Value("ctor text"));
    // The stacking number is kept by the zorder module under the widget's path, not in properties.
    EXPECT_EQ(tavlo::zorder::zindex_of(tk(), t->path()), Value(3));
}

TEST_F(TextBox, AColourThatDoesNotConvertFailsTheConstructor) {
    // Pointers to members let one loop break each colour in turn while the other keeps its good
    // default.
    for (auto colour : {&TextBoxArgs::back_color, &TextBoxArgs::fore_color}) {
        TextBoxArgs a;
        a.*colour = "rgba(1, 2";
        EXPECT_THROW(make(a), tavlo::ValueError);
    }
}

TEST_F(TextBox, DisplayTextboxPlacesTheBoxAndMakesTheEntry) {
    const auto t = shown();
    EXPECT_EQ(manager(t->path()), "place");
    EXPECT_EQ(info("place", t->path(), "-x"), "10");
    EXPECT_EQ(info("place", t->path(), "-y"), "20");
    EXPECT_EQ(info("place", t->path(), "-width"), "200");
    EXPECT_EQ(info("place", t->path(), "-height"), "30");
    ASSERT_TRUE(t->text_entry);
    const std::string entry = t->text_entry->path();
    EXPECT_EQ(ask("winfo", "class", entry), "Entry");
    EXPECT_EQ(ask("winfo", "parent", entry), t->text_frame.path());
    // The family and the flags arrive unchanged, while the size is 18 - 6 = 12.
    EXPECT_EQ(words(entry_option(*t, "-font")), (Words{"Helvetica", "12", "bold", "roman"}));
    EXPECT_EQ(font_actual(*t, "-size"), "12");
    EXPECT_EQ(font_actual(*t, "-weight"), "bold");
    EXPECT_EQ(entry_option(*t, "-fg"), "#ff0000");
    // An entry counts -width in characters, so this 200 is not pixels. The placer's -width below
    // is what fixes the entry at 200 pixels.
    EXPECT_EQ(entry_option(*t, "-width"), "200");
    EXPECT_EQ(entry_option(*t, "-show"), "");
    EXPECT_EQ(entry_option(*t, "-state"), "normal");
    EXPECT_EQ(entry_option(*t, "-justify"), "left");
    // This link carries the live text: typing changes the variable, and setting the variable
    // changes what the entry shows.
    EXPECT_EQ(entry_option(*t, "-textvariable"), t->entry_value.name());
    // Tk's default background differs between platforms, so an untouched entry gives the value to
    // compare with. It shows that display_textbox does not apply the box's yellow to the entry.
    ask("entry", ".plain");
    EXPECT_EQ(entry_option(*t, "-bg"), option(".plain", "-bg")) << "Tk's own background";
    EXPECT_EQ(manager(entry), "place");
    EXPECT_EQ(info("place", entry, "-x"), "0");
    EXPECT_EQ(info("place", entry, "-y"), "0");
    EXPECT_EQ(info("place", entry, "-width"), "200");
    EXPECT_EQ(info("place", entry, "-height"), "30");
    EXPECT_EQ(ask(entry, "get"), "hello");
    // textAlign becomes "MiddleCenter" in the record although the entry is justified left.
    EXPECT_EQ(t->get_property("textFont").dump(),
              R"({"bold":true,"italic":false,"size":12,"family":"Helvetica","textAlign":"MiddleCenter"})");
    EXPECT_EQ(t->get_property("textFont/size"), Value(12));
    EXPECT_EQ(t->properties.at("text"), Value("hello"));
    EXPECT_EQ(t->get_property("foreColor"), Value("#ff0000"));
    // foreColor was last after construction and still is, so display_textbox updates the existing
    // keys in place.
    EXPECT_EQ(std::prev(t->properties.end()).key(), "foreColor") << "the entries keep their places";
}

TEST_F(TextBox, TextIsReadLiveWhileTheMapKeepsTheTextLastSet) {
    const auto t = shown();
    ask(t->text_entry->path(), "insert", "end", " world");  // as typing does
    // get_property reads the text as it stands in the entry. Only set_property and display_textbox
    // write the map, which is why it still says "hello" on the next line.
    EXPECT_EQ(t->get_property("text"), Value("hello world"));
    EXPECT_EQ(t->properties.at("text"), Value("hello"));
    t->set_property("text", "again");
    EXPECT_EQ(ask(t->text_entry->path(), "get"), "again");
    EXPECT_EQ(t->get_property("text"), Value("again"));
}

TEST_F(TextBox, AMaskedEntryShowsTheMaskAndGivesBackTheRealText) {
    TextBoxArgs a;
    a.password_char = "*";
    const auto t = shown(a);
    EXPECT_EQ(entry_option(*t, "-show"), "*");
    // -show changes only what is drawn; the linked variable keeps the real characters.
    EXPECT_EQ(t->get_property("text"), Value("hello"));
}

TEST_F(TextBox, AReadOnlyEntryRefusesTypingButTakesSetText) {
    TextBoxArgs a;
    a.read_only = true;
    const auto t = shown(a);
    EXPECT_EQ(entry_option(*t, "-state"), "readonly");
    // In the readonly state Tk ignores an insert without an error, so the unchanged text is the
    // only sign of the refusal.
    ask(t->text_entry->path(), "insert", "end", "x");
    EXPECT_EQ(t->get_property("text"), Value("hello"));
    // A program can still change a readonly entry through its linked variable.
    t->set_property("text", "set");
    EXPECT_EQ(t->get_property("text"), Value("set"));
}

TEST_F(TextBox, PasswordCharAndReadOnlySetLaterAreRecordedOnly) {
    const auto t = shown();
    // The mask and the state are given to the entry when display_textbox makes it, so values set
    // after that reach the map and not the widget.
    t->set_property("passwordChar", "#");
    t->set_property("readOnly", true);
    EXPECT_EQ(t->get_property("passwordChar"), Value("#"));
    EXPECT_EQ(t->get_property("readOnly"), Value(true));
    EXPECT_EQ(entry_option(*t, "-show"), "");
    EXPECT_EQ(entry_option(*t, "-state"), "normal");
}

TEST_F(TextBox, FontEntriesRebuildTheFontFromTheWholeRecord) {
    const auto t = shown();
    // Only the size is given, yet the family and the weight must survive: the new font is built
    // from all of the recorded textFont. The recorded size is used as it is, with no 6 taken off.
    t->set_property("textFont/size", 20);
    EXPECT_EQ(words(entry_option(*t, "-font")), (Words{"Helvetica", "20", "bold", "roman"}));
    EXPECT_EQ(font_actual(*t, "-size"), "20");
    t->set_property("textFont/italic", true);
    t->set_property("textFont/bold", false);
    EXPECT_EQ(words(entry_option(*t, "-font")), (Words{"Helvetica", "20", "normal", "italic"}));
    // Keeps the whole description, so any change to the font by textAlign would show.
    const std::string font = entry_option(*t, "-font");
    t->set_property("textFont/textAlign", "Right");
    EXPECT_EQ(entry_option(*t, "-font"), font);
    EXPECT_EQ(entry_option(*t, "-justify"), "left") << "textAlign is recorded only";
    EXPECT_EQ(t->get_property("textFont/textAlign"), Value("Right"));
}

TEST_F(TextBox, ASizeOfSixOrLessReachesTkAsZeroOrBelow) {
    const auto t = make();
    t->display_textbox("x", Value::array({0, 0}), "Helvetica", 4, "black", false, false);
    // 4 - 6 = -2 goes through without a lower limit. Tk reads a negative font size as pixels and a
    // positive one as points.
    EXPECT_EQ(words(entry_option(*t, "-font")), (Words{"Helvetica", "-2", "normal", "roman"}));
    EXPECT_EQ(t->get_property("textFont/size"), Value(-2));
}

TEST_F(TextBox, WhatDisplayTextboxCannotUseFailsBeforeAnythingIsRecorded) {
    struct Case {
        const char* what;
        Value coords, size, colour;
    };
    // Each case spoils one argument: 18.5 - 6 leaves 12.5, which is no whole number, "big" can't
    // be reduced by 6, and rgba() reaches Tk unconverted, as display_textbox does not translate
    // colours.
    const Case cases[] = {
        {"a point of three values", Value::array({0, 0, 0}), 18, "#ff0000"},
        {"a fractional size left", Value::array({0, 0}), 18.5, "#ff0000"},
        {"a size that is no number", Value::array({0, 0}), "big", "#ff0000"},
        {"a colour Tk refuses", Value::array({0, 0}), 18, "rgba(255, 0, 0, 1)"},
    };
    // All the cases share one box, so something left behind by one failure would also spoil the
    // next.
    const auto t = make();
    const Value before = t->properties;
    for (const auto& c : cases) {
        EXPECT_THROW(t->display_textbox("hello", c.coords, "Helvetica", c.size, c.colour, true, false),
                     tavlo::Error)
            << c.what;
        EXPECT_EQ(t->properties, before) << c.what;
        EXPECT_FALSE(t->text_entry) << c.what;
        // Tk refuses the colour only once it is asked to use it, so this also checks that no
        // half-made entry stays in the inner frame.
        EXPECT_EQ(ask("winfo", "children", t->text_frame.path()), "") << c.what;
    }
    // The loop accepts any tavlo error; this pins the exact type for a point with three values.
    EXPECT_THROW(t->display_textbox("h", Value::array({0, 0, 0}), "Helvetica", 18, "red", 1, 0),
                 tavlo::WrongNumberOfValuesError);
}

TEST_F(TextBox, ASizeBeyondWhatTkTakesIsRefusedBeforeTheBoxIsPlaced) {
    const auto t = make();
    const Value before = t->properties;
    // Taking 6 from INT64_MIN would overflow 64 bits. The other two can be reduced safely, but the
    // results are far beyond a 32-bit int.
    for (const Value& size : {Value(INT64_MIN), Value(INT64_MAX), Value(1LL << 40)}) {
        EXPECT_THROW(t->display_textbox("hello", Value::array({0, 0}), "Helvetica", size, "#ff0000", true, false),
                     tavlo::ValueError)
            << size.dump();
        EXPECT_EQ(t->properties, before);
        EXPECT_FALSE(t->text_entry);
        // An empty manager means the range was checked before the box was placed.
        EXPECT_EQ(manager(t->path()), "");
    }
}

TEST_F(TextBox, BeforeDisplayTextboxWhatNeedsTheEntryFailsAfterRecording) {
    const auto t = make();
    for (const char* name : {"text", "foreColor", "textFont/size"}) {
        EXPECT_THROW(t->set_property(name, 14), tavlo::MissingAttributeError) << name;
        // Calls the base class by name to read the stored value. For "text" the class's own
        // get_property reads the live variable, which is still empty, as the check after the loop
        // shows.
        EXPECT_EQ(t->OneLevelPropertyMap::get_property(name), Value(14)) << name;
    }
    EXPECT_EQ(t->get_property("text"), Value(""));
    // Does not throw: textAlign is only recorded, so no entry is needed.
    t->set_property("textFont/textAlign", "Left");

    EXPECT_THROW(t->toggle_text_direction(), tavlo::MissingAttributeError);
    EXPECT_EQ(t->right_to_left, Value(true)) << "flipped before it failed";

    // The colour goes to the inner frame first and then fails at the missing entry, before the
    // outer frame is reached. That is why one frame turns green and the other stays yellow, with
    // the new value already recorded.
    EXPECT_THROW(t->set_property("backColor", "#00ff00"), tavlo::MissingAttributeError);
    EXPECT_EQ(option(t->text_frame.path(), "-bg"), "#00ff00");
    EXPECT_EQ(option(t->path(), "-bg"), "#ffff00");
    EXPECT_EQ(t->get_property("backColor"), Value("#00ff00"));
}

TEST_F(TextBox, SizesAndPositionWorkBeforeDisplayTextbox) {
    const auto t = make();
    t->set_property("width", 120);
    t->set_property("height", 40);
    for (const std::string& frame : {t->path(), t->text_frame.path()}) {
        EXPECT_EQ(option(frame, "-width"), "120") << frame;
        EXPECT_EQ(option(frame, "-height"), "40") << frame;
    }
    // A position set before display_textbox already puts the box on the screen, with y taken from
    // the recorded 20. As the placer gets no size, the frame's own 120 by 40 counts.
    t->set_property("posX", 50);
    EXPECT_EQ(manager(t->path()), "place");
    EXPECT_EQ(info("place", t->path(), "-x"), "50");
    EXPECT_EQ(info("place", t->path(), "-y"), "20");
    EXPECT_EQ(info("place", t->path(), "-width"), "") << "the placer gets x and y only";
}

TEST_F(TextBox, ColoursGivenLaterReachTheFramesAndTheEntryUnconverted) {
    const auto t = shown();
    // After display_textbox all three widgets exist, so the colour reaches each of them.
    t->set_property("backColor", "#0000ff");
    for (const std::string& w : {t->path(), t->text_frame.path(), t->text_entry->path()})
        EXPECT_EQ(option(w, "-bg"), "#0000ff") << w;
    EXPECT_EQ(t->get_property("backColor"), Value("#0000ff"));
    t->set_property("foreColor", "green");
    EXPECT_EQ(entry_option(*t, "-fg"), "green");
    // The constructor converts rgba() but set_property does not, so Tk sees the text as it is and
    // refuses it. The record is written first and keeps the refused colour.
    EXPECT_THROW(t->set_property("foreColor", "rgba(0, 0, 0, 1)"), tavlo::ToolkitError);
    EXPECT_EQ(t->get_property("foreColor"), Value("rgba(0, 0, 0, 1)"));
    EXPECT_EQ(entry_option(*t, "-fg"), "green");
}

TEST_F(TextBox, WidthAndHeightResizeTheFramesOnly) {
    const auto t = shown();
    t->set_property("width", 90);
    t->set_property("height", 44);
    EXPECT_EQ(option(t->path(), "-width"), "90");
    EXPECT_EQ(option(t->text_frame.path(), "-height"), "44");
    // display_textbox gave the placer an explicit width, which overrides the size the frame asks
    // for. The new 90 therefore does not change the size on screen.
    EXPECT_EQ(info("place", t->path(), "-width"), "200");
    EXPECT_EQ(info("place", t->text_entry->path(), "-width"), "200");
    // The field keeps the constructor's value; only the map holds the 90.
    EXPECT_EQ(t->width, Value(200));
}

TEST_F(TextBox, PosXAndPosYMoveTheBoxAndALaterDisplayPutsItBack) {
    const auto t = shown();
    t->set_property("posX", 33);
    EXPECT_EQ(info("place", t->path(), "-x"), "33");
    EXPECT_EQ(info("place", t->path(), "-y"), "20");
    // Each move passes both coordinates to the placer and takes the other one from the map. Using
    // the field instead would throw x back from 33 to 10.
    t->set_property("posY", 70);
    EXPECT_EQ(info("place", t->path(), "-x"), "33") << "the recorded posX, not the field";
    EXPECT_EQ(info("place", t->path(), "-y"), "70");
    const std::string first = t->text_entry->path();
    t->display_textbox("second", Value::array({0, 0}), "Helvetica", 14, "black", false, false);
    // display_textbox places from the pos_x and pos_y fields, which the moves never changed, so
    // the box returns to 10, 20.
    EXPECT_EQ(info("place", t->path(), "-x"), "10");
    EXPECT_EQ(info("place", t->path(), "-y"), "20");
    EXPECT_NE(t->text_entry->path(), first) << "a new entry over the first";
    EXPECT_EQ(ask(first, "get"), "second") << "both show the one variable";
    // 14 - 6 = 8: the reduction starts from the new argument, not from the size recorded before.
    EXPECT_EQ(t->get_property("textFont/size"), Value(8));
}

TEST_F(TextBox, AGridCellGridsTheBoxAtDisplay) {
    TextBoxArgs a;
    // Column first, as for the list box. The grid call happens in display_textbox, so make() alone
    // would leave the box unmanaged.
    a.rowCol = Value::array({1, 2});
    const auto t = shown(a);
    EXPECT_EQ(manager(t->path()), "grid");
    EXPECT_EQ(info("grid", t->path(), "-column"), "1");
    EXPECT_EQ(info("grid", t->path(), "-row"), "2");
}

TEST_F(TextBox, ToggleTextDirectionFlipsTheFlagThenJustifiesByIt) {
    TextBoxArgs a;
    a.right_to_left = true;
    const auto t = shown(a);
    // display_textbox does not look at the flag: the entry starts on the left even with
    // right_to_left true.
    EXPECT_EQ(entry_option(*t, "-justify"), "left");
    // The flag is flipped before it is used, so true becomes false and the entry stays left. Only
    // the second call, from false to true, moves the text to the right.
    t->toggle_text_direction();
    EXPECT_EQ(t->right_to_left, Value(false));
    EXPECT_EQ(entry_option(*t, "-justify"), "left");
    t->toggle_text_direction();
    EXPECT_EQ(t->right_to_left, Value(true));
    EXPECT_EQ(entry_option(*t, "-justify"), "right");
}

TEST_F(TextBox, IdIsIgnoredAndBadPathsFailBeforeRecording) {
    const auto t = shown();
    // The id is dropped without an error and without being recorded, unlike in the list box, which
    // records a new one.
    t->set_property("id", "other");
    EXPECT_EQ(t->get_property("id"), Value("tb1"));
    EXPECT_THROW(t->set_property("textFont/a/b", 1), tavlo::WrongNumberOfValuesError);
    // A missing parent raises MissingKeyError here, where the list box raises
    // MissingAttributeError.
    EXPECT_THROW(t->set_property("border/size", 1), tavlo::MissingKeyError);
    EXPECT_THROW(t->set_property("width/x", 1), tavlo::TypeError);
    EXPECT_THROW(t->get_property("nothing"), tavlo::MissingKeyError);
    EXPECT_EQ(t->get_property("width"), Value(200));
    // The failed path must not leave an empty "border" map behind.
    EXPECT_FALSE(t->properties.contains("border"));
}

}  // namespace
