/*
 * Turns picture, alignment and font settings into Tk canvas calls. PictureItem pairs one canvas
 * image item with the photo field of its widget: a picture is loaded first, then the item is
 * pointed at it, and last the field takes it over. The display calls also write the widget's
 * property map, while the entry calls only read the image record and reload from it. Both kinds of
 * alignment take a point and an anchor from calculate_coords.
 */
#include "tavlo/canvas_items.h"

#include "tavlo/errors.h"
#include "tavlo/pictures.h"
#include "tavlo/shared/utils.h"
#include "tavlo/tk/geometry.h"

namespace tavlo {

namespace utils = shared::utils;

namespace {

// moveto puts the upper-left corner of the item's box, as its current anchor lays it out.
void move_then_anchor(tk::Session& s, const std::string& canvas, const std::string& item, const Value& x,
                      const Value& y, const Value& anchor) {
    // The order matters: a new anchor keeps the item's point and shifts its box around it, so
    // moving after the anchor change would land the item elsewhere.
    s.call(canvas, "moveto", item, x, y);
    s.call(canvas, "itemconfigure", item, "-anchor", anchor);
}

}  // namespace

// The steps that touch the item use the identifier stored here, so this must run before them. A
// second call would store a new identifier and leave the earlier item on the canvas.
const std::string& PictureItem::create(const Value& x, const Value& y) {
    item_ = canvas_.session().call(canvas_.path(), "create", "image", x, y).str();
    return item_;
}

tk::Photo PictureItem::load(const Value& name, const Value& width, const Value& height) const {
    if (!name.is_string())
        throw TypeError("a picture name is text, not " + value::kind_name(name) + " " + value::repr(name));
    const std::string path = utils::resource_path(name.get<std::string>());
    return pictures::load_photo(canvas_.session_ptr(), path, width, height);
}

void PictureItem::show(tk::Photo photo) {
    canvas_.session().call(canvas_.path(), "itemconfigure", item_, "-image", photo.name());
    // Assigned only once the item uses the new photo; if Tk refuses the call above, the field
    // still owns the picture on screen.
    shown_ = std::move(photo);
}

void PictureItem::show_at(tk::Photo photo, const Value& x, const Value& y, const Value& anchor) {
    tk::Session& s = canvas_.session();
    if (!anchor.is_null()) s.call(canvas_.path(), "itemconfigure", item_, "-anchor", anchor);
    s.call(canvas_.path(), "coords", item_, x, y);
    show(std::move(photo));
}

void PictureItem::set_visible(const Value& visible) {
    canvas_.session().call(canvas_.path(), "itemconfigure", item_, "-state",
                           value::truthy(visible) ? "normal" : "hidden");
}

void PictureItem::align(const Value& align_name, const Value& width, const Value& height) {
    const auto [point, anchor] = value::unpack_pair(utils::calculate_coords(canvas_, nullptr, align_name, width, height));
    move_then_anchor(canvas_.session(), canvas_.path(), item_, value::at_index(point, 0), value::at_index(point, 1),
                     anchor);
}

void PictureItem::reload_for_entry(const Value& image_record, const std::string& entry, const Value& value) {
    if (entry != "imageName" && entry != "width" && entry != "height") return;
    if (!value::truthy(value::at(image_record, "enabled"))) return;
    const bool named = entry == "imageName";
    // The new value overrides the record, so it need not be recorded yet: "width" set to 80 with a
    // recorded 60 x 40 loads the picture at 80 x 40.
    reload(named ? value : value::at(image_record, "imageName"),
           entry == "width" ? value : value::at(image_record, "width"),
           entry == "height" ? value : value::at(image_record, "height"));
}

void PictureItem::apply_image_entry(const Value& image_record, const std::string& entry, const Value& value) {
    if (entry == "enabled") set_visible(value);
    else if (entry == "imageAlign") align(value, value::at(image_record, "width"), value::at(image_record, "height"));
    // Read for every entry: a record the application replaced without it is refused here.
    if (!value::truthy(value::at(image_record, "enabled"))) return;
    // Returns at once for "enabled" and "imageAlign", so showing or aligning a picture never
    // reloads it.
    reload_for_entry(image_record, entry, value);
}

void PictureItem::display(Value& properties, const Value& name, const Value& width, const Value& height,
                          const Value& coords, const Value& anchor, const Value& image_align) {
    // Loading and unpacking come before the record is replaced, so a bad name or malformed coords
    // leaves the old record in place.
    tk::Photo photo = load(name, width, height);
    const auto [x, y] = value::unpack_point(coords, "coords");
    properties["image"] = image_record(true, name, image_align, width, height);
    show_at(std::move(photo), x, y, anchor);
}

void PictureItem::display_background(Value& properties, const Value& name, const Value& width,
                                     const Value& height) {
    tk::Photo photo = load(name, width, height);
    properties["background"] = true;
    properties["bgImageName"] = name;
    // No anchor is passed, so the picture is centred as long as the item has Tk's default center
    // anchor: 200 x 100 puts its middle on (100, 50).
    show_at(std::move(photo), value::true_divide(width, 2), value::true_divide(height, 2));
}

Value image_record(const Value& enabled, const Value& name, const Value& align, const Value& width,
                   const Value& height) {
    Value record = Value::object();
    record["enabled"] = enabled;
    record["imageName"] = name;
    record["imageAlign"] = align;
    record["width"] = width;
    record["height"] = height;
    return record;
}

Value font_record(const Value& bold, const Value& italic, const Value& size, const Value& family,
                  const Value& align) {
    Value record = Value::object();
    record["bold"] = bold;
    record["italic"] = italic;
    record["size"] = size;
    record["family"] = family;
    record["textAlign"] = align;
    return record;
}

void align_text(const tk::Window& canvas, const std::string& item, const Value& align_name, const Value& width,
                const Value& height) {
    const auto [point, anchor] = value::unpack_pair(utils::calculate_coords(canvas, item, align_name, width, height));
    const Value x = value::truncate(value::at_index(point, 0));
    const Value y = value::truncate(value::at_index(point, 1));
    // Example: a centred text 40 wide moved to x = 100 has its point at 120, and anchor "e" then
    // shifts its box to 80..120. The second pass moves that box to 100..140, and setting the same
    // anchor again shifts nothing.
    for (int pass = 0; pass < 2; ++pass) move_then_anchor(canvas.session(), canvas.path(), item, x, y, anchor);
}

tk::Obj font_from_record(const Value& font_record) {
    // One entry at a time, so a record lacking several names the first of them.
    const Value& family = value::at(font_record, "family");
    const Value& size = value::at(font_record, "size");
    // "textAlign" is not read, so a record without it still gives a font.
    const bool bold = value::truthy(value::at(font_record, "bold"));
    const bool italic = value::truthy(value::at(font_record, "italic"));
    return tk::font_description(family, size, bold, italic);
}

}  // namespace tavlo
