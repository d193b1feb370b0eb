// An MPU6050 motion sensor (GY-521 module) on the board's I2C bus at address 0x68: VCC to
// 3.3 V, GND to ground, SDA and SCL to the board's SDA and SCL, AD0 to ground.
//
//     tavlo::AppMpuSensor mpu;                  // resets and configures the chip
//     tavlo::mpu6050::Vector3 a = mpu.read_accelerometer();   // m/s^2
//     tavlo::mpu6050::Vector3 w = mpu.read_gyroscope();       // degrees per second
//     double celsius = mpu.read_temp_c();
#pragma once

#include <tavlo/mpu6050.h>

namespace tavlo {

class AppMpuSensor {
public:
    // Makes the driver for 0x68, then resets the chip, sets its power management and
    // configures the gyroscope and the accelerometer, in that order. A second component does
    // all of it again on the same chip.
    AppMpuSensor();

    // One driver request each, answered as the driver gives it.
    mpu6050::Vector3 read_accelerometer();
    mpu6050::Vector3 read_gyroscope();
    double read_temp_c();

    mpu6050::MPU6050 mpu;
};

}  // namespace tavlo
