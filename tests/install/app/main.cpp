#include <tavlo/AppLabel.h>
#include <tavlo/AppPanel.h>
#include <tavlo/AppScreen.h>

#include <iostream>

int main() {
    tavlo::Screen screen("app", "Tiny", 800, 480, "rgba(0, 0, 0, 1)");
    tavlo::AppPanel panel(screen, "p", "rgba(255, 0, 0, 1)", 100, 100, "t", 0, 0, "", 1);
    // A widget of the kit: its font rule goes through the installed tavlo_widget_kit.
    tavlo::AppLabel label(panel, "l", "rgba(255, 255, 255, 1)", 0, 0, 80, 20);
    label.set_property("textFont/size", 9);
    screen.set_property("width", 1024);
    screen.set_property("height", 600);
    std::cout << screen.geometry_text() << "\n";
}
