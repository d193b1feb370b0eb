// Widgets that stand in a holder frame of their own (the label, the picture box): the
// frame is what the container places or grids, and the widget's canvas is packed inside
// it, so the canvas shows at its configured size wherever the frame goes.
#pragma once

#include "tavlo/properties/one_level.h"
#include "tavlo/tk/session.h"

#include <string>
#include <vector>

namespace tavlo::holder {

// A fresh path for a canvas inside a fresh holder frame of `parent`; nothing is created.
std::string new_canvas_path(const tk::Window& parent);
// The holder frame of a canvas path made by new_canvas_path.
std::string frame_of(const std::string& canvas_path);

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

}  // namespace tavlo::holder
