// Widget kit: the entries the widgets' property maps share. Records keep insertion order and
// readers see it, so each helper adds its entries in the order the maps list them.
#pragma once

#include "tavlo/value.h"

namespace tavlo {

// A fresh map holding "id", "width", "height", "backColor", "posX" and "posY", in this order.
Value widget_record(const Value& id, const Value& width, const Value& height, const Value& back_color,
                    const Value& pos_x, const Value& pos_y);
// Adds "image" (an empty, disabled image record of width x height), "background" false and
// "bgImageName" "".
void add_picture_entries(Value& properties, const Value& width, const Value& height);
// Adds "textFont" (the initial font record), "text" "" and "foreColor" "#000000".
void add_text_entries(Value& properties);

}  // namespace tavlo
