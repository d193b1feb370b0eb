// One Tcl interpreter with Tk, made by each Screen. Widgets hold the session, so it
// outlives them. All calls go through Tcl_EvalObjv with one object per word.
//
// Lifetimes, in one place:
// - The Screen closes the session when it goes. From that moment every call through the
//   session, from any thread, is a ToolkitError ("the Tk session has ended"), and the
//   handles below (commands, timers, bindings, variables, photos, windows) let go of
//   nothing: the interpreter takes its objects with it.
// - A session closed while a Tcl call is running on it (a callback, or a Tcl trace of any
//   kind, dropping the Screen) keeps its interpreter until the outermost call has returned:
//   running scripts refuse every further command and unwind, nested event loops (dialogs,
//   `vwait`) end, and the interpreter is deleted then, on its own thread. mainloop() and
//   the call that was running end in the same error.
// - Tcl belongs to the session's thread: from another thread every call, and every use of
//   a variable, is refused with the same ToolkitError, before any Tcl object is made there;
//   run_on_tk_thread carries work over. A handle let go of on another thread hands its
//   release to the session's thread, which makes it when its event loop next runs.
// - A Screen dropped on another thread ends the session at once; its interpreter, which
//   Tcl binds to the session's thread, is deleted on that thread: by its event loop, so a
//   running mainloop() ends in the session-ended error with the interpreter and its windows
//   gone, or else at that thread's next call into the library (on any session, or making a
//   new Screen). A thread that never calls into the library again keeps them until the
//   process ends.
// - A thread other than the main one that made Screens may end once they are dropped: as
//   it ends, its interpreters already gone, the library finalises the Tcl data Tcl keeps
//   for it (its event queue, keyed by a thread id that a later thread may be given, and
//   Tk's display), so a Screen made later on any thread gets every call carried to it.
//   Releases posted to it meanwhile are let go of there first. A thread that ends while a
//   Screen made on it is still open keeps all of it, and so does the main thread.
// - Work posted to a session is let go of on the session's thread, also when the session
//   has ended before it could run: no Tcl object is freed on another thread. Posted to a
//   thread that has ended, it is kept, unrun, until the process ends. Calls, releases and
//   interpreters carried over wait while Tk, inside one of its own calls, serves window
//   events alone (mapping a window): the event loop proper runs them.
// - A handle with a callback (a command, timer, binding or z-order registration) let go of
//   on another thread first waits for its callback if that is running on the Tk thread:
//   once its destructor returns, the callback is neither running nor called again. Widgets
//   let go of their callbacks first in their destructors, so a widget dropped on a worker
//   is never reached by its own callbacks. Such a drop waits, so a callback must never wait
//   for the thread that may drop its widget (join it, take a lock that thread holds while
//   dropping, wait for the GPIO event thread when that thread drops widgets): neither would
//   go on. A drop from inside the widget's own callback, on the Tk thread, does not wait.
// - A widget's window is destroyed with the widget once its constructor has finished
//   (OwnedWindow::own); a construction that fails leaves what its steps made.
// - A widget's window goes before the variables, photos and callbacks it uses: a Tk
//   variable let go while a widget still shows it is unset once that window is gone.
#pragma once

#include "tavlo/tk/obj.h"

#include <tcl.h>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace tavlo::tk {

namespace detail {
struct TkThread;
}
class Session;
using Args = std::span<Tcl_Obj* const>;  // the words after the command name

// A C++ callable made into a Tcl command. Exceptions never cross into Tcl's C frames:
// they become a Tcl error, which Tk reports as a background error when no caller waits.
// The command is deleted with this object, so it never outlives its owner; where Tcl
// cannot be reached (the session ended, another thread) it is disarmed instead, and a late
// call does nothing; on another thread, a call in progress is waited for. A callable may
// drop its own command while it runs: it stays alive until it returns.
class Command {
public:
    using Fn = std::function<Obj(Args)>;
    Command() = default;
    Command(std::shared_ptr<Session> session, Fn fn);
    Command(Command&&) noexcept;
    Command& operator=(Command&&) noexcept;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    ~Command();

    const std::string& name() const { return name_; }
    explicit operator bool() const { return token_ != nullptr; }
    // No call reaches the callable after this, and one in progress on another thread is
    // waited for; the command stays in Tcl, doing nothing, until the handle goes. For an
    // owner that must take other Tcl references to it out first (a pending `after`).
    void disarm();

    struct Slot;  // the callable, shared with Tcl's side of the command

private:
    void release();
    std::shared_ptr<Session> session_;
    std::shared_ptr<Slot> slot_;
    Tcl_Command token_ = nullptr;
    std::string name_;
};

