/*
 * Drives a relay pin and mirrors each written level in an atomic flag for readers.
 */
#include "tavlo/AppKy019Sensor.h"

#include "tavlo/gpio.h"

namespace tavlo {

namespace {
[[maybe_unused]] const bool numbering_selected = (gpio::select_numbering(gpio::BCM), true);
}

AppKy019Sensor::AppKy019Sensor(int pin_number) {
    this->pin_number = pin_number;
    gpio::setup_output(pin_number);
    // The setup call above asks for no level, so this write is what opens the relay.
    gpio::write(pin_number, false);
    state = false;
}

void AppKy019Sensor::turn_on() {
    gpio::write(pin_number, true);
    state = true;
}

void AppKy019Sensor::turn_off() {
    gpio::write(pin_number, false);
    state = false;
}

}  // namespace tavlo
