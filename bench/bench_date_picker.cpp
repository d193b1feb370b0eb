// Date pickers from construction to their first frame (built, gridded, drawn by one
// `update`), one and twenty at a time, and dropping twenty. Run under a display.
#include "tavlo/AppDateTimePicker.h"
#include "tavlo/AppScreen.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

tavlo::Screen& screen() {
    static tavlo::Screen s{"bench", "Bench", 1280, 800, "rgba(255, 255, 255, 1)"};
    return s;
}

std::vector<std::unique_ptr<tavlo::AppDateTimePicker>> make_pickers(int count) {
    std::vector<std::unique_ptr<tavlo::AppDateTimePicker>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::make_unique<tavlo::AppDateTimePicker>(screen(), "d" + std::to_string(i), "#ffffff",
                                                                 "#202020", "Helvetica 11", 240, "date",
                                                                 (i % 5) * 250, (i / 5) * 200, "day", 1));
    return out;
}

void DatePickerToFirstFrame(benchmark::State& state) {
    auto& s = screen();
    s.update();
    for (auto _ : state) {
        auto pickers = make_pickers(static_cast<int>(state.range(0)));
        s.update();
        state.PauseTiming();
        pickers.clear();
        s.update();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DatePickerToFirstFrame)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

void DatePickerDrop(benchmark::State& state) {
    auto& s = screen();
    for (auto _ : state) {
        state.PauseTiming();
        auto pickers = make_pickers(static_cast<int>(state.range(0)));
        s.update();
        state.ResumeTiming();
        pickers.clear();
        s.update();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DatePickerDrop)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

// Each picker prints its date on the standard output: that goes to /dev/null, the
// report to the standard output as it was.
int main(int argc, char** argv) {
    const int report_fd = dup(STDOUT_FILENO);
    if (report_fd < 0 || !std::freopen("/dev/null", "w", stdout)) return 1;
    std::ofstream report("/dev/fd/" + std::to_string(report_fd));
    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    reporter.SetOutputStream(&report);
    reporter.SetErrorStream(&report);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
