// Screens on threads of their own: one after another on threads that end (glibc gives a new
// thread the id of one that has ended, and Tcl keys a thread's event queue by that id), and
// several at once.
#include "support/tcl_frees.h"
#include "support/tk_fixture.h"

#include "tavlo/errors.h"

#include <tk.h>

#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tk = tavlo::tk;

namespace {

const std::string ended = "the Tk session has ended";

std::unique_ptr<tavlo::Screen> fresh_screen() {
    return std::make_unique<tavlo::Screen>("main", "Test", 320, 240, "rgba(240, 240, 240, 1)");
}

void note_deleted(ClientData deleted, Tcl_Interp*) { *static_cast<bool*>(deleted) = true; }

// Everything this thread's Tcl has queued, as its event loop would serve it.
void serve_events() {
    while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) {
    }
}

// Background errors of every thread, for the test to look at once its threads have ended.
class Reported {
public:
    Reported() {
        tk::Session::set_background_error_handler([this](const std::string& m) {
            std::lock_guard lock(mutex_);
            messages_.push_back(m);
        });
    }
    ~Reported() { tk::Session::set_background_error_handler({}); }
    std::vector<std::string> messages() {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

// Runs fn on a thread of its own, which then ends. A lost call leaves a loop or a caller
// waiting for good: the process cannot go on, so the test ends it, saying which.
void on_a_thread_that_ends(const std::string& what, const std::function<void()>& fn) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread t([&] {
        fn();
        done.set_value();
    });
    if (finished.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
        std::fprintf(stderr, "%s never finished: a call carried to its Tk thread was lost\n", what.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    t.join();
}

// What one round saw, read on the test's thread once the round's thread has ended.
struct Round {
    std::string carried;      // what the worker's call on the Tk thread answered
    std::string loop_ended;   // how mainloop() ended: "" or the ToolkitError's message
    bool released = false;    // the command the worker let go of is gone from Tcl
    int main_windows = -1;    // Tk's count on the round's thread once its Screen is gone
};

// A worker carries a call to the Tk thread and lets go of a command (a release posted to
// it); then it either quits the loop or drops the Screen (handing its interpreter over).
Round run_round(bool drop_screen) {
    Round seen;
    auto screen = fresh_screen();
    const auto session = screen->session_ptr();
    auto command = std::make_unique<tk::Command>(session, [](tk::Args) { return tk::Obj(); });
    const std::string name = command->name();
    std::thread worker;
    tk::Timer start(session, 0, [&] {
        worker = std::thread([&] {
            session->run_on_tk_thread([&] { seen.carried = session->call("winfo", "exists", ".").str(); });
            command.reset();
            if (drop_screen)
                screen.reset();
            else
                session->quit();
        });
    });
    try {
        session->mainloop();
    } catch (const tavlo::ToolkitError& e) {
        seen.loop_ended = e.what();
    }
    worker.join();
    if (!drop_screen) {
        session->update();  // the release may still wait in the queue
        seen.released = session->call("info", "commands", name).str().empty();
    }
    screen.reset();
    seen.main_windows = Tk_GetNumMainWindows();
    return seen;
}

}  // namespace

// Each round's thread makes a Screen, runs its loop, drops the Screen and ends; the next
// round's thread (often with the same id) gets every call carried to it, and the rounds
// leave no X or background error behind.
TEST(ScreenThreads, ScreensOnThreadsOneAfterAnotherGetEveryCallCarriedToThem) {
    Reported reported;
    for (int round = 0; round < 10; ++round) {
        const bool drop_screen = round % 2 == 1;
        Round seen;
        on_a_thread_that_ends("round " + std::to_string(round), [&] { seen = run_round(drop_screen); });
        EXPECT_EQ(seen.carried, "1") << round;
        EXPECT_EQ(seen.main_windows, 0) << round;
        if (drop_screen) {
            EXPECT_EQ(seen.loop_ended, ended) << round;
        } else {
            EXPECT_EQ(seen.loop_ended, "") << round;
            EXPECT_TRUE(seen.released) << round;
        }
    }
    EXPECT_EQ(reported.messages(), std::vector<std::string>{});
}

// Tcl makes some of its own locks and tables on their first use: two Screens made at the
// same moment must not race there (the thread sanitizer run watches).
TEST(ScreenThreads, TwoScreensMadeAtOnceOnTwoThreadsEachWork) {
    Reported reported;
    for (int round = 0; round < 3; ++round) {
        std::barrier together(2);
        std::string answers[2];
        const auto make = [&](int i) {
            together.arrive_and_wait();
            auto screen = fresh_screen();
            screen->update();
            answers[i] = screen->session().call("winfo", "exists", ".").str();
            together.arrive_and_wait();  // both Screens exist at once
        };
        std::thread first(make, 0), second(make, 1);
        first.join();
        second.join();
        EXPECT_EQ(answers[0], "1") << round;
        EXPECT_EQ(answers[1], "1") << round;
    }
    EXPECT_EQ(reported.messages(), std::vector<std::string>{});
}

// While Tk serves window events alone (it does inside its own calls, waiting for the X
// server to map a window) neither a release posted from another thread nor a Screen handed
// over runs: either could delete the window Tk waits for. The loop proper runs them.
TEST(ScreenThreads, WorkFromOtherThreadsWaitsWhileTkServesWindowEventsAlone) {
    auto screen = fresh_screen();
    const auto session = screen->session_ptr();
    const auto window_events_alone = [] {
        while (Tcl_DoOneEvent(TCL_WINDOW_EVENTS | TCL_DONT_WAIT)) {
        }
    };
    auto command = std::make_unique<tk::Command>(session, [](tk::Args) { return tk::Obj(); });
    const std::string name = command->name();
    std::thread([&] { command.reset(); }).join();  // its release is queued here
    window_events_alone();
    EXPECT_EQ(session->call("info", "commands", name).str(), name);
    session->update();
    EXPECT_EQ(session->call("info", "commands", name).str(), "");

    bool deleted = false;
    Tcl_CallWhenDeleted(session->interp(), note_deleted, &deleted);
    std::thread([&] { screen.reset(); }).join();  // its interpreter is handed over
    window_events_alone();
    EXPECT_FALSE(deleted);
    serve_events();
    EXPECT_TRUE(deleted);
}

// ---------------------------------------------------------------- work posted to an ended session

namespace {
// Posted work that holds a Tcl object and does nothing with it.
std::function<void()> holding(tk::Obj obj) {
    return [held = std::move(obj)] {};
}
}  // namespace

// Refused because the session has ended, the work is still let go of on the session's
// thread, by its next pass over its events.
TEST(PostedWork, WorkRefusedByAnEndedSessionIsLetGoOfOnTheSessionsThread) {
    auto screen = fresh_screen();
    const auto session = screen->session_ptr();
    tk::Obj obj(std::string("held by posted work"));
    tavlo::testing::watch_tcl_frees(obj.get());
    auto work = holding(std::move(obj));
    screen.reset();
    std::thread([&] { session->post(std::move(work)); }).join();
    EXPECT_EQ(tavlo::testing::tcl_frees_elsewhere(), 0);
    EXPECT_FALSE(tavlo::testing::particular_freed());
    serve_events();
    EXPECT_TRUE(tavlo::testing::particular_freed());
    EXPECT_EQ(tavlo::testing::tcl_frees_elsewhere(), 0);
}

// A thread that ends with posted work still queued lets go of it as it ends; work posted
// once it has ended is kept, since no thread may free what it holds.
TEST(PostedWork, WorkForAThreadThatEndsIsLetGoOfThereOrKept) {
    std::shared_ptr<tk::Session> session;
    std::function<void()> late;
    on_a_thread_that_ends("the Screen's thread", [&] {
        auto screen = fresh_screen();
        session = screen->session_ptr();
        tk::Obj queued(std::string("queued"));
        tavlo::testing::watch_tcl_frees(queued.get());
        auto work = holding(std::move(queued));
        late = holding(tk::Obj(std::string("late")));
        screen.reset();
        std::thread([&] { session->post(std::move(work)); }).join();
    });
    EXPECT_TRUE(tavlo::testing::particular_freed());
    std::thread([&] { session->post(std::move(late)); }).join();
    EXPECT_EQ(tavlo::testing::tcl_frees_elsewhere(), 0);
}

// A thread that ends while a Screen made on it is still open keeps Tcl's data for it. The
// Screen dropped later hands its interpreter over to that thread, for good: a later thread,
// given the same id, must not delete it. Last in this file: the ended thread's event queue
// stays, and a later thread of its id would not get calls carried to it.
TEST(ThreadLeftWithItsScreen, TheScreenIsNotDeletedByALaterThreadOfItsId) {
    std::unique_ptr<tavlo::Screen> kept;
    bool deleted = false;
    on_a_thread_that_ends("the Screen's thread", [&] {
        kept = fresh_screen();
        Tcl_CallWhenDeleted(kept->interp(), note_deleted, &deleted);
    });
    kept.reset();
    on_a_thread_that_ends("a later thread", [] { fresh_screen()->update(); });
    EXPECT_FALSE(deleted);
}
