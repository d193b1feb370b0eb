// The toggle: its frame and canvas, the knob arithmetic, flips by release and by call,
// its lenient nested properties and restacking of the canvas.
#include "support/tk_fixture.h"

#include "tavlo/AppToggle.h"
#include "tavlo/errors.h"
#include "tavlo/zorder.h"

#include <array>
#include <memory>

using tavlo::AppToggle;
using tavlo::Value;

namespace {

// Default constructor arguments, so that each test changes only the field it studies. `back_color`
// fills the knob while off and `fore_color` while on. `off` and `on` paint the track behind it,
// and `two` is only recorded, as `backColorTwo`.
struct ToggleArgs {
    Value id = "wifi", back_color = "rgba(255, 0, 0, 1)", fore_color = "rgba(0, 0, 255, 1)", text_font = "Arial",
          checked = false, on = "#00ff00", off = "#808080", two = "rgba(1, 2, 3, 1)", width = 60, height = 30,
          type = "switch", pos_x = 20, pos_y = 40, zIndex = 2, rowCol = nullptr;
};

using Box = std::array<double, 4>;

class Toggle : public tavlo::testing::ScreenTest {
protected:
    // Creates the Tk frame first and then wraps its path in a `Window`. The wrapper is held
    // through a pointer, so the returned reference stays valid when a later call makes the vector
    // grow.
    tavlo::tk::Window& new_frame() {
        const std::string path = tk().child_path(screen->path());
        ask("frame", path);
        frames.push_back(std::make_unique<tavlo::tk::Window>(screen->session_ptr(), path));
        return *frames.back();
    }
    // Without a frame, each call makes a new one. A toggle takes over its holder, placing or
    // gridding it, so two toggles in one test must not share a frame by accident.
    std::unique_ptr<AppToggle> toggle(const ToggleArgs& a = {}, const tavlo::tk::Window* frame = nullptr) {
        return std::make_unique<AppToggle>(frame ? *frame : new_frame(), a.id, a.back_color, a.fore_color,
                                           a.text_font, a.checked, a.on, a.off, a.two, a.width, a.height, a.type,
                                           a.pos_x, a.pos_y, a.zIndex, a.rowCol);
    }
    // Reads the knob's corners back from Tk as left, top, right, bottom. The box starts zeroed and
    // the loop stops at the shorter length, so a short answer fails the comparison instead of
    // reading past the end.
    Box knob(const AppToggle& t) {
        Box b{};
        auto items = tk().call(t.path(), "coords", t.button).elements(tk().interp());
        for (std::size_t i = 0; i < 4 && i < items.size(); ++i) b[i] = items[i].to_double(tk().interp());
        return b;
    }
    std::string fill(const AppToggle& t) { return ask(t.path(), "itemcget", t.button, "-fill"); }
    std::string track(const AppToggle& t) { return ask(t.path(), "cget", "-bg"); }
    // The point 10, 10 lies inside the default 60 by 30 canvas. The update afterwards lets Tk
    // finish pending layout and drawing before a test reads anything back.
    void event(const AppToggle& t, const char* sequence) {
        ask("event", "generate", t.path(), sequence, "-x", 10, "-y", 10);
        screen->update();
    }

