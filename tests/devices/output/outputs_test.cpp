/*
 * Drives the output devices against a simulated board and checks what reaches each pin, in which
 * order, and what the device then reports as its state. Most tests compare the pin's log of
 * actions, as text, with an expected list, so an extra, missing or reordered write fails them.
 * Others read the pin level, or make a write, a pause or a set-up fail to see how far the device
 * got. The order they pin down is write first, then pause, then state. Pauses are real unless a
 * test puts a recorder in their place.
 */
#include "support/gpio_fixture.h"
#include "tavlo/AppKy006Sensor.h"
#include "tavlo/AppKy012Sensor.h"
#include "tavlo/AppKy019Sensor.h"
#include "tavlo/AppKy029Sensor.h"
#include "tavlo/AppKy034Sensor.h"
#include "tavlo/AppStepperMotor.h"
#include "tavlo/errors.h"
#include "tavlo/pause.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace gpio = tavlo::gpio;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using tavlo::Value;
using tavlo::testing::SimulatedBoardTest;
using Actions = std::vector<std::string>;

namespace {

constexpr int PIN = 17;

// The three switched outputs behind one face, so one table covers them.
struct Switch {
    // The factories hand out unique_ptr<Switch>, so the device behind it is destroyed through this
    // base.
    virtual ~Switch() = default;
    virtual void on() = 0;
    virtual void off() = 0;
    virtual bool is_on() const = 0;
};

template <class T>
struct Switched : Switch {
    explicit Switched(int pin) : device(pin) {}
    void on() override {
        // This buzzer pauses two seconds after a write unless told otherwise, and the 0 keeps the
        // table fast. The branch not taken is discarded at compile time, so the other devices need
        // no turn_on that accepts an argument.
        if constexpr (std::is_same_v<T, tavlo::AppKy012Sensor>) device.turn_on(0);
        else device.turn_on();
    }
    void off() override {
        if constexpr (std::is_same_v<T, tavlo::AppKy012Sensor>) device.turn_off(0);
        else device.turn_off();
    }
    bool is_on() const override { return device.is_on(); }
    T device;
};

struct SwitchCase {
    const char* name;
    // A factory and not a ready device: cases are built when the tests are registered, while the
    // device must be set up inside the test, on that test's board.
    std::function<std::unique_ptr<Switch>(int)> make;
    // The pin's whole log right after construction; the on and off texts below are the single
    // entries each later write adds.
    Actions constructed;
    std::string on;
    std::string off;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchedOutputTest : public SimulatedBoardTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchedOutputTest, SetsUpWritesAndRecordsItsState) {
    const SwitchCase& c = GetParam();
    auto s = c.make(PIN);
    EXPECT_EQ(actions(PIN), c.constructed);
    EXPECT_FALSE(s->is_on());

    s->on();
    EXPECT_TRUE(s->is_on());
    EXPECT_EQ(board.level(PIN), gpio::HIGH);
    s->on();  // never skipped because the state is the same
    EXPECT_TRUE(s->is_on());
    s->off();
    EXPECT_FALSE(s->is_on());
    EXPECT_EQ(board.level(PIN), gpio::LOW);

    // The log must hold the construction entries, two on writes and one off write. For the relay
    // that is "setup_output", "write false", "write true", "write true", "write false".
    Actions expected = c.constructed;
    expected.insert(expected.end(), {c.on, c.on, c.off});
    EXPECT_EQ(actions(PIN), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, SwitchedOutputTest,
    ::testing::Values(
        SwitchCase{"Relay", [](int p) { return std::make_unique<Switched<tavlo::AppKy019Sensor>>(p); },
                   {"setup_output", "write false"}, "write true", "write false"},
        SwitchCase{"FlashingLed", [](int p) { return std::make_unique<Switched<tavlo::AppKy034Sensor>>(p); },
                   {"setup_output start_low"}, "write 1", "write 0"},
        SwitchCase{"ActiveBuzzer", [](int p) { return std::make_unique<Switched<tavlo::AppKy012Sensor>>(p); },
                   {"setup_output"}, "write 1", "write 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// BCM 0 to 8 are pulled up after reset: an output set up there must not start its device.
TEST_F(SimulatedBoardTest, OutputsOnPinsPulledUpAfterResetComeUpLow) {
    // Each case gets three pins of its own, so p is 0, 3 and 6 and nothing goes past pin 8. The
    // last case passes p as the enable pin, with 7 and 8 for the other two.
    const std::pair<const char*, std::function<void(int)>> outputs[] = {
        {"active buzzer", [](int p) { tavlo::AppKy012Sensor{p}; }},
        {"stepper pulse", [](int p) { tavlo::AppStepperMotor(p, p + 1); }},
        {"stepper enable", [](int p) { tavlo::AppStepperMotor(p + 1, p + 2, p); }},
    };
    int pin = 0;
    for (const auto& [name, make] : outputs) {
        SCOPED_TRACE(name);
        // Driving the pins high first imitates the pull-ups, so the low level read below has to
        // come from the constructor.
        for (int p = pin; p < pin + 3; ++p) board.drive(p, gpio::HIGH);
        make(pin);
        // The device was a temporary and is already gone here, so the low level must also outlast
        // it.
        EXPECT_EQ(board.level(pin), gpio::LOW);
        pin += 3;
    }
}

TEST_F(SimulatedBoardTest, ASwitchedOutputOnAPinOffTheHeaderFailsToConstruct) {
    EXPECT_THROW(tavlo::AppKy019Sensor(40), tavlo::GpioError);
    EXPECT_THROW(tavlo::AppKy034Sensor(-1), tavlo::GpioError);
}

TEST_F(SimulatedBoardTest, ActiveBuzzerPausesAfterTheWriteBeforeItsStateChanges) {
    tavlo::AppKy012Sensor buzzer(PIN);
    auto begin = std::chrono::steady_clock::now();
    // turn_on blocks for its pause, so it runs on a second thread while this one looks at the
    // device.
    std::thread caller([&] { buzzer.turn_on(0.5); });
    // A high level shows that the write is done and the pause has begun, the moment at which is_on
    // must still be false.
    ASSERT_TRUE(tavlo::testing::eventually([&] { return board.level(PIN) == gpio::HIGH; }));
    bool on_during_pause = buzzer.is_on();
    caller.join();
    // The clock was started before the thread, so the time measured covers the whole half second
    // of pause.
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(500));
    EXPECT_FALSE(on_during_pause);
    EXPECT_TRUE(buzzer.is_on());
}

// Pauses recorded instead of slept, for as long as it lives.
class RecordedPauses {
public:
    // The installed function captures this object, which is why the destructor puts an empty
    // function in its place before the members go away. The mutex lets a pause be recorded on one
    // thread while another reads the list.
    RecordedPauses() {
        tavlo::set_pause_function([this](double s) {
            std::lock_guard lock(mutex_);
            seconds_.push_back(s);
        });
    }
    ~RecordedPauses() { tavlo::set_pause_function({}); }
    // Returns a copy made under the lock, so the caller can compare it while further pauses are
    // recorded.
    std::vector<double> seconds() {
        std::lock_guard lock(mutex_);
        return seconds_;
    }

private:
    std::mutex mutex_;
    std::vector<double> seconds_;
};

TEST_F(SimulatedBoardTest, ActiveBuzzerPausesTwoSecondsUnlessTold) {
    tavlo::AppKy012Sensor buzzer(PIN);
    RecordedPauses pauses;
    buzzer.turn_on();
    buzzer.turn_off();
    buzzer.turn_on(0.25);
    buzzer.turn_off(0);
    // The first two calls give no time and record the default of 2.0. A pause of 0 is still passed
    // on, not skipped, and so shows as 0.0.
    EXPECT_THAT(pauses.seconds(), ElementsAre(2.0, 2.0, 0.25, 0.0));
    EXPECT_FALSE(buzzer.is_on());
}

class RefusedPauseTest : public SimulatedBoardTest, public ::testing::WithParamInterface<double> {};

// The refusal comes from the pause, which sits between the write and the state change. So the pin
// is already high while is_on still gives the old value.
TEST_P(RefusedPauseTest, FailsAfterTheWriteAndKeepsTheState) {
    tavlo::AppKy012Sensor buzzer(PIN);
    EXPECT_THROW(buzzer.turn_on(GetParam()), tavlo::ValueError);
    EXPECT_EQ(board.level(PIN), gpio::HIGH);
    EXPECT_FALSE(buzzer.is_on());
}

// NaN compares false with everything, so a plain test for less than zero would let it through;
// -0.001 shows that small negatives are not rounded to zero.
INSTANTIATE_TEST_SUITE_P(ActiveBuzzer, RefusedPauseTest, ::testing::Values(-1.0, -0.001, std::nan("")));

// The state is what the caller passes and the level is what the pin must show, since the two can
// differ: 2 is kept as 2 but writes low.
struct ColourCase {
    const char* name;
    Value state;
    int level;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class TwoColourLedTest : public SimulatedBoardTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(TwoColourLedTest, WritesHighOnlyForTheHighLevelAndKeepsTheValueAsGiven) {
    tavlo::AppKy029Sensor led(5, 6);
    led.turn_green_led(true);  // so that a low write shows
    led.turn_green_led(GetParam().state);
    EXPECT_EQ(board.level(6), GetParam().level);
    // The stored value must equal the argument itself and not the level written. For TextOne the
    // pin is low, yet is_green_on gives back the text "1".
    EXPECT_EQ(led.is_green_on(), GetParam().state);
    EXPECT_EQ(led.is_red_on(), Value(false));
    // Pin 5 is the red one: its log holds the set-up alone, so the green calls never wrote to it.
    EXPECT_THAT(actions(5), ElementsAre("setup_output start_low"));
}

INSTANTIATE_TEST_SUITE_P(States, TwoColourLedTest,
                         ::testing::Values(ColourCase{"True", true, gpio::HIGH}, ColourCase{"False", false, gpio::LOW},
                                           ColourCase{"High", gpio::HIGH, gpio::HIGH},
                                           ColourCase{"OnePointZero", 1.0, gpio::HIGH},
                                           ColourCase{"Low", gpio::LOW, gpio::LOW}, ColourCase{"Two", 2, gpio::LOW},
                                           ColourCase{"TextOne", "1", gpio::LOW},
                                           ColourCase{"Absent", Value(), gpio::LOW}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedBoardTest, TwoColourLedStartsDarkAndFollowsThePinFieldAtEveryCall) {
    tavlo::AppKy029Sensor led(5, 6);
    EXPECT_EQ(board.level(5), gpio::LOW);
    EXPECT_EQ(board.level(6), gpio::LOW);
    EXPECT_EQ(led.is_red_on(), Value(false));
    EXPECT_EQ(led.is_green_on(), Value(false));
    // The device set up only pins 5 and 6, so the new pin needs its own set-up before a write can
    // succeed.
    gpio::setup_output(13);
    led.red_pin_number = 13;
    led.turn_red_led(true);
    EXPECT_EQ(board.level(13), gpio::HIGH);
    // The write went to pin 13 alone; the pin given at construction is no longer touched.
    EXPECT_EQ(board.level(5), gpio::LOW);
}

TEST_F(SimulatedBoardTest, TwoColourLedKeepsItsStateWhenTheWriteFails) {
    tavlo::AppKy029Sensor led(5, 6);
    led.red_pin_number = 13;  // never set up
    EXPECT_THROW(led.turn_red_led(true), tavlo::GpioError);
    // The state is stored only once the write has succeeded, so a throwing write leaves the old
    // value in place.
    EXPECT_EQ(led.is_red_on(), Value(false));
}

TEST_F(SimulatedBoardTest, PwmBuzzerIsSetUpCreatedAndStartedInThatOrder) {
    tavlo::AppKy006Sensor buzzer(18);
    EXPECT_THAT(actions(18), ElementsAre("setup_output", "pwm 500 Hz", "pwm start 50 %"));
    EXPECT_EQ(buzzer.frequency, 500);
    EXPECT_EQ(buzzer.pwm.pin(), 18);
}

TEST_F(SimulatedBoardTest, PwmBuzzerFrequencyReachesThePwmUnroundedAndTheFieldStays) {
    tavlo::AppKy006Sensor buzzer(18);
    buzzer.set_frequency(800.5);
    auto h = board.history(18);
    ASSERT_EQ(h.back().kind, gpio::PinAction::Kind::ChangePwmFrequency);
    // The exact comparison works because 800.5 has an exact binary form, and a value rounded to
    // 800 or 801 on the way would fail it.
    EXPECT_EQ(h.back().value, 800.5);
    // The field keeps the frequency given at construction, here the default of 500, so it does not
    // tell what the PWM runs at after set_frequency.
    EXPECT_EQ(buzzer.frequency, 500);
}

TEST_F(SimulatedBoardTest, PwmBuzzerRefusesAFrequencyOfZeroOrLess) {
    EXPECT_THROW(tavlo::AppKy006Sensor(18, 0), tavlo::ValueError);
    // The refusal comes when the PWM is created, after the pin has been set up, so a failed
    // construction still leaves one entry in the log.
    EXPECT_THAT(actions(18), ElementsAre("setup_output"));
    tavlo::AppKy006Sensor buzzer(19, 440.5);
    EXPECT_THROW(buzzer.set_frequency(-1), tavlo::ValueError);
    // The refused -1 adds no entry, so the PWM keeps running at 440.5 Hz.
    EXPECT_THAT(actions(19), ElementsAre("setup_output", "pwm 440.5 Hz", "pwm start 50 %"));
}

constexpr int PULSE = 20, DIR = 21, ENABLE = 22;

struct RotateCase {
    const char* name;
    // Signed, because a negative count is accepted and gives no pulses; pulses_seen holds the
    // number expected on the pin.
    std::int64_t pulses;
    int direction;
    std::string dir_write;
    int pulses_seen;
};
void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.name; }

class StepperTest : public SimulatedBoardTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(StepperTest, WritesTheDirectionThenThePulses) {
    const RotateCase& c = GetParam();
    tavlo::AppStepperMotor motor(PULSE, DIR);
    motor.rotate_motor(c.pulses, c.direction);
    EXPECT_THAT(actions(DIR), ElementsAre("setup_output", c.dir_write));
    Actions pulses{"setup_output"};
    // Each pulse is a high write followed by a low one, so three pulses give seven entries with
    // the set-up, and a count of zero or less leaves the set-up alone.
    for (int i = 0; i < c.pulses_seen; ++i) pulses.insert(pulses.end(), {"write 1", "write 0"});
    EXPECT_EQ(actions(PULSE), pulses);
    EXPECT_EQ(board.level(PULSE), gpio::LOW);
}

// Only CLOCKWISE writes 0 to the direction pin. Any other number counts as the opposite direction,
// which the case with 5 shows. The direction is written even when no pulse follows.
INSTANTIATE_TEST_SUITE_P(
    Rotations, StepperTest,
    ::testing::Values(RotateCase{"ThreeCounterClockwise", 3, tavlo::AppStepperMotor::COUNTER_CLOCKLWISE, "write 1", 3},
                      RotateCase{"NoneClockwise", 0, tavlo::AppStepperMotor::CLOCKWISE, "write 0", 0},
                      RotateCase{"NegativeCount", -4, tavlo::AppStepperMotor::CLOCKWISE, "write 0", 0},
                      RotateCase{"OtherDirectionIsCounterClockwise", 2, 5, "write 1", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedBoardTest, StepperSetsUpTheEnablePinOnlyWhenGiven) {
    tavlo::AppStepperMotor without(PULSE, DIR);
    EXPECT_TRUE(board.history(ENABLE).empty());
    // Pin 0 is a valid enable pin, so leaving the argument out must not be taken for pin 0. The
    // second motor then passes 0 explicitly and does set it up.
    EXPECT_TRUE(board.history(0).empty());
    tavlo::AppStepperMotor with(PULSE, DIR, 0);
    EXPECT_THAT(actions(0), ElementsAre("setup_output"));
    EXPECT_EQ(with.delay, 1e-7);
}

TEST_F(SimulatedBoardTest, StepperRunEmitsOnePulseAndLeavesTheDirection) {
    tavlo::AppStepperMotor motor(PULSE, DIR);
    // A count of 0 writes the direction without a pulse, so the one pulse in the log below can
    // only come from run.
    motor.rotate_motor(0, tavlo::AppStepperMotor::COUNTER_CLOCKLWISE);
    motor.run();
    EXPECT_THAT(actions(PULSE), ElementsAre("setup_output", "write 1", "write 0"));
    EXPECT_THAT(actions(DIR), ElementsAre("setup_output", "write 1"));
}

TEST_F(SimulatedBoardTest, StepperRefusesANegativeDelayAfterTheWrite) {
    tavlo::AppStepperMotor motor(PULSE, DIR);
    // The delay is a public field read as the pulses are made, so a bad value shows up there and
    // not when it is assigned. The first pause throws, and the log ends at "write 1" of the first
    // pulse.
    motor.delay = -0.5;
    EXPECT_THROW(motor.rotate_motor(3, tavlo::AppStepperMotor::CLOCKWISE), tavlo::ValueError);
    EXPECT_THAT(actions(PULSE), ElementsAre("setup_output", "write 1"));
}

TEST_F(SimulatedBoardTest, StepperFailingSetUpLeavesTheLaterPinsAlone) {
    // The pins are set up in the order pulse, direction, enable. Pin 99 fails as the second, so
    // the first has its entry and the third has none.
    EXPECT_THROW(tavlo::AppStepperMotor(PULSE, 99, ENABLE), tavlo::GpioError);
    EXPECT_THAT(actions(PULSE), ElementsAre("setup_output"));
    EXPECT_TRUE(board.history(ENABLE).empty());
}

}  // namespace
