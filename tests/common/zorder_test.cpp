// Restacking among the children of the main window, where toplevels live too.
#include "support/tk_fixture.h"

#include "tavlo/zorder.h"

using tavlo::Value;
namespace zorder = tavlo::zorder;
using ZOrderAmongToplevels = tavlo::testing::ScreenTest;

// The frames are siblings of .dialog under the main window, so a restack that simply raised a
// frame above all its siblings could disturb the toplevel as well.
TEST_F(ZOrderAmongToplevels, AToplevelStaysAboveTheMainWindowAndTheSiblingsAreStillRestacked) {
    ask("frame", ".low");
    ask("place", ".low", "-x", 0, "-y", 80, "-width", 50, "-height", 50);
    ask("frame", ".high");
    ask("place", ".high", "-x", 0, "-y", 10, "-width", 50, "-height", 50);
    zorder::Registration low(tk(), ".low", [] { return std::optional<Value>(1); });
    zorder::Registration high(tk(), ".high", [] { return std::optional<Value>(5); });
    ask("toplevel", ".dialog");
    ask("wm", "geometry", ".dialog", "200x100+10+10");
    screen->update();
    ask("raise", ".dialog");
    screen->update();
    // Establishes the starting order, lowest first; without it the same check after the restack
    // would prove nothing.
    ASSERT_EQ(ask("wm", "stackorder", "."), ". .dialog");

    // Creation left .low beneath .high, so the final order shows that this call did move
    // something.
    zorder::restack(tk(), ".low", 1);
    screen->update();
    EXPECT_EQ(ask("wm", "stackorder", "."), ". .dialog");
    EXPECT_EQ(ask("winfo", "children", "."), ".high .low .dialog");  // lowest first: .high just below .low
}
