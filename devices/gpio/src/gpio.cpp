// The process's one GPIO layer: the backend choice, what each pin is set up as, and the PWMs.
// Every check of the public operations happens here, whichever backend carries them out.
#include "tavlo/gpio.h"

#include "backend.h"
#include "chip.h"
#include "dispatcher.h"
#include "simulated.h"
#include "tavlo/errors.h"
#include "tavlo/print.h"

#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace tavlo::gpio {

namespace detail {

namespace {

std::string pin_text(int pin) { return "GPIO pin " + std::to_string(pin); }

// Fifteen significant digits show a value as it was typed: 0.1 stays "0.1" and 1234567.5 keeps its
// fraction, which the default six digits would lose.
std::string number_text(double v) {
    std::ostringstream out;
    out.precision(15);
    out << v;
    return out.str();
}

void check_frequency(int pin, double hz) {
    // Written as a negated condition so that NaN is refused along with infinity, zero and negative
    // values.
    if (!(std::isfinite(hz) && hz > 0))
        throw ValueError("PWM frequency on " + pin_text(pin) + " must be a number of hertz above 0, not " +
                         number_text(hz));
}

}  // namespace

void check_pin(int pin) {
    if (pin < FIRST_PIN || pin > LAST_PIN)
        throw GpioError(pin_text(pin) + " is not a header pin (BCM " + std::to_string(FIRST_PIN) + " to " +
                        std::to_string(LAST_PIN) + ")");
}

void check_level(int pin, int level) {
    if (level != LOW && level != HIGH)
        throw ValueError("level for " + pin_text(pin) + " must be 0 or 1 (LOW or HIGH), not " + std::to_string(level));
}

std::int64_t monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds are widened to 64 bits before multiplying, so the product does not overflow where
    // time_t is narrower. Example: 3 s and 250 ns give 3,000,000,250.
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

class Layer {
public:
    // Never destroyed: the event and PWM threads may run until the process ends.
    static Layer& get() {
        static Layer* layer = new Layer;
        return *layer;
    }

    void select_numbering(Numbering n) {
        std::lock_guard lock(mutex_);
        numbering_ = n;
    }
    std::optional<Numbering> numbering() {
        std::lock_guard lock(mutex_);
        return numbering_;
    }

    SimulatedBoard& use_simulated_board() {
        {
            std::lock_guard lock(mutex_);
            if (backend_ && !sim_)
                throw GpioError("the board's GPIO chip is in use already; choose the simulated board before "
                                "setting up any pin");
        }
        // Edges reported to the old board finish first; their callbacks may read pins.
        events_.clear();
        std::lock_guard lock(mutex_);
        if (!sim_) {
            auto sim = std::make_unique<SimBackend>(events_);
            sim_ = sim.get();
            facade_.reset(new SimulatedBoard(*sim_));
            backend_ = std::move(sim);
        }
        sim_->reset();
        modes_.clear();
        refused_.clear();
        pwms_.clear();
        ++generation_;
        return *facade_;
    }

    void setup_output(int pin, bool start_low) {
        check_pin(pin);
        std::lock_guard lock(mutex_);
        if (events_.watched(pin))
            throw GpioError(pin_text(pin) + " has edge watching and stays an input");
        Backend& board = backend();
        refusable(pin, [&] { board.setup_output(pin, start_low); });
        modes_[pin] = Mode::Output;
    }

    void setup_input(int pin, Pull pull) {
        check_pin(pin);
        std::lock_guard lock(mutex_);
        if (pwms_.count(pin)) throw GpioError(pin_text(pin) + " carries a PWM and stays an output");
        Backend& board = backend();
        refusable(pin, [&] { board.setup_input(pin, pull); });
        modes_[pin] = Mode::Input;
    }

    void write(int pin, int level, bool as_truth) {
        check_pin(pin);
        check_level(pin, level);
        std::lock_guard lock(mutex_);
        require(pin, Mode::Output, "written");
        backend().write(pin, level, as_truth);
    }

    int read(int pin) {
        check_pin(pin);
        std::lock_guard lock(mutex_);
        if (!modes_.count(pin))
            throw GpioError(pin_text(pin) + " is not set up; set it up before reading it" + refusal(pin));
        return backend().read(pin);
    }

