// The DHT11 driver: its own decoding of the simulated sensor's pulse train, and the kernel's
// IIO files in a fake directory.
#include "devices/input/simulated_buses_fixture.h"

#include <tavlo/dht11.h>
#include <tavlo/errors.h>

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace tavlo;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using dht11::DHT11;
using Fault = board::SimulatedDht11::Fault;

namespace {

// Gives a test an empty directory of its own to stand in for the kernel's IIO tree, passed to the
// driver as its second argument. Left empty, it makes the driver decode the pulse train; filled,
// it decides which device file is read.
class Dht11Test : public SimulatedBusesTest {
protected:
    void SetUp() override {
        SimulatedBusesTest::SetUp();
        // Process id and test name together keep tests that run side by side out of each other's
        // files; the removal below clears what an earlier process with the same id left.
        root = std::filesystem::temp_directory_path() /
               ("tavlo-iio-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Works for a driver on D4, since the message must name that pin besides the given text. An
    // exception of another type passes through and fails the test by itself.
    void expect_failure(DHT11& dht, const std::string& says) {
        try {
            dht.temperature();
            FAIL() << "no DeviceError";
        } catch (const DeviceError& e) {
            EXPECT_THAT(e.what(), HasSubstr(says));
            EXPECT_THAT(e.what(), HasSubstr("D4"));
        }
    }

    std::filesystem::path root;  // empty unless a test serves a device in it
    // Found anew: SetUp starts the world afresh.
    board::SimulatedDht11& sensor() { return sim.dht11(board::D4); }
};

TEST_F(Dht11Test, AFrameDecodesAfterAStartPulseOfAtLeast18Ms) {
    sensor().set_reading(23.4, 56);
    DHT11 dht(board::D4, root);
    EXPECT_FALSE(dht.iio_device());
    EXPECT_DOUBLE_EQ(dht.temperature(), 23.4);
    EXPECT_EQ(dht.humidity(), 56.0);
    const auto h = pins.history(4);
    // Two readings but one action on the pin: temperature and humidity come out of the same frame.
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].kind, gpio::PinAction::Kind::StartPulse);
    EXPECT_EQ(h[0].value, 20.0);
}

TEST_F(Dht11Test, JitteredPulsesAndTemperaturesBelowZeroDecode) {
    sensor().set_jitter(10us);  // each pulse, so up to 20 us on a fall-to-fall interval
    // A new driver for each value, because one that had just measured would answer the next
    // request with the previous temperature.
    for (double celsius : {-7.5, 0.1, 49.9}) {
        sensor().set_reading(celsius, 20.5);
        DHT11 dht(board::D4, root);
        EXPECT_DOUBLE_EQ(dht.temperature(), celsius);
        EXPECT_DOUBLE_EQ(dht.humidity(), 20.5);
    }
}

TEST_F(Dht11Test, BadChecksumMissingEdgeAndSilenceAreDeviceErrors) {
    // A lost edge is expected to surface as a checksum mismatch; silence has a message of its own.
    const std::pair<Fault, const char*> faults[] = {
        {Fault::BadChecksum, "checksum"}, {Fault::MissingEdge, "checksum"}, {Fault::Silent, "no answer"}};
    for (const auto& [fault, says] : faults) {
        SCOPED_TRACE(says);
        sensor().set_fault(fault);
        DHT11 dht(board::D4, root);
        expect_failure(dht, says);
    }
}

// What a wired device is told of the start pulse: the time asked for, not the time a busy
// machine took, so a pulse meant to be short is short.
TEST_F(Dht11Test, AWiredDeviceHearsTheStartPulseTheDriverAskedFor) {
    struct Listener final : gpio::WiredDevice {
        std::vector<std::int64_t> lows;
        std::vector<gpio::TimedEdge> answer(std::int64_t, std::int64_t low_ns) override {
            lows.push_back(low_ns);
            return {};
        }
    };
    auto listener = std::make_shared<Listener>();
    pins.wire(9, listener);
    gpio::pulse_and_capture(9, 10ms, 1, 1ms);
    gpio::pulse_and_capture(9, 18ms, 1, 1ms);
    EXPECT_EQ(listener->lows, (std::vector<std::int64_t>{10'000'000, 18'000'000}));
}

TEST_F(Dht11Test, TheKernelsDeviceIsFoundUnderEitherName) {
    // The sensor sits on D4, yet "dht11@0" is accepted too: the number after the @ need not be the
    // pin's.
    for (const char* name : {"dht11", "dht11@0", "dht11@4"}) {
        SCOPED_TRACE(name);
        // The same index is served on each pass, so the previous name's files have to go first.
        std::filesystem::remove_all(root);
        sensor().serve_iio(root, 2, name);
        sensor().set_reading(24.5, 47);
        DHT11 dht(board::D4, root);
        ASSERT_TRUE(dht.iio_device());
        EXPECT_EQ(dht.temperature(), 24.5);
    }
    // Another chip's driver, or a name that only starts alike, is not the sensor's.
    for (const char* name : {"dht22", "dht11@", "dht11x", "bme280@0"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(root);
        sensor().serve_iio(root, 2, name);
        DHT11 dht(board::D4, root);
        EXPECT_FALSE(dht.iio_device());
    }
}

TEST_F(Dht11Test, AShortStartPulseGoesUnanswered) {
    DHT11 dht(board::D4, root);  // wires the sensor to its line
    // 10 ms is below the 18 ms the sensor wants: it counts the pulse but does not answer.
    auto edges = gpio::pulse_and_capture(4, 10ms, 85, 10ms);
    EXPECT_TRUE(edges.empty());
    EXPECT_EQ(sensor().start_pulses(), 1);
    EXPECT_EQ(sensor().answers(), 0);
    edges = gpio::pulse_and_capture(4, 18ms, 85, 200ms);
    // Two edges for the sensor's response, two for each of 40 bits and two to end the frame: 2 +
    // 80 + 2 = 84. One more was asked for, so a surplus edge would show.
    EXPECT_EQ(edges.size(), 84u);
}

TEST_F(Dht11Test, ARequestWithinASecondOfTheLastGoodOneIsAnsweredFromIt) {
    sensor().set_reading(20, 30);
    DHT11 dht(board::D4, root);
    EXPECT_EQ(dht.temperature(), 20.0);
    const auto measured = std::chrono::steady_clock::now();
    sensor().set_reading(21, 31);
    // Humidity was not requested before, yet must be the old 30: the whole frame is kept, not just
    // the value asked for.
    const double humidity = dht.humidity(), temperature = dht.temperature();
    // A machine that stalled for a second between the calls rightly measured anew.
    if (std::chrono::steady_clock::now() - measured >= 1s) GTEST_SKIP() << "the machine took over a second";
    EXPECT_EQ(humidity, 30.0);
    EXPECT_EQ(temperature, 20.0);
    EXPECT_EQ(sensor().start_pulses(), 1);
    // Counted from after the last reading, so the kept frame is at least a second old and a second
    // pulse must follow.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(dht.humidity(), 31.0);
    EXPECT_EQ(sensor().start_pulses(), 2);
}

TEST_F(Dht11Test, AFailedRequestIsNotKeptAndTheNextOneMeasuresAnew) {
    sensor().set_fault(Fault::BadChecksum);
    DHT11 dht(board::D4, root);
    expect_failure(dht, "checksum");
    sensor().set_fault(Fault::None);
    sensor().set_reading(18, 60);
    // Asked well within the second that a good frame would be kept for, so this passes only if the
    // failure left nothing behind.
    EXPECT_EQ(dht.temperature(), 18.0);
    EXPECT_EQ(sensor().start_pulses(), 2);
}

TEST_F(Dht11Test, ReadsTheKernelsIioDeviceForItsPin) {
    // Takes the lower index, so a driver that settled for the first dht11 would read the wrong
    // sensor.
    sim.dht11(board::D17).serve_iio(root, 0);  // another sensor's
    sensor().serve_iio(root, 1);
    sensor().set_reading(24.5, 47);
    DHT11 dht(board::D4, root);
    ASSERT_TRUE(dht.iio_device());
    EXPECT_EQ(dht.iio_device()->filename(), "iio:device1");
    EXPECT_EQ(dht.temperature(), 24.5);
    EXPECT_EQ(dht.humidity(), 47.0);
    // With the kernel's device in use the driver leaves the line alone: no pulse, and not even a
    // pin setup.
    EXPECT_EQ(sensor().start_pulses(), 0);
    EXPECT_TRUE(pins.history(4).empty());
}

TEST_F(Dht11Test, WhenNoDeviceTellsItsLineTheFirstDht11IsRead) {
    // Device 0 is another chip and device 1 is created last, so the right choice follows the
    // number, not the order of creation.
    for (const char* dir : {"iio:device0", "iio:device2", "iio:device1"}) {
        std::filesystem::create_directories(root / dir);
        std::ofstream(root / dir / "name") << (std::string(dir) == "iio:device0" ? "mcp3008\n" : "dht11\n");
        // The files hold thousandths: 19000 reads as 19.0, while a wrong pick would give 0.001.
        std::ofstream(root / dir / "in_temp_input") << (std::string(dir) == "iio:device1" ? "19000\n" : "1\n");
        std::ofstream(root / dir / "in_humidityrelative_input") << "50500\n";
    }
    DHT11 dht(board::D4, root);
    ASSERT_TRUE(dht.iio_device());
    EXPECT_EQ(dht.iio_device()->filename(), "iio:device1");
    EXPECT_EQ(dht.temperature(), 19.0);
    EXPECT_EQ(dht.humidity(), 50.5);
}

TEST_F(Dht11Test, AnIioReadingThatFailsIsADeviceError) {
    sensor().serve_iio(root, 0);
    // The name file stays, so the device is still chosen and the failure comes at the reading,
    // with the missing file named in the error.
    std::filesystem::remove(root / "iio:device0" / "in_temp_input");
    DHT11 dht(board::D4, root);
    expect_failure(dht, "in_temp_input");
}

TEST_F(Dht11Test, ADht11OnlyOnAnotherLineLeavesThePulseTrain) {
    sim.dht11(board::D17).serve_iio(root, 0);
    sensor().set_reading(22, 33);
    DHT11 dht(board::D4, root);
    EXPECT_FALSE(dht.iio_device());
    EXPECT_EQ(dht.temperature(), 22.0);
}

}  // namespace
