// set_zindex: siblings restacked as windows by their y, then those with a greater zIndex
// put just below the button.
#include "button_fixture.h"

#include "tavlo/AppLayout.h"
#include "tavlo/AppPanel.h"
#include "tavlo/errors.h"

using tavlo::AppButton;
using tavlo::Value;
using tavlo::testing::ButtonArgs;

namespace {

class ZOrder : public tavlo::testing::ButtonTest {
protected:
    // A button at y with a zIndex, in a frame of its own so no other child interferes.
    AppButton& at(double y, Value z) {
        ButtonArgs a;
        a.pos_y = y;
        a.z_index = std::move(z);
        // Each button is held by pointer, so the returned reference stays valid when the vector
        // grows.
        buttons.push_back(make(a, holder.get()));
        return *buttons.back();
    }
    // The children from top to bottom of the stacking order.
    std::vector<std::string> top_to_bottom() {
        // Tk lists children from the lowest window up, so the list is reversed to read from the
        // top.
        auto lowest_first = words(ask("winfo", "children", holder->path()));
        return {lowest_first.rbegin(), lowest_first.rend()};
    }
    void SetUp() override {
        // The base has to run first, because the lines below already need its interpreter and
        // screen.
        ButtonTest::SetUp();
        const std::string path = tk().child_path(".");
        ask("frame", path, "-width", 400, "-height", 300);
        ask("place", path, "-x", 0, "-y", 0, "-width", 400, "-height", 300);
        holder = std::make_unique<tavlo::tk::Window>(screen->session_ptr(), path);
    }
    std::unique_ptr<tavlo::tk::Window> holder;
    // Declared after the holder so that the buttons are destroyed before the frame they live in.
    std::vector<std::unique_ptr<AppButton>> buttons;
};

// The first pass orders the windows by y: top, self, bottom. Then top, whose 5 exceeds 2, goes
// just below self, while bottom with 1 stays where it was.
TEST_F(ZOrder, SiblingsWithGreaterNumbersEndJustBelowTheButton) {
    auto& top = at(10, 5);
    auto& self = at(50, 2);
    auto& bottom = at(90, 1);
    // Tk works out the geometry of placed windows in its idle work, so it has to run before
    // windows are ordered by y.
    screen->update();
    self.set_zindex();
    EXPECT_EQ(top_to_bottom(), (std::vector<std::string>{self.path(), top.path(), bottom.path()}));
}

// The buttons are created out of y order, so the result can only come from the restacking. It does
// not depend on which button makes the call.
TEST_F(ZOrder, WithoutGreaterNumbersTheSmallestYEndsOnTop) {
    auto& low = at(90, 1);
    auto& high = at(10, 1);
    auto& mid = at(50, 1);
    screen->update();
    for (auto* b : {&low, &high, &mid}) {
        b->set_zindex();
        EXPECT_EQ(top_to_bottom(), (std::vector<std::string>{high.path(), mid.path(), low.path()}));
    }
}

// After the first pass the order is self, same, greater. Only the 3 exceeds 2, so greater moves up
// to just below self and passes same.
TEST_F(ZOrder, ASiblingWithTheSameNumberIsNotMoved) {
    auto& self = at(10, 2);
    auto& same = at(50, 2);
    auto& greater = at(90, 3);
    screen->update();
    self.set_zindex();
    EXPECT_EQ(top_to_bottom(), (std::vector<std::string>{self.path(), greater.path(), same.path()}));
}

// Equal y values give no order of their own, and each pass turns the current one round. Two calls
// therefore restore the start, whichever button makes them.
TEST_F(ZOrder, TwoAtTheSameYSwapAtEveryCall) {
    auto& a = at(40, 1);
    auto& b = at(40, 1);
    screen->update();
    const auto first = top_to_bottom();
    a.set_zindex();
    const auto second = top_to_bottom();
    EXPECT_EQ(second, (std::vector<std::string>{first[1], first[0]}));
    b.set_zindex();
    EXPECT_EQ(top_to_bottom(), first);
}

// The numbers are compared only after the restacking by y, which is not undone: odd at y 10 is on
// top when the error arrives. Null fails in the same way as text.
TEST_F(ZOrder, ANumberThatCannotBeComparedIsATypeErrorAfterTheFirstPass) {
    auto& self = at(50, 2);
    auto& odd = at(10, "high");
    auto& last = at(90, 1);
    screen->update();
    EXPECT_THROW(self.set_zindex(), tavlo::TypeError);
    EXPECT_EQ(top_to_bottom(), (std::vector<std::string>{odd.path(), self.path(), last.path()}));
    odd.zIndex = nullptr;
    EXPECT_THROW(self.set_zindex(), tavlo::TypeError);
    odd.zIndex = 9;
    self.set_zindex();  // the number is read live
    EXPECT_EQ(top_to_bottom(), (std::vector<std::string>{self.path(), odd.path(), last.path()}));
}

// The plain frame at y 20 ends above self at y 60 and is left there, having no number to compare.
// The panel's 7 exceeds 2, so it goes just below self.
TEST_F(ZOrder, WindowsWithoutANumberMoveInTheFirstPassOnlyAndPanelsTakePart) {
    auto& self = at(60, 2);
    const std::string plain = holder->path() + ".plain";
    ask("frame", plain);
    ask("place", plain, "-x", 0, "-y", 20, "-width", 10, "-height", 10);
    tavlo::AppPanel panel(*holder, "p", "rgba(1, 2, 3, 1)", 50, 50, "plain", 0, 0, "", 7);
    screen->update();
    self.set_zindex();
    EXPECT_EQ(top_to_bottom(), (std::vector<std::string>{plain, self.path(), panel.path()}));
}

TEST_F(ZOrder, ALayoutTakesPartOnlyOnceAZIndexIsStoredInIt) {
    auto& self = at(50, 2);
    tavlo::AppLayout layout(*holder, "row", 50, 20, 0, 10);
    screen->update();
    self.set_zindex();
    EXPECT_EQ(top_to_bottom(), (std::vector<std::string>{layout.path(), self.path()}));
    layout.set_property("zIndex", 9);
    self.set_zindex();
    EXPECT_EQ(top_to_bottom(), (std::vector<std::string>{self.path(), layout.path()}));
    // The next call starts again from the y order, so the layout returns to the top with nothing
    // left of its former 9.
    layout.set_property("zIndex", 1);
    self.set_zindex();
    EXPECT_EQ(top_to_bottom(), (std::vector<std::string>{layout.path(), self.path()}));
}

TEST_F(ZOrder, AnOnlyChildKeepsItsPlace) {
    auto& self = at(60, 2);
    screen->update();
    self.set_zindex();
    EXPECT_EQ(top_to_bottom(), (std::vector<std::string>{self.path()}));
}

TEST_F(ZOrder, ADroppedButtonTakesItsWindowAndNumberWithIt) {
    auto& self = at(50, 2);
    auto& other = at(10, 9);
    // The path is copied first, because the reference is no longer valid once the button is
    // dropped.
    const std::string gone = other.path();
    screen->update();
    buttons.pop_back();
    EXPECT_EQ(ask("winfo", "exists", gone), "0");
    self.set_zindex();
    EXPECT_EQ(top_to_bottom(), (std::vector<std::string>{self.path()}));
}

}  // namespace
