// Helpers the bus files share; not part of the public face.
#pragma once

#include <tavlo/board.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace tavlo::board::detail {

// One lock per bus device and address (address -1: the whole bus), for the whole process:
// every bus object on one device finds the same mutex.
std::mutex& bus_lock(const std::string& device, int address);

// "0x48"
std::string hex_address(std::uint8_t address);

// Opens a bus device for reading and writing; BusError "I2C bus /dev/i2c-1 is not
// available: ..." when it cannot. Returns the file descriptor.
int open_bus(const std::string& kind, const std::string& path);

// "I2C transfer to 0x48 on /dev/i2c-1 failed: No such device or address"
[[noreturn]] void throw_i2c_error(const std::string& device, std::uint8_t address, int error);

inline const std::string simulated_i2c_name = "simulated /dev/i2c-1";

// The installed simulation, or null while the real buses are in use.
SimulatedBuses* simulation();

std::shared_ptr<I2cDevice> simulated_i2c();
std::shared_ptr<SpiDevice> simulated_spi();

}  // namespace tavlo::board::detail
