// A picture box: a background and a foreground picture on a canvas, which stands packed in
// a holder frame of its own; the frame is what goes at the position (or in the grid cell)
// in the container. Built without a grid cell, it prints its position and size on one line.
//
//     tavlo::AppPictureBox logo(screen, "logo", "rgba(255, 255, 255, 1)", "rgba(0, 0, 0, 1)", 1, "",
//                               16, 300, "plain", 120, 80, 1);
//     logo.display_bg_image("backdrop.png", 120, 80);
//     logo.display_image("play.png", 32, 32, tavlo::Value::array({60, 40}));
//
// Properties form a one-level map: "width", "height", "backColor", "posX", "posY",
// "background", "bgImageName", and "image/entry" paths. "backColor" is recorded as given
// (the constructor's rgba text at first) and later values reach Tk unconverted.
// set_zindex() restacks the holder frame among the container's children; a sibling with a
// greater zIndex ends just below it.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/canvas_items.h"
#include "tavlo/properties/one_level.h"
#include "tavlo/tk/photo.h"
#include "tavlo/tk/session.h"
#include "tavlo/zorder.h"

#include <string>

namespace tavlo {

class AppPictureBox : public tk::OwnedWindow, public OneLevelPropertyMap {
public:
    // `fore_color`, `font_color_opacity`, `type` and `bgImageName` are kept as fields only;
    // `rowCol` (column, row) grids the holder frame instead of placing it.
    AppPictureBox(const tk::Window& frame, const Value& id, const Value& back_color, const Value& fore_color,
                  const Value& font_color_opacity, const Value& bgImageName, const Value& pos_x, const Value& pos_y,
                  const Value& type, const Value& width, const Value& height, const Value& zIndex,
                  const Value& rowCol = nullptr);

    // Loads `img_name` scaled to exactly width x height, records it as the "image" record
    // and shows it on `coords` with `anchor`; `image_align` is recorded, not applied.
    void display_image(const Value& img_name, const Value& width, const Value& height, const Value& coords,
                       const Value& anchor = "center", const Value& image_align = "MiddleCenter");
    // Loads the background picture, shows it centred on (width / 2, height / 2) and records
    // "background" true and "bgImageName".
    void display_bg_image(const Value& img_name, const Value& width, const Value& height);
    void set_zindex();

    tk::OwnedWindow btn_frame;  // the holder frame; path() is the canvas inside it
    Value id, back_color, fore_color, pos_x, pos_y, type, width, height, bgImageName, font_color_opacity, zIndex,
        rowCol;
    std::string bg_image, btn_img;  // canvas item identifiers
    // The photos the two picture items show. Other widgets showing the same file at the same
    // size share them: copy one (`image create photo` and `copy`) before drawing into it.
    tk::Photo image_tk, bg_image_tk;

private:
    PictureItem picture_, bg_picture_;
    zorder::Registration zorder_;
};

}  // namespace tavlo