    // Belongs to the fixture, so the wrappers outlive the toggles, which are locals of the test
    // bodies.
    std::vector<std::unique_ptr<tavlo::tk::Window>> frames;
};

TEST_F(Toggle, TakesOverItsFrameAndDrawsTheKnobForItsState) {
    auto& frame = new_frame();
    auto off = toggle({}, &frame);
    EXPECT_EQ(ask("winfo", "parent", off->path()), frame.path());
    EXPECT_EQ(info("place", frame.path(), "-x"), "20");
    EXPECT_EQ(info("place", frame.path(), "-y"), "40");
    EXPECT_EQ(info("place", frame.path(), "-width"), "60");
    EXPECT_EQ(info("place", frame.path(), "-height"), "30");
    EXPECT_EQ(manager(off->path()), "pack");
    EXPECT_EQ(ask(off->path(), "cget", "-width"), "60");
    EXPECT_EQ(ask(off->path(), "cget", "-height"), "30");
    EXPECT_EQ(ask(off->path(), "cget", "-highlightthickness"), "1") << "Tk's default ring stays";

    // The margin is 5 and the side is the height less 10. A height of 30 gives a side of 20, so
    // the off knob runs from 5 to 25 on both axes.
    EXPECT_EQ(knob(*off), (Box{5, 5, 25, 25}));
    EXPECT_EQ(fill(*off), "#ff0000") << "knob colours are converted";
    EXPECT_EQ(ask(off->path(), "itemcget", off->button, "-outline"), "");
    EXPECT_EQ(track(*off), "#808080");

    ToggleArgs a;
    a.checked = true;
    auto on = toggle(a);
    // When on, the knob is measured from the right edge: 60 - 5 - 20 = 35 for the left side and 55
    // for the right. The vertical range is the same as when off.
    EXPECT_EQ(knob(*on), (Box{35, 5, 55, 25}));
    EXPECT_EQ(fill(*on), "#0000ff");
    EXPECT_EQ(track(*on), "#00ff00");

    // The pair is column first, then row, and it replaces placing by position: the holder is now
    // asked about through grid.
    a.rowCol = Value::array({1, 2});
    auto gridded = toggle(a);
    // This holder was made inside the helper, so the test reaches it as the canvas's parent.
    const std::string cell = ask("winfo", "parent", gridded->path());
    EXPECT_EQ(info("grid", cell, "-column"), "1");
    EXPECT_EQ(info("grid", cell, "-row"), "2");
}

// No update runs before the flip, so Tk has not laid the canvas out and would report a width of 1.
// Computing from that would put the knob far off to the left, so the configured 60 by 30 has to be
// used.
TEST_F(Toggle, AFlipBeforeTheCanvasIsShownUsesItsConfiguredSize) {
    auto t = toggle();
    t->toggle();
    EXPECT_EQ(knob(*t), (Box{35, 5, 55, 25}));
    EXPECT_EQ(t->state, Value(true));
    EXPECT_EQ(fill(*t), "#0000ff");
    EXPECT_EQ(track(*t), "#00ff00");
    t->toggle();
    EXPECT_EQ(knob(*t), (Box{5, 5, 25, 25}));
    // The toggle is off again here, yet asking for the true position gives the on box. The result
    // follows the argument, not the current state.
    EXPECT_EQ(t->get_button_coords(true), (Box{35, 5, 55, 25}));
}

TEST_F(Toggle, AReleaseFlipsAPressAloneDoesNot) {
    auto t = toggle();
    // Lays the canvas out first, so the flips below measure a real shown size and not the
    // configured one.
    screen->update();
    event(*t, "<ButtonPress-1>");
    EXPECT_EQ(knob(*t), (Box{5, 5, 25, 25}));
    EXPECT_EQ(t->state, Value(false));
    event(*t, "<ButtonRelease-1>");
    EXPECT_EQ(knob(*t), (Box{35, 5, 55, 25}));
    EXPECT_EQ(fill(*t), "#0000ff");
    EXPECT_EQ(track(*t), "#00ff00");
    event(*t, "<ButtonRelease-1>");
    EXPECT_EQ(knob(*t), (Box{5, 5, 25, 25})) << "shown at its requested size, the first picture again";
    EXPECT_EQ(fill(*t), "#ff0000");
    EXPECT_EQ(track(*t), "#808080");

    // Every flip measures the canvas as it is shown now: given room, it shows at its
    // requested size with Tk's highlight ring around it, 62 by 32.
    ask("place", ask("winfo", "parent", t->path()), "-width", 80, "-height", 40);
    // The new holder size reaches the canvas only when Tk processes its pending layout. Without
    // this the next flip would still measure 60 by 30.
    screen->update();
    // An assertion that stops the test, because the coordinates below make sense only for a canvas
    // 62 wide.
    ASSERT_EQ(ask("winfo", "width", t->path()), "62");
    event(*t, "<ButtonRelease-1>");
    // From 62 by 32 the side is 32 - 10 = 22 and the left edge is 62 - 5 - 22 = 35, so the knob
    // ends at 57 across and 27 down.
    EXPECT_EQ(knob(*t), (Box{35, 5, 57, 27}));
    // An error raised inside an event callback does not come back through the call that generated
    // the event, so the collected background errors are checked separately.
    EXPECT_TRUE(background_errors.empty());
}

// The constructor keeps the value it was given as the state, here the number 1, and looks only at
// its truth to place the knob. From the first flip on, the state is a real boolean.
TEST_F(Toggle, OnlyTheTruthOfCheckedDecides) {
    ToggleArgs a;
    a.checked = 1;
    auto t = toggle(a);
    EXPECT_EQ(t->state, Value(1));
    EXPECT_EQ(knob(*t), (Box{35, 5, 55, 25}));
    t->toggle();
    EXPECT_EQ(t->state, Value(false));
    t->toggle();
    EXPECT_EQ(t->state, Value(true));
    EXPECT_EQ(t->get_property("value"), Value(true));
    EXPECT_EQ(t->properties["checked"], Value(1)) << "the map keeps the constructor's";

    a.checked = "";
    EXPECT_EQ(knob(*toggle(a)), (Box{5, 5, 25, 25}));
}

// The formulas run unchecked on sizes too small for a knob. With a width of 20 and a height of 30
// the side is still 20, so the on knob starts at 20 - 5 - 20 = -5, outside the canvas.
TEST_F(Toggle, NothingIsClamped) {
    ToggleArgs a;
    a.width = 20;
    a.height = 30;
    a.checked = true;
    EXPECT_EQ(knob(*toggle(a)), (Box{-5, 5, 15, 25}));
    a.width = 60;
    a.height = 6;
    a.checked = false;
    // The side is -4: Tk keeps a rectangle's corners in order.
    EXPECT_EQ(knob(*toggle(a)), (Box{1, 1, 5, 5}));
}

// Only the knob colours go through the rgba conversion. A bad off colour fails in the constructor,
// which paints the track at once. A bad on colour stays unnoticed until the first flip paints it.
TEST_F(Toggle, TrackColoursGoToTkUnconverted) {
    ToggleArgs a;
    a.off = "rgba(1, 2, 3, 1)";
    EXPECT_THROW(toggle(a), tavlo::ToolkitError);
    a = {};
    a.on = "rgba(1, 2, 3, 1)";
    auto t = toggle(a);
    EXPECT_EQ(message_of<tavlo::ToolkitError>([&] { t->toggle(); }), "unknown color name \"rgba(1, 2, 3, 1)\"");
    a = {};
    // A malformed knob colour fails in the conversion, so it raises a value error and not Tk's
    // complaint about an unknown colour name.
    a.back_color = "rgba(1, 2";
    EXPECT_THROW(toggle(a), tavlo::ValueError);
}

TEST_F(Toggle, StartsWithSeventeenEntries) {
    auto t = toggle();
    // The `j` delimiter is needed because the rgba text contains a closing parenthesis followed by
    // a quote, which would end a plain raw string. `backColor` is stored converted, while the
    // three toggle colours are stored as given.
    EXPECT_EQ(t->properties, Value::parse(R"j({
        "id": "wifi", "width": 60, "height": 30, "backColor": "#ff0000", "posX": 20, "posY": 40,
        "backColorTwo": "rgba(1, 2, 3, 1)", "togglerBackColorOn": "#00ff00", "togglerBackColorOff": "#808080",
        "border": {"enabled": false, "borderSize": 0, "borderColor": "", "radius": {"bl": 0}},
        "image": {"enabled": false, "imageName": "", "imageAlign": "", "width": 60, "height": 30},
        "background": false, "bgImageName": "",
        "textFont": {"bold": false, "italic": false, "size": 12, "family": "Arial", "textAlign": ""},
        "text": "", "foreColor": "#000000", "checked": false})j"));
}

// These names have a slot of their own beside the map. Reading one goes to the slot, which is
// empty until the name is first set, even where the map already has an entry such as `checked`.
TEST_F(Toggle, FixedNamesAreRecordedAndSlottedButChangeNothingDrawn) {
    ToggleArgs a;
    a.checked = true;
    auto t = toggle(a);
    for (const char* name : {"textFont", "checked", "togglerBackColorOn", "togglerBackColorOff", "backColorTwo",
                             "zIndex"})
        EXPECT_THROW(t->get_property(name), tavlo::MissingAttributeError) << name << " reads its empty slot";

    t->set_property("checked", false);
    EXPECT_EQ(t->get_property("checked"), Value(false));
    EXPECT_EQ(t->properties["checked"], Value(false));
    EXPECT_EQ(knob(*t), (Box{35, 5, 55, 25})) << "still shows on";
    t->set_property("togglerBackColorOn", "#123456");
    t->set_property("togglerBackColorOff", "#654321");
    EXPECT_EQ(t->get_property("togglerBackColorOn"), "#123456");
    // The state is still true although `checked` was set to false, so this flip turns the toggle
    // off. Had the property counted, the knob would have stayed on the right.
    t->toggle();
    EXPECT_EQ(knob(*t), (Box{5, 5, 25, 25})) << "the next flip goes from the state";
    EXPECT_EQ(track(*t), "#808080");
    t->toggle();
    EXPECT_EQ(track(*t), "#00ff00") << "the constructor's colours paint the track";

    // The refusal comes after the value is recorded: the property then reads 80 while the canvas
    // keeps its 60. A caller catching this error must not assume that nothing was stored.
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { t->set_property("width", 80); }),
              "Property width is not supported");
    EXPECT_EQ(t->get_property("width"), 80);
    EXPECT_EQ(ask(t->path(), "cget", "-width"), "60");

    // Setting the id is ignored without an error, and an unknown name reads as null.
    t->set_property("id", "other");
    EXPECT_EQ(t->get_property("id"), "wifi");
    EXPECT_EQ(t->get_property("never"), nullptr);
    EXPECT_THROW(t->set_property("value", true), tavlo::PropertyRefusedError);
    EXPECT_EQ(t->get_property("value"), Value(true)) << "\"value\" reads the state";
}

