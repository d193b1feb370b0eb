/*
 * Draws a two-state switch as one rectangle on a canvas and flips it on mouse release. The member
 * state is what counts: the constructor draws from the same initial value, toggle inverts it and
 * then recolours and moves the knob, and "value" reads it back. Both the first drawing and later
 * moves take their geometry from knob, but the first uses the requested size and later ones the
 * size Tk reports. The property map is kept apart from this path, so neither side updates the
 * other.
 */
#include "tavlo/AppToggle.h"

#include "tavlo/shared/utils.h"
#include "tavlo/tk/geometry.h"
#include "tavlo/widget_record.h"
#include "tavlo/zorder.h"

namespace tavlo {

namespace utils = shared::utils;

namespace {

constexpr double pad = 5;

// A square knob of side H - 2 * pad, pad pixels from the top, the bottom and its end.
std::array<double, 4> knob(bool on, double w, double h) {
    // For a 60 by 30 canvas the side is 20: x runs from 5 to 25 when off and from 35 to 55 when
    // on, y from 5 to 25. A height of 10 leaves no side, and less turns it negative.
    const double side = h - 2 * pad;
    const double x1 = on ? w - side - pad : pad;
    return {x1, pad, x1 + side, h - pad};
}

}  // namespace

AppToggle::AppToggle(const tk::Window& frame, const Value& id, const Value& back_color, const Value& fore_color,
                     const Value& /*text_font*/, const Value& checked, const Value& togglerBackColorOn,
                     const Value& togglerBackColorOff, const Value& backColorTwo, const Value& width,
                     const Value& height, const Value& /*type*/, const Value& pos_x, const Value& pos_y,
                     const Value& zIndex, const Value& rowCol)
    : canvas(frame.session_ptr(), frame.session().child_path(frame.path())) {
    // This comes before any Tk call of the constructor because the frame itself is placed further
    // down: other widgets in it would move along with the toggle.
    tk::require_own_frame(frame.path(), "AppToggle");
    value::check_depths(id, back_color, fore_color, checked, togglerBackColorOn, togglerBackColorOff, backColorTwo,
                        width, height, pos_x, pos_y, zIndex, rowCol);
    tk::Session& s = canvas.session();
    this->id = id;
    // The value is kept as given, so "value" may answer with something other than a Boolean until
    // the first toggle stores true or false.
    state = checked;
    this->back_color = utils::rgba_to_rgb(back_color);
    this->fore_color = utils::rgba_to_rgb(fore_color);
    this->togglerBackColorOn = togglerBackColorOn;
    this->togglerBackColorOff = togglerBackColorOff;

    const bool on = value::truthy(checked);
    s.call("canvas", canvas.path(), "-width", tk::checked_size(s, width, "width"), "-height", tk::checked_size(s, height, "height"), "-bg",
           on ? togglerBackColorOn : togglerBackColorOff);
    // The requested size is used because the canvas has not been laid out yet and winfo would
    // report 1 by 1.
    button = create_button(checked, width, height, on ? this->fore_color : this->back_color);
    // The handler holds this object's address, so the object must stay where it is. on_release_ is
    // declared last and so goes before the canvas it is bound to.
    on_release_ = tk::Binding(canvas.session_ptr(), canvas.path(), "<ButtonRelease-1>",
                              [this](const tk::Event& e) { toggle(e); });

    this->rowCol = rowCol;
    this->pos_x = pos_x;
    this->pos_y = pos_y;
    this->width = width;
    this->height = height;
    this->zIndex = zIndex;

    // Position and cell go to the frame, not the canvas; the canvas is only packed inside it.
    tk::place_or_grid(s, frame.path(), pos_x, pos_y, width, height, rowCol);
    s.call("pack", canvas.path());

    properties = widget_record(id, width, height, this->back_color, pos_x, pos_y);
    properties["backColorTwo"] = backColorTwo;
    properties["togglerBackColorOn"] = togglerBackColorOn;
    properties["togglerBackColorOff"] = togglerBackColorOff;
    properties["border"] = {{"enabled", false}, {"borderSize", 0}, {"borderColor", ""}, {"radius", {{"bl", 0}}}};
    add_picture_entries(properties, width, height);
    add_text_entries(properties);
    properties["checked"] = checked;

    // The six names are recorded and kept apart from the drawing: none of them redraws.
    Setup setup;
    // Each name gets a rule without a handler, a slot, and an answer that reads the slot. The slot
    // is separate from the member of the same name, so writing "checked" leaves state as it was.
    for (const char* name :
         {"textFont", "checked", "togglerBackColorOn", "togglerBackColorOff", "backColorTwo", "zIndex"}) {
        setup.fixed.emplace_back(name, nullptr, Fixed::fills_slot | Fixed::recorded | Fixed::passed_on);
        setup.answers.push_back(slot_answer(name));
        setup.slots.emplace_back(name);
    }
    // The lambda reads state at the time of asking, so the answer follows every click.
    setup.answers.insert(setup.answers.begin(), Answer{"value", [this] { return state; }});
    setup.walk = Walk::lenient;
    setup.missing_reads_absent = true;
    configure(std::move(setup));
    canvas.own();
}

// Each call adds another rectangle and leaves earlier ones in place. The caller must store the
// returned item in button, since toggle moves only that one.
std::string AppToggle::create_button(const Value& checked, const Value& width, const Value& height,
                                     const Value& color) {
    value::check_depths(checked, width, height, color);
    const auto [x1, y1, x2, y2] = knob(value::truthy(checked), value::as_double(width), value::as_double(height));
    return canvas.session().call(canvas.path(), "create", "rectangle", x1, y1, x2, y2, "-fill", color, "-outline", "")
        .str();
}

void AppToggle::toggle(const tk::Event& /*event*/) {
    tk::Session& s = canvas.session();
    // The negation leaves a Boolean in state whatever it held before, which the get<bool> on the
    // next line relies on. The map's "checked" entry isn't updated here.
    state = !value::truthy(state);
    const bool on = state.get<bool>();
    s.call(canvas.path(), "itemconfigure", button, "-fill", on ? fore_color : back_color);
    const auto [x1, y1, x2, y2] = get_button_coords(on);
    s.call(canvas.path(), "coords", button, x1, y1, x2, y2);
    s.call(canvas.path(), "configure", "-bg", on ? togglerBackColorOn : togglerBackColorOff);
}

std::array<double, 4> AppToggle::get_button_coords(bool on) const {
    tk::Session& s = canvas.session();
    Tcl_Interp* interp = s.interp();
    const std::string& c = canvas.path();
    // Asking Tk for the current size lets the knob follow a resized canvas: at 100 by 30 the knob
    // for on spans 75 to 95.
    double w = s.call("winfo", "width", c).to_double(interp);
    double h = s.call("winfo", "height", c).to_double(interp);
    // A canvas never laid out reads 1 by 1, which would draw the knob inside out.
    if (w == 1 && h == 1 && !s.call("winfo", "ismapped", c).to_bool(interp)) {
        // The ismapped test keeps a canvas that really is shown at 1 by 1 out of this branch.
        w = tk::pixels(s, c, s.call(c, "cget", "-width"));
        h = tk::pixels(s, c, s.call(c, "cget", "-height"));
    }
    return knob(on, w, h);
}

// This uses the member zIndex; setting the "zIndex" property fills only its slot and doesn't
// change the stacking.
void AppToggle::set_zindex() { zorder::restack(canvas.session(), canvas.path(), zIndex); }

}  // namespace tavlo
