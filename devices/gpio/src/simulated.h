// The simulated board: pins in memory, a history per pin, edges made by drive().
#pragma once

#include "backend.h"
#include "dispatcher.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace tavlo::gpio::detail {

class SimBackend final : public Backend {
public:
    // The dispatcher is borrowed, not owned, and must outlive this object.
    explicit SimBackend(Dispatcher& events) : events_(events) {}

    void setup_output(int pin, bool start_low) override;
    void setup_input(int pin, Pull pull) override;
    void write(int pin, int level, bool as_truth) override;
    int read(int pin) override;
    void watch(int pin, Edge edge, int debounce_ms) override;
    void unwatch(int pin) override;
    void create_pwm(int pin, double hz) override;
    void start_pwm(int pin, double duty) override;
    void change_pwm_frequency(int pin, double hz) override;
    std::vector<TimedEdge> pulse_and_capture(int pin, std::chrono::microseconds low, std::size_t count,
                                             std::chrono::microseconds timeout, Edge edges) override;

    void drive(int pin, int level, std::int64_t at_ns);
    int level(int pin) const;
    std::vector<PinAction> history(int pin) const;
    // Waits without mutex_, so handlers still running can read or write the board.
    void wait_idle() const { events_.wait_idle(); }
    void wire(int pin, std::shared_ptr<WiredDevice> device);
    void reset();

private:
    // The defaults describe a pin at first use: an undriven input at LOW. output and driven are
    // never both true, because becoming an output clears driven and drive() refuses outputs.
    struct Pin {
        bool output = false;
        bool driven = false;  // an input level set by drive(), which a pull does not override
        int level = LOW;
        std::vector<PinAction> history;
    };
    void record(int pin, PinAction action);
    std::shared_ptr<WiredDevice> wired(int pin) const;

    Dispatcher& events_;
    mutable std::mutex mutex_;
    std::map<int, Pin> pins_;
    // A null entry counts as no device.
    std::map<int, std::shared_ptr<WiredDevice>> wires_;
};

}  // namespace tavlo::gpio::detail
