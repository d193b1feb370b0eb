/*
 * Checks the parts of the GPIO backend that need no real header chip. Chip discovery runs on a
 * temporary directory that stands in for /dev, with a label lookup supplied by the test. Another
 * test uses the real /dev and expects clear errors, not a quiet switch to simulation, when the
 * header chip is absent. The software PWM tests hand the PWM a callback that records levels from
 * its thread, then look at which levels arrived and when.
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

// A /dev of its own: empty files with the names, labels from a table instead of the kernel.
class FakeDevTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the counter together keep directories apart between processes and
        // between tests of one process; remove_all clears what an earlier process with the same id
        // may have left.
        static int made = 0;
        dir = fs::temp_directory_path() /
              ("tavlo-dev-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A nullopt label creates the file but no table entry, so the lookup in find() returns
    // nullopt, as for a chip that cannot be read.
    void add(const std::string& name, std::optional<std::string> label) {
        std::ofstream(dir / name).put('\0');
        if (label) labels[name] = *label;
    }
    // Labels are keyed by file name alone, so the lookup drops the directory. Throws GpioError
    // when no file carries a header chip's label.
    gpio::detail::ChipInfo find() {
        return gpio::detail::find_header_chip(dir, [this](const fs::path& p) -> std::optional<std::string> {
            auto it = labels.find(p.filename().string());
            if (it == labels.end()) return std::nullopt;
            return it->second;
        });
    }

    fs::path dir;
    std::map<std::string, std::string> labels;
};

// The devices are created in the order listed; found is the file name expected to win and must
// have a label, since the test looks it up with at().
struct ChipCase {
    const char* name;
    std::vector<std::pair<std::string, std::optional<std::string>>> devices;
    std::string found;
};
void PrintTo(const ChipCase& c, std::ostream* os) { *os << c.name; }

class HeaderChipTest : public FakeDevTest, public ::testing::WithParamInterface<ChipCase> {};

TEST_P(HeaderChipTest, IsFoundByItsLabel) {
    for (const auto& [name, label] : GetParam().devices) add(name, label);
    auto chip = find();
    EXPECT_EQ(chip.path.filename(), GetParam().found);
    EXPECT_EQ(chip.label, labels.at(GetParam().found));
}

// The label decides, not the number: on Pi4 the header is gpiochip1. Where two chips share a
// header label the lower number wins, so Pi5 gives gpiochip4, not gpiochip10. Names without a
// number after gpiochip do not count, even with the right label.
INSTANTIATE_TEST_SUITE_P(
    Models, HeaderChipTest,
    ::testing::Values(
        ChipCase{"Pi3", {{"gpiochip0", "pinctrl-bcm2835"}, {"gpiochip1", "raspberrypi-exp-gpio"}}, "gpiochip0"},
        ChipCase{"Pi4", {{"gpiochip0", "raspberrypi-exp-gpio"}, {"gpiochip1", "pinctrl-bcm2711"}}, "gpiochip1"},
        ChipCase{"Pi5",
                 {{"gpiochip0", "gpio-brcmstb@107d508500"},
                  {"gpiochip1", "gpio-brcmstb@107d508520"},
                  {"gpiochip4", "pinctrl-rp1"},
                  {"gpiochip10", "pinctrl-rp1"}},
                 "gpiochip4"},
        // Numbered order, not name order: gpiochip2 before gpiochip10.
        ChipCase{"LowestNumberFirst", {{"gpiochip10", "pinctrl-bcm2711"}, {"gpiochip2", "pinctrl-bcm2711"}}, "gpiochip2"},
        ChipCase{"OtherFilesIgnored",
                 {{"gpiochip", "pinctrl-bcm2711"}, {"gpiochipx", "pinctrl-bcm2711"}, {"gpiochip3", "pinctrl-bcm2711"}},
                 "gpiochip3"},
        ChipCase{"UnreadableChipSkipped", {{"gpiochip0", std::nullopt}, {"gpiochip1", "pinctrl-bcm2835"}}, "gpiochip1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The message has to carry the searched pattern, the accepted labels and each chip found, so that
// a user can tell a wrong label from an unreadable device.
TEST_F(FakeDevTest, NoHeaderChipNamesTheLabelsAndWhatWasFound) {
    add("gpiochip0", "gpio-mockup-A");
    add("gpiochip1", std::nullopt);
    try {
        find();
        FAIL() << "a chip was found";
    } catch (const tavlo::GpioError& e) {
        std::string m = e.what();
        EXPECT_THAT(m, HasSubstr((dir / "gpiochip*").string()));
        EXPECT_THAT(m, HasSubstr("pinctrl-bcm2835, pinctrl-bcm2711, pinctrl-rp1"));
        EXPECT_THAT(m, HasSubstr("gpiochip0 (labelled gpio-mockup-A)"));
        EXPECT_THAT(m, HasSubstr("gpiochip1 (unreadable)"));
    }
}

TEST_F(FakeDevTest, NoChipAtAllSaysSo) {
    try {
        find();
        FAIL() << "a chip was found";
    } catch (const tavlo::GpioError& e) {
        EXPECT_THAT(e.what(), HasSubstr("there is no GPIO chip at all"));
    }
}

TEST(BoardBackend, WithoutAChoiceAMachineWithoutTheChipGetsAClearError) {
    try {
        // Success here means a real header chip, and the test stops before it could set up a real
        // pin. The empty catch is the expected path.
        gpio::detail::find_header_chip("/dev");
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
    // Guards levels, which the PWM thread fills while the test thread counts. A mutex cannot be
    // copied, so the tests pass a lambda that refers to the recorder.
    std::mutex mutex;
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
        // At 2000 Hz a period lasts 0.5 ms, so 30 ms span about 60 periods. The block destroys the
        // PWM before the counts are read, so at duty 100 stopping must not write a low either.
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
    // Declared after rec, so it is destroyed first and its callback does not outlive the recorder.
    gpio::detail::SoftPwm pwm(0.1, [&](int level) { rec(level); });  // high for the first 5 s
    pwm.start(50);
    // Makes sure the slow period has begun; otherwise the change could come before the first write
    // and prove nothing.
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
        // Changing the frequency must not start the output by itself; 10 ms would hold 40 periods
        // at 4000 Hz.
        pwm.change_frequency(4000);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(rec.count(0) + rec.count(1), 0u);
}

}  // namespace
