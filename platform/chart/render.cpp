// PLplot's cairo driver for an outside context behind Figure::render: PLplot draws into a
// cairo image surface laid over the pixels the render returns, so nothing is copied between
// buffers, and scatter markers are stamped straight into those pixels between PLplot's calls.
// One stream per render.
#include "tavlo/chart/figure.h"

#include "data_ranges.h"

#include <cairo/cairo.h>
#include <plplot/plplot.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <string>

namespace tavlo::chart {

namespace {

// PLplot's error state is the process's: renders take turns.
std::mutex plplot_mutex;
// What PLplot's abort handler was told during the render under way.
std::optional<std::string> aborted;

void on_abort(PLCHAR_VECTOR message) {
    if (!aborted) aborted = message ? message : "PLplot aborted a drawing call";
}

// An unknown device makes plinit ask on standard input and then exit: look first.
bool extcairo_available() {
    static const bool available = [] {
        const char* menus[128];
        const char* names[128];
        int n = 128;
        const char** m = menus;
        const char** d = names;
        plgDevs(&m, &d, &n);
        for (int i = 0; i < n; ++i)
            if (std::string(names[i]) == "extcairo") return true;
        return false;
    }();
    return available;
}

// Text drawn as given: '#' starts PLplot's escapes and, doubled, stands for itself; bytes
// that are not UTF-8 (PLplot refuses the whole text) show as U+FFFD.
std::string literal(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        std::size_t len = c < 0x80 ? 1 : (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 0;
        bool valid = len > 0 && i + len <= n;
        for (std::size_t k = 1; valid && k < len; ++k) valid = (s[i + k] & 0xc0) == 0x80;
        if (valid && len > 1) {
            // No overlong forms, surrogates or code points beyond U+10FFFF.
            std::uint32_t cp = c & (0x7f >> len);
            for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3f);
            static constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            valid = cp >= least[len] && cp <= 0x10ffff && (cp < 0xd800 || cp > 0xdfff);
        }
        if (!valid) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (c == '#') out += '#';
        out.append(text, i, len);
        i += len;
    }
    return out;
}

constexpr double text_mm = 3.75;

struct Layout {
    bool pie = false;
    Range x, y;
    // The plot box in PLplot's normalised page coordinates, y from the bottom.
    double left = 0.125, right = 0.9, bottom = 0.11, top = 0.88;
};

Layout layout(const Axes& axes) {
    Layout out;
    const DataRanges ranges = data_ranges(axes.artists());
    out.pie = ranges.pie;
    out.x = ranges.x;
    out.y = ranges.y;
    return out;
}

// The rows a text drawn on the blank page took, [first, last]; (-1, -1) when it took none.
struct Rows {
    int first = -1, last = -1;
};

// What has been drawn on the blank page: the rows it took and its outermost columns.
struct Ink {
    Rows rows;
    int first_column = -1, last_column = -1;
};

// Whether PLplot writes the labels of an axis over [lo, hi] with a separate exponent label
// "(x10^n)": where a label in fixed point would take more than `digmax` places (digits,
// sign, "0." before a fraction), or, below one, where the decimals that tell the tick
// spacing apart would not fit. PLplot decides so inside plbox and does not say.
bool labelled_with_exponent(Range r, int digmax) {
    if (digmax == 0) digmax = 5;
    const bool hi_larger = std::abs(r.hi) >= std::abs(r.lo);
    const double larger = hi_larger ? r.hi : r.lo, smaller = hi_larger ? r.lo : r.hi;
    const double magnitude = larger != 0 ? std::log10(std::abs(larger)) : 0.0;
    const int msd = static_cast<int>(std::floor(magnitude));
    const int smaller_msd = smaller != 0 ? static_cast<int>(std::floor(std::log10(std::abs(smaller)))) : msd;
    int places = msd >= 0 ? msd + 1 : 2 - msd;
    if (larger < 0 || (smaller < 0 && (smaller_msd == msd || msd <= 0))) ++places;
    if (places > digmax) return true;
    if (magnitude >= 0) return false;
    // The major tick spacing: 1, 2 or 5 times a power of ten, 3 to 7.5 of them in the range.
    const double span = std::log10(std::abs(r.hi - r.lo));
    int power = static_cast<int>(std::floor(span));
    const double fraction = span - power;
    double step = 2;
    if (fraction <= 0.4771212549) {
        step = fraction > 0.1760912591 ? 5 : 2;
        --power;
    } else if (fraction <= 0.7781512503) {
        step = 1;
    }
    const int decimals = std::max(-static_cast<int>(std::floor(std::log10(step * std::pow(10.0, power)))), 0);
    return digmax - 2 - decimals < 0;
}

// The plot box lies below the title, half the title's height clear of it, and above the x
// axis's exponent label, a quarter of the label's height clear of the bottom edge (where
// the page leaves room); a pie keeps its circle round.
void place_box(Layout& l, int width, int height, Rows title, Rows exponent) {
    if (exponent.last >= 0) {
        const double clear = exponent.last + 1 + (exponent.last - exponent.first + 1) / 4.0;
        l.bottom = std::max(l.bottom, clear / height);
        l.bottom = std::min(l.bottom, l.top - 1.0 / height);
    }
    if (title.last >= 0) {
        const double clear = title.last + 1 + (title.last - title.first + 1) / 2.0;
        l.top = std::min(l.top, 1 - clear / height);
        l.top = std::max(l.top, l.bottom + 1.0 / height);
    }
    if (l.pie) {
        const double w = (l.right - l.left) * width, h = (l.top - l.bottom) * height;
        const double side = std::min(w, h);
        const double cx = (l.left + l.right) / 2, cy = (l.bottom + l.top) / 2;
        l.left = cx - side / 2 / width;
        l.right = cx + side / 2 / width;
        l.bottom = cy - side / 2 / height;
        l.top = cy + side / 2 / height;
    }
}

// The pixels PLplot draws into through cairo: native 32-bit ARGB, premultiplied, which on an
// opaque page is plain ARGB.
class Page {
public:
    Page(std::uint8_t* pixels, int width, int height)
        : width_(width),
          height_(height),
          surface_(cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, width * 4),
                   cairo_surface_destroy),
          cr_(cairo_create(surface_.get()), cairo_destroy) {
        if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS)
            throw PlotError(std::string("cairo cannot draw the page: ") + cairo_status_to_string(cairo_status(cr_.get())));
    }
    cairo_t* context() const { return cr_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // Direct access between cairo's drawing, as cairo asks.
    std::uint32_t* begin_direct() {
        cairo_surface_flush(surface_.get());
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_.get()));
    }
    void end_direct() { cairo_surface_mark_dirty(surface_.get()); }

