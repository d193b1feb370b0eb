// A fresh Screen for every test, with helpers to ask Tk what it shows.
#pragma once

#include "tavlo/AppScreen.h"
#include "tavlo/tk/session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tavlo::testing {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        tk::Session::set_background_error_handler(
            [this](const std::string& m) { background_errors.push_back(m); });
        screen = std::make_unique<Screen>("main", "Test", 800, 480, "rgba(240, 240, 240, 1)");
    }
    void TearDown() override {
        screen.reset();
        tk::Session::set_background_error_handler({});
    }

    tk::Session& tk() { return screen->session(); }
    // One Tk command; the result as text.
    template <class... A>
    std::string ask(A&&... words) {
        return tk().call(std::forward<A>(words)...).str();
    }
    // A `place info` or `grid info` option of a window ("-x" gives its x).
    std::string info(const std::string& manager, const std::string& path, const std::string& option) {
        auto items = tk().call(manager, "info", path).elements(tk().interp());
        for (std::size_t i = 0; i + 1 < items.size(); i += 2)
            if (items[i].str() == option) return items[i + 1].str();
        return "<none>";
    }
    std::string manager(const std::string& path) { return ask("winfo", "manager", path); }
    // The children of a window in stacking order, lowest first.
    std::vector<std::string> children(const std::string& path) {
        std::vector<std::string> out;
        for (const auto& o : tk().call("winfo", "children", path).elements(tk().interp())) out.push_back(o.str());
        return out;
    }
    // The message of the error of kind E a call ends in; empty when it succeeds.
    template <class E, class F>
    std::string message_of(F&& call) {
        try {
            call();
        } catch (const E& e) {
            return e.what();
        }
        return "";
    }

    std::unique_ptr<Screen> screen;
    std::vector<std::string> background_errors;
};

}  // namespace tavlo::testing
