// Simulated MPU6050 register file: reset takes its time and ignores writes meanwhile, and the
// data registers read zero while the chip sleeps.
#include "drivers/mpu6050_registers.h"

#include <tavlo/board/simulated.h>

#include <algorithm>
#include <cmath>

namespace tavlo::board {

namespace reg = mpu6050::reg;

namespace {

// Answers I2C exchanges from a register file: the first byte written sets the pointer, later ones
// are stored, and reads continue from the pointer. Sensor values are held in physical units and
// become counts only when their registers are read, rounded and clamped to 16 bits, so 3 g at
// 16384 counts per g reads as 32767. Time is checked only inside a transfer, which first ends a
// reset that is due.
std::int16_t saturate(double code) {
    return static_cast<std::int16_t>(std::clamp(std::round(code), -32768.0, 32767.0));
}

}  // namespace

SimulatedMpu6050::SimulatedMpu6050() { load_defaults(); }

// Takes no lock; transfer() calls it with mutex_ held. Only registers go back to defaults: the
// sensor values, the pointer and the write log survive a reset.
void SimulatedMpu6050::load_defaults() {
    regs_.fill(0);
    regs_[reg::PWR_MGMT_1] = reg::SLEEP;
    regs_[reg::WHO_AM_I] = 0x68;
}

void SimulatedMpu6050::set_acceleration(double x, double y, double z) {
    std::lock_guard guard(mutex_);
    accel_ = {x, y, z};
}

void SimulatedMpu6050::set_rotation(double x, double y, double z) {
    std::lock_guard guard(mutex_);
    gyro_ = {x, y, z};
}

void SimulatedMpu6050::set_temperature(double celsius) {
    std::lock_guard guard(mutex_);
    temperature_ = celsius;
}

std::vector<SimulatedMpu6050::Write> SimulatedMpu6050::writes() const {
    std::lock_guard guard(mutex_);
    return writes_;
}

void SimulatedMpu6050::settle(Clock::time_point now) {
    if (resetting_ && now >= reset_done_at_) {
        resetting_ = false;
        // Only the reset bit goes: 0xc0 becomes 0x40, so the chip is still asleep and its data
        // registers read zero until SLEEP is cleared.
        regs_[reg::PWR_MGMT_1] &= static_cast<std::uint8_t>(~reg::DEVICE_RESET);
    }
}

std::uint8_t SimulatedMpu6050::read_register(std::uint8_t r) const {
    if (r < reg::ACCEL_XOUT_H || r > reg::DATA_LAST) return regs_[r & 0x7f];
    if (regs_[reg::PWR_MGMT_1] & reg::SLEEP) return 0;
    const int afs = (regs_[reg::ACCEL_CONFIG] & reg::FS_MASK) >> reg::FS_SHIFT;
    const int fs = (regs_[reg::GYRO_CONFIG] & reg::FS_MASK) >> reg::FS_SHIFT;
    // Register 0x42 is offset 7, so word 3 and, being odd, the low byte of the temperature.
    const int word = (r - reg::ACCEL_XOUT_H) / 2;  // 0..2 accel, 3 temp, 4..6 gyro
    std::int16_t value;
    if (word < 3)
        value = saturate(accel_[word] / reg::STANDARD_GRAVITY * reg::ACCEL_LSB_PER_G[afs]);
    else if (word == 3)
        value = saturate((temperature_ - reg::TEMP_OFFSET) * reg::TEMP_LSB_PER_DEGREE);
    else
        value = saturate(gyro_[word - 4] * reg::GYRO_LSB_PER_DPS[fs]);
    const auto bits = static_cast<std::uint16_t>(value);
    return static_cast<std::uint8_t>((r - reg::ACCEL_XOUT_H) % 2 == 0 ? bits >> 8 : bits & 0xff);
}

void SimulatedMpu6050::transfer(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) {
    std::lock_guard guard(mutex_);
    const auto now = Clock::now();
    settle(now);
    if (!out.empty()) {
        pointer_ = out[0] & 0x7f;
        // Further bytes go to successive registers.
        for (std::size_t i = 1; i < out.size(); ++i, pointer_ = (pointer_ + 1) & 0x7f) {
            const std::uint8_t value = out[i];
            // Logged before the checks below, so dropped writes appear too; the third field is
            // false for those that came during a reset.
            writes_.push_back({pointer_, value, !resetting_});
            if (resetting_) continue;
            const bool read_only = (pointer_ >= reg::ACCEL_XOUT_H && pointer_ <= reg::DATA_LAST) ||
                                   pointer_ == reg::WHO_AM_I;
            if (read_only) continue;
            if (pointer_ == reg::PWR_MGMT_1 && (value & reg::DEVICE_RESET)) {
                // Defaults come first, as loading them would wipe the reset bit. The rest of this
                // message is then logged but ignored, and the continue keeps the raw value from
                // replacing the register.
                load_defaults();
                regs_[reg::PWR_MGMT_1] |= reg::DEVICE_RESET;
                resetting_ = true;
                reset_done_at_ = now + reset_time;
                continue;
            }
            regs_[pointer_] = value;
        }
    }
    // The pointer persists between transfers, so a read with nothing written goes on where the
    // last one stopped: six bytes from 0x3b leave it at 0x41.
    for (auto& byte : in) {
        byte = read_register(pointer_);
        pointer_ = (pointer_ + 1) & 0x7f;
    }
}

}  // namespace tavlo::board
