/*
 * Drives the C++ layer over Tcl/Tk against a live interpreter: words and values going in, errors
 * coming out, and the objects that own a Tcl command, timer, binding, variable or photo. The
 * fixture's screen holds the session, the owning objects take it through session_ptr(), and the
 * results are mostly read back by asking Tcl itself with ask(). Timers deliver only while events
 * are handled, so their tests run update() or mainloop() before they look. The later tests add
 * worker threads, which reach Tk through run_on_tk_thread, and some end the session by resetting
 * the screen.
 */
#include "support/tk_fixture.h"

#include "tavlo/errors.h"
#include "tavlo/tk/geometry.h"
#include "tavlo/tk/photo.h"
#include "tavlo/tk/variable.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <chrono>
#include <functional>
#include <thread>

using tavlo::Value;
namespace tk = tavlo::tk;
using TkLayer = tavlo::testing::ScreenTest;

TEST_F(TkLayer, WordsAreNeverEvaluatedAsScript) {
    tk().call("set", "::probe", "untouched");
    // Each text would change if Tcl parsed it: a command substitution, a variable substitution, a
    // stray quote with an open brace, braces the wrong way round and a lone backslash.
    for (const char* text : {"[set ::probe changed]", "$::probe", "a\" b {c", "}{", "\\"}) {
        tk().call("wm", "title", ".", text);
        EXPECT_EQ(ask("wm", "title", "."), text);
    }
    EXPECT_EQ(ask("set", "::probe"), "untouched");
}

TEST_F(TkLayer, ValuesKeepTheirKindOnTheWayIn) {
    EXPECT_EQ(tk::Obj(Value(12)).str(), "12");
    // The ".0" has to stay, or Tcl would take the number for an integer.
    EXPECT_EQ(tk::Obj(Value(1024.0)).str(), "1024.0");
    EXPECT_EQ(tk::Obj(Value(nullptr)).str(), "");
    // The braces keep "a b" one element, so the list still has two.
    EXPECT_EQ(tk::Obj(Value::array({1, "a b"})).str(), "1 {a b}");
    // Tcl has several spellings of true, so the test asks Tcl instead of comparing a text.
    EXPECT_EQ(ask("string", "is", "boolean", tk::Obj(Value(true))), "1");
}

TEST_F(TkLayer, ARefusalIsAToolkitErrorWithTclsMessage) {
    try {
        // Tk reads -width as a screen distance, so the refusal comes from the toolkit and not from
        // the C++ side.
        tk().call("frame", ".f", "-width", "wide");
        FAIL();
    } catch (const tavlo::ToolkitError& e) {
        EXPECT_STREQ(e.what(), "bad screen distance \"wide\"");
    }
}

TEST_F(TkLayer, ACommandReturnsItsResultAndTurnsExceptionsIntoTclErrors) {
    // Args holds the words after the command's own name: called with "a" and "b" it has size 2,
    // not 3.
    tk::Command echo(screen->session_ptr(), [](tk::Args args) { return tk::Obj(std::to_string(args.size())); });
    EXPECT_EQ(ask(echo.name(), "a", "b"), "2");
    tk::Command fails(screen->session_ptr(), [](tk::Args) -> tk::Obj { throw tavlo::ValueError("bad input"); });
    // Tcl's catch returns 1 for an error and leaves the message in the variable msg, which is read
    // next.
    EXPECT_EQ(ask("catch", fails.name(), "msg"), "1");
    EXPECT_EQ(ask("set", "msg"), "bad input");
}

TEST_F(TkLayer, ACommandIsGoneWithItsOwner) {
    std::string name;
    {
        tk::Command c(screen->session_ptr(), [](tk::Args) { return tk::Obj(); });
        // Copied out, because the name is needed after c has been destroyed.
        name = c.name();
        EXPECT_EQ(ask("info", "commands", name), name);
    }
    EXPECT_EQ(ask("info", "commands", name), "");
}

