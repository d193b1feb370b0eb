// The label's construction, display_text, display_image and its own rgba_to_hex.
#include "display_fixture.h"

#include "tavlo/errors.h"

#include <cstdint>

using tavlo::Value;
using tavlo::testing::LabelArgs;
using Label = tavlo::testing::DisplayTest;

// The visible widget is the canvas, but its position belongs to the frame around it. Moving or
// resizing the label therefore goes through `btn_frame`, while the canvas is packed inside it.
TEST_F(Label, TheHolderFrameIsPlacedAndTheSunkenCanvasPackedInIt) {
    const auto l = label();
    EXPECT_EQ(manager(l->btn_frame.path()), "place");
    EXPECT_EQ(info("place", l->btn_frame.path(), "-x"), "10");
    EXPECT_EQ(info("place", l->btn_frame.path(), "-y"), "20");
    EXPECT_EQ(info("place", l->btn_frame.path(), "-width"), "200");
    EXPECT_EQ(info("place", l->btn_frame.path(), "-height"), "50");
    EXPECT_EQ(ask("winfo", "parent", l->btn_frame.path()), screen->path());
    EXPECT_EQ(manager(l->path()), "pack");
    EXPECT_EQ(info("pack", l->path(), "-in"), l->btn_frame.path());
    EXPECT_EQ(option(*l, "-relief"), "sunken");
    EXPECT_EQ(option(*l, "-width"), "200");
    EXPECT_EQ(option(*l, "-height"), "50");
    EXPECT_EQ(option(*l, "-bg"), "#ffff00");
    EXPECT_EQ(option(l->btn_frame, "-bg"), "#ffff00");
    // Tk maps windows while handling pending events, so the check below would read 0 without this.
    screen->update();
    EXPECT_EQ(ask("winfo", "ismapped", l->path()), "1");
}

// The first element is the column and the second the row. Only the frame is gridded; the canvas
// stays packed inside it.
TEST_F(Label, AGridCellGridsTheHolderFrame) {
    LabelArgs a;
    a.rowCol = Value::array({2, 1});
    const auto l = label(a);
    EXPECT_EQ(manager(l->btn_frame.path()), "grid");
    EXPECT_EQ(info("grid", l->btn_frame.path(), "-column"), "2");
    EXPECT_EQ(info("grid", l->btn_frame.path(), "-row"), "1");
    EXPECT_EQ(manager(l->path()), "pack");
}

TEST_F(Label, AGridCellWithOneElementIsAMissingIndexError) {
    LabelArgs a;
    a.rowCol = Value::array({2});
    EXPECT_THROW(label(a), tavlo::MissingIndexError);
}

