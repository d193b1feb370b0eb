// Chip-select lines are GPIO outputs. On the simulated buses the line goes through the
// simulated GPIO board too, wired to the simulated SPI chips, so the chips see what the GPIO
// layer was asked to do.
#include "bus/internal.h"

#include <tavlo/board/chip_select.h>
#include <tavlo/board/simulated.h>
#include <tavlo/errors.h>
#include <tavlo/gpio.h>

namespace tavlo::board {
namespace {

class GpioChipSelect final : public ChipSelect {
public:
    explicit GpioChipSelect(Pin pin) : pin_(pin) {}
    void set(bool high) override { gpio::write(pin_.id, high ? gpio::HIGH : gpio::LOW); }
    Pin pin() const override { return pin_; }

private:
    Pin pin_;
};

// The simulated SPI bus's end of a chip-select wire.
class ChipSelectWire final : public gpio::WiredDevice {
public:
    ChipSelectWire(SimulatedBuses& buses, Pin pin) : buses_(buses), pin_(pin) {}
    void written(int level) override { buses_.drive_chip_select(pin_, level == gpio::HIGH); }

private:
    SimulatedBuses& buses_;
    Pin pin_;
};

}  // namespace

std::shared_ptr<ChipSelect> chip_select(Pin pin) {
    SimulatedBuses* buses = detail::simulation();
    gpio::SimulatedBoard* pins = buses ? gpio::simulated_board() : nullptr;
    if (buses && !pins)
        throw GpioError("chip select " + pin.name() +
                        ": the simulated SPI bus sees chip selects through the simulated GPIO "
                        "board; install it with tavlo::gpio::use_simulated_board() first");
    try {
        gpio::setup_output(pin.id);
    } catch (const GpioError& e) {
        throw GpioError("chip select " + pin.name() + ": " + e.what());
    }
    if (pins) pins->wire(pin.id, std::make_shared<ChipSelectWire>(*buses, pin));
    auto cs = std::make_shared<GpioChipSelect>(pin);
    cs->set(true);
    return cs;
}

}  // namespace tavlo::board
