// The charts both sides of the chart comparison draw, 440 by 300: a line and a pie of a few
// values, and the larger cases made from formulas that bench/peer_matplotlib.py repeats
// exactly (the same doubles, the same order).
#pragma once

#include "tavlo/value.h"

#include <cmath>
#include <string>

namespace bench_chart {

constexpr int width = 440, height = 300;
constexpr const char* line_options = R"({"type": "line", "data": [14, 15.5, 17, 21, 19, 22.5, 24, 23, 20, 18],
    "xAxisLabel": "Hour", "yAxisLabel": "Degrees", "showXAxisLabel": True, "showYAxisLabel": True})";
constexpr const char* pie_options = R"({"type": "pie", "data": [{"value": 45}, {"value": 30}, {"value": 15},
    {"value": 10}], "xAxisLabel": "", "yAxisLabel": "", "showXAxisLabel": False, "showYAxisLabel": False})";

inline std::string options(const char* type, tavlo::Value data) {
    tavlo::Value o = tavlo::Value::object();
    o["type"] = type;
    o["data"] = std::move(data);
    o["xAxisLabel"] = "";
    o["yAxisLabel"] = "";
    o["showXAxisLabel"] = false;
    o["showYAxisLabel"] = false;
    return o.dump();
}

// Points spread over the square 0..100 by two irrational steps.
inline std::string scatter_options(int n) {
    tavlo::Value data = tavlo::Value::array();
    for (int i = 0; i < n; ++i)
        data.push_back({{"x", std::fmod(i * 0.6180339887, 1.0) * 100}, {"y", std::fmod(i * 0.4142135623, 1.0) * 100}});
    return options("scatter", std::move(data));
}

// A slow wave with a ripple on it.
inline std::string long_line_options(int n) {
    tavlo::Value data = tavlo::Value::array();
    for (int i = 0; i < n; ++i) data.push_back(std::sin(i * 0.001) * 10 + std::fmod(i * 0.37, 1.0));
    return options("line", std::move(data));
}

// Wedges of 1, 2, ..., n.
inline std::string many_wedges_options(int n) {
    tavlo::Value data = tavlo::Value::array();
    for (int i = 1; i <= n; ++i) data.push_back({{"value", i}});
    return options("pie", std::move(data));
}

}  // namespace bench_chart
