// MAX31855 thermocouple-to-digital converter on SPI, read-only, behind its own chip select.
//
//   auto spi = std::make_shared<tavlo::board::SPI>();
//   auto cs  = tavlo::board::chip_select(tavlo::board::D5);
//   tavlo::max31855::MAX31855 sensor(spi, cs);
//   double celsius = sensor.temperature();
//
// A thermocouple fault (open circuit, short to GND, short to VCC) is a DeviceError naming it;
// a frame of all ones (MISO floating high) means no chip answered and is a DeviceError too.
// On a Raspberry Pi MISO (BCM 9) is pulled down, so an absent or unpowered chip reads
// 0x00000000 instead: 0.0 degrees Celsius, which cannot be told from a real reading.
#pragma once

#include <tavlo/board.h>

#include <cstdint>
#include <memory>

namespace tavlo::max31855 {

class MAX31855 {
public:
    // Drives `cs` high (idle) at once.
    MAX31855(std::shared_ptr<board::SPI> spi, std::shared_ptr<board::ChipSelect> cs);

    // One fresh 32-bit frame: the thermocouple temperature in degrees Celsius (0.25 steps).
    double temperature();

    // The temperature a frame holds, or the DeviceError it stands for.
    static double decode(std::uint32_t frame);

private:
    std::shared_ptr<board::SPI> spi_;
    std::shared_ptr<board::ChipSelect> cs_;
};

}  // namespace tavlo::max31855
