#include "tavlo/calendar/month_calendar.h"

#include "tavlo/errors.h"
#include "tavlo/tk/geometry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <memory>

#include <tk.h>

namespace tavlo::calendar {

namespace {

constexpr int kCells = 42;  // six weeks of seven days hold any month
constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kWeekdays = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
constexpr const char* kSelectedBackground = "#cfe0f5";
// Tk's dark and light shadows of that background, which a sunken button edge is drawn in.
constexpr const char* kSelectedDarkShadow = "#7c8693";
constexpr const char* kSelectedLightShadow = "#ffffff";
// What a button shows under the pointer, and the font and text colour buttons start with.
constexpr const char* kActiveBackground = "#ececec";
constexpr const char* kDefaultFont = "TkDefaultFont";
constexpr const char* kDefaultForeground = "#000000";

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

namespace {
void remove_aliases(tk::Session& s, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        try {
            s.call("interp", "alias", "", name, "");
        } catch (const Error&) {  // already gone: renamed or deleted by a script
        }
    }
}
}  // namespace

MonthCalendar::MonthCalendar(const tk::Window& parent, std::optional<Value> font, Value selectmode,
                             std::optional<Value> foreground)
    : tk::OwnedWindow(parent.session_ptr(), parent.session().child_path(parent.path())) {
    // Refused options are found before any window exists, so nothing is left to undo.
    tk::Obj font_obj = font ? tk::Obj(*font) : tk::Obj(kDefaultFont);
    auto held = hold_font(font_obj);
    if (foreground) tk::checked_colour(*session_, *foreground);
    check_selectmode(selectmode);
    font_ = std::move(font);
    held_font_ = std::move(held);
    selectmode_ = std::move(selectmode);
    foreground_ = std::move(foreground);
    selected_ = today();
    year_ = selected_.year;
    month_ = selected_.month;
    try {
        build();
    } catch (...) {
        try {
            remove_cell_commands();
            session_->call("destroy", path_);
        } catch (const Error&) {
        }
        throw;
    }
    own();
}

// Its callbacks go first: on another thread, one in progress on the Tk thread is waited
// for. What Tcl and Tk must let go of (the cells' names, the font) goes on the Tk thread;
// the calendar keeps no Tcl object, so a drop on any thread frees none there.
MonthCalendar::~MonthCalendar() {
    for (tk::Binding* b : {&on_press_, &on_release_, &on_configure_, &on_motion_, &on_leave_}) *b = tk::Binding();
    for (tk::Command* c : {&on_prev_, &on_next_, &on_cell_}) *c = tk::Command();
    session_->post([s = session_.get(), names = std::move(cell_commands_)] { remove_aliases(*s, names); });
}

// Five windows: the frame, the header's three parts and one canvas holding the weekday row
// and the 42 day cells, drawn as the day buttons of a grid of windows would look. Every
// item is made where it belongs and as it looks, so the first frame draws each once.
void MonthCalendar::build() {
    auto& s = *session_;
    s.call("frame", path_, "-class", "MonthCalendar");
    on_prev_ = tk::Command(session_, [this](tk::Args) { previous_month(); return tk::Obj(); });
    on_next_ = tk::Command(session_, [this](tk::Args) { next_month(); return tk::Obj(); });
    std::vector<tk::Obj> look;
    if (font_) look.insert(look.end(), {"-font", text_font()});
    if (foreground_) look.insert(look.end(), {"-foreground", *foreground_});
    const auto make = [&](std::vector<tk::Obj> words) {
        words.insert(words.end(), look.begin(), look.end());
        s.eval(words);
    };
    make({"button", previous_button(), "-text", "<", "-relief", "flat", "-command", on_prev_.name()});
    make({"label", title_label(), "-text", title()});
    make({"button", next_button(), "-text", ">", "-relief", "flat", "-command", on_next_.name()});
    s.call("grid", previous_button(), "-row", 0, "-column", 0, "-sticky", "w");
    s.call("grid", title_label(), "-row", 0, "-column", 1, "-columnspan", 5);
    s.call("grid", next_button(), "-row", 0, "-column", 6, "-sticky", "e");
    normal_ = s.call(title_label(), "cget", "-background").str();

    measure();
    column_x_ = estimated_edges();
    const std::string& c = days_canvas();
    s.call("canvas", c, "-highlightthickness", 0, "-borderwidth", 0, "-background", normal_, "-width",
           column_x_[7], "-height", weekday_height_ + 6 * day_height_);
    s.call("grid", c, "-row", 1, "-column", 0, "-columnspan", 7, "-sticky", "nsew");
    // Bottom to top: the selected day's face, the face under the pointer, the selected
    // day's sunken edge in Tk's shades of its background, then every text.
    const int chosen = selected_cell();
    const auto [left, top, right, bottom] = chosen < 0 ? std::array<int, 4>{} : face_box(chosen);
    selected_face_ = s.call(c, "create", "rectangle", left, top, right, bottom, "-width", 0, "-fill",
                            kSelectedBackground, "-state", chosen < 0 ? "hidden" : "normal")
                         .str();
    hover_face_ =
        s.call(c, "create", "rectangle", 0, 0, 0, 0, "-width", 0, "-fill", kActiveBackground, "-state", "hidden").str();
    const auto edges = edge_lines();
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const auto& [x1, y1, x2, y2] = edges[i];
        edge_items_.push_back(s.call(c, "create", "line", x1, y1, x2, y2, "-fill",
                                     i < 2 ? kSelectedDarkShadow : kSelectedLightShadow, "-state",
                                     chosen < 0 ? "hidden" : "normal")
                                  .str());
    }
    const tk::Obj font = text_font(), fill = text_fill();
    for (std::size_t i = 0; i < kWeekdays.size(); ++i) {
        const auto [x, y] = weekday_at(i);
        weekday_items_[i] = s.call(c, "create", "text", x, y, "-anchor", "nw", "-text", kWeekdays[i], "-font", font,
                                   "-fill", fill, "-tags", "weekday")
                                .str();
    }
    for (int cell = 0; cell < kCells; ++cell) {
        const int day = day_of(cell);
        const auto [x, y] = text_at(cell);
        text_items_[static_cast<std::size_t>(cell)] =
            s.call(c, "create", "text", x, y, "-anchor", "nw", "-text", day ? std::to_string(day) : std::string(),
                   "-font", font, "-fill", fill, "-tags", "day")
                .str();
    }

