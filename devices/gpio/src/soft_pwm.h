// A PWM wave made in software: one thread per PWM switching a pin on absolute deadlines of the
// monotonic clock, so a late wake-up shortens the next phase instead of drifting the wave.
// The thread waits on a condition, so a new frequency and the destructor wake it at once.
#pragma once

#include <condition_variable>
#include <cstdint>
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
    // Taken at once: the period in progress ends and one at the new frequency begins; the
    // duty cycle stays.
    void change_frequency(double hz);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    double hz_;
    double duty_ = 0;
    std::uint64_t frequency_changes_ = 0;  // a change ends the period the thread is in
    bool quit_ = false;
    Setter set_;
    std::thread thread_;
};

}  // namespace tavlo::gpio::detail
