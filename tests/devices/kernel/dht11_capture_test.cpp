// The DHT11 driver's own decoding, through the GPIO layer and the character-device backend,
// of what a real kernel delivers: edges lost before it listens or while it is busy, edges
// labelled the wrong way, latency in the timestamps.
#include "devices/kernel/board_kernel.h"

#include <tavlo/dht11.h>
#include <tavlo/errors.h>

#include <gmock/gmock.h>

#include <array>
#include <filesystem>
#include <ostream>
#include <random>

using namespace tavlo;
using tavlo::testing::board_kernel;
using tavlo::testing::FakeKernel;
using tavlo::testing::header_chip;
using ::testing::HasSubstr;
using Fate = FakeKernel::Fate;
using Frame = std::array<std::uint8_t, 5>;

namespace {

constexpr std::int64_t US = 1000;

Frame frame(std::uint8_t h, std::uint8_t h_dec, std::uint8_t t, std::uint8_t t_dec) {
    return {h, h_dec, t, t_dec, static_cast<std::uint8_t>(h + h_dec + t + t_dec)};
}

// The sensor's answer on the line, timed as the datasheet gives it, from the release on:
// index 0 is its first fall, 1 and 2 the response's rise and fall, then each bit's rise and
// fall, then the end of the frame's rise.
std::vector<FakeKernel::Change> answer(const Frame& bytes, std::int64_t jitter_ns = 0) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> jitter(-jitter_ns, jitter_ns);
    std::vector<FakeKernel::Change> changes;
    std::int64_t t = 0;
    auto after = [&](bool rising, std::int64_t us) {
        t += us * US;
        changes.push_back({rising, t + (jitter_ns ? jitter(random) : 0)});
    };
    after(false, 30);
    after(true, 80);
    after(false, 80);
    for (int bit = 0; bit < 40; ++bit) {
        after(true, 50);
        after(false, bytes[bit / 8] & (0x80 >> (bit % 8)) ? 70 : 27);
    }
    after(true, 50);
    return changes;
}

struct TrainCase {
    const char* name;
    Frame bytes;
    std::function<void(std::vector<FakeKernel::Change>&)> kernel_misses;
    std::int64_t jitter_ns;
    std::optional<std::pair<double, double>> reading;  // temperature, humidity
    const char* error;
};
void PrintTo(const TrainCase& c, std::ostream* os) { *os << c.name; }

void lose(std::vector<FakeKernel::Change>& changes, std::size_t index) { changes[index].fate = Fate::Lost; }

class Dht11CaptureTest : public ::testing::TestWithParam<TrainCase> {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("tavlo-iio-none-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    FakeKernel& kernel = board_kernel();
    std::filesystem::path root;  // no kernel driver: the library decodes the line itself
};

TEST_P(Dht11CaptureTest, DecodesWhatTheKernelDelivers) {
    auto changes = answer(GetParam().bytes, GetParam().jitter_ns);
    if (GetParam().kernel_misses) GetParam().kernel_misses(changes);
    kernel.on_listen(header_chip, 4, changes);
    dht11::DHT11 dht(board::D4, root);
    const auto asked_before = kernel.configs(header_chip, 4).size();
    if (GetParam().reading) {
        EXPECT_DOUBLE_EQ(dht.temperature(), GetParam().reading->first);
        EXPECT_DOUBLE_EQ(dht.humidity(), GetParam().reading->second);
    } else {
        try {
            dht.temperature();
            FAIL() << "no DeviceError";
        } catch (const DeviceError& e) {
            EXPECT_THAT(e.what(), HasSubstr(GetParam().error));
            EXPECT_THAT(e.what(), HasSubstr("DHT11 on D4"));
        }
    }
    // Held low as an output, released to an input with the pull-up listening for falls only,
    // then an input with no edges until the next exchange.
    const auto asked = kernel.configs(header_chip, 4);
    ASSERT_EQ(asked.size(), asked_before + 3);
    EXPECT_EQ(asked[asked_before], (FakeKernel::Config{GPIO_V2_LINE_FLAG_OUTPUT, 0}));
    EXPECT_EQ(asked[asked_before + 1].flags,
              GPIO_V2_LINE_FLAG_INPUT | GPIO_V2_LINE_FLAG_BIAS_PULL_UP | GPIO_V2_LINE_FLAG_EDGE_FALLING);
    EXPECT_EQ(asked[asked_before + 2].flags, GPIO_V2_LINE_FLAG_INPUT | GPIO_V2_LINE_FLAG_BIAS_PULL_UP);
}

const Frame warm = frame(56, 0, 23, 4);

INSTANTIATE_TEST_SUITE_P(
    Trains, Dht11CaptureTest,
    ::testing::Values(
        TrainCase{"Ideal", warm, {}, 0, {{23.4, 56}}, nullptr},
        // The kernel listens only once the line is an input: the sensor's first fall is gone.
        TrainCase{"FirstFallLost", warm, [](auto& c) { lose(c, 0); }, 0, {{23.4, 56}}, nullptr},
        TrainCase{"ResponsePulseLost", warm, [](auto& c) { lose(c, 0), lose(c, 1); }, 0, {{23.4, 56}}, nullptr},
        TrainCase{"RisingEdgesLost", warm, [](auto& c) { lose(c, 11), lose(c, 41), lose(c, 83); }, 0, {{23.4, 56}},
                  nullptr},
        // Asked for with both edges, these would come labelled the other way.
        TrainCase{"DirectionsMislabelled", warm,
                  [](auto& c) {
                      for (std::size_t i = 2; i < c.size(); i += 3) c[i].fate = Fate::Mislabelled;
                  },
                  0, {{23.4, 56}}, nullptr},
        TrainCase{"LatencyJitter", warm, [](auto& c) { lose(c, 0); }, 10 * US, {{23.4, 56}}, nullptr},
        TrainCase{"BelowZero", frame(33, 0, 7, 0x85), {}, 0, {{-7.5, 33}}, nullptr},
        TrainCase{"ZeroDegreesIsAReading", frame(35, 0, 0, 0), {}, 0, {{0.0, 35}}, nullptr},
        // A fall lost mid-frame merges two bits: the checksum catches it.
        TrainCase{"FallLostMidFrame", warm, [](auto& c) { lose(c, 40); }, 0, {}, "bad checksum"},
        TrainCase{"TooFewFalls", warm, [](auto& c) { c.resize(60); }, 0, {}, "timed out after 30 of 42 falling edges"},
        TrainCase{"Silence", warm, [](auto& c) { c.clear(); }, 0, {}, "no answer within 10 ms"},
        // Its checksum holds, but no DHT11 reads 0 %.
        TrainCase{"AllZeroFrame", frame(0, 0, 0, 0), {}, 0, {}, "no answer"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
