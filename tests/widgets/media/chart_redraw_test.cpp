// Drawing new data into a chart the way its header gives: a fresh subplot in place of the
// old one, the new data (and type) in the options, then display_chart().
#include "widgets/media/chart_fixture.h"

namespace tavlo::testing {
namespace {

using ChartRedraw = ChartTest;

TEST_F(ChartRedraw, FreshAxesAndNewOptionsDrawAsAChartMadeWithThemFromTheStart) {
    struct Case {
        const char *type, *data;
    } cases[] = {{"bar", "[1, 4, 2]"}, {"line", "[2, 7, 1, 8]"}, {"pie", R"([{"value": 3}, {"value": 1}])"}};
    for (const auto& k : cases) {
        auto c = chart_of("bar", "[3, 5]");
        const Pixels before = shown(*c);
        *c->ax = chart::Axes();
        c->chart_options.type = k.type;
        c->chart_options.data = Value::parse(k.data);
        c->display_chart();

        ASSERT_EQ(c->ax->artists().size(), 1u) << k.type;
        EXPECT_EQ(c->ax, &c->fig->axes());
        auto fresh = chart_of(k.type, k.data);
        const Pixels now = shown(*c);
        EXPECT_NE(now.rgba, before.rgba) << k.type;
        EXPECT_EQ(now.rgba, shown(*fresh).rgba) << k.type;
    }
}

}  // namespace
}  // namespace tavlo::testing
