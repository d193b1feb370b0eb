// MPU6050 register map and bit fields, as the register map document names them. Shared by
// the driver and the simulated chip.
#pragma once

#include <cstdint>

namespace tavlo::mpu6050::reg {

inline constexpr std::uint8_t SMPLRT_DIV = 0x19;
inline constexpr std::uint8_t CONFIG = 0x1a;
inline constexpr std::uint8_t GYRO_CONFIG = 0x1b;   // FS_SEL in bits 4:3
inline constexpr std::uint8_t ACCEL_CONFIG = 0x1c;  // AFS_SEL in bits 4:3
inline constexpr int FS_SHIFT = 3;
inline constexpr std::uint8_t FS_MASK = 0x3 << FS_SHIFT;
inline constexpr std::uint8_t ACCEL_XOUT_H = 0x3b;  // X, Y, Z, each high byte first
inline constexpr std::uint8_t TEMP_OUT_H = 0x41;
inline constexpr std::uint8_t GYRO_XOUT_H = 0x43;
inline constexpr std::uint8_t DATA_LAST = 0x48;
inline constexpr std::uint8_t PWR_MGMT_1 = 0x6b;
inline constexpr std::uint8_t WHO_AM_I = 0x75;

// PWR_MGMT_1
inline constexpr std::uint8_t DEVICE_RESET = 0x80;
inline constexpr std::uint8_t SLEEP = 0x40;
inline constexpr std::uint8_t CLKSEL_PLL_XGYRO = 0x01;

// Sensitivity per full-scale code: LSB per g, LSB per degree per second.
inline constexpr double ACCEL_LSB_PER_G[4] = {16384.0, 8192.0, 4096.0, 2048.0};
inline constexpr double GYRO_LSB_PER_DPS[4] = {131.0, 65.5, 32.8, 16.4};
inline constexpr double TEMP_LSB_PER_DEGREE = 340.0;
inline constexpr double TEMP_OFFSET = 36.53;
inline constexpr double STANDARD_GRAVITY = 9.80665;

}  // namespace tavlo::mpu6050::reg
