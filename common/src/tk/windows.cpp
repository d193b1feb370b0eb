// Windows the library made: destroyed with their object once it owns them, and before the
// variables they showed.
#include "tavlo/tk/session.h"

namespace tavlo::tk {

OwnedWindow::~OwnedWindow() {
    // Not owned: a construction that failed leaves what its steps made. A closed session
    // took its windows with it.
    if (!owned_ || !session_) return;
    session_->post([s = session_.get(), path = path_] {
        if (s->call("winfo", "exists", path).to_bool(s->interp())) s->call("destroy", path);
        // The widget's members went first; a variable its window still showed can go now.
        s->unset_lingering();
    });
}

}  // namespace tavlo::tk
