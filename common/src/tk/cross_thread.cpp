// The cross-thread table: calls carried from other threads to the session's thread and
// waited for, and whether the event loop runs to carry them.
#include "tavlo/tk/session.h"

#include "session_internal.h"
#include "tavlo/errors.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace tavlo::tk {

struct Session::Pending {
    const Session* session;
    std::thread::id caller, target;
    std::function<void()> fn;
    std::condition_variable cv;
    bool started = false, done = false, cancelled = false;
    const char* why = nullptr;  // why it was cancelled
    std::exception_ptr error;
};

namespace {
// Waiting calls live here, not in their session: a caller woken because its session
// ended must not touch the session again. The queued event carries only the call's key,
// so an event Tcl drops unrun owns nothing.
std::mutex calls_mutex;
// Never destroyed: a timer's worker may still be leaving run_on_tk_thread while the
// process exits and runs the static destructors.
std::map<std::uint64_t, std::shared_ptr<Session::Pending>>& calls() {
    static auto& m = *new std::map<std::uint64_t, std::shared_ptr<Session::Pending>>;
    return m;
}
std::uint64_t last_call = 0;

int call_event_proc(Tcl_Event* ev, int flags) {
    if (!detail::runs_now(flags)) return 0;
    std::shared_ptr<Session::Pending> p;
    {
        std::lock_guard lock(calls_mutex);
        auto it = calls().find(reinterpret_cast<detail::KeyedEvent*>(ev)->key);
        if (it == calls().end() || it->second->cancelled) return 1;
        p = it->second;
        p->started = true;
    }
    try {
        p->fn();
    } catch (...) {
        p->error = std::current_exception();
    }
    {
        std::lock_guard lock(calls_mutex);
        p->done = true;
    }
    p->cv.notify_all();
    return 1;
}
}  // namespace

bool Session::on_tk_thread() const { return Tcl_GetCurrentThread() == thread_; }

void Session::run_on_tk_thread(std::function<void()> fn) {
    if (on_tk_thread()) {
        check_call();
        fn();
        return;
    }
    auto p = std::make_shared<Pending>();
    p->session = this;
    p->caller = std::this_thread::get_id();
    p->target = owner_;
    p->fn = std::move(fn);
    std::uint64_t key = 0;
    const Tcl_ThreadId thread = thread_;
    {
        std::lock_guard lock(calls_mutex);
        if (closed_) throw ToolkitError(detail::session_ended);
        if (!loop_running_)
            throw ToolkitError("no Tk event loop is running to carry this call to the Tk thread");
        key = ++last_call;
        calls().emplace(key, p);
    }
    detail::queue_event(thread, call_event_proc, key);

    // From here on the session may be gone: only the call itself is touched.
    std::unique_lock lock(calls_mutex);
    p->cv.wait(lock, [&] { return p->done || p->cancelled; });
    calls().erase(key);
    const char* why = p->cancelled ? p->why : nullptr;
    // Taken out here so the error is released on this thread, whichever thread lets go of
    // the call last.
    std::exception_ptr error = std::move(p->error);
    lock.unlock();
    if (why) throw ToolkitError(why);
    if (error) std::rethrow_exception(error);
}

bool Session::is_waiting_for(std::thread::id waiter, std::thread::id target) {
    std::lock_guard lock(calls_mutex);
    for (const auto& [key, p] : calls())
        if (p->caller == waiter && p->target == target && !p->done && !p->cancelled) return true;
    return false;
}

bool Session::release_waiter(std::thread::id waiter, std::thread::id target) {
    std::lock_guard lock(calls_mutex);
    bool running = false;
    for (auto& [key, p] : calls()) {
        if (p->caller != waiter || p->target != target || p->done || p->cancelled) continue;
        if (p->started) {
            running = true;
            continue;
        }
        p->cancelled = true;
        p->why = "the Tk thread is waiting for this callback to end (it is dropping what the callback "
                 "belongs to); the call was not made";
        p->cv.notify_all();
    }
    return running;
}

