/*
 * Shows a foreground picture over a background picture on one canvas inside a holder frame. The
 * constructor fills the fields, creates the two canvas items, places the frame and only then sets
 * the rules and the stacking registration, which depend on them. The display methods hand the
 * property map to the picture items, which draw and record together.
 */
#include "tavlo/AppPictureBox.h"

#include "tavlo/holder_frame.h"
#include "tavlo/print.h"
#include "tavlo/shared/utils.h"
#include "tavlo/tk/geometry.h"
#include "tavlo/widget_record.h"
#include "tavlo/widget_rules.h"

namespace tavlo {

namespace utils = shared::utils;

AppPictureBox::AppPictureBox(const tk::Window& frame, const Value& id, const Value& back_color,
                             const Value& fore_color, const Value& font_color_opacity, const Value& bgImageName,
                             const Value& pos_x, const Value& pos_y, const Value& type, const Value& width,
                             const Value& height, const Value& zIndex, const Value& rowCol)
    : tk::OwnedWindow(frame.session_ptr(), holder::new_canvas_path(frame)),
      btn_frame(session_, holder::frame_of(path_)),
      picture_(*this, image_tk),
      bg_picture_(*this, bg_image_tk) {
    value::check_depths(id, back_color, fore_color, font_color_opacity, bgImageName, pos_x, pos_y, type, width, height,
                        zIndex, rowCol);
    holder::create(*session_, btn_frame.path(), path_, utils::rgba_to_rgb(back_color), pos_x, pos_y, width,
                   height);
    this->id = id;
    // The field holds the converted colour, while the map below gets the constructor's own
    // argument.
    this->back_color = utils::rgba_to_rgb(back_color);
    this->fore_color = fore_color;
    this->pos_x = pos_x;
    this->pos_y = pos_y;
    this->type = type;
    this->width = width;
    this->height = height;
    this->bgImageName = bgImageName;
    this->font_color_opacity = font_color_opacity;
    this->zIndex = zIndex;
    this->rowCol = rowCol;

    // A canvas draws items in order of creation, so the background has to be created first to lie
    // underneath.
    bg_image = bg_picture_.create(0, 0);
    btn_img = picture_.create(0, 0);

    if (rowCol.is_null())
        print_line(value::text(pos_x) + " " + value::text(pos_y) + " " + value::text(width) + " " +
                   value::text(height));
    tk::place_or_grid(*session_, btn_frame.path(), pos_x, pos_y, width, height, rowCol);
    // Unmanaged, the canvas would never show: it fills the frame as the label's does.
    session_->call("pack", path_);

    properties = widget_record(this->id, width, height, back_color, pos_x, pos_y);
    add_picture_entries(properties, width, height);

    set_rules(join_rules({holder::rules(*session_, btn_frame.path(), path_, properties),
                          background_rules(bg_picture_, properties), {image_record_rule(picture_, properties)}}));
    // The holder frame is what stands among the container's children.
    zorder_ = zorder::Registration(*session_, btn_frame.path(), [this] { return std::optional<Value>(this->zIndex); });
    own(btn_frame);
}

// No set_property follows, so the item stays where coords and anchor put it.
void AppPictureBox::display_image(const Value& img_name, const Value& width, const Value& height,
                                  const Value& coords, const Value& anchor, const Value& image_align) {
    value::check_depths(img_name, width, height, coords, anchor, image_align);
    picture_.display(properties, img_name, width, height, coords, anchor, image_align);
}

// The new name goes to the map only; the field bgImageName keeps the constructor's value.
void AppPictureBox::display_bg_image(const Value& img_name, const Value& width, const Value& height) {
    value::check_depths(img_name, width, height);
    bg_picture_.display_background(properties, img_name, width, height);
}

// The field is read at the moment of the call: assign zIndex first, then call this. The
// registration's lambda reads the same field, so both see the new number.
void AppPictureBox::set_zindex() { zorder::restack(*session_, btn_frame.path(), zIndex); }

}  // namespace tavlo
