/*
 * Builds charts on a real Tk screen and checks them in three ways: the geometry Tk reports, the
 * artists kept in the axes, and the pixels of the photo on the canvas. The constructor already
 * draws once, so a further successful display_chart() of a known type adds another artist to the
 * same axes. Options texts and sizes are refused before a canvas exists, whereas data that do not
 * suit the type are refused after it is placed. To draw other data, a test changes
 * c->chart_options and calls display_chart() again.
 */
#include "widgets/media/chart_fixture.h"

#include "tavlo/AppLayout.h"
#include "tavlo/errors.h"

#include <cmath>
#include <limits>

namespace tavlo::testing {
namespace {

using ChartWidget = ChartTest;

TEST_F(ChartWidget, ABarChartIsPlacedAtItsPositionAndShowsOnePhotoOfItsSize) {
    auto c = chart();  // 640 x 480 at (10, 20)
    EXPECT_EQ(ask("winfo", "parent", c->path()), screen->path());
    EXPECT_EQ(manager(c->path()), "place");
    EXPECT_EQ(info("place", c->path(), "-x"), "10");
    EXPECT_EQ(info("place", c->path(), "-y"), "20");
    EXPECT_EQ(info("place", c->path(), "-width"), "640");
    EXPECT_EQ(info("place", c->path(), "-height"), "480");
    // The figure is measured in inches at 100 dots each: 640 / 100 = 6.4 and 480 / 100 = 4.8.
    EXPECT_DOUBLE_EQ(c->fig->width_inches(), 6.4);
    EXPECT_DOUBLE_EQ(c->fig->height_inches(), 4.8);
    EXPECT_DOUBLE_EQ(c->fig->dpi(), 100);
    EXPECT_EQ(c->ax, &c->fig->axes());
    // Tk works out sizes when it handles pending events; before that, winfo does not report the
    // placed size.
    screen->update();
    EXPECT_EQ(ask("winfo", "width", c->path()), "640");
    EXPECT_EQ(ask("winfo", "height", c->path()), "480");
    const auto px = shown(*c);
    EXPECT_EQ(px.width, 640);
    EXPECT_EQ(px.height, 480);
}

TEST_F(ChartWidget, AGridCellGridsTheCanvasWithNoSize) {
    ChartArgs a;
    // The column comes first, so this is column 2 in row 0.
    a.rowCol = Value::array({2, 0});
    auto c = chart(a);
    EXPECT_EQ(manager(c->path()), "grid");
    EXPECT_EQ(info("grid", c->path(), "-column"), "2");
    EXPECT_EQ(info("grid", c->path(), "-row"), "0");
    screen->update();
    EXPECT_EQ(ask("winfo", "width", c->path()), "640");  // the canvas asks for the figure's size
}

TEST_F(ChartWidget, TheOptionsAreReadAfterTruthValuesAreRewrittenOverTheWholeText) {
    ChartArgs a;
    // The truth words are replaced as plain text before parsing, also inside quoted labels and
    // inside longer words: "True story" becomes "true story" and "NotFalse" becomes "Notfalse".
    // Keys the chart does not know are dropped.
    a.chart_options = R"({"type": "line", "data": [1, 2], "xAxisLabel": "True story", "yAxisLabel": "NotFalse",
                          "showXAxisLabel": True, "showYAxisLabel": False, "more": "ignored"})";
    auto c = chart(a);
    EXPECT_EQ(c->chart_options.type, "line");
    EXPECT_EQ(c->chart_options.data, Value::array({1, 2}));
    EXPECT_EQ(c->chart_options.xAxisLabel, "true story");
    EXPECT_EQ(c->chart_options.yAxisLabel, "Notfalse");
    EXPECT_EQ(c->chart_options.showXAxisLabel, true);
    EXPECT_EQ(c->chart_options.showYAxisLabel, false);
    EXPECT_EQ(c->id, "c1");
    EXPECT_EQ(c->type, "chart");
    EXPECT_EQ(c->zIndex, 1);
}

