// The check box: what the constructor builds, the check buttons display_checkbox packs and
// their variables, and the two picture display calls.
#include "check_box_fixture.h"

#include "tavlo/errors.h"

using tavlo::Value;
using CheckBox = tavlo::testing::CheckBoxTest;

TEST_F(CheckBox, TheCanvasIsPlacedWithoutASizeAndTheInnerFrameCoversIt) {
    const auto c = make({.back_color = "#e0f0ff", .pos_x = 12, .pos_y = 34, .width = 150, .height = 30});
    // Tk works out geometry when it is idle, so the winfo sizes below can be relied on only after
    // an update.
    screen->update();
    EXPECT_EQ(ask("winfo", "class", c->path()), "Canvas");
    EXPECT_EQ(ask("winfo", "parent", c->path()), screen->path());
    EXPECT_EQ(info("place", c->path(), "-x"), "12");
    EXPECT_EQ(info("place", c->path(), "-y"), "34");
    EXPECT_EQ(info("place", c->path(), "-width"), "");
    EXPECT_EQ(option(c->path(), "-width"), "150");
    EXPECT_EQ(option(c->path(), "-height"), "30");
    EXPECT_EQ(option(c->path(), "-bg"), "#e0f0ff");
    EXPECT_EQ(option(c->path(), "-relief"), "sunken");

    EXPECT_EQ(ask("winfo", "parent", c->check_frame.path()), c->path());
    EXPECT_EQ(ask("winfo", "class", c->check_frame.path()), "Frame");
    EXPECT_EQ(option(c->check_frame.path(), "-bg"), "#e0f0ff");
    EXPECT_EQ(info("place", c->check_frame.path(), "-x"), "1");
    EXPECT_EQ(info("place", c->check_frame.path(), "-y"), "1");
    EXPECT_EQ(ask("winfo", "width", c->check_frame.path()), "150");
    EXPECT_EQ(ask("winfo", "height", c->check_frame.path()), "30");
    EXPECT_TRUE(buttons(*c).empty());
    // The variable and the check button come with display_checkbox; until then a reader of value
    // has to expect it empty.
    EXPECT_FALSE(c->value.has_value());
}

