#include "tavlo/AppTrackBar.h"

#include "tavlo/errors.h"
#include "tavlo/shared/utils.h"
#include "tavlo/tk/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavlo {

namespace utils = shared::utils;

namespace {

void require_finite(double x, const char* what) {
    // NaN passes every clamp and draws the thumb nowhere.
    if (!std::isfinite(x))
        throw ValueError(std::string("a track bar ") + what + " must be finite, not " + std::to_string(x));
}

void require_number(const Value& v) {
    // The kind is tested first, so text is reported as a TypeError and only numbers reach the
    // conversion to double.
    if (!value::is_number(v))
        throw TypeError("a track bar value must be a number, not " + value::kind_name(v) + " " + value::repr(v));
    require_finite(value::as_double(v), "value");
}

// Bounds and step that are numbers must be finite; other kinds are left as they were.
void require_finite_if_number(const Value& v, const char* what) {
    if (value::is_number(v)) require_finite(value::as_double(v), what);
}

// (v - lo) / (hi - lo), or 0 when hi is lo: an empty range or a track without length puts
// the thumb at the left end instead of failing. Where a difference overflows (a value far
// beyond the range, a range as wide as a double holds) it is taken on halves, which are
// exact: the share is the plain one wherever that works, and never NaN.
double share(double v, double lo, double hi) {
    if (hi == lo) return 0;
    if (std::isfinite(v - lo) && std::isfinite(hi - lo)) return (v - lo) / (hi - lo);
    return (v / 2 - lo / 2) / (hi / 2 - lo / 2);
}

// lo + t * (hi - lo) for t in [0, 1], on halves where the range overflows.
double between(double lo, double hi, double t) {
    if (std::isfinite(hi - lo)) return lo + t * (hi - lo);
    return 2 * (lo / 2 + t * (hi / 2 - lo / 2));
}

}  // namespace

AppTrackBar::AppTrackBar(const tk::Window& frame, const Value& id, const Value& back_color, const Value& fore_color,
                         const Value& /*text_font*/, const Value& width, const Value& height, const Value& type,
                         const Value& pos_x, const Value& pos_y, const Value& minimum, const Value& maximum,
                         const Value& step, const Value& zIndex, const Value& rowCol)
    : tk::OwnedWindow(frame.session_ptr(), frame.session().child_path(frame.path())), frame_(frame.path()) {
    // The bar places and sizes this frame as its own, so two bars sharing one would each override
    // the other's placement.
    tk::require_own_frame(frame_, "AppTrackBar");
    value::check_depths(id, back_color, fore_color, width, height, type, pos_x, pos_y, minimum, maximum, step, zIndex,
                        rowCol);
    require_finite_if_number(minimum, "minimum");
    require_finite_if_number(maximum, "maximum");
    require_finite_if_number(step, "step");
    const Value background = utils::rgba_to_rgb(back_color);
    const Value pointer_color = utils::rgba_to_rgb(fore_color);

    // Sized like the bar: Tk's default canvas size would clip or centre a wider bar.
    session_->call("canvas", path_, "-bg", background, "-highlightthickness", 0, "-borderwidth", 0, "-relief",
                   "flat", "-width", tk::checked_size(*session_, width, "width"), "-height",
                   tk::checked_size(*session_, height, "height"));

    this->id = id;
    this->width = width;
    this->height = height;
    this->minimum = minimum;
    this->maximum = maximum;
    this->step = step;
    // The thumb starts at the left end: drawing reads `value`, and the minimum maps to an x of one
    // thumb radius.
    value = minimum;
    this->rowCol = rowCol;
    this->pos_x = pos_x;
    this->pos_y = pos_y;
    this->zIndex = zIndex;
    this->type = type;

    // The track is drawn in the background colour.
    draw_track_and_thumb(background, pointer_color);

    tk::place_or_grid(*session_, frame_, pos_x, pos_y, width, height, rowCol);
    session_->call("pack", path_, "-fill", "both", "-expand", true);
    // The canvas was created in the same colour as the track line, so the line would not show on
    // it; taking over the frame's colour makes the track stand out.
    session_->call(path_, "configure", "-bg", session_->call(frame_, "cget", "-bg"), "-highlightthickness", 0);

    on_click_ = tk::Binding(session_, path_, "<Button-1>", [this](const tk::Event& e) { click(e); });
    on_drag_ = tk::Binding(session_, path_, "<B1-Motion>", [this](const tk::Event& e) { drag(e); });

    Setup s;
    // The position and size handlers pass the field itself, which tells place_frame which of the
    // four to replace. "type" and "zIndex" only write their fields, so a new number takes effect
    // at the next restack.
    s.fixed = {
        {"value", [this](const Value& v) { set(v); }, Fixed::passed_on},
        {"type", [this](const Value& v) { this->type = v; }, Fixed::passed_on},
        {"posX", [this](const Value& v) { place_frame(this->pos_x, v); }, Fixed::passed_on},
        {"posY", [this](const Value& v) { place_frame(this->pos_y, v); }, Fixed::passed_on},
        {"width", [this](const Value& v) { place_frame(this->width, v); }, Fixed::passed_on},
        {"height", [this](const Value& v) { place_frame(this->height, v); }, Fixed::passed_on},
        {"zIndex", [this](const Value& v) { this->zIndex = v; }, Fixed::passed_on},
    };
    s.answers = {
        {"value", [this] { return value; }},   {"type", [this] { return this->type; }},
        {"posX", [this] { return this->pos_x; }}, {"posY", [this] { return this->pos_y; }},
        {"width", [this] { return this->width; }}, {"height", [this] { return this->height; }},
        {"zIndex", [this] { return this->zIndex; }},
    };
    // The slots take their names from the handlers above, so the two lists cannot drift apart.
    // This has to run before `s` is moved away.
    for (const auto& f : s.fixed) s.slots.emplace_back(f.name);
    configure(std::move(s));

    zorder_ = zorder::Registration(*session_, path_, [this] { return std::optional<Value>(this->zIndex); });
    own();
}

