#include "tavlo/pictures.h"

#include "tavlo/errors.h"

#include "resample.h"

#include <png.h>
#include <stb/stb_image.h>
#include <turbojpeg.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace tavlo::pictures {

namespace {

// Past this, width * height * 4 no longer fits the int sizes Tk and the decoders use.
constexpr long long max_pixels = 1LL << 28;

std::string message(const std::string& path, const std::string& reason) {
    return "cannot load picture \"" + path + "\": " + reason;
}

[[noreturn]] void fail(const std::string& path, const std::string& reason) { throw ImageError(message(path, reason)); }

std::vector<unsigned char> read_file(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        const int error = errno;
        if (error == ENOENT) throw FileNotFoundError(message(path, std::strerror(error)));
        fail(path, std::strerror(error));
    }
    std::vector<unsigned char> bytes;
    unsigned char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    const bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) fail(path, "read error");
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) fail(path, "file too large");
    return bytes;
}

bool is_jpeg(const std::vector<unsigned char>& b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

bool is_png(const std::vector<unsigned char>& b) {
    return b.size() >= 8 && png_sig_cmp(b.data(), 0, 8) == 0;
}

struct Decoded {
    int width = 0, height = 0, channels = 0;  // channels 3 (RGB) or 4 (RGBA)
    std::vector<unsigned char> pixels;
};

// libjpeg-turbo's decode at the smallest DCT scale not below (want_w, want_h); 0 asks for
// the full size. False when the decoder refuses the file (stb then gets its turn).
bool decode_jpeg(const std::vector<unsigned char>& bytes, int want_w, int want_h, Decoded& out) {
    tjhandle tj = tjInitDecompress();
    if (!tj) return false;
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    unsigned char* data = const_cast<unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    bool ok = tjDecompressHeader3(tj, data, size, &w, &h, &subsamp, &colorspace) == 0 && w > 0 && h > 0;
    if (ok) {
        int dw = w, dh = h;
        if (want_w > 0 && want_h > 0) {
            int count = 0;
            const tjscalingfactor* factors = tjGetScalingFactors(&count);
            for (int i = 0; factors && i < count; ++i) {
                const int sw = TJSCALED(w, factors[i]), sh = TJSCALED(h, factors[i]);
                if (sw >= want_w && sh >= want_h && static_cast<long long>(sw) * sh < static_cast<long long>(dw) * dh) {
                    dw = sw;
                    dh = sh;
                }
            }
        }
        out.width = dw;
        out.height = dh;
        out.channels = 3;
        out.pixels.resize(static_cast<std::size_t>(dw) * dh * 3);
        // A warning (a slightly damaged stream) still leaves a whole picture, as libjpeg shows it.
        ok = tjDecompress2(tj, data, size, out.pixels.data(), dw, 0, dh, TJPF_RGB, 0) == 0 ||
             tjGetErrorCode(tj) == TJERR_WARNING;
    }
    tjDestroy(tj);
    return ok;
}

// libpng with zlib's inflate, which is several times faster than stb's own. False when
// libpng refuses the file (stb then gets its turn and gives the reason).
bool decode_png(const std::vector<unsigned char>& bytes, Decoded& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    if (image.width == 0 || image.height == 0 ||
        static_cast<long long>(image.width) * image.height > max_pixels) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.channels = 4;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

Decoded decode_bytes(const std::string& path, const std::vector<unsigned char>& bytes, int want_w,
                     int want_h, JpegDecode jpeg) {
    Decoded d;
    if (is_jpeg(bytes) &&
        decode_jpeg(bytes, jpeg == JpegDecode::scaled ? want_w : 0, jpeg == JpegDecode::scaled ? want_h : 0, d))
        return d;
    if (is_png(bytes) && decode_png(bytes, d)) return d;
    int w = 0, h = 0, n = 0;
    unsigned char* p = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!p) fail(path, stbi_failure_reason() ? stbi_failure_reason() : "not a picture");
    d.width = w;
    d.height = h;
    d.channels = 4;
    d.pixels.assign(p, p + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(p);
    return d;
}

void check_size(const std::string& path, long long width, long long height) {
    if (width <= 0 || height <= 0 || width * height > max_pixels)
        fail(path, "cannot scale to " + std::to_string(width) + "x" + std::to_string(height));
}

Image to_rgba(Decoded&& d) {
    Image img{d.width, d.height, {}};
    if (d.channels == 4) {
        img.rgba = std::move(d.pixels);
        return img;
    }
    const std::size_t n = static_cast<std::size_t>(d.width) * d.height;
    img.rgba.resize(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        img.rgba[i * 4 + 0] = d.pixels[i * 3 + 0];
        img.rgba[i * 4 + 1] = d.pixels[i * 3 + 1];
        img.rgba[i * 4 + 2] = d.pixels[i * 3 + 2];
        img.rgba[i * 4 + 3] = 255;
    }
    return img;
}

int whole_pixels(const std::string& path, const Value& v) {
    if (!v.is_number_integer()) fail(path, "size " + value::repr(v) + " is not a whole number of pixels");
    const auto n = v.get<long long>();
    if (n <= 0 || n > std::numeric_limits<int>::max()) fail(path, "cannot scale to a size of " + value::text(v));
    return static_cast<int>(n);
}

}  // namespace

Image decode(const std::string& path) {
    return to_rgba(decode_bytes(path, read_file(path), 0, 0, JpegDecode::full));
}

Image load(const std::string& path, int width, int height, JpegDecode jpeg) {
    check_size(path, width, height);
    Decoded d = decode_bytes(path, read_file(path), width, height, jpeg);
    if (d.width == width && d.height == height) return to_rgba(std::move(d));

    Decoded scaled{width, height, d.channels, {}};
    scaled.pixels = resample(d.pixels.data(), d.width, d.height, d.channels, width, height);
    return to_rgba(std::move(scaled));
}

tk::Photo load_photo(const std::shared_ptr<tk::Session>& session, const std::string& path,
                     const Value& width, const Value& height) {
    const Image img = load(path, whole_pixels(path, width), whole_pixels(path, height));
    return tk::Photo(session, img.width, img.height, img.rgba.data());
}

}  // namespace tavlo::pictures
