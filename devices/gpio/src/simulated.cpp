#include "simulated.h"

#include "tavlo/errors.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <thread>

namespace tavlo::gpio {

namespace detail {

// The caller must hold mutex_: no lock is taken here, and std::mutex cannot be locked twice by one
// thread. A pin seen for the first time gets its entry here.
void SimBackend::record(int pin, PinAction action) {
    pins_[pin].history.push_back(action);
}

void SimBackend::setup_output(int pin, bool start_low) {
    std::lock_guard lock(mutex_);
    Pin& p = pins_[pin];
    // Must run before output is set below: the old level is passed on only if the pin was already
    // an output, so a level left from its time as an input counts as none.
    p.level = level_at_output_setup(start_low, p.output ? std::optional<int>(p.level) : std::nullopt);
    p.output = true;
    p.driven = false;
    record(pin, {.kind = PinAction::Kind::SetupOutput, .start_low = start_low});
}

void SimBackend::setup_input(int pin, Pull pull) {
    std::lock_guard lock(mutex_);
    Pin& p = pins_[pin];
    p.output = false;
    // A level from drive() survives the setup: drive(4, HIGH), then setup_input with a pull-down,
    // still reads HIGH. Undriven, UP gives HIGH and the other pulls give LOW.
    if (!p.driven) p.level = pull == Pull::UP ? HIGH : LOW;
    record(pin, {.kind = PinAction::Kind::SetupInput, .pull = pull});
}

void SimBackend::write(int pin, int level, bool as_truth) {
    {
        std::lock_guard lock(mutex_);
        pins_[pin].level = level;
        record(pin, {.kind = PinAction::Kind::Write, .level = level, .as_truth = as_truth});
    }
    // Outside our lock: the device may take locks of its own, or read the board.
    if (auto device = wired(pin)) device->written(level);
}

// Returns shared ownership, so a device stays alive through a call even if wire() or reset() drops
// it meanwhile.
std::shared_ptr<WiredDevice> SimBackend::wired(int pin) const {
    std::lock_guard lock(mutex_);
    auto it = wires_.find(pin);
    return it == wires_.end() ? nullptr : it->second;
}

void SimBackend::wire(int pin, std::shared_ptr<WiredDevice> device) {
    check_pin(pin);
    std::lock_guard lock(mutex_);
    // Replaces an earlier device on the pin. A null pointer leaves the pin without one, as wired()
    // then returns null too.
    wires_[pin] = std::move(device);
}

std::vector<TimedEdge> SimBackend::pulse_and_capture(int pin, std::chrono::microseconds low, std::size_t count,
                                                     std::chrono::microseconds timeout, Edge kind) {
    {
        std::lock_guard lock(mutex_);
        Pin& p = pins_[pin];
        p.output = true;
        p.driven = false;
        p.level = LOW;
    }
    // The line is held low in real time, as on the board; the device is told the time asked
    // for, which a busy machine can stretch but never shorten.
    const std::int64_t low_ns = std::chrono::nanoseconds(low).count();
    std::this_thread::sleep_for(low);
    const std::int64_t released = monotonic_ns();
    {
        std::lock_guard lock(mutex_);
        Pin& p = pins_[pin];
        p.output = false;
        p.level = HIGH;  // the pull-up
        record(pin, {.kind = PinAction::Kind::StartPulse, .value = low_ns / 1e6});
    }
    std::vector<TimedEdge> edges;
    if (auto device = wired(pin)) edges = device->answer(released, low_ns);
    const std::int64_t deadline = released + std::chrono::nanoseconds(timeout).count();
    std::vector<TimedEdge> seen;
    for (const TimedEdge& e : edges) {
        if (seen.size() == count || e.at_ns > deadline) break;
        if (kind == Edge::BOTH || e.rising == (kind == Edge::RISING)) seen.push_back(e);
    }
    // Returns when the board would have: at the last edge wanted, or at the timeout.
    const std::int64_t until = seen.size() == count ? seen.back().at_ns : deadline;
    if (std::int64_t wait = until - monotonic_ns(); wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
    std::lock_guard lock(mutex_);
    auto last = std::find_if(edges.rbegin(), edges.rend(), [&](const TimedEdge& e) { return e.at_ns <= until; });
    pins_[pin].level = last == edges.rend() || last->rising ? HIGH : LOW;
    return seen;
}

int SimBackend::read(int pin) {
    return level(pin);
}

// Only the request is recorded. drive() reports level changes whether or not the pin is watched,
// and debounce_ms is not applied here.
void SimBackend::watch(int pin, Edge edge, int debounce_ms) {
    std::lock_guard lock(mutex_);
    record(pin, {.kind = PinAction::Kind::WatchEdges, .edge = edge, .debounce_ms = debounce_ms});
}

void SimBackend::unwatch(int pin) {
    std::lock_guard lock(mutex_);
    record(pin, {.kind = PinAction::Kind::UnwatchEdges});
}

// PWM calls are recorded but not played: the pin's level stays as it was.
void SimBackend::create_pwm(int pin, double hz) {
    std::lock_guard lock(mutex_);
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
        // Thrown before a field changes, so a refused drive leaves the level and history as they
        // were.
        if (p.output)
            throw GpioError("GPIO pin " + std::to_string(pin) + " is an output; only inputs can be driven");
        // Driving the present level makes no edge but still marks the pin as driven. A new pin
        // starts LOW, so a first drive to LOW is silent and one to HIGH reports a rising edge.
        changed = p.level != level;
        p.level = level;
        p.driven = true;
    }
    // Reported outside our lock: the dispatcher takes its own.
    if (changed) events_.report(pin, level == HIGH, at_ns);
}

int SimBackend::level(int pin) const {
    std::lock_guard lock(mutex_);
    // Uses find(), not [], so asking about an unknown pin creates no entry.
    auto it = pins_.find(pin);
    return it == pins_.end() ? LOW : it->second.level;
}

std::vector<PinAction> SimBackend::history(int pin) const {
    std::lock_guard lock(mutex_);
    auto it = pins_.find(pin);
    return it == pins_.end() ? std::vector<PinAction>{} : it->second.history;
}

// Forgets levels, histories and devices; the dispatcher is not touched.
void SimBackend::reset() {
    std::lock_guard lock(mutex_);
    pins_.clear();
    wires_.clear();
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
void SimulatedBoard::wire(int pin, std::shared_ptr<WiredDevice> device) { impl_.wire(pin, std::move(device)); }

std::string to_string(const PinAction& a) {
    static const char* const pulls[] = {"pull_up", "pull_down", "pull_none"};
    static const char* const edges[] = {"rising", "falling", "both"};
    std::ostringstream out;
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
    case PinAction::Kind::StartPulse: out << "start pulse " << a.value << " ms"; break;
    case PinAction::Kind::UnwatchEdges: out << "unwatch_edges"; break;
    }
    return out.str();
}

}  // namespace tavlo::gpio
