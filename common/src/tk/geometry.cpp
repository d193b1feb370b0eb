/*
 * Turns C++ values into Tk geometry, colour and font words, refusing sizes outside the X window
 * range before a geometry command sees them. The checkers hand back the value they were given, so
 * they can sit inside the argument list of a call. Option maps become alternating name and value
 * words through one shared helper, then run as a single command. Nothing is stored here, and what
 * Tk itself refuses arrives as the session's ToolkitError.
 */
#include "tavlo/tk/geometry.h"

#include "tavlo/errors.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace tavlo::tk {

namespace {
[[noreturn]] void refuse_size(const std::string& shown, std::string_view what) {
    throw ValueError(std::string(what) + " " + shown + " is not a window size X can carry (1 to " +
                     std::to_string(max_window_size) + " pixels)");
}
}  // namespace

// Returns the caller's own value, not the rounded pixels, so Tk still receives the original
// spelling. Only the range test uses the rounding: 0.5 rounds to 1 and passes, 0.4 rounds to 0 and
// is refused.
const Value& checked_size(Session& s, const Value& size, std::string_view what) {
    double px = 0;
    if (size.is_number()) {
        px = std::round(value::as_double(size));  // Tk rounds a distance to the nearest pixel
    } else if (size.is_string()) {
        // Tk's own reading of the distance; one it cannot read stays its refusal.
        px = static_cast<double>(s.call("winfo", "pixels", ".", size).to_int(s.interp()));
    } else {
        // Neither number nor text, null for instance: passed on without a range check.
        return size;
    }
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(px >= 1 && px <= max_window_size)) refuse_size(value::repr(size), what);
    return size;
}

int checked_size(int size, std::string_view what) {
    if (size < 1 || size > max_window_size) refuse_size(std::to_string(size), what);
    return size;
}

// The answer is dropped; the call matters because it throws when Tk cannot read the colour.
const Value& checked_colour(Session& s, const Value& colour) {
    s.call("winfo", "rgb", ".", colour);
    return colour;
}

// A non-null rowCol selects the grid, and then x, y, width and height are ignored and unchecked.
void place_or_grid(Session& s, const std::string& path, const Value& x, const Value& y,
                   const Value& width, const Value& height, const Value& rowCol) {
    if (rowCol.is_null()) {
        s.call("place", path, "-x", x, "-y", y, "-width", checked_size(s, width, "width"), "-height",
               checked_size(s, height, "height"));
        return;
    }
    // The column comes first despite the parameter's name: [2, 0] means column 2, row 0.
    const Value& column = value::at_index(rowCol, 0);
    const Value& row = value::at_index(rowCol, 1);
    s.call("grid", path, "-column", column, "-row", row);
}

void append_options(std::vector<Obj>& words, const Options& options) {
    for (const auto& [name, v] : options) {
        words.emplace_back("-" + name);
        words.emplace_back(v);
    }
}

// Sizes are checked before any word is built, so a refused one leaves the widget where it was.
// Other options go to Tk as they are.
void place(Session& s, const std::string& path, const Options& options) {
    for (const auto& [name, v] : options)
        if (name == "width" || name == "height") checked_size(s, v, name);
    std::vector<Obj> words{"place", path};
    append_options(words, options);
    s.eval(words);
}

// False means the name is not one of the three frame options and Tk was not called, so the caller
// can try it elsewhere. Only the two sizes are range checked.
bool configure_frame_option(Session& s, const std::string& path, const std::string& name, const Value& value) {
    const char* option = name == "width" ? "-width" : name == "height" ? "-height" : name == "back_color" ? "-bg" : nullptr;
    if (!option) return false;
    s.call(path, "configure", option, name == "back_color" ? value : checked_size(s, value, name));
    return true;
}

std::vector<PropertyRules::Rule> frame_option_rules(Session& s, const std::string& path, PropertyRules::Handler then) {
    std::vector<PropertyRules::Rule> rules;
    // The rules keep a reference to the session, so it must outlive them. The captured name is a
    // pointer to a string literal and stays valid.
    for (const char* name : {"width", "height", "back_color"})
        rules.push_back(PropertyRules::plain(name, [&s, path, name, then](const Value& v, const std::string&) {
            configure_frame_option(s, path, name, v);
            // Reached only once Tk has taken the value; a refusal throws past it.
            if (then) then(v, name);
        }));
    return rules;
}

// Built as a list so that a family name containing spaces stays one element.
Obj font_description(const Value& family, const Value& size, bool bold, bool italic) {
    return Obj::list({Obj(family), Obj(size), bold ? "bold" : "normal", italic ? "italic" : "roman"});
}

// Gives the size less 6, keeping whole numbers whole: 12 becomes 6, 12.5 becomes 6.5, and true
// counts as 1 and becomes -5.
Value display_font_size(const Value& size) {
    if (!size.is_number() && !size.is_boolean())
        throw TypeError("a font size is a number, not " + value::kind_name(size) + " " + value::repr(size));
    // Tk takes an int: what lies beyond it is refused before the subtraction can overflow.
    constexpr double lowest = double(INT_MIN) + 6, highest = INT_MAX;
    // Each number kind is compared in its own type, so a large unsigned value cannot wrap to a
    // negative one and pass. The lower bound is INT_MIN + 6 because taking 6 away then lands
    // exactly on INT_MIN.
    const bool fits = size.is_number_unsigned() ? size.get<std::uint64_t>() <= std::uint64_t(INT_MAX)
                      : size.is_number_integer() ? size.get<std::int64_t>() >= INT_MIN + 6LL &&
                                                       size.get<std::int64_t>() <= INT_MAX
                                                 : value::as_double(size) >= lowest && value::as_double(size) <= highest;
    if (!fits)
        throw ValueError("a font size is a whole number Tk can take (" + std::to_string(INT_MIN + 6LL) + " to " +
                         std::to_string(INT_MAX) + "), not " + value::repr(size));
    if (size.is_number_integer() || size.is_boolean())
        return (size.is_boolean() ? std::int64_t(size.get<bool>()) : size.get<std::int64_t>()) - 6;
    return value::as_double(size) - 6;
}

int pixels(Session& s, const std::string& path, const Obj& distance) {
    return static_cast<int>(s.call("winfo", "pixels", path, distance).to_int(s.interp()));
}

void require_own_frame(const std::string& frame, std::string_view widget) {
    if (frame == ".") throw ToolkitError("an " + std::string(widget) + " needs a frame of its own, not the Screen");
}

// Unlike place(), this checks no sizes: the manager's own command judges the options.
void manage(Session& s, const char* manager, const std::string& path, const GeometryOptions& options) {
    std::vector<Obj> words = {manager, path};
    append_options(words, options);
    s.eval(words);
}

}  // namespace tavlo::tk
