// The plotting canvas of a figure: a Tk canvas of the figure's size, in the parent given,
// showing the figure as one photo. It is placed, gridded, restacked and destroyed like any
// window; draw() renders the figure anew.
#pragma once

#include "tavlo/chart/figure.h"
#include "tavlo/tk/photo.h"
#include "tavlo/tk/session.h"

#include <string>

namespace tavlo::chart {

class Canvas : public tk::OwnedWindow {
public:
    // The figure must outlive the canvas.
    Canvas(const Figure& figure, const tk::Window& parent);

    // Renders the figure and shows it, in the photo shown before when there is one. Once the
    // Tk window is gone nothing is rendered.
    void draw();
    bool exists() const;

    const tk::Photo& photo() const { return photo_; }  // what the canvas shows; empty before draw()

private:
    const Figure& figure_;
    std::string item_;
    tk::Photo photo_;
};

}  // namespace tavlo::chart
