/*
 * Runs the MPU6050 driver against a simulated chip that logs register writes and ignores those
 * made during its reset. Tests set physical values on the chip and compare what the driver makes
 * of the raw counts, with the scale following the range it last set. Order matters throughout:
 * reset, wake, then ranges, and a chip not woken reads as zeros.
 */
#include "devices/input/simulated_buses_fixture.h"

#include <tavlo/errors.h>
#include <tavlo/mpu6050.h>

#include <array>
#include <thread>

using namespace tavlo;
using board::SimulatedMpu6050;
using mpu6050::AccelRange;
using mpu6050::GyroRange;
using mpu6050::MPU6050;

namespace {

constexpr double g = 9.80665;

class Mpu6050Test : public SimulatedBusesTest {
protected:
    // Keeps the order the chip needs: the reset comes first since it would undo the rest, and
    // waking comes before the ranges.
    void configure(MPU6050& mpu, GyroRange gyro = GyroRange::Dps250, AccelRange accel = AccelRange::G2) {
        mpu.reset();
        mpu.set_power_management();
        mpu.configure_gyroscope(gyro);
        mpu.configure_accelerometer(accel);
    }
};

}  // namespace

TEST_F(Mpu6050Test, ConfigurationResetsWaitsWakesThenSetsRanges) {
    auto& chip = sim.mpu6050(0x68);
    MPU6050 mpu(0x68);
    configure(mpu, GyroRange::Dps500, AccelRange::G4);
    const std::vector<SimulatedMpu6050::Write> expected = {
        {0x6b, 0x80, true},  // DEVICE_RESET
        {0x6b, 0x01, true},  // awake, PLL with X gyro
        {0x1b, 0x08, true},  // FS_SEL 1
        {0x1c, 0x08, true},  // AFS_SEL 1
    };
    EXPECT_EQ(chip.writes(), expected);
    EXPECT_EQ(mpu.gyro_range(), GyroRange::Dps500);
    EXPECT_EQ(mpu.accel_range(), AccelRange::G4);
}

TEST_F(Mpu6050Test, BurstReadsAreSignedAndScaled) {
    auto& chip = sim.mpu6050(0x68);
    chip.set_acceleration(-g, 0.5 * g, 2 * g);
    chip.set_rotation(-250.0, 0.0, 100.0);
    MPU6050 mpu(0x68);
    configure(mpu);
    // At 16384 counts per g, 2 g would be 32768, one more than a signed 16-bit register holds, so
    // z stops at 32767.
    EXPECT_EQ(mpu.read_accelerometer(), (mpu6050::Vector3{-g, 0.5 * g, 32767 / 16384.0 * g}));
    EXPECT_EQ(mpu.read_gyroscope(), (mpu6050::Vector3{-250.0, 0.0, 100.0}));
}

TEST_F(Mpu6050Test, RemembersTheRangesItSet) {
    const std::pair<AccelRange, double> accel[] = {
        {AccelRange::G2, 16384}, {AccelRange::G4, 8192}, {AccelRange::G8, 4096}, {AccelRange::G16, 2048}};
    const std::pair<GyroRange, double> gyro[] = {
        {GyroRange::Dps250, 131}, {GyroRange::Dps500, 65.5}, {GyroRange::Dps1000, 32.8}, {GyroRange::Dps2000, 16.4}};
    auto& chip = sim.mpu6050(0x68);
    chip.set_acceleration(1.5 * g, 0, 0);
    chip.set_rotation(-180.0, 0, 0);
    MPU6050 mpu(0x68);
    for (int i = 0; i < 4; ++i) {
        configure(mpu, gyro[i].first, accel[i].first);
        // The tolerance is one count in the current range. At 16 g that is g / 2048, and a scale
        // left over from the previous pass would be off by a factor of two.
        EXPECT_NEAR(mpu.read_accelerometer().x, 1.5 * g, g / accel[i].second) << i;
        EXPECT_NEAR(mpu.read_gyroscope().x, -180.0, 1 / gyro[i].second) << i;
    }
}

TEST_F(Mpu6050Test, TemperatureIsRawOver340Plus36_53) {
    auto& chip = sim.mpu6050(0x68);
    MPU6050 mpu(0x68);
    configure(mpu);
    chip.set_temperature(36.53 - 1.0);  // raw -340
    EXPECT_DOUBLE_EQ(mpu.read_temperature(), -340 / 340.0 + 36.53);
    chip.set_temperature(-20.0);
    // -20 gives (-20 - 36.53) * 340 = -19220.2, not a whole count, so the reading may be off by up
    // to one.
    EXPECT_NEAR(mpu.read_temperature(), -20.0, 1 / 340.0);
}

// A driver that writes its configuration during the reset: the chip ignores it, stays
// asleep and reports zeros. The driver under test must not fall into this.
TEST_F(Mpu6050Test, SkippingTheResetWaitLeavesTheChipAsleep) {
    auto& chip = sim.mpu6050(0x68);
    chip.set_acceleration(0, 0, g);
    board::I2C i2c(board::SCL, board::SDA);
    const auto reset = std::chrono::steady_clock::now();
    for (std::array<std::uint8_t, 2> w : {std::array<std::uint8_t, 2>{0x6b, 0x80}, {0x6b, 0x01}, {0x1b, 0x00}, {0x1c, 0x00}})
        i2c.write(0x68, w);
    // A machine that stalled past the reset made the writes a careful driver makes.
    if (std::chrono::steady_clock::now() - reset >= SimulatedMpu6050::reset_time)
        GTEST_SKIP() << "the machine took longer than the reset";
    // Waits until the reset is surely over, so the zeros below come from a chip asleep and not
    // from one still resetting.
    std::this_thread::sleep_for(SimulatedMpu6050::reset_time * 2);
    // Not configured on purpose: it reads the chip just as the raw writes left it.
    MPU6050 hasty(0x68);
    EXPECT_EQ(hasty.read_accelerometer(), (mpu6050::Vector3{0, 0, 0}));
    const auto writes = chip.writes();
    ASSERT_EQ(writes.size(), 4u);
    // The write that should have woken the chip, refused because the reset was still running.
    EXPECT_FALSE(writes[1].accepted);

    MPU6050 careful(0x68);
    configure(careful);
    EXPECT_EQ(careful.read_accelerometer(), (mpu6050::Vector3{0, 0, g}));
}

TEST_F(Mpu6050Test, AsleepChipReadsZeros) {
    auto& chip = sim.mpu6050(0x68);
    chip.set_rotation(10, 20, 30);
    MPU6050 mpu(0x68);
    // The wake-up step is left out, so the rotation set above must not show.
    mpu.reset();
    mpu.configure_gyroscope();
    EXPECT_EQ(mpu.read_gyroscope(), (mpu6050::Vector3{0, 0, 0}));
}

TEST_F(Mpu6050Test, MissingChipFailsTheResetWithBusError) {
    // No chip is simulated at this address. Construction still succeeds; the first transfer
    // reports the absence.
    MPU6050 mpu(0x69);
    EXPECT_THROW(mpu.reset(), BusError);
}
