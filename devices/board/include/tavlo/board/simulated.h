// Simulated buses and chips, for tests and for machines without the hardware.
//
//   auto& sim = tavlo::board::use_simulated_buses();
//   sim.reset();                                  // a fresh, empty world
//   sim.ads1115(0x48).set_input(tavlo::ads1115::P0, 1.25);
//   sim.max31855(tavlo::board::D5).set_temperature(-12.5);
//   sim.dht11(tavlo::board::D4).set_reading(21.5, 40);
//
// The chips work at register level, in real time, as their datasheets describe, so a driver
// that skips a step (no polling, no reset wait, no chip select) reads wrong values.
#pragma once

#include <tavlo/board.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavlo::board {

// A chip on the simulated I2C bus; it sees each combined transaction whole.
class SimulatedI2cChip {
public:
    virtual ~SimulatedI2cChip() = default;
    virtual void transfer(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) = 0;
};

// A chip on the simulated SPI bus, behind its own chip-select line.
class SimulatedSpiChip {
public:
    virtual ~SimulatedSpiChip() = default;
    // The chip-select line changed: selected is true while it is low.
    virtual void select(bool selected) = 0;
    // Clocks bytes out of the chip; called only while the chip is selected.
    virtual void shift_out(std::span<std::uint8_t> in) = 0;
};

using Clock = std::chrono::steady_clock;

// ADS1115 analog-to-digital converter. A single-shot conversion takes 1/data-rate seconds;
// until it is done the conversion register holds the previous result and the OS bit reads 0.
class SimulatedAds1115 final : public SimulatedI2cChip {
public:
    SimulatedAds1115();
    // The voltage on AIN0..AIN3 (against ground), in volts.
    void set_input(int channel, double volts);
    // Conversions started since the chip was added.
    int conversions() const;

    void transfer(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) override;

private:
    void settle(Clock::time_point now);
    std::int16_t convert() const;

    mutable std::mutex mutex_;
    std::array<double, 4> inputs_{};
    std::uint8_t pointer_ = 0;
    std::uint16_t config_;
    std::uint16_t lo_thresh_ = 0x8000, hi_thresh_ = 0x7fff;
    std::int16_t conversion_ = 0;
    bool converting_ = false;
    Clock::time_point done_at_{};
    int conversions_ = 0;
};

// MPU6050 motion sensor register file. DEVICE_RESET takes reset_time to finish, during which
// writes are ignored; the chip wakes up asleep, and while asleep its data registers read 0.
class SimulatedMpu6050 final : public SimulatedI2cChip {
public:
    static constexpr auto reset_time = std::chrono::milliseconds(100);

    struct Write {
        std::uint8_t reg;
        std::uint8_t value;
        bool accepted;  // false: the chip ignored it (reset in progress)
        bool operator==(const Write&) const = default;
    };

    SimulatedMpu6050();
    // What the chip measures: m/s^2, degrees per second, degrees Celsius.
    void set_acceleration(double x, double y, double z);
    void set_rotation(double x, double y, double z);
    void set_temperature(double celsius);
    // Every register write, in order.
    std::vector<Write> writes() const;

    void transfer(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) override;

private:
    void settle(Clock::time_point now);
    void load_defaults();
    std::uint8_t read_register(std::uint8_t reg) const;

    mutable std::mutex mutex_;
    std::array<std::uint8_t, 128> regs_{};
    bool resetting_ = false;
    Clock::time_point reset_done_at_{};
    std::array<double, 3> accel_{}, gyro_{};
    double temperature_ = 25.0;
    std::uint8_t pointer_ = 0;
    std::vector<Write> writes_;
};

// MAX31855 thermocouple converter. It latches its 32-bit frame when selected and shifts it
// out only while selected.
class SimulatedMax31855 final : public SimulatedSpiChip {
public:
    enum Fault : std::uint8_t {
        NoFault = 0,
        OpenCircuit = 1,  // D0
        ShortToGnd = 2,   // D1
        ShortToVcc = 4,   // D2
    };

    void set_temperature(double celsius);
    void set_internal_temperature(double celsius);
    // Bitwise or of Fault values; NoFault clears.
    void set_fault(std::uint8_t faults);
    // Answers with exactly this frame from now on (until a setter above is called).
    void set_frame(std::uint32_t frame);
    std::uint32_t frame() const;
    // Times the chip was selected.
    int selections() const;

