// Text boxes and a list box: typed text read back live, a masked password, and rows
// replaced from a text of lines.
#include "showcase.h"

#include "tavlo/AppListBox.h"
#include "tavlo/AppPanel.h"
#include "tavlo/AppTextBox.h"

namespace showcase {

void add_entry(tavlo::Screen& screen, Keep& keep) {
    using tavlo::Value;
    auto& s = screen.session();
    auto& panel = keep.make<tavlo::AppPanel>(screen, "entry", "rgba(228, 232, 240, 1)", 300, 304, "entry", 8, 488,
                                             "", 0);
    // The name becomes the last part of a Tk path, so it must be unique in the panel, hold no dot
    // and not begin with a capital. The path is returned for callers that change the text later.
    auto caption = [&](const char* name, const std::string& text, int y, const char* font = "Helvetica 9") {
        const std::string path = panel.path() + "." + name;
        s.call("label", path, "-text", text, "-bg", "#e4e8f0", "-font", font);
        s.call("place", path, "-x", 10, "-y", y);
        return path;
    };
    caption("title", "Text and lists", 2, "Helvetica 10 bold");

    // The return type is spelled out so that callers get the widget held by keep; plain deduction
    // would drop the reference. A null mask is passed for readable text.
    auto text_box = [&](const char* id, const Value& mask, int y) -> tavlo::AppTextBox& {
        return keep.make<tavlo::AppTextBox>(panel, id, "rgba(255, 255, 255, 1)", "rgba(32, 32, 32, 1)", 0,
                                            "rgba(0, 0, 0, 1)", 0, 0, 0, 0, false, "Helvetica", false, 280, 28,
                                            "text", mask, 10, y, false, "", 1);
    };
    // Each caption sits 18 pixels above its field: 26 and 44, 78 and 96, 152 and 170.
    caption("name_caption", "Name", 26);
    auto& name = text_box("name", nullptr, 44);
    name.display_textbox("Greenhouse 2", Value::array({0, 0}), "Helvetica", 17, "#202020", false, false);

    caption("password_caption", "Password (masked)", 78);
    auto& password = text_box("password", "\u2022", 96);
    password.display_textbox("open sesame", Value::array({0, 0}), "Helvetica", 17, "#202020", false, false);

    // What the user types shows up here: "text" is read from the entry itself.
    const std::string read_back = caption("read_back", "", 128);
    // read_back is a local string and is copied, while the boxes live in keep and are held by
    // reference. Only the password's length is shown: the starting texts give "Read back:
    // Greenhouse 2 (11 masked)".
    keep.make<Repeat>(screen.session_ptr(), 300, [&s, &name, &password, read_back] {
        const std::string secret = password.get_property("text").get<std::string>();
        s.call(read_back, "configure", "-text",
               "Read back: " + name.get_property("text").get<std::string>() + " (" +
                   std::to_string(secret.size()) + " masked)");
    });

    caption("list_caption", "Fruit (list box)", 152);
    // The single starting row is replaced by the five lines set next.
    auto& fruit = keep.make<tavlo::AppListBox>(panel, "fruit", 280, 124, 10, 170, "white", "#203864",
                                               Value::array({"apple"}), "list", 1);
    // One row per line: "pears, ripe" stays one row.
    fruit.set_property("list_items", "apple\npears, ripe\nplum\ncherry\nquince");
    fruit.set_property("fore_color", "#102a54");
    // Tk counts rows from 0, so this selects "pears, ripe". It has to follow the new rows, as the
    // starting list has no row 1.
    s.call(fruit.path(), "selection", "set", 1);
}

}  // namespace showcase
