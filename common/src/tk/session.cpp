// The interpreter's life: made with Tk and our handlers, run by the event loop, closed by
// the Screen and deleted on its own thread once no Tcl call runs on it.
#include "tavlo/tk/session.h"

#include "session_internal.h"
#include "tavlo/errors.h"

#include <tk.h>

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

// ---------------------------------------------------------------- deleting the interpreter

void delete_interp(Tcl_Interp* interp, Tk_ErrorHandler x_errors) {
    Tcl_Preserve(interp);
    Tcl_DeleteInterp(interp);
    Tcl_Release(interp);
    // After the windows: X errors of their teardown still come here. Tk keeps the display open.
    if (x_errors) Tk_DeleteErrorHandler(x_errors);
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

// On the session's thread: delete now, or mark the interpreter deleted and let the calls
// running on it unwind first.
void retire(Tcl_Interp* interp, Tk_ErrorHandler x_errors) {
    if (!Tcl_InterpActive(interp)) {
        delete_interp(interp, x_errors);
        return;
    }
    // Marked deleted, Tcl refuses every further command of the running scripts; held, the
    // deletion itself waits for our release.
    Tcl_Preserve(interp);
    Tcl_DeleteInterp(interp);
    // Unwinds what runs (a loop, a dialog waiting in `vwait`) through every level, `catch`
    // included, so the outermost call returns.
    Tcl_Obj* why = Tcl_NewStringObj(detail::session_ended, -1);
    Tcl_IncrRefCount(why);  // the reference Tcl_CancelEval gives back
    Tcl_CancelEval(interp, why, nullptr, TCL_CANCEL_UNWIND);
    retired.push_back({interp, x_errors});
    arm_sweep(0);
}

// A session closed away from its thread hands the interpreter back to be retired there.
struct DeleteEvent {
    Tcl_Event header;
    Tcl_Interp* interp;
    Tk_ErrorHandler x_errors;
};

int delete_event_proc(Tcl_Event* ev, int) {
    auto* d = reinterpret_cast<DeleteEvent*>(ev);
    retire(d->interp, d->x_errors);
    return 1;
}

}  // namespace


void detail::delete_retired_interps() {
    for (std::size_t i = 0; i < retired.size();) {
        if (Tcl_InterpActive(retired[i].interp)) {
            ++i;
            continue;
        }
        const Retired r = retired[i];
        retired.erase(retired.begin() + static_cast<std::ptrdiff_t>(i));
        Tcl_Release(r.interp);  // the deletion Tcl held back runs here
        if (r.x_errors) Tk_DeleteErrorHandler(r.x_errors);
    }
}

// ---------------------------------------------------------------- the session

namespace {
std::once_flag tcl_once;
}  // namespace

std::shared_ptr<Session> Session::create() { return std::shared_ptr<Session>(new Session()); }

Session::Session() {
    std::call_once(tcl_once, [] { Tcl_FindExecutable(nullptr); });
    thread_ = Tcl_GetCurrentThread();
    interp_ = Tcl_CreateInterp();
    if (Tcl_Init(interp_) != TCL_OK || Tk_Init(interp_) != TCL_OK) {
        const std::string message = Tcl_GetStringResult(interp_);
        Tcl_DeleteInterp(interp_);
        throw ToolkitError(message);
    }
    x_errors_ = Tk_CreateErrorHandler(Tk_Display(Tk_MainWindow(interp_)), -1, -1, -1, x_error_proc, nullptr);
    Tcl_CreateObjCommand(interp_, "::tavlo::bgerror", bgerror_proc, nullptr, nullptr);
    words_ = detail::keep_words(interp_);
    call("interp", "bgerror", "", "::tavlo::bgerror");
    keep_default_font(interp_);
    // Tcl makes a thread's event-queue mutex on its first use and other threads read the
    // pointer to it without a lock: used first here, it exists before any other thread can
    // know this session, instead of appearing while a worker queues a call.
    auto* ev = static_cast<Tcl_Event*>(static_cast<void*>(ckalloc(sizeof(Tcl_Event))));
    ev->proc = [](Tcl_Event*, int) { return 1; };
    ev->nextPtr = nullptr;
    Tcl_ThreadQueueEvent(thread_, ev, TCL_QUEUE_TAIL);
}

Session::~Session() { close(); }

void Session::close() {
    if (closed_.exchange(true)) return;
    set_loop_running(false);
    cancel_pending();
    Tcl_Interp* interp = std::exchange(interp_, nullptr);
    auto x_errors = static_cast<Tk_ErrorHandler>(std::exchange(x_errors_, nullptr));
    if (!interp) return;
    if (on_tk_thread()) {
        retire(interp, x_errors);
        return;
    }
    auto* ev = static_cast<DeleteEvent*>(static_cast<void*>(ckalloc(sizeof(DeleteEvent))));
    ev->header.proc = delete_event_proc;
    ev->header.nextPtr = nullptr;
    ev->interp = interp;
    ev->x_errors = x_errors;
    Tcl_ThreadQueueEvent(thread_, &ev->header, TCL_QUEUE_TAIL);
    Tcl_ThreadAlert(thread_);
}

void Session::update() { call("update"); }

void Session::mainloop() {
    check_call();
    // A callback may destroy the Screen; the loop still reads this session when it returns.
    const auto self = shared_from_this();
    set_loop_running(true);
    quit_ = false;
    // This session's own root window: another Screen's keeps the process's count up.
    while (!quit_ && !closed_ && Tk_MainWindow(interp_)) Tcl_DoOneEvent(0);
    set_loop_running(false);
    cancel_pending();
    if (closed_) {
        detail::delete_retired_interps();
        throw ToolkitError(detail::session_ended);
    }
}

namespace {
int wake_proc(Tcl_Event*, int) { return 1; }
}  // namespace

void Session::quit() {
    quit_ = true;
    if (!on_tk_thread()) {
        auto* ev = static_cast<Tcl_Event*>(static_cast<void*>(ckalloc(sizeof(Tcl_Event))));
        ev->proc = wake_proc;
        ev->nextPtr = nullptr;
        Tcl_ThreadQueueEvent(thread_, ev, TCL_QUEUE_TAIL);
        Tcl_ThreadAlert(thread_);
    }
}

}  // namespace tavlo::tk
