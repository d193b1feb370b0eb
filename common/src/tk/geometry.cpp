#include "tavlo/tk/geometry.h"

#include "tavlo/errors.h"

namespace tavlo::tk {

void place_or_grid(Session& s, const std::string& path, const Value& x, const Value& y,
                   const Value& width, const Value& height, const Value& rowCol) {
    if (rowCol.is_null()) {
        s.call("place", path, "-x", x, "-y", y, "-width", width, "-height", height);
        return;
    }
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

void place(Session& s, const std::string& path, const Options& options) {
    std::vector<Obj> words{"place", path};
    append_options(words, options);
    s.eval(words);
}

bool configure_frame_option(Session& s, const std::string& path, const std::string& name, const Value& value) {
    const char* option = name == "width" ? "-width" : name == "height" ? "-height" : name == "back_color" ? "-bg" : nullptr;
    if (!option) return false;
    s.call(path, "configure", option, value);
    return true;
}

Obj font_description(const Value& family, const Value& size, bool bold, bool italic) {
    return Obj::list({Obj(family), Obj(size), bold ? "bold" : "normal", italic ? "italic" : "roman"});
}

Value display_font_size(const Value& size) {
    if (size.is_number_integer() || size.is_boolean())
        return (size.is_boolean() ? std::int64_t(size.get<bool>()) : size.get<std::int64_t>()) - 6;
    if (size.is_number()) return value::as_double(size) - 6;
    throw TypeError("a font size is a number, not " + value::kind_name(size) + " " + value::repr(size));
}

int pixels(Session& s, const std::string& path, const Obj& distance) {
    return static_cast<int>(s.call("winfo", "pixels", path, distance).to_int(s.interp()));
}

}  // namespace tavlo::tk
