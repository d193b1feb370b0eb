// The session's end and the handles that outlive it: a Screen dropped while Tcl runs (a
// callback, a binding in the loop, a script's loop, a modal dialog), variables shared and
// refused, bindings that sit beside others, and timers replaced from their own callback.
#include "support/tk_fixture.h"

#include "tavlo/errors.h"
#include "tavlo/tk/variable.h"

#include <tk.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tk = tavlo::tk;
using SessionEnd = tavlo::testing::ScreenTest;

namespace {

const std::string ended = "the Tk session has ended";

// The message of the ToolkitError a call ends in; empty when it succeeds.
std::string refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const tavlo::ToolkitError& e) {
        return e.what();
    }
    return "";
}

std::unique_ptr<tavlo::Screen> fresh_screen() {
    return std::make_unique<tavlo::Screen>("main", "Test", 800, 480, "rgba(240, 240, 240, 1)");
}

void note_deleted(ClientData deleted, Tcl_Interp*) { *static_cast<bool*>(deleted) = true; }

// A Screen's end as a test sees it: `drop` is a Tcl command that drops the Screen, and
// `deleted` is set by Tcl as it deletes the interpreter, which cannot be asked once freed.
struct Ending {
    explicit Ending(std::unique_ptr<tavlo::Screen>& screen)
        : session(screen->session_ptr()), drop(session, [this, &screen](tk::Args) {
              ++drops;
              screen.reset();
              return tk::Obj();
          }) {
        Tcl_CallWhenDeleted(session->interp(), note_deleted, &deleted);
    }
    Ending(const Ending&) = delete;
    Ending& operator=(const Ending&) = delete;

    std::shared_ptr<tk::Session> session;
    bool deleted = false;
    int drops = 0;
    tk::Command drop;
};

// ---------------------------------------------------------------- the Screen dropped in a call

TEST_F(SessionEnd, AScreenDroppedInsideACallbackEndsTheCallAndRefusesEverythingFromThen) {
    auto session = screen->session_ptr();
    tk::Variable kept(session, 1);
    std::vector<std::string> inside;
    tk::Command drop(session, [&](tk::Args) {
        screen.reset();
        // Still inside Tcl's call: every use of the session is refused at once.
        inside.push_back(refusal([&] { session->call("winfo", "exists", "."); }));
        inside.push_back(refusal([&] { kept.get(); }));
        inside.push_back(refusal([&] { kept.set(2); }));
        inside.push_back(refusal([&] { tk::Variable(session, 3); }));
        inside.push_back(refusal([&] { tk::Command(session, [](tk::Args) { return tk::Obj(); }); }));
        return tk::Obj("answered");
    });
    EXPECT_EQ(refusal([&] { session->call(drop.name()); }), ended);
    EXPECT_EQ(inside, std::vector<std::string>(5, ended));
    EXPECT_EQ(session->interp(), nullptr);
    EXPECT_EQ(refusal([&] { session->update(); }), ended);
}

TEST_F(SessionEnd, ABindingThatDropsTheScreenEndsTheLoopWithTheSessionError) {
    auto session = screen->session_ptr();
    ask("frame", ".f", "-width", 50, "-height", 50);
    ask("place", ".f", "-x", 0, "-y", 0);
    screen->update();
    tk::Binding click(session, ".f", "<Button-1>", [&](const tk::Event&) { screen.reset(); });
    tk::Timer press(session, 0, [&] { session->call("event", "generate", ".f", "<Button-1>", "-x", 1, "-y", 1); });
    EXPECT_EQ(refusal([&] { session->mainloop(); }), ended);
    EXPECT_TRUE(background_errors.empty());
}

TEST_F(SessionEnd, AScriptLoopingOverACallbackUnwindsWhenTheCallbackDropsTheScreen) {
    auto session = screen->session_ptr();
    int calls = 0;
    tk::Command step(session, [&](tk::Args) {
        if (++calls == 3) screen.reset();
        return tk::Obj();
    });
    // A script of the application's, with a `catch` that would swallow an ordinary error.
    const tk::Obj body = tk::Obj::list({"catch", tk::Obj::list({step.name()})});
    EXPECT_EQ(refusal([&] { session->call("while", "1", body); }), ended);
    EXPECT_EQ(calls, 3);
}

TEST_F(SessionEnd, AScreenDroppedWhileAColourDialogWaitsEndsTheDialogsCall) {
    auto session = screen->session_ptr();
    tk::Timer drop(session, 100, [&] { screen.reset(); });
    EXPECT_EQ(refusal([&] { session->call("tk_chooseColor", "-title", "Choose color"); }), ended);
}

