/*
 * Checks the life of an AppTimer: enabling, starting, looping or firing once, stopping, failing
 * and being destroyed. start() puts a worker into the timer field, and that worker makes the calls
 * on its own thread, so the tests poll with eventually() until a count is reached or the worker
 * has ended. What the timer prints is part of its behaviour: a refused start prints a message, and
 * a loop that was stopped prints one empty line. The fixture captures standard output for this,
 * and a test should see its workers end before it reads the text.
 */
#include "support/eventually.h"
#include "tavlo/AppTimer.h"
#include "tavlo/errors.h"
#include "tavlo/tk/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using ::testing::HasSubstr;
using tavlo::AppTimer;
using tavlo::testing::eventually;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

namespace {

constexpr const char* ALREADY_RUNNING = "You can't start a thread that is already running\n";
// Long enough that a callback coming at all proves it did not wait for it (11 days).
constexpr double FOREVER_MS = 1e9;

// False for a timer that was never started, as there is no worker yet; true only once a worker has
// existed and finished.
bool ended(const AppTimer& t) { return t.timer && !t.timer->is_alive(); }

// Captures the standard output of one test; the timers of a test end before it reads.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { ::testing::internal::CaptureStdout(); }
    // GoogleTest allows one capture of standard output at a time, so a test that never read its
    // output must still close the capture here or the next SetUp would fail.
    void TearDown() override {
        if (!read) ::testing::internal::GetCapturedStdout();
    }
    // Ends the capture as well as returning the text, so it can be called once in a test, after
    // the last output of interest. The flag keeps TearDown from closing the capture again.
    std::string printed() {
        read = true;
        return ::testing::internal::GetCapturedStdout();
    }
    bool read = false;
};

// An ignored start leaves no trace: no worker, is_stop still true and nothing printed.
TEST_F(TimerTest, ANewTimerIgnoresStartUntilEnabled) {
    std::atomic<int> calls = 0;
    AppTimer t(0, false, [&] { ++calls; });
    t.start();
    EXPECT_EQ(t.timer, nullptr);
    EXPECT_TRUE(t.is_stop);
    t.stop();  // on a timer never started: nothing runs
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(calls, 0);
}

// Milliseconds become seconds: 250 gives 0.25 and 5 gives 0.005, so fractions are kept. The timer
// is not enabled by construction.
TEST_F(TimerTest, ConstructionKeepsTheIntervalInSecondsAndTheFlags) {
    AppTimer t(250, true, [] {});
    EXPECT_EQ(t.interval_sec, 0.25);
    EXPECT_EQ(AppTimer(5, false, [] {}).interval_sec, 0.005);
    EXPECT_FALSE(t.get_is_enabled());
    EXPECT_TRUE(t.is_first);
    EXPECT_TRUE(t.get_is_loop());
}

// With an interval of 11 days, a call that comes at all shows that a loop calls first and waits
// afterwards. The second start finds the worker alive in that wait and prints the message; stop()
// then ends the wait, and the worker prints its empty line.
TEST_F(TimerTest, LoopModeCallsAtOnceRefusesASecondStartAndPrintsOneEmptyLineAfterStop) {
    std::atomic<int> calls = 0;
    AppTimer t(FOREVER_MS, true, [&] { ++calls; });
    t.set_is_enabled(true);
    t.start();
    ASSERT_TRUE(eventually([&] { return calls >= 1; }));
    t.start();
    t.set_is_loop(false);  // read once, as the worker began
    t.stop();
    ASSERT_TRUE(eventually([&] { return ended(t); }));
    EXPECT_EQ(printed(), std::string(ALREADY_RUNNING) + "\n");
}