    std::uint64_t watch_edges(int pin, Edge edge, EdgeCallback callback, int debounce_ms) {
        check_pin(pin);
        if (!callback) throw ValueError("edge watching on " + pin_text(pin) + " needs a callback");
        if (debounce_ms < 0)
            throw ValueError("debounce time on " + pin_text(pin) + " must not be negative, not " +
                             std::to_string(debounce_ms) + " ms");
        std::lock_guard lock(mutex_);
        require(pin, Mode::Input, "watched");
        if (capturing_.count(pin)) throw GpioError(pin_text(pin) + " is sending a start pulse and cannot be watched");
        // The watch exists before the backend reports anything for it.
        const std::uint64_t id = events_.watch(pin, edge, std::move(callback), debounce_ms);
        try {
            backend().watch(pin, edge, debounce_ms);
        } catch (...) {
            events_.unwatch(pin, id);
            throw;
        }
        return id;
    }

    // Never throws: it runs in destructors. A watch that is no longer the pin's (the board
    // started afresh) is only waited for.
    void unwatch_edges(int pin, std::uint64_t id) noexcept {
        try {
            std::lock_guard lock(mutex_);
            if (events_.unwatch(pin, id) && backend_) backend_->unwatch(pin);
        } catch (const std::exception& e) {
            print_error_line("GPIO pin " + std::to_string(pin) + ": its edge watching could not be stopped: " +
                             e.what());
        }
        // Without the layer's lock: the callback may be reading a pin.
        events_.wait_for(id);
    }

    Pwm create_pwm(int pin, double hz) {
        check_pin(pin);
        check_frequency(pin, hz);
        std::lock_guard lock(mutex_);
        require(pin, Mode::Output, "given a PWM");
        if (pwms_.count(pin)) throw GpioError(pin_text(pin) + " has a PWM already");
        backend().create_pwm(pin, hz);
        pwms_.insert(pin);
        // The object holds just the pin and the generation. Copies of it therefore control the
        // same wave, and destroying one stops nothing.
        return Pwm(pin, generation_);
    }

    void start_pwm(int pin, std::uint64_t generation, double duty) {
        check_attached(pin);
        // The negated form refuses NaN too; 0 and 100 themselves are accepted.
        if (!(duty >= 0 && duty <= 100))
            throw ValueError("PWM duty cycle on " + pin_text(pin) + " must be 0 to 100 percent, not " +
                             number_text(duty));
        std::lock_guard lock(mutex_);
        check_pwm(pin, generation);
        // Uses backend_ directly: a pin listed in pwms_ proves that a backend exists, so starting
        // a PWM never has to open the chip.
        backend_->start_pwm(pin, duty);
    }

    void change_pwm_frequency(int pin, std::uint64_t generation, double hz) {
        check_attached(pin);
        check_frequency(pin, hz);
        std::lock_guard lock(mutex_);
        check_pwm(pin, generation);
        backend_->change_pwm_frequency(pin, hz);
    }

    std::vector<TimedEdge> pulse_and_capture(int pin, std::chrono::microseconds low, std::size_t count,
                                             std::chrono::microseconds timeout, Edge edges) {
        check_pin(pin);
        if (low.count() <= 0 || timeout.count() <= 0 || count == 0)
            throw ValueError("a start pulse on " + pin_text(pin) +
                             " needs a low time, a timeout and an edge count above 0");
        Backend* board;
        {
            std::lock_guard lock(mutex_);
            if (events_.watched(pin)) throw GpioError(pin_text(pin) + " has edge watching and cannot send a start pulse");
            if (pwms_.count(pin)) throw GpioError(pin_text(pin) + " carries a PWM and cannot send a start pulse");
            if (!capturing_.insert(pin).second)
                throw GpioError(pin_text(pin) + " is sending a start pulse already");
            try {
                board = &backend();
            } catch (...) {
                capturing_.erase(pin);
                throw;
            }
        }
        // The exchange takes tens of milliseconds: the other pins must not wait for it.
        struct Done {
            Layer& layer;
            int pin;
            ~Done() {
                std::lock_guard lock(layer.mutex_);
                layer.capturing_.erase(pin);
            }
        } done{*this, pin};
        std::vector<TimedEdge> seen;
        try {
            seen = board->pulse_and_capture(pin, low, count, timeout, edges);
        } catch (const GpioError& e) {
            std::lock_guard lock(mutex_);
            refused_[pin] = e.what();
            throw;
        }
        // Only now is the line ours and an input: a line the kernel refused stays as it was.
        std::lock_guard lock(mutex_);
        refused_.erase(pin);
        modes_[pin] = Mode::Input;
        return seen;
    }

    SimulatedBoard* simulated_board() {
        std::lock_guard lock(mutex_);
        return sim_ ? facade_.get() : nullptr;
    }

private:
    enum class Mode { Input, Output };

    Layer() = default;

