// A check box: a sunken canvas placed at a position in its parent, holding an inner frame
// (`check_frame`) in which display_checkbox() packs a Tk check button bound to a Boolean
// variable. The canvas also carries a background and a foreground picture item; the
// inner frame covers the area it is placed on, pictures included.
//
//     tavlo::AppCheckBox wifi(screen, "wifi", "#ffffff", 20, 20, 160, 32, "state", true);
//     wifi.display_checkbox("Wi-Fi", tavlo::Value::array({0, 0}), "Helvetica", 12, "#202020",
//                           false, false, "w");
//     bool on = wifi.get_property("checked").get<bool>();   // what the user ticked
//
// Loading this module sets the shared utilities' resource directory to "resources", relative
// to the working directory, for every module's later picture loads.
//
// Properties form a one-level map: "width", "height", "backColor", "posX", "posY", "text",
// "foreColor", "checked", "background", "bgImageName", and "record/entry" paths into "image"
// and "textFont". Colours go to Tk as given (rgba texts are not converted). "checked" is read
// live from the newest check button's variable; the map keeps what was last set.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/canvas_items.h"
#include "tavlo/properties/one_level.h"
#include "tavlo/tk/photo.h"
#include "tavlo/tk/session.h"
#include "tavlo/tk/variable.h"

#include <optional>
#include <string>
#include <vector>

namespace tavlo {

class AppCheckBox : public tk::OwnedWindow, public OneLevelPropertyMap {
public:
    // `back_color` is a colour Tk accepts. `checked` is the state every check button that
    // display_checkbox() makes starts in; `check_state` is only recorded ("checkState").
    AppCheckBox(const tk::Window& win, const Value& id, const Value& back_color, const Value& pos_x,
                const Value& pos_y, const Value& width, const Value& height, const Value& check_state,
                const Value& checked);

    // Packs a new check button on the left of `check_frame`, with the text, a font of
    // `font_family` at `font_size` (unchanged), `color` and `anchor`, bound to a new variable
    // starting from `checked`; records "text" and a new "textFont" record. `coords` must be a
    // pair and is otherwise unused; `text_align` is recorded only. Earlier check buttons stay,
    // with their variables; `value` and `checkbox` name the newest. A font, colour or anchor
    // Tk refuses changes nothing.
    void display_checkbox(const Value& text, const Value& coords, const Value& font_family, const Value& font_size,
                          const Value& color, const Value& is_bold, const Value& is_italic,
                          const Value& anchor = "center", const Value& text_align = "MiddleCenter");
    // Loads `img_name` scaled to exactly width x height and shows it on the foreground item
    // at `coords` with `anchor`; records it as a new "image" record (`image_align` recorded
    // only).
    void display_image(const Value& img_name, const Value& width, const Value& height, const Value& coords,
                       const Value& anchor = "center", const Value& image_align = "MiddleCenter");
    // Loads the background picture and shows it centred on (width / 2, height / 2); records
    // "background" true and "bgImageName".
    void display_bg_image(const Value& img_name, const Value& width, const Value& height);

    // "checked" reads the newest check button's variable; everything else the map.
    Value get_property(const std::string& property_name) const override;

    Value id;
    tk::Window check_frame;  // the inner frame; path() is the canvas
    Value checked, check_state;
    std::string bg_image, btn_img;     // canvas item identifiers
    std::optional<tk::Variable> value;  // the newest check button's state, 1 or 0
    std::optional<tk::Window> checkbox;  // the newest check button
    // The photos the two picture items show. Other widgets showing the same file at the same
    // size share them: copy one (`image create photo` and `copy`) before drawing into it.
    tk::Photo image_tk, bg_image_tk;

private:
    const tk::Variable& current_value() const;
    const tk::Window& current_checkbox() const;

    // Earlier buttons' variables: unsetting one would untick its button.
    std::vector<tk::Variable> earlier_values_;
    PictureItem picture_, bg_picture_;
};

namespace app_check_box {

// "rgba(r, g, b, a)" as "#{:02x}{:02x}{:02x}" of r, g and b: whole numbers (sign and blanks
// around them allowed), no range check, the alpha never read; 300 gives "12c" and -5 gives
// "-5". Only an exact "rgba" prefix converts: any other text comes back cut to its first
// seven characters. Other than four parts, or a channel that is no whole number, is a
// ValueError; a value that is no text a MissingAttributeError.
Value rgba_to_rgb(const Value& rgba);

}  // namespace app_check_box

}  // namespace tavlo
