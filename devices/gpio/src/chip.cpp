/*
 * Finds the GPIO chip that carries the header pins and drives it through the kernel's line
 * requests. A pin's first set-up asks the chip for a line descriptor, and later set-ups, reads,
 * writes and edge changes go to that descriptor. The flags stored with each line decide whether
 * the reader thread polls it, and one mutex guards that table for callers and reader alike. Edges
 * travel from the kernel through the reader to the dispatcher, which runs the callbacks on its own
 * thread. A pin has to be set up before it is read, written, watched or given a PWM.
 */
#include "chip.h"

#include "soft_pwm.h"
#include "tavlo/errors.h"
#include "tavlo/kernel_calls.h"
#include "tavlo/print.h"

#include <linux/gpio.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace tavlo::gpio::detail {

namespace {

// Events read from a line at once; the kernel keeps this many per line between reads.
constexpr unsigned EVENT_BUFFER = 1024;
// The size of the local arrays given to one read. With 100 events waiting, the first read takes 64
// and the next 36.
constexpr std::size_t READ_BATCH = 64;

// Has to be asked before another call can change errno.
std::string reason() { return std::strerror(errno); }

// The prefix must be followed by digits alone: "gpiochip10" gives 10, while "gpiochip" and
// "gpiochip1a" are refused and leave number unset.
bool is_chip_name(const std::string& name, unsigned long& number) {
    const std::string prefix = "gpiochip";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    std::string digits = name.substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    number = std::stoul(digits);
    return true;
}

bool is_header_label(const std::string& label) {
    return std::any_of(std::begin(HEADER_CHIP_LABELS), std::end(HEADER_CHIP_LABELS),
                       [&](const char* l) { return label == l; });
}

std::string wanted_labels() {
    std::string out;
    for (const char* l : HEADER_CHIP_LABELS) out += (out.empty() ? "" : ", ") + std::string(l);
    return out;
}

}  // namespace

namespace {

// The chip's label, or why it could not be had (the kernel's reason, kept for the error).
struct LabelAnswer {
    std::optional<std::string> label;
    // Filled only when label is empty.
    std::string trouble;
};

// Failures are returned rather than thrown, so one chip that cannot be opened does not end the
// search over the others.
LabelAnswer read_chip_label(const std::filesystem::path& device) {
    int fd = kernel::open(device.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, "cannot open: " + reason()};
    gpiochip_info info{};
    int rc = kernel::ioctl(fd, GPIO_GET_CHIPINFO_IOCTL, &info);
    // Taken before the close, which may overwrite errno.
    std::string why = rc < 0 ? reason() : std::string();
    kernel::close(fd);
    if (rc < 0) return {std::nullopt, "cannot be asked its label: " + why};
    // The length is bounded by the array, so a label that fills it without a terminator is not
    // read past its end.
    return {std::string(info.label, strnlen(info.label, sizeof info.label)), {}};
}

}  // namespace

ChipInfo find_header_chip(const std::filesystem::path& dir) {
    // Keyed by number so that chips are tried in numeric order: gpiochip2 comes before gpiochip10,
    // which sorting by name would reverse.
    std::map<unsigned long, std::filesystem::path> chips;
    std::vector<std::string> names;
    // A directory that cannot be listed leaves the map empty and ends in the "no GPIO chip at all"
    // error below.
    if (kernel::list(dir.c_str(), names) == 0)
        for (const auto& name : names) {
            unsigned long n;
            if (is_chip_name(name, n)) chips[n] = dir / name;
        }
    std::string seen;
    for (const auto& [n, path] : chips) {
        auto answer = read_chip_label(path);
        if (answer.label && is_header_label(*answer.label)) return {path, *answer.label};
        // Collects each refused chip with its label or its trouble, used only if no chip matches.
        seen += (seen.empty() ? "" : ", ") + path.filename().string() + " (" +
                (answer.label ? "labelled " + *answer.label : answer.trouble) + ")";
    }
    throw GpioError("no GPIO chip for the header pins: no " + (dir / "gpiochip*").string() + " is labelled " +
                    wanted_labels() + (seen.empty() ? "; there is no GPIO chip at all" : "; found " + seen));
}

