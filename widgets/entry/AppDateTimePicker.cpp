/*
 * Wraps a month calendar in a frame of its own and exposes its settings as named properties. The
 * constructor stores the arguments, places the frame, builds the calendar in it, then connects
 * each property name to a setter and a getter on the fields. Later writes store the field first
 * and then update Tk or the calendar. The date itself stays in the calendar, which the date
 * methods ask directly.
 */
#include "tavlo/AppDateTimePicker.h"

#include "tavlo/print.h"
#include "tavlo/tk/geometry.h"

namespace tavlo {

AppDateTimePicker::AppDateTimePicker(const tk::Window& frame, const Value& id, const Value& back_color,
                                     const Value& fore_color, const Value& text_font, const Value& width,
                                     const Value& type, const Value& pos_x, const Value& pos_y,
                                     const Value& datevalue, const Value& zIndex, const Value& rowCol)
    : frame(frame.session_ptr(), frame.session().child_path(frame.path())) {
    value::check_depths(id, back_color, fore_color, text_font, width, type, pos_x, pos_y, datevalue, zIndex, rowCol);
    // In this constructor the bare name frame is the container passed in, and this->frame is the
    // widget's own frame inside it.
    auto& s = this->frame.session();
    const std::string& holder = this->frame.path();
    s.call("frame", holder);
    this->id = id;
    this->back_color = back_color;
    this->fore_color = fore_color;
    this->text_font = text_font;
    this->width = width;
    this->type = type;
    this->pos_x = pos_x;
    this->pos_y = pos_y;
    // A null or empty datevalue falls back to "day", and the calendar is built from the field, so
    // it never gets the empty one.
    this->datevalue = value::truthy(datevalue) ? datevalue : Value("day");
    this->zIndex = zIndex;
    this->rowCol = rowCol;
    properties = Value::object({{"id", id}});

    s.call(holder, "configure", "-bg", back_color, "-width", tk::checked_size(s, width, "width"));
    // Reads the fields pos_x and pos_y, so it cannot move above their assignments.
    place_at_position();

    // The one place an error is swallowed: a font the calendar refuses costs the font only.
    // A refused calendar leaves no window behind, so the second one starts from nothing.
    try {
        calendar = std::make_unique<calendar::MonthCalendar>(this->frame, text_font, this->datevalue);
    } catch (const std::exception&) {
        // The other arguments are unchanged, so an error that was not about the font comes up
        // again here and leaves the constructor.
        calendar = std::make_unique<calendar::MonthCalendar>(this->frame, std::nullopt, this->datevalue);
    }
    calendar->disown();
    // Gridded, the calendar gives the frame its size; placed inside it, it would show nothing.
    const Value column = rowCol.is_null() ? Value(0) : value::at_index(rowCol, 0);
    // rowCol is (column, row) and picks the cell inside this frame, not in the container: [2, 1]
    // grids the calendar at column 2, row 1, and null means 0, 0.
    const Value row = rowCol.is_null() ? Value(0) : value::at_index(rowCol, 1);
    s.call("grid", calendar->path(), "-column", column, "-row", row);

    Setup setup;
    // Builds a setter that stores the value before running its effect. The order matters for pos_x
    // and pos_y, whose effect takes no value and reads the fields again. The setter refers to the
    // member itself, so the picker must not change address.
    const auto field = [](Value& f, std::function<void(const Value&)> then = {}) {
        return [&f, then = std::move(then)](const Value& v) {
            f = v;
            if (then) then(v);
        };
    };
    setup.fixed = {
        {"value", [this](const Value& v) { value.set(v); }},
        {"datevalue", field(this->datevalue, [this](const Value& v) { calendar->set_selectmode(v); })},
        {"pos_x", field(this->pos_x, [this](const Value&) { place_at_position(); })},
        {"pos_y", field(this->pos_y, [this](const Value&) { place_at_position(); })},
        {"back_color", field(this->back_color, [this](const Value& v) { this->frame.session().call(this->frame.path(), "configure", "-bg", v); })},
        {"fore_color", field(this->fore_color, [this](const Value& v) { calendar->set_foreground(v); })},
        {"text_font", field(this->text_font, [this](const Value& v) { calendar->set_font(v); })},
        {"width", field(this->width, [this](const Value& v) { this->frame.session().call(this->frame.path(), "configure", "-width", tk::checked_size(this->frame.session(), v, "width")); })},
        {"type", field(this->type)},
        {"zIndex", field(this->zIndex, [this](const Value&) { this->frame.session().call("raise", this->frame.path()); })},
    };
    setup.answers = {{"value", [this] { return value.get(); }}};
    // Each getter keeps a pointer to the field and copies it when asked, so a read after a write
    // sees the new value.
    for (auto [name, f] : {std::pair<const char*, const Value*>{"datevalue", &this->datevalue},
                           {"pos_x", &this->pos_x}, {"pos_y", &this->pos_y}, {"back_color", &this->back_color},
                           {"fore_color", &this->fore_color}, {"text_font", &this->text_font},
                           {"width", &this->width}, {"type", &this->type}, {"zIndex", &this->zIndex}})
        setup.answers.push_back({name, [f] { return *f; }});
    configure(std::move(setup));

    print_date();
    this->frame.own(*calendar);
}

// Passing only x and y leaves other place options as they are. Tk gives a window one geometry
// manager at a time, so a position write after pack or grid brings the frame back under place.
void AppDateTimePicker::place_at_position() {
    frame.session().call("place", frame.path(), "-x", pos_x, "-y", pos_y);
}

// The fields pos_x and pos_y are not updated here: a later write of pos_x combines it with the
// stored pos_y.
void AppDateTimePicker::place(const tk::GeometryOptions& options) { tk::manage(frame.session(), "place", frame.path(), options); }
void AppDateTimePicker::pack(const tk::GeometryOptions& options) { tk::manage(frame.session(), "pack", frame.path(), options); }
void AppDateTimePicker::grid(const tk::GeometryOptions& options) { tk::manage(frame.session(), "grid", frame.path(), options); }

void AppDateTimePicker::set_date(const Value& date) { calendar->set_date(date); }
Value AppDateTimePicker::get_date() const { return calendar->get_date(); }
void AppDateTimePicker::print_date() const { print_line(calendar->get_date()); }

}  // namespace tavlo
