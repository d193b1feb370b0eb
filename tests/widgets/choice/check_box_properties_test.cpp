// The check box's one-level property map: what each name and path does to Tk, the live
// "checked", and what fails before display_checkbox has made the check button.
#include "check_box_fixture.h"

#include "tavlo/errors.h"

using tavlo::Value;
using CheckBoxProperties = tavlo::testing::CheckBoxTest;

// A write to id returns without an error and without effect. checkState takes a list and
// colourScheme is a name the constructor never set, which shows that names without a Tk action go
// into the map as given, with no check of name or type; reading a name never recorded throws.
TEST_F(CheckBoxProperties, IdIsFixedAndOtherNamesAreRecordedAsGiven) {
    const auto c = make();
    c->set_property("id", 7);
    EXPECT_EQ(c->get_property("id"), Value("cb1"));
    c->set_property("checkState", Value::array({1, 2}));
    c->set_property("colourScheme", "dark");
    EXPECT_EQ(c->get_property("checkState"), Value::array({1, 2}));
    EXPECT_EQ(c->get_property("colourScheme"), Value("dark"));
    EXPECT_THROW(c->get_property("never"), tavlo::MissingKeyError);
}

TEST_F(CheckBoxProperties, PathsAreOneLevelAndRecordNothingWhenRefused) {
    const auto c = make();
    // The dump is taken first so that the three refusals below can be compared with the whole map,
    // not just with the entry each one names.
    const std::string before = c->properties.dump();
    EXPECT_THROW(c->set_property("image/width/x", 1), tavlo::WrongNumberOfValuesError);
    EXPECT_THROW(c->set_property("missing/x", 1), tavlo::MissingKeyError);
    EXPECT_THROW(c->set_property("text/x", 1), tavlo::TypeError);
    EXPECT_EQ(c->properties.dump(), before);
    EXPECT_THROW(c->get_property("image/width/x"), tavlo::WrongNumberOfValuesError);
    // An empty entry name is recorded and applies nothing.
    c->set_property("image/", 5);
    EXPECT_EQ(c->get_property("image/"), Value(5));
}

TEST_F(CheckBoxProperties, CheckedTicksAndClearsAndIsReadLive) {
    const auto c = make();
    show(*c);
    struct Case {
        Value set;
        const char* held;
    };
    // Truth values as a Tk Boolean variable takes them.
    const Case cases[] = {{true, "1"}, {false, "0"}, {1, "1"}, {0, "0"}, {"yes", "1"},
                          {"no", "0"},  {"false", "0"}, {"on", "1"}};
    // The map and the live read can differ in kind: after yes, the variable holds 1, get_property
    // returns the Boolean true and the map still holds the text yes.
    for (const auto& k : cases) {
        c->set_property("checked", k.set);
        EXPECT_EQ(tick_of(c->checkbox->path()), k.held) << k.set;
        EXPECT_EQ(c->get_property("checked"), Value(k.held[0] == '1')) << k.set;
        EXPECT_EQ(c->properties.at("checked"), k.set);
    }
    // A click after "checked" true: the live state says false, the map still says true.
    c->set_property("checked", true);
    // The click changes the check button's Tk variable and nothing copies that back into the map,
    // so state the user may have changed has to be read through get_property.
    click(c->checkbox->path());
    EXPECT_EQ(c->get_property("checked"), Value(false));
    EXPECT_EQ(c->properties.at("checked"), Value(true));
}

TEST_F(CheckBoxProperties, ATextTheVariableRefusesIsRecordedAndLeavesTheTick) {
    const auto c = make({.checked = true});
    show(*c);
    // The value is recorded before the variable is written, so the refusal leaves map and widget
    // apart: maybe in the map, 1 in the variable.
    EXPECT_THROW(c->set_property("checked", "maybe"), tavlo::ToolkitError);
    EXPECT_EQ(c->properties.at("checked"), Value("maybe"));
    EXPECT_EQ(c->get_property("checked"), Value(true));
}

