// The interpreter's life: made with Tk and our handlers, run by the event loop, closed by
// the Screen and deleted on its own thread once no Tcl call runs on it.
#include "tavlo/tk/session.h"

#include "session_internal.h"
#include "tavlo/errors.h"

#include <X11/extensions/Xrender.h>
#include <tk.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace tavlo::tk {

namespace {

// Tk's own background-error handler opens a modal dialog; ours reports and carries on.
int bgerror_proc(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
    std::string message = objc > 1 ? Tcl_GetString(objv[1]) : "";
    if (objc > 2) {
        Tcl_Obj* info = nullptr;
        Tcl_Obj* key = Tcl_NewStringObj("-errorinfo", -1);
        Tcl_IncrRefCount(key);
        if (Tcl_DictObjGet(nullptr, objv[2], key, &info) == TCL_OK && info) message = Tcl_GetString(info);
        Tcl_DecrRefCount(key);
    }
    Session::report_background_error(message);
    return TCL_OK;
}

// Xlib's default handler ends the process on any X error (a size X cannot carry, a
// pixmap it cannot allocate). Ours makes it a background error and the program goes on.
int x_error_proc(ClientData, XErrorEvent* e) {
    char text[128] = "";
    XGetErrorText(e->display, e->error_code, text, sizeof text);
    Session::report_background_error("X error: " + std::string(text) + " (request " +
                                     std::to_string(e->request_code) + "." + std::to_string(e->minor_code) + ")");
    return 0;
}

// Tk unloads a font when its last user lets it go and loads it again for the next. Every
// canvas text item starts with the default font before it is given its own, so without a
// lasting use each label would make Tk load the default font anew. The use is held by the
// root window and given back as it is destroyed, while Tk's fonts still exist.
void release_kept_font(ClientData font, XEvent* event) {
    if (event->type == DestroyNotify) Tk_FreeFont(static_cast<Tk_Font>(font));
}

void keep_default_font(Tcl_Interp* interp) {
    Tk_Window root = Tk_MainWindow(interp);
    Tcl_Obj* name = Tcl_NewStringObj("TkDefaultFont", -1);
    Tcl_IncrRefCount(name);
    Tk_Font font = Tk_AllocFontFromObj(interp, root, name);
    Tcl_DecrRefCount(name);
    if (!font) {
        Tcl_ResetResult(interp);  // only slower without it
        return;
    }
    Tk_CreateEventHandler(root, StructureNotifyMask, release_kept_font, font);
}

// Xft, which Tk draws text with, lets go of its cached fonts through the X Render extension
// as a display closes. Render's own clean-up runs before it when Render was set up on the
// display after Xft (the last set up goes first), and Xft's calls then make Render's record
// of the closing display anew: a later display opened at the same address takes that stale
// record for its own and sends requests X refuses ("BadRequest"). Set up first, Render
// goes last. Tk closes a thread's display as the thread's Tcl data is finalised.
void set_up_render_before_xft(Display* display) {
    int events = 0, errors = 0;
    XRenderQueryExtension(display, &events, &errors);
}

// ---------------------------------------------------------------- deleting the interpreter

thread_local int live_interps = 0;  // made on this thread and not yet deleted

void delete_interp(Tcl_Interp* interp, Tk_ErrorHandler x_errors) {
    Tcl_Preserve(interp);
    Tcl_DeleteInterp(interp);
    Tcl_Release(interp);
    // After the windows: X errors of their teardown still come here. Tk keeps the display open.
    if (x_errors) Tk_DeleteErrorHandler(x_errors);
    --live_interps;
}

// Interpreters whose session closed while a Tcl call ran on them, on this thread. Deleting
// one then makes Tcl panic ("DeleteInterpProc called with active evals").
struct Retired {
    Tcl_Interp* interp;
    Tk_ErrorHandler x_errors;
};
thread_local std::vector<Retired> retired;
thread_local bool sweep_armed = false;

void sweep_later(ClientData);

void arm_sweep(int ms) {
    if (sweep_armed) return;
    sweep_armed = true;
    Tcl_CreateTimerHandler(ms, sweep_later, nullptr);
}

// For an outermost call that is not ours (an application driving Tcl itself): the event
// loop comes back here until the interpreter is idle.
void sweep_later(ClientData) {
    sweep_armed = false;
    detail::delete_retired_interps();
    if (!retired.empty()) arm_sweep(10);
}

// On the session's thread: delete now, or stop the calls running on it and delete it once
// they have returned.
void retire(Tcl_Interp* interp, Tk_ErrorHandler x_errors) {
    if (!Tcl_InterpActive(interp)) {
        delete_interp(interp, x_errors);
        return;
    }
    // Not marked deleted yet: an execution trace running now restores the interpreter's
    // flags when it returns, which would take the mark away again and make the final
    // release panic. A command limit of none is kept apart from the flags: every further
    // command fails, `catch` included, at any level and after the outermost call too.
    Tcl_LimitSetCommands(interp, 0);
    Tcl_LimitTypeSet(interp, TCL_LIMIT_COMMANDS);
    // Unwinds what runs (a loop, a dialog waiting in `vwait`) through every level with the
    // session's message, so the outermost call returns.
    Tcl_Obj* why = Tcl_NewStringObj(detail::session_ended, -1);
    Tcl_IncrRefCount(why);  // the reference Tcl_CancelEval gives back
    Tcl_CancelEval(interp, why, nullptr, TCL_CANCEL_UNWIND);
    retired.push_back({interp, x_errors});
    arm_sweep(0);
}

// Interpreters of sessions closed on another thread, waiting for their own thread. The
// count is raised before a session lets go of its interpreter, so a thread that finds it
// gone (or the session closed) also finds it here.
// This thread's record, once it has made a session (see ThreadEnd).
thread_local detail::TkThread* this_thread = nullptr;

// Kept for the session's thread by its record: a later thread may be given the id of one
// that ended with a Screen still open, and must not take that thread's interpreters.
struct HandedOver {
    std::shared_ptr<detail::TkThread> thread;
    Retired interp;
};
std::mutex closing_mutex;  // also makes close() happen once
std::vector<HandedOver>& handed_over() {
    static std::vector<HandedOver> v;
    return v;
}
std::atomic<std::size_t> handed_over_count{0};

void take_handed_over() {
    if (handed_over_count.load() == 0 || !this_thread) return;
    std::vector<Retired> mine;
    {
        std::lock_guard lock(closing_mutex);
        auto& all = handed_over();
        for (auto it = all.begin(); it != all.end();) {
            if (it->thread.get() != this_thread) {
                ++it;
                continue;
            }
            mine.push_back(it->interp);
            it = all.erase(it);
        }
        handed_over_count -= mine.size();
    }
    for (const Retired& r : mine) retire(r.interp, r.x_errors);
}

// Wakes the session's thread for what was handed over.
int handed_over_event_proc(Tcl_Event*, int flags) {
    if (!detail::runs_now(flags)) return 0;
    detail::delete_retired_interps();
    return 1;
}

}  // namespace


