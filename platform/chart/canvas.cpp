#include "tavlo/chart/canvas.h"

#include "tavlo/tk/geometry.h"

namespace tavlo::chart {

Canvas::Canvas(const Figure& figure, const tk::Window& parent)
    : tk::OwnedWindow(parent.session_ptr(), parent.session().child_path(parent.path())), figure_(figure) {
    // No border or focus ring, so the window is exactly the figure.
    session_->call("canvas", path_, "-width", tk::checked_size(figure.width(), "width"), "-height", tk::checked_size(figure.height(), "height"), "-borderwidth", 0,
                   "-highlightthickness", 0);
    item_ = session_->call(path_, "create", "image", 0, 0, "-anchor", "nw").str();
    own();
}

bool Canvas::exists() const { return session_->call("winfo", "exists", path_).to_bool(session_->interp()); }

void Canvas::draw() {
    if (!exists()) return;
    const auto pixels = figure_.render();
    // The photo shown takes the new pixels: Tk keeps what it made to show it, so a redraw
    // costs the transfer alone. A new photo only the first time, or when it was taken away.
    if (photo_ && session_->call(path_, "itemcget", item_, "-image").str() == photo_.name() &&
        photo_.refill(pixels.data()))
        return;
    tk::Photo next(session_, figure_.width(), figure_.height(), pixels.data());
    session_->call(path_, "itemconfigure", item_, "-image", next.name());
    photo_ = std::move(next);
}

}  // namespace tavlo::chart
