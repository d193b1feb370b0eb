#include "resample.h"

#include <algorithm>
#include <cmath>

namespace tavlo::pictures {

namespace {

// 16-bit samples times 14-bit weights: the sums stay below 2^31 even after two passes (the
// positive weights of either filter add up to less than 1.15), so 32-bit arithmetic serves,
// which the board does fast.
constexpr int coef_bits = 14;
constexpr int coef_one = 1 << coef_bits;
constexpr int sample_max = 255 * 255;  // samples are premultiplied: colour x alpha

// The BC-spline family: (1/3, 1/3) is Mitchell, (0, 1/2) Catmull-Rom.
double cubic(double x, double b, double c) {
    x = std::fabs(x);
    if (x < 1)
        return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
    if (x < 2)
        return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) / 6;
    return 0;
}

// For each output position: the first source index and the fixed-point weights that follow.
struct Taps {
    std::vector<int> first, count, weights;
    int width = 0;  // weights per output position (the longest run)
};

Taps taps_for(int src, int dst) {
    const double scale = static_cast<double>(src) / dst;
    const bool shrink = scale > 1;
    const double widen = shrink ? scale : 1.0;
    const double b = shrink ? 1.0 / 3 : 0, c = shrink ? 1.0 / 3 : 0.5;
    const double support = 2 * widen;
    Taps t;
    t.width = static_cast<int>(std::ceil(support)) * 2 + 1;
    t.first.resize(dst);
    t.count.resize(dst);
    t.weights.assign(static_cast<std::size_t>(dst) * t.width, 0);
    std::vector<double> w(t.width);
    for (int i = 0; i < dst; ++i) {
        const double centre = (i + 0.5) * scale;
        // Positions past the edges repeat the edge pixel.
        const int lo = static_cast<int>(std::floor(centre - support + 0.5));
        const int hi = static_cast<int>(std::ceil(centre + support - 0.5));
        const int first = std::clamp(lo, 0, src - 1);
        const int last = std::clamp(hi, 0, src - 1);
        const int n = last - first + 1;
        std::fill(w.begin(), w.end(), 0.0);
        double total = 0;
        for (int x = lo; x <= hi; ++x) {
            const double weight = cubic((x + 0.5 - centre) / widen, b, c);
            w[std::clamp(x, 0, src - 1) - first] += weight;
            total += weight;
        }
        int* out = &t.weights[static_cast<std::size_t>(i) * t.width];
        int sum = 0, biggest = 0;
        for (int k = 0; k < n; ++k) {
            out[k] = static_cast<int>(std::lround(w[k] / total * coef_one));
            sum += out[k];
            if (std::abs(out[k]) > std::abs(out[biggest])) biggest = k;
        }
        out[biggest] += coef_one - sum;  // the weights add up to exactly one
        t.first[i] = first;
        t.count[i] = n;
    }
    return t;
}

inline std::uint16_t clamp_sample(std::int32_t acc) {
    const std::int32_t v = (acc + (coef_one / 2)) >> coef_bits;
    return static_cast<std::uint16_t>(std::clamp<std::int32_t>(v, 0, sample_max));
}

template <int C>
std::vector<std::uint8_t> resample_n(const std::uint8_t* src, int sw, int sh, int dw, int dh) {
    constexpr bool has_alpha = C == 4;
    // Premultiplied 16-bit samples: colour x alpha and alpha x 255, so opaque pictures and
    // the alpha channel share one path.
    std::vector<std::uint16_t> in(static_cast<std::size_t>(sw) * sh * C);
    for (std::size_t p = 0, n = static_cast<std::size_t>(sw) * sh; p < n; ++p) {
        const unsigned a = has_alpha ? src[p * C + 3] : 255;
        for (int ch = 0; ch < 3; ++ch) in[p * C + ch] = static_cast<std::uint16_t>(src[p * C + ch] * a);
        if (has_alpha) in[p * C + 3] = static_cast<std::uint16_t>(a * 255);
    }

    const Taps tx = taps_for(sw, dw), ty = taps_for(sh, dh);
    // The first pass keeps its overshoot, so a hard edge rings once, not twice clipped.
    std::vector<std::int32_t> mid(static_cast<std::size_t>(dw) * sh * C);
    for (int y = 0; y < sh; ++y) {
        const std::uint16_t* row = &in[static_cast<std::size_t>(y) * sw * C];
        std::int32_t* out = &mid[static_cast<std::size_t>(y) * dw * C];
        for (int x = 0; x < dw; ++x) {
            const int* w = &tx.weights[static_cast<std::size_t>(x) * tx.width];
            const std::uint16_t* s = row + static_cast<std::size_t>(tx.first[x]) * C;
            std::int32_t acc[C] = {};
            for (int k = 0; k < tx.count[x]; ++k)
                for (int ch = 0; ch < C; ++ch) acc[ch] += w[k] * static_cast<std::int32_t>(s[k * C + ch]);
            for (int ch = 0; ch < C; ++ch) out[x * C + ch] = (acc[ch] + coef_one / 2) >> coef_bits;
        }
    }

    std::vector<std::uint8_t> dst(static_cast<std::size_t>(dw) * dh * C);
    std::vector<std::int32_t> acc(static_cast<std::size_t>(dw) * C);
    for (int y = 0; y < dh; ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        const int* w = &ty.weights[static_cast<std::size_t>(y) * ty.width];
        for (int k = 0; k < ty.count[y]; ++k) {
            const std::int32_t* row = &mid[static_cast<std::size_t>(ty.first[y] + k) * dw * C];
            const std::int32_t wk = w[k];
            for (std::size_t i = 0; i < acc.size(); ++i) acc[i] += wk * row[i];
        }
        std::uint8_t* out = &dst[static_cast<std::size_t>(y) * dw * C];
        for (int x = 0; x < dw; ++x) {
            std::uint16_t s[C];
            for (int ch = 0; ch < C; ++ch) s[ch] = clamp_sample(acc[static_cast<std::size_t>(x) * C + ch]);
            const unsigned a16 = has_alpha ? s[3] : sample_max;
            for (int ch = 0; ch < 3; ++ch) {
                // Back from premultiplied: colour = sample / alpha, rounded.
                const unsigned v = a16 ? (s[ch] * 255u + a16 / 2) / a16 : 0;
                out[x * C + ch] = static_cast<std::uint8_t>(std::min(v, 255u));
            }
            if (has_alpha) out[x * C + 3] = static_cast<std::uint8_t>((a16 + 127) / 255);
        }
    }
    return dst;
}

}  // namespace

std::vector<std::uint8_t> resample(const std::uint8_t* src, int src_w, int src_h, int channels, int dst_w,
                                   int dst_h) {
    return channels == 4 ? resample_n<4>(src, src_w, src_h, dst_w, dst_h)
                         : resample_n<3>(src, src_w, src_h, dst_w, dst_h);
}

}  // namespace tavlo::pictures
