// A date picker: a month calendar standing in a holder frame of its own, which goes at the
// position in the parent container.
//
//     tavlo::AppDateTimePicker picker(screen, "when", "#ffffff", "#202020", "Helvetica 10", 240,
//                                     "date", 20, 20, "day", 1);   // prints today's date
//     picker.set_date("2024-02-29");
//     picker.set_property("pos_x", 40);          // moves the frame, the calendar with it
//     tavlo::Value day = picker.get_date();      // "2024-02-29"
//
// Dates are texts "YYYY-MM-DD". Properties follow nested property paths with ten fixed
// names kept as fields, never in `properties`: "value" (a value holder), "datevalue" (the
// selection mode, "day" or "none"), "pos_x", "pos_y", "back_color", "fore_color" (the
// calendar's text colour), "text_font", "width", "type" and "zIndex" (raises the frame over
// its siblings, whatever the number). Any other name or path is recorded and then refused.
// Colours and fonts reach Tk unconverted. The picker keeps no number for sibling restacks.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/calendar/month_calendar.h"
#include "tavlo/properties/nested.h"
#include "tavlo/tk/geometry.h"
#include "tavlo/tk/session.h"
#include "tavlo/value_holder.h"

#include <memory>

namespace tavlo {

class AppDateTimePicker : public NestedPropertyMap {
public:
    // A `text_font` the calendar refuses is dropped without a word (the calendar is made
    // again without it); a refused `datevalue` is an error. `rowCol` (column, row) is the
    // calendar's cell in the frame's own grid; without it the calendar takes cell (0, 0).
    AppDateTimePicker(const tk::Window& frame, const Value& id, const Value& back_color, const Value& fore_color,
                      const Value& text_font, const Value& width, const Value& type, const Value& pos_x,
                      const Value& pos_y, const Value& datevalue, const Value& zIndex, const Value& rowCol = nullptr);

    // The holder frame's own geometry calls, options passed on as given ({"x", 10}, ...).
    void place(const tk::GeometryOptions& options = {});
    void pack(const tk::GeometryOptions& options = {});
    void grid(const tk::GeometryOptions& options = {});

    // A malformed or impossible date is a ValueError and keeps the selection.
    void set_date(const Value& date);
    Value get_date() const;
    void print_date() const;

    tk::OwnedWindow frame;  // the holder frame; its only child is the calendar
    Value id, back_color, fore_color, text_font, width, type, pos_x, pos_y, datevalue, zIndex, rowCol;
    std::unique_ptr<calendar::MonthCalendar> calendar;
    ValueHolder value;

private:
    void place_at_position();
};

}  // namespace tavlo
