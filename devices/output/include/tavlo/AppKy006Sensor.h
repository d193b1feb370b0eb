// A KY-006 passive buzzer module on one GPIO pin, sounded by a PWM wave at 50 % duty cycle:
// it sounds from construction on, at the given frequency, and set_frequency changes the pitch.
// Wire S to the pin and - to ground.
//
//     tavlo::AppKy006Sensor buzzer(18);  // BCM 18, 500 Hz
//     buzzer.set_frequency(880);
#pragma once

#include "tavlo/gpio.h"

namespace tavlo {

class AppKy006Sensor {
public:
    explicit AppKy006Sensor(int pin_number, double frequency = 500);

    // Changes the PWM's frequency only: `frequency` keeps the value given at construction.
    void set_frequency(double frequency);

    double frequency;
    gpio::Pwm pwm;
};

}  // namespace tavlo
