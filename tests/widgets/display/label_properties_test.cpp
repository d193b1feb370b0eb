// The label's one-level properties: what each name and record entry does to the holder
// frame, the canvas and its two items.
#include "display_fixture.h"

#include "tavlo/errors.h"

using tavlo::Value;
using tavlo::testing::LabelArgs;
using LabelProperties = tavlo::testing::DisplayTest;

// `set_property` records the value and then has it drawn. `process_set_property` is the drawing
// half alone, so after calling it directly the shown text and the record differ.
TEST_F(LabelProperties, TextShowsItsTextFormAndRecordsTheValue) {
    const auto l = label();
    l->set_property("text", 42);
    EXPECT_EQ(item_option(*l, l->btn_text, "-text"), "42");
    EXPECT_EQ(l->get_property("text"), Value(42));
    l->set_property("text", 2.5);
    EXPECT_EQ(item_option(*l, l->btn_text, "-text"), "2.5");
    l->process_set_property("text", "direct");
    EXPECT_EQ(item_option(*l, l->btn_text, "-text"), "direct");
    EXPECT_EQ(l->get_property("text"), Value(2.5)) << "nothing is recorded";
}

TEST_F(LabelProperties, ColoursReachTkUnconverted) {
    const auto l = label();
    l->set_property("foreColor", "#ff0000");
    EXPECT_EQ(item_option(*l, l->btn_text, "-fill"), "#ff0000");
    EXPECT_EQ(l->get_property("foreColor"), Value("#ff0000"));
    // One name paints two widgets, the holder frame and the canvas filling it, so both are checked
    // each time.
    l->set_property("backColor", "#000000");
    EXPECT_EQ(option(l->btn_frame, "-bg"), "#000000");
    EXPECT_EQ(option(*l, "-bg"), "#000000");
    // The value is recorded before Tk sees it. After Tk refuses the colour, the record holds the
    // rgba text while both widgets still show the earlier black.
    EXPECT_THROW(l->set_property("backColor", "rgba(1, 2, 3, 1)"), tavlo::ToolkitError);
    EXPECT_EQ(l->get_property("backColor"), Value("rgba(1, 2, 3, 1)"));
    EXPECT_EQ(option(l->btn_frame, "-bg"), "#000000");
    EXPECT_EQ(option(*l, "-bg"), "#000000");
}

// Each change places the frame again with both coordinates, taking the other one from the record.
// No size is passed, and Tk keeps placement options that are not mentioned, so the width of 200
// survives.
TEST_F(LabelProperties, PosXThenPosYPlaceTheFrameWithoutASize) {
    const auto l = label();
    l->set_property("posX", 30);
    EXPECT_EQ(info("place", l->btn_frame.path(), "-x"), "30");
    EXPECT_EQ(info("place", l->btn_frame.path(), "-y"), "20");
    l->set_property("posY", 40);
    EXPECT_EQ(info("place", l->btn_frame.path(), "-x"), "30");
    EXPECT_EQ(info("place", l->btn_frame.path(), "-y"), "40");
    EXPECT_EQ(info("place", l->btn_frame.path(), "-width"), "200") << "the placed size stays";
}

// A window has one geometry manager at a time, so placing it removes it from the grid. The y of 20
// was never used while gridded, but the record kept it from the constructor.
TEST_F(LabelProperties, PosXTakesAGriddedFrameOutOfTheGrid) {
    LabelArgs a;
    a.rowCol = Value::array({0, 0});
    const auto l = label(a);
    l->set_property("posX", 70);
    EXPECT_EQ(manager(l->btn_frame.path()), "place");
    EXPECT_EQ(info("place", l->btn_frame.path(), "-x"), "70");
    EXPECT_EQ(info("place", l->btn_frame.path(), "-y"), "20");
}

TEST_F(LabelProperties, SizeConfiguresFrameAndCanvasAndTheNextAlignmentMeasuresWithIt) {
    const auto l = label();
    l->display_text("Hi", Value::array({0, 0}), "Helvetica", 18, "#000000", 0, 0, "nw", "TopLeft");
    const auto coords = numbers(l->path(), "coords", l->btn_text);
    l->set_property("width", 240);
    l->set_property("height", 60);
    EXPECT_EQ(option(l->btn_frame, "-width"), "240");
    EXPECT_EQ(option(*l, "-width"), "240");
    EXPECT_EQ(option(l->btn_frame, "-height"), "60");
    EXPECT_EQ(option(*l, "-height"), "60");
    EXPECT_EQ(numbers(l->path(), "coords", l->btn_text), coords) << "nothing moves";
    // Set only after `display_text` has done its own alignment, so the single call counted below
    // is the one made by setting `textAlign`.
    answer_coords(Value::array({1, 1}), "nw");
    l->set_property("textFont/textAlign", "Center");
    // Stops the test if no call was made, since the next lines index the first one.
    ASSERT_EQ(coords_calls.size(), 1u);
    EXPECT_EQ(coords_calls[0].width, Value(240));
    EXPECT_EQ(coords_calls[0].height, Value(60));
}

// The answer is a target for the top left corner of the text's box, whatever the anchor, so the
// test reads the box and not the item's coordinates. 50.7 becomes 50, and -0.5 becomes 0 where
// rounding down would give -1.
TEST_F(LabelProperties, TextAlignmentMovesTheBoxToThePointTruncatedTowardZero) {
    const auto l = label();
    l->set_property("text", "Hi");
    answer_coords(Value::array({50.7, -0.5}), "se");
    l->set_property("textFont/textAlign", "BottomRight");
    const auto box = numbers(l->path(), "bbox", l->btn_text);
    EXPECT_EQ(box[0], 50);
    EXPECT_EQ(box[1], 0);
    EXPECT_EQ(item_option(*l, l->btn_text, "-anchor"), "se");
}

