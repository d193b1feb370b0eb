// A gas sensor module (MQ series): its analog output (A0) goes to one input of an ADS1115 on
// the board's I2C bus, its limit output (D0, set by the module's trimmer) to a GPIO pin.
// VCC to 5 V (the heater needs it), GND to ground; the ADS1115 on SDA/SCL, ADDR to ground.
// Keep A0 within the converter's range (a divider when the module runs on 5 V).
//
//     tavlo::AppGasSensor gas(22, tavlo::gpio::PULL_UP, tavlo::ads1115::P2);
//     double volts = gas.read_voltage();
//     int alarm = gas.is_limit_reached();
#pragma once

#include <tavlo/ads1115.h>
#include <tavlo/gpio.h>

namespace tavlo {

class AppGasSensor {
public:
    // Builds its own analog chain first (a new I2C bus object, a new converter with default
    // address and gain, the channel), then sets up the limit pin with the pull given.
    AppGasSensor(int limit_pin_number, gpio::Pull pull_up_down, ads1115::Channel analog_channel);

    // A fresh conversion of the channel, in volts.
    double read_voltage();
    // The limit pin's level as the GPIO layer reads it: gpio::HIGH or gpio::LOW.
    int is_limit_reached() const;
    // The GPIO layer calls `callback` with the limit pin's number on its event thread, for as
    // long as this object lasts: once it is dropped, on any thread, the callback is neither
    // running nor called again (gpio::EdgeWatch says what that asks of the callback).
    void add_event_listener(gpio::Edge edge, int bounce_time, gpio::EdgeCallback callback);

private:
    // Declared in the order of construction.
    ads1115::AnalogIn chan0;
    int limit_pin_number;
    gpio::EdgeWatch watch_;
};

}  // namespace tavlo
