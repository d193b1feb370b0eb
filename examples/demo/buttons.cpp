// Buttons: cut-corner outlines, pictures from the resource directory, aligned text and
// restacking by z-order number.
#include "showcase.h"

#include "tavlo/AppButton.h"

namespace showcase {

tavlo::AppButton& make_button(const tavlo::tk::Window& parent, Keep& keep, const char* id, const char* colour,
                              bool cut_corners, int width, int height, int x, int y, const char* text,
                              int z_index, const char* behind) {
    auto& b = keep.make<tavlo::AppButton>(parent, id, colour, "rgba(255, 255, 255, 1)", 0, "rgba(0, 0, 0, 1)", 10,
                                          10, 10, 10, cut_corners, "", "", "", "Helvetica", "Center", false, width,
                                          height, "push", x, y, text, z_index, false);
    // The cut corners show the canvas itself: give it the colour of what lies behind.
    parent.session().call(b.path(), "configure", "-bg", behind, "-highlightthickness", 0);
    return b;
}

void add_buttons(tavlo::Screen& screen, Keep& keep) {
    using tavlo::Value;
    // A row of buttons with a picture on the left and the text in the middle.
    struct Row {
        const char* id;
        const char* colour;
        const char* picture;
        const char* text;
    };
    const Row row[] = {{"start", "rgba(46, 125, 50, 1)", "play.png", "Start"},
                       {"accept", "rgba(0, 120, 215, 1)", "check.png", "Accept"},
                       {"cancel", "rgba(198, 40, 40, 1)", "cross.png", "Cancel"}};
    for (int i = 0; i < 3; ++i) {
        auto& b = make_button(screen, keep, row[i].id, row[i].colour, true, 150, 48, 272 + i * 170, 72, row[i].text, 1);
        b.display_image(row[i].picture, 28, 28, Value::array({0, 0}), "center", "Left");
        b.set_property("textFont/size", 14);
        b.set_property("textFont/bold", true);
        b.set_property("foreColor", "#ffffff");
        b.set_property("textFont/textAlign", "Center");
    }

    // A background picture with the text at the bottom, an icon-only button and a plain rectangle.
    auto& banner = make_button(screen, keep, "banner", "rgba(255, 255, 255, 1)", true, 200, 60, 272, 150,
                               "Background picture", 1);
    banner.display_bg_image("button-bg.png", 200, 60);
    banner.set_property("foreColor", "#0d47a1");
    banner.set_property("textFont/size", 11);
    banner.set_property("textFont/textAlign", "BottomCenter");

    auto& icon = make_button(screen, keep, "icon", "rgba(55, 71, 79, 1)", true, 60, 60, 492, 150, "", 1);
    icon.display_image("check.png", 40, 40, Value::array({0, 0}), "center", "Center");

    auto& plain = make_button(screen, keep, "plain", "rgba(255, 193, 7, 1)", false, 150, 60, 572, 150, "", 1);
    plain.set_property("text", "Plain rectangle");
    plain.set_property("foreColor", "#000000");
    plain.set_property("textFont/italic", true);
    plain.set_property("textFont/textAlign", "Left");

    // Overlapping buttons: the one with the greater number goes below the one that restacks.
    auto& back = make_button(screen, keep, "back", "rgba(123, 31, 162, 1)", true, 180, 60, 272, 230, "zIndex 2", 2);
    back.set_property("textFont/textAlign", "TopLeft");
    auto& front = make_button(screen, keep, "front", "rgba(0, 137, 123, 1)", true, 180, 60, 332, 260,
                              "zIndex 1 (on top)", 1);
    front.set_property("textFont/textAlign", "BottomRight");
    // Restacking reads positions from Tk, and every restack reorders all siblings: run it once
    // the whole window is built.
    keep.after_build.push_back([&screen, &front] {
        screen.update();
        front.set_zindex();
    });
}

}  // namespace showcase
