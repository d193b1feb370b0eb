// A KY-034 flashing LED module on one GPIO output pin: while the pin is high the module's LED
// runs its own colour sequence. Wire S to the pin and - to ground.
//
//     tavlo::AppKy034Sensor led(27);  // BCM 27
//     led.turn_on();
//     led.turn_off();
#pragma once

#include <atomic>

namespace tavlo {

class AppKy034Sensor {
public:
    // Sets the pin up as an output that starts low: a new LED is dark.
    explicit AppKy034Sensor(int pin_number);

    void turn_on();
    void turn_off();
    // The state last switched to, never read back from the pin; safe from any thread.
    bool is_on() const { return state; }

    int pin_number;
    std::atomic<bool> state;
};

}  // namespace tavlo
