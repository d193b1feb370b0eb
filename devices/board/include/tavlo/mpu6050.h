// MPU6050 motion sensor (accelerometer, gyroscope, temperature) on I2C.
//
//   tavlo::mpu6050::MPU6050 mpu(0x68);     // opens the board's I2C bus
//   mpu.reset();                           // reset, and wait until the chip has finished
//   mpu.set_power_management();            // wake, clocked from the X gyro's PLL
//   mpu.configure_gyroscope();             // +-250 deg/s
//   mpu.configure_accelerometer();         // +-2 g
//   tavlo::mpu6050::Vector3 a = mpu.read_accelerometer();
//
// Readings, each one burst read of signed big-endian registers:
//   read_accelerometer(): {x, y, z} in metres per second squared (1 g = 9.80665 m/s^2)
//   read_gyroscope():     {x, y, z} in degrees per second
//   read_temperature():   degrees Celsius, raw / 340 + 36.53
// They are scaled by the ranges this driver last configured (the chip's reset ranges,
// +-2 g and +-250 deg/s, until then).
#pragma once

#include <tavlo/board.h>

#include <array>
#include <cstdint>
#include <memory>

namespace tavlo::mpu6050 {

inline constexpr std::uint8_t default_address = 0x68;

enum class GyroRange { Dps250, Dps500, Dps1000, Dps2000 };
enum class AccelRange { G2, G4, G8, G16 };

struct Vector3 {
    double x, y, z;
    bool operator==(const Vector3&) const = default;
};

class MPU6050 {
public:
    // Opens the board's I2C bus (SCL, SDA). Nothing is sent to the chip yet.
    explicit MPU6050(std::uint8_t address = default_address);
    MPU6050(std::shared_ptr<board::I2C> i2c, std::uint8_t address = default_address);

    // DEVICE_RESET, then waits until the chip clears it (DeviceError after 500 ms).
    // The chip comes out of reset asleep.
    void reset();
    // Wakes the chip with the PLL on the X gyro as its clock.
    void set_power_management();
    void configure_gyroscope(GyroRange range = GyroRange::Dps250);
    void configure_accelerometer(AccelRange range = AccelRange::G2);

    Vector3 read_accelerometer();
    Vector3 read_gyroscope();
    double read_temperature();

    GyroRange gyro_range() const { return gyro_range_; }
    AccelRange accel_range() const { return accel_range_; }

private:
    void write_register(std::uint8_t reg, std::uint8_t value);
    std::array<std::int16_t, 3> read_vector(std::uint8_t first_reg);

    std::shared_ptr<board::I2C> i2c_;
    std::uint8_t address_;
    GyroRange gyro_range_ = GyroRange::Dps250;
    AccelRange accel_range_ = AccelRange::G2;
};

}  // namespace tavlo::mpu6050
