/*
 * Checks the thermocouple driver against a simulated chip on a simulated SPI bus. A test prepares
 * the chip behind one chip-select pin with a raw frame, a temperature or a fault, then reads it
 * through sensor() and compares the value or the error text. Raw frames test the bit decoding; the
 * other tests cover temperatures sent both ways and the handling of chip select. The base fixture
 * chooses simulation while it is constructed, before a test body opens a bus.
 */
#include "devices/input/simulated_buses_fixture.h"

#include <tavlo/board/chip_select.h>
#include <tavlo/errors.h>
#include <tavlo/max31855.h>

#include <optional>

using namespace tavlo;
using board::SimulatedMax31855;

namespace {

class Max31855Test : public SimulatedBusesTest {
protected:
    max31855::MAX31855 sensor(board::Pin cs) {
        return max31855::MAX31855(std::make_shared<board::SPI>(), board::chip_select(cs));
    }
};

// A frame from the thermocouple field (14 bits), the cold-junction field (12 bits) and D16..D0.
constexpr std::uint32_t make_frame(std::uint32_t tc, std::uint32_t internal, std::uint32_t low = 0) {
    // Nothing is masked: a 13th bit in internal would land in D16, and low can reach D17 too. For
    // 25 C, 0x64 is 100 quarter degrees, and 0x64 << 18 | 0x190 << 4 gives 0x01901900.
    return tc << 18 | internal << 4 | low;
}

struct FrameCase {
    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::uint32_t frame;
    std::optional<double> celsius;  // or the error
    const char* error = "";
};

// Thermocouple codes from the datasheet's temperature table; 0x190 is a 25 C cold junction.
const FrameCase kFrames[] = {
    {"plus1600", make_frame(0x1900, 0x190), 1600.0},
    {"plus1000", make_frame(0x0fa0, 0x190), 1000.0},
    {"plus100_75", make_frame(0x0193, 0x190), 100.75},
    {"plus25", make_frame(0x0064, 0x190), 25.0},
    {"zero", make_frame(0x0000, 0x000), 0.0},
    {"minus0_25", make_frame(0x3fff, 0x190), -0.25},
    {"minus1", make_frame(0x3ffc, 0xff0), -1.0},
    {"minus250", make_frame(0x3c18, 0xc90), -250.0},
    {"open_circuit", make_frame(0, 0x190, 0x10001), std::nullopt, "open circuit"},
    {"short_to_gnd", make_frame(0, 0x190, 0x10002), std::nullopt, "short to GND"},
    {"short_to_vcc", make_frame(0, 0x190, 0x10004), std::nullopt, "short to VCC"},
    {"fault_bit_alone", make_frame(0x0064, 0x190, 0x10000), std::nullopt, "fault"},
    {"fault_without_summary_bit", make_frame(0x0064, 0x190, 0x00001), std::nullopt, "open circuit"},
    {"all_ones", 0xffffffffu, std::nullopt, "no device"},
    {"d17_set", make_frame(0x0064, 0x190, 0x20000), std::nullopt, "always-zero bits"},
    {"d3_set", make_frame(0x0064, 0x190, 0x00008), std::nullopt, "always-zero bits"},
};

class Max31855FrameTest : public Max31855Test, public ::testing::WithParamInterface<FrameCase> {};

}  // namespace

// Codes are two's complement in steps of 0.25 C: 0x3c18 is 15384, less 16384 is -1000, hence -250
// C. The all_ones frame also sets the fault and always-zero bits, yet must be reported as a
// missing device.
TEST_P(Max31855FrameTest, FrameGivesTemperatureOrMatchingError) {
    const auto& c = GetParam();
    sim.max31855(board::D5).set_frame(c.frame);
    auto s = sensor(board::D5);
    if (c.celsius) {
        EXPECT_DOUBLE_EQ(s.temperature(), *c.celsius);
        return;
    }
    try {
        s.temperature();
        FAIL() << "no DeviceError";
    } catch (const DeviceError& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, Max31855FrameTest, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Max31855Test, SimulatedTemperaturesComeBackIncludingNegatives) {
    auto& chip = sim.max31855(board::D5);
    auto s = sensor(board::D5);
    // Multiples of 0.25 fit the chip's code exactly, so no tolerance is needed; -12.5 is code -50.
    for (double t : {21.75, 0.0, -0.25, -12.5, -200.0, 1372.0}) {
        chip.set_temperature(t);
        EXPECT_DOUBLE_EQ(s.temperature(), t);
    }
}

TEST_F(Max31855Test, EachSimulatedFaultIsReportedByName) {
    const std::pair<std::uint8_t, const char*> faults[] = {
        {SimulatedMax31855::OpenCircuit, "open circuit"},
        {SimulatedMax31855::ShortToGnd, "short to GND"},
        {SimulatedMax31855::ShortToVcc, "short to VCC"},
    };
    auto& chip = sim.max31855(board::D5);
    auto s = sensor(board::D5);
    for (auto [fault, name] : faults) {
        chip.set_fault(fault);
        try {
            s.temperature();
            // FAIL would return from the test and leave the remaining faults untried.
            ADD_FAILURE() << name << ": no DeviceError";
        } catch (const DeviceError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
        // The throwing path has to raise chip select too, or the chip would stay selected.
        EXPECT_TRUE(sim.chip_select_high(board::D5)) << "released after a fault";
    }
    chip.set_fault(SimulatedMax31855::NoFault);
    EXPECT_DOUBLE_EQ(s.temperature(), 25.0);
}

TEST_F(Max31855Test, ChipSelectIdlesHighAndIsLoweredOncePerReading) {
    auto& chip = sim.max31855(board::D5);
    auto s = sensor(board::D5);
    EXPECT_TRUE(sim.chip_select_high(board::D5));
    s.temperature();
    s.temperature();
    EXPECT_TRUE(sim.chip_select_high(board::D5));
    // Two readings give two selections, so building the sensor must not select the chip.
    EXPECT_EQ(chip.selections(), 2);
}

TEST_F(Max31855Test, ChipOnAnotherSelectStaysSilent) {
    sim.max31855(board::D5).set_temperature(30.0);
    auto s = sensor(board::D6);
    EXPECT_THROW(s.temperature(), DeviceError);
    EXPECT_EQ(sim.max31855(board::D5).selections(), 0);
}
