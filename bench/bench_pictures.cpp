// Picture loading and a button with text and picture, the work bench/peer_tk_pillow.py
// does with Python's Tk binding and Pillow; bench/compare-pictures runs both and prints
// the ratios. Pictures come from scripts/make-pictures --bench (made by the build).
#include "tavlo/AppButton.h"
#include "tavlo/AppScreen.h"
#include "tavlo/pictures.h"
#include "tavlo/shared/utils.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

const std::string dir = TAVLO_BENCH_PICTURES;
const std::string jpeg = dir + "/photo-1920x1080.jpg";
const std::string png = dir + "/icon-256.png";

tavlo::Screen& screen() {
    static tavlo::Screen s("bench", "Bench", 800, 480, "rgba(255, 255, 255, 1)");
    return s;
}

// Decode, scale and make the Tk photo, as a widget's display call does.
void photo(benchmark::State& state, const std::string& path, int size, tavlo::pictures::JpegDecode decode) {
    auto& s = screen();
    for (auto _ : state) {
        const auto img = tavlo::pictures::load(path, size, size, decode);
        tavlo::tk::Photo p(s.session_ptr(), img.width, img.height, img.rgba.data());
        benchmark::DoNotOptimize(p.name());
    }
}

void JpegPhoto1920x1080To200(benchmark::State& state) {
    photo(state, jpeg, 200, tavlo::pictures::JpegDecode::scaled);
}
BENCHMARK(JpegPhoto1920x1080To200)->Unit(benchmark::kMillisecond);

// The same without the scaled decode: what the DCT scaling saves.
void JpegPhoto1920x1080To200FullDecode(benchmark::State& state) {
    photo(state, jpeg, 200, tavlo::pictures::JpegDecode::full);
}
BENCHMARK(JpegPhoto1920x1080To200FullDecode)->Unit(benchmark::kMillisecond);

void PngPhoto256To64(benchmark::State& state) { photo(state, png, 64, tavlo::pictures::JpegDecode::scaled); }
BENCHMARK(PngPhoto256To64)->Unit(benchmark::kMillisecond);

// Construct a button with its text, show a 256x256 picture on it at 32x32, and destroy it,
// all timed as the peer times them. Another photo stays alive throughout, on both sides:
// otherwise every iteration would mostly measure Tk rebuilding its colour table after its
// only photo went. No photo of this picture outlives an iteration, so each one loads it.
void ButtonWithTextAndPicture(benchmark::State& state) {
    auto& s = screen();
    tavlo::shared::utils::set_resources_dir(dir);
    const std::uint8_t pixel[4] = {0, 0, 0, 255};
    const tavlo::tk::Photo kept(s.session_ptr(), 1, 1, pixel);
    for (auto _ : state) {
        tavlo::AppButton b(s, "b", "rgba(0, 120, 215, 1)", "rgba(255, 255, 255, 1)", 0, "rgba(0, 0, 0, 1)", 8, 8,
                           8, 8, true, "", "", "", "Helvetica", "Center", false, 160, 48, "push", 10, 10, "Start",
                           1, false);
        b.display_image("icon-256.png", 32, 32, tavlo::Value::array({0, 0}), "center", "Left");
        s.session().call("destroy", b.path());
    }
}
BENCHMARK(ButtonWithTextAndPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
