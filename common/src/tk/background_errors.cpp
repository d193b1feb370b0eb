// Where errors nobody waits for go: failed callbacks, X errors.
#include "tavlo/tk/session.h"

#include <cstdio>
#include <mutex>

namespace tavlo::tk {

namespace {
std::mutex handler_mutex;
Session::ErrorHandler& handler() {
    static Session::ErrorHandler h;
    return h;
}
}  // namespace

void Session::set_background_error_handler(ErrorHandler h) {
    std::lock_guard lock(handler_mutex);
    handler() = std::move(h);
}

void Session::report_background_error(const std::string& message) {
    ErrorHandler h;
    {
        std::lock_guard lock(handler_mutex);
        h = handler();
    }
    if (h) {
        // A throwing handler must not end the process or stop later reports.
        try {
            h(message);
            return;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "background error handler failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "background error handler failed\n");
        }
    }
    // stdio, not iostreams: the stream set-up alone costs every process half a megabyte.
    std::fprintf(stderr, "background error: %s\n", message.c_str());
    std::fflush(stderr);
}

}  // namespace tavlo::tk