TEST_F(SessionEnd, TheCallerHoldingTheLastReferenceSurvivesTheDrop) {
    // The callback drops the Screen and the last other holder of the session.
    std::weak_ptr<tk::Session> watch = screen->session_ptr();
    auto holder = std::make_unique<std::shared_ptr<tk::Session>>(screen->session_ptr());
    tk::Session* session = holder->get();
    std::unique_ptr<tk::Command> drop;
    drop = std::make_unique<tk::Command>(*holder, [&](tk::Args) {
        screen.reset();
        holder.reset();
        drop.reset();  // the command itself, and the session it held
        return tk::Obj();
    });
    const std::string name = drop->name();
    EXPECT_EQ(refusal([&] { session->call(name); }), ended);
    EXPECT_TRUE(watch.expired());
}

// ---------------------------------------------------------------- the Screen dropped in a trace

// A variable's traces run inside Tcl's own set, read and unset: the session ends there, the
// call made through the variable gets the session's error and the interpreter goes once
// the call returns. The unset comes from the variable's release, which reports nothing.
TEST_F(SessionEnd, AScreenDroppedInsideAVariableTraceEndsTheSessionAndDeletesTheInterpreter) {
    struct Case {
        const char* operation;
        std::function<void(std::unique_ptr<tk::Variable>&)> use;
        std::string answer;
    };
    const Case cases[] = {
        {"write", [](auto& v) { v->set(2); }, ended},
        {"read", [](auto& v) { v->get(); }, ended},
        {"unset", [](auto& v) { v.reset(); }, ""},
    };
    for (const auto& c : cases) {
        if (!screen) screen = fresh_screen();
        Ending end(screen);
        auto v = std::make_unique<tk::Variable>(end.session, 1);
        end.session->call("trace", "add", "variable", v->name(), c.operation, end.drop.name());
        EXPECT_EQ(refusal([&] { c.use(v); }), c.answer) << c.operation;
        EXPECT_TRUE(end.deleted) << c.operation;
        EXPECT_EQ(refusal([&] { end.session->update(); }), ended) << c.operation;
        if (v) {
            EXPECT_EQ(refusal([&] { v->set(3); }), ended) << c.operation;
        }
    }
    EXPECT_TRUE(background_errors.empty());
}

// A command's delete trace runs inside its release: the release reports nothing, the
// interpreter goes with it.
TEST_F(SessionEnd, AScreenDroppedInsideACommandsDeleteTraceEndsTheSessionAtItsRelease) {
    Ending end(screen);
    auto command = std::make_unique<tk::Command>(end.session, [](tk::Args) { return tk::Obj(); });
    end.session->call("trace", "add", "command", command->name(), "delete", end.drop.name());
    command.reset();
    EXPECT_EQ(end.drops, 1);
    EXPECT_TRUE(end.deleted);
    EXPECT_EQ(refusal([&] { end.session->update(); }), ended);
}

// Let go of on a worker, the variable is unset by the Tk thread's loop, inside which the
// trace ends the session: the loop ends with it.
TEST_F(SessionEnd, AnUnsetTraceOfAVariableReleasedOnAnotherThreadEndsTheLoop) {
    Ending end(screen);
    auto v = std::make_unique<tk::Variable>(end.session, 1);
    end.session->call("trace", "add", "variable", v->name(), "unset", end.drop.name());
    std::thread worker;
    tk::Timer start(end.session, 0, [&] { worker = std::thread([held = std::move(v)]() mutable { held.reset(); }); });
    EXPECT_EQ(refusal([&] { end.session->mainloop(); }), ended);
    worker.join();
    EXPECT_TRUE(end.deleted);
    EXPECT_EQ(Tk_GetNumMainWindows(), 0);
}

// Tcl restores the interpreter's flags when an execution trace returns: whatever marks the
// end must outlast that, also for a script that goes on calling and catching.
TEST_F(SessionEnd, AScreenDroppedInsideAnExecutionTraceEndsTheSessionWithoutAPanic) {
    struct Case {
        const char* operation;
        bool from_the_loop;  // else called directly
        bool looping;        // a script calling the traced command again and again, catching
    };
    const Case cases[] = {
        {"enter", false, false}, {"leave", false, false}, {"enter", true, false},
        {"leave", true, false},  {"leave", false, true},  {"enterstep", true, true},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.operation) + (c.from_the_loop ? " from a timer" : " called") +
                                 (c.looping ? " in a loop" : "");
        if (!screen) screen = fresh_screen();
        Ending end(screen);
        tk::Session& session = *end.session;
        session.call("frame", ".f");
        // The step traces fire inside a procedure: one calling the frame's command.
        const tk::Obj reconfigure = tk::Obj::list({".f", "configure", "-width", 5});
        session.call("proc", "::reconfigure", "", reconfigure);
        const bool step = std::string(c.operation).ends_with("step");
        session.call("trace", "add", "execution", step ? "::reconfigure" : ".f", c.operation, end.drop.name());
        const tk::Obj once = step ? tk::Obj::list({"::reconfigure"}) : reconfigure;
        const tk::Obj script =
            c.looping ? tk::Obj::list({"for", "set i 0", "$i < 100", "incr i", tk::Obj::list({"catch", once})}) : once;
        std::string answer;
        auto run = [&] { answer = refusal([&] { session.eval(script.elements(session.interp())); }); };
        std::unique_ptr<tk::Timer> later;
        if (c.from_the_loop) {
            later = std::make_unique<tk::Timer>(end.session, 0, run);
            EXPECT_EQ(refusal([&] { session.mainloop(); }), ended) << name;
        } else {
            run();
        }
        EXPECT_EQ(answer, ended) << name;
        EXPECT_EQ(end.drops, 1) << name << ": nothing runs once the session has ended";
        EXPECT_TRUE(end.deleted) << name;
        EXPECT_EQ(Tk_GetNumMainWindows(), 0) << name;
        EXPECT_EQ(refusal([&] { session.call("winfo", "exists", "."); }), ended) << name;
    }
}