TEST_F(TimerTest, AStartDuringTheLastCallIsRefusedAndTheOldWorkerStillEnds) {
    std::atomic<int> calls = 0;
    std::atomic<bool> release = false;
    AppTimer t(0, true, [&] {
        ++calls;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    t.set_is_enabled(true);
    t.start();
    ASSERT_TRUE(eventually([&] { return calls >= 1; }));
    t.stop();
    // The refused start must not clear the stop request made just before. If it did, this loop
    // with an interval of 0 would carry on and calls would pass 1.
    t.start();  // the worker is still in its call
    release = true;
    ASSERT_TRUE(eventually([&] { return ended(t); }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(printed(), std::string(ALREADY_RUNNING) + "\n");
}

struct SpacingCase {
    const char* name;
    double interval_ms;
    milliseconds spacing;
};
void PrintTo(const SpacingCase& c, std::ostream* os) { *os << c.name; }

class LoopSpacingTest : public TimerTest, public ::testing::WithParamInterface<SpacingCase> {};

// Each call is measured from before the start and not from the call before it: with 300 ms the
// second call comes no earlier than 300 and the third no earlier than 600. Gaps between neighbours
// may be shorter, since a late call does not move the next deadline. Intervals of 0 and -5 fall
// back to a pause of 200 ms.
TEST_P(LoopSpacingTest, ComeOnePerIntervalOrPauseApart) {
    std::mutex mutex;
    std::vector<steady_clock::time_point> calls;
    AppTimer t(GetParam().interval_ms, true, [&] {
        std::lock_guard lock(mutex);
        calls.push_back(steady_clock::now());
    });
    t.set_is_enabled(true);
    const auto begin = steady_clock::now();
    t.start();
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(mutex);
        return calls.size() >= 3;
    }));
    t.stop();
    ASSERT_TRUE(eventually([&] { return ended(t); }));
    std::lock_guard lock(mutex);
    for (std::size_t k = 1; k < calls.size(); ++k)
        EXPECT_GE(calls[k] - begin, k * GetParam().spacing) << "call " << k;
    EXPECT_EQ(printed(), "\n");
}

INSTANTIATE_TEST_SUITE_P(Intervals, LoopSpacingTest,
                         ::testing::Values(SpacingCase{"Interval", 300, milliseconds(300)},
                                           SpacingCase{"ZeroKeepsThePause", 0, milliseconds(200)},
                                           SpacingCase{"NegativeKeepsThePause", -5, milliseconds(200)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, LoopCallsKeepTheirDeadlinesWhateverTheCallbackTakes) {
    std::mutex mutex;
    std::vector<steady_clock::time_point> calls;
    AppTimer t(300, true, [&] {
        {
            // The lock is released before the sleep, so the polling test thread is not shut out
            // for the length of the callback.
            std::lock_guard lock(mutex);
            calls.push_back(steady_clock::now());
        }
        std::this_thread::sleep_for(milliseconds(250));
    });
    t.set_is_enabled(true);
    t.start();
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(mutex);
        return calls.size() >= 4;
    }));
    t.stop();
    ASSERT_TRUE(eventually([&] { return ended(t); }));
    std::lock_guard lock(mutex);
    // On deadlines the fourth call comes 900 ms after the first; spaced after each call, 1650.
    // The first call's own time stamp is taken a little after its deadline, so allow for it.
    EXPECT_GE(calls[3] - calls[0], milliseconds(850));
    // The limit lies between the two possible schedules, 900 ms on deadlines and 1650 ms for three
    // rounds of 250 plus 300, and leaves room for a slow machine.
    EXPECT_LT(calls[3] - calls[0], milliseconds(1400));
}

// The time is stored before the atomic flag is set, and the test reads it only after the worker
// has ended, so the plain variable is not read while it is written.
TEST_F(TimerTest, OneShotWaitsItsIntervalBeforeTheCall) {
    std::atomic<bool> called = false;
    steady_clock::time_point at;
    AppTimer t(300, false, [&] {
        at = steady_clock::now();
        called = true;
    });
    t.set_is_enabled(true);
    const auto begin = steady_clock::now();
    t.start();
    ASSERT_TRUE(eventually([&] { return ended(t); }));
    ASSERT_TRUE(called);
    EXPECT_GE(at - begin, milliseconds(300));
}

