#include "tavlo/AppThermocoupleSensor.h"

#include <tavlo/board/chip_select.h>

namespace tavlo {

namespace {
// Bus first, then the chip select: the order is part of the component's contract.
max31855::MAX31855 make_sensor(board::Pin pin_number) {
    auto spi = std::make_shared<board::SPI>();
    auto cs = board::chip_select(pin_number);
    return max31855::MAX31855(spi, cs);
}
}  // namespace

AppThermocoupleSensor::AppThermocoupleSensor(board::Pin pin_number) : sensor(make_sensor(pin_number)) {}

double AppThermocoupleSensor::read_temp_c() { return sensor.temperature(); }

}  // namespace tavlo
