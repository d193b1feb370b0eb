// The charts the text-placement tests draw: four kinds, values at five scales, with and
// without a title, at sizes a small screen gives a chart; and a checksum of a picture.
#pragma once

#include "tavlo/chart/figure.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavlo::testing::text_cases {

inline constexpr std::array<int, 5> widths{200, 320, 400, 640, 800};
inline constexpr std::array<int, 5> heights{150, 200, 240, 300, 480};
inline constexpr std::array<const char*, 4> kinds{"line", "bar", "scatter", "histogram"};
inline constexpr std::array<double, 5> scales{1, 1e6, 1e-5, 12345, 1e9};
inline const std::string title = "Air temperature (C)";

// Eight values near `scale`: a line at 0 to 7, bars at 0 to 7, a scatter of them against
// themselves reversed, or a histogram of them.
inline void draw(chart::Axes& axes, const std::string& kind, double scale) {
    std::vector<double> v;
    for (double p : {1.00, 1.12, 0.95, 1.30, 1.21, 1.05, 1.18, 0.90}) v.push_back(p * scale);
    if (kind == "line") {
        axes.plot(v);
    } else if (kind == "bar") {
        axes.bar({0, 1, 2, 3, 4, 5, 6, 7}, v);
    } else if (kind == "scatter") {
        axes.scatter(std::vector<double>(v.rbegin(), v.rend()), v);
    } else {
        axes.hist(v);
    }
}

// FNV-1a over the R, G, B, A bytes.
inline std::uint32_t checksum(const std::vector<std::uint8_t>& rgba) {
    std::uint32_t h = 2166136261u;
    for (std::uint8_t b : rgba) h = (h ^ b) * 16777619u;
    return h;
}

}  // namespace tavlo::testing::text_cases
