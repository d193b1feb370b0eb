// Construction: attributes, the corner radius, the outline, the items and the property map.
#include "button_fixture.h"

#include "tavlo/errors.h"

using tavlo::AppButton;
using tavlo::Value;
using tavlo::testing::ButtonArgs;
using Button = tavlo::testing::ButtonTest;

// The radius is the sum of the corners divided by four with the fraction dropped: 10 + 0 + 0 + 5
// gives 3.75 and so 3. The negative rows tell truncation from flooring, since -5 / 4 = -1.25 must
// give -1 and not -2.
TEST_F(Button, TheRadiusIsTheMeanOfTheCornersTruncatedTowardZero) {
    struct Case {
        Value bl, br, tl, tr;
        std::int64_t radius;
    };
    const Case cases[] = {{10, 10, 10, 10, 10}, {10, 0, 0, 5, 3},   {1, 1, 1, 2, 1},
                          {-5, 0, 0, 0, -1},    {1.5, 1.5, 1.5, 2, 1}, {-7, 0, 0, 0, -1}};
    for (const auto& c : cases) {
        ButtonArgs a;
        a.bl = c.bl, a.br = c.br, a.tl = c.tl, a.tr = c.tr;
        EXPECT_EQ(make(a)->radius, c.radius) << c.bl << " " << c.br << " " << c.tl << " " << c.tr;
    }
}

// On a 100 by 40 button with radius 10, each side stops 10 short of its corners and each of its
// end points is listed twice, the first one again at the very end. Tk's smoothing runs straight
// between doubled points, so the corners come out cut rather than bulging.
TEST_F(Button, TheOutlineIsSixteenSmoothedPointsWithTheCornersCut) {
    const auto b = make();
    EXPECT_EQ(ask(b->path(), "type", b->btn), "polygon");
    EXPECT_TRUE(tk().call(b->path(), "itemcget", b->btn, "-smooth").to_bool(tk().interp()));
    EXPECT_EQ(numbers(b->path(), "coords", b->btn),
              (std::vector<double>{10, 0, 90, 0,  90, 0,  100, 10, 100, 10, 100, 30, 100, 30, 90, 40,
                                   90, 40, 10, 40, 10, 40, 0,  30, 0,   30,  0,   10,  0,   10, 10, 0}));
    EXPECT_EQ(item_option(*b, b->btn, "-fill"), "#0078d7");
}

// With no inset the points fall on the corners of the 100 by 40 box, so 0, 100 and 40 are the only
// coordinates left.
TEST_F(Button, ARadiusOfZeroPutsEveryPointOnACorner) {
    ButtonArgs a;
    a.bl = a.br = a.tl = a.tr = 0;
    const auto b = make(a);
    for (double c : numbers(b->path(), "coords", b->btn)) EXPECT_TRUE(c == 0 || c == 100 || c == 40) << c;
}

// The flag is judged by its truth, but the map keeps the value as it was given. The radius is
// still worked out for a rectangle: raising one corner from 10 to 14 lifts the mean to 11.
TEST_F(Button, WithoutTheBorderFlagTheShapeIsAPlainRectangle) {
    for (const Value& off : {Value(false), Value(0), Value("")}) {
        ButtonArgs a;
        a.enabled = off;
        a.bl = 14;
        const auto b = make(a);
        EXPECT_EQ(ask(b->path(), "type", b->btn), "rectangle");
        EXPECT_EQ(numbers(b->path(), "coords", b->btn), (std::vector<double>{0, 0, 100, 40}));
        EXPECT_EQ(item_option(*b, b->btn, "-outline"), "#000000");
        EXPECT_EQ(b->radius, 11);
        EXPECT_EQ(b->get_property("border/enabled"), off);
    }
}

