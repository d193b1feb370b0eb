/*
 * Draws one text item and one picture item on a canvas packed in a holder frame, and keeps a
 * property map in step with what is drawn. The constructor builds the windows first, then the two
 * items, then the rules that later property writes run, because those rules need the item
 * identifiers. display_text and display_image record and draw in one go, then send the alignment
 * through set_property, so it takes the same path as a write by the application. The colour helper
 * in app_label works on text alone and touches no widget.
 */
#include "tavlo/AppLabel.h"

#include "tavlo/errors.h"
#include "tavlo/holder_frame.h"
#include "tavlo/shared/utils.h"
#include "tavlo/tk/geometry.h"
#include "tavlo/widget_record.h"
#include "tavlo/widget_rules.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tavlo {

namespace utils = shared::utils;

AppLabel::AppLabel(const tk::Window& win, const Value& id, const Value& back_color, const Value& pos_x,
                   const Value& pos_y, const Value& width, const Value& height, const Value& rowCol)
    : tk::OwnedWindow(win.session_ptr(), holder::new_canvas_path(win)),
      btn_frame(session_, holder::frame_of(path_)),
      picture_(*this, image_tk) {
    value::check_depths(id, back_color, pos_x, pos_y, width, height, rowCol);
    holder::create(*session_, btn_frame.path(), path_, utils::rgba_to_rgb(back_color), pos_x, pos_y, width,
                   height);
    this->id = id;
    this->rowCol = rowCol;
    tk::place_or_grid(*session_, btn_frame.path(), pos_x, pos_y, width, height, rowCol);
    session_->call("pack", path_);

    // These entries go straight into the map, not through set_property, as the rules do not exist
    // yet. The colour is recorded converted.
    properties = widget_record(id, width, height, utils::rgba_to_rgb(back_color), pos_x, pos_y);
    properties["image"] = image_record(false, "", "", width, height);
    add_text_entries(properties);

    // The picture item comes first, so the text is drawn above it.
    btn_img = picture_.create(0, 0);
    btn_text = session_->call(path_, "create", "text", 0, 0).str();

    // The lambdas keep this and read btn_text when they run, so the object must stay at its
    // address and both items must exist before a property is written.
    set_rules(join_rules({holder::rules(*session_, btn_frame.path(), path_, properties), {
        plain("text", [this](const Value& v, const std::string&) {
            session_->call(path_, "itemconfigure", btn_text, "-text", value::text(v));
        }),
        plain("foreColor", [this](const Value& v, const std::string&) {
            session_->call(path_, "itemconfigure", btn_text, "-fill", v);
        }),
        image_record_rule(picture_, properties),
    }, text_font_rules(*this, btn_text, properties)}));
    own(btn_frame);
}

void AppLabel::display_text(const Value& text, const Value& coords, const Value& font_family, const Value& font_size,
                            const Value& color, const Value& is_bold, const Value& is_italic, const Value& anchor,
                            const Value& text_align) {
    value::check_depths(text, coords, font_family, font_size, color, is_bold, is_italic, anchor, text_align);
    // Everything that can be refused is settled before the map changes.
    const Value size = tk::display_font_size(font_size);
    const tk::Obj font = tk::font_description(font_family, size, value::truthy(is_bold), value::truthy(is_italic));
    // The answer is dropped: the call makes Tk resolve the font now, so a bad description throws
    // here.
    session_->call("font", "actual", font);
    const auto [x, y] = value::unpack_point(coords, "coords");
    Value record = font_record(is_bold, is_italic, size, font_family, text_align);
    const Value fill = utils::rgba_to_rgb(color);

    // Written directly, so no rule runs; the single itemconfigure below draws text, colour and
    // font together.
    properties["textFont"] = std::move(record);
    properties["text"] = text;
    properties["foreColor"] = fill;
    session_->call(path_, "itemconfigure", btn_text, "-anchor", anchor, "-text", value::text(text), "-fill", fill,
                   "-font", font);
    session_->call(path_, "coords", btn_text, x, y);
    // Comes last, so the alignment rule works on an item that already has its final text and font.
    set_property("textFont/textAlign", text_align);
}

void AppLabel::display_image(const Value& img_name, const Value& width, const Value& height, const Value& coords,
                             const Value& anchor, const Value& image_align) {
    value::check_depths(img_name, width, height, coords, anchor, image_align);
    picture_.display(properties, img_name, width, height, coords, anchor, image_align);
    // The picture box makes the same display call and stops there, which leaves the alignment
    // recorded only; this extra write makes the rule apply it.
    set_property("image/imageAlign", image_align);
}

namespace app_label {

namespace {

void erase_all(std::string& s, std::string_view what) {
    // The search resumes at the same index because the tail has moved left, so both brackets of
    // "))" go. An empty what would never end the loop.
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

// A number in its ordinary text form: sign, fraction and exponent, blanks around it.
double number(std::string_view part) {
    const std::string_view t = value::strip(part);
    std::string_view digits = t;
    // from_chars takes no leading plus, so one is dropped: "+5" is read as 5, while "+-5" keeps
    // its plus and is refused.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-' && digits[1] != '+') digits.remove_prefix(1);
    double d = 0;
    // Stopping early counts as failure, so "12px" is refused. "inf" and "nan" do parse here and
    // are caught in hex2.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        throw ValueError("could not convert text to a number: '" + std::string(part) + "'");
    return d;
}

// "{:02x}": at least two digits, lower case, a minus sign before a negative number.
std::string hex2(double product) {
    const double whole = std::trunc(product);
    // The bound is 2 to the 63rd. It is tested before the cast, because converting a double
    // outside the 64-bit range is undefined.
    if (!std::isfinite(whole) || std::fabs(whole) >= 9223372036854775808.0)
        throw ValueError("colour channel out of range: " + value::text(Value(product)));
    return value::hex(static_cast<std::int64_t>(whole), 2);
}

}  // namespace

// Alpha scales the three channels and is then dropped: "rgba(255, 128, 0, 0.5)" gives 127.5, 64
// and 0, so "#7f4000".
Value rgba_to_hex(const Value& rgba) {
    if (!rgba.is_string())
        throw MissingAttributeError(value::kind_name(rgba) + " " + value::repr(rgba) + " is no colour text");
    std::string text = rgba.get<std::string>();
    if (text.starts_with("#")) return rgba;
    erase_all(text, "rgba(");
    erase_all(text, ")");
    std::vector<double> parts;
    // A text without a comma left yields the rest as the last part. A trailing comma yields an
    // empty part, which number refuses before the parts are counted.
    for (std::size_t start = 0;;) {
        const auto comma = text.find(',', start);
        parts.push_back(number(std::string_view(text).substr(start, comma == std::string::npos ? comma : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 4)
        throw WrongNumberOfValuesError("a colour has four parts (r, g, b, a), not " + std::to_string(parts.size()) +
                                       ": " + rgba.get<std::string>());
    const double a = parts[3];
    return "#" + hex2(parts[0] * a) + hex2(parts[1] * a) + hex2(parts[2] * a);
}

}  // namespace app_label

}  // namespace tavlo