// The keys are checked in a fixed order and the first one lacking is named: the third text lacks
// "data", "yAxisLabel" and "showYAxisLabel", and the error names "data". A list or a plain text
// has no keys at all, so it fails at "type".
TEST_F(ChartWidget, OptionsLackingAKeyFailNamingTheFirstMissingOneAndCreateNoWidget) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"data": [1], "xAxisLabel": "", "yAxisLabel": "", "showXAxisLabel": 1, "showYAxisLabel": 1})", "'type'"},
        {R"({"type": "bar", "data": [1], "xAxisLabel": "", "showXAxisLabel": 1, "showYAxisLabel": 1})",
         "'yAxisLabel'"},
        {R"({"type": "bar", "xAxisLabel": "", "showXAxisLabel": 1})", "'data'"},
        {R"({"type": "bar", "data": [1], "xAxisLabel": "", "yAxisLabel": "", "showXAxisLabel": 1})",
         "'showYAxisLabel'"},
        {R"([1, 2])", "'type'"},
        {R"("bar")", "'type'"},
    };
    for (const auto& [text, named] : cases) {
        ChartArgs a;
        a.chart_options = text;
        try {
            chart(a);
            ADD_FAILURE() << text;
        } catch (const MissingKeyError& e) {
            EXPECT_EQ(std::string(e.what()), "the chart options lack the key " + named) << text;
        }
        // The options are read before the canvas is made, so a failure leaves no widget on the
        // screen.
        EXPECT_TRUE(children(*screen).empty()) << text;
    }
}

