/*
 * Turns rgba() texts into Tk colours, works out where an item sits in a canvas, and builds picture
 * paths from a directory held for the whole process. Both colour functions share one converter. A
 * placement request takes a copy of the override, if one is set, and otherwise measures through
 * Tk, so the default path needs a live widget and its interpreter. One mutex guards the override
 * and the resource directory, and it is held only while they are copied or replaced.
 */
#include "tavlo/shared/utils.h"

#include "tavlo/errors.h"
#include "tavlo/tk/geometry.h"

#include <algorithm>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace tavlo::shared::utils {

namespace {

std::string trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

// The whole text must be one finite number: "12px" stops strtod early and is refused, as are
// "nan", "inf" and the empty text.
bool parse_number(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

Value convert(const Value& colour) {
    if (!colour.is_string()) return colour;
    const std::string& text = colour.get_ref<const std::string&>();
    const std::string t = trim(text);
    // The prefix is matched exactly, after trimming. A text that lacks it goes back as it came,
    // outer blanks included.
    if (t.rfind("rgba(", 0) != 0) return colour;
    auto bad = [&]() -> ValueError {
        return ValueError("malformed colour \"" + text + "\": expected rgba(r, g, b, a)");
    };
    if (t.back() != ')') throw bad();
    // Drops the five characters of "rgba(" and the closing bracket. The prefix and the bracket
    // together make at least six characters, so the subtraction cannot wrap; "rgba()" leaves an
    // empty text, which fails as a number.
    const std::string inner = t.substr(5, t.size() - 6);
    std::array<double, 4> parts{};
    std::size_t count = 0, start = 0;
    for (;;) {
        const auto comma = inner.find(',', start);
        const std::string piece = trim(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // The count is tested first, so a fifth piece is refused before it could index past the
        // array.
        if (count == 4 || !parse_number(piece, parts[count])) throw bad();
        ++count;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (count != 4) throw bad();
    // Room for "#", six hex digits and the terminating null; the clamp keeps each channel at two
    // digits.
    char out[8];
    auto channel = [](double c) {
        // Halves round away from zero, so 127.5 becomes 128 and prints as "80"; 300 becomes 255
        // and -3 becomes 0.
        return static_cast<unsigned>(std::clamp(std::lround(c), 0L, 255L));
    };
    std::snprintf(out, sizeof out, "#%02x%02x%02x", channel(parts[0]), channel(parts[1]), channel(parts[2]));
    return std::string(out);
}

struct Alignment {
    const char* name;
    double fx, fy;  // 0 = left/top, 0.5 = middle, 1 = right/bottom
    const char* text_anchor;
};
constexpr Alignment alignments[] = {
    {"TopLeft", 0, 0, "nw"},        {"TopCenter", 0.5, 0, "n"},     {"TopRight", 1, 0, "ne"},
    {"Left", 0, 0.5, "w"},          {"Center", 0.5, 0.5, "center"}, {"MiddleCenter", 0.5, 0.5, "center"},
    {"Right", 1, 0.5, "e"},         {"MiddleRight", 1, 0.5, "e"},   {"BottomLeft", 0, 1, "sw"},
    {"BottomCenter", 0.5, 1, "s"},  {"BottomRight", 1, 1, "se"},
};

// Whole results become integers, so 75.0 is returned as 75. The bound keeps the cast well inside
// the integer's range.
Value number(double d) {
    if (d == std::trunc(d) && std::fabs(d) < 1e15) return static_cast<std::int64_t>(d);
    return d;
}

Value default_calculate_coords(const tk::Window& widget, const Value& item, const Value& align,
                               const Value& width, const Value& height) {
    const Alignment* a = nullptr;
    if (align.is_string())
        for (const auto& candidate : alignments)
            if (align.get_ref<const std::string&>() == candidate.name) a = &candidate;
    if (!a) throw ValueError("unknown alignment " + value::repr(align));

    tk::Session& s = widget.session();
    Tcl_Interp* interp = s.interp();
    double room_w, room_h, box_w = 0, box_h = 0;
    if (item.is_null()) {
        room_w = tk::pixels(s, widget.path(), s.call(widget.path(), "cget", "-width"));
        room_h = tk::pixels(s, widget.path(), s.call(widget.path(), "cget", "-height"));
        box_w = value::as_double(width);
        box_h = value::as_double(height);
    } else {
        room_w = value::as_double(width);
        room_h = value::as_double(height);
        // Tk answers with an empty list when the item does not exist or shows nothing; the box
        // then stays 0 by 0 and the point is taken from the full room.
        const auto bbox = s.call(widget.path(), "bbox", item).elements(interp);
        if (bbox.size() == 4) {
            box_w = bbox[2].to_double(interp) - bbox[0].to_double(interp);
            box_h = bbox[3].to_double(interp) - bbox[1].to_double(interp);
        }
    }
    // The factor shares out the free space: a 50 by 20 box in a 200 by 100 room lands at 150, 80
    // for "BottomRight" and at 75, 40 for "Center". A box larger than the room gives negative
    // coordinates unless the factor is 0.
    const double x = (room_w - box_w) * a->fx;
    const double y = (room_h - box_h) * a->fy;
    return Value::array({Value::array({number(x), number(y)}), item.is_null() ? "center" : a->text_anchor});
}

std::mutex state_mutex;
CoordsFunction coords_override;
std::string resources = "resources";

}  // namespace

Value rgba_to_rgb(const Value& colour) { return convert(colour); }
Value rgba_to_hex(const Value& colour) { return convert(colour); }

Value calculate_coords(const tk::Window& widget, const Value& item, const Value& align,
                       const Value& width, const Value& height) {
    CoordsFunction f;
    {
        std::lock_guard lock(state_mutex);
        // Copied so that the call runs without the lock: an override may itself use the functions
        // here that take this mutex, which is not recursive.
        f = coords_override;
    }
    return f ? f(widget, item, align, width, height)
             : default_calculate_coords(widget, item, align, width, height);
}

void override_calculate_coords(CoordsFunction f) {
    std::lock_guard lock(state_mutex);
    coords_override = std::move(f);
}

std::string resources_dir() {
    std::lock_guard lock(state_mutex);
    return resources;
}

void set_resources_dir(std::string dir) {
    std::lock_guard lock(state_mutex);
    resources = std::move(dir);
}

std::string join_path(const std::string& dir, const std::string& name) {
    if (!name.empty() && name.front() == '/') return name;
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string resource_path(const std::string& name) { return join_path(resources_dir(), name); }

}  // namespace tavlo::shared::utils
