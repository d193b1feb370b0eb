// An owned reference to a Tcl object. Every argument of a Tk call is one of these, so no
// data is ever pasted into script text.
#pragma once

#include "tavlo/value.h"

#include <tcl.h>

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo::tk {

class Obj {
public:
    Obj() = default;
    // Takes a new reference to an existing object.
    explicit Obj(Tcl_Obj* obj) : obj_(obj) { if (obj_) Tcl_IncrRefCount(obj_); }
    Obj(const char* s) : Obj(Tcl_NewStringObj(s, -1)) {}
    Obj(std::string_view s) : Obj(Tcl_NewStringObj(s.data(), static_cast<int>(s.size()))) {}
    Obj(const std::string& s) : Obj(std::string_view(s)) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Obj(T n) : Obj(Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(n))) {}
    template <std::floating_point T>
    Obj(T d) : Obj(Tcl_NewDoubleObj(static_cast<double>(d))) {}
    Obj(bool b) : Obj(Tcl_NewBooleanObj(b ? 1 : 0)) {}
    // Numbers keep their kind, lists become Tcl lists, absent becomes the empty text,
    // everything else its ordinary text form.
    Obj(const Value& v);

    Obj(const Obj& o) : Obj(o.obj_) {}
    Obj(Obj&& o) noexcept : obj_(o.obj_) { o.obj_ = nullptr; }
    Obj& operator=(Obj o) noexcept { std::swap(obj_, o.obj_); return *this; }
    ~Obj() { if (obj_) Tcl_DecrRefCount(obj_); }

    static Obj list(const std::vector<Obj>& items);

    Tcl_Obj* get() const { return obj_ ? obj_ : empty(); }
    std::string str() const;
    bool empty_text() const;

    // Conversions through Tcl's own parsers; a refusal is a ToolkitError with Tcl's message.
    std::vector<Obj> elements(Tcl_Interp* interp) const;
    double to_double(Tcl_Interp* interp) const;
    long long to_int(Tcl_Interp* interp) const;
    bool to_bool(Tcl_Interp* interp) const;

private:
    static Tcl_Obj* empty();
    Tcl_Obj* obj_ = nullptr;
};

}  // namespace tavlo::tk
