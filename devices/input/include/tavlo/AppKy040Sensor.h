// A KY-040 rotary encoder with push button: CLK, DT and SW each to a GPIO pin, + to 3.3 V,
// GND to ground. CLK and DT get the pull-up; the button the pull the application names.
//
//     tavlo::AppKy040Sensor knob(17, 18, 27, tavlo::gpio::PULL_UP);
//     knob.add_event_listener_direction(tavlo::gpio::RISING, 2, [](int) { /* event thread */ });
//     knob.add_event_listener_button(tavlo::gpio::FALLING, 200, [](int) { /* counter is 0 */ });
//     long long steps = knob.read_counter();
//
// Every CLK edge reads CLK and compares it with PIN_CLK_LAST (0 unless the application sets
// it; the encoder never does): when they differ, DT decides the step (DT unlike CLK:
// clockwise, +1; alike: counter-clockwise, -1) and two lines are printed, "Rotation detected: "
// and "direction of rotation: Clockwise" or "direction of rotation: counterclockwise". Then
// the direction callback runs, with the CLK pin's number, step or not. A button edge sets the
// counter to 0, then runs the button callback.
//
// counter, direction, PIN_CLK_LAST, PIN_CLK_CURRENT and the two callbacks are each read and
// written atomically (no snapshot across them): the handlers run on the GPIO event thread.
// An edge whose callback is not set does its work, then fails with a TypeError, reported by
// the event thread. The watches last as long as the encoder: once it is dropped, on any
// thread, neither a handler nor a callback of it is running or called again, and its pins
// can be watched anew. A drop waits for a handler running on the event thread, so a
// callback must not wait for a thread that may drop the encoder (gpio::EdgeWatch says more);
// dropped inside its own callback, it does not wait, and that call ends on the handlers'
// state, which it keeps.
#pragma once

#include <tavlo/gpio.h>

#include <atomic>
#include <memory>

namespace tavlo {

class AppKy040Sensor {
public:
    // A callback field one thread may replace while the event thread calls it.
    class Callback {
    public:
        Callback& operator=(gpio::EdgeCallback callback);
        std::shared_ptr<const gpio::EdgeCallback> load() const { return slot_.load(); }
        explicit operator bool() const { return load() != nullptr; }

    private:
        std::atomic<std::shared_ptr<const gpio::EdgeCallback>> slot_;
    };

    // Sets up CLK and DT with the pull-up and the button with pull_up_down, in that order,
    // then sets the fields.
    AppKy040Sensor(int clk_pin, int dt_pin, int button_pin, gpio::Pull pull_up_down);
    AppKy040Sensor(const AppKy040Sensor&) = delete;
    AppKy040Sensor& operator=(const AppKy040Sensor&) = delete;

    // Stores the callback, then watches CLK (DT is never watched).
    void add_event_listener_direction(gpio::Edge edge, int bounce_time, gpio::EdgeCallback callback);
    // Stores the callback, then watches the button.
    void add_event_listener_button(gpio::Edge edge, int bounce_time, gpio::EdgeCallback callback);

    // The handlers the watches run; an application may call them too.
    void event_direction(int event);
    void event_button(int event);

    long long read_counter() const { return counter; }
    // True for clockwise.
    bool read_direction() const { return direction; }
    int read_raw_clk_input_signal() const;
    int read_raw_dt_input_signal() const;
    int read_raw_button_input_signal() const;

    int clk_pin;
    int dt_pin;
    int button_pin;

private:
    struct State;
    std::shared_ptr<State> state_;

public:
    // Fields of the shared state.
    std::atomic<long long>& counter;
    std::atomic<bool>& direction;
    std::atomic<int>& PIN_CLK_LAST;
    std::atomic<int>& PIN_CLK_CURRENT;
    Callback& direction_callback;
    Callback& button_callback;
    double delayTime;  // read by nothing

private:
    // Last, so they go first: no handler runs once the rest is torn down.
    gpio::EdgeWatch clk_watch_, button_watch_;
};

}  // namespace tavlo
