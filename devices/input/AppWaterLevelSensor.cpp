#include "tavlo/AppWaterLevelSensor.h"

#include <tavlo/gpio.h>

namespace tavlo {

namespace {
// The only GPIO call the module makes.
[[maybe_unused]] const bool numbering_selected = (gpio::select_numbering(gpio::BCM), true);
}  // namespace

AppWaterLevelSensor::AppWaterLevelSensor(int pin_number, ads1115::Channel analog_channel)
    : pin_number(pin_number), chan0(ads1115::converter_on_new_bus(), analog_channel) {}

double AppWaterLevelSensor::read_input() { return chan0.voltage(); }

}  // namespace tavlo
