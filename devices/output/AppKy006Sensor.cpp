/*
 * Drives a buzzer pin through one PWM handle, which the constructor creates and starts and which
 * later pitch changes reuse.
 */
#include "tavlo/AppKy006Sensor.h"

namespace tavlo {

namespace {
[[maybe_unused]] const bool numbering_selected = (gpio::select_numbering(gpio::BCM), true);
}

AppKy006Sensor::AppKy006Sensor(int pin_number, double frequency) {
    gpio::setup_output(pin_number);
    this->frequency = frequency;
    pwm = gpio::create_pwm(pin_number, this->frequency);
    pwm.start(50);
}

void AppKy006Sensor::set_frequency(double frequency) {
    pwm.change_frequency(frequency);
}

}  // namespace tavlo
