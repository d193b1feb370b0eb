// A widget's C++ object owns its Tk window: dropping the object destroys the window with
// its callbacks and photos, so nothing dead stays on screen or in the interpreter.
#include "widgets/button/button_fixture.h"

#include "tavlo/AppLabel.h"
#include "tavlo/AppLayout.h"
#include "tavlo/AppPanel.h"
#include "tavlo/AppPictureBox.h"
#include "tavlo/AppTextBox.h"

#include <type_traits>

using tavlo::Value;

namespace {

// Widgets register callbacks and their z-order number by address: a moved or copied one
// would leave those pointing at the old object.
template <class... W>
constexpr bool pinned = ((!std::is_move_constructible_v<W> && !std::is_move_assignable_v<W> &&
                          !std::is_copy_constructible_v<W>) && ...);
static_assert(pinned<tavlo::AppButton, tavlo::AppLabel, tavlo::AppPictureBox, tavlo::AppPanel, tavlo::AppLayout,
                     tavlo::AppTextBox>);

class WidgetLifetime : public tavlo::testing::ButtonTest {
protected:
    std::size_t commands() { return words(ask("info", "commands", "::tavlo::*")).size(); }
};

TEST_F(WidgetLifetime, DroppingAWidgetDestroysItsWindowCallbacksAndPhotos) {
    const auto children = ask("winfo", "children", ".");
    const auto callbacks = commands();
    const auto photos = photo_count();
    for (int round = 0; round < 20; ++round) {
        auto b = make();
        b->display_image("ramp.png", 16, 16, Value::array({0, 0}));
        tavlo::AppLabel l(*screen, "l", "rgba(255, 255, 0, 1)", 10, 20, 200, 50);
        l.display_image("ramp.png", 16, 16, Value::array({0, 0}));
        ::testing::internal::CaptureStdout();
        tavlo::AppPictureBox p(*screen, "p", "rgba(0, 0, 255, 1)", "rgba(1, 2, 3, 1)", 1, "", 10, 20, "plain", 30,
                               20, 1);
        ::testing::internal::GetCapturedStdout();
        tavlo::AppPanel panel(*screen, "p", "rgba(1, 2, 3, 1)", 100, 100, "plain", 0, 0, "", 1, nullptr);
        tavlo::AppLayout layout(panel, "row", 50, 50, 0, 0);
        tavlo::AppTextBox t(*screen, "t", "rgba(1, 2, 3, 1)", "rgba(4, 5, 6, 1)", 1, "rgba(0, 0, 0, 1)", 0, 0, 0,
                            0, true, "Arial", false, 80, 20, "text", "", 0, 0, false, "", 1);
        screen->update();
    }
    screen->update();
    EXPECT_EQ(ask("winfo", "children", "."), children);
    EXPECT_EQ(commands(), callbacks);
    EXPECT_EQ(photo_count(), photos);
    EXPECT_TRUE(background_errors.empty());
}

TEST_F(WidgetLifetime, AWidgetOutlivingItsScreenOrItsWindowGoesQuietly) {
    auto b = make();
    auto gone_first = make();
    ask("destroy", gone_first->path());
    gone_first.reset();
    screen.reset();  // the session closes; the button's window went with it
    b.reset();
    EXPECT_TRUE(background_errors.empty());
}

}  // namespace
