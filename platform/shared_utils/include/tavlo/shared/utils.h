// The shared utilities every widget module uses: colour conversion, alignment of canvas
// items, and the resource directory pictures are loaded from. One copy per process.
#pragma once

#include "tavlo/tk/session.h"
#include "tavlo/value.h"

#include <functional>
#include <string>

namespace tavlo::shared::utils {

// "rgba(r, g, b, a)" (blanks allowed) becomes "#rrggbb", channels rounded and clamped to
// 0..255; the alpha is read but not applied, since Tk colours have none. "#..." texts,
// colour names and other values come back unchanged, absent gives absent. A malformed
// "rgba(" text is a ValueError naming it.
Value rgba_to_rgb(const Value& colour);
Value rgba_to_hex(const Value& colour);

// Where an item goes inside a canvas for an alignment name ("TopLeft", "TopCenter",
// "TopRight", "Left", "Center", "MiddleCenter", "Right", "MiddleRight", "BottomLeft",
// "BottomCenter", "BottomRight"). For a text item, `width` and `height` are the widget's
// size and the text is measured by its bounding box; for a picture (item absent) they are
// the picture's size and the canvas's own size is the room. Returns the pair
// [[x, y], anchor]: the point is the upper-left corner of the aligned box, for Tk's moveto.
// A picture gets the anchor "center", which a picture item has from its display call, so
// moving it and then anchoring it leaves it exactly on the point; text gets the anchor
// matching the alignment, so a changed text grows away from its edge.
Value calculate_coords(const tk::Window& widget, const Value& item, const Value& align,
                       const Value& width, const Value& height);

// Replaces calculate_coords process-wide (for tests); an empty function restores it.
using CoordsFunction = std::function<Value(const tk::Window&, const Value&, const Value&,
                                           const Value&, const Value&)>;
void override_calculate_coords(CoordsFunction f);

// The resource directory, read afresh at every picture load. "resources" (relative to the
// working directory) until set.
std::string resources_dir();
void set_resources_dir(std::string dir);

// The path of a picture: the directory and the name joined by one "/" (none added when the
// directory ends with one); a name starting with "/" is used as it is, and an empty
// directory gives the name alone.
std::string join_path(const std::string& dir, const std::string& name);
std::string resource_path(const std::string& name);

}  // namespace tavlo::shared::utils