// A pending `after` timer; cancelled when destroyed. A timer may be replaced or cancelled
// from inside its own callback (a callback re-arming itself): the running callback stays
// alive until it returns, and the new timer is not touched by the old one's end.
class Timer {
public:
    Timer() = default;
    Timer(std::shared_ptr<Session> session, int ms, std::function<void()> fn);
    Timer(Timer&&) noexcept = default;
    Timer& operator=(Timer&&) noexcept;
    ~Timer();
    void cancel();

private:
    std::shared_ptr<Session> session_;
    Command command_;
    std::string id_;
};

// An event binding on a window. Its script is added beside the scripts already bound to
// that event (`bind PATH SEQUENCE +SCRIPT`), so a widget's own binding and an
// application's both run; when it goes, only its own script is taken out again.
struct Event {
    int x = 0, y = 0;  // pointer position relative to the window; 0 for events without one
    std::string widget;
};
class Binding {
public:
    Binding() = default;
    Binding(std::shared_ptr<Session> session, std::string path, std::string sequence,
            std::function<void(const Event&)> fn);
    Binding(Binding&&) noexcept = default;
    Binding& operator=(Binding&&) noexcept;
    ~Binding();

private:
    void release();
    std::shared_ptr<Session> session_;
    std::string path_, sequence_, script_;
    Command command_;
};

class Session : public std::enable_shared_from_this<Session> {
public:
    // Creates the interpreter and Tk's root window ".". Use create(): widgets share it.
    // Sessions made at once on several threads are made one after another.
    static std::shared_ptr<Session> create();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Null once the session is closed.
    Tcl_Interp* interp() const { return interp_.load(); }
    // Whether a Tcl call may be made here and now; otherwise throws the session's refusal,
    // the ToolkitError every call gives (the session ended, or another thread).
    void check_call() const;

    // Deletes the interpreter and its windows, once the outermost Tcl call running on it
    // has returned; callers waiting in run_on_tk_thread get a ToolkitError. On another
    // thread than the session's, the deletion is handed to that thread (Tcl refuses it
    // anywhere else): its event loop makes it, or else its next call into the library.
    // Idempotent; the destructor closes too.
    void close();
    bool closed() const { return closed_.load(); }

    // Runs one Tk command; Tk's refusal is a ToolkitError carrying the Tcl result text.
    // Only on the session's thread, and only while it is open (else a ToolkitError).
    Obj eval(std::span<const Obj> words);
    Obj eval(const std::vector<Obj>& words) { return eval(std::span<const Obj>(words)); }
    // Words written as constant character arrays (command names, options) are made once per
    // session and reused, so Tcl and Tk keep what they looked up for them.
    template <class... A>
    Obj call(A&&... words) {
        check_call();  // a refused thread must not get Tcl's thread data from the words
        const Obj objs[] = {word(std::forward<A>(words))...};
        return eval(std::span<const Obj>(objs, sizeof...(A)));
    }

    // A fresh child path of `parent` (".tavlo3", ".tavlo3.tavlo7", ...) that no window the
    // library may still reach has. Tk keeps every distinct window name for the life of the
    // process, so names are used again, smallest number first. One goes back once no
    // OwnedWindow has it in its path, Tk has no window of that path, and an OwnedWindow at,
    // above or below it has been released and destroyed on the Tk thread, after every
    // release its object posted before: nothing queued for an old window reaches a new one.
    // Windows outside every OwnedWindow (an application's own frames) keep their names.
    std::string child_path(const std::string& parent);
    std::string unique_name(std::string_view prefix);

    // Processes pending events and idle work, as Tk's `update` does.
    void update();
    // Runs the event loop until the root window is destroyed or quit() is called. When the
    // session is closed while it runs (a callback dropping the Screen, or another thread)
    // it ends with the session-ended ToolkitError, once the interpreter is deleted.
    void mainloop();
    void quit();
    bool loop_running() const { return loop_running_.load(); }

    // Runs fn on the thread that owns this interpreter and waits for it; the caller gets
    // fn's exception. From another thread this needs the event loop to be running:
    // otherwise, or when the loop stops before fn ran, it fails with a ToolkitError.
    void run_on_tk_thread(std::function<void()> fn);
    // Runs fn on the session's thread without waiting: at once there, else queued for its
    // event loop. It runs only while the session is open, so it may use the session; a
    // refusal (a tavlo::Error) is dropped. For releases made away from the Tk thread. Work
    // that cannot run is destroyed on the session's thread too (its event loop, or the
    // thread's end), or, once that thread has ended, kept unrun.
    void post(std::function<void()> fn);
    bool on_tk_thread() const;
    // Whether thread `waiter` is blocked in run_on_tk_thread on a call to thread `target`:
    // `target` then waiting for `waiter` would never end (the GPIO layer refuses it).
    static bool is_waiting_for(std::thread::id waiter, std::thread::id target);
    // For thread `target`, about to wait for thread `waiter` (dropping a device whose
    // callback runs there): every call `waiter` waits for on `target` that has not started is
    // cancelled, so its run_on_tk_thread fails with a ToolkitError and the callback can end.
    // True when one has started: `target` is running it now, and waiting would never end.
    static bool release_waiter(std::thread::id waiter, std::thread::id target);

