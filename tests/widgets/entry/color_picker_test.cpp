// The colour picker: the swatch, its placement and restacking, and the two dialog calls,
// answered by a stand-in for Tk's chooser (and once by the real one).
#include "support/tk_fixture.h"

#include "tavlo/AppColorPicker.h"
#include "tavlo/errors.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using tavlo::AppColorPicker;
using tavlo::Value;
namespace tk = tavlo::tk;

namespace {

// Gives each test a white frame ".box" as the picker's container. The real chooser stays in place
// unless a test calls stand_in_dialog, after which answer and during steer what the dialog does
// and dialog_calls shows what it was asked.
class ColorPicker : public tavlo::testing::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        container = std::make_unique<tk::Window>(screen->session_ptr(), ".box");
        ask("frame", ".box", "-bg", "#ffffff");
        ask("place", ".box", "-x", 0, "-y", 0, "-width", 400, "-height", 300);
    }

    // Stands in for tk_chooseColor: remembers its words, runs `during`, answers `answer`.
    void stand_in_dialog() {
        // The command is kept in a member because the alias below refers to it by name and it must
        // outlive every dialog call in the test.
        dialog_ = tk::Command(screen->session_ptr(), [this](tk::Args args) {
            std::vector<std::string> words;
            for (Tcl_Obj* a : args) words.push_back(tk::Obj(a).str());
            dialog_calls.push_back(words);
            // Runs after the words are stored and before the answer goes back, which lets a test
            // destroy the picker while its own method is still waiting for the dialog.
            if (during) during();
            return tk::Obj(answer);
        });
        ask("interp", "alias", "", "tk_chooseColor", "", dialog_.name());
    }

    std::unique_ptr<AppColorPicker> make(Value z = 1, const char* colour = "#2e7d32") {
        return std::make_unique<AppColorPicker>(*container, "picker", colour, "picker", z);
    }
    // The capture ends after f returns, so f must not let an exception out. Tests that expect one
    // catch it inside the lambda.
    std::string printed_by(const std::function<void()>& f) {
        ::testing::internal::CaptureStdout();
        f();
        return ::testing::internal::GetCapturedStdout();
    }
    // Tk names the lowest child first; inserting each at the front turns the list round.
    std::vector<std::string> top_to_bottom() {
        std::vector<std::string> out;
        for (const auto& o : tk().call("winfo", "children", ".box").elements(tk().interp())) out.insert(out.begin(), o.str());
        return out;
    }

    std::unique_ptr<tk::Window> container;
    // Empty at the start, which the picker takes as a cancelled dialog.
    std::string answer;
    std::function<void()> during;
    std::vector<std::vector<std::string>> dialog_calls;

private:
    tk::Command dialog_;
};

// Construction creates the frame but gives it no geometry manager, so the swatch stays unseen
// until display_color_picker or place is called.
TEST_F(ColorPicker, TheSwatchIsABorderlessFrameInTheGivenColourAndUnplaced) {
    auto p = make(3, "#123456");
    EXPECT_EQ(ask("winfo", "class", p->path()), "Frame");
    EXPECT_EQ(ask("winfo", "parent", p->path()), ".box");
    EXPECT_EQ(ask(p->path(), "cget", "-bg"), "#123456");
    EXPECT_EQ(ask(p->path(), "cget", "-bd"), "0");
    EXPECT_EQ(manager(p->path()), "");
    EXPECT_EQ(ask("winfo", "children", p->path()), "");
    EXPECT_EQ(p->back_color, "#123456");
    EXPECT_EQ(p->zIndex, 3);
    EXPECT_EQ(p->frame.path(), ".box");
    // No rgba conversion: Tk refuses the application's own form.
    EXPECT_THROW(make(1, "rgba(1, 2, 3, 1)"), tavlo::ToolkitError);
}

