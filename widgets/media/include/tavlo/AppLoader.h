// A busy indicator: a canvas redrawn every `delay` ms (100 by default) in one of four
// styles, the angle turning 5 degrees a frame, 72 frames a turn.
//
//     tavlo::AppLoader busy(screen, "busy", "", "loader", 20, 20, 100, 100, "Ring", 1);
//     busy.loader->stop();   // clears the canvas; start() resumes at the same angle
//
// The styles live in tavlo::app_loader: "Ring" (a half ring), "DualRing" (two opposite
// quarter rings), "Facebook" (three still bars) and "Circle" (a ring with a one-degree
// gap). The arcs are drawn in the box (10, 10) to (90, 90) whatever the canvas size.
// Each frame arms the next one once it is drawn, so a slow frame delays the next one and
// frames never queue; destroying the canvas or the loader cancels the pending frame.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/properties/nested.h"
#include "tavlo/tk/geometry.h"
#include "tavlo/tk/session.h"
#include "tavlo/value.h"
#include "tavlo/value_holder.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo {

namespace app_loader {

// The frame cycle of every style; path() is the canvas.
class BaseLoader : public tk::OwnedWindow {
public:
    // The canvas is created in `frame` with `options` ("width", "height", ...); nothing is
    // drawn, armed or placed. A delay below 1 ms is a ValueError before the canvas exists;
    // update_spinner and start refuse one set in the field later, before anything changes.
    explicit BaseLoader(const tk::Window& frame, int delay = 100, const tk::Options& options = {});
    BaseLoader(const BaseLoader&) = delete;
    BaseLoader& operator=(const BaseLoader&) = delete;
    ~BaseLoader() override;

    // One frame at `angle`. The base loader has no drawing: NotImplementedError.
    virtual void draw_loader();
    // Clears the canvas, draws, advances the angle by 5 (modulo 360) and arms the next
    // frame in place of any pending one.
    void update_spinner();
    // Draws the first frame unless one is pending, then places the canvas from the fields
    // below (by grid cell when rowCol is set). Placement by position needs all four of
    // pos_x, pos_y, width and height: a missing one is a ValueError before any drawing.
    // Gridded, the canvas's own size must be one X can carry (tk::checked_size).
    void start();
    // Cancels the pending frame and clears the canvas; the angle stays.
    void stop();
    // The canvas's own placement, with exactly these options.
    void place(const tk::Options& options);

    int delay;
    int angle = 0;
    std::optional<std::string> after_id;  // the pending frame's timer
    Value pos_x, pos_y, width, height, rowCol;

protected:
    // The frames stop calling this object; one running on another thread is waited for.
    // A frame calls draw_loader(), so a style's own destructor calls this first: the loader
    // may be let go of on another thread while a frame runs on the Tk thread.
    void stop_callbacks();

private:
    tk::Command next_frame_;
    tk::Binding on_destroy_;
};

class RingLoader : public BaseLoader {
public:
    using BaseLoader::BaseLoader;
    ~RingLoader() override;
    void draw_loader() override;
};

class DualRingLoader : public BaseLoader {
public:
    using BaseLoader::BaseLoader;
    ~DualRingLoader() override;
    void draw_loader() override;
};

class FacebookLoader : public BaseLoader {
public:
    using BaseLoader::BaseLoader;
    ~FacebookLoader() override;
    void draw_loader() override;
};

class CircleLoader : public BaseLoader {
public:
    using BaseLoader::BaseLoader;
    ~CircleLoader() override;
    void draw_loader() override;
};

// A new loader of the style named exactly "Ring", "DualRing", "Facebook" or "Circle",
// sized width x height, neither started nor placed; rowCol is kept for start(). Any other
// value is a ValueError "Unknown loader type: <its text>" and nothing is created.
std::unique_ptr<BaseLoader> create_loader(const tk::Window& frame, const Value& loader_type, const Value& width,
                                          const Value& height, const Value& rowCol, int delay = 100);

}  // namespace app_loader

// The widget: a loader of the named style, started and placed (or gridded) at
// construction on the container's background, restacked by the widget's `zIndex`.
//
// Properties are nested paths. "loaderStyle", "gifImage", "type", "posX", "posY", "width"
// and "height" are kept from their first set on and read back, but change nothing drawn;
// "zIndex" is the widget's number, used at the next restack; "value" goes to `value`
// only. Any other name is recorded and then refused.
class AppLoader : public NestedPropertyMap {
public:
    // `id`, `image_path` and `type` are not kept; `rowCol` (column, row) grids the canvas.
    // An unknown `loader_type` is the factory's ValueError and nothing is made.
    AppLoader(const tk::Window& frame, const Value& id, const Value& image_path, const Value& type,
              const Value& pos_x, const Value& pos_y, const Value& width, const Value& height,
              const Value& loader_type, const Value& zIndex, const Value& rowCol = nullptr);
    AppLoader(const AppLoader&) = delete;
    AppLoader& operator=(const AppLoader&) = delete;

    // Places the canvas with exactly these options, then restacks it.
    void place(const tk::Options& options);
    // Restacks the canvas among the container's children. The canvas itself keeps no
    // number, so other widgets' restacking moves it in their first pass only.
    void set_zindex();

    std::unique_ptr<app_loader::BaseLoader> loader;
    tk::Window frame;  // the container
    Value zIndex;
    ValueHolder value;
};

}  // namespace tavlo
