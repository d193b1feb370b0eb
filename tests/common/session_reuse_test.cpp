#include "support/tk_fixture.h"

#include <tk.h>
// Tk's own record of a font, for its count of users.
#ifndef MODULE_SCOPE
#define MODULE_SCOPE extern
#endif
typedef struct TkMainInfo TkMainInfo;
#include <tk-private/generic/tkFont.h>

namespace tk = tavlo::tk;
using KeptFont = tavlo::testing::ScreenTest;

namespace {

// How many users Tk counts for the default font, this one included while it looks.
int default_font_users(Tcl_Interp* interp) {
    Tcl_Obj* name = Tcl_NewStringObj("TkDefaultFont", -1);
    Tcl_IncrRefCount(name);
    Tk_Font font = Tk_AllocFontFromObj(interp, Tk_MainWindow(interp), name);
    const int users = font ? reinterpret_cast<TkFont*>(font)->resourceRefCount : 0;
    if (font) Tk_FreeFont(font);
    Tcl_DecrRefCount(name);
    return users;
}

}  // namespace

// A text item starts with the default font and then gets its own: were that the font's
// last use, Tk would unload it and load it again for the next text item.
TEST_F(KeptFont, TheDefaultFontStaysInUseWhenTextItemsLeaveIt) {
    tk().call("canvas", ".c");
    for (int i = 0; i < 3; ++i) {
        const std::string item = ask(".c", "create", "text", 0, 0);
        tk().call(".c", "itemconfigure", item, "-font", tk::Obj::list({"Helvetica", 10}));
    }
    EXPECT_EQ(default_font_users(screen->interp()), 2);
}

// The use is given back while the root window goes, before Tk frees its fonts; a session
// whose window was closed first ends cleanly (the sanitizer build watches the memory).
TEST_F(KeptFont, ClosingTheWindowBeforeTheSessionEndsIsClean) {
    tk().call("text", ".t", "-font", "TkDefaultFont");
    tk().call("destroy", ".");
    screen.reset();
    screen = std::make_unique<tavlo::Screen>("again", "Again", 200, 100, "rgba(0, 0, 0, 1)");
    EXPECT_EQ(default_font_users(screen->interp()), 2);
}

namespace {

// A constant array at one address whose text differs from call to call.
__attribute__((noinline)) void title_from(tk::Session& s, char c) {
    const char text[] = {'T', c, '\0'};
    s.call("wm", "title", ".", text);
}

}  // namespace

using ConstantWords = tavlo::testing::ScreenTest;

// Constant words are made once and reused: a word is still what its text says now.
TEST_F(ConstantWords, AReusedWordIsTheTextOfTheCallItIsIn) {
    for (const char c : {'a', 'b', 'c'}) {
        title_from(tk(), c);
        EXPECT_EQ(ask("wm", "title", "."), std::string("T") + c);
    }
    // A command deleted and made again under the name its word was found by.
    tk().call("proc", "probe", "", "return one");
    EXPECT_EQ(ask("probe"), "one");
    tk().call("rename", "probe", "");
    tk().call("proc", "probe", "", "return two");
    EXPECT_EQ(ask("probe"), "two");
}