    // A day under the pointer shows as an active button does.
    on_motion_ = tk::Binding(session_, c, "<Motion>", [this](const tk::Event& e) { hover(cell_at(e.x, e.y)); });
    on_leave_ = tk::Binding(session_, c, "<Leave>", [this](const tk::Event&) { hover(-1); });
    // A click is a press and a release on the same day, as on a button.
    on_press_ = tk::Binding(session_, c, "<ButtonPress-1>", [this](const tk::Event& e) { pressed_ = cell_at(e.x, e.y); });
    on_release_ = tk::Binding(session_, c, "<ButtonRelease-1>", [this](const tk::Event& e) {
        const int cell = cell_at(e.x, e.y);
        if (cell >= 0 && cell == pressed_) clicked(cell);
        pressed_ = -1;
    });
    // Tk lays the columns out with the header: their places are known once the canvas has its size.
    on_configure_ = tk::Binding(session_, c, "<Configure>", [this](const tk::Event&) { place_cells(true); });
}

std::string MonthCalendar::title() const {
    return std::string(kMonths[static_cast<std::size_t>(month_ - 1)]) + " " + std::to_string(year_);
}

tk::Obj MonthCalendar::text_font() const { return font_ ? tk::Obj(*font_) : tk::Obj(kDefaultFont); }
tk::Obj MonthCalendar::text_fill() const { return foreground_ ? tk::Obj(*foreground_) : tk::Obj(kDefaultForeground); }

// The cells take the size a day button or weekday label of the font would have.
void MonthCalendar::measure() {
    auto& s = *session_;
    const auto font = static_cast<Tk_Font>(held_font_.get());
    const auto width = [&](const std::string& text) {
        return Tk_TextWidth(font, text.data(), static_cast<int>(text.size()));
    };
    Tk_FontMetrics metrics;
    Tk_GetFontMetrics(font, &metrics);
    line_ = metrics.linespace;
    // A day button: two digits' room, 1 pixel of padding, border and highlight ring, and
    // Tk's 1 pixel more each way; a weekday label: its text, padding and border.
    const int day_width = 2 * width("0") + 8;
    weekday_height_ = line_ + 4;
    day_height_ = line_ + 8;
    for (int day = 1; day <= 31; ++day) day_text_width_[static_cast<std::size_t>(day)] = width(std::to_string(day));
    for (std::size_t i = 0; i < kWeekdays.size(); ++i) {
        weekday_text_width_[i] = width(kWeekdays[i]);
        column_min_[i] = std::max(day_width, weekday_text_width_[i] + 4);
        s.call("grid", "columnconfigure", path_, static_cast<int>(i), "-minsize", column_min_[i]);
    }
}

