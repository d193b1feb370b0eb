/*
 * Opens the root window on a new Tk session, sizes, titles and colours it, then installs rules
 * that pass property changes on to Tk. The public fields keep the construction values, while the
 * properties map supplies the current ones to the rules.
 */
#include "tavlo/AppScreen.h"

#include "tavlo/shared/utils.h"
#include "tavlo/tk/geometry.h"

namespace tavlo {

namespace utils = shared::utils;

int Screen::last_window_shown_id = 1;

Screen::Screen(const Value& id_, const Value& title_, const Value& width_, const Value& height_,
               const Value& back_color_, const std::function<void()>& on_load_callback)
    : tk::Window(tk::Session::create(), ".") {
    value::check_depths(id_, title_, width_, height_, back_color_);
    id = id_;
    title = title_;
    width = width_;
    height = height_;
    back_color = utils::rgba_to_rgb(back_color_);
    // The callback can already read the fields above, but properties is filled and the rules are
    // installed only after it returns.
    if (on_load_callback) on_load_callback();
    apply_geometry(width_, height_);
    session_->call("wm", "title", path_, title_);
    if (!back_color_.is_null()) session_->call(path_, "configure", "-bg", utils::rgba_to_rgb(back_color_));
    properties = Value::object();
    properties["id"] = id;
    properties["width"] = width;
    properties["height"] = height;
    properties["backColor"] = back_color;
    properties["title"] = title;

    // Tk takes width and height together, so each rule fetches the other from properties: width
    // 1024 on an 800 by 480 window gives "1024x480+0+0".
    set_rules({
        plain("title", [this](const Value& v, const std::string&) { session_->call("wm", "title", path_, v); }),
        plain("width", [this](const Value& v, const std::string&) { apply_geometry(v, value::at(properties, "height")); }),
        plain("height", [this](const Value& v, const std::string&) { apply_geometry(value::at(properties, "width"), v); }),
        plain("backColor", [this](const Value& v, const std::string&) {
            // Null sends nothing, so the window keeps its present colour.
            if (!v.is_null()) session_->call(path_, "configure", "-bg", v);
        }),
    });
}

Screen::~Screen() { session_->close(); }

void Screen::apply_geometry(const Value& w, const Value& h) {
    // Called for the checks alone, before geom_ changes.
    tk::checked_size(*session_, w, "width");
    tk::checked_size(*session_, h, "height");
    geom_ = value::text(w) + "x" + value::text(h) + "+0+0";
    session_->call("wm", "geometry", path_, geom_);
}

}  // namespace tavlo
