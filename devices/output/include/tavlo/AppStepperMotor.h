// A stepper motor behind a driver with pulse (STEP), direction (DIR) and optionally enable
// (EN) inputs, each wired to a GPIO pin. rotate_motor sets the direction, sends the pulses
// one by one and returns when the last is done; the enable pin is only set up, never written.
//
//     tavlo::AppStepperMotor motor(20, 21);  // STEP on BCM 20, DIR on BCM 21
//     motor.delay = 0.001;                    // 1 ms high, 1 ms low per pulse
//     motor.rotate_motor(200, tavlo::AppStepperMotor::CLOCKWISE);
#pragma once

#include <cstdint>
#include <optional>

namespace tavlo {

class AppStepperMotor {
public:
    static constexpr int CLOCKWISE = 1;           // direction pin low
    static constexpr int COUNTER_CLOCKLWISE = 2;  // direction pin high (the name has an extra L)

    AppStepperMotor(int pulse_pin, int dir_pin, std::optional<int> enable_pin = std::nullopt);

    // Any direction other than CLOCKWISE turns counter-clockwise. A count of zero or less
    // writes the direction and sends no pulse.
    void rotate_motor(std::int64_t nb_pulses, int direction);
    // One pulse: high, pause `delay`, low, pause `delay`. A negative or non-number `delay`
    // is a ValueError after the write.
    void run();

    int pulse_pin;
    int dir_pin;
    std::optional<int> enable_pin;
    double delay;  // seconds, read at every pause
};

}  // namespace tavlo
