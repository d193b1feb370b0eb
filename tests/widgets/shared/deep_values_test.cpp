// A value nested too deep for the stack is refused by every kind before it is copied:
// given whole, to the constructor, to set_property or process_set_property, or grown one
// path level at a time. What is taken, up to the limit, reads back, prints and goes.
#include "support/deep_value.h"
#include "support/tk_fixture.h"

#include "tavlo/AppButton.h"
#include "tavlo/AppChart.h"
#include "tavlo/AppCheckBox.h"
#include "tavlo/AppColorPicker.h"
#include "tavlo/AppDateTimePicker.h"
#include "tavlo/AppLabel.h"
#include "tavlo/AppLayout.h"
#include "tavlo/AppListBox.h"
#include "tavlo/AppLoader.h"
#include "tavlo/AppNumericUpDown.h"
#include "tavlo/AppPanel.h"
#include "tavlo/AppPictureBox.h"
#include "tavlo/AppProgressBar.h"
#include "tavlo/AppRadioButton.h"
#include "tavlo/AppTextBox.h"
#include "tavlo/AppToggle.h"
#include "tavlo/AppTrackBar.h"
#include "tavlo/AppVideo.h"
#include "tavlo/errors.h"
#include "tavlo/tk/variable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using tavlo::Value;
using tavlo::testing::nested;
namespace tk = tavlo::tk;
namespace value = tavlo::value;

