// A KY-019 relay module on one GPIO output pin: turn_on closes the relay, turn_off opens it.
// Wire the module's S to the pin, + to 5 V and - to ground; the load goes between COM and NO.
//
//     tavlo::AppKy019Sensor relay(17);  // BCM 17
//     relay.turn_on();
//     bool closed = relay.is_on();
#pragma once

#include <atomic>

namespace tavlo {

class AppKy019Sensor {
public:
    // Sets the pin up as an output and writes it low: a new relay is open.
    explicit AppKy019Sensor(int pin_number);

    void turn_on();
    void turn_off();
    // The state last switched to, never read back from the pin; safe from any thread.
    bool is_on() const { return state; }

    int pin_number;
    std::atomic<bool> state;
};

}  // namespace tavlo
