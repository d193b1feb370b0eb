// What the session's source files share and nothing else sees.
#pragma once

#include "tavlo/tk/session.h"

#include <tcl.h>

#include <cstdint>
#include <memory>

namespace tavlo::tk::detail {

inline constexpr const char* session_ended = "the Tk session has ended";

// Deletes this thread's interpreters whose session closed during a Tcl call, once no call
// runs on them, and retires those that other threads handed over. Every call into the
// library on the session's thread makes it, and so does the event loop.
void delete_retired_interps();

// An event for `thread`'s queue, carrying a key its proc may look up (0 when none), and
// the alert that wakes that thread's notifier.
struct KeyedEvent {
    Tcl_Event header;  // must come first: Tcl sees only this part
    std::uint64_t key;
};
void queue_event(Tcl_ThreadId thread, Tcl_EventProc* proc, std::uint64_t key = 0);
// Whether such an event may run in this pass over the queue. While Tk waits for the X server
// inside one of its calls (a window being mapped) it serves window events alone: a carried
// call, a release or a handed-over interpreter run there could delete the very window Tk
// waits for. They wait for the loop proper, as file events do.
inline bool runs_now(int flags) { return (flags & TCL_FILE_EVENTS) != 0; }

// The library's record of a thread that made sessions, shared by them, so that work for a
// thread that has ended is never queued to a later thread given the same id.
struct TkThread {
    bool ended = false;  // under the posted work's lock
};
// Marks the thread ended and destroys, here, the work posted to it that has not run.
void end_posted(const std::shared_ptr<TkThread>& thread);

// The session's constant words, kept with the interpreter and freed as it is deleted.
Session::Words* keep_words(Tcl_Interp* interp);

}  // namespace tavlo::tk::detail
