// Chart rendering: each type at 640 by 480, and redrawing the comparison's charts (render
// and photo), the work bench/peer_matplotlib.py times with matplotlib.
#include "chart_options.h"

#include "tavlo/AppChart.h"
#include "tavlo/AppScreen.h"
#include "tavlo/chart/figure.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

namespace {

// Built on the first call and then shared by the redraw benchmarks; the render benchmarks draw
// into a figure and never call this.
tavlo::Screen& screen() {
    static tavlo::Screen s("bench", "Bench", 1280, 800, "rgba(255, 255, 255, 1)");
    return s;
}

// The plot is set up once, before timing starts, so only repeated renders of one unchanged figure
// are measured. 6.4 by 4.8 at 100 dots a unit gives 640 by 480.
void render(benchmark::State& state, const std::function<void(tavlo::chart::Axes&)>& plot) {
    tavlo::chart::Figure fig(6.4, 4.8, 100);
    plot(fig.axes());
    for (auto _ : state) benchmark::DoNotOptimize(fig.render());
}

void RenderBar640x480(benchmark::State& state) {
    render(state, [](auto& ax) { ax.bar({0, 1, 2, 3, 4}, {3, 5, 2, 6, 4}); });
}
void RenderPie640x480(benchmark::State& state) {
    render(state, [](auto& ax) { ax.pie({45, 30, 15, 10}); });
}
void RenderScatter200Points640x480(benchmark::State& state) {
    std::vector<double> x(200), y(200);
    for (int i = 0; i < 200; ++i) {
        x[i] = i;
        y[i] = std::sin(i * 0.1) * 50 + i;
    }
    // Capturing by reference works because render calls the plot before it returns, while x and y
    // still exist.
    render(state, [&](auto& ax) { ax.scatter(x, y); });
}
void RenderHistogram640x480(benchmark::State& state) {
    std::vector<double> v(1000);
    // A fixed formula spreads the values over 0 to just under 100, so every run bins the same
    // data: i = 14 gives 102.34, which wraps to 2.34.
    for (int i = 0; i < 1000; ++i) v[i] = std::fmod(i * 7.31, 100.0);
    render(state, [&](auto& ax) { ax.hist(v, 10); });
}
// A live chart: a new series each round, whose axis range moves with it, so every render
// lays the axes out afresh; beside the same series drawn again.
void render_series(benchmark::State& state, bool moving) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<double> y(60);
    int round = 0;
    for (auto _ : state) {
        // Built inside the loop, so both variants time construction and plotting as well as the
        // render. Dividing by 100.0 keeps the fraction: 320 becomes 3.2, not 3.
        tavlo::chart::Figure fig(w / 100.0, h / 100.0, 100);
        // Consecutive rounds get different scales, 1, then 1.37, then 1.74, up to 369.52 before
        // the cycle restarts after 997 rounds. When not moving, the scale stays 1.
        const double scale = moving ? 1 + (round++ % 997) * 0.37 : 1;
        // Adding 1.5 keeps each value between 0.5 and 2.5 times the scale, so the range grows with
        // it.
        for (int i = 0; i < 60; ++i) y[i] = (std::sin(i * 0.2) + 1.5) * scale;
        fig.axes().plot(y);
        benchmark::DoNotOptimize(fig.render());
    }
}
void RenderLineSameRange(benchmark::State& state) { render_series(state, false); }
void RenderLineNewRange(benchmark::State& state) { render_series(state, true); }
BENCHMARK(RenderLineSameRange)->Args({640, 480})->Args({320, 240})->Unit(benchmark::kMillisecond);
BENCHMARK(RenderLineNewRange)->Args({640, 480})->Args({320, 240})->Unit(benchmark::kMillisecond);

BENCHMARK(RenderBar640x480)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderPie640x480)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderScatter200Points640x480)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderHistogram640x480)->Unit(benchmark::kMillisecond);

// The chart is constructed outside the timed loop; a round is one canvas draw plus the window
// update that follows it.
void redraw(benchmark::State& state, const char* options) {
    tavlo::AppChart chart(screen(), "c", "", bench_chart::width, bench_chart::height, "chart", 0, 0, options, 1);
    for (auto _ : state) {
        chart.canvas->draw();
        screen().update();
    }
    // The window outlives this call, so the chart is removed before the next benchmark puts its
    // own, also named "c", there.
    chart.destroy();
}
void RedrawLine(benchmark::State& state) { redraw(state, bench_chart::line_options); }
void RedrawPie(benchmark::State& state) { redraw(state, bench_chart::pie_options); }
// The temporary string lives until redraw returns, so the pointer stays valid for the whole run,
// and building the text is not timed.
void RedrawScatter1000(benchmark::State& state) { redraw(state, bench_chart::scatter_options(1000).c_str()); }
void RedrawScatter100000(benchmark::State& state) { redraw(state, bench_chart::scatter_options(100000).c_str()); }
void RedrawLine100000(benchmark::State& state) { redraw(state, bench_chart::long_line_options(100000).c_str()); }
void RedrawPie100(benchmark::State& state) { redraw(state, bench_chart::many_wedges_options(100).c_str()); }
BENCHMARK(RedrawLine)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawPie)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawScatter1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawScatter100000)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawLine100000)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawPie100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