TEST_F(CheckBoxProperties, PlainNamesReachTheCheckButtonFrameAndCanvas) {
    const auto c = make();
    show(*c);
    const std::string b = c->checkbox->path(), f = c->check_frame.path(), canvas = c->path();
    c->set_property("text", "Bluetooth");
    EXPECT_EQ(option(b, "-text"), "Bluetooth");
    c->set_property("foreColor", "#aa0000");
    EXPECT_EQ(option(b, "-fg"), "#aa0000");
    c->set_property("backColor", "#00ff00");
    for (const auto& w : {f, canvas, b}) EXPECT_EQ(option(w, "-bg"), "#00ff00") << w;
    // Width and height are options of the frame and the canvas; the frame is not placed anew.
    c->set_property("width", 220);
    c->set_property("height", 44);
    for (const auto& w : {f, canvas}) {
        EXPECT_EQ(option(w, "-width"), "220") << w;
        EXPECT_EQ(option(w, "-height"), "44") << w;
    }
    // winfo reports the size after layout, hence the update. The frame was placed with a size of
    // its own, which outranks its -width option, so it stays at 160 by 32 while the options read
    // 220 by 44.
    screen->update();
    EXPECT_EQ(ask("winfo", "width", f), "160");
    EXPECT_EQ(ask("winfo", "height", f), "32");
    EXPECT_EQ(c->properties.at("foreColor"), Value("#aa0000"));
}

TEST_F(CheckBoxProperties, PositionPlacesTheCanvasWithTheOtherRecordedCoordinate) {
    const auto c = make();
    c->set_property("posX", 50);
    EXPECT_EQ(info("place", c->path(), "-x"), "50");
    EXPECT_EQ(info("place", c->path(), "-y"), "20");
    c->set_property("posY", 60);
    // posX is 50 here, not the 10 given to the constructor, because the second move reads the
    // first one back from the map.
    EXPECT_EQ(info("place", c->path(), "-x"), "50");
    EXPECT_EQ(info("place", c->path(), "-y"), "60");
    // An empty -width means the move has not given place a size, so the canvas still takes its
    // size from its own options. The inner frame keeps its offset of 1 inside the canvas and
    // travels with it.
    EXPECT_EQ(info("place", c->path(), "-width"), "");
    EXPECT_EQ(info("place", c->check_frame.path(), "-x"), "1");
}

TEST_F(CheckBoxProperties, AFontEntryRebuildsTheWholeFontAndTextAlignIsOnlyRecorded) {
    const auto c = make();
    c->display_checkbox("Wi-Fi", Value::array({0, 0}), "Courier", 10, "#000000", true, false);
    c->set_property("textFont/size", 20);
    // One changed entry sends family, size, weight and slant together, built from the map: the
    // size becomes 20 while Courier and bold come from the display call.
    EXPECT_EQ(option(c->checkbox->path(), "-font"), "Courier 20 bold roman");
    c->set_property("textFont/bold", 0);
    c->set_property("textFont/italic", "yes");
    EXPECT_EQ(option(c->checkbox->path(), "-font"), "Courier 20 normal italic");
    c->set_property("textFont/textAlign", "Left");
    EXPECT_EQ(option(c->checkbox->path(), "-font"), "Courier 20 normal italic");
    EXPECT_EQ(option(c->checkbox->path(), "-anchor"), "center");
    EXPECT_EQ(c->get_property("textFont/textAlign"), Value("Left"));
}

TEST_F(CheckBoxProperties, NamesThatReachTheCheckButtonFailBeforeDisplayAfterRecording) {
    struct Case {
        const char* name;
        Value value;
    };
    const Case cases[] = {{"text", "x"}, {"foreColor", "#000000"}, {"checked", true}, {"textFont/size", 20},
                          {"backColor", "#abcdef"}};
    for (const auto& k : cases) {
        // A new check box for each case keeps one failed write from showing up in the next one's
        // map.
        const auto c = make();
        EXPECT_THROW(c->set_property(k.name, k.value), tavlo::MissingAttributeError) << k.name;
        // "checked" is read live, so its recorded value is looked up in the map itself.
        const std::string name = k.name;
        EXPECT_EQ(name == "checked" ? c->properties.at(name) : c->get_property(name), k.value) << k.name;
    }
    const auto c = make();
    EXPECT_THROW(c->get_property("checked"), tavlo::MissingAttributeError);
    // "backColor" colours the frame and the canvas before it finds no check button.
    EXPECT_THROW(c->set_property("backColor", "#abcdef"), tavlo::MissingAttributeError);
    EXPECT_EQ(option(c->check_frame.path(), "-bg"), "#abcdef");
    EXPECT_EQ(option(c->path(), "-bg"), "#abcdef");
    c->set_property("textFont/textAlign", "Left");  // needs no check button
}

