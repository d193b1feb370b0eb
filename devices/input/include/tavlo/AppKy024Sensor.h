// A KY-024 linear Hall magnetic sensor module: its analog output (A0) goes to one input of an
// ADS1115 on the board's I2C bus, its limit output (D0, set by the module's trimmer) to a GPIO
// pin. + to 3.3 V, G to ground; the ADS1115 on SDA/SCL with ADDR to ground (0x48).
//
//     tavlo::AppKy024Sensor hall(25, tavlo::gpio::PULL_UP, tavlo::ads1115::P1);
//     double volts = hall.read_input();
//     hall.add_event_listener(tavlo::gpio::BOTH, 50, [](int channel) { /* event thread */ });
#pragma once

#include <tavlo/ads1115.h>
#include <tavlo/gpio.h>

namespace tavlo {

class AppKy024Sensor {
public:
    // Sets up the limit pin with the pull given, records it, then builds its own analog
    // chain: a new I2C bus object, a new converter (default address and gain), the channel.
    AppKy024Sensor(int pin_number, gpio::Pull pull_up_down, ads1115::Channel analog_channel);

    // A fresh conversion of the channel, in volts.
    double read_input();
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
