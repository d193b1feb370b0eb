// Exact-size resampling of 8-bit pictures: separable cubic filters in fixed point, the
// Mitchell filter when shrinking and Catmull-Rom when enlarging, with the filter widened by
// the shrink factor so every source pixel counts. Colour is filtered premultiplied by alpha,
// so transparent pixels do not bleed their colour into the picture.
#pragma once

#include <cstdint>
#include <vector>

namespace tavlo::pictures {

// `channels` is 3 (RGB) or 4 (RGBA, alpha last). Sizes are positive.
std::vector<std::uint8_t> resample(const std::uint8_t* src, int src_w, int src_h, int channels, int dst_w,
                                   int dst_h);

}  // namespace tavlo::pictures
