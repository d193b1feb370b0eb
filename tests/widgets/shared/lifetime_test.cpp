// Every kind that holds Tk objects, taken through the orders of destruction an application
// can produce: its Screen gone first, its window destroyed by Tcl, the object dropped while
// an exception unwinds, and its operations called from another thread. Each operation
// gives a tavlo::Error or nothing, and the release leaves no Tk window, Tcl variable,
// command or image behind.
#include "support/tk_fixture.h"

#include "tavlo/AppButton.h"
#include "tavlo/AppChart.h"
#include "tavlo/AppCheckBox.h"
#include "tavlo/AppColorPicker.h"
#include "tavlo/AppDateTimePicker.h"
#include "tavlo/AppLabel.h"
#include "tavlo/AppLayout.h"
#include "tavlo/AppListBox.h"
#include "tavlo/AppLoader.h"
#include "tavlo/AppNumericUpDown.h"
#include "tavlo/AppPanel.h"
#include "tavlo/AppPictureBox.h"
#include "tavlo/AppProgressBar.h"
#include "tavlo/AppRadioButton.h"
#include "tavlo/AppTextBox.h"
#include "tavlo/AppToggle.h"
#include "tavlo/AppTrackBar.h"
#include "tavlo/AppVideo.h"
#include "tavlo/errors.h"
#include "tavlo/shared/utils.h"
#include "tavlo/zorder.h"
#include "support/clip.h"

#include <tk.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using tavlo::Value;
namespace tk = tavlo::tk;

namespace {

using Operation = std::pair<std::string, std::function<void()>>;

// One object of a kind, finished as an application would (displayed, loaded, packed).
struct Made {
    // The constructor takes what each maker knows at once. stir and container are no parameters:
    // they start empty, and the makers that need them assign them to the finished Made.
    Made(std::shared_ptr<void> o, tk::Session* s, std::string w, std::vector<Operation> ops, std::string kept = {})
        : object(std::move(o)), session(s), window(std::move(w)), operations(std::move(ops)), stays(std::move(kept)) {}
    // Type-erased, so one struct serves widgets and Screens alike. The shared_ptr keeps the
    // deleter of the concrete class it was made from, so reset() still runs the right destructor.
    std::shared_ptr<void> object;
    // A plain pointer that shares no ownership. stir functions copy it and may use it just after a
    // worker dropped the widget, so they count on the session outliving the widget.
    tk::Session* session;
    std::string window;  // what Tcl destroys in the window case
    // The functions hold a raw pointer to the object, so they may be called while object is set
    // and not after its reset(). That is why the tests call run_each before the release.
    std::vector<Operation> operations;
    std::string stays;  // a window the object leaves by design (the video frame)
    // What makes the object's own callbacks fire, run on the Tk thread every millisecond
    // while a worker may drop the object: it holds the object only through a weak handle.
    std::function<void()> stir;
    // Declared last on purpose: members are destroyed in reverse order, so a Made that simply goes
    // out of scope also lets go of the container before the object, as the explicit resets in the
    // tests do.
    std::shared_ptr<void> container;  // made first, dropped first by the worker
};

// Declared ahead because Kind::make takes the fixture by reference, while the fixture is itself
// parameterised by Kind.
class Lifetime;
// The parameter of the suite: how to make one object, plus the two flags that change how the tests
// treat it.
struct Kind {
    // Becomes the last part of the test name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    std::function<Made(Lifetime&)> make;
    // A Screen brings its own interpreter and main window. The tests then close that session
    // instead of the fixture's, and count main windows instead of comparing Held.
    bool is_screen = false;
    bool slow = false;  // each one takes long to make and start: fewer, longer rounds
};
// GoogleTest finds this by argument-dependent lookup and prints the parameter by name; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

// What the interpreter holds that a widget could leave behind.
struct Held {
    // Sets, because Tcl gives these lists in no order worth relying on. The timers come from
    // "after info", which lists idle callbacks too, so work still queued counts as left behind.
    std::set<std::string> windows, variables, commands, images, timers;
    // Compares names and not numbers: {".", ".a"} before and {".", ".b"} after differ, although
    // both hold two windows.
    bool operator==(const Held&) const = default;
};

// Puts a space before each name, so {"a", "b"} gives " a b" and an empty set gives an empty
// string.
std::string listed(const std::set<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += " " + n;
    return out;
}

// Used by GoogleTest to print both sides when held() differs from the earlier snapshot, so the
// message names what was left.
std::ostream& operator<<(std::ostream& os, const Held& h) {
    return os << "windows:" << listed(h.windows) << "; variables:" << listed(h.variables)
              << "; commands:" << listed(h.commands) << "; images:" << listed(h.images)
              << "; timers:" << listed(h.timers);
}

// "" when the call gave nothing or a tavlo::Error; what it gave otherwise.
std::string outcome(const std::function<void()>& op) {
    // Handlers are tried in order, so the expected tavlo::Error has to stand before the wider
    // std::exception. The last handler matters on worker threads as well: an exception that leaves
    // a thread's function ends the process.
    try {
        op();
    } catch (const tavlo::Error&) {
    } catch (const std::exception& e) {
        return std::string("an error of another kind: ") + e.what();
    } catch (...) {
        return "something that is no exception";
    }
    // Reached by a normal return and by a tavlo::Error alike; the tests accept both and do not
    // tell them apart.
    return "";
}

// The fixture around one Kind. A test usually takes a snapshot with held(), makes the object, puts
// it through one order of destruction, and ends in expect_nothing_left, which compares a new
// snapshot with the first. What SetUp creates is already in the first snapshot and so does not
// count as left behind.
class Lifetime : public tavlo::testing::ScreenTest, public ::testing::WithParamInterface<Kind> {
protected:
    // The base comes first because the steps after it need screen and its interpreter.
    void SetUp() override {
        ScreenTest::SetUp();
        tavlo::shared::utils::set_resources_dir(TAVLO_TEST_RESOURCES);
        // The colour dialogs answer at once instead of waiting for a click.
        dialog = std::make_unique<tk::Command>(screen->session_ptr(), [](tk::Args) { return tk::Obj("#123456"); });
        // Redirects tk_chooseColor to the command above, which returns "#123456". The alias refers
        // to that command by name, so dialog has to live as long as a widget may ask for a colour.
        ask("interp", "alias", "", "tk_chooseColor", "", dialog->name());
        // A plain frame of the application's, for the widgets that take one over.
        host = std::make_unique<tk::Window>(screen->session_ptr(), tk().child_path("."));
        // Creates the Tk frame at the path that host was given; until this call no window exists
        // there.
        ask("frame", host->path());
    }
    // Releases in the reverse order of SetUp: host and dialog belong to the Screen's session, so
    // they go before the base takes the Screen down. After the test that resets screen itself,
    // these two releases run with the Screen already gone.
    void TearDown() override {
        host.reset();
        dialog.reset();
        tavlo::shared::utils::set_resources_dir("resources");
        ScreenTest::TearDown();
    }

