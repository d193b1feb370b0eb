// A themed progress bar in determinate mode, drawn in a style of its own named from the
// id ("ProgressBar" + id + ".TProgressbar"): the trough in the background colour, the bar
// in the foreground colour, as thick as the bar is high. Bars with equal ids share it.
//
//     tavlo::AppProgressBar copy(screen, 7, "rgba(220, 220, 220, 1)", "rgba(0, 160, 80, 1)", "Arial",
//                                0, 0, 100, 300, 16, "", 20, 80, 10, 1);
//     copy.step_progress();        // the field `value` becomes 10, and so does the bar
//     copy.update_progress(150);   // shows 100; `value` stays 10
//
// The bar is empty at 0 and full at `maximum`; `minimum` only bounds what update_progress
// shows. step_progress adds `step` to `value` without a bound, so the field can run past
// the bar. Properties are nested paths: "value" writes the field; "textFont", "type",
// "minimum", "maximum", "step" and "zIndex" fill slots of their own and change nothing
// shown; every other name is recorded and refused.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/properties/nested.h"
#include "tavlo/tk/session.h"
#include "tavlo/zorder.h"

#include <string>

namespace tavlo {

class AppProgressBar : public tk::OwnedWindow, public NestedPropertyMap {
public:
    // `type` is not kept; `text_font` is kept as a field only. A colour Tk cannot read is a
    // ToolkitError before the style or the bar exists.
    AppProgressBar(const tk::Window& frame, const Value& id, const Value& back_color, const Value& fore_color,
                   const Value& text_font, const Value& value, const Value& minimum, const Value& maximum,
                   const Value& width, const Value& height, const Value& type, const Value& pos_x,
                   const Value& pos_y, const Value& step, const Value& zIndex, const Value& rowCol = nullptr);

    // Shows the value held within [minimum, maximum] (the upper bound applied first); the
    // field `value` stays as it is.
    void update_progress(const Value& value);
    // Adds `step` to `value`, then shows the sum held within the bounds.
    void step_progress();
    void set_zindex();

    // The style this bar is drawn in.
    const std::string& style() const { return style_; }

    Value id, minimum, maximum, value, step, back_color, fore_color, text_font, rowCol, pos_x, pos_y, width,
        height, zIndex;

private:
    std::string style_;
    zorder::Registration zorder_;
};

}  // namespace tavlo
