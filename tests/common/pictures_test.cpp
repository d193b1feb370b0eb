// Picture files decoded and scaled to exactly the size asked for.
#include "tavlo/errors.h"
#include "tavlo/pictures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace pictures = tavlo::pictures;

namespace {

const std::string dir = TAVLO_TEST_RESOURCES;

struct Px {
    int r, g, b, a;
};
Px at(const pictures::Image& img, int x, int y) {
    // Rows are packed from the top with four bytes a pixel. In a 24x16 picture, (23, 15) starts at
    // (15 * 24 + 23) * 4 = 1532, the last pixel of 1536 bytes. The position is not checked, so x
    // and y must lie inside the picture.
    const auto* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(Pictures, EveryFormatScalesToExactlyTheSizeAskedFor) {
    struct Case {
        const char* file;
        int w, h;
    };
    // The photo is 320x240, so its cases are an even quarter, a size that breaks the proportions,
    // and a doubling.
    const Case cases[] = {
        {"ramp.png", 20, 50}, {"ramp.png", 96, 64}, {"ramp.png", 48, 32}, {"photo.jpg", 80, 60},
        {"photo.jpg", 33, 200}, {"photo.jpg", 640, 480}, {"icons/dot.gif", 5, 7},
    };
    for (const auto& c : cases) {
        const auto img = pictures::load(dir + "/" + c.file, c.w, c.h);
        EXPECT_EQ(img.width, c.w) << c.file;
        EXPECT_EQ(img.height, c.h) << c.file;
        EXPECT_EQ(img.rgba.size(), static_cast<std::size_t>(c.w) * c.h * 4) << c.file;
    }
}

TEST(Pictures, ScalingKeepsColoursAndTransparency) {
    // ramp.png runs red to blue downwards and transparent to opaque rightwards.
    const auto img = pictures::load(dir + "/ramp.png", 24, 16);
    // If the ramp is even, the first of 24 columns averages an alpha of about 5 and the last about
    // 250, so the bounds leave room for the filter.
    EXPECT_LT(at(img, 0, 8).a, 24);
    EXPECT_GT(at(img, 23, 8).a, 230);
    // Colours are read in the rightmost column, where the picture is nearly opaque. Near zero
    // alpha the stored colour says little.
    const Px top = at(img, 23, 0), bottom = at(img, 23, 15);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 50);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 50);
}

TEST(Pictures, AFileIsDecodedAtItsOwnSize) {
    const auto img = pictures::decode(dir + "/photo.jpg");
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 240);
    const Px inside = at(img, 160, 120);  // the white rectangle
    // The sum must pass 720 of 765, an average above 240 a channel, because JPEG is lossy and
    // white need not come back as exactly 255. Alpha is exact, since JPEG stores none and the
    // decoder fills it in.
    EXPECT_GT(inside.r + inside.g + inside.b, 3 * 240);
    EXPECT_EQ(inside.a, 255);
}

// Decoding at a DCT scale before the resize must give the picture the full decode gives.
TEST(Pictures, ScaledJpegDecodingGivesTheSamePictureAsTheFullDecode) {
    struct Case {
        int w, h;
    };
    // From 320x240, 80x60 is an exact quarter while 90x70 falls between scales. 17x230 is the hard
    // one: its width alone would allow a very small decode, but its height needs almost every row.
    const Case cases[] = {{80, 60}, {90, 70}, {40, 30}, {150, 100}, {200, 150}, {300, 220}, {17, 230}};
    for (const auto& c : cases) {
        const auto fast = pictures::load(dir + "/photo.jpg", c.w, c.h, pictures::JpegDecode::scaled);
        const auto full = pictures::load(dir + "/photo.jpg", c.w, c.h, pictures::JpegDecode::full);
        // Fatal, because the loop indexes both buffers by the size of one.
        ASSERT_EQ(fast.rgba.size(), full.rgba.size());
        double total = 0;
        int worst = 0;
        for (std::size_t i = 0; i < fast.rgba.size(); ++i) {
            const int d = std::abs(int(fast.rgba[i]) - int(full.rgba[i]));
            total += d;
            worst = std::max(worst, d);
        }
        const double mean = total / double(fast.rgba.size());
        // The mean catches a small shift over the whole picture, the worst value a local fault.
        // Alpha bytes count too, and where they agree a mean of 2.0 stands for about 2.7 over the
        // colour bytes.
        EXPECT_LT(mean, 2.0) << c.w << "x" << c.h;
        EXPECT_LT(worst, 64) << c.w << "x" << c.h;
    }
}

