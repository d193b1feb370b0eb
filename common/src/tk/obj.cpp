/*
 * Converts between the program's values and Tcl objects. Building picks the Tcl type nearest to
 * the value's kind, and reading asks Tcl to parse the object, turning a failed parse into a
 * ToolkitError.
 */
#include "tavlo/tk/obj.h"

#include "tavlo/errors.h"

namespace tavlo::tk {

namespace {
// Without an interpreter Tcl has nowhere to leave its message, so a general one stands in.
[[noreturn]] void refuse(Tcl_Interp* interp) {
    std::string message = interp ? Tcl_GetStringResult(interp) : "conversion refused";
    throw ToolkitError(message);
}
}  // namespace

Obj::Obj(const Value& v) {
    switch (v.type()) {
    case Value::value_t::boolean: obj_ = Tcl_NewBooleanObj(v.get<bool>() ? 1 : 0); break;
    case Value::value_t::number_integer: obj_ = Tcl_NewWideIntObj(v.get<std::int64_t>()); break;
    case Value::value_t::number_unsigned:
        obj_ = Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(v.get<std::uint64_t>()));
        break;
    case Value::value_t::array: {
        obj_ = Tcl_NewListObj(0, nullptr);
        for (const auto& item : v) {
            // Arrays nest by recursion. The list takes its own reference on the element, which
            // therefore survives this temporary.
            const Obj element(item);
            Tcl_ListObjAppendElement(nullptr, obj_, element.get());
        }
        break;
    }
    case Value::value_t::null: obj_ = Tcl_NewObj(); break;
    default: {
        // Fractions in their ordinary text form ("1024.0"), texts unchanged.
        const std::string s = value::text(v);
        obj_ = Tcl_NewStringObj(s.data(), static_cast<int>(s.size()));
    }
    }
    // Tcl creates objects with a count of zero; this one reference, taken after the switch, covers
    // every branch.
    Tcl_IncrRefCount(obj_);
}

// The raw pointers are borrowed from the items, which must live until Tcl_NewListObj has taken its
// own references.
Obj Obj::list(const std::vector<Obj>& items) {
    std::vector<Tcl_Obj*> raw;
    raw.reserve(items.size());
    for (const auto& o : items) raw.push_back(o.get());
    return Obj(Tcl_NewListObj(static_cast<int>(raw.size()), raw.data()));
}

Tcl_Obj* Obj::empty() {
    // One shared empty object per thread; Tcl objects must not cross threads.
    thread_local Tcl_Obj* e = [] {
        Tcl_Obj* o = Tcl_NewObj();
        // This reference is never given back, so the object remains when other users release
        // theirs.
        Tcl_IncrRefCount(o);
        return o;
    }();
    return e;
}

std::string Obj::str() const {
    int len = 0;
    const char* s = Tcl_GetStringFromObj(get(), &len);
    return std::string(s, static_cast<std::size_t>(len));
}

bool Obj::empty_text() const {
    int len = 0;
    Tcl_GetStringFromObj(get(), &len);
    return len == 0;
}

// Throws when the text is not a well-formed list, such as one with an unmatched brace.
std::vector<Obj> Obj::elements(Tcl_Interp* interp) const {
    int n = 0;
    Tcl_Obj** items = nullptr;
    if (Tcl_ListObjGetElements(interp, get(), &n, &items) != TCL_OK) refuse(interp);
    // The array still belongs to the list object, so its elements are wrapped before any other Tcl
    // call can disturb it.
    return std::vector<Obj>(items, items + n);
}

double Obj::to_double(Tcl_Interp* interp) const {
    double d = 0;
    if (Tcl_GetDoubleFromObj(interp, get(), &d) != TCL_OK) refuse(interp);
    return d;
}

long long Obj::to_int(Tcl_Interp* interp) const {
    Tcl_WideInt n = 0;
    if (Tcl_GetWideIntFromObj(interp, get(), &n) != TCL_OK) refuse(interp);
    return n;
}

// Tcl's notion of a boolean applies: words such as "yes" and "off" are read as well as numbers.
bool Obj::to_bool(Tcl_Interp* interp) const {
    int b = 0;
    if (Tcl_GetBooleanFromObj(interp, get(), &b) != TCL_OK) refuse(interp);
    return b != 0;
}

}  // namespace tavlo::tk