private:
    int width_, height_;
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface_;
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr_;
};

// Where PLplot's data coordinates land in pixels, x from the left and y from the top.
struct PixelMap {
    double x0, sx, y0, sy;
    PixelMap(const Layout& l, int width, int height)
        : x0(l.left * width - l.x.lo * (l.right - l.left) * width / (l.x.hi - l.x.lo)),
          sx((l.right - l.left) * width / (l.x.hi - l.x.lo)),
          y0((1 - l.bottom) * height + l.y.lo * (l.top - l.bottom) * height / (l.y.hi - l.y.lo)),
          sy(-(l.top - l.bottom) * height / (l.y.hi - l.y.lo)) {}
    double x(double v) const { return x0 + sx * v; }
    double y(double v) const { return y0 + sy * v; }
};

void colour(const Rgb& c) {
    plscol0a(1, c.r, c.g, c.b, 1.0);
    plcol0(1);
}

void fill(const std::vector<PLFLT>& x, const std::vector<PLFLT>& y) {
    if (x.size() >= 3) plfill(static_cast<PLINT>(x.size()), x.data(), y.data());
}

void draw_rectangle(double x0, double x1, double y0, double y1) {
    fill({x0, x0, x1, x1}, {y0, y1, y1, y0});
}

// A line far denser than the pixels it crosses keeps, of the points in each half-pixel
// column, the first, the lowest, the highest and the last, in their order: the stroke
// through them covers the same pixels, at a small part of the cost.
void thin(const Line& line, const PixelMap& map, std::vector<PLFLT>& x, std::vector<PLFLT>& y) {
    const std::size_t n = line.x.size();
    std::size_t start = 0;
    auto column = [&](std::size_t i) { return std::floor(map.x(line.x[i]) * 2); };
    while (start < n) {
        const double c = column(start);
        std::size_t end = start + 1, lo = start, hi = start;
        for (; end < n && column(end) == c; ++end) {
            if (line.y[end] < line.y[lo]) lo = end;
            if (line.y[end] > line.y[hi]) hi = end;
        }
        std::array<std::size_t, 4> keep{start, std::min(lo, hi), std::max(lo, hi), end - 1};
        for (std::size_t k = 0; k < keep.size(); ++k) {
            if (k > 0 && keep[k] == keep[k - 1]) continue;
            x.push_back(line.x[keep[k]]);
            y.push_back(line.y[keep[k]]);
        }
        start = end;
    }
}

