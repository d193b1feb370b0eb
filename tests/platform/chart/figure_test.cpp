#include "support/chart_pixels.h"

#include "tavlo/chart/figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace tavlo;
using chart::Figure;
using tavlo::testing::first_colour;
using tavlo::testing::pixels_of;
using tavlo::testing::second_colour;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

TEST(FigureSize, InchesAtTheResolutionGiveThePixels) {
    Figure f(6.4, 4.8, 100);
    EXPECT_EQ(f.width(), 640);
    EXPECT_EQ(f.height(), 480);
    EXPECT_DOUBLE_EQ(f.width_inches(), 6.4);
    EXPECT_DOUBLE_EQ(f.dpi(), 100);
    const auto px = f.render();
    EXPECT_EQ(px.size(), 640u * 480 * 4);

    Figure tiny(0.01, 0.01, 100);
    EXPECT_EQ(tiny.render().size(), 4u);
}

TEST(FigureSize, SizesBelowOnePixelOrBeyondWhatAWindowCarriesAreRefused) {
    for (double w : std::vector<double>{0.0, -1.0, 0.004, not_a_number, inf, -inf, 327.68, 1e300}) {
        EXPECT_THROW(Figure(w, 1, 100), ValueError) << w;
        EXPECT_THROW(Figure(1, w, 100), ValueError) << w;
    }
}

TEST(Axes, NonFiniteValuesAreRefusedAndAddNothing) {
    const std::vector<std::pair<const char*, std::function<void(chart::Axes&)>>> calls = {
        {"plot", [](chart::Axes& a) { a.plot({1.0, not_a_number}); }},
        {"bar", [](chart::Axes& a) { a.bar({0, 1}, {1, inf}); }},
        {"bar x", [](chart::Axes& a) { a.bar({not_a_number}, {1}); }},
        {"pie", [](chart::Axes& a) { a.pie({1, inf}); }},
        {"scatter", [](chart::Axes& a) { a.scatter({1}, {-inf}); }},
        {"hist", [](chart::Axes& a) { a.hist({1, not_a_number}); }},
        {"bar lengths", [](chart::Axes& a) { a.bar({0, 1}, {1}); }},
        {"scatter lengths", [](chart::Axes& a) { a.scatter({0}, {1, 2}); }},
        {"no bins", [](chart::Axes& a) { a.hist({1}, 0); }},
    };
    for (const auto& [name, call] : calls) {
        Figure f(2, 2, 100);
        EXPECT_THROW(call(f.axes()), ValueError) << name;
        EXPECT_TRUE(f.axes().artists().empty()) << name;
    }
}

TEST(Pie, WedgesAreLabelledWithTheirShareOfTheTotal) {
    const std::vector<std::pair<std::vector<double>, std::vector<std::string>>> cases = {
        {{1, 3}, {"25.0%", "75.0%"}},
        {{1, 1, 1}, {"33.3%", "33.3%", "33.3%"}},
        {{0.2, 0.3}, {"40.0%", "60.0%"}},
        {{5, 0}, {"100.0%", "0.0%"}},
        {{1, 999}, {"0.1%", "99.9%"}},
    };
    for (const auto& [values, labels] : cases) {
        Figure f(3, 3, 100);
        f.axes().pie(values);
        const auto& pie = std::get<chart::Pie>(f.axes().artists().at(0));
        EXPECT_EQ(pie.labels, labels);
        EXPECT_NO_THROW(f.render());  // an empty wedge is labelled but not filled
    }
}

TEST(Pie, NegativeValuesAndTotalsOfZeroAreRefused) {
    for (const std::vector<double>& values : std::vector<std::vector<double>>{{1, -1}, {0, 0}, {}, {1e308, 1e308}}) {
        Figure f(3, 3, 100);
        EXPECT_THROW(f.axes().pie(values), ValueError);
        EXPECT_TRUE(f.axes().artists().empty());
    }
}

