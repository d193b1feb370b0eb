// MPU6050 driver: reset and wait, wake on the PLL clock, set the ranges, burst-read the data.
#include "bus/internal.h"
#include "drivers/mpu6050_registers.h"

#include <tavlo/errors.h>
#include <tavlo/mpu6050.h>

#include <chrono>
#include <thread>

namespace tavlo::mpu6050 {
namespace {

using namespace std::chrono;

// Drives the sensor over I2C and converts its registers to m/s^2, degrees per second and Celsius.
// The order is reset(), set_power_management() to end sleep, the range setters, then the reads.
// The ranges kept in the object mirror the chip's and pick the divisor for a reading, so the two
// must change together.
constexpr auto kResetLimit = milliseconds(500);

std::string where(std::uint8_t address) { return "MPU6050 at " + board::detail::hex_address(address); }

// Joined as unsigned first, then reinterpreted as signed: 0xff, 0x38 becomes 0xff38, which is
// -200.
std::int16_t big_endian(const std::uint8_t* bytes) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]));
}

}  // namespace

MPU6050::MPU6050(std::uint8_t address)
    : MPU6050(std::make_shared<board::I2C>(board::SCL, board::SDA), address) {}

MPU6050::MPU6050(std::shared_ptr<board::I2C> i2c, std::uint8_t address)
    : i2c_(std::move(i2c)), address_(address) {}

// Takes no lock itself; reset() and the setters hold the address lock around it.
void MPU6050::write_register(std::uint8_t reg, std::uint8_t value) {
    const std::uint8_t bytes[2] = {reg, value};
    i2c_->write(address_, bytes);
}

void MPU6050::reset() {
    auto guard = i2c_->lock(address_);
    write_register(reg::PWR_MGMT_1, reg::DEVICE_RESET);
    // Until the chip clears DEVICE_RESET it ignores writes; it may not even answer.
    const auto deadline = steady_clock::now() + kResetLimit;
    const std::uint8_t pointer[1] = {reg::PWR_MGMT_1};
    for (;;) {
        std::this_thread::sleep_for(milliseconds(5));
        std::uint8_t value[1];
        // A bus error can be normal while the chip restarts, so it is swallowed until the deadline
        // and then rethrown unchanged. A chip that answers with the bit still set past the
        // deadline gives a DeviceError instead.
        try {
            i2c_->write_then_read(address_, pointer, value);
            if (!(value[0] & reg::DEVICE_RESET)) break;
        } catch (const BusError&) {
            if (steady_clock::now() > deadline) throw;
            continue;
        }
        if (steady_clock::now() > deadline)
            throw DeviceError(where(address_) + ": reset did not finish within " +
                              std::to_string(kResetLimit.count()) + " ms");
    }
    // The reset also returned the chip to its smallest ranges; without these two lines the next
    // reading would be scaled by the old range.
    gyro_range_ = GyroRange::Dps250;
    accel_range_ = AccelRange::G2;
}

void MPU6050::set_power_management() {
    auto guard = i2c_->lock(address_);
    // This writes the whole register, so it clears SLEEP as well as choosing the clock.
    write_register(reg::PWR_MGMT_1, reg::CLKSEL_PLL_XGYRO);
}

void MPU6050::configure_gyroscope(GyroRange range) {
    auto guard = i2c_->lock(address_);
    write_register(reg::GYRO_CONFIG, static_cast<std::uint8_t>(static_cast<int>(range) << reg::FS_SHIFT));
    // Stored only after the write returns; if it throws, scaling stays with the previous range.
    gyro_range_ = range;
}

void MPU6050::configure_accelerometer(AccelRange range) {
    auto guard = i2c_->lock(address_);
    write_register(reg::ACCEL_CONFIG, static_cast<std::uint8_t>(static_cast<int>(range) << reg::FS_SHIFT));
    accel_range_ = range;
}

std::array<std::int16_t, 3> MPU6050::read_vector(std::uint8_t first_reg) {
    const std::uint8_t pointer[1] = {first_reg};
    std::uint8_t bytes[6];
    {
        // All three axes come in one six-byte exchange under the lock, not in one exchange per
        // axis.
        auto guard = i2c_->lock(address_);
        i2c_->write_then_read(address_, pointer, bytes);
    }
    return {big_endian(bytes), big_endian(bytes + 2), big_endian(bytes + 4)};
}

Vector3 MPU6050::read_accelerometer() {
    const double per_g = reg::ACCEL_LSB_PER_G[static_cast<int>(accel_range_)];
    const auto raw = read_vector(reg::ACCEL_XOUT_H);
    // At 16384 counts per g, a raw 8192 is 0.5 g, or about 4.90 m/s^2.
    auto scale = [per_g](std::int16_t v) { return v / per_g * reg::STANDARD_GRAVITY; };
    return {scale(raw[0]), scale(raw[1]), scale(raw[2])};
}

Vector3 MPU6050::read_gyroscope() {
    const double per_dps = reg::GYRO_LSB_PER_DPS[static_cast<int>(gyro_range_)];
    const auto raw = read_vector(reg::GYRO_XOUT_H);
    return {raw[0] / per_dps, raw[1] / per_dps, raw[2] / per_dps};
}

double MPU6050::read_temperature() {
    const std::uint8_t pointer[1] = {reg::TEMP_OUT_H};
    std::uint8_t bytes[2];
    {
        auto guard = i2c_->lock(address_);
        i2c_->write_then_read(address_, pointer, bytes);
    }
    // A raw 0 means 36.53 C, and -3400 means 26.53 C.
    return big_endian(bytes) / reg::TEMP_LSB_PER_DEGREE + reg::TEMP_OFFSET;
}

}  // namespace tavlo::mpu6050