void draw(const Line& line, const PixelMap& map, int plot_width) {
    if (line.x.size() < 2) return;
    colour(line.color);
    plwidth(2);
    const bool dense = line.x.size() > 8 * static_cast<std::size_t>(std::max(plot_width, 1)) &&
                       std::is_sorted(line.x.begin(), line.x.end());
    if (dense) {
        std::vector<PLFLT> x, y;
        thin(line, map, x, y);
        plline(static_cast<PLINT>(x.size()), x.data(), y.data());
    } else {
        plline(static_cast<PLINT>(line.x.size()), line.x.data(), line.y.data());
    }
    plwidth(1);
}

void draw(const Bars& bars) {
    colour(bars.color);
    for (std::size_t i = 0; i < bars.x.size(); ++i)
        draw_rectangle(bars.x[i] - bars.width / 2, bars.x[i] + bars.width / 2, 0, bars.heights[i]);
}

void draw(const Histogram& h) {
    colour(h.color);
    for (std::size_t i = 0; i < h.counts.size(); ++i)
        if (h.counts[i] > 0) draw_rectangle(h.edges[i], h.edges[i + 1], 0, h.counts[i]);
}

// A scatter marker, a 16-sided polygon 4.2 pixels in radius, is drawn by cairo once for each
// quarter-pixel offset it is needed at, as coverage, and stamped at every point.
class Marker {
public:
    static constexpr double radius = 4.2;
    static constexpr int steps = 4;  // offsets per pixel along each axis
    static constexpr int side = 2 * 6 + 1;
    static constexpr int centre = 6;

    struct Row {
        int first = 0, end = 0;            // the covered pixels
        int full_first = 0, full_end = 0;  // the fully covered run among them
    };
    struct Stamp {
        std::array<std::uint8_t, side * side> coverage{};
        std::array<Row, side> rows{};
    };

    // The marker centred at (centre + fx / steps, centre + fy / steps).
    const Stamp& stamp(int fx, int fy) {
        auto& slot = drawn_[fy * steps + fx];
        if (!slot) slot = draw(centre + static_cast<double>(fx) / steps, centre + static_cast<double>(fy) / steps);
        return *slot;
    }

private:
    static Stamp draw(double cx, double cy) {
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, side);
        std::vector<std::uint8_t> mask(static_cast<std::size_t>(stride) * side, 0);
        cairo_surface_t* surface = cairo_image_surface_create_for_data(mask.data(), CAIRO_FORMAT_A8, side, side, stride);
        cairo_t* cr = cairo_create(surface);
        for (int k = 0; k < 16; ++k) {
            const double a = 2 * std::numbers::pi * k / 16;
            cairo_line_to(cr, cx + radius * std::cos(a), cy - radius * std::sin(a));
        }
        cairo_close_path(cr);
        // As PLplot's cairo driver fills: the outline is stroked too, a pixel wide.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        Stamp out;
        for (int y = 0; y < side; ++y) {
            const std::uint8_t* c = &mask[static_cast<std::size_t>(y) * stride];
            std::memcpy(&out.coverage[y * side], c, side);
            Row& row = out.rows[y];
            for (row.first = 0; row.first < side && !c[row.first];) ++row.first;
            for (row.end = side; row.end > row.first && !c[row.end - 1];) --row.end;
            // The longest run of full coverage; the rest of the row is blended pixel by pixel.
            row.full_first = row.full_end = row.first;
            for (int x = row.first; x < row.end;) {
                int run = x;
                while (run < row.end && c[run] == 255) ++run;
                if (run - x > row.full_end - row.full_first) {
                    row.full_first = x;
                    row.full_end = run;
                }
                x = run + 1;
            }
        }
        return out;
    }

    std::array<std::optional<Stamp>, steps * steps> drawn_;
};

