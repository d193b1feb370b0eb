// Which thread frees Tcl objects. A Tcl object belongs to the thread that made it: freeing
// it elsewhere runs its type's clean-up (Tk's fonts, say) beside that thread's own work. The
// test binary that links tcl_frees.cpp counts every object the libraries free through
// Tcl_DecrRefCount.
#pragma once

#include <tcl.h>

namespace tavlo::testing {

// From now on, counts the objects freed away from the calling thread, and notes whether
// `particular` (when given) has been freed, and where.
void watch_tcl_frees(Tcl_Obj* particular = nullptr);
int tcl_frees_elsewhere();
bool particular_freed();  // on the watching thread; a free elsewhere is counted instead

}  // namespace tavlo::testing
