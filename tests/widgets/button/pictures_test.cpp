// display_image and display_bg_image: loading from the resource directory, the record,
// where the picture ends and which photo stays alive.
#include "button_fixture.h"

#include "tavlo/errors.h"

using tavlo::Value;
using ButtonPictures = tavlo::testing::ButtonTest;

TEST_F(ButtonPictures, DisplayImageRecordsShowsAndAlignsThePicture) {
    const auto b = make();
    // Fixes the alignment's answer, so the final point does not depend on how the real calculation
    // works.
    answer_coords(Value::array({30, 5}), "center");
    // The first step puts the nw corner on (10, 20), where box corner and item coordinates are the
    // same, so moving the corner to (30, 5) gives exactly those coordinates. The change to the
    // center anchor keeps them and shifts the drawn box instead, to start at (18, -1).
    b->display_image("ramp.png", 24, 12, Value::array({10, 20}), "nw", "TopLeft");
    EXPECT_EQ(b->get_property("image").dump(),
              R"({"enabled":true,"imageName":"ramp.png","imageAlign":"TopLeft","width":24,"height":12})");
    EXPECT_EQ(item_option(*b, b->btn_img, "-image"), b->image_tk.name());
    EXPECT_EQ(ask("image", "width", b->image_tk.name()), "24");
    EXPECT_EQ(ask("image", "height", b->image_tk.name()), "12");
    // Put on (10, 20) anchored nw, then moved by the alignment's point and re-anchored.
    EXPECT_EQ(numbers(b->path(), "coords", b->btn_img), (std::vector<double>{30, 5}));
    EXPECT_EQ(item_option(*b, b->btn_img, "-anchor"), "center");
    ASSERT_EQ(coords_calls.size(), 1u);
    EXPECT_EQ(coords_calls[0].align, Value("TopLeft"));
    // These fields keep the arguments as passed, not the point and anchor that the alignment
    // answered with.
    EXPECT_EQ(b->img_coords, Value::array({10, 20}));
    EXPECT_EQ(b->img_anchor, Value("nw"));
}

TEST_F(ButtonPictures, TheDefaultsAreTheCentreAnchorAndMiddleRight) {
    const auto b = make();
    b->display_image("ramp.png", 24, 12, Value::array({0, 0}));
    EXPECT_EQ(b->get_property("image/imageAlign"), Value("MiddleRight"));
    EXPECT_EQ(b->img_anchor, Value("center"));
}

// With the alignment failing, the display step alone shows: the picture's point is put on
// the given point, so repeating the call leaves it where it was.
TEST_F(ButtonPictures, ADisplayCallPutsThePictureOnThePointEveryTime) {
    // The error comes from the alignment, which runs after the picture is shown, so the item can
    // still be inspected. Anchored nw, the 24 by 12 picture spans 10 to 34 and 20 to 32; adding
    // the point to the old position would give (20, 40) on the second call.
    const auto b = make();
    tavlo::shared::utils::override_calculate_coords(
        [](const tavlo::tk::Window&, const Value&, const Value&, const Value&, const Value&) -> Value {
            throw tavlo::ValueError("no alignment");
        });
    for (int call = 0; call < 2; ++call) {
        EXPECT_THROW(b->display_image("ramp.png", 24, 12, Value::array({10, 20}), "nw"), tavlo::ValueError);
        EXPECT_EQ(numbers(b->path(), "coords", b->btn_img), (std::vector<double>{10, 20})) << call;
        EXPECT_EQ(numbers(b->path(), "bbox", b->btn_img), (std::vector<double>{10, 20, 34, 32})) << call;
    }
}

// Showing a picture replaces the whole image record, so an entry added by hand is lost. The old
// photo is released once the new one takes its place, which keeps the count at one above the
// start.
TEST_F(ButtonPictures, ASecondPictureReplacesTheFirstAndOnlyOnePhotoStaysAlive) {
    const auto b = make();
    const auto before = photo_count();
    b->display_image("ramp.png", 24, 12, Value::array({0, 0}));
    const std::string first = b->image_tk.name();
    b->set_property("image/extra", 1);
    b->display_image("photo.jpg", 30, 20, Value::array({0, 0}));
    EXPECT_NE(b->image_tk.name(), first);
    EXPECT_EQ(item_option(*b, b->btn_img, "-image"), b->image_tk.name());
    EXPECT_EQ(photo_count(), before + 1);
    EXPECT_THROW(b->get_property("image/extra"), tavlo::MissingKeyError);
    EXPECT_EQ(b->get_property("image/imageName"), Value("photo.jpg"));
}

