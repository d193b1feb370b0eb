// A thermocouple on a MAX31855 amplifier board on the board's default SPI bus: VIN to 3.3 V,
// GND to ground, CLK to SCLK (BCM 11), DO to MISO (BCM 9), CS to the board pin given.
//
//     tavlo::AppThermocoupleSensor probe(tavlo::board::D5);
//     double celsius = probe.read_temp_c();
//
// Several probes share the bus, each on a chip select of its own.
#pragma once

#include <tavlo/board.h>
#include <tavlo/max31855.h>

namespace tavlo {

class AppThermocoupleSensor {
public:
    // Gets the board's default SPI bus, makes the chip select on pin_number, then the driver.
    explicit AppThermocoupleSensor(board::Pin pin_number);

    // One fresh reading in degrees Celsius, as the driver gives it.
    double read_temp_c();

    max31855::MAX31855 sensor;
};

}  // namespace tavlo
