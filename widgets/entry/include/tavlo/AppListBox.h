// A list box: one column of text rows, built straight in a container, coloured with Tk
// colours (given unconverted) and placed by position and size or in a grid cell.
//
//     tavlo::AppListBox fruit(screen, "fruit", 160, 120, 16, 16, "white", "#202020",
//                             tavlo::Value::array({"apple", "pear"}), "list", 1);
//     fruit.set_property("list_items", "plum\ncherry");   // rows "plum" and "cherry"
//     fruit.get_property("list_items");                     // "plum, cherry"
//
// Properties are attributes. "back_color" and "fore_color" reach Tk as given; a
// "list_items" text becomes one row per line and is recorded as its lines joined by ", ".
// Other names ("width", "pos_x", "id", ...) are recorded only; paths reach the empty
// "border", "image", "textFont" and "chartOptions" records. The Tk listbox is the widget,
// so its own commands (selection, ...) stay at hand through path(). set_zindex() restacks it
// among its siblings; one with a greater zIndex ends just below it.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/properties/attributes.h"
#include "tavlo/tk/session.h"
#include "tavlo/zorder.h"

namespace tavlo {

class AppListBox : public tk::OwnedWindow, public AttributeProperties {
public:
    // `list_items` is a list, one row per element; `rowCol` (column, row) grids the list box
    // at Tk's default size instead of placing it.
    AppListBox(const tk::Window& frame, const Value& id, const Value& width, const Value& height,
               const Value& pos_x, const Value& pos_y, const Value& back_color, const Value& fore_color,
               const Value& list_items, const Value& type, const Value& zIndex, const Value& rowCol = nullptr);
    // The z-order registration holds this object's address.
    AppListBox(const AppListBox&) = delete;
    AppListBox& operator=(const AppListBox&) = delete;

    // "list_items" takes a text only (a TypeError otherwise, before anything is recorded).
    void set_property(const std::string& property_name, const Value& value) override;
    // "list_items" takes a list of row texts and replaces every row; anything else is a
    // TypeError that leaves the rows alone.
    void process_set_property(const std::string& property_name, const Value& value,
                              const Value& sub_property = nullptr) override;
    void set_zindex();

private:
    void append_rows(const Value& items);
    zorder::Registration zorder_;
};

}  // namespace tavlo