TEST(Histogram, TenEqualBinsFromTheSmallestToTheLargestValue) {
    Figure f(3, 3, 100);
    f.axes().hist({0, 1, 1, 9.5, 10});
    const auto& h = std::get<chart::Histogram>(f.axes().artists().at(0));
    ASSERT_EQ(h.edges.size(), 11u);
    EXPECT_DOUBLE_EQ(h.edges.front(), 0);
    EXPECT_DOUBLE_EQ(h.edges[1], 1);
    EXPECT_DOUBLE_EQ(h.edges.back(), 10);
    // 1 opens the second bin; the largest value closes the last one.
    EXPECT_EQ(h.counts, (std::vector<double>{1, 2, 0, 0, 0, 0, 0, 0, 0, 2}));
}

TEST(Histogram, EqualValuesAndNoValuesPlotWithoutError) {
    Figure f(3, 3, 100);
    f.axes().hist({4, 4, 4});
    f.axes().hist({});
    const auto& equal = std::get<chart::Histogram>(f.axes().artists().at(0));
    EXPECT_DOUBLE_EQ(equal.edges.front(), 3.5);
    EXPECT_DOUBLE_EQ(equal.edges.back(), 4.5);
    EXPECT_EQ(equal.counts[5], 3);
    const auto& empty = std::get<chart::Histogram>(f.axes().artists().at(1));
    EXPECT_DOUBLE_EQ(empty.edges.front(), 0);
    EXPECT_DOUBLE_EQ(empty.edges.back(), 1);
    EXPECT_EQ(empty.counts, std::vector<double>(10, 0));
    EXPECT_NO_THROW(f.render());
}

TEST(Render, AWhiteOpaqueBackgroundAroundTheAxes) {
    Figure f(3.2, 2.4, 100);
    const auto px = pixels_of(f);
    for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}, {160, 120}}) {
        EXPECT_EQ(px.at(x, y), (chart::Rgb{255, 255, 255})) << x << "," << y;
        EXPECT_EQ(px.rgba[(y * 320 + x) * 4 + 3], 255);
    }
}

// Two bars of heights 3 and 5 at 0 and 1: two runs of the first colour, side by side, of
// one width, standing on one base, their heights in the ratio of the data.
TEST(Render, BarsStandWhereTheDataPutThem) {
    Figure f(6.4, 4.8, 100);
    f.axes().bar({0, 1}, {3, 5});
    const auto px = pixels_of(f);
    const auto runs = px.column_runs(first_colour);
    ASSERT_EQ(runs.size(), 2u);
    const int w0 = runs[0].second - runs[0].first, w1 = runs[1].second - runs[1].first;
    EXPECT_NEAR(w0, w1, 1);
    EXPECT_GT(w0, 100);  // 0.8 of a unit, of a plot box some 500 pixels wide for 2.2 units
    const auto [top0, base0] = px.rows_in_column((runs[0].first + runs[0].second) / 2, first_colour);
    const auto [top1, base1] = px.rows_in_column((runs[1].first + runs[1].second) / 2, first_colour);
    EXPECT_NEAR(base0, base1, 1);
    EXPECT_NEAR(static_cast<double>(base0 - top0) / (base1 - top1), 3.0 / 5.0, 0.01);
    // The taller bar reaches the top margin of the axes: 5% of the range above it.
    EXPECT_LT(top1, 80);
}

TEST(Render, APieIsRoundAndItsWedgesRunCounterclockwiseFromThreeOClock) {
    Figure f(4, 4, 100);
    f.axes().pie({1, 3});
    const auto px = pixels_of(f);
    const auto runs = px.column_runs(second_colour);
    ASSERT_FALSE(runs.empty());
    // The first quarter, up and to the right of the centre, in the first colour; the rest
    // in the second.
    const auto first = px.column_runs(first_colour);
    ASSERT_EQ(first.size(), 1u);
    const int cx = first[0].first;  // the first wedge starts at the centre's column
    const auto [top, bottom] = px.rows_in_column(cx - 2, second_colour);
    const int cy = (top + bottom) / 2;
    const int r = (bottom - top) / 2;
    EXPECT_NEAR(first[0].second - cx, r, 2);  // as wide as it is tall
    EXPECT_TRUE(px.is(cx + r / 2, cy - r / 4, first_colour));
    EXPECT_TRUE(px.is(cx - r / 2, cy + r / 2, second_colour));
    EXPECT_TRUE(px.is(cx + r / 2, cy + r / 4, second_colour));
    // No axes frame: the corners of the plot box stay white.
    EXPECT_EQ(px.at(cx - r - 10, cy - r - 10), (chart::Rgb{255, 255, 255}));
}

