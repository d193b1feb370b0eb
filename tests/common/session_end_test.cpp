// The session's end and the handles that outlive it: a Screen dropped while Tcl runs (a
// callback, a binding in the loop, a script's loop, a modal dialog), variables shared and
// refused, bindings that sit beside others, and timers replaced from their own callback.
#include "support/tk_fixture.h"

#include "tavlo/errors.h"
#include "tavlo/tk/variable.h"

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