    void select(bool selected) override;
    void shift_out(std::span<std::uint8_t> in) override;

private:
    std::uint32_t make_frame() const;

    mutable std::mutex mutex_;
    double temperature_ = 25.0, internal_ = 25.0;
    std::uint8_t faults_ = NoFault;
    bool raw_ = false;
    std::uint32_t raw_frame_ = 0;
    std::uint32_t latched_ = 0;
    int bit_ = 32;
    int selections_ = 0;
};

// DHT11 on its data line (wired through tavlo::gpio's simulated board). It answers a start
// pulse of at least 18 ms (the time the driver asked for, however long the machine took)
// with its pulse train, timed as the datasheet gives it with some jitter; a shorter start
// pulse goes unnoticed. It can also serve a fake IIO directory, as
// the kernel's dht11 driver would.
class SimulatedDht11 {
public:
    enum class Fault {
        None,
        BadChecksum,  // the checksum byte is off by one
        MissingEdge,  // one falling edge in the middle of the bits is lost
        Silent,       // no answer at all
    };
    static constexpr auto min_start_pulse = std::chrono::milliseconds(18);

    explicit SimulatedDht11(Pin pin) : pin_(pin) {}

    // Measured in 0.1 steps, as the sensor sends them; the temperature may be below zero.
    void set_reading(double celsius, double humidity);
    void set_fault(Fault fault);
    // Each pulse is off by up to this much either way (5 us unless set).
    void set_jitter(std::chrono::microseconds jitter);
    // Start pulses seen, and those long enough to be answered (even by a faulty answer).
    int start_pulses() const;
    int answers() const;

    // Writes root/iio:device<index> (name, readings, of_node/gpios naming the pin), kept up
    // to date by set_reading, as the kernel's driver shows the sensor: it names the device
    // after its device-tree node.
    void serve_iio(const std::filesystem::path& root, int index = 0, const std::string& name = "dht11@0");

    // The edges (rising, time) answering a start pulse of low_ns that ended at released_ns.
    std::vector<std::pair<bool, std::int64_t>> answer(std::int64_t released_ns, std::int64_t low_ns);

private:
    void write_iio() const;

    Pin pin_;
    mutable std::mutex mutex_;
    double temperature_ = 22.0, humidity_ = 45.0;
    Fault fault_ = Fault::None;
    std::int64_t jitter_ns_ = 5'000;
    std::uint32_t seed_ = 1;
    int start_pulses_ = 0, answers_ = 0;
    std::optional<std::filesystem::path> iio_;
};

class SimulatedBuses {
public:
    // Find the chip at this address (or chip-select pin), adding it if there is none.
    // A different kind of chip already there is a ValueError.
    SimulatedAds1115& ads1115(std::uint8_t address = 0x48);
    SimulatedMpu6050& mpu6050(std::uint8_t address = 0x68);
    SimulatedMax31855& max31855(Pin chip_select);
    SimulatedDht11& dht11(Pin data);

    // The current level of a chip-select line; a line never driven reads high (pulled up).
    bool chip_select_high(Pin pin) const;

    // Removes every chip and forgets every chip-select level.
    void reset();

    // Used by the simulated bus devices.
    void i2c_transfer(std::uint8_t address, std::span<const std::uint8_t> out,
                      std::span<std::uint8_t> in);
    void spi_transfer(std::span<const std::uint8_t> out, std::span<std::uint8_t> in);
    void drive_chip_select(Pin pin, bool high);
    // The sensor on a data line, shared with the line's wire on the simulated GPIO board.
    std::shared_ptr<SimulatedDht11> dht11_on(Pin data);

private:
    template <class Chip, class Map, class Key>
    Chip& find_or_add(Map& chips, Key key, const std::string& where);

    mutable std::mutex mutex_;
    std::map<std::uint8_t, std::unique_ptr<SimulatedI2cChip>> i2c_;
    std::map<int, std::unique_ptr<SimulatedSpiChip>> spi_;
    std::map<int, bool> levels_;
    std::map<int, std::shared_ptr<SimulatedDht11>> dht11_;
};

}  // namespace tavlo::board
