/*
 * Stands in for real GPIO hardware by keeping a level, a mode and a history of requests for each
 * pin in one map guarded by a mutex. Requests from the GPIO layer update that map and append an
 * action to the pin's history. Input comes from the other side: drive() sets a level and passes
 * changes to the event dispatcher. SimulatedBoard forwards to this backend, and to_string turns
 * recorded actions into text.
 */
#include "simulated.h"

#include "tavlo/errors.h"

#include <sstream>
#include <string>

namespace tavlo::gpio {

namespace detail {

// The caller must hold mutex_, because this changes pins_ without locking.
void SimBackend::record(int pin, PinAction action) {
    pins_[pin].history.push_back(action);
}

void SimBackend::setup_output(int pin, bool start_low) {
    std::lock_guard lock(mutex_);
    Pin& p = pins_[pin];
    p.output = true;
    // Forgets any driven level, so a later setup_input applies its pull again.
    p.driven = false;
    if (start_low) p.level = LOW;
    record(pin, {.kind = PinAction::Kind::SetupOutput, .start_low = start_low});
}

void SimBackend::setup_input(int pin, Pull pull) {
    std::lock_guard lock(mutex_);
    Pin& p = pins_[pin];
    p.output = false;
    // A driven level outlasts the pull: a pin driven LOW and then set up with Pull::UP stays LOW.
    if (!p.driven) p.level = pull == Pull::UP ? HIGH : LOW;
    record(pin, {.kind = PinAction::Kind::SetupInput, .pull = pull});
}

void SimBackend::write(int pin, int level, bool as_truth) {
    std::lock_guard lock(mutex_);
    pins_[pin].level = level;
    // as_truth does not affect the level; it only makes to_string print true or false instead of
    // the number.
    record(pin, {.kind = PinAction::Kind::Write, .level = level, .as_truth = as_truth});
}

int SimBackend::read(int pin) {
    return level(pin);
}

void SimBackend::watch(int pin, Edge edge, int debounce_ms) {
    std::lock_guard lock(mutex_);
    // Only the request is kept here; edges originate in drive().
    record(pin, {.kind = PinAction::Kind::WatchEdges, .edge = edge, .debounce_ms = debounce_ms});
}

void SimBackend::create_pwm(int pin, double hz) {
    std::lock_guard lock(mutex_);
    // PWM requests are recorded without touching the pin's level.
    record(pin, {.kind = PinAction::Kind::CreatePwm, .value = hz});
}

void SimBackend::start_pwm(int pin, double duty) {
    std::lock_guard lock(mutex_);
    record(pin, {.kind = PinAction::Kind::StartPwm, .value = duty});
}

void SimBackend::change_pwm_frequency(int pin, double hz) {
    std::lock_guard lock(mutex_);
    record(pin, {.kind = PinAction::Kind::ChangePwmFrequency, .value = hz});
}

void SimBackend::drive(int pin, int level, std::int64_t at_ns) {
    check_pin(pin);
    check_level(pin, level);
    bool changed;
    {
        std::lock_guard lock(mutex_);
        Pin& p = pins_[pin];
        if (p.output)
            throw GpioError("GPIO pin " + std::to_string(pin) + " is an output; only inputs can be driven");
        // Compared before the level is overwritten: driving HIGH twice reports one edge, though
        // both calls mark the pin as driven.
        changed = p.level != level;
        p.level = level;
        p.driven = true;
    }
    // Reported outside our lock: the dispatcher takes its own.
    if (changed) events_.report(pin, level == HIGH, at_ns);
}

int SimBackend::level(int pin) const {
    std::lock_guard lock(mutex_);
    auto it = pins_.find(pin);
    // Uses find rather than operator[], so asking about an unknown pin adds no entry.
    return it == pins_.end() ? LOW : it->second.level;
}

std::vector<PinAction> SimBackend::history(int pin) const {
    std::lock_guard lock(mutex_);
    auto it = pins_.find(pin);
    return it == pins_.end() ? std::vector<PinAction>{} : it->second.history;
}

void SimBackend::reset() {
    std::lock_guard lock(mutex_);
    pins_.clear();
}

}  // namespace detail

void SimulatedBoard::drive(int pin, int level, std::optional<Clock::time_point> at) {
    std::int64_t ns = at ? std::chrono::duration_cast<std::chrono::nanoseconds>(at->time_since_epoch()).count()
                         : detail::monotonic_ns();
    impl_.drive(pin, level, ns);
}

int SimulatedBoard::level(int pin) const { return impl_.level(pin); }
std::vector<PinAction> SimulatedBoard::history(int pin) const { return impl_.history(pin); }
void SimulatedBoard::wait_idle() const { impl_.wait_idle(); }

std::string to_string(const PinAction& a) {
    // Both tables are indexed by enum value, so their order must match the declarations of Pull
    // and Edge.
    static const char* const pulls[] = {"pull_up", "pull_down", "pull_none"};
    static const char* const edges[] = {"rising", "falling", "both"};
    std::ostringstream out;
    // The stream's default of 6 digits would print 1234567 as 1.23457e+06.
    out.precision(15);
    switch (a.kind) {
    case PinAction::Kind::SetupOutput: out << "setup_output" << (a.start_low ? " start_low" : ""); break;
    case PinAction::Kind::SetupInput: out << "setup_input " << pulls[static_cast<int>(a.pull)]; break;
    case PinAction::Kind::Write:
        out << "write " << (a.as_truth ? (a.level == HIGH ? "true" : "false") : std::to_string(a.level));
        break;
    case PinAction::Kind::WatchEdges:
        out << "watch_edges " << edges[static_cast<int>(a.edge)] << ' ' << a.debounce_ms << " ms";
        break;
    case PinAction::Kind::CreatePwm: out << "pwm " << a.value << " Hz"; break;
    case PinAction::Kind::StartPwm: out << "pwm start " << a.value << " %"; break;
    case PinAction::Kind::ChangePwmFrequency: out << "pwm frequency " << a.value << " Hz"; break;
    }
    return out.str();
}

}  // namespace tavlo::gpio