// The fifth argument does not set the inset: 50 is passed, yet the first x is 10, the button's own
// radius. A smooth option is refused before a canvas item is created, which the unchanged item
// list shows.
TEST_F(Button, RoundRectangleInsetsByTheButtonsRadiusAndRefusesSmooth) {
    const auto b = make();
    const std::string id = b->round_rectangle(0, 0, 50, 50, 50, {{"outline", "red"}});
    EXPECT_EQ(numbers(b->path(), "coords", id).front(), 10);
    EXPECT_EQ(item_option(*b, id, "-outline"), "red");
    const auto before = ask(b->path(), "find", "all");
    EXPECT_THROW(b->round_rectangle(0, 0, 50, 50, 4, {{"smooth", false}}), tavlo::TypeError);
    EXPECT_EQ(ask(b->path(), "find", "all"), before);
}

// Tk's find all lists items from the lowest up, so this order is also the drawing order, with the
// text above both pictures. The picture items exist from the start without an image, so later
// calls only configure them.
TEST_F(Button, ItemsAreStackedShapePicturesThenText) {
    const auto b = make();
    EXPECT_EQ(words(ask(b->path(), "find", "all")),
              (std::vector<std::string>{b->btn, b->bg_image, b->btn_img, b->btn_text}));
    EXPECT_EQ(item_option(*b, b->bg_image, "-image"), "");
    EXPECT_EQ(item_option(*b, b->btn_img, "-image"), "");
    EXPECT_EQ(numbers(b->path(), "coords", b->btn_img), (std::vector<double>{0, 0}));
}

// The centre is halved in whole numbers: 101 gives 50 and 41 gives 20, not 50.5 and 20.5.
TEST_F(Button, TheTextSitsOnTheCentreWithTheFamilyAtSizeTen) {
    ButtonArgs a;
    a.width = 101, a.height = 41;
    const auto b = make(a);
    EXPECT_EQ(numbers(b->path(), "coords", b->btn_text), (std::vector<double>{50, 20}));
    EXPECT_EQ(item_option(*b, b->btn_text, "-text"), "OK");
    EXPECT_EQ(item_option(*b, b->btn_text, "-fill"), "#ffffff");
    EXPECT_EQ(words(item_option(*b, b->btn_text, "-font")), (std::vector<std::string>{"Helvetica", "10"}));
}

// An anchor names the part of the text that sits on the centre, so it is the opposite of the
// alignment: TopLeft pins the text's se corner there and the text extends up and to the left.
// Names are matched exactly, and one that is not known, such as topleft or MiddleRight, falls back
// to center.
TEST_F(Button, TheAlignmentNameChoosesTheTextAnchorOnItsSideOfTheCentre) {
    const std::pair<const char*, const char*> cases[] = {
        {"TopLeft", "se"},  {"TopCenter", "s"},    {"TopRight", "sw"},    {"Left", "e"},
        {"Center", "center"}, {"MiddleCenter", "center"}, {"Right", "w"}, {"BottomLeft", "ne"},
        {"BottomCenter", "n"}, {"BottomRight", "nw"}, {"MiddleRight", "center"}, {"topleft", "center"},
        {"", "center"},
    };
    for (const auto& [name, anchor] : cases) {
        ButtonArgs a;
        a.text_font_align = name;
        const auto b = make(a);
        EXPECT_EQ(item_option(*b, b->btn_text, "-anchor"), anchor) << name;
        EXPECT_EQ(b->text_align(name), anchor);
    }
}

// The map is not a copy of the arguments. The picture arguments set here are not reflected in it,
// and its text, foreColor and textFont start from fixed values that differ from what is drawn. The
// image record takes its width and height from the button.
TEST_F(Button, ThePropertyMapStartsWithItsThirteenEntriesInOrder) {
    ButtonArgs a;
    a.image_enabled = true;
    a.bg_image_name = "missing-is-fine.png";
    a.image_path = "x.png";
    const auto b = make(a);
    std::vector<std::string> keys;
    for (const auto& [k, v] : b->properties.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "width", "height", "backColor", "posX", "posY", "border", "image",
                                              "background", "bgImageName", "textFont", "text", "foreColor"}));
    const Value expected = Value::parse(R"({
        "id": "b1", "width": 100, "height": 40, "backColor": "#0078d7", "posX": 10, "posY": 20,
        "border": {"enabled": true, "borderSize": 0, "borderColor": "#0a141e"},
        "image": {"enabled": false, "imageName": "", "imageAlign": "", "width": 100, "height": 40},
        "background": false, "bgImageName": "",
        "textFont": {"bold": false, "italic": false, "size": 12, "family": "Arial", "textAlign": ""},
        "text": "", "foreColor": "#000000"})");
    EXPECT_EQ(b->properties.dump(), expected.dump());
}

