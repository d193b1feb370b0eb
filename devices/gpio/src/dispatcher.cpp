#include "dispatcher.h"

#include "tavlo/errors.h"
#include "tavlo/print.h"
#include "tavlo/tk/session.h"

#include <chrono>

#include <string>
#include <vector>

namespace tavlo::gpio::detail {

namespace {

// For a single direction the two truths must agree: FALLING with rising false compares false with
// false and is wanted.
bool wanted(Edge edge, bool rising) {
    return edge == Edge::BOTH || (edge == Edge::RISING) == rising;
}

void print_failure(int pin, const std::string& what) {
    print_error_line("GPIO edge callback for pin " + std::to_string(pin) + " failed: " + what);
}

}  // namespace

Dispatcher::~Dispatcher() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the event thread cannot miss it between testing its condition and
        // going to sleep.
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t Dispatcher::watch(int pin, Edge edge, EdgeCallback callback, int debounce_ms) {
    std::lock_guard lock(mutex_);
    if (watches_.count(pin))
        throw GpioError("GPIO pin " + std::to_string(pin) + " already has edge watching; one callback per pin");
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { run(); });
        thread_id_ = thread_.get_id();
    }
    const std::uint64_t id = ++last_id_;
    watches_[pin] = Watch{id, edge, std::make_shared<const EdgeCallback>(std::move(callback)),
                          std::int64_t{debounce_ms} * 1'000'000, std::nullopt};
    return id;
}

bool Dispatcher::watched(int pin) const {
    std::lock_guard lock(mutex_);
    return watches_.count(pin) != 0;
}

bool Dispatcher::unwatch(int pin, std::uint64_t id) {
    // The callbacks are let go of after the lock: what they hold may call back into the layer.
    std::vector<std::shared_ptr<const EdgeCallback>> gone;
    std::lock_guard lock(mutex_);
    auto it = watches_.find(pin);
    if (it == watches_.end() || it->second.id != id) return false;
    gone.push_back(std::move(it->second.callback));
    watches_.erase(it);
    for (auto q = queue_.begin(); q != queue_.end();) {
        if (q->id != id) {
            ++q;
            continue;
        }
        gone.push_back(std::move(q->callback));
        q = queue_.erase(q);
    }
    if (queue_.empty() && !busy_) idle_.notify_all();
    return true;
}

void Dispatcher::wait_for(std::uint64_t id) const {
    std::unique_lock lock(mutex_);
    const auto me = std::this_thread::get_id();
    if (me == thread_id_) return;
    // The callback may be waiting for this very thread (a Tk call carried to it, the drop
    // made on the Tk thread): that call is cancelled so the callback can end, and when this
    // thread is running it now (the drop made inside it), the drop is the callback's own.
    // Looked at again while the wait lasts, since the callback may get there after it began.
    while (!idle_.wait_for(lock, std::chrono::milliseconds(5), [&] { return running_ != id; }))
        if (tk::Session::release_waiter(thread_id_, me)) return;
}

void Dispatcher::report(int pin, bool rising, std::int64_t at_ns) {
    {
        std::lock_guard lock(mutex_);
        auto it = watches_.find(pin);
        if (it == watches_.end()) return;
        Watch& w = it->second;
        if (!wanted(w.edge, rising)) return;
        if (w.last_reported && at_ns - *w.last_reported < w.debounce_ns) return;
        w.last_reported = at_ns;
        queue_.push_back(Pending{pin, w.id, w.callback});
    }
    wake_.notify_one();
}

void Dispatcher::wait_idle() const {
    std::unique_lock lock(mutex_);
    if (thread_.joinable() && std::this_thread::get_id() == thread_id_)
        throw GpioError("waiting for the GPIO event thread from one of its own callbacks would never end");
    // A callback may be waiting for this very thread (a Tk call carried to it): looked at
    // again while the wait lasts, since the callback may get there after the wait began.
    while (!idle_.wait_for(lock, std::chrono::milliseconds(5), [this] { return queue_.empty() && !busy_; }))
        if (busy_ && tk::Session::is_waiting_for(thread_id_, std::this_thread::get_id()))
            throw GpioError("waiting for the GPIO event thread here would never end: its callback waits for this thread");
}

void Dispatcher::clear() {
    wait_idle();
    std::lock_guard lock(mutex_);
    watches_.clear();
}

void Dispatcher::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (quit_) return;
        Pending next = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        running_ = next.id;
        lock.unlock();
        try {
            (*next.callback)(next.pin);
        } catch (const std::exception& e) {
            print_failure(next.pin, e.what());
        } catch (...) {
            print_failure(next.pin, "an exception that is not a std::exception");
        }
        // Let go of before a drop waiting for this call returns: whatever the callback holds
        // may be freed then.
        next.callback.reset();
        lock.lock();
        busy_ = false;
        running_ = 0;
        idle_.notify_all();  // a drop waits for the call's end, wait_idle() for the queue's
    }
}

}  // namespace tavlo::gpio::detail
