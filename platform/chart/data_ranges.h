// The axis ranges a set of artists is drawn in, shared by the axes (which refuse an artist
// that could not be drawn) and the renderer, so both judge the data alike.
#pragma once

#include "tavlo/chart/figure.h"

#include <vector>

namespace tavlo::chart {

struct Range {
    double lo = 0, hi = 1;
};

struct DataRanges {
    bool pie = false;  // a pie fixes both ranges around its unit circle
    Range x, y;
};

// The ranges of `artists`, and of `more` drawn after them when given. ValueError when a
// range spans more than a double can hold or reaches beyond what PLplot maps to the page.
DataRanges data_ranges(const std::vector<Artist>& artists, const Artist* more = nullptr);

}  // namespace tavlo::chart
