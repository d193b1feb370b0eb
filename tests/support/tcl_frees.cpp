// Tcl_DecrRefCount calls TclFreeObj out of line once the count reaches zero. The test
// binary exports its own (see its link options), which the dynamic linker puts before
// Tcl's for every library, and which hands each object on to Tcl's.
#include "support/tcl_frees.h"

#include <dlfcn.h>

#include <atomic>
#include <thread>

namespace {
std::atomic<bool> watching{false};
std::thread::id watcher;  // written before watching is set
std::atomic<Tcl_Obj*> watched{nullptr};
std::atomic<int> elsewhere{0};
std::atomic<bool> freed{false};
}  // namespace

extern "C" void TclFreeObj(Tcl_Obj* obj) {
    using Free = void (*)(Tcl_Obj*);
    static const Free tcl = reinterpret_cast<Free>(dlsym(RTLD_NEXT, "TclFreeObj"));
    if (watching.load()) {
        if (std::this_thread::get_id() != watcher)
            ++elsewhere;
        else if (obj == watched.load())
            freed = true;
    }
    tcl(obj);
}

namespace tavlo::testing {

void watch_tcl_frees(Tcl_Obj* particular) {
    watching = false;
    watcher = std::this_thread::get_id();
    watched = particular;
    elsewhere = 0;
    freed = false;
    watching = true;
}

int tcl_frees_elsewhere() { return elsewhere.load(); }
bool particular_freed() { return freed.load(); }

}  // namespace tavlo::testing
