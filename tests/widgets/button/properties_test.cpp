// The button's one-level property map: what each name and record entry does to the drawing.
#include "button_fixture.h"

#include "tavlo/errors.h"

using tavlo::Value;
using tavlo::testing::ButtonArgs;
using ButtonProperties = tavlo::testing::ButtonTest;

// Construction draws the text in Helvetica at size 10, while the record starts as Arial at size
// 12. Changing one entry builds the font from the whole record, so setting the size switches the
// family as well.
TEST_F(ButtonProperties, AFontEntryRebuildsTheWholeFontFromTheRecord) {
    const auto b = make();
    b->set_property("textFont/size", 20);
    EXPECT_EQ(words(item_option(*b, b->btn_text, "-font")),
              (std::vector<std::string>{"Arial", "20", "normal", "roman"}));
    const std::string font = item_option(*b, b->btn_text, "-font");
    // Asking Tk what the font resolves to proves that the four-part description is parsed as
    // meant, and not merely stored on the item.
    EXPECT_EQ(ask("font", "actual", font, "-size"), "20");
    EXPECT_EQ(ask("font", "actual", font, "-weight"), "normal");
    EXPECT_EQ(ask("font", "actual", font, "-slant"), "roman");
}

// An entry need not be a boolean: its truth picks between bold and normal, or between italic and
// roman. The weight is read back from the item's current font at each check.
TEST_F(ButtonProperties, BoldAndItalicFollowTheTruthOfTheirEntries) {
    const auto b = make();
    const auto weight = [&] { return ask("font", "actual", item_option(*b, b->btn_text, "-font"), "-weight"); };
    b->set_property("textFont/bold", 1);
    EXPECT_EQ(weight(), "bold");
    b->set_property("textFont/bold", 0);
    EXPECT_EQ(weight(), "normal");
    b->set_property("textFont/bold", "yes");
    b->set_property("textFont/bold", "");
    EXPECT_EQ(weight(), "normal");
    b->set_property("textFont/italic", true);
    EXPECT_EQ(ask("font", "actual", item_option(*b, b->btn_text, "-font"), "-slant"), "italic");
}

// Replacing the whole record does not touch the drawn font, so a missing entry goes unnoticed
// until a single entry is changed. The new value is stored before the font is built, which is why
// bold reads true although the call failed.
TEST_F(ButtonProperties, AReplacedFontRecordLackingAnEntryFailsAtTheNextFontChange) {
    const auto b = make();
    const std::string font = item_option(*b, b->btn_text, "-font");
    b->set_property("textFont", Value::object({{"size", 14}}));
    EXPECT_EQ(item_option(*b, b->btn_text, "-font"), font);
    EXPECT_THROW(b->set_property("textFont/bold", true), tavlo::MissingKeyError);
    EXPECT_EQ(b->get_property("textFont/bold"), Value(true));
}

// The lookup order decides which name is reported, not the order in which the record lists its
// entries. The second record lacks both family and size and reports family; the last one has its
// entries in another order and lacks only italic.
TEST_F(ButtonProperties, AFontRecordLackingSeveralEntriesNamesTheFirstInFamilySizeBoldItalicOrder) {
    struct Case {
        Value record;
        const char* missing;
    };
    const Case cases[] = {
        {Value::object({{"size", 14}}), "'family'"},
        {Value::object({{"italic", true}, {"bold", true}}), "'family'"},
        {Value::object({{"family", "Arial"}, {"italic", true}}), "'size'"},
        {Value::object({{"family", "Arial"}, {"size", 14}}), "'bold'"},
        {Value::object({{"bold", false}, {"size", 14}, {"family", "Arial"}}), "'italic'"},
    };
    const auto b = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.dump());
        b->set_property("textFont", c.record);
        try {
            // The font does not use this entry, but changing it still triggers the rebuild that
            // finds the gap. It does not leak into the next case, because each case replaces the
            // whole record first.
            b->set_property("textFont/textColour", "x");
            ADD_FAILURE() << "no error";
        } catch (const tavlo::MissingKeyError& e) {
            EXPECT_STREQ(e.what(), c.missing);
        }
    }
}

// A rebuild would have switched the text to the recorded Arial, so the unchanged font shows that
// no rebuild took place.
TEST_F(ButtonProperties, AnEmptyEntryNameIsRecordedAndChangesNothing) {
    const auto b = make();
    const std::string font = item_option(*b, b->btn_text, "-font");
    b->set_property("textFont/", "x");
    EXPECT_EQ(b->get_property("textFont/"), Value("x"));
    EXPECT_EQ(item_option(*b, b->btn_text, "-font"), font);
}

