// The board's header pins in BCM numbering: outputs, inputs, edge watching and software PWM.
//
// One GPIO layer serves the whole process. Its backend is chosen once: the board's GPIO chip
// (the Linux GPIO character device) is opened when the first pin is set up, unless the
// application or a test installed the simulated board first with use_simulated_board().
// A machine without the header-pin chip gets a GpioError saying so, never a silent simulation.
//
//     tavlo::gpio::select_numbering(tavlo::gpio::BCM);
//     tavlo::gpio::setup_input(17, tavlo::gpio::PULL_UP);
//     tavlo::gpio::watch_edges(17, tavlo::gpio::FALLING,
//                              [](int pin) { std::cout << "pressed " << pin << '\n'; }, 200);
//
// Edge callbacks run one at a time on the layer's own event thread, with the pin's BCM number.
// An edge is dropped when it comes less than debounce_ms after the last reported edge of its
// pin (one exactly debounce_ms later is reported). A callback that throws has its error
// printed on stderr; the thread goes on with the next edge. No lock is held while a callback
// runs, so a callback may read levels. A callback must not wait for a thread that may drop
// its watch (EdgeWatch), which every device with a callback holds.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::gpio {

namespace detail {
class Layer;
class SimBackend;
}  // namespace detail

// Levels are plain numbers: read() returns one of them.
inline constexpr int LOW = 0;
inline constexpr int HIGH = 1;

enum class Numbering { BCM };
enum class Pull { UP, DOWN, NONE };
enum class Edge { RISING, FALLING, BOTH };

inline constexpr Numbering BCM = Numbering::BCM;
inline constexpr Pull PULL_UP = Pull::UP;
inline constexpr Pull PULL_DOWN = Pull::DOWN;
inline constexpr Pull PULL_NONE = Pull::NONE;
inline constexpr Edge RISING = Edge::RISING;
inline constexpr Edge FALLING = Edge::FALLING;
inline constexpr Edge BOTH = Edge::BOTH;

using EdgeCallback = std::function<void(int channel)>;

// Accepted any number of times; opens nothing, so it cannot fail for want of a chip.
void select_numbering(Numbering numbering);
// What select_numbering chose, if it was called.
std::optional<Numbering> selected_numbering();

// Without start_low a pin that is an output already keeps the level it drives; any other
// pin comes up low, as with start_low (never at the level it read as an input).
void setup_output(int pin, bool start_low = false);
void setup_input(int pin, Pull pull = PULL_UP);

// level is LOW or HIGH (anything else is a ValueError); the bool form writes true as high.
void write(int pin, int level);
void write(int pin, bool level);
int read(int pin);

// The pin must be an input. One watch per pin: a second one is a GpioError. This watch
// lasts until the process ends (or the simulated board starts afresh); see EdgeWatch for
// one that ends with its owner.
void watch_edges(int pin, Edge edge, EdgeCallback callback, int debounce_ms = 0);

// A watch, as watch_edges makes it, that lasts as long as this handle. When the handle is
// dropped or reset, on whichever thread, the pin's edges are no longer reported, those
// already reported and not yet run are dropped, and a call of its callback running on the
// event thread is waited for: once that returns, the callback is neither running nor
// called again, so whatever it reaches may be freed. Dropped from inside a callback, on the
// event thread, it does not wait (the call in progress ends as it will). A callback waiting
// in run_on_tk_thread for the Tk thread that drops the watch has its call, not yet made,
// refused (a ToolkitError), so it can end; dropped inside that carried call, the watch does
// not wait. Otherwise a callback must never wait for a thread that may drop its watch (join
// it, take a lock that thread holds while dropping): neither would go on. The pin can be
// watched again once the watch has gone.
class EdgeWatch {
public:
    EdgeWatch() = default;  // watches nothing
    EdgeWatch(int pin, Edge edge, EdgeCallback callback, int debounce_ms = 0);
    EdgeWatch(EdgeWatch&& other) noexcept;
    EdgeWatch& operator=(EdgeWatch&& other) noexcept;
    ~EdgeWatch();
    void reset() noexcept;
    explicit operator bool() const { return id_ != 0; }
    int pin() const { return pin_; }

private:
    int pin_ = -1;
    std::uint64_t id_ = 0;  // the layer's number of the watch; 0 for none
};

// A software PWM on an output pin. Frequencies are in hertz and must be above 0; the duty
// cycle is in percent, 0 to 100. Once started, the wave runs until the process ends.
class Pwm {
public:
    Pwm() = default;  // attached to no pin; every operation is a GpioError
    void start(double duty);
    void change_frequency(double hz);
    int pin() const { return pin_; }

private:
    friend class detail::Layer;
    Pwm(int pin, std::uint64_t board) : pin_(pin), board_(board) {}
    int pin_ = -1;
    std::uint64_t board_ = 0;  // the backend generation the PWM was made on
};