    // Takes the snapshot. "winfo children" gives direct children only, so the window tree is
    // walked with an explicit stack that starts at the root: with .a and .b under the root and
    // .a.c under .a, the set ends up holding those three and ".".
    Held held() {
        Held h;
        std::vector<std::string> todo{"."};
        while (!todo.empty()) {
            // A copy and not a reference, because pop_back() destroys the element while the path
            // is still needed.
            const std::string w = todo.back();
            todo.pop_back();
            h.windows.insert(w);
            for (const auto& c : tk().call("winfo", "children", w).elements(tk().interp())) todo.push_back(c.str());
        }
        // Merges one Tcl list into a set; used for several lists, two of which go into the same
        // set.
        auto add = [&](std::set<std::string>& to, const tk::Obj& list) {
            for (const auto& o : list.elements(tk().interp())) to.insert(o.str());
        };
        // Names from the namespace come back with their "::tavlo::" prefix and globals come back
        // bare, so the two lists can share a set without one hiding the other.
        add(h.variables, tk().call("info", "vars", "::tavlo::*"));
        add(h.variables, tk().call("info", "globals"));
        add(h.commands, tk().call("info", "commands", "::tavlo::*"));
        add(h.images, tk().call("image", "names"));
        add(h.timers, tk().call("after", "info"));
        return h;
    }

    // Every operation gives a tavlo::Error or nothing.
    void run_each(const Made& m, const char* when) {
        // EXPECT and not ASSERT, so one bad outcome does not hide the next. The operations run in
        // the order of the list on the same object, and some lists rely on that: the chart is
        // destroyed by one entry and displayed by the next.
        for (const auto& [name, op] : m.operations) EXPECT_EQ(outcome(op), "") << when << ": " << name;
    }