TEST_F(Button, FieldsKeepTheConstructorsValues) {
    ButtonArgs a;
    a.z_index = 3;
    a.bg_image_name = "back.png";
    a.enabled = 1;
    const auto b = make(a);
    EXPECT_EQ(b->zIndex, Value(3));
    EXPECT_EQ(b->border_size, Value(0));
    EXPECT_EQ(b->bgImagename, Value("back.png"));
    EXPECT_EQ(b->border_enabled, Value(1));
    EXPECT_EQ(b->back_color, Value("#0078d7"));
    EXPECT_EQ(b->fore_color, Value("#ffffff"));
    EXPECT_EQ(b->border_color, Value("#0a141e"));
    EXPECT_FALSE(b->image_tk);
    EXPECT_FALSE(b->bg_image_tk);
    EXPECT_EQ(ask(b->path(), "type", b->btn), "polygon");
}

TEST_F(Button, WithoutAGridCellTheButtonIsPlacedWithItsSize) {
    const auto b = make();
    EXPECT_EQ(manager(b->path()), "place");
    EXPECT_EQ(info("place", b->path(), "-x"), "10");
    EXPECT_EQ(info("place", b->path(), "-y"), "20");
    EXPECT_EQ(info("place", b->path(), "-width"), "100");
    EXPECT_EQ(info("place", b->path(), "-height"), "40");
    EXPECT_EQ(ask(b->path(), "cget", "-width"), "100");
}

// The cell is read as column first, then row, whatever the field's name suggests. The position is
// still recorded, and a later posX change places the button from it.
TEST_F(Button, AGridCellGridsTheButtonAtColumnAndRow) {
    ButtonArgs a;
    a.rowCol = Value::array({2, 1});
    const auto b = make(a);
    EXPECT_EQ(manager(b->path()), "grid");
    EXPECT_EQ(info("grid", b->path(), "-column"), "2");
    EXPECT_EQ(info("grid", b->path(), "-row"), "1");
    EXPECT_EQ(b->get_property("posX"), Value(10));
}

// The window is created before any of these failures, so each attempt leaves one more child
// behind. The first three fail before a geometry manager takes the window; the refused colour
// fails when the shape is drawn, after the window was placed.
TEST_F(Button, FailuresStopConstructionAtTheirStep) {
    const auto children = [&] { return words(ask("winfo", "children", ".")); };
    struct Case {
        const char* what;
        ButtonArgs args;
        bool (*kind)(const std::exception&);
    };
    ButtonArgs empty_cell, text_corner, bad_border, bad_fill;
    empty_cell.rowCol = Value::array();
    text_corner.tl = "ten";
    bad_border.border_color = "rgba(1, 2)";
    bad_fill.back_color = "not-a-colour";
    const Case cases[] = {
        {"empty grid cell", empty_cell, [](const std::exception& e) { return !!dynamic_cast<const tavlo::MissingIndexError*>(&e); }},
        {"text corner", text_corner, [](const std::exception& e) { return !!dynamic_cast<const tavlo::TypeError*>(&e); }},
        {"malformed colour", bad_border, [](const std::exception& e) { return !!dynamic_cast<const tavlo::ValueError*>(&e); }},
        {"refused fill", bad_fill, [](const std::exception& e) { return !!dynamic_cast<const tavlo::ToolkitError*>(&e); }},
    };
    for (const auto& c : cases) {
        // Counted afresh for each case, because windows left by earlier cases are still there.
        const auto before = children();
        try {
            make(c.args);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const std::exception& e) {
            EXPECT_TRUE(c.kind(e)) << c.what << ": " << e.what();
        }
        const auto after = children();
        ASSERT_EQ(after.size(), before.size() + 1) << c.what;
        EXPECT_EQ(manager(after.back()), c.args.back_color == "not-a-colour" ? "place" : "") << c.what;
    }
}