TEST_F(TkLayer, AFailingTimerIsReportedAsABackgroundErrorWithoutADialog) {
    int fired = 0;
    tk::Timer ok(screen->session_ptr(), 0, [&] { ++fired; });
    tk::Timer bad(screen->session_ptr(), 0, [] { throw tavlo::ValueError("timer went wrong"); });
    // Adds 100 so that a cancelled timer that still fires shows up as 101 instead of 1.
    tk::Timer cancelled(screen->session_ptr(), 0, [&] { fired += 100; });
    cancelled.cancel();
    // Tcl's "after" with only a delay sleeps without handling events, so the timers are due but
    // not run until update().
    ask("after", 20);
    screen->update();
    EXPECT_EQ(fired, 1);
    ASSERT_EQ(background_errors.size(), 1u);
    EXPECT_NE(background_errors[0].find("timer went wrong"), std::string::npos);
    EXPECT_EQ(ask("winfo", "children", "."), "");  // no error dialog was opened
}

TEST_F(TkLayer, ABindingReceivesThePointerPositionAndIsRemovedWithItsOwner) {
    ask("frame", ".f", "-width", 100, "-height", 100);
    ask("place", ".f", "-x", 0, "-y", 0);
    screen->update();
    std::vector<std::pair<int, int>> clicks;
    {
        tk::Binding b(screen->session_ptr(), ".f", "<Button-1>",
                      [&](const tk::Event& e) { clicks.emplace_back(e.x, e.y); });
        ask("event", "generate", ".f", "<Button-1>", "-x", 5, "-y", 7);
        screen->update();
    }
    // The same event once b is gone: a binding left behind would add {1, 1} after {5, 7}.
    ask("event", "generate", ".f", "<Button-1>", "-x", 1, "-y", 1);
    screen->update();
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{5, 7}}));
    EXPECT_EQ(ask("bind", ".f", "<Button-1>"), "");
}

TEST_F(TkLayer, ABindingToAnEventWithoutAPositionRunsWithZeros) {
    ask("frame", ".gone");
    std::vector<std::string> destroyed;
    tk::Binding b(screen->session_ptr(), ".gone", "<Destroy>", [&](const tk::Event& e) {
        EXPECT_EQ(e.x, 0);
        EXPECT_EQ(e.y, 0);
        destroyed.push_back(e.widget);
    });
    // No update() is needed: Tk runs the Destroy binding before the destroy command returns.
    ask("destroy", ".gone");
    EXPECT_EQ(destroyed, (std::vector<std::string>{".gone"}));
    EXPECT_TRUE(background_errors.empty());
}

TEST_F(TkLayer, VariablesHoldTheirValueForTk) {
    tk::Variable v(screen->session_ptr(), tk::Obj(false));
    ask("checkbutton", ".cb", "-variable", v.name());
    // Selecting writes the checkbutton's on value, 1 by default, into the Tcl variable, and
    // get_bool() reads that as true.
    ask(".cb", "select");
    EXPECT_TRUE(v.get_bool());
    v.set(tk::Obj(42));
    EXPECT_EQ(v.get_int(), 42);
    // The name is taken before the move, which hands the Tcl variable to gone; the end of gone's
    // scope must then unset it.
    const std::string name = v.name();
    { tk::Variable gone = std::move(v); }
    EXPECT_EQ(ask("info", "exists", name), "0");
}

TEST_F(TkLayer, APhotoHoldsItsPixelsAndIsDeletedWithItsOwner) {
    // Four bytes a pixel, the last one alpha: an opaque red pixel, then an opaque green one.
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255};
    std::string name;
    {
        tk::Photo p(screen->session_ptr(), 2, 1, pixels);
        name = p.name();
        EXPECT_EQ(ask(name, "get", 0, 0), "255 0 0");
        EXPECT_EQ(ask(name, "get", 1, 0), "0 255 0");
        EXPECT_EQ(ask("image", "width", name), "2");
    }
    // lsearch gives -1 when the name is not in the list of images.
    EXPECT_EQ(ask("lsearch", "-exact", tk().call("image", "names"), name), "-1");
}

