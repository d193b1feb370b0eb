// The showcase application: one window, a section per family of widgets and devices.
#pragma once

#include "tavlo/AppScreen.h"
#include "tavlo/tk/session.h"

#include <functional>

#include <any>
#include <memory>
#include <vector>

namespace tavlo {
class AppButton;
}

namespace showcase {

// Keeps every widget of the showcase alive for as long as the window runs.
struct Keep {
    std::vector<std::shared_ptr<void>> items;
    // Run in order once every section is built.
    std::vector<std::function<void()>> after_build;
    // Run when closing and again once the event loop has ended (so each must bear a second
    // run): timers' workers keep the process alive until stopped.
    std::vector<std::function<void()>> at_exit;
    // Let go of in the reverse order of making, as locals are: what was made later (a timer
    // flashing an LED, a widget in a panel) may use what was made before it.
    ~Keep() {
        while (!items.empty()) items.pop_back();
    }
    template <class T, class... A>
    T& make(A&&... args) {
        auto p = std::make_shared<T>(std::forward<A>(args)...);
        items.push_back(p);
        return *p;
    }
};

// Runs fn now and then every ms milliseconds on Tk's timer, for as long as it lives.
class Repeat {
public:
    Repeat(std::shared_ptr<tavlo::tk::Session> session, int ms, std::function<void()> fn)
        : session_(std::move(session)), ms_(ms), fn_(std::move(fn)) {
        tick();
    }

private:
    void tick() {
        fn_();
        timer_ = tavlo::tk::Timer(session_, ms_, [this] { tick(); });
    }
    std::shared_ptr<tavlo::tk::Session> session_;
    int ms_;
    std::function<void()> fn_;
    tavlo::tk::Timer timer_;
};

tavlo::AppButton& make_button(const tavlo::tk::Window& parent, Keep& keep, const char* id, const char* colour,
                              bool cut_corners, int width, int height, int x, int y, const char* text,
                              int z_index, const char* behind = "#f4f6fa");

void add_containers(tavlo::Screen& screen, Keep& keep);
void add_buttons(tavlo::Screen& screen, Keep& keep);
void add_display(tavlo::Screen& screen, Keep& keep);
void add_devices(tavlo::Screen& screen, Keep& keep, bool simulated);
void add_sensors(tavlo::Screen& screen, Keep& keep, bool simulated);
void add_date_video(tavlo::Screen& screen, Keep& keep);
void add_range(tavlo::Screen& screen, Keep& keep);
void add_choice(tavlo::Screen& screen, Keep& keep);
void add_loaders(tavlo::Screen& screen, Keep& keep);
void add_entry(tavlo::Screen& screen, Keep& keep);
void add_charts(tavlo::Screen& screen, Keep& keep);
void add_checkboxes(tavlo::Screen& screen, Keep& keep);

}  // namespace showcase
