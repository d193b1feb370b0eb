// A global Tk variable for widgets that bind one (-variable, -textvariable). A shared
// handle: copies name one Tcl variable, which is unset when the last copy goes (after the
// window of any widget still showing it, which Tk would otherwise make it again for).
// Values go in and out as Tcl objects, read with the kind the widget needs. Every use goes
// through the session's checks: once the session has ended, or from another thread, it is
// the session's ToolkitError, and a handle let go of then unsets nothing.
#pragma once

#include "tavlo/tk/session.h"

#include <memory>
#include <string>

namespace tavlo::tk {

class Variable {
public:
    Variable(std::shared_ptr<Session> session, const Obj& initial);

    // Empty for a handle moved from, which names no variable.
    const std::string& name() const;
    // This handle, for a widget of `session` to show: a handle moved from, or one of
    // another session (whose variable this session does not have), is a ToolkitError.
    const Variable& checked_for(const Session& session) const;
    void set(const Obj& value);
    Obj get() const;
    bool get_bool() const;
    long long get_int() const;
    std::string get_string() const { return get().str(); }

    struct Shared;  // the variable's name and session, with its last handle

private:
    const Shared& shared() const;
    std::shared_ptr<const Shared> shared_;
};

}  // namespace tavlo::tk
