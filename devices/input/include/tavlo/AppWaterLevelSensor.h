// A water level sensor: its analog output (S) goes to one input of an ADS1115 on the board's
// I2C bus; + to 3.3 V, - to ground; the ADS1115 on SDA/SCL with ADDR to ground (0x48). The
// pin number is only recorded: no GPIO pin is set up or read.
//
//     tavlo::AppWaterLevelSensor water(26, tavlo::ads1115::P3);
//     double volts = water.read_input();
#pragma once

#include <tavlo/ads1115.h>

namespace tavlo {

class AppWaterLevelSensor {
public:
    // Records pin_number, then builds its own analog chain: a new I2C bus object, a new
    // converter (default address and gain), the channel.
    AppWaterLevelSensor(int pin_number, ads1115::Channel analog_channel);

    // A fresh conversion of the channel, in volts.
    double read_input();

    // Declared in the order of construction.
    int pin_number;
    ads1115::AnalogIn chan0;
};

}  // namespace tavlo
