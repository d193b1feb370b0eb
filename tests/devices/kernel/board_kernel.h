// The stand-in kernel of these tests, with the board's /dev: the GPIO layer opens what it
// finds there once for the process, so those devices are made once and shared.
#pragma once

#include "support/fake_kernel.h"

#include <gtest/gtest.h>

#include <string>

namespace tavlo::testing {

inline const std::string header_chip = "/dev/gpiochip0";

inline FakeKernel& board_kernel() {
    static FakeKernel& kernel = [] () -> FakeKernel& {
        FakeKernel& k = FakeKernel::installed();
        k.add_chip(header_chip, "pinctrl-bcm2835");
        k.add_chip("/dev/gpiochip1", "raspberrypi-exp-gpio", 8);
        k.add_i2c_bus("/dev/i2c-1");
        k.add_spi("/dev/spidev0.0", true);
        return k;
    }();
    return kernel;
}

// A directory of devices of the test's own, so that no test meets another's lines.
inline std::string own_dir() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return "/fake/" + name;
}

}  // namespace tavlo::testing
