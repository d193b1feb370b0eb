#include "tavlo/holder_frame.h"

#include "support/tk_fixture.h"

namespace tavlo {
namespace {

using HolderFrame = testing::ScreenTest;

TEST_F(HolderFrame, InnerPathStandsInAFreshFrameOfTheParent) {
    const std::string spin = holder::new_inner_path(*screen, "spin");
    const std::string frame = holder::frame_of(spin);
    EXPECT_EQ(spin, frame + ".spin");
    holder::create_frame(tk(), frame);
    EXPECT_EQ(ask("winfo", "parent", frame), screen->path());
    // Each call gives a frame of its own.
    EXPECT_NE(holder::frame_of(holder::new_inner_path(*screen, "spin")), frame);
}

TEST_F(HolderFrame, GeneralFrameTakesOnlyTheOptionsGiven) {
    const std::string plain = holder::new_frame_path(*screen);
    holder::create_frame(tk(), plain);
    const std::string sized = holder::new_frame_path(*screen);
    holder::create_frame(tk(), sized, "-width", 120, "-height", 30);
    EXPECT_EQ(ask(plain, "cget", "-width"), "0");
    EXPECT_EQ(ask(sized, "cget", "-width"), "120");
    EXPECT_EQ(ask(sized, "cget", "-height"), "30");
    // Neither placed nor gridded: the widget decides where its frame goes.
    EXPECT_EQ(manager(sized), "");
}

}  // namespace
}  // namespace tavlo
