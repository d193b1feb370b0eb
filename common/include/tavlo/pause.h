// Pausing the calling thread for a number of seconds, whole or fractional, as components do
// between switching a pin and recording it.
#pragma once

#include <functional>

namespace tavlo {

// ValueError for a negative or non-number length, and for one beyond what a timespec holds
// on every target (32-bit time_t included). Interrupted sleeps are resumed.
void pause_seconds(double seconds);

// What a pause does once its length is accepted; nothing given: sleep. Lets a test see how
// long a component pauses without waiting for it. Safe to call while other threads pause.
using PauseFunction = std::function<void(double seconds)>;
void set_pause_function(PauseFunction pause);

}  // namespace tavlo
