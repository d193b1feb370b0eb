// A month calendar on Tk: a header with the previous and next month buttons around the
// month and year, the weekday names, and a grid of day buttons (weeks start on Monday).
//
//     tavlo::calendar::MonthCalendar cal(holder, "Helvetica 10", "day");
//     session.call("grid", cal.path());
//     cal.set_date("2024-02-29");        // selects that day and shows February 2024
//     std::string d = cal.get_date();    // "2024-02-29"
//
// A new calendar selects today. Selection modes are "day" (a click on a day selects it) and
// "none" (clicks select nothing; set_date still does). Every option is checked before
// anything changes: a refused font, colour or mode leaves the calendar as it was, and a
// refused construction leaves no window behind.
#pragma once

#include "tavlo/tk/session.h"
#include "tavlo/value.h"

#include <optional>
#include <string>

namespace tavlo::calendar {

// A day of the calendar; valid from 0001-01-01 to 9999-12-31.
struct Date {
    int year = 1, month = 1, day = 1;
    bool operator==(const Date&) const = default;
};

// "YYYY-MM-DD" of an existing day; anything else is a ValueError naming the text.
Date parse_date(const Value& text);
std::string format_date(const Date& date);
int days_in_month(int year, int month);
Date today();

class MonthCalendar : public tk::OwnedWindow {
public:
    // Creates the calendar as a fresh child of `parent`; it is not geometry-managed. `font`
    // (a Tk font description) and `foreground` (a Tk colour) keep Tk's defaults when absent;
    // `selectmode` is "day" or "none".
    explicit MonthCalendar(const tk::Window& parent, std::optional<Value> font = std::nullopt,
                           Value selectmode = "day", std::optional<Value> foreground = std::nullopt);
    // Destroys its Tk window if it still exists: the day buttons call back into this object.
    ~MonthCalendar() override;
    MonthCalendar(const MonthCalendar&) = delete;
    MonthCalendar& operator=(const MonthCalendar&) = delete;

    std::string get_date() const { return format_date(selected_); }
    // Selects the day and shows its month.
    void set_date(const Value& date);

    // A font Tk cannot resolve is a ToolkitError with Tk's message.
    void set_font(const Value& font);
    // Anything but "day" or "none" is a ValueError.
    void set_selectmode(const Value& mode);
    // A colour Tk does not know is a ToolkitError with Tk's message.
    void set_foreground(const Value& colour);
    const std::optional<Value>& font() const { return font_; }
    const Value& selectmode() const { return selectmode_; }
    const std::optional<Value>& foreground() const { return foreground_; }

    // The month on show, which the header's buttons change without touching the selection.
    int shown_year() const { return year_; }
    int shown_month() const { return month_; }
    void show_month(int year, int month);
    void previous_month();
    void next_month();

    // The button of a day of the month on show, and the header's parts.
    std::string day_button(int day) const;
    std::string title_label() const { return path_ + ".title"; }
    std::string previous_button() const { return path_ + ".prev"; }
    std::string next_button() const { return path_ + ".next"; }

private:
    void build();
    void apply_look();
    void fill_days();
    void clicked(int cell);
    int first_cell() const;  // the cell of day 1 of the month on show

    std::optional<Value> font_;
    Value selectmode_;
    std::optional<Value> foreground_;
    Date selected_;
    int year_ = 1, month_ = 1;
    tk::Command on_day_, on_prev_, on_next_;
};

}  // namespace tavlo::calendar
