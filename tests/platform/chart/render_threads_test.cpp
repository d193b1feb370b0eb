/*
 * Renders two figures on two threads, up to twenty times each, and compares every result with a
 * picture made beforehand on one thread; each thread writes its own flag, read after the joins.
 */
#include "tavlo/chart/figure.h"

#include <gtest/gtest.h>

#include <thread>

using tavlo::chart::Figure;

TEST(RenderThreads, RendersFromTwoThreadsTakeTurns) {
    Figure bars(3, 2, 100), pie(2, 2, 100);
    bars.axes().bar({0, 1, 2}, {1, 2, 3});
    pie.axes().pie({1, 2, 3});
    const auto bars_alone = bars.render(), pie_alone = pie.render();
    bool same_bars = true, same_pie = true;
    std::thread a([&] {
        for (int i = 0; i < 20; ++i) same_bars = same_bars && bars.render() == bars_alone;
    });
    std::thread b([&] {
        for (int i = 0; i < 20; ++i) same_pie = same_pie && pie.render() == pie_alone;
    });
    a.join();
    b.join();
    EXPECT_TRUE(same_bars);
    EXPECT_TRUE(same_pie);
}
