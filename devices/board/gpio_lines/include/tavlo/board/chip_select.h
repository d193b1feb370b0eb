// Chip-select lines for the SPI bus of <tavlo/board.h>, driven through tavlo::gpio
// (library tavlo_board_gpio).
#pragma once

#include <tavlo/board.h>

#include <memory>

namespace tavlo::board {

// A chip select on `pin`: a GPIO output (tavlo::gpio), driven high before it is returned.
// GpioError naming the pin when the GPIO layer refuses it. With the simulated buses installed
// the simulated GPIO board must be too: the line is wired through it to the simulated chips.
std::shared_ptr<ChipSelect> chip_select(Pin pin);

}  // namespace tavlo::board
