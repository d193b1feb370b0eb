// A value nested too deep for the stack is refused by every kind before it is copied:
// given whole, to the constructor, to set_property or process_set_property, or grown one
// path level at a time. What is taken, up to the limit, reads back, prints and goes.
#include "support/canvas_fixture.h"
#include "support/deep_value.h"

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
#include <utility>
#include <vector>

using tavlo::Value;
using tavlo::testing::nested;
namespace tk = tavlo::tk;
namespace value = tavlo::value;

namespace {

// Namespace-scope constants, so the static factories and the capture-free lambdas below can use
// them without going through the fixture.
const Value red = "rgba(255, 0, 0, 1)", blue = "rgba(0, 0, 255, 1)";

// How deep a path may reach into the records it stores into.
enum class Paths { none, one_level, any_depth };

// One made widget, container or screen, seen through its property operations.
struct Made {
    // Owns the object behind a type-erased pointer; the deleter taken from the typed pointer stays
    // with it, so the right destructor still runs. The functions below hold only a raw pointer and
    // are valid no longer than this. It is null when the fixture owns the object, as for its own
    // screen.
    std::shared_ptr<void> keep;
    // Both are empty for a kind that is checked through its constructor alone, so a test must look
    // at `set` before calling any of the three. Calling an empty std::function would throw
    // std::bad_function_call.
    std::function<void(const std::string&, const Value&)> set, process;
    std::function<Value(const std::string&)> get;
};

// Hides the widget type behind plain functions, so one loop can drive widgets that share no base
// class here. W only needs set_property, process_set_property and get_property.
template <class W>
Made made(std::unique_ptr<W> w) {
    // Taken before the move in the return statement. The braces are evaluated left to right, so by
    // the time the lambdas capture, `w` is already empty and w.get() would give null.
    W* p = w.get();
    return {std::shared_ptr<W>(std::move(w)), [p](const std::string& n, const Value& v) { p->set_property(n, v); },
            [p](const std::string& n, const Value& v) { p->process_set_property(n, v); },
            [p](const std::string& n) { return p->get_property(n); }};
}

// Two tables carry the work. kinds() tells how to build each widget with one chosen constructor
// argument, and calls() lists other public calls with arguments that they accept. The tests walk a
// table, put a nested value in one place at a time, and compare windows and state before and
// after. A new widget or call is covered by adding a row, not a test.
class DeepValues : public tavlo::testing::CanvasTest {
protected:
    // The base goes first because `screen`, whose session the variable and the frames use, is
    // needed right after it.
    void SetUp() override {
        CanvasTest::SetUp();
        group = std::make_unique<tk::Variable>(screen->session_ptr(), "");
        // The common parent for what frame() makes. It exists before a test takes its first
        // windows() listing, and windows() leaves it out by name.
        ask("frame", ".frames");
    }
    // The variable and the frames were made on the screen's session, so they go before the base
    // tears down. Left to the fixture's destructor, they would be released only after that.
    void TearDown() override {
        group.reset();
        frames.clear();
        CanvasTest::TearDown();
    }

    // A plain frame for the kinds that take one over.
    const tk::Window& frame() {
        // Each call makes a new child of .frames, so widgets built one after another do not share
        // a frame.
        const std::string path = tk().child_path(".frames");
        ask("frame", path);
        ask("place", path, "-x", 0, "-y", 0, "-width", 400, "-height", 300);
        // Held through a pointer so that the returned reference stays good when the vector grows.
        // Widgets and bound calls keep using a frame while later ones are added.
        frames.push_back(std::make_unique<tk::Window>(screen->session_ptr(), path));
        return *frames.back();
    }

