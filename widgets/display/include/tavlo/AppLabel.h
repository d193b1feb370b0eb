// A label: one text and one picture on a canvas, which stands packed in a holder frame of
// its own; the frame is what goes at the position (or in the grid cell) in the parent.
//
//     tavlo::AppLabel title(screen, "title", "rgba(255, 255, 255, 1)", 16, 16, 240, 40);
//     title.display_text("Hello", tavlo::Value::array({0, 0}), "Arial", 22,
//                        "rgba(0, 0, 0, 1)", true, false);   // drawn at size 22 - 6 = 16
//     title.set_property("textFont/textAlign", "Left");
//
// Properties form a one-level map: "width", "height", "backColor", "posX", "posY", "text",
// "foreColor", and "record/entry" paths into "image" and "textFont". Colours given later
// reach Tk unconverted. The label keeps no z-order number.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/canvas_items.h"
#include "tavlo/properties/one_level.h"
#include "tavlo/tk/photo.h"
#include "tavlo/tk/session.h"

#include <string>

namespace tavlo {

class AppLabel : public tk::OwnedWindow, public OneLevelPropertyMap {
public:
    // `rowCol` (column, row) grids the holder frame instead of placing it.
    AppLabel(const tk::Window& win, const Value& id, const Value& back_color, const Value& pos_x,
             const Value& pos_y, const Value& width, const Value& height, const Value& rowCol = nullptr);

    // Shows `text` in `color` with a font of `font_family` at `font_size` - 6, put on `coords`
    // with `anchor`, records it in "textFont", "text" and "foreColor" and then aligns it by
    // `text_align`. A font Tk refuses, a point that is not a pair or a colour that does not
    // convert fails before anything is recorded or drawn.
    void display_text(const Value& text, const Value& coords, const Value& font_family, const Value& font_size,
                      const Value& color, const Value& is_bold, const Value& is_italic,
                      const Value& anchor = "center", const Value& text_align = "MiddleCenter");
    // Loads `img_name` scaled to exactly width x height, shows it at `coords` with `anchor`,
    // records it as the "image" record and then aligns it by `image_align`.
    void display_image(const Value& img_name, const Value& width, const Value& height, const Value& coords,
                       const Value& anchor = "center", const Value& image_align = "MiddleRight");

    tk::OwnedWindow btn_frame;  // the holder frame; path() is the canvas inside it
    Value id, rowCol;
    std::string btn_img, btn_text;  // canvas item identifiers
    // The photo the picture item shows. Other widgets showing the same file at the same size
    // share it: copy it (`image create photo` and `copy`) before drawing into it.
    tk::Photo image_tk;

private:
    PictureItem picture_;
};

namespace app_label {

// "rgba(r, g, b, a)" as "#rrggbb" of r x a, g x a and b x a, each truncated toward zero and
// not clamped (256 gives three digits, a negative a minus sign); a text beginning with "#"
// comes back unchanged. A value that is no text is a MissingAttributeError, a part that is
// no number a ValueError, other than four parts a WrongNumberOfValuesError.
Value rgba_to_hex(const Value& rgba);

}  // namespace app_label

}  // namespace tavlo
