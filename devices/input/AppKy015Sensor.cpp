/*
 * Passes each reading on to one DHT11 object, converting only for Fahrenheit.
 */
#include "tavlo/AppKy015Sensor.h"

namespace tavlo {

AppKy015Sensor::AppKy015Sensor(board::Pin pin_number) : dhtDevice(pin_number) {}

double AppKy015Sensor::read_temp_c() { return dhtDevice.temperature(); }
// 25 degrees Celsius gives 25 * 1.8 + 32 = 77.
double AppKy015Sensor::read_temp_f() { return dhtDevice.temperature() * 1.8 + 32; }
double AppKy015Sensor::read_humidity() { return dhtDevice.humidity(); }
double AppKy015Sensor::read_raw_input_signal() { return dhtDevice.temperature(); }

}  // namespace tavlo
