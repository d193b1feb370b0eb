#include "support/chart_pixels.h"

#include "tavlo/chart/figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <tuple>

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

// Pixels of 2^31 bytes or more overflow the int offsets of the layers below.
TEST(FigureSize, PagesOfMorePixelsThanAnIntCanIndexAreRefused) {
    EXPECT_THROW(Figure(327.67, 327.67, 100), ValueError);
    EXPECT_THROW(Figure(327.67, 163.85, 100), ValueError);
    const Figure widest(327.67, 163.83, 100);  // 32767 x 16383 x 4 bytes, just below
    EXPECT_EQ(widest.width(), 32767);
    const Figure one_row(327.67, 0.01, 100);
    EXPECT_EQ(one_row.render().size(), 32767u * 4);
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

// Counts per bin, recounted from the stored edges: edges[i] <= v < edges[i + 1], the last
// bin closed on the right.
std::vector<double> counted_against_edges(const std::vector<double>& values, const std::vector<double>& edges) {
    std::vector<double> counts(edges.size() - 1, 0);
    for (double v : values)
        for (std::size_t i = 0; i + 1 < edges.size(); ++i)
            if (edges[i] <= v && (v < edges[i + 1] || (i + 2 == edges.size() && v == edges[i + 1]))) {
                counts[i] += 1;
                break;
            }
    return counts;
}

TEST(Histogram, AValueOnAnInnerEdgeCountsInTheBinToItsRight) {
    const std::vector<std::pair<std::vector<double>, std::vector<double>>> cases = {
        {{-1, -0.9, 0}, {1, 1, 0, 0, 0, 0, 0, 0, 0, 1}},
        {{-1, -0.8, -0.6}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 1}},
        {{0, 0.3, 0.7, 1}, {1, 0, 0, 1, 0, 0, 0, 1, 0, 1}},
    };
    for (const auto& [values, counts] : cases) {
        Figure f(3, 3, 100);
        f.axes().hist(values);
        const auto& h = std::get<chart::Histogram>(f.axes().artists().at(0));
        EXPECT_EQ(h.counts, counts) << values[1];
        EXPECT_EQ(h.counts, counted_against_edges(values, h.edges)) << values[1];
    }
}

TEST(Histogram, DataOnEveryEdgeAndOnDecimalStepsFallInsideTheirBins) {
    const std::vector<std::pair<double, double>> ranges = {{0, 1}, {-1, 0}, {-1, -0.6}, {0.1, 0.7}, {-3.3, 7.7},
                                                           {1e-9, 3e-9}, {100, 100.3}, {-1e6, 1e6}};
    for (const auto& [lo, hi] : ranges) {
        for (int bins : {1, 3, 10, 7}) {
            // Every stored edge as a value: one in each bin, the last bin also holding the largest.
            Figure f(3, 3, 100);
            f.axes().hist({lo, hi}, bins);
            const auto edges = std::get<chart::Histogram>(f.axes().artists().at(0)).edges;
            f.axes().hist(edges, bins);
            const auto& on_edges = std::get<chart::Histogram>(f.axes().artists().at(1));
            EXPECT_EQ(on_edges.edges, edges) << lo << " " << hi << " " << bins;
            std::vector<double> one_each(bins, 1);
            one_each.back() = 2;
            EXPECT_EQ(on_edges.counts, one_each) << lo << " " << hi << " " << bins;

            // Decimal steps from lo to hi, written both ways they are usually computed.
            std::vector<double> stepped, multiplied;
            for (int k = 0; k <= 20; ++k) {
                stepped.push_back(lo + (hi - lo) * k / 20);
                multiplied.push_back(lo + k * ((hi - lo) / 20));
            }
            multiplied.back() = hi;
            for (const auto& values : {stepped, multiplied}) {
                f.axes().hist(values, bins);
                const auto& h = std::get<chart::Histogram>(f.axes().artists().back());
                EXPECT_EQ(h.counts, counted_against_edges(values, h.edges)) << lo << " " << hi << " " << bins;
            }
        }
    }
}

