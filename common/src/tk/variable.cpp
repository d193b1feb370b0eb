#include "tavlo/tk/variable.h"

#include "tavlo/errors.h"

namespace tavlo::tk {

struct Variable::Shared {
    std::shared_ptr<Session> session;
    std::string name;

    Shared(std::shared_ptr<Session> s, std::string n) : session(std::move(s)), name(std::move(n)) {}
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
    // The session lets go of it: at once, or after the window still showing it.
    ~Shared() { session->unset_variable(name); }
};

Variable::Variable(std::shared_ptr<Session> session, const Obj& initial) {
    session->check_call();
    const std::string name = session->unique_name("::tavlo::var");
    // Set before a handle owns it, so a refused value leaves no variable behind.
    if (!Tcl_SetVar2Ex(session->interp(), name.c_str(), nullptr, initial.get(), TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG))
        throw ToolkitError(Tcl_GetStringResult(session->interp()));
    shared_ = std::make_shared<const Shared>(std::move(session), name);
}

const Variable::Shared& Variable::shared() const {
    if (!shared_) throw ToolkitError("this variable handle was moved from and names no variable");
    shared_->session->check_call();
    return *shared_;
}

const std::string& Variable::name() const {
    static const std::string none;
    return shared_ ? shared_->name : none;
}

void Variable::set(const Obj& value) {
    const Shared& v = shared();
    Tcl_Interp* interp = v.session->interp();
    if (!Tcl_SetVar2Ex(interp, v.name.c_str(), nullptr, value.get(), TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG))
        throw ToolkitError(Tcl_GetStringResult(interp));
}

Obj Variable::get() const {
    const Shared& v = shared();
    Tcl_Interp* interp = v.session->interp();
    Tcl_Obj* o = Tcl_GetVar2Ex(interp, v.name.c_str(), nullptr, TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
    if (!o) throw ToolkitError(Tcl_GetStringResult(interp));
    return Obj(o);
}

bool Variable::get_bool() const { return get().to_bool(shared_->session->interp()); }
long long Variable::get_int() const { return get().to_int(shared_->session->interp()); }

// ---------------------------------------------------------------- the session's side

void Session::unset_variable(const std::string& name) {
    if (closed_) return;  // gone with the interpreter
    if (!on_tk_thread()) {
        post([this, name] { unset_variable(name); });
        return;
    }
    Tcl_UnsetVar2(interp_, name.c_str(), nullptr, TCL_GLOBAL_ONLY);
    // An entry or spin box still bound to it makes it again at once: its window must go
    // first, and the next window destroyed takes it.
    if (Tcl_GetVar2Ex(interp_, name.c_str(), nullptr, TCL_GLOBAL_ONLY)) lingering_.push_back(name);
}

void Session::unset_lingering() {
    if (lingering_.empty() || closed_ || !on_tk_thread()) return;
    std::vector<std::string> names = std::move(lingering_);
    lingering_.clear();
    for (const auto& name : names) unset_variable(name);
}

}  // namespace tavlo::tk
