#include "tavlo/calendar/month_calendar.h"

#include "tavlo/errors.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace tavlo::calendar {

namespace {

constexpr int kCells = 42;  // six weeks of seven days hold any month
constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kWeekdays = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
constexpr const char* kSelectedBackground = "#cfe0f5";

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// 0 for Monday .. 6 for Sunday, by Zeller's congruence on the proleptic Gregorian calendar.
int weekday(int year, int month, int day) {
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    const int k = year % 100, j = year / 100;
    const int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 is Saturday
    return (h + 5) % 7;
}

bool digits(const std::string& s, std::size_t from, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

void check_selectmode(const Value& mode) {
    if (!mode.is_string() || (mode.get<std::string>() != "day" && mode.get<std::string>() != "none"))
        throw ValueError("bad selectmode " + value::repr(mode) + ": must be day or none");
}

std::string cell_path(const std::string& calendar, int cell) { return calendar + ".day" + std::to_string(cell); }

}  // namespace

int days_in_month(int year, int month) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : days.at(static_cast<std::size_t>(month - 1));
}

Date parse_date(const Value& text) {
    const auto refuse = [&] {
        return ValueError("not a day of the calendar as YYYY-MM-DD: " + value::repr(text));
    };
    if (!text.is_string()) throw refuse();
    const std::string s = text.get<std::string>();
    Date d;
    if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !digits(s, 0, 4, d.year) || !digits(s, 5, 2, d.month) ||
        !digits(s, 8, 2, d.day))
        throw refuse();
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > days_in_month(d.year, d.month))
        throw refuse();
    return d;
}

std::string format_date(const Date& date) {
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", date.year, date.month, date.day);
    return out;
}

Date today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

MonthCalendar::MonthCalendar(const tk::Window& parent, std::optional<Value> font, Value selectmode,
                             std::optional<Value> foreground)
    : tk::OwnedWindow(parent.session_ptr(), parent.session().child_path(parent.path())) {
    // Refused options are found before any window exists, so nothing is left to undo.
    if (font) session_->call("font", "actual", *font);
    if (foreground) session_->call("winfo", "rgb", parent.path(), *foreground);
    check_selectmode(selectmode);
    font_ = std::move(font);
    selectmode_ = std::move(selectmode);
    foreground_ = std::move(foreground);
    selected_ = today();
    year_ = selected_.year;
    month_ = selected_.month;
    try {
        build();
    } catch (...) {
        try {
            session_->call("destroy", path_);
        } catch (const Error&) {
        }
        throw;
    }
    own();
}

MonthCalendar::~MonthCalendar() = default;

void MonthCalendar::build() {
    auto& s = *session_;
    s.call("frame", path_, "-class", "MonthCalendar");
    on_prev_ = tk::Command(session_, [this](tk::Args) { previous_month(); return tk::Obj(); });
    on_next_ = tk::Command(session_, [this](tk::Args) { next_month(); return tk::Obj(); });
    on_day_ = tk::Command(session_, [this](tk::Args args) {
        if (args.size() == 1) clicked(static_cast<int>(tk::Obj(args[0]).to_int(session_->interp())));
        return tk::Obj();
    });
    s.call("button", previous_button(), "-text", "<", "-relief", "flat", "-command", on_prev_.name());
    s.call("label", title_label());
    s.call("button", next_button(), "-text", ">", "-relief", "flat", "-command", on_next_.name());
    s.call("grid", previous_button(), "-row", 0, "-column", 0, "-sticky", "w");
    s.call("grid", title_label(), "-row", 0, "-column", 1, "-columnspan", 5);
    s.call("grid", next_button(), "-row", 0, "-column", 6, "-sticky", "e");
    for (int i = 0; i < 7; ++i) {
        const std::string name = path_ + ".wd" + std::to_string(i);
        s.call("label", name, "-text", kWeekdays[static_cast<std::size_t>(i)]);
        s.call("grid", name, "-row", 1, "-column", i);
    }
    for (int cell = 0; cell < kCells; ++cell) {
        const std::string name = cell_path(path_, cell);
        // The script is a list of our command and the cell number: nothing is parsed from text.
        s.call("button", name, "-width", 2, "-padx", 1, "-pady", 1, "-relief", "flat", "-command",
               tk::Obj::list({on_day_.name(), cell}));
        s.call("grid", name, "-row", 2 + cell / 7, "-column", cell % 7, "-sticky", "nsew");
    }
    apply_look();
    fill_days();
}

// Font and foreground reach every part that shows text.
void MonthCalendar::apply_look() {
    std::vector<std::string> parts = {previous_button(), title_label(), next_button()};
    for (int i = 0; i < 7; ++i) parts.push_back(path_ + ".wd" + std::to_string(i));
    for (int cell = 0; cell < kCells; ++cell) parts.push_back(cell_path(path_, cell));
    for (const auto& part : parts) {
        if (font_) session_->call(part, "configure", "-font", *font_);
        if (foreground_) session_->call(part, "configure", "-foreground", *foreground_);
    }
}

int MonthCalendar::first_cell() const { return weekday(year_, month_, 1); }

void MonthCalendar::fill_days() {
    auto& s = *session_;
    s.call(title_label(), "configure", "-text",
           std::string(kMonths[static_cast<std::size_t>(month_ - 1)]) + " " + std::to_string(year_));
    const std::string normal = s.call(title_label(), "cget", "-background").str();
    const int first = first_cell(), count = days_in_month(year_, month_);
    for (int cell = 0; cell < kCells; ++cell) {
        const int day = cell - first + 1;
        const std::string name = cell_path(path_, cell);
        if (day < 1 || day > count) {
            s.call(name, "configure", "-text", "", "-state", "disabled", "-relief", "flat", "-background", normal);
            continue;
        }
        const bool selected = selected_ == Date{year_, month_, day};
        s.call(name, "configure", "-text", day, "-state", "normal", "-relief", selected ? "sunken" : "flat",
               "-background", selected ? kSelectedBackground : normal.c_str());
    }
}

void MonthCalendar::clicked(int cell) {
    if (selectmode_.get<std::string>() != "day") return;
    const int day = cell - first_cell() + 1;
    if (day < 1 || day > days_in_month(year_, month_)) return;
    selected_ = {year_, month_, day};
    fill_days();
}

void MonthCalendar::set_date(const Value& date) {
    selected_ = parse_date(date);
    show_month(selected_.year, selected_.month);
}

void MonthCalendar::set_font(const Value& font) {
    session_->call("font", "actual", font);
    font_ = font;
    apply_look();
}

void MonthCalendar::set_selectmode(const Value& mode) {
    check_selectmode(mode);
    selectmode_ = mode;
}

void MonthCalendar::set_foreground(const Value& colour) {
    session_->call("winfo", "rgb", path_, colour);
    foreground_ = colour;
    apply_look();
}

void MonthCalendar::show_month(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return;  // the calendar's ends
    year_ = year;
    month_ = month;
    fill_days();
}

void MonthCalendar::previous_month() {
    month_ == 1 ? show_month(year_ - 1, 12) : show_month(year_, month_ - 1);
}

void MonthCalendar::next_month() {
    month_ == 12 ? show_month(year_ + 1, 1) : show_month(year_, month_ + 1);
}

std::string MonthCalendar::day_button(int day) const {
    if (day < 1 || day > days_in_month(year_, month_))
        throw ValueError("no day " + std::to_string(day) + " in " + std::to_string(year_) + "-" + std::to_string(month_));
    return cell_path(path_, first_cell() + day - 1);
}

}  // namespace tavlo::calendar