// Each argument that is given is remembered and each one left out is taken from an earlier call,
// so all four must have been supplied by the time of the first placement. The error names pos_x,
// the first one missing.
TEST_F(ColorPicker, DisplayKeepsWhatItIsGivenAndNeedsAllFourOnce) {
    auto p = make();
    try {
        p->display_color_picker();
        ADD_FAILURE() << "placed";
    } catch (const tavlo::MissingAttributeError& e) {
        EXPECT_NE(std::string(e.what()).find("pos_x"), std::string::npos) << e.what();
    }
    EXPECT_THROW(p->display_color_picker(10, 20, 30), tavlo::MissingAttributeError);
    EXPECT_EQ(manager(p->path()), "");

    p->display_color_picker(10, 20, 30, 40);
    // nullptr stands for "keep": x stays 10, y becomes 50, and the size left out stays 30 x 40.
    p->display_color_picker(nullptr, 50);
    EXPECT_EQ(info("place", p->path(), "-x"), "10");
    EXPECT_EQ(info("place", p->path(), "-y"), "50");
    EXPECT_EQ(info("place", p->path(), "-width"), "30");
    EXPECT_EQ(info("place", p->path(), "-height"), "40");
}

// Sizes are checked before they are stored. Zero, a negative number and one that is too large are
// tried as width and as height, and the kept 30 x 40 must survive each time.
TEST_F(ColorPicker, ARefusedSizeIsNotKept) {
    auto p = make();
    p->display_color_picker(10, 20, 30, 40);
    for (const Value& bad : {Value(0), Value(-5), Value(70000)}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_THROW(p->display_color_picker(nullptr, nullptr, bad), tavlo::ValueError);
        EXPECT_THROW(p->display_color_picker(nullptr, nullptr, nullptr, bad), tavlo::ValueError);
        EXPECT_EQ(p->width, 30);
        EXPECT_EQ(p->height, 40);
    }
    p->display_color_picker(50);  // the kept size still serves
    EXPECT_EQ(info("place", p->path(), "-x"), "50");
    EXPECT_EQ(info("place", p->path(), "-width"), "30");
}

// The swatch just placed goes on top, above the 5 and above its equal 2, and the others follow by
// number. The last made, self, would be on top anyway, but the 5 lies above the 2 made after it,
// which takes a restack.
TEST_F(ColorPicker, EveryPlacementRestacksByZIndex) {
    auto greater = make(5);
    auto equal = make(2);
    greater->place({{"x", 0}, {"y", 10}, {"width", 20}, {"height", 20}});
    equal->place({{"x", 0}, {"y", 30}, {"width", 20}, {"height", 20}});
    auto self = make(2);
    screen->update();
    self->display_color_picker(0, 60, 20, 20);
    EXPECT_EQ(top_to_bottom(), (std::vector<std::string>{self->path(), greater->path(), equal->path()}));

    // place hands its options on to Tk, so relx works although display_color_picker has no such
    // argument, and an unknown option brings Tk's own error.
    self->place({{"relx", 0.5}, {"y", 0}});
    EXPECT_EQ(info("place", self->path(), "-relx"), "0.5");
    EXPECT_THROW(self->place({{"colour", "red"}}), tavlo::ToolkitError);
}

// trigger_color_picker applies the answer to the swatch and to back_color as well as printing it.
// An empty answer leaves both as they were and prints nothing.
TEST_F(ColorPicker, TriggerAsksWithTheTitlePrintsAndShowsTheChosenColour) {
    stand_in_dialog();
    auto p = make();
    answer = "#112233";
    EXPECT_EQ(printed_by([&] { p->trigger_color_picker(); }), "Selected color: #112233\n");
    EXPECT_EQ(dialog_calls, (std::vector<std::vector<std::string>>{{"-title", "Choose color"}}));
    EXPECT_EQ(p->back_color, "#112233");
    EXPECT_EQ(ask(p->path(), "cget", "-bg"), "#112233");

    answer = "";  // cancelled
    EXPECT_EQ(printed_by([&] { p->trigger_color_picker(); }), "");
    EXPECT_EQ(p->back_color, "#112233");
    EXPECT_EQ(ask(p->path(), "cget", "-bg"), "#112233");
}

