// Labels and picture boxes: fonts, text and picture alignment, background and foreground
// pictures, and restacking a picture box by its z-order number.
#include "showcase.h"

#include "tavlo/AppLabel.h"
#include "tavlo/AppLayout.h"
#include "tavlo/AppPictureBox.h"

namespace showcase {

void add_display(tavlo::Screen& screen, Keep& keep) {
    using tavlo::Value;
    // A heading: display_text draws at the size given minus 6, so 20 gives 14.
    auto& heading = keep.make<tavlo::AppLabel>(screen, "heading", "rgba(244, 246, 250, 1)", 16, 230, 240, 30);
    heading.display_text("Labels and pictures", Value::array({0, 0}), "Helvetica", 20, "rgba(32, 56, 100, 1)",
                         true, false, "nw", "Left");

    // Text and a picture in one label, each aligned by name.
    auto& done = keep.make<tavlo::AppLabel>(screen, "done", "rgba(46, 125, 50, 1)", 16, 264, 240, 34);
    done.display_text("Saved", Value::array({0, 0}), "Helvetica", 18, "rgba(255, 255, 255, 1)", true, false);
    done.set_property("textFont/textAlign", "Center");
    done.display_image("check.png", 22, 22, Value::array({0, 0}), "center", "Left");

    // Italic text on the right; a later change of colour through properties.
    auto& note = keep.make<tavlo::AppLabel>(screen, "note", "rgba(255, 255, 255, 1)", 16, 302, 240, 30);
    note.display_text("right-aligned, italic", Value::array({0, 0}), "Helvetica", 17, "rgba(0, 0, 0, 1)", false,
                      true, "e", "Right");
    note.set_property("foreColor", "#6a1b9a");

    // Picture boxes in a layout of their own, so restacking stays among them.
    auto& pictures = keep.make<tavlo::AppLayout>(screen, "pictures", 240, 108, 16, 332);
    pictures.set_property("back_color", "#f4f6fa");
    // A background picture with a foreground picture on it.
    auto& play = keep.make<tavlo::AppPictureBox>(pictures, "play", "rgba(255, 255, 255, 1)", "rgba(0, 0, 0, 1)", 1,
                                                 "", 0, 8, "picture", 116, 96, 1);
    play.display_bg_image("button-bg.png", 116, 96);
    play.display_image("play.png", 48, 48, Value::array({58, 48}));
    play.set_property("image/imageAlign", "Center");

    auto& stop = keep.make<tavlo::AppPictureBox>(pictures, "stop", "rgba(198, 40, 40, 1)", "rgba(0, 0, 0, 1)", 1,
                                                 "", 124, 8, "picture", 116, 96, 2);
    stop.display_image("cross.png", 40, 40, Value::array({58, 48}));
    // A badge over the red box's corner. Restacking the red box leaves the badge on top: it
    // lies higher and its zIndex (1) is not greater than the red box's (2).
    auto& badge = keep.make<tavlo::AppPictureBox>(pictures, "badge", "rgba(0, 120, 215, 1)", "rgba(0, 0, 0, 1)", 1,
                                                  "", 206, 0, "picture", 30, 26, 1);
    badge.display_image("check.png", 20, 20, Value::array({15, 13}));
    keep.after_build.insert(keep.after_build.begin(), [&screen, &stop] {
        screen.update();  // set_zindex reads positions from Tk
        stop.set_zindex();
    });
}

}  // namespace showcase
