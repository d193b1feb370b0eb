/*
 * Checks the resampler for packed 8-bit pictures of three or four channels in two ways. One test
 * feeds the same generated picture to resample and to stb_image_resize and bounds the difference
 * between the results. The others need no reference: a uniform colour must come back exactly, and
 * transparent pixels must not tint their neighbours. The generated input depends on the seed
 * alone, so a failure can be repeated.
 */
#include "../../common/src/resample.h"

#include <gtest/gtest.h>
#include <stb/stb_image_resize.h>

#include <cstdlib>
#include <random>

using tavlo::pictures::resample;

namespace {

std::vector<std::uint8_t> noise(int w, int h, int channels, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h * channels);
    // Smooth-ish content (a gradient plus noise), as pictures are, not pure noise.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                const int base = c == 3 ? 255 : (x * 255 / w + y * 128 / h + c * 60) % 256;
                // The random part is made an int before 10 is taken off, as unsigned arithmetic
                // would wrap below zero. It adds -10 to 10, and the clamp keeps a fourth channel,
                // whose base is 255, between 245 and 255.
                p[(static_cast<std::size_t>(y) * w + x) * channels + c] =
                    static_cast<std::uint8_t>(std::clamp(base + static_cast<int>(gen() % 21) - 10, 0, 255));
            }
    return p;
}

std::vector<std::uint8_t> reference(const std::vector<std::uint8_t>& src, int w, int h, int channels, int dw,
                                    int dh) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(dw) * dh * channels);
    // The zero strides mean packed rows. Index 3 marks alpha, so colours are weighted by it, and
    // the linear colour space leaves the byte values without gamma conversion. Changing any of
    // these would compare resample with a different filter.
    stbir_resize_uint8_generic(src.data(), w, h, 0, out.data(), dw, dh, 0, channels,
                               channels == 4 ? 3 : STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                               STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_LINEAR, nullptr);
    return out;
}

}  // namespace

TEST(Resample, GivesThePictureTheReferenceFilterGivesWithinRounding) {
    struct Case {
        int w, h, channels, dw, dh;
    };
    // Covers shrinking, enlarging, changed proportions and the extremes: a single pixel spread
    // over 5x5, and 200x10 gathered into one pixel.
    const Case cases[] = {{256, 256, 4, 64, 64}, {480, 270, 3, 200, 200}, {40, 30, 3, 100, 75},
                          {33, 17, 4, 7, 29},    {1, 1, 3, 5, 5},         {200, 10, 4, 1, 1}};
    for (const auto& c : cases) {
        const auto src = noise(c.w, c.h, c.channels, 7);
        const auto ours = resample(src.data(), c.w, c.h, c.channels, c.dw, c.dh);
        const auto theirs = reference(src, c.w, c.h, c.channels, c.dw, c.dh);
        ASSERT_EQ(ours.size(), theirs.size());
        int worst = 0;
        double total = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const int d = std::abs(ours[i] - theirs[i]);
            worst = std::max(worst, d);
            total += d;
        }
        EXPECT_LE(worst, 3) << c.w << "x" << c.h << " -> " << c.dw << "x" << c.dh;
        // Single bytes may differ by up to 3, but a result one step off everywhere would have a
        // mean of 1.0 and fail here.
        EXPECT_LT(total / ours.size(), 0.6) << c.w << "x" << c.h << " -> " << c.dw << "x" << c.dh;
    }
}

TEST(Resample, AUniformColourStaysExactlyThatColour) {
    for (int channels : {3, 4}) {
        std::vector<std::uint8_t> src(37 * 23 * channels);
        // The colour is 17, 67, 117, with alpha 200 when there are four channels. A partly
        // transparent alpha means that weighting by it and dividing it out again must round back
        // to the same bytes.
        for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(i % channels == 3 ? 200 : 17 + 50 * (i % channels));
        // One size that shrinks, one exact doubling, and the source's own size.
        for (auto [dw, dh] : {std::pair{5, 9}, {74, 46}, {37, 23}}) {
            const auto out = resample(src.data(), 37, 23, channels, dw, dh);
            for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], src[i % channels]) << dw << "x" << dh;
        }
    }
}

TEST(Resample, TransparentPixelsDoNotBleedTheirColour) {
    // Left half fully transparent red, right half opaque blue.
    const int w = 64, h = 8;
    std::vector<std::uint8_t> src(w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &src[(y * w + x) * 4];
            if (x < w / 2) p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 0;
            else p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 255;
        }
    // Four source columns go into each output column, so the border at column 32 falls between
    // output pixels 7 and 8. A filter reaching across it mixes both halves there.
    const auto out = resample(src.data(), w, h, 4, 16, 2);
    for (int x = 0; x < 16; ++x) {
        const std::uint8_t* p = &out[x * 4];
        // With zero alpha the stored colour is invisible, so it is left unchecked. Elsewhere a red
        // of 1 is allowed for rounding.
        if (p[3] > 0) {
            EXPECT_LE(p[0], 1) << "pixel " << x << " took colour from transparent pixels";
        }
    }
    // The outermost pixels lie far from the border and must keep full and zero alpha exactly.
    EXPECT_EQ(out[15 * 4 + 3], 255);
    EXPECT_EQ(out[0 * 4 + 3], 0);
}