TEST_F(TkLayer, APhotoRefilledKeepsItsNameAndShowsTheNewPixels) {
    const std::uint8_t first[] = {255, 0, 0, 255, 0, 255, 0, 255};
    // refill() takes no size, so the buffer has to match the photo as made: 2 x 1 pixels of 4
    // bytes, 8 in all.
    const std::uint8_t second[] = {0, 0, 255, 255, 10, 20, 30, 255};
    tk::Photo p(screen->session_ptr(), 2, 1, first);
    const std::string name = p.name();
    EXPECT_TRUE(p.refill(second));
    // With the name unchanged, a widget that refers to the image needs no new configuration.
    EXPECT_EQ(p.name(), name);
    EXPECT_EQ(ask(name, "get", 0, 0), "0 0 255");
    EXPECT_EQ(ask(name, "get", 1, 0), "10 20 30");
    // Gone from Tcl, or never made: nothing to refill.
    tk().call("image", "delete", name);
    EXPECT_FALSE(p.refill(first));
    EXPECT_FALSE(tk::Photo().refill(first));
    // Its session ended: refused as every call is.
    tk::Photo kept(screen->session_ptr(), 2, 1, first);
    // Both photos outlive the screen, so their destructors run after the session has ended.
    screen.reset();
    EXPECT_EQ(message_of<tavlo::ToolkitError>([&] { kept.refill(second); }), "the Tk session has ended");
}

TEST_F(TkLayer, FontsAreDescriptionsWithWeightAndSlant) {
    EXPECT_EQ(tk::font_description("Arial", 12, true, false).str(), "Arial 12 bold roman");
    const auto d = tk::font_description("Arial", 20, false, true);
    EXPECT_EQ(ask("font", "actual", d, "-size"), "20");
    EXPECT_EQ(ask("font", "actual", d, "-slant"), "italic");
    // font_description() passes the fraction on; the refusal comes when Tk reads the description.
    EXPECT_THROW(ask("font", "actual", tk::font_description("Arial", 12.5, false, false)), tavlo::ToolkitError);
}

TEST(DisplayFontSize, SixBelowForSizesTkCanTakeAndValueErrorsForTheRest) {
    EXPECT_EQ(tk::display_font_size(18), Value(12));
    // A bool counts as a number here: true is 1, and 1 - 6 is -5.
    EXPECT_EQ(tk::display_font_size(true), Value(-5));
    EXPECT_EQ(tk::display_font_size(18.5), Value(12.5)) << "a fraction is Tk's to refuse";
    EXPECT_EQ(tk::display_font_size(INT_MAX), Value(INT_MAX - 6LL));
    EXPECT_EQ(tk::display_font_size(INT_MIN + 6LL), Value(INT_MIN));
    // The upper limit is on the size itself: INT_MAX + 1 is refused although 6 less would fit an
    // int. The lower limit is on the result: INT_MIN + 5 fits, but 6 less is one below INT_MIN.
    const Value beyond[] = {INT64_MIN, INT64_MAX, INT_MAX + 1LL, INT_MIN + 5LL, UINT64_MAX,
                            1e300,     -1e300,    std::nan(""), HUGE_VAL};
    for (const Value& size : beyond) EXPECT_THROW(tk::display_font_size(size), tavlo::ValueError) << size.dump();
    // Text is not parsed, even when it spells a number.
    EXPECT_THROW(tk::display_font_size("12"), tavlo::TypeError);
}

TEST_F(TkLayer, CallsFromAnotherThreadFailClearlyWithoutAnEventLoop) {
    std::string error;
    std::thread t([&] {
        try {
            // The main thread sits in join() and handles no events, so a call that waited for it
            // would deadlock; it has to fail at once.
            screen->session().run_on_tk_thread([] {});
        } catch (const tavlo::ToolkitError& e) {
            error = e.what();
        }
    });
    t.join();
    EXPECT_NE(error.find("no Tk event loop"), std::string::npos);
}

