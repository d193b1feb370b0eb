// Placement helpers shared by every widget: the grid-cell rule, fonts as descriptions.
#pragma once

#include "tavlo/properties/rules.h"
#include "tavlo/tk/session.h"
#include "tavlo/value.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlo::tk {

// The largest window or photo side the library hands to Tk. X carries sizes in 16 bits,
// signed where they meet coordinates (32767), and Tk adds its borders, highlight ring and a
// canvas's redraw margin around the size asked for: a 32767-wide button already fails.
inline constexpr int max_window_size = 32000;

// `size` unchanged, once it is known to be a window size X can carry: a number that Tk
// rounds to 1 .. max_window_size pixels, or a text distance ("5c") that Tk reads as such.
// Anything else reaching X would end the process; it is a ValueError naming `what`.
// Every size a widget gives Tk passes through here (place, place_or_grid and the frame
// options do it themselves). A value that is neither number nor text is left to Tk.
const Value& checked_size(Session& s, const Value& size, std::string_view what);
// As checked_size, for sizes the library computed.
int checked_size(int size, std::string_view what);

// `colour` unchanged, once Tk can read it as a colour (`winfo rgb`); otherwise Tk's refusal
// as a ToolkitError. For colours Tk would only read later, at a redraw (ttk styles), or
// that must be settled before anything changes.
const Value& checked_colour(Session& s, const Value& colour);

// Tk options by name without "-" ("x", "relwidth", "width", ...), in the order given.
using Options = std::vector<std::pair<std::string, Value>>;

// The words "-name value ..." appended to a command.
void append_options(std::vector<Obj>& words, const Options& options);

// Places the window with exactly these options; Tk refuses what it does not know.
// "width" and "height" are checked sizes.
void place(Session& s, const std::string& path, const Options& options);

// Without a grid cell the window is placed at (x, y) with the given size; with one, it is
// gridded at column rowCol[0], row rowCol[1] and nothing else. A cell with fewer than two
// elements is a MissingIndexError.
void place_or_grid(Session& s, const std::string& path, const Value& x, const Value& y,
                   const Value& width, const Value& height, const Value& rowCol);

// A widget that takes over the frame it is given (it places that frame itself and packs its
// canvas into it) cannot take the Screen, which no geometry manager moves: a ToolkitError
// saying what to pass ("an AppTrackBar needs a frame of its own, not the Screen") in place
// of Tk's word on the placer and top-level windows. `widget` is the class name.
void require_own_frame(const std::string& frame, std::string_view widget);

// The frame options the containers act on by attribute name: "width", "height" and
// "back_color" (as -bg, unconverted). False for any other name, which changes nothing.
bool configure_frame_option(Session& s, const std::string& path, const std::string& name, const Value& value);
// The same names as rules for a container's table: each configures its frame option, then
// runs `then` (when given) with the value and the name.
std::vector<PropertyRules::Rule> frame_option_rules(Session& s, const std::string& path,
                                                    PropertyRules::Handler then = {});

// A Tk font description {family size weight slant}: no named font is created, so nothing
// leaks and two widgets never share a font by accident. Tk refuses a fractional size.
Obj font_description(const Value& family, const Value& size, bool bold, bool italic);
// The size the display steps of text widgets use: six below the size asked for, whole
// numbers staying whole. Anything but a number is a TypeError; a number whose result
// would not fit the int Tk takes (NaN and infinities included) is a ValueError. A
// fraction is left for Tk to refuse.
Value display_font_size(const Value& size);

// The size option of a window or canvas in whole pixels, as Tk reads the distance.
int pixels(Session& s, const std::string& path, const Obj& distance);

// Geometry options as a caller hands them on, names without the leading "-": {"x", 10}.
using GeometryOptions = Options;
// `manager` ("place", "pack" or "grid") of the window with exactly these options.
void manage(Session& s, const char* manager, const std::string& path, const GeometryOptions& options);

}  // namespace tavlo::tk
