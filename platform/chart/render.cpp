// PLplot's cairo memory driver behind Figure::render. One stream per render: memcairo keeps
// the buffer of the stream it was given, and plend1 writes the pixels back into it.
#include "tavlo/chart/figure.h"

#include "data_ranges.h"

#include <plplot/plplot.h>

#include <algorithm>
#include <cmath>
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
bool memcairo_available() {
    static const bool available = [] {
        const char* menus[128];
        const char* names[128];
        int n = 128;
        const char** m = menus;
        const char** d = names;
        plgDevs(&m, &d, &n);
        for (int i = 0; i < n; ++i)
            if (std::string(names[i]) == "memcairo") return true;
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

Layout layout(const Axes& axes, int width, int height) {
    Layout out;
    const DataRanges ranges = data_ranges(axes.artists());
    out.pie = ranges.pie;
    out.x = ranges.x;
    out.y = ranges.y;
    if (out.pie) {
        // A pie keeps its circle round.
        const double w = (out.right - out.left) * width, h = (out.top - out.bottom) * height;
        const double side = std::min(w, h);
        const double cx = (out.left + out.right) / 2, cy = (out.bottom + out.top) / 2;
        out.left = cx - side / 2 / width;
        out.right = cx + side / 2 / width;
        out.bottom = cy - side / 2 / height;
        out.top = cy + side / 2 / height;
    }
    return out;
}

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

void draw(const Line& line) {
    if (line.x.size() < 2) return;
    colour(line.color);
    plwidth(2);
    plline(static_cast<PLINT>(line.x.size()), line.x.data(), line.y.data());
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

// Markers of a fixed size in pixels, whatever the data scale.
void draw(const Scatter& s, const Layout& l, int width, int height) {
    colour(s.color);
    const double radius_px = 4.2;
    const double rx = radius_px * (l.x.hi - l.x.lo) / ((l.right - l.left) * width);
    const double ry = radius_px * (l.y.hi - l.y.lo) / ((l.top - l.bottom) * height);
    constexpr int sides = 16;
    std::vector<PLFLT> px(sides), py(sides);
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        for (int k = 0; k < sides; ++k) {
            const double a = 2 * std::numbers::pi * k / sides;
            px[k] = s.x[i] + rx * std::cos(a);
            py[k] = s.y[i] + ry * std::sin(a);
        }
        fill(px, py);
    }
}

// Wedges counterclockwise from three o'clock, each labelled at 0.6 of the radius.
void draw(const Pie& pie) {
    double total = 0;
    for (double v : pie.values) total += v;
    double start = 0;
    for (std::size_t i = 0; i < pie.values.size(); ++i) {
        const double sweep = 2 * std::numbers::pi * pie.values[i] / total;
        const int steps = std::max(2, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 180))));
        std::vector<PLFLT> x{0}, y{0};
        for (int k = 0; k <= steps; ++k) {
            const double a = start + sweep * k / steps;
            x.push_back(std::cos(a));
            y.push_back(std::sin(a));
        }
        if (sweep > 0) {
            colour(pie.colors[i]);
            fill(x, y);
        }
        const double mid = start + sweep / 2;
        plcol0(15);
        plptex(0.6 * std::cos(mid), 0.6 * std::sin(mid), 1, 0, 0.5, literal(pie.labels[i]).c_str());
        start += sweep;
    }
}

void render_page(const Figure& fig, const Layout& l) {
    const int w = fig.width(), h = fig.height();
    plscol0a(15, 0, 0, 0, 1.0);  // text and frame
    // Text and ticks keep their size in pixels whatever the figure's (PLplot's default
    // scales them with the page): 3.75 mm here is a 10 point font at 100 dpi.
    plschr(text_mm, 1.0);
    plsmaj(1.7, 1.0);
    plvpor(l.left, l.right, l.bottom, l.top);
    plwind(l.x.lo, l.x.hi, l.y.lo, l.y.hi);
    for (const Artist& a : fig.axes().artists()) {
        if (const auto* s = std::get_if<Scatter>(&a))
            draw(*s, l, w, h);
        else
            std::visit([](const auto& artist) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(artist)>, Scatter>) draw(artist);
            }, a);
    }
    if (!l.pie) {
        plcol0(15);
        // A frame all round, ticks outward on the bottom and left edges only.
        plbox("bint", 0, 0, "bintv", 0, 0);
        plbox("c", 0, 0, "c", 0, 0);
    }
    if (!fig.title().empty()) {
        plcol0(15);
        plvpor(0, 1, 0, 1);
        plwind(0, 1, 0, 1);
        plschr(text_mm, 1.2);
        plmtex("t", -1.5, 0.5, 0.5, literal(fig.title()).c_str());
    }
}

}  // namespace

std::vector<std::uint8_t> Figure::render() const {
    const Layout l = layout(axes_, width_, height_);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4, 255);
    std::lock_guard lock(plplot_mutex);
    if (!memcairo_available())
        throw PlotError("PLplot has no memcairo device (its cairo driver is not installed)");
    aborted.reset();
    plsabort(on_abort);
    PLINT stream = 0;
    plmkstrm(&stream);
    // Aborted calls leave their message here rather than on stderr.
    PLINT code = 0;
    char message[1024] = "";
    plsError(&code, message);
    plsdev("memcairo");
    plsmema(width_, height_, pixels.data());
    plinit();
    pladv(0);
    render_page(*this, l);
    plend1();
    plsabort(nullptr);
    if (aborted) throw PlotError(*aborted);
    if (code != 0) throw PlotError(message);
    return pixels;
}

}  // namespace tavlo::chart
