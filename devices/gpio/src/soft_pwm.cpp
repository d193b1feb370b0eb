#include "soft_pwm.h"

#include "tavlo/print.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <string>

namespace tavlo::gpio::detail {

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the clock arithmetic in range for a frequency of almost nothing (about 11 days).
constexpr double LONGEST_PERIOD_SEC = 1e6;

Clock::duration seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

}  // namespace

SoftPwm::~SoftPwm() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SoftPwm::start(double duty) {
    std::lock_guard lock(mutex_);
    duty_ = duty;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void SoftPwm::change_frequency(double hz) {
    {
        std::lock_guard lock(mutex_);
        hz_ = hz;
        ++frequency_changes_;
    }
    wake_.notify_all();
}

void SoftPwm::run() {
    try {
        std::unique_lock lock(mutex_);
        Clock::time_point period_start = Clock::now();
        for (;;) {
            if (quit_) return;
            const std::uint64_t changes = frequency_changes_;
            const Clock::duration period = std::max(Clock::duration(1), seconds(std::min(1.0 / hz_, LONGEST_PERIOD_SEC)));
            const Clock::duration high(static_cast<Clock::rep>(static_cast<double>(period.count()) * duty_ / 100.0));
            // One phase: the level written (without our lock, the setter may take others), then
            // a wait to its end. True when a new frequency (or quitting) cut it short.
            auto phase = [&](int level, Clock::time_point end) {
                lock.unlock();
                set_(level);
                lock.lock();
                return wake_.wait_until(lock, end, [&] { return quit_ || frequency_changes_ != changes; });
            };
            bool cut = false;
            if (high > Clock::duration::zero()) cut = phase(1, period_start + high);
            if (!cut && high < period) cut = phase(0, period_start + period);
            if (cut) {
                // A new frequency starts its own period at once.
                period_start = Clock::now();
                continue;
            }
            period_start += period;
            // After a long stall, restart the wave rather than racing through missed periods.
            const Clock::time_point now = Clock::now();
            if (now - period_start > period) period_start = now;
        }
    } catch (const std::exception& e) {
        print_error_line(std::string("software PWM stopped: ") + e.what());
    }
}

}  // namespace tavlo::gpio::detail
