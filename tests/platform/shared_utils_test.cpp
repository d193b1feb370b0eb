/*
 * Checks colour texts, resource paths and alignment against fixed tables or against what Tk itself
 * reports. The Coords tests run on a live canvas of 200 by 100; the others need no window. The
 * resource directory is shared state that outlives a test, so the test that changes it puts the
 * old value back. An alignment result is a point followed by an anchor.
 */
#include "support/tk_fixture.h"

#include "tavlo/errors.h"
#include "tavlo/shared/utils.h"

using tavlo::Value;
namespace utils = tavlo::shared::utils;

TEST(Colours, RgbaTextsBecomeHexAndEverythingElseIsReturnedUnchanged) {
    // The alpha has no effect on the result. In the fourth row 127.5 rounds to 128, hex 80, while
    // 300 is cut to 255 and -4 to 0.
    const std::vector<std::pair<Value, Value>> cases = {
        {"rgba(255, 128, 0, 0.5)", "#ff8000"},
        {"rgba(10,20,30,1)", "#0a141e"},
        {"  rgba( 0 , 0 , 0 , 0 )  ", "#000000"},
        {"rgba(127.5, 300, -4, 1)", "#80ff00"},  // rounded and clamped
        {"rgba(255, 255, 255, 1)", "#ffffff"},
        {"#123456", "#123456"},
        {"red", "red"},
        {"", ""},
        {nullptr, nullptr},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(utils::rgba_to_rgb(in), out) << in.dump();
        EXPECT_EQ(utils::rgba_to_hex(in), out) << in.dump();
    }
}

TEST(Colours, MalformedRgbaTextsAreValueErrorsNamingTheText) {
    for (const char* bad : {"rgba(1, 2, 3)", "rgba(1, 2, 3, 4, 5)", "rgba(a, b, c, d)", "rgba(1, 2, 3, 1",
                            "rgba()", "rgba(1,,3,1)"}) {
        // ADD_FAILURE only records the failure, so the remaining texts are still tried; an
        // exception of another type ends the test as failed.
        try {
            utils::rgba_to_rgb(bad);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const tavlo::ValueError& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
}

TEST(ResourcePaths, JoinTheDirectoryAndTheNameAsAPath) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"resources", "a.png", "resources/a.png"},
        {"resources/", "a.png", "resources/a.png"},
        {"resources", "icons/a.png", "resources/icons/a.png"},
        {"resources", "/abs/a.png", "/abs/a.png"},
        {"", "a.png", "a.png"},
        {"/srv/pics", "a b.png", "/srv/pics/a b.png"},
    };
    for (const auto& [dir, name, joined] : cases) EXPECT_EQ(utils::join_path(dir, name), joined);
}

TEST(ResourcePaths, TheDirectoryIsReadAfreshAtEveryLoad) {
    const std::string before = utils::resources_dir();
    // Holds only while earlier tests that change the directory restore it.
    EXPECT_EQ(before, "resources");
    utils::set_resources_dir("/tmp/x");
    EXPECT_EQ(utils::resource_path("a.png"), "/tmp/x/a.png");
    utils::set_resources_dir(before);
    EXPECT_EQ(utils::resource_path("a.png"), "resources/a.png");
}

class Coords : public tavlo::testing::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The handle is made from the path before the widget exists; the next line creates the
        // canvas, without the highlight border that would enlarge its requested size.
        canvas = std::make_unique<tavlo::tk::Window>(screen->session_ptr(), ".c");
        ask("canvas", ".c", "-width", 200, "-height", 100, "-highlightthickness", 0);
    }
    std::unique_ptr<tavlo::tk::Window> canvas;
};

TEST_F(Coords, APictureIsAlignedByItsSizeInsideTheCanvasWithTheCentreAnchor) {
    struct Case {
        const char* align;
        Value point;
    };
    const Case cases[] = {
        {"TopLeft", {0, 0}},        {"TopCenter", {80, 0}},      {"TopRight", {160, 0}},
        {"Left", {0, 40}},          {"Center", {80, 40}},        {"MiddleCenter", {80, 40}},
        {"Right", {160, 40}},       {"MiddleRight", {160, 40}},  {"BottomLeft", {0, 80}},
        {"BottomCenter", {80, 80}}, {"BottomRight", {160, 80}},
    };
    for (const auto& c : cases) {
        // Without an item the last two numbers are the picture's size: Center gives (200 - 40) / 2
        // = 80 and (100 - 20) / 2 = 40, the top left corner of the box.
        const Value r = utils::calculate_coords(*canvas, nullptr, c.align, 40, 20);
        EXPECT_EQ(r, Value::array({c.point, "center"})) << c.align;
    }
    EXPECT_EQ(utils::calculate_coords(*canvas, nullptr, "Center", 41, 21), Value::array({Value::array({79.5, 39.5}), "center"}));
}

TEST_F(Coords, MovingThenAnchoringAPictureLeavesItExactlyOnTheAlignedBox) {
    ask("image", "create", "photo", "pic", "-width", 40, "-height", 20);
    const std::string item = ask(".c", "create", "image", 0, 0, "-image", "pic", "-anchor", "center");
    const Value r = utils::calculate_coords(*canvas, nullptr, "BottomRight", 40, 20);
    // moveto puts the top left corner of the bounding box on the point, whatever the anchor. The
    // item is already anchored at its centre, so setting that anchor again must not shift it.
    ask(".c", "moveto", item, r[0][0], r[0][1]);
    ask(".c", "itemconfigure", item, "-anchor", r[1]);
    EXPECT_EQ(ask(".c", "bbox", item), "160 80 200 100");
}

TEST_F(Coords, TextIsMeasuredByItsBoundingBoxInsideTheGivenSize) {
    const std::string item = ask(".c", "create", "text", 0, 0, "-text", "Hello", "-anchor", "nw");
    auto box = tk().call(".c", "bbox", item).elements(tk().interp());
    const long long w = box[2].to_int(tk().interp()) - box[0].to_int(tk().interp());
    const long long h = box[3].to_int(tk().interp()) - box[1].to_int(tk().interp());
    // With an item the last two numbers are the area to align in, not the item's size. The text's
    // own size depends on the font, so the expected point is worked out from the live bounding
    // box.
    const Value r = utils::calculate_coords(*canvas, std::stoi(item), "BottomRight", 300, 150);
    EXPECT_EQ(r[0], Value::array({300 - w, 150 - h}));
    EXPECT_EQ(r[1], Value("se"));
    EXPECT_EQ(utils::calculate_coords(*canvas, std::stoi(item), "Left", 300, 150)[1], Value("w"));
}

TEST_F(Coords, AnUnknownAlignmentNameIsAValueError) {
    // Part of a known name, such as Middle for MiddleCenter, is not enough, and null is refused
    // the same way.
    EXPECT_THROW(utils::calculate_coords(*canvas, nullptr, "Middle", 10, 10), tavlo::ValueError);
    EXPECT_THROW(utils::calculate_coords(*canvas, nullptr, nullptr, 10, 10), tavlo::ValueError);
}