    // The Screen's own case looks at the process: its main window is gone with it.
    void expect_nothing_left(const Kind& k, const Held& before, int main_windows,
                             const std::vector<std::string>& stays = {}) {
        // main_windows was counted before the object was made. With the fixture's Screen alone it
        // is 1; a second Screen raises it to 2, and its release has to bring it back to 1.
        if (k.is_screen) {
            EXPECT_EQ(Tk_GetNumMainWindows(), main_windows);
            return;
        }
        // Handles windows an object leaves on purpose: they must still exist and have no children.
        // They are then destroyed here, since held() below would otherwise report them as new
        // windows. Kinds that leave nothing contribute empty strings, which are skipped.
        for (const auto& w : stays) {
            if (w.empty()) continue;
            EXPECT_EQ(ask("winfo", "exists", w), "1") << w;
            // Asked again because a failed EXPECT does not stop the function, and "winfo children"
            // on a missing window is a Tcl error.
            if (ask("winfo", "exists", w) == "1") {
                EXPECT_EQ(ask("winfo", "children", w), "") << w;
                ask("destroy", w);
            }
        }
        EXPECT_EQ(held(), before) << k.name;
    }

public:
    // Public, like the two members below, because the makers in the table are free lambdas and
    // cannot reach the protected members of the fixture.
    tavlo::Screen& main() { return *screen; }
    std::unique_ptr<tk::Command> dialog;
    std::unique_ptr<tk::Window> host;
};

// Takes no snapshot: the interpreter that held() would ask is gone. What is checked is the outcome
// of the operations, and that releasing the object afterwards does not bring the process down.
TEST_P(Lifetime, TheScreenGoneFirstLeavesEveryOperationAndTheReleaseHarmless) {
    const Kind& k = GetParam();
    Made m = k.make(*this);
    // A Screen under test has its own session closed while the object stays alive; for a widget
    // the fixture's Screen is destroyed under it.
    if (k.is_screen) m.session->close();
    else screen.reset();
    run_each(m, "after the Screen");
    m.container.reset();
    m.object.reset();
}

// The window disappears by a Tcl command, so the C++ object is not the one that starts the
// destruction and is still held when its operations run.
TEST_P(Lifetime, AWindowDestroyedByTclLeavesEveryOperationAndTheReleaseHarmless) {
    const Kind& k = GetParam();
    const Held before = held();
    const int main_windows = Tk_GetNumMainWindows();
    Made m = k.make(*this);
    // Goes through the object's own session, because the "." of a second Screen is a different
    // window from the fixture's root.
    m.session->call("destroy", m.window);
    run_each(m, "after destroy");
    m.container.reset();
    m.object.reset();
    // Lets queued events and idle callbacks run first, since those still pending would show in the
    // timers of the snapshot.
    if (!k.is_screen) screen->update();
    // No kept windows are passed here: the one a video leaves by design is the very window that
    // was just destroyed.
    expect_nothing_left(k, before, main_windows);
    // A Screen's own root gone, Tk's idle theme work fails on its own: only widgets count.
    if (!k.is_screen) {
        // GoogleTest evaluates the streamed message on failure only, so front() is not called on
        // an empty list.
        EXPECT_TRUE(background_errors.empty()) << background_errors.front();
    }
}

// The release happens in the destructor of m during unwinding. An exception that escaped from a
// destructor there would end the process through std::terminate.
TEST_P(Lifetime, AnObjectDroppedWhileAnExceptionUnwindsTakesItsWindowsWithIt) {
    const Kind& k = GetParam();
    const Held before = held();
    const int main_windows = Tk_GetNumMainWindows();
    std::vector<std::string> stays;
    try {
        Made m = k.make(*this);
        // Copied out of m, which no longer exists once the handler is reached.
        stays.push_back(m.stays);
        throw tavlo::ValueError("a later step failed");
    } catch (const tavlo::ValueError&) {
    }
    expect_nothing_left(k, before, main_windows, stays);
}

TEST_P(Lifetime, CallsFromAnotherThreadAreRefusedAndTheReleaseStillCleansUp) {
    const Kind& k = GetParam();
    const Held before = held();
    const int main_windows = Tk_GetNumMainWindows();
    Made m = k.make(*this);
    // Joined before the resets, so the operations are over when the object goes and the release
    // itself runs on the Tk thread.
    std::thread([&] { run_each(m, "from another thread"); }).join();
    m.container.reset();
    m.object.reset();
    expect_nothing_left(k, before, main_windows, {m.stays});
}

// The last handle is dropped on a worker, but Tk objects belong to the thread that made them. The
// Tk side of the release therefore waits until the event loop runs.
TEST_P(Lifetime, AReleaseOnAnotherThreadIsMadeOnTheTkThreadWhenItsLoopRuns) {
    const Kind& k = GetParam();
    const Held before = held();
    const int main_windows = Tk_GetNumMainWindows();
    Made m = k.make(*this);
    const std::string stays = m.stays;
    std::thread([&] {
        m.container.reset();
        m.object.reset();
    }).join();
    // Gives the loop its turn after the join. A comparison before this call could still find the
    // windows whose release was handed over.
    screen->update();
    expect_nothing_left(k, before, main_windows, {stays});
    EXPECT_TRUE(background_errors.empty()) << background_errors.front();
}

// Made on the Tk thread, dropped on a worker at a random moment while the event loop runs
// and the object's own callbacks fire (frames, pointer events, redraws, a playing clip),
// and while a sibling's restacking reads its number. The last handle goes on either
// thread. Nothing is left and no callback reaches a freed object.
#ifdef __SANITIZE_THREAD__
constexpr int worker_rounds = 40, slow_worker_rounds = 4;
#else
// The delays drawn below bound the waiting: 200 rounds of at most 4 ms are 0.8 s, and 60 slow
// rounds of at most 300 ms are 18 s, with the time for making the objects on top.
constexpr int worker_rounds = 200, slow_worker_rounds = 60;
#endif

TEST_P(Lifetime, DroppedOnAWorkerWhileItsCallbacksFireLeavesNothingBehind) {
    const Kind& k = GetParam();
    const Held before = held();
    const int main_windows = Tk_GetNumMainWindows();
    // A fixed seed repeats the same series of delays from run to run; how the two threads
    // interleave still varies.
    std::mt19937 random(20261231);
    std::vector<std::string> stays;
    const int rounds = k.slow ? slow_worker_rounds : worker_rounds;
    for (int round = 0; round < rounds; ++round) {
        Made m = k.make(*this);
        stays.push_back(m.stays);
        // Set by the worker after both resets and read by tick on the Tk thread, hence atomic.
        std::atomic<bool> dropped{false};
        tk::Timer stir;
        // A std::function and not a plain lambda variable, because the body names tick itself to
        // arm the next timer. It captures locals of the round by reference, so no tick may run
        // after the round ends.
        std::function<void()> tick = [&] {
            // Ends the round from the Tk thread: it stops the loop and returns without arming
            // another timer. The worker just sets the flag and leaves the loop alone.
            if (dropped) {
                screen->quit();
                return;
            }
            // Kinds without a stir leave it empty, and calling an empty std::function throws. The
            // worker resets container and object but does not touch this member, so reading it
            // here needs no lock.
            if (m.stir) m.stir();
            tavlo::zorder::restack(tk(), host->path(), 0);
            stir = tk::Timer(screen->session_ptr(), 1, tick);
        };
        // Armed before the worker starts and before the loop is entered, so there is a tick to
        // notice the flag even when the delay is 0.
        stir = tk::Timer(screen->session_ptr(), 1, tick);
        // A slow kind's callbacks take longer to start (a clip to open and play).
        const int longest = k.slow ? 300'000 : 4'000;
        // Drawn on this thread and handed to the worker by value, so the generator is not shared.
        // With a tick every millisecond, 4000 microseconds let the drop fall anywhere from before
        // the first tick to about the fourth.
        const auto wait = std::chrono::microseconds(std::uniform_int_distribution<int>(0, longest)(random));
        std::thread worker([&, wait] {
            std::this_thread::sleep_for(wait);
            m.container.reset();
            m.object.reset();
            dropped = true;
        });
        // Returns once a tick has seen the flag and called quit().
        screen->mainloop();
        // The worker refers to m and dropped, which end with this round. Destroying a std::thread
        // that was not joined would also end the process.
        worker.join();
        stir.cancel();
    }
    // Runs what the last round may have left queued: a release handed over by the worker, or
    // events and idle scripts from stir.
    screen->update();
    // One comparison after the loop covers the rounds together, since a leak in one of them stays
    // visible. For the video, the kept frame of each round is checked and removed here.
    expect_nothing_left(k, before, main_windows, stays);
    EXPECT_TRUE(background_errors.empty()) << background_errors.front();
}

// What is left behind shows in the native and address-sanitizer runs; under the thread
// sanitizer a video player takes seconds to make, so fewer are made there.
#ifdef __SANITIZE_THREAD__
constexpr int made_and_dropped = 10;
#else
constexpr int made_and_dropped = 100;
#endif

TEST_P(Lifetime, AHundredMadeAndDroppedLeaveNothingBehind) {
    const Kind& k = GetParam();
    const Held before = held();
    const int main_windows = Tk_GetNumMainWindows();
    std::vector<std::string> stays;
    // The Made is a temporary, destroyed at the end of the statement after its kept window name
    // was stored. One object is therefore gone before the next is made, and the release runs on
    // the Tk thread.
    for (int i = 0; i < made_and_dropped; ++i)
        stays.push_back(k.make(*this).stays);
    if (!k.is_screen) screen->update();
    expect_nothing_left(k, before, main_windows, stays);
    EXPECT_TRUE(background_errors.empty()) << background_errors.front();
}

// ---------------------------------------------------------------- the kinds

const Value at_origin = Value::array({0, 0});

// An event queued for the loop: its binding runs later, while the worker may drop the object.
void queue_event(tk::Session& s, const std::string& window, const char* sequence, int x, int y, int state = 0) {
    // The window may already be gone, and "event generate" on a missing path is a Tcl error. With
    // "-when tail" the event goes to the end of the queue instead of being handled inside this
    // call.
    if (s.call("winfo", "exists", window).str() == "1")
        s.call("event", "generate", window, sequence, "-x", x, "-y", y, "-state", state, "-when", "tail");
}
// A button pressed from the loop, as a click would.
void queue_invoke(tk::Session& s, const std::string& button) {
    // The button may vanish before the idle script runs. "catch" swallows that error, which would
    // otherwise land in background_errors and fail the test. Building the script from nested lists
    // keeps the quoting right: catch {.a.b invoke}.
    s.call("after", "idle", tk::Obj::list({"catch", tk::Obj::list({button, "invoke"})}));
}

// A date picker in `frame`; `container` (the frame's own object, if any) is dropped first.
Made date_picker(const tk::Window& frame, std::shared_ptr<void> container) {
    auto w = std::make_shared<tavlo::AppDateTimePicker>(frame, "d1", "#ffffff", "#202020", "Helvetica 11", 240,
                                                        "date", 30, 50, "day", 2);
    // The operations capture this raw pointer and not the shared_ptr. A captured shared_ptr would
    // keep the object alive inside m.operations, and object.reset() would then release nothing.
    // The makers in the table below do the same.
    tavlo::AppDateTimePicker* p = w.get();
    Made m{w, &p->frame.session(), p->frame.path(),
           {{"place", [p] { p->place({{"x", 1}, {"y", 1}}); }},
            {"pack", [p] { p->pack(); }},
            {"grid", [p] { p->grid(); }},
            {"set_date", [p] { p->set_date("2024-02-29"); }},
            {"get_date", [p] { p->get_date(); }},
            {"print_date", [p] { p->print_date(); }},
            {"set back_color", [p] { p->set_property("back_color", "#eeeeee"); }},
            {"set fore_color", [p] { p->set_property("fore_color", "#111111"); }},
            {"get value", [p] { p->get_property("value"); }}}};
    // Null when the picker sits directly on the Screen; resetting it is then a no-op.
    m.container = std::move(container);
    // Copies the session pointer and the window names and leaves the picker out, because the
    // worker may drop it between two ticks. The lambda is mutable so that the counter n lives on
    // from call to call.
    m.stir = [s = m.session, days = p->calendar->days_canvas(), prev = p->calendar->previous_button(),
              next = p->calendar->next_button(), n = 0]() mutable {
        ++n;
        // Spreads the pointer over the days: x stays within 20 to 219 and y within 30 to 149. The
        // first call gives (49, 47), the second (78, 64).
        const int x = 20 + (n * 29) % 200, y = 30 + (n * 17) % 120;
        queue_event(*s, days, "<Motion>", x, y);
        queue_event(*s, days, "<ButtonPress-1>", x, y);
        queue_event(*s, days, "<ButtonRelease-1>", x, y);
        // Changes the month on each fifth call, alternating: n = 5 leaves a remainder of 5 and
        // presses the previous button, n = 10 leaves 0 and presses the next one.
        if (n % 5 == 0) queue_invoke(*s, n % 10 ? prev : next);
    };
    return m;
}

// One entry per kind, and the tests above run for each of them. A new entry needs operations on a
// raw pointer, a stir that does not own the object, and the name of a window that Tcl can destroy.
const Kind kinds[] = {
    {"Screen",
     [](Lifetime&) {
         // A second Screen beside the fixture's, with a session of its own. Its mainloop is among
         // the operations, so on a closed session or a foreign thread that call has to return or
         // throw; if it waited, the test would hang.
         auto s = std::make_shared<tavlo::Screen>("second", "Second", 320, 200, "rgba(1, 2, 3, 1)");
         tavlo::Screen* p = s.get();
         return Made{s, &p->session(), ".",
                     {{"set title", [p] { p->set_property("title", "t"); }},
                      {"set width", [p] { p->set_property("width", 300); }},
                      {"set other", [p] { p->set_property("other", 1); }},
                      {"get", [p] { p->get_property("title"); }},
                      {"process", [p] { p->process_set_property("backColor", "#ffffff"); }},
                      {"update", [p] { p->update(); }},
                      {"quit", [p] { p->quit(); }},
                      {"mainloop", [p] { p->mainloop(); }},
                      {"interp", [p] { p->interp(); }}}};
     },
     true, true},
    {"AppPanel",
     [](Lifetime& t) {
         auto w = std::make_shared<tavlo::AppPanel>(t.main(), "p", "rgba(1, 2, 3, 1)", 100, 100, "plain", 0, 0, "", 1);
         tavlo::AppPanel* p = w.get();
         return Made{w, &p->session(), p->path(),
                     {{"display", [p] { p->display(); }},
                      {"set width", [p] { p->set_property("width", 120); }},
                      {"set entry", [p] { p->set_property("border/size", 2); }},
                      {"process", [p] { p->process_set_property("pos_x", 5); }},
                      {"get", [p] { p->get_property("width"); }}}};
     }},
    {"AppLayout",
     [](Lifetime& t) {
         auto w = std::make_shared<tavlo::AppLayout>(t.main(), "row", 50, 50, 0, 0);
         tavlo::AppLayout* p = w.get();
         return Made{w, &p->session(), p->path(),
                     {{"display", [p] { p->display(); }},
                      {"set pos_x", [p] { p->set_property("pos_x", 40); }},
                      {"process", [p] { p->process_set_property("width", 60); }},
                      {"get", [p] { p->get_property("posX"); }}}};
     }},
    {"AppButton",
     [](Lifetime& t) {
         auto w = std::make_shared<tavlo::AppButton>(t.main(), "b1", "rgba(0, 120, 215, 1)", "rgba(255, 255, 255, 1)", 5,
                                                "rgba(10, 20, 30, 1)", 10, 10, 10, 10, true, "", "", "", "Helvetica",
                                                "Center", false, 100, 40, "push", 10, 20, "OK", 1, false);
         tavlo::AppButton* p = w.get();
         // Images are put on the button before it is handed over, so its release has Tk images to
         // give back and the images part of the snapshot has something to catch.
         p->display_image("ramp.png", 16, 16, at_origin);
         p->display_bg_image("ramp.png", 100, 40);
         return Made{w, &p->session(), p->path(),
                     {{"round_rectangle", [p] { p->round_rectangle(0, 0, 10, 10, 2); }},
                      {"text_align", [p] { p->text_align("Center"); }},
                      {"display_image", [p] { p->display_image("ramp.png", 8, 8, at_origin); }},
                      {"display_bg_image", [p] { p->display_bg_image("ramp.png", 20, 20); }},
                      {"set_zindex", [p] { p->set_zindex(); }},
                      {"set text", [p] { p->set_property("text", "x"); }},
                      {"set font size", [p] { p->set_property("textFont/size", 12); }},
                      {"get", [p] { p->get_property("text"); }}}};
     }},
    {"AppCheckBox",
     [](Lifetime& t) {
         auto w = std::make_shared<tavlo::AppCheckBox>(t.main(), "c", "#ffffff", 20, 20, 160, 32, "state", true);
         tavlo::AppCheckBox* p = w.get();
         p->display_checkbox("Wi-Fi", at_origin, "Helvetica", 12, "#202020", false, false, "w");
         // Displayed a second time on purpose: whatever the first call created has to be gone
         // after the release too.
         p->display_checkbox("Wi-Fi again", at_origin, "Helvetica", 12, "#202020", false, false, "w");
         p->display_image("ramp.png", 16, 16, at_origin);
         p->display_bg_image("ramp.png", 160, 32);
         return Made{w, &p->session(), p->path(),
                     {{"display_checkbox",
                       [p] { p->display_checkbox("x", at_origin, "Helvetica", 12, "#000000", true, false); }},
                      {"display_image", [p] { p->display_image("ramp.png", 8, 8, at_origin); }},
                      {"display_bg_image", [p] { p->display_bg_image("ramp.png", 20, 20); }},
                      {"get checked", [p] { p->get_property("checked"); }},
                      {"set checked", [p] { p->set_property("checked", false); }},
                      {"set text", [p] { p->set_property("text", "y"); }},
                      {"get text", [p] { p->get_property("text"); }},
                      {"variable", [p] { p->value->get_bool(); }}}};
     }},
    {"AppRadioButton",
     [](Lifetime& t) {
         // The group variable is a temporary: the button keeps its own handle.
         auto w = std::make_shared<tavlo::AppRadioButton>(t.main(), "S", "rgba(255, 255, 255, 1)", "rgba(0, 0, 0, 1)",
                                                     "Helvetica 12", 80, 24, "radio", 20, 40, true,
                                                     tk::Variable(t.main().session_ptr(), ""), "Small", 1, "Left");
         tavlo::AppRadioButton* p = w.get();
         p->display_radiobutton();
         return Made{w, &p->session(), p->path(),
                     {{"text_aligner", [p] { p->text_aligner("Left"); }},
                      {"display_radiobutton", [p] { p->display_radiobutton(5, 5, 50, 20); }},
                      {"set_zindex", [p] { p->set_zindex(); }},
                      {"set checked", [p] { p->set_property("checked", false); }},
                      {"set text", [p] { p->set_property("text", "b"); }},
                      {"get value", [p] { p->get_property("value"); }},
                      {"group variable", [p] { p->check_state.set("L"); }}}};
     }},
    {"AppToggle",
     [](Lifetime& t) {
         auto w = std::make_shared<tavlo::AppToggle>(*t.host, "wifi", "rgba(255, 0, 0, 1)", "rgba(0, 0, 255, 1)", "Arial",
                                                false, "#00ff00", "#808080", "rgba(1, 2, 3, 1)", 60, 30, "switch", 20,
                                                40, 2);
         tavlo::AppToggle* p = w.get();
         Made m{w, &p->canvas.session(), p->path(),
                {{"create_button", [p] { p->create_button(true, 60, 30, "#ff0000"); }},
                 {"toggle", [p] { p->toggle(); }},
                 {"get_button_coords", [p] { p->get_button_coords(true); }},
                 {"set_zindex", [p] { p->set_zindex(); }},
                 {"set checked", [p] { p->set_property("checked", true); }},
                 {"get value", [p] { p->get_property("value"); }}}};
         // Holds a copy of the path and not the toggle, so a tick that comes after the drop finds
         // no window and queues nothing.
         m.stir = [s = m.session, path = p->path()] { queue_event(*s, path, "<ButtonRelease-1>", 10, 10); };
         return m;
     }},
    {"AppLabel",
     [](Lifetime& t) {
         auto w = std::make_shared<tavlo::AppLabel>(t.main(), "l", "rgba(255, 255, 0, 1)", 10, 20, 200, 50);
         tavlo::AppLabel* p = w.get();
         p->display_text("hello", Value::array({10, 10}), "Helvetica", 12, "#000000", false, false);
         p->display_image("ramp.png", 16, 16, at_origin);
         return Made{w, &p->session(), p->path(),
                     {{"display_text",
                       [p] { p->display_text("x", at_origin, "Helvetica", 10, "#000000", true, true); }},
                      {"display_image", [p] { p->display_image("ramp.png", 8, 8, at_origin); }},
                      {"set text", [p] { p->set_property("text", "y"); }},
                      {"get", [p] { p->get_property("text"); }}}};
     }},
    {"AppPictureBox",
     [](Lifetime& t) {
         auto w = std::make_shared<tavlo::AppPictureBox>(t.main(), "p", "rgba(0, 0, 255, 1)", "rgba(1, 2, 3, 1)", 1, "",
                                                    10, 20, "plain", 30, 20, 1);
         tavlo::AppPictureBox* p = w.get();
         p->display_image("ramp.png", 16, 16, at_origin);
         p->display_bg_image("ramp.png", 30, 20);
         return Made{w, &p->session(), p->path(),
                     {{"display_image", [p] { p->display_image("ramp.png", 8, 8, at_origin); }},
                      {"display_bg_image", [p] { p->display_bg_image("ramp.png", 20, 20); }},
                      {"set_zindex", [p] { p->set_zindex(); }},
                      {"set width", [p] { p->set_property("width", 40); }},
                      {"get", [p] { p->get_property("width"); }}}};
     }},
    {"AppColorPicker",
     [](Lifetime& t) {
         auto w = std::make_shared<tavlo::AppColorPicker>(t.main(), "picker", "#2e7d32", "picker", 1);
         // Two of the operations, trigger_color_picker and choose_color, ask for a colour. The
         // alias made in SetUp answers for the dialog, so run_each does not wait for a user.
         tavlo::AppColorPicker* p = w.get();
         p->display_color_picker(10, 10, 30, 30);
         return Made{w, &p->session(), p->path(),
                     {{"place", [p] { p->place({{"x", 1}, {"y", 1}}); }},
                      {"display_color_picker", [p] { p->display_color_picker(5, 5, 20, 20); }},
                      {"set_parent_color", [p] { p->set_parent_color("#ffffff"); }},
                      {"trigger_color_picker", [p] { p->trigger_color_picker(); }},
                      {"choose_color", [p] { p->choose_color(); }},
                      {"set_zindex", [p] { p->set_zindex(); }},
                      {"set", [p] { p->set_property("anything", 1); }},
                      {"get value", [p] { p->get_property("value"); }}}};
     }},
    {"AppDateTimePicker",
     [](Lifetime& t) { return date_picker(t.main(), nullptr); }},
    {"AppDateTimePickerInAPanel",
     [](Lifetime& t) {
         auto panel = std::make_shared<tavlo::AppPanel>(t.main(), "p", "rgba(1, 2, 3, 1)", 300, 300, "plain", 0, 0, "", 1);
         // The panel is passed twice: as the parent to build in and as the container to hold. The
         // tests drop the container's handle first, so the picker is released after its parent's
         // handle.
         return date_picker(*panel, panel);
     }},
    {"AppListBox",
     [](Lifetime& t) {
         auto w = std::make_shared<tavlo::AppListBox>(t.main(), "lb1", 160, 120, 10, 20, "#ffffff", "#102030",
                                                 Value::array({"one", "two"}), "list", 1);
         tavlo::AppListBox* p = w.get();
         // The items are given in two forms, a string with line breaks and an array, through two
         // different calls.
         return Made{w, &p->session(), p->path(),
                     {{"set list_items", [p] { p->set_property("list_items", "a\nb"); }},
                      {"process list_items", [p] { p->process_set_property("list_items", Value::array({"x"})); }},
                      {"set width", [p] { p->set_property("width", 100); }},
                      {"set_zindex", [p] { p->set_zindex(); }},
                      {"get", [p] { p->get_property("list_items"); }}}};
     }},
    {"AppTextBox",
     [](Lifetime& t) {
         auto w = std::make_shared<tavlo::AppTextBox>(t.main(), "tb1", "rgba(255, 255, 0, 1)", "rgba(0, 0, 0, 1)", 2,
                                                 "rgba(1, 2, 3, 1)", 4, 4, 4, 4, true, "Arial", false, 200, 30, "text",
                                                 nullptr, 10, 20, false, "ctor text", 3);
         tavlo::AppTextBox* p = w.get();
         p->display_textbox("hello", at_origin, "Helvetica", 18, "#ff0000", true, false);
         return Made{w, &p->session(), p->path(),
                     {{"display_textbox",
                       [p] { p->display_textbox("x", at_origin, "Helvetica", 10, "#000000", false, false); }},
                      {"set_text", [p] { p->set_text("y"); }},
                      {"toggle_text_direction", [p] { p->toggle_text_direction(); }},
                      {"set text", [p] { p->set_property("text", "z"); }},
                      {"get text", [p] { p->get_property("text"); }},
                      {"variable", [p] { p->entry_value.get_string(); }}}};
     }},
    {"AppChart",
     [](Lifetime& t) {
         // Not strict JSON: True and False are capitalised, so a plain JSON reader would reject
         // this text.
         const std::string options = R"({"type": "bar", "data": [3, 5], "xAxisLabel": "x", "yAxisLabel": "y", )"
                                     R"("showXAxisLabel": True, "showYAxisLabel": False})";
         auto w = std::make_shared<tavlo::AppChart>(t.main(), "c1", "#ffffff", 200, 100, "chart", 10, 20, options, 1);
         tavlo::AppChart* p = w.get();
         Made m{w, &p->frame.session(), p->path(),
                     {{"display_chart", [p] { p->display_chart(); }},
                      {"set_zindex", [p] { p->set_zindex(); }},
                      {"set value", [p] { p->set_property("value", 1); }},
                      {"set options", [p] { p->set_property("chartOptions/type", "line"); }},
                      {"get value", [p] { p->get_property("value"); }},
                      {"destroy", [p] { p->destroy(); }},
                      {"display after destroy", [p] { p->display_chart(); }}}};
         // Redrawn from the application's timer, as a chart fed from a sensor is.
         m.stir = [weak = std::weak_ptr<tavlo::AppChart>(w)] {
             // lock() takes a real handle for the length of the redraw. If the worker drops its
             // own meanwhile, the last handle goes here on the Tk thread once display_chart
             // returns; if the worker was first, lock() gives null and nothing is drawn. A strong
             // capture would keep the chart alive past the drop.
             if (auto chart = weak.lock()) chart->display_chart();
         };
         return m;
     }},
    {"AppLoader",
     [](Lifetime& t) {
         auto w = std::make_shared<tavlo::AppLoader>(t.main(), "busy", "", "loader", 20, 30, 100, 100, "Ring", 1);
         tavlo::AppLoader* p = w.get();
         p->loader->delay = 1;  // a frame every millisecond from now on
         p->loader->update_spinner();
         // The window to destroy is the loader's own and not the outer frame. No stir is set, as
         // the animation already keeps callbacks coming. "start" stands after "stop", so the
         // release follows a request to run again.
         return Made{w, &p->frame.session(), p->loader->path(),
                     {{"place", [p] { p->place({{"x", 1}, {"y", 1}}); }},
                      {"set_zindex", [p] { p->set_zindex(); }},
                      {"set value", [p] { p->set_property("value", 1); }},
                      {"get value", [p] { p->get_property("value"); }},
                      {"update_spinner", [p] { p->loader->update_spinner(); }},
                      {"stop", [p] { p->loader->stop(); }},
                      {"start", [p] { p->loader->start(); }}}};
     }},
    {"AppVideo",
     [](Lifetime& t) {
         // Static, so the clip is written on the first call and reused by the many rounds that
         // follow.
         static const std::string clip = tavlo::testing::write_clip("lifetime.y4m");
         auto w = std::make_shared<tavlo::AppVideo>(t.main(), "v1", 160, 120, "video", 10, 20, clip, 3);
         tavlo::AppVideo* p = w.get();
         p->load();
         // Loading twice checks that what the first load created does not outlive the release.
         p->load();
         p->pack();
         // The frame's path is given twice: as the window that Tcl destroys in one test, and at
         // the end as the window that must survive, empty, in the others.
         Made m{w, &p->frame.session(), p->video_frame.path(),
                     {{"load", [p] { p->load(); }},
                      {"pack", [p] { p->pack(); }},
                      {"play", [p] { p->play(); }},
                      {"pause", [p] { p->pause(); }},
                      {"set_zindex", [p] { p->set_zindex(); }},
                      {"destroy", [p] { p->destroy(); }}},
                p->video_frame.path()};
         m.stir = [s = m.session, play = p->play_button.path(), pause = p->pause_button.path(), n = 0]() mutable {
             // Seven presses of play and then one of pause: n = 1 to 7 give play, n = 8 gives
             // pause, and so on. The drop can thus meet a clip that is starting, running or
             // paused.
             queue_invoke(*s, ++n % 8 == 0 ? pause : play);
         };
         return m;
     },
     false, true},
    {"AppNumericUpDown",
     [](Lifetime& t) {
         auto w = std::make_shared<tavlo::AppNumericUpDown>(t.main(), "count", "#ffffff", "#102030", 30, 40, 120, 30);
         tavlo::AppNumericUpDown* p = w.get();
         // Displayed once here, so display_spinner among the operations works on an object that
         // already has its spinner.
         p->display_spinner(0, 10, 2, "middleright", "right", 4, ",");
         return Made{w, &p->session(), p->path(),
                     {{"display_spinner", [p] { p->display_spinner(-5, 5, 1, "topleft", "left", -2, "."); }},
                      {"set_zindex", [p] { p->set_zindex(); }},
                      {"set value", [p] { p->set_property("value", 3); }},
                      {"set zIndex", [p] { p->set_property("zIndex", 3); }},
                      {"get value", [p] { p->get_property("value"); }},
                      {"variable", [p] { p->value.get(); }}}};
     }},
    {"AppProgressBar",
     [](Lifetime& t) {
         auto w = std::make_shared<tavlo::AppProgressBar>(t.main(), 7, "rgba(255, 0, 0, 1)", "rgba(0, 255, 0, 1)",
                                                     "Arial", 0, 0, 100, 300, 16, "bar", 10, 50, 10, 1);
         tavlo::AppProgressBar* p = w.get();
         return Made{w, &p->session(), p->path(),
                     {{"update_progress", [p] { p->update_progress(50); }},
                      {"step_progress", [p] { p->step_progress(); }},
                      {"set_zindex", [p] { p->set_zindex(); }},
                      {"set value", [p] { p->set_property("value", 20); }},
                      {"get value", [p] { p->get_property("value"); }}}};
     }},
    {"AppTrackBar",
     [](Lifetime& t) {
         auto w = std::make_shared<tavlo::AppTrackBar>(*t.host, "t1", "rgba(200, 200, 200, 1)", "rgba(0, 0, 255, 1)",
                                                  "Arial", 200, 30, "slider", 20, 40, 0, 100, 10, 1);
         tavlo::AppTrackBar* p = w.get();
         p->draw_track_and_thumb("#000000", "#ff0000");
         Made m{w, &p->session(), p->path(),
                     {{"draw_track_and_thumb", [p] { p->draw_track_and_thumb("#000000", "#00ff00"); }},
                      {"calculate_thumb_x", [p] { p->calculate_thumb_x(50); }},
                      {"click", [p] { p->click({5, 5, ""}); }},
                      {"drag", [p] { p->drag({10, 5, ""}); }},
                      {"move_thumb", [p] { p->move_thumb(20); }},
                      {"set", [p] { p->set(30); }},
                      {"update_progress", [p] { p->update_progress(40); }},
                      {"step_progress", [p] { p->step_progress(); }},
                      {"set_zindex", [p] { p->set_zindex(); }},
                      {"set value", [p] { p->set_property("value", 10); }},
                      {"get value", [p] { p->get_property("value"); }}}};
         m.stir = [s = m.session, path = p->path(), x = 0]() mutable {
             // Steps through the width in an uneven order: 37, 74, 111, 148, 185, then 222 % 200 =
             // 22.
             x = (x + 37) % 200;
             queue_event(*s, path, "<Button-1>", x, 15);
             // The drag goes to the mirrored position, so a press at 37 is followed by motion at
             // 163 and the thumb has a long way to move. State 256 is X's Button1Mask, which marks
             // the motion as made with button 1 held down.
             queue_event(*s, path, "<B1-Motion>", 200 - x, 15, 256);
         };
         return m;
     }},
};

// Runs each test once per entry and names it after the kind, for example
// EveryKind/Lifetime.AHundredMadeAndDroppedLeaveNothingBehind/AppButton, so a single kind can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(EveryKind, Lifetime, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
