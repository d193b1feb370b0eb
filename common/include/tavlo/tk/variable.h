// A global Tk variable for widgets that bind one (-variable, -textvariable); unset when
// destroyed. Values go in and out as Tcl objects, read with the kind the widget needs.
#pragma once

#include "tavlo/tk/session.h"

namespace tavlo::tk {

class Variable {
public:
    Variable(std::shared_ptr<Session> session, const Obj& initial);
    Variable(Variable&&) noexcept = default;
    Variable& operator=(Variable&&) noexcept = default;
    ~Variable();

    const std::string& name() const { return name_; }
    void set(const Obj& value);
    Obj get() const;
    bool get_bool() const { return get().to_bool(session_->interp()); }
    long long get_int() const { return get().to_int(session_->interp()); }
    std::string get_string() const { return get().str(); }

private:
    std::shared_ptr<Session> session_;
    std::string name_;
};

}  // namespace tavlo::tk
