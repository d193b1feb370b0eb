#include "tavlo/tk/variable.h"

#include "tavlo/errors.h"

namespace tavlo::tk {

Variable::Variable(std::shared_ptr<Session> session, const Obj& initial)
    : session_(std::move(session)), name_(session_->unique_name("::tavlo::var")) {
    set(initial);
}

Variable::~Variable() {
    if (session_) Tcl_UnsetVar2(session_->interp(), name_.c_str(), nullptr, TCL_GLOBAL_ONLY);
}

void Variable::set(const Obj& value) {
    if (!Tcl_SetVar2Ex(session_->interp(), name_.c_str(), nullptr, value.get(),
                       TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG))
        throw ToolkitError(Tcl_GetStringResult(session_->interp()));
}

Obj Variable::get() const {
    Tcl_Obj* v = Tcl_GetVar2Ex(session_->interp(), name_.c_str(), nullptr,
                               TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
    if (!v) throw ToolkitError(Tcl_GetStringResult(session_->interp()));
    return Obj(v);
}

}  // namespace tavlo::tk
