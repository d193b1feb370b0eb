// Edges on the simulated board reaching the input modules' callbacks on the GPIO event thread.
#include "devices/input/simulated_buses_fixture.h"
#include "support/eventually.h"

#include <tavlo/AppGasSensor.h>
#include <tavlo/AppKy002Sensor.h>
#include <tavlo/AppKy004Sensor.h>
#include <tavlo/AppKy010Sensor.h>
#include <tavlo/AppKy017Sensor.h>
#include <tavlo/AppKy021Sensor.h>
#include <tavlo/AppKy031Sensor.h>
#include <tavlo/AppKy032Sensor.h>
#include <tavlo/AppKy033Sensor.h>
#include <tavlo/AppKy040Sensor.h>
#include <tavlo/AppThermocoupleSensor.h>
#include <tavlo/errors.h>

#include <gmock/gmock.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace tavlo;
using ::testing::HasSubstr;

namespace {

constexpr int PIN = 17;

// One set of tests for eight modules that share the constructor and add_event_listener; TypeParam
// is the module under test. Members of the base need this-> because it depends on the template
// parameter.
template <class Sensor>
class DigitalEventsTest : public SimulatedBusesTest {};

using DigitalSensors = ::testing::Types<AppKy002Sensor, AppKy021Sensor, AppKy017Sensor, AppKy004Sensor,
                                        AppKy031Sensor, AppKy010Sensor, AppKy032Sensor, AppKy033Sensor>;
TYPED_TEST_SUITE(DigitalEventsTest, DigitalSensors);

TYPED_TEST(DigitalEventsTest, PullEdgeDebounceAndCallbackReachTheGpioLayerUnchanged) {
    TypeParam sensor(PIN, gpio::PULL_DOWN);
    std::vector<int> channels;
    std::mutex m;
    // Runs on the GPIO event thread, hence the mutex around the vector.
    sensor.add_event_listener(gpio::RISING, 0, [&](int channel) {
        std::lock_guard lock(m);
        channels.push_back(channel);
    });
    const auto h = this->pins.history(PIN);
    // Exactly two actions: the constructor sets up the pull, the listener adds the watch. Anything
    // more would mean the module touches the pin on its own.
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(gpio::to_string(h[0]), "setup_input pull_down");
    EXPECT_EQ(gpio::to_string(h[1]), "watch_edges rising 0 ms");
    this->pins.drive(PIN, gpio::HIGH);
    this->pins.drive(PIN, gpio::LOW);  // falling: not asked for
    this->pins.drive(PIN, gpio::HIGH);
    // Events are delivered asynchronously; without this wait the vector could be compared before
    // the last callback ran.
    this->pins.wait_idle();
    std::lock_guard lock(m);
    EXPECT_EQ(channels, (std::vector<int>{PIN, PIN}));
}

TYPED_TEST(DigitalEventsTest, DebounceTimeIsTheGpioLayersAndASecondWatchIsItsError) {
    TypeParam sensor(PIN, gpio::PULL_UP);
    std::atomic<int> calls{0};
    sensor.add_event_listener(gpio::BOTH, 200, [&](int) { ++calls; });
    EXPECT_EQ(gpio::to_string(this->pins.history(PIN).back()), "watch_edges both 200 ms");
    const auto t0 = std::chrono::steady_clock::now();
    // The edges carry their own timestamps, so the debounce window is tested to the millisecond
    // without sleeping.
    this->pins.drive(PIN, gpio::LOW, t0);
    this->pins.drive(PIN, gpio::HIGH, t0 + std::chrono::milliseconds(199));  // bounce
    // 200 ms after the accepted edge at t0, so it counts. Had the bounce at 199 ms restarted the
    // window, this edge would be just 1 ms into it and the total would be 1, not 2.
    this->pins.drive(PIN, gpio::LOW, t0 + std::chrono::milliseconds(200));
    this->pins.wait_idle();
    EXPECT_EQ(calls, 2);
    EXPECT_THROW(sensor.add_event_listener(gpio::BOTH, 200, [](int) {}), GpioError);
}

TEST_F(SimulatedBusesTest, GasSensorLimitEdgesCallTheCallbackWithItsPin) {
    sim.ads1115(0x48);
    AppGasSensor gas(22, gpio::PULL_NONE, ads1115::P0);
    // -1 is no pin, so a callback that never ran cannot pass for one that did.
    std::atomic<int> channel{-1};
    gas.add_event_listener(gpio::FALLING, 5, [&](int c) { channel = c; });
    EXPECT_EQ(gpio::to_string(pins.history(22).back()), "watch_edges falling 5 ms");
    // Raises the line first, so that the next drive is a real falling edge.
    pins.drive(22, gpio::HIGH);
    pins.drive(22, gpio::LOW);
    pins.wait_idle();
    EXPECT_EQ(channel, 22);
}

// The encoder through real edges on CLK and the button.
class EncoderEventsTest : public SimulatedBusesTest {
protected:
    static constexpr int CLK = 5, DT = 6, SW = 13;
    void TearDown() override { pins.wait_idle(); }
};

TEST_F(EncoderEventsTest, ThreeRisingEdgesWithDtLowCountThreeSinceTheLastLevelStaysZero) {
    AppKy040Sensor knob(CLK, DT, SW, gpio::PULL_UP);
    std::atomic<int> calls{0};
    knob.add_event_listener_direction(gpio::RISING, 0, [&](int channel) {
        EXPECT_EQ(channel, CLK);
        ++calls;
    });
    // Set before CLK moves: a step's direction comes from DT's level against CLK's, and LOW
    // against a risen CLK is clockwise.
    pins.drive(DT, gpio::LOW);
    ::testing::internal::CaptureStdout();
    // Each event reads CLK when it runs: let it run before CLK drops again.
    for (int i = 0; i < 3; ++i) {
        pins.drive(CLK, gpio::LOW);
        pins.drive(CLK, gpio::HIGH);
        pins.wait_idle();
    }
    pins.wait_idle();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(knob.read_counter(), 3);
    EXPECT_EQ(calls, 3);
    // Only rises are watched, so CLK reads HIGH at each event. A stored level of 1 would make the
    // second event look like no change; it has to stay 0 for all three to count.
    EXPECT_EQ(knob.PIN_CLK_LAST, 0);
    std::string line = "Rotation detected: \ndirection of rotation: Clockwise\n";
    EXPECT_EQ(out, line + line + line);
}

TEST_F(EncoderEventsTest, ButtonEdgeResetsTheCounterBeforeItsCallback) {
    AppKy040Sensor knob(CLK, DT, SW, gpio::PULL_DOWN);
    EXPECT_EQ(gpio::to_string(pins.history(SW).front()), "setup_input pull_down");
    ::testing::internal::CaptureStdout();
    // CLK and DT at the same level make a counter-clockwise step, which takes the counter to -1.
    // No watch is set yet, so the handler is called directly.
    pins.drive(CLK, gpio::HIGH);
    pins.drive(DT, gpio::HIGH);
    EXPECT_THROW(knob.event_direction(CLK), TypeError);  // no callback yet: counts, prints, then fails
    ::testing::internal::GetCapturedStdout();
    // The counter must be off zero here, or the reset below would prove nothing.
    ASSERT_EQ(knob.read_counter(), -1);
    // Starts at a value the counter cannot have here, so 0 means that the callback ran and saw a
    // counter already reset.
    std::atomic<long long> seen{99};
    knob.add_event_listener_button(gpio::FALLING, 0, [&](int) { seen = knob.read_counter(); });
    pins.drive(SW, gpio::HIGH);
    pins.drive(SW, gpio::LOW);
    pins.wait_idle();
    EXPECT_EQ(seen, 0);
    EXPECT_FALSE(knob.read_direction()) << "the button leaves the direction";
}

TEST_F(EncoderEventsTest, MissingCallbackFailsOnTheEventThreadAfterTheStepWhichGoesOn) {
    AppKy040Sensor knob(CLK, DT, SW, gpio::PULL_UP);
    std::atomic<int> calls{0};
    knob.add_event_listener_direction(gpio::RISING, 0, [&](int) { ++calls; });
    // Removed behind the watch, which stays in place: the next edge still reaches the handler,
    // which then finds nothing to call.
    knob.direction_callback = nullptr;
    pins.drive(DT, gpio::LOW);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    pins.drive(CLK, gpio::LOW);
    pins.drive(CLK, gpio::HIGH);
    pins.wait_idle();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "Rotation detected: \ndirection of rotation: Clockwise\n");
    EXPECT_THAT(err, HasSubstr("no direction callback"));
    // The step is counted and printed before the missing callback is noticed, so the failure does
    // not lose it.
    EXPECT_EQ(knob.read_counter(), 1);
    // Replaced after wait_idle, when no event is being handled that could read it at the same
    // time.
    knob.direction_callback = [&](int) { ++calls; };
    ::testing::internal::CaptureStdout();
    pins.drive(CLK, gpio::LOW);
    pins.drive(CLK, gpio::HIGH);
    pins.wait_idle();
    ::testing::internal::GetCapturedStdout();
    // One call but two steps: the step that failed is not delivered later.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(knob.read_counter(), 2);
}

