// A coloured container frame with an identifier and a z-order number, placed by position
// or in a grid cell, into which the application puts its own widgets.
//
//     tavlo::AppPanel side(screen, "side", "rgba(30, 30, 30, 1)", 200, 480, "plain",
//                          600, 0, "", 1);
//     side.set_property("width", 300);   // placed again at once
//
// Properties are attributes (any name, "record/entry" paths into "border", "image",
// "textFont" and "chartOptions"). Placed by position, the panel places itself again from
// its attributes at every change; in a grid cell it moves by "col" and "row". display()
// always places it by position. "zIndex" is compared by a sibling's set_zindex.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/properties/attributes.h"
#include "tavlo/tk/session.h"
#include "tavlo/zorder.h"

namespace tavlo {

class AppPanel : public tk::OwnedWindow, public AttributeProperties {
public:
    AppPanel(const tk::Window& frame, const Value& id, const Value& back_color, const Value& width,
             const Value& height, const Value& type, const Value& pos_x, const Value& pos_y,
             const Value& text, const Value& z_index, const Value& rowCol = nullptr);

    // Places the frame by its position and size attributes, leaving any grid cell.
    void display();
    void process_set_property(const std::string& property_name, const Value& value,
                              const Value& sub_property = nullptr) override;

private:
    void place_from_attributes();
    zorder::Registration zorder_;
};

}  // namespace tavlo
