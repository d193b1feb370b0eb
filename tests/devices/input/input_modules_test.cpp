// The input modules against the simulated board and chips.
#include "devices/input/simulated_buses_fixture.h"

#include <tavlo/AppGasSensor.h>
#include <tavlo/AppKy002Sensor.h>
#include <tavlo/AppKy004Sensor.h>
#include <tavlo/AppKy010Sensor.h>
#include <tavlo/AppKy015Sensor.h>
#include <tavlo/AppKy017Sensor.h>
#include <tavlo/AppKy018Sensor.h>
#include <tavlo/AppKy021Sensor.h>
#include <tavlo/AppKy024Sensor.h>
#include <tavlo/AppKy031Sensor.h>
#include <tavlo/AppKy032Sensor.h>
#include <tavlo/AppKy033Sensor.h>
#include <tavlo/AppKy035Sensor.h>
#include <tavlo/AppKy040Sensor.h>
#include <tavlo/AppMpuSensor.h>
#include <tavlo/AppSoilMoistureSensor.h>
#include <tavlo/AppThermocoupleSensor.h>
#include <tavlo/AppWaterLevelSensor.h>
#include <tavlo/errors.h>

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace tavlo;

namespace {

constexpr int PIN = 17;
constexpr double LSB = 4.096 / 32768;  // the converter's default gain

// Each test below runs once for every listed sensor type. They share no named base here, only the
// members the tests use.
template <class Sensor>
class DigitalReadTest : public SimulatedBusesTest {};
using DigitalSensors = ::testing::Types<AppKy002Sensor, AppKy021Sensor, AppKy017Sensor, AppKy004Sensor,
                                        AppKy031Sensor, AppKy010Sensor, AppKy032Sensor, AppKy033Sensor>;
TYPED_TEST_SUITE(DigitalReadTest, DigitalSensors);

// The pin is driven after construction, so a level stored by the constructor would fail one of the
// two reads.
TYPED_TEST(DigitalReadTest, SetsUpThePinThenReadsItAnewEachTime) {
    TypeParam sensor(PIN, gpio::PULL_NONE);
    EXPECT_EQ(sensor.pin_number, PIN);
    this->pins.drive(PIN, gpio::HIGH);
    EXPECT_EQ(sensor.read_raw_input_signal(), gpio::HIGH);
    this->pins.drive(PIN, gpio::LOW);
    EXPECT_EQ(sensor.read_raw_input_signal(), gpio::LOW);
}

TYPED_TEST(DigitalReadTest, AFailedSetUpLeavesNoComponent) {
    // The GPIO layer refuses pin 40, and its error leaves the constructor, so a caller never holds
    // a half-built sensor.
    EXPECT_THROW(TypeParam(40, gpio::PULL_UP), GpioError);
}

template <class Sensor>
class ObstacleTest : public SimulatedBusesTest {};
using ObstacleSensors = ::testing::Types<AppKy032Sensor, AppKy033Sensor>;
TYPED_TEST_SUITE(ObstacleTest, ObstacleSensors);

// High means obstacle. With the pull-up, an undriven pin therefore already reports one.
TYPED_TEST(ObstacleTest, ObstacleIsFoundWhileThePinReadsHigh) {
    TypeParam sensor(PIN, gpio::PULL_UP);
    EXPECT_TRUE(sensor.is_obstacle_found());
    this->pins.drive(PIN, gpio::LOW);
    EXPECT_FALSE(sensor.is_obstacle_found());
}

// --- the encoder's decoding, called as the event thread would -------------------------------

struct StepCase {
    const char* name;
    // clk_last is written into PIN_CLK_LAST beforehand; clk and dt are the levels driven onto the
    // pins.
    int clk_last, clk, dt;
    int change;         // of the counter
    bool direction;     // afterwards, starting from true
    const char* lines;  // printed
};
// Without this, GoogleTest would print the bytes of the struct when a case fails. It has to be in
// the same namespace as the struct to be found.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

const char* const CW = "Rotation detected: \ndirection of rotation: Clockwise\n";
const char* const CCW = "Rotation detected: \ndirection of rotation: counterclockwise\n";

class EncoderStepTest : public SimulatedBusesTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(EncoderStepTest, DecodesTheLevelsReadAgainstTheLastLevel) {
    const StepCase c = GetParam();
    AppKy040Sensor knob(5, 6, 13, gpio::PULL_UP);
    int called_with = -1;
    // Set directly instead of through a listener: no edges are watched, so driving the pins starts
    // no handler and the step runs on this thread.
    knob.direction_callback = [&](int channel) { called_with = channel; };
    knob.PIN_CLK_LAST = c.clk_last;
    pins.drive(5, c.clk);
    pins.drive(6, c.dt);
    ::testing::internal::CaptureStdout();
    // 77 is not one of the encoder's pins. The handler passes it on to the callback and takes its
    // levels from the CLK and DT pins.
    knob.event_direction(77);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.lines);
    EXPECT_EQ(knob.read_counter(), c.change);
    EXPECT_EQ(knob.read_direction(), c.direction);
    EXPECT_EQ(knob.PIN_CLK_CURRENT, c.clk);
    EXPECT_EQ(knob.PIN_CLK_LAST, c.clk_last) << "never follows the readings";
    // The callback runs in every case, including those where nothing was counted or printed.
    EXPECT_EQ(called_with, 77);
}

