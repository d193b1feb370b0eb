#include "tavlo/AppTimer.h"

#include "tavlo/print.h"
#include "tavlo/tk/session.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavlo {

struct AppTimer::State {
    std::shared_ptr<Worker> timer;
    double interval_sec = 0;
    bool is_enabled = false;
    std::atomic<bool> is_stop{true};
    bool is_first = true;
    std::atomic<bool> is_on_loop{false};
    std::function<void()> callback;
    // stop() wakes a wait of either mode through these.
    std::mutex mutex;
    std::condition_variable stopped;
    // Set by the destructor: no call is made any more, a pending one-shot call included.
    std::atomic<bool> dropped{false};
    // The threads in run(), with the end of each run told through `ended`: the destructor
    // waits for all of them but its own (a callback dropping its timer).
    std::vector<std::thread::id> running;
    std::condition_variable ended;
};

namespace {

constexpr double LOOP_PAUSE_SEC = 0.2;
// Beyond this a wait only ends by stop(); it also keeps the clock arithmetic in range.
constexpr double LONGEST_WAIT_SEC = 1e9;

// Worker threads, joined when the process exits, as the main thread waits for non-daemon threads.
class Workers {
public:
    static Workers& get() {
        static Workers workers;
        return workers;
    }

    void add(std::shared_ptr<AppTimer::Worker> worker, std::thread thread) {
        std::vector<std::thread> ended;
        {
            std::lock_guard lock(mutex_);
            for (auto it = running_.begin(); it != running_.end();) {
                if (it->first->is_alive()) {
                    ++it;
                } else {
                    ended.push_back(std::move(it->second));
                    it = running_.erase(it);
                }
            }
            running_.emplace_back(std::move(worker), std::move(thread));
        }
        for (auto& t : ended) t.join();
    }

    ~Workers() {
        for (;;) {
            std::vector<std::pair<std::shared_ptr<AppTimer::Worker>, std::thread>> all;
            {
                std::lock_guard lock(mutex_);
                all.swap(running_);
            }
            if (all.empty()) return;
            for (auto& w : all) w.second.join();
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::shared_ptr<AppTimer::Worker>, std::thread>> running_;
};

}  // namespace

AppTimer::AppTimer(double interval_ms, bool is_on_loop, std::function<void()> callback)
    : state_(std::make_shared<State>()),
      timer(state_->timer),
      interval_sec(state_->interval_sec),
      is_enabled(state_->is_enabled),
      is_stop(state_->is_stop),
      is_first(state_->is_first),
      is_on_loop(state_->is_on_loop),
      callback(state_->callback) {
    timer = nullptr;
    interval_sec = interval_ms / 1000.0;
    is_enabled = false;
    is_stop = true;
    is_first = true;
    this->is_on_loop = is_on_loop;
    this->callback = std::move(callback);
}

AppTimer::~AppTimer() {
    std::function<void()> gone;
    {
        std::unique_lock lock(state_->mutex);
        state_->dropped = true;
        is_stop = true;
        state_->stopped.notify_all();
        // A call in progress may be waiting for this very thread (a Tk call carried to it,
        // the drop made on the Tk thread): that call is cancelled so the callback can end,
        // and a worker whose carried call this thread is running now is not waited for (the
        // drop is its callback's own).
        std::vector<std::thread::id> ours{std::this_thread::get_id()};
        auto only_ours = [&] {
            return std::all_of(state_->running.begin(), state_->running.end(),
                               [&](auto t) { return std::find(ours.begin(), ours.end(), t) != ours.end(); });
        };
        while (!state_->ended.wait_for(lock, std::chrono::milliseconds(5), only_ours))
            for (auto t : state_->running)
                if (std::find(ours.begin(), ours.end(), t) == ours.end() && tk::Session::release_waiter(t, ours[0]))
                    ours.push_back(t);
        // Let go of here, after the lock, so what it holds goes before the drop returns; a
        // call of it running on this thread keeps it, and its worker lets it go.
        if (state_->running.empty()) gone = std::move(state_->callback);
    }
}

void AppTimer::run() {
    // Held for the run: a callback may drop the timer it is called from.
    const std::shared_ptr<State> keep = state_;
    run(*keep);
}

namespace {

using Clock = std::chrono::steady_clock;

// `seconds` after `from`, or nullopt for a wait that only stop() ends.
std::optional<Clock::time_point> after(Clock::time_point from, double seconds) {
    if (seconds > LONGEST_WAIT_SEC) return std::nullopt;
    return from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

void AppTimer::wait_until(State& s, std::optional<std::chrono::steady_clock::time_point> deadline) {
    std::unique_lock lock(s.mutex);
    auto stopped = [&] { return s.is_stop.load(); };
    if (deadline) s.stopped.wait_until(lock, *deadline, stopped);
    else s.stopped.wait(lock, stopped);
}

void AppTimer::run(State& s) {
    struct Running {
        State& s;
        explicit Running(State& state) : s(state) {
            std::lock_guard lock(s.mutex);
            s.running.push_back(std::this_thread::get_id());
        }
        ~Running() {
            {
                std::lock_guard lock(s.mutex);
                s.running.erase(std::find(s.running.begin(), s.running.end(), std::this_thread::get_id()));
            }
            s.ended.notify_all();
        }
    } running{s};
    if (s.is_on_loop) {
        // Calls on deadlines interval_sec apart, so they do not drift by the callback's own time;
        // one that overran its slot is followed at once. Without a positive interval, a pause.
        std::optional<Clock::time_point> next = Clock::now();
        for (;;) {
            if (s.is_stop) {
                print_line("");
                return;
            }
            s.callback();
            const Clock::time_point now = Clock::now();
            if (s.interval_sec > 0) {
                next = next ? after(*next, s.interval_sec) : std::nullopt;
                if (next && *next < now) next = now;
            } else {
                next = after(now, LOOP_PAUSE_SEC);
            }
            wait_until(s, next);
        }
    }
    // Until the interval has passed on the monotonic clock, or stop() is called, without spinning.
    if (s.interval_sec > 0) wait_until(s, after(Clock::now(), s.interval_sec));
    if (!s.dropped) s.callback();
}

void AppTimer::start() {
    if (timer && timer->is_alive()) {
        print_line("You can't start a thread that is already running");
        return;
    }
    if (!is_enabled) return;
    is_stop = false;
    auto worker = std::make_shared<Worker>();
    // Stored before the thread exists: a callback that calls start() must find its own worker.
    timer = worker;
    std::thread thread;
    try {
        // The worker holds the state, so the timer outlives the application's handle while it runs.
        thread = std::thread([self = state_, worker] {
            try {
                run(*self);
            } catch (const std::exception& e) {
                print_error_line(std::string("AppTimer callback failed: ") + e.what());
            } catch (...) {
                print_error_line("AppTimer callback failed with an exception that is not a std::exception");
            }
            worker->alive_ = false;
        });
    } catch (...) {
        worker->alive_ = false;  // never started, so not running: a later start() tries again
        throw;
    }
    Workers::get().add(std::move(worker), std::move(thread));
}

void AppTimer::stop() {
    {
        std::lock_guard lock(state_->mutex);
        is_stop = true;
    }
    state_->stopped.notify_all();
}

}  // namespace tavlo
