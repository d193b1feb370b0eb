// A PWM wave made in software: one thread per PWM switching a pin on absolute deadlines of the
// monotonic clock, so a late wake-up shortens the next phase instead of drifting the wave.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tavlo::gpio::detail {

class SoftPwm {
public:
    using Setter = std::function<void(int level)>;
    SoftPwm(double hz, Setter set) : hz_(hz), set_(std::move(set)) {}
    ~SoftPwm();
    SoftPwm(const SoftPwm&) = delete;
    SoftPwm& operator=(const SoftPwm&) = delete;

    // Starts the wave, or gives a running one a new duty cycle from its next period on.
    void start(double duty);
    // Taken from the next period on; the duty cycle stays.
    void change_frequency(double hz);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    double hz_;
    double duty_ = 0;
    bool quit_ = false;
    Setter set_;
    std::thread thread_;
};

}  // namespace tavlo::gpio::detail
