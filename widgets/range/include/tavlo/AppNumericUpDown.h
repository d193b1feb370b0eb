// A whole-number spin box standing in a holder frame of its own, its number held in an
// integer variable that the user's typing and arrow clicks change.
//
//     tavlo::AppNumericUpDown count(screen, "count", "white", "#202020", 30, 40, 120, 30);
//     count.display_spinner(0, 10, 2, "middleright", "right", 4, ",");
//     count.set_property("value", 8);
//     long long now = count.get_property("value").get<long long>();
//
// The holder frame is what the container places, at (pos_x, pos_y) with the given size;
// the spin box fills it, or is gridded in it at rowCol (column, row) at its natural size.
// Colours are Tk colours, handed over unconverted. Properties are nested paths: "value"
// sets the variable and reads the number it shows, in decimal ("010" typed is 10),
// "zIndex" restacks the holder frame among its siblings; every other name is recorded and
// refused. path() is the spin box.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/properties/nested.h"
#include "tavlo/tk/session.h"
#include "tavlo/tk/variable.h"
#include "tavlo/zorder.h"

#include <optional>

namespace tavlo {

class AppNumericUpDown : public tk::OwnedWindow, public NestedPropertyMap {
public:
    AppNumericUpDown(const tk::Window& win, const Value& id, const Value& back_color, const Value& fore_color,
                     const Value& pos_x, const Value& pos_y, const Value& width, const Value& height,
                     const Value& rowCol = nullptr);

    // The range, the step and the justification: every "top", then every "bottom", then
    // every "middle" is taken out of `text_align` ("middleright" justifies to the right).
    // All options go to Tk in one call, so one it refuses ("TopLeft") changes none of
    // them and nothing is recorded. `value` is shown (absent keeps the number shown);
    // `up_down_align` and `separator` have no effect. A `text_align` that is not text is a
    // MissingAttributeError.
    void display_spinner(const Value& min, const Value& max, const Value& increment, const Value& text_align,
                         const Value& up_down_align, const Value& value, const Value& separator);
    // Restacks the holder frame among the container's children by `zIndex`
    // (MissingAttributeError while "zIndex" was never set).
    void set_zindex();

    tk::OwnedWindow spin_frame;  // the holder frame, the spinner's window among its container's children
    tk::Variable value;     // what the spin box shows
    Value id, width, height, pos_x, pos_y, rowCol;
    std::optional<Value> zIndex;  // none until "zIndex" is first set

private:
    // The variable as the whole number shown: digits are decimal whatever zeros lead them
    // ("010" is 10), 0x, 0o and 0b mark other bases, a fraction is cut toward zero; text
    // that is no number, or a number beyond 64 bits, is a ToolkitError.
    Value whole_value() const;
    const Value& own_zindex() const;

    zorder::Registration zorder_;
};

}  // namespace tavlo