TEST_F(Toggle, PathsWalkLeniently) {
    auto t = toggle();
    EXPECT_EQ(t->get_property("border/radius/bl"), 0);
    // The last part is stored first and the refusal raised afterwards. The message names only the
    // last and the first part of the path, so `radius` does not appear in it.
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { t->set_property("border/radius/bl", 4); }),
              "Sub-property bl is not supported for property border");
    EXPECT_EQ(t->get_property("border/radius/bl"), 4);

    const Value before = t->properties;
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { t->set_property("nothing/x", 1); }),
              "Sub-property x is not supported for property nothing");
    EXPECT_EQ(message_of<tavlo::PropertyRefusedError>([&] { t->set_property("border/none/x", 1); }),
              "Sub-property x is not supported for property border");
    EXPECT_EQ(t->properties, before) << "a missing level stores nothing";
    EXPECT_EQ(t->get_property("nothing/x"), nullptr);
    EXPECT_EQ(t->get_property("border/none/x"), nullptr);

    // `width` holds a number, so the error depends on the step: storing into it is a type error,
    // while walking through it or reading from it is a missing attribute.
    EXPECT_THROW(t->set_property("width/x", 1), tavlo::TypeError);
    EXPECT_THROW(t->set_property("width/a/x", 1), tavlo::MissingAttributeError);
    EXPECT_THROW(t->get_property("width/x"), tavlo::MissingAttributeError);
    EXPECT_EQ(t->properties, before);

    // With the slot still empty, the size goes into the map and the call is refused. Once the slot
    // holds a record, the same path writes there and raises nothing.
    EXPECT_THROW(t->set_property("textFont/size", 20), tavlo::PropertyRefusedError);
    EXPECT_EQ(t->get_property("textFont/size"), 20);
    t->set_property("textFont", Value::parse(R"({"size": 9})"));
    t->set_property("textFont/size", 20);
    EXPECT_EQ(t->get_property("textFont"), Value::parse(R"({"size": 20})")) << "the slot's record took it";
    t->set_property("textFont/", "whole");
    EXPECT_EQ(t->get_property("textFont"), "whole") << "an empty last part replaces the slot";
}

