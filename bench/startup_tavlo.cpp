// The start-up workload of bench/startup, written with the library: one window, 60
// cut-corner buttons showing one picture and a text, 30 labels with text, drawn once, then
// the process ends. startup_bare.tcl and startup_peer.py draw the same window.
//   startup_tavlo PICTURES_DIR
#include "tavlo/AppButton.h"
#include "tavlo/AppLabel.h"
#include "tavlo/AppScreen.h"
#include "tavlo/shared/utils.h"

#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    tavlo::shared::utils::set_resources_dir(argv[1]);
    tavlo::Screen screen("main", "Start-up", 1000, 700, "rgba(240, 240, 240, 1)");

    std::vector<std::unique_ptr<tavlo::AppButton>> buttons;
    for (int i = 0; i < 60; ++i) {
        const int x = 4 + (i % 6) * 164, y = 4 + (i / 6) * 44;
        auto b = std::make_unique<tavlo::AppButton>(
            screen, "b" + std::to_string(i), "rgba(0, 120, 215, 1)", "rgba(255, 255, 255, 1)", 0,
            "rgba(0, 0, 0, 1)", 8, 8, 8, 8, true, "", "", "", "Helvetica", "Center", false, 160, 40, "push", x, y,
            "Button " + std::to_string(i), 1, false);
        b->display_image("icon-64.png", 32, 32, tavlo::Value::array({20, 20}), "center", "Left");
        buttons.push_back(std::move(b));
    }
    std::vector<std::unique_ptr<tavlo::AppLabel>> labels;
    for (int i = 0; i < 30; ++i) {
        const int x = 4 + (i % 6) * 164, y = 452 + (i / 6) * 34;
        auto l = std::make_unique<tavlo::AppLabel>(screen, "l" + std::to_string(i), "rgba(255, 255, 255, 1)", x, y,
                                                   160, 30);
        l->display_text("Label " + std::to_string(i), tavlo::Value::array({80, 15}), "Helvetica", 16,
                        "rgba(0, 0, 0, 1)", false, false);
        labels.push_back(std::move(l));
    }
    screen.update();
}