// The span times the number of the bin would overflow where the bins are many (wider spans
// are refused as too large to draw): the edges still run evenly from the smallest value to
// the largest.
TEST(Histogram, EdgesOfAWideSpanInManyBinsDoNotOverflow) {
    const int bins = 200000;
    Figure f(3, 3, 100);
    f.axes().hist({-1e303, 0, 1e303}, bins);
    const auto& h = std::get<chart::Histogram>(f.axes().artists().at(0));
    ASSERT_EQ(h.edges.size(), bins + 1u);
    EXPECT_EQ(h.edges.front(), -1e303);
    EXPECT_EQ(h.edges[bins / 2], 0);
    EXPECT_EQ(h.edges.back(), 1e303);
    EXPECT_DOUBLE_EQ(h.edges[bins / 4], -0.5e303);
    EXPECT_DOUBLE_EQ(h.edges[3 * bins / 4], 0.5e303);
    EXPECT_TRUE(std::is_sorted(h.edges.begin(), h.edges.end()));
    std::vector<double> counts(bins, 0);
    counts.front() = counts[bins / 2] = counts.back() = 1;
    EXPECT_EQ(h.counts, counts);
}

TEST(Histogram, NoValueOfARandomTableLiesOutsideItsBinsEdges) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> size(1, 60), bins(1, 25), scale(-6, 6);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int set = 0; set < 3000; ++set) {
        // Half of the sets on decimal steps, where values often meet the edges.
        const double step = std::pow(10.0, scale(random));
        std::vector<double> values(size(random));
        for (double& v : values) v = set % 2 ? unit(random) * 100 * step : std::round(unit(random) * 50) * step / 10;
        Figure f(3, 3, 100);
        const int n = bins(random);
        f.axes().hist(values, n);
        const auto& h = std::get<chart::Histogram>(f.axes().artists().at(0));
        ASSERT_EQ(h.counts.size(), static_cast<std::size_t>(n));
        ASSERT_TRUE(std::is_sorted(h.edges.begin(), h.edges.end())) << set;
        ASSERT_EQ(h.counts, counted_against_edges(values, h.edges)) << "set " << set;
    }
}

