// The application's top-level window. Constructing a Screen starts Tk in this thread and
// makes its root window; every container and widget of the application lives inside it.
//
//     tavlo::Screen screen("main", "Kiosk", 800, 480, "rgba(240, 240, 240, 1)");
//     screen.set_property("title", "Kiosk - ready");
//     screen.mainloop();
//
// Properties are a flat map: "id" is fixed, "title", "width", "height" and "backColor"
// act on the window (a size change puts the window back at the screen origin), any other
// name is only recorded. A colour given later reaches Tk unconverted.
#pragma once

#include "tavlo/properties/flat.h"
#include "tavlo/tk/session.h"
#include "tavlo/value.h"

#include <functional>

namespace tavlo {

class Screen : public tk::Window, public FlatPropertyMap {
public:
    // `back_color` may be absent (nullptr): the window then keeps Tk's default background.
    // `on_load_callback`, when given, runs once before the window is sized, titled and coloured.
    Screen(const Value& id, const Value& title, const Value& width, const Value& height,
           const Value& back_color, const std::function<void()>& on_load_callback = {});
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    // Closes the session on this thread: its windows go, and whatever still holds the
    // session (a widget, another thread) gets a ToolkitError from then on.
    ~Screen() override;

    // Runs Tk's event loop until the window is destroyed (or quit() is called).
    void mainloop() { session_->mainloop(); }
    void quit() { session_->quit(); }
    // Processes pending events and redraws, as Tk's `update` does.
    void update() { session_->update(); }
    Tcl_Interp* interp() const { return session_->interp(); }
    // The geometry text the window was given last ("800x480+0+0").
    const std::string& geometry_text() const { return geom_; }

    // Construction values; property changes never alter them.
    Value id, title, width, height, back_color;

    static int last_window_shown_id;

private:
    void apply_geometry(const Value& w, const Value& h);
    std::string geom_;
};

}  // namespace tavlo
