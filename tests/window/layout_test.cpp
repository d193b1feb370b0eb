/*
 * Drives a layout container through a live Tk interpreter and compares Tk's answers with the
 * object's own stored attributes. The tests set properties, then ask Tk which geometry manager
 * holds the widget and with what options. The recurring point is timing: pos_x moves the widget at
 * once, while posX, width and rowCol are stored first and reach the geometry manager through
 * display(). The error tests pin which exception a bad path gives and what is left in the store.
 */
#include "support/tk_fixture.h"

#include "tavlo/AppLayout.h"
#include "tavlo/errors.h"

using tavlo::AppLayout;
using tavlo::Value;
using Layout = tavlo::testing::ScreenTest;

TEST_F(Layout, IsPlacedByPositionWithItsSize) {
    AppLayout layout(*screen, "row", 300, 120, 10, 20);
    EXPECT_EQ(manager(layout.path()), "place");
    EXPECT_EQ(info("place", layout.path(), "-x"), "10");
    EXPECT_EQ(info("place", layout.path(), "-y"), "20");
    EXPECT_EQ(info("place", layout.path(), "-width"), "300");
    EXPECT_EQ(info("place", layout.path(), "-height"), "120");
    EXPECT_EQ(ask(layout.path(), "cget", "-width"), "300");
    EXPECT_EQ(layout.get_property("layout_type"), Value("row"));
}

TEST_F(Layout, PosXMovesItKeepingYAndSizeAndIsReadBackUnderBothNames) {
    AppLayout layout(*screen, "row", 300, 120, 10, 20);
    layout.set_property("pos_x", 40);
    EXPECT_EQ(info("place", layout.path(), "-x"), "40");
    EXPECT_EQ(info("place", layout.path(), "-y"), "20");
    EXPECT_EQ(info("place", layout.path(), "-width"), "300");
    EXPECT_EQ(layout.get_property("posX"), Value(40));
    EXPECT_EQ(layout.get_property("pos_x"), Value(40));
    // Placing again from the stored values must not undo the move: had pos_x changed Tk alone,
    // this call would put the widget back at 10.
    layout.display();
    EXPECT_EQ(info("place", layout.path(), "-x"), "40");
}

TEST_F(Layout, CamelCaseNamesAndSizesTakeEffectAtTheNextDisplay) {
    AppLayout layout(*screen, "row", 300, 120, 10, 20);
    layout.set_property("posX", 70);
    layout.set_property("width", 250);
    EXPECT_EQ(info("place", layout.path(), "-x"), "10");
    EXPECT_EQ(info("place", layout.path(), "-width"), "300");
    // The frame's own width is already 250 here while the placer still holds it at 300, so the two
    // are asked separately.
    EXPECT_EQ(ask(layout.path(), "cget", "-width"), "250");
    layout.display();
    EXPECT_EQ(info("place", layout.path(), "-x"), "70");
    EXPECT_EQ(info("place", layout.path(), "-width"), "250");
}

TEST_F(Layout, RowColGridsAtTheNextDisplayAndAbsentPlacesItAgain) {
    AppLayout layout(*screen, "row", 300, 120, 10, 20);
    // The cell is column first, then row: {2, 1} means column 2, row 1.
    layout.set_property("rowCol", Value::array({2, 1}));
    EXPECT_EQ(manager(layout.path()), "place");
    layout.display();
    EXPECT_EQ(manager(layout.path()), "grid");
    EXPECT_EQ(info("grid", layout.path(), "-column"), "2");
    EXPECT_EQ(info("grid", layout.path(), "-row"), "1");
    layout.set_property("rowCol", nullptr);
    layout.display();
    EXPECT_EQ(manager(layout.path()), "place");
}

TEST_F(Layout, AGriddedLayoutGoesToThePlacerOnPosX) {
    AppLayout layout(*screen, "grid", 300, 120, 10, 20, Value::array({0, 3}));
    EXPECT_EQ(manager(layout.path()), "grid");
    EXPECT_EQ(info("grid", layout.path(), "-row"), "3");
    // Unlike rowCol, this changes the manager without a display() call: the placer takes the
    // widget from the grid.
    layout.set_property("pos_x", 40);
    EXPECT_EQ(manager(layout.path()), "place");
    EXPECT_EQ(info("place", layout.path(), "-x"), "40");
}

TEST_F(Layout, AGridCellWithOneElementIsAMissingIndex) {
    EXPECT_THROW(AppLayout(*screen, "grid", 300, 120, 10, 20, Value::array({1})), tavlo::MissingIndexError);
}

TEST_F(Layout, PathsFollowTheAttributeRules) {
    AppLayout layout(*screen, "row", 300, 120, 10, 20);
    // Snapshot for the comparison after the refused calls, which must leave no half-made entry
    // behind.
    const auto before = layout.attributes();
    EXPECT_THROW(layout.set_property("a/b/c", 1), tavlo::WrongNumberOfValuesError);
    EXPECT_THROW(layout.get_property("a/b/c"), tavlo::WrongNumberOfValuesError);
    // A missing record and a value that is no record fail differently: image is not an attribute
    // here, whereas width exists but holds a number.
    EXPECT_THROW(layout.set_property("image/imageName", "x"), tavlo::MissingAttributeError);
    EXPECT_THROW(layout.set_property("width/x", 1), tavlo::TypeError);
    EXPECT_EQ(layout.attributes(), before);

    layout.set_property("style", Value::object());
    layout.set_property("style/weight", 3);
    EXPECT_EQ(layout.get_property("style/weight"), Value(3));
    EXPECT_THROW(layout.get_property("style/none"), tavlo::MissingKeyError);
}

TEST_F(Layout, IdAndColourExistOnlyOnceStored) {
    AppLayout layout(*screen, "row", 300, 120, 10, 20);
    EXPECT_THROW(layout.get_property("id"), tavlo::MissingAttributeError);
    EXPECT_THROW(layout.get_property("back_color"), tavlo::MissingAttributeError);
    layout.set_property("id", 7);
    EXPECT_EQ(layout.get_property("id"), Value(7));
    layout.set_property("back_color", "#000000");
    EXPECT_EQ(ask(layout.path(), "cget", "-bg"), "#000000");
    EXPECT_EQ(layout.get_property("back_color"), Value("#000000"));
}

TEST_F(Layout, ARefusedColourStaysRecorded) {
    AppLayout layout(*screen, "row", 300, 120, 10, 20);
    // The colour is stored before Tk rejects it, and the failure does not take it out.
    EXPECT_THROW(layout.set_property("back_color", "nocolour"), tavlo::ToolkitError);
    EXPECT_EQ(layout.get_property("back_color"), Value("nocolour"));
}
