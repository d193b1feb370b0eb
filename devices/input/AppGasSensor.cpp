#include "tavlo/AppGasSensor.h"

namespace tavlo {

namespace {
// Evaluated for its side effect during static initialisation; the true only gives the constant a
// value.
[[maybe_unused]] const bool numbering_selected = (gpio::select_numbering(gpio::BCM), true);

// Returns the pin so the setup can run inside the initialiser list.
int set_up_limit_pin(int pin, gpio::Pull pull) {
    gpio::setup_input(pin, pull);
    return pin;
}
}  // namespace

// The analog chain first: a failing chain leaves the limit pin untouched.
AppGasSensor::AppGasSensor(int limit_pin_number, gpio::Pull pull_up_down, ads1115::Channel analog_channel)
    : chan0(ads1115::converter_on_new_bus(), analog_channel),
      limit_pin_number(set_up_limit_pin(limit_pin_number, pull_up_down)) {}

double AppGasSensor::read_voltage() { return chan0.voltage(); }
int AppGasSensor::is_limit_reached() const { return gpio::read(limit_pin_number); }

void AppGasSensor::add_event_listener(gpio::Edge edge, int bounce_time, gpio::EdgeCallback callback) {
    watch_ = gpio::EdgeWatch(limit_pin_number, edge, std::move(callback), bounce_time);
}

}  // namespace tavlo