TEST_F(CheckBox, ThePropertyMapStartsWithItsFourteenEntriesInOrder) {
    const auto c = make({.id = 7, .back_color = "red", .check_state = "on", .checked = true});
    // Comparing the dump as text fixes the order of the entries as well as their values. The image
    // entry starts with the check box's own 160 by 32, so a size is on record before any picture
    // is displayed.
    EXPECT_EQ(c->properties.dump(),
              R"({"id":7,"width":160,"height":32,"backColor":"red","posX":10,"posY":20,"checkState":"on",)"
              R"("checked":true,"image":{"enabled":false,"imageName":"","imageAlign":"","width":160,"height":32},)"
              R"("background":false,"bgImageName":"","textFont":{"bold":false,"italic":false,"size":12,)"
              R"("family":"Arial","textAlign":""},"text":"","foreColor":"#000000"})");
    EXPECT_EQ(c->id, Value(7));
    EXPECT_EQ(c->checked, Value(true));
    EXPECT_EQ(c->check_state, Value("on"));
}

TEST_F(CheckBox, TwoEmptyPictureItemsAtTheOriginTheForegroundAbove) {
    const auto c = make();
    // Tk lists canvas items from the lowest up, so the background coming first means the
    // foreground is drawn over it.
    EXPECT_EQ(words(ask(c->path(), "find", "all")), (std::vector<std::string>{c->bg_image, c->btn_img}));
    for (const auto& item : {c->bg_image, c->btn_img}) {
        EXPECT_EQ(ask(c->path(), "type", item), "image");
        EXPECT_EQ(numbers(c->path(), "coords", item), (std::vector<double>{0, 0}));
        EXPECT_EQ(item_option(*c, item, "-image"), "");
    }
}

// The colour goes to Tk as given, so an rgba text is Tk's to refuse.
TEST_F(CheckBox, AnRgbaBackgroundIsRefusedByTk) {
    EXPECT_THROW(make({.back_color = "rgba(1, 2, 3, 1)"}), tavlo::ToolkitError);
}

TEST_F(CheckBox, DisplayCheckboxPacksABoundCheckButtonAndRecordsItsTextAndFont) {
    const auto c = make({.checked = true});
    // Recorded, then refused: there is no check button to take the font yet.
    EXPECT_THROW(c->set_property("textFont/extra", 1), tavlo::MissingAttributeError);
    c->display_checkbox("Wi-Fi", Value::array({3, 4}), "Courier", 12, "#123456", true, true, "w", "Left");
    ASSERT_EQ(buttons(*c).size(), 1u);
    const std::string b = buttons(*c)[0];
    ASSERT_TRUE(c->checkbox.has_value());
    EXPECT_EQ(c->checkbox->path(), b);
    EXPECT_EQ(ask("winfo", "class", b), "Checkbutton");
    EXPECT_EQ(option(b, "-text"), "Wi-Fi");
    EXPECT_EQ(option(b, "-font"), "Courier 12 bold italic");
    EXPECT_EQ(option(b, "-fg"), "#123456");
    EXPECT_EQ(option(b, "-anchor"), "w");
    EXPECT_EQ(option(b, "-command"), "");
    // The check button is tied to the variable by name; a click writes that variable without a
    // command of the check box's own.
    EXPECT_EQ(option(b, "-variable"), c->value->name());
    EXPECT_EQ(info("pack", b, "-side"), "left");
    EXPECT_EQ(info("pack", b, "-fill"), "both");
    EXPECT_EQ(info("pack", b, "-anchor"), "w");
    // Ticked from the constructor's `checked`, as a Boolean variable holds it.
    EXPECT_EQ(tick_of(b), "1");
    EXPECT_EQ(c->get_property("checked"), Value(true));

    EXPECT_EQ(c->get_property("text"), Value("Wi-Fi"));
    // The entry extra recorded above is gone: display_checkbox replaces the textFont object whole
    // instead of merging into it.
    EXPECT_EQ(c->get_property("textFont").dump(),
              R"({"bold":true,"italic":true,"size":12,"family":"Courier","textAlign":"Left"})");
    // The colour of the display call reaches the check button but not the map, so foreColor still
    // reads as the constructor left it.
    EXPECT_EQ(c->get_property("foreColor"), Value("#000000"));
}

TEST_F(CheckBox, AClickTogglesTheVariableOnlyAndTheMapKeepsItsEntry) {
    const auto c = make({.checked = true});
    show(*c);
    click(c->checkbox->path());
    EXPECT_EQ(tick_of(c->checkbox->path()), "0");
    EXPECT_EQ(c->get_property("checked"), Value(false));
    EXPECT_EQ(c->properties.at("checked"), Value(true));
    click(c->checkbox->path());
    EXPECT_EQ(c->get_property("checked"), Value(true));
}

TEST_F(CheckBox, ASecondDisplayPacksASecondButtonAndTheFirstKeepsItsTick) {
    const auto c = make();
    show(*c, "first");
    const std::string first = c->checkbox->path();
    // The click makes the first tick 1 while the constructor's value is false, so the two buttons
    // can be told apart later.
    click(first);
    ASSERT_EQ(tick_of(first), "1");
    // The newest variable always starts from the constructor's value, whatever was set since.
    c->set_property("checked", true);

    show(*c, "second");
    const std::string second = c->checkbox->path();
    EXPECT_EQ(buttons(*c), (std::vector<std::string>{first, second}));
    EXPECT_EQ(info("pack", second, "-side"), "left");
    EXPECT_EQ(tick_of(first), "1");
    EXPECT_EQ(tick_of(second), "0");
    EXPECT_EQ(option(second, "-variable"), c->value->name());
    EXPECT_NE(option(first, "-variable"), option(second, "-variable"));
    // The first button still answers clicks through its own variable.
    click(first);
    EXPECT_EQ(tick_of(first), "0");
    EXPECT_EQ(c->get_property("checked"), Value(false));
    // Both ticks are 0 at this point, so the write shows which variable it reaches: the second
    // becomes 1 and the first stays.
    c->set_property("checked", true);
    EXPECT_EQ(tick_of(second), "1");
    EXPECT_EQ(tick_of(first), "0");
}

// Whatever Tk refuses, the earlier variable and check button stay the current pair.
TEST_F(CheckBox, ARefusedDisplayChangesNothing) {
    struct Case {
        const char* what;
        Value coords, size, color, anchor;
    };
    // Each case spoils one argument and keeps the others valid. The colour, the anchor and the two
    // font sizes are values Tk does not take; the point fails for having three values where two
    // belong.
    const Case cases[] = {
        {"colour", Value::array({0, 0}), 12, "nocolour", "w"},
        {"anchor", Value::array({0, 0}), 12, "#000000", "middle"},
        {"font size", Value::array({0, 0}), "big", "#000000", "w"},
        {"fractional font size", Value::array({0, 0}), 12.5, "#000000", "w"},
        {"point", Value::array({1, 2, 3}), 12, "#000000", "w"},
    };
    for (const auto& k : cases) {
        const auto c = make({.checked = true});
        show(*c);
        // The click brings the tick to 0 while the constructor's checked is true. A variable made
        // anew by a failed call would start at 1, so the 0 expected below tells the old one from a
        // new one.
        click(c->checkbox->path());
        const std::string button = c->checkbox->path(), variable = c->value->name();
        // The dump covers the text and font entries too, so a call that recorded them before Tk
        // had accepted the check button would be noticed.
        const std::string before = c->properties.dump();
        EXPECT_THROW(c->display_checkbox("new", k.coords, "Helvetica", k.size, k.color, true, false, k.anchor),
                     tavlo::Error)
            << k.what;
        EXPECT_EQ(buttons(*c), (std::vector<std::string>{button})) << k.what;
        EXPECT_EQ(c->checkbox->path(), button) << k.what;
        EXPECT_EQ(c->value->name(), variable) << k.what;
        EXPECT_EQ(tick_of(button), "0") << k.what;
        EXPECT_EQ(c->get_property("checked"), Value(false)) << k.what;
        EXPECT_EQ(c->properties.dump(), before) << k.what;
    }
}

TEST_F(CheckBox, TheFontSizeIsGivenUnchanged) {
    const auto c = make();
    show(*c);
    // In Tk a positive font size counts points and a negative one pixels, so reading back 12 shows
    // the size was neither scaled nor turned into pixels.
    EXPECT_EQ(ask("font", "actual", option(c->checkbox->path(), "-font"), "-size"), "12");
}

TEST_F(CheckBox, DisplayImageRecordsAndShowsThePictureOnThePointWithoutAligningIt) {
    const auto c = make();
    // The prepared answer of (99, 99) is there to be left unused: had display_image asked for
    // aligned coordinates, the request would show in coords_calls, which has to be empty at the
    // end.
    answer_coords(Value::array({99, 99}), "center");
    c->display_image("ramp.png", 24, 12, Value::array({40, 16}), "nw", "TopLeft");
    EXPECT_EQ(c->get_property("image").dump(),
              R"({"enabled":true,"imageName":"ramp.png","imageAlign":"TopLeft","width":24,"height":12})");
    EXPECT_EQ(item_option(*c, c->btn_img, "-image"), c->image_tk.name());
    EXPECT_EQ(ask("image", "width", c->image_tk.name()), "24");
    EXPECT_EQ(ask("image", "height", c->image_tk.name()), "12");
    EXPECT_EQ(item_option(*c, c->btn_img, "-anchor"), "nw");
    EXPECT_EQ(numbers(c->path(), "coords", c->btn_img), (std::vector<double>{40, 16}));
    EXPECT_TRUE(coords_calls.empty());
}

TEST_F(CheckBox, DisplayImageDefaultsToTheCentreAndMiddleCenter) {
    const auto c = make();
    c->display_image("ramp.png", 24, 12, Value::array({40, 16}));
    EXPECT_EQ(item_option(*c, c->btn_img, "-anchor"), "center");
    EXPECT_EQ(c->get_property("image/imageAlign"), Value("MiddleCenter"));
}

// The item's point goes on the given point, so a second call lands where the first did.
TEST_F(CheckBox, ARepeatedDisplayImageDoesNotDrift) {
    const auto c = make();
    for (int call = 0; call < 2; ++call) {
        c->display_image("ramp.png", 24, 12, Value::array({40, 16}), "se");
        EXPECT_EQ(numbers(c->path(), "coords", c->btn_img), (std::vector<double>{40, 16})) << call;
        // With the anchor se the point (40, 16) is the lower right corner, so 24 by 12 reaches
        // back to (16, 4). Moving the box's upper left corner to the point instead would put the
        // item's point at (64, 28).
        EXPECT_EQ(numbers(c->path(), "bbox", c->btn_img), (std::vector<double>{16, 4, 40, 16})) << call;
    }
}

TEST_F(CheckBox, DisplayBgImageCentresThePictureOnHalfTheSize) {
    const auto c = make();
    // Hiding the item first separates two things the call could do: it records background as true,
    // but it does not touch the item's state.
    c->set_property("background", false);
    c->display_bg_image("photo.jpg", 101, 40);
    // Half of 101 is kept as 50.5, since canvas coordinates are floating point; whole number
    // division would give 50.
    EXPECT_EQ(numbers(c->path(), "coords", c->bg_image), (std::vector<double>{50.5, 20}));
    EXPECT_EQ(item_option(*c, c->bg_image, "-anchor"), "center");
    EXPECT_EQ(item_option(*c, c->bg_image, "-image"), c->bg_image_tk.name());
    EXPECT_EQ(ask("image", "width", c->bg_image_tk.name()), "101");
    EXPECT_EQ(c->get_property("background"), Value(true));
    EXPECT_EQ(c->get_property("bgImageName"), Value("photo.jpg"));
    // Recorded true, yet the item stays hidden until "background" shows it.
    EXPECT_EQ(item_option(*c, c->bg_image, "-state"), "hidden");
    EXPECT_EQ(item_option(*c, c->btn_img, "-image"), "");
}

TEST_F(CheckBox, TheForegroundStaysAboveTheBackgroundWhicheverComesFirst) {
    const auto c = make();
    c->display_image("ramp.png", 24, 12, Value::array({20, 10}));
    c->display_bg_image("photo.jpg", 40, 20);
    // The background is displayed second here, which would put it on top if displaying raised its
    // item or made a new one.
    EXPECT_EQ(words(ask(c->path(), "find", "all")), (std::vector<std::string>{c->bg_image, c->btn_img}));
}

TEST_F(CheckBox, AMissingPictureChangesNeitherTheRecordNorTheItem) {
    const auto c = make();
    c->display_image("ramp.png", 24, 12, Value::array({20, 10}));
    const std::string shown = c->image_tk.name(), before = c->properties.dump();
    EXPECT_THROW(c->display_image("none.png", 30, 30, Value::array({0, 0})), tavlo::Error);
    // The file is read before anything is recorded, so a failed load leaves both the map and the
    // item as they were; with the order turned round, the map would name a picture that is not
    // shown.
    EXPECT_THROW(c->display_bg_image("none.png", 30, 30), tavlo::Error);
    EXPECT_EQ(c->properties.dump(), before);
    EXPECT_EQ(item_option(*c, c->btn_img, "-image"), shown);
    EXPECT_EQ(item_option(*c, c->bg_image, "-image"), "");
}