// ---------------------------------------------------------------- the Screen dropped on another thread

// The loop sees the session closed at once; the interpreter and its window must be gone by
// the time mainloop() hands back, whether the loop was idle or busy with a timer.
TEST_F(SessionEnd, AScreenDroppedOnAnotherThreadWhileItsLoopRunsIsGoneWhenTheLoopEnds) {
    for (int round = 0; round < 40; ++round) {
        if (!screen) screen = fresh_screen();
        Ending end(screen);
        const auto session = end.session;
        session->update();
        Tk_Window main = Tk_MainWindow(session->interp());
        Display* display = Tk_Display(main);
        ::Window root = 0, wrapper = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(display, Tk_WindowId(main), &root, &wrapper, &children, &count);
        if (children) XFree(children);
        auto shown = [&] {
            XSync(display, False);
            bool found = false;
            ::Window r = 0, parent = 0, *top = nullptr;
            unsigned n = 0;
            XQueryTree(display, root, &r, &parent, &top, &n);
            for (unsigned i = 0; i < n; ++i) found = found || top[i] == wrapper;
            if (top) XFree(top);
            return found;
        };
        ASSERT_TRUE(shown());

        tk::Timer tick;
        std::function<void()> busy = [&] {
            try {
                tick = tk::Timer(session, 0, busy);
            } catch (const tavlo::ToolkitError&) {
            }
        };
        if (round % 2) busy();
        std::thread worker;
        tk::Timer start(session, 0, [&] {
            worker = std::thread([&, round] {
                std::this_thread::sleep_for(std::chrono::microseconds(97 * round % 1500));
                screen.reset();
            });
        });
        EXPECT_EQ(refusal([&] { session->mainloop(); }), ended) << round;
        EXPECT_TRUE(end.deleted) << round;
        EXPECT_EQ(Tk_GetNumMainWindows(), 0) << round;
        EXPECT_FALSE(shown()) << round;
        worker.join();
    }
}

// ---------------------------------------------------------------- variables

TEST_F(SessionEnd, CopiesOfAVariableNameOneTclVariableUnsetWithTheLastCopy) {
    std::string name;
    {
        tk::Variable first(screen->session_ptr(), "a");
        name = first.name();
        {
            tk::Variable second = first;
            EXPECT_EQ(second.name(), name);
            second.set("b");
        }
        EXPECT_EQ(first.get_string(), "b");
        EXPECT_EQ(ask("info", "exists", name), "1");
    }
    EXPECT_EQ(ask("info", "exists", name), "0");
}

TEST_F(SessionEnd, AVariableIsRefusedLikeEveryCallOnceTheSessionEndsOrFromAnotherThread) {
    tk::Variable v(screen->session_ptr(), 5);
    const std::string other_thread = refusal([&] { screen->session().call("winfo", "exists", "."); });
    std::vector<std::string> from_thread;
    std::thread([&] {
        // The reference text: what any call from another thread gives.
        from_thread.push_back(refusal([&] { screen->session().call("winfo", "exists", "."); }));
        from_thread.push_back(refusal([&] { v.get(); }));
        from_thread.push_back(refusal([&] { v.set(1); }));
        from_thread.push_back(refusal([&] { tk::Variable(screen->session_ptr(), 1); }));
    }).join();
    EXPECT_EQ(other_thread, "");
    ASSERT_FALSE(from_thread[0].empty());
    EXPECT_EQ(from_thread, std::vector<std::string>(4, from_thread[0]));
    EXPECT_EQ(v.get_int(), 5);

    screen.reset();
    EXPECT_EQ(refusal([&] { v.get(); }), ended);
    EXPECT_EQ(refusal([&] { v.set(1); }), ended);
    EXPECT_EQ(refusal([&] { v.get_bool(); }), ended);
}  // released after the session: nothing to unset, nothing touched

