/*
 * Checks the length of a pause, then hands it to the installed replacement function, or sleeps in
 * the calling thread when there is none. The mutex guards only the shared replacement. Installing
 * an empty function brings the real sleep back.
 */
#include "tavlo/pause.h"

#include "tavlo/errors.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <mutex>
#include <sstream>

namespace tavlo {

namespace {

std::mutex pause_mutex;
PauseFunction& replacement() {
    static PauseFunction f;
    return f;
}

void sleep_seconds(double seconds) {
    double whole = std::floor(seconds);
    timespec left{static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
    // nanosleep writes the unslept time back into left, so a signal resumes the pause and does not
    // restart it.
    while (nanosleep(&left, &left) == -1 && errno == EINTR) {
    }
}

}  // namespace

void pause_seconds(double seconds) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(seconds >= 0) || seconds > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        std::ostringstream out;
        out << "a pause must be a number of seconds from 0 to " << std::numeric_limits<std::int32_t>::max()
            << ", not " << seconds;
        throw ValueError(out.str());
    }
    // Copied under the lock and called outside it, so a long pause does not block
    // set_pause_function.
    PauseFunction pause;
    {
        std::lock_guard lock(pause_mutex);
        pause = replacement();
    }
    if (pause) pause(seconds);
    else sleep_seconds(seconds);
}

void set_pause_function(PauseFunction pause) {
    std::lock_guard lock(pause_mutex);
    replacement() = std::move(pause);
}

}  // namespace tavlo