// One colour laid over pixels at coverages 0 to 255, red and blue at once, then green.
class Blend {
public:
    explicit Blend(const Rgb& c) : colour_(0xff000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b) {
        for (std::uint32_t a = 0; a < 256; ++a) {
            rb_[a] = (colour_ & 0xff00ffu) * a + 0x800080u;
            g_[a] = (colour_ & 0xff00u) * a + 0x8000u;
        }
    }
    std::uint32_t colour() const { return colour_; }
    std::uint32_t over(std::uint32_t dst, std::uint32_t a) const {
        const std::uint32_t b = 255 - a;
        std::uint32_t rb = rb_[a] + (dst & 0xff00ffu) * b;
        std::uint32_t g = g_[a] + (dst & 0xff00u) * b;
        rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
        g = ((g + ((g >> 8) & 0xff00u)) >> 8) & 0xff00u;
        return 0xff000000u | rb | g;
    }

private:
    std::uint32_t colour_;
    std::array<std::uint32_t, 256> rb_, g_;
};

void draw(const Scatter& s, const Layout& l, const PixelMap& map, Page& page, Marker& marker) {
    const int w = page.width(), h = page.height();
    // PLplot clips to the plot box; so do the markers, to the pixels whose centres lie in it.
    const int clip_x0 = std::max(0, static_cast<int>(std::ceil(l.left * w - 0.5)));
    const int clip_x1 = std::min(w, static_cast<int>(std::ceil(l.right * w - 0.5)));
    const int clip_y0 = std::max(0, static_cast<int>(std::ceil((1 - l.top) * h - 0.5)));
    const int clip_y1 = std::min(h, static_cast<int>(std::ceil((1 - l.bottom) * h - 0.5)));
    const Blend blend(s.color);
    std::uint32_t* px = page.begin_direct();
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        const double cx = map.x(s.x[i]), cy = map.y(s.y[i]);
        if (!(cx > clip_x0 - Marker::side && cx < clip_x1 + Marker::side && cy > clip_y0 - Marker::side &&
              cy < clip_y1 + Marker::side))
            continue;
        const int qx = static_cast<int>(std::lround(cx * Marker::steps)), qy = static_cast<int>(std::lround(cy * Marker::steps));
        const int ix = qx >= 0 ? qx / Marker::steps : -((-qx + Marker::steps - 1) / Marker::steps);
        const int iy = qy >= 0 ? qy / Marker::steps : -((-qy + Marker::steps - 1) / Marker::steps);
        const Marker::Stamp& stamp = marker.stamp(qx - ix * Marker::steps, qy - iy * Marker::steps);
        const int left = ix - Marker::centre, top = iy - Marker::centre;
        const int y_end = std::min(top + Marker::side, clip_y1);
        for (int y = std::max(top, clip_y0); y < y_end; ++y) {
            const Marker::Row& r = stamp.rows[y - top];
            const std::uint8_t* c = &stamp.coverage[static_cast<std::size_t>(y - top) * Marker::side] - left;
            std::uint32_t* row = px + static_cast<std::size_t>(y) * w;
            const int first = std::max(left + r.first, clip_x0), end = std::min(left + r.end, clip_x1);
            const int full_first = std::clamp(left + r.full_first, first, std::max(first, end));
            const int full_end = std::clamp(left + r.full_end, full_first, std::max(full_first, end));
            for (int x = first; x < full_first; ++x)
                if (c[x]) row[x] = blend.over(row[x], c[x]);
            std::fill(row + full_first, row + full_end, blend.colour());
            for (int x = full_end; x < end; ++x)
                if (c[x]) row[x] = blend.over(row[x], c[x]);
        }
    }
    page.end_direct();
}

