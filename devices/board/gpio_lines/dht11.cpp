// DHT11 driver: the kernel's IIO device where the board has one, else our own decoding of
// the sensor's pulse train.
//
// The exchange, host side: hold the line low for at least 18 ms, release it; the sensor pulls
// low 80 us, high 80 us, then sends 40 bits, each 50 us low followed by a high pulse of
// 26-28 us (0) or 70 us (1), most significant first: humidity integer and tenths, temperature
// integer and tenths (bit 7 of the tenths: below zero), checksum (the low byte of the sum).
//
// What a real kernel delivers of that is less than the line did: it listens only once the
// line is an input (the sensor's first fall is often gone) and misses edges while it hands
// over the one before. So only falling edges are asked for, and each bit is the time from one
// fall to the next (50 us low plus the high pulse: about 77 us for a 0, 120 us for a 1). The
// last 40 of those intervals are the bits, whatever came before them; the checksum decides.
#include <tavlo/board/simulated.h>
#include <tavlo/dht11.h>
#include <tavlo/errors.h>
#include <tavlo/gpio.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bus/internal.h"

namespace tavlo::dht11 {
namespace {

using namespace std::chrono_literals;

constexpr auto START_LOW = 20ms;          // the datasheet's 18 ms at least, with a margin
constexpr auto ANSWER_TIMEOUT = 10ms;     // a whole answer takes at most about 5.2 ms
constexpr std::size_t FRAME_BITS = 40;
constexpr std::size_t FRAME_FALLS = 1 + 1 + FRAME_BITS;  // the response's, then one after each bit
constexpr std::int64_t ONE_ABOVE_NS = 98'500;            // fall to fall: 0 is ~77 us, 1 is ~120 us
constexpr std::uint8_t BELOW_ZERO = 0x80;                    // in the temperature's tenths
constexpr auto FRESH_FOR = 1s;                               // the sensor's own sampling period

// The kernel names the device after its device-tree node: "dht11@0"; older fixtures "dht11".
constexpr std::string_view IIO_NAME = "dht11";
constexpr const char* IIO_TEMPERATURE = "in_temp_input";           // millidegrees Celsius
constexpr const char* IIO_HUMIDITY = "in_humidityrelative_input";  // milli-percent

std::string where(board::Pin pin) { return "DHT11 on " + pin.name(); }

std::optional<std::string> read_text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text;
    if (!in || !std::getline(in, text)) return std::nullopt;
    return text;
}

// The line a device-tree node names in its "gpios" property (phandle, line, flags; big endian).
std::optional<int> iio_line(const std::filesystem::path& device) {
    std::ifstream in(device / "of_node" / "gpios", std::ios::binary);
    std::array<unsigned char, 8> cells{};
    if (!in.read(reinterpret_cast<char*>(cells.data()), cells.size())) return std::nullopt;
    return cells[4] << 24 | cells[5] << 16 | cells[6] << 8 | cells[7];
}

bool is_dht11_name(const std::optional<std::string>& name) {
    if (!name || name->compare(0, IIO_NAME.size(), IIO_NAME) != 0) return false;
    const std::string_view rest = std::string_view(*name).substr(IIO_NAME.size());
    return rest.empty() || (rest.size() > 1 && rest[0] == '@');
}

std::optional<std::filesystem::path> find_iio_device(const std::filesystem::path& root, board::Pin pin) {
    std::map<unsigned long, std::filesystem::path> devices;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        const std::string prefix = "iio:device";
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) continue;
        const std::string digits = name.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        devices[std::stoul(digits)] = entry.path();
    }
    std::optional<std::filesystem::path> unknown_line;
    for (const auto& [n, device] : devices) {
        if (!is_dht11_name(read_text(device / "name"))) continue;
        auto line = iio_line(device);
        if (line == pin.id) return device;
        // A device on another known line is another sensor's, never ours.
        if (!line && !unknown_line) unknown_line = device;
    }
    return unknown_line;
}

double read_milli(const std::filesystem::path& device, const char* file, board::Pin pin) {
    const auto path = device / file;
    std::ifstream in(path);
    long long milli;
    if (!(in >> milli)) {
        // The kernel answers a failed measurement (timeout, checksum) with an error on read.
        const int error = errno;
        throw DeviceError(where(pin) + ": reading " + path.string() + " failed" +
                          (error ? std::string(": ") + std::strerror(error) : std::string()));
    }
    return static_cast<double>(milli) / 1000.0;
}

