// A small panel built against an installed copy: three widgets, a Tk variable and a Tcl
// result held in a tk::Obj, whose reference counting is inline Tcl, so the link needs libtcl.
#include <tavlo/AppLabel.h>
#include <tavlo/AppPanel.h>
#include <tavlo/AppScreen.h>
#include <tavlo/AppTrackBar.h>
#include <tavlo/tk/variable.h>

#include <iostream>

int main() {
    tavlo::Screen screen("app", "Greenhouse", 800, 480, "rgba(0, 0, 0, 1)");
    tavlo::AppPanel holder(screen, "h", "rgba(40, 40, 40, 1)", 200, 30, "", 0, 0, "", 0);
    tavlo::AppTrackBar humidity(holder, "humidity", "rgba(200, 200, 200, 1)", "rgba(0, 120, 215, 1)", "Arial",
                                200, 30, "", 20, 40, 0, 100, 10, 1);
    // A widget of the kit: its font rule goes through the installed tavlo_widget_kit.
    tavlo::AppLabel label(screen, "l", "rgba(255, 255, 255, 1)", 20, 100, 80, 20);
    label.set_property("textFont/size", 9);
    humidity.set_property("value", 30);

    tavlo::tk::Variable shown(screen.session_ptr(), tavlo::tk::Obj(humidity.get_property("value")));
    const tavlo::tk::Obj kind = screen.session().call("winfo", "class", humidity.path());
    screen.set_property("width", 1024);
    screen.set_property("height", 600);
    std::cout << screen.geometry_text() << " " << shown.get_string() << " " << kind.str() << "\n";
}
