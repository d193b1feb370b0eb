/*
 * Draws a ttk progress bar through a style built for its id. The constructor checks the colours,
 * fills the fields, defines the style's layout and colours, and only then creates the bar that
 * names the style. The number kept in `value` and the number drawn are separate: update_progress
 * bounds its argument and hands it to Tk alone, while step_progress moves the field first and then
 * draws it.
 */
#include "tavlo/AppProgressBar.h"

#include "tavlo/errors.h"
#include "tavlo/shared/utils.h"
#include "tavlo/tk/geometry.h"

namespace tavlo {

namespace utils = shared::utils;

namespace {

// The trough fills the widget; the bar grows from its left end over its full height.
tk::Obj horizontal_layout() {
    using tk::Obj;
    // The bar part sticks to top and bottom only, so its height follows the trough while its
    // length is left to the widget to set from the value.
    const Obj pbar = Obj::list({"Horizontal.Progressbar.pbar", "-side", "left", "-sticky", "ns"});
    return Obj::list({"Horizontal.Progressbar.trough", "-children", pbar, "-sticky", "nswe"});
}

}  // namespace

AppProgressBar::AppProgressBar(const tk::Window& frame, const Value& id, const Value& back_color,
                               const Value& fore_color, const Value& text_font, const Value& value,
                               const Value& minimum, const Value& maximum, const Value& width, const Value& height,
                               const Value& /*type*/, const Value& pos_x, const Value& pos_y, const Value& step,
                               const Value& zIndex, const Value& rowCol)
    : tk::OwnedWindow(frame.session_ptr(), frame.session().child_path(frame.path())) {
    value::check_depths(id, back_color, fore_color, text_font, value, minimum, maximum, width, height, pos_x, pos_y,
                        step, zIndex, rowCol);
    // The style reads its colours only when the bar is drawn: a colour Tk cannot read
    // would fail every redraw instead of the construction.
    const Value trough = tk::checked_colour(*session_, utils::rgba_to_rgb(back_color));
    const Value bar = tk::checked_colour(*session_, utils::rgba_to_rgb(fore_color));
    this->id = id;
    this->minimum = minimum;
    this->maximum = maximum;
    this->value = value;
    this->step = step;
    // The fields keep the converted colours, not the arguments as they were passed.
    this->back_color = trough;
    this->fore_color = bar;
    this->text_font = text_font;
    this->rowCol = rowCol;
    this->pos_x = pos_x;
    this->pos_y = pos_y;
    this->width = width;
    this->height = height;
    this->zIndex = zIndex;

    style_ = "ProgressBar" + value::text(id) + ".TProgressbar";
    // For an id of 7, ttk looks for the layout "Horizontal.ProgressBar7.TProgressbar" and falls
    // back by dropping the leading part, which reaches the name defined here. Without this layout
    // the bar below could not be created, as plain "TProgressbar" has none.
    session_->call("ttk::style", "layout", style_, horizontal_layout());
    session_->call("ttk::style", "configure", style_, "-troughcolor", this->back_color, "-background",
                   this->fore_color, "-thickness", height);

    session_->call("ttk::progressbar", path_, "-length", tk::checked_size(*session_, width, "width"), "-mode", "determinate", "-maximum", maximum,
                   "-value", value, "-style", style_);
    tk::place_or_grid(*session_, path_, pos_x, pos_y, width, height, rowCol);

    Setup s;
    // Only the field changes here and Tk is not called; the next step_progress starts from it.
    // After setting 40 with a step of 10, that step draws 50.
    s.fixed.emplace_back("value", [this](const Value& v) {
        if (!value::is_number(v))
            throw TypeError("a progress value must be a number, not " + value::kind_name(v) + " " + value::repr(v));
        this->value = v;
    });
    s.answers = {{"value", [this] { return this->value; }}};
    // These names get no action, so the fields of the same name stay as they are, and
    // update_progress, step_progress and set_zindex go on using the fields.
    for (const char* name : {"textFont", "type", "minimum", "maximum", "step", "zIndex"}) {
        s.fixed.emplace_back(name, nullptr, Fixed::fills_slot | Fixed::passed_on);
        s.answers.push_back(slot_answer(name));
        s.slots.emplace_back(name);
    }
    configure(std::move(s));

    zorder_ = zorder::Registration(*session_, path_, [this] { return std::optional<Value>(this->zIndex); });
    own();
}

void AppProgressBar::update_progress(const Value& v) {
    session_->call(path_, "configure", "-value", value::bounded(v, minimum, maximum));
}

void AppProgressBar::step_progress() {
    // With 95 in the field, a step of 10 and a maximum of 100, the field becomes 105 and the bar
    // shows 100; the next step starts from 105.
    value = value::add(value, step);
    update_progress(value);
}

void AppProgressBar::set_zindex() { zorder::restack(*session_, path_, zIndex); }

}  // namespace tavlo
