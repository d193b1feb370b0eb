// A horizontal slider on a canvas: a track line with a round thumb on it. A press or a
// drag with the first button brings the thumb's centre to the pointer, held within the
// track, and `value` follows as a real number between `minimum` and `maximum`.
//
//     auto frame = std::make_unique<tavlo::AppPanel>(screen, "f", "rgba(0, 0, 0, 1)", 200, 30, "", 0, 0, "", 0);
//     tavlo::AppTrackBar volume(*frame, "vol", "rgba(200, 200, 200, 1)", "rgba(0, 120, 215, 1)",
//                               "Arial", 200, 30, "", 20, 40, 0, 100, 10, 1);
//     volume.set_property("value", 30);
//     double now = volume.get_property("value").get<double>();
//
// The track bar takes over the frame it is given: it places (or grids) that frame at its
// position and size and packs its canvas into it, so every track bar needs a frame of its
// own. Properties are nested paths; "value", "type", "posX", "posY", "width", "height"
// and "zIndex" act on the fields and read back from them, every other name is recorded
// and refused. set_zindex() restacks the canvas among the frame's children.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/properties/nested.h"
#include "tavlo/tk/session.h"
#include "tavlo/zorder.h"

#include <string>

namespace tavlo {

class AppTrackBar : public tk::OwnedWindow, public NestedPropertyMap {
public:
    // `text_font` is not used; `type` is kept as the field read back by "type". A minimum,
    // maximum or step that is NaN or an infinity is a ValueError before the canvas exists.
    AppTrackBar(const tk::Window& frame, const Value& id, const Value& back_color, const Value& fore_color,
                const Value& text_font, const Value& width, const Value& height, const Value& type,
                const Value& pos_x, const Value& pos_y, const Value& minimum, const Value& maximum,
                const Value& step, const Value& zIndex, const Value& rowCol = nullptr);

    void draw_track_and_thumb(const Value& line_color, const Value& pointer_color);
    // The thumb centre's x for a value, beyond the track for a value outside the range (an
    // infinity where that lies farther than a double reaches). With `maximum` equal to
    // `minimum` every value sits at the left end.
    double calculate_thumb_x(const Value& value) const;
    void click(const tk::Event& event);
    void drag(const tk::Event& event);
    // Moves the thumb's centre to x, held within the track, and derives `value` from it
    // (the minimum when the track has no length). NaN or an infinity is a ValueError.
    void move_thumb(double x);
    // Moves the thumb to a number, one beyond either end to that end however far;
    // anything else is a TypeError, NaN or an infinity a ValueError, and neither changes
    // anything.
    void set(const Value& value);
    void update_progress(const Value& value);
    void step_progress();
    void set_zindex();

    Value id, width, height, minimum, maximum, step, value;
    int pointer_radius = 10;
    int line_height = 5;
    Value rowCol, pos_x, pos_y, zIndex, type;
    std::string thumb;  // the thumb's canvas item

private:
    // Places the frame with one of its position or size fields replaced; the field is
    // written only once Tk accepted it.
    void place_frame(Value& field, const Value& v);
    double middle() const;

    std::string frame_;
    tk::Binding on_click_, on_drag_;
    zorder::Registration zorder_;
};

}  // namespace tavlo