// Position and size are taken from the map at each change, so a new width keeps the posX and posY
// set before it. The fields pos_x and width keep their construction values and must not be used to
// find out where the button is now.
TEST_F(ButtonProperties, PositionAndSizeRePlaceTheButtonFromTheMap) {
    const auto b = make();
    b->set_property("posX", 50);
    b->set_property("posY", 60);
    EXPECT_EQ(info("place", b->path(), "-x"), "50");
    EXPECT_EQ(info("place", b->path(), "-y"), "60");
    EXPECT_EQ(info("place", b->path(), "-width"), "100");
    b->set_property("width", 200);
    EXPECT_EQ(info("place", b->path(), "-x"), "50");
    EXPECT_EQ(info("place", b->path(), "-y"), "60");
    EXPECT_EQ(info("place", b->path(), "-width"), "200");
    EXPECT_EQ(ask(b->path(), "cget", "-width"), "200");
    b->set_property("height", 30);
    EXPECT_EQ(info("place", b->path(), "-height"), "30");
    EXPECT_EQ(ask(b->path(), "cget", "-height"), "30");
    EXPECT_EQ(b->pos_x, Value(10));
    EXPECT_EQ(b->width, Value(100));
    EXPECT_EQ(numbers(b->path(), "coords", b->btn)[2], 90) << "the outline is never redrawn";
}

// Tk lets one geometry manager at a time handle a window, so placing it ends the grid's hold. The
// y of 20 comes from the map, which recorded it at construction although the grid ignored it.
TEST_F(ButtonProperties, PosXTakesAGriddedButtonOutOfTheGrid) {
    ButtonArgs a;
    a.rowCol = Value::array({0, 0});
    const auto b = make(a);
    b->set_property("posX", 70);
    EXPECT_EQ(manager(b->path()), "place");
    EXPECT_EQ(info("place", b->path(), "-x"), "70");
    EXPECT_EQ(info("place", b->path(), "-y"), "20");
}

// The error depends on where the path breaks: a plain value with an entry below it is a TypeError,
// an unknown record is a missing key, and a path of three parts is refused for its length, for
// reading as well as writing.
TEST_F(ButtonProperties, RefusedPathsRaiseTheirErrorAndStoreNothing) {
    const auto b = make();
    const Value before = b->properties;
    EXPECT_THROW(b->set_property("width/x", 1), tavlo::TypeError);
    EXPECT_THROW(b->set_property("text/x", 1), tavlo::TypeError);
    EXPECT_THROW(b->set_property("nope/x", 1), tavlo::MissingKeyError);
    EXPECT_THROW(b->set_property("image/imageAlign/x", 1), tavlo::WrongNumberOfValuesError);
    EXPECT_THROW(b->get_property("image/imageAlign/x"), tavlo::WrongNumberOfValuesError);
    EXPECT_THROW(b->get_property("never"), tavlo::MissingKeyError);
    EXPECT_EQ(b->properties, before);
}

// Writing the id is ignored without an error. A new top-level name is simply added, unlike a path
// below a name that does not exist. The border entry is recorded too, but the outline stays as
// drawn.
TEST_F(ButtonProperties, IdIsFixedAndOtherNamesAreRecorded) {
    const auto b = make();
    b->set_property("id", "other");
    EXPECT_EQ(b->get_property("id"), Value("b1"));
    b->set_property("colour", "red");
    EXPECT_EQ(b->get_property("colour"), Value("red"));
    b->set_property("border/borderSize", 3);
    EXPECT_EQ(b->get_property("border/borderSize"), Value(3));
    EXPECT_EQ(numbers(b->path(), "coords", b->btn).front(), 10);
}

// Called directly, this method only applies a value and leaves the recording to set_property, so
// the map still says 100. A sub-property that counts as true keeps the top-level width from being
// applied, and the canvas stays at 120.
TEST_F(ButtonProperties, ProcessSetPropertyTreatsAFalseSubPropertyAsNone) {
    const auto b = make();
    b->process_set_property("width", 120, "");
    EXPECT_EQ(ask(b->path(), "cget", "-width"), "120");
    b->process_set_property("width", 140, "x");
    EXPECT_EQ(ask(b->path(), "cget", "-width"), "120");
    EXPECT_EQ(b->get_property("width"), Value(100)) << "nothing is recorded";
}

// Values go to Tk as given, and Tk does not know the rgba form. The value is recorded before it is
// applied, so after a refusal the map holds the refused colour while the item keeps the last
// accepted one.
TEST_F(ButtonProperties, TextColoursAndTheShapeFillTakeValuesUnconverted) {
    const auto b = make();
    const auto coords = numbers(b->path(), "coords", b->btn_text);
    b->set_property("text", "Go");
    EXPECT_EQ(item_option(*b, b->btn_text, "-text"), "Go");
    EXPECT_EQ(numbers(b->path(), "coords", b->btn_text), coords);
    b->set_property("foreColor", "#112233");
    EXPECT_EQ(item_option(*b, b->btn_text, "-fill"), "#112233");
    b->set_property("backColor", "#445566");
    EXPECT_EQ(item_option(*b, b->btn, "-fill"), "#445566");
    for (const char* name : {"foreColor", "backColor"}) {
        EXPECT_THROW(b->set_property(name, "rgba(1, 2, 3, 1)"), tavlo::ToolkitError) << name;
        EXPECT_EQ(b->get_property(name), Value("rgba(1, 2, 3, 1)"));
    }
    EXPECT_EQ(item_option(*b, b->btn, "-fill"), "#445566");
}