// Font and foreground reach the header's windows and every text of the canvas.
void MonthCalendar::apply_look() {
    auto& s = *session_;
    const tk::Obj font = text_font();
    for (const auto& part : {previous_button(), title_label(), next_button()}) {
        if (font_) s.call(part, "configure", "-font", font);
        if (foreground_) s.call(part, "configure", "-foreground", *foreground_);
    }
    measure();
    for (const char* tag : {"weekday", "day"})
        s.call(days_canvas(), "itemconfigure", tag, "-font", font, "-fill", text_fill());
    place_cells(false);
    s.call(days_canvas(), "configure", "-width", column_x_[7], "-height", weekday_height_ + 6 * day_height_);
}

// The column edges Tk's grid will give: a day's or weekday's width, widened under the
// header's buttons (a title wider than its five columns is left to the layout).
std::array<int, 8> MonthCalendar::estimated_edges() const {
    auto& s = *session_;
    std::array<int, 7> widths = column_min_;
    const auto request = [&](const std::string& part) {
        return static_cast<int>(s.call("winfo", "reqwidth", part).to_int(s.interp()));
    };
    widths[0] = std::max(widths[0], request(previous_button()));
    widths[6] = std::max(widths[6], request(next_button()));
    std::array<int, 8> edges{};
    for (std::size_t i = 0; i < widths.size(); ++i) edges[i + 1] = edges[i] + widths[i];
    return edges;
}

// Column edges as Tk's grid gave them, or before any layout as estimated. Nothing is
// moved, so nothing redrawn, when the layout leaves them where they were.
void MonthCalendar::place_cells(bool from_layout) {
    auto& s = *session_;
    Tcl_Interp* interp = s.interp();
    std::array<int, 8> edges{};
    if (from_layout) {
        long long left = 0;
        for (int i = 0; i < 7; ++i) {
            const auto box = s.call("grid", "bbox", path_, i, 1).elements(interp);
            const long long x = box.at(0).to_int(interp), width = box.at(2).to_int(interp);
            if (i == 0) left = x;
            edges[static_cast<std::size_t>(i)] = static_cast<int>(x - left);
            edges[static_cast<std::size_t>(i) + 1] = static_cast<int>(x - left + width);
        }
        if (edges == column_x_) return;
    } else {
        edges = estimated_edges();
    }
    column_x_ = edges;
    const std::string& c = days_canvas();
    for (std::size_t i = 0; i < kWeekdays.size(); ++i) {
        const auto [x, y] = weekday_at(i);
        s.call(c, "coords", weekday_items_[i], x, y);
    }
    place_texts();
}

// A weekday label is centred in its column, its text 2 pixels inside it.
std::array<int, 2> MonthCalendar::weekday_at(std::size_t i) const {
    const int width = column_x_[i + 1] - column_x_[i], label = weekday_text_width_[i] + 4;
    return {column_x_[i] + (width - label) / 2 + 2, (weekday_height_ - line_) / 2};
}

// Inside the 1 pixel highlight ring a button keeps around its face.
std::array<int, 4> MonthCalendar::face_box(int cell) const {
    const auto [left, top, right, bottom] = cell_box(cell);
    return {left + 1, top + 1, right - 1, bottom - 1};
}

// A day's text is centred on its cell as a button centres it (a pixel further in an odd
// width or height), a pixel lower and to the right on the sunken one.
std::array<int, 2> MonthCalendar::text_at(int cell) const {
    const int day = day_of(cell);
    if (!day) return {0, 0};
    const auto [left, top, right, bottom] = cell_box(cell);
    const int shift = cell == selected_cell() ? 1 : 0;
    const int across = right - left, down = bottom - top;
    return {left + (across - day_text_width_[static_cast<std::size_t>(day)]) / 2 + across % 2 + shift,
            top + (down - line_) / 2 + down % 2 + shift};
}

// The selected day's edge on its face: top and left dark, bottom and right light.
std::array<std::array<int, 4>, 4> MonthCalendar::edge_lines() const {
    const int chosen = selected_cell();
    if (chosen < 0) return {};
    const auto [left, top, right, bottom] = face_box(chosen);
    return {{{left, top, right, top},
             {left, top, left, bottom},
             {left + 1, bottom - 1, right, bottom - 1},
             {right - 1, top + 1, right - 1, bottom}}};
}

