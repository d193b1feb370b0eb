// A fresh Screen per test, with helpers to read a loader's canvas items and to let Tk's
// timers run for a while.
#pragma once

#include "support/tk_fixture.h"

#include "tavlo/AppLoader.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tavlo::testing {

class LoaderTest : public ScreenTest {
protected:
    std::vector<std::string> words(const tk::Obj& list) {
        std::vector<std::string> out;
        for (const auto& o : list.elements(tk().interp())) out.push_back(o.str());
        return out;
    }
    std::vector<double> numbers(const tk::Obj& list) {
        std::vector<double> out;
        for (const auto& o : list.elements(tk().interp())) out.push_back(o.to_double(tk().interp()));
        return out;
    }
    std::vector<std::string> items(const tk::Window& canvas) { return words(tk().call(canvas.path(), "find", "all")); }
    std::vector<double> coords(const tk::Window& canvas, const std::string& item) {
        return numbers(tk().call(canvas.path(), "coords", item));
    }
    double item_number(const tk::Window& canvas, const std::string& item, const char* option) {
        return tk().call(canvas.path(), "itemcget", item, option).to_double(tk().interp());
    }
    // Timers pending in the interpreter, whoever armed them.
    std::vector<std::string> pending_timers() { return words(tk().call("after", "info")); }

    // Serves Tk events for `ms` milliseconds.
    void run_for(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            screen->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Serves Tk events until the condition holds; false after a generous deadline.
    bool run_until(const std::function<bool()>& condition, int ms = 20000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            screen->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // A loader of `style`, 100 x 100, with its placement fields set as the widget sets them.
    std::unique_ptr<app_loader::BaseLoader> make(const Value& style, Value rowCol = nullptr) {
        auto l = app_loader::create_loader(*screen, style, 100, 100, rowCol);
        l->pos_x = 20;
        l->pos_y = 30;
        l->width = 100;
        l->height = 100;
        l->rowCol = rowCol;
        return l;
    }
};

}  // namespace tavlo::testing