// The argument fields are written before the file is read, while the record, the photo and the
// canvas item change only after a successful load. After a failure the fields therefore describe
// the failed request, not the picture on screen.
TEST_F(ButtonPictures, AMissingFileChangesOnlyTheArgumentFields) {
    const auto b = make();
    b->display_image("ramp.png", 24, 12, Value::array({0, 0}));
    const std::string shown = b->image_tk.name();
    const Value record = b->get_property("image");
    try {
        b->display_image("missing.png", 8, 8, Value::array({1, 1}));
        FAIL() << "loaded";
    } catch (const tavlo::FileNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find(std::string(TAVLO_TEST_RESOURCES) + "/missing.png"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(b->img_name, Value("missing.png"));
    EXPECT_EQ(b->img_width, Value(8));
    EXPECT_EQ(b->get_property("image"), record);
    EXPECT_EQ(b->image_tk.name(), shown);
    EXPECT_EQ(item_option(*b, b->btn_img, "-image"), shown);
}

// The file itself loads here; what fails is splitting the point into x and y. That happens before
// the item or the record is touched, and the newly loaded photo is released again, so the count
// does not grow.
TEST_F(ButtonPictures, APointThatIsNoPairKeepsTheOldPictureShown) {
    const auto b = make();
    b->display_image("ramp.png", 24, 12, Value::array({0, 0}));
    const std::string shown = b->image_tk.name();
    const Value record = b->get_property("image");
    const auto before = photo_count();
    EXPECT_THROW(b->display_image("photo.jpg", 8, 8, Value::array({1, 2, 3})), tavlo::WrongNumberOfValuesError);
    EXPECT_EQ(b->image_tk.name(), shown);
    EXPECT_EQ(item_option(*b, b->btn_img, "-image"), shown);
    EXPECT_EQ(b->get_property("image"), record);
    EXPECT_EQ(photo_count(), before);
}

// Half of 101 is kept as 50.5 here, unlike the whole-number centre of the text at construction.
// The second call must set the same point again rather than move the item by it.
TEST_F(ButtonPictures, TheBackgroundPictureIsCentredOnHalfTheGivenSize) {
    const auto b = make();
    b->display_bg_image("photo.jpg", 101, 60);
    EXPECT_EQ(numbers(b->path(), "coords", b->bg_image), (std::vector<double>{50.5, 30.0}));
    EXPECT_EQ(item_option(*b, b->bg_image, "-image"), b->bg_image_tk.name());
    EXPECT_EQ(b->get_property("background"), Value(true));
    EXPECT_EQ(b->get_property("bgImageName"), Value("photo.jpg"));
    EXPECT_EQ(b->bg_img_width, Value(101));
    EXPECT_EQ(item_option(*b, b->btn_img, "-image"), "") << "the foreground stays empty";
    b->display_bg_image("photo.jpg", 101, 60);
    EXPECT_EQ(numbers(b->path(), "coords", b->bg_image), (std::vector<double>{50.5, 30.0}));
}

// Visibility is the canvas item's state, which the display calls leave alone. They load and
// configure the picture, but a hidden item appears only when its own property is switched on.
TEST_F(ButtonPictures, DisplayCallsLeaveAHiddenItemHidden) {
    const auto b = make();
    b->set_property("background", false);
    b->set_property("image/enabled", false);
    b->display_bg_image("photo.jpg", 50, 20);
    b->display_image("ramp.png", 24, 12, Value::array({0, 0}));
    EXPECT_EQ(item_option(*b, b->bg_image, "-state"), "hidden");
    EXPECT_EQ(item_option(*b, b->btn_img, "-state"), "hidden");
}

TEST_F(ButtonPictures, NamesAreJoinedToTheResourceDirectoryReadAtEachLoad) {
    const auto b = make();
    b->display_image("icons/dot.gif", 8, 8, Value::array({0, 0}));
    EXPECT_EQ(b->image_tk.width(), 8);
    // A name that is already a full path is used as it stands and is not put under the resource
    // directory.
    b->display_image(std::string(TAVLO_TEST_RESOURCES) + "/ramp.png", 9, 9, Value::array({0, 0}));
    EXPECT_EQ(b->image_tk.width(), 9);
    // The directory is looked up at load time, so the change reaches a button that already exists:
    // dot.gif is now found without its folder, and ramp.png no longer is.
    tavlo::shared::utils::set_resources_dir(std::string(TAVLO_TEST_RESOURCES) + "/icons/");
    b->display_image("dot.gif", 7, 7, Value::array({0, 0}));
    EXPECT_EQ(b->image_tk.width(), 7);
    EXPECT_THROW(b->display_image("ramp.png", 7, 7, Value::array({0, 0})), tavlo::ImageError);
}

// Zero, a fraction and text are refused with the same error type, and a refused size leaves the
// button without a photo.
TEST_F(ButtonPictures, ASizeTheLoaderCannotScaleToIsAnImageError) {
    const auto b = make();
    EXPECT_THROW(b->display_image("ramp.png", 0, 12, Value::array({0, 0})), tavlo::ImageError);
    EXPECT_THROW(b->display_image("ramp.png", 10.5, 12, Value::array({0, 0})), tavlo::ImageError);
    EXPECT_THROW(b->display_bg_image("ramp.png", "wide", 12), tavlo::ImageError);
    EXPECT_FALSE(b->image_tk);
}
