/*
 * Builds a Tk frame under the given window, keeps its arguments as attributes and turns later
 * property changes into Tk calls. The constructor creates the frame, stores the attributes, lays
 * it out, then registers its z-order and installs the rules that process_set_property hands names
 * to. Moves by pos_x or pos_y reach Tk at once, while display() lays the frame out afresh from
 * what is stored.
 */
#include "tavlo/AppLayout.h"

#include "tavlo/tk/geometry.h"

namespace tavlo {

AppLayout::AppLayout(const tk::Window& root, const Value& layout_type, const Value& width,
                     const Value& height, const Value& pos_x, const Value& pos_y, const Value& rowCol)
    : tk::OwnedWindow(root.session_ptr(), root.session().child_path(root.path())),
      AttributeProperties("AppLayout") {
    value::check_depths(layout_type, width, height, pos_x, pos_y, rowCol);
    session_->call("frame", path_, "-width", tk::checked_size(*session_, width, "width"), "-height",
                   tk::checked_size(*session_, height, "height"));
    store("layout_type", layout_type);
    store("width", width);
    store("height", height);
    store("posX", pos_x);
    store("posY", pos_y);
    store("rowCol", rowCol);
    tk::place_or_grid(*session_, path_, pos_x, pos_y, width, height, rowCol);
    // No number of its own, but one stored later counts in a sibling's restack.
    zorder_ = zorder::Registration(*session_, path_, [this] { return stored("zIndex"); });

    set_rules(join_rules({tk::frame_option_rules(*session_, path_), {
        plain("pos_x", [this](const Value& v, const std::string&) {
            // Kept under "posX", the name display() reads, so setting pos_x to 40 moves the frame
            // now and the next display() still uses 40.
            store("posX", v);
            session_->call("place", path_, "-x", v);
        }),
        plain("pos_y", [this](const Value& v, const std::string&) {
            store("posY", v);
            session_->call("place", path_, "-y", v);
        }),
    }}));
    own();
}

void AppLayout::display() {
    tk::place_or_grid(*session_, path_, attribute("posX"), attribute("posY"), attribute("width"),
                      attribute("height"), attribute("rowCol"));
}

// A record's entry acts as the record's own name does.
void AppLayout::process_set_property(const std::string& property_name, const Value& value,
                                     const Value& /*sub_property*/) {
    apply_rules(property_name, value);
}

}  // namespace tavlo
