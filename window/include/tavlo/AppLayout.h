// A bare container frame of a given size, placed by position or in a grid cell, into
// which the application puts its own widgets.
//
//     tavlo::AppLayout row(screen, "row", 400, 100, 10, 10);
//     row.set_property("pos_x", 40);     // moves it now
//     row.set_property("rowCol", tavlo::Value::array({2, 1}));
//     row.display();                     // grids it at column 2, row 1
//
// Properties are attributes: any name can be stored and read back, "name/entry" reaches
// one entry of a record attribute. "width", "height", "back_color", "pos_x" and "pos_y"
// act on the frame; "posX", "posY" and "rowCol" take effect at the next display().
// A "zIndex" stored through set_property is compared by a sibling's set_zindex.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/properties/attributes.h"
#include "tavlo/tk/session.h"
#include "tavlo/zorder.h"

namespace tavlo {

class AppLayout : public tk::OwnedWindow, public AttributeProperties {
public:
    AppLayout(const tk::Window& root, const Value& layout_type, const Value& width,
              const Value& height, const Value& pos_x, const Value& pos_y,
              const Value& rowCol = nullptr);
    AppLayout(const AppLayout&) = delete;
    AppLayout& operator=(const AppLayout&) = delete;

    // Places or grids the frame again from its attributes.
    void display();
    void process_set_property(const std::string& property_name, const Value& value,
                              const Value& sub_property = nullptr) override;

private:
    zorder::Registration zorder_;
};

}  // namespace tavlo
