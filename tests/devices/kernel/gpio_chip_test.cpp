// The GPIO character-device backend against a stand-in kernel: what each operation asks the
// kernel for, what it makes of the kernel's refusals, and edge events as the kernel delivers them.
#include "devices/kernel/board_kernel.h"

#include "chip.h"
#include "dispatcher.h"
#include "support/eventually.h"
#include "tavlo/errors.h"
#include "tavlo/gpio.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <functional>
#include <mutex>
#include <ostream>

namespace gpio = tavlo::gpio;
using tavlo::GpioError;
using tavlo::testing::board_kernel;
using tavlo::testing::FakeKernel;
using ::testing::HasSubstr;

namespace {

// Short names for the kernel's line flags, so that an expected request reads as a sum such as IN |
// UP | FALL.
constexpr std::uint64_t IN = GPIO_V2_LINE_FLAG_INPUT, OUT = GPIO_V2_LINE_FLAG_OUTPUT,
                        UP = GPIO_V2_LINE_FLAG_BIAS_PULL_UP, DOWN = GPIO_V2_LINE_FLAG_BIAS_PULL_DOWN,
                        NO_BIAS = GPIO_V2_LINE_FLAG_BIAS_DISABLED, RISE = GPIO_V2_LINE_FLAG_EDGE_RISING,
                        FALL = GPIO_V2_LINE_FLAG_EDGE_FALLING;

// Runs the call and hands back the text of its GpioError. If nothing is thrown the test is marked
// failed and the empty string makes the callers' HasSubstr checks fail as well; an exception of
// another type passes through to the test framework.
std::string gpio_error(const std::function<void()>& call) {
    try {
        call();
    } catch (const GpioError& e) {
        return e.what();
    }
    // FAIL() returns from the function without a value, which a function returning a string cannot
    // do, hence ADD_FAILURE and an explicit return.
    ADD_FAILURE() << "no GpioError";
    return {};
}

// A backend of its own on a chip of its own.
class ChipBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first chip is a decoy with another label: the tests look at lines of gpiochip1, so a
        // backend that simply took the lowest number would fail them. Both chips must exist before
        // the backend opens, because it searches the directory then.
        kernel.add_chip(dir + "/gpiochip0", "raspberrypi-exp-gpio", 8);
        kernel.add_chip(chip, "pinctrl-bcm2711", 58);
        backend = gpio::detail::open_chip_backend(events, dir);
    }
    void TearDown() override {
        // The backend has to go before the count, or the descriptors it still holds would be taken
        // for leaks.
        backend.reset();
        EXPECT_EQ(kernel.open_descriptors(), open_before) << "the backend left descriptors open";
    }

    FakeKernel& kernel = board_kernel();
    // Taken while the fixture is constructed, before SetUp opens the backend. It follows `kernel`
    // in declaration order because it is initialised from it.
    std::size_t open_before = kernel.open_descriptors();
    std::string dir = tavlo::testing::own_dir();
    std::string chip = dir + "/gpiochip1";
    // Declared ahead of the backend that is opened with it, so it is destroyed after the backend.
    gpio::detail::Dispatcher events;
    std::unique_ptr<gpio::detail::Backend> backend;
};

struct RequestCase {
    const char* name;
    std::function<void(gpio::detail::Backend&)> steps;
    // Each entry pairs the flags with the level requested for an output; for an input the level is
    // left as {}.
    std::vector<FakeKernel::Config> asked;  // of the kernel, in order, for line 17
    // Compared only when the line ends up as an output, so the 0 in the input cases has no
    // meaning.
    int output;
};
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

