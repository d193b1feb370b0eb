#include "tavlo/AppLoader.h"

#include "tavlo/errors.h"
#include "tavlo/zorder.h"

#include <array>
#include <cstdint>

namespace tavlo {

namespace app_loader {

namespace {

// Every arc style draws in this box, whatever the canvas size.
void arc(tk::Session& s, const std::string& canvas, std::int64_t start, int extent) {
    s.call(canvas, "create", "arc", 10, 10, 90, 90, "-start", start, "-extent", extent, "-style", "arc");
}

// `after 0` (or less) fires at once: a frame arming itself that way never lets `update` return.
void check_delay(int delay) {
    if (delay < 1) throw ValueError("a loader delay is at least 1 ms, not " + std::to_string(delay));
}

// The size the canvas asks its geometry manager for, as X must carry it.
void check_requested_size(tk::Session& s, const std::string& canvas) {
    for (const char* side : {"width", "height"})
        tk::checked_size(s, Value(s.call(canvas, "cget", std::string("-") + side).str()), side);
}

}  // namespace

BaseLoader::BaseLoader(const tk::Window& frame, int delay, const tk::Options& options)
    : tk::OwnedWindow(frame.session_ptr(), frame.session().child_path(frame.path())) {
    // Checked before the canvas is made, so a bad delay leaves no window behind.
    check_delay(delay);
    std::vector<tk::Obj> words{"canvas", path_};
    tk::append_options(words, options);
    session_->eval(words);
    this->delay = delay;
    angle = 0;
    after_id.reset();

    next_frame_ = tk::Command(session_, [this](tk::Args) {
        update_spinner();
        return tk::Obj();
    });
    // A frame must never run against a canvas that is gone.
    on_destroy_ = tk::Binding(session_, path_, "<Destroy>", [this](const tk::Event&) {
        if (after_id) session_->call("after", "cancel", *after_id);
        after_id.reset();
    });
    // Ownership is taken last, after the canvas and both callbacks exist.
    own();
}

BaseLoader::~BaseLoader() { stop_callbacks(); }

// On another thread, a frame in progress is waited for; after it, after_id names the last
// frame armed. Its timer is cancelled before the command goes (both on the Tk thread, in
// this order): a timer firing in between would call a deleted command.
void BaseLoader::stop_callbacks() {
    on_destroy_ = tk::Binding();
    next_frame_.disarm();
    if (after_id) session_->post([s = session_.get(), id = *after_id] { s->call("after", "cancel", id); });
    after_id.reset();
    next_frame_ = tk::Command();
}

// A subclass must override this; otherwise update_spinner throws here, before it arms a timer.
void BaseLoader::draw_loader() { throw NotImplementedError(""); }

void BaseLoader::update_spinner() {
    // The field may have changed since the constructor checked it.
    check_delay(delay);
    session_->call(path_, "delete", "all");
    draw_loader();
    // A step of 5 degrees, so a full turn takes 72 frames. The result stays within 0 to 359 for
    // any start: 355 becomes 0, and -10 gives -5, then 355. The 64-bit sum cannot overflow when
    // the angle is near the int limit.
    angle = static_cast<int>(((static_cast<std::int64_t>(angle) + 5) % 360 + 360) % 360);
    // Replacing the pending frame keeps one chain, whoever calls this.
    if (after_id) session_->call("after", "cancel", *after_id);
    // The id just cancelled may belong to the timer that led here; Tcl ignores an id that has
    // already fired.
    after_id = session_->call("after", delay, next_frame_.name()).str();
}

void BaseLoader::start() {
    // A null `rowCol` means placing, which needs all four fields. The checks come before the first
    // frame, so a start refused by them draws nothing and arms no timer.
    if (rowCol.is_null()) {
        const std::pair<const char*, const Value*> fields[] = {
            {"pos_x", &pos_x}, {"pos_y", &pos_y}, {"width", &width}, {"height", &height}};
        for (const auto& [name, v] : fields)
            if (v->is_null()) throw ValueError(std::string("loader ") + name + " is not set: it cannot be placed");
    } else {
        // Gridded, the canvas takes the size it was made with; placed, the fields' size.
        check_requested_size(*session_, path_);
    }
    check_delay(delay);
    // A start while the loader runs only places it again; the chain goes on undisturbed.
    if (!after_id) update_spinner();
    tk::place_or_grid(*session_, path_, pos_x, pos_y, width, height, rowCol);
}

void BaseLoader::stop() {
    if (after_id) {
        session_->call("after", "cancel", *after_id);
        // start() tests this, so it must be empty for the animation to run again. The angle is
        // kept, and the next start goes on from it.
        after_id.reset();
    }
    session_->call(path_, "delete", "all");
}

void BaseLoader::place(const tk::Options& options) { tk::place(*session_, path_, options); }

RingLoader::~RingLoader() { stop_callbacks(); }

void RingLoader::draw_loader() { arc(*session_, path_, angle, 180); }

DualRingLoader::~DualRingLoader() { stop_callbacks(); }

void DualRingLoader::draw_loader() {
    // Two quarter arcs opposite each other: at angle 30 they cover 30 to 120 and 210 to 300
    // degrees.
    arc(*session_, path_, angle, 90);
    arc(*session_, path_, static_cast<std::int64_t>(angle) + 180, 90);
}

CircleLoader::~CircleLoader() { stop_callbacks(); }

// One degree short of a full circle, so a narrow gap travels round with the angle.
void CircleLoader::draw_loader() { arc(*session_, path_, angle, 359); }

// Three bars centred on the canvas as Tk sizes it now; they do not move with the angle.
FacebookLoader::~FacebookLoader() { stop_callbacks(); }

// Three bars centred on the canvas as Tk sizes it now; they do not move with the angle.
void FacebookLoader::draw_loader() {
    constexpr int block_width = 10, space_between_blocks = 5;
    constexpr std::array<int, 3> block_height{30, 20, 30};
    Tcl_Interp* interp = session_->interp();
    const double w = static_cast<double>(session_->call("winfo", "width", path_).to_int(interp));
    // The three bars and two gaps take 40 pixels: on a canvas 200 wide the bars start at 80, 95
    // and 110.
    const double start_x = (w - (3 * block_width + 2 * space_between_blocks)) / 2.0;
    for (int i = 0; i < 3; ++i) {
        const double h = block_height[i % 3];
        const double canvas_h = static_cast<double>(session_->call("winfo", "height", path_).to_int(interp));
        const double left = start_x + i * (block_width + space_between_blocks);
        // Centres the bar on the middle line: in a height of 100 the outer bars run from 35 to 65,
        // the inner one from 40 to 60.
        const double top = canvas_h / 2.0 - h / 2.0;
        session_->call(path_, "create", "rectangle", left, top, left + block_width, top + h, "-fill", "black");
    }
}

std::unique_ptr<BaseLoader> create_loader(const tk::Window& frame, const Value& loader_type, const Value& width,
                                          const Value& height, const Value& rowCol, int delay) {
    value::check_depths(loader_type, width, height, rowCol);
    const tk::Options size{{"width", width}, {"height", height}};
    std::unique_ptr<BaseLoader> loader;
    if (loader_type == "Ring") loader = std::make_unique<RingLoader>(frame, delay, size);
    else if (loader_type == "DualRing") loader = std::make_unique<DualRingLoader>(frame, delay, size);
    else if (loader_type == "Facebook") loader = std::make_unique<FacebookLoader>(frame, delay, size);
    else if (loader_type == "Circle") loader = std::make_unique<CircleLoader>(frame, delay, size);
    else throw ValueError("Unknown loader type: " + value::text(loader_type));
    // Only `rowCol` is set here; where it is null the caller must fill in position and size before
    // start().
    loader->rowCol = rowCol;
    return loader;
}

}  // namespace app_loader

AppLoader::AppLoader(const tk::Window& frame, const Value& /*id*/, const Value& /*image_path*/,
                     const Value& /*type*/, const Value& pos_x, const Value& pos_y, const Value& width,
                     const Value& height, const Value& loader_type, const Value& zIndex, const Value& rowCol)
    : frame(frame) {
    value::check_depths(pos_x, pos_y, width, height, loader_type, zIndex, rowCol);
    loader = app_loader::create_loader(frame, loader_type, width, height, rowCol);
    // Not owned again until the last line, after the properties are configured.
    loader->disown();
    // start() below reads these fields, so they have to be set first.
    loader->pos_x = pos_x;
    loader->pos_y = pos_y;
    loader->width = width;
    loader->height = height;
    loader->start();
    tk::Session& s = frame.session();
    // The background is read from the frame once, here; a later change of the frame's colour is
    // not followed.
    s.call(loader->path(), "configure", "-bg", s.call(frame.path(), "cget", "-bg"), "-highlightthickness", 0);
    this->zIndex = zIndex;

    Setup setup;
    setup.fixed.emplace_back("value", [this](const Value& v) { value.set(v); });
    setup.slots.emplace_back("zIndex", Slot::construction, [this] { return &this->zIndex; });
    for (const char* name : {"loaderStyle", "gifImage", "type", "posX", "posY", "width", "height"}) {
        // No handler is given: the table stores these values and reads them back, but nothing in
        // it moves or resizes the running loader.
        setup.fixed.emplace_back(name, nullptr, Fixed::fills_slot | Fixed::passed_on);
        setup.slots.emplace_back(name, Slot::first_set);
        setup.answers.push_back(slot_answer(name));
    }
    // The handler only stores the number; set_zindex() or place() is what restacks the canvas by
    // it.
    setup.fixed.emplace_back("zIndex", [this](const Value& v) { this->zIndex = v; }, Fixed::passed_on);
    setup.answers.push_back({"zIndex", [this] { return this->zIndex; }});
    configure(std::move(setup));
    loader->own();
}

void AppLoader::place(const tk::Options& options) {
    loader->place(options);
    set_zindex();
}

void AppLoader::set_zindex() { zorder::restack(loader->session(), loader->path(), zIndex); }

}  // namespace tavlo
