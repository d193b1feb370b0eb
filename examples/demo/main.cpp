// tavlo showcase: every widget family in one window.
//   tavlo-demo [--exit-after MS]
#include "showcase.h"

#include "tavlo/shared/utils.h"
#include "tavlo/tk/session.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    int exit_after = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exit-after") == 0 && i + 1 < argc) exit_after = std::atoi(argv[++i]);
    }
    tavlo::shared::utils::set_resources_dir(TAVLO_DEMO_RESOURCES);

    tavlo::Screen screen("showcase", "tavlo showcase", 800, 480, "rgba(244, 246, 250, 1)");
    showcase::Keep keep;
    try {
        showcase::add_containers(screen, keep);
    } catch (const std::exception& e) {
        std::cerr << "showcase: " << e.what() << "\n";
        return 1;
    }
    tavlo::tk::Timer stop;
    if (exit_after > 0) stop = tavlo::tk::Timer(screen.session_ptr(), exit_after, [&] { screen.quit(); });
    screen.mainloop();
    return 0;
}