// Making or freeing a Tcl object on a thread gives it Tcl thread data that nobody
// finalises: LeakSanitizer (the sanitizer run) reports each refused thread that got some.
TEST_F(TkLayer, ACallRefusedOnAnotherThreadMakesNoTclDataThere) {
    auto session = screen->session_ptr();
    // Made on the Tk thread, so that only the reads of it below are refused.
    tk::Variable v(session, 1);
    const std::uint8_t pixel[4] = {};
    const std::vector<std::function<void()>> calls = {
        [&] { session->call("winfo", "exists", "."); },
        [&] { session->call("wm", "title", ".", std::string("from a worker")); },
        [&] { session->update(); },
        [&] { session->mainloop(); },
        [&] { v.get(); },
        [&] { v.get_int(); },
        [&] { tk::Command(session, [](tk::Args) { return tk::Obj(); }); },
        [&] { tk::Timer(session, 1, [] {}); },
        [&] { tk::Binding(session, ".", "<Enter>", [](const tk::Event&) {}); },
        [&] { tk::Photo(session, 1, 1, pixel); },
    };
    // Needs no lock: each worker is joined before the next one starts.
    std::vector<std::string> refused;
    for (int worker = 0; worker < 3; ++worker)
        std::thread([&] {
            // A new thread for each round starts without Tcl data of its own; 3 rounds of 10 calls
            // give 30 refusals.
            for (const auto& call : calls) refused.push_back(message_of<tavlo::ToolkitError>(call));
        }).join();
    EXPECT_EQ(refused, std::vector<std::string>(3 * calls.size(), "Tk was called from another thread: use run_on_tk_thread"));
}

TEST_F(TkLayer, CallsFromAnotherThreadRunOnTheTkThreadAndCarryTheirErrorsBack) {
    ask("label", ".l", "-text", "before");
    std::string seen_thread_error;
    bool ran_on_tk_thread = false;
    std::thread worker;
    // The worker is started from a timer, so the event loop is already running when its first call
    // arrives.
    tk::Timer start(screen->session_ptr(), 0, [&] {
        worker = std::thread([&] {
            auto& s = screen->session();
            for (int i = 0; i < 50; ++i)
                s.run_on_tk_thread([&, i] {
                    ran_on_tk_thread = s.on_tk_thread();
                    s.call(".l", "configure", "-text", "count " + std::to_string(i));
                });
            try {
                // The command fails on the Tk thread, and the exception must be rethrown in the
                // worker that waits for it.
                s.run_on_tk_thread([&] { s.call(".nowhere", "configure"); });
            } catch (const tavlo::ToolkitError& e) {
                seen_thread_error = e.what();
            }
            // Ends mainloop() below; without it the main thread would not get as far as join().
            s.quit();
        });
    });
    screen->mainloop();
    // Joined before the checks, which read plain variables that the worker and its calls wrote.
    worker.join();
    EXPECT_TRUE(ran_on_tk_thread);
    EXPECT_EQ(ask(".l", "cget", "-text"), "count 49");
    EXPECT_NE(seen_thread_error.find(".nowhere"), std::string::npos);
}

TEST_F(TkLayer, AnXErrorIsABackgroundErrorAndTheProgramGoesOn) {
    // 65536 does not fit X's 16-bit sizes: Xlib's own handler would end the process.
    ask("frame", ".f");
    // Cut to 16 bits, 65536 is 0, a width that X refuses.
    ask("place", ".f", "-x", 0, "-y", 0, "-width", 65536, "-height", 10);
    screen->update();
    ASSERT_FALSE(background_errors.empty());
    EXPECT_NE(background_errors[0].find("X error"), std::string::npos) << background_errors[0];
    EXPECT_EQ(ask("winfo", "exists", ".f"), "1");
}

