// A button drawn on its own canvas: a shape with its corners cut by the mean of the four
// corner radii (or a plain rectangle when `enabled` is false) in the background colour,
// a background picture, a foreground picture and the text, stacked in that order.
//
//     tavlo::AppButton ok(screen, "ok", "rgba(0, 120, 215, 1)", "rgba(255, 255, 255, 1)", 0,
//                         "rgba(0, 0, 0, 1)", 8, 8, 8, 8, true, "", "", "", "Arial", "Center",
//                         false, 120, 40, "push", 20, 20, "OK", 1, false);
//     ok.display_image("ok.png", 24, 24, tavlo::Value::array({0, 0}), "center", "Left");
//     ok.set_property("textFont/size", 14);
//
// Pictures come from the shared utilities' resource directory. Properties form a one-level
// map: plain names ("width", "posX", "text", "foreColor", "backColor", "background",
// "bgImageName", ...) and "record/entry" paths into "image", "textFont" and "border".
// Colours given later reach Tk unconverted. set_zindex() restacks the button among its
// siblings; one with a greater zIndex ends just below it.
//
// Fields keep the constructor's values, under their parameter names but: `zIndex` (from
// z_index), `bgImagename` (from bg_image_name, lower-case n), `border_enabled` (from
// enabled), `image` (from image_path). The last display_bg_image width is `bg_img_width`:
// the name with two underscores in a row is reserved in C++.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/canvas_items.h"
#include "tavlo/properties/one_level.h"
#include "tavlo/tk/photo.h"
#include "tavlo/tk/session.h"
#include "tavlo/zorder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavlo {

class AppButton : public tk::OwnedWindow, public OneLevelPropertyMap {
public:
    // `border_size` has no effect (the border record starts at 0); `image_path`,
    // `image_align`, `image_enabled`, `read_only`, `type` and `bg_image_name` are kept as
    // fields only; `rowCol` (column, row) grids the button instead of placing it.
    AppButton(const tk::Window& frame, const Value& id, const Value& back_color, const Value& fore_color,
              const Value& border_size, const Value& border_color, const Value& bl, const Value& br,
              const Value& tl, const Value& tr, const Value& enabled, const Value& bg_image_name,
              const Value& image_path, const Value& image_align, const Value& text_font,
              const Value& text_font_align, const Value& read_only, const Value& width, const Value& height,
              const Value& type, const Value& pos_x, const Value& pos_y, const Value& text,
              const Value& z_index, const Value& image_enabled, const Value& rowCol = nullptr);

    using Options = std::vector<std::pair<std::string, Value>>;  // canvas item options, names without "-"
    // The cut-corner outline from (x1, y1) to (x2, y2), smoothed, inset by the button's
    // `radius` (the argument is not used). Giving "smooth" is a TypeError; nothing is drawn.
    std::string round_rectangle(const Value& x1, const Value& y1, const Value& x2, const Value& y2,
                                const Value& radius, const Options& options = {});
    // The anchor that puts the text on the alignment's side of the button's centre; "center"
    // for any other name.
    std::string text_align(const Value& text_font_align) const;

    // Loads `img_name` scaled to exactly width x height, shows it at `coords` with `anchor`,
    // records it as the "image" record and then aligns it by `image_align`.
    void display_image(const Value& img_name, const Value& width, const Value& height, const Value& coords,
                       const Value& anchor = "center", const Value& image_align = "MiddleRight");
    // Loads the background picture, shows it centred on (width / 2, height / 2) and records
    // "background" true and "bgImageName".
    void display_bg_image(const Value& img_name, const Value& width, const Value& height);
    void set_zindex();

    Value id, border_color, bl, br, tl, tr, fore_color, back_color, image, image_align, image_enabled,
        bgImagename, border_enabled, border_size, text_font, text_font_align, read_only, width, height, type,
        text, pos_x, pos_y, zIndex, rowCol;
    std::int64_t radius = 0;
    std::string btn, bg_image, btn_img, btn_text;  // canvas item identifiers

    // The photos the two picture items show. Other widgets showing the same file at the same
    // size share them: copy one (`image create photo` and `copy`) before drawing into it.
    tk::Photo image_tk, bg_image_tk;
    Value img_name, img_width, img_height, img_coords, img_anchor;  // last display_image arguments
    Value bg_img_name, bg_img_width, bg_img_height;                 // last display_bg_image arguments

private:
    void place_again(const std::string& changed, const Value& value);

    PictureItem picture_, bg_picture_;
    zorder::Registration zorder_;
};

}  // namespace tavlo