TEST_F(SessionEnd, AVariableLetGoOfWhileItsEntryStandsIsUnsetOnceTheEntrysWindowGoes) {
    std::string name;
    {
        // Declared in the order that lets the variable go first.
        tk::OwnedWindow entry(screen->session_ptr(), ".e");
        tk::Variable v(screen->session_ptr(), "text");
        name = v.name();
        ask("entry", ".e", "-textvariable", name);
        entry.own();
    }
    EXPECT_EQ(ask("winfo", "exists", ".e"), "0");
    EXPECT_EQ(ask("info", "exists", name), "0");
}

TEST_F(SessionEnd, AWindowNotYetOwnedStaysWhenItsObjectGoes) {
    { tk::OwnedWindow half_made(screen->session_ptr(), ".half"), made(screen->session_ptr(), ".made");
        ask("frame", ".half");
        ask("frame", ".made");
        made.own();
    }
    EXPECT_EQ(ask("winfo", "exists", ".half"), "1");
    EXPECT_EQ(ask("winfo", "exists", ".made"), "0");
}

// ---------------------------------------------------------------- bindings

TEST_F(SessionEnd, BindingsOnOneEventRunSideBySideAndEachTakesOnlyItselfOut) {
    ask("frame", ".f", "-width", 50, "-height", 50);
    ask("place", ".f", "-x", 0, "-y", 0);
    screen->update();
    ask("bind", ".f", "<Button-1>", tk::Obj::list({"lappend", "::seen", "tcl"}));
    std::vector<std::string> seen;
    auto click = [&] {
        ask("event", "generate", ".f", "<Button-1>", "-x", 1, "-y", 1);
        screen->update();
    };
    auto first = std::make_unique<tk::Binding>(screen->session_ptr(), ".f", "<Button-1>",
                                               [&](const tk::Event&) { seen.push_back("first"); });
    tk::Binding second(screen->session_ptr(), ".f", "<Button-1>", [&](const tk::Event&) { seen.push_back("second"); });
    click();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    first.reset();
    seen.clear();
    click();
    EXPECT_EQ(seen, std::vector<std::string>{"second"});
    EXPECT_EQ(ask("set", "::seen"), "tcl tcl");
}

// A tag that names no window (`all`, a class) is not answered by `winfo exists`: the
// binding is still taken out, or its script would call a deleted command on every event.
TEST_F(SessionEnd, ABindingOnATagIsTakenOutWhenItGoes) {
    ask("frame", ".f", "-width", 50, "-height", 50);
    ask("place", ".f", "-x", 0, "-y", 0);
    screen->update();
    auto click = [&] {
        ask("event", "generate", ".f", "<Button-1>", "-x", 1, "-y", 1);
        screen->update();
    };
    for (const char* tag : {"all", "Frame"}) {
        const tk::Obj own = tk::Obj::list({"lappend", "::seen", tag});
        ask("bind", tag, "<Button-1>", own);
        int fired = 0;
        {
            tk::Binding b(screen->session_ptr(), tag, "<Button-1>", [&](const tk::Event&) { ++fired; });
            click();
        }
        click();
        EXPECT_EQ(fired, 1) << tag;
        EXPECT_EQ(ask("bind", tag, "<Button-1>"), own.str()) << tag;
        ask("bind", tag, "<Button-1>", "");
    }
    EXPECT_EQ(ask("set", "::seen"), "all all Frame Frame");
    EXPECT_TRUE(background_errors.empty()) << background_errors.front();
}

TEST_F(SessionEnd, ABindingOnAnEmptyEventLeavesItEmptyWhenItGoes) {
    ask("frame", ".f");
    { tk::Binding b(screen->session_ptr(), ".f", "<Enter>", [](const tk::Event&) {}); }
    EXPECT_EQ(ask("bind", ".f", "<Enter>"), "");
    EXPECT_EQ(ask("bind", ".f"), "");
}

// ---------------------------------------------------------------- timers

TEST_F(SessionEnd, ATimerReplacedFromItsOwnCallbackRunsOnAndCanBeCancelledFromIt) {
    auto session = screen->session_ptr();
    int ticks = 0;
    tk::Timer timer;
    std::function<void()> tick = [&] {
        // Replacing ends the timer whose callback runs now.
        if (++ticks < 5) timer = tk::Timer(session, 1, tick);
        else timer.cancel();
    };
    timer = tk::Timer(session, 1, tick);
    tk::Timer stop(session, 200, [&] { session->quit(); });
    session->mainloop();
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(background_errors.empty());
    // The stop timer's command is all that is left.
    EXPECT_EQ(tk().call("info", "commands", "::tavlo::cb*").elements(tk().interp()).size(), 1u);
}

}  // namespace