    // Opens the board's chip on first use; a failure leaves no backend, so a later call tries again.
    Backend& backend() {
        if (!backend_) backend_ = open_chip_backend(events_);
        return *backend_;
    }

    // Runs a set-up on the backend; what the kernel refuses is kept for the pin's later calls.
    template <class SetUp>
    void refusable(int pin, SetUp set_up) {
        try {
            set_up();
        } catch (const GpioError& e) {
            refused_[pin] = e.what();
            throw;
        }
        refused_.erase(pin);
    }

    std::string refusal(int pin) const {
        auto it = refused_.find(pin);
        return it == refused_.end() ? std::string() : "; its last set-up failed: " + it->second;
    }

    void require(int pin, Mode mode, const char* what) {
        auto it = modes_.find(pin);
        if (it == modes_.end() || it->second != mode)
            throw GpioError(pin_text(pin) + " must be set up as an " + (mode == Mode::Output ? "output" : "input") +
                            " to be " + what + (it == modes_.end() ? refusal(pin) : std::string()));
    }

    static void check_attached(int pin) {
        // Catches a default-constructed Pwm, whose pin is -1, before the duty or frequency is
        // looked at.
        if (pin < 0) throw GpioError("this PWM object belongs to no pin; make one with create_pwm");
    }

    void check_pwm(int pin, std::uint64_t generation) {
        if (generation != generation_ || !pwms_.count(pin))
            throw GpioError("the PWM on " + pin_text(pin) + " was made on a board that has been replaced since");
    }

    std::mutex mutex_;
    Dispatcher events_;
    std::unique_ptr<Backend> backend_;
    SimBackend* sim_ = nullptr;
    std::unique_ptr<SimulatedBoard> facade_;
    std::uint64_t generation_ = 1;
    std::optional<Numbering> numbering_;
    std::map<int, Mode> modes_;
    std::map<int, std::string> refused_;  // the kernel's last refusal of a set-up, per pin
    std::set<int> pwms_;
    // Pins with a start pulse in progress. Kept apart from modes_ because such a pin counts as an
    // input and may be read, yet must not be watched or pulsed again.
    std::set<int> capturing_;
};

}  // namespace detail

using detail::Layer;

void select_numbering(Numbering numbering) { Layer::get().select_numbering(numbering); }
std::optional<Numbering> selected_numbering() { return Layer::get().numbering(); }
void setup_output(int pin, bool start_low) { Layer::get().setup_output(pin, start_low); }
void setup_input(int pin, Pull pull) { Layer::get().setup_input(pin, pull); }
void write(int pin, int level) { Layer::get().write(pin, level, false); }
void write(int pin, bool level) { Layer::get().write(pin, level ? HIGH : LOW, true); }
int read(int pin) { return Layer::get().read(pin); }
void watch_edges(int pin, Edge edge, EdgeCallback callback, int debounce_ms) {
    Layer::get().watch_edges(pin, edge, std::move(callback), debounce_ms);
}
EdgeWatch::EdgeWatch(int pin, Edge edge, EdgeCallback callback, int debounce_ms)
    : pin_(pin), id_(Layer::get().watch_edges(pin, edge, std::move(callback), debounce_ms)) {}
EdgeWatch::EdgeWatch(EdgeWatch&& o) noexcept : pin_(o.pin_), id_(std::exchange(o.id_, 0)) {}
EdgeWatch& EdgeWatch::operator=(EdgeWatch&& o) noexcept {
    if (this != &o) {
        reset();
        pin_ = o.pin_;
        id_ = std::exchange(o.id_, 0);
    }
    return *this;
}
EdgeWatch::~EdgeWatch() { reset(); }
void EdgeWatch::reset() noexcept {
    if (id_ != 0) Layer::get().unwatch_edges(pin_, std::exchange(id_, 0));
}
Pwm create_pwm(int pin, double hz) { return Layer::get().create_pwm(pin, hz); }
void Pwm::start(double duty) { Layer::get().start_pwm(pin_, board_, duty); }
void Pwm::change_frequency(double hz) { Layer::get().change_pwm_frequency(pin_, board_, hz); }
std::vector<TimedEdge> pulse_and_capture(int pin, std::chrono::microseconds low, std::size_t count,
                                         std::chrono::microseconds timeout, Edge edges) {
    return Layer::get().pulse_and_capture(pin, low, count, timeout, edges);
}
SimulatedBoard& use_simulated_board() { return Layer::get().use_simulated_board(); }
SimulatedBoard* simulated_board() { return Layer::get().simulated_board(); }

}  // namespace tavlo::gpio
