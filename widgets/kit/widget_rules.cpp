/*
 * Turns a change of one property into a call on the widget's canvas item or picture. A rule gets
 * the new value as its argument and looks up what else it needs, such as a size, in the widget's
 * map at the moment it runs, so changes made to the map in between are seen.
 */
#include "tavlo/widget_rules.h"

namespace tavlo {

using Map = OneLevelPropertyMap;

std::vector<Map::Rule> text_font_rules(const tk::Window& canvas, const std::string& text_item,
                                       const Value& properties) {
    return {
        Map::entry("textFont", "textAlign", [&canvas, &text_item, &properties](const Value& v, const std::string&) {
            align_text(canvas, text_item, v, value::at(properties, "width"), value::at(properties, "height"));
        }),
        font_rule(properties, [&canvas, &text_item](const tk::Obj& font) {
            canvas.session().call(canvas.path(), "itemconfigure", text_item, "-font", font);
        }),
    };
}

Map::Rule font_rule(const Value& properties, std::function<void(const tk::Obj& font)> set_font) {
    // The handler ignores the value it is passed and reads the whole record, so the new entry must
    // be in the map before the rule runs. `set_font` is moved into the rule because the parameter
    // ends with this call.
    return Map::other_entries("textFont", [&properties, set_font = std::move(set_font)](const Value&, const std::string&) {
        set_font(font_from_record(value::at(properties, "textFont")));
    });
}

std::vector<Map::Rule> image_rules(PictureItem& picture, const Value& properties) {
    // The "imageAlign" rule copies this helper, which holds only a reference to the map and finds
    // the record again at each call.
    auto record_entry = [&properties](const char* entry) { return value::at(value::at(properties, "image"), entry); };
    return {
        Map::entry("image", "enabled", [&picture](const Value& v, const std::string&) { picture.set_visible(v); }),
        Map::entry("image", "imageAlign", [&picture, record_entry](const Value& v, const std::string&) {
            picture.align(v, record_entry("width"), record_entry("height"));
        }),
        Map::other_entries("image", [&picture, &properties](const Value& v, const std::string& e) {
            picture.reload_for_entry(value::at(properties, "image"), e, v);
        }),
    };
}

Map::Rule image_record_rule(PictureItem& picture, const Value& properties) {
    return Map::other_entries("image", [&picture, &properties](const Value& v, const std::string& e) {
        picture.apply_image_entry(value::at(properties, "image"), e, v);
    });
}

std::vector<Map::Rule> background_rules(PictureItem& background, const Value& properties) {
    return {
        Map::plain("background", [&background](const Value& v, const std::string&) { background.set_visible(v); }),
        Map::plain("bgImageName", [&background, &properties](const Value& v, const std::string&) {
            background.reload(v, value::at(properties, "width"), value::at(properties, "height"));
        }),
    };
}

}  // namespace tavlo
