/*
 * Turns a pulse count into timed high and low writes on the caller's thread.
 */
#include "tavlo/AppStepperMotor.h"

#include "tavlo/gpio.h"
#include "tavlo/pause.h"

namespace tavlo {

namespace {
[[maybe_unused]] const bool numbering_selected = (gpio::select_numbering(gpio::BCM), true);
}

AppStepperMotor::AppStepperMotor(int pulse_pin, int dir_pin, std::optional<int> enable_pin) {
    this->pulse_pin = pulse_pin;
    this->dir_pin = dir_pin;
    this->enable_pin = enable_pin;
    delay = 1e-7;
    gpio::setup_output(pulse_pin);
    gpio::setup_output(dir_pin);
    if (enable_pin) gpio::setup_output(*enable_pin);
}

void AppStepperMotor::rotate_motor(std::int64_t nb_pulses, int direction) {
    // Written once before the first pulse, so the whole run turns one way.
    gpio::write(dir_pin, direction == CLOCKWISE ? gpio::LOW : gpio::HIGH);
    // Blocks for at least 2 * nb_pulses * delay seconds: 200 pulses at a delay of 0.001 take 0.4 s
    // or more.
    for (std::int64_t i = 0; i < nb_pulses; ++i) run();
}

void AppStepperMotor::run() {
    gpio::write(pulse_pin, gpio::HIGH);
    pause_seconds(delay);
    gpio::write(pulse_pin, gpio::LOW);
    pause_seconds(delay);
}

}  // namespace tavlo
