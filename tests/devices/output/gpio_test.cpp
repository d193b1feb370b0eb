/*
 * Checks how the simulated GPIO board behaves when pins are set up, written, read, watched for
 * edges and given PWM. The tests call the gpio functions on one side and use the fixture's board
 * on the other, either to drive a pin as its wiring would or to read back the recorded history.
 * For edges the order matters: set the pin up as an input, watch it, drive it, then call
 * wait_idle() before looking at what the callback stored, because callbacks run on a separate
 * event thread. The later tests cover the lifetime of watches and the waits that would otherwise
 * deadlock between the event thread and the Tk thread.
 */
#include "support/gpio_fixture.h"
#include "support/eventually.h"
#include "tavlo/errors.h"
#include "tavlo/tk/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace gpio = tavlo::gpio;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using tavlo::testing::SimulatedBoardTest;

namespace {

using GpioTest = SimulatedBoardTest;

// Only a repeat of the same numbering is covered here: the second call must neither throw nor
// change the choice.
TEST_F(GpioTest, SelectingTheNumberingAgainIsAccepted) {
    gpio::select_numbering(gpio::BCM);
    gpio::select_numbering(gpio::BCM);
    EXPECT_EQ(gpio::selected_numbering(), gpio::BCM);
}

// The history tells a bool from an int although both set the same level: true is kept as "write
// true" and HIGH as "write 1". A second set-up of the same pin is appended rather than replacing
// the first, and each pin has a history of its own, so pin 6 shows just its one entry.
TEST_F(GpioTest, HistoryKeepsSetUpsAndWhetherATruthValueWasWritten) {
    gpio::setup_output(5);
    gpio::write(5, true);
    gpio::write(5, gpio::HIGH);
    gpio::write(5, false);
    gpio::write(5, gpio::LOW);
    gpio::setup_output(5, true);
    gpio::setup_input(6, gpio::PULL_DOWN);
    EXPECT_THAT(actions(5), ElementsAre("setup_output", "write true", "write 1", "write false", "write 0",
                                        "setup_output start_low"));
    EXPECT_THAT(actions(6), ElementsAre("setup_input pull_down"));
}

// The before step puts the pin into its starting state, then the test makes the set-up under test
// with start_low and expects level afterwards.
struct OutputSetupCase {
    const char* name;
    std::function<void(gpio::SimulatedBoard&, int pin)> before;
    bool start_low;
    int level;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so a failure shows the case's name
// instead of the raw bytes of the struct.
void PrintTo(const OutputSetupCase& c, std::ostream* os) { *os << c.name; }

class OutputSetupTest : public SimulatedBoardTest, public ::testing::WithParamInterface<OutputSetupCase> {};

// The level is checked twice, on the board and through gpio::read(), so the two views of an output
// pin have to agree.
TEST_P(OutputSetupTest, ComesUpLowUnlessItIsAnOutputAlready) {
    GetParam().before(board, 5);
    gpio::setup_output(5, GetParam().start_low);
    EXPECT_EQ(board.level(5), GetParam().level);
    EXPECT_EQ(gpio::read(5), GetParam().level);
}

// A pin that is not an output yet comes up low whatever it held before, even high from its wiring
// or a pull-up. A pin that is already an output keeps its level, so one driven high stays high
// when set up again, unless start_low is true, which forces it low.
INSTANTIATE_TEST_SUITE_P(
    Pins, OutputSetupTest,
    ::testing::Values(
        OutputSetupCase{"NeverSetUp", [](auto&, int) {}, false, gpio::LOW},
        OutputSetupCase{"HeldHighByItsWiring", [](auto& b, int p) { b.drive(p, gpio::HIGH); }, false, gpio::LOW},
        OutputSetupCase{"InputPulledUp", [](auto&, int p) { gpio::setup_input(p, gpio::PULL_UP); }, false, gpio::LOW},
        OutputSetupCase{"OutputDrivenHigh",
                        [](auto&, int p) {
                            gpio::setup_output(p);
                            gpio::write(p, gpio::HIGH);
                        },
                        false, gpio::HIGH},
        OutputSetupCase{"OutputDrivenHighStartLow",
                        [](auto&, int p) {
                            gpio::setup_output(p);
                            gpio::write(p, gpio::HIGH);
                        },
                        true, gpio::LOW}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GpioTest, InputsReadTheirPullUntilDriven) {
    gpio::setup_input(6, gpio::PULL_UP);
    gpio::setup_input(7, gpio::PULL_DOWN);
    EXPECT_EQ(gpio::read(6), gpio::HIGH);
    EXPECT_EQ(gpio::read(7), gpio::LOW);
    // Driving the pin stands for outside wiring and overrides the pull: pin 6 goes from its
    // pulled-up high to low.
    board.drive(6, gpio::LOW);
    EXPECT_EQ(gpio::read(6), gpio::LOW);
    // A driven level is what the wire holds: a new set-up does not pull it back.
    gpio::setup_input(6, gpio::PULL_UP);
    EXPECT_EQ(gpio::read(6), gpio::LOW);
}

// The expected values are exact binary fractions (440.25, 12.5, 800.5), so comparing doubles with
// EXPECT_EQ is sound and any rounding to whole numbers on the way would show.
TEST_F(GpioTest, PwmReachesTheBoardUnroundedAndInOrder) {
    gpio::setup_output(18);
    gpio::Pwm pwm = gpio::create_pwm(18, 440.25);
    pwm.start(12.5);
    pwm.change_frequency(800.5);
    auto h = board.history(18);
    // Entry 0 is the set-up of the output and the three PWM actions follow it. This is an ASSERT
    // because the indexing below would run past the end of a shorter history.
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[1].kind, gpio::PinAction::Kind::CreatePwm);
    EXPECT_EQ(h[1].value, 440.25);
    EXPECT_EQ(h[2].kind, gpio::PinAction::Kind::StartPwm);
    EXPECT_EQ(h[2].value, 12.5);
    EXPECT_EQ(h[3].kind, gpio::PinAction::Kind::ChangePwmFrequency);
    EXPECT_EQ(h[3].value, 800.5);
}

// Which exception type a case expects. In the cases below a number out of range (level, debounce,
// frequency, duty) gives ValueError, while a pin that does not exist or is in the wrong state
// gives GpioError.
enum class Refusal { Gpio, Value };

struct RefusedCase {
    const char* name;
    std::function<void(gpio::SimulatedBoard&)> op;
    Refusal kind;
    const char* words;  // a part of the message
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class GpioRefusalTest : public SimulatedBoardTest, public ::testing::WithParamInterface<RefusedCase> {};

// Each operation starts from the same board: pin 5 is an output, pin 6 is an input and pin 9 has
// never been set up. The cases choose their pins by this, so changing these set-ups changes what
// the cases test.
TEST_P(GpioRefusalTest, IsRefusedWithAClearError) {
    const RefusedCase& c = GetParam();
    gpio::setup_output(5);
    gpio::setup_input(6);
    try {
        c.op(board);
        // FAIL() records the failure and returns; it is reached only if the operation did not
        // throw. An exception of another type passes both handlers and is reported by GoogleTest
        // as a failure.
        FAIL() << "nothing was refused";
    } catch (const tavlo::GpioError& e) {
        EXPECT_EQ(c.kind, Refusal::Gpio) << e.what();
        EXPECT_THAT(e.what(), HasSubstr(c.words));
    } catch (const tavlo::ValueError& e) {
        EXPECT_EQ(c.kind, Refusal::Value) << e.what();
        EXPECT_THAT(e.what(), HasSubstr(c.words));
    }
}

// A callback for cases that are about the registration itself; no edge is driven there, so it has
// nothing to do.
void no_op(int) {}

// Where a case needs an earlier call, that call is valid, so the refusal has to come from the last
// one: create_pwm(5, 500) succeeds and change_frequency(0) throws. NaN has a case of its own
// because every ordered comparison with it is false, so a check written as "hertz <= 0" would let
// it through.
INSTANTIATE_TEST_SUITE_P(
    Operations, GpioRefusalTest,
    ::testing::Values(
        RefusedCase{"PinOffTheHeader", [](auto&) { gpio::setup_output(28); }, Refusal::Gpio, "pin 28 is not a header pin"},
        RefusedCase{"NegativePin", [](auto&) { gpio::setup_input(-1); }, Refusal::Gpio, "pin -1"},
        RefusedCase{"WriteToPinNotSetUp", [](auto&) { gpio::write(9, gpio::HIGH); }, Refusal::Gpio, "output"},
        RefusedCase{"WriteToInput", [](auto&) { gpio::write(6, gpio::HIGH); }, Refusal::Gpio, "pin 6"},
        RefusedCase{"LevelTwo", [](auto&) { gpio::write(5, 2); }, Refusal::Value, "not 2"},
        RefusedCase{"ReadPinNotSetUp", [](auto&) { gpio::read(9); }, Refusal::Gpio, "not set up"},
        RefusedCase{"WatchOutput", [](auto&) { gpio::watch_edges(5, gpio::BOTH, no_op, 0); }, Refusal::Gpio, "input"},
        RefusedCase{"NegativeDebounce", [](auto&) { gpio::watch_edges(6, gpio::BOTH, no_op, -1); }, Refusal::Value,
                    "negative"},
        RefusedCase{"SecondWatch",
                    [](auto&) {
                        gpio::watch_edges(6, gpio::BOTH, no_op, 0);
                        // The second watch asks for another kind of edge and is still refused: a
                        // pin takes one watch, not one for each kind.
                        gpio::watch_edges(6, gpio::RISING, no_op, 0);
                    },
                    Refusal::Gpio, "already"},
        RefusedCase{"OutputSetUpOfWatchedPin",
                    [](auto&) {
                        gpio::watch_edges(6, gpio::BOTH, no_op, 0);
                        // Without the watch this call would be accepted, since an input can
                        // normally be turned into an output. The watch is what holds the pin as an
                        // input.
                        gpio::setup_output(6);
                    },
                    Refusal::Gpio, "stays an input"},
        RefusedCase{"PwmOnInput", [](auto&) { gpio::create_pwm(6, 500); }, Refusal::Gpio, "output"},
        RefusedCase{"ZeroHertz", [](auto&) { gpio::create_pwm(5, 0); }, Refusal::Value, "above 0"},
        RefusedCase{"NegativeHertz", [](auto&) { gpio::create_pwm(5, -50); }, Refusal::Value, "not -50"},
        RefusedCase{"NotANumberHertz", [](auto&) { gpio::create_pwm(5, std::nan("")); }, Refusal::Value, "above 0"},
        RefusedCase{"ChangeToZeroHertz", [](auto&) { gpio::create_pwm(5, 500).change_frequency(0); }, Refusal::Value,
                    "above 0"},
        RefusedCase{"DutyAboveHundred", [](auto&) { gpio::create_pwm(5, 500).start(150); }, Refusal::Value, "not 150"},
        RefusedCase{"SecondPwmOnPin",
                    [](auto&) {
                        // The returned Pwm is dropped at once, yet the pin still counts as taken
                        // when the second one is asked for.
                        gpio::create_pwm(5, 500);
                        gpio::create_pwm(5, 600);
                    },
                    Refusal::Gpio, "already"},
        RefusedCase{"PwmAttachedToNothing", [](auto&) { gpio::Pwm().start(50); }, Refusal::Gpio, "no pin"},
        RefusedCase{"DrivingAnOutput", [](gpio::SimulatedBoard& b) { b.drive(5, gpio::HIGH); }, Refusal::Gpio,
                    "is an output"}),
    [](const auto& info) { return std::string(info.param.name); });

// The refused call must leave the first registration as it was: a single edge gives exactly one
// "first" and no "second". Driving the pin low counts as an edge, so the input set up without
// naming a pull starts out high.
TEST_F(GpioTest, ARefusedSecondWatchKeepsTheFirstCallback) {
    gpio::setup_input(6);
    std::vector<std::string> calls;
    gpio::watch_edges(6, gpio::BOTH, [&](int) { calls.push_back("first"); }, 0);
    EXPECT_THROW(gpio::watch_edges(6, gpio::BOTH, [&](int) { calls.push_back("second"); }, 0), tavlo::GpioError);
    board.drive(6, gpio::LOW);
    board.wait_idle();
    EXPECT_THAT(calls, ElementsAre("first"));
}

TEST_F(GpioTest, AWatchThatEndsWithItsHandleLeavesThePinToBeWatchedAgain) {
    gpio::setup_input(6, gpio::PULL_DOWN);
    std::atomic<int> old_calls{0}, new_calls{0};
    {
        // The handle owns the watch for the length of this block, and its destructor is what ends
        // the watch.
        gpio::EdgeWatch watch(6, gpio::BOTH, [&](int) { ++old_calls; }, 0);
        EXPECT_THROW(gpio::watch_edges(6, gpio::BOTH, [](int) {}, 0), tavlo::GpioError);
    }
    // The refused second watch left no entry: the history has one watch_edges and the
    // unwatch_edges of the handle's end.
    EXPECT_THAT(actions(6), ElementsAre("setup_input pull_down", "watch_edges both 0 ms", "unwatch_edges"));
    // The pin is driven high with no watch on it, so old_calls has to stay 0.
    board.drive(6, gpio::HIGH);
    board.wait_idle();
    // Besides proving that the pin is free, this takes it back to low, as an input turned into an
    // output comes up low. The drive to high further down is therefore a real edge for the new
    // watch; without this step the pin would still be high and no edge would be reported.
    gpio::setup_output(6);  // no longer held as a watched input
    gpio::setup_input(6, gpio::PULL_DOWN);
    gpio::watch_edges(6, gpio::BOTH, [&](int) { ++new_calls; }, 0);
    board.drive(6, gpio::HIGH);
    board.wait_idle();
    EXPECT_EQ(old_calls, 0);
    EXPECT_EQ(new_calls, 1);
}

// While pin 5's callback holds the event thread, pin 6's edge waits in the queue.
TEST_F(GpioTest, EdgesQueuedForAWatchThatGoesNeverReachItsCallback) {
    gpio::setup_input(5, gpio::PULL_DOWN);
    gpio::setup_input(6, gpio::PULL_DOWN);
    std::atomic<bool> holding{false}, release{false};
    std::atomic<int> calls{0};
    gpio::watch_edges(5, gpio::RISING, [&](int) {
        holding = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }, 0);
    auto watch = std::make_unique<gpio::EdgeWatch>(6, gpio::RISING, [&](int) { ++calls; }, 0);
    board.drive(5, gpio::HIGH);
    // Pin 6 must not be driven before the event thread is known to be inside pin 5's callback, or
    // its edge could be delivered before the watch is dropped.
    ASSERT_TRUE(tavlo::testing::eventually([&] { return holding.load(); }));
    board.drive(6, gpio::HIGH);
    watch.reset();  // pin 6's callback is not running: nothing to wait for
    // This has to come before wait_idle(), which would otherwise wait for a callback that never
    // returns.
    release = true;
    board.wait_idle();
    EXPECT_EQ(calls, 0);
}

// A handle of a board started afresh names a watch that is gone: the pin's new one stays.
TEST_F(GpioTest, AHandleOutlivingAFreshBoardLeavesThePinsNewWatchAlone) {
    gpio::setup_input(6, gpio::PULL_DOWN);
    std::atomic<int> calls{0};
    gpio::EdgeWatch old(6, gpio::BOTH, [](int) {}, 0);
    gpio::use_simulated_board();
    gpio::setup_input(6, gpio::PULL_DOWN);
    gpio::watch_edges(6, gpio::BOTH, [&](int) { ++calls; }, 0);
    // Resetting the old handle must match its own watch, not merely the pin number. If it went by
    // pin 6 alone, it would end the new watch: calls would stay 0 and the history would gain an
    // unwatch_edges.
    old.reset();
    board.drive(6, gpio::HIGH);
    board.wait_idle();
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(actions(6), ElementsAre("setup_input pull_down", "watch_edges both 0 ms"));
}

// The vector and the thread id are plain variables written on the event thread. The test reads
// them only after wait_idle(), when the callback is done.
TEST_F(GpioTest, CallbacksRunOnTheEventThreadWithTheChannel) {
    gpio::setup_input(6, gpio::PULL_DOWN);
    std::vector<int> channels;
    std::thread::id where;
    gpio::watch_edges(6, gpio::RISING, [&](int ch) {
        channels.push_back(ch);
        where = std::this_thread::get_id();
    }, 0);
    board.drive(6, gpio::HIGH);
    board.wait_idle();
    EXPECT_THAT(channels, ElementsAre(6));
    EXPECT_NE(where, std::this_thread::get_id());
}

TEST_F(GpioTest, ACallbackCanReadLevels) {
    gpio::setup_input(6, gpio::PULL_DOWN);
    std::vector<int> seen;
    gpio::watch_edges(6, gpio::BOTH, [&](int ch) { seen.push_back(gpio::read(ch)); }, 0);
    board.drive(6, gpio::HIGH);
    // Waiting between the two drives lets the first callback read high before the pin changes
    // again. With both edges queued, it could already read low.
    board.wait_idle();
    board.drive(6, gpio::LOW);
    board.wait_idle();
    EXPECT_THAT(seen, ElementsAre(gpio::HIGH, gpio::LOW));
}

// The pull-up already holds the pin high, so driving it high changes nothing, even though the
// source of the level is new.
TEST_F(GpioTest, DrivingTheSameLevelReportsNoEdge) {
    gpio::setup_input(6, gpio::PULL_UP);
    int calls = 0;
    gpio::watch_edges(6, gpio::BOTH, [&](int) { ++calls; }, 0);
    board.drive(6, gpio::HIGH);
    board.wait_idle();
    EXPECT_EQ(calls, 0);
}

struct EdgeKindCase {
    gpio::Edge edge;
    int calls;  // of the edges of high, low, high, low from a low start
};
void PrintTo(const EdgeKindCase& c, std::ostream* os) { *os << static_cast<int>(c.edge); }

class EdgeKindTest : public SimulatedBoardTest, public ::testing::WithParamInterface<EdgeKindCase> {};

// From a low start the levels 1, 0, 1, 0 give four edges: rising at the first and third, falling
// at the second and fourth. RISING and FALLING therefore count 2 each and BOTH counts 4. The
// drives need no pause between them, as queued edges are delivered one by one and not merged.
TEST_P(EdgeKindTest, OnlyTheChosenKindIsReported) {
    gpio::setup_input(6, gpio::PULL_DOWN);
    std::atomic<int> calls = 0;
    gpio::watch_edges(6, GetParam().edge, [&](int) { ++calls; }, 0);
    for (int level : {1, 0, 1, 0}) board.drive(6, level);
    board.wait_idle();
    EXPECT_EQ(calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeKindTest,
                         ::testing::Values(EdgeKindCase{gpio::RISING, 2}, EdgeKindCase{gpio::FALLING, 2},
                                           EdgeKindCase{gpio::BOTH, 4}));

// The times are milliseconds after a common start, and reported_ms is the part of at_ms that gets
// through the debounce.
struct DebounceCase {
    const char* name;
    int debounce_ms;
    std::vector<int> at_ms;        // times of alternating edges
    std::vector<int> reported_ms;  // the ones whose callback runs
};
void PrintTo(const DebounceCase& c, std::ostream* os) { *os << c.name; }

class DebounceTest : public SimulatedBoardTest, public ::testing::WithParamInterface<DebounceCase> {};

// Time is made up here: each edge carries its own time stamp, t0 plus its offset, so the result
// depends on the stamps and not on how fast the test runs.
TEST_P(DebounceTest, DropsEdgesWithinTheTimeOfTheLastReportedOne) {
    const DebounceCase& c = GetParam();
    gpio::setup_input(6, gpio::PULL_DOWN);
    std::atomic<int> calls = 0;
    gpio::watch_edges(6, gpio::BOTH, [&](int) { ++calls; }, c.debounce_ms);
    auto t0 = gpio::SimulatedBoard::Clock::now();
    std::vector<int> reported;
    int level = gpio::LOW;
    for (int ms : c.at_ms) {
        int before = calls;
        // Flips between 0 and 1, so each drive is a real edge and a missing call can only come
        // from the debounce.
        level = 1 - level;
        board.drive(6, level, t0 + std::chrono::milliseconds(ms));
        // Idling after each edge ties a change of the counter to that edge; driving them all first
        // would give a total but not which ones were reported.
        board.wait_idle();
        if (calls != before) reported.push_back(ms);
    }
    EXPECT_EQ(reported, c.reported_ms);
}

// With 10 ms and edges at 0, 5, 10, 12, 25: 5 is dropped, 10 is exactly the time after 0 and is
// reported, 12 is 2 ms after 10 and is dropped, 25 is 15 ms after and is reported. With 200 ms,
// 399 is 199 ms after the reported 200 and is dropped, while 401 is 201 ms after and gets through.
// A debounce of 0 passes even two edges with the same stamp.
INSTANTIATE_TEST_SUITE_P(
    Timestamps, DebounceTest,
    ::testing::Values(DebounceCase{"NoDebounce", 0, {0, 1, 1, 2}, {0, 1, 1, 2}},
                      DebounceCase{"ExactlyTheTimeLaterIsReported", 10, {0, 5, 10, 12, 25}, {0, 10, 25}},
                      // Measured from the last reported edge, not the last edge: a steady
                      // chatter still gets through every 12 ms.
                      DebounceCase{"ChatterCountsFromTheLastReported", 10, {0, 4, 8, 12, 16, 20, 24}, {0, 12, 24}},
                      DebounceCase{"LongDebounce", 200, {0, 150, 199, 200, 399, 401}, {0, 200, 401}}),
    [](const auto& info) { return std::string(info.param.name); });

// The exception must not leave the event thread, where it would end the whole program. It is
// printed with the pin and the message, and the falling edge afterwards still gets its call, which
// makes two.
TEST_F(GpioTest, AThrowingCallbackIsPrintedAndTheThreadGoesOn) {
    gpio::setup_input(6, gpio::PULL_DOWN);
    int calls = 0;
    gpio::watch_edges(6, gpio::BOTH, [&](int) {
        if (++calls == 1) throw std::runtime_error("sensor unplugged");
    }, 0);
    ::testing::internal::CaptureStderr();
    board.drive(6, gpio::HIGH);
    board.wait_idle();
    std::string err = ::testing::internal::GetCapturedStderr();
    board.drive(6, gpio::LOW);
    board.wait_idle();
    EXPECT_THAT(err, HasSubstr("pin 6"));
    EXPECT_THAT(err, HasSubstr("sensor unplugged"));
    EXPECT_EQ(calls, 2);
}

TEST_F(GpioTest, CallbacksOfDifferentPinsRunOneAtATime) {
    gpio::setup_input(6, gpio::PULL_DOWN);
    gpio::setup_input(7, gpio::PULL_DOWN);
    std::atomic<int> inside = 0, most = 0;
    // The counter inside is raised on entry and lowered on exit, so an overlap of two callbacks
    // would show as 2 in most. The sleep stretches each call to make an overlap likely if the
    // calls were not serialised.
    auto cb = [&](int) {
        int now = ++inside;
        most = std::max(most.load(), now);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        --inside;
    };
    gpio::watch_edges(6, gpio::BOTH, cb, 0);
    gpio::watch_edges(7, gpio::BOTH, cb, 0);
    std::thread other([&] {
        for (int level : {1, 0, 1}) board.drive(7, level);
    });
    for (int level : {1, 0, 1}) board.drive(6, level);
    // Both sources of edges must have finished before waiting for idle, or the other thread could
    // still queue edges after the wait.
    other.join();
    board.wait_idle();
    EXPECT_EQ(most, 1);
}

// The wait would be for the very callback that makes it and could never end, so it throws instead.
// The callback catches the error itself to keep its text, and the outer wait_idle() then returns
// normally.
TEST_F(GpioTest, WaitingForIdleFromACallbackIsRefused) {
    gpio::setup_input(6, gpio::PULL_DOWN);
    std::string refused;
    gpio::watch_edges(6, gpio::BOTH, [&](int) {
        try {
            board.wait_idle();
        } catch (const tavlo::GpioError& e) {
            refused = e.what();
        }
    }, 0);
    board.drive(6, gpio::HIGH);
    board.wait_idle();
    EXPECT_THAT(refused, HasSubstr("callbacks"));
}

// A callback carrying a call to the Tk thread waits for it: that thread waiting for the
// event thread in turn would hang both, so it is refused.
TEST_F(GpioTest, WaitingForIdleOnTheThreadACallbackWaitsForIsRefused) {
    auto session = tavlo::tk::Session::create();
    gpio::setup_input(6, gpio::PULL_DOWN);
    gpio::watch_edges(6, gpio::RISING, [&](int) { session->run_on_tk_thread([] {}); }, 0);
    std::string refused;
    // A timer of 0 ms runs its function from within mainloop(), so the code in it is on the Tk
    // thread while the event thread's callback tries to hand a call to that same thread.
    tavlo::tk::Timer start(session, 0, [&] {
        board.drive(6, gpio::HIGH);
        try {
            board.wait_idle();
        } catch (const tavlo::GpioError& e) {
            refused = e.what();
        }
        session->quit();
    });
    session->mainloop();
    EXPECT_THAT(refused, HasSubstr("waits for this thread"));
    board.wait_idle();  // the loop has ended: the callback's call was refused and the thread idles
}

// A page dropped on the Tk thread while its device's callback carries a call there: the
// drop would wait for the callback and the callback for the drop. The call not yet made is
// refused, so the callback ends and the drop returns; a drop made inside the carried call
// is the callback's own and does not wait.
TEST_F(GpioTest, AWatchDroppedOnTheTkThreadItsCallbackWaitsForEndsBoth) {
    auto session = tavlo::tk::Session::create();
    gpio::setup_input(6, gpio::PULL_DOWN);
    std::atomic<bool> entered{false};
    std::string refused;
    auto watch = std::make_unique<gpio::EdgeWatch>(6, gpio::RISING, [&](int) {
        entered = true;
        try {
            session->run_on_tk_thread([] {});
        } catch (const tavlo::ToolkitError& e) {
            refused = e.what();
        }
    }, 0);
    tavlo::tk::Timer start(session, 0, [&] {
        board.drive(6, gpio::HIGH);
        while (!entered) std::this_thread::yield();
        // The loop above makes sure that the callback has begun. Otherwise the drop could come
        // first, the edge would be discarded and there would be no refused call to check.
        watch.reset();
        session->quit();
    });
    session->mainloop();
    EXPECT_THAT(refused, HasSubstr("the call was not made"));

    // The pin is still high from the first half. It goes low while no watch exists, so the next
    // drive to high is a rising edge again.
    board.drive(6, gpio::LOW);
    bool dropped_inside = false;
    watch = std::make_unique<gpio::EdgeWatch>(6, gpio::RISING, [&](int) {
        session->run_on_tk_thread([&] {
            // Here the drop happens inside the call that the callback itself is waiting for.
            // Waiting for that callback to end would never finish, since it cannot end before this
            // function returns.
            watch.reset();
            dropped_inside = true;
            session->quit();
        });
    }, 0);
    tavlo::tk::Timer again(session, 0, [&] { board.drive(6, gpio::HIGH); });
    session->mainloop();
    EXPECT_TRUE(dropped_inside);
    // The callback may still be returning on the event thread when the loop ends; this waits for
    // it before the locals it refers to go away.
    board.wait_idle();
}

TEST_F(GpioTest, AFreshBoardForgetsPinsWatchesAndPwms) {
    gpio::setup_output(5);
    gpio::Pwm old = gpio::create_pwm(5, 500);
    gpio::setup_input(6, gpio::PULL_DOWN);
    int old_calls = 0;
    gpio::watch_edges(6, gpio::BOTH, [&](int) { ++old_calls; }, 0);

    gpio::SimulatedBoard& fresh = gpio::use_simulated_board();
    // Starting afresh resets the same board object in place, so the fixture's reference stays
    // valid and the checks below look at the new state.
    EXPECT_EQ(&fresh, &board);
    EXPECT_TRUE(board.history(5).empty());
    EXPECT_THROW(gpio::write(5, gpio::HIGH), tavlo::GpioError);
    // The old Pwm handle outlives its pin's registration: using it throws instead of acting on the
    // fresh board.
    EXPECT_THROW(old.start(50), tavlo::GpioError);

    gpio::setup_input(6, gpio::PULL_DOWN);
    int new_calls = 0;
    gpio::watch_edges(6, gpio::BOTH, [&](int) { ++new_calls; }, 0);
    board.drive(6, gpio::HIGH);
    board.wait_idle();
    EXPECT_EQ(old_calls, 0);
    EXPECT_EQ(new_calls, 1);
}

}  // namespace
