// DHT11 temperature and humidity sensor on one data line.
//
//   tavlo::dht11::DHT11 dht(tavlo::board::D4);
//   double celsius = dht.temperature();
//   double percent = dht.humidity();
//
// Where the board has the kernel's dht11 driver enabled (dtoverlay=dht11,gpiopin=N), the
// readings come from its IIO device for that pin: the dependable way on a Pi. Otherwise the
// driver sends the start pulse itself through tavlo::gpio and decodes the sensor's answer
// from the kernel-timestamped falling edges, which a busy machine can lose. A bad checksum,
// too few edges, an all-zero frame or no answer is a DeviceError. The sensor measures at most
// about once a second: a request within a second of the last good reading answers from it.
#pragma once

#include <tavlo/board.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>

namespace tavlo::dht11 {

// Where the kernel lists its IIO devices.
inline const std::filesystem::path default_iio_root = "/sys/bus/iio/devices";

class DHT11 {
public:
    // Picks the kernel's device under iio_root named "dht11" or "dht11@<unit>" (its
    // device-tree node) whose line is `pin` (or, when no device tells its line, the first
    // such); none: decodes the line itself.
    explicit DHT11(board::Pin pin, const std::filesystem::path& iio_root = default_iio_root);

    // Degrees Celsius (0.1 steps).
    double temperature();
    // Relative humidity in percent.
    double humidity();

    board::Pin pin() const { return pin_; }
    // The kernel's IIO device read, if any.
    const std::optional<std::filesystem::path>& iio_device() const { return iio_device_; }

private:
    struct Reading {
        double temperature;
        double humidity;
    };
    Reading reading();
    Reading measure();

    board::Pin pin_;
    std::optional<std::filesystem::path> iio_device_;
    std::mutex mutex_;
    std::optional<Reading> last_;
    std::chrono::steady_clock::time_point last_at_{};
};

}  // namespace tavlo::dht11