TEST_F(EncoderEventsTest, ADroppedEncoderTakesItsWatchesOutAndItsPinsServeTheNextOne) {
    std::atomic<int> old_calls{0}, new_calls{0};
    auto knob = std::make_unique<AppKy040Sensor>(CLK, DT, SW, gpio::PULL_UP);
    knob->add_event_listener_direction(gpio::BOTH, 0, [&](int) { ++old_calls; });
    knob->add_event_listener_button(gpio::BOTH, 0, [&](int) { ++old_calls; });
    // Destroying the encoder has to remove both watches, as their callbacks would otherwise run on
    // a dead object.
    knob.reset();
    EXPECT_EQ(gpio::to_string(pins.history(CLK).back()), "unwatch_edges");
    EXPECT_EQ(gpio::to_string(pins.history(SW).back()), "unwatch_edges");
    ::testing::internal::CaptureStdout();
    pins.drive(CLK, gpio::LOW);
    pins.drive(SW, gpio::LOW);
    pins.wait_idle();
    EXPECT_EQ(old_calls, 0);

    // A second watch on a watched pin throws GpioError, so this setup also shows that the old
    // watches are gone.
    AppKy040Sensor again(CLK, DT, SW, gpio::PULL_UP);
    again.add_event_listener_direction(gpio::BOTH, 0, [&](int) { ++new_calls; });
    again.add_event_listener_button(gpio::BOTH, 0, [&](int) { ++new_calls; });
    // Both lines were left LOW above, so each drive makes one edge: one call for CLK and one for
    // SW.
    pins.drive(CLK, gpio::HIGH);
    pins.drive(SW, gpio::HIGH);
    pins.wait_idle();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(old_calls, 0);
    EXPECT_EQ(new_calls, 2);
}

