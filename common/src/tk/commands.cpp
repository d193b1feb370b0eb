// C++ callables as Tcl commands, behind an exception barrier, deleted or disarmed with
// their owner.
#include "tavlo/tk/session.h"

#include "tavlo/errors.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tavlo::tk {

// Tcl's side holds the slot too: the callable can be taken out of it from any thread, and
// a call that finds it empty does nothing. The slot counts the calls running, with their
// threads, so that a release made on another thread returns only once none of them runs:
// whatever the callable reaches may be freed right after.
struct Command::Slot {
    std::mutex mutex;
    std::condition_variable idle;
    std::shared_ptr<Fn> fn;
    std::vector<std::thread::id> running;

    // The callable, recorded as running on this thread until leave(); null once disarmed.
    std::shared_ptr<Fn> enter() {
        std::lock_guard lock(mutex);
        if (fn) running.push_back(std::this_thread::get_id());
        return fn;
    }
    void leave() {
        {
            std::lock_guard lock(mutex);
            running.erase(std::find(running.begin(), running.end(), std::this_thread::get_id()));
        }
        idle.notify_all();
    }
    // No call starts after this. One running on another thread is waited for; one running
    // on this thread is the caller's own (a callable dropping its command) and keeps the
    // callable until it returns.
    void disarm() {
        std::shared_ptr<Fn> gone;
        std::unique_lock lock(mutex);
        gone.swap(fn);
        const auto me = std::this_thread::get_id();
        idle.wait(lock, [&] { return std::all_of(running.begin(), running.end(), [&](auto t) { return t == me; }); });
    }
};

namespace {

int command_proc(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    // Both kept alive even if the callable deletes its own command while running.
    const std::shared_ptr<Command::Slot> slot = *static_cast<std::shared_ptr<Command::Slot>*>(cd);
    const std::shared_ptr<Command::Fn> fn = slot->enter();
    if (!fn) return TCL_OK;  // its owner is gone
    struct Leave {
        Command::Slot& slot;
        ~Leave() { slot.leave(); }
    } leave{*slot};
    try {
        Obj result = (*fn)(Args(objv + 1, static_cast<std::size_t>(objc - 1)));
        Tcl_SetObjResult(interp, result.get());
        return TCL_OK;
    } catch (const std::exception& e) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(e.what(), -1));
    } catch (...) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("unknown C++ exception in a callback", -1));
    }
    return TCL_ERROR;
}

void command_delete(ClientData cd) { delete static_cast<std::shared_ptr<Command::Slot>*>(cd); }

}  // namespace

Command::Command(std::shared_ptr<Session> session, Fn fn) : session_(std::move(session)) {
    session_->with_interp([&](Tcl_Interp* interp) {
        name_ = session_->unique_name("::tavlo::cb");
        slot_ = std::make_shared<Slot>();
        slot_->fn = std::make_shared<Fn>(std::move(fn));
        token_ = Tcl_CreateObjCommand(interp, name_.c_str(), command_proc, new std::shared_ptr<Slot>(slot_),
                                      command_delete);
    });
}

Command::Command(Command&& o) noexcept
    : session_(std::move(o.session_)), slot_(std::move(o.slot_)), token_(o.token_), name_(std::move(o.name_)) {
    o.token_ = nullptr;
}

Command& Command::operator=(Command&& o) noexcept {
    if (this != &o) {
        release();
        session_ = std::move(o.session_);
        slot_ = std::move(o.slot_);
        token_ = o.token_;
        name_ = std::move(o.name_);
        o.token_ = nullptr;
    }
    return *this;
}

Command::~Command() { release(); }

void Command::disarm() {
    if (slot_) slot_->disarm();
}

void Command::release() {
    disarm();
    // A closed session's interpreter takes its commands with it; from another thread the
    // command, disarmed, is deleted by name when the Tk thread gets to it. Deleting runs the
    // command's delete traces, which may end the session: posted, that refusal stays there.
    if (token_ && session_ && !session_->closed()) {
        if (session_->on_tk_thread())
            session_->post([this] {
                session_->with_interp([this](Tcl_Interp* interp) { Tcl_DeleteCommandFromToken(interp, token_); });
            });
        else
            session_->post([s = session_.get(), name = name_] {
                s->with_interp([&](Tcl_Interp* interp) { Tcl_DeleteCommand(interp, name.c_str()); });
            });
    }
    token_ = nullptr;
    slot_.reset();
}

}  // namespace tavlo::tk