double AppTrackBar::middle() const { return value::as_double(height) / 2; }

void AppTrackBar::draw_track_and_thumb(const Value& line_color, const Value& pointer_color) {
    value::check_depths(line_color, pointer_color);
    // The track stops one radius short of each edge, so the whole thumb fits at both ends. With a
    // width of 200, a height of 30 and a radius of 10, the line runs from x 10 to 190 at y 15. The
    // id of the new oval is kept in `thumb`, which move_thumb needs to address it.
    const double r = pointer_radius, m = middle(), x = calculate_thumb_x(value);
    session_->call(path_, "create", "line", r, m, value::as_double(width) - r, m, "-fill", line_color, "-width",
                   line_height);
    thumb = session_->call(path_, "create", "oval", x - r, m - r, x + r, m + r, "-fill", pointer_color,
                           "-outline", "")
                .str();
}

double AppTrackBar::calculate_thumb_x(const Value& v) const {
    const double lo = value::as_double(minimum), hi = value::as_double(maximum), r = pointer_radius;
    const double length = value::as_double(width) - 2 * r;
    return r + (length == 0 ? 0 : share(value::as_double(v), lo, hi) * length);
}

void AppTrackBar::click(const tk::Event& event) { move_thumb(event.x); }
void AppTrackBar::drag(const tk::Event& event) { move_thumb(event.x); }

void AppTrackBar::move_thumb(double x) {
    require_finite(x, "thumb position");
    const double r = pointer_radius, m = middle(), w = value::as_double(width);
    const double lo = value::as_double(minimum), hi = value::as_double(maximum);
    x = std::max(std::min(x, w - r), r);
    session_->call(path_, "coords", thumb, x - r, m - r, x + r, m + r);
    value = between(lo, hi, share(x, r, w - r));
}

void AppTrackBar::set(const Value& v) {
    require_number(v);
    value = v;
    // A finite value far enough beyond the range lies beyond what a double holds on the
    // canvas too; it is still beyond that end.
    constexpr double farthest = std::numeric_limits<double>::max();
    move_thumb(std::clamp(calculate_thumb_x(v), -farthest, farthest));
}

void AppTrackBar::update_progress(const Value& v) {
    // Checked before bounding, so that NaN or text is refused and not compared with the bounds.
    require_number(v);
    set(value::bounded(v, minimum, maximum));
}

// The sum passes through set, so `value` stops at the bounds: 95 plus a step of 10 becomes 100
// when the maximum is 100.
void AppTrackBar::step_progress() { set(value::add(value, step)); }

void AppTrackBar::set_zindex() { zorder::restack(*session_, path_, zIndex); }

void AppTrackBar::place_frame(Value& field, const Value& v) {
    // The field is recognised by its address, so `field` must refer to one of these four members;
    // a copy would match none of them and the new value would not reach Tk.
    auto pick = [&](const Value& f) -> const Value& { return &f == &field ? v : f; };
    tk::place(*session_, frame_, {{"x", pick(pos_x)}, {"y", pick(pos_y)}, {"width", pick(width)}, {"height", pick(height)}});
    field = v;
}

}  // namespace tavlo
