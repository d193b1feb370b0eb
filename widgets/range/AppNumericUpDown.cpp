#include "tavlo/AppNumericUpDown.h"

#include "tavlo/errors.h"
#include "tavlo/holder_frame.h"
#include "tavlo/tk/geometry.h"
#include "tavlo/widget_record.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace tavlo {

namespace {

// Every occurrence of `word` taken out, case counting.
std::string without(std::string text, const std::string& word) {
    // The search resumes where the word was cut out, so a word formed by joining the text on both
    // sides is kept: taking "top" out of "totopp" leaves "top".
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.erase(at, word.size());
    return text;
}

bool tcl_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A whole number in the forms Tcl reads one (blanks around, a sign, 0x, 0o or 0b before
// hex, octal or binary digits), but plain digits are decimal: Tcl would read "010" as 8
// and "018" as no number, and the spin box shows decimal digits. Beyond 64 bits is too
// large, where Tcl would wrap ("18446744073709551615" as -1). None for any other text.
std::optional<long long> whole_number(std::string_view text) {
    while (!text.empty() && tcl_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && tcl_blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 1 && text[0] == '0') {
        switch (text[1]) {
        case 'x': case 'X': base = 16; break;
        case 'o': case 'O': base = 8; break;
        case 'b': case 'B': base = 2; break;
        default: break;
        }
        if (base != 10) text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || end != text.data() + text.size()) return std::nullopt;
    constexpr std::uint64_t most = std::uint64_t{1} << 63;  // the magnitude of the least long long
    if (ec == std::errc::result_out_of_range || magnitude > most - (negative ? 0 : 1))
        throw ToolkitError("integer value too large to represent");
    if (!negative) return static_cast<long long>(magnitude);
    return magnitude == most ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude);
}

}  // namespace

AppNumericUpDown::AppNumericUpDown(const tk::Window& win, const Value& id, const Value& back_color,
                                   const Value& fore_color, const Value& pos_x, const Value& pos_y,
                                   const Value& width, const Value& height, const Value& rowCol)
    : tk::OwnedWindow(win.session_ptr(), holder::new_inner_path(win, "spin")),
      spin_frame(session_, holder::frame_of(path_)),
      value(session_, 0) {
    value::check_depths(id, back_color, fore_color, pos_x, pos_y, width, height, rowCol);
    // The holder has to exist before the spin box, because Tk refuses to create a window whose
    // parent is missing.
    holder::create_frame(*session_, spin_frame.path(), "-height", tk::checked_size(*session_, height, "height"), "-width",
                         tk::checked_size(*session_, width, "width"));
    tk::place(*session_, spin_frame.path(), {{"x", pos_x}, {"y", pos_y}, {"height", height}, {"width", width}});
    session_->call("spinbox", path_);
    this->id = id;
    // The variable already holds 0 from the initialiser list, so the box shows 0 as soon as it is
    // linked.
    session_->call(path_, "configure", "-bg", back_color, "-fg", fore_color, "-textvariable", value.name());
    this->width = width;
    this->height = height;
    this->pos_x = pos_x;
    this->pos_y = pos_y;
    this->rowCol = rowCol;

    properties = widget_record(id, width, height, back_color, pos_x, pos_y);
    properties["foreColor"] = fore_color;

    // Without a cell the spin box fills its holder: at (pos_x, pos_y) inside it, it would
    // stand mostly outside the holder and not show.
    if (rowCol.is_null())
        session_->call("place", path_, "-x", 0, "-y", 0, "-relwidth", 1, "-relheight", 1);
    else
        session_->call("grid", path_, "-column", value::at_index(rowCol, 0), "-row", value::at_index(rowCol, 1));

    Setup s;
    s.fixed = {
        {"value", [this](const Value& v) { this->value.set(v); }, Fixed::passed_on},
        {"zIndex",
         [this](const Value& v) {
             // Stored before restacking because set_zindex reads the number back through
             // own_zindex, which would throw on the first set otherwise.
             zIndex = v;
             set_zindex();
         }},
    };
    s.answers = {{"value", [this] { return whole_value(); }}, {"zIndex", [this] { return own_zindex(); }}};
    s.slots = {{"value", Slot::construction, {}, [this](const Value& v) { this->value.set(v); }}};
    s.slots_answer_reads = true;
    configure(std::move(s));

    // Until "zIndex" is set the holder frame counts as a sibling without a number.
    zorder_ = zorder::Registration(*session_, spin_frame.path(), [this] { return zIndex; });
    own(spin_frame);
}

void AppNumericUpDown::display_spinner(const Value& min, const Value& max, const Value& increment,
                                       const Value& text_align, const Value& /*up_down_align*/,
                                       const Value& value, const Value& /*separator*/) {
    value::check_depths(min, max, increment, text_align, value);
    if (!text_align.is_string())
        throw MissingAttributeError("the text alignment must be text, not " + value::kind_name(text_align) + " " +
                                    value::repr(text_align));
    const std::string justify =
        without(without(without(text_align.get<std::string>(), "top"), "bottom"), "middle");
    // One configure: Tk takes all of these or, refusing one, none.
    session_->call(path_, "configure", "-from", min, "-to", max, "-justify", justify, "-textvariable",
                   this->value.name(), "-increment", increment);
    // Absent leaves the number shown; set, it would empty the box and fail every read.
    if (!value.is_null()) this->value.set(value);
    // Reached only once Tk has taken the options and the variable is written, so a failure above
    // leaves the old record. "textAlign" keeps the stripped word ("bottomcenter" is recorded as
    // "center"), and "value" is recorded as null when none was given.
    properties["minimum"] = min;
    properties["maximum"] = max;
    properties["increment"] = increment;
    properties["textAlign"] = justify;
    properties["value"] = value;
}

void AppNumericUpDown::set_zindex() { zorder::restack(*session_, spin_frame.path(), own_zindex()); }

const Value& AppNumericUpDown::own_zindex() const {
    // This tests whether a number was ever assigned, not what it is: a null that was set passes.
    if (!zIndex) throw MissingAttributeError("the spinner has no zIndex until \"zIndex\" is set");
    return *zIndex;
}

Value AppNumericUpDown::whole_value() const {
    const tk::Obj shown = value.get();
    if (const auto n = whole_number(shown.str())) return *n;
    // A fraction ("12.7", "1e3") as Tcl reads it, cut toward zero.
    double d;
    if (Tcl_GetDoubleFromObj(nullptr, shown.get(), &d) == TCL_OK && std::fabs(d) < 9.2e18)
        return static_cast<long long>(std::trunc(d));
    // No number: Tcl's own message ("expected integer but got ...").
    return shown.to_int(session_->interp());
}

}  // namespace tavlo
