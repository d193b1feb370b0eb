/*
 * Builds a coloured Tk frame and keeps its position in step with its attributes. Whether "rowCol"
 * is null decides how a change acts: a positioned panel is placed again through
 * place_from_attributes(), while a gridded one answers only to "col" and "row". The constructor
 * stores the attributes before laying the panel out from them, and installs the rules last.
 */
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
    value::check_depths(id, back_color, width, height, type, pos_x, pos_y, text, z_index, rowCol);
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
    // These start as empty records so that a "border/..." path has a record to reach into.
    for (const char* record : {"border", "image", "textFont", "chartOptions"}) store(record, Value::object());
    tk::place_or_grid(*session_, path_, attribute("pos_x"), attribute("pos_y"), attribute("width"),
                      attribute("height"), attribute("rowCol"));
    zorder_ = zorder::Registration(*session_, path_, [this] { return stored("zIndex"); });

    // Placed by position, the panel places itself again from its attributes on every change.
    auto placed = [this] { return attribute("rowCol").is_null(); };
    // The lambda placed is copied into each rule because the local is gone when a rule runs. It
    // still reads "rowCol" anew on each call, so a value stored later switches the branch taken.
    auto place_again = [this, placed](const Value&, const std::string&) {
        if (placed()) place_from_attributes();
    };
    auto place_then = [this, placed](const char* option) {
        return [this, placed, option](const Value& v, const std::string&) {
            // A gridded panel stops here, since a place command would take it out of its cell.
            if (!placed()) return;
            place_from_attributes();
            // Sent after the full placement so that v has the last word: pos_x set to 40 ends with
            // "-x 40".
            session_->call("place", path_, option, v);
        };
    };
    // In a grid cell, "col" and "row" move it within the grid.
    auto grid_or_place = [this, placed](const char* option) {
        // With a "rowCol" stored, col set to 2 sends "grid -column 2"; without one, the value is
        // not used for placing.
        return [this, placed, option](const Value& v, const std::string&) {
            if (placed()) place_from_attributes();
            else session_->call("grid", path_, option, v);
        };
    };
    set_rules(join_rules({tk::frame_option_rules(*session_, path_, place_again), {
        plain("pos_x", place_then("-x")),
        plain("pos_y", place_then("-y")),
        plain("col", grid_or_place("-column")),
        plain("row", grid_or_place("-row")),
        other_names(place_again),
    }}));
    own();
}

void AppPanel::place_from_attributes() {
    tk::place(*session_, path_, {{"x", attribute("pos_x")}, {"y", attribute("pos_y")}, {"width", attribute("width")},
                                 {"height", attribute("height")}});
}

void AppPanel::display() { place_from_attributes(); }

// A record's entry acts as the record's own name does.
void AppPanel::process_set_property(const std::string& property_name, const Value& value,
                                    const Value& /*sub_property*/) {
    apply_rules(property_name, value);
}

}  // namespace tavlo