// A size set here is used as it stands: 20 stays 20, whereas `display_text` takes six off. The
// font is built from family, size, bold and italic, so an extra entry such as `underline` is
// recorded without showing.
TEST_F(LabelProperties, AFontEntryRebuildsTheFontFromTheRecordWithoutTheReduction) {
    const auto l = label();
    l->set_property("textFont/size", 20);
    // Asks again on each use, because every rebuilt font changes what the item reports.
    const auto font = [&] { return item_option(*l, l->btn_text, "-font"); };
    EXPECT_EQ(words(font()), (std::vector<std::string>{"Arial", "20", "normal", "roman"}));
    EXPECT_EQ(ask("font", "actual", font(), "-size"), "20");
    l->set_property("textFont/underline", 1);
    EXPECT_EQ(l->get_property("textFont/underline"), Value(1));
    EXPECT_EQ(ask("font", "actual", font(), "-underline"), "0");
    l->set_property("textFont/bold", "yes");
    EXPECT_EQ(ask("font", "actual", font(), "-weight"), "bold");
}

// A name set while the picture is disabled is not loaded later by enabling it, which only makes
// the item visible. The name has to be set once more to load the file.
TEST_F(LabelProperties, WhileThePictureIsDisabledItsEntriesOnlyRecord) {
    const auto l = label();
    l->set_property("image/imageName", "ramp.png");
    EXPECT_FALSE(l->image_tk);
    l->set_property("image/enabled", true);
    EXPECT_EQ(item_option(*l, l->btn_img, "-state"), "normal");
    EXPECT_FALSE(l->image_tk) << "enabling loads nothing";
    l->set_property("image/imageName", "ramp.png");
    EXPECT_EQ(item_option(*l, l->btn_img, "-image"), l->image_tk.name());
    EXPECT_EQ(l->image_tk.width(), 200) << "the record's size, the label's own";
    EXPECT_EQ(l->image_tk.height(), 50);
}

TEST_F(LabelProperties, WithThePictureEnabledOnlyNameAndSizeReload) {
    const auto l = label();
    l->display_image("ramp.png", 20, 10, Value::array({0, 0}), "nw", "TopLeft");
    const std::string first = l->image_tk.name();
    const auto coords = numbers(l->path(), "coords", l->btn_img);
    // The reload makes a new Tk image, hence the different name. The height of 10 comes from the
    // record, since only the width was set.
    l->set_property("image/width", 64);
    EXPECT_NE(l->image_tk.name(), first);
    EXPECT_EQ(l->image_tk.width(), 64);
    EXPECT_EQ(l->image_tk.height(), 10);
    EXPECT_EQ(numbers(l->path(), "coords", l->btn_img), coords) << "a reload does not move the picture";

    const std::string second = l->image_tk.name();
    // The item hangs by its centre while it is moved, so a box with its corner at 3, 4 has its
    // centre at 3 + 32 = 35 and 4 + 5 = 9. Changing the anchor afterwards leaves those coordinates
    // alone.
    answer_coords(Value::array({3, 4}), "nw");
    l->set_property("image/imageAlign", "TopLeft");
    // The centred 64 x 10 box moved onto the point, then re-anchored.
    EXPECT_EQ(numbers(l->path(), "coords", l->btn_img), (std::vector<double>{35, 9}));
    EXPECT_EQ(coords_calls.at(0).width, Value(64));
    l->set_property("image/enabled", false);
    EXPECT_EQ(item_option(*l, l->btn_img, "-state"), "hidden");
    l->set_property("image/other", 1);
    EXPECT_EQ(l->image_tk.name(), second) << "alignment, visibility and other entries load nothing";
}

// With no picture loaded, the sizes used for alignment come from the image record, which starts
// with the label's own 200 by 50.
TEST_F(LabelProperties, AlignmentBeforeAnyPictureMovesTheEmptyItem) {
    const auto l = label();
    answer_coords(Value::array({7, 8}), "nw");
    l->set_property("image/imageAlign", "TopLeft");
    EXPECT_EQ(numbers(l->path(), "coords", l->btn_img), (std::vector<double>{7, 8}));
    EXPECT_EQ(coords_calls.at(0).width, Value(200));
    EXPECT_EQ(coords_calls.at(0).height, Value(50));
}

// Three different refusals: the label has no `border` entry, `width` is a number and cannot hold
// an entry, and a path may have only one level below its name. All are raised before the map is
// touched.
TEST_F(LabelProperties, RefusedPathsRaiseTheirErrorAndStoreNothing) {
    const auto l = label();
    const Value before = l->properties;
    EXPECT_THROW(l->set_property("border/borderSize", 1), tavlo::MissingKeyError);
    EXPECT_THROW(l->set_property("width/x", 1), tavlo::TypeError);
    EXPECT_THROW(l->set_property("image/width/x", 1), tavlo::WrongNumberOfValuesError);
    EXPECT_EQ(l->properties, before);
    l->set_property("id", 7);
    EXPECT_EQ(l->get_property("id"), Value("l1"));
}

// A trailing slash gives an entry with an empty name. It is stored under that name but skips the
// apply step, so no alignment runs and the text keeps Tk's default font.
TEST_F(LabelProperties, AnEmptyEntryNameIsRecordedAndAppliesNothing) {
    const auto l = label();
    answer_coords(Value::array({7, 8}), "nw");
    l->set_property("image/", 1);
    l->set_property("textFont/", 1);
    EXPECT_EQ(l->get_property("image/"), Value(1));
    EXPECT_TRUE(coords_calls.empty());
    EXPECT_EQ(item_option(*l, l->btn_text, "-font"), "TkDefaultFont");
}
