/*
 * Builds a Tk radio button bound to a variable shared with its group, then wires property names to
 * it. Writes to the fixed names go straight to Tk as configure, select or deselect commands, while
 * reading "value" goes through the group variable, so buttons sharing it report the same
 * selection. Construction leaves the button without a position; display_radiobutton has to run for
 * it to appear. Stacking works from the zIndex field, both on request and through the registration
 * made at construction.
 */
#include "tavlo/AppRadioButton.h"

#include "tavlo/shared/utils.h"
#include "tavlo/tk/geometry.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

namespace tavlo {

namespace utils = shared::utils;

namespace {

// Tk keeps the group variable as text: with whole-number ids, a whole-number text reads
// back as the number it was, so it equals the selected button's `id`.
Value in_kind_of(const Value& id, const std::string& shown) {
    if (!id.is_number_integer() || shown.empty()) return shown;
    std::int64_t number = 0;
    const char* end = shown.data() + shown.size();
    const auto [stop, error] = std::from_chars(shown.data(), end, number);
    // Both tests matter: "12" gives the number 12, "12a" parses but stops before the end, and a
    // number too big for 64 bits sets the error; the last two stay text.
    if (error != std::errc() || stop != end) return shown;
    return number;
}

}  // namespace

AppRadioButton::AppRadioButton(const tk::Window& frame, const Value& id, const Value& back_color,
                               const Value& fore_color, const Value& text_font, const Value& width,
                               const Value& height, const Value& type, const Value& pos_x, const Value& pos_y,
                               const Value& checked, const tk::Variable& check_state, const Value& text,
                               const Value& zIndex, const Value& text_align, const Value& rowCol)
    : tk::OwnedWindow(frame.session_ptr(), frame.session().child_path(frame.path())),
      id(value::check_depths(id, back_color, fore_color, text_font, width, height, type, pos_x, pos_y, checked, text,
                             zIndex, text_align, rowCol)),
      state(checked),
      // Before anything is made: a variable this session does not have would be made here by name.
      check_state(check_state.checked_for(*session_)),
      text(text),
      text_font(text_font),
      text_align(text_align),
      width(width),
      height(height),
      type(type),
      pos_x(pos_x),
      pos_y(pos_y),
      zIndex(zIndex),
      rowCol(rowCol) {
    // Colours and anchor are worked out before the Tk command, so a colour that fails to convert
    // throws before the button exists.
    const Value background = utils::rgba_to_hex(back_color);
    const Value foreground = utils::rgba_to_hex(fore_color);
    const std::string anchor = text_aligner(text_align);
    session_->call("radiobutton", path_, "-text", text, "-variable", check_state.name(), "-value", id, "-bg",
                   background, "-fg", foreground, "-font", text_font, "-anchor", anchor);
    properties = Value::object();
    // Selecting writes this id into the shared variable, so the last button built with a true
    // `checked` wins; a false one leaves the group's choice alone.
    if (value::truthy(checked)) session_->call(path_, "select");

    // `name` and `convert` are captured by value because the setters outlive this constructor.
    auto option = [this](const char* name, auto convert) {
        return [this, name, convert](const Value& v) { session_->call(path_, "configure", name, convert(v)); };
    };
    auto as_given = [](const Value& v) { return v; };
    auto hex = [](const Value& v) { return utils::rgba_to_hex(v); };
    Setup s;
    s.fixed = {
        {"bg_color", option("-bg", hex)},
        {"fg_color", option("-fg", hex)},
        {"text", option("-text", as_given)},
        {"text_font", option("-font", as_given)},
        {"text_font_align", option("-anchor", [this](const Value& v) { return Value(text_aligner(v)); })},
        // A false value deselects: the group variable is cleared only while it holds this id.
        {"checked", [this](const Value& v) { session_->call(path_, value::truthy(v) ? "select" : "deselect"); }},
    };
    s.answers = {{"value", [this] { return in_kind_of(this->id, this->check_state.get_string()); }}};
    configure(std::move(s));

    // The callback reads the field at each call, so a later change to zIndex is seen. zorder_ is
    // declared last and so is destroyed before the fields the callback uses.
    zorder_ = zorder::Registration(*session_, path_, [this] { return std::optional<Value>(this->zIndex); });
    own();
}

std::string AppRadioButton::text_aligner(const Value& text_align) const {
    static const std::array<std::pair<const char*, const char*>, 9> anchors = {{
        {"TopLeft", "ne"},
        {"TopCenter", "n"},
        {"TopRight", "nw"},
        {"Left", "e"},
        {"Center", "center"},
        {"Right", "w"},
        {"BottomLeft", "se"},
        {"BottomCenter", "s"},
        {"BottomRight", "sw"},
    }};
    // The match is exact and case-sensitive: "Left" gives "e", but "left" or "MiddleLeft" falls
    // through to "center".
    if (text_align.is_string())
        for (const auto& [name, anchor] : anchors)
            if (text_align.get<std::string>() == name) return anchor;
    return "center";
}

void AppRadioButton::display_radiobutton(const Value& pos_x, const Value& pos_y, const Value& width,
                                         const Value& height) {
    value::check_depths(pos_x, pos_y, width, height);
    // Null means keep: display_radiobutton(30) changes only pos_x, while 0 is a real value and is
    // stored. The fields keep the new values for later calls.
    for (auto [field, given] : {std::pair{&this->pos_x, &pos_x}, std::pair{&this->pos_y, &pos_y},
                                std::pair{&this->width, &width}, std::pair{&this->height, &height}})
        if (!given->is_null()) *field = *given;
    tk::place_or_grid(*session_, path_, this->pos_x, this->pos_y, this->width, this->height, rowCol);
}

// Takes no number of its own: assign zIndex first, then call this to apply it.
void AppRadioButton::set_zindex() { zorder::restack(*session_, path_, zIndex); }

}  // namespace tavlo
