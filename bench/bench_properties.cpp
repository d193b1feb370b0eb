// set_property on a layout ("pos_x") and on the window ("title"), each beside the bare Tk
// call it makes through the C API, so the cost of the property layer shows as a ratio.
#include "tavlo/AppLayout.h"
#include "tavlo/AppScreen.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

struct World {
    tavlo::Screen screen{"bench", "Bench", 800, 480, "rgba(255, 255, 255, 1)"};
    tavlo::AppLayout layout{screen, "row", 200, 100, 10, 10};
};

World& world() {
    static World w;
    return w;
}

// The bare call: fresh word objects, Tcl_EvalObjv, as any C caller of Tk would make it.
void eval_words(Tcl_Interp* interp, std::initializer_list<Tcl_Obj*> words) {
    for (Tcl_Obj* w : words) Tcl_IncrRefCount(w);
    Tcl_EvalObjv(interp, static_cast<int>(words.size()), const_cast<Tcl_Obj**>(words.begin()), TCL_EVAL_GLOBAL);
    for (Tcl_Obj* w : words) Tcl_DecrRefCount(w);
}

void LayoutSetPosX(benchmark::State& state) {
    auto& w = world();
    int i = 0;
    for (auto _ : state) w.layout.set_property("pos_x", 10 + (i++ & 63));
}
BENCHMARK(LayoutSetPosX);

void BareTkPlaceX(benchmark::State& state) {
    auto& w = world();
    Tcl_Interp* interp = w.screen.interp();
    const std::string& path = w.layout.path();
    int i = 0;
    for (auto _ : state)
        eval_words(interp, {Tcl_NewStringObj("place", -1), Tcl_NewStringObj(path.c_str(), -1),
                            Tcl_NewStringObj("-x", -1), Tcl_NewIntObj(10 + (i++ & 63))});
}
BENCHMARK(BareTkPlaceX);

void ScreenSetTitle(benchmark::State& state) {
    auto& w = world();
    int i = 0;
    for (auto _ : state) w.screen.set_property("title", (i++ & 1) ? "Bench A" : "Bench B");
}
BENCHMARK(ScreenSetTitle);

void BareTkWmTitle(benchmark::State& state) {
    auto& w = world();
    Tcl_Interp* interp = w.screen.interp();
    int i = 0;
    for (auto _ : state)
        eval_words(interp, {Tcl_NewStringObj("wm", -1), Tcl_NewStringObj("title", -1), Tcl_NewStringObj(".", -1),
                            Tcl_NewStringObj((i++ & 1) ? "Bench A" : "Bench B", -1)});
}
BENCHMARK(BareTkWmTitle);

}  // namespace

BENCHMARK_MAIN();
