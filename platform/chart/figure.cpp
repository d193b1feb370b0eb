#include "tavlo/chart/figure.h"

#include "data_ranges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <string>

namespace tavlo::chart {

namespace {

// The ten colours every new line, bar set, scatter, histogram and pie wedge takes in turn.
constexpr Rgb cycle[] = {
    {0x1f, 0x77, 0xb4}, {0xff, 0x7f, 0x0e}, {0x2c, 0xa0, 0x2c}, {0xd6, 0x27, 0x28}, {0x94, 0x67, 0xbd},
    {0x8c, 0x56, 0x4b}, {0xe3, 0x77, 0xc2}, {0x7f, 0x7f, 0x7f}, {0xbc, 0xbd, 0x22}, {0x17, 0xbe, 0xcf},
};

// The largest window X can carry.
constexpr double max_side = 32767;

// Runs before any arithmetic on the values: NaN compares false with everything, so a minimum or
// maximum taken later could miss it.
void require_finite(const std::vector<double>& values, const char* what) {
    for (double v : values)
        if (!std::isfinite(v)) throw ValueError(std::string(what) + " must be finite numbers");
}

void require_same_length(const std::vector<double>& a, const std::vector<double>& b, const char* what) {
    if (a.size() != b.size())
        throw ValueError(std::string(what) + ": x and y must have the same length, got " +
                         std::to_string(a.size()) + " and " + std::to_string(b.size()));
}

std::string percent_label(double share) {
    char text[64];
    std::snprintf(text, sizeof text, "%1.1f%%", share);
    return text;
}

int pixels(double inches, double dpi, const char* side) {
    const double px = inches * dpi;
    // The upper limit is tested before rounding, the lower one after: 0.5 pixels passes as 1,
    // while 32767.4 is refused.
    if (!std::isfinite(px) || std::lround(px) < 1 || px > max_side)
        throw ValueError("figure " + std::string(side) + " must come to 1 to 32767 pixels, got " +
                         std::to_string(px));
    return static_cast<int>(std::lround(px));
}

// What the renderer would refuse is refused here, before the artist is kept or takes a colour.
void require_drawable(const std::vector<Artist>& artists, const Artist& more) { data_ranges(artists, &more); }

}  // namespace

// Wraps round, so the eleventh colour taken is the first again.
Rgb Axes::next_color() { return cycle[next_color_++ % std::size(cycle)]; }

void Axes::plot(std::vector<double> y) {
    require_finite(y, "line values");
    Line line;
    line.x.resize(y.size());
    // Values 4, 7, 9 are placed at x = 0, 1, 2.
    std::iota(line.x.begin(), line.x.end(), 0.0);
    line.y = std::move(y);
    require_drawable(artists_, line);
    line.color = next_color();
    artists_.emplace_back(std::move(line));
}

void Axes::bar(std::vector<double> x, std::vector<double> heights) {
    require_finite(x, "bar positions");
    require_finite(heights, "bar heights");
    // Must come before the moves below, which empty the vectors it measures.
    require_same_length(x, heights, "bar");
    Bars bars;
    bars.x = std::move(x);
    bars.heights = std::move(heights);
    require_drawable(artists_, bars);
    bars.color = next_color();
    artists_.emplace_back(std::move(bars));
}

void Axes::pie(std::vector<double> values) {
    require_finite(values, "pie values");
    double total = 0;
    for (double v : values) {
        if (v < 0) throw ValueError("pie values must not be negative, got " + std::to_string(v));
        total += v;
    }
    // Catches an empty list too, whose total is 0, and finite values whose sum overflows. The
    // division below relies on it.
    if (!(total > 0) || !std::isfinite(total)) throw ValueError("pie values must add up to more than zero");
    Pie pie;
    // Values 1 and 3 become "25.0%" and "75.0%".
    for (double v : values) pie.labels.push_back(percent_label(100.0 * v / total));
    pie.values = std::move(values);
    require_drawable(artists_, pie);
    // One colour per wedge, zero wedges included, so a pie of three moves the cycle on by three.
    for (std::size_t i = 0; i < pie.values.size(); ++i) pie.colors.push_back(next_color());
    artists_.emplace_back(std::move(pie));
}

void Axes::scatter(std::vector<double> x, std::vector<double> y) {
    require_finite(x, "scatter x values");
    require_finite(y, "scatter y values");
    // Two empty lists pass; the artist is kept without points and still takes a colour.
    require_same_length(x, y, "scatter");
    Scatter points;
    points.x = std::move(x);
    points.y = std::move(y);
    require_drawable(artists_, points);
    points.color = next_color();
    artists_.emplace_back(std::move(points));
}

void Axes::hist(std::vector<double> values, int bins) {
    require_finite(values, "histogram values");
    if (bins < 1) throw ValueError("a histogram needs at least one bin, got " + std::to_string(bins));
    double lo = 0, hi = 1;
    if (!values.empty()) {
        const auto [min, max] = std::minmax_element(values.begin(), values.end());
        lo = *min;
        hi = *max;
        if (lo == hi) {
            lo -= 0.5;
            hi += 0.5;
        }
    }
    if (!std::isfinite(hi - lo)) throw ValueError("histogram values span more than a double can hold");
    Histogram h;
    h.edges.resize(static_cast<std::size_t>(bins) + 1);
    // span * i / bins, on the span scaled down by a power of two where span * bins would
    // overflow: the scaling is exact, so each edge is the one the plain product gives
    // wherever that product fits. Rounding may not carry an edge past the range or behind
    // the edge before it.
    const double span = hi - lo;
    const double scale = std::isfinite(span * bins) ? 1 : std::ldexp(1.0, -std::ilogb(static_cast<double>(bins)) - 1);
    for (int i = 0; i <= bins; ++i)
        h.edges[i] = std::clamp(lo + span * scale * i / bins / scale, i ? h.edges[i - 1] : lo, hi);
    h.edges.back() = hi;
    h.counts.assign(static_cast<std::size_t>(bins), 0);
    // The bin is found among the stored edges, edges[i] <= v < edges[i + 1], so no rounding
    // puts a value outside the bin drawn around it; the largest value closes the last bin.
    for (double v : values) {
        const auto above = std::upper_bound(h.edges.begin(), h.edges.end(), v) - h.edges.begin();
        const auto bin = std::clamp<std::ptrdiff_t>(above - 1, 0, bins - 1);
        h.counts[static_cast<std::size_t>(bin)] += 1;
    }
    require_drawable(artists_, h);
    h.color = next_color();
    artists_.emplace_back(std::move(h));
}

Figure::Figure(double width_in, double height_in, double dpi)
    : width_in_(width_in),
      height_in_(height_in),
      dpi_(dpi),
      width_(pixels(width_in, dpi, "width")),
      height_(pixels(height_in, dpi, "height")) {
    // Larger pages overflow the int offsets of the layers below (and a 32-bit size_t).
    if (4.0 * width_ * height_ > std::numeric_limits<int>::max())
        throw ValueError("a figure of " + std::to_string(width_) + " x " + std::to_string(height_) +
                         " pixels is too large to draw");
}

}  // namespace tavlo::chart
