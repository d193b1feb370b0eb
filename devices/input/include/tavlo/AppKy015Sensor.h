// A KY-015 temperature and humidity module (a DHT11): S to the board pin given, the middle
// pin to 3.3 V, - to ground. Enable the kernel's driver for that pin
// (dtoverlay=dht11,gpiopin=N) and it is used; otherwise the pulse train is decoded here.
//
//     tavlo::AppKy015Sensor dht(tavlo::board::D4);
//     double celsius = dht.read_temp_c();
//     double fahrenheit = dht.read_temp_f();
//     double percent = dht.read_humidity();
//
// The sensor measures about once a second: requests within a second of the last good
// reading are answered from it. A failed reading is a DeviceError; ask again.
#pragma once

#include <tavlo/board.h>
#include <tavlo/dht11.h>

namespace tavlo {

class AppKy015Sensor {
public:
    explicit AppKy015Sensor(board::Pin pin_number);

    // One driver request each.
    double read_temp_c();
    // The temperature * 1.8 + 32, unrounded.
    double read_temp_f();
    double read_humidity();
    // The temperature, as read_temp_c().
    double read_raw_input_signal();

    dht11::DHT11 dhtDevice;
};

}  // namespace tavlo
