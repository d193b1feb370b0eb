// Loading a module is what selects the numbering, so each case loads one into a fresh process.
#include "tavlo/gpio.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

// The module field is the bare library name: the test puts "lib" before it and ".so" after it, and
// the test name uses it as it stands.
struct LoadCase {
    const char* module;
    bool selects_bcm;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.module; }

class ModuleLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ModuleLoadTest, SelectsBcmNumberingWhenLoadedAndOnlyThen) {
    // "fast" forks without re-running the binary, which an emulator-run cross build cannot do.
    GTEST_FLAG_SET(death_test_style, "fast");
    const LoadCase c = GetParam();
    // The statement runs in a forked child, so whatever numbering a module selects ends with that
    // child and the parent stays unselected for the next case. The exit code tells the failures
    // apart: 1 is the wrong numbering after the load, 2 a numbering selected before it, 3 a load
    // that failed. AppTimer exits with 0 because bcm and selects_bcm are both false.
    EXPECT_EXIT(
        {
            if (tavlo::gpio::selected_numbering()) std::_Exit(2);
            std::string path = std::string(TAVLO_MODULE_DIR) + "/lib" + c.module + ".so";
            if (!dlopen(path.c_str(), RTLD_NOW)) {
                std::fprintf(stderr, "%s\n", dlerror());
                // _Exit skips the atexit handlers and static destructors that the child inherited
                // from the test process.
                std::_Exit(3);
            }
            bool bcm = tavlo::gpio::selected_numbering() == tavlo::gpio::BCM;
            std::_Exit(bcm == c.selects_bcm ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Modules, ModuleLoadTest,
                         ::testing::Values(LoadCase{"AppKy019Sensor", true}, LoadCase{"AppKy034Sensor", true},
                                           LoadCase{"AppKy012Sensor", true}, LoadCase{"AppKy029Sensor", true},
                                           LoadCase{"AppKy006Sensor", true}, LoadCase{"AppStepperMotor", true},
                                           LoadCase{"AppTimer", false}),
                         [](const auto& info) { return std::string(info.param.module); });

}  // namespace
