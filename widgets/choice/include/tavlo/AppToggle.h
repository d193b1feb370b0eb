// An on/off switch drawn on a canvas: the canvas background is the track, a square knob
// sits at its left end when off and at its right end when on. Releasing the first button
// on the canvas flips it; the knob and the track take the colours of the new state.
//
//     tavlo::AppPanel holder(screen, "wifi-frame", "rgba(0, 0, 0, 1)", 60, 30, "", 0, 0, "", 0);
//     tavlo::AppToggle wifi(holder, "wifi", "rgba(255, 255, 255, 1)", "rgba(255, 255, 255, 1)", "Arial",
//                           false, "#2e7d32", "#9e9e9e", "", 60, 30, "switch", 20, 40, 1);
//     bool on = wifi.get_property("value").get<bool>();   // the state, as `state` holds it
//
// The toggle takes over the frame it is given: it places (or grids) that frame at its
// position and size and packs its canvas into it, so every toggle needs a frame of its own.
// The knob colours are rgba texts converted by the shared utilities; the track colours are
// Tk colours, handed over unconverted. The toggle tells nobody it was flipped: read `state`
// or "value". Properties are nested paths, recorded beside the drawing: no property changes
// what is drawn. "textFont", "checked", "togglerBackColorOn", "togglerBackColorOff",
// "backColorTwo" and "zIndex" are recorded and fill slots of their own, which answer their
// reading (MissingAttributeError until first set); every other name is recorded and
// refused. A path through a missing level stores nothing and is still passed on; reading a
// missing name or level gives absent. set_zindex() restacks the canvas among the frame's
// children by the constructor's `zIndex`. path() is the canvas.
//
// Its Tk window is destroyed with the object: keep the object while the widget is shown.
#pragma once

#include "tavlo/properties/nested.h"
#include "tavlo/tk/session.h"

#include <array>
#include <string>

namespace tavlo {

class AppToggle : public NestedPropertyMap {
public:
    // `text_font` and `type` are not used; `backColorTwo` is only recorded.
    AppToggle(const tk::Window& frame, const Value& id, const Value& back_color, const Value& fore_color,
              const Value& text_font, const Value& checked, const Value& togglerBackColorOn,
              const Value& togglerBackColorOff, const Value& backColorTwo, const Value& width, const Value& height,
              const Value& type, const Value& pos_x, const Value& pos_y, const Value& zIndex,
              const Value& rowCol = nullptr);
    AppToggle(const AppToggle&) = delete;
    AppToggle& operator=(const AppToggle&) = delete;

    // A new knob for `checked` in a canvas of width x height, filled with `color`, no outline;
    // returns its item.
    std::string create_button(const Value& checked, const Value& width, const Value& height, const Value& color);
    // Flips the switch and redraws; the event, if any, is not used.
    void toggle(const tk::Event& event = {});
    // The knob's x1, y1, x2, y2 for a state, from the canvas's size now (its configured
    // size while it has never been shown). Nothing is clamped.
    std::array<double, 4> get_button_coords(bool state) const;
    void set_zindex();

    const std::string& path() const { return canvas.path(); }

    Value id, state, back_color, fore_color, togglerBackColorOn, togglerBackColorOff;
    tk::OwnedWindow canvas;   // the track, a child of the frame
    std::string button;  // the knob's canvas item
    Value rowCol, pos_x, pos_y, width, height, zIndex;

private:
    tk::Binding on_release_;
};

}  // namespace tavlo
