// A fresh Screen per test and buttons built from a set of arguments that each test
// changes only where it matters.
#pragma once

#include "support/tk_fixture.h"

#include "tavlo/AppButton.h"
#include "tavlo/shared/utils.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::testing {

struct ButtonArgs {
    Value id = "b1", back_color = "rgba(0, 120, 215, 1)", fore_color = "rgba(255, 255, 255, 1)",
          border_size = 5, border_color = "rgba(10, 20, 30, 1)", bl = 10, br = 10, tl = 10, tr = 10,
          enabled = true, bg_image_name = "", image_path = "", image_align = "", text_font = "Helvetica",
          text_font_align = "Center", read_only = false, width = 100, height = 40, type = "push", pos_x = 10,
          pos_y = 20, text = "OK", z_index = 1, image_enabled = false, rowCol = nullptr;
};

class ButtonTest : public ScreenTest {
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

    std::unique_ptr<AppButton> make(const ButtonArgs& a = {}, const tk::Window* parent = nullptr) {
        return std::make_unique<AppButton>(parent ? *parent : *screen, a.id, a.back_color, a.fore_color,
                                           a.border_size, a.border_color, a.bl, a.br, a.tl, a.tr, a.enabled,
                                           a.bg_image_name, a.image_path, a.image_align, a.text_font,
                                           a.text_font_align, a.read_only, a.width, a.height, a.type, a.pos_x,
                                           a.pos_y, a.text, a.z_index, a.image_enabled, a.rowCol);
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
    std::string item_option(const AppButton& b, const std::string& item, const std::string& option) {
        return ask(b.path(), "itemcget", item, option);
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
};

}  // namespace tavlo::testing
