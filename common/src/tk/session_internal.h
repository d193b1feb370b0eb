// What the session's source files share and nothing else sees.
#pragma once

#include "tavlo/tk/session.h"

#include <tcl.h>

namespace tavlo::tk::detail {

inline constexpr const char* session_ended = "the Tk session has ended";

// Deletes this thread's interpreters whose session closed during a Tcl call, once no call
// runs on them, and retires those that other threads handed over. Every call into the
// library on the session's thread makes it, and so does the event loop.
void delete_retired_interps();

// The session's constant words, kept with the interpreter and freed as it is deleted.
Session::Words* keep_words(Tcl_Interp* interp);

}  // namespace tavlo::tk::detail