namespace {

// Owns the chip descriptor, one descriptor per pin used, the PWMs and the reader thread. Public
// methods take the mutex; the private helpers that touch the line table expect it to be held
// already.
class ChipBackend final : public Backend {
public:
    ChipBackend(ChipInfo chip, Dispatcher& events) : chip_(std::move(chip)), events_(events) {
        chip_fd_ = kernel::open(chip_.path.c_str(), O_RDWR | O_CLOEXEC);
        if (chip_fd_ < 0) throw GpioError("cannot open the GPIO chip " + where() + ": " + reason());
    }

    // The layer keeps its backend for the process; a backend of its own (a test's) ends here.
    ~ChipBackend() override {
        // The order matters: the PWMs go first because their callbacks write to line descriptors,
        // and the reader is joined before the descriptors it polls are closed.
        pwms_.clear();
        if (reader_.joinable()) {
            // Set before the wake-up, so the reader sees it when its poll returns.
            quit_ = true;
            wake_reader();
            reader_.join();
        }
        for (const auto& [pin, line] : lines_) kernel::close(line.fd);
        if (wake_fd_ >= 0) kernel::close(wake_fd_);
        kernel::close(chip_fd_);
    }
    ChipBackend(const ChipBackend&) = delete;
    ChipBackend& operator=(const ChipBackend&) = delete;

    void setup_output(int pin, bool start_low) override {
        std::lock_guard lock(mutex_);
        // A new line is requested as an output at its level at once, never as an input first.
        std::optional<int> driven;
        auto it = lines_.find(pin);
        // The level is read before the line is reconfigured. An output driving HIGH, set up again
        // without start_low, gives driven = HIGH and stays HIGH; an input or a new pin leaves
        // driven empty and starts LOW.
        if (!start_low && it != lines_.end() && (it->second.flags & GPIO_V2_LINE_FLAG_OUTPUT)) driven = get(pin);
        configure(pin, GPIO_V2_LINE_FLAG_OUTPUT, level_at_output_setup(start_low, driven), "set up as an output");
    }

    void setup_input(int pin, Pull pull) override {
        std::lock_guard lock(mutex_);
        std::uint64_t flags = GPIO_V2_LINE_FLAG_INPUT;
        flags |= pull == Pull::UP     ? GPIO_V2_LINE_FLAG_BIAS_PULL_UP
                 : pull == Pull::DOWN ? GPIO_V2_LINE_FLAG_BIAS_PULL_DOWN
                                      : GPIO_V2_LINE_FLAG_BIAS_DISABLED;
        auto it = lines_.find(pin);
        // A watched pin that is set up again keeps its edge detection; otherwise the new flags
        // would silently end the watch.
        if (it != lines_.end()) flags |= it->second.flags & EDGE_FLAGS;
        configure(pin, flags, std::nullopt, "set up as an input");
    }

    void write(int pin, int level, bool) override {
        std::lock_guard lock(mutex_);
        set(pin, level);
    }

    int read(int pin) override {
        std::lock_guard lock(mutex_);
        return get(pin);
    }

    // The debounce time is not used here, since Dispatcher::report() applies it. Direction and
    // bias bits are kept and only the edge bits are replaced.
    void watch(int pin, Edge edge, int) override {
        std::lock_guard lock(mutex_);
        configure(pin, (lines_.at(pin).flags & ~EDGE_FLAGS) | edge_flags(edge), std::nullopt, "watched for edges");
        start_reader();
        // A reader already blocked in poll holds the old list of lines and would not notice this
        // one until something else woke it.
        wake_reader();
    }

    void unwatch(int pin) override {
        std::lock_guard lock(mutex_);
        auto it = lines_.find(pin);
        if (it == lines_.end() || !(it->second.flags & EDGE_FLAGS)) return;
        // The kernel stops detecting; the reader leaves the line out of its next poll.
        configure(pin, it->second.flags & ~EDGE_FLAGS, std::nullopt, "released from edge watching");
        // Edges the kernel holds already would reach a new watch of the pin made at once.
        drain(it->second.fd);
        wake_reader();
    }

