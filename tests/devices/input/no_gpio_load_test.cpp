// The resistance modules as an application meets them on a machine without the GPIO library:
// every library of the build is copied beside them except libtavlo_gpio, and this program
// links none of them, so whatever the loader needs it must find in that copy.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The build's libraries without the GPIO library, in a directory of their own.
fs::path libraries_without_gpio() {
    const fs::path dir = fs::temp_directory_path() / ("tavlo-no-gpio-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(TAVLO_LIBRARY_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("lib", 0) != 0 || name.find(".so") == std::string::npos) continue;
        if (name.rfind("libtavlo_gpio.", 0) == 0) continue;
        fs::copy(entry.path(), dir / name, fs::copy_options::copy_symlinks);
    }
    return dir;
}

class NoGpioLoadTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { dir_ = libraries_without_gpio(); }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    static fs::path dir_;
};
fs::path NoGpioLoadTest::dir_;

TEST_P(NoGpioLoadTest, LoadsAndReadsTheSimulatedConverter) {
    // "fast" forks without re-running the binary, which an emulator-run cross build cannot do.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string probe = (dir_ / ("libno_gpio_probe_" + std::string(GetParam()) + ".so")).string();
    EXPECT_EXIT(
        {
            // Nothing here could find the GPIO library, or this test would prove nothing.
            if (dlopen("libtavlo_gpio.so.0", RTLD_NOW)) std::_Exit(2);
            void* handle = dlopen(probe.c_str(), RTLD_NOW);
            if (!handle) {
                std::fprintf(stderr, "%s\n", dlerror());
                std::_Exit(3);
            }
            auto read = reinterpret_cast<double (*)(double)>(dlsym(handle, "tavlo_probe_read_voltage"));
            if (!read) std::_Exit(4);
            const double volts = read(1.25);
            if (!(std::fabs(volts - 1.25) < 0.001)) {
                std::fprintf(stderr, "read %f V\n", volts);
                std::_Exit(5);
            }
            if (dlopen("libtavlo_gpio.so.0", RTLD_NOW | RTLD_NOLOAD)) std::_Exit(6);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(ResistanceModules, NoGpioLoadTest, ::testing::Values("AppKy035Sensor", "AppKy018Sensor"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
