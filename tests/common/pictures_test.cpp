// Picture files decoded and scaled to exactly the size asked for.
#include "tavlo/errors.h"
#include "tavlo/pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace pictures = tavlo::pictures;

namespace {

const std::string dir = TAVLO_TEST_RESOURCES;

struct Px {
    int r, g, b, a;
};
Px at(const pictures::Image& img, int x, int y) {
    const auto* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(Pictures, EveryFormatScalesToExactlyTheSizeAskedFor) {
    struct Case {
        const char* file;
        int w, h;
    };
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
    EXPECT_LT(at(img, 0, 8).a, 24);
    EXPECT_GT(at(img, 23, 8).a, 230);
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
    EXPECT_GT(inside.r + inside.g + inside.b, 3 * 240);
    EXPECT_EQ(inside.a, 255);
}

// Decoding at a DCT scale before the resize must give the picture the full decode gives.
TEST(Pictures, ScaledJpegDecodingGivesTheSamePictureAsTheFullDecode) {
    struct Case {
        int w, h;
    };
    const Case cases[] = {{80, 60}, {90, 70}, {40, 30}, {150, 100}, {200, 150}, {300, 220}, {17, 230}};
    for (const auto& c : cases) {
        const auto fast = pictures::load(dir + "/photo.jpg", c.w, c.h, pictures::JpegDecode::scaled);
        const auto full = pictures::load(dir + "/photo.jpg", c.w, c.h, pictures::JpegDecode::full);
        ASSERT_EQ(fast.rgba.size(), full.rgba.size());
        double total = 0;
        int worst = 0;
        for (std::size_t i = 0; i < fast.rgba.size(); ++i) {
            const int d = std::abs(int(fast.rgba[i]) - int(full.rgba[i]));
            total += d;
            worst = std::max(worst, d);
        }
        const double mean = total / double(fast.rgba.size());
        EXPECT_LT(mean, 2.0) << c.w << "x" << c.h;
        EXPECT_LT(worst, 64) << c.w << "x" << c.h;
    }
}

TEST(Pictures, UnreadableFilesAreImageErrorsNamingThePathAndOnlyAMissingOneIsFileNotFound) {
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
    EXPECT_THROW(pictures::load(dir + "/ramp.png", 1 << 15, 1 << 15), tavlo::ImageError);
}

}  // namespace