TEST_F(CheckBoxProperties, ImageSizeReloadsWhileEnabledAndOnlyRecordsWhileNot) {
    const auto c = make();
    c->display_image("ramp.png", 24, 12, Value::array({20, 10}), "nw");
    c->set_property("image/width", 40);
    const std::string reloaded = c->image_tk.name();
    EXPECT_EQ(ask("image", "width", reloaded), "40");
    // The height of 12 comes from the map, as a reload uses both recorded sizes even when just one
    // changed.
    EXPECT_EQ(ask("image", "height", reloaded), "12");
    EXPECT_EQ(item_option(*c, c->btn_img, "-image"), reloaded);
    EXPECT_EQ(numbers(c->path(), "coords", c->btn_img), (std::vector<double>{20, 10}));
    c->set_property("image/height", 30);
    EXPECT_EQ(ask("image", "height", c->image_tk.name()), "30");

    c->set_property("image/enabled", false);
    EXPECT_EQ(item_option(*c, c->btn_img, "-state"), "hidden");
    // The name of the loaded picture is kept for comparison: as long as image_tk still has it,
    // nothing has been loaded in its place.
    const std::string shown = c->image_tk.name();
    // Disabled: a missing file and new sizes are recorded and nothing is read.
    c->set_property("image/imageName", "none.png");
    c->set_property("image/width", 50);
    EXPECT_EQ(c->image_tk.name(), shown);
    EXPECT_EQ(c->get_property("image/imageName"), Value("none.png"));
    c->set_property("image/enabled", true);
    EXPECT_EQ(item_option(*c, c->btn_img, "-state"), "normal");
    EXPECT_EQ(item_option(*c, c->btn_img, "-image"), shown);
    // Enabled again, the next size change reads the recorded (missing) name.
    EXPECT_THROW(c->set_property("image/height", 20), tavlo::Error);
    EXPECT_EQ(item_option(*c, c->btn_img, "-image"), shown);
    // The refused height of 20 was recorded before the load failed, and the width of 50 while
    // disabled, so the picture loaded under the new name is 50 by 20.
    c->set_property("image/imageName", "photo.jpg");
    EXPECT_EQ(ask("image", "width", c->image_tk.name()), "50");
    EXPECT_EQ(ask("image", "height", c->image_tk.name()), "20");
}

TEST_F(CheckBoxProperties, ImageAlignMovesToThePointThenAnchorsWithoutLoading) {
    const auto c = make();
    c->display_image("ramp.png", 24, 12, Value::array({20, 10}), "nw");
    const std::string shown = c->image_tk.name();
    answer_coords(Value::array({30, 8}), "center");
    tavlo::shared::utils::set_resources_dir("/nonexistent");  // a load would fail now
    c->set_property("image/imageAlign", "Right");
    ASSERT_EQ(coords_calls.size(), 1u);
    EXPECT_TRUE(coords_calls[0].item.is_null());
    EXPECT_EQ(coords_calls[0].align, Value("Right"));
    EXPECT_EQ(coords_calls[0].width, Value(24));
    EXPECT_EQ(coords_calls[0].height, Value(12));
    // moveto puts the box's corner on the point under the old anchor "nw"; then the new anchor.
    EXPECT_EQ(numbers(c->path(), "coords", c->btn_img), (std::vector<double>{30, 8}));
    // The order matters for the 24 by 12 picture: with center set before the move, putting the
    // box's corner on (30, 8) would leave the item's point at (42, 14).
    EXPECT_EQ(item_option(*c, c->btn_img, "-anchor"), "center");
    // Enabling just switches the item's state, which is why it succeeds with the resource
    // directory pointing nowhere.
    c->set_property("image/enabled", true);
    EXPECT_EQ(c->image_tk.name(), shown);
}

TEST_F(CheckBoxProperties, BackgroundShowsOrHidesAndBgImageNameLoadsAtTheMapsSize) {
    const auto c = make();
    c->set_property("background", true);
    EXPECT_EQ(item_option(*c, c->bg_image, "-state"), "normal");
    EXPECT_EQ(item_option(*c, c->bg_image, "-image"), "");
    c->display_bg_image("photo.jpg", 60, 20);
    c->set_property("width", 300);
    c->set_property("background", false);
    EXPECT_EQ(item_option(*c, c->bg_image, "-state"), "hidden");
    c->set_property("bgImageName", "ramp.png");
    // The new picture takes 300 by 32 from the map's width and height, not the 60 by 20 given to
    // display_bg_image.
    EXPECT_EQ(ask("image", "width", c->bg_image_tk.name()), "300");
    EXPECT_EQ(ask("image", "height", c->bg_image_tk.name()), "32");
    EXPECT_EQ(item_option(*c, c->bg_image, "-image"), c->bg_image_tk.name());
    // The item is not centred again: (30, 10) is half of the earlier 60 by 20, although the
    // picture is now 300 wide.
    EXPECT_EQ(numbers(c->path(), "coords", c->bg_image), (std::vector<double>{30, 10}));
    EXPECT_EQ(item_option(*c, c->bg_image, "-state"), "hidden");
}
