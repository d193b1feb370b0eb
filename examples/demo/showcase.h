// The showcase application: one window, a section per family of widgets and devices.
#pragma once

#include "tavlo/AppScreen.h"

#include <any>
#include <memory>
#include <vector>

namespace showcase {

// Keeps every widget of the showcase alive for as long as the window runs.
struct Keep {
    std::vector<std::shared_ptr<void>> items;
    template <class T, class... A>
    T& make(A&&... args) {
        auto p = std::make_shared<T>(std::forward<A>(args)...);
        items.push_back(p);
        return *p;
    }
};

void add_containers(tavlo::Screen& screen, Keep& keep);

}  // namespace showcase
