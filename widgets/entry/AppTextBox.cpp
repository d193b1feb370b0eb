/*
 * Builds a text box in two stages: an outer frame holding a fixed-size inner frame, and later an
 * entry inside that. The constructor makes the frames, the map and the rules, but neither
 * positions the box nor creates the entry; display_textbox does both. The entry and entry_value
 * are tied together as a Tk text variable, so text is written and read through the variable.
 * Whatever needs the entry itself goes through entry_path, which throws until the entry exists.
 */
#include "tavlo/AppTextBox.h"

#include "tavlo/canvas_items.h"
#include "tavlo/errors.h"
#include "tavlo/holder_frame.h"
#include "tavlo/shared/utils.h"
#include "tavlo/tk/geometry.h"
#include "tavlo/widget_record.h"
#include "tavlo/widget_rules.h"

namespace tavlo {

namespace utils = shared::utils;

AppTextBox::AppTextBox(const tk::Window& frame, const Value& id, const Value& back_color, const Value& fore_color,
                       const Value& /*border_size*/, const Value& border_color, const Value& bl, const Value& br,
                       const Value& tl, const Value& tr, const Value& enabled, const Value& text_font,
                       const Value& read_only, const Value& width, const Value& height, const Value& type,
                       const Value& password_char, const Value& pos_x, const Value& pos_y,
                       const Value& right_to_left, const Value& text, const Value& zIndex, const Value& rowCol)
    : tk::OwnedWindow(frame.session_ptr(), frame.session().child_path(frame.path())),
      text_frame(session_, session_->child_path(path_)),
      entry_value(session_, "") {
    value::check_depths(id, back_color, fore_color, border_color, bl, br, tl, tr, enabled, text_font, read_only, width,
                        height, type, password_char, pos_x, pos_y, right_to_left, text, zIndex, rowCol);
    holder::create_frame(*session_, path_);
    const Value background = utils::rgba_to_rgb(back_color);
    // The result is dropped: a colour that does not convert fails here, before the inner frame is
    // made.
    utils::rgba_to_rgb(fore_color);
    // Both sizes are checked before either is used, so a bad height does not leave a frame with
    // only its width set.
    tk::checked_size(*session_, width, "width");
    tk::checked_size(*session_, height, "height");
    session_->call(path_, "configure", "-bg", background, "-width", width, "-height", height);
    holder::create_frame(*session_, text_frame.path(), "-width", width, "-height", height);
    session_->call(text_frame.path(), "configure", "-bg", background, "-width", width, "-height", height);

    this->id = id;
    this->border_color = border_color;
    this->bl = bl;
    this->br = br;
    this->tl = tl;
    this->tr = tr;
    this->enabled = enabled;
    this->text_font = text_font;
    this->read_only = read_only;
    this->width = width;
    this->height = height;
    this->type = type;
    this->password_char = password_char;
    this->pos_x = pos_x;
    this->pos_y = pos_y;
    this->right_to_left = right_to_left;
    this->text = text;
    this->zIndex = zIndex;
    this->rowCol = rowCol;

    // The inner frame keeps its size whatever the entry asks for.
    session_->call("pack", "propagate", text_frame.path(), 0);
    session_->call("pack", text_frame.path());

    properties = widget_record(id, width, height, background, pos_x, pos_y);
    // display_textbox takes these two settings from the fields password_char and read_only, not
    // from the map.
    properties["passwordChar"] = password_char;
    properties["readOnly"] = read_only;
    add_text_entries(properties);

    // The rules outlive this constructor, so they capture this helper by copy; it holds nothing
    // but this.
    auto configure = [this](const std::string& path, const char* option, const Value& v) {
        session_->call(path, "configure", option, v);
    };
    // Rules that reach the entry throw MissingAttributeError before display_textbox has run, while
    // width and height touch only the frames and work at once.
    set_rules(join_rules({{
        plain("width", [=, this](const Value& v, const std::string&) {
            // The check runs before the first configure, so a refused width leaves both frames as
            // they were.
            configure(path_, "-width", tk::checked_size(*session_, v, "width"));
            configure(text_frame.path(), "-width", v);
        }),
        plain("height", [=, this](const Value& v, const std::string&) {
            configure(text_frame.path(), "-height", tk::checked_size(*session_, v, "height"));
            configure(path_, "-height", v);
        }),
        plain("backColor", [=, this](const Value& v, const std::string&) {
            configure(text_frame.path(), "-bg", v);
            configure(entry_path(), "-bg", v);
            configure(path_, "-bg", v);
        }),
        plain("text", [this](const Value& v, const std::string&) { set_text(v); }),
        plain("foreColor", [=, this](const Value& v, const std::string&) { configure(entry_path(), "-fg", v); }),
        // The alignment is recorded only: the entry is justified by the text direction.
        entry("textFont", "textAlign", [](const Value&, const std::string&) {}),
        font_rule(properties, [this](const tk::Obj& font) { session_->call(entry_path(), "configure", "-font", font); }),
    }, holder::position_rules(*session_, path_, properties)}));
    zorder_ = zorder::Registration(*session_, path_, [this] { return std::optional<Value>(this->zIndex); });
    own();
}

void AppTextBox::display_textbox(const Value& text, const Value& coords, const Value& font_family,
                                 const Value& font_size, const Value& color, const Value& is_bold,
                                 const Value& is_italic, const Value& /*anchor*/, const Value& text_align) {
    value::check_depths(text, coords, font_family, font_size, color, is_bold, is_italic, text_align);
    // Tk checks a font or a colour only when a widget takes it: both are checked here, so a
    // refused one fails before the box moves or the map changes.
    const Value size = tk::display_font_size(font_size);
    const tk::Obj font = tk::font_description(font_family, size, value::truthy(is_bold), value::truthy(is_italic));
    session_->call("font", "actual", font);
    // Only the shape of coords is checked; the box goes to the position or cell given to the
    // constructor.
    value::unpack_point(coords, "coords");
    tk::checked_colour(*session_, color);
    tk::place_or_grid(*session_, path_, pos_x, pos_y, width, height, rowCol);

    // Written past the rules on purpose of order: the font and foreColor rules need an entry,
    // which is created only below.
    properties["textFont"] = font_record(is_bold, is_italic, size, font_family, text_align);
    properties["text"] = text;
    properties["foreColor"] = color;

    const std::string created = session_->child_path(text_frame.path());
    // An entry counts -width in characters, but the place call below sets the size in pixels and
    // overrides what the entry asks for.
    session_->call("entry", created, "-font", font, "-fg", color, "-width", width, "-show", password_char,
                   "-state", value::truthy(read_only) ? "readonly" : "normal", "-textvariable",
                   entry_value.name());
    // Filled only once Tk has made the window, so entry_path never returns the name of an entry
    // whose creation failed. A second display_textbox call replaces the entry held here.
    text_entry.emplace(session_, created);
    tk::place(*session_, text_entry->path(), {{"width", width}, {"height", height}});
    set_text(text);
}

void AppTextBox::set_text(const Value& text) {
    // Called for its exception alone: without an entry the text is refused instead of waiting
    // unseen in the variable.
    entry_path();
    // The variable holds the entry's text, so a read-only entry takes it too.
    entry_value.set(value::text(text));
}

void AppTextBox::toggle_text_direction() {
    // Turns any stored value into a real bool, which get<bool> below requires: null counts as
    // false, so the first call stores true and justifies right, and the next justifies left.
    right_to_left = !value::truthy(right_to_left);
    session_->call(entry_path(), "configure", "-justify", right_to_left.get<bool>() ? "right" : "left");
}

Value AppTextBox::get_property(const std::string& property_name) const {
    // Typing changes the variable but not the map: after "a" is set and the user adds "b", this
    // returns "ab" where the map still has "a". Before display_textbox it returns an empty text.
    if (property_name == "text") return entry_value.get_string();
    return OneLevelPropertyMap::get_property(property_name);
}

// The reference points into text_entry, so do not keep it across a call to display_textbox.
const std::string& AppTextBox::entry_path() const {
    if (!text_entry) throw MissingAttributeError("the text box has no entry until display_textbox has run");
    return text_entry->path();
}

}  // namespace tavlo