// Wedges counterclockwise from three o'clock, each labelled at 0.6 of the radius. The arcs
// are polygons whose sides stray at most a sixteenth of a pixel from the circle. The labels
// come after every wedge, as one that crosses into the next wedges would be painted over.
void draw(const Pie& pie, double radius_px) {
    double total = 0;
    for (double v : pie.values) total += v;
    const double tolerance = 1.0 / 16;
    const double step = radius_px > tolerance ? std::min(2 * std::acos(1 - tolerance / radius_px), std::numbers::pi / 8)
                                              : std::numbers::pi / 8;
    double start = 0;
    std::vector<PLFLT> x, y;
    for (std::size_t i = 0; i < pie.values.size(); ++i) {
        const double sweep = 2 * std::numbers::pi * pie.values[i] / total;
        if (sweep > 0) {
            const int steps = std::max(2, static_cast<int>(std::ceil(sweep / step)));
            x.assign(1, 0);
            y.assign(1, 0);
            for (int k = 0; k <= steps; ++k) {
                const double a = start + sweep * k / steps;
                x.push_back(std::cos(a));
                y.push_back(std::sin(a));
            }
            colour(pie.colors[i]);
            fill(x, y);
        }
        start += sweep;
    }
    plcol0(15);
    start = 0;
    for (std::size_t i = 0; i < pie.values.size(); ++i) {
        const double sweep = 2 * std::numbers::pi * pie.values[i] / total;
        const double mid = start + sweep / 2;
        plptex(0.6 * std::cos(mid), 0.6 * std::sin(mid), 1, 0, 0.5, literal(pie.labels[i]).c_str());
        start += sweep;
    }
}

constexpr std::uint32_t white = 0xffffffffu;

// What the page holds besides the white background.
Ink marked(Page& page) {
    const std::uint32_t* px = page.begin_direct();
    Ink ink;
    const int w = page.width();
    for (int y = 0; y < page.height(); ++y) {
        const std::uint32_t* row = px + static_cast<std::size_t>(y) * w;
        const std::uint32_t* first = std::find_if(row, row + w, [](std::uint32_t v) { return v != white; });
        if (first == row + w) continue;
        int last = w - 1;
        while (row[last] == white) --last;
        const int left = static_cast<int>(first - row);
        if (ink.rows.first < 0) {
            ink.rows.first = y;
            ink.first_column = left;
            ink.last_column = last;
        }
        ink.rows.last = y;
        ink.first_column = std::min(ink.first_column, left);
        ink.last_column = std::max(ink.last_column, last);
    }
    page.end_direct();
    return ink;
}

void wipe(Page& page, Rows rows) {
    if (rows.last < 0) return;
    std::uint32_t* px = page.begin_direct();
    std::fill(px + static_cast<std::size_t>(rows.first) * page.width(),
              px + static_cast<std::size_t>(rows.last + 1) * page.width(), white);
    page.end_direct();
}

// The rows the x axis's exponent label takes, counted in pixels below the plot box's bottom
// edge: drawn on the blank page as plbox draws it (3.2 character heights below the axis),
// under a box against the page's top, read back and wiped. Its extent depends only on the
// font and the text size, which every figure shares, so the first measure serves them all;
// none is kept from a page too short to hold the label.
std::optional<Rows> measured_exponent;

Rows exponent_rows(Page& page) {
    if (measured_exponent) return *measured_exponent;
    const int h = page.height();
    plcol0(15);
    plvpor(0, 1, 1 - 1.0 / h, 1);  // the bottom edge one pixel below the top
    plwind(0, 1, 0, 1);
    plschr(text_mm, 1.0);
    plmtex("b", 3.2, 0.5, 0.5, "(x10#u0#d)");  // every exponent's digits stand as tall
    const Rows drawn = marked(page).rows;
    if (drawn.last < 0) return {};
    wipe(page, drawn);
    if (drawn.last == h - 1) return {};  // cut at the bottom edge
    measured_exponent = Rows{drawn.first - 1, drawn.last - 1};
    return *measured_exponent;
}

void draw_title(const Figure& fig) {
    plcol0(15);
    plvpor(0, 1, 0, 1);
    plwind(0, 1, 0, 1);
    plschr(text_mm, 1.2);
    plmtex("t", -1.5, 0.5, 0.5, literal(fig.title()).c_str());
}

// Text and ticks keep their size in pixels whatever the figure's (PLplot's default scales
// them with the page): 3.75 mm here is a 10 point font at 100 dpi.
void use_box(const Layout& l) {
    plschr(text_mm, 1.0);
    plsmaj(1.7, 1.0);
    plvpor(l.left, l.right, l.bottom, l.top);
    plwind(l.x.lo, l.x.hi, l.y.lo, l.y.hi);
}