TEST(Pictures, UnreadableFilesAreImageErrorsNamingThePathAndOnlyAMissingOneIsFileNotFound) {
    // The flag tells whether the error must be a FileNotFoundError. "garbage.png" and the
    // directory "icons" exist but hold no readable picture, so they must give the plain kind.
    const std::pair<std::string, bool> cases[] = {
        {"missing.png", true}, {"icons/missing.gif", true}, {"garbage.png", false}, {"icons", false}};
    for (const auto& [name, missing] : cases) {
        const std::string path = dir + "/" + name;
        try {
            pictures::load(path, 10, 10);
            ADD_FAILURE() << path << " loaded";
        } catch (const tavlo::ImageError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_EQ(dynamic_cast<const tavlo::FileNotFoundError*>(&e) != nullptr, missing) << e.what();
        }
    }
}

TEST(Pictures, ASizeThatIsNoPositiveWholeNumberIsRefused) {
    EXPECT_THROW(pictures::load(dir + "/ramp.png", 0, 10), tavlo::ImageError);
    EXPECT_THROW(pictures::load(dir + "/ramp.png", 10, -1), tavlo::ImageError);
    // Both sides are positive here, but 32768 * 32768 * 4 is 2^32 bytes, which would wrap to 0 in
    // 32-bit arithmetic.
    EXPECT_THROW(pictures::load(dir + "/ramp.png", 1 << 15, 1 << 15), tavlo::ImageError);
}


// ---------------------------------------------------------------- limits

std::string scratch(const std::string& name) { return ::testing::TempDir() + "tavlo-limits-" + name; }

std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
    const std::string path = scratch(name);
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the path is returned. Removing it is left to the caller.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<unsigned char> bytes_of(const std::string& text, std::size_t tail = 16) {
    std::vector<unsigned char> b(text.begin(), text.end());
    // The filler puts some data after the header, so a decoder does not meet the end of the file
    // right there.
    b.resize(b.size() + tail, 0x80);
    return b;
}

std::vector<unsigned char> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the low n bytes of v, least significant first: 20000 is 0x4E20 and becomes 20 4E, where
// put_be gives 4E 20. The vector must already reach at + n.
void put_le(std::vector<unsigned char>& b, std::size_t at, unsigned v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void put_be(std::vector<unsigned char>& b, std::size_t at, unsigned v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * (n - 1 - i)));
}

