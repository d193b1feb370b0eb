#include "tavlo/tk/variable.h"

#include "tavlo/errors.h"

namespace tavlo::tk {

namespace {
constexpr int global = TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG;
constexpr const char* moved_from = "this variable handle was moved from and names no variable";
}  // namespace

struct Variable::Shared {
    std::shared_ptr<Session> session;
    std::string name;

    Shared(std::shared_ptr<Session> s, std::string n) : session(std::move(s)), name(std::move(n)) {}
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
    // The session lets go of it: at once, or after the window still showing it.
    ~Shared() { session->unset_variable(name); }
};

// Every use goes through the session's call path, as every Tk call does: a variable's
// traces run Tcl scripts, which may drop the Screen while Tcl sets or reads.
Variable::Variable(std::shared_ptr<Session> session, const Obj& initial) {
    session->check_call();
    const std::string name = session->unique_name("::tavlo::var");
    // Set before a handle owns it, so a refused value leaves no variable behind.
    Tcl_Interp* interp = nullptr;
    const bool set = session->with_interp([&](Tcl_Interp* i) {
        interp = i;
        return Tcl_SetVar2Ex(i, name.c_str(), nullptr, initial.get(), global) != nullptr;
    });
    if (!set) throw ToolkitError(Tcl_GetStringResult(interp));
    shared_ = std::make_shared<const Shared>(std::move(session), name);
}

const Variable::Shared& Variable::shared() const {
    if (!shared_) throw ToolkitError(moved_from);
    shared_->session->check_call();
    return *shared_;
}

const std::string& Variable::name() const {
    static const std::string none;
    return shared_ ? shared_->name : none;
}

const Variable& Variable::checked_for(const Session& session) const {
    if (!shared_) throw ToolkitError(moved_from);
    if (shared_->session.get() != &session) throw ToolkitError("this variable belongs to another Screen's Tk session");
    return *this;
}

void Variable::set(const Obj& value) {
    const Shared& v = shared();
    Tcl_Interp* interp = nullptr;
    const bool set = v.session->with_interp([&](Tcl_Interp* i) {
        interp = i;
        return Tcl_SetVar2Ex(i, v.name.c_str(), nullptr, value.get(), global) != nullptr;
    });
    if (!set) throw ToolkitError(Tcl_GetStringResult(interp));
}

Obj Variable::get() const {
    const Shared& v = shared();
    Tcl_Interp* interp = nullptr;
    Obj value;
    const bool got = v.session->with_interp([&](Tcl_Interp* i) {
        interp = i;
        Tcl_Obj* o = Tcl_GetVar2Ex(i, v.name.c_str(), nullptr, global);
        if (o) value = Obj(o);
        return o != nullptr;
    });
    if (!got) throw ToolkitError(Tcl_GetStringResult(interp));
    return value;
}

bool Variable::get_bool() const { return get().to_bool(shared_->session->interp()); }
long long Variable::get_int() const { return get().to_int(shared_->session->interp()); }

// ---------------------------------------------------------------- the session's side

void Session::unset_variable(const std::string& name) {
    // Here at once, or on the session's thread; a refusal (the session ended, perhaps in
    // the variable's own unset trace) stays there: the interpreter takes the variable.
    post([this, name] {
        with_interp([&](Tcl_Interp* interp) { Tcl_UnsetVar2(interp, name.c_str(), nullptr, TCL_GLOBAL_ONLY); });
        // An entry or spin box still bound to it makes it again at once: its window must go
        // first, and the next window destroyed takes it.
        const bool back = with_interp([&](Tcl_Interp* interp) {
            return Tcl_GetVar2Ex(interp, name.c_str(), nullptr, TCL_GLOBAL_ONLY) != nullptr;
        });
        if (back) lingering_.push_back(name);
    });
}

void Session::unset_lingering() {
    if (lingering_.empty() || closed_ || !on_tk_thread()) return;
    std::vector<std::string> names = std::move(lingering_);
    lingering_.clear();
    for (const auto& name : names) unset_variable(name);
}

}  // namespace tavlo::tk
