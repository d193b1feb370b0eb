/*
 * Resets and configures an MPU6050 once at construction, then passes each reading straight through
 * to it.
 */
#include "tavlo/AppMpuSensor.h"

#include <tavlo/gpio.h>

namespace tavlo {

namespace {
[[maybe_unused]] const bool numbering_selected = (gpio::select_numbering(gpio::BCM), true);
constexpr std::uint8_t ADDRESS = 104;  // 0x68
}  // namespace

AppMpuSensor::AppMpuSensor() : mpu(ADDRESS) {
    // Comes first so that it cannot undo the power, gyroscope and accelerometer settings made
    // after it.
    mpu.reset();
    mpu.set_power_management();
    mpu.configure_gyroscope();
    mpu.configure_accelerometer();
}

mpu6050::Vector3 AppMpuSensor::read_accelerometer() { return mpu.read_accelerometer(); }
mpu6050::Vector3 AppMpuSensor::read_gyroscope() { return mpu.read_gyroscope(); }
double AppMpuSensor::read_temp_c() { return mpu.read_temperature(); }

}  // namespace tavlo
