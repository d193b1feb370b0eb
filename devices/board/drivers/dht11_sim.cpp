// Simulated DHT11: the sensor's side of the exchange, timed as the datasheet gives it.
#include <tavlo/board/simulated.h>
#include <tavlo/errors.h>

#include <cmath>
#include <fstream>
#include <random>

namespace tavlo::board {
namespace {

// Nanoseconds per microsecond; the edge times are kept in nanoseconds.
constexpr std::int64_t US = 1'000;
// Sensor side, in microseconds: wait after the release, response low and high, bit low,
// high for a 0 and for a 1, end-of-frame low.
constexpr std::int64_t WAIT = 30, RESPONSE_LOW = 80, RESPONSE_HIGH = 80, BIT_LOW = 50, ZERO_HIGH = 27,
                       ONE_HIGH = 70, END_LOW = 50;
constexpr std::uint8_t BELOW_ZERO = 0x80;
constexpr std::size_t LOST_EDGE = 42;  // the fall that ends bit 19

// Integer and tenths, as the sensor sends them.
std::pair<std::uint8_t, std::uint8_t> tenths(double value) {
    // Rounding to tenths before splitting lets the carry reach the integer: 23.96 becomes 240,
    // sent as 24 and 0. The sign is dropped here and put back by answer().
    const long t = std::lround(std::fabs(value) * 10);
    return {static_cast<std::uint8_t>(t / 10), static_cast<std::uint8_t>(t % 10)};
}

}  // namespace

void SimulatedDht11::set_reading(double celsius, double humidity) {
    std::lock_guard guard(mutex_);
    temperature_ = celsius;
    humidity_ = humidity;
    write_iio();
}

void SimulatedDht11::set_fault(Fault fault) {
    std::lock_guard guard(mutex_);
    fault_ = fault;
}

void SimulatedDht11::set_jitter(std::chrono::microseconds jitter) {
    std::lock_guard guard(mutex_);
    jitter_ns_ = std::chrono::nanoseconds(jitter).count();
}

int SimulatedDht11::start_pulses() const {
    std::lock_guard guard(mutex_);
    return start_pulses_;
}

int SimulatedDht11::answers() const {
    std::lock_guard guard(mutex_);
    return answers_;
}

void SimulatedDht11::serve_iio(const std::filesystem::path& root, int index, const std::string& name) {
    std::lock_guard guard(mutex_);
    iio_ = root / ("iio:device" + std::to_string(index));
    std::filesystem::create_directories(*iio_ / "of_node");
    std::ofstream(*iio_ / "name") << name << '\n';
    // gpios = <&gpio pin 0>: three big-endian cells.
    const unsigned char cells[12] = {0, 0, 0, 0x21, 0, 0, 0, static_cast<unsigned char>(pin_.id), 0, 0, 0, 0};
    std::ofstream(*iio_ / "of_node" / "gpios", std::ios::binary).write(reinterpret_cast<const char*>(cells), 12);
    write_iio();
}

// Expects the caller to hold mutex_. Does nothing until serve_iio() has set the directory; after
// that each set_reading() refreshes the files, in thousandths: 23.5 is written as 23500.
void SimulatedDht11::write_iio() const {
    if (!iio_) return;
    std::ofstream(*iio_ / "in_temp_input") << std::lround(temperature_ * 1000) << '\n';
    std::ofstream(*iio_ / "in_humidityrelative_input") << std::lround(humidity_ * 1000) << '\n';
}

std::vector<std::pair<bool, std::int64_t>> SimulatedDht11::answer(std::int64_t released_ns, std::int64_t low_ns) {
    std::lock_guard guard(mutex_);
    // Counted before the checks below, so start_pulses_ includes pulses that were too short or met
    // a silent sensor, while answers_ does not.
    ++start_pulses_;
    if (low_ns < std::chrono::nanoseconds(min_start_pulse).count() || fault_ == Fault::Silent) return {};
    ++answers_;

    const auto [h_int, h_dec] = tenths(humidity_);
    auto [t_int, t_dec] = tenths(temperature_);
    // The sign bit is set only if something is left after rounding: -5.3 gives 5 and 0x83, but
    // -0.04 gives a plain 0.0.
    if (temperature_ < 0 && (t_int || t_dec)) t_dec |= BELOW_ZERO;
    std::uint8_t bytes[5] = {h_int, h_dec, t_int, t_dec,
                             static_cast<std::uint8_t>(h_int + h_dec + t_int + t_dec)};
    if (fault_ == Fault::BadChecksum) ++bytes[4];

    // A new seed for each answer varies the jitter from one to the next, yet repeats the same
    // sequence from the same starting seed.
    std::mt19937 random(seed_++);
    std::uniform_int_distribution<std::int64_t> jitter(-jitter_ns_, jitter_ns_);
    std::vector<std::pair<bool, std::int64_t>> edges;
    std::int64_t t = released_ns;
    // Appends an edge that comes `us` after the previous one. Since t carries the jitter along,
    // errors add up over the frame, as each interval is disturbed rather than each absolute time.
    auto level_after = [&](bool rising, std::int64_t us) {
        t += us * US + jitter(random);
        edges.emplace_back(rising, t);
    };
    level_after(false, WAIT);
    level_after(true, RESPONSE_LOW);
    level_after(false, RESPONSE_HIGH);
    for (int bit = 0; bit < 40; ++bit) {
        level_after(true, BIT_LOW);
        // Most significant bit first: bit 8 tests 0x80 of bytes[1]. Without jitter, fall to fall
        // is 77 us for a 0 and 120 us for a 1, either side of the driver's 98.5 us threshold.
        const bool one = bytes[bit / 8] & (0x80 >> (bit % 8));
        level_after(false, one ? ONE_HIGH : ZERO_HIGH);
    }
    level_after(true, END_LOW);
    // Falls sit at indices 0 and 2, then at 4 + 2n for bit n, hence 42 for bit 19. Without it bits
    // 19 and 20 merge into one interval, and 41 falls remain.
    if (fault_ == Fault::MissingEdge) edges.erase(edges.begin() + LOST_EDGE);
    return edges;
}

}  // namespace tavlo::board
