#include "tavlo/AppSoilMoistureSensor.h"

namespace tavlo {

namespace {
[[maybe_unused]] const bool numbering_selected = (gpio::select_numbering(gpio::BCM), true);

int set_up_limit_pin(int pin, gpio::Pull pull) {
    gpio::setup_input(pin, pull);
    return pin;
}
}  // namespace

// The limit pin first: a failing analog chain leaves it set up.
AppSoilMoistureSensor::AppSoilMoistureSensor(int pin_number, gpio::Pull pull_up_down, ads1115::Channel analog_channel)
    : pin_number(set_up_limit_pin(pin_number, pull_up_down)),
      chan0(ads1115::converter_on_new_bus(), analog_channel) {}

double AppSoilMoistureSensor::read_input() { return chan0.voltage(); }
double AppSoilMoistureSensor::read_voltage() { return chan0.voltage(); }
int AppSoilMoistureSensor::is_limit_reached() const { return gpio::read(pin_number); }

void AppSoilMoistureSensor::add_event_listener(gpio::Edge edge, int bounce_time, gpio::EdgeCallback callback) {
    watch_ = gpio::EdgeWatch(pin_number, edge, std::move(callback), bounce_time);
}

}  // namespace tavlo
