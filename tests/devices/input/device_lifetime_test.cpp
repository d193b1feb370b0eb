// Every kind of device with a callback, and the timer, dropped while its callbacks fire at
// random moments: on the main thread, on a worker and inside its own callback. Once the
// drop returns no callback of it runs or comes: the application's object the callbacks
// reach is freed at once (a late call is a use after free), and the next round makes the
// device again on the same pins and gets their edges.
#include "devices/input/simulated_buses_fixture.h"
#include "support/eventually.h"

#include <tavlo/AppGasSensor.h>
#include <tavlo/AppKy002Sensor.h>
#include <tavlo/AppKy004Sensor.h>
#include <tavlo/AppKy010Sensor.h>
#include <tavlo/AppKy017Sensor.h>
#include <tavlo/AppKy021Sensor.h>
#include <tavlo/AppKy024Sensor.h>
#include <tavlo/AppKy031Sensor.h>
#include <tavlo/AppKy032Sensor.h>
#include <tavlo/AppKy033Sensor.h>
#include <tavlo/AppKy040Sensor.h>
#include <tavlo/AppSoilMoistureSensor.h>
#include <tavlo/AppTimer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace tavlo;
using tavlo::testing::eventually;

namespace {

// Each round takes milliseconds natively; the thread sanitizer and the emulated armhf run
// take ten times as long and more.
#if defined(__SANITIZE_THREAD__) || defined(__arm__)
constexpr int ROUNDS = 12;
#else
constexpr int ROUNDS = 80;
#endif

constexpr int PIN = 17, CLK = 5, DT = 6, SW = 13;

// What the application's callbacks reach: freed as soon as the drop returns.
struct Probe {
    std::atomic<int> calls{0};
};

using Hit = std::function<void()>;

struct Kind {
    const char* name;
    std::vector<int> pins;  // driven at random while the device lives and after it has gone
    // The device, its callbacks calling `hit` for every call.
    std::function<std::shared_ptr<void>(const Hit& hit)> make;
    // Whether a round waits for a first call before the drop (not for a one-shot timer,
    // whose only call may come before or never).
    bool waits_for_a_call = true;
};
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

template <class Sensor>
Kind digital(const char* name) {
    return {name, {PIN}, [](const Hit& hit) {
                auto s = std::make_shared<Sensor>(PIN, gpio::PULL_UP);
                s->add_event_listener(gpio::BOTH, 0, [hit](int) { hit(); });
                return std::shared_ptr<void>(s);
            }};
}

template <class Sensor>
Kind analog(const char* name) {
    return {name, {PIN}, [](const Hit& hit) {
                auto s = std::make_shared<Sensor>(PIN, gpio::PULL_UP, ads1115::P0);
                s->add_event_listener(gpio::BOTH, 0, [hit](int) { hit(); });
                return std::shared_ptr<void>(s);
            }};
}

Kind encoder() {
    return {"AppKy040Sensor", {CLK, DT, SW}, [](const Hit& hit) {
                auto knob = std::make_shared<AppKy040Sensor>(CLK, DT, SW, gpio::PULL_UP);
                knob->add_event_listener_direction(gpio::BOTH, 0, [hit](int) { hit(); });
                knob->add_event_listener_button(gpio::BOTH, 0, [hit](int) { hit(); });
                return std::shared_ptr<void>(knob);
            }};
}

Kind timer(const char* name, bool loop, double interval_ms) {
    return {name, {}, [loop, interval_ms](const Hit& hit) {
                auto t = std::make_shared<AppTimer>(interval_ms, loop, hit);
                t->set_is_enabled(true);
                t->start();
                return std::shared_ptr<void>(t);
            },
            loop};
}

enum class DropOn { Main, Worker, OwnCallback };
const char* name_of(DropOn d) {
    return d == DropOn::Main ? "Main" : d == DropOn::Worker ? "Worker" : "OwnCallback";
}

// One device's life. Kept until the test ends, so that a late call finds it.
struct Round {
    Probe* probe = new Probe;
    std::shared_ptr<void> device;
    std::atomic<int> calls{0};        // as the probe counts them, for the test to read
    std::atomic<bool> ready{false};   // the device is stored: a callback may drop it
    std::atomic<bool> dropping{false};
    std::atomic<bool> gone{false};
};

class DeviceLifetime : public SimulatedBusesTest, public ::testing::WithParamInterface<std::tuple<Kind, DropOn>> {
protected:
    void SetUp() override {
        SimulatedBusesTest::SetUp();
        sim.ads1115(0x48);
        ::testing::internal::CaptureStdout();  // the encoder prints its steps
    }
    void TearDown() override {
        stop_driving();
        pins.wait_idle();
        // What a failure printed went to the capture too: shown, without the encoder's steps.
        std::istringstream out(::testing::internal::GetCapturedStdout());
        for (std::string line; std::getline(out, line);)
            if (HasFailure() && line.rfind("Rotation detected", 0) != 0 && line.rfind("direction of rotation", 0) != 0)
                std::cerr << line << '\n';
    }

