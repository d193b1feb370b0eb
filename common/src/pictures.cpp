#include "tavlo/pictures.h"

#include "tavlo/errors.h"
#include "tavlo/tk/geometry.h"

#include "resample.h"

#include <png.h>
#include <stb/stb_image.h>
#include <turbojpeg.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <new>

namespace tavlo::pictures {

namespace {

std::string message(const std::string& path, const std::string& reason) {
    return "cannot load picture \"" + path + "\": " + reason;
}

[[noreturn]] void fail(const std::string& path, const std::string& reason) { throw ImageError(message(path, reason)); }

struct Fd {
    int fd;
    ~Fd() { ::close(fd); }
};

std::vector<unsigned char> read_file(const std::string& path) {
    // Non-blocking, so that opening a FIFO nobody writes to returns at once to be refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) throw FileNotFoundError(message(path, std::strerror(error)));
        fail(path, std::strerror(error));
    }
    const Fd file{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail(path, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) fail(path, "not a regular file");
    if (st.st_size > max_file_bytes)
        fail(path, "file of " + std::to_string(st.st_size) + " bytes is over the limit of " +
                       std::to_string(max_file_bytes));
    std::vector<unsigned char> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // Read what fstat promised and no more: a file growing meanwhile cannot pass the limit.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(path, std::string("read error: ") + std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

// A picture's own size, read from its header, against the limits.
bool within_limits(long long width, long long height) {
    return width <= max_side && height <= max_side && width * height <= max_pixels;
}

void check_picture(const std::string& path, long long width, long long height) {
    if (!within_limits(width, height))
        fail(path, "picture of " + std::to_string(width) + "x" + std::to_string(height) +
                       " is over the limit of " + std::to_string(max_side) + " on a side and " +
                       std::to_string(max_pixels) + " pixels");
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
bool decode_jpeg(const std::string& path, const std::vector<unsigned char>& bytes, int want_w, int want_h,
                 Decoded& out) {
    tjhandle tj = tjInitDecompress();
    if (!tj) return false;
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    unsigned char* data = const_cast<unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    bool ok = tjDecompressHeader3(tj, data, size, &w, &h, &subsamp, &colorspace) == 0 && w > 0 && h > 0;
    if (ok && !within_limits(w, h)) {
        tjDestroy(tj);
        check_picture(path, w, h);
    }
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
bool decode_png(const std::string& path, const std::vector<unsigned char>& bytes, Decoded& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    if (image.width == 0 || image.height == 0 || !within_limits(image.width, image.height)) {
        png_image_free(&image);
        check_picture(path, image.width, image.height);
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

// stb decodes only the rarer formats (GIF, BMP, TGA, PNM): its library is loaded the first
// time one is met, so a process showing PNG and JPEG pictures never maps it. These stand in
// for stb's own functions of the same names.
struct Stb {
    decltype(&::stbi_info_from_memory) info = nullptr;
    decltype(&::stbi_load_from_memory) load = nullptr;
    decltype(&::stbi_failure_reason) reason = nullptr;
    decltype(&::stbi_image_free) free = nullptr;
    std::string missing;  // why the library could not be loaded
};

const Stb& stb() {
    static const Stb loaded = [] {
        Stb s;
        void* lib = ::dlopen("libstb.so.0", RTLD_NOW | RTLD_LOCAL);
        if (lib) {
            s.info = reinterpret_cast<decltype(s.info)>(::dlsym(lib, "stbi_info_from_memory"));
            s.load = reinterpret_cast<decltype(s.load)>(::dlsym(lib, "stbi_load_from_memory"));
            s.reason = reinterpret_cast<decltype(s.reason)>(::dlsym(lib, "stbi_failure_reason"));
            s.free = reinterpret_cast<decltype(s.free)>(::dlsym(lib, "stbi_image_free"));
        }
        if (!s.info || !s.load || !s.reason || !s.free) {
            const char* why = ::dlerror();
            s = Stb{};
            s.missing = std::string("the decoder of this format is not available: ") + (why ? why : "libstb.so.0");
        }
        return s;
    }();
    return loaded;
}

int stbi_info_from_memory(const stbi_uc* buffer, int len, int* x, int* y, int* comp) {
    return stb().info ? stb().info(buffer, len, x, y, comp) : 0;
}
stbi_uc* stbi_load_from_memory(const stbi_uc* buffer, int len, int* x, int* y, int* comp, int req_comp) {
    return stb().load ? stb().load(buffer, len, x, y, comp, req_comp) : nullptr;
}
const char* stbi_failure_reason() { return stb().reason ? stb().reason() : stb().missing.c_str(); }
void stbi_image_free(void* pixels) { stb().free(pixels); }

Decoded decode_bytes(const std::string& path, const std::vector<unsigned char>& bytes, int want_w,
                     int want_h, JpegDecode jpeg) {
    Decoded d;
    if (is_jpeg(bytes) &&
        decode_jpeg(path, bytes, jpeg == JpegDecode::scaled ? want_w : 0, jpeg == JpegDecode::scaled ? want_h : 0, d))
        return d;
    if (is_png(bytes) && decode_png(path, bytes, d)) return d;
    int w = 0, h = 0, n = 0;
    // Every format stb reads tells its size first; nothing is decoded past the limits.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n))
        fail(path, stbi_failure_reason() ? stbi_failure_reason() : "not a picture");
    check_picture(path, w, h);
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
    if (width <= 0 || height <= 0 || width > tk::max_window_size || height > tk::max_window_size ||
        width * height > max_pixels)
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
    try {
        return to_rgba(decode_bytes(path, read_file(path), 0, 0, JpegDecode::full));
    } catch (const std::bad_alloc&) {
        fail(path, "out of memory");
    }
}

Image load(const std::string& path, int width, int height, JpegDecode jpeg) {
    check_size(path, width, height);
    try {
        Decoded d = decode_bytes(path, read_file(path), width, height, jpeg);
        if (d.width == width && d.height == height) return to_rgba(std::move(d));

        Decoded scaled{width, height, d.channels, {}};
        scaled.pixels = resample(d.pixels.data(), d.width, d.height, d.channels, width, height);
        return to_rgba(std::move(scaled));
    } catch (const std::bad_alloc&) {
        fail(path, "out of memory");
    }
}

namespace {

// Photos shared within a session: one per file (as it is on disk now) and size, alive while
// a widget shows it. A file changed on disk has another key, so it is loaded again.
struct PhotoKey {
    const tk::Session* session;
    std::string path;
    int width, height;
    std::uint64_t device, inode;
    std::int64_t size, mtime_ns;
    auto operator<=>(const PhotoKey&) const = default;
};

std::mutex photos_mutex;
std::map<PhotoKey, tk::Photo::Weak> photos;  // under photos_mutex

// The file's identity and version; false when it cannot be had (loading then says why).
bool file_key(const std::string& path, PhotoKey& key) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    key.device = st.st_dev;
    key.inode = st.st_ino;
    key.size = st.st_size;
    key.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

}  // namespace

tk::Photo load_photo(const std::shared_ptr<tk::Session>& session, const std::string& path,
                     const Value& width, const Value& height) {
    PhotoKey key{session.get(), path, whole_pixels(path, width), whole_pixels(path, height), 0, 0, 0, 0};
    const bool shareable = file_key(path, key);
    if (shareable) {
        std::lock_guard lock(photos_mutex);
        const auto found = photos.find(key);
        if (found != photos.end())
            if (tk::Photo photo = found->second.lock()) return photo;
    }
    const Image img = load(path, key.width, key.height);
    tk::Photo photo(session, img.width, img.height, img.rgba.data());
    if (shareable) {
        std::lock_guard lock(photos_mutex);
        std::erase_if(photos, [](const auto& entry) { return entry.second.expired(); });
        photos.insert_or_assign(std::move(key), photo.weak());
    }
    return photo;
}

}  // namespace tavlo::pictures