// The point is cut to whole numbers toward zero, 10.9 to 10 and -2.5 to -2, and it is the top left
// corner of the text's box that lands there, not the item's coordinates. The calculation is given
// the text item and the button's size.
TEST_F(ButtonProperties, TextAlignmentEndsWithTheTextBoxOnTheTruncatedPoint) {
    const auto b = make();
    answer_coords(Value::array({10.9, -2.5}), "nw");
    b->set_property("textFont/textAlign", "TopLeft");
    const auto box = numbers(b->path(), "bbox", b->btn_text);
    EXPECT_EQ(box[0], 10);
    EXPECT_EQ(box[1], -2);
    EXPECT_EQ(item_option(*b, b->btn_text, "-anchor"), "nw");
    ASSERT_EQ(coords_calls.size(), 1u);
    EXPECT_EQ(coords_calls[0].item, Value(b->btn_text));
    EXPECT_EQ(coords_calls[0].align, Value("TopLeft"));
    EXPECT_EQ(coords_calls[0].width, Value(100));
    EXPECT_EQ(coords_calls[0].height, Value(40));
}

// After the first move the box is on the point, but changing the anchor from center to se shifts
// the text up and left by half its size. The second move brings the corner back to (30, 12).
TEST_F(ButtonProperties, TextAlignmentRepeatsTheMoveSoAChangedAnchorStillLandsOnThePoint) {
    const auto b = make();  // the text starts anchored "center" at the centre
    answer_coords(Value::array({30, 12}), "se");
    b->set_property("textFont/textAlign", "BottomRight");
    const auto box = numbers(b->path(), "bbox", b->btn_text);
    EXPECT_EQ(box[0], 30);
    EXPECT_EQ(box[1], 12);
}

// The picture's point is not truncated, unlike the text's. With no picture loaded the box has no
// extent, so its corner and the item's coordinates coincide. The calculation receives null in
// place of an item, and the size from the image record.
TEST_F(ButtonProperties, PictureAlignmentMovesThePictureToThePointAsReturned) {
    const auto b = make();
    answer_coords(Value::array({10.9, -2.5}), "nw");
    b->set_property("image/imageAlign", "Left");
    EXPECT_EQ(numbers(b->path(), "coords", b->btn_img), (std::vector<double>{10.9, -2.5}));
    EXPECT_EQ(item_option(*b, b->btn_img, "-anchor"), "nw");
    ASSERT_EQ(coords_calls.size(), 1u);
    EXPECT_TRUE(coords_calls[0].item.is_null());
    EXPECT_EQ(coords_calls[0].align, Value("Left"));
    EXPECT_EQ(coords_calls[0].width, Value(100)) << "the image record's size";
    EXPECT_EQ(coords_calls[0].height, Value(40));
}

// The picture is moved once, then re-anchored: a new anchor shifts it off the point.
TEST_F(ButtonProperties, PictureAlignmentMovesBeforeItReAnchors) {
    const auto b = make();
    b->display_image("ramp.png", 20, 10, Value::array({0, 0}), "center", "TopLeft");
    answer_coords(Value::array({10.9, -2.5}), "nw");
    // The coordinates of a centred 20 by 10 picture lie 10 right of and 5 below its corner, so a
    // corner at (10.9, -2.5) gives (20.9, 2.5). There is no second move after the anchor changes,
    // unlike for the text.
    b->set_property("image/imageAlign", "Left");
    // The centre-anchored box's corner went on the point, then the anchor became nw.
    EXPECT_EQ(numbers(b->path(), "coords", b->btn_img), (std::vector<double>{20.9, 2.5}));
    EXPECT_EQ(coords_calls.at(0).width, Value(20));
    EXPECT_EQ(coords_calls.at(0).height, Value(10));
}

