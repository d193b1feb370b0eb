// The simulated world: one I2C bus, one SPI bus and the chip-select levels, shared by every
// bus object made while it is installed.
#include "bus/internal.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

#include <tavlo/board/simulated.h>
#include <tavlo/errors.h>

namespace tavlo::board {
namespace {

// Null until use_simulated_buses runs. Atomic, because threads may read it while another installs
// the simulation.
std::atomic<SimulatedBuses*> installed{nullptr};

// Keeps no chips itself: each transfer looks up the installed world, which must exist by then
// because the pointer is not checked.
class SimulatedI2c final : public I2cDevice {
public:
    void transfer(std::uint8_t address, std::span<const std::uint8_t> out,
                  std::span<std::uint8_t> in) override {
        world().i2c_transfer(address, out, in);
    }
    const std::string& name() const override { return name_; }

private:
    static SimulatedBuses& world() { return *installed.load(); }
    const std::string& name_ = detail::simulated_i2c_name;
};

class SimulatedSpi final : public SpiDevice {
public:
    void transfer(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) override {
        // Clocking the bits out takes real time (1 MHz), while the chip select stays low.
        const auto bits = 8 * std::max(out.size(), in.size());
        // Both directions share the clock, so the longer one sets the time: 4 bytes are 32 bits,
        // at least 32 microseconds. The wait comes before the world's mutex is taken, so other
        // simulated traffic can go on meanwhile.
        std::this_thread::sleep_for(std::chrono::microseconds(bits));
        installed.load()->spi_transfer(out, in);
    }
    const std::string& name() const override { return name_; }

private:
    std::string name_ = "simulated /dev/spidev0.0";
};

std::string i2c_where(std::uint8_t address) { return "I2C address " + detail::hex_address(address); }

}  // namespace

namespace detail {

SimulatedBuses* simulation() { return installed.load(); }
std::shared_ptr<I2cDevice> simulated_i2c() { return std::make_shared<SimulatedI2c>(); }
std::shared_ptr<SpiDevice> simulated_spi() { return std::make_shared<SimulatedSpi>(); }

}  // namespace detail

SimulatedBuses& use_simulated_buses() {
    // Lives until the program ends. Calling again returns the same world with its chips still in
    // it; reset() empties it.
    static SimulatedBuses world;
    installed.store(&world);
    return world;
}

// Returns the chip in the slot, making it on first request. The map owns it, so the reference
// holds until reset().
template <class Chip, class Map, class Key>
Chip& SimulatedBuses::find_or_add(Map& chips, Key key, const std::string& where) {
    std::lock_guard guard(mutex_);
    auto& slot = chips[key];
    if (!slot) slot = std::make_unique<Chip>();
    // The slot stores a base pointer, so the cast finds out whether an earlier request put a
    // different kind of chip there.
    auto* chip = dynamic_cast<Chip*>(slot.get());
    if (!chip) throw ValueError(where + " already holds another kind of simulated chip");
    return *chip;
}

SimulatedAds1115& SimulatedBuses::ads1115(std::uint8_t address) {
    return find_or_add<SimulatedAds1115>(i2c_, address, i2c_where(address));
}

SimulatedMpu6050& SimulatedBuses::mpu6050(std::uint8_t address) {
    return find_or_add<SimulatedMpu6050>(i2c_, address, i2c_where(address));
}

SimulatedMax31855& SimulatedBuses::max31855(Pin chip_select) {
    return find_or_add<SimulatedMax31855>(spi_, chip_select.id, "chip select " + chip_select.name());
}

// Shared ownership: a caller holding the pointer keeps the sensor alive through reset(), while a
// later request for the pin gets a new one.
std::shared_ptr<SimulatedDht11> SimulatedBuses::dht11_on(Pin data) {
    std::lock_guard guard(mutex_);
    auto& slot = dht11_[data.id];
    if (!slot) slot = std::make_shared<SimulatedDht11>(data);
    return slot;
}

// The map keeps the sensor alive once the temporary pointer is gone, so this reference is good
// only until reset().
SimulatedDht11& SimulatedBuses::dht11(Pin data) { return *dht11_on(data); }

bool SimulatedBuses::chip_select_high(Pin pin) const {
    std::lock_guard guard(mutex_);
    auto it = levels_.find(pin.id);
    // A pin never driven counts as high, that is, not selected.
    return it == levels_.end() || it->second;
}

// Ends the references handed out for chips, and puts every chip-select pin back to its undriven
// state.
void SimulatedBuses::reset() {
    std::lock_guard guard(mutex_);
    i2c_.clear();
    spi_.clear();
    levels_.clear();
    dht11_.clear();
}

void SimulatedBuses::i2c_transfer(std::uint8_t address, std::span<const std::uint8_t> out,
                                  std::span<std::uint8_t> in) {
    // Held through the chip's transfer, so reset() on another thread cannot destroy the chip
    // halfway.
    std::lock_guard guard(mutex_);
    auto it = i2c_.find(address);
    // Nobody acknowledges the address: what i2c-dev reports for it.
    if (it == i2c_.end()) detail::throw_i2c_error(detail::simulated_i2c_name, address, ENXIO);
    it->second->transfer(out, in);
}

// The bytes sent are ignored. With no chip selected, the reader gets 0xff throughout.
void SimulatedBuses::spi_transfer(std::span<const std::uint8_t>, std::span<std::uint8_t> in) {
    std::lock_guard guard(mutex_);
    // MISO idles high; chips selected at once fight over it, and a low bit wins.
    std::fill(in.begin(), in.end(), 0xff);
    std::vector<std::uint8_t> answer(in.size());
    for (auto& [pin, chip] : spi_) {
        auto level = levels_.find(pin);
        if (level == levels_.end() || level->second) continue;
        chip->shift_out(answer);
        // Keeps a bit high only if every selected chip sends it high: 0xf0 and 0x3c together read
        // 0x30.
        for (std::size_t i = 0; i < in.size(); ++i) in[i] &= answer[i];
    }
}

void SimulatedBuses::drive_chip_select(Pin pin, bool high) {
    std::lock_guard guard(mutex_);
    // A new pin starts high, so driving it high first changes nothing, while driving it low first
    // selects the chip.
    auto [it, added] = levels_.try_emplace(pin.id, true);
    if (it->second == high) return;
    it->second = high;
    // Reached only on a change of level, so the chip sees one select per edge. The line is active
    // low, hence the negation. Without a chip on the pin the level is still remembered.
    if (auto chip = spi_.find(pin.id); chip != spi_.end()) chip->second->select(!high);
}

}  // namespace tavlo::board