// For a one-shot timer, stop() does not cancel: it cuts the wait short and the call is still made.
// Unlike a loop, it prints no empty line.
TEST_F(TimerTest, OneShotStopBringsTheCallForwardAndPrintsNothing) {
    std::atomic<int> calls = 0;
    AppTimer t(FOREVER_MS, false, [&] { ++calls; });
    t.set_is_enabled(true);
    t.start();
    t.stop();
    ASSERT_TRUE(eventually([&] { return ended(t); }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(printed(), "");
}

class ImmediateOneShotTest : public TimerTest, public ::testing::WithParamInterface<double> {};

TEST_P(ImmediateOneShotTest, CallsBackAtOnce) {
    std::atomic<int> calls = 0;
    AppTimer t(GetParam(), false, [&] { ++calls; });
    t.set_is_enabled(true);
    t.start();
    ASSERT_TRUE(eventually([&] { return ended(t); }));
    EXPECT_EQ(calls, 1);
}

// Zero and negative intervals mean no wait in one-shot mode, with none of the pause that a loop
// keeps.
INSTANTIATE_TEST_SUITE_P(Intervals, ImmediateOneShotTest, ::testing::Values(0.0, -5.0, 1.0));

TEST_F(TimerTest, AnEndedOneShotCanBeStartedAgain) {
    std::atomic<int> calls = 0;
    AppTimer t(1, false, [&] { ++calls; });
    t.set_is_enabled(true);
    t.start();
    ASSERT_TRUE(eventually([&] { return ended(t); }));
    EXPECT_FALSE(t.is_stop);
    // Keeping a reference to the first worker also keeps its memory in use, so a new worker cannot
    // get the same address and the comparison below is reliable.
    auto first = t.timer;
    t.start();
    // Both conditions are needed: the count shows that the second call was made, and the end shows
    // that its worker is done with it.
    ASSERT_TRUE(eventually([&] { return calls == 2 && ended(t); }));
    EXPECT_NE(t.timer, first);
    EXPECT_EQ(printed(), "");
}

// The exception ends the run without going through stop(), so is_stop stays false and no empty
// line is printed. The dead worker does not block a new start.
TEST_F(TimerTest, AFailingCallbackEndsTheRunOnStderrAndALaterStartWorks) {
    std::atomic<int> calls = 0;
    AppTimer t(0, true, [&] {
        if (++calls == 1) throw std::runtime_error("display gone");
    });
    t.set_is_enabled(true);
    ::testing::internal::CaptureStderr();
    t.start();
    ASSERT_TRUE(eventually([&] { return ended(t); }));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("display gone"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t.is_stop);

    t.start();
    ASSERT_TRUE(eventually([&] { return calls >= 2; }));
    t.stop();
    ASSERT_TRUE(eventually([&] { return ended(t); }));
    EXPECT_EQ(printed(), "\n");  // only the second run ended by stop
}

// Destroying the timer cancels the pending call, where stop() would have brought it forward. The
// test keeps its own pointer to the worker so that it can still ask whether it is alive once the
// timer is gone.
TEST_F(TimerTest, ADroppedOneShotTimerNeverMakesItsPendingCall) {
    std::atomic<int> calls = 0;
    std::shared_ptr<AppTimer::Worker> worker;
    ::testing::internal::CaptureStderr();
    {
        AppTimer t(FOREVER_MS, false, [&] { ++calls; });
        t.set_is_enabled(true);
        t.start();
        worker = t.timer;
        std::this_thread::sleep_for(milliseconds(20));  // lets the worker reach its wait
    }
    EXPECT_TRUE(eventually([&] { return !worker->is_alive(); }));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(printed(), "");
}

// The loop waits for stop() alone between its calls: the drop has to end that wait.
TEST_F(TimerTest, ADroppedLoopTimerEndsAfterTheCallInProgressAndTheDropWaitsForIt) {
    std::atomic<int> calls = 0;
    std::atomic<bool> in_call = false, release = false, dropped = false, dropped_during_call = false;
    auto t = std::make_unique<AppTimer>(FOREVER_MS, true, [&] {
        // A second call would return at once and show up as a count of 2, instead of blocking the
        // test.
        if (++calls > 1) return;
        in_call = true;
        while (!release) std::this_thread::sleep_for(milliseconds(1));
        dropped_during_call = dropped.load();
    });
    t->set_is_enabled(true);
    t->start();
    ASSERT_TRUE(eventually([&] { return in_call.load(); }));
    std::thread dropper([&] {
        // The destructor should block here until the callback returns. The callback samples the
        // dropped flag after its release, so it reads true only if the destructor did not wait.
        t.reset();
        dropped = true;
    });
    std::this_thread::sleep_for(milliseconds(20));  // gives the drop time to go wrong
    release = true;
    dropper.join();
    EXPECT_FALSE(dropped_during_call);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(printed(), "\n");
}

TEST_F(TimerTest, ATimerDroppedInsideItsOwnCallbackDoesNotWaitForItself) {
    std::atomic<int> calls = 0;
    std::atomic<bool> dropped = false;
    std::shared_ptr<AppTimer::Worker> worker;
    AppTimer* t = nullptr;
    t = new AppTimer(0, true, [&] {
        ++calls;
        if (dropped) return;
        // The worker has to be copied before the delete, since the timer field goes with the
        // object.
        worker = t->timer;
        delete t;
        dropped = true;
    });
    t->set_is_enabled(true);
    t->start();
    ASSERT_TRUE(eventually([&] { return dropped.load(); }));
    EXPECT_TRUE(eventually([&] { return !worker->is_alive(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(printed(), "\n");
}

// A timer dropped on the Tk thread while its callback carries a call there: the call not
// yet made is refused so the callback ends and the drop returns; a timer dropped inside the
// call its callback carried does not wait for that callback.
TEST_F(TimerTest, ATimerDroppedOnTheTkThreadItsCallbackWaitsForEndsBoth) {
    auto session = tavlo::tk::Session::create();
    std::atomic<bool> entered = false;
    std::string refused;
    auto t = std::make_unique<AppTimer>(0, false, [&] {
        entered = true;
        try {
            session->run_on_tk_thread([] {});
        } catch (const tavlo::ToolkitError& e) {
            refused = e.what();
        }
    });
    tavlo::tk::Timer start(session, 0, [&] {
        t->set_is_enabled(true);
        t->start();
        while (!entered) std::this_thread::yield();
        // The worker is known to be inside its callback and is asking for a call on this very
        // thread, which is busy with the drop.
        t.reset();
        session->quit();
    });
    session->mainloop();
    EXPECT_THAT(refused, HasSubstr("the call was not made"));

    bool dropped_inside = false;
    t = std::make_unique<AppTimer>(0, false, [&] {
        session->run_on_tk_thread([&] {
            // The drop runs inside the call that the timer's own callback is waiting for, so a
            // destructor that waited for the callback would never return.
            t.reset();
            dropped_inside = true;
            session->quit();
        });
    });
    tavlo::tk::Timer again(session, 0, [&] {
        t->set_is_enabled(true);
        t->start();
    });
    session->mainloop();
    EXPECT_TRUE(dropped_inside);
    EXPECT_EQ(printed(), "");
}

// The pointer is needed because the lambda is built before the timer it starts. During the
// callback the worker is still alive, so the inner start is refused with one message and no second
// run follows.
TEST_F(TimerTest, ACallbackStartingItsOwnTimerFindsItRunning) {
    AppTimer* self = nullptr;
    AppTimer t(0, false, [&] { self->start(); });
    self = &t;
    t.set_is_enabled(true);
    t.start();
    ASSERT_TRUE(eventually([&] { return ended(t); }));
    EXPECT_EQ(printed(), ALREADY_RUNNING);
}

// run() works on the calling thread without a worker. A new timer has is_stop true, so the loop
// ends before its first call and prints its empty line, while the one-shot skips its 11-day wait
// and calls once.
TEST_F(TimerTest, RunCalledDirectlyOnANewTimer) {
    std::atomic<int> loop_calls = 0, shot_calls = 0;
    AppTimer loop(FOREVER_MS, true, [&] { ++loop_calls; });
    loop.run();
    AppTimer shot(FOREVER_MS, false, [&] { ++shot_calls; });
    shot.run();  // is_stop is still true: at once
    EXPECT_EQ(loop_calls, 0);
    EXPECT_EQ(shot_calls, 1);
    EXPECT_EQ(printed(), "\n");
}

}  // namespace