TEST_F(Toggle, RestacksItsCanvasByTheConstructorsNumber) {
    auto& frame = new_frame();
    auto t = toggle({}, &frame);
    t->set_zindex();
    EXPECT_EQ(children(frame.path()), (std::vector<std::string>{t->path()}));

    // A numbered sibling above the canvas: the first pass alone would leave it on top.
    const std::string sibling = tk().child_path(frame.path());
    // Created after the canvas in the same parent, so Tk stacks it above. The lists below run from
    // the lowest window to the highest.
    ask("frame", sibling);
    ask("place", sibling, "-x", 0, "-y", -5);
    tavlo::zorder::Registration numbered(tk(), sibling, [] { return std::optional<Value>(5); });
    screen->update();

    t->set_property("zIndex", 7);
    EXPECT_EQ(t->get_property("zIndex"), 7);
    EXPECT_EQ(children(frame.path()), (std::vector<std::string>{t->path(), sibling})) << "setting restacks nothing";
    // The numbers tell the two sources apart. 7 is greater than 5, as 9 is below, and would leave
    // the canvas underneath. The constructor's 2 is smaller and brings it to the top.
    t->set_zindex();
    EXPECT_EQ(children(frame.path()), (std::vector<std::string>{sibling, t->path()}))
        << "5 is compared with the constructor's 2, not with 7";
    // Assigning the member, unlike setting the property, changes the number that restacking
    // compares.
    t->zIndex = 9;
    t->set_zindex();
    EXPECT_EQ(children(frame.path()), (std::vector<std::string>{t->path(), sibling}));
    EXPECT_EQ(tavlo::zorder::zindex_of(tk(), t->path()), std::nullopt) << "the canvas keeps no number";
}

}  // namespace

TEST_F(Toggle, AnApplicationsBindingOnTheCanvasRunsBesideTheFlipAndGoesAlone) {
    auto t = toggle();
    screen->update();
    int released = 0;
    // Held by pointer so that the test can end this binding early. The counter it captures by
    // reference is declared before it and therefore outlives it.
    auto own = std::make_unique<tavlo::tk::Binding>(screen->session_ptr(), t->path(), "<ButtonRelease-1>",
                                                    [&](const tavlo::tk::Event&) { ++released; });
    event(*t, "<ButtonRelease-1>");
    EXPECT_EQ(released, 1);
    EXPECT_EQ(t->state, Value(true));
    own.reset();
    // The same release now reaches one handler only: the count stays at 1 while the state flips
    // back.
    event(*t, "<ButtonRelease-1>");
    EXPECT_EQ(released, 1);
    EXPECT_EQ(t->state, Value(false)) << "the toggle's own binding stays";
}
