// The decoder of the rarer formats is loaded when the first such picture is met. A program
// of its own, so that no other test has decoded a picture before.
#include "tavlo/errors.h"
#include "tavlo/pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace pictures = tavlo::pictures;

namespace {

bool stb_mapped() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("libstb.so") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(LazyDecoder, OnlyARarerFormatLoadsItsDecoder) {
    EXPECT_FALSE(stb_mapped()) << "loaded at start";
    const std::string dir = TAVLO_TEST_RESOURCES;
    pictures::load(dir + "/ramp.png", 8, 8);
    pictures::load(dir + "/photo.jpg", 8, 8);
    EXPECT_FALSE(stb_mapped()) << "PNG and JPEG need no stb";
    const auto gif = pictures::load(dir + "/icons/dot.gif", 8, 8);
    EXPECT_EQ(gif.rgba.size(), 8u * 8 * 4);
    EXPECT_TRUE(stb_mapped());
    // A file no decoder takes gets stb's reason.
    try {
        pictures::load(dir + "/garbage.png", 8, 8);
        FAIL() << "decoded";
    } catch (const tavlo::ImageError& e) {
        EXPECT_NE(std::string(e.what()).find("garbage.png\": "), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("not available"), std::string::npos) << e.what();
    }
}