// The base is already a gtest Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class LineRequestTest : public ChipBackendTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(LineRequestTest, AsksTheKernelForTheLineAsSetUp) {
    GetParam().steps(*backend);
    // The whole history is compared, not just the last request, so a needless extra request fails
    // as much as a wrong one. That works because the chip lives in the test's own directory and
    // starts with no requests.
    EXPECT_EQ(kernel.configs(chip, 17), GetParam().asked);
    EXPECT_EQ(kernel.consumer(chip, 17), "tavlo");
    EXPECT_EQ(kernel.event_buffer_size(chip, 17), 1024u);
    // A line without flags counts as 0 here, that is, as not an output.
    if (kernel.flags(chip, 17).value_or(0) & OUT) {
        EXPECT_EQ(kernel.output(chip, 17), GetParam().output);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, LineRequestTest,
    ::testing::Values(
        RequestCase{"OutputStartLow", [](auto& b) { b.setup_output(17, true); }, {{OUT, 0}}, 0},
        // Requested as an output at its level at once, never as an input first.
        RequestCase{"NewOutputComesUpLow", [](auto& b) { b.setup_output(17, false); }, {{OUT, 0}}, 0},
        RequestCase{"OutputSetUpAgainKeepsItsLevel",
                    [](auto& b) {
                        b.setup_output(17, true);
                        // A write sets the line's value without a new configuration, so it adds no
                        // entry to `asked`. The level it leaves shows up in the second setup,
                        // {OUT, 1}: asking for 0 there would make a pin in use drop for no reason.
                        b.write(17, 1, false);
                        b.setup_output(17, false);
                    },
                    {{OUT, 0}, {OUT, 1}}, 1},
        RequestCase{"OutputSetUpAgainStartLow",
                    [](auto& b) {
                        b.setup_output(17, true);
                        b.write(17, 1, false);
                        // With start-low requested, the 1 written before is not carried over, and
                        // the second request brings the line back to 0.
                        b.setup_output(17, true);
                    },
                    {{OUT, 0}, {OUT, 0}}, 0},
        RequestCase{"InputPullUp", [](auto& b) { b.setup_input(17, gpio::PULL_UP); }, {{IN | UP, {}}}, 0},
        RequestCase{"InputPullDown", [](auto& b) { b.setup_input(17, gpio::PULL_DOWN); }, {{IN | DOWN, {}}}, 0},
        RequestCase{"InputNoPull", [](auto& b) { b.setup_input(17, gpio::PULL_NONE); }, {{IN | NO_BIAS, {}}}, 0},
        RequestCase{"InputToOutputAndBack",
                    [](auto& b) {
                        b.setup_input(17, gpio::PULL_UP);
                        // There is no earlier output level to keep when the line was an input, so
                        // even without start-low it comes up at 0, whatever the pull-up held it
                        // at.
                        b.setup_output(17, false);
                        b.setup_input(17, gpio::PULL_DOWN);
                    },
                    {{IN | UP, {}}, {OUT, 0}, {IN | DOWN, {}}}, 0},
        RequestCase{"WatchBoth",
                    [](auto& b) {
                        b.setup_input(17, gpio::PULL_UP);
                        // A new configuration replaces the old flags as a whole, so the request
                        // that adds the edges must repeat the input flag and the pull.
                        b.watch(17, gpio::BOTH, 0);
                    },
                    {{IN | UP, {}}, {IN | UP | RISE | FALL, {}}}, 0},
        RequestCase{"WatchRising",
                    [](auto& b) {
                        b.setup_input(17, gpio::PULL_NONE);
                        b.watch(17, gpio::RISING, 0);
                    },
                    {{IN | NO_BIAS, {}}, {IN | NO_BIAS | RISE, {}}}, 0},
        // A new pull on a watched line keeps its edges.
        RequestCase{"WatchedLineTakesANewPull",
                    [](auto& b) {
                        b.setup_input(17, gpio::PULL_UP);
                        b.watch(17, gpio::FALLING, 0);
                        b.setup_input(17, gpio::PULL_DOWN);
                    },
                    {{IN | UP, {}}, {IN | UP | FALL, {}}, {IN | DOWN | FALL, {}}}, 0},
        // A watch that goes takes the kernel's edge detection with it, and keeps the pull.
        RequestCase{"UnwatchedLineKeepsItsPull",
                    [](auto& b) {
                        b.setup_input(17, gpio::PULL_DOWN);
                        b.watch(17, gpio::BOTH, 0);
                        b.unwatch(17);
                        // The second call finds no watch left and must ask the kernel for nothing:
                        // three entries are expected, not four.
                        b.unwatch(17);
                    },
                    {{IN | DOWN, {}}, {IN | DOWN | RISE | FALL, {}}, {IN | DOWN, {}}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChipBackendTest, WritesAndReadsGoToTheLine) {
    backend->setup_output(17, true);
    backend->write(17, 1, false);
    EXPECT_EQ(kernel.output(chip, 17), 1);
    EXPECT_EQ(backend->read(17), 1);
    backend->setup_input(18, gpio::PULL_NONE);
    // Each pair is a level and its timestamp in nanoseconds. Driving the line to 0 and then to 1
    // shows that the read follows the line and does not return a fixed or remembered value.
    kernel.drive(chip, 18, {{0, 1}});
    EXPECT_EQ(backend->read(18), 0);
    kernel.drive(chip, 18, {{1, 2}});
    EXPECT_EQ(backend->read(18), 1);
}

struct RefusalCase {
    const char* name;
    // Runs after SetUp has opened the backend, so the refusal meets an already open chip at the
    // moment a line is asked for.
    std::function<void(FakeKernel&, const std::string& chip)> kernel_side;
    std::function<void(gpio::detail::Backend&)> call;
    const char* reason;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class KernelRefusalTest : public ChipBackendTest, public ::testing::WithParamInterface<RefusalCase> {};

// All cases use pin 4, and the message must also carry the chip's label, which tells the reader
// which device refused.
TEST_P(KernelRefusalTest, IsAGpioErrorNamingThePinAndTheReason) {
    GetParam().kernel_side(kernel, chip);
    const std::string message = gpio_error([&] { GetParam().call(*backend); });
    EXPECT_THAT(message, HasSubstr("GPIO pin 4"));
    EXPECT_THAT(message, HasSubstr(GetParam().reason));
    EXPECT_THAT(message, HasSubstr("pinctrl-bcm2711"));
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, KernelRefusalTest,
    ::testing::Values(
        // The kernel's own driver (dtoverlay=dht11) or another process holds the line.
        RefusalCase{"HeldLineAsInput", [](auto& k, auto& c) { k.hold(c, 4); },
                    [](auto& b) { b.setup_input(4, gpio::PULL_UP); }, "Device or resource busy"},
        RefusalCase{"HeldLineAsOutput", [](auto& k, auto& c) { k.hold(c, 4); },
                    [](auto& b) { b.setup_output(4, true); }, "Device or resource busy"},
        RefusalCase{"HeldLineForAStartPulse", [](auto& k, auto& c) { k.hold(c, 4); },
                    [](auto& b) { b.pulse_and_capture(4, std::chrono::milliseconds(1), 1,
                                                      std::chrono::milliseconds(1), gpio::FALLING); },
                    "Device or resource busy"},
        // The kernel refuses to drive an input.
        RefusalCase{"WriteToAnInput", [](auto&, auto&) {},
                    [](auto& b) {
                        // This setup has to succeed; the refusal under test comes from the write
                        // alone, as EPERM.
                        b.setup_input(4, gpio::PULL_UP);
                        b.write(4, 1, false);
                    },
                    "Operation not permitted"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChipBackendTest, SeveralEdgesInOneReadReachTheDispatcherWithTheKernelsTimes) {
    std::mutex m;
    std::vector<int> channels;
    // Debounced by the kernel's timestamps: 4 ms after the first is dropped, 10 ms is kept.
    events.watch(22, gpio::BOTH, [&](int pin) {
        // The callback runs asynchronously to the test body, so both sides take the mutex around
        // the vector.
        std::lock_guard lock(m);
        channels.push_back(pin);
    }, 5);
    // The callback is registered before the backend starts watching, so no edge can arrive while
    // there is nobody to receive it.
    backend->setup_input(22, gpio::PULL_UP);
    backend->watch(22, gpio::BOTH, 5);
    // All four edges are delivered at once, 1.000, 1.004, 1.010 and 1.020 s by their timestamps.
    // With a 5 ms debounce the second is dropped and the other three are reported. Debouncing by
    // arrival time would see them almost together and lose more.
    kernel.drive(chip, 22, {{0, 1'000'000'000}, {1, 1'004'000'000}, {0, 1'010'000'000}, {1, 1'020'000'000}});
    ASSERT_TRUE(tavlo::testing::eventually([&] {
        std::lock_guard lock(m);
        return channels.size() == 3;
    }));
    // The wait above ends as soon as three calls are in. Letting the dispatcher finish first means
    // a wrongly kept fourth edge would still show in the comparison.
    events.wait_idle();
    std::lock_guard lock(m);
    EXPECT_EQ(channels, (std::vector<int>{22, 22, 22}));
}

TEST_F(ChipBackendTest, OnlyTheWatchedKindOfEdgeIsAskedForAndReported) {
    std::atomic<int> calls{0};
    events.watch(23, gpio::FALLING, [&](int) { ++calls; }, 0);
    backend->setup_input(23, gpio::PULL_UP);
    backend->watch(23, gpio::FALLING, 0);
    // Two falls and two rises, only nanoseconds apart; the debounce of 0 lets both falls through,
    // so exactly two calls are due.
    kernel.drive(chip, 23, {{0, 10}, {1, 20}, {0, 30}, {1, 40}});
    ASSERT_TRUE(tavlo::testing::eventually([&] { return calls == 2; }));
    events.wait_idle();
    // Checked again once the dispatcher is idle, because a rise reported late would push the count
    // past 2 after the wait had already succeeded.
    EXPECT_EQ(calls, 2);
}

// The header chip found among the devices, by its label.
struct ChipCase {
    const char* name;
    // Devices are created in the order listed, which some cases make differ from the numbered
    // order.
    std::vector<std::pair<std::string, std::optional<std::string>>> devices;  // no label: not a chip
    std::string found;
};
void PrintTo(const ChipCase& c, std::ostream* os) { *os << c.name; }

class HeaderChipTest : public ::testing::TestWithParam<ChipCase> {
protected:
    FakeKernel& kernel = board_kernel();
    std::string dir = tavlo::testing::own_dir();
};

TEST_P(HeaderChipTest, IsFoundByItsLabel) {
    for (const auto& [name, label] : GetParam().devices) {
        // An entry without a label is only a name in the directory, which the search must pass
        // over without giving up.
        if (label) kernel.add_chip(dir + "/" + name, *label);
        else kernel.add_entry(dir + "/" + name);
    }
    auto chip = gpio::detail::find_header_chip(dir);
    EXPECT_EQ(chip.path.filename(), GetParam().found);
    for (const auto& [name, label] : GetParam().devices) {
        // The expected label is looked up in the case's own list, so it is not stated twice and
        // cannot drift from the device it belongs to.
        if (name == GetParam().found) {
            EXPECT_EQ(chip.label, label);
        }
    }
}

// Cases cover the label on different chip numbers and the choice between several matches: with
// pinctrl-rp1 on both gpiochip4 and gpiochip10, the lower number wins. Names without a number
// after "gpiochip" are not candidates, even when their label fits.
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
        ChipCase{"NoDeviceBehindTheNameSkipped", {{"gpiochip0", std::nullopt}, {"gpiochip1", "pinctrl-bcm2835"}}, "gpiochip1"}),
    [](const auto& info) { return std::string(info.param.name); });

class ChipFindingTest : public ::testing::Test {
protected:
    // The chip that might be found is ignored: these tests are about the message alone, and
    // finding one is itself a failure through `gpio_error`.
    std::string find_error() {
        return gpio_error([&] { gpio::detail::find_header_chip(dir); });
    }
    FakeKernel& kernel = board_kernel();
    std::string dir = tavlo::testing::own_dir();
};

TEST_F(ChipFindingTest, NoHeaderChipNamesTheLabelsAndWhatWasFoundWithTheKernelsReasons) {
    // Three chips, each unusable at a different stage: the first answers with a label that is not
    // wanted, the second cannot be opened, and the third opens but refuses to give its label. The
    // last two would match if they could be asked, so the message has to give the reason for each.
    kernel.add_chip(dir + "/gpiochip0", "gpio-mockup-A");
    kernel.add_chip(dir + "/gpiochip1", "pinctrl-bcm2711");
    kernel.deny(dir + "/gpiochip1", EACCES);  // not in the gpio group
    kernel.add_chip(dir + "/gpiochip2", "pinctrl-bcm2835");
    kernel.refuse_info(dir + "/gpiochip2", EIO);
    const std::string m = find_error();
    EXPECT_THAT(m, HasSubstr(dir + "/gpiochip*"));
    EXPECT_THAT(m, HasSubstr("pinctrl-bcm2835, pinctrl-bcm2711, pinctrl-rp1"));
    EXPECT_THAT(m, HasSubstr("gpiochip0 (labelled gpio-mockup-A)"));
    EXPECT_THAT(m, HasSubstr("gpiochip1 (cannot open: Permission denied)"));
    EXPECT_THAT(m, HasSubstr("gpiochip2 (cannot be asked its label: Input/output error)"));
}

TEST_F(ChipFindingTest, NoChipAtAllSaysSo) {
    // Nothing was added under this test's directory, so there is no candidate to list and the
    // message takes another form.
    EXPECT_THAT(find_error(), HasSubstr("there is no GPIO chip at all"));
}

// The process's GPIO layer on the board's /dev: once the kernel refuses a line, the layer
// does not believe it set up.
class GpioLayerTest : public ::testing::Test {
protected:
    FakeKernel& kernel = board_kernel();
};

TEST_F(GpioLayerTest, ALineRefusedForAStartPulseStaysTheLibrarysErrorAtEveryLaterCall) {
    // The test does not release the line, and the layer's state lasts as long as the process, so
    // the tests of this fixture use different pins: 5, 6 and 12.
    kernel.hold(tavlo::testing::header_chip, 5);
    using std::chrono::milliseconds;
    // Order matters. The first call is the one the kernel refuses; read, watch, write and PWM then
    // rely on a line that was never obtained, and must report the same reason instead of acting on
    // it. The last two ask for the line anew and are refused again.
    const std::function<void()> calls[] = {
        [] { gpio::pulse_and_capture(5, milliseconds(1), 1, milliseconds(1), gpio::FALLING); },
        [] { gpio::read(5); },
        [] { gpio::watch_edges(5, gpio::BOTH, [](int) {}, 0); },
        [] { gpio::write(5, gpio::HIGH); },
        [] { gpio::create_pwm(5, 100); },
        [] { gpio::setup_input(5, gpio::PULL_UP); },
        [] { gpio::pulse_and_capture(5, milliseconds(1), 1, milliseconds(1), gpio::FALLING); },
    };
    for (const auto& call : calls) {
        const std::string m = gpio_error(call);
        EXPECT_THAT(m, HasSubstr("GPIO pin 5"));
        EXPECT_THAT(m, HasSubstr("Device or resource busy"));
    }
}

TEST_F(GpioLayerTest, ALineRefusedAsAnInputIsNotReadLater) {
    kernel.hold(tavlo::testing::header_chip, 6);
    // Again a refused setup comes first, this time as an input, followed by calls that need it;
    // then a refused setup as an output, followed by a write. The list type is spelled out because
    // lambdas have distinct types and a bare braced list could not deduce one.
    for (const std::function<void()>& call : std::initializer_list<std::function<void()>>{
             [] { gpio::setup_input(6, gpio::PULL_DOWN); },
             [] { gpio::read(6); },
             [] { gpio::watch_edges(6, gpio::BOTH, [](int) {}, 0); },
             [] { gpio::setup_output(6, true); },
             [] { gpio::write(6, gpio::LOW); },
         }) {
        const std::string m = gpio_error(call);
        EXPECT_THAT(m, HasSubstr("GPIO pin 6"));
        EXPECT_THAT(m, HasSubstr("Device or resource busy"));
    }
}

TEST_F(GpioLayerTest, TheHeaderChipIsTheOneTheLayerOpens) {
    // Starting low means the 1 expected below can only come from the write.
    gpio::setup_output(12, true);
    gpio::write(12, gpio::HIGH);
    EXPECT_EQ(kernel.output(tavlo::testing::header_chip, 12), 1);
    EXPECT_EQ(gpio::read(12), gpio::HIGH);
}

}  // namespace
