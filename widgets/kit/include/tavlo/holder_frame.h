// Widget kit: holder frames, for widgets that stand in a frame of their own. The frame is
// what the container places or grids; the widget (a canvas for the label and the picture
// box, a spin box, a text box, a calendar) sits inside it. The canvas holder makes both and
// gives them their shared names; the general one makes only the frame.
#pragma once

#include "tavlo/properties/one_level.h"
#include "tavlo/tk/session.h"

#include <string>
#include <utility>
#include <vector>

namespace tavlo::holder {

// A fresh path for a holder frame of `parent`; nothing is created.
std::string new_frame_path(const tk::Window& parent);
// A fresh path for a widget called `name` inside a fresh holder frame of `parent`, so a
// widget class can name its own path before the frame exists; nothing is created.
std::string new_inner_path(const tk::Window& parent, const std::string& name);
inline std::string new_canvas_path(const tk::Window& parent) { return new_inner_path(parent, "canvas"); }
// The holder frame of a path made by new_inner_path or new_canvas_path.
std::string frame_of(const std::string& inner_path);

// The general holder frame: creates `frame` with the Tk options given (each option name,
// dash included, and each value its own word), and neither colours nor places it.
template <class... Options>
void create_frame(tk::Session& s, const std::string& frame, Options&&... options) {
    s.call("frame", frame, std::forward<Options>(options)...);
}

// Creates the frame and its canvas, colours the frame, places it at (x, y) with the size,
// then gives the canvas the colour, the size and a sunken relief. The canvas is not packed
// yet: the widget packs it once the frame's grid-cell rule has run.
void create(tk::Session& s, const std::string& frame, const std::string& canvas, const Value& colour,
            const Value& x, const Value& y, const Value& width, const Value& height);

// The plain names the frame and canvas share: "width", "height" and "backColor" configure
// the frame and then the canvas (a value Tk refuses leaves the canvas as it was); "posX" and
// "posY" place the frame at the value and the other coordinate recorded in `properties`,
// with no size, so the frame keeps the size it has.
std::vector<OneLevelPropertyMap::Rule> rules(tk::Session& s, const std::string& frame, const std::string& canvas,
                                             const Value& properties);

// "posX" and "posY" alone, for a holder whose other names act on more than the canvas: the
// frame is placed at the value and the other coordinate recorded in `properties`, with no
// size, so it keeps the size it has.
std::vector<OneLevelPropertyMap::Rule> position_rules(tk::Session& s, const std::string& frame,
                                                      const Value& properties);

}  // namespace tavlo::holder