TEST_F(ChartWidget, TextsThatAreNotJsonOrNestTooDeepAreValueErrorsAndCreateNoWidget) {
    // Nesting this deep must end in an ordinary ValueError and not exhaust the stack of a
    // recursive parser.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // In turn: an unclosed record, single quotes, no text at all, a comma before a closing
    // bracket, and valid JSON that nests too deep.
    for (const std::string& text : {std::string("{"), std::string("{'type': 'bar'}"), std::string(""),
                                    chart_text("bar", "[1, 2,]"), chart_text("bar", "[1]", ", \"deep\": " + deep)}) {
        ChartArgs a;
        a.chart_options = text;
        try {
            chart(a);
            ADD_FAILURE() << text.substr(0, 60);
        } catch (const ValueError& e) {
            // Only the short texts are malformed JSON. The long one breaks the depth limit, so its
            // message is not held to the wording of a parse error.
            if (text.size() < 1000) {
                EXPECT_NE(std::string(e.what()).find("parse error"), std::string::npos) << e.what();
            }
        }
        EXPECT_TRUE(children(*screen).empty());
    }
    // The one limit of every value: the options nest value::max_depth deep at most, counted
    // as value::depth counts them, the record itself included, even in a key that is ignored;
    // brackets in quoted texts are no nesting.
    ChartArgs a;
    // The options record is itself one level, which leaves max_depth - 1 for the value inside it.
    const std::size_t inside = value::max_depth - 1;
    const std::string brackets = std::string(inside, '[') + std::string(inside, ']');
    EXPECT_EQ(value::depth(Value::parse(R"({"deep": )" + brackets + "}")), value::max_depth);
    a.chart_options = chart_text("bar", "[1]", ", \"deep\": " + brackets);
    EXPECT_NO_THROW(chart(a));
    // One bracket pair more than the text accepted above, which is enough to pass the limit.
    a.chart_options = chart_text("bar", "[1]", ", \"deep\": " + std::string(inside + 1, '[') + std::string(inside + 1, ']'));
    EXPECT_THROW(chart(a), ValueError);
    // The escaped quote in the middle does not end the text, so the braces after it are still
    // quoted and must not be counted as nesting.
    a.chart_options = chart_text("bar", "[1]", ", \"text\": \"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"");
    EXPECT_NO_THROW(chart(a));
    // Options that are no text at all are a TypeError, unlike a text that cannot be parsed.
    a.chart_options = 42;
    EXPECT_THROW(chart(a), TypeError);
}

TEST_F(ChartWidget, SizesThatAreNotFiniteNumbersOfAtLeastOnePixelAreValueErrorsAndPlaceNothing) {
    // Besides values below one pixel, this covers a numeric text, null, a truth value, the numbers
    // that are not finite, and 1e9, which is finite but too large.
    const Value bad[] = {0, 0.5, -640, "640", nullptr, true, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(), 1e9};
    for (const Value& size : bad) {
        // Each bad size is tried once as the width and once as the height while the other keeps
        // its default, so both checks are exercised.
        for (bool as_width : {true, false}) {
            ChartArgs a;
            (as_width ? a.width : a.height) = size;
            EXPECT_THROW(chart(a), ValueError) << size.dump();
            EXPECT_TRUE(children(*screen).empty()) << size.dump();
        }
    }
    // The smallest size allowed; a whole number given as a double is accepted as well.
    ChartArgs one;
    one.width = 1;
    one.height = 1.0;
    EXPECT_EQ(shown(*chart(one)).width, 1);
}

TEST_F(ChartWidget, ABarChartShowsItsBarsWhereTheDataPutThem) {
    auto c = chart();  // bars 3 and 5
    const auto px = shown(*c);
    // Each run is a stretch of neighbouring columns containing the first colour, so two separate
    // bars give two runs.
    const auto runs = px.column_runs(first_colour);
    ASSERT_EQ(runs.size(), 2u);
    const auto [top0, base0] = px.rows_in_column((runs[0].first + runs[0].second) / 2 + 10, first_colour);
    const auto [top1, base1] = px.rows_in_column((runs[1].first + runs[1].second) / 2 + 10, first_colour);
    EXPECT_NEAR(base0, base1, 1);
    // Both bars stand on the same base line, so their pixel heights must be in the ratio of the
    // data, 3 / 5 = 0.6, within rounding to whole pixels.
    EXPECT_NEAR(static_cast<double>(base0 - top0) / (base1 - top1), 3.0 / 5.0, 0.01);
    const auto& bars = std::get<chart::Bars>(c->ax->artists().at(0));
    // Bars get their index as x position, since the data hold nothing but heights.
    EXPECT_EQ(bars.x, (std::vector<double>{0, 1}));
    EXPECT_EQ(bars.heights, (std::vector<double>{3, 5}));
}

TEST_F(ChartWidget, EachTypePlotsItsDataInItsForm) {
    auto pie = chart_of("pie", R"([{"value": 1}, {"value": 3}])");
    // The labels are shares of the sum: 1 of 4 is 25.0% and 3 of 4 is 75.0%.
    EXPECT_EQ(std::get<chart::Pie>(pie->ax->artists().at(0)).labels, (std::vector<std::string>{"25.0%", "75.0%"}));

    // The second point lists y before x, which shows that the entries are read by key and not by
    // position.
    auto scatter = chart_of("scatter", R"([{"x": 1, "y": 2}, {"y": 4, "x": 3}])");
    const auto& points = std::get<chart::Scatter>(scatter->ax->artists().at(0));
    EXPECT_EQ(points.x, (std::vector<double>{1, 3}));
    EXPECT_EQ(points.y, (std::vector<double>{2, 4}));
    EXPECT_EQ(shown(*scatter).column_runs(first_colour).size(), 2u);

    auto line = chart_of("line", "[4, 1.5, 2]");
    const auto& l = std::get<chart::Line>(line->ax->artists().at(0));
    EXPECT_EQ(l.x, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(l.y, (std::vector<double>{4, 1.5, 2}));

    auto hist = chart_of("histogram", "[1, 2, 2, 3, 10]");
    const auto& h = std::get<chart::Histogram>(hist->ax->artists().at(0));
    // Five values still give ten bins, which divide the span from the smallest value, 1, to the
    // largest, 10.
    EXPECT_EQ(h.counts.size(), 10u);
    EXPECT_DOUBLE_EQ(h.edges.front(), 1);
    EXPECT_DOUBLE_EQ(h.edges.back(), 10);
}

// Types are matched exactly, so "Line" is as unknown as "pies". The axes are still drawn at full
// size, just without data.
TEST_F(ChartWidget, AnUnknownTypeDrawsEmptyAxesWithoutError) {
    for (const char* type : {"Line", "", "pies"}) {
        auto c = chart_of(type, "[1, 2]");
        EXPECT_TRUE(c->ax->artists().empty());
        const auto px = shown(*c);
        EXPECT_EQ(px.width, 640);
        EXPECT_EQ(px.count(first_colour), 0u);
    }
    ChartArgs a;
    a.chart_options = chart_text("bar", "[1]");
    auto c = chart(a);
    // A type that is not even a text is treated as unknown too. The one artist left is the bar
    // plot made at construction.
    c->chart_options.type = 3;
    EXPECT_NO_THROW(c->display_chart());
    EXPECT_EQ(c->ax->artists().size(), 1u);
}

TEST_F(ChartWidget, ASecondDisplayPlotsOverTheFirst) {
    // The two equal wedges take the first two colours, so the pie drawn over them starts with the
    // third and hides the first completely.
    auto c = chart_of("pie", R"([{"value": 1}, {"value": 1}])");
    c->display_chart();
    ASSERT_EQ(c->ax->artists().size(), 2u);
    EXPECT_TRUE(std::holds_alternative<chart::Pie>(c->ax->artists()[1]));
    // The second pie's wedges take the next colours of the cycle, drawn over the first.
    const auto px = shown(*c);
    EXPECT_EQ(px.count(first_colour), 0u);
    EXPECT_GT(px.count(chart::Rgb{0x2c, 0xa0, 0x2c}), 1000u);
}

TEST_F(ChartWidget, HistogramsOfEqualValuesOrNoValuesPlot) {
    // Equal values span no range and an empty list has no smallest or largest value; both must
    // still yield a histogram.
    for (const char* data : {"[2, 2, 2]", "[]"}) {
        auto c = chart_of("histogram", data);
        EXPECT_EQ(c->ax->artists().size(), 1u) << data;
    }
}

TEST_F(ChartWidget, BadDataAreRefusedBeforeAnythingIsPlotted) {
    struct Case {
        const char* type;
        const char* data;
        // Tells which error to expect: a record lacking a needed key is a MissingKeyError, while a
        // value of the wrong kind or range is a ValueError.
        bool missing_entry;
    };
    const Case cases[] = {
        {"line", R"([1, "2"])", false},     {"bar", "[1, null]", false},
        {"histogram", R"({"a": 1})", false}, {"line", "3", false},
        {"pie", R"([{"value": 2}, {"value": -1}])", false}, {"pie", R"([{"value": 0}, {"value": 0}])", false},
        {"pie", "[]", false},                {"pie", R"([{"value": 1}, {"v": 1}])", true},
        {"scatter", R"([{"x": 1, "y": 2}, {"x": 3}])", true}, {"scatter", R"([{"x": 1, "y": [2]}])", false},
    };
    // One chart serves all the cases. Its artist count staying at 1 proves that each refusal came
    // before anything was added to the axes.
    auto c = chart_of("line", "[1, 2]");
    for (const auto& k : cases) {
        c->chart_options.type = k.type;
        c->chart_options.data = Value::parse(k.data);
        if (k.missing_entry)
            EXPECT_THROW(c->display_chart(), MissingKeyError) << k.type << " " << k.data;
        else
            EXPECT_THROW(c->display_chart(), ValueError) << k.type << " " << k.data;
        EXPECT_EQ(c->ax->artists().size(), 1u) << k.type << " " << k.data;
    }
}

// Finite numbers can still be too large to plot. From -1e308 to 1e308 the span is 2e308, beyond
// the largest double of about 1.8e308, so computing the axis range would overflow.
TEST_F(ChartWidget, DataSpanningMoreThanADoubleOrTooLargeToDrawAreRefusedAndTheChartDrawsAgainWithGoodData) {
    struct Case {
        const char* type;
        const char* huge;
        const char* good;
    };
    const Case cases[] = {
        {"line", "[1e308, -1e308]", "[1, 2]"},
        {"bar", "[1e308, -1e308]", "[1, 2]"},
        {"histogram", "[1e308, -1e308]", "[1, 2]"},
        {"scatter", R"([{"x": 1e308, "y": 0}, {"x": -1e308, "y": 1}])", R"([{"x": 1, "y": 2}])"},
        {"scatter", R"([{"x": 0, "y": -1e308}, {"x": 1, "y": 1e308}])", R"([{"x": 1, "y": 2}])"},
        // A double holds them; the plot cannot map them to the page.
        {"line", "[1e305, 2e305]", "[1, 2]"},
        {"bar", "[1e305]", "[1, 2]"},
        {"histogram", "[-8e307, 0, 8e307]", "[1, 2]"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.type) + " " + k.huge);
        auto c = chart_of(k.type, k.good);
        const auto before = shown(*c);
        // The huge data go into a chart that has already drawn good data, so its artists and its
        // photo can be compared with their state before the refusal.
        c->chart_options.data = Value::parse(k.huge);
        EXPECT_THROW(c->display_chart(), ValueError);
        EXPECT_EQ(c->ax->artists().size(), 1u);
        EXPECT_EQ(shown(*c).rgba, before.rgba);  // nothing new drawn
        c->chart_options.data = Value::parse(k.good);
        ASSERT_NO_THROW(c->display_chart());
        ASSERT_EQ(c->ax->artists().size(), 2u);
        // The good data again, in the next colour of the cycle, as if the refusal never was.
        EXPECT_GT(shown(*c).count(second_colour), 0u);
    }
}

// The canvas is placed before the data are plotted, so here the failed constructor leaves a widget
// behind, unlike a bad options text or size.
TEST_F(ChartWidget, DataTheTypeCannotTakeFailConstructionAndLeaveTheCanvasPlacedUndrawn) {
    ChartArgs a;
    a.chart_options = chart_text("pie", R"([{"value": 1}, {"x": 1}])");
    EXPECT_THROW(chart(a), MissingKeyError);
    const auto left = children(*screen);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(manager(left[0]), "place");
    // The canvas already has its image item, but no photo was assigned to it because the drawing
    // was not reached.
    EXPECT_EQ(ask(left[0], "itemcget", ask(left[0], "find", "all"), "-image"), "");
}

TEST_F(ChartWidget, DestroyRemovesOnlyThisChartAndASecondCallDoesNothing) {
    auto a = chart();
    auto b = chart_of("line", "[1, 2]");
    a->destroy();
    // path() still gives the old name after destroy(), which is how Tk can be asked about the
    // window that is gone.
    EXPECT_EQ(ask("winfo", "exists", a->path()), "0");
    EXPECT_EQ(children(*screen), std::vector<std::string>{b->path()});
    EXPECT_NO_THROW(a->destroy());
    EXPECT_EQ(children(*screen), std::vector<std::string>{b->path()});
}

// The chart keeps its figure and axes when the canvas goes, so plotting still adds a second artist
// and creates no new window.
TEST_F(ChartWidget, DisplayAfterDestroyPlotsIntoTheKeptFigureAndDrawsNowhere) {
    auto c = chart();
    c->destroy();
    EXPECT_NO_THROW(c->display_chart());
    EXPECT_EQ(c->ax->artists().size(), 2u);
    EXPECT_TRUE(children(*screen).empty());
}

TEST_F(ChartWidget, SetZindexRestacksTheCanvasAmongTheFramesChildren) {
    AppLayout above(*screen, "frame", 50, 50, 0, 0);  // smaller y than the chart
    above.set_property("zIndex", 5);
    ChartArgs other;
    other.pos_y = 0;
    // Its zIndex argument is 1 like the other chart's, but restacking does not find it on the
    // canvas, so it is ordered by its y alone.
    auto unnumbered = chart(other);  // a chart's canvas keeps no number for the others
    auto c = chart();  // zIndex 1 at y 20
    screen->update();
    c->set_zindex();
    // Ascending y lowered each in turn (so the largest y ends lowest), then the greater
    // number just below the chart.
    const auto order = children(*screen);  // stacking order, lowest first
    // Traced from the lowest up: c, at y 20, is lowered after the two at y 0 and lands at the
    // bottom; then the frame, with 5 against 1, goes just below it.
    const std::vector<std::string> expected{above.path(), c->path(), unnumbered->path()};
    EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace tavlo::testing
