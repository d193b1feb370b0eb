// Loading the check box module sets the shared resource directory; each case loads a module
// into a fresh process that set another directory first.
#include "tavlo/shared/utils.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

struct LoadCase {
    const char* module;
    const char* dir_after;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.module; }

class ResourceDirLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ResourceDirLoadTest, LoadingTheModuleLeavesThisResourceDirectory) {
    // "fast" forks without re-running the binary, which an emulator-run cross build cannot do.
    GTEST_FLAG_SET(death_test_style, "fast");
    const LoadCase c = GetParam();
    EXPECT_EXIT(
        {
            tavlo::shared::utils::set_resources_dir("/opt/app/pictures");
            std::string path = std::string(TAVLO_MODULE_DIR) + "/lib" + c.module + ".so";
            if (!dlopen(path.c_str(), RTLD_NOW)) {
                std::fprintf(stderr, "%s\n", dlerror());
                std::_Exit(3);
            }
            std::_Exit(tavlo::shared::utils::resources_dir() == c.dir_after ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Modules, ResourceDirLoadTest,
                         ::testing::Values(LoadCase{"AppCheckBox", "resources"},
                                           LoadCase{"AppButton", "/opt/app/pictures"}),
                         [](const auto& info) { return std::string(info.param.module); });

}  // namespace
