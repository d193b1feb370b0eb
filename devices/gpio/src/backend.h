// What the GPIO layer asks of a board. The layer checks pins, levels, modes and values first,
// so a backend only carries the operation out (and reports edges of watched pins).
#pragma once

#include "tavlo/gpio.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tavlo::gpio::detail {

class Backend {
public:
    virtual ~Backend() = default;
    virtual void setup_output(int pin, bool start_low) = 0;
    virtual void setup_input(int pin, Pull pull) = 0;
    virtual void write(int pin, int level, bool as_truth) = 0;
    virtual int read(int pin) = 0;
    // From now on, edges of the pin go to the dispatcher.
    virtual void watch(int pin, Edge edge, int debounce_ms) = 0;
    // From now on, the pin's edges are not reported; it stays an input as it was set up.
    virtual void unwatch(int pin) = 0;
    virtual void create_pwm(int pin, double hz) = 0;
    virtual void start_pwm(int pin, double duty) = 0;
    virtual void change_pwm_frequency(int pin, double hz) = 0;
    // See pulse_and_capture(). Called without the layer's lock.
    virtual std::vector<TimedEdge> pulse_and_capture(int pin, std::chrono::microseconds low, std::size_t count,
                                                     std::chrono::microseconds timeout, Edge edges) = 0;
};

// Header pins in BCM numbering, the same on every model.
inline constexpr int FIRST_PIN = 0;
inline constexpr int LAST_PIN = 27;

// The level an output is set up at: low, unless start_low is not asked and the pin is an
// output already (`driven` holds its level), which keeps what it drives. A pin coming from
// an input never takes the level it read: a line pulled up after reset would switch its
// device on at set-up.
inline int level_at_output_setup(bool start_low, std::optional<int> driven) {
    return !start_low && driven ? *driven : LOW;
}

// GpioError unless the pin is a header pin.
void check_pin(int pin);
// ValueError unless the level is LOW or HIGH.
void check_level(int pin, int level);

// Nanoseconds on the monotonic clock, the clock of the kernel's edge timestamps.
std::int64_t monotonic_ns();

}  // namespace tavlo::gpio::detail