// Compares the dumped text, so the order of the entries counts as well as their values. The image
// record starts with the label's own size.
TEST_F(Label, TheMapStartsWithItsTenEntriesInOrder) {
    const auto l = label();
    EXPECT_EQ(l->properties.dump(),
              R"({"id":"l1","width":200,"height":50,"backColor":"#ffff00","posX":10,"posY":20,)"
              R"("image":{"enabled":false,"imageName":"","imageAlign":"","width":200,"height":50},)"
              R"("textFont":{"bold":false,"italic":false,"size":12,"family":"Arial","textAlign":""},)"
              R"("text":"","foreColor":"#000000"})");
    // Tk lists canvas items from the bottom up, so the picture coming first means that the text
    // covers it.
    EXPECT_EQ(ask(l->path(), "find", "all"), l->btn_img + " " + l->btn_text) << "the text is drawn above";
    EXPECT_EQ(ask(l->path(), "type", l->btn_text), "text");
    EXPECT_EQ(item_option(*l, l->btn_text, "-text"), "");
}

// The size is reduced by six before use, and the record gets the reduced one: 18 is drawn and
// stored as 12. Bold and italic are stored as they were given, here 1 and 0, and only their truth
// picks the font's style.
TEST_F(Label, DisplayTextDrawsAndRecordsSixBelowTheSizeAsked) {
    const auto l = label();
    l->display_text("Hi", Value::array({5, 6}), "Helvetica", 18, "rgba(255, 0, 0, 1)", 1, 0);
    const std::string font = item_option(*l, l->btn_text, "-font");
    EXPECT_EQ(words(font), (std::vector<std::string>{"Helvetica", "12", "bold", "roman"}));
    EXPECT_EQ(ask("font", "actual", font, "-size"), "12");
    EXPECT_EQ(ask("font", "actual", font, "-weight"), "bold");
    EXPECT_EQ(ask("font", "actual", font, "-slant"), "roman");
    EXPECT_EQ(l->get_property("textFont").dump(),
              R"({"bold":1,"italic":0,"size":12,"family":"Helvetica","textAlign":"MiddleCenter"})");
    EXPECT_EQ(l->get_property("text"), Value("Hi"));
    EXPECT_EQ(l->get_property("foreColor"), Value("#ff0000"));
    EXPECT_EQ(item_option(*l, l->btn_text, "-text"), "Hi");
    EXPECT_EQ(item_option(*l, l->btn_text, "-fill"), "#ff0000");
    // Existing entries are overwritten in place. Removing and adding them again would move them to
    // the end of the map.
    EXPECT_EQ(l->properties.begin().key(), "id") << "the entries keep their places";
    EXPECT_EQ(std::prev(l->properties.end()).key(), "foreColor");
}

// The point passed in is only a first position, because the call ends with an alignment that moves
// the text. No alignment is given here, so `MiddleCenter` is used, measured against the label's
// 200 by 50.
TEST_F(Label, DisplayTextEndsByAligningWithTheLabelsSize) {
    const auto l = label();
    answer_coords(Value::array({40, 12}), "w");
    l->display_text("Hi", Value::array({5, 6}), "Helvetica", 18, "rgba(0, 0, 0, 1)", false, false);
    ASSERT_EQ(coords_calls.size(), 1u);
    EXPECT_EQ(coords_calls[0].item, Value(l->btn_text));
    EXPECT_EQ(coords_calls[0].align, Value("MiddleCenter"));
    EXPECT_EQ(coords_calls[0].width, Value(200));
    EXPECT_EQ(coords_calls[0].height, Value(50));
    EXPECT_EQ(item_option(*l, l->btn_text, "-anchor"), "w");
    EXPECT_EQ(numbers(l->path(), "bbox", l->btn_text)[0], 40);
}

// With the alignment failing, the display step alone shows: the text's anchor point goes
// on the given point with the given anchor, so repeating the call leaves it where it was.
TEST_F(Label, DisplayTextPutsTheTextOnThePointEveryTime) {
    const auto l = label();
    // Makes the alignment step fail, so the call throws after the text is already drawn and the
    // position from the display step can be seen.
    refuse_coords();
    // The second round would expose a shift by the given point, which would end at 60, 40 instead
    // of staying at 30, 20.
    for (int call = 0; call < 2; ++call) {
        EXPECT_THROW(l->display_text("Hi", Value::array({30, 20}), "Helvetica", 18, "#000000", 0, 0, "nw"),
                     tavlo::ValueError);
        EXPECT_EQ(numbers(l->path(), "coords", l->btn_text), (std::vector<double>{30, 20})) << call;
        EXPECT_EQ(item_option(*l, l->btn_text, "-anchor"), "nw");
    }
}

// The record is built anew and not merged: `underline` disappears, `Courier` gives way to the new
// family, and the size is 20 - 6 = 14. The empty text counts as false and "yes" as true, but both
// are stored unchanged.
TEST_F(Label, DisplayTextReplacesTheWholeFontRecord) {
    const auto l = label();
    l->set_property("textFont/family", "Courier");
    l->set_property("textFont/underline", 1);
    l->display_text("Hi", Value::array({0, 0}), "Helvetica", 20, "#000000", "", "yes", "nw", "Left");
    EXPECT_EQ(l->get_property("textFont").dump(),
              R"({"bold":"","italic":"yes","size":14,"family":"Helvetica","textAlign":"Left"})");
    EXPECT_EQ(ask("font", "actual", item_option(*l, l->btn_text, "-font"), "-slant"), "italic");
}

// Each case breaks a different argument, and no failure may leave half of the change behind: the
// map, the shown text and the font must all be as before.
TEST_F(Label, ARefusedDisplayTextLeavesTheMapAndTheTextAsTheyWere) {
    struct Case {
        const char* what;
        Value coords, size, color;
    };
    const Case cases[] = {
        {"three-element point", Value::array({1, 2, 3}), 18, "#000000"},
        {"size Tk refuses", Value::array({1, 2}), 18.5, "#000000"},
        {"size that is no number", Value::array({1, 2}), "big", "#000000"},
        {"colour that does not convert", Value::array({1, 2}), 18, "rgba(1, 2)"},
    };
    for (const auto& c : cases) {
        // A new label for each case, so that a change left by one failure cannot spill into the
        // next.
        const auto l = label();
        const Value before = l->properties;
        const std::string font = item_option(*l, l->btn_text, "-font");
        EXPECT_THROW(l->display_text("Hi", c.coords, "Helvetica", c.size, c.color, 1, 1), tavlo::Error) << c.what;
        EXPECT_EQ(l->properties, before) << c.what;
        EXPECT_EQ(item_option(*l, l->btn_text, "-text"), "") << c.what;
        EXPECT_EQ(item_option(*l, l->btn_text, "-font"), font) << c.what;
    }
    // The loop accepts any of the library's errors. These calls pin down which one belongs to the
    // point, to a fractional size and to a size that is not a number.
    const auto l = label();
    EXPECT_THROW(l->display_text("x", Value::array({1, 2, 3}), "Helvetica", 18, "#000000", 1, 1),
                 tavlo::WrongNumberOfValuesError);
    EXPECT_THROW(l->display_text("x", Value::array({1, 2}), "Helvetica", 18.5, "#000000", 1, 1),
                 tavlo::ToolkitError);
    EXPECT_THROW(l->display_text("x", Value::array({1, 2}), "Helvetica", "big", "#000000", 1, 1), tavlo::TypeError);
}

// Taking six from the smallest 64-bit number would overflow, and the other two do not fit a 32-bit
// int. The size has to be range checked first, which is why the error is a value error and not one
// from Tk.
TEST_F(Label, ASizeBeyondWhatTkTakesIsRefusedBeforeAnythingChanges) {
    const auto l = label();
    const Value before = l->properties;
    for (const Value& size : {Value(INT64_MIN), Value(INT64_MAX), Value(1LL << 40)}) {
        EXPECT_THROW(l->display_text("Hi", Value::array({1, 2}), "Helvetica", size, "#000000", 1, 1),
                     tavlo::ValueError)
            << size.dump();
        EXPECT_EQ(l->properties, before);
        EXPECT_EQ(item_option(*l, l->btn_text, "-text"), "");
    }
}

// The default alignment is `MiddleRight`, and the answer fixes the top left corner of the picture:
// from 150, 10 a 24 by 12 picture ends at 174, 22. The width measured is the picture's own 24,
// whereas text is aligned with the label's size.
TEST_F(Label, DisplayImageRecordsShowsAndAlignsByMiddleRight) {
    const auto l = label();
    answer_coords(Value::array({150, 10}), "center");
    l->display_image("ramp.png", 24, 12, Value::array({10, 20}));
    EXPECT_EQ(l->get_property("image").dump(),
              R"({"enabled":true,"imageName":"ramp.png","imageAlign":"MiddleRight","width":24,"height":12})");
    EXPECT_EQ(item_option(*l, l->btn_img, "-image"), l->image_tk.name());
    EXPECT_EQ(l->image_tk.width(), 24);
    EXPECT_EQ(l->image_tk.height(), 12);
    EXPECT_EQ(numbers(l->path(), "bbox", l->btn_img), (std::vector<double>{150, 10, 174, 22}));
    ASSERT_EQ(coords_calls.size(), 1u);
    EXPECT_EQ(coords_calls[0].width, Value(24));
}

// The first picture gives the failures something to damage. The second refused call names a
// picture that could be shown but has a bad point, so the old image must be kept until the point
// has been accepted too.
TEST_F(Label, AFailedDisplayImageChangesNothing) {
    const auto l = label();
    l->display_image("ramp.png", 24, 12, Value::array({0, 0}));
    const Value before = l->properties;
    const std::string shown = l->image_tk.name();
    EXPECT_THROW(l->display_image("missing.png", 8, 8, Value::array({1, 1})), tavlo::ImageError);
    EXPECT_THROW(l->display_image("photo.jpg", 8, 8, Value::array({1})), tavlo::WrongNumberOfValuesError);
    EXPECT_EQ(l->properties, before);
    EXPECT_EQ(l->image_tk.name(), shown);
    EXPECT_EQ(item_option(*l, l->btn_img, "-image"), shown);
}

// Uses try and catch because the wording matters as well as the type. The failure after each call
// reports the case where nothing is thrown.
TEST_F(Label, APointThatIsNoPairIsRefusedNamingCoords) {
    const auto l = label();
    try {
        l->display_text("x", 5, "Helvetica", 18, "#000000", 1, 1);
        ADD_FAILURE() << "display_text took 5 for a point";
    } catch (const tavlo::TypeError& e) {
        EXPECT_STREQ(e.what(), "coords must be a pair of numbers, got 5");
    }
    try {
        l->display_image("ramp.png", 8, 8, Value::array({1, 2, 3}));
        ADD_FAILURE() << "display_image took three values for a point";
    } catch (const tavlo::WrongNumberOfValuesError& e) {
        EXPECT_STREQ(e.what(), "coords must be a pair of numbers, got 3 values");
    }
}

// Each channel is multiplied by alpha, cut toward zero and written in hex with at least two
// characters: 255 * 0.5 = 127.5 gives 7f. Without clamping, 300 becomes 12c and -16 becomes -10,
// so the result can be longer than six digits. Text starting with # is returned untouched, even
// when it is no colour.
TEST(LabelRgbaToHex, ChannelsAreMultipliedByAlphaTruncatedAndNotClamped) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"rgba(255, 128, 0, 0.5)", "#7f4000"},   {"rgba(10, 20, 30, 1)", "#0a141e"},
        {"rgba(300, 0, 0, 1)", "#12c0000"},       {"rgba(-16, -5, 0, 1)", "#-10-500"},
        {"rgba(-0.5, 1.9, 2.99, 1)", "#000102"},  {" rgba( 1e2 , +2 ,3.5 , 1 )", "#640203"},
        {"1, 2, 3, 1", "#010203"},                {"rgba(255, 255, 255, 0)", "#000000"},
        {"#abc", "#abc"},                          {"#not a colour", "#not a colour"},
    };
    for (const auto& c : cases) EXPECT_EQ(tavlo::app_label::rgba_to_hex(c.in), Value(c.out)) << c.in;
}

// The number of parts is judged apart from their content: three or five parts are a wrong count,
// while an empty part still counts as one and fails as a number. An infinite alpha is refused too,
// and a value that is not text fails as a missing attribute.
TEST(LabelRgbaToHex, MalformedColoursAreRefused) {
    using tavlo::app_label::rgba_to_hex;
    EXPECT_THROW(rgba_to_hex("rgba(1, 2, 3)"), tavlo::WrongNumberOfValuesError);
    EXPECT_THROW(rgba_to_hex("rgba(1, 2, 3, 4, 5)"), tavlo::WrongNumberOfValuesError);
    EXPECT_THROW(rgba_to_hex("rgba(1, red, 3, 1)"), tavlo::ValueError);
    EXPECT_THROW(rgba_to_hex("rgba(1, , 3, 1)"), tavlo::ValueError);
    EXPECT_THROW(rgba_to_hex("rgba(1, 2, 3, inf)"), tavlo::ValueError);
    EXPECT_THROW(rgba_to_hex(Value(5)), tavlo::MissingAttributeError);
    EXPECT_THROW(rgba_to_hex(Value()), tavlo::MissingAttributeError);
}