// The rule behind the table: a step happens when CLK differs from the last level. It is clockwise,
// +1, if DT differs from CLK, and counterclockwise, -1, if they are equal. So last 0, CLK 1, DT 0
// gives +1, and last 1, CLK 0, DT 0 gives -1. Without a step the counter stays 0, the direction
// keeps its starting value of true and nothing is printed.
INSTANTIATE_TEST_SUITE_P(Levels, EncoderStepTest,
                         ::testing::Values(StepCase{"Last0Clk1Dt0", 0, 1, 0, +1, true, CW},
                                           StepCase{"Last0Clk1Dt1", 0, 1, 1, -1, false, CCW},
                                           StepCase{"Last0Clk0Dt0", 0, 0, 0, 0, true, ""},
                                           StepCase{"Last0Clk0Dt1", 0, 0, 1, 0, true, ""},
                                           StepCase{"Last1Clk0Dt1", 1, 0, 1, +1, true, CW},
                                           StepCase{"Last1Clk0Dt0", 1, 0, 0, -1, false, CCW},
                                           StepCase{"Last1Clk1Dt0", 1, 1, 0, 0, true, ""},
                                           StepCase{"Last1Clk1Dt1", 1, 1, 1, 0, true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pull argument reaches the button only; CLK and DT get a pull-up whatever is passed.
TEST_F(SimulatedBusesTest, NewEncoderSetsUpClkAndDtWithThePullUpThenTheButton) {
    AppKy040Sensor knob(5, 6, 13, gpio::PULL_NONE);
    EXPECT_EQ(knob.read_counter(), 0);
    EXPECT_TRUE(knob.read_direction());
    // Starts at 0 and is not read from the pin, although CLK idles high. The first event that
    // finds CLK high therefore counts as a step.
    EXPECT_EQ(knob.PIN_CLK_LAST, 0);
    EXPECT_EQ(knob.PIN_CLK_CURRENT, 0);
    EXPECT_EQ(knob.delayTime, 0.01);
    EXPECT_EQ(gpio::to_string(pins.history(5).at(0)), "setup_input pull_up");
    EXPECT_EQ(gpio::to_string(pins.history(6).at(0)), "setup_input pull_up");
    EXPECT_EQ(gpio::to_string(pins.history(13).at(0)), "setup_input pull_none");
    EXPECT_EQ(knob.read_raw_button_input_signal(), gpio::LOW);
    EXPECT_EQ(knob.read_raw_clk_input_signal(), gpio::HIGH);
}

// CLK and DT are set up before the button, and the failure undoes neither: each keeps its one
// setup action.
TEST_F(SimulatedBusesTest, EncoderButtonPinRefusedLeavesClkAndDtSetUp) {
    EXPECT_THROW(AppKy040Sensor(5, 6, 99, gpio::PULL_UP), GpioError);
    EXPECT_EQ(pins.history(5).size(), 1u);
    EXPECT_EQ(pins.history(6).size(), 1u);
}

TEST_F(SimulatedBusesTest, EncoderHandlerWithoutCallbackDoesItsWorkThenFails) {
    AppKy040Sensor knob(5, 6, 13, gpio::PULL_UP);  // CLK and DT read high
    ::testing::internal::CaptureStdout();
    // CLK 1 against the last level 0, with DT 1, is a counterclockwise step. It is counted and
    // printed before the missing callback is noticed.
    EXPECT_THROW(knob.event_direction(5), TypeError);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), CCW);
    EXPECT_EQ(knob.read_counter(), -1);
    EXPECT_THROW(knob.event_button(13), TypeError);
    // The button handler keeps the same order: the counter is back to 0 although the call threw.
    EXPECT_EQ(knob.read_counter(), 0);
}

// --- analog modules ---------------------------------------------------------------------------

TEST_F(SimulatedBusesTest, SoilMoistureReadsItsChannelAnewAndItsLimitPinAsTheLevel) {
    auto& chip = sim.ads1115(0x48);
    chip.set_input(ads1115::P2, 1.0);
    AppSoilMoistureSensor soil(24, gpio::PULL_DOWN, ads1115::P2);
    EXPECT_EQ(soil.pin_number, 24);
    EXPECT_EQ(soil.chan0.channel(), ads1115::P2);
    EXPECT_NEAR(soil.read_input(), 1.0, LSB);
    chip.set_input(ads1115::P2, 2.0);
    EXPECT_NEAR(soil.read_voltage(), 2.0, LSB);
    // read_input and read_voltage each start a conversion of their own; neither reuses the other's
    // result.
    EXPECT_EQ(chip.conversions(), 2);
    // Returns the pin level as it is, so with the pull-down an undriven pin reads LOW.
    EXPECT_EQ(soil.is_limit_reached(), gpio::LOW);
    pins.drive(24, gpio::HIGH);
    EXPECT_EQ(soil.is_limit_reached(), gpio::HIGH);
    EXPECT_EQ(gpio::to_string(pins.history(24).at(0)), "setup_input pull_down");
}

// Two modules share one converter on different channels, with inputs far enough apart to show a
// mix-up. Their limit pins read HIGH from the pull-up alone.
TEST_F(SimulatedBusesTest, Ky024AndGasSensorReadTheirChannels) {
    auto& chip = sim.ads1115(0x48);
    chip.set_input(ads1115::P0, 0.5);
    chip.set_input(ads1115::P1, 3.0);
    AppKy024Sensor hall(25, gpio::PULL_UP, ads1115::P0);
    AppGasSensor gas(22, gpio::PULL_UP, ads1115::P1);
    EXPECT_NEAR(hall.read_input(), 0.5, LSB);
    EXPECT_NEAR(gas.read_voltage(), 3.0, LSB);
    EXPECT_EQ(gas.is_limit_reached(), gpio::HIGH);
    EXPECT_EQ(hall.is_limit_reached(), gpio::HIGH);
}

TEST_F(SimulatedBusesTest, WaterLevelRecordsItsPinAndNeverTouchesIt) {
    sim.ads1115(0x48).set_input(ads1115::P3, 2.5);
    AppWaterLevelSensor water(26, ads1115::P3);
    // No board pin has this number, but it is accepted because it is only stored and never passed
    // to the GPIO layer.
    AppWaterLevelSensor odd(1234, ads1115::P3);
    EXPECT_EQ(water.pin_number, 26);
    EXPECT_EQ(odd.pin_number, 1234);
    EXPECT_NEAR(water.read_input(), 2.5, LSB);
    EXPECT_TRUE(pins.history(26).empty());
}

template <class Sensor>
class ResistanceTest : public SimulatedBusesTest {};
using ResistanceSensors = ::testing::Types<AppKy035Sensor, AppKy018Sensor>;
TYPED_TEST_SUITE(ResistanceTest, ResistanceSensors);

// With 1.1 V and a maximum of 3.3 V the result is near 1.1 / 2.2 * 10000 = 5000. The input does
// not change, so every conversion gives the same code and the results can be compared exactly.
TYPED_TEST(ResistanceTest, WorksOutTheResistanceFromTwoReadingsAndNeverTouchesAPin) {
    auto& chip = this->sim.ads1115(0x48);
    chip.set_input(ads1115::P1, 1.1);
    TypeParam sensor(ads1115::P1);
    EXPECT_EQ(sensor.voltageMax, 3.3);
    EXPECT_EQ(sensor.chan0.channel(), ads1115::P1);
    const double v = sensor.read_raw_input_signal();
    EXPECT_NEAR(v, 1.1, LSB);
    EXPECT_EQ(sensor.read_resistance(), v / (3.3 - v) * 10000);
    // One conversion for the raw reading and two for the resistance, which reads once for the
    // numerator and once for the divisor.
    EXPECT_EQ(chip.conversions(), 3);
    // The maximum is looked up at each call, so a change applies from the next reading on.
    sensor.voltageMax = 5.0;
    EXPECT_EQ(sensor.read_resistance(), v / (5.0 - v) * 10000);
    // v is the very value the converter will return again, so the divisor becomes exactly 0.
    sensor.voltageMax = v;  // the second reading equals the maximum
    EXPECT_THROW(sensor.read_resistance(), ZeroDivisionError);
    for (int pin = 0; pin <= 27; ++pin) EXPECT_TRUE(this->pins.history(pin).empty()) << "pin " << pin;
}

struct ResistanceCase {
    const char* name;
    // In the formula first / (voltage_max - second) * 10000, first and second are the two separate
    // readings, which may differ when the input moves between them.
    double first, voltage_max, second;
    double expected;
};
void PrintTo(const ResistanceCase& c, std::ostream* os) { *os << c.name; }

class ResistanceFormulaTest : public ::testing::TestWithParam<ResistanceCase> {};

// Compared exactly, since another order of operations could round differently. Both modules have a
// formula of their own and must agree on each case.
TEST_P(ResistanceFormulaTest, DividesBeforeMultiplyingAndNeitherRoundsNorClamps) {
    const ResistanceCase c = GetParam();
    EXPECT_EQ(app_ky035_sensor::resistance(c.first, c.voltage_max, c.second), c.expected);
    EXPECT_EQ(app_ky018_sensor::resistance(c.first, c.voltage_max, c.second), c.expected);
}

// A second reading of 4.3 above the 3.3 maximum gives 1.0 / -1.0 * 10000 = -10000: the negative
// result is passed on and not cut to 0. A first reading of 0 gives 0 for any divisor other than 0.
INSTANTIATE_TEST_SUITE_P(Readings, ResistanceFormulaTest,
                         ::testing::Values(ResistanceCase{"HalfTheSupply", 1.65, 3.3, 1.65, 10000.0},
                                           ResistanceCase{"ZeroVolts", 0.0, 3.3, 1.0, 0.0},
                                           ResistanceCase{"SecondAboveTheMaximum", 1.0, 3.3, 4.3, -10000.0},
                                           ResistanceCase{"FiveVoltSupply", 2.5, 5.0, 2.5, 10000.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Plain floating-point division would give infinity for 1.0 / 0 and NaN for 0.0 / 0. Both have to
// be an exception, also when the numerator is 0.
TEST(ResistanceFormula, SecondReadingAtTheMaximumIsADivisionByZero) {
    EXPECT_THROW(app_ky035_sensor::resistance(1.0, 3.3, 3.3), ZeroDivisionError);
    EXPECT_THROW(app_ky018_sensor::resistance(0.0, 3.3, 3.3), ZeroDivisionError);
}

// --- chip sensors -----------------------------------------------------------------------------

TEST_F(SimulatedBusesTest, MpuSensorResetsWaitsPowersThenConfiguresAndASecondOneRepeatsIt) {
    auto& chip = sim.mpu6050(0x68);
    // Register, value and whether the chip took the write. The order matters: a write sent before
    // the reset is over would be listed as not accepted.
    const std::vector<board::SimulatedMpu6050::Write> setup = {
        {0x6b, 0x80, true},  // reset
        {0x6b, 0x01, true},  // accepted: the reset was waited for; awake
        {0x1b, 0x00, true},  // gyroscope
        {0x1c, 0x00, true},  // accelerometer
    };
    AppMpuSensor first;
    EXPECT_EQ(chip.writes(), setup);
    AppMpuSensor second;
    auto twice = setup;
    // A second sensor on the same chip resets and configures it again in full, so the expected
    // list is the setup twice over.
    twice.insert(twice.end(), setup.begin(), setup.end());
    EXPECT_EQ(chip.writes(), twice);
    chip.set_rotation(10.0, -20.0, 30.0);
    chip.set_temperature(31.5);
    // With 0x00 in register 0x1b the chip gives 131 counts per degree per second, so 10.0 is 1310
    // counts and divides back exactly. The first object still reads correctly after the second one
    // reset the chip.
    EXPECT_EQ(first.read_gyroscope(), (mpu6050::Vector3{10.0, -20.0, 30.0}));
    EXPECT_EQ(first.read_temp_c(), first.mpu.read_temperature());
    // The temperature register has 340 counts per degree, so the reading may be off by up to one
    // count.
    EXPECT_NEAR(first.read_temp_c(), 31.5, 1 / 340.0);
}

TEST_F(SimulatedBusesTest, MpuSensorWithoutAChipFailsAtTheReset) {
    // No chip is simulated, so the first write of the setup finds nobody at the address and the
    // constructor throws.
    EXPECT_THROW(AppMpuSensor(), BusError);
}

TEST_F(SimulatedBusesTest, ThermocoupleSelectsItsChipThroughTheGpioLayer) {
    sim.max31855(board::D5).set_temperature(123.25);
    AppThermocoupleSensor probe(board::D5);
    EXPECT_EQ(probe.read_temp_c(), 123.25);
    EXPECT_EQ(probe.read_temp_c(), 123.25);
    EXPECT_EQ(sim.max31855(board::D5).selections(), 2);
    std::vector<std::string> actions;
    for (const auto& a : pins.history(5)) actions.push_back(gpio::to_string(a));
    // The pin becomes an output and is set high before any reading, so the chip starts unselected.
    // Each of the two readings then adds one low and high pair around its transfer.
    EXPECT_EQ(actions, (std::vector<std::string>{"setup_output", "write 1", "write 1", "write 0", "write 1",
                                                  "write 0", "write 1"}));
}

TEST_F(SimulatedBusesTest, ThermocoupleOnAPinTheGpioLayerRefusesIsNoComponent) {
    try {
        // The number is wrapped in a board pin, so the message names it in the board's form, D40.
        AppThermocoupleSensor probe(board::Pin{40});
        FAIL() << "no GpioError";
    } catch (const GpioError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("D40"));
    }
}

struct FahrenheitCase {
    double celsius, fahrenheit;
};
// Names the case by its Celsius value in failure output instead of dumping the bytes of the
// struct.
void PrintTo(const FahrenheitCase& c, std::ostream* os) { *os << c.celsius << " C"; }

class Ky015Test : public SimulatedBusesTest, public ::testing::WithParamInterface<FahrenheitCase> {};

// Compared exactly, so rounding the result or using another form of the formula can fail the test.
// The raw signal of this sensor is the temperature in Celsius.
TEST_P(Ky015Test, FahrenheitIsTheTemperatureTimes18Plus32Unrounded) {
    sim.dht11(board::D4).set_reading(GetParam().celsius, 40);
    AppKy015Sensor dht(board::D4);
    EXPECT_EQ(dht.read_temp_f(), GetParam().fahrenheit);
    EXPECT_EQ(dht.read_temp_c(), GetParam().celsius);
    EXPECT_EQ(dht.read_raw_input_signal(), GetParam().celsius);
    EXPECT_EQ(dht.read_humidity(), 40.0);
}

// 37 shows the missing rounding: 37 * 1.8 + 32 in double precision ends in 98.60000000000001 and
// not 98.6.
INSTANTIATE_TEST_SUITE_P(Temperatures, Ky015Test,
                         ::testing::Values(FahrenheitCase{0, 32.0}, FahrenheitCase{100, 212.0},
                                           FahrenheitCase{-10, 14.0}, FahrenheitCase{25, 77.0},
                                           FahrenheitCase{37, 98.60000000000001}));

}  // namespace