namespace {

const Value red = "rgba(255, 0, 0, 1)", blue = "rgba(0, 0, 255, 1)";

// How deep a path may reach into the records it stores into.
enum class Paths { none, one_level, any_depth };

// One made widget, container or screen, seen through its property operations.
struct Made {
    std::shared_ptr<void> keep;
    std::function<void(const std::string&, const Value&)> set, process;
    std::function<Value(const std::string&)> get;
};

template <class W>
Made made(std::unique_ptr<W> w) {
    W* p = w.get();
    return {std::shared_ptr<W>(std::move(w)), [p](const std::string& n, const Value& v) { p->set_property(n, v); },
            [p](const std::string& n, const Value& v) { p->process_set_property(n, v); },
            [p](const std::string& n) { return p->get_property(n); }};
}

class DeepValues : public tavlo::testing::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        group = std::make_unique<tk::Variable>(screen->session_ptr(), "");
        ask("frame", ".frames");
    }
    void TearDown() override {
        group.reset();
        frames.clear();
        ScreenTest::TearDown();
    }

    // A plain frame for the kinds that take one over.
    const tk::Window& frame() {
        const std::string path = tk().child_path(".frames");
        ask("frame", path);
        ask("place", path, "-x", 0, "-y", 0, "-width", 400, "-height", 300);
        frames.push_back(std::make_unique<tk::Window>(screen->session_ptr(), path));
        return *frames.back();
    }

    // Every Tk window but the frames made here.
    std::vector<std::string> windows() {
        std::vector<std::string> all, open{"."};
        while (!open.empty()) {
            const std::string path = open.back();
            open.pop_back();
            for (const auto& child : children(path)) {
                open.push_back(child);
                bool ours = child == ".frames";
                for (const auto& f : frames) ours = ours || f->path() == child;
                if (!ours) all.push_back(child);
            }
        }
        return all;
    }

    struct Kind {
        std::string name;
        Paths paths;
        // Made with `kept` as one of the values its constructor records.
        std::function<Made(DeepValues&, const Value& kept)> make;
        Value usual;  // what `kept` is otherwise
    };

    std::vector<Kind> kinds() {
        return {
            {"Screen", Paths::none,
             [](DeepValues& t, const Value& title) {
                 if (title != "Test") return made(std::make_unique<tavlo::Screen>("second", title, 100, 100, "#ffffff"));
                 return Made{nullptr, [&t](auto& n, auto& v) { t.screen->set_property(n, v); },
                             [&t](auto& n, auto& v) { t.screen->process_set_property(n, v); },
                             [&t](auto& n) { return t.screen->get_property(n); }};
             },
             "Test"},
            {"AppPanel", Paths::one_level,
             [](DeepValues& t, const Value& z) {
                 return made(std::make_unique<tavlo::AppPanel>(*t.screen, "p", red, 200, 100, "plain", 10, 20, "", z));
             },
             1},
            {"AppLayout", Paths::one_level,
             [](DeepValues& t, const Value& x) { return made(std::make_unique<tavlo::AppLayout>(*t.screen, "row", 200, 100, x, 20)); },
             10},
            {"AppButton", Paths::one_level,
             [](DeepValues& t, const Value& z) {
                 return made(std::make_unique<tavlo::AppButton>(*t.screen, "b", red, blue, 2, red, 4, 4, 4, 4, true, "", "", "",
                                                                "Helvetica", "Center", false, 100, 40, "push", 10, 20,
                                                                "OK", z, false));
             },
             1},
            {"AppLabel", Paths::one_level,
             [](DeepValues& t, const Value& id) {
                 return made(std::make_unique<tavlo::AppLabel>(*t.screen, id, red, 10, 20, 200, 50));
             },
             "l"},
            {"AppPictureBox", Paths::one_level,
             [](DeepValues& t, const Value& z) {
                 ::testing::internal::CaptureStdout();  // it prints its place
                 try {
                     auto p = std::make_unique<tavlo::AppPictureBox>(*t.screen, "p", red, blue, 1, "", 10, 20, "plain", 30, 20, z);
                     ::testing::internal::GetCapturedStdout();
                     return made(std::move(p));
                 } catch (...) {
                     ::testing::internal::GetCapturedStdout();
                     throw;
                 }
             },
             1},
            {"AppCheckBox", Paths::one_level,
             [](DeepValues& t, const Value& checked) {
                 return made(std::make_unique<tavlo::AppCheckBox>(*t.screen, "cb", "#ffffff", 10, 20, 160, 32, "state", checked));
             },
             false},
            {"AppRadioButton", Paths::any_depth,
             [](DeepValues& t, const Value& z) {
                 return made(std::make_unique<tavlo::AppRadioButton>(*t.screen, "S", red, blue, "Helvetica 12", 90, 24, "radio",
                                                                     20, 40, false, *t.group, "Small", z, "Left"));
             },
             1},
            {"AppToggle", Paths::any_depth,
             [](DeepValues& t, const Value& z) {
                 return made(std::make_unique<tavlo::AppToggle>(t.frame(), "w", "rgba(255, 0, 0, 1)", "#0000ff", "Arial",
                                                                false, "#00ff00", "#808080", "#010203", 60, 30, "switch",
                                                                20, 40, z));
             },
             2},
            {"AppTrackBar", Paths::any_depth,
             [](DeepValues& t, const Value& z) {
                 return made(std::make_unique<tavlo::AppTrackBar>(t.frame(), "t", "rgba(200, 200, 200, 1)", "#0000ff",
                                                                  "Arial", 200, 30, "slider", 20, 40, 0, 100, 10, z));
             },
             1},
            {"AppProgressBar", Paths::any_depth,
             [](DeepValues& t, const Value& z) {
                 return made(std::make_unique<tavlo::AppProgressBar>(*t.screen, 7, red, blue, "Arial", 0, 0, 100, 300, 16, "bar",
                                                                     10, 50, 10, z));
             },
             1},
            {"AppNumericUpDown", Paths::any_depth,
             [](DeepValues& t, const Value& id) {
                 return made(std::make_unique<tavlo::AppNumericUpDown>(*t.screen, id, "#ffffff", "#102030", 10, 20, 80, 24));
             },
             "n"},
            {"AppTextBox", Paths::one_level,
             [](DeepValues& t, const Value& z) {
                 return made(std::make_unique<tavlo::AppTextBox>(*t.screen, "tb", red, blue, 2, red, 4, 4, 4, 4, true, "Arial",
                                                                 false, 200, 30, "text", nullptr, 10, 20, false, "", z));
             },
             3},
            {"AppListBox", Paths::one_level,
             [](DeepValues& t, const Value& z) {
                 return made(std::make_unique<tavlo::AppListBox>(*t.screen, "lb", 160, 120, 10, 20, "#ffffff", "#102030",
                                                                 Value::array({"one", "two"}), "list", z));
             },
             1},
            {"AppColorPicker", Paths::any_depth,
             [](DeepValues& t, const Value& z) {
                 return made(std::make_unique<tavlo::AppColorPicker>(t.frame(), "picker", "#ffffff", "picker", z));
             },
             1},
            {"AppDateTimePicker", Paths::any_depth,
             [](DeepValues& t, const Value& z) {
                 ::testing::internal::CaptureStdout();  // it prints the date it shows
                 try {
                     auto p = std::make_unique<tavlo::AppDateTimePicker>(*t.screen, "d", "#ffffff", "#202020", "Helvetica 11",
                                                                         240, "date", 30, 50, "day", z);
                     ::testing::internal::GetCapturedStdout();
                     return made(std::move(p));
                 } catch (...) {
                     ::testing::internal::GetCapturedStdout();
                     throw;
                 }
             },
             2},
            {"AppLoader", Paths::any_depth,
             [](DeepValues& t, const Value& z) {
                 return made(std::make_unique<tavlo::AppLoader>(*t.screen, "busy", "", "loader", 20, 30, 100, 100, "Ring", z));
             },
             1},
            {"AppChart", Paths::any_depth,
             [](DeepValues& t, const Value& z) {
                 const std::string options = R"({"type": "bar", "data": [3, 5], "xAxisLabel": "x", "yAxisLabel": "y",)"
                                             R"( "showXAxisLabel": true, "showYAxisLabel": false})";
                 return made(std::make_unique<tavlo::AppChart>(*t.screen, "c", "#ffffff", 320, 240, "chart", 10, 20, options, z));
             },
             1},
            {"AppVideo", Paths::none,
             [](DeepValues& t, const Value& z) {
                 auto v = std::make_unique<tavlo::AppVideo>(*t.screen, "v", 160, 120, "video", 10, 20, "clip.mp4", z);
                 return Made{std::shared_ptr<tavlo::AppVideo>(std::move(v)), {}, {}, {}};
             },
             3},
        };
    }

    // Sets a name no rule applies; the refusals that come after the value is kept are not the point here.
    static void set_quietly(const Made& m, const std::string& name, const Value& v) {
        try {
            m.set(name, v);
        } catch (const tavlo::PropertyRefusedError&) {
        } catch (const tavlo::ToolkitError&) {
        }
    }
    // Nothing is kept under the name: reading it fails or gives absent.
    static void expect_nothing_at(const Made& m, const std::string& name) {
        try {
            EXPECT_TRUE(m.get(name).is_null()) << name;
        } catch (const tavlo::Error&) {
        }
    }

    std::unique_ptr<tk::Variable> group;  // the radio button's
    std::vector<std::unique_ptr<tk::Window>> frames;
};

