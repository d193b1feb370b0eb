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
    EXPECT_EQ(ask("winfo", "reqwidth", canvas.path()), "640");
    EXPECT_EQ(ask("winfo", "reqheight", canvas.path()), "480");
    EXPECT_FALSE(canvas.photo());

    canvas.draw();
    const auto items = ask(canvas.path(), "find", "all");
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
    EXPECT_EQ(photo_pixel(photo, 450, 300), first_colour);
}

TEST_F(ChartCanvas, DrawingAgainShowsANewPhotoAndLetsTheOldOneGo) {
    chart::Figure fig(2, 2, 100);
    chart::Canvas canvas(fig, *screen);
    canvas.draw();
    const std::string old = canvas.photo().name();
    fig.axes().plot({1, 2});
    canvas.draw();
    EXPECT_NE(canvas.photo().name(), old);
    EXPECT_EQ(ask("lsearch", "-exact", tk().call("image", "names"), old), "-1");
}

TEST_F(ChartCanvas, OnceTheWindowIsGoneDrawingRendersNothing) {
    chart::Figure fig(2, 2, 100);
    chart::Canvas canvas(fig, *screen);
    canvas.draw();
    tk().call("destroy", canvas.path());
    EXPECT_FALSE(canvas.exists());
    fig.axes().plot({1, 2});
    EXPECT_NO_THROW(canvas.draw());
    EXPECT_EQ(ask("winfo", "exists", canvas.path()), "0");
}
