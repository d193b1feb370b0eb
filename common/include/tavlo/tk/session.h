// One Tcl interpreter with Tk, made by each Screen. Widgets hold the session, so it
// outlives them. All calls go through Tcl_EvalObjv with one object per word.
// The Screen closes the session when it goes: the interpreter is deleted on its own
// thread, and every later call, from any thread, is a ToolkitError.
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

class Session;
using Args = std::span<Tcl_Obj* const>;  // the words after the command name

// A C++ callable made into a Tcl command. Exceptions never cross into Tcl's C frames:
// they become a Tcl error, which Tk reports as a background error when no caller waits.
// The command is deleted with this object, so it never outlives its owner.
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

private:
    void release();
    std::shared_ptr<Session> session_;
    Tcl_Command token_ = nullptr;
    std::string name_;
};

// A pending `after` timer; cancelled when destroyed.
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

// An event binding on a window; removed when destroyed (if the window still exists).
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
    std::string path_, sequence_;
    Command command_;
};

class Session : public std::enable_shared_from_this<Session> {
public:
    // Creates the interpreter and Tk's root window ".". Use create(): widgets share it.
    static std::shared_ptr<Session> create();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Null once the session is closed.
    Tcl_Interp* interp() const { return interp_; }

    // Deletes the interpreter and its windows; callers waiting in run_on_tk_thread get a
    // ToolkitError. On another thread than the session's, the deletion is handed to that
    // thread (Tcl refuses it anywhere else). Idempotent; the destructor closes too.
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
        const Obj objs[] = {word(std::forward<A>(words))...};
        return eval(std::span<const Obj>(objs, sizeof...(A)));
    }

    // A fresh child path of `parent` (".", ".tavlo3", ...), unique in this session.
    std::string child_path(const std::string& parent);
    std::string unique_name(std::string_view prefix);

    // Processes pending events and idle work, as Tk's `update` does.
    void update();
    // Runs the event loop until the root window is destroyed or quit() is called.
    void mainloop();
    void quit();
    bool loop_running() const { return loop_running_.load(); }

    // Runs fn on the thread that owns this interpreter and waits for it; the caller gets
    // fn's exception. From another thread this needs the event loop to be running:
    // otherwise, or when the loop stops before fn ran, it fails with a ToolkitError.
    void run_on_tk_thread(std::function<void()> fn);
    bool on_tk_thread() const;
    // Whether thread `waiter` is blocked in run_on_tk_thread on a call to thread `target`:
    // `target` then waiting for `waiter` would never end (the GPIO layer refuses it).
    static bool is_waiting_for(std::thread::id waiter, std::thread::id target);

    // Where background errors go (failed callbacks, X errors); the default prints them on
    // stderr. Replaceable (tests). A handler that throws is reported on stderr and kept.
    using ErrorHandler = std::function<void(const std::string& message)>;
    static void set_background_error_handler(ErrorHandler handler);
    static void report_background_error(const std::string& message);

    struct Pending;
    struct Words;

private:
    Session();
    void cancel_pending();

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

    Tcl_Interp* interp_ = nullptr;
    void* x_errors_ = nullptr;  // Tk's error handler token for the session's display
    Tcl_ThreadId thread_;
    std::thread::id owner_ = std::this_thread::get_id();
    std::atomic<bool> loop_running_{false};  // changed under the waiting callers' lock
    std::atomic<bool> quit_{false};
    std::atomic<bool> closed_{false};
    unsigned long counter_ = 0;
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

// A Tk window the library made, destroyed with this object when it still exists: a
// widget's base, so that its window goes after the widget's members (its callbacks,
// photos and variables). An application keeps a widget object for as long as it wants
// the widget on screen. Neither copyable nor movable: one object, one window.
// A construction that fails leaves what its steps made up to the failure, in their order:
// an object going while an exception unwinds past it keeps its window.
class OwnedWindow : public Window {
public:
    OwnedWindow(std::shared_ptr<Session> session, std::string path)
        : Window(std::move(session), std::move(path)), unwinding_(std::uncaught_exceptions()) {}
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;
    ~OwnedWindow() override;

private:
    int unwinding_;  // exceptions in flight when made
};

}  // namespace tavlo::tk
