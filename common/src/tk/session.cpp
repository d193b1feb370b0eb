#include "tavlo/tk/session.h"

#include "tavlo/errors.h"

#include <tk.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace tavlo::tk {

// ---------------------------------------------------------------- background errors

namespace {
std::mutex handler_mutex;
Session::ErrorHandler& handler() {
    static Session::ErrorHandler h;
    return h;
}
}  // namespace

void Session::set_background_error_handler(ErrorHandler h) {
    std::lock_guard lock(handler_mutex);
    handler() = std::move(h);
}

void Session::report_background_error(const std::string& message) {
    ErrorHandler h;
    {
        std::lock_guard lock(handler_mutex);
        h = handler();
    }
    if (h) {
        // A throwing handler must not end the process or stop later reports.
        try {
            h(message);
            return;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "background error handler failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "background error handler failed\n");
        }
    }
    // stdio, not iostreams: the stream set-up alone costs every process half a megabyte.
    std::fprintf(stderr, "background error: %s\n", message.c_str());
    std::fflush(stderr);
}

// ---------------------------------------------------------------- commands

namespace {
struct CommandData {
    std::shared_ptr<Command::Fn> fn;
};

int command_proc(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    // Keep the callable alive even if it deletes its own command while running.
    std::shared_ptr<Command::Fn> fn = static_cast<CommandData*>(cd)->fn;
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

void command_delete(ClientData cd) { delete static_cast<CommandData*>(cd); }
}  // namespace

Command::Command(std::shared_ptr<Session> session, Fn fn) : session_(std::move(session)) {
    name_ = session_->unique_name("::tavlo::cb");
    auto* data = new CommandData{std::make_shared<Fn>(std::move(fn))};
    token_ = Tcl_CreateObjCommand(session_->interp(), name_.c_str(), command_proc, data, command_delete);
}

Command::Command(Command&& o) noexcept
    : session_(std::move(o.session_)), token_(o.token_), name_(std::move(o.name_)) {
    o.token_ = nullptr;
}

Command& Command::operator=(Command&& o) noexcept {
    if (this != &o) {
        release();
        session_ = std::move(o.session_);
        token_ = o.token_;
        name_ = std::move(o.name_);
        o.token_ = nullptr;
    }
    return *this;
}

Command::~Command() { release(); }

void Command::release() {
    // A closed session's interpreter took its commands with it.
    if (token_ && session_ && session_->interp()) Tcl_DeleteCommandFromToken(session_->interp(), token_);
    token_ = nullptr;
}

// ---------------------------------------------------------------- after timers

Timer::Timer(std::shared_ptr<Session> session, int ms, std::function<void()> fn)
    : session_(std::move(session)) {
    command_ = Command(session_, [fn = std::move(fn)](Args) {
        fn();
        return Obj();
    });
    id_ = session_->call("after", ms, command_.name()).str();
}

Timer& Timer::operator=(Timer&& o) noexcept {
    if (this != &o) {
        cancel();
        session_ = std::move(o.session_);
        command_ = std::move(o.command_);
        id_ = std::move(o.id_);
    }
    return *this;
}

Timer::~Timer() { cancel(); }

void Timer::cancel() {
    if (session_ && !id_.empty()) {
        try {
            session_->call("after", "cancel", id_);
        } catch (const Error&) {
        }
    }
    id_.clear();
    command_ = Command();
}

// ---------------------------------------------------------------- bindings

Binding::Binding(std::shared_ptr<Session> session, std::string path, std::string sequence,
                 std::function<void(const Event&)> fn)
    : session_(std::move(session)), path_(std::move(path)), sequence_(std::move(sequence)) {
    command_ = Command(session_, [fn = std::move(fn)](Args args) {
        // Events without a pointer position (<Destroy>, <Configure>...) give "??": 0 then.
        auto coordinate = [](Tcl_Obj* o) {
            int n = 0;
            return Tcl_GetIntFromObj(nullptr, o, &n) == TCL_OK ? n : 0;
        };
        Event e;
        if (args.size() >= 3) {
            e.x = coordinate(args[0]);
            e.y = coordinate(args[1]);
            e.widget = Obj(args[2]).str();
        }
        fn(e);
        return Obj();
    });
    // The script is a list: our command name and Tk's own substitutions, nothing else.
    const Obj script = Obj::list({command_.name(), "%x", "%y", "%W"});
    session_->call("bind", path_, sequence_, script);
}

Binding& Binding::operator=(Binding&& o) noexcept {
    if (this != &o) {
        release();
        session_ = std::move(o.session_);
        path_ = std::move(o.path_);
        sequence_ = std::move(o.sequence_);
        command_ = std::move(o.command_);
    }
    return *this;
}

Binding::~Binding() { release(); }

void Binding::release() {
    if (session_ && command_) {
        try {
            if (session_->call("winfo", "exists", path_).to_bool(session_->interp()))
                session_->call("bind", path_, sequence_, "");
        } catch (const Error&) {
        }
    }
    command_ = Command();
}

// ---------------------------------------------------------------- cross-thread calls

struct Session::Pending {
    const Session* session;
    std::thread::id caller, target;
    std::function<void()> fn;
    std::condition_variable cv;
    bool started = false, done = false, cancelled = false;
    std::exception_ptr error;
};

namespace {
// Waiting calls live here, not in their session: a caller woken because its session
// ended must not touch the session again. The queued event carries only the call's key,
// so an event Tcl drops unrun owns nothing.
std::mutex calls_mutex;
std::map<std::uint64_t, std::shared_ptr<Session::Pending>>& calls() {
    static std::map<std::uint64_t, std::shared_ptr<Session::Pending>> m;
    return m;
}
std::uint64_t last_call = 0;

struct CallEvent {
    Tcl_Event header;  // must come first: Tcl sees only this part
    std::uint64_t key;
};

int call_event_proc(Tcl_Event* ev, int /*flags*/) {
    std::shared_ptr<Session::Pending> p;
    {
        std::lock_guard lock(calls_mutex);
        auto it = calls().find(reinterpret_cast<CallEvent*>(ev)->key);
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
        if (closed_) throw ToolkitError("the Tk session has ended");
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
        if (closed_) throw ToolkitError("the Tk session has ended");
        if (!loop_running_)
            throw ToolkitError("no Tk event loop is running to carry this call to the Tk thread");
        key = ++last_call;
        calls().emplace(key, p);
    }
    auto* ev = static_cast<CallEvent*>(static_cast<void*>(ckalloc(sizeof(CallEvent))));
    ev->header.proc = call_event_proc;
    ev->header.nextPtr = nullptr;
    ev->key = key;
    // Queue an event, then alert: an alert alone does not wake every notifier.
    Tcl_ThreadQueueEvent(thread, &ev->header, TCL_QUEUE_TAIL);
    Tcl_ThreadAlert(thread);

    // From here on the session may be gone: only the call itself is touched.
    std::unique_lock lock(calls_mutex);
    p->cv.wait(lock, [&] { return p->done || p->cancelled; });
    calls().erase(key);
    const bool cancelled = p->cancelled;
    // Taken out here so the error is released on this thread, whichever thread lets go of
    // the call last.
    std::exception_ptr error = std::move(p->error);
    lock.unlock();
    if (cancelled) throw ToolkitError("the Tk event loop stopped before the call could run");
    if (error) std::rethrow_exception(error);
}

bool Session::is_waiting_for(std::thread::id waiter, std::thread::id target) {
    std::lock_guard lock(calls_mutex);
    for (const auto& [key, p] : calls())
        if (p->caller == waiter && p->target == target && !p->done && !p->cancelled) return true;
    return false;
}

void Session::cancel_pending() {
    std::lock_guard lock(calls_mutex);
    for (auto& [key, p] : calls()) {
        if (p->session != this || p->started) continue;
        p->cancelled = true;
        p->cv.notify_all();
    }
}

// ---------------------------------------------------------------- owned windows

OwnedWindow::~OwnedWindow() {
    // A closed session took its windows with it; another thread cannot reach Tk.
    if (!session_ || session_->closed() || !session_->on_tk_thread()) return;
    if (std::uncaught_exceptions() > unwinding_) return;
    try {
        if (session_->call("winfo", "exists", path_).to_bool(session_->interp())) session_->call("destroy", path_);
    } catch (const Error&) {
    }
}

// ---------------------------------------------------------------- the session

namespace {
std::once_flag tcl_once;
}

std::shared_ptr<Session> Session::create() { return std::shared_ptr<Session>(new Session()); }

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

// A session closed away from its thread hands the interpreter back to be deleted there.
struct DeleteEvent {
    Tcl_Event header;
    Tcl_Interp* interp;
    Tk_ErrorHandler x_errors;
};

void delete_interp(Tcl_Interp* interp, Tk_ErrorHandler x_errors) {
    Tcl_Preserve(interp);
    Tcl_DeleteInterp(interp);
    Tcl_Release(interp);
    // After the windows: X errors of their teardown still come here. Tk keeps the display open.
    if (x_errors) Tk_DeleteErrorHandler(x_errors);
}

int delete_event_proc(Tcl_Event* ev, int) {
    auto* d = reinterpret_cast<DeleteEvent*>(ev);
    delete_interp(d->interp, d->x_errors);
    return 1;
}
}  // namespace

// The constant words, found by where their text lives and checked against it, so a buffer
// whose text changed gets a new word. Kept with the interpreter, freed as it is deleted.
struct Session::Words {
    std::unordered_map<const char*, Obj> by_address;
};

namespace {
void delete_words(ClientData words, Tcl_Interp*) { delete static_cast<Session::Words*>(words); }
}  // namespace

namespace {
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
}  // namespace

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
    words_ = new Words;
    Tcl_SetAssocData(interp_, "tavlo::words", delete_words, words_);
    call("interp", "bgerror", "", "::tavlo::bgerror");
    keep_default_font(interp_);
}