unsigned crc32(const unsigned char* p, std::size_t n) {
    unsigned c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Tiny files whose headers claim far more pixels than they hold, one per decoder path.
std::vector<std::pair<std::string, std::vector<unsigned char>>> huge_claims() {
    // A 14-byte file header, a 40-byte info header and 16 bytes of pixels, against a claim of
    // 16000x16000 at 24 bits, which is 768 million bytes.
    std::vector<unsigned char> bmp(54 + 16, 0);
    bmp[0] = 'B', bmp[1] = 'M';
    put_le(bmp, 10, 54, 4), put_le(bmp, 14, 40, 4), put_le(bmp, 18, 16000, 4), put_le(bmp, 22, 16000, 4);
    put_le(bmp, 26, 1, 2), put_le(bmp, 28, 24, 2);

    std::vector<unsigned char> tga(18 + 16, 0);
    // Type 2 is uncompressed true colour, here at 24 bits. TGA has no signature at its start, so
    // these fields must be plausible for the file to be recognised.
    tga[2] = 2, tga[16] = 24;
    put_le(tga, 12, 20000, 2), put_le(tga, 14, 20000, 2);

    // The signature and 22 more bytes make up the whole 26-byte PSD header, whose numbers are
    // big-endian.
    std::vector<unsigned char> psd = bytes_of("8BPS", 22);
    put_be(psd, 4, 1, 2), put_be(psd, 12, 3, 2), put_be(psd, 14, 20000, 4), put_be(psd, 18, 20000, 4);
    put_be(psd, 22, 8, 2), put_be(psd, 24, 3, 2);

    std::vector<unsigned char> gif = bytes_of("GIF89a", 7 + 16);
    // Byte 10 holds the flags. Left at the filler value 0x80 it would announce a global colour
    // table that the file does not have.
    put_le(gif, 6, 20000, 2), put_le(gif, 8, 20000, 2), gif[10] = 0;

    // Real pictures with their size fields rewritten: a JPEG's frame header, a PNG's IHDR
    // (its checksum mended, so that libpng itself reads the claim).
    std::vector<unsigned char> jpeg = read_all(dir + "/photo.jpg");
    // Looks for a baseline or progressive frame header. After the marker come two length bytes and
    // one of precision, so height is at i + 5 and width at i + 7; the loop bound keeps both writes
    // inside the file.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            put_be(jpeg, i + 5, 20000, 2), put_be(jpeg, i + 7, 20000, 2);
            break;
        }
    std::vector<unsigned char> png = read_all(dir + "/ramp.png");
    put_be(png, 16, 20000, 4), put_be(png, 20, 20000, 4);
    // The checksum covers the chunk's type and its 13 data bytes, 17 in all from offset 12, so it
    // has to be computed after the new sizes are in place.
    put_be(png, 29, crc32(png.data() + 12, 17), 4);

    return {
        {"bmp", bmp}, {"tga", tga}, {"psd", psd}, {"gif", gif}, {"jpg", jpeg}, {"png", png},
        {"pnm", bytes_of("P6\n20000 20000\n255\n")},
        {"hdr", bytes_of("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 20000 +X 20000\n")},
    };
}

TEST(PictureLimits, AHeaderClaimingAHugeSizeIsRefusedBeforeAnyPixelIsAllocated) {
    for (const auto& [format, bytes] : huge_claims()) {
        const std::string path = write("huge." + format, bytes);
        // Both entry points are tried, since load with a small target may take a scaled decode
        // while decode asks for the full size.
        for (int full = 0; full < 2; ++full) {
            try {
                if (full) pictures::decode(path);
                else pictures::load(path, 16, 16);
                ADD_FAILURE() << format << " was decoded";
            } catch (const tavlo::ImageError& e) {
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
                // The wording matters: an error about truncated data would mean that the decoder
                // had gone past the size check.
                EXPECT_NE(std::string(e.what()).find("over the limit"), std::string::npos) << format << ": " << e.what();
            }
        }
        std::remove(path.c_str());
    }
}

TEST(PictureLimits, OnlyRegularFilesWithinTheLengthLimitAreRead) {
    const std::string fifo = scratch("fifo");
    // A fifo left by an interrupted run would make mkfifo fail.
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody writes: reading it would wait forever
    const std::string sparse = scratch("sparse.png");
    {
        std::ofstream(sparse, std::ios::binary).write("\x89PNG", 4);
        // truncate stretches the four-byte file to one byte over the limit without writing the
        // data, so the test stays quick.
        ASSERT_EQ(::truncate(sparse.c_str(), pictures::max_file_bytes + 1), 0);
    }
    const std::pair<std::string, const char*> cases[] = {
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {::testing::TempDir(), "not a regular file"},
        {sparse, "over the limit"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            pictures::load(path, 16, 16);
            ADD_FAILURE() << path << " was read";
        } catch (const tavlo::ImageError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    std::remove(fifo.c_str());
    std::remove(sparse.c_str());
}

TEST(PictureLimits, ARequestedSizeOverTheLimitsIsRefused) {
    // The first two have one very long side but a small area, 1,048,576 and 640,000 pixels, while
    // 9000x9000 has moderate sides and 81 million pixels.
    for (const auto& [w, h] : {std::pair{16, 65536}, {40000, 16}, {9000, 9000}})
        EXPECT_THROW(pictures::load(dir + "/ramp.png", w, h), tavlo::ImageError) << w << "x" << h;
    EXPECT_EQ(pictures::load(dir + "/ramp.png", 16, 4096).height, 4096);
}

}  // namespace
