#include "tavlo/AppCheckBox.h"

#include "tavlo/errors.h"
#include "tavlo/holder_frame.h"
#include "tavlo/shared/utils.h"
#include "tavlo/tk/geometry.h"
#include "tavlo/widget_record.h"
#include "tavlo/widget_rules.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tavlo {

namespace {

// Loading the module points every module's picture loads at "resources" under the working
// directory, whether or not a check box is ever made.
[[maybe_unused]] const bool resources_set = (shared::utils::set_resources_dir("resources"), true);

// What a Tk Boolean variable holds for a value: texts as Tcl reads a truth value ("no",
// "off", "false" and "0" are false; others Tk refuses), anything else by the truth test.
int boolean_of(tk::Session& s, const Value& v) {
    if (v.is_string()) return tk::Obj(v.get<std::string>()).to_bool(s.interp()) ? 1 : 0;
    return value::truthy(v) ? 1 : 0;
}

}  // namespace

AppCheckBox::AppCheckBox(const tk::Window& win, const Value& id, const Value& back_color, const Value& pos_x,
                         const Value& pos_y, const Value& width, const Value& height, const Value& check_state,
                         const Value& checked)
    : tk::OwnedWindow(win.session_ptr(), win.session().child_path(win.path())),
      check_frame(session_, session_->child_path(path_)),
      picture_(*this, image_tk),
      bg_picture_(*this, bg_image_tk) {
    value::check_depths(id, back_color, pos_x, pos_y, width, height, check_state, checked);
    session_->call("canvas", path_);
    this->id = id;
    holder::create_frame(*session_, check_frame.path());
    session_->call(check_frame.path(), "configure", "-bg", back_color);
    session_->call(path_, "configure", "-bg", back_color, "-width", tk::checked_size(*session_, width, "width"), "-height",
                   tk::checked_size(*session_, height, "height"), "-relief", "sunken");
    session_->call("place", path_, "-x", pos_x, "-y", pos_y);
    tk::place(*session_, check_frame.path(), {{"x", 1}, {"y", 1}, {"width", width}, {"height", height}});
    this->checked = checked;
    this->check_state = check_state;

    properties = widget_record(id, width, height, back_color, pos_x, pos_y);
    properties["checkState"] = check_state;
    properties["checked"] = checked;
    add_picture_entries(properties, width, height);
    add_text_entries(properties);

    // Made second, the foreground item lies above the background one.
    bg_image = bg_picture_.create(0, 0);
    btn_img = picture_.create(0, 0);

    auto button_option = [this](const char* option) {
        return [this, option](const Value& v, const std::string&) {
            session_->call(current_checkbox().path(), "configure", option, v);
        };
    };
    // The canvas is what stands in the parent, so it is what "posX" and "posY" place; the
    // first rule that matches applies, so these come before the inner frame's shared names.
    set_rules(join_rules({{
        plain("backColor", [this](const Value& v, const std::string&) {
            session_->call(check_frame.path(), "configure", "-bg", v);
            session_->call(path_, "configure", "-bg", v);
            session_->call(current_checkbox().path(), "configure", "-bg", v);
        }),
        plain("text", button_option("-text")),
        plain("foreColor", button_option("-fg")),
        plain("checked", [this](const Value& v, const std::string&) {
            current_value();
            value->set(boolean_of(*session_, v));
        }),
        // Recorded only: the text is laid out by the check button, not on the canvas.
        entry("textFont", "textAlign", [](const Value&, const std::string&) {}),
        font_rule(properties, [this](const tk::Obj& font) {
            session_->call(current_checkbox().path(), "configure", "-font", font);
        }),
    }, holder::position_rules(*session_, path_, properties),
       holder::rules(*session_, check_frame.path(), path_, properties),
       background_rules(bg_picture_, properties), image_rules(picture_, properties)}));
    own();
}

