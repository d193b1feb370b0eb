// Every text a chart draws (the tick labels of both axes, both exponent labels, the title)
// lies within the figure at the sizes a small screen gives a chart, the data still drawn;
// where it all fitted before the plot box gave way to the axes' text, the picture is the
// same to the pixel.
#include "platform/chart/text_cases.h"
#include "support/chart_pixels.h"

#include "tavlo/chart/figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

namespace tavlo::testing {
namespace {

namespace cases = text_cases;

// Checksums of the charts of text_cases.h as they were drawn before the plot box gave way
// to the axes' text, for every one whose text all lay within the figure then (0 where some
// did not): per size and kind, the five scales untitled, then the five with the title.
// Sizes and kinds missing here had text across the edge in every chart.
struct Drawn {
    int width, height;
    const char* kind;
    std::uint32_t sums[10];
};
constexpr Drawn drawn_before[] = {
    {320, 150, "histogram", {0x00000000, 0x87dc058b, 0x42985adb, 0x359e9666, 0x53d8e7c5, 0x00000000, 0xff16d9f8, 0x56045358, 0x0d31b0d7, 0xd399628a}},
    {320, 200, "histogram", {0x00000000, 0x6c4b6681, 0x5ff9e941, 0x359f2ef9, 0xc1432bbf, 0x00000000, 0xf557e5ae, 0xab0c359e, 0xb0576565, 0x8ce1e5f4}},
    {320, 240, "line", {0xb9b252ad, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x6310c4bd, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {320, 240, "bar", {0x5bb06612, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x987dd592, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {320, 240, "scatter", {0x0a1ec2a1, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x9663c1a8, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {320, 240, "histogram", {0xe0b17958, 0x30cf5637, 0x4f5e6c47, 0xaadc8b18, 0x278fa5b9, 0xed74c864, 0x8901f5b5, 0xd69031a5, 0xd9978fee, 0x0d45ef0b}},
    {320, 300, "line", {0xfbe12c96, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xf606a21a, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {320, 300, "bar", {0xf04ceea2, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x6a53094a, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {320, 300, "scatter", {0x46c513a2, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xafd94091, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {320, 300, "histogram", {0xb2c1a041, 0x9d6a1500, 0xf9b7e9f0, 0x42ec9492, 0xa05672c2, 0xa81b6227, 0xb216e5c9, 0x7f547459, 0xd4561b2e, 0x1299bf57}},
    {320, 480, "line", {0xc5b74ca9, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x24cc23f7, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {320, 480, "bar", {0xfc163e90, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xd2d3e052, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {320, 480, "scatter", {0xe7e866c9, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xa6fc2d7b, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {320, 480, "histogram", {0x743630a6, 0x23d3d5be, 0x7756493e, 0x48e06b17, 0x7c7a69ec, 0x69edb1cc, 0xca0a5370, 0x11b881f0, 0xc15db751, 0x1f48415a}},
    {400, 150, "histogram", {0x00000000, 0x81468425, 0x13f45945, 0xb2637e6e, 0xa6f11d2b, 0x00000000, 0x9d4c1a30, 0x8d84f7b0, 0x34667b34, 0x13cacb22}},
    {400, 200, "histogram", {0x00000000, 0x6077d674, 0xbc55dc04, 0xf1b5b04f, 0xd7bab04e, 0x00000000, 0x3fde5117, 0xa1c61db7, 0xfe15ccd2, 0xa5f29ee9}},
    {400, 240, "line", {0xa1b4773d, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x43602d51, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {400, 240, "bar", {0xdf7b4afd, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xf32e6eca, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {400, 240, "scatter", {0xc41c4496, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x7fc38e8e, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {400, 240, "histogram", {0x48452f77, 0xa981ead5, 0xed89bd95, 0x56dd8a5e, 0x7f63e6db, 0x53af8341, 0xe81078ec, 0x787f262c, 0x587f7783, 0xeabee096}},
    {400, 300, "line", {0x5f260979, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x2b98912c, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {400, 300, "bar", {0x343901b1, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xa27c74df, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {400, 300, "scatter", {0x4491c387, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x0f27e0c0, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {400, 300, "histogram", {0x08fca736, 0x72f3673f, 0xfe98cd0f, 0x6f12c90c, 0xecf75841, 0x39aed1f8, 0x202e6085, 0xbc665365, 0x28a1a6f4, 0x5fa5288b}},
    {400, 480, "line", {0x9e20e261, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x6560cd9f, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {400, 480, "bar", {0xce11ca44, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x357891be, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {400, 480, "scatter", {0x46ea7600, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x15d61c0a, 0x00000000, 0x00000000, 0x00000000, 0x00000000}},
    {400, 480, "histogram", {0xb556699e, 0xea35b6f3, 0x0f621f13, 0x957177f9, 0x99e1a145, 0x04288490, 0x129fc1e1, 0xdc6284a1, 0x05c38577, 0x0ca103e7}},
    {640, 150, "scatter", {0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xcc810053, 0xe16a8b58, 0xefb8d4b1, 0x8e434c7f}},
    {640, 150, "histogram", {0x00000000, 0x01a1e3c3, 0x492bc0f3, 0x34d644a3, 0x4114c3fd, 0x00000000, 0xeb89dabb, 0x08f4521b, 0x3a95f975, 0xc37f6765}},
    {640, 200, "scatter", {0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x8590528c, 0x9d3312fc, 0x991da447, 0x90439d94}},
    {640, 200, "histogram", {0x00000000, 0xbac1f686, 0x2c4d3336, 0x44f7d3fb, 0x43c4910c, 0x00000000, 0x00a02df8, 0x8d043ce8, 0xf271be9d, 0x6e87fe1a}},
    {640, 240, "line", {0xc666ed18, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xe8a8d4f2, 0xce56bcab, 0xe5c097b3, 0x7705cdb1, 0x20fa0969}},
    {640, 240, "bar", {0xdc4eba5c, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x0bd9c52a, 0xb8ea73a3, 0x186776fb, 0x46db3d26, 0x81a982d1}},
    {640, 240, "scatter", {0xa8799c57, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xdd0d2bac, 0x8068139b, 0xf80fdd03, 0x2f43894b, 0x26599fab}},
    {640, 240, "histogram", {0xd8a0ec7d, 0x57a087f9, 0x702a2019, 0xec8c288b, 0x69ef44f7, 0xbace929c, 0x8ac36841, 0x28062751, 0x0f0b8cf4, 0x7893362f}},
    {640, 300, "line", {0xa9eb159a, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x79603e67, 0x4bb5ef1a, 0x230b897a, 0xab1052c5, 0x41255ff8}},
    {640, 300, "bar", {0xa0b5533e, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xcf355103, 0x7a83888a, 0xef9c4a6a, 0x01cf8405, 0x5010f820}},
    {640, 300, "scatter", {0x7dd395f0, 0xf5df74a5, 0xc07335e5, 0x19365c30, 0xfb4db529, 0x448f41d5, 0x837099fd, 0xca70ca2d, 0x8fb857db, 0xb5e6e97d}},
    {640, 300, "histogram", {0x980dd281, 0xf02b9df6, 0x94f1f346, 0x385117d6, 0x2e7216bc, 0x21a637ce, 0x239e7b12, 0x2c2e4802, 0x8aa330cf, 0x39d8fd90}},
    {640, 480, "line", {0xb9150b49, 0x9e9a8f28, 0x4e3cec88, 0x7b167807, 0xfc5878fa, 0x1a28c317, 0x1a959e82, 0xc788c38a, 0x1b97f871, 0xead1d520}},
    {640, 480, "bar", {0x5ffd6a83, 0x071c5346, 0xae165e66, 0xa3ca651c, 0x672f4448, 0x00462de9, 0x8476ca50, 0xda2e10b8, 0x307e3192, 0xc2cc86de}},
    {640, 480, "scatter", {0x94ad0b66, 0x17a76ffe, 0x7b43449e, 0xf8c6a2f4, 0x0d01dcde, 0x994f499c, 0x8e72e3ac, 0x87c82444, 0x0daa4bee, 0x9f7937bc}},
    {640, 480, "histogram", {0xcbb6f8df, 0x3b508472, 0x13bb8d22, 0x269b32c8, 0x4732e7f0, 0x498481b5, 0x2b87ace4, 0x0523e014, 0x8e2d661a, 0x8b1f73de}},
    {800, 150, "scatter", {0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xcc22f4a9, 0xc3ce5d8e, 0xbe7bdf87, 0x772dc381}},
    {800, 150, "histogram", {0x00000000, 0x06cee0bf, 0x1a99145f, 0x11bbf8e2, 0xa6c6f511, 0x00000000, 0xc4be74fa, 0x0b55456a, 0x468d51db, 0x82240598}},
    {800, 200, "scatter", {0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xe3f9c11c, 0x0dd6cc5c, 0x415f4898, 0x6a49d618}},
    {800, 200, "histogram", {0x00000000, 0xd3b3a87a, 0x122706ea, 0xc9c9075d, 0xa4c01118, 0x00000000, 0xf693acfb, 0xeb1b520b, 0x30ffba0e, 0x6d5923f5}},
    {800, 240, "line", {0xc5910cbf, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x17da9a43, 0x589ebf02, 0xc1c2aefa, 0x827f9dad, 0x8af9e4f4}},
    {800, 240, "bar", {0x28eb4cbf, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x2ee04e70, 0x52fef279, 0x1d94a201, 0xb7e96ef9, 0x50b8618b}},
    {800, 240, "scatter", {0xb4597f4e, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x318a1758, 0xc988308c, 0x68e6ed14, 0x3577d197, 0x27a5bb38}},
    {800, 240, "histogram", {0xaac1fdfb, 0xbf76cd36, 0x6e7fa9b6, 0xe9a115da, 0x1a6eca4c, 0x77d50c54, 0x8f35b503, 0x52522483, 0x0d1a7698, 0xeb29764d}},
    {800, 300, "line", {0x9aa83606, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xad1dcb2a, 0x629c529b, 0xd5716c9b, 0x5c51b9ea, 0xf9b2f219}},
    {800, 300, "bar", {0xa191d802, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x40379d9e, 0xb496d77f, 0x276bf17f, 0xe92412f6, 0x87a3ae75}},
    {800, 300, "scatter", {0x5d2671dd, 0x593d52d5, 0xc6dac645, 0x329c9e4c, 0x65411039, 0xc610e3a1, 0xc94fc730, 0x6367c480, 0x593fdb8e, 0x0f7f0c38}},
    {800, 300, "histogram", {0xcc650c93, 0x58a591d2, 0xb51e5ad2, 0x058ee90a, 0xc160d240, 0xa53feca8, 0x3d86f6cd, 0x76233c4d, 0x936db738, 0x64da3913}},
    {800, 480, "line", {0x88783b60, 0x89f5a681, 0x60be8101, 0x1ca5aa6c, 0x8d771ccf, 0x3844160a, 0x40e4a2d7, 0xc632cd1f, 0xc4694046, 0x73e09dd9}},
    {800, 480, "bar", {0x7bd8d91d, 0x36d17e58, 0x697401d8, 0x3dc24daf, 0x4a5e3822, 0xaefc7133, 0x75ff3bea, 0x995c5b32, 0x8baba791, 0xaa5e3fb0}},
    {800, 480, "scatter", {0x25eeac2d, 0x9e5b5331, 0x0d81a531, 0xc7477198, 0xd60c0365, 0x9460bfff, 0xe3081583, 0x6144beeb, 0x098d7f3e, 0xb9ec8b07}},
    {800, 480, "histogram", {0xa0fdbe9d, 0x778aee2c, 0x501ac21c, 0x3a7b1b95, 0x7d820526, 0xc92289e7, 0x84ac91ca, 0xaa51fd5a, 0x4111234b, 0xdfe258e8}},
};

std::uint32_t sum_before(int w, int h, const std::string& kind, std::size_t scale, bool titled) {
    for (const Drawn& d : drawn_before)
        if (d.width == w && d.height == h && kind == d.kind) return d.sums[(titled ? 5 : 0) + scale];
    return 0;
}

bool ink(chart::Rgb c) { return !(c == chart::Rgb{255, 255, 255}); }
bool frame_grey(chart::Rgb c) { return c.r == c.g && c.g == c.b && c.r < 160; }

// The plot box's frame. Its top edge is the first row whose grey run is nearly the longest
// of any row (the bottom edge runs on into a tick), and spans the box's columns. Data may
// cover the other edges in places (bars the bottom, markers the sides): the bottom is the
// last row the side edges' grey reaches down to from the top, past gaps shorter than a
// marker.
struct Frame {
    int left = -1, right = -1, top = -1, bottom = -1;
};

Frame frame_of(const Pixels& px) {
    std::vector<std::pair<int, int>> longest(px.height, {0, 0});  // length, last column
    int most = 0;
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0, run = 0; x < px.width; ++x) {
            run = frame_grey(px.at(x, y)) ? run + 1 : 0;
            if (run > longest[y].first) longest[y] = {run, x};
        }
        most = std::max(most, longest[y].first);
    }
    Frame f;
    for (int y = 0; y < px.height && f.top < 0; ++y)
        if (longest[y].first >= most * 9 / 10) {
            f.top = y;
            f.right = longest[y].second;
            f.left = f.right - longest[y].first + 1;
        }
    if (f.top < 0) return f;
    f.bottom = f.top;
    for (int y = f.top + 1; y < px.height && y - f.bottom <= 10; ++y)
        for (int x : {f.left, f.left + 1, f.right - 1, f.right})
            if (frame_grey(px.at(x, y))) f.bottom = y;
    return f;
}

// The columns holding ink within rows [top, bottom] and columns [left, right]; (-1, -1) for none.
std::pair<int, int> ink_columns(const Pixels& px, int top, int bottom, int left, int right) {
    std::pair<int, int> out{-1, -1};
    for (int y = std::max(top, 0); y <= std::min(bottom, px.height - 1); ++y)
        for (int x = std::max(left, 0); x <= std::min(right, px.width - 1); ++x)
            if (ink(px.at(x, y))) {
                if (out.first < 0 || x < out.first) out.first = x;
                out.second = std::max(out.second, x);
            }
    return out;
}

// What the text of a chart shows of itself, beside the frame:
struct Text {
    int y_labels = 0;    // how far the y tick labels (and ticks) reach left of the frame
    int y_exponent = 0;  // the width of the y axis's exponent label, above the box on the left
    int x_exponent = 0;  // the width of the x axis's exponent label, under the tick labels
};

int width_of(std::pair<int, int> columns) { return columns.first < 0 ? 0 : columns.second - columns.first + 1; }

Text text_of(const Pixels& px, const Frame& f) {
    Text t;
    const auto labels = ink_columns(px, f.top, f.bottom, 0, f.left - 2);
    t.y_labels = labels.first < 0 ? 0 : f.left - labels.first;
    // The top tick label reaches half its height above the box; the exponent label lies higher.
    t.y_exponent = width_of(ink_columns(px, 0, f.top - 8, 0, f.left - 1));
    // Under the frame's ticks, the runs of rows holding ink: the tick labels, then the
    // exponent label.
    int below = f.bottom + 1;
    while (below < px.height && ink_columns(px, below, below, 0, px.width - 1).first >= 0) ++below;
    std::vector<std::pair<int, int>> runs;
    for (int y = below; y < px.height; ++y) {
        if (ink_columns(px, y, y, 0, px.width - 1).first < 0) continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.emplace_back(y, y);
    }
    if (runs.size() >= 2) t.x_exponent = width_of(ink_columns(px, runs[1].first, runs[1].second, 0, px.width - 1));
    return t;
}

Pixels render(int w, int h, const std::string& kind, double scale, bool titled) {
    chart::Figure f(w / 100.0, h / 100.0, 100);
    cases::draw(f.axes(), kind, scale);
    if (titled) f.suptitle(cases::title);
    return pixels_of(f);
}

class TextWithinTheFigure : public ::testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(TextWithinTheFigure, AtEverySizeFromSmallScreensUp) {
    const std::string kind = std::get<0>(GetParam());
    const bool titled = std::get<1>(GetParam());
    for (int h : cases::heights)
        for (std::size_t s = 0; s < cases::scales.size(); ++s) {
            const double scale = cases::scales[s];
            // Drawn wide, the labels and the exponent labels are whole on the left and right.
            const Pixels wide = render(800, h, kind, scale, titled);
            const Text whole = text_of(wide, frame_of(wide));
            for (int w : cases::widths) {
                SCOPED_TRACE(kind + " of values near " + std::to_string(scale) + " at " + std::to_string(w) + " x " +
                             std::to_string(h) + (titled ? ", titled" : ""));
                const Pixels px = w == 800 ? wide : render(w, h, kind, scale, titled);
                // Nothing on the outermost rows and columns.
                bool edge = false;
                for (int x = 0; x < w; ++x) edge = edge || ink(px.at(x, 0)) || ink(px.at(x, h - 1));
                for (int y = 0; y < h; ++y) edge = edge || ink(px.at(0, y)) || ink(px.at(w - 1, y));
                EXPECT_FALSE(edge) << "text reaches the figure's edge";
                // No glyph lost beyond the edge, which leaves no ink on it.
                const Frame f = frame_of(px);
                ASSERT_GT(f.right - f.left, 10);
                ASSERT_GT(f.bottom - f.top, 10);
                const Text t = text_of(px, f);
                EXPECT_NEAR(t.y_labels, whole.y_labels, 1) << "y tick labels";
                EXPECT_NEAR(t.x_exponent, whole.x_exponent, 1) << "x exponent label";
                if (!titled) {
                    EXPECT_NEAR(t.y_exponent, whole.y_exponent, 1) << "y exponent label";
                }
                // The data in the box, and only there.
                std::size_t inside = 0, outside = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (px.is(x, y, first_colour))
                            ++(x > f.left && x < f.right && y > f.top && y < f.bottom ? inside : outside);
                EXPECT_GE(inside, 5u) << "data drawn";
                EXPECT_EQ(outside, 0u);
                // Where everything fitted before, nothing moved.
                if (const std::uint32_t before = sum_before(w, h, kind, s, titled)) {
                    EXPECT_EQ(cases::checksum(px.rgba), before) << "the picture changed although its text fitted";
                }
            }
        }
}

// The box fitted to one chart's text serves that chart only: line charts of one size, placed
// alike but over other ranges, drawn in turn, each draw as when drawn alone.
TEST(TextWithinTheFigure, ChartsOfOneSizeDrawnInTurnEachKeepTheirOwnBox) {
    const Pixels large = render(200, 150, "line", 1e6, false);
    const Pixels small = render(200, 150, "line", 1, false);
    EXPECT_NE(frame_of(large).top, frame_of(small).top);  // under the exponent label
    EXPECT_EQ(render(200, 150, "line", 1e6, false).rgba, large.rgba);
    EXPECT_EQ(render(200, 150, "line", 1, false).rgba, small.rgba);
}

INSTANTIATE_TEST_SUITE_P(Charts, TextWithinTheFigure,
                         ::testing::Combine(::testing::ValuesIn(cases::kinds), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "Titled" : "");
                         });

}  // namespace
}  // namespace tavlo::testing
