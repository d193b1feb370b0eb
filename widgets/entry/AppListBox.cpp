/*
 * Shows a list of rows in a Tk listbox and keeps the widget's properties as stored attributes.
 * Rows arrive in two forms: the constructor takes an array, while set_property takes one text and
 * splits it into lines. Both end in append_rows, but set_property goes through
 * process_set_property, which clears the old rows first.
 */
#include "tavlo/AppListBox.h"

#include "tavlo/errors.h"
#include "tavlo/tk/geometry.h"

#include <string_view>

namespace tavlo {

namespace {

// The lines of a text: every "\n" separates two, so "" is one empty line and a final "\n"
// leaves an empty last line. Nothing else (not even "\r") splits or is trimmed.
Value lines_of(std::string_view text) {
    Value lines = Value::array();
    for (;;) {
        const auto at = text.find('\n');
        // The piece is added before the end is tested, so the last line is kept: "a\n\nb" gives
        // "a", "" and "b".
        lines.push_back(std::string(text.substr(0, at)));
        if (at == std::string_view::npos) return lines;
        text.remove_prefix(at + 1);
    }
}

// The rows must be texts, which lines_of guarantees. An empty array and a single empty line both
// give "".
std::string joined(const Value& lines) {
    std::string out;
    bool first = true;
    for (const auto& line : lines) {
        if (!first) out += ", ";
        first = false;
        out += line.get_ref<const std::string&>();
    }
    return out;
}

const Value& rows_or_throw(const Value& items) {
    if (!items.is_array())
        throw TypeError("list_items is a list of rows, not " + value::kind_name(items) + " " + value::repr(items));
    return items;
}

}  // namespace

AppListBox::AppListBox(const tk::Window& frame, const Value& id, const Value& width, const Value& height,
                       const Value& pos_x, const Value& pos_y, const Value& back_color, const Value& fore_color,
                       const Value& list_items, const Value& type, const Value& zIndex, const Value& rowCol)
    : tk::OwnedWindow(frame.session_ptr(), frame.session().child_path(frame.path())), AttributeProperties("AppListBox") {
    value::check_depths(id, width, height, pos_x, pos_y, back_color, fore_color, list_items, type, zIndex, rowCol);
    session_->call("listbox", path_, "-bg", back_color, "-fg", fore_color);
    // Uses store because set_property would refuse list_items in its array form.
    store("id", id);
    store("back_color", back_color);
    store("fore_color", fore_color);
    store("list_items", list_items);
    store("type", type);
    store("zIndex", zIndex);
    store("rowCol", rowCol);
    store("width", width);
    store("height", height);
    store("pos_x", pos_x);
    store("pos_y", pos_y);
    // The listbox is new and empty, so nothing has to be deleted first.
    append_rows(rows_or_throw(attribute("list_items")));
    for (const char* record : {"border", "image", "textFont", "chartOptions"}) store(record, Value::object());
    tk::place_or_grid(*session_, path_, attribute("pos_x"), attribute("pos_y"), attribute("width"),
                      attribute("height"), attribute("rowCol"));
    zorder_ = zorder::Registration(*session_, path_, [this] { return stored("zIndex"); });
    own();
}

void AppListBox::set_property(const std::string& property_name, const Value& value) {
    value::check_path_depth(value, property_name);
    if (property_name != "list_items") return AttributeProperties::set_property(property_name, value);
    if (!value.is_string())
        throw TypeError("list_items takes a text, one row per line, not " + value::kind_name(value) + " " +
                        value::repr(value));
    // The rows are the lines themselves, so a row holding ", " stays whole.
    const Value rows = lines_of(value.get_ref<const std::string&>());
    // The stored text is for reading back and cannot be split into rows again: "a, b\nc" is stored
    // as "a, b, c", while the listbox gets the two rows "a, b" and "c".
    store("list_items", joined(rows));
    process_set_property("list_items", rows);
}

// Carries a property over to Tk. A name without a branch here changes nothing on screen.
void AppListBox::process_set_property(const std::string& property_name, const Value& value,
                                      const Value& sub_property) {
    value::check_depth(value, value::truthy(sub_property) ? 1 : 0, property_name);
    if (property_name == "back_color") {
        session_->call(path_, "configure", "-bg", value);
    } else if (property_name == "fore_color") {
        session_->call(path_, "configure", "-fg", value);
    } else if (property_name == "list_items") {
        // Checked before the rows go, so a wrong value loses none of them.
        rows_or_throw(value);
        // Deleting from 0 to end is harmless on an empty listbox, so the first fill needs no
        // special case.
        session_->call(path_, "delete", 0, "end");
        append_rows(value);
    }
}

void AppListBox::append_rows(const Value& items) {
    // Each row is its own argument at "end", which keeps the order and lets a row contain blanks.
    // An empty array inserts nothing.
    for (const auto& item : items) session_->call(path_, "insert", "end", item);
}

void AppListBox::set_zindex() { zorder::restack(*session_, path_, attribute("zIndex")); }

}  // namespace tavlo
