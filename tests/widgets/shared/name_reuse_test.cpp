// Tk keeps every distinct window name for the life of the process, so the library uses its
// window names again. A name used again never reaches a widget it was not made for: what was
// queued for an old window (its destroy, a binding taken out) runs before its name goes to a
// new one, also when the old window went first with its container or by Tcl. And a page made
// and dropped many times does not grow the process.
#include "support/tk_fixture.h"

#include "tavlo/AppCheckBox.h"
#include "tavlo/AppLabel.h"
#include "tavlo/AppPanel.h"
#include "tavlo/AppTrackBar.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace tavlo::testing {
namespace {

// A panel holding a label, a track bar and a check box (whose inner frame and button are
// parts no handle of their own holds).
struct Page {
    std::shared_ptr<AppPanel> panel;
    std::shared_ptr<AppLabel> label;
    std::shared_ptr<AppTrackBar> track;
    std::shared_ptr<AppCheckBox> check;
};

Page make_page(Screen& screen, bool with_check = true) {
    Page p;
    p.panel = std::make_shared<AppPanel>(screen, "p", "rgba(30, 30, 30, 1)", 300, 200, "plain", 0, 0, "", 1);
    p.label = std::make_shared<AppLabel>(*p.panel, "l", "rgba(255, 255, 0, 1)", 10, 10, 200, 30);
    p.label->display_text("Volume", Value::array({5, 5}), "Helvetica", 12, "#000000", false, false);
    p.track = std::make_shared<AppTrackBar>(*p.panel, "t", "rgba(200, 200, 200, 1)", "rgba(0, 0, 255, 1)", "Arial",
                                            200, 30, "slider", 10, 50, 0, 100, 10, 1);
    p.track->draw_track_and_thumb("#000000", "#ff0000");
    if (with_check) {
        p.check = std::make_shared<AppCheckBox>(*p.panel, "c", "#ffffff", 10, 100, 120, 30, "state", true);
        p.check->display_checkbox("Wi-Fi", Value::array({0, 0}), "Helvetica", 12, "#202020", false, false, "w");
    }
    return p;
}

class NameReuse : public ScreenTest {
protected:
    // Every window of the Screen, the Screen's own root excepted.
    std::set<std::string> windows() {
        std::set<std::string> all;
        std::vector<std::string> todo = children(".");
        while (!todo.empty()) {
            const std::string w = todo.back();
            todo.pop_back();
            all.insert(w);
            for (const auto& c : children(w)) todo.push_back(c);
        }
        return all;
    }

