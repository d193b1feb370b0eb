// A KY-012 active buzzer module on one GPIO output pin: it sounds while the pin is high.
// Wire S to the pin and - to ground. Each switch pauses the calling thread afterwards
// (2 s unless told), so turn_on(0.5) then turn_off(0) is a half-second beep.
//
//     tavlo::AppKy012Sensor buzzer(22);  // BCM 22
//     buzzer.turn_on(0.5);
//     buzzer.turn_off(0);
#pragma once

#include <atomic>

namespace tavlo {

class AppKy012Sensor {
public:
    // Sets the pin up as an output; its level is not written until the first switch.
    explicit AppKy012Sensor(int pin_number);

    // Write the level, pause sleep_time seconds, then record the state. A negative or
    // non-number sleep_time is a ValueError after the write, with the state unchanged.
    void turn_on(double sleep_time = 2);
    void turn_off(double sleep_time = 2);
    // The state last switched to: during a pause, still the previous one. Safe from any thread.
    bool is_on() const { return state; }

    int pin_number;
    std::atomic<bool> state;
};

}  // namespace tavlo
