// A video clip written without any tool: raw YUV 4:2:0 frames of one colour, which libVLC
// plays with its base plugins.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace tavlo::testing {

// `frames` frames at 25 per second of one colour given as Y, U, V (the default is red).
inline std::string write_clip(const std::string& name, int width = 64, int height = 48, int frames = 250,
                              unsigned char y = 76, unsigned char u = 85, unsigned char v = 255) {
    const auto dir = std::filesystem::temp_directory_path() / ("tavlo-clips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    std::ofstream out(path, std::ios::binary);
    out << "YUV4MPEG2 W" << width << " H" << height << " F25:1 Ip A1:1 C420jpeg\n";
    const std::string luma(static_cast<std::size_t>(width * height), static_cast<char>(y));
    const std::string cb(static_cast<std::size_t>(width * height / 4), static_cast<char>(u));
    const std::string cr(static_cast<std::size_t>(width * height / 4), static_cast<char>(v));
    for (int i = 0; i < frames; ++i) out << "FRAME\n" << luma << cb << cr;
    return path;
}

// Why clips cannot be played here, or nothing. A cross build runs under emulation with the
// :armhf libVLC, whose base plugins may be missing: their package cannot stand beside the
// native one. A native build always has them (the install step insists).
inline std::string playback_unavailable() {
#ifdef TAVLO_CROSS_VLC_DEMUX_PLUGIN
    if (!std::filesystem::exists(TAVLO_CROSS_VLC_DEMUX_PLUGIN))
        return std::string("libVLC's base plugins for this architecture are not installed (") +
               TAVLO_CROSS_VLC_DEMUX_PLUGIN + " is missing)";
#endif
    return {};
}

}  // namespace tavlo::testing

#define TAVLO_SKIP_WITHOUT_PLAYBACK()                                                             \
    do {                                                                                          \
        if (const auto why = ::tavlo::testing::playback_unavailable(); !why.empty()) GTEST_SKIP() << why; \
    } while (0)