void Session::cancel_pending() {
    std::lock_guard lock(calls_mutex);
    for (auto& [key, p] : calls()) {
        if (p->session != this || p->started) continue;
        p->cancelled = true;
        p->why = "the Tk event loop stopped before the call could run";
        p->cv.notify_all();
    }
}

// ---------------------------------------------------------------- posted releases

// Queue an event, then alert: an alert alone does not wake every notifier.
void detail::queue_event(Tcl_ThreadId thread, Tcl_EventProc* proc, std::uint64_t key) {
    auto* ev = static_cast<KeyedEvent*>(static_cast<void*>(ckalloc(sizeof(KeyedEvent))));
    ev->header.proc = proc;
    ev->header.nextPtr = nullptr;
    ev->key = key;
    Tcl_ThreadQueueEvent(thread, &ev->header, TCL_QUEUE_TAIL);
    Tcl_ThreadAlert(thread);
}

namespace {
// Posted work waits here, beside a weak handle on its session and the record of the thread
// it is for: the event carries only a key, and work whose session is gone or closed is
// dropped unrun, on that thread.
struct Posted {
    std::weak_ptr<Session> session;
    std::shared_ptr<detail::TkThread> thread;
    std::function<void()> fn;
};
std::mutex posted_mutex;
std::map<std::uint64_t, Posted>& posted() {
    static auto& m = *new std::map<std::uint64_t, Posted>;  // never destroyed, as calls()
    return m;
}
std::uint64_t last_posted = 0;

// Work for a thread that has ended: no thread may free what it holds, so it stays unrun.
void keep_for_good(std::function<void()> fn) {
    static auto* kept = new std::vector<std::function<void()>>;
    kept->push_back(std::move(fn));
}

int posted_event_proc(Tcl_Event* ev, int flags) {
    if (!detail::runs_now(flags)) return 0;
    Posted p;
    {
        std::lock_guard lock(posted_mutex);
        auto it = posted().find(reinterpret_cast<detail::KeyedEvent*>(ev)->key);
        if (it == posted().end()) return 1;
        p = std::move(it->second);
        posted().erase(it);
    }
    const auto session = p.session.lock();
    if (!session || session->closed()) return 1;
    try {
        p.fn();
    } catch (const Error&) {
    }
    return 1;
}
}  // namespace

void Session::post(std::function<void()> fn) {
    const bool here = on_tk_thread();
    if (here && !closed_) {
        try {
            fn();
        } catch (const Error&) {
        }
        return;
    }
    // Also when the session has ended: what fn holds (a Tcl object, say) is let go of on
    // the session's thread, by its event loop or at its end.
    std::uint64_t key = 0;
    {
        std::lock_guard lock(posted_mutex);
        if (tk_thread_->ended) {
            // A later thread given the ended one's id is here too, and it is not the one.
            keep_for_good(std::move(fn));
            return;
        }
        if (here) return;  // the session has ended: fn goes unrun, on its own thread
        key = ++last_posted;
        posted().emplace(key, Posted{weak_from_this(), tk_thread_, std::move(fn)});
    }
    detail::queue_event(thread_, posted_event_proc, key);
}

void detail::end_posted(const std::shared_ptr<TkThread>& thread) {
    std::vector<Posted> mine;
    {
        std::lock_guard lock(posted_mutex);
        thread->ended = true;
        for (auto it = posted().begin(); it != posted().end();) {
            if (it->second.thread != thread) {
                ++it;
                continue;
            }
            mine.push_back(std::move(it->second));
            it = posted().erase(it);
        }
    }
    // Unrun: the thread's sessions have all ended.
}

void Session::set_loop_running(bool running) {
    std::lock_guard lock(calls_mutex);
    loop_running_ = running;
}

}  // namespace tavlo::tk