TEST_F(EncoderEventsTest, CounterIsReadWhileTheEventThreadCounts) {
    AppKy040Sensor knob(CLK, DT, SW, gpio::PULL_UP);
    knob.add_event_listener_direction(gpio::RISING, 0, [](int) {});
    pins.drive(DT, gpio::LOW);
    ::testing::internal::CaptureStdout();
    std::atomic<bool> done{false};
    std::thread reader([&] {
        long long last = 0;
        while (!done) {
            long long now = knob.read_counter();
            // DT stays LOW, so every step counts up; a value below the previous one would mean a
            // broken read.
            EXPECT_GE(now, last);
            last = now;
        }
    });
    for (int i = 0; i < 200; ++i) {
        pins.drive(CLK, gpio::LOW);
        pins.drive(CLK, gpio::HIGH);
        pins.wait_idle();
    }
    pins.wait_idle();
    // Set once the last event is handled; the reader is then joined before the encoder goes out of
    // scope.
    done = true;
    reader.join();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(knob.read_counter(), 200);
}

// Two threads read different chips over the shared bus. Each probe has its own select pin, so an
// overlap of transfers would show up as a wrong value, an exception or a wrong selection count.
TEST_F(SimulatedBusesTest, TwoThermocouplesReadingAtOnceNeverCorruptEachOther) {
    const board::Pin cs[2] = {board::D5, board::D6};
    // Both are whole quarters of a degree, the chip's step, so they can be compared exactly; one
    // is negative to cover the sign.
    const double expected[2] = {250.75, -12.5};
    std::vector<std::unique_ptr<AppThermocoupleSensor>> probes;
    for (int t = 0; t < 2; ++t) {
        sim.max31855(cs[t]).set_temperature(expected[t]);
        probes.push_back(std::make_unique<AppThermocoupleSensor>(cs[t]));
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            try {
                // A failed ASSERT returns from this lambda alone: it ends one probe's loop and not
                // the other's.
                for (int i = 0; i < 300; ++i) ASSERT_EQ(probes[t]->read_temp_c(), expected[t]) << "probe " << t;
            } catch (const std::exception& e) {
                // An exception leaving a thread's function would terminate the program, so it is
                // turned into a test failure here.
                ADD_FAILURE() << "probe " << t << ": " << e.what();
            }
        });
    for (auto& thread : threads) thread.join();
    // One selection for each reading: 300 loops, 300 selections, none repeated or shared.
    EXPECT_EQ(sim.max31855(board::D5).selections(), 300);
    EXPECT_EQ(sim.max31855(board::D6).selections(), 300);
    EXPECT_EQ(pins.level(5), gpio::HIGH);
    EXPECT_EQ(pins.level(6), gpio::HIGH);
}

}  // namespace
