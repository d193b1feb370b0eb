// Widget kit: the rule tables several one-level widgets share, for the "textFont", "image",
// "background" and "bgImageName" names. A widget adds them to its own table, beside the
// common names of its holder frame (holder::rules). The rules keep references to what they
// are given (the widget's map `properties`, its canvas, its item identifier and picture
// members) and read them when they run: pass the widget's own members, never temporaries,
// and make the table once, in the constructor. join_rules (<tavlo/properties/rules.h>)
// puts a widget's own table and these together.
#pragma once

#include "tavlo/canvas_items.h"
#include "tavlo/properties/one_level.h"
#include "tavlo/tk/obj.h"
#include "tavlo/tk/session.h"
#include "tavlo/value.h"

#include <functional>
#include <string>
#include <vector>

namespace tavlo {

// "textFont" of a text item on a canvas: "textAlign" aligns `text_item` within the map's
// "width" x "height" (align_text); every other entry is font_rule on the item's font.
std::vector<OneLevelPropertyMap::Rule> text_font_rules(const tk::Window& canvas, const std::string& text_item,
                                                       const Value& properties);
// Every "textFont" entry no entry rule names: the font is built wholly from the map's
// "textFont" record (font_from_record) and handed to `set_font`.
OneLevelPropertyMap::Rule font_rule(const Value& properties, std::function<void(const tk::Obj& font)> set_font);

// "image" entries applied one by one (the button, the check box): "enabled" shows or hides
// the picture, "imageAlign" aligns it within the record's size, the rest reload it while the
// record's "enabled" is true (PictureItem::reload_for_entry).
std::vector<OneLevelPropertyMap::Rule> image_rules(PictureItem& picture, const Value& properties);
// "image" entries applied through the whole record (the label, the picture box):
// PictureItem::apply_image_entry for every entry.
OneLevelPropertyMap::Rule image_record_rule(PictureItem& picture, const Value& properties);

// "background" shows or hides the background picture; "bgImageName" reloads it at the map's
// "width" x "height".
std::vector<OneLevelPropertyMap::Rule> background_rules(PictureItem& background, const Value& properties);

}  // namespace tavlo
