// One choice of a group: a labelled Tk radio button. The buttons of a group share one
// Tk variable, the group variable, which holds the id of the selected button.
//
//     tavlo::tk::Variable size(screen.session_ptr(), "");
//     tavlo::AppRadioButton small(screen, "S", "rgba(255, 255, 255, 1)", "rgba(0, 0, 0, 1)", "Helvetica 12",
//                                 80, 24, "radio", 20, 40, true, size, "Small", 1, "Left");
//     tavlo::AppRadioButton large(screen, "L", "rgba(255, 255, 255, 1)", "rgba(0, 0, 0, 1)", "Helvetica 12",
//                                 80, 24, "radio", 20, 70, false, size, "Large", 1, "Left");
//     small.display_radiobutton();
//     large.display_radiobutton();
//     std::string chosen = large.get_property("value").get<std::string>();   // "S"
//
// The application creates the group variable, on the button's Screen (a handle moved from
// or of another Screen is a ToolkitError before anything is made); each button keeps its
// own handle on it, so the variable lasts as long as any of them or the application's. Colours are rgba texts converted by the shared utilities' rgba_to_hex; alignment
// names map to Tk anchors by text_aligner's own, mirrored table. The button shows once
// display_radiobutton has placed it (or gridded it at rowCol, column then row).
// Properties are nested paths: "bg_color", "fg_color", "text", "text_font",
// "text_font_align" and "checked" act on the Tk button only and are never recorded;
// "value" reads the group variable (a whole number when this button's id is one, a text
// otherwise); every other name is recorded and refused.
// set_zindex() restacks the button among its container's children. path() is the button.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/properties/nested.h"
#include "tavlo/tk/session.h"
#include "tavlo/tk/variable.h"
#include "tavlo/zorder.h"

#include <string>

namespace tavlo {

class AppRadioButton : public tk::OwnedWindow, public NestedPropertyMap {
public:
    // `id` is the button's Tk value; a true `checked` selects the button. `type` is kept
    // only; `text`, `text_font` and `text_align` keep the construction values.
    AppRadioButton(const tk::Window& frame, const Value& id, const Value& back_color, const Value& fore_color,
                   const Value& text_font, const Value& width, const Value& height, const Value& type,
                   const Value& pos_x, const Value& pos_y, const Value& checked, const tk::Variable& check_state,
                   const Value& text, const Value& zIndex, const Value& text_align, const Value& rowCol = nullptr);

    // The Tk anchor for an alignment name: left and right mirrored ("TopLeft" is "ne",
    // "Left" is "e"), "center" for any name outside the table.
    std::string text_aligner(const Value& text_align) const;
    // The values given replace the position and size; then the button is placed from them,
    // or gridded at its cell at its natural size.
    void display_radiobutton(const Value& pos_x = nullptr, const Value& pos_y = nullptr,
                             const Value& width = nullptr, const Value& height = nullptr);
    void set_zindex();

    Value id, state;
    tk::Variable check_state;  // this button's handle on the group variable
    Value text, text_font, text_align, width, height, type, pos_x, pos_y, zIndex, rowCol;

private:
    zorder::Registration zorder_;
};

}  // namespace tavlo
