/*
 * Checks the ADS1115 driver against a simulated chip: a test sets input voltages on the chip and
 * reads them back as codes or volts. The chain under it is an I2C bus object, a converter built on
 * that bus with a gain and a data rate, and an AnalogIn that reads one channel of the converter.
 * One test goes round the driver and works the chip's registers itself, to show that the
 * simulation takes time to convert as the driver expects. The rest cover saturation, a missing or
 * wrong chip, and settings that are refused.
 */
#include "devices/input/simulated_buses_fixture.h"
#include "support/eventually.h"

#include <tavlo/ads1115.h>
#include <tavlo/errors.h>

#include <cstring>
#include <thread>

using namespace tavlo;
using ads1115::ADS1115;
using ads1115::Gain;

namespace {

class Ads1115Test : public SimulatedBusesTest {
protected:
    // Builds a new bus object and converter on each call, at the default address 0x48, where the
    // tests put their simulated chip.
    std::shared_ptr<ADS1115> converter(Gain gain = Gain::One, int data_rate = 128) {
        auto i2c = std::make_shared<board::I2C>(board::SCL, board::SDA);
        return std::make_shared<ADS1115>(i2c, gain, ads1115::default_address, data_rate);
    }
};

// One code step in volts, used as the tolerance: 4.096 / 32768 = 0.000125 V at Gain::One.
double lsb(Gain gain) { return ads1115::full_scale(gain) / 32768.0; }

}  // namespace

TEST_F(Ads1115Test, EachChannelReadsItsOwnInputAtEveryGain) {
    // Far apart, so that a reading from the wrong channel misses by much more than one step. They
    // are fractions of full scale, so no input saturates: at Gain::Two, 0.6 is 1.2288 V.
    const double fractions[4] = {0.1, 0.35, 0.6, -0.85};
    for (Gain gain : {Gain::TwoThirds, Gain::One, Gain::Two, Gain::Four, Gain::Eight, Gain::Sixteen}) {
        SCOPED_TRACE(ads1115::full_scale(gain));
        auto& chip = sim.ads1115(0x48);
        for (int c = 0; c < 4; ++c) chip.set_input(c, fractions[c] * ads1115::full_scale(gain));
        auto ads = converter(gain);
        for (auto channel : {ads1115::P0, ads1115::P1, ads1115::P2, ads1115::P3}) {
            ads1115::AnalogIn in(ads, channel);
            EXPECT_NEAR(in.voltage(), fractions[channel] * ads1115::full_scale(gain), lsb(gain))
                << "channel " << channel;
        }
    }
}

TEST_F(Ads1115Test, DefaultsAreAddress48AndFourVoltRange) {
    // Below 4.096 V but above 2.048 V, so the next smaller range would saturate and fail.
    sim.ads1115(0x48).set_input(ads1115::P2, 3.9);
    auto i2c = std::make_shared<board::I2C>(board::SCL, board::SDA);
    auto ads = std::make_shared<ADS1115>(i2c);
    EXPECT_EQ(ads->address(), 0x48);
    EXPECT_EQ(ads->gain(), Gain::One);
    EXPECT_NEAR(ads1115::AnalogIn(ads, ads1115::P2).voltage(), 3.9, lsb(Gain::One));
}

TEST_F(Ads1115Test, EveryReadingIsAFreshConversion) {
    auto& chip = sim.ads1115(0x48);
    ads1115::AnalogIn in(converter(), ads1115::P0);
    chip.set_input(ads1115::P0, 1.0);
    EXPECT_NEAR(in.voltage(), 1.0, lsb(Gain::One));
    chip.set_input(ads1115::P0, 2.0);
    EXPECT_NEAR(in.voltage(), 2.0, lsb(Gain::One));
    // Two readings, two conversions: neither a cached value nor an extra start goes unnoticed.
    EXPECT_EQ(chip.conversions(), 2);
}

TEST_F(Ads1115Test, SlowConversionIsWaitedForNotReadEarly) {
    auto& chip = sim.ads1115(0x48);
    ads1115::AnalogIn in(converter(Gain::One, 8), ads1115::P1);  // 125 ms per conversion
    chip.set_input(ads1115::P1, 0.5);
    EXPECT_NEAR(in.voltage(), 0.5, lsb(Gain::One));
    // A read that came too early would still find the 0.5 V of the conversion before.
    chip.set_input(ads1115::P1, -1.5);
    EXPECT_NEAR(in.voltage(), -1.5, lsb(Gain::One));
}

