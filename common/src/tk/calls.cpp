// Calls into Tcl: every one checked against the session's state and thread, one object
// per word, and the interpreter deleted after the outermost one when the session closed
// while it ran.
#include "tavlo/tk/session.h"

#include "session_internal.h"
#include "tavlo/errors.h"

#include <cstring>
#include <unordered_map>

namespace tavlo::tk {

void Session::check_call() const {
    if (closed_) {
        detail::delete_retired_interps();
        throw ToolkitError(detail::session_ended);
    }
    // Tcl's interpreters belong to one thread; another thread's call would corrupt it.
    if (!on_tk_thread()) throw ToolkitError("Tk was called from another thread: use run_on_tk_thread");
    // A Screen dropped on another thread goes at its thread's next call.
    detail::delete_retired_interps();
}

Tcl_Interp* Session::enter_call() {
    check_call();
    Tcl_Interp* interp = interp_.load();
    // Closed on another thread since the check; the interpreter waits for this thread.
    if (!interp) check_call();
    return interp;
}

void Session::leave_call() {
    // Closed while the call ran: whatever it answered, the session has ended.
    if (closed_) check_call();
}

Obj Session::eval(std::span<const Obj> words) {
    Tcl_Interp* interp = nullptr;
    const int code = with_interp([&](Tcl_Interp* i) {
        interp = i;
        // Most commands have a handful of words: no allocation for those.
        constexpr std::size_t few = 16;
        Tcl_Obj* on_stack[few];
        std::vector<Tcl_Obj*> on_heap;
        Tcl_Obj** raw = on_stack;
        if (words.size() > few) {
            on_heap.resize(words.size());
            raw = on_heap.data();
        }
        for (std::size_t n = 0; n < words.size(); ++n) raw[n] = words[n].get();
        return Tcl_EvalObjv(i, static_cast<int>(words.size()), raw, TCL_EVAL_GLOBAL);
    });
    if (code != TCL_OK) throw ToolkitError(Tcl_GetStringResult(interp));
    return Obj(Tcl_GetObjResult(interp));
}

// The constant words, found by where their text lives and checked against it, so a buffer
// whose text changed gets a new word.
struct Session::Words {
    std::unordered_map<const char*, Obj> by_address;
};

namespace {
void delete_words(ClientData words, Tcl_Interp*) { delete static_cast<Session::Words*>(words); }
}  // namespace

Session::Words* detail::keep_words(Tcl_Interp* interp) {
    auto* words = new Session::Words;
    Tcl_SetAssocData(interp, "tavlo::words", delete_words, words);
    return words;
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

}  // namespace tavlo::tk
