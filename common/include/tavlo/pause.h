// Pausing the calling thread for a number of seconds, whole or fractional, as components do
// between switching a pin and recording it.
#pragma once

#include "tavlo/errors.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <sstream>

namespace tavlo {

// ValueError for a negative or non-number length, and for one beyond what a timespec holds
// on every target (32-bit time_t included). Interrupted sleeps are resumed.
inline void pause_seconds(double seconds) {
    if (!(seconds >= 0) || seconds > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        std::ostringstream out;
        out << "a pause must be a number of seconds from 0 to " << std::numeric_limits<std::int32_t>::max()
            << ", not " << seconds;
        throw ValueError(out.str());
    }
    double whole = std::floor(seconds);
    timespec left{static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
    while (nanosleep(&left, &left) == -1 && errno == EINTR) {
    }
}

}  // namespace tavlo
