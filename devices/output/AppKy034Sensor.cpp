/*
 * Switches an LED module's pin and records each commanded state in an atomic flag.
 */
#include "tavlo/AppKy034Sensor.h"

#include "tavlo/gpio.h"

namespace tavlo {

namespace {
[[maybe_unused]] const bool numbering_selected = (gpio::select_numbering(gpio::BCM), true);
}

AppKy034Sensor::AppKy034Sensor(int pin_number) {
    // The true argument requests a low start, so no separate write is needed here.
    gpio::setup_output(pin_number, true);
    this->pin_number = pin_number;
    state = false;
}

void AppKy034Sensor::turn_on() {
    gpio::write(pin_number, gpio::HIGH);
    state = true;
}

void AppKy034Sensor::turn_off() {
    gpio::write(pin_number, gpio::LOW);
    state = false;
}

}  // namespace tavlo
