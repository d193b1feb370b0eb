// A soil moisture sensor module: its analog output (A0) goes to one input of an ADS1115 on
// the board's I2C bus, its limit output (D0, set by the module's trimmer) to a GPIO pin.
// VCC to 3.3 V, GND to ground; the ADS1115 on SDA/SCL with ADDR to ground (0x48).
//
//     tavlo::AppSoilMoistureSensor soil(24, tavlo::gpio::PULL_UP, tavlo::ads1115::P0);
//     double volts = soil.read_voltage();
//     int dry = soil.is_limit_reached();
#pragma once

#include <tavlo/ads1115.h>
#include <tavlo/gpio.h>

namespace tavlo {

class AppSoilMoistureSensor {
public:
    // Sets up the limit pin with the pull given, records it, then builds its own analog
    // chain: a new I2C bus object, a new converter (default address and gain), the channel.
    AppSoilMoistureSensor(int pin_number, gpio::Pull pull_up_down, ads1115::Channel analog_channel);

    // A fresh conversion of the channel, in volts; the two are the same reading.
    double read_input();
    double read_voltage();
    // The limit pin's level as the GPIO layer reads it: gpio::HIGH or gpio::LOW.
    int is_limit_reached() const;
    // The GPIO layer calls `callback` with the limit pin's number on its event thread, for as
    // long as this object lasts: once it is dropped, on any thread, the callback is neither
    // running nor called again (gpio::EdgeWatch says what that asks of the callback).
    void add_event_listener(gpio::Edge edge, int bounce_time, gpio::EdgeCallback callback);

    // Declared in the order of construction.
    int pin_number;
    ads1115::AnalogIn chan0;

private:
    gpio::EdgeWatch watch_;
};

}  // namespace tavlo
