// A figure with one subplot filling it, drawn by PLplot's cairo driver into RGBA
// pixels. The axes keep what each plotting call added (its artists, in order, each in the
// next colour of the cycle), so a second call draws over the first; nothing is cleared.
//
//     tavlo::chart::Figure fig(6.4, 4.8, 100);       // 640 x 480 pixels
//     fig.axes().bar({0, 1}, {3, 5});
//     fig.suptitle("Sales");
//     std::vector<std::uint8_t> rgba = fig.render();  // R, G, B, A, top row first
//
// The plot box gives way to the title, the tick labels and the exponent labels where they
// would reach the figure's edge, so the text lies within small figures too.
//
// Every input is checked before anything is kept, so a refused call leaves the axes as they
// were. PLplot ends the process on some bad input; none of that reaches it from here.
#pragma once

#include "tavlo/errors.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tavlo::chart {

// PLplot refused a drawing call; the message is PLplot's.
class PlotError : public Error {
public:
    using Error::Error;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Line {
    std::vector<double> x, y;
    Rgb color;
};
struct Bars {
    std::vector<double> x, heights;
    double width = 0.8;
    Rgb color;
};
struct Pie {
    std::vector<double> values;
    std::vector<std::string> labels;  // each wedge's share of the total, "%1.1f%%"
    std::vector<Rgb> colors;
};
struct Scatter {
    std::vector<double> x, y;
    Rgb color;
};
struct Histogram {
    std::vector<double> edges;   // bins + 1 ascending edges
    std::vector<double> counts;  // values v with edges[i] <= v < edges[i + 1]; the last bin holds its right edge
    Rgb color;
};
using Artist = std::variant<Line, Bars, Pie, Scatter, Histogram>;

class Axes {
public:
    // Every value must be finite, and the data with what the axes already hold must span
    // less than a double can hold and stay within what the renderer maps to the page (axis
    // limits, margins included, of at most about 1.3e303 either way); otherwise ValueError
    // and nothing is added, not even a colour of the cycle taken.
    void plot(std::vector<double> y);  // at the positions 0, 1, 2, ...
    void bar(std::vector<double> x, std::vector<double> heights);
    // ValueError for a negative value or a total that is not above zero.
    void pie(std::vector<double> values);
    void scatter(std::vector<double> x, std::vector<double> y);
    // `bins` equal bins from the smallest to the largest value; equal values get a bin range
    // of one around them, no values the range 0 to 1.
    void hist(std::vector<double> values, int bins = 10);

    const std::vector<Artist>& artists() const { return artists_; }

private:
    Rgb next_color();
    std::vector<Artist> artists_;
    std::size_t next_color_ = 0;
};

class Figure {
public:
    // width_in x height_in inches at `dpi`, that is the size in pixels rounded to whole
    // pixels: each side must come to 1 to 32767 pixels, and the RGBA pixels fit in 2^31 - 1
    // bytes (what cairo and Tk index with an int), otherwise ValueError.
    Figure(double width_in, double height_in, double dpi);
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    double width_inches() const { return width_in_; }
    double height_inches() const { return height_in_; }
    double dpi() const { return dpi_; }
    int width() const { return width_; }
    int height() const { return height_; }

    Axes& axes() { return axes_; }
    const Axes& axes() const { return axes_; }

    // Drawn centred above the subplot at the next render; the text shows as given.
    void suptitle(std::string title) { title_ = std::move(title); }
    const std::string& title() const { return title_; }

    // width * height * 4 bytes on a white background. Not safe to run from two threads at
    // once with other PLplot users in the process; renders of this library take turns.
    std::vector<std::uint8_t> render() const;

private:
    double width_in_, height_in_, dpi_;
    int width_, height_;
    std::string title_;
    Axes axes_;
};

}  // namespace tavlo::chart