    // Where background errors go (failed callbacks, X errors); the default prints them on
    // stderr. Replaceable (tests). A handler that throws is reported on stderr and kept.
    using ErrorHandler = std::function<void(const std::string& message)>;
    static void set_background_error_handler(ErrorHandler handler);
    static void report_background_error(const std::string& message);

    // A call of Tcl's or Tk's C API on the interpreter, checked and ended as eval() is: refused
    // first, and when the session ends while it runs (a trace dropping the Screen), the
    // session-ended ToolkitError once the interpreter has been let go of.
    template <class F>
    decltype(auto) with_interp(F&& f) {
        Tcl_Interp* interp = enter_call();
        const auto self = weak_from_this().lock();  // the call may drop the last holder
        if constexpr (std::is_void_v<decltype(f(interp))>) {
            f(interp);
            leave_call();
        } else {
            auto result = f(interp);
            leave_call();
            return result;
        }
    }

    struct Pending;
    struct Words;

private:
    Tcl_Interp* enter_call();
    void leave_call();
    friend class OwnedWindow;
    friend class Variable;
    friend class Command;
    friend class Photo;
    Session();
    void cancel_pending();
    void set_loop_running(bool running);
    // Tk variables let go of while a widget still showed them (Tk makes them again):
    // unset once a window has been destroyed.
    void unset_variable(const std::string& name);
    void unset_lingering();
    std::vector<std::string> lingering_;

    // Window names, numbered, given back as child_path says.
    struct Names;
    static std::shared_ptr<Names> make_names();
    std::shared_ptr<Names> names_ = make_names();
    // Every numbered name in `path` is held by one more OwnedWindow; on any thread.
    void hold_names(const std::string& path);
    // On the session's thread, once the window of `path` is gone: its names are held by one
    // OwnedWindow fewer, and those no window bears any more go back, with those of the
    // windows that lay under it and that no OwnedWindow held.
    void give_back_names(const std::string& path);

    template <class T>
    Obj word(T&& w) {
        using Plain = std::remove_reference_t<T>;
        if constexpr (std::is_array_v<Plain> && std::is_same_v<std::remove_extent_t<Plain>, const char>)
            return constant_word(w);
        else
            return Obj(std::forward<T>(w));
    }
    Obj constant_word(const char* text);
    Words* words_ = nullptr;  // belongs to the interpreter, which deletes it

    std::atomic<Tcl_Interp*> interp_{nullptr};  // taken by close(), on any thread
    void* x_errors_ = nullptr;  // Tk's error handler token for the session's display
    Tcl_ThreadId thread_;
    std::shared_ptr<detail::TkThread> tk_thread_;  // whether thread_ has ended
    std::thread::id owner_ = std::this_thread::get_id();
    std::atomic<bool> loop_running_{false};  // changed under the waiting callers' lock
    std::atomic<bool> quit_{false};
    std::atomic<bool> closed_{false};
    std::atomic<unsigned long> counter_{0};
};

// A Tk window known to the library: its session and path name. Parents of widgets are
// windows; an application can wrap a Tk window of its own the same way.
class Window {
public:
    Window(std::shared_ptr<Session> session, std::string path)
        : session_(std::move(session)), path_(std::move(path)) {}
    virtual ~Window() = default;
    const std::string& path() const { return path_; }
    Session& session() const { return *session_; }
    const std::shared_ptr<Session>& session_ptr() const { return session_; }

protected:
    std::shared_ptr<Session> session_;
    std::string path_;
};

// A Tk window the library made: a widget's base (or a part of a widget). An application
// keeps a widget object for as long as it wants the widget on screen. Neither copyable nor
// movable: one object, one window.
// Ownership is explicit. A constructor's last step is own(): from then on the window is
// destroyed with the object (on the session's thread, while the session lasts), also when
// the object goes while an exception unwinds. A construction that fails before it leaves
// what its steps made up to the failure, in their order.
class OwnedWindow : public Window {
public:
    OwnedWindow(std::shared_ptr<Session> session, std::string path);
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;
    ~OwnedWindow() override;

    // This window, and the windows of the parts given, are now the object's.
    template <class... Parts>
    void own(Parts&... parts) {
        owned_ = true;
        (parts.own(), ...);
    }
    // For a part made whole inside a larger construction: it stays on screen if that
    // construction fails, until the larger one owns it at its end.
    void disown() { owned_ = false; }
    bool owned() const { return owned_; }

private:
    bool owned_ = false;
};

}  // namespace tavlo::tk