// The simulation has to punish a driver that does not poll: straight after the start, the
// conversion register still holds the previous result and OS reads 0.
TEST_F(Ads1115Test, SimulatedChipHoldsPreviousResultUntilConversionEnds) {
    auto& chip = sim.ads1115(0x48);
    chip.set_input(0, 1.0);
    ads1115::AnalogIn in(converter(), ads1115::P0);
    const auto previous = in.value();
    chip.set_input(0, 2.0);

    // A bus object of its own, so that no driver code waits for the conversion.
    board::I2C i2c(board::SCL, board::SDA);
    // The slowest rate gives the reads below 125 ms to come while the chip still converts.
    const std::uint8_t start[3] = {0x01, 0xc3, 0x03};  // OS, AIN0/GND, +-4.096 V, 8 SPS
    // Taken before the start is written, so the time measured below covers the whole conversion so
    // far.
    const auto started = std::chrono::steady_clock::now();
    i2c.write(0x48, start);
    std::uint8_t config[2], result[2];
    // Writing one byte selects the register that the following read returns.
    const std::uint8_t config_pointer[1] = {0x01}, conversion_pointer[1] = {0x00};
    i2c.write_then_read(0x48, config_pointer, config);
    i2c.write_then_read(0x48, conversion_pointer, result);
    // A machine that stalled past the conversion has nothing to show here.
    if (std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(125))
        GTEST_SKIP() << "the machine took longer than a conversion";
    EXPECT_EQ(config[0] & 0x80, 0) << "OS must read 0 while converting";
    // The high byte comes first; the cast to 16 bits brings back the sign.
    EXPECT_EQ(static_cast<std::int16_t>(result[0] << 8 | result[1]), previous);

    ASSERT_TRUE(tavlo::testing::eventually([&] {
        i2c.write_then_read(0x48, config_pointer, config);
        return (config[0] & 0x80) != 0;
    }));
    i2c.write_then_read(0x48, conversion_pointer, result);
    // 2.0 V / 0.000125 V a step = 16000.
    EXPECT_EQ(static_cast<std::int16_t>(result[0] << 8 | result[1]), 16000);
}

TEST_F(Ads1115Test, NegativeInputGivesNegativeCodeAndVoltage) {
    sim.ads1115(0x48).set_input(ads1115::P3, -0.25);
    ads1115::AnalogIn in(converter(), ads1115::P3);
    // -0.25 V / 0.000125 V a step = -2000.
    EXPECT_EQ(in.value(), -2000);
    EXPECT_NEAR(in.voltage(), -0.25, lsb(Gain::One));
}

TEST_F(Ads1115Test, InputsBeyondFullScaleSaturate) {
    auto& chip = sim.ads1115(0x48);
    ads1115::AnalogIn in(converter(Gain::Two), ads1115::P0);
    chip.set_input(ads1115::P0, 3.3);
    EXPECT_EQ(in.value(), 32767);
    // The positive end stops one step short of 2.048 V, because 32767 is the largest 16-bit code;
    // the negative end reaches -32768 and so exactly -2.048 V.
    EXPECT_DOUBLE_EQ(in.voltage(), 32767 * 2.048 / 32768);
    chip.set_input(ads1115::P0, -3.3);
    EXPECT_EQ(in.value(), -32768);
    EXPECT_DOUBLE_EQ(in.voltage(), -2.048);
}

TEST_F(Ads1115Test, MissingConverterIsBusErrorNamingAddressAndReason) {
    auto i2c = std::make_shared<board::I2C>(board::SCL, board::SDA);
    // Built outside the try block: a converter that is not there is noticed at the first reading,
    // not at construction.
    ads1115::AnalogIn in(std::make_shared<ADS1115>(i2c, Gain::One, 0x49), ads1115::P0);
    try {
        in.voltage();
        FAIL() << "no BusError";
    } catch (const BusError& e) {
        EXPECT_NE(std::string(e.what()).find("0x49"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(std::strerror(ENXIO)), std::string::npos) << e.what();
    }
}

TEST_F(Ads1115Test, AnotherChipAtItsAddressIsADeviceErrorNotAVoltage) {
    // An MPU6050 answers every read; reset, it ignores writes for a while, so what reads
    // back is not the configuration written.
    sim.mpu6050(0x48);
    // Sets the reset bit, 0x80, in the MPU6050's power management register, 0x6b.
    const std::uint8_t reset[2] = {0x6b, 0x80};
    sim.i2c_transfer(0x48, reset, {});
    auto ads = converter();
    try {
        ads->read_voltage(ads1115::P0);
        FAIL() << "a reading came back";
    } catch (const DeviceError& e) {
        EXPECT_NE(std::string(e.what()).find("configuration read back"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("0x48"), std::string::npos) << e.what();
    }
}

TEST_F(Ads1115Test, UnknownDataRateIsRefused) {
    auto i2c = std::make_shared<board::I2C>(board::SCL, board::SDA);
    // The chip has no rate of 100 samples a second, and the driver does not round to the nearest
    // one, 128. No chip is simulated here, so the value has to be checked before the bus is used.
    EXPECT_THROW(ADS1115(i2c, Gain::One, 0x48, 100), ValueError);
}

TEST_F(Ads1115Test, I2cOnlyOnTheBoardsPins) {
    EXPECT_THROW(board::I2C(board::D5, board::D6), BusError);
    // The right two pins in the wrong order are refused as well.
    EXPECT_THROW(board::I2C(board::SDA, board::SCL), BusError);
}
