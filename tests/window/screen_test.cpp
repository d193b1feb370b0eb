/*
 * Tests the main window: how its property map, its public fields and Tk's own state relate. A size
 * change rewrites the geometry from the width and height in the map, with the origin at +0+0,
 * while the fields keep what the constructor was given. Values are stored before Tk judges them,
 * so a refused one stays and can spoil a later call. The last tests build a Screen themselves to
 * look at construction order, defaults and repeated creation.
 */
#include "support/tk_fixture.h"

#include "tavlo/errors.h"

using tavlo::Screen;
using tavlo::Value;
using ScreenWindow = tavlo::testing::ScreenTest;

TEST_F(ScreenWindow, SizeChangesBuildTheGeometryFromTheMapAndKeepTheAttributes) {
    screen->update();
    EXPECT_EQ(ask("wm", "geometry", "."), "800x480+0+0");
    screen->set_property("width", 1024);
    // The height comes from the map, still 480; the text is built from there and not from Tk's
    // current size.
    EXPECT_EQ(screen->geometry_text(), "1024x480+0+0");
    screen->set_property("height", 600);
    screen->update();
    EXPECT_EQ(ask("wm", "geometry", "."), "1024x600+0+0");
    EXPECT_EQ(screen->width, Value(800));
    EXPECT_EQ(screen->height, Value(480));
    EXPECT_EQ(screen->get_property("width"), Value(1024));
    EXPECT_EQ(screen->get_property("height"), Value(600));
}

TEST_F(ScreenWindow, AMovedWindowReturnsToTheOriginAtTheNextSizeChange) {
    ask("wm", "geometry", ".", "+50+60");
    screen->update();
    screen->set_property("height", 300);
    screen->update();
    EXPECT_EQ(ask("wm", "geometry", "."), "800x300+0+0");
}

TEST_F(ScreenWindow, AFractionalSizeReachesTkInItsTextFormAndStaysRecorded) {
    // The text keeps the decimal point, giving 1024.0 where Tk's geometry wants whole numbers.
    EXPECT_THROW(screen->set_property("width", 1024.0), tavlo::ToolkitError);
    EXPECT_EQ(screen->get_property("width"), Value(1024.0));
    // The next height change builds its text from the refused width and fails the same way.
    EXPECT_THROW(screen->set_property("height", 600), tavlo::ToolkitError);
}

TEST_F(ScreenWindow, IdIsNeverRecorded) {
    screen->set_property("id", "other");
    EXPECT_EQ(screen->get_property("id"), Value("main"));
    // Five entries as at the start: the ignored id neither replaced main nor added a key.
    EXPECT_EQ(screen->properties.size(), 5u);
}

TEST_F(ScreenWindow, TitleChangesTheWindowButNotTheAttribute) {
    screen->set_property("title", "Hello");
    EXPECT_EQ(ask("wm", "title", "."), "Hello");
    EXPECT_EQ(screen->get_property("title"), Value("Hello"));
    EXPECT_EQ(screen->title, Value("Test"));
}

TEST_F(ScreenWindow, ThePropertyMapStartsWithItsFiveEntriesInOrder) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : screen->properties.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "width", "height", "backColor", "title"}));
    EXPECT_EQ(screen->get_property("backColor"), Value("#f0f0f0"));
    EXPECT_EQ(screen->back_color, Value("#f0f0f0"));
    EXPECT_EQ(ask(".", "cget", "-bg"), "#f0f0f0");
}

TEST_F(ScreenWindow, BackColorGoesToTkUnconvertedAndAbsentChangesNothing) {
    screen->set_property("backColor", "#102030");
    EXPECT_EQ(ask(".", "cget", "-bg"), "#102030");
    // Null is recorded but not sent on, so Tk keeps #102030 and the map and the window now differ.
    screen->set_property("backColor", nullptr);
    EXPECT_EQ(ask(".", "cget", "-bg"), "#102030");
    EXPECT_TRUE(screen->get_property("backColor").is_null());
    EXPECT_THROW(screen->set_property("backColor", "rgba(1, 2, 3, 1)"), tavlo::ToolkitError);
    EXPECT_EQ(screen->get_property("backColor"), Value("rgba(1, 2, 3, 1)"));
}

TEST_F(ScreenWindow, OtherNamesAreOnlyRecordedAndASlashIsPartOfTheName) {
    screen->set_property("image/imageName", "a.png");
    EXPECT_EQ(screen->get_property("image/imageName"), Value("a.png"));
    screen->set_property("anything", Value::array({1, 2}));
    EXPECT_EQ(screen->get_property("anything"), Value::array({1, 2}));
    EXPECT_THROW(screen->get_property("never"), tavlo::MissingKeyError);
}

// These build their own windows, so they stand outside the fixture.
TEST(ScreenConstruction, TheLoadCallbackRunsOnceBeforeTheWindowIsSizedTitledAndColoured) {
    // The callback looks at the window through the part of the Screen already built.
    alignas(Screen) unsigned char storage[sizeof(Screen)];
    auto* screen = reinterpret_cast<Screen*>(storage);
    int calls = 0;
    std::string title_then, bg_then;
    // Placement new builds the object at an address known beforehand, which is how the callback
    // can reach it while the constructor is still running.
    new (screen) Screen("id", "Loaded", 300, 200, "rgba(0, 0, 0, 1)", [&] {
        ++calls;
        auto& tk = static_cast<tavlo::tk::Window*>(screen)->session();
        title_then = tk.call("wm", "title", ".").str();
        bg_then = tk.call(".", "cget", "-bg").str();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_NE(title_then, "Loaded");
    EXPECT_NE(bg_then, "#000000");
    EXPECT_EQ(screen->session().call("wm", "title", ".").str(), "Loaded");
    EXPECT_EQ(screen->session().call(".", "cget", "-bg").str(), "#000000");
    // An object made by placement new is not destroyed when its storage goes out of scope, so the
    // destructor is called by hand.
    screen->~Screen();
}

TEST(ScreenConstruction, AnAbsentBackgroundIsConvertedToAbsentAndKeepsTkDefault) {
    Screen screen("id", "T", 100, 100, nullptr);
    EXPECT_TRUE(screen.back_color.is_null());
    EXPECT_TRUE(screen.get_property("backColor").is_null());
    // A fresh frame carries Tk's default background, so the test need not name a colour that may
    // vary by platform.
    screen.session().call("frame", ".probe");
    EXPECT_EQ(screen.session().call(".", "cget", "-bg").str(),
              screen.session().call(".probe", "cget", "-bg").str());
}

TEST(ScreenConstruction, SeveralScreensOneAfterAnotherEachWork) {
    for (int i = 0; i < 3; ++i) {
        // The Screen goes out of scope at the end of each pass, so one is gone before the next is
        // built; the widths are 200, 201 and 202.
        Screen screen(i, "Again", 200 + i, 100, "rgba(10, 20, 30, 1)");
        screen.update();
        EXPECT_EQ(screen.session().call("wm", "geometry", ".").str(), std::to_string(200 + i) + "x100+0+0");
    }
}