    // Every Tk window but the frames made here.
    std::vector<std::string> windows() {
        // Walks the window tree with an explicit stack, from "." down. The order depends only on
        // the tree, so two listings of an unchanged tree are equal and can be compared as they
        // are.
        std::vector<std::string> all, open{"."};
        while (!open.empty()) {
            const std::string path = open.back();
            open.pop_back();
            for (const auto& child : children(path)) {
                // Frames made here are walked too, though they are not listed. A window that a
                // refused constructor left inside one of them therefore still shows up.
                open.push_back(child);
                bool ours = child == ".frames";
                // A row such as AppToggle calls frame() before the constructor gets to refuse, so
                // the new frame stays behind after the throw. Without this exclusion the listing
                // would grow by that frame and the comparison would fail although the widget left
                // nothing.
                for (const auto& f : frames) ours = ours || f->path() == child;
                if (!ours) all.push_back(child);
            }
        }
        return all;
    }

    // One row for a widget kind. `make` may be called several times in a test, with a refused
    // value and then with `usual`, so it must not rely on what an earlier call left.
    struct Kind {
        std::string name;
        // Decides what a "/" in a property name is expected to do, and whether the record-growing
        // test applies to the kind at all.
        Paths paths;
        // Made with `kept` as one of the values its constructor records.
        std::function<Made(DeepValues&, const Value& kept)> make;
        Value usual;  // what `kept` is otherwise
    };

