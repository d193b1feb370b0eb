// A month calendar on Tk: a header with the previous and next month buttons around the
// month and year, the weekday names, and six weeks of day cells (weeks start on Monday).
// The names and cells are drawn on one canvas, looking and answering clicks as a grid of
// day buttons would, so a calendar costs five Tk windows.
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

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // Destroys its Tk window if it still exists: the day cells call back into this object.
    ~MonthCalendar() override;
    MonthCalendar(const MonthCalendar&) = delete;
    MonthCalendar& operator=(const MonthCalendar&) = delete;

    std::string get_date() const { return format_date(selected_); }
    // Selects the day and shows its month; a redraw that fails (the window or the session
    // gone) keeps the day and the month as they were.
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

    // The cell of `day` (1 to the last day of the month on show; another day is a
    // ValueError): a Tcl command named after the cell's place, "PATH.dayN" for cell N of
    // 0 to 41 counted row by row (the weekday headings are "PATH.wd0" to "PATH.wd6"), that
    // answers `cget` of -text, -state, -relief, -font, -foreground and -background as a day
    // button would, and `invoke` as a click. The first call makes these commands for every
    // cell. And the header's parts, which are Tk windows.
    std::string day_button(int day) const;
    std::string title_label() const { return path_ + ".title"; }
    std::string previous_button() const { return path_ + ".prev"; }
    std::string next_button() const { return path_ + ".next"; }
    // The canvas holding the weekday names and the day cells.
    const std::string& days_canvas() const { return canvas_; }

private:
    void build();
    std::string title() const;
    tk::Obj text_font() const;  // font_, or Tk's default font: made for each use, never kept
    tk::Obj text_fill() const;
    void measure();
    void apply_look();
    std::array<int, 8> estimated_edges() const;
    void place_cells(bool from_layout);
    std::array<int, 2> weekday_at(std::size_t weekday) const;
    std::array<int, 4> face_box(int cell) const;
    std::array<int, 2> text_at(int cell) const;
    std::array<std::array<int, 4>, 4> edge_lines() const;
    void hover(int cell);
    void place_texts();
    void fill_days();
    void show_days();  // the title and what each cell shows, not where
    void clicked(int cell);
    int first_cell() const;     // the cell of day 1 of the month on show
    int day_of(int cell) const;  // the day a cell shows, 0 for none
    int selected_cell() const;   // -1 while the selected day is in another month
    std::array<int, 4> cell_box(int cell) const;  // left, top, right, bottom on the canvas
    int cell_at(int x, int y) const;               // -1 outside the day cells
    void add_cell_commands() const;
    void remove_cell_commands();
    tk::Obj cell_command(tk::Args args);
    std::shared_ptr<void> hold_font(const tk::Obj& font) const;

    std::optional<Value> font_;
    std::shared_ptr<void> held_font_;  // the Tk_Font of text_font(), held while shown
    Value selectmode_;
    std::optional<Value> foreground_;
    Date selected_;
    int year_ = 1, month_ = 1;
    const std::string canvas_ = path_ + ".days";
    std::string normal_;  // the background Tk gives the header, and the cells
    std::array<std::string, 7> weekday_items_;
    std::array<std::string, 42> text_items_;
    std::string selected_face_, hover_face_;
    std::vector<std::string> edge_items_;
    int hover_cell_ = -1;  // the day under the pointer, -1 for none
    std::array<int, 7> column_min_{}, weekday_text_width_{};
    std::array<int, 8> column_x_{};
    std::array<int, 32> day_text_width_{};
    int weekday_height_ = 0, day_height_ = 0, line_ = 0;
    int pressed_ = -1;
    mutable std::vector<std::string> cell_commands_;
    tk::Command on_prev_, on_next_;
    mutable tk::Command on_cell_;
    tk::Binding on_press_, on_release_, on_configure_, on_motion_, on_leave_;
};

}  // namespace tavlo::calendar
