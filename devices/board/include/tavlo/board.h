// The board layer: header pins, the I2C bus on SCL/SDA and the default SPI bus.
//
//   auto i2c = std::make_shared<tavlo::board::I2C>(tavlo::board::SCL, tavlo::board::SDA);
//   auto spi = std::make_shared<tavlo::board::SPI>();
//   auto cs  = tavlo::board::chip_select(tavlo::board::D5);   // <tavlo/board/chip_select.h>
//
// On a board the buses are Linux i2c-dev (/dev/i2c-1) and spidev (/dev/spidev0.0). Tests and
// machines without them call use_simulated_buses() first (with tavlo::gpio's simulated board,
// which carries the chip selects and the DHT11's line); without that call a missing bus
// device is a BusError naming it, never a silent simulation. This library needs no GPIO
// library; the chip selects and the DHT11 live in tavlo_board_gpio, which does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace tavlo::board {

// A header pin, named by its BCM number.
struct Pin {
    int id;
    constexpr bool operator==(const Pin&) const = default;
    // "D5"
    std::string name() const;
};

inline constexpr Pin D0{0}, D1{1}, D2{2}, D3{3}, D4{4}, D5{5}, D6{6}, D7{7}, D8{8}, D9{9},
    D10{10}, D11{11}, D12{12}, D13{13}, D14{14}, D15{15}, D16{16}, D17{17}, D18{18}, D19{19},
    D20{20}, D21{21}, D22{22}, D23{23}, D24{24}, D25{25}, D26{26}, D27{27};
inline constexpr Pin SDA = D2;
inline constexpr Pin SCL = D3;

// What actually moves bytes on an I2C bus: Linux i2c-dev or the simulated bus.
class I2cDevice {
public:
    virtual ~I2cDevice() = default;
    // One combined transaction: write `out` (if any), then, after a repeated start, read
    // `in` (if any). Throws BusError naming the address and the reason.
    virtual void transfer(std::uint8_t address, std::span<const std::uint8_t> out,
                          std::span<std::uint8_t> in) = 0;
    // The bus device ("/dev/i2c-1"); locks are kept per device name and address.
    virtual const std::string& name() const = 0;
};

// The I2C bus on the board's SCL and SDA pins. Each object opens the bus device of its own;
// all objects on one device share one lock per address (see lock()).
class I2C {
public:
    I2C(Pin scl, Pin sda);
    explicit I2C(std::shared_ptr<I2cDevice> device);

    void write(std::uint8_t address, std::span<const std::uint8_t> bytes);
    void read(std::uint8_t address, std::span<std::uint8_t> bytes);
    // Write (typically a register pointer), then read, with no stop in between, so nothing
    // can move the chip's register pointer between the halves.
    void write_then_read(std::uint8_t address, std::span<const std::uint8_t> out,
                         std::span<std::uint8_t> in);

    // Held across a multi-step exchange with one chip (start, wait, read back) so that two
    // components talking to one chip, from any thread, never mix their steps.
    [[nodiscard]] std::unique_lock<std::mutex> lock(std::uint8_t address);

    const std::string& device_name() const;

private:
    std::shared_ptr<I2cDevice> device_;
};

// A chip-select line, driven by the chip's driver: high while idle, low only for a transfer.
class ChipSelect {
public:
    virtual ~ChipSelect() = default;
    virtual void set(bool high) = 0;
    virtual Pin pin() const = 0;
};

// A chip select driven through tavlo::gpio: chip_select() in <tavlo/board/chip_select.h>.

// What actually moves bytes on an SPI bus: Linux spidev or the simulated bus.
class SpiDevice {
public:
    virtual ~SpiDevice() = default;
    // Full duplex: clocks out `out` (zeros past its end) while filling `in`.
    virtual void transfer(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) = 0;
    virtual const std::string& name() const = 0;
};

// The board's default SPI bus (/dev/spidev0.0, mode 0). Chip select is a separate line that
// transfer() drives low for exactly the transfer, under the bus lock.
class SPI {
public:
    SPI();
    explicit SPI(std::shared_ptr<SpiDevice> device);

    // Locks the bus, drives `cs` low, transfers, drives `cs` high again (also on error).
    void transfer(ChipSelect& cs, std::span<const std::uint8_t> out, std::span<std::uint8_t> in);
    void read(ChipSelect& cs, std::span<std::uint8_t> in) { transfer(cs, {}, in); }

    const std::string& device_name() const;

private:
    std::shared_ptr<SpiDevice> device_;
};

class SimulatedBuses;
// Installs the simulated I2C and SPI buses for the whole process (first call) and returns
// them. Bus objects made afterwards talk to simulated chips. SimulatedBuses::reset() gives a
// fresh, empty world.
SimulatedBuses& use_simulated_buses();

}  // namespace tavlo::board