std::array<int, 4> MonthCalendar::cell_box(int cell) const {
    const auto column = static_cast<std::size_t>(cell % 7);
    const int top = weekday_height_ + (cell / 7) * day_height_;
    return {column_x_[column], top, column_x_[column + 1], top + day_height_};
}

int MonthCalendar::cell_at(int x, int y) const {
    if (y < weekday_height_ || y >= weekday_height_ + 6 * day_height_) return -1;
    for (int column = 0; column < 7; ++column)
        if (x >= column_x_[static_cast<std::size_t>(column)] && x < column_x_[static_cast<std::size_t>(column) + 1])
            return (y - weekday_height_) / day_height_ * 7 + column;
    return -1;
}

int MonthCalendar::first_cell() const { return weekday(year_, month_, 1); }

int MonthCalendar::day_of(int cell) const {
    const int day = cell - first_cell() + 1;
    return day >= 1 && day <= days_in_month(year_, month_) ? day : 0;
}

int MonthCalendar::selected_cell() const {
    return selected_.year == year_ && selected_.month == month_ ? first_cell() + selected_.day - 1 : -1;
}

void MonthCalendar::fill_days() {
    show_days();
    place_texts();
}

void MonthCalendar::show_days() {
    auto& s = *session_;
    s.call(title_label(), "configure", "-text", title());
    const std::string& c = days_canvas();
    for (int cell = 0; cell < kCells; ++cell) {
        const int day = day_of(cell);
        s.call(c, "itemconfigure", text_items_[static_cast<std::size_t>(cell)], "-text",
               day ? std::to_string(day) : std::string());
    }
}

// The days' texts where text_at puts them; the selected day's face and edge, and the face
// under the pointer, where their days are.
void MonthCalendar::place_texts() {
    auto& s = *session_;
    const std::string& c = days_canvas();
    for (int cell = 0; cell < kCells; ++cell) {
        if (!day_of(cell)) continue;
        const auto [x, y] = text_at(cell);
        s.call(c, "coords", text_items_[static_cast<std::size_t>(cell)], x, y);
    }
    const int chosen = selected_cell();
    const auto show = [&](const std::string& item, int cell) {
        if (cell >= 0) {
            const auto [left, top, right, bottom] = face_box(cell);
            s.call(c, "coords", item, left, top, right, bottom);
        }
        s.call(c, "itemconfigure", item, "-state", cell >= 0 ? "normal" : "hidden");
    };
    show(selected_face_, chosen);
    const auto edges = edge_lines();
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (chosen >= 0) {
            const auto& [x1, y1, x2, y2] = edges[i];
            s.call(c, "coords", edge_items_[i], x1, y1, x2, y2);
        }
        s.call(c, "itemconfigure", edge_items_[i], "-state", chosen >= 0 ? "normal" : "hidden");
    }
    if (hover_cell_ >= 0 && !day_of(hover_cell_)) hover_cell_ = -1;
    show(hover_face_, hover_cell_);
}

void MonthCalendar::hover(int cell) {
    const int over = cell >= 0 && day_of(cell) ? cell : -1;
    if (over == hover_cell_) return;
    hover_cell_ = over;
    auto& s = *session_;
    if (over >= 0) {
        const auto [left, top, right, bottom] = face_box(over);
        s.call(days_canvas(), "coords", hover_face_, left, top, right, bottom);
    }
    s.call(days_canvas(), "itemconfigure", hover_face_, "-state", over >= 0 ? "normal" : "hidden");
}

void MonthCalendar::clicked(int cell) {
    if (selectmode_.get<std::string>() != "day") return;
    const int day = day_of(cell);
    if (!day) return;
    const Date was = selected_;
    selected_ = {year_, month_, day};
    try {
        fill_days();
    } catch (...) {
        selected_ = was;
        throw;
    }
}