// The swatch has to accept the colour before it is printed or stored. When Tk refuses it, the
// error comes out with no output and with the old colour in both places.
TEST_F(ColorPicker, ADialogAnswerThatIsNoColourKeepsTheColour) {
    stand_in_dialog();
    auto p = make(1, "#123456");
    answer = "not a colour";
    std::string out = printed_by([&] { EXPECT_THROW(p->trigger_color_picker(), tavlo::ToolkitError); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(p->back_color, "#123456");
    EXPECT_EQ(ask(p->path(), "cget", "-bg"), "#123456");
}

// choose_color reports the colour and moves the focus to the container, but leaves the swatch
// alone. It passes the swatch as the dialog's parent, where trigger_color_picker passes a title.
TEST_F(ColorPicker, ChooseAsksOverTheSwatchPrintsAndFocusesTheContainer) {
    stand_in_dialog();
    auto p = make();
    screen->update();  // Tk keeps the focus only for a mapped window
    answer = "#000000";  // black is a choice
    EXPECT_EQ(printed_by([&] { p->choose_color(); }), "You chose color: #000000\n");
    EXPECT_EQ(dialog_calls, (std::vector<std::vector<std::string>>{{"-parent", p->path()}}));
    // -lastfor tells which window in this toplevel had the focus last, so the check doesn't depend
    // on the desktop giving the test window the focus.
    EXPECT_EQ(ask("focus", "-lastfor", "."), ".box");
    EXPECT_EQ(p->back_color, "#2e7d32");
    EXPECT_EQ(ask(p->path(), "cget", "-bg"), "#2e7d32");

    // The focus is moved away first, so that finding it still here shows a cancelled dialog
    // doesn't touch it.
    ask("focus", ".");
    answer = "";
    EXPECT_EQ(printed_by([&] { p->choose_color(); }), "");
    EXPECT_EQ(ask("focus", "-lastfor", "."), ".");
}

// The dialog runs events, so the picker can disappear before the answer arrives. Both methods must
// notice this on return and neither print nor use their own members.
TEST_F(ColorPicker, APickerDestroyedWhileItsDialogRunsIsNotTouchedAfterwards) {
    stand_in_dialog();
    answer = "#445566";
    auto p = make();
    during = [&] { p.reset(); };
    EXPECT_EQ(printed_by([&] { p->trigger_color_picker(); }), "");
    // during still resets p, so the new picker is destroyed inside choose_color in the same way.
    p = make();
    auto* raw = p.get();
    EXPECT_EQ(printed_by([&] { raw->choose_color(); }), "");

    // Only the window goes: the colour is still printed and kept.
    p = make();
    during = [&] { ask("destroy", p->path()); };
    EXPECT_EQ(printed_by([&] { p->trigger_color_picker(); }), "Selected color: #445566\n");
    EXPECT_EQ(p->back_color, "#445566");
    auto q = make();
    // Destroying the container takes the swatch with it. The colour is still printed, and moving
    // the focus to a window that is gone must not raise an error.
    during = [&] { ask("destroy", ".box"); };
    EXPECT_EQ(printed_by([&] { q->choose_color(); }), "You chose color: #445566\n");
    EXPECT_TRUE(background_errors.empty());
}

TEST_F(ColorPicker, DialogErrorsReachTheCallerWithNothingPrinted) {
    auto p = make();
    ask("destroy", p->path());
    std::string out = printed_by([&] { EXPECT_THROW(p->choose_color(), tavlo::ToolkitError); });
    EXPECT_EQ(out, "");
}

// The parent is the container frame, coloured apart from the swatch. A refused colour leaves the
// one set before.
TEST_F(ColorPicker, TheParentTakesAColourAndTheSwatchKeepsItsOwn) {
    auto p = make();
    p->set_parent_color("#abcdef");
    EXPECT_EQ(ask(".box", "cget", "-bg"), "#abcdef");
    EXPECT_EQ(ask(p->path(), "cget", "-bg"), "#2e7d32");
    EXPECT_THROW(p->set_parent_color("not a colour"), tavlo::ToolkitError);
    EXPECT_EQ(ask(".box", "cget", "-bg"), "#abcdef");
}

// set_property writes the value to the map first and refuses it afterwards, so get_property
// returns it although the widget hasn't changed. Setting the id is the exception: it is dropped
// without an error and without a record.
TEST_F(ColorPicker, EveryPropertyIsRecordedThenRefusedAndChangesNothing) {
    auto p = make();
    auto refused = [&](const std::string& name, const Value& v, const std::string& message) {
        try {
            p->set_property(name, v);
            ADD_FAILURE() << name << " accepted";
        } catch (const tavlo::PropertyRefusedError& e) {
            EXPECT_EQ(e.what(), message);
        }
    };
    p->set_property("id", "other");
    EXPECT_EQ(p->properties, Value::object());

    refused("backColor", "#ff0000", "Property backColor is not supported");
    EXPECT_EQ(p->get_property("backColor"), "#ff0000");
    EXPECT_EQ(ask(p->path(), "cget", "-bg"), "#2e7d32");
    EXPECT_EQ(manager(p->path()), "");

    // No "font" record exists yet, so the path can't be walked and nothing is stored. The refused
    // set below still creates the record, and from then on "font/size" gets as far as the refusal.
    EXPECT_THROW(p->set_property("font/size", 3), tavlo::MissingKeyError);
    EXPECT_THROW(p->get_property("font"), tavlo::MissingKeyError);
    refused("font", Value{{"size", 1}}, "Property font is not supported");
    refused("font/size", 3, "Sub-property size is not supported for property font");
    // An empty part after the slash is stored under an empty key but refused with the message for
    // the whole property. The record ends with size 3, which replaced the 1, and 4 under the empty
    // key.
    refused("font/", 4, "Property font is not supported");
    EXPECT_EQ(p->get_property("font"), (Value{{"size", 3}, {"", 4}}));

    // Nothing sets the value, so it reads absent, also after a refused set.
    EXPECT_TRUE(p->get_property("value").is_null());
    // get_property doesn't read "value" from the map: the map holds the refused colour while the
    // read still gives null.
    refused("value", "#010101", "Property value is not supported");
    EXPECT_TRUE(p->get_property("value").is_null());
    EXPECT_EQ(p->properties.at("value"), "#010101");
}

// Tk's own chooser, confirmed with its OK button once it shows.
TEST_F(ColorPicker, TheRealChooserAnswersTheColourItShows) {
    auto p = make();
    // Declared before it is assigned so that the lambda can refer to the command's own name when
    // it schedules itself again.
    tk::Command press_ok;
    press_ok = tk::Command(screen->session_ptr(), [&](tk::Args) {
        // Looks every 50 ms until the dialog exists and is visible, and then presses OK.
        if (ask("winfo", "exists", ".__tk__color.bot.ok") == "1" && ask("winfo", "viewable", ".__tk__color") == "1") {
            EXPECT_EQ(ask("wm", "title", ".__tk__color"), "Choose color");
            ask(".__tk__color.bot.ok", "invoke");
        } else {
            ask("after", 50, press_ok.name());
        }
        return tk::Obj();
    });
    // The first look must be scheduled before the trigger, because that call doesn't return until
    // the dialog closes; the timer fires in the dialog's own event loop.
    ask("after", 50, press_ok.name());
    const std::string out = printed_by([&] { p->trigger_color_picker(); });
    // Stops the test here if the line is missing, as substr would throw on a shorter string.
    // "Selected color: " has 16 characters, so the colour is the 7 that follow: the # and six
    // digits.
    ASSERT_EQ(out.rfind("Selected color: #", 0), 0u) << out;
    const std::string colour = out.substr(16, 7);
    EXPECT_EQ(p->back_color, colour);
    EXPECT_EQ(ask(p->path(), "cget", "-bg"), colour);
}

}  // namespace