Session::~Session() { close(); }

void Session::close() {
    if (closed_.exchange(true)) return;
    {
        std::lock_guard lock(calls_mutex);
        loop_running_ = false;
    }
    cancel_pending();
    Tcl_Interp* interp = std::exchange(interp_, nullptr);
    auto x_errors = static_cast<Tk_ErrorHandler>(std::exchange(x_errors_, nullptr));
    if (!interp) return;
    if (on_tk_thread()) {
        delete_interp(interp, x_errors);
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

Obj Session::eval(std::span<const Obj> words) {
    if (closed_) throw ToolkitError("the Tk session has ended");
    // Tcl's interpreters belong to one thread; another thread's call would corrupt it.
    if (!on_tk_thread()) throw ToolkitError("Tk was called from another thread: use run_on_tk_thread");
    // Most commands have a handful of words: no allocation for those.
    constexpr std::size_t few = 16;
    Tcl_Obj* on_stack[few];
    std::vector<Tcl_Obj*> on_heap;
    Tcl_Obj** raw = on_stack;
    if (words.size() > few) {
        on_heap.resize(words.size());
        raw = on_heap.data();
    }
    for (std::size_t i = 0; i < words.size(); ++i) raw[i] = words[i].get();
    if (Tcl_EvalObjv(interp_, static_cast<int>(words.size()), raw, TCL_EVAL_GLOBAL) != TCL_OK)
        throw ToolkitError(Tcl_GetStringResult(interp_));
    return Obj(Tcl_GetObjResult(interp_));
}

Obj Session::constant_word(const char* text) {
    // The words go with the interpreter; a call that eval() refuses gets a plain word.
    if (!words_ || closed_ || !on_tk_thread()) return Obj(text);
    Obj& word = words_->by_address[text];
    if (std::strcmp(Tcl_GetString(word.get()), text) != 0) word = Obj(text);
    return word;
}

std::string Session::unique_name(std::string_view prefix) {
    return std::string(prefix) + std::to_string(++counter_);
}

std::string Session::child_path(const std::string& parent) {
    const std::string base = parent == "." ? "" : parent;
    return base + unique_name(".tavlo");
}

void Session::update() { call("update"); }

void Session::mainloop() {
    if (closed_) throw ToolkitError("the Tk session has ended");
    // A callback may destroy the Screen; the loop still reads this session when it returns.
    const auto self = shared_from_this();
    {
        std::lock_guard lock(calls_mutex);
        loop_running_ = true;
    }
    quit_ = false;
    while (!quit_ && !closed_ && Tk_GetNumMainWindows() > 0) Tcl_DoOneEvent(0);
    {
        std::lock_guard lock(calls_mutex);
        loop_running_ = false;
    }
    cancel_pending();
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
