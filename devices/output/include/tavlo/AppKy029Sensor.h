// A KY-029 two-colour LED module: a red and a green LED, each on a GPIO output pin of its own.
// Wire R and G (or Y) to the two pins and - to ground. Each colour is switched on its own;
// both may be lit at once.
//
//     tavlo::AppKy029Sensor led(5, 6);  // red on BCM 5, green on BCM 6
//     led.turn_red_led(tavlo::gpio::HIGH);
//     led.turn_green_led(false);
#pragma once

#include "tavlo/value.h"

namespace tavlo {

namespace app_ky029_sensor {
// High for a value equal to the high level (true and 1.0 included), low for anything else.
int level_for(const Value& state);
}  // namespace app_ky029_sensor

class AppKy029Sensor {
public:
    // Both pins become outputs that start low, red first.
    AppKy029Sensor(int red_pin_number, int green_pin_number);

    // Lights the LED for the high level, darkens it for any other value, then keeps the value
    // as given: turn_red_led(2) leaves the LED dark and is_red_on() returns 2.
    void turn_red_led(const Value& state);
    void turn_green_led(const Value& state);
    Value is_red_on() const { return red_state; }
    Value is_green_on() const { return green_state; }

    int red_pin_number;
    int green_pin_number;
    Value red_state;
    Value green_state;
};

}  // namespace tavlo
