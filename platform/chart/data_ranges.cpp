#include "data_ranges.h"

#include "tavlo/errors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tavlo::chart {

namespace {

// Data limits with a margin of 5% on each side, except where a bar's base sits; a range of
// one value is widened around it.
struct Limits {
    std::optional<Range> x, y;
    std::vector<double> sticky_y;
    bool pie = false;

    void add(std::optional<Range>& r, double lo, double hi) {
        // The first values set the range outright; starting from Range's default would drag 0 and
        // 1 into all data.
        if (!r) r = Range{lo, hi};
        r->lo = std::min(r->lo, lo);
        r->hi = std::max(r->hi, hi);
    }
    void add_x(const std::vector<double>& v, double half = 0) {
        if (v.empty()) return;
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        add(x, *lo - half, *hi + half);
    }
    void add_y(const std::vector<double>& v) {
        if (v.empty()) return;
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        add(y, *lo, *hi);
    }

    void add(const Artist& a) {
        if (const auto* line = std::get_if<Line>(&a)) {
            add_x(line->x);
            add_y(line->y);
        } else if (const auto* bars = std::get_if<Bars>(&a)) {
            // Positions are bar centres: bars at 0 and 1 of width 0.8 span -0.4 to 1.4.
            add_x(bars->x, bars->width / 2);
            if (!bars->x.empty()) {
                add_y(bars->heights);
                add_y({0.0});
                sticky_y.push_back(0);
            }
        } else if (const auto* h = std::get_if<Histogram>(&a)) {
            add_x(h->edges);
            add_y(h->counts);
            add_y({0.0});
            sticky_y.push_back(0);
        } else if (const auto* s = std::get_if<Scatter>(&a)) {
            add_x(s->x);
            add_y(s->y);
        } else {
            pie = true;
        }
    }

    static Range finish(std::optional<Range> r, const std::vector<double>& sticky) {
        if (!r) return {};
        Range out = *r;
        if (out.hi - out.lo == 0) {
            const double widen = out.lo == 0 ? 0.05 : 0.05 * std::abs(out.lo);
            return {out.lo - widen, out.hi + widen};
        }
        const double margin = 0.05 * (out.hi - out.lo);
        double lo = out.lo - margin, hi = out.hi + margin;
        // A base at the very end of the data replaces the margin there: heights 3 and 5 give 0 to
        // 5.25, not -0.25. With a line down to -2, zero lies inside the data and the margin stays.
        for (double s : sticky) {
            if (lo < s && s <= out.lo) lo = s;
            if (hi > s && s >= out.hi) hi = s;
        }
        return {lo, hi};
    }
};

// PLplot maps the window to device coordinates through products of its limits with the
// page's virtual pixels (up to 2^15 a side), two of them summed: limits beyond DBL_MAX /
// 2^16 can overflow there, and whatever they bound draws as nothing. Half that, to spare.
constexpr double max_mapped = std::numeric_limits<double>::max() / (1 << 17);

bool mapped(Range r) { return std::abs(r.lo) <= max_mapped && std::abs(r.hi) <= max_mapped; }

}  // namespace

DataRanges data_ranges(const std::vector<Artist>& artists, const Artist* more) {
    Limits limits;
    for (const Artist& a : artists) limits.add(a);
    if (more) limits.add(*more);
    DataRanges out;
    if (limits.pie) {
        out.pie = true;
        out.x = out.y = Range{-1.25, 1.25};
        return out;
    }
    out.x = Limits::finish(limits.x, {});
    out.y = Limits::finish(limits.y, limits.sticky_y);
    if (!std::isfinite(out.x.hi - out.x.lo) || !std::isfinite(out.y.hi - out.y.lo))
        throw ValueError("the data span more than a double can hold");
    if (!mapped(out.x) || !mapped(out.y))
        throw ValueError("the data reach beyond what the plot can map to the page (about 1.3e303)");
    return out;
}

}  // namespace tavlo::chart
