// A one-line text box: an outer frame (the widget) holding an inner frame of fixed size, in
// which display_textbox puts the Tk entry, with an optional masking character and a
// read-only state. The application reads the current text back live.
//
//     tavlo::AppTextBox name(screen, "name", "rgba(255, 255, 255, 1)", "rgba(0, 0, 0, 1)", 0,
//                            "rgba(0, 0, 0, 1)", 0, 0, 0, 0, false, "Arial", false, 200, 30,
//                            "text", nullptr, 16, 16, false, "", 1);
//     name.display_textbox("Ada", tavlo::Value::array({0, 0}), "Helvetica", 18,
//                          "#202020", false, false);   // a 12-point font: 18 - 6
//     name.get_property("text");                       // what the entry holds now
//
// Properties form a one-level map: "width", "height", "backColor", "posX", "posY", "text",
// "foreColor" and "record/entry" paths into "textFont" (every entry but "textAlign" rebuilds
// the entry's font from the record). Values given later reach Tk unconverted;
// "passwordChar", "readOnly" and "textFont/textAlign" are recorded only. Before the first
// display_textbox there is no entry: what acts on it fails (a MissingAttributeError) after
// the value was recorded. The box keeps a zIndex for its siblings' set_zindex.
//
// Fields keep the constructor's values under their parameter names; `border_size`,
// `back_color` and `fore_color` are not kept.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/properties/one_level.h"
#include "tavlo/tk/session.h"
#include "tavlo/tk/variable.h"
#include "tavlo/zorder.h"

#include <optional>

namespace tavlo {

class AppTextBox : public tk::OwnedWindow, public OneLevelPropertyMap {
public:
    // `back_color` and `fore_color` are colour texts converted by the shared utilities (the
    // second only checked); `password_char` masks every character when set; `rowCol`
    // (column, row) grids the box instead of placing it at display_textbox.
    AppTextBox(const tk::Window& frame, const Value& id, const Value& back_color, const Value& fore_color,
               const Value& border_size, const Value& border_color, const Value& bl, const Value& br,
               const Value& tl, const Value& tr, const Value& enabled, const Value& text_font,
               const Value& read_only, const Value& width, const Value& height, const Value& type,
               const Value& password_char, const Value& pos_x, const Value& pos_y, const Value& right_to_left,
               const Value& text, const Value& zIndex, const Value& rowCol = nullptr);

    // Places the box, then makes a new entry in the inner frame showing `text` in `color`
    // with a font of `font_family` at `font_size` - 6, and records "textFont", "text" and
    // "foreColor". A font size, font or colour Tk refuses, or a `coords` that is not a pair,
    // fails before the box is placed or anything is recorded. `anchor` is not used;
    // `text_align` is recorded only.
    void display_textbox(const Value& text, const Value& coords, const Value& font_family, const Value& font_size,
                         const Value& color, const Value& is_bold, const Value& is_italic,
                         const Value& anchor = "center", const Value& text_align = "MiddleCenter");
    // Replaces the entry's whole text, read-only or not.
    void set_text(const Value& text);
    // Flips `right_to_left`, then justifies the entry's text to the right or to the left.
    void toggle_text_direction();

    // "text" is what the entry holds now (typed or set); every other name is the recorded value.
    Value get_property(const std::string& property_name) const override;

    tk::Window text_frame;  // the inner frame, packed in the box with its size fixed
    Value id, border_color, bl, br, tl, tr, enabled, text_font, read_only, width, height, type, password_char,
        pos_x, pos_y, right_to_left, text, zIndex, rowCol;
    tk::Variable entry_value;            // the entry's text variable
    std::optional<tk::Window> text_entry;  // the newest entry; none before display_textbox

private:
    const std::string& entry_path() const;
    zorder::Registration zorder_;
};

}  // namespace tavlo
