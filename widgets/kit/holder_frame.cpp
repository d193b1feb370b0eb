/*
 * Names, creates and configures the frame that a widget stands in. Paths are worked out before any
 * window exists, and create then builds the frame and canvas under them. The rules returned here
 * carry later property changes to those same windows by path.
 */
#include "tavlo/holder_frame.h"

#include "tavlo/tk/geometry.h"

namespace tavlo::holder {

std::string new_frame_path(const tk::Window& parent) { return parent.session().child_path(parent.path()); }

std::string new_inner_path(const tk::Window& parent, const std::string& name) {
    return new_frame_path(parent) + "." + name;
}

// Cuts at the last dot, so ".a.b.canvas" gives ".a.b".
std::string frame_of(const std::string& inner_path) { return inner_path.substr(0, inner_path.rfind('.')); }

void create(tk::Session& s, const std::string& frame, const std::string& canvas, const Value& colour,
            const Value& x, const Value& y, const Value& width, const Value& height) {
    // Tk refuses a window whose parent does not exist, so the frame comes before the canvas inside
    // it.
    create_frame(s, frame);
    s.call("canvas", canvas);
    s.call(frame, "configure", "-bg", colour);
    tk::place(s, frame, {{"x", x}, {"y", y}, {"width", width}, {"height", height}});
    s.call(canvas, "configure", "-bg", colour, "-width", width, "-height", height, "-relief", "sunken");
}

std::vector<OneLevelPropertyMap::Rule> rules(tk::Session& s, const std::string& frame, const std::string& canvas,
                                             const Value& properties) {
    using Map = OneLevelPropertyMap;
    // The paths are copied into each rule, but the session is held by reference and must outlive
    // the rules. `option` is kept as a bare pointer, which suits the string literals passed below.
    auto both = [&s, frame, canvas](const char* option) {
        return [&s, frame, canvas, option](const Value& v, const std::string&) {
            const bool size = option == std::string_view("-width") || option == std::string_view("-height");
            // Checked before either window is configured, so a refused size changes neither;
            // `option + 1` drops the dash, giving "width" or "height".
            if (size) tk::checked_size(s, v, option + 1);
            s.call(frame, "configure", option, v);
            s.call(canvas, "configure", option, v);
        };
    };
    return join_rules({{Map::plain("width", both("-width")), Map::plain("height", both("-height")),
                        Map::plain("backColor", both("-bg"))},
                       position_rules(s, frame, properties)});
}

std::vector<OneLevelPropertyMap::Rule> position_rules(tk::Session& s, const std::string& frame,
                                                      const Value& properties) {
    using Map = OneLevelPropertyMap;
    // `properties` is captured by reference, so each call reads the coordinate recorded at that
    // moment, and the map must outlive the rules. With "posY" recorded as 30, setting "posX" to 50
    // places the frame at (50, 30).
    return {
        Map::plain("posX", [&s, frame, &properties](const Value& v, const std::string&) {
            s.call("place", frame, "-x", v, "-y", value::at(properties, "posY"));
        }),
        Map::plain("posY", [&s, frame, &properties](const Value& v, const std::string&) {
            s.call("place", frame, "-x", value::at(properties, "posX"), "-y", v);
        }),
    };
}

}  // namespace tavlo::holder
