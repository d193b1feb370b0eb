#include "bus/internal.h"

#include <cstring>
#include <map>
#include <utility>

#include <tavlo/errors.h>

namespace tavlo::board::detail {

std::mutex& bus_lock(const std::string& device, int address) {
    static std::mutex registry_mutex;
    // Never shrinks: a lock may be held by a bus object of any lifetime.
    static std::map<std::pair<std::string, int>, std::mutex> registry;
    std::lock_guard guard(registry_mutex);
    return registry[{device, address}];
}

void throw_i2c_error(const std::string& device, std::uint8_t address, int error) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", address);
    throw BusError("I2C transfer to " + std::string(hex) + " on " + device +
                   " failed: " + std::strerror(error));
}

}  // namespace tavlo::board::detail
