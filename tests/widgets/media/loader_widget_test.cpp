// The loader widget: construction, placement and restacking of its canvas.
#include "loader_fixture.h"

#include "tavlo/errors.h"
#include "tavlo/zorder.h"

using tavlo::AppLoader;
using tavlo::Value;
namespace tk = tavlo::tk;

namespace {

// Builds whole loader widgets inside a coloured 400 x 300 frame, so that parent, background and
// stacking can be read against a known container. The constructor creates the canvas, draws the
// first frame and puts the canvas in place, so a widget from make is already running. The stacking
// tests register a numbered sibling, call place or set_zindex, and compare the order of the
// frame's children. The failure tests check that no timer outlives the exception.
class LoaderWidget : public tavlo::testing::LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        ask("frame", ".box", "-bg", "#102030");
        ask("place", ".box", "-x", 0, "-y", 0, "-width", 400, "-height", 300);
        box = std::make_unique<tk::Window>(screen->session_ptr(), ".box");
    }
    std::unique_ptr<AppLoader> make(const Value& style, Value z = 1, Value x = 20, Value y = 30,
                                    Value rowCol = nullptr) {
        return std::make_unique<AppLoader>(*box, "busy", "spinner.gif", "loader", x, y, 100, 100, style, z,
                                           rowCol);
    }
    // Tk lists children from the lowest to the topmost, so the list is reversed to read from the
    // top down.
    std::vector<std::string> top_to_bottom() {
        auto lowest_first = words(tk().call("winfo", "children", ".box"));
        return {lowest_first.rbegin(), lowest_first.rend()};
    }
    std::unique_ptr<tk::Window> box;
};

TEST_F(LoaderWidget, AConstructedLoaderIsPlacedAnimatingAndBlendsIntoItsContainer) {
    auto busy = make("DualRing");
    const auto& canvas = *busy->loader;
    EXPECT_EQ(ask("winfo", "parent", canvas.path()), ".box");
    EXPECT_EQ(info("place", canvas.path(), "-x"), "20");
    EXPECT_EQ(info("place", canvas.path(), "-y"), "30");
    EXPECT_EQ(info("place", canvas.path(), "-width"), "100");
    EXPECT_EQ(info("place", canvas.path(), "-height"), "100");
    EXPECT_EQ(ask(canvas.path(), "cget", "-bg"), "#102030");
    EXPECT_EQ(ask(canvas.path(), "cget", "-highlightthickness"), "0");
    EXPECT_EQ(items(canvas).size(), 2u);
    // The constructor has drawn one frame, hence 5; reaching 15 below takes two more from the
    // timer.
    EXPECT_EQ(canvas.angle, 5);
    EXPECT_EQ(canvas.delay, 100);
    ASSERT_TRUE(run_until([&] { return canvas.angle >= 15; }));
    EXPECT_EQ(busy->zIndex, 1);
    EXPECT_EQ(busy->frame.path(), ".box");
}

TEST_F(LoaderWidget, AGridCellGridsTheCanvas) {
    // A position is passed as well, but once a cell is given the canvas is managed by grid.
    auto busy = make("Facebook", 1, 20, 30, Value::array({1, 4}));
    EXPECT_EQ(manager(busy->loader->path()), "grid");
    EXPECT_EQ(info("grid", busy->loader->path(), "-column"), "1");
    EXPECT_EQ(info("grid", busy->loader->path(), "-row"), "4");
    EXPECT_EQ(busy->loader->rowCol, Value::array({1, 4}));
}

TEST_F(LoaderWidget, AnUnknownStyleMakesNothing) {
    try {
        make("circle");
        FAIL() << "made";
    } catch (const tavlo::ValueError& e) {
        EXPECT_STREQ(e.what(), "Unknown loader type: circle");
    }
    EXPECT_EQ(ask("winfo", "children", ".box"), "");
    EXPECT_TRUE(pending_timers().empty());
}

TEST_F(LoaderWidget, AContainerWithoutABackgroundFailsAndLeavesNoFrameRunning) {
    // A ttk frame has no -bg option, so asking it for a colour to blend into fails inside Tk and
    // the constructor throws.
    ask("ttk::frame", ".themed");
    tk::Window themed(screen->session_ptr(), ".themed");
    EXPECT_THROW(AppLoader(themed, "x", "", "", 0, 0, 50, 50, "Ring", 1), tavlo::ToolkitError);
    EXPECT_TRUE(pending_timers().empty());
}

TEST_F(LoaderWidget, PlaceMovesTheCanvasWithExactlyTheOptionsAndRestacks) {
    auto other = make("Ring", 9);
    tavlo::zorder::Registration numbered(tk(), ".box.numbered", [] { return std::optional<Value>(5); });
    ask("frame", ".box.numbered");
    ask("place", ".box.numbered", "-x", 0, "-y", 0, "-width", 10, "-height", 10);
    auto busy = make("Circle", 2);
    screen->update();
    busy->place({{"x", 40}, {"y", 200}});
    EXPECT_EQ(info("place", busy->loader->path(), "-x"), "40");
    EXPECT_EQ(info("place", busy->loader->path(), "-y"), "200");
    EXPECT_EQ(info("place", busy->loader->path(), "-width"), "100");  // untouched options stay
    // The numbered frame (5 > 2) goes just below the canvas; the other loader's canvas
    // carries no number (whatever its widget's) and keeps its place from the first pass.
    EXPECT_EQ(top_to_bottom(),
              (std::vector<std::string>{other->loader->path(), busy->loader->path(), ".box.numbered"}));
    // With 9 against the frame's 5 the order could change, but only the absence of an exception is
    // checked here.
    busy->zIndex = 9;
    EXPECT_NO_THROW(busy->place({{"y", 250}}));
    // The unknown option is refused by Tk itself, so it arrives as ToolkitError.
    EXPECT_THROW(busy->place({{"colour", "red"}}), tavlo::ToolkitError);
}

TEST_F(LoaderWidget, TheNumberedSiblingEndsJustBelowTheCallingLoader) {
    auto top = make("Ring", 1, 0, 0);
    auto self = make("Ring", 2, 0, 100);
    tavlo::zorder::Registration numbered(tk(), ".box.numbered", [] { return std::optional<Value>(5); });
    ask("frame", ".box.numbered");
    ask("place", ".box.numbered", "-x", 0, "-y", 50, "-width", 10, "-height", 10);
    screen->update();
    self->set_zindex();
    // The first pass puts the smaller y on top: top at 0, the frame at 50, self at 100. As 5 is
    // greater than 2, the frame is then lowered to just below self, which gives top, self, frame.
    EXPECT_EQ(top_to_bottom(),
              (std::vector<std::string>{top->loader->path(), self->loader->path(), ".box.numbered"}));
}

}  // namespace
