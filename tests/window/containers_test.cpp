// What both containers do with their size and position names: each acts on its own option
// and leaves the other ones as they were.
#include "support/tk_fixture.h"

#include "tavlo/AppLayout.h"
#include "tavlo/AppPanel.h"

#include <functional>
#include <memory>
#include <ostream>

using tavlo::Value;

namespace {

struct Container {
    const char* name;
    // A container of 200 x 100 at (10, 20), in the grid cell when one is given.
    std::function<std::unique_ptr<tavlo::AttributeProperties>(tavlo::Screen&, const Value& rowCol)> make;
};
void PrintTo(const Container& c, std::ostream* os) { *os << c.name; }

// A name that moves the container along one axis (a place or grid option), and the other
// axis's option with the value it keeps.
struct AxisCase {
    const char* name;
    const char* moved;
    const char* kept;
    const char* kept_value;
};

const Container containers[] = {
    {"Layout",
     [](tavlo::Screen& s, const Value& rowCol) {
         return std::make_unique<tavlo::AppLayout>(s, "row", 200, 100, 10, 20, rowCol);
     }},
    {"Panel",
     [](tavlo::Screen& s, const Value& rowCol) {
         return std::make_unique<tavlo::AppPanel>(s, "p", "rgba(1, 2, 3, 1)", 200, 100, "plain", 10, 20, "", 1,
                                                  rowCol);
     }},
};

class ContainerTest : public tavlo::testing::ScreenTest, public ::testing::WithParamInterface<Container> {
protected:
    std::unique_ptr<tavlo::AttributeProperties> make(const Value& rowCol = nullptr) {
        auto c = GetParam().make(*screen, rowCol);
        path = dynamic_cast<tavlo::tk::Window&>(*c).path();
        return c;
    }
    std::string path;
};

TEST_P(ContainerTest, EachSizeNameConfiguresItsOwnFrameOption) {
    const std::pair<const char*, const char*> names[] = {{"width", "-height"}, {"height", "-width"}};
    for (const auto& [name, other] : names) {
        SCOPED_TRACE(name);
        auto c = make();
        const std::string kept = ask(path, "cget", other);
        c->set_property(name, 77);
        EXPECT_EQ(ask(path, "cget", std::string("-") + name), "77");
        EXPECT_EQ(ask(path, "cget", other), kept);
    }
}

TEST_P(ContainerTest, EachPositionNameMovesItOnItsOwnAxis) {
    const AxisCase cases[] = {{"pos_x", "-x", "-y", "20"}, {"pos_y", "-y", "-x", "10"}};
    for (const AxisCase& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = make();
        c->set_property(k.name, 55);
        EXPECT_EQ(info("place", path, k.moved), "55");
        EXPECT_EQ(info("place", path, k.kept), k.kept_value);
        EXPECT_EQ(info("place", path, "-width"), "200");
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, ContainerTest, ::testing::ValuesIn(containers),
                         [](const auto& info) { return std::string(info.param.name); });

using GriddedPanel = tavlo::testing::ScreenTest;

TEST_F(GriddedPanel, ColAndRowEachMoveItOnTheirOwnAxisOfTheGrid) {
    const AxisCase cases[] = {{"col", "-column", "-row", "4"}, {"row", "-row", "-column", "1"}};
    for (const AxisCase& k : cases) {
        SCOPED_TRACE(k.name);
        tavlo::AppPanel panel(*screen, "p", "rgba(1, 2, 3, 1)", 200, 100, "plain", 10, 20, "", 1,
                              Value::array({1, 4}));
        panel.set_property(k.name, 6);
        EXPECT_EQ(info("grid", panel.path(), k.moved), "6");
        EXPECT_EQ(info("grid", panel.path(), k.kept), k.kept_value);
    }
}

}  // namespace
