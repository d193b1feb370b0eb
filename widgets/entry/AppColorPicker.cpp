#include "tavlo/AppColorPicker.h"

#include "tavlo/errors.h"
#include "tavlo/print.h"

#include <string>

namespace tavlo {

namespace {

bool exists(tk::Session& s, const std::string& path) {
    return s.call("winfo", "exists", path).to_bool(s.interp());
}

}  // namespace

AppColorPicker::AppColorPicker(const tk::Window& frame, const Value& id, const Value& back_color,
                               const Value& type, const Value& zIndex)
    : tk::OwnedWindow(frame.session_ptr(), frame.session().child_path(frame.path())), frame(frame) {
    value::check_depths(id, back_color, type, zIndex);
    this->id = id;
    this->back_color = back_color;
    this->type = type;
    this->zIndex = zIndex;
    session_->call("frame", path_, "-bg", back_color, "-bd", 0);

    // No names of its own and no slots: every property is recorded, then refused.
    Setup s;
    s.answers = {{"value", [this] { return value.get(); }}};
    configure(std::move(s));

    zorder_ = zorder::Registration(*session_, path_, [this] { return std::optional<Value>(this->zIndex); });
    own();
}

void AppColorPicker::place(const tk::Options& options) {
    tk::place(*session_, path_, options);
    set_zindex();
}

void AppColorPicker::display_color_picker(const Value& pos_x, const Value& pos_y, const Value& width,
                                          const Value& height) {
    value::check_depths(pos_x, pos_y, width, height);
    const std::pair<const char*, std::pair<Value*, const Value*>> fields[] = {
        {"pos_x", {&this->pos_x, &pos_x}},
        {"pos_y", {&this->pos_y, &pos_y}},
        {"width", {&this->width, &width}},
        {"height", {&this->height, &height}},
    };
    // A size X cannot carry is refused before it is kept, or every later call would fail.
    for (const auto& [name, given] : {std::pair{"width", &width}, std::pair{"height", &height}})
        if (!given->is_null()) tk::checked_size(*session_, *given, name);
    for (const auto& [name, field] : fields)
        if (!field.second->is_null()) *field.first = *field.second;
    for (const auto& [name, field] : fields)
        if (field.first->is_null())
            throw MissingAttributeError(std::string("'AppColorPicker' object has no attribute '") + name + "'");
    place({{"x", this->pos_x}, {"y", this->pos_y}, {"width", this->width}, {"height", this->height}});
}

void AppColorPicker::set_parent_color(const Value& color) {
    value::check_depths(color);
    session_->call(frame.path(), "configure", "-bg", color);
}

// The dialog runs a nested event loop, in which the application may destroy the picker:
// what follows it reads only locals until it knows the object is still there.
void AppColorPicker::trigger_color_picker() {
    const std::shared_ptr<tk::Session> session = session_;
    const std::weak_ptr<int> alive = alive_;
    const std::string swatch = path_;
    const std::string colour = session->call("tk_chooseColor", "-title", "Choose color").str();
    if (alive.expired() || colour.empty()) return;
    // The swatch keeps its colour when the answer is none Tk can read.
    tk::checked_colour(*session, colour);
    print_line("Selected color: " + colour);
    back_color = colour;
    if (exists(*session, swatch)) session->call(swatch, "configure", "-bg", back_color);
}

void AppColorPicker::choose_color() {
    const std::shared_ptr<tk::Session> session = session_;
    const std::weak_ptr<int> alive = alive_;
    const std::string container = frame.path();
    const std::string colour = session->call("tk_chooseColor", "-parent", path_).str();
    // Tk answers an empty text for a cancel; any colour, black included, is a choice.
    if (alive.expired() || colour.empty()) return;
    print_line("You chose color: " + colour);
    if (exists(*session, container)) session->call("focus", container);
}

void AppColorPicker::set_zindex() { zorder::restack(*session_, path_, zIndex); }

}  // namespace tavlo