void detail::delete_retired_interps() {
    take_handed_over();
    for (std::size_t i = 0; i < retired.size();) {
        if (Tcl_InterpActive(retired[i].interp)) {
            ++i;
            continue;
        }
        const Retired r = retired[i];
        retired.erase(retired.begin() + static_cast<std::ptrdiff_t>(i));
        delete_interp(r.interp, r.x_errors);
    }
}

// ---------------------------------------------------------------- the thread's end

namespace {

// Tcl keys a thread's notifier and event queue by its thread id and keeps them after the
// thread has gone; glibc gives a new thread the id of one that has ended, and events queued
// to it would land in the dead thread's queue. So a thread that made sessions finalises its
// Tcl data as it ends, once its interpreters (retired and handed-over ones included) are
// gone. One whose Screen is still open leaves everything as it is: its interpreter needs it.
// The main thread ends with the process, which may still run Tcl in static destructors.
struct ThreadEnd {
    std::shared_ptr<detail::TkThread> record = std::make_shared<detail::TkThread>();
    // The retired list is made first, so it is still there when this one goes.
    ThreadEnd() {
        retired.reserve(1);
        this_thread = record.get();
    }
    ThreadEnd(const ThreadEnd&) = delete;
    ThreadEnd& operator=(const ThreadEnd&) = delete;
    ~ThreadEnd() {
        finalise();
        this_thread = nullptr;  // the record may go with this
    }
    void finalise() {
        if (gettid() == getpid()) return;
        detail::delete_retired_interps();
        if (live_interps > 0) return;
        detail::end_posted(record);  // what it holds may be Tcl's: let go of before Tcl's data
        Tcl_FinalizeThread();
    }
};
thread_local ThreadEnd thread_end;

}  // namespace