// A frame all round, ticks outward on the bottom and left edges only, their labels and the
// exponent labels.
void draw_frame() {
    plcol0(15);
    plbox("bint", 0, 0, "bintv", 0, 0);
    plbox("c", 0, 0, "c", 0, 0);
}

// The axes drawn on the blank page with the box moved by (dx, dy) pixels, right and down,
// read back and wiped; the x axis alone where only the text to the right and below counts,
// as the y axis's labels reach neither as far.
Ink axes_ink(const Layout& l, Page& page, double dx, double dy, bool x_axis_only = false) {
    const double w = page.width(), h = page.height();
    Layout moved = l;
    moved.left += dx / w;
    moved.right += dx / w;
    moved.bottom -= dy / h;
    moved.top -= dy / h;
    use_box(moved);
    if (x_axis_only) {
        plcol0(15);
        plbox("bint", 0, 0, "", 0, 0);
    } else {
        draw_frame();
    }
    const Ink ink = marked(page);
    wipe(page, ink.rows);
    return ink;
}

// The plot box gives way to the axes' text that would reach the figure's edge or beyond it.
// The axes are drawn on the blank page with the box moved a long way right and down, which
// shows how far their text reaches to the left and the top, and then left and up for the
// other two sides, whole glyphs included that the page would cut off. A side whose text
// would touch the edge moves in until the text keeps a quarter of its height clear of it;
// labels move with the ticks they stand at, so every new box is measured again and only one
// whose text lies within the figure is kept. Sides whose text lies within the figure stay
// where they were placed.
void measure_room(Layout& l, Page& page) {
    constexpr int clear = 4;     // pixels, a quarter of a label's height
    constexpr double far = 96;   // pixels the box moves to be measured: more than any label crosses
    constexpr int passes = 6;
    const int w = page.width(), h = page.height();
    // Left, right, bottom and top: the margins in pixels.
    std::array<double, 4> margin{l.left * w, (1 - l.right) * w, l.bottom * h, (1 - l.top) * h};
    const std::array<int, 4> side{w, w, h, h};
    std::array<bool, 4> moved{};
    std::optional<std::array<double, 4>> within;
    auto apply = [&] {
        l.left = margin[0] / w;
        l.right = 1 - margin[1] / w;
        l.bottom = margin[2] / h;
        l.top = 1 - margin[3] / h;
    };
    for (int pass = 0; pass < passes; ++pass) {
        const Ink left_top = axes_ink(l, page, far, far), right_bottom = axes_ink(l, page, -far, -far, true);
        if (left_top.rows.last < 0 || right_bottom.rows.last < 0) return;  // a page too small to tell
        // How far the text keeps off each edge; at -far or less it crosses the edge further
        // than was measured.
        const std::array<double, 4> off{left_top.first_column - far, w - 1 - right_bottom.last_column - far,
                                        h - 1 - right_bottom.rows.last - far, left_top.rows.first - far};
        if (std::all_of(off.begin(), off.end(), [](double d) { return d > 0; })) within = margin;
        bool changed = false;
        for (std::size_t s = 0; s < 4; ++s) {
            double want = margin[s];
            if (off[s] <= 0 || (moved[s] && (off[s] < clear || off[s] > clear + 1))) {
                want += clear - off[s];
                moved[s] = true;
            }
            // The box keeps a pixel each way.
            want = std::clamp(want, 0.0, std::max(side[s] - 1 - margin[s ^ 1], margin[s]));
            if (want != margin[s]) {
                margin[s] = want;
                changed = true;
            }
        }
        if (!changed) break;
        apply();
    }
    if (within) margin = *within;
    apply();
}

// The boxes fitted lately, by the page and the box as placed: what the text reaches depends
// on nothing else, so a chart drawn again at the same size over the same ranges draws no
// axes to measure them.
struct Fitted {
    int width = 0, height = 0;
    Layout placed, fitted;
};
std::array<std::optional<Fitted>, 16> fitted_lately;
std::size_t next_fitted = 0;

bool same_box(const Layout& a, const Layout& b) {
    return a.left == b.left && a.right == b.right && a.bottom == b.bottom && a.top == b.top && a.x.lo == b.x.lo &&
           a.x.hi == b.x.hi && a.y.lo == b.y.lo && a.y.hi == b.y.hi;
}

