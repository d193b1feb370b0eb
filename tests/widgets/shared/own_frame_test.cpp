// The widgets that take over the frame they are given (they place it themselves and pack
// their canvas into it) refuse the Screen with a message that says what to pass.
#include "support/tk_fixture.h"

#include "tavlo/AppPanel.h"
#include "tavlo/AppToggle.h"
#include "tavlo/AppTrackBar.h"
#include "tavlo/errors.h"

#include <functional>
#include <memory>

namespace tavlo::testing {
namespace {

using OwnFrame = ScreenTest;

std::unique_ptr<AppTrackBar> track_bar(const tk::Window& frame, const Value& rowCol) {
    return std::make_unique<AppTrackBar>(frame, "t", "rgba(200, 200, 200, 1)", "rgba(0, 0, 255, 1)", "Arial", 200,
                                         30, "slider", 20, 40, 0, 100, 10, 1, rowCol);
}
std::unique_ptr<AppToggle> toggle(const tk::Window& frame, const Value& rowCol) {
    return std::make_unique<AppToggle>(frame, "s", "rgba(255, 0, 0, 1)", "rgba(0, 0, 255, 1)", "Arial", false,
                                       "#00ff00", "#808080", "", 60, 30, "switch", 20, 40, 1, rowCol);
}

TEST_F(OwnFrame, TheScreenIsRefusedNamingTheWidgetAndWhatItNeeds) {
    struct Case {
        const char* message;
        std::function<void(const tk::Window&, const Value&)> make;
    };
    const Case cases[] = {
        {"an AppTrackBar needs a frame of its own, not the Screen",
         [](const tk::Window& f, const Value& cell) { track_bar(f, cell); }},
        {"an AppToggle needs a frame of its own, not the Screen",
         [](const tk::Window& f, const Value& cell) { toggle(f, cell); }},
    };
    for (const auto& c : cases) {
        for (const Value& cell : {Value(nullptr), Value::array({0, 1})}) {
            const std::string children = ask("winfo", "children", screen->path());
            try {
                c.make(*screen, cell);
                ADD_FAILURE() << c.message;
            } catch (const ToolkitError& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
            EXPECT_EQ(ask("winfo", "children", screen->path()), children) << c.message;
            EXPECT_EQ(ask("grid", "slaves", screen->path()), "") << c.message;
        }
        // A frame of its own is taken over.
        AppPanel holder(*screen, "holder", "rgba(0, 0, 0, 1)", 200, 30, "", 0, 0, "", 0);
        EXPECT_NO_THROW(c.make(holder, nullptr)) << c.message;
    }
}

}  // namespace
}  // namespace tavlo::testing
