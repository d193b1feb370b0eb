/*
 * Checks how a chart canvas puts a figure on the screen: construction makes a window of the
 * figure's size, and draw renders the figure into a photo shown by a single canvas item. The
 * figure is changed between draws and the new content is expected, so the canvas works from the
 * caller's figure, which is declared first in each test and outlives it. Later draws reuse the
 * photo, replace it if Tcl code took it away, and do nothing harmful once the window is gone.
 */
#include "support/chart_pixels.h"
#include "support/tk_fixture.h"

#include "tavlo/chart/canvas.h"

namespace chart = tavlo::chart;
namespace tk = tavlo::tk;
using tavlo::testing::first_colour;

class ChartCanvas : public tavlo::testing::ScreenTest {
protected:
    // The colour of a photo pixel, as Tk reads it.
    chart::Rgb photo_pixel(const std::string& photo, int x, int y) {
        // Tk returns the pixel as a list of red, green and blue, each from 0 to 255, so the
        // narrowing casts lose nothing.
        const auto rgb = tk().call(photo, "get", x, y).elements(tk().interp());
        return {static_cast<std::uint8_t>(rgb.at(0).to_int(tk().interp())),
                static_cast<std::uint8_t>(rgb.at(1).to_int(tk().interp())),
                static_cast<std::uint8_t>(rgb.at(2).to_int(tk().interp()))};
    }
};

TEST_F(ChartCanvas, AWindowOfTheFigureSizeInTheParentShowingOnePhotoOnceDrawn) {
    chart::Figure fig(6.4, 4.8, 100);
    fig.axes().bar({0, 1}, {3, 5});
    chart::Canvas canvas(fig, *screen);
    EXPECT_EQ(ask("winfo", "parent", canvas.path()), screen->path());
    EXPECT_EQ(ask("winfo", "class", canvas.path()), "Canvas");
    // 6.4 inches at 100 dots per inch make 640 pixels, and 4.8 make 480.
    EXPECT_EQ(ask("winfo", "reqwidth", canvas.path()), "640");
    EXPECT_EQ(ask("winfo", "reqheight", canvas.path()), "480");
    EXPECT_FALSE(canvas.photo());

    canvas.draw();
    const auto items = ask(canvas.path(), "find", "all");
    // Tk separates item ids with spaces, so a single id contains none and can be used directly as
    // the item below.
    EXPECT_EQ(items.find(' '), std::string::npos) << items;  // one item
    const std::string photo = ask(canvas.path(), "itemcget", items, "-image");
    EXPECT_EQ(photo, canvas.photo().name());
    EXPECT_EQ(ask("image", "width", photo), "640");
    EXPECT_EQ(ask("image", "height", photo), "480");
    EXPECT_EQ(ask(canvas.path(), "coords", items), "0.0 0.0");

    // The photo holds the rendered pixels.
    const auto px = tavlo::testing::pixels_of(fig);
    for (auto [x, y] : {std::pair{0, 0}, {200, 300}, {450, 100}, {80, 400}})
        EXPECT_EQ(photo_pixel(photo, x, y), px.at(x, y)) << x << "," << y;
    // This point lies inside the taller bar, so two equally blank images could not pass.
    EXPECT_EQ(photo_pixel(photo, 450, 300), first_colour);
}

TEST_F(ChartCanvas, DrawingAgainShowsTheNewPixelsInThePhotoShownAndMakesNoOther) {
    chart::Figure fig(2, 2, 100);
    chart::Canvas canvas(fig, *screen);
    canvas.draw();
    const std::string shown = canvas.photo().name();
    // The number of images is taken after the first draw, so a photo leaked by the second would
    // show as a higher count.
    const auto photos = tk().call("image", "names").elements(tk().interp()).size();
    fig.axes().bar({0, 1}, {3, 5});
    canvas.draw();
    EXPECT_EQ(canvas.photo().name(), shown);
    EXPECT_EQ(ask(canvas.path(), "itemcget", ask(canvas.path(), "find", "all"), "-image"), shown);
    EXPECT_EQ(tk().call("image", "names").elements(tk().interp()).size(), photos);
    const auto px = tavlo::testing::pixels_of(fig);
    for (auto [x, y] : {std::pair{0, 0}, {60, 150}, {140, 100}, {100, 190}})
        EXPECT_EQ(photo_pixel(shown, x, y), px.at(x, y)) << x << "," << y;
    EXPECT_EQ(photo_pixel(shown, 140, 150), first_colour);
}

TEST_F(ChartCanvas, APhotoTakenAwayFromTclIsReplacedAtTheNextDraw) {
    chart::Figure fig(2, 2, 100);
    chart::Canvas canvas(fig, *screen);
    canvas.draw();
    const std::string item = ask(canvas.path(), "find", "all");
    // The first pass deletes the image itself; the second leaves it alive but detaches it from the
    // item. The item id was read once, so the same item must show a photo again after both.
    for (bool deleted : {true, false}) {
        if (deleted)
            tk().call("image", "delete", canvas.photo().name());
        else
            tk().call(canvas.path(), "itemconfigure", item, "-image", "");
        fig.axes().plot({1, 2});
        canvas.draw();
        const std::string shown = ask(canvas.path(), "itemcget", item, "-image");
        EXPECT_EQ(shown, canvas.photo().name()) << deleted;
        EXPECT_EQ(ask("image", "width", shown), "200") << deleted;
    }
}

TEST_F(ChartCanvas, OnceTheWindowIsGoneDrawingRendersNothing) {
    chart::Figure fig(2, 2, 100);
    chart::Canvas canvas(fig, *screen);
    canvas.draw();
    tk().call("destroy", canvas.path());
    EXPECT_FALSE(canvas.exists());
    fig.axes().plot({1, 2});
    // Drawing must neither raise an error nor bring the destroyed window back.
    EXPECT_NO_THROW(canvas.draw());
    EXPECT_EQ(ask("winfo", "exists", canvas.path()), "0");
}
