/*
 * Tests a coloured panel through a live Tk interpreter, changing properties and reading back both
 * Tk's options and the stored values. A placed panel sends its stored position again when a
 * property changes, so a stored value that Tk refuses blocks later changes too. A gridded one
 * moves by col and row, and returns to the placer when rowCol is cleared or when display() follows
 * a new pos_x.
 */
#include "support/tk_fixture.h"

#include "tavlo/AppPanel.h"
#include "tavlo/errors.h"

using tavlo::AppPanel;
using tavlo::Value;
using Panel = tavlo::testing::ScreenTest;


TEST_F(Panel, IsColouredWithTheConvertedColourAndPlaced) {
    AppPanel panel(*screen, "p1", "rgba(255, 128, 0, 1)", 200, 100, "plain", 10, 20, "hello", 3);
    // 255, 128, 0 become the hex pairs ff, 80, 00; the map holds the converted text, not the rgba
    // form.
    EXPECT_EQ(ask(panel.path(), "cget", "-bg"), "#ff8000");
    EXPECT_EQ(panel.get_property("back_color"), Value("#ff8000"));
    EXPECT_EQ(info("place", panel.path(), "-x"), "10");
    EXPECT_EQ(info("place", panel.path(), "-height"), "100");
    std::vector<std::string> keys;
    for (const auto& [k, v] : panel.attributes().items()) keys.push_back(k);
    // Vectors compare element by element, so the order of the keys is pinned as well as their
    // names.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "back_color", "width", "height", "type", "pos_x", "pos_y",
                                              "text", "zIndex", "rowCol", "border", "image", "textFont",
                                              "chartOptions"}));
}

TEST_F(Panel, AnRgbaColourGivenLaterIsRefusedByTkAndStaysRecorded) {
    AppPanel panel(*screen, "p1", "rgba(255, 128, 0, 1)", 200, 100, "plain", 10, 20, "hello", 3);
    // Conversion belongs to the constructor; here the rgba text goes to Tk as it is, after being
    // stored.
    EXPECT_THROW(panel.set_property("back_color", "rgba(0, 0, 0, 1)"), tavlo::ToolkitError);
    EXPECT_EQ(panel.get_property("back_color"), Value("rgba(0, 0, 0, 1)"));
    EXPECT_EQ(ask(panel.path(), "cget", "-bg"), "#ff8000");
}

TEST_F(Panel, APlacedPanelPlacesItselfAgainAtEveryChange) {
    AppPanel panel(*screen, "p1", "rgba(255, 128, 0, 1)", 200, 100, "plain", 10, 20, "hello", 3);
    panel.set_property("width", 300);
    EXPECT_EQ(info("place", panel.path(), "-width"), "300");
    panel.set_property("pos_y", 55);
    EXPECT_EQ(info("place", panel.path(), "-y"), "55");
    // Moves the frame through Tk alone. The stored pos_x is still 10, so changing even the text
    // pulls it back from 0 to 10.
    ask("place", panel.path(), "-x", 0);
    panel.set_property("text", "other");
    EXPECT_EQ(info("place", panel.path(), "-x"), "10");
    panel.set_property("id", "renamed");
    EXPECT_EQ(panel.get_property("id"), Value("renamed"));
}

TEST_F(Panel, AGriddedPanelStartsPlacedEndsInItsCellAndMovesByColAndRow) {
    AppPanel panel(*screen, "p1", "rgba(255, 128, 0, 1)", 200, 100, "plain", 10, 20, "hello", 3,
                   Value::array({1, 4}));
    EXPECT_EQ(manager(panel.path()), "grid");
    EXPECT_EQ(info("grid", panel.path(), "-column"), "1");
    EXPECT_EQ(info("grid", panel.path(), "-row"), "4");
    panel.set_property("col", 2);
    EXPECT_EQ(info("grid", panel.path(), "-column"), "2");
    EXPECT_EQ(info("grid", panel.path(), "-row"), "4");
    // col changes Tk's grid option but not the stored cell, so rowCol still says column 1 while Tk
    // shows 2.
    EXPECT_EQ(panel.get_property("rowCol"), Value::array({1, 4}));
    panel.set_property("pos_x", 40);
    EXPECT_EQ(manager(panel.path()), "grid");
    panel.display();
    EXPECT_EQ(manager(panel.path()), "place");
    EXPECT_EQ(info("place", panel.path(), "-x"), "40");
}

TEST_F(Panel, StoringAbsentUnderRowColPlacesItAtOnce) {
    AppPanel panel(*screen, "p1", "rgba(255, 128, 0, 1)", 200, 100, "plain", 10, 20, "hello", 3,
                   Value::array({1, 4}));
    panel.set_property("rowCol", nullptr);
    EXPECT_EQ(manager(panel.path()), "place");
    EXPECT_EQ(info("place", panel.path(), "-y"), "20");
}

TEST_F(Panel, RecordPathsStoreAndReadEntries) {
    AppPanel panel(*screen, "p1", "rgba(255, 128, 0, 1)", 200, 100, "plain", 10, 20, "hello", 3);
    panel.set_property("image/imageName", "a.png");
    EXPECT_EQ(panel.get_property("image/imageName"), Value("a.png"));
    EXPECT_THROW(panel.get_property("image/imageAlign"), tavlo::MissingKeyError);
    EXPECT_THROW(panel.set_property("nothing/x", 1), tavlo::MissingAttributeError);
}

TEST_F(Panel, ARefusedPositionMakesEveryLaterChangeFailUntilMended) {
    AppPanel panel(*screen, "p1", "rgba(255, 128, 0, 1)", 200, 100, "plain", 10, 20, "hello", 3);
    // The refused text is kept in the map, so the text change and display() below send it again
    // and fail too.
    EXPECT_THROW(panel.set_property("pos_x", "left"), tavlo::ToolkitError);
    EXPECT_THROW(panel.set_property("text", "x"), tavlo::ToolkitError);
    EXPECT_THROW(panel.display(), tavlo::ToolkitError);
    panel.set_property("pos_x", 5);
    EXPECT_EQ(info("place", panel.path(), "-x"), "5");
}

TEST_F(Panel, AnRgbaTextTheConverterCannotReadFailsBeforeTheFrameExists) {
    // Taken first so the comparison can show that a failed conversion leaves no child window
    // behind.
    const auto before = ask("winfo", "children", ".");
    EXPECT_THROW(AppPanel(*screen, "p", "rgba(1, 2)", 10, 10, "t", 0, 0, "", 0), tavlo::ValueError);
    EXPECT_EQ(ask("winfo", "children", "."), before);
}
