// The two charts both sides of the chart comparison draw: a line and a pie, 440 by 300.
#pragma once

namespace bench_chart {

constexpr int width = 440, height = 300;
constexpr const char* line_options = R"({"type": "line", "data": [14, 15.5, 17, 21, 19, 22.5, 24, 23, 20, 18],
    "xAxisLabel": "Hour", "yAxisLabel": "Degrees", "showXAxisLabel": True, "showYAxisLabel": True})";
constexpr const char* pie_options = R"({"type": "pie", "data": [{"value": 45}, {"value": 30}, {"value": 15},
    {"value": 10}], "xAxisLabel": "", "yAxisLabel": "", "showXAxisLabel": False, "showYAxisLabel": False})";

}  // namespace bench_chart
