/*
 * Switches a buzzer pin and blocks the caller for the requested pause before the new state becomes
 * visible to readers.
 */
#include "tavlo/AppKy012Sensor.h"

#include "tavlo/gpio.h"
#include "tavlo/pause.h"

namespace tavlo {

namespace {
// The comma expression selects BCM numbering during static initialization; true only gives the
// constant a value.
[[maybe_unused]] const bool numbering_selected = (gpio::select_numbering(gpio::BCM), true);
}

AppKy012Sensor::AppKy012Sensor(int pin_number) {
    gpio::setup_output(pin_number);
    this->pin_number = pin_number;
    state = false;
}

void AppKy012Sensor::turn_on(double sleep_time) {
    gpio::write(pin_number, gpio::HIGH);
    pause_seconds(sleep_time);
    state = true;
}

void AppKy012Sensor::turn_off(double sleep_time) {
    gpio::write(pin_number, gpio::LOW);
    pause_seconds(sleep_time);
    state = false;
}

}  // namespace tavlo
