/*
 * Fills a widget's property map in stages: widget_record starts it, and the two adders append the
 * picture and the text entries.
 */
#include "tavlo/widget_record.h"

#include "tavlo/canvas_items.h"

namespace tavlo {

Value widget_record(const Value& id, const Value& width, const Value& height, const Value& back_color,
                    const Value& pos_x, const Value& pos_y) {
    Value properties = Value::object();
    properties["id"] = id;
    properties["width"] = width;
    properties["height"] = height;
    properties["backColor"] = back_color;
    properties["posX"] = pos_x;
    properties["posY"] = pos_y;
    return properties;
}

void add_picture_entries(Value& properties, const Value& width, const Value& height) {
    // The image record carries a size of its own beside the map's: image_rules align by it, while
    // background_rules reload at the map's.
    properties["image"] = image_record(false, "", "", width, height);
    properties["background"] = false;
    properties["bgImageName"] = "";
}

void add_text_entries(Value& properties) {
    properties["textFont"] = initial_font_record();
    properties["text"] = "";
    properties["foreColor"] = "#000000";
}

}  // namespace tavlo
