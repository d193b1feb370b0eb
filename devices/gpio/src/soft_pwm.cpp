#include "soft_pwm.h"

#include "tavlo/print.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string>

namespace tavlo::gpio::detail {

namespace {

constexpr std::int64_t NS = 1'000'000'000;

std::int64_t now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * NS + ts.tv_nsec;
}

void sleep_until_ns(std::int64_t t) {
    timespec ts{static_cast<time_t>(t / NS), static_cast<long>(t % NS)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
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
    std::lock_guard lock(mutex_);
    hz_ = hz;
}

void SoftPwm::run() {
    std::int64_t period_start = now_ns();
    try {
        for (;;) {
            double hz, duty;
            {
                std::lock_guard lock(mutex_);
                if (quit_) return;
                hz = hz_;
                duty = duty_;
            }
            auto period = static_cast<std::int64_t>(static_cast<double>(NS) / hz);
            if (period < 1) period = 1;
            auto high = static_cast<std::int64_t>(static_cast<double>(period) * duty / 100.0);
            if (high > 0) set_(1);
            if (high > 0 && high < period) sleep_until_ns(period_start + high);
            if (high < period) set_(0);
            period_start += period;
            // After a long stall, restart the wave rather than racing through missed periods.
            std::int64_t now = now_ns();
            if (now - period_start > period) period_start = now;
            sleep_until_ns(period_start);
        }
    } catch (const std::exception& e) {
        print_error_line(std::string("software PWM stopped: ") + e.what());
    }
}

}  // namespace tavlo::gpio::detail