// ---------------------------------------------------------------- the session

namespace {
int wake_proc(Tcl_Event*, int) { return 1; }  // an event whose only work is to be handled

std::once_flag tcl_once;
// Tcl and Tk make many of their own locks and tables on first use, without a lock of their
// own around the making: two interpreters made at once would race there. Made one at a
// time, whatever the first made exists, and is seen, before the next begins.
std::mutex making_mutex;
}  // namespace

std::shared_ptr<Session> Session::create() { return std::shared_ptr<Session>(new Session()); }

Session::Session() {
    std::call_once(tcl_once, [] { Tcl_FindExecutable(nullptr); });
    detail::delete_retired_interps();  // a Screen dropped elsewhere goes before a new one comes
    thread_ = Tcl_GetCurrentThread();
    tk_thread_ = thread_end.record;
    std::lock_guard making(making_mutex);
    Tcl_Interp* interp = Tcl_CreateInterp();
    if (Tcl_Init(interp) != TCL_OK || Tk_Init(interp) != TCL_OK) {
        const std::string message = Tcl_GetStringResult(interp);
        Tcl_DeleteInterp(interp);
        throw ToolkitError(message);
    }
    interp_ = interp;
    ++live_interps;
    Display* display = Tk_Display(Tk_MainWindow(interp));
    set_up_render_before_xft(display);  // before the first font
    x_errors_ = Tk_CreateErrorHandler(display, -1, -1, -1, x_error_proc, nullptr);
    Tcl_CreateObjCommand(interp, "::tavlo::bgerror", bgerror_proc, nullptr, nullptr);
    words_ = detail::keep_words(interp);
    call("interp", "bgerror", "", "::tavlo::bgerror");
    keep_default_font(interp);
    // Tcl makes a thread's event-queue mutex on its first use and other threads read the
    // pointer to it without a lock: used first here, it exists before any other thread can
    // know this session, instead of appearing while a worker queues a call.
    detail::queue_event(thread_, wake_proc);
}

Session::~Session() { close(); }

void Session::close() {
    Tcl_Interp* interp = nullptr;
    Tk_ErrorHandler x_errors = nullptr;
    const bool here = on_tk_thread();
    {
        std::lock_guard lock(closing_mutex);
        if (closed_) return;
        // In this order: a thread that finds the interpreter gone finds the session closed,
        // and one that finds it closed finds the interpreter handed over.
        if (!here) ++handed_over_count;
        closed_ = true;
        interp = interp_.exchange(nullptr);
        x_errors = static_cast<Tk_ErrorHandler>(std::exchange(x_errors_, nullptr));
        // Tcl refuses the deletion anywhere but on the interpreter's own thread.
        if (!here) handed_over().push_back({tk_thread_, {interp, x_errors}});
    }
    set_loop_running(false);
    cancel_pending();
    if (here) {
        retire(interp, x_errors);
        return;
    }
    detail::queue_event(thread_, handed_over_event_proc);
}

void Session::update() { call("update"); }

void Session::mainloop() {
    Tcl_Interp* const interp = enter_call();
    // A callback may destroy the Screen; the loop still reads this session when it returns.
    const auto self = shared_from_this();
    set_loop_running(true);
    quit_ = false;
    // This session's own root window: another Screen's keeps the process's count up. The
    // interpreter lasts while the session is open: only this thread deletes it.
    while (!quit_ && !closed_ && Tk_MainWindow(interp)) Tcl_DoOneEvent(0);
    set_loop_running(false);
    cancel_pending();
    // Closed, here or on another thread: the interpreter goes before the loop's caller hears of it.
    leave_call();
}

void Session::quit() {
    quit_ = true;
    if (!on_tk_thread()) detail::queue_event(thread_, wake_proc);
}

}  // namespace tavlo::tk
