#include "tavlo/AppPanel.h"

#include "tavlo/shared/utils.h"
#include "tavlo/tk/geometry.h"

namespace tavlo {

namespace utils = shared::utils;

AppPanel::AppPanel(const tk::Window& frame, const Value& id, const Value& back_color,
                   const Value& width, const Value& height, const Value& type, const Value& pos_x,
                   const Value& pos_y, const Value& text, const Value& z_index, const Value& rowCol)
    : tk::OwnedWindow(frame.session_ptr(), frame.session().child_path(frame.path())),
      AttributeProperties("AppPanel") {
    const Value colour = utils::rgba_to_rgb(back_color);
    session_->call("frame", path_, "-bg", colour);
    tk::place(*session_, path_, {{"x", pos_x}, {"y", pos_y}, {"width", width}, {"height", height}});
    store("id", id);
    store("back_color", utils::rgba_to_rgb(back_color));
    store("width", width);
    store("height", height);
    store("type", type);
    store("pos_x", pos_x);
    store("pos_y", pos_y);
    store("text", text);
    store("zIndex", z_index);
    store("rowCol", rowCol);
    for (const char* record : {"border", "image", "textFont", "chartOptions"}) store(record, Value::object());
    tk::place_or_grid(*session_, path_, attribute("pos_x"), attribute("pos_y"), attribute("width"),
                      attribute("height"), attribute("rowCol"));
    zorder_ = zorder::Registration(*session_, path_, [this] { return stored("zIndex"); });
}

void AppPanel::place_from_attributes() {
    tk::place(*session_, path_, {{"x", attribute("pos_x")}, {"y", attribute("pos_y")}, {"width", attribute("width")},
                                 {"height", attribute("height")}});
}

void AppPanel::display() { place_from_attributes(); }

void AppPanel::process_set_property(const std::string& property_name, const Value& value,
                                    const Value& /*sub_property*/) {
    tk::configure_frame_option(*session_, path_, property_name, value);

    if (attribute("rowCol").is_null()) {
        place_from_attributes();
        if (property_name == "pos_x") session_->call("place", path_, "-x", value);
        else if (property_name == "pos_y") session_->call("place", path_, "-y", value);
    } else if (property_name == "col") {
        session_->call("grid", path_, "-column", value);
    } else if (property_name == "row") {
        session_->call("grid", path_, "-row", value);
    }
}

}  // namespace tavlo