TEST_F(TkLayer, AThrowingErrorHandlerNeitherEndsTheProcessNorStopsLaterReports) {
    int reports = 0;
    tk::Session::set_background_error_handler([&](const std::string&) {
        ++reports;
        // Throws on every report, so a count of 2 shows that the first throw did not switch
        // reporting off.
        throw std::runtime_error("handler broke");
    });
    int fired = 0;
    tk::Timer first(screen->session_ptr(), 0, [] { throw tavlo::ValueError("first"); });
    tk::Timer ok(screen->session_ptr(), 5, [&] { ++fired; });
    tk::Timer second(screen->session_ptr(), 10, [] { throw tavlo::ValueError("second"); });
    // Sleeps past the longest delay, 10 ms, so that one update() finds the three timers due.
    ask("after", 30);
    screen->update();
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(fired, 1);
}

// Callers waiting in run_on_tk_thread while the Screen goes: each gets the library's
// error, none touches the session once it is gone (ASan), and Tcl's interpreter is
// deleted on its own thread even when another thread drops the last reference.
TEST_F(TkLayer, TheScreenGoingUnderWaitingCallersGivesEachAnError) {
    constexpr int callers = 64;
    // A plain reference: the callers do not keep the session alive, so the layer must hold them
    // off once it goes.
    tk::Session& session = screen->session();
    std::atomic<int> arrived = 0, ran = 0, refused = 0;
    std::vector<std::thread> threads;
    tk::Timer start(screen->session_ptr(), 0, [&] {
        for (int i = 0; i < callers; ++i)
            threads.emplace_back([&] {
                ++arrived;
                try {
                    session.run_on_tk_thread([&] {
                        // The first call to run holds the thread until every caller waits,
                        // then destroys the Screen from inside the event loop.
                        if (ran++ > 0) return;
                        while (arrived < callers) std::this_thread::yield();
                        // A caller counts itself just before its call, so the last ones need a
                        // moment more to be waiting in it.
                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                        screen.reset();
                    });
                } catch (const tavlo::ToolkitError&) {
                    ++refused;
                }
            });
    });
    // The loop ends with the session, and says so.
    EXPECT_THROW(screen->mainloop(), tavlo::ToolkitError);
    for (auto& t : threads) t.join();
    // A queued call run after the reset would raise this to 2, even though it returns early.
    EXPECT_EQ(ran, 1);
    // The call that reset the screen returns normally; the other 63 of the 64 get the error.
    EXPECT_EQ(refused, callers - 1);
}

TEST_F(TkLayer, CallersHoldingTheSessionGetAnErrorOnceTheScreenIsGone) {
    constexpr int callers = 16;
    std::atomic<int> calls = 0, ended = 0;
    std::vector<std::thread> threads;
    // Watches the session without keeping it alive.
    std::weak_ptr<tk::Session> watch = screen->session_ptr();
    // Held by pointer so that the timer can be released before the screen.
    auto start = std::make_unique<tk::Timer>(screen->session_ptr(), 0, [&] {
        for (int i = 0; i < callers; ++i)
            threads.emplace_back([&, held = screen->session_ptr()] {
                try {
                    for (;;) {
                        held->run_on_tk_thread([&] {
                            // quit() ends the main loop at the 500th call; the callers go on until
                            // a call is refused, their only way out of the loop.
                            if (++calls == 500) held->quit();
                        });
                    }
                } catch (const tavlo::ToolkitError&) {
                    ++ended;
                }
                // This thread may drop the last reference: the interpreter is deleted
                // on the Tk thread, with the Screen.
                while (!held->closed()) std::this_thread::yield();
                try {
                    // On a closed session the message is that it has ended, not that the thread is
                    // the wrong one.
                    held->call("winfo", "exists", ".");
                } catch (const tavlo::ToolkitError& e) {
                    EXPECT_STREQ(e.what(), "the Tk session has ended");
                    ++ended;
                }
            });
    });
    screen->mainloop();
    start.reset();
    screen.reset();
    for (auto& t : threads) t.join();
    // Two errors for each of the 16 callers, one on leaving the loop and one after the close: 32.
    EXPECT_EQ(ended, 2 * callers);
    // With the threads joined, their references are gone, so a session still alive would mean one
    // was kept elsewhere.
    EXPECT_TRUE(watch.expired());
}