// A refused call keeps nothing and takes no colour, and the axes draw as before it.
TEST(Axes, DataSpanningMoreThanADoubleOrBeyondWhatThePlotMapsAreRefusedByEveryKindAndKeepNothing) {
    const std::vector<std::pair<const char*, std::function<void(chart::Axes&)>>> calls = {
        {"plot", [](chart::Axes& a) { a.plot({1e308, -1e308}); }},
        {"plot after plot", [](chart::Axes& a) { a.plot({-1.7e308}); }},
        {"bar", [](chart::Axes& a) { a.bar({0, 1}, {1e308, -1e308}); }},
        {"bar positions", [](chart::Axes& a) { a.bar({1e308, -1e308}, {1, 1}); }},
        {"scatter x", [](chart::Axes& a) { a.scatter({1e308, -1e308}, {0, 0}); }},
        {"scatter y", [](chart::Axes& a) { a.scatter({0, 0}, {-1e308, 1e308}); }},
        {"hist", [](chart::Axes& a) { a.hist({1e308, -1e308}); }},
        {"one point far below the line", [](chart::Axes& a) { a.scatter({0}, {-1e308}); }},
        // Within what a double spans, beyond what PLplot maps to the page.
        {"plot of 1e305", [](chart::Axes& a) { a.plot({1e305, 2e305}); }},
        {"bar of 1e304", [](chart::Axes& a) { a.bar({0}, {1e304}); }},
        {"hist of 8e307", [](chart::Axes& a) { a.hist({-8e307, 0, 8e307}); }},
        {"scatter at 1e306", [](chart::Axes& a) { a.scatter({1e306}, {0}); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        Figure f(4, 3, 100);
        f.axes().plot({1e303, 0.9e303});
        const auto before = pixels_of(f);
        EXPECT_THROW(call(f.axes()), ValueError) << name;
        ASSERT_EQ(f.axes().artists().size(), 1u) << name;
        EXPECT_EQ(pixels_of(f).rgba, before.rgba) << name;
        f.axes().plot({1, 1});  // still the second colour of the cycle
        EXPECT_EQ(std::get<chart::Line>(f.axes().artists().at(1)).color, second_colour) << name;
    }
    Figure pie(3, 3, 100);
    EXPECT_THROW(pie.axes().pie({1e308, 1e308}), ValueError);
    pie.axes().pie({1, 1});
    EXPECT_EQ(std::get<chart::Pie>(pie.axes().artists().at(0)).colors.at(0), first_colour);
}

// Data as large as a double holds: what the axes keep, they draw, at every size, or they
// refuse it; no chart comes out blank.
TEST(Render, HugeDataAreDrawnOrRefusedNeverLeftBlank) {
    const std::vector<std::pair<const char*, std::function<void(chart::Axes&, double)>>> kinds = {
        {"line from 0", [](chart::Axes& a, double v) { a.plot({0, v}); }},
        {"line far from 0", [](chart::Axes& a, double v) { a.plot({v, 0.5 * v}); }},
        {"bars", [](chart::Axes& a, double v) { a.bar({0, 1}, {v, 0.5 * v}); }},
        {"histogram", [](chart::Axes& a, double v) { a.hist({-v, 0, v}); }},
        {"scatter", [](chart::Axes& a, double v) { a.scatter({v, 0.5 * v}, {-v, 0}); }},
    };
    const std::vector<std::pair<double, double>> sizes = {{6.4, 4.8}, {2, 2}, {4.2, 2.4}, {40, 3}};
    for (const auto& [name, draw] : kinds)
        for (double v : {1e300, 1e302, 1e303, 1.2e303, 2e303, 5e303, 8e303, 1e304, 1e305, 1e306, 1e307, 8e307}) {
            for (const auto& [w, h] : sizes) {
                Figure f(w, h, 100);
                try {
                    draw(f.axes(), v);
                } catch (const ValueError&) {
                    EXPECT_TRUE(f.axes().artists().empty());
                    continue;
                }
                EXPECT_GT(pixels_of(f).count(first_colour), 10u) << name << " of " << v << " at " << w << " x " << h;
            }
        }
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

// A label that crosses into the next wedges stays whole: the empty wedge of [1, 0, 1, 2]
// is labelled "0.0%" straight above the centre, astride the first wedge (right) and the
// third (left), which is filled after it.
TEST(Render, PieLabelsLieAboveEveryWedge) {
    Figure f(6.4, 4.8, 100);
    f.axes().pie({1, 0, 1, 2});
    const auto px = pixels_of(f);
    const auto first = px.column_runs(first_colour);
    ASSERT_EQ(first.size(), 1u);
    const int cx = first[0].first;
    const chart::Rgb red{0xd6, 0x27, 0x28};  // the fourth colour, the lower half
    const auto [cy, bottom] = px.rows_in_column(cx + 2, red);
    ASSERT_GT(bottom - cy, 100);
    const int label_y = static_cast<int>(cy - 0.6 * (bottom - cy));
    auto dark = [&](int x0, int x1) {
        int n = 0;
        for (int y = label_y - 10; y <= label_y + 10; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto c = px.at(x, y);
                n += std::max({c.r, c.g, c.b}) < 90;
            }
        return n;
    };
    const int left = dark(cx - 30, cx), right = dark(cx, cx + 30);
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 20);
    EXPECT_GT(left, (left + right) / 3) << "the third wedge covers the label's left half";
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

// The pixel of a data point in a figure whose plot box has the usual fractions.
struct PlotBox {
    int width, height;
    double x_lo, x_hi, y_lo, y_hi;  // the axis ranges, margins included
    double x(double v) const { return (0.125 + (v - x_lo) / (x_hi - x_lo) * 0.775) * width; }
    double y(double v) const { return (1 - (0.11 + (v - y_lo) / (y_hi - y_lo) * 0.77)) * height; }
};

bool bluish(chart::Rgb c) { return c.b > c.r + 40; }

TEST(Render, ScatterMarkersAreClippedToThePlotBox) {
    // Margins of 5% of the data range are far narrower than a marker at this size.
    Figure f(0.8, 0.6, 100);
    f.axes().scatter({0, 1, 0, 1}, {0, 0, 1, 1});
    const auto px = pixels_of(f);
    const int left = static_cast<int>(0.125 * 80), right = static_cast<int>(std::ceil(0.9 * 80));
    const int top = static_cast<int>(0.12 * 60), bottom = static_cast<int>(std::ceil(0.89 * 60));
    std::size_t inside = 0;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
            const bool in_box = x >= left && x <= right && y >= top && y <= bottom;
            if (bluish(px.at(x, y))) {
                EXPECT_TRUE(in_box) << x << "," << y;
                ++inside;
            }
        }
    EXPECT_GT(inside, 4 * 10u);  // the four markers, cut at the box
}

// Markers are stamped between PLplot's calls: what was plotted after them covers them,
// what was plotted before lies under them.
TEST(Render, ScatterMarkersKeepTheirPlaceInTheDrawingOrder) {
    const PlotBox box{400, 300, -0.1, 2.1, 0.95, 1.05};
    const int cx = static_cast<int>(box.x(1)), cy = static_cast<int>(box.y(1));
    Figure line_over(4, 3, 100);
    line_over.axes().scatter({0, 1, 2}, {1, 1, 1});
    line_over.axes().plot({1, 1, 1});
    Figure marker_over(4, 3, 100);
    marker_over.axes().plot({1, 1, 1});
    marker_over.axes().scatter({0, 1, 2}, {1, 1, 1});
    for (Figure* f : {&line_over, &marker_over}) {
        const auto px = pixels_of(*f);
        // The second artist's colour on the middle point, whichever kind it is.
        const auto c = px.at(cx, cy);
        EXPECT_GT(c.r, 200) << (f == &line_over ? "line over" : "marker over");
        EXPECT_LT(c.b, 100) << (f == &line_over ? "line over" : "marker over");
    }
    // Beside the line, within the marker, the marker shows in both.
    EXPECT_EQ(pixels_of(line_over).at(cx + 2, cy - 2), first_colour);
    EXPECT_EQ(pixels_of(marker_over).at(cx + 2, cy - 2), second_colour);
}

// A line of far more points than pixels still reaches every extreme of its data: a single
// point spiking up every 2,000 shows in its column. (Fewer than 10^4 points, whose
// positions need no exponent label, which would raise the box.)
TEST(Render, ADenseLineReachesTheExtremesOfItsData) {
    const int n = 9000;
    std::vector<double> y(n);
    for (int i = 0; i < n; ++i) y[i] = i % 2000 == 1000 ? 3 : (i % 2 ? 1 : -1);
    Figure f(4, 3, 100);
    f.axes().plot(y);
    const auto px = pixels_of(f);
    const PlotBox box{400, 300, -0.05 * (n - 1), 1.05 * (n - 1), -1.2, 3.2};
    for (int i = 1000; i < n; i += 2000) {
        const int column = static_cast<int>(box.x(i));
        int top = -1;
        for (int x = column - 1; x <= column + 1; ++x)
            for (int row = 0; row < px.height; ++row)
                if (bluish(px.at(x, row))) {
                    if (top < 0 || row < top) top = row;
                    break;
                }
        EXPECT_NEAR(top, box.y(3), 2.5) << "spike at " << i;
    }
    // Between the spikes the line fills the band from -1 to 1.
    const int column = static_cast<int>(box.x(500));
    for (double v : {-0.9, 0.0, 0.9}) EXPECT_EQ(px.at(column, static_cast<int>(box.y(v))), first_colour) << v;
}

// Rows of a figure: the frame's top edge (a dark run across most of the width) and the
// title's rows above it, within the frame's columns.
struct TitleAndFrame {
    int title_first = -1, title_last = -1, frame_top = -1;
};

TitleAndFrame title_and_frame(const tavlo::testing::Pixels& px) {
    TitleAndFrame out;
    int frame_left = 0, frame_right = px.width - 1;
    for (int y = 0; y < px.height && out.frame_top < 0; ++y) {
        int run = 0, best = 0, end = 0;
        for (int x = 0; x < px.width; ++x) {
            const auto c = px.at(x, y);
            run = c.r < 160 && c.r == c.g && c.g == c.b ? run + 1 : 0;
            if (run > best) {
                best = run;
                end = x;
            }
        }
        if (best > px.width / 2) {
            out.frame_top = y;
            frame_left = end - best + 1;
            frame_right = end;
        }
    }
    for (int y = 0; y < out.frame_top; ++y)
        for (int x = frame_left + 1; x < frame_right; ++x)
            if (!(px.at(x, y) == chart::Rgb{255, 255, 255})) {
                if (out.title_first < 0) out.title_first = y;
                out.title_last = y;
                break;
            }
    return out;
}

// The smallest charts the showcase and the benchmark draw, and a short one.
TEST(Render, ATitleLiesAboveTheAxesBoxWithRoomToSpareAtSmallSizes) {
    const std::vector<std::tuple<double, double, std::string>> cases = {
        {2.16, 2.7, "Temperature"}, {4.4, 3.0, "Air temperature (C)"}, {4.0, 2.2, "Air temperature (C)"},
        {4.0, 1.6, "Air temperature (C)"}, {6.4, 4.8, "Sales"}};
    for (const auto& [w, h, title] : cases) {
        Figure f(w, h, 100);
        f.axes().plot({1, 3, 2});
        f.suptitle(title);
        const auto rows = title_and_frame(pixels_of(f));
        ASSERT_GE(rows.frame_top, 0) << w << "x" << h;
        ASSERT_GE(rows.title_first, 1) << w << "x" << h;  // drawn, and not cut at the top
        // Some glyphs reach below the baseline ("p", "("): still clear of the frame.
        EXPECT_LT(rows.title_last + 3, rows.frame_top) << w << "x" << h << " " << title;
    }
}

TEST(Render, APiesTitleLiesAboveThePie) {
    // The showcase's and the benchmark's sizes, and shorter ones, where a pie filling the
    // height would reach the title.
    for (const auto& [w, h] : std::vector<std::pair<double, double>>{{2.16, 2.7}, {4.4, 3.0}, {4.0, 1.5}, {4.0, 1.2}}) {
        Figure f(w, h, 100);
        f.axes().pie({45, 30, 15, 10});
        f.suptitle("Energy use");
        const auto px = pixels_of(f);
        int pie_top = -1, title_last = -1;
        for (int y = 0; y < px.height && pie_top < 0; ++y)
            for (int x = 0; x < px.width; ++x) {
                const auto c = px.at(x, y);
                const int spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
                if (spread > 60) {
                    pie_top = y;
                    break;
                }
                if (spread < 10 && c.r < 200) title_last = y;  // the title's dark grey text
            }
        ASSERT_GE(pie_top, 0) << w << "x" << h;
        ASSERT_GE(title_last, 0) << w << "x" << h;
        EXPECT_LT(title_last + 3, pie_top) << w << "x" << h;
    }
}

TEST(Render, TitledFiguresDrawAtAnySize) {
    for (double h : {0.01, 0.1, 0.3, 0.5}) {
        Figure f(2, h, 100);
        f.axes().plot({1, 2});
        f.suptitle("Air temperature (C)");
        EXPECT_NO_THROW(f.render()) << h;
        Figure pie(2, h, 100);
        pie.axes().pie({1, 2});
        pie.suptitle("Energy use");
        EXPECT_NO_THROW(pie.render()) << h;
    }
}

// The rows of the frame's bottom edge (the last dark run across most of the width) and the
// runs of rows below it that hold anything but white: the tick labels, then the exponent
// label "(x10^n)" when the labels have one.
struct BelowTheFrame {
    int frame_bottom = -1;
    std::vector<std::pair<int, int>> text_runs;
};

BelowTheFrame below_the_frame(const tavlo::testing::Pixels& px) {
    BelowTheFrame out;
    for (int y = 0; y < px.height; ++y) {
        int run = 0, best = 0;
        for (int x = 0; x < px.width; ++x) {
            const auto c = px.at(x, y);
            run = c.r < 160 && c.r == c.g && c.g == c.b ? run + 1 : 0;
            best = std::max(best, run);
        }
        if (best > px.width / 2) out.frame_bottom = y;
    }
    for (int y = out.frame_bottom + 1; y < px.height; ++y) {
        bool marked = false;
        for (int x = 0; x < px.width && !marked; ++x) marked = !(px.at(x, y) == chart::Rgb{255, 255, 255});
        if (!marked) continue;
        if (!out.text_runs.empty() && out.text_runs.back().second == y - 1)
            out.text_runs.back().second = y;
        else
            out.text_runs.emplace_back(y, y);
    }
    return out;
}

// Under the x axis, the exponent label sits below the tick labels. It keeps a room of its
// own, in every chart that has one, however short; a chart without one keeps its box.
TEST(Render, TheXAxisExponentLabelLiesWithinSmallCharts) {
    const std::vector<std::pair<std::string, std::function<void(chart::Axes&)>>> charts = {
        {"line of 10^5", [](chart::Axes& a) { a.plot(std::vector<double>(100001, 1.0)); }},
        {"line of 10", [](chart::Axes& a) { a.plot({1, 3, 2, 5, 4, 6, 5, 7, 6, 8}); }},
        {"x to 12000", [](chart::Axes& a) { a.scatter({0, 12000}, {1, 2}); }},
        {"x to 123456", [](chart::Axes& a) { a.scatter({0, 123456}, {1, 2}); }},
        {"x below -10^6", [](chart::Axes& a) { a.scatter({-5e6, -1e6}, {1, 2}); }},
        {"four digits and a sign", [](chart::Axes& a) { a.scatter({-1190, -1010}, {1, 2}); }},
        {"four digits either side", [](chart::Axes& a) { a.scatter({-1000, 1200}, {1, 2}); }},
        {"four digits", [](chart::Axes& a) { a.scatter({1010, 1190}, {1, 2}); }},
        {"small x", [](chart::Axes& a) { a.scatter({-0.00012, 0.00034}, {1, 2}); }},
        {"tiny x", [](chart::Axes& a) { a.scatter({1e-7, 3e-7}, {1, 2}); }},
        {"x in 0.1 to 0.3", [](chart::Axes& a) { a.scatter({0.1, 0.3}, {1, 2}); }},
        {"x in 0.1014 to 0.1094", [](chart::Axes& a) { a.scatter({0.1014, 0.1094}, {1, 2}); }},
        {"bars", [](chart::Axes& a) { a.bar({0, 1, 2}, {3, 1, 2}); }},
    };
    for (const auto& [name, draw] : charts) {
        // Drawn tall, where everything fits: whether the labels have an exponent.
        Figure tall(4.2, 6, 100);
        draw(tall.axes());
        const auto roomy = below_the_frame(pixels_of(tall));
        ASSERT_GE(roomy.text_runs.size(), 1u) << name;
        const bool exponent = roomy.text_runs.size() == 2;
        for (double h : {2.4, 2.7, 3.0, 3.3, 3.6}) {
            SCOPED_TRACE(name + " at 420 x " + std::to_string(static_cast<int>(h * 100)));
            Figure f(4.2, h, 100);
            draw(f.axes());
            const auto px = pixels_of(f);
            const auto rows = below_the_frame(px);
            ASSERT_FALSE(rows.text_runs.empty());
            if (exponent) {
                ASSERT_EQ(rows.text_runs.size(), 2u);
                // Not cut at the bottom edge, and as tall as where it had room.
                EXPECT_LT(rows.text_runs[1].second, px.height - 1);
                EXPECT_NEAR(rows.text_runs[1].second - rows.text_runs[1].first,
                            roomy.text_runs[1].second - roomy.text_runs[1].first, 1);
            } else {
                EXPECT_EQ(rows.text_runs.size(), 1u);
                EXPECT_NEAR(rows.frame_bottom, 0.89 * px.height, 1.0);
            }
        }
    }
}
