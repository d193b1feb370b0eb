// Sizes X cannot take (0, negative, past its 16-bit limit) never reach it: each widget form
// refuses them with the library's error, and the program goes on with no X error.
#include "widgets/button/button_fixture.h"

#include "tavlo/AppLabel.h"
#include "tavlo/AppLayout.h"
#include "tavlo/AppPanel.h"
#include "tavlo/AppPictureBox.h"
#include "tavlo/tk/geometry.h"

#include <functional>

using tavlo::Value;
namespace tk = tavlo::tk;

namespace {

class WindowSizes : public tavlo::testing::ButtonTest {
protected:
    // Shared by the button() calls and changed by the "new button" form, which leaves the last
    // refused width in it. A test that needs a good button makes it first.
    tavlo::testing::ButtonArgs button_args;
    std::unique_ptr<tavlo::AppButton> button() { return make(button_args); }
    std::unique_ptr<tavlo::AppLabel> label() {
        return std::make_unique<tavlo::AppLabel>(*screen, "l", "rgba(255, 255, 0, 1)", 10, 20, 200, 50);
    }
    std::unique_ptr<tavlo::AppPictureBox> picture_box() {
        ::testing::internal::CaptureStdout();  // it prints its place
        auto p = std::make_unique<tavlo::AppPictureBox>(*screen, "p", "rgba(0, 0, 255, 1)", "rgba(1, 2, 3, 1)", 1,
                                                        "", 10, 20, "plain", 300, 200, 1);
        ::testing::internal::GetCapturedStdout();
        return p;
    }

    // `use` with `size` is refused with a library error, and nothing reaches X.
    void expect_refused(const std::string& form, const Value& size, const std::function<void(const Value&)>& use) {
        SCOPED_TRACE(form + " " + size.dump());
        EXPECT_THROW(use(size), tavlo::Error);
        // Lets queued drawing and callbacks run, so an error that comes late is seen under this
        // size and not the next.
        screen->update();
        EXPECT_TRUE(background_errors.empty()) << background_errors.front();
        // Emptied so that one failure is not reported again for the sizes that follow.
        background_errors.clear();
    }
};

// 0 and -5 are below the range, the rest above it; 32767 fits a signed 16-bit number and is
// refused all the same. Cut to 16 bits, 65536 would become 0 and 40000 would become -25536, so
// neither may be narrowed before the check. "9000c" is 90 metres written as a Tk distance.
const Value too_large[] = {0, -5, 32767, 40000, 65536, 1e300, "9000c"};

TEST_F(WindowSizes, EveryFormRefusesASizeXCannotCarry) {
    auto b = button();
    auto l = label();
    auto p = picture_box();
    tavlo::AppPanel panel(*screen, "p", "rgba(1, 2, 3, 1)", 100, 100, "plain", 0, 0, "", 1, nullptr);
    const std::vector<std::pair<std::string, std::function<void(const Value&)>>> forms = {
        {"button width", [&](const Value& v) { b->set_property("width", v); }},
        {"button height", [&](const Value& v) { b->set_property("height", v); }},
        {"new button", [&](const Value& v) { button_args.width = v; button(); }},
        {"label width", [&](const Value& v) { l->set_property("width", v); }},
        {"picture box height", [&](const Value& v) { p->set_property("height", v); }},
        {"screen width", [&](const Value& v) { screen->set_property("width", v); }},
        {"panel width", [&](const Value& v) { panel.set_property("width", v); }},
        {"layout", [&](const Value& v) { tavlo::AppLayout(*screen, "row", v, 100, 0, 0); }},
        {"button picture", [&](const Value& v) { b->display_bg_image("ramp.png", v, 16); }},
        {"picture box picture", [&](const Value& v) { p->display_image("ramp.png", 16, v, Value::array({8, 8})); }},
    };
    // 10 forms by 7 sizes make 70 refusals on the same few widgets, so a refusal must also leave
    // the widget fit for the next call.
    for (const auto& [form, use] : forms)
        for (const Value& size : too_large) expect_refused(form, size, use);
}

TEST_F(WindowSizes, APictureEntryOverTheLimitIsRefusedAfterASmallOne) {
    auto l = label();
    l->display_image("ramp.png", 16, 16, Value::array({0, 0}));
    expect_refused("label image height", 40000, [&](const Value& v) { l->set_property("image/height", v); });
    // The canvas item names its photo, and the photo still has height 16: the refused entry left
    // the picture as it was.
    EXPECT_EQ(ask("image", "height", ask(l->path(), "itemcget", l->btn_img, "-image")), "16");
}

TEST_F(WindowSizes, TheLargestSizeTakenIsShown) {
    auto b = button();
    b->set_property("width", tk::max_window_size);
    b->set_property("height", "1c");  // a Tk distance is read as Tk reads it
    screen->update();
    // A size change reaches the window through Tk's idle work, so the width is read after
    // update().
    EXPECT_EQ(ask("winfo", "width", b->path()), std::to_string(tk::max_window_size));
    EXPECT_TRUE(background_errors.empty());
}

}  // namespace
