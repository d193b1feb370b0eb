/*
 * Checks that pin calls throw on a machine without the header's GPIO chip, and that the software
 * PWM hands the right levels to its callback. SoftPwm calls back from its own thread, so the tests
 * count levels in a mutex-guarded Recorder declared before the PWM, which outlives it. They run in
 * real time: some sleep for a fixed span, others poll until a count is reached.
 */
#include "chip.h"
#include "soft_pwm.h"
#include "support/eventually.h"
#include "tavlo/errors.h"
#include "tavlo/gpio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <ostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
namespace gpio = tavlo::gpio;
using ::testing::HasSubstr;

namespace {

TEST(BoardBackend, WithoutAChoiceAMachineWithoutTheChipGetsAClearError) {
    try {
        gpio::detail::find_header_chip("/dev");
        // On a machine that has the chip, the calls below would drive a real pin 17, so the test
        // stops here.
        GTEST_SKIP() << "this machine has the header chip";
    } catch (const tavlo::GpioError&) {
    }
    gpio::select_numbering(gpio::BCM);  // opens nothing
    try {
        gpio::setup_output(17);
        FAIL() << "a pin was set up without a chip";
    } catch (const tavlo::GpioError& e) {
        EXPECT_THAT(e.what(), HasSubstr("/dev/gpiochip*"));
        EXPECT_THAT(e.what(), HasSubstr("pinctrl-bcm2711"));
    }
    // Still no silent simulation on the next try.
    EXPECT_THROW(gpio::read(17), tavlo::GpioError);
}

// What a software PWM writes, from its own thread.
struct Recorder {
    std::mutex mutex;
    // Keeps one entry per write, so the tests can tell how often a level was written as well as
    // whether it was.
    std::multiset<int> levels;
    void operator()(int level) {
        std::lock_guard lock(mutex);
        levels.insert(level);
    }
    std::size_t count(int level) {
        std::lock_guard lock(mutex);
        return levels.count(level);
    }
};

struct DutyCase {
    double duty;
    bool high_seen;
    bool low_seen;
};
void PrintTo(const DutyCase& c, std::ostream* os) { *os << c.duty; }

class SoftPwmTest : public ::testing::TestWithParam<DutyCase> {};

TEST_P(SoftPwmTest, WritesOnlyTheLevelsTheDutyCycleCallsFor) {
    Recorder rec;
    {
        // The inner block ends the PWM before the counts are read. At 2000 Hz a period is 0.5 ms,
        // so the 30 ms sleep spans about 60 of them.
        gpio::detail::SoftPwm pwm(2000, [&](int level) { rec(level); });
        pwm.start(GetParam().duty);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    EXPECT_EQ(rec.count(1) > 0, GetParam().high_seen);
    EXPECT_EQ(rec.count(0) > 0, GetParam().low_seen);
}

INSTANTIATE_TEST_SUITE_P(Duty, SoftPwmTest,
                         ::testing::Values(DutyCase{0, false, true}, DutyCase{50, true, true},
                                           DutyCase{100, true, false}));

TEST(SoftPwm, ANewFrequencyEndsThePeriodInProgressAtOnce) {
    Recorder rec;
    gpio::detail::SoftPwm pwm(0.1, [&](int level) { rec(level); });  // high for the first 5 s
    pwm.start(50);
    // Waiting for the first high puts the change in the middle of the 10 s period.
    ASSERT_TRUE(tavlo::testing::eventually([&] { return rec.count(1) == 1; }));
    pwm.change_frequency(1000);
    // Waiting out the slow period would show nothing new for 5 s.
    EXPECT_TRUE(tavlo::testing::eventually([&] { return rec.count(0) >= 2 && rec.count(1) >= 3; },
                                           std::chrono::seconds(3)));
}

TEST(SoftPwm, WritesNothingUntilStarted) {
    Recorder rec;
    {
        gpio::detail::SoftPwm pwm(2000, [&](int level) { rec(level); });
        pwm.change_frequency(4000);
        // This would be 40 periods at 4000 Hz, ample time for a wrongly started PWM to show
        // itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(rec.count(0) + rec.count(1), 0u);
}

}  // namespace