// Each day cell and weekday heading answers, under the name its window had, the few
// commands a script or a test asks a button or label: cget of its text, state, relief,
// font and colours, and invoke for a day.
void MonthCalendar::add_cell_commands() const {
    auto* self = const_cast<MonthCalendar*>(this);  // the commands click and read the calendar
    on_cell_ = tk::Command(session_, [self](tk::Args args) { return self->cell_command(args); });
    for (int cell = 0; cell < kCells; ++cell) {
        session_->call("interp", "alias", "", cell_path(path_, cell), "", on_cell_.name(), "day", cell);
        cell_commands_.push_back(cell_path(path_, cell));
    }
    for (int i = 0; i < 7; ++i) {
        const std::string name = path_ + ".wd" + std::to_string(i);
        session_->call("interp", "alias", "", name, "", on_cell_.name(), "weekday", i);
        cell_commands_.push_back(name);
    }
}

void MonthCalendar::remove_cell_commands() {
    if (session_->closed()) return;
    remove_aliases(*session_, cell_commands_);
    cell_commands_.clear();
}

tk::Obj MonthCalendar::cell_command(tk::Args args) {
    Tcl_Interp* interp = session_->interp();
    const auto word = [&](std::size_t i) { return i < args.size() ? tk::Obj(args[i]).str() : std::string(); };
    const bool is_day = word(0) == "day";
    const int index = static_cast<int>(tk::Obj(args[1]).to_int(interp));
    const std::string command = word(2);
    if (is_day && command == "invoke" && args.size() == 3) {
        if (day_of(index)) clicked(index);
        return tk::Obj();
    }
    if (command != "cget" || args.size() != 4)
        throw ValueError("a calendar cell answers \"cget option\"" + std::string(is_day ? " and \"invoke\"" : ""));
    const std::string option = word(3);
    const auto i = static_cast<std::size_t>(index);
    if (option == "-font") return font_ ? tk::Obj(*font_) : tk::Obj(kDefaultFont);
    if (option == "-foreground" || option == "-fg")
        return foreground_ ? tk::Obj(*foreground_) : tk::Obj(kDefaultForeground);
    if (option == "-text")
        return is_day ? (day_of(index) ? tk::Obj(day_of(index)) : tk::Obj("")) : tk::Obj(kWeekdays.at(i));
    if (is_day && option == "-state") return tk::Obj(day_of(index) ? "normal" : "disabled");
    if (is_day && option == "-relief") return tk::Obj(index == selected_cell() ? "sunken" : "flat");
    if (option == "-background" || option == "-bg")
        return tk::Obj(is_day && index == selected_cell() ? kSelectedBackground : normal_.c_str());
    throw ValueError("unknown option \"" + option + "\"");
}

void MonthCalendar::set_date(const Value& date) {
    const Date day = parse_date(date);
    const Date was = selected_;
    selected_ = day;
    try {
        show_month(day.year, day.month);
    } catch (...) {
        selected_ = was;  // a redraw that failed (window or session gone) keeps the old day
        throw;
    }
}

void MonthCalendar::set_font(const Value& font) {
    tk::Obj font_obj(font);
    auto held = hold_font(font_obj);
    font_ = font;
    held_font_ = std::move(held);
    apply_look();
}

// Tk keeps a font loaded only while something holds it: held for the calendar's life, it
// is loaded once, not again by the check, the header and the canvas in turn. A font Tk
// cannot resolve is its refusal.
std::shared_ptr<void> MonthCalendar::hold_font(const tk::Obj& font) const {
    Tk_Font held = session_->with_interp([&](Tcl_Interp* interp) {
        Tk_Font f = Tk_AllocFontFromObj(interp, Tk_MainWindow(interp), font.get());
        if (!f) throw ToolkitError(Tcl_GetStringResult(interp));
        return f;
    });
    return std::shared_ptr<void>(held, [session = session_](void* f) {
        session->post([f] { Tk_FreeFont(static_cast<Tk_Font>(f)); });
    });
}

void MonthCalendar::set_selectmode(const Value& mode) {
    check_selectmode(mode);
    selectmode_ = mode;
}

void MonthCalendar::set_foreground(const Value& colour) {
    tk::checked_colour(*session_, colour);
    foreground_ = colour;
    apply_look();
}

void MonthCalendar::show_month(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return;  // the calendar's ends
    const int was_year = year_, was_month = month_;
    year_ = year;
    month_ = month;
    try {
        fill_days();
    } catch (...) {
        year_ = was_year;
        month_ = was_month;
        throw;
    }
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
    // Most calendars are never asked: their cells' commands are made on the first call.
    if (cell_commands_.empty()) add_cell_commands();
    return cell_path(path_, first_cell() + day - 1);
}

}  // namespace tavlo::calendar
