// The picture box's one-level properties: the holder frame, the canvas and its two pictures.
#include "display_fixture.h"

#include "tavlo/errors.h"

using tavlo::Value;
using tavlo::testing::PictureBoxArgs;

using PictureBoxProperties = tavlo::testing::DisplayTest;

namespace {

// Width reaches the frame, the canvas and the map, but the canvas item keeps its coords. A
// background picture loaded afterwards takes its size from the map, here the new width 400 and the
// height 200 left from construction. The foreground has a width of its own under "image", which
// stays at 300.
TEST_F(PictureBoxProperties, WidthSizesFrameAndCanvasAndTheBackgroundLoadsAtTheMapsSize) {
    const auto p = picture_box();
    p->set_property("width", 400);
    EXPECT_EQ(option(p->btn_frame, "-width"), "400");
    EXPECT_EQ(option(*p, "-width"), "400");
    EXPECT_EQ(numbers(p->path(), "coords", p->bg_image), (std::vector<double>{0, 0}));
    p->set_property("bgImageName", "photo.jpg");
    EXPECT_EQ(p->bg_image_tk.width(), 400);
    EXPECT_EQ(p->bg_image_tk.height(), 200);
    EXPECT_EQ(item_option(*p, p->bg_image, "-image"), p->bg_image_tk.name());
    EXPECT_EQ(numbers(p->path(), "coords", p->bg_image), (std::vector<double>{0, 0})) << "the item is not moved";
    EXPECT_EQ(p->get_property("image/width"), Value(300));
    EXPECT_EQ(p->width, Value(300));
}

// Each call fails while its path is being walked, before anything is written, so the map compares
// equal at the end. The error tells the cases apart: a record that isn't there, a parent that is a
// number and not a record, and a path of three parts.
TEST_F(PictureBoxProperties, PathsIntoRecordsItLacksAreRefusedAndStoreNothing) {
    const auto p = picture_box();
    const Value before = p->properties;
    EXPECT_THROW(p->set_property("textFont/size", 20), tavlo::MissingKeyError);
    EXPECT_THROW(p->set_property("border/borderSize", 1), tavlo::MissingKeyError);
    EXPECT_THROW(p->set_property("width/x", 1), tavlo::TypeError);
    EXPECT_THROW(p->set_property("image/width/x", 1), tavlo::WrongNumberOfValuesError);
    EXPECT_THROW(p->get_property("text"), tavlo::MissingKeyError);
    EXPECT_EQ(p->properties, before);
}

// Each coordinate is applied together with the recorded other one. After posX the frame stands at
// 30, 20, and after posY at 30, 40. Neither call names a size, and Tk's place keeps the options it
// isn't given, so 300 x 200 remains.
TEST_F(PictureBoxProperties, PosXThenPosYPlaceTheFrameWithoutASize) {
    const auto p = picture_box();
    p->set_property("posX", 30);
    EXPECT_EQ(info("place", p->btn_frame.path(), "-x"), "30");
    EXPECT_EQ(info("place", p->btn_frame.path(), "-y"), "20");
    p->set_property("posY", 40);
    EXPECT_EQ(info("place", p->btn_frame.path(), "-x"), "30");
    EXPECT_EQ(info("place", p->btn_frame.path(), "-y"), "40");
    EXPECT_EQ(info("place", p->btn_frame.path(), "-width"), "300");
    EXPECT_EQ(info("place", p->btn_frame.path(), "-height"), "200");
}

// The frame was gridded and has never been placed, so y = 20 can come from the map alone. Placing
// a gridded window makes place its manager.
TEST_F(PictureBoxProperties, PosXTakesAGriddedFrameOutOfTheGrid) {
    PictureBoxArgs a;
    a.rowCol = Value::array({1, 1});
    const auto p = picture_box(a);
    p->set_property("posX", 70);
    EXPECT_EQ(manager(p->btn_frame.path()), "place");
    EXPECT_EQ(info("place", p->btn_frame.path(), "-x"), "70");
    EXPECT_EQ(info("place", p->btn_frame.path(), "-y"), "20");
}

// The steps build on one another, so their order matters. A change of name or size loads a picture
// just while "enabled" is true; turning it on or off changes the item's state and nothing more.
TEST_F(PictureBoxProperties, EnabledImageNameAndWidthFollowTheReloadRules) {
    const auto p = picture_box();
    p->set_property("image/imageName", "ramp.png");
    EXPECT_FALSE(p->image_tk) << "disabled: recorded only";
    p->set_property("image/enabled", 1);
    EXPECT_EQ(item_option(*p, p->btn_img, "-state"), "normal");
    EXPECT_FALSE(p->image_tk) << "enabling loads nothing";
    // The name is the same as before, yet it loads this time because the image is now enabled. The
    // size comes from the image record, which starts at 300 x 200.
    p->set_property("image/imageName", "ramp.png");
    EXPECT_EQ(p->image_tk.width(), 300);
    EXPECT_EQ(p->image_tk.height(), 200);
    EXPECT_EQ(item_option(*p, p->btn_img, "-image"), p->image_tk.name());

    // The reload at width 64 swaps the picture and leaves the item where it stands. Height stays
    // 200 because the two sizes are read separately.
    const auto coords = numbers(p->path(), "coords", p->btn_img);
    p->set_property("image/width", 64);
    EXPECT_EQ(p->image_tk.width(), 64);
    EXPECT_EQ(p->image_tk.height(), 200);
    EXPECT_EQ(numbers(p->path(), "coords", p->btn_img), coords);

    const std::string shown = p->image_tk.name();
    // The item is still anchored at its centre, so bringing the box's top left corner to the point
    // puts the item at 5.5 + 64/2 = 37.5 and 6 + 200/2 = 106. The anchor then changes to nw and
    // these coords are kept.
    answer_coords(Value::array({5.5, 6}), "nw");
    p->set_property("image/imageAlign", "TopLeft");
    // The centred 64 x 200 box moved onto the point as returned, then re-anchored.
    EXPECT_EQ(numbers(p->path(), "coords", p->btn_img), (std::vector<double>{37.5, 106}));
    EXPECT_EQ(item_option(*p, p->btn_img, "-anchor"), "nw");
    EXPECT_EQ(coords_calls.at(0).width, Value(64));
    p->set_property("image/enabled", false);
    EXPECT_EQ(item_option(*p, p->btn_img, "-state"), "hidden");
    p->set_property("image/other", 1);
    EXPECT_EQ(p->image_tk.name(), shown) << "alignment, visibility and other entries load nothing";
    p->set_property("image/height", 10);
    EXPECT_EQ(p->image_tk.name(), shown) << "disabled again: recorded only";
}

TEST_F(PictureBoxProperties, AFailedReloadKeepsThePictureShown) {
    const auto p = picture_box();
    // This call also turns the image on; without that, the name set below would just be recorded
    // and no error would come.
    p->display_image("ramp.png", 20, 10, Value::array({0, 0}));
    const std::string shown = p->image_tk.name();
    EXPECT_THROW(p->set_property("image/imageName", "missing.png"), tavlo::ImageError);
    EXPECT_EQ(p->get_property("image/imageName"), Value("missing.png"));
    EXPECT_EQ(item_option(*p, p->btn_img, "-image"), shown);
    EXPECT_THROW(p->set_property("bgImageName", "missing.png"), tavlo::ImageError);
    EXPECT_EQ(p->get_property("bgImageName"), Value("missing.png"));
}

// The new record replaces the old one whole, so "enabled" is gone. Aligning moves the item first
// and reads "enabled" later, which is why the error comes after the move. The item holds no
// picture, so it lands on (1, 2) itself, not on (6, 7) as the recorded 10 x 10 would suggest.
TEST_F(PictureBoxProperties, AReplacedImageRecordWithoutEnabledIsRefusedAtItsNextEntry) {
    const auto p = picture_box();
    p->set_property("image", Value::object({{"width", 10}, {"height", 10}}));
    answer_coords(Value::array({1, 2}), "nw");
    EXPECT_THROW(p->set_property("image/imageAlign", "TopLeft"), tavlo::MissingKeyError);
    EXPECT_EQ(numbers(p->path(), "coords", p->btn_img), (std::vector<double>{1, 2})) << "the move stays done";
}

// Loading and visibility are independent for the background: the picture is read and attached even
// while the item is hidden.
TEST_F(PictureBoxProperties, TheBackgroundLoadsIntoAHiddenItemThatStaysHidden) {
    const auto p = picture_box();
    p->set_property("background", false);
    EXPECT_EQ(item_option(*p, p->bg_image, "-state"), "hidden");
    p->set_property("bgImageName", "photo.jpg");
    EXPECT_EQ(item_option(*p, p->bg_image, "-image"), p->bg_image_tk.name());
    EXPECT_EQ(item_option(*p, p->bg_image, "-state"), "hidden");
    p->set_property("background", 1);
    EXPECT_EQ(item_option(*p, p->bg_image, "-state"), "normal");
    // process_set_property applies a value without recording it, so the item hides while the map
    // still says 1.
    p->process_set_property("background", false);
    EXPECT_EQ(item_option(*p, p->bg_image, "-state"), "hidden");
    EXPECT_EQ(p->get_property("background"), Value(1)) << "nothing is recorded";
}

// The constructor turns an rgba colour into Tk's hex form, but set_property hands the value on as
// it is. Tk therefore refuses the rgba text, after the map has recorded it, and both widgets keep
// black.
TEST_F(PictureBoxProperties, BackColorReachesFrameAndCanvasUnconverted) {
    const auto p = picture_box();
    p->set_property("backColor", "#000000");
    EXPECT_EQ(option(p->btn_frame, "-bg"), "#000000");
    EXPECT_EQ(option(*p, "-bg"), "#000000");
    EXPECT_THROW(p->set_property("backColor", "rgba(1, 2, 3, 1)"), tavlo::ToolkitError);
    EXPECT_EQ(p->get_property("backColor"), Value("rgba(1, 2, 3, 1)"));
    EXPECT_EQ(option(p->btn_frame, "-bg"), "#000000");
    EXPECT_EQ(option(*p, "-bg"), "#000000");
}

TEST_F(PictureBoxProperties, IdEmptyEntriesAndUnknownNamesApplyNothing) {
    const auto p = picture_box();
    // An answer is made ready so that a stray alignment would show up in coords_calls.
    answer_coords(Value::array({1, 2}), "nw");
    // Setting the id is ignored without an error. An empty entry after the slash and an unknown
    // name are both stored under the key given, and no canvas item is added or aligned for them.
    p->set_property("id", 7);
    EXPECT_EQ(p->get_property("id"), Value("p1"));
    p->set_property("image/", 1);
    EXPECT_EQ(p->get_property("image/"), Value(1));
    p->set_property("text", "hello");
    EXPECT_EQ(p->get_property("text"), Value("hello"));
    EXPECT_TRUE(coords_calls.empty());
    EXPECT_EQ(ask(p->path(), "find", "all"), p->bg_image + " " + p->btn_img);
}

}  // namespace