Pwm create_pwm(int pin, double hz);

// For drivers of one-wire sensors (the DHT11): the host's start pulse, then the answer.
// A level change of a line at a time on the monotonic clock (the kernel's edge timestamps).
struct TimedEdge {
    bool rising;
    std::int64_t at_ns;
    bool operator==(const TimedEdge&) const = default;
};

// Drives the pin low for `low`, releases it (an input with the pull-up) and collects the
// edges of the kind asked for that follow, stamped by the kernel, until `count` of them or
// until `timeout` after the release. Blocks the caller for that long; other pins stay usable
// meanwhile. The pin is left an input with the pull-up and must not be watched or carry a
// PWM; it counts as set up only once the exchange has run (a line the kernel refuses is a
// GpioError and stays as it was). On a real board edges can be lost (the kernel listens only
// once the line is an input, and not while it hands over the previous edge), and with BOTH
// the kernel tells rising from falling by reading the level afterwards, which a short pulse
// may have left: asking for one kind halves the edges and makes every label right.
std::vector<TimedEdge> pulse_and_capture(int pin, std::chrono::microseconds low, std::size_t count,
                                         std::chrono::microseconds timeout, Edge edges = BOTH);

// What happened to one pin of the simulated board, in order.
struct PinAction {
    enum class Kind {
        SetupOutput, SetupInput, Write, WatchEdges, CreatePwm, StartPwm, ChangePwmFrequency, StartPulse, UnwatchEdges
    };
    Kind kind;
    bool start_low = false;     // SetupOutput
    Pull pull = PULL_NONE;      // SetupInput
    int level = LOW;            // Write
    bool as_truth = false;      // Write: the level was passed as true or false
    Edge edge = BOTH;           // WatchEdges
    int debounce_ms = 0;        // WatchEdges
    double value = 0;           // CreatePwm, ChangePwmFrequency: hertz; StartPwm: percent;
                                // StartPulse: how long the pin was asked to be held low, in ms

    bool operator==(const PinAction&) const = default;
};

// A short readable form for test output: "setup_output start_low", "write true", "pwm 500 Hz".
std::string to_string(const PinAction& action);

// A simulated device wired to a pin of the simulated board (a chip select, a one-wire sensor).
class WiredDevice {
public:
    virtual ~WiredDevice() = default;
    // The pin, an output, was written; called after the write, outside the layer's locks.
    virtual void written(int /*level*/) {}
    // The host held the line low for low_ns (the time it asked for, so that a busy machine
    // cannot stretch a short pulse) up to released_ns and now listens: the edges the device
    // answers with, in order, at their times. None: the device stays silent.
    virtual std::vector<TimedEdge> answer(std::int64_t /*released_ns*/, std::int64_t /*low_ns*/) { return {}; }
};

// A board in memory: outputs keep what was written, inputs the level a test drives.
class SimulatedBoard {
public:
    using Clock = std::chrono::steady_clock;

    // Sets an input's level (or a pin's not yet set up). A change is reported as an edge,
    // stamped now or at the given time on the monotonic clock; driving an output is a GpioError.
    void drive(int pin, int level, std::optional<Clock::time_point> at = std::nullopt);
    int level(int pin) const;
    std::vector<PinAction> history(int pin) const;
    // Returns once the event thread has run the callback of every edge reported so far.
    // Refused on the event thread itself, and on a thread a callback is waiting for (the Tk
    // thread, while a callback carries a call to it), where it could never return.
    void wait_idle() const;
    // Wires a device to the pin, replacing any earlier one, until the board starts afresh.
    void wire(int pin, std::shared_ptr<WiredDevice> device);

    SimulatedBoard(const SimulatedBoard&) = delete;
    SimulatedBoard& operator=(const SimulatedBoard&) = delete;

private:
    friend class detail::Layer;
    explicit SimulatedBoard(detail::SimBackend& impl) : impl_(impl) {}
    detail::SimBackend& impl_;
};

// Installs the simulated board for the process and returns it. Each call starts it afresh:
// every pin unset, watches and PWMs dropped, history empty (after the event thread has run
// what was reported). Refused once the board's GPIO chip is in use.
SimulatedBoard& use_simulated_board();
// The simulated board if it is installed, as it is (nothing is reset); null otherwise.
SimulatedBoard* simulated_board();

}  // namespace tavlo::gpio
