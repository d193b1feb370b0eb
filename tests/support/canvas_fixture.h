// A fresh Screen per test for the canvas-drawn widgets: pictures come from the test
// resources, calculate_coords can be made to answer a fixed point and remember its calls,
// and Tk answers are read as numbers or words.
#pragma once

#include "support/tk_fixture.h"

#include "tavlo/errors.h"
#include "tavlo/shared/utils.h"

#include <string>
#include <vector>

namespace tavlo::testing {

class CanvasTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        shared::utils::set_resources_dir(TAVLO_TEST_RESOURCES);
    }
    void TearDown() override {
        shared::utils::override_calculate_coords({});
        shared::utils::set_resources_dir("resources");
        ScreenTest::TearDown();
    }

    // A Tk answer that is a list of numbers.
    template <class... A>
    std::vector<double> numbers(A&&... words) {
        std::vector<double> out;
        for (const auto& o : tk().call(std::forward<A>(words)...).elements(tk().interp()))
            out.push_back(o.to_double(tk().interp()));
        return out;
    }
    std::vector<std::string> words(const std::string& list) {
        std::vector<std::string> out;
        for (const auto& o : tk::Obj(list).elements(tk().interp())) out.push_back(o.str());
        return out;
    }
    std::string item_option(const tk::Window& canvas, const std::string& item, const std::string& option) {
        return ask(canvas.path(), "itemcget", item, option);
    }
    // Photos alive in the interpreter.
    std::size_t photo_count() {
        std::size_t n = 0;
        for (const auto& name : words(ask("image", "names")))
            if (ask("image", "type", name) == "photo") ++n;
        return n;
    }
    // calculate_coords answering `point` and `anchor`, remembering what it was asked.
    struct CoordsCall {
        Value item, align, width, height;
    };
    std::vector<CoordsCall> coords_calls;
    void answer_coords(Value point, std::string anchor) {
        shared::utils::override_calculate_coords(
            [this, point, anchor](const tk::Window&, const Value& item, const Value& align, const Value& w,
                                  const Value& h) {
                coords_calls.push_back({item, align, w, h});
                return Value::array({point, anchor});
            });
    }
    // calculate_coords failing, so that only what a display call itself does shows.
    void refuse_coords() {
        shared::utils::override_calculate_coords(
            [](const tk::Window&, const Value&, const Value&, const Value&, const Value&) -> Value {
                throw ValueError("no alignment");
            });
    }
};

}  // namespace tavlo::testing
