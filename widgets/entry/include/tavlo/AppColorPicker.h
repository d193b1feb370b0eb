// A colour swatch: a borderless frame showing a colour, and Tk's colour chooser to pick a
// new one.
//
//     tavlo::AppColorPicker swatch(screen, "swatch", "#2e7d32", "picker", 1);
//     swatch.display_color_picker(20, 20, 60, 30);
//     swatch.trigger_color_picker();   // prints "Selected color: #rrggbb" and shows it
//
// The widget binds no event: the application calls trigger_color_picker() or
// choose_color() (which prints "You chose color: #rrggbb", focuses the container and keeps
// nothing). Colours reach Tk as given, without rgba conversion. Every placement restacks
// the swatch among its siblings by `zIndex`. Properties are nested paths with no names of
// their own: each is recorded and then refused; "value" reads absent.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/properties/nested.h"
#include "tavlo/tk/geometry.h"
#include "tavlo/tk/session.h"
#include "tavlo/value_holder.h"
#include "tavlo/zorder.h"

#include <memory>

namespace tavlo {

class AppColorPicker : public tk::OwnedWindow, public NestedPropertyMap {
public:
    // The swatch is created in `frame` with `back_color`, unplaced.
    AppColorPicker(const tk::Window& frame, const Value& id, const Value& back_color, const Value& type,
                   const Value& zIndex);

    // Places the swatch with exactly these options, then restacks it.
    void place(const tk::Options& options);
    // Keeps each position or size given (absent keeps the earlier one) and places the
    // swatch by all four; one never given is a MissingAttributeError, nothing placed. A
    // size X cannot carry is a ValueError before anything is kept.
    void display_color_picker(const Value& pos_x = nullptr, const Value& pos_y = nullptr,
                              const Value& width = nullptr, const Value& height = nullptr);
    // The container's background; the swatch keeps its own.
    void set_parent_color(const Value& color);
    // The chooser titled "Choose color"; a chosen colour is printed, kept in `back_color`
    // and shown. Cancelling changes nothing; an answer Tk cannot read as a colour is a
    // ToolkitError and changes nothing either.
    void trigger_color_picker();
    // The chooser over the swatch; a chosen colour is printed and the container takes the
    // keyboard focus.
    void choose_color();
    void set_zindex();

    Value id, back_color, type, zIndex;
    tk::Window frame;  // the container
    Value pos_x, pos_y, width, height;  // absent until display_color_picker gives them
    ValueHolder value;  // nothing sets it: "value" reads absent

private:
    // Expires with the object, so a dialog that outlives it touches nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    zorder::Registration zorder_;
};

}  // namespace tavlo
