// A software timer that calls a function back on a worker thread of its own: once, after
// interval_ms milliseconds (one-shot mode), or over and over until stop() (loop mode): at
// once, then every interval_ms on the monotonic clock (0.2 s apart for an interval of zero
// or less). A timer does nothing until it is enabled.
//
//     tavlo::AppTimer timer(500, false, [] { std::puts("half a second later"); });
//     timer.set_is_enabled(true);
//     timer.start();
//
// stop() returns at once: in one-shot mode the callback then comes at once (it is brought
// forward, never cancelled); in loop mode the loop ends after the call in progress, without
// waiting for the next one, and prints an empty line. A callback that throws ends that run with its error on stderr;
// a later start() works. The process waits for running workers when it exits.
//
// Dropping the timer stops it for good, on whichever thread: a loop ends after the call in
// progress (printing its empty line), a pending one-shot call never comes, and once the
// destructor returns the callback is neither running nor called again. The drop waits for a
// call in progress, so a callback must never wait for a thread that may drop its timer
// (join it, take a lock it holds while dropping); dropped inside its own callback, the
// timer does not wait, and that call ends as it will. A callback carrying a call with
// run_on_tk_thread to the Tk thread that drops the timer has that call, not yet made,
// refused (a ToolkitError); dropped inside the carried call, the timer does not wait.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavlo {

class AppTimer {
public:
    // A worker as start() made it. The library owns and joins the thread itself.
    class Worker {
    public:
        bool is_alive() const { return alive_; }

    private:
        friend class AppTimer;
        std::atomic<bool> alive_{true};
    };

    AppTimer(double interval_ms, bool is_on_loop, std::function<void()> callback);
    AppTimer(const AppTimer&) = delete;
    AppTimer& operator=(const AppTimer&) = delete;
    ~AppTimer();

    // The worker's body; called directly, it runs on the caller's thread and lets errors through.
    void run();
    bool get_is_loop() const { return is_on_loop; }
    void set_is_loop(bool is_on_loop) { this->is_on_loop = is_on_loop; }
    bool get_is_enabled() const { return is_enabled; }
    void set_is_enabled(bool enabled) { is_enabled = enabled; }
    // Prints "You can't start a thread that is already running" while a worker runs.
    void start();
    void stop();

private:
    struct State;
    static void run(State& s);
    // Until the deadline (none: forever) or until stop(), whichever comes first.
    static void wait_until(State& s, std::optional<std::chrono::steady_clock::time_point> deadline);
    std::shared_ptr<State> state_;  // shared with the running worker

public:
    // The fields live in the shared state; these name them.
    std::shared_ptr<Worker>& timer;  // the latest worker, null before the first start
    double& interval_sec;
    bool& is_enabled;
    std::atomic<bool>& is_stop;
    bool& is_first;
    std::atomic<bool>& is_on_loop;
    std::function<void()>& callback;
};

}  // namespace tavlo
