// The event thread: edges reported by a backend are filtered by kind and debounce here and
// their callbacks run one at a time, with no lock held.
#pragma once

#include "tavlo/gpio.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tavlo::gpio::detail {

class Dispatcher {
public:
    Dispatcher() = default;
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // GpioError when the pin is watched already. The watch's number, never used again.
    std::uint64_t watch(int pin, Edge edge, EdgeCallback callback, int debounce_ms);
    bool watched(int pin) const;
    // Takes the watch out if it is still the pin's, with its edges queued and not yet run;
    // true when it was. Its callback may still be running: see wait_for().
    bool unwatch(int pin, std::uint64_t id);
    // Returns once the watch's callback is not running, at once on the event thread (the
    // caller is then a callback itself, and may be this one).
    void wait_for(std::uint64_t id) const;
    // A level change of a pin at a monotonic time; any thread.
    void report(int pin, bool rising, std::int64_t at_ns);
    void wait_idle() const;
    // Runs what is queued, then forgets every watch.
    void clear();

private:
    struct Watch {
        std::uint64_t id;
        Edge edge;
        std::shared_ptr<const EdgeCallback> callback;
        std::int64_t debounce_ns;
        std::optional<std::int64_t> last_reported;
    };
    struct Pending {
        int pin;
        std::uint64_t id;
        std::shared_ptr<const EdgeCallback> callback;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    mutable std::condition_variable idle_;
    std::map<int, Watch> watches_;
    std::deque<Pending> queue_;
    bool busy_ = false;
    std::uint64_t running_ = 0;  // the watch whose callback runs, 0 for none
    std::uint64_t last_id_ = 0;
    bool quit_ = false;
    std::thread thread_;
    std::thread::id thread_id_;
};

}  // namespace tavlo::gpio::detail
