// Picture files decoded and scaled to exactly the size asked for (aspect ratio not kept),
// as RGBA pixels or as a Tk photo. PNG, JPEG, GIF (first frame), BMP, TGA and PNM.
// The caller gives the file's path already joined (widgets join the resource directory).
#pragma once

#include "tavlo/tk/photo.h"
#include "tavlo/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::pictures {

// A file's header can claim any size. Nothing is allocated for a picture over these: a
// side, a count of pixels (as decoded or as asked for), or a file's length. A requested
// side is also kept within what X can carry (tk::max_window_size).
inline constexpr int max_side = 16384;
inline constexpr long long max_pixels = 64LL << 20;
inline constexpr long long max_file_bytes = 256LL << 20;

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, row by row
};

// How a JPEG is decoded before the exact resize. `scaled` lets the decoder drop detail the
// resize would throw away: it decodes at the smallest of libjpeg's DCT scales whose size is
// not below the target, which is much faster for a large picture shown small. `full` decodes
// every pixel (the reference the scaled path is checked against).
enum class JpegDecode { scaled, full };

// The file at `path` scaled to exactly width x height. A missing or unreadable file, or a
// size that is not a positive whole number of pixels, is an ImageError naming the path; a
// file that does not exist is its FileNotFoundError kind. Only regular files are read (a
// FIFO or a device is refused at once), and a picture or file over the limits above is
// refused before its pixels are allocated.
Image load(const std::string& path, int width, int height, JpegDecode jpeg = JpegDecode::scaled);

// The file at its own size.
Image decode(const std::string& path);

// As load(), with the size as the application gave it, made into a Tk photo. Within a
// session one photo serves every caller of the same file at the same size, until the last
// handle on it goes; a file changed on disk since is loaded anew. The photo may thus be
// shown by other widgets too: whoever draws into it through Tk copies it first.
tk::Photo load_photo(const std::shared_ptr<tk::Session>& session, const std::string& path,
                     const Value& width, const Value& height);

}  // namespace tavlo::pictures