    // What shows of a page: whether its windows exist, the track bar's bindings, the
    // label's items and where the panel stands. The same before and after means untouched.
    std::string look(const Page& p) {
        std::string out;
        for (const std::string& w : {p.panel->path(), p.label->path(), p.track->path(), p.check->path()})
            out += w + (ask("winfo", "exists", w) == "1" ? " exists; " : " is gone; ");
        if (out.find("gone") != std::string::npos) return out;
        for (const char* sequence : {"<Button-1>", "<B1-Motion>"})
            out += std::string(sequence) + ": " + ask("bind", p.track->path(), sequence) + "; ";
        return out + "label items: " + ask(p.label->path(), "find", "all") + "; panel: " + ask("place", "info", p.panel->path());
    }
};

TEST_F(NameReuse, APageMadeAgainTakesTheNamesOfTheOneDroppedBefore) {
    std::set<std::string> first;
    {
        Page p = make_page(*screen);
        first = windows();
    }
    EXPECT_EQ(windows(), std::set<std::string>{});
    for (int round = 0; round < 20; ++round) {
        Page p = make_page(*screen);
        ASSERT_EQ(windows(), first) << "round " << round;
    }
}

TEST_F(NameReuse, TwoPagesAtOnceHaveNamesOfTheirOwnAndGiveThemBackInAnyOrder) {
    std::set<std::string> both;
    {
        Page a = make_page(*screen), b = make_page(*screen);
        both = windows();
        const std::string b_look = look(b);
        a = Page{};  // its names go back while the second page keeps its own
        Page c = make_page(*screen);
        EXPECT_EQ(windows(), both);
        EXPECT_EQ(look(b), b_look);
    }
    Page a = make_page(*screen), b = make_page(*screen);
    EXPECT_EQ(windows(), both);
}

TEST_F(NameReuse, AnApplicationsOwnFrameKeepsItsNameWhileWidgetsInsideItComeAndGo) {
    const std::string frame = tk().child_path(".");
    ask("frame", frame);
    for (int round = 0; round < 3; ++round) {
        AppTrackBar track(tk::Window(screen->session_ptr(), frame), "t", "rgba(200, 200, 200, 1)",
                          "rgba(0, 0, 255, 1)", "Arial", 200, 30, "slider", 10, 50, 0, 100, 10, 1);
    }
    const std::string next = tk().child_path(".");
    EXPECT_NE(next, frame);
    ask("frame", next);  // Tk would refuse a name it has
    EXPECT_EQ(ask("winfo", "exists", frame), "1");
}

// The ways the old page goes: all of it on a worker, its windows still there while its
// releases wait in the Tk thread's queue; its panel dropped on the Tk thread first (Tk takes
// the children's windows with it) and the rest on a worker; its windows destroyed by Tcl and
// then the whole page dropped on a worker.
struct Drop {
    const char* name;
    std::function<void(Page&, Screen&)> before_the_worker;
};

class OldPageGoingOnAWorker : public NameReuse, public ::testing::WithParamInterface<Drop> {};

TEST_P(OldPageGoingOnAWorker, NeverReachesTheNewPageMadeAtOnceWithNamesUsedAgain) {
    Page old = make_page(*screen);
    const std::set<std::string> old_windows = windows();
    GetParam().before_the_worker(old, *screen);
    std::thread([&] { old = Page{}; }).join();
    // The old releases are queued: the new page is made before they run.
    Page fresh = make_page(*screen);
    const std::string fresh_look = look(fresh);
    ASSERT_EQ(fresh_look.find("gone"), std::string::npos) << fresh_look;
    screen->update();
    EXPECT_EQ(look(fresh), fresh_look) << GetParam().name;
    EXPECT_TRUE(background_errors.empty()) << background_errors.front();
    // Once they have run, the old names are free again: a third page takes them.
    fresh = Page{};
    Page third = make_page(*screen);
    EXPECT_EQ(windows(), old_windows) << GetParam().name;
}

const Drop drops[] = {
    {"AllOfIt", [](Page&, Screen&) {}},
    {"ItsPanelFirstOnTheTkThread", [](Page& p, Screen&) { p.panel.reset(); }},
    {"ItsWindowsDestroyedByTcl",
     [](Page& p, Screen& s) { s.session().call("destroy", p.panel->path()); }},
};

INSTANTIATE_TEST_SUITE_P(EachWay, OldPageGoingOnAWorker, ::testing::ValuesIn(drops),
                         [](const ::testing::TestParamInfo<Drop>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- memory

long resident_kb() {
    malloc_trim(0);  // what the allocator keeps free for later is no growth
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocators keep freed memory aside: the rounds run, unmeasured.
constexpr bool measures_memory = false;
constexpr int warm_up_rounds = 100, churn_rounds = 1'000;
#elif defined(TAVLO_TEST_EMULATED)
// The emulator's own translation buffers count in the process's resident size and grow as
// they please (+1 MB in one run of 2,000 rounds, nothing in others): the rounds run,
// unmeasured.
constexpr bool measures_memory = false;
constexpr int warm_up_rounds = 100, churn_rounds = 1'000;
#else
constexpr bool measures_memory = true;
constexpr int warm_up_rounds = 1'000, churn_rounds = 10'000;
#endif

TEST_F(NameReuse, APanelWithALabelAndATrackBarMadeAndDroppedManyTimesDoesNotGrowTheProcess) {
    // A title that stays, as a kiosk's header does: its font stays loaded between pages.
    AppLabel title(*screen, "title", "rgba(255, 255, 255, 1)", 0, 0, 300, 30);
    title.display_text("Settings", Value::array({5, 5}), "Helvetica", 12, "#000000", false, false);
    const auto round = [&](int n) {
        Page p = make_page(*screen, false);
        // Drawn now and then, as a page shown for a moment is.
        if (n % 100 == 0) screen->update();
    };
    for (int n = 0; n < warm_up_rounds; ++n) round(n);
    screen->update();
    const long before = resident_kb();
    for (int n = 0; n < churn_rounds; ++n) round(n);
    screen->update();
    const long grown = resident_kb() - before;
    if (!measures_memory) GTEST_SKIP() << "grew " << grown << " kB; not measured under a sanitizer or an emulator";
    EXPECT_LT(grown, 256) << churn_rounds << " rounds";
}

}  // namespace
}  // namespace tavlo::testing