TEST_F(DeepValues, EveryKindRefusesAValueTooDeepForTheStack) {
    const Value deep = nested(100000);
    for (auto& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const auto before = windows();
        EXPECT_THROW(kind.make(*this, deep), tavlo::ValueError);
        EXPECT_EQ(windows(), before);
        Made m = kind.make(*this, kind.usual);
        if (!m.set) continue;
        EXPECT_THROW(m.set("deep", deep), tavlo::ValueError);
        expect_nothing_at(m, "deep");
        EXPECT_THROW(m.process("deep", deep), tavlo::ValueError);
        EXPECT_THROW(m.set("id", deep), tavlo::ValueError);
    }
}

TEST_F(DeepValues, AValueAtTheLimitIsTakenWholeAndReadsBack) {
    for (auto& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_THROW(kind.make(*this, nested(value::max_depth + 1)), tavlo::ValueError);
        // A list where the kind wants a number may fail otherwise, but not for its depth.
        try {
            kind.make(*this, nested(value::max_depth));
        } catch (const tavlo::Error& e) {
            EXPECT_EQ(std::string(e.what()).find("nested more than"), std::string::npos) << e.what();
        }
        Made m = kind.make(*this, kind.usual);
        if (!m.set) continue;
        set_quietly(m, "deep", nested(value::max_depth, true));
        const Value back = m.get("deep");
        EXPECT_EQ(value::depth(back), value::max_depth);
        EXPECT_NO_THROW(value::text(back));
        EXPECT_THROW(m.set("deep", nested(value::max_depth + 1, true)), tavlo::ValueError);
        EXPECT_EQ(value::depth(m.get("deep")), value::max_depth);
    }
}

TEST_F(DeepValues, AnEntryCountsTheRecordItIsStoredIn) {
    for (auto& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        Made m = kind.make(*this, kind.usual);
        if (!m.set) continue;
        set_quietly(m, "rec", Value::object());
        if (kind.paths == Paths::none) {
            // A "/" is part of the name there, so it adds no level.
            set_quietly(m, "rec/e", nested(value::max_depth));
            EXPECT_EQ(value::depth(m.get("rec/e")), value::max_depth);
            continue;
        }
        EXPECT_THROW(m.set("rec/e", nested(value::max_depth)), tavlo::ValueError);
        expect_nothing_at(m, "rec/e");
        set_quietly(m, "rec/e", nested(value::max_depth - 1));
        const Value rec = m.get("rec");
        EXPECT_EQ(value::depth(rec), value::max_depth);
        EXPECT_NO_THROW(value::text(rec));
    }
}

TEST_F(DeepValues, ARecordGrownOnePathLevelAtATimeStopsAtTheLimit) {
    for (auto& kind : kinds()) {
        if (kind.paths != Paths::any_depth) continue;
        SCOPED_TRACE(kind.name);
        Made m = kind.make(*this, kind.usual);
        std::string path = "grown";
        set_quietly(m, path, Value::object());
        for (std::size_t level = 2; level <= value::max_depth; ++level) {
            path += "/grown";
            set_quietly(m, path, Value::object());
        }
        EXPECT_THROW(m.set(path + "/grown", Value::object()), tavlo::ValueError);
        // A single value at the bottom adds no level, but one record more would.
        EXPECT_THROW(m.set(path + "/grown/grown", 1), tavlo::ValueError);
        const Value grown = m.get("grown");
        EXPECT_EQ(value::depth(grown), value::max_depth);
        EXPECT_NO_THROW(value::text(grown));
        EXPECT_EQ(m.get(path), Value::object());
    }
}

}  // namespace
