// tavlo showcase: every widget family in one window.
//   tavlo-demo [--board] [--exit-after MS]
#include "showcase.h"

#include "tavlo/gpio.h"
#include "tavlo/shared/utils.h"
#include "tavlo/tk/session.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    int exit_after = 0;
    bool simulated = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exit-after") == 0 && i + 1 < argc) exit_after = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--board") == 0) simulated = false;
    }
    // Off the board, the devices run on the simulated board; --board uses the header pins.
    if (simulated) tavlo::gpio::use_simulated_board();
    tavlo::shared::utils::set_resources_dir(TAVLO_DEMO_RESOURCES);

    tavlo::Screen screen("showcase", "tavlo showcase", 1280, 800, "rgba(244, 246, 250, 1)");
    showcase::Keep keep;
    try {
        showcase::add_containers(screen, keep);
        showcase::add_buttons(screen, keep);
        showcase::add_display(screen, keep);
        showcase::add_devices(screen, keep, simulated);
        showcase::add_sensors(screen, keep, simulated);
        showcase::add_date_video(screen, keep);
        showcase::add_range(screen, keep);
        showcase::add_choice(screen, keep);
        showcase::add_loaders(screen, keep);
        showcase::add_entry(screen, keep);
        showcase::add_charts(screen, keep);
        showcase::add_checkboxes(screen, keep);
        for (auto& f : keep.after_build) f();
    } catch (const std::exception& e) {
        std::cerr << "showcase: " << e.what() << "\n";
        return 1;
    }
    // Closing: stop the workers first, then let the loop serve what they had sent it. What
    // the grace lets start (a timer armed at build) is stopped again once the loop has ended.
    tavlo::tk::Timer stop, grace;
    auto shutdown = [&] {
        for (auto& f : keep.at_exit) f();
        grace = tavlo::tk::Timer(screen.session_ptr(), 300, [&] { screen.quit(); });
    };
    tavlo::tk::Command on_close(screen.session_ptr(), [&](tavlo::tk::Args) {
        shutdown();
        return tavlo::tk::Obj();
    });
    screen.session().call("wm", "protocol", ".", "WM_DELETE_WINDOW", on_close.name());
    if (exit_after > 0) stop = tavlo::tk::Timer(screen.session_ptr(), exit_after, shutdown);
    screen.mainloop();
    for (auto& f : keep.at_exit) f();
    return 0;
}
