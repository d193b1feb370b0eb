// Windows the library made: destroyed with their object once it owns them, and before the
// variables they showed.
#include "tavlo/tk/session.h"

#include "tavlo/errors.h"

namespace tavlo::tk {

OwnedWindow::~OwnedWindow() {
    // Not owned: a construction that failed leaves what its steps made. A closed session
    // took its windows with it; another thread cannot reach Tk.
    if (!owned_ || !session_ || session_->closed() || !session_->on_tk_thread()) return;
    try {
        if (session_->call("winfo", "exists", path_).to_bool(session_->interp())) session_->call("destroy", path_);
    } catch (const Error&) {
    }
    // The widget's members went first; a variable its window still showed can go now.
    session_->unset_lingering();
}

}  // namespace tavlo::tk
