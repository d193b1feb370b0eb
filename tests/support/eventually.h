// Waiting, with a generous timeout, for what another thread does.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace tavlo::testing {

// Polls until the condition holds; false after the timeout. For what another thread does.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace tavlo::testing
