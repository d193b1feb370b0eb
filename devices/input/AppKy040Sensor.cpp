#include "tavlo/AppKy040Sensor.h"

#include <tavlo/errors.h>
#include <tavlo/print.h>

namespace tavlo {

namespace {
[[maybe_unused]] const bool numbering_selected = (gpio::select_numbering(gpio::BCM), true);
}

// What the handlers touch; a running handler keeps it, should the encoder go meanwhile.
struct AppKy040Sensor::State {
    // The handlers' own copies, as they have no access to the encoder object.
    int clk_pin = 0, dt_pin = 0;
    std::atomic<long long> counter{0};
    std::atomic<bool> direction{true};
    std::atomic<int> PIN_CLK_LAST{0};
    std::atomic<int> PIN_CLK_CURRENT{0};
    Callback direction_callback, button_callback;

    void event_direction(int event) {
        // Read once, so the comparisons below use one level even if the pin moves meanwhile.
        const int current = gpio::read(clk_pin);
        PIN_CLK_CURRENT = current;
        if (current != PIN_CLK_LAST) {
            // With PIN_CLK_LAST at 0, clock 1 and data 0 count up; clock 1 and data 1 count down.
            if (gpio::read(dt_pin) != current) {
                counter += 1;
                direction = true;
            } else {
                direction = false;
                counter -= 1;
            }
            print_line("Rotation detected: ");
            print_line(direction ? "direction of rotation: Clockwise" : "direction of rotation: counterclockwise");
        }
        // Called for every event, including those that counted no step.
        call(direction_callback, "direction", event);
    }

    void event_button(int event) {
        // Cleared first, so the callback sees 0; the reset holds even if no callback is set and
        // call() throws.
        counter = 0;
        call(button_callback, "button", event);
    }

    static void call(const Callback& slot, const char* which, int event) {
        // The same local copy is tested and called, so a callback replaced in between cannot turn
        // it null.
        auto callback = slot.load();
        if (!callback) throw TypeError(std::string("AppKy040Sensor: no ") + which + " callback is set");
        (*callback)(event);
    }
};

AppKy040Sensor::Callback& AppKy040Sensor::Callback::operator=(gpio::EdgeCallback callback) {
    // An empty function is stored as null, which lets call() detect it with one test.
    slot_.store(callback ? std::make_shared<const gpio::EdgeCallback>(std::move(callback)) : nullptr);
    return *this;
}

// The reference members bind to fields of *state_, so state_ must be initialised before them.
AppKy040Sensor::AppKy040Sensor(int clk_pin, int dt_pin, int button_pin, gpio::Pull pull_up_down)
    : state_(std::make_shared<State>()),
      counter(state_->counter),
      direction(state_->direction),
      PIN_CLK_LAST(state_->PIN_CLK_LAST),
      PIN_CLK_CURRENT(state_->PIN_CLK_CURRENT),
      direction_callback(state_->direction_callback),
      button_callback(state_->button_callback) {
    // Clock and data use a pull-up regardless; pull_up_down applies to the button only.
    gpio::setup_input(clk_pin, gpio::PULL_UP);
    gpio::setup_input(dt_pin, gpio::PULL_UP);
    gpio::setup_input(button_pin, pull_up_down);
    this->clk_pin = state_->clk_pin = clk_pin;
    this->dt_pin = state_->dt_pin = dt_pin;
    this->button_pin = button_pin;
    counter = 0;
    direction = true;
    PIN_CLK_LAST = 0;
    PIN_CLK_CURRENT = 0;
    delayTime = 0.01;
}

void AppKy040Sensor::add_event_listener_direction(gpio::Edge edge, int bounce_time, gpio::EdgeCallback callback) {
    direction_callback = std::move(callback);
    clk_watch_ = gpio::EdgeWatch(clk_pin, edge, [state = state_](int event) { state->event_direction(event); },
                                 bounce_time);
}

void AppKy040Sensor::add_event_listener_button(gpio::Edge edge, int bounce_time, gpio::EdgeCallback callback) {
    button_callback = std::move(callback);
    button_watch_ = gpio::EdgeWatch(button_pin, edge, [state = state_](int event) { state->event_button(event); },
                                    bounce_time);
}

// Runs the same handler on the caller's thread, callback included.
void AppKy040Sensor::event_direction(int event) { state_->event_direction(event); }
void AppKy040Sensor::event_button(int event) { state_->event_button(event); }

int AppKy040Sensor::read_raw_clk_input_signal() const { return gpio::read(clk_pin); }
int AppKy040Sensor::read_raw_dt_input_signal() const { return gpio::read(dt_pin); }
int AppKy040Sensor::read_raw_button_input_signal() const { return gpio::read(button_pin); }

}  // namespace tavlo
