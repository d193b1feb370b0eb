/*
 * Builds a button from four items on one canvas and keeps them in step with a property map. The
 * constructor creates the canvas, converts the colours, places or grids it, draws shape, pictures
 * and text, fills the map and then installs rules that tie map names to Tk calls. Later changes
 * arrive through those rules: size and position go through place_again, colours and text through
 * itemconfigure on a stored item identifier. The picture methods work through two picture items
 * that use the same map.
 */
#include "tavlo/AppButton.h"

#include "tavlo/errors.h"
#include "tavlo/shared/utils.h"
#include "tavlo/tk/geometry.h"
#include "tavlo/widget_record.h"
#include "tavlo/widget_rules.h"

namespace tavlo {

namespace utils = shared::utils;

namespace {

// The mean of the four radii, truncated toward zero (-1.25 gives -1).
std::int64_t corner_radius(const Value& bl, const Value& br, const Value& tl, const Value& tr) {
    // Example: 8, 8, 8 and 10 sum to 34, a quarter of that is 8.5, and the radius becomes 8.
    const double sum = value::as_double(bl) + value::as_double(br) + value::as_double(tl) + value::as_double(tr);
    return value::truncate(Value(sum / 4));
}

// a + d, whole numbers staying whole.
Value offset(const Value& a, std::int64_t d) {
    // An integer coordinate skips double, so 120 - 8 goes to Tk as 112 and not as 112.0.
    if (a.is_number_integer()) return a.get<std::int64_t>() + d;
    return value::as_double(a) + static_cast<double>(d);
}

}  // namespace

AppButton::AppButton(const tk::Window& frame, const Value& id, const Value& back_color, const Value& fore_color,
                     const Value& border_size, const Value& border_color, const Value& bl, const Value& br,
                     const Value& tl, const Value& tr, const Value& enabled, const Value& bg_image_name,
                     const Value& image_path, const Value& image_align, const Value& text_font,
                     const Value& text_font_align, const Value& read_only, const Value& width,
                     const Value& height, const Value& type, const Value& pos_x, const Value& pos_y,
                     const Value& text, const Value& z_index, const Value& image_enabled, const Value& rowCol)
    : tk::OwnedWindow(frame.session_ptr(), frame.session().child_path(frame.path())),
      picture_(*this, image_tk),
      bg_picture_(*this, bg_image_tk) {
    value::check_depths(id, back_color, fore_color, border_size, border_color, bl, br, tl, tr, enabled, bg_image_name,
                        image_path, image_align, text_font, text_font_align, read_only, width, height, type, pos_x,
                        pos_y, text, z_index, image_enabled, rowCol);
    session_->call("canvas", path_, "-width", tk::checked_size(*session_, width, "width"), "-height",
                   tk::checked_size(*session_, height, "height"));

    this->id = id;
    this->border_color = utils::rgba_to_rgb(border_color);
    this->bl = bl;
    this->br = br;
    this->tl = tl;
    this->tr = tr;
    this->fore_color = utils::rgba_to_rgb(fore_color);
    this->back_color = utils::rgba_to_rgb(back_color);
    image = image_path;
    this->image_align = image_align;
    this->image_enabled = image_enabled;
    bgImagename = bg_image_name;
    border_enabled = enabled;
    this->border_size = 0;
    this->text_font = text_font;
    this->text_font_align = text_font_align;
    this->read_only = read_only;
    this->width = width;
    this->height = height;
    this->type = type;
    this->text = text;
    this->pos_x = pos_x;
    this->pos_y = pos_y;
    zIndex = z_index;
    this->rowCol = rowCol;

    // Must come before the drawing below, because round_rectangle takes its inset from this field.
    radius = corner_radius(bl, br, tl, tr);

    tk::place_or_grid(*session_, path_, pos_x, pos_y, width, height, rowCol);

    // border_enabled chooses the outline and draws no border. Either branch leaves one item in btn
    // filled with the background, so the backColor rule works for both.
    if (value::truthy(border_enabled))
        btn = round_rectangle(0, 0, width, height, border_size, {{"fill", this->back_color}});
    else
        btn = session_->call(path_, "create", "rectangle", 0, 0, width, height, "-fill", this->back_color).str();

    // A canvas draws later items above earlier ones, so creating the background picture, the
    // picture and then the text fixes the stacking.
    bg_image = bg_picture_.create(0, 0);
    btn_img = picture_.create(0, 0);

    const std::string anchor = text_align(text_font_align);
    // The text is anchored at the canvas centre, rounded down: 121 x 41 gives (60, 20). The font
    // is a list so that a family name with spaces stays one word; its size starts at 10.
    btn_text = session_->call(path_, "create", "text", value::floor_divide(width, 2), value::floor_divide(height, 2),
                              "-text", text, "-fill", this->fore_color, "-font",
                              tk::Obj::list({tk::Obj(text_font), 10}), "-anchor", anchor)
                   .str();

    Value border = Value::object();
    border["enabled"] = border_enabled;
    border["borderSize"] = 0;
    border["borderColor"] = this->border_color;
    properties = widget_record(this->id, width, height, this->back_color, pos_x, pos_y);
    properties["border"] = std::move(border);
    add_picture_entries(properties, width, height);
    add_text_entries(properties);

    // item is captured by reference, so pass a member such as btn and not a temporary: the rule
    // reads it long after this constructor has returned. The rules also hold this, so they are
    // valid only while the button stays at its address.
    auto item_option = [this](const std::string& item, const char* option) {
        return [this, &item, option](const Value& v, const std::string&) {
            session_->call(path_, "itemconfigure", item, option, v);
        };
    };
    set_rules(join_rules({{
        plain("width", [this](const Value& v, const std::string&) {
            // The new value is passed along because place_again takes the other three from the
            // map. The placer and the canvas keep separate widths, so both are told.
            place_again("width", v);
            session_->call(path_, "configure", "-width", v);
        }),
        plain("height", [this](const Value& v, const std::string&) {
            place_again("height", v);
            session_->call(path_, "configure", "-height", v);
        }),
        plain("posX", [this](const Value& v, const std::string&) { place_again("posX", v); }),
        plain("posY", [this](const Value& v, const std::string&) { place_again("posY", v); }),
        // The whole shape is one item, so a new background colour fills it.
        plain("backColor", item_option(btn, "-fill")),
        plain("text", item_option(btn_text, "-text")),
        plain("foreColor", item_option(btn_text, "-fill")),
    }, background_rules(bg_picture_, properties), image_rules(picture_, properties),
       text_font_rules(*this, btn_text, properties)}));
    zorder_ = zorder::Registration(*session_, path_, [this] { return std::optional<Value>(zIndex); });
    own();
}

std::string AppButton::round_rectangle(const Value& x1, const Value& y1, const Value& x2, const Value& y2,
                                       const Value& /*radius*/, const Options& options) {
    value::check_depths(x1, y1, x2, y2);
    const std::int64_t r = radius;
    // Each point is listed twice, the first one closing the list. Doubled points make Tk draw
    // straight segments even with smoothing on, so the corners are cut, not curved. For 120 x 40
    // at the origin with r = 8, the top right cut runs from (112, 0) to (120, 8).
    const Value points[][2] = {
        {offset(x1, r), y1},  {offset(x2, -r), y1}, {offset(x2, -r), y1}, {x2, offset(y1, r)},
        {x2, offset(y1, r)},  {x2, offset(y2, -r)}, {x2, offset(y2, -r)}, {offset(x2, -r), y2},
        {offset(x2, -r), y2}, {offset(x1, r), y2},  {offset(x1, r), y2},  {x1, offset(y2, -r)},
        {x1, offset(y2, -r)}, {x1, offset(y1, r)},  {x1, offset(y1, r)},  {offset(x1, r), y1},
    };
    std::vector<tk::Obj> words{path_, "create", "polygon"};
    for (const auto& p : points) {
        words.emplace_back(p[0]);
        words.emplace_back(p[1]);
    }
    for (const auto& [name, v] : options) {
        if (name == "smooth" || name == "-smooth")
            throw TypeError("round_rectangle() got multiple values for keyword argument 'smooth'");
        words.emplace_back("-" + name);
        words.emplace_back(v);
    }
    words.emplace_back("-smooth");
    words.emplace_back(true);
    return session_->eval(words).str();
}

// A Tk anchor names the point of the text that sits on the given coordinates, so the table looks
// reversed: TopLeft gives se, which puts the text's lower right corner on the centre and the text
// itself up and to the left. A value that is not a string falls through to center.
std::string AppButton::text_align(const Value& text_font_align) const {
    static const std::pair<const char*, const char*> table[] = {
        {"TopLeft", "se"},  {"TopCenter", "s"},         {"TopRight", "sw"}, {"Left", "e"},
        {"Center", "center"}, {"MiddleCenter", "center"}, {"Right", "w"},     {"BottomLeft", "ne"},
        {"BottomCenter", "n"}, {"BottomRight", "nw"},
    };
    if (text_font_align.is_string())
        for (const auto& [name, anchor] : table)
            if (text_font_align.get_ref<const std::string&>() == name) return anchor;
    return "center";
}

void AppButton::display_image(const Value& img_name, const Value& width, const Value& height, const Value& coords,
                              const Value& anchor, const Value& image_align) {
    value::check_depths(img_name, width, height, coords, anchor, image_align);
    // The arguments are recorded before loading, so after a failed load these fields describe the
    // attempt and not the picture on show.
    this->img_name = img_name;
    img_width = width;
    img_height = height;
    img_coords = coords;
    img_anchor = anchor;
    picture_.display(properties, img_name, width, height, coords, anchor, image_align);
    set_property("image/imageAlign", image_align);
}

void AppButton::display_bg_image(const Value& img_name, const Value& width, const Value& height) {
    value::check_depths(img_name, width, height);
    bg_img_name = img_name;
    bg_img_width = width;
    bg_img_height = height;
    bg_picture_.display_background(properties, img_name, width, height);
}

void AppButton::set_zindex() { zorder::restack(*session_, path_, zIndex); }

// Sends all four placer options with the changed one replaced: posX set to 40 on a 120 x 40 button
// at (20, 20) gives x 40, y 20, width 120, height 40. It uses the placer whatever rowCol was, so
// such a change takes a gridded button out of its cell.
void AppButton::place_again(const std::string& changed, const Value& value) {
    auto pick = [&](const char* key) { return changed == key ? value : value::at(properties, key); };
    tk::place(*session_, path_, {{"x", pick("posX")}, {"y", pick("posY")}, {"width", pick("width")}, {"height", pick("height")}});
}

}  // namespace tavlo