// The 40 bits from the falling edges after the start pulse; their labels are not looked at.
std::array<std::uint8_t, 5> decode(const std::vector<gpio::TimedEdge>& falls, board::Pin pin) {
    if (falls.empty())
        throw DeviceError(where(pin) + ": no answer within " + std::to_string(ANSWER_TIMEOUT.count()) + " ms");
    if (falls.size() < 1 + FRAME_BITS)
        throw DeviceError(where(pin) + ": timed out after " + std::to_string(falls.size()) + " of " +
                          std::to_string(FRAME_FALLS) + " falling edges");
    std::array<std::uint8_t, 5> bytes{};
    const std::size_t first = falls.size() - 1 - FRAME_BITS;
    for (std::size_t bit = 0; bit < FRAME_BITS; ++bit) {
        const std::int64_t interval = falls[first + bit + 1].at_ns - falls[first + bit].at_ns;
        if (interval > ONE_ABOVE_NS) bytes[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
    }
    const std::uint8_t sum = static_cast<std::uint8_t>(bytes[0] + bytes[1] + bytes[2] + bytes[3]);
    if (sum != bytes[4]) {
        char text[96];
        std::snprintf(text, sizeof text, ": bad checksum (frame %02x %02x %02x %02x, sum %02x, sent %02x)",
                      bytes[0], bytes[1], bytes[2], bytes[3], sum, bytes[4]);
        throw DeviceError(where(pin) + text);
    }
    // Its checksum holds, but a DHT11 never measures 0 %: a line that never rose reads so.
    if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }))
        throw DeviceError(where(pin) + ": no answer, the frame is all zeros");
    return bytes;
}

// The simulated sensor's end of its data line.
class Dht11Wire final : public gpio::WiredDevice {
public:
    explicit Dht11Wire(std::shared_ptr<board::SimulatedDht11> sensor) : sensor_(std::move(sensor)) {}
    std::vector<gpio::TimedEdge> answer(std::int64_t released_ns, std::int64_t low_ns) override {
        std::vector<gpio::TimedEdge> edges;
        for (const auto& [rising, at] : sensor_->answer(released_ns, low_ns)) edges.push_back({rising, at});
        return edges;
    }

private:
    std::shared_ptr<board::SimulatedDht11> sensor_;
};

}  // namespace

DHT11::DHT11(board::Pin pin, const std::filesystem::path& iio_root)
    : pin_(pin), iio_device_(find_iio_device(iio_root, pin)) {
    if (iio_device_) return;
    if (board::SimulatedBuses* buses = board::detail::simulation()) {
        gpio::SimulatedBoard* pins = gpio::simulated_board();
        if (!pins)
            throw GpioError(where(pin) + ": the simulated sensor answers through the simulated GPIO board; "
                                         "install it with tavlo::gpio::use_simulated_board() first");
        pins->wire(pin.id, std::make_shared<Dht11Wire>(buses->dht11_on(pin)));
    }
}

double DHT11::temperature() { return reading().temperature; }
double DHT11::humidity() { return reading().humidity; }

DHT11::Reading DHT11::reading() {
    std::lock_guard guard(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (last_ && now - last_at_ < FRESH_FOR) return *last_;
    last_ = measure();
    last_at_ = std::chrono::steady_clock::now();
    return *last_;
}

DHT11::Reading DHT11::measure() {
    if (iio_device_)
        return {read_milli(*iio_device_, IIO_TEMPERATURE, pin_), read_milli(*iio_device_, IIO_HUMIDITY, pin_)};
    const auto bytes =
        decode(gpio::pulse_and_capture(pin_.id, START_LOW, FRAME_FALLS, ANSWER_TIMEOUT, gpio::FALLING), pin_);
    double temperature = bytes[2] + (bytes[3] & ~BELOW_ZERO) / 10.0;
    if (bytes[3] & BELOW_ZERO) temperature = -temperature;
    return {temperature, bytes[0] + bytes[1] / 10.0};
}

}  // namespace tavlo::dht11
