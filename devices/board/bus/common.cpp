/*
 * Opens bus device nodes, words their failures as BusError and hands out the mutexes that keep
 * users of one bus apart. The lock registry is the only state kept here.
 */
#include "bus/internal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include <fcntl.h>

#include <tavlo/errors.h>
#include <tavlo/kernel_calls.h>

namespace tavlo::board::detail {

std::mutex& bus_lock(const std::string& device, int address) {
    static std::mutex registry_mutex;
    // Never shrinks: a lock may be held by a bus object of any lifetime.
    static std::map<std::pair<std::string, int>, std::mutex> registry;
    // Covers only the lookup and insertion; the caller locks the returned mutex later. That
    // reference stays valid because std::map never moves its nodes when others are inserted.
    std::lock_guard guard(registry_mutex);
    return registry[{device, address}];
}

std::string hex_address(std::uint8_t address) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", address);
    return hex;
}

int open_bus(const std::string& kind, const std::string& path) {
    const int fd = kernel::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) throw BusError(kind + " bus " + path + " is not available: " + std::strerror(errno));
    return fd;
}

void throw_i2c_error(const std::string& device, std::uint8_t address, int error) {
    throw BusError("I2C transfer to " + hex_address(address) + " on " + device +
                   " failed: " + std::strerror(error));
}

}  // namespace tavlo::board::detail