TEST(Render, ScatterPointsSitAtTheirCoordinates) {
    Figure f(4, 4, 100);
    f.axes().scatter({1, 3}, {2, 4});
    const auto px = pixels_of(f);
    const auto runs = px.column_runs(first_colour);
    ASSERT_EQ(runs.size(), 2u);
    const auto [top0, bottom0] = px.rows_in_column((runs[0].first + runs[0].second) / 2, first_colour);
    const auto [top1, bottom1] = px.rows_in_column((runs[1].first + runs[1].second) / 2, first_colour);
    EXPECT_GT(top0, bottom1);  // (1, 2) below and left of (3, 4)
    EXPECT_LT(runs[0].second - runs[0].first, 12);  // markers, not bars
    EXPECT_LT(bottom0 - top0, 12);
}

TEST(Render, ASecondPlotDrawsOverTheFirstInTheNextColour) {
    Figure f(4, 3, 100);
    f.axes().plot({1, 2, 3});
    f.axes().plot({3, 2, 1});
    const auto& artists = f.axes().artists();
    ASSERT_EQ(artists.size(), 2u);
    EXPECT_EQ(std::get<chart::Line>(artists[0]).color, first_colour);
    EXPECT_EQ(std::get<chart::Line>(artists[1]).color, second_colour);
    const auto px = pixels_of(f);
    EXPECT_GT(px.count(first_colour), 100u);
    EXPECT_GT(px.count(second_colour), 100u);
}

TEST(Render, DegenerateDataDrawWithoutError) {
    const std::vector<std::pair<const char*, std::function<void(chart::Axes&)>>> calls = {
        {"nothing", [](chart::Axes&) {}},
        {"empty line", [](chart::Axes& a) { a.plot({}); }},
        {"one point", [](chart::Axes& a) { a.plot({7}); }},
        {"flat line", [](chart::Axes& a) { a.plot({2, 2, 2}); }},
        {"zero line", [](chart::Axes& a) { a.plot({0, 0}); }},
        {"no bars", [](chart::Axes& a) { a.bar({}, {}); }},
        {"negative bars", [](chart::Axes& a) { a.bar({0, 1}, {-3, -1}); }},
        {"one scatter point", [](chart::Axes& a) { a.scatter({1}, {1}); }},
        {"huge values", [](chart::Axes& a) { a.plot({1e300, -1e300}); }},
    };
    for (const auto& [name, call] : calls)
        for (double side : {0.01, 0.5, 6.4}) {
            Figure f(side, side, 100);
            call(f.axes());
            EXPECT_NO_THROW(f.render()) << name << " at " << side;
        }
}

TEST(Render, DataSpanningMoreThanADoubleAreAValueError) {
    Figure f(2, 2, 100);
    f.axes().plot({1.7e308, -1.7e308});
    EXPECT_THROW(f.render(), ValueError);
    EXPECT_NO_THROW(Figure(2, 2, 100).render());  // the next render starts clean
}

TEST(Render, TitlesShowAboveTheAxesWhateverTheirText) {
    Figure plain(4, 3, 100);
    const auto without = pixels_of(plain);
    for (const std::string& title : std::vector<std::string>{"Sales", "#d #u #[0x41] #(229) #", "\xff\xfe broken", std::string(500, 'x')}) {
        Figure f(4, 3, 100);
        f.suptitle(title);
        const auto with = pixels_of(f);
        std::size_t changed = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 400; ++x) changed += !(with.at(x, y) == without.at(x, y));
        EXPECT_GT(changed, 20u) << title;
    }
}