// The answer has to be a point and an anchor; three parts fail while being split, before anything
// moves. The alignment name was recorded earlier, so the map says Left although the picture did
// not move.
TEST_F(ButtonProperties, AResultThatIsNoPairIsRefusedBeforeTheItemMoves) {
    const auto b = make();
    tavlo::shared::utils::override_calculate_coords(
        [](const tavlo::tk::Window&, const Value&, const Value&, const Value&, const Value&) {
            return Value::array({Value::array({1, 2}), "nw", "extra"});
        });
    EXPECT_THROW(b->set_property("image/imageAlign", "Left"), tavlo::WrongNumberOfValuesError);
    EXPECT_THROW(b->set_property("textFont/textAlign", "Left"), tavlo::WrongNumberOfValuesError);
    EXPECT_EQ(numbers(b->path(), "coords", b->btn_img), (std::vector<double>{0, 0}));
    EXPECT_EQ(b->get_property("image/imageAlign"), Value("Left"));
}

TEST_F(ButtonProperties, WhileThePictureIsDisabledItsEntriesOnlyRecord) {
    const auto b = make();
    const auto photos = photo_count();
    b->display_image("ramp.png", 20, 10, Value::array({0, 0}));
    const std::string first = b->image_tk.name();
    b->set_property("image/enabled", false);
    EXPECT_EQ(item_option(*b, b->btn_img, "-state"), "hidden");
    // These two changes load nothing while the picture is disabled, but they stay in the record
    // for the next load.
    b->set_property("image/width", 30);
    b->set_property("image/imageName", "photo.jpg");
    EXPECT_EQ(b->image_tk.name(), first);
    EXPECT_EQ(item_option(*b, b->btn_img, "-image"), first);

    b->set_property("image/enabled", true);
    EXPECT_EQ(item_option(*b, b->btn_img, "-state"), "normal");
    EXPECT_EQ(b->image_tk.name(), first) << "enabling loads nothing";

    const auto coords = numbers(b->path(), "coords", b->btn_img);
    // This is the first change to a loading entry since the picture was enabled, so it picks up
    // everything recorded meanwhile: photo.jpg, at the new width of 40 and the old height of 10.
    b->set_property("image/width", 40);
    EXPECT_NE(b->image_tk.name(), first);
    EXPECT_EQ(item_option(*b, b->btn_img, "-image"), b->image_tk.name());
    EXPECT_EQ(b->image_tk.width(), 40);
    EXPECT_EQ(b->image_tk.height(), 10);
    EXPECT_EQ(numbers(b->path(), "coords", b->btn_img), coords) << "a reload does not move the picture";
    EXPECT_EQ(photo_count(), photos + 1);
}

// The photo's name changes when a picture is loaded, so an unchanged name proves that none of
// these entries caused a load, even with the picture enabled.
TEST_F(ButtonProperties, EnabledAndImageAlignNeverLoad) {
    const auto b = make();
    b->display_image("ramp.png", 20, 10, Value::array({0, 0}));
    const std::string first = b->image_tk.name();
    b->set_property("image/enabled", true);
    b->set_property("image/imageAlign", "Center");
    b->set_property("image/other", 1);
    EXPECT_EQ(b->image_tk.name(), first);
}

// The new name is recorded before the load is tried and is not rolled back. From then on the
// record and the screen disagree, and another loading entry fails on the same missing file, even
// though the height is set to the value it already has.
TEST_F(ButtonProperties, AFailedReloadKeepsThePictureShown) {
    const auto b = make();
    b->display_image("ramp.png", 20, 10, Value::array({0, 0}));
    const std::string first = b->image_tk.name();
    EXPECT_THROW(b->set_property("image/imageName", "missing.png"), tavlo::ImageError);
    EXPECT_EQ(b->get_property("image/imageName"), Value("missing.png"));
    EXPECT_EQ(b->image_tk.name(), first);
    EXPECT_EQ(item_option(*b, b->btn_img, "-image"), first);
    EXPECT_THROW(b->set_property("image/height", 10), tavlo::ImageError) << "the recorded name is read";
}

// Unlike the foreground picture, this one is loaded while hidden. Its size is read from the map at
// load time, hence 60 by 40 after the width change. Loading this way does not centre it, as
// display_bg_image would; it stays at (0, 0).
TEST_F(ButtonProperties, TheBackgroundPictureLoadsWhateverItsVisibility) {
    const auto b = make();
    b->set_property("background", false);
    EXPECT_EQ(item_option(*b, b->bg_image, "-state"), "hidden");
    b->set_property("width", 60);
    b->set_property("bgImageName", "photo.jpg");
    EXPECT_EQ(item_option(*b, b->bg_image, "-image"), b->bg_image_tk.name());
    EXPECT_EQ(b->bg_image_tk.width(), 60);
    EXPECT_EQ(b->bg_image_tk.height(), 40);
    EXPECT_EQ(item_option(*b, b->bg_image, "-state"), "hidden");
    EXPECT_EQ(numbers(b->path(), "coords", b->bg_image), (std::vector<double>{0, 0}));
    b->set_property("background", 1);
    EXPECT_EQ(item_option(*b, b->bg_image, "-state"), "normal");
}