    void create_pwm(int pin, double hz) override {
        std::lock_guard lock(mutex_);
        int fd = lines_.at(pin).fd;
        // The callback captures the descriptor and writes through set_fd(), so it needs neither
        // the mutex nor the line table. The descriptor stays valid because a pin's request is kept
        // until the destructor. A PWM the pin already had is replaced.
        pwms_[pin] = std::make_unique<SoftPwm>(hz, [this, pin, fd](int level) { set_fd(pin, fd, level); });
    }
    void start_pwm(int pin, double duty) override {
        std::lock_guard lock(mutex_);
        pwms_.at(pin)->start(duty);
    }
    void change_pwm_frequency(int pin, double hz) override {
        std::lock_guard lock(mutex_);
        pwms_.at(pin)->change_frequency(hz);
    }

    // The mutex is held only around the configuration changes, so other pins stay usable during
    // the pulse and the capture. The result may hold fewer than count edges, if the timeout passes
    // or a poll or read fails.
    std::vector<TimedEdge> pulse_and_capture(int pin, std::chrono::microseconds low, std::size_t count,
                                             std::chrono::microseconds timeout, Edge edges) override {
        constexpr std::uint64_t LISTEN = GPIO_V2_LINE_FLAG_INPUT | GPIO_V2_LINE_FLAG_BIAS_PULL_UP;
        int fd;
        {
            std::lock_guard lock(mutex_);
            // Storing plain output flags also removes any edge bits, so a pin that was watched
            // drops out of the reader's list.
            configure(pin, GPIO_V2_LINE_FLAG_OUTPUT, LOW, "driven low for a start pulse");
            fd = lines_.at(pin).fd;
        }
        std::this_thread::sleep_for(low);
        {
            // Edges are switched on at the kernel only: the stored flags leave the line out of
            // the event reader's poll, so the answer comes to us alone.
            std::lock_guard lock(mutex_);
            gpio_v2_line_config config = config_for(LISTEN | edge_flags(edges), std::nullopt);
            if (kernel::ioctl(fd, GPIO_V2_LINE_SET_CONFIG_IOCTL, &config) < 0) fail(pin, "released to listen");
            lines_.at(pin).flags = LISTEN;
        }
        // The timeout runs from the release of the line, not from the start of the pulse.
        const std::int64_t deadline = monotonic_ns() + std::chrono::nanoseconds(timeout).count();
        std::vector<TimedEdge> seen;
        gpio_v2_line_event events[READ_BATCH];
        while (seen.size() < count) {
            std::int64_t left = deadline - monotonic_ns();
            if (left <= 0) break;
            pollfd p{fd, POLLIN, 0};
            // Rounded up to whole milliseconds: 250,000 ns left becomes 1 ms, where truncation
            // would give 0 and make the loop spin until the deadline.
            int ready = kernel::poll(&p, 1, static_cast<int>((left + 999'999) / 1'000'000));
            // An interrupted poll goes round again with the remaining time worked out afresh, so
            // signals do not extend the deadline.
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            ssize_t got = kernel::read(fd, events, sizeof events);
            if (got < 0) break;
            // Stops at count even inside a batch: with count 70, a first read of 64 leaves room
            // for 6, and the rest of the second batch is dropped.
            for (std::size_t k = 0; k < static_cast<std::size_t>(got) / sizeof events[0] && seen.size() < count; ++k)
                seen.push_back({events[k].id == GPIO_V2_LINE_EVENT_RISING_EDGE,
                                static_cast<std::int64_t>(events[k].timestamp_ns)});
        }
        std::lock_guard lock(mutex_);
        // Edge detection is switched off before the drain, so no new edges arrive behind it. The
        // pin stays an input with its pull-up.
        gpio_v2_line_config config = config_for(LISTEN, std::nullopt);
        if (kernel::ioctl(fd, GPIO_V2_LINE_SET_CONFIG_IOCTL, &config) < 0) fail(pin, "set up as an input");
        // Edges past the count would otherwise wait in the line's buffer for the next exchange.
        drain(fd);
        return seen;
    }

private:
    // Within a line's stored flags, these bits are also the record that the reader should poll it.
    static constexpr std::uint64_t EDGE_FLAGS = GPIO_V2_LINE_FLAG_EDGE_RISING | GPIO_V2_LINE_FLAG_EDGE_FALLING;

    // Reads away the edge events the kernel holds for a line.
    static void drain(int fd) {
        gpio_v2_line_event events[READ_BATCH];
        // The poll with zero timeout comes before each read, so an empty buffer ends the loop
        // instead of blocking in read.
        for (pollfd p{fd, POLLIN, 0}; kernel::poll(&p, 1, 0) > 0 && kernel::read(fd, events, sizeof events) > 0;) {
        }
    }

    // BOTH passes both tests and sets both bits; RISING and FALLING each fail one.
    static std::uint64_t edge_flags(Edge edge) {
        return (edge != Edge::FALLING ? GPIO_V2_LINE_FLAG_EDGE_RISING : 0) |
               (edge != Edge::RISING ? GPIO_V2_LINE_FLAG_EDGE_FALLING : 0);
    }

    struct Line {
        int fd;
        std::uint64_t flags;
    };

    std::string where() const { return chip_.path.string() + " (" + chip_.label + ")"; }

    [[noreturn]] void fail(int pin, const std::string& what) const {
        throw GpioError("GPIO pin " + std::to_string(pin) + " cannot be " + what + " on " + where() + ": " + reason());
    }

    // Without a level no output value is sent. The mask counts lines within the request, not pins,
    // so bit 0 is right for every pin.
    static gpio_v2_line_config config_for(std::uint64_t flags, std::optional<int> level) {
        gpio_v2_line_config config{};
        config.flags = flags;
        if (level) {
            config.num_attrs = 1;
            config.attrs[0].attr.id = GPIO_V2_LINE_ATTR_ID_OUTPUT_VALUES;
            config.attrs[0].attr.values = static_cast<std::uint64_t>(*level);
            config.attrs[0].mask = 1;
        }
        return config;
    }

    // One request per pin, kept for the process; later set-ups reconfigure it.
    void request(int pin, std::uint64_t flags, std::optional<int> level, const std::string& what) {
        gpio_v2_line_request req{};
        // The BCM number is used directly as the line's offset on the chip, which is why an
        // event's offset can later be reported as the pin.
        req.offsets[0] = static_cast<__u32>(pin);
        req.num_lines = 1;
        std::snprintf(req.consumer, sizeof req.consumer, "tavlo");
        req.config = config_for(flags, level);
        req.event_buffer_size = EVENT_BUFFER;
        if (kernel::ioctl(chip_fd_, GPIO_V2_GET_LINE_IOCTL, &req) < 0) fail(pin, what);
        lines_[pin] = Line{req.fd, flags};
    }

    // Flags are stored only after the kernel has accepted them, so a failed change leaves the
    // record as it was.
    void configure(int pin, std::uint64_t flags, std::optional<int> level, const std::string& what) {
        auto it = lines_.find(pin);
        if (it == lines_.end()) return request(pin, flags, level, what);
        gpio_v2_line_config config = config_for(flags, level);
        if (kernel::ioctl(it->second.fd, GPIO_V2_LINE_SET_CONFIG_IOCTL, &config) < 0) fail(pin, what);
        it->second.flags = flags;
    }

    int get(int pin) const {
        gpio_v2_line_values values{};
        // Each request holds a single line, so pin 17 is also found in bit 0.
        values.mask = 1;
        if (kernel::ioctl(lines_.at(pin).fd, GPIO_V2_LINE_GET_VALUES_IOCTL, &values) < 0) fail(pin, "read");
        return (values.bits & 1) ? HIGH : LOW;
    }

    void set(int pin, int level) const { set_fd(pin, lines_.at(pin).fd, level); }

    void set_fd(int pin, int fd, int level) const {
        gpio_v2_line_values values{};
        values.mask = 1;
        values.bits = static_cast<std::uint64_t>(level);
        if (kernel::ioctl(fd, GPIO_V2_LINE_SET_VALUES_IOCTL, &values) < 0) fail(pin, "written");
    }

    void start_reader() {
        // Only the first watch starts the thread; later ones find it running.
        if (reader_.joinable()) return;
        wake_fd_ = kernel::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake_fd_ < 0) throw GpioError("cannot make the GPIO event reader's wake-up: " + reason());
        reader_ = std::thread([this] { read_events(); });
    }

    // The reader polls again, with the lines watched now.
    void wake_reader() const {
        // The eventfd adds up its writes, so several wake-ups before the reader gets there become
        // one.
        std::uint64_t one = 1;
        if (kernel::write(wake_fd_, &one, sizeof one) < 0) {
        }
    }

    // Waits on every watched line and hands each edge, with its kernel timestamp, to the dispatcher.
    void read_events() {
        std::vector<pollfd> fds;
        std::vector<int> pins;
        gpio_v2_line_event events[READ_BATCH];
        for (;;) {
            // Slot 0 is the wake-up descriptor, and pins gets a filler of -1 so that both vectors
            // share an index.
            fds.assign(1, pollfd{wake_fd_, POLLIN, 0});
            pins.assign(1, -1);
            {
                // Held only while the list is built; the endless poll below runs without it, or no
                // other method could proceed. A wake-up sent in between is not lost, as the
                // eventfd stays readable until read.
                std::lock_guard lock(mutex_);
                for (const auto& [pin, line] : lines_)
                    if (line.flags & EDGE_FLAGS) {
                        fds.push_back(pollfd{line.fd, POLLIN, 0});
                        pins.push_back(pin);
                    }
            }
            if (kernel::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                print_error_line("GPIO event reader stopped: " + reason());
                return;
            }
            if (quit_) return;
            if (fds[0].revents & POLLIN) {
                // Reading resets the counter; left unread, it would make each later poll return at
                // once.
                std::uint64_t n;
                if (kernel::read(wake_fd_, &n, sizeof n) < 0) {
                }
            }
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                // Read and reported under the lock, and only while the line is still watched:
                // once unwatch() has drained the line, none of its old edges comes later. Polled
                // again first, since unwatch() may have taken what the poll saw.
                std::lock_guard lock(mutex_);
                auto line = lines_.find(pins[i]);
                if (line == lines_.end() || !(line->second.flags & EDGE_FLAGS)) continue;
                pollfd again{fds[i].fd, POLLIN, 0};
                if (kernel::poll(&again, 1, 0) <= 0) continue;
                // Events beyond one batch stay with the kernel, and the next poll returns at once
                // for them.
                ssize_t got = kernel::read(fds[i].fd, events, sizeof events);
                if (got < 0) continue;
                // report() only filters and queues, so no callback runs while this mutex is held.
                for (std::size_t k = 0; k < static_cast<std::size_t>(got) / sizeof events[0]; ++k)
                    events_.report(static_cast<int>(events[k].offset),
                                   events[k].id == GPIO_V2_LINE_EVENT_RISING_EDGE,
                                   static_cast<std::int64_t>(events[k].timestamp_ns));
            }
        }
    }

    ChipInfo chip_;
    // Must outlive the backend, whose reader reports to it until joined.
    Dispatcher& events_;
    int chip_fd_ = -1;
    // Stays -1 until the first watch creates the eventfd.
    int wake_fd_ = -1;
    mutable std::mutex mutex_;
    std::map<int, Line> lines_;
    std::map<int, std::unique_ptr<SoftPwm>> pwms_;
    std::thread reader_;
    // Atomic because the reader checks it without the mutex.
    std::atomic<bool> quit_{false};
};

}  // namespace

// The search comes first, so a missing header chip throws before a backend exists.
std::unique_ptr<Backend> open_chip_backend(Dispatcher& events, const std::filesystem::path& dir) {
    return std::make_unique<ChipBackend>(find_header_chip(dir), events);
}

}  // namespace tavlo::gpio::detail