void AppCheckBox::display_checkbox(const Value& text, const Value& coords, const Value& font_family,
                                   const Value& font_size, const Value& color, const Value& is_bold,
                                   const Value& is_italic, const Value& anchor, const Value& text_align) {
    value::check_depths(text, coords, font_family, font_size, color, is_bold, is_italic, anchor, text_align);
    const tk::Obj font =
        tk::font_description(font_family, font_size, value::truthy(is_bold), value::truthy(is_italic));
    session_->call("font", "actual", font);  // a size Tk cannot read fails here, before any change
    value::unpack_point(coords, "coords");

    // The new variable and button become current together, once Tk has taken both.
    tk::Variable variable(session_, boolean_of(*session_, checked));
    const std::string button = session_->child_path(check_frame.path());
    session_->call("checkbutton", button, "-text", value::text(text), "-variable", variable.name(), "-font", font,
                   "-fg", color, "-anchor", anchor);
    try {
        session_->call("pack", button, "-side", "left", "-fill", "both", "-anchor", anchor);
    } catch (...) {
        session_->call("destroy", button);
        throw;
    }
    if (value) earlier_values_.push_back(std::move(*value));
    value = std::move(variable);
    checkbox.emplace(session_, button);

    properties["text"] = text;
    properties["textFont"] = font_record(is_bold, is_italic, font_size, font_family, text_align);
}

void AppCheckBox::display_image(const Value& img_name, const Value& width, const Value& height, const Value& coords,
                                const Value& anchor, const Value& image_align) {
    value::check_depths(img_name, width, height, coords, anchor, image_align);
    picture_.display(properties, img_name, width, height, coords, anchor, image_align);
}

void AppCheckBox::display_bg_image(const Value& img_name, const Value& width, const Value& height) {
    value::check_depths(img_name, width, height);
    bg_picture_.display_background(properties, img_name, width, height);
}

Value AppCheckBox::get_property(const std::string& property_name) const {
    if (property_name == "checked") return current_value().get_bool();
    return OneLevelPropertyMap::get_property(property_name);
}

const tk::Variable& AppCheckBox::current_value() const {
    if (!value) throw MissingAttributeError("the check box has no variable until display_checkbox has run");
    return *value;
}

const tk::Window& AppCheckBox::current_checkbox() const {
    if (!checkbox) throw MissingAttributeError("the check box has no check button until display_checkbox has run");
    return *checkbox;
}

namespace app_check_box {

namespace {

// The byte offset of code point n of UTF-8 text (its size when shorter).
std::size_t offset_of(std::string_view s, std::size_t n) {
    std::size_t at = 0;
    for (; at < s.size() && n > 0; --n) {
        ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

// A whole decimal number: blanks around it, an optional sign, digits only.
std::int64_t whole_number(std::string_view part) {
    std::string_view t = value::strip(part);
    const bool negative = !t.empty() && t.front() == '-';
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), magnitude);
    if (t.empty() || ec == std::errc::invalid_argument || end != t.data() + t.size())
        throw ValueError("invalid whole number in a colour: '" + std::string(part) + "'");
    if (ec == std::errc::result_out_of_range || magnitude > (negative ? 9223372036854775808ULL : 9223372036854775807ULL))
        throw ValueError("colour channel out of range: '" + std::string(part) + "'");
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

}  // namespace

Value rgba_to_rgb(const Value& rgba) {
    if (!rgba.is_string())
        throw MissingAttributeError(value::kind_name(rgba) + " " + value::repr(rgba) + " is no colour text");
    const std::string_view text = rgba.get_ref<const std::string&>();
    if (!text.starts_with("rgba")) return std::string(text.substr(0, offset_of(text, 7)));

    // Five characters off the front ("rgba("), one off the back (")").
    std::string_view inner = text.substr(offset_of(text, 5));
    if (!inner.empty()) {
        std::size_t last = inner.size() - 1;
        while (last > 0 && (static_cast<unsigned char>(inner[last]) & 0xC0) == 0x80) --last;
        inner = inner.substr(0, last);
    }
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto comma = inner.find(',', start);
        parts.push_back(inner.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 4)
        throw ValueError("a colour has four parts (r, g, b, a), not " + std::to_string(parts.size()) + ": " +
                         std::string(text));
    return "#" + value::hex(whole_number(parts[0]), 2) + value::hex(whole_number(parts[1]), 2) +
           value::hex(whole_number(parts[2]), 2);
}

}  // namespace app_check_box

}  // namespace tavlo