// The title on the page, where there is one, is drawn again once the axes were measured alone.
void fit_axes(Layout& l, Page& page, const Figure& fig, Rows title) {
    for (const auto& f : fitted_lately)
        if (f && f->width == page.width() && f->height == page.height() && same_box(f->placed, l)) {
            l = f->fitted;
            return;
        }
    Fitted f{page.width(), page.height(), l, l};
    wipe(page, title);
    measure_room(f.fitted, page);
    if (title.last >= 0) draw_title(fig);
    l = f.fitted;
    fitted_lately[next_fitted] = f;
    next_fitted = (next_fitted + 1) % fitted_lately.size();
}

void render_page(const Figure& fig, Layout l, Page& page) {
    const int w = fig.width(), h = fig.height();
    plscol0a(15, 0, 0, 0, 1.0);  // text and frame
    // Labels of many digits carry their exponent in a label of its own under the x axis,
    // which needs room of its own below the box.
    Rows exponent;
    if (!l.pie) {
        PLINT digmax = 0, digits = 0;
        plgxax(&digmax, &digits);
        if (labelled_with_exponent(l.x, digmax)) exponent = exponent_rows(page);
    }
    // The title first, on the blank page, so the room it takes is read from its pixels.
    Rows title;
    if (!fig.title().empty()) {
        draw_title(fig);
        title = marked(page).rows;
    }
    place_box(l, w, h, title, exponent);
    if (!l.pie) fit_axes(l, page, fig, title);
    use_box(l);
    const PixelMap map(l, w, h);
    Marker marker;
    for (const Artist& a : fig.axes().artists()) {
        if (const auto* s = std::get_if<Scatter>(&a))
            draw(*s, l, map, page, marker);
        else if (const auto* line = std::get_if<Line>(&a))
            draw(*line, map, static_cast<int>((l.right - l.left) * w));
        else if (const auto* pie = std::get_if<Pie>(&a))
            draw(*pie, (l.right - l.left) * w / (l.x.hi - l.x.lo));
        else if (const auto* bars = std::get_if<Bars>(&a))
            draw(*bars);
        else if (const auto* hist = std::get_if<Histogram>(&a))
            draw(*hist);
    }
    if (!l.pie) draw_frame();
}

// Cairo's native ARGB words to R, G, B, A bytes, in place, a word at a time; every pixel is
// opaque, so premultiplying changed nothing.
inline std::uint32_t rgba_word(std::uint32_t v) {
    if constexpr (std::endian::native == std::endian::little)
        return (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
    else
        return (v << 8) | (v >> 24);
}

void to_rgba(std::vector<std::uint8_t>& pixels) {
    using Word = std::uint32_t __attribute__((__may_alias__));
    Word* const words = reinterpret_cast<Word*>(pixels.data());
    const std::size_t n = pixels.size() / 4;
    std::size_t i = 0;
    // Eight at a time, a count the compiler turns into vector code.
    for (; i + 8 <= n; i += 8)
        for (std::size_t k = 0; k < 8; ++k) words[i + k] = rgba_word(words[i + k]);
    for (; i < n; ++i) words[i] = rgba_word(words[i]);
}

}  // namespace

std::vector<std::uint8_t> Figure::render() const {
    const Layout l = layout(axes_);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4, 255);
    {
        std::lock_guard lock(plplot_mutex);
        if (!extcairo_available())
            throw PlotError("PLplot has no extcairo device (its cairo driver is not installed)");
        Page page(pixels.data(), width_, height_);
        aborted.reset();
        plsabort(on_abort);
        PLINT stream = 0;
        plmkstrm(&stream);
        // Aborted calls leave their message here rather than on stderr.
        PLINT code = 0;
        char message[1024] = "";
        plsError(&code, message);
        plsdev("extcairo");
        plspage(0, 0, width_, height_, 0, 0);
        plinit();
        pl_cmd(PLESC_DEVINIT, page.context());
        pladv(0);
        render_page(*this, l, page);
        plend1();
        plsabort(nullptr);
        if (aborted) throw PlotError(*aborted);
        if (code != 0) throw PlotError(message);
    }
    to_rgba(pixels);
    return pixels;
}

}  // namespace tavlo::chart