    // In each row the lambda passes its second parameter on to a single constructor argument.
    // Which one differs: a title, an id, a position, a checked flag or the last argument of the
    // constructor. `usual` has to be a value the constructor accepts there, since the tests also
    // build a working object with it.
    std::vector<Kind> kinds() {
        return {
            {"Screen", Paths::none,
             [](DeepValues& t, const Value& title) {
                 // The usual title stands for the fixture's own screen, which is borrowed and not
                 // built again, hence the null owner. Any other title builds a second screen, so
                 // the constructor is what meets the nested value. Properties set through the
                 // borrowed one stay on the fixture's screen for the rest of the test.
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
                 // Google Test allows one stdout capture at a time, so the capture has to be ended
                 // on both ways out. The throwing way is an ordinary one here, because the refusal
                 // tests make this constructor throw. A capture left open would abort the next
                 // attempt to start one.
                 try {
                     auto p = std::make_unique<tavlo::AppPictureBox>(*t.screen, "p", red, blue, 1, "", 10, 20, "plain", 30, 20, z);
                     ::testing::internal::GetCapturedStdout();
                     return made(std::move(p));
                 } catch (...) {
                     ::testing::internal::GetCapturedStdout();
                     // Passed on unchanged, since the caller checks the exception's type.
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
                 // The radio button takes the fixture's variable, which is why SetUp makes it
                 // before any row runs.
                 return made(std::make_unique<tavlo::AppRadioButton>(*t.screen, "S", red, blue, "Helvetica 12", 90, 24, "radio",
                                                                     20, 40, false, *t.group, "Small", z, "Left"));
             },
             1},
            {"AppToggle", Paths::any_depth,
             [](DeepValues& t, const Value& z) {
                 // The frame is made while the arguments are evaluated, so it exists even when the
                 // constructor then throws; windows() allows for that.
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
                     // Captured as for the picture box: the output has to be collected whether the
                     // constructor returns or throws.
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
                 // Only the constructor is checked for this kind. The three empty functions make
                 // the tests skip the property part at their `if (!m.set)` line.
                 return Made{std::shared_ptr<tavlo::AppVideo>(std::move(v)), {}, {}, {}};
             },
             3},
        };
    }

    // Sets a name no rule applies; the refusals that come after the value is kept are not the point here.
    static void set_quietly(const Made& m, const std::string& name, const Value& v) {
        // Only these two types are swallowed. Anything else thrown gets out and fails the test, so
        // a value expected to fit cannot be turned away unnoticed. Since a swallowed refusal says
        // nothing about what was stored, callers read the value back afterwards.
        try {
            m.set(name, v);
        } catch (const tavlo::PropertyRefusedError&) {
        } catch (const tavlo::ToolkitError&) {
        }
    }
    // Nothing is kept under the name: reading it fails or gives absent.
    static void expect_nothing_at(const Made& m, const std::string& name) {
        // Kinds may answer a missing name in either way, so both count as nothing kept. A failed
        // EXPECT_TRUE is recorded and does not depend on the catch, which is there for get().
        try {
            EXPECT_TRUE(m.get(name).is_null()) << name;
        } catch (const tavlo::Error&) {
        }
    }

    // A public call other than the property operations, bound to a fresh object.
    using Args = std::vector<std::reference_wrapper<const Value>>;
    struct Bound {
        // Null for the free functions, which have no object to keep alive.
        std::shared_ptr<void> keep;
        std::function<void(const Args&)> call;
        // Called before and after a refused call, and the two texts must be equal. It can only
        // reveal a change in what it prints, so a call that alters something else needs that added
        // to its row.
        std::function<std::string()> state;  // what the call may change, as text
    };
    // The arguments in `usual` are in the order in which the row's lambda indexes them, so the two
    // must be changed together.
    struct Call {
        std::string name;
        std::vector<Value> usual;  // arguments it takes
        // Called once for a row. The same object then meets the refused arguments one after
        // another and takes the usual ones at the end.
        std::function<Bound(DeepValues&)> bind;
        bool safe_already = false;  // looks at it without a copy: a library error or nothing, and no change
    };

    // The object's properties and `fields` of it, as text.
    template <class W>
    static Bound bound(std::unique_ptr<W> w, std::function<void(W&, const Args&)> call,
                       std::function<std::string(W&)> fields = {}) {
        // Read before the move, as in made(): the lambdas need the address, while the returned
        // owner keeps the object alive.
        W* p = w.get();
        // The call is copied into the lambda because the parameter is gone by the time the test
        // uses it. The same holds for `fields`, which may be empty and is tested before use.
        return {std::shared_ptr<W>(std::move(w)), [p, call](const Args& a) { call(*p, a); },
                [p, fields] { return value::text(p->properties) + (fields ? "; " + fields(*p) : ""); }};
    }
    // Takes references, so the widget's fields are printed without first being copied into the
    // list. The space after each value keeps neighbours apart; without it 1 and 23 could read the
    // same as 12 and 3.
    static std::string texts(std::initializer_list<std::reference_wrapper<const Value>> values) {
        std::string out;
        for (const Value& v : values) out += value::text(v) + " ";
        return out;
    }

    // This and the factories that follow build a widget with accepted arguments throughout. In
    // calls() only the call under test is given a nested value.
    static std::unique_ptr<tavlo::AppButton> button(DeepValues& t) {
        return std::make_unique<tavlo::AppButton>(*t.screen, "b", red, blue, 2, red, 4, 4, 4, 4, true, "", "", "",
                                                  "Helvetica", "Center", false, 100, 40, "push", 10, 20, "OK", 1, false);
    }
    static std::unique_ptr<tavlo::AppCheckBox> check_box(DeepValues& t) {
        return std::make_unique<tavlo::AppCheckBox>(*t.screen, "cb", "#ffffff", 10, 20, 160, 32, "state", false);
    }
    // What `make` gives, with what it prints dropped.
    template <class F>
    static auto quietly(F make) {
        ::testing::internal::CaptureStdout();
        // The result is held in a variable so that the capture can end before returning. For that
        // reason `make` must return something, and a caller with a void call has to return a dummy
        // value.
        try {
            auto made = make();
            ::testing::internal::GetCapturedStdout();
            return made;
        } catch (...) {
            ::testing::internal::GetCapturedStdout();
            throw;
        }
    }
    static std::unique_ptr<tavlo::AppPictureBox> picture_box(DeepValues& t) {
        return quietly([&t] {  // it prints its place
            return std::make_unique<tavlo::AppPictureBox>(*t.screen, "p", red, blue, 1, "", 10, 20, "plain", 30, 20, 1);
        });
    }
    static std::unique_ptr<tavlo::AppLabel> label(DeepValues& t) {
        return std::make_unique<tavlo::AppLabel>(*t.screen, "l", red, 10, 20, 200, 50);
    }
    static std::unique_ptr<tavlo::AppTextBox> text_box(DeepValues& t) {
        return std::make_unique<tavlo::AppTextBox>(*t.screen, "tb", red, blue, 2, red, 4, 4, 4, 4, true, "Arial", false,
                                                   200, 30, "text", nullptr, 10, 20, false, "", 3);
    }
    static std::unique_ptr<tavlo::AppRadioButton> radio_button(DeepValues& t) {
        return std::make_unique<tavlo::AppRadioButton>(*t.screen, "S", red, blue, "Helvetica 12", 90, 24, "radio", 20, 40,
                                                       false, *t.group, "Small", 1, "Left");
    }
    static std::unique_ptr<tavlo::AppColorPicker> color_picker(DeepValues& t) {
        return std::make_unique<tavlo::AppColorPicker>(t.frame(), "picker", "#ffffff", "picker", 1);
    }
    static std::unique_ptr<tavlo::AppTrackBar> track_bar(DeepValues& t) {
        return std::make_unique<tavlo::AppTrackBar>(t.frame(), "t", "rgba(200, 200, 200, 1)", "#0000ff", "Arial", 200, 30,
                                                    "slider", 20, 40, 0, 100, 10, 1);
    }
    // What Tk shows of a window or canvas.
    std::string shown(const std::string& path) {
        // A canvas is judged by its item ids. Tk does not reuse an id within a canvas, so even
        // deleting an item and drawing the same one again changes the list. For other windows,
        // configure lists the options with their current values.
        const bool canvas = ask("winfo", "class", path) == "Canvas";
        return canvas ? ask(path, "find", "all") : ask(path, "configure");
    }

    std::vector<Call> calls() {
        const Value origin = Value::array({0, 0});
        // Builds the `bind` of a row from a widget factory, for the widgets whose display_image
        // takes the same six arguments. The factory is captured by value because the inner lambda
        // outlives this call.
        const auto image = [](auto make) {
            return [make](DeepValues& t) {
                // The widget type is read from the factory's unique_ptr. The make(t) inside
                // decltype is not evaluated, so only the one passed as an argument builds a
                // widget. With no `fields` given, the state is the properties alone.
                return bound<typename decltype(make(t))::element_type>(
                    make(t), [](auto& w, const Args& a) { w.display_image(a[0], a[1], a[2], a[3], a[4], a[5]); });
            };
        };
        const auto bg_image = [](auto make) {
            return [make](DeepValues& t) {
                return bound<typename decltype(make(t))::element_type>(
                    make(t), [](auto& w, const Args& a) { w.display_bg_image(a[0], a[1], a[2]); });
            };
        };
        // Shared argument lists, matched by position: in `picture`, a[0] is the file name, a[1]
        // and a[2] the size, a[3] the coordinate pair, a[4] and a[5] the two placement words.
        const std::vector<Value> picture{"ramp.png", 16, 16, origin, "center", "MiddleCenter"}, bg{"ramp.png", 16, 16},
            text{"Hello", origin, "Helvetica", 12, "#102030", false, false, "center", "MiddleCenter"};
        return {
            {"AppButton::display_image", picture,
             [](DeepValues& t) {
                 // The type has to be spelled out. A lambda is not a std::function, so W could not
                 // be deduced from it; with W given, the lambda simply converts. The same goes for
                 // the other rows.
                 return bound<tavlo::AppButton>(
                     button(t), [](auto& w, const Args& a) { w.display_image(a[0], a[1], a[2], a[3], a[4], a[5]); },
                     [&t](auto& w) {
                         // These members are printed along with what Tk shows, so a refusal that
                         // came after some of them had been assigned would be noticed.
                         return texts({w.img_name, w.img_width, w.img_height, w.img_coords, w.img_anchor}) + t.shown(w.path());
                     });
             }},
            {"AppButton::display_bg_image", bg,
             [](DeepValues& t) {
                 return bound<tavlo::AppButton>(
                     button(t), [](auto& w, const Args& a) { w.display_bg_image(a[0], a[1], a[2]); },
                     [&t](auto& w) { return texts({w.bg_img_name, w.bg_img_width, w.bg_img_height}) + t.shown(w.path()); });
             }},
            // The radius is not used.
            {"AppButton::round_rectangle", {0, 0, 50, 30},
             [](DeepValues& t) {
                 return bound<tavlo::AppButton>(
                     button(t), [](auto& w, const Args& a) { w.round_rectangle(a[0], a[1], a[2], a[3], 5); },
                     [&t](auto& w) { return t.shown(w.path()); });
             }},
            {"AppButton::text_align", {"TopLeft"},
             [](DeepValues& t) {
                 // Marked as safe already, so the test accepts either a library error or no error
                 // for a nested argument, but still requires unchanged properties and windows.
                 return bound<tavlo::AppButton>(button(t), [](auto& w, const Args& a) { w.text_align(a[0]); });
             },
             true},
            {"AppCheckBox::display_checkbox", text,
             [](DeepValues& t) {
                 return bound<tavlo::AppCheckBox>(check_box(t), [](auto& w, const Args& a) {
                     w.display_checkbox(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
                 });
             }},
            {"AppCheckBox::display_image", picture, image(check_box)},
            {"AppCheckBox::display_bg_image", bg, bg_image(check_box)},
            {"AppPictureBox::display_image", picture, image(picture_box)},
            {"AppPictureBox::display_bg_image", bg, bg_image(picture_box)},
            {"AppLabel::display_text", text,
             [](DeepValues& t) {
                 return bound<tavlo::AppLabel>(label(t), [](auto& w, const Args& a) {
                     w.display_text(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
                 });
             }},
            {"AppLabel::display_image", picture, image(label)},
            // The text box does not use the anchor.
            {"AppTextBox::display_textbox", {"Hello", origin, "Helvetica", 12, "#102030", false, false, "MiddleCenter"},
             [](DeepValues& t) {
                 return bound<tavlo::AppTextBox>(
                     text_box(t),
                     [](auto& w, const Args& a) { w.display_textbox(a[0], a[1], a[2], a[3], a[4], a[5], a[6], "center", a[7]); },
                     [](auto& w) { return value::text(w.get_property("text")); });
             }},
            {"AppTextBox::set_text", {"Hello"},
             [](DeepValues& t) {
                 auto w = text_box(t);
                 // Done while binding, so what this call sets up belongs to the state recorded
                 // before the first tested set_text and is not taken for a change.
                 w->display_textbox("", Value::array({0, 0}), "Helvetica", 12, "#102030", false, false);
                 return bound<tavlo::AppTextBox>(
                     std::move(w), [](auto& w, const Args& a) { w.set_text(a[0]); },
                     [](auto& w) { return value::text(w.get_property("text")); });
             }},
            {"AppRadioButton::display_radiobutton", {20, 40, 90, 24},
             [](DeepValues& t) {
                 return bound<tavlo::AppRadioButton>(
                     radio_button(t), [](auto& w, const Args& a) { w.display_radiobutton(a[0], a[1], a[2], a[3]); },
                     [&t](auto& w) { return texts({w.pos_x, w.pos_y, w.width, w.height}) + t.ask("place", "info", w.path()); });
             }},
            {"AppRadioButton::text_aligner", {"TopLeft"},
             [](DeepValues& t) {
                 return bound<tavlo::AppRadioButton>(radio_button(t), [](auto& w, const Args& a) { w.text_aligner(a[0]); });
             },
             true},
            {"AppColorPicker::display_color_picker", {10, 10, 40, 20},
             [](DeepValues& t) {
                 return bound<tavlo::AppColorPicker>(
                     color_picker(t), [](auto& w, const Args& a) { w.display_color_picker(a[0], a[1], a[2], a[3]); },
                     [&t](auto& w) { return texts({w.pos_x, w.pos_y, w.width, w.height}) + t.ask("place", "info", w.path()); });
             }},
            {"AppColorPicker::set_parent_color", {"#203040"},
             [](DeepValues& t) {
                 return bound<tavlo::AppColorPicker>(
                     color_picker(t), [](auto& w, const Args& a) { w.set_parent_color(a[0]); },
                     [&t](auto& w) { return t.shown(w.frame.path()); });
             }},
            {"AppDateTimePicker::set_date", {"2024-05-10"},
             [](DeepValues& t) {
                 auto p = quietly([&t] {  // it prints the date it shows
                     return std::make_unique<tavlo::AppDateTimePicker>(*t.screen, "d", "#ffffff", "#202020",
                                                                       "Helvetica 11", 240, "date", 30, 50, "day", 2);
                 });
                 // The call prints, so it is captured each time. The lambda returns 0 only because
                 // quietly() stores a result, and set_date's own is not wanted.
                 return bound<tavlo::AppDateTimePicker>(
                     std::move(p), [](auto& w, const Args& a) { quietly([&] { w.set_date(a[0]); return 0; }); },
                     [](auto& w) { return value::text(w.get_date()); });
             }},
            // The up-down alignment and the separator are not used.
            {"AppNumericUpDown::display_spinner", {0, 10, 1, "left", 5},
             [](DeepValues& t) {
                 return bound<tavlo::AppNumericUpDown>(
                     std::make_unique<tavlo::AppNumericUpDown>(*t.screen, "n", "#ffffff", "#102030", 10, 20, 80, 24),
                     [](auto& w, const Args& a) { w.display_spinner(a[0], a[1], a[2], a[3], "right", a[4], ","); },
                     [&t](auto& w) { return t.shown(w.path()); });
             }},
            {"AppProgressBar::update_progress", {50},
             [](DeepValues& t) {
                 return bound<tavlo::AppProgressBar>(
                     std::make_unique<tavlo::AppProgressBar>(*t.screen, 7, red, blue, "Arial", 0, 0, 100, 300, 16, "bar", 10,
                                                             50, 10, 1),
                     [](auto& w, const Args& a) { w.update_progress(a[0]); },
                     [&t](auto& w) { return t.shown(w.path()); });
             },
             true},
            {"AppTrackBar::set", {50},
             [](DeepValues& t) {
                 return bound<tavlo::AppTrackBar>(
                     track_bar(t), [](auto& w, const Args& a) { w.set(a[0]); },
                     [&t](auto& w) { return value::text(w.value) + t.ask(w.path(), "coords", w.thumb); });
             }},
            {"AppTrackBar::update_progress", {50},
             [](DeepValues& t) {
                 return bound<tavlo::AppTrackBar>(
                     track_bar(t), [](auto& w, const Args& a) { w.update_progress(a[0]); },
                     [&t](auto& w) { return value::text(w.value) + t.ask(w.path(), "coords", w.thumb); });
             },
             true},
            {"AppTrackBar::draw_track_and_thumb", {"#000000", "#ff0000"},
             [](DeepValues& t) {
                 return bound<tavlo::AppTrackBar>(
                     track_bar(t), [](auto& w, const Args& a) { w.draw_track_and_thumb(a[0], a[1]); },
                     [&t](auto& w) { return t.shown(w.path()); });
             }},
            {"AppTrackBar::calculate_thumb_x", {50},
             [](DeepValues& t) {
                 return bound<tavlo::AppTrackBar>(track_bar(t), [](auto& w, const Args& a) { w.calculate_thumb_x(a[0]); });
             },
             true},
            {"AppToggle::create_button", {true, 60, 30, "#ffffff"},
             [](DeepValues& t) {
                 return bound<tavlo::AppToggle>(
                     std::make_unique<tavlo::AppToggle>(t.frame(), "w", "rgba(255, 0, 0, 1)", "#0000ff", "Arial", false,
                                                        "#00ff00", "#808080", "#010203", 60, 30, "switch", 20, 40, 2),
                     [](auto& w, const Args& a) { w.create_button(a[0], a[1], a[2], a[3]); },
                     [&t](auto& w) { return t.shown(w.canvas.path()); });
             }},
            {"app_loader::create_loader", {"Ring", 100, 100, nullptr},
             [](DeepValues& t) {
                 // The reference stays valid after binding because `frames` owns the window until
                 // TearDown. There is no object whose state could be printed, so a loader drawn in
                 // spite of a refusal shows up through windows(), which looks inside this frame.
                 const tk::Window& frame = t.frame();
                 return Bound{nullptr,
                              [&frame](const Args& a) { tavlo::app_loader::create_loader(frame, a[0], a[1], a[2], a[3]); },
                              [] { return std::string(); }};
             }},
            {"app_check_box::rgba_to_rgb", {"rgba(1, 2, 3, 1)"},
             [](DeepValues&) {
                 // The result is dropped and the state text is constant. What is checked is that
                 // the call comes back, normally or with a library error, and leaves the windows
                 // alone.
                 return Bound{nullptr, [](const Args& a) { tavlo::app_check_box::rgba_to_rgb(a[0]); },
                              [] { return std::string(); }};
             },
             true},
            {"app_label::rgba_to_hex", {"rgba(1, 2, 3, 1)"},
             [](DeepValues&) {
                 return Bound{nullptr, [](const Args& a) { tavlo::app_label::rgba_to_hex(a[0]); },
                              [] { return std::string(); }};
             },
             true},
        };
    }

    std::unique_ptr<tk::Variable> group;  // the radio button's
    // Also read by windows() to tell these frames from windows the widgets made. Entries are added
    // by frame() and stay until TearDown.
    std::vector<std::unique_ptr<tk::Window>> frames;
};

// For each kind, first the constructor and then the property operations. The object that takes the
// property calls is built afresh with the usual value, because the refused constructor leaves none
// to use.
TEST_F(DeepValues, EveryKindRefusesAValueTooDeepForTheStack) {
    const Value deep = nested(100000);
    for (auto& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const auto before = windows();
        EXPECT_THROW(kind.make(*this, deep), tavlo::ValueError);
        // A constructor that created its window before checking the value would leave it behind,
        // and it would appear here.
        EXPECT_EQ(windows(), before);
        Made m = kind.make(*this, kind.usual);
        if (!m.set) continue;
        EXPECT_THROW(m.set("deep", deep), tavlo::ValueError);
        expect_nothing_at(m, "deep");
        EXPECT_THROW(m.process("deep", deep), tavlo::ValueError);
        // Repeats the refusal under a name other than the made-up "deep", so the check is not tied
        // to one name.
        EXPECT_THROW(m.set("id", deep), tavlo::ValueError);
    }
}

// Pins the limit from both sides: value::max_depth levels are taken and one more is refused, in
// the constructor and through set.
TEST_F(DeepValues, AValueAtTheLimitIsTakenWholeAndReadsBack) {
    for (auto& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_THROW(kind.make(*this, nested(value::max_depth + 1)), tavlo::ValueError);
        // A list where the kind wants a number may fail otherwise, but not for its depth.
        try {
            // The object is dropped at once; only the manner of failing matters. Some rows want a
            // plain number here and may refuse a list for that reason, so any library error passes
            // unless its text is the one about nesting.
            kind.make(*this, nested(value::max_depth));
        } catch (const tavlo::Error& e) {
            EXPECT_EQ(std::string(e.what()).find("nested more than"), std::string::npos) << e.what();
        }
        Made m = kind.make(*this, kind.usual);
        if (!m.set) continue;
        // Read back on the next line, since an error raised after storing is swallowed here and a
        // value that was never stored would otherwise go unnoticed.
        set_quietly(m, "deep", nested(value::max_depth, true));
        const Value back = m.get("deep");
        EXPECT_EQ(value::depth(back), value::max_depth);
        EXPECT_NO_THROW(value::text(back));
        EXPECT_THROW(m.set("deep", nested(value::max_depth + 1, true)), tavlo::ValueError);
        // The refused value must not have replaced or damaged the one already there.
        EXPECT_EQ(value::depth(m.get("deep")), value::max_depth);
    }
}

// The limit applies to the whole stored record, not just to the value handed in. A record adds one
// level, so an entry of max_depth would make max_depth + 1 and is refused, while max_depth - 1
// gives exactly max_depth.
TEST_F(DeepValues, AnEntryCountsTheRecordItIsStoredIn) {
    for (auto& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        Made m = kind.make(*this, kind.usual);
        if (!m.set) continue;
        set_quietly(m, "rec", Value::object());
        // Reached only by the screen, as the other kind without paths has no property functions
        // and was skipped above. The full depth fits here because nothing wraps the value.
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

// Every single step passes only an empty record, so looking at the given value alone would never
// stop the growth. The depth of the path has to be counted too.
TEST_F(DeepValues, ARecordGrownOnePathLevelAtATimeStopsAtTheLimit) {
    for (auto& kind : kinds()) {
        if (kind.paths != Paths::any_depth) continue;
        SCOPED_TRACE(kind.name);
        Made m = kind.make(*this, kind.usual);
        std::string path = "grown";
        set_quietly(m, path, Value::object());
        // Starts at 2 because the record stored above is already the first level. With a limit of
        // 3 the loop would run twice and end at "grown/grown/grown", three records deep.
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
        // Still empty, so neither refused call left a partly built record at the bottom.
        EXPECT_EQ(m.get(path), Value::object());
    }
}

// Puts the nested value in each argument position in turn, with the other positions at their usual
// values. A row of nine arguments thus gets eighteen trials, nine with the bare value and nine
// with the pair.
TEST_F(DeepValues, EveryOtherCallRefusesAValueTooDeepForTheStack) {
    // Deep on its own, and deep inside a pair, which passes any count of items.
    const Value deep = nested(100000);
    Value pair = Value::array();
    // A second nested value is built here, so that `deep` need not be copied into the pair.
    pair.push_back(nested(100000));
    pair.push_back(1);
    for (auto& call : calls()) {
        SCOPED_TRACE(call.name);
        // Bound once, outside the argument loops. The accepted call at the end thus also shows
        // that the object still works after all the refusals.
        Bound b = call.bind(*this);
        for (std::size_t i = 0; i < call.usual.size(); ++i)
            for (const Value* given : {&deep, static_cast<const Value*>(&pair)}) {
                SCOPED_TRACE("argument " + std::to_string(i) + (given == &pair ? " in a pair" : ""));
                // Holds references into call.usual, so no argument is copied on its way to the
                // call.
                Args args(call.usual.begin(), call.usual.end());
                // Assigning to a reference_wrapper points it at another value and does not write
                // through it. call.usual therefore stays intact for the next position and for the
                // final call.
                args[i] = std::cref(*given);
                // Both records are taken again for each trial, so a change is reported under the
                // argument that caused it.
                const auto before = windows();
                const std::string state = b.state();
                if (call.safe_already) {
                    try {
                        b.call(args);
                    } catch (const tavlo::Error&) {
                    }
                } else {
                    EXPECT_THROW(b.call(args), tavlo::ValueError);
                }
                EXPECT_EQ(b.state(), state);
                EXPECT_EQ(windows(), before);
            }
        // The usual arguments are taken, so each refusal above is for the depth.
        EXPECT_NO_THROW(b.call(Args(call.usual.begin(), call.usual.end())));
    }
}

}  // namespace
