/*
 * Switches two LED pins from loosely typed values: each setter reduces its value to a pin level
 * for the write, but stores the original.
 */
#include "tavlo/AppKy029Sensor.h"

#include "tavlo/gpio.h"

namespace tavlo {

namespace {
[[maybe_unused]] const bool numbering_selected = (gpio::select_numbering(gpio::BCM), true);
}

int app_ky029_sensor::level_for(const Value& state) {
    // The number check comes before as_double, so a string or other non-number gives low without
    // being converted.
    bool high = state.is_boolean() ? state.get<bool>()
                                   : value::is_number(state) && value::as_double(state) == gpio::HIGH;
    return high ? gpio::HIGH : gpio::LOW;
}

AppKy029Sensor::AppKy029Sensor(int red_pin_number, int green_pin_number) {
    this->red_pin_number = red_pin_number;
    this->green_pin_number = green_pin_number;
    gpio::setup_output(red_pin_number, true);
    gpio::setup_output(green_pin_number, true);
    // Matches the low start just requested, so both getters return false until the first switch.
    red_state = false;
    green_state = false;
}

void AppKy029Sensor::turn_red_led(const Value& state) {
    gpio::write(red_pin_number, app_ky029_sensor::level_for(state));
    red_state = state;
}

void AppKy029Sensor::turn_green_led(const Value& state) {
    gpio::write(green_pin_number, app_ky029_sensor::level_for(state));
    green_state = state;
}

}  // namespace tavlo