    // Flips the kind's pins at random moments until stopped.
    void start_driving(const std::vector<int>& which) {
        if (which.empty()) return;
        driver = std::thread([this, which] {
            std::mt19937 random(20270104);
            std::vector<int> level(28, gpio::HIGH);
            while (!stop) {
                const int pin = which[std::uniform_int_distribution<std::size_t>(0, which.size() - 1)(random)];
                level[pin] = 1 - level[pin];
                pins.drive(pin, level[pin]);
                ++driven;
                std::this_thread::sleep_for(std::chrono::microseconds(
                    std::uniform_int_distribution<int>(0, 200)(random)));
            }
        });
    }
    void stop_driving() {
        stop = true;
        if (driver.joinable()) driver.join();
    }

    // The drop, then the application frees what its callbacks reach.
    static void drop(Round& r) {
        r.device.reset();
        delete r.probe;
        r.gone = true;  // last: a test that sees it may let the round go
    }

    std::thread driver;
    std::atomic<bool> stop{false};
    std::atomic<long> driven{0};
    std::atomic<int> late{0};
};

TEST_P(DeviceLifetime, NoCallbackRunsOrComesOnceTheDropReturnsAndTheDeviceMadeAgainWorks) {
    const auto& [kind, drop_on] = GetParam();
    std::mt19937 random(20270103);
    std::deque<Round> rounds;
    start_driving(kind.pins);
    for (int n = 0; n < ROUNDS; ++n) {
        Round& r = rounds.emplace_back();
        // A drop inside a callback comes at one of the first calls (the one-shot timer has one).
        const int drop_at = 1 + (kind.waits_for_a_call ? std::uniform_int_distribution<int>(0, 3)(random) : 0);
        Hit hit = [this, &r, probe = r.probe, drop_at, own = drop_on == DropOn::OwnCallback] {
            ++probe->calls;  // freed memory if the device is gone
            // A callback that takes a while: the drop has to wait for it.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            ++probe->calls;
            if (r.gone) ++late;  // running, or called, after the drop returned
            const int calls = ++r.calls;
            if (own && r.ready && calls >= drop_at && !r.dropping.exchange(true)) drop(r);
        };
        r.device = kind.make(hit);
        r.ready = true;
        if (kind.waits_for_a_call) {
            ASSERT_TRUE(eventually([&] { return r.calls > 0; })) << "round " << n << ": the device made again gets no call";
        }
        const auto wait = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2000)(random));
        switch (drop_on) {
        case DropOn::Main:
            std::this_thread::sleep_for(wait);
            r.dropping = true;
            drop(r);
            break;
        case DropOn::Worker: {
            std::thread worker([&] {
                std::this_thread::sleep_for(wait);
                r.dropping = true;
                drop(r);
            });
            worker.join();
            break;
        }
        case DropOn::OwnCallback:
            if (!kind.waits_for_a_call) {  // its one call may have come and gone already
                std::this_thread::sleep_for(wait);
                if (!r.dropping.exchange(true)) drop(r);
            }
            ASSERT_TRUE(eventually([&] { return r.gone.load(); })) << "round " << n << ": never dropped";
            break;
        }
        // Edges keep coming for a while after the drop.
        const long until = driven + 20;
        if (!kind.pins.empty()) {
            ASSERT_TRUE(eventually([&] { return driven >= until; }));
        }
    }
    stop_driving();
    pins.wait_idle();
    EXPECT_EQ(late, 0) << "callbacks ran after their device was dropped";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DeviceLifetime,
    ::testing::Combine(::testing::Values(digital<AppKy002Sensor>("AppKy002Sensor"),
                                         digital<AppKy021Sensor>("AppKy021Sensor"),
                                         digital<AppKy017Sensor>("AppKy017Sensor"),
                                         digital<AppKy004Sensor>("AppKy004Sensor"),
                                         digital<AppKy031Sensor>("AppKy031Sensor"),
                                         digital<AppKy010Sensor>("AppKy010Sensor"),
                                         digital<AppKy032Sensor>("AppKy032Sensor"),
                                         digital<AppKy033Sensor>("AppKy033Sensor"), encoder(),
                                         analog<AppSoilMoistureSensor>("AppSoilMoistureSensor"),
                                         analog<AppKy024Sensor>("AppKy024Sensor"),
                                         analog<AppGasSensor>("AppGasSensor"), timer("AppTimerLoop", true, 1),
                                         timer("AppTimerOneShot", false, 1)),
                       ::testing::Values(DropOn::Main, DropOn::Worker, DropOn::OwnCallback)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "On" + name_of(std::get<1>(info.param));
    });

}  // namespace
