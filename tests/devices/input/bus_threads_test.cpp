// Components on one bus, each with bus objects of its own, read at once from two threads.
#include "devices/input/simulated_buses_fixture.h"

#include <tavlo/ads1115.h>
#include <tavlo/board/chip_select.h>
#include <tavlo/max31855.h>

#include <thread>
#include <vector>

using namespace tavlo;

namespace {

using BusThreadsTest = SimulatedBusesTest;

// Runs read(t) `count` times on each of two threads t; returns what each thread read.
// A reading that throws fails the test and ends that thread's loop.
template <class Read>
std::vector<std::vector<double>> read_at_once(int count, Read read) {
    std::vector<std::vector<double>> seen(2);
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            try {
                for (int i = 0; i < count; ++i) seen[t].push_back(read(t));
            } catch (const std::exception& e) {
                ADD_FAILURE() << "thread " << t << ": " << e.what();
            }
        });
    for (auto& thread : threads) thread.join();
    return seen;
}

}  // namespace

TEST_F(BusThreadsTest, TwoChannelsOfOneConverterNeverMix) {
    auto& chip = sim.ads1115(0x48);
    chip.set_input(ads1115::P0, 1.0);
    chip.set_input(ads1115::P1, 3.0);
    // As two analog sensors build them: each its own bus, converter and channel.
    std::vector<ads1115::AnalogIn> channels;
    for (auto channel : {ads1115::P0, ads1115::P1}) {
        auto i2c = std::make_shared<board::I2C>(board::SCL, board::SDA);
        channels.emplace_back(std::make_shared<ads1115::ADS1115>(i2c), channel);
    }
    const double expected[2] = {1.0, 3.0};
    auto seen = read_at_once(30, [&](int t) { return channels[t].voltage(); });
    for (int t = 0; t < 2; ++t)
        for (double v : seen[t]) EXPECT_NEAR(v, expected[t], 4.096 / 32768) << "thread " << t;
    EXPECT_EQ(chip.conversions(), 60);
}

TEST_F(BusThreadsTest, TwoThermocouplesOnOneBusNeverCorruptEachOther) {
    const board::Pin pins[2] = {board::D5, board::D6};
    const double expected[2] = {100.25, -40.5};
    std::vector<max31855::MAX31855> sensors;
    for (int t = 0; t < 2; ++t) {
        sim.max31855(pins[t]).set_temperature(expected[t]);
        sensors.emplace_back(std::make_shared<board::SPI>(), board::chip_select(pins[t]));
    }
    auto seen = read_at_once(500, [&](int t) { return sensors[t].temperature(); });
    for (int t = 0; t < 2; ++t)
        for (double v : seen[t]) EXPECT_EQ(v, expected[t]) << "thread " << t;
    EXPECT_TRUE(sim.chip_select_high(board::D5));
    EXPECT_TRUE(sim.chip_select_high(board::D6));
}
