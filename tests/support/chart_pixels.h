// Reading a drawn chart back: the pixels of a colour, where its runs start and end, how
// tall it stands in a column. The colours are the plot cycle's first two.
#pragma once

#include "tavlo/chart/figure.h"

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace tavlo::testing {

inline constexpr chart::Rgb first_colour{0x1f, 0x77, 0xb4}, second_colour{0xff, 0x7f, 0x0e};

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    chart::Rgb at(int x, int y) const {
        const auto* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Exactly the colour: edges are blended, so only the inside of a shape matches.
    bool is(int x, int y, chart::Rgb c) const { return at(x, y) == c; }

    // The columns holding the colour anywhere, as runs [first, last].
    std::vector<std::pair<int, int>> column_runs(chart::Rgb c) const {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < width; ++x) {
            bool found = false;
            for (int y = 0; y < height && !found; ++y) found = is(x, y, c);
            if (!found) continue;
            if (!runs.empty() && runs.back().second == x - 1)
                runs.back().second = x;
            else
                runs.emplace_back(x, x);
        }
        return runs;
    }
    // The topmost and bottommost rows of the colour in column x; (-1, -1) without it.
    std::pair<int, int> rows_in_column(int x, chart::Rgb c) const {
        int top = -1, bottom = -1;
        for (int y = 0; y < height; ++y)
            if (is(x, y, c)) {
                if (top < 0) top = y;
                bottom = y;
            }
        return {top, bottom};
    }
    std::size_t count(chart::Rgb c) const {
        std::size_t n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += is(x, y, c);
        return n;
    }
};

inline Pixels pixels_of(const chart::Figure& f) { return {f.width(), f.height(), f.render()}; }

}  // namespace tavlo::testing
