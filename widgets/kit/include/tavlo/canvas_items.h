// Widget kit: the picture, alignment and font steps that the canvas-drawn widgets (button,
// label, picture box, check box) share, so each widget only says which item and which record.
// Pictures come from the shared utilities' resource directory and are placed by their
// calculate_coords, both read at every call.
#pragma once

#include "tavlo/tk/photo.h"
#include "tavlo/tk/session.h"
#include "tavlo/value.h"

#include <string>

namespace tavlo {

// A canvas image item and the photo it shows. The photo lives in a field of the widget
// (`image_tk`, `bg_image_tk`), which this keeps up to date.
class PictureItem {
public:
    PictureItem(const tk::Window& canvas, tk::Photo& shown) : canvas_(canvas), shown_(shown) {}
    PictureItem(const PictureItem&) = delete;
    PictureItem& operator=(const PictureItem&) = delete;

    // Creates the empty image item at (x, y), no other option; returns its identifier.
    const std::string& create(const Value& x, const Value& y);
    const std::string& item() const { return item_; }

    // The picture file `name` of the resource directory, scaled to exactly width x height.
    // Nothing is shown yet: a step failing before show() leaves the old picture up.
    tk::Photo load(const Value& name, const Value& width, const Value& height) const;
    // The item shows `photo`; only then is the photo shown before released.
    void show(tk::Photo photo);
    // A display call: the anchor (when given), the item put on (x, y), then the picture.
    // Putting the item's point (not its box) on (x, y) makes a second call land where the first did.
    void show_at(tk::Photo photo, const Value& x, const Value& y, const Value& anchor = nullptr);
    // A reload: load and show; position, anchor and state stay.
    void reload(const Value& name, const Value& width, const Value& height) { show(load(name, width, height)); }

    // State "normal" for a true value, "hidden" otherwise.
    void set_visible(const Value& visible);
    // Alignment by name within the canvas for a picture of width x height: calculate_coords
    // with no item, moveto the point as returned, then the anchor.
    void align(const Value& align_name, const Value& width, const Value& height);
    // An entry of the image record set to `value`: "imageName", "width" and "height" reload
    // the picture while the record's "enabled" is true (the entry set takes `value`, the rest
    // comes from the record); other entries do nothing here.
    void reload_for_entry(const Value& image_record, const std::string& entry, const Value& value);
    // An entry of the image record of the label and the picture box: "enabled" shows or
    // hides, "imageAlign" aligns within the record's size; then, for every entry, the
    // record's "enabled" is read and the picture reloaded as reload_for_entry does.
    void apply_image_entry(const Value& image_record, const std::string& entry, const Value& value);

    // display_image: the picture loaded, the point taken from `coords` (exactly two values),
    // the "image" entry of `properties` replaced by a fresh record, then the picture shown
    // on the point with `anchor`. A failing step leaves the record and the item as they were.
    void display(Value& properties, const Value& name, const Value& width, const Value& height,
                 const Value& coords, const Value& anchor, const Value& image_align);
    // display_bg_image: the picture loaded, "background" true and "bgImageName" recorded,
    // then shown centred on (width / 2, height / 2).
    void display_background(Value& properties, const Value& name, const Value& width, const Value& height);

private:
    const tk::Window& canvas_;
    tk::Photo& shown_;
    std::string item_;
};

// Text alignment by name within width x height: calculate_coords with the text item, then
// moveto the point truncated toward zero and the anchor, twice, so that the text's box laid
// out under its new anchor ends on the point.
void align_text(const tk::Window& canvas, const std::string& item, const Value& align_name, const Value& width,
                const Value& height);

// The image record: "enabled", "imageName", "imageAlign", "width" and "height", in this order.
Value image_record(const Value& enabled, const Value& name, const Value& align, const Value& width,
                   const Value& height);
// The font record: "bold", "italic", "size", "family" and "textAlign", in this order.
Value font_record(const Value& bold, const Value& italic, const Value& size, const Value& family,
                  const Value& align);
// The font record a widget starts with: "Arial" at 12, neither bold nor italic, no alignment.
inline Value initial_font_record() { return font_record(false, false, 12, "Arial", ""); }

// A font description made wholly from a font record: "family", "size", "bold" and "italic",
// read in that order (MissingKeyError naming the first of them missing).
tk::Obj font_from_record(const Value& font_record);

}  // namespace tavlo
