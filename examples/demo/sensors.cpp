// Input devices: a rotary encoder, a push button, a soil-moisture probe on the ADS1115, the
// MPU6050, a thermocouple and a DHT11. Off the board they run on the simulated board and
// buses, where a worker turns the knob and presses the button now and then. The encoder's
// label is set from the GPIO event thread, carried over to Tk's thread.
#include "showcase.h"

#include "tavlo/AppKy004Sensor.h"
#include "tavlo/AppKy015Sensor.h"
#include "tavlo/AppKy040Sensor.h"
#include "tavlo/AppLabel.h"
#include "tavlo/AppMpuSensor.h"
#include "tavlo/AppPanel.h"
#include "tavlo/AppSoilMoistureSensor.h"
#include "tavlo/AppThermocoupleSensor.h"
#include "tavlo/AppTimer.h"
#include "tavlo/board/simulated.h"
#include "tavlo/gpio.h"

#include <cstdio>
#include <memory>

namespace showcase {

namespace {
constexpr int clk_pin = 12, dt_pin = 13, knob_button_pin = 16, button_pin = 19, soil_limit_pin = 20;
const tavlo::board::Pin probe_select = tavlo::board::D25, dht_pin = tavlo::board::D4;

std::string fixed(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// A reading, or why there is none: a sensor that is not wired must not stop the showcase.
template <class F>
std::string reading(F f) {
    try {
        return f();
    } catch (const std::exception& e) {
        return std::string("- ") + e.what();
    }
}
}  // namespace

void add_sensors(tavlo::Screen& screen, Keep& keep, bool simulated) {
    using tavlo::Value;
    auto& s = screen.session();
    auto& panel = keep.make<tavlo::AppPanel>(screen, "sensors", "rgba(228, 232, 240, 1)", 256, 100, "sensors",
                                             528, 222, "", 0);
    s.call("label", panel.path() + ".title", "-text", simulated ? "Sensors (simulated)" : "Sensors", "-bg",
           "#e4e8f0", "-font", "Helvetica 10 bold");
    s.call("place", panel.path() + ".title", "-x", 8, "-y", 2);

    if (simulated) {
        auto& buses = tavlo::board::use_simulated_buses();
        buses.ads1115(0x48).set_input(tavlo::ads1115::P0, 1.8);
        buses.mpu6050(0x68).set_acceleration(0, 0.4, 9.81);
        buses.mpu6050(0x68).set_rotation(0, 0, 15);
        buses.mpu6050(0x68).set_temperature(24.5);
        buses.max31855(probe_select).set_temperature(212.25);
        buses.dht11(dht_pin).set_reading(21.5, 40);
    }

    // Six labels in two columns, each showing one reading.
    std::vector<tavlo::AppLabel*> labels;
    for (int i = 0; i < 6; ++i) {
        auto& l = keep.make<tavlo::AppLabel>(panel, i, "rgba(255, 255, 255, 1)", 6 + (i % 2) * 124,
                                             24 + (i / 2) * 25, 120, 22);
        l.display_text("", Value::array({0, 0}), "Helvetica", 15, "rgba(33, 33, 33, 1)", false, false, "w",
                       "Left");
        s.call(l.path(), "configure", "-borderwidth", 0, "-highlightthickness", 0);
        labels.push_back(&l);
    }
    auto show = [labels](int i, const std::string& text) { labels[i]->set_property("text", text); };

    auto knob = std::shared_ptr<tavlo::AppKy040Sensor>();
    try {
        knob = std::make_shared<tavlo::AppKy040Sensor>(clk_pin, dt_pin, knob_button_pin, tavlo::gpio::PULL_UP);
        keep.items.push_back(knob);
        auto session = screen.session_ptr();
        auto* weak = knob.get();
        // Runs on the GPIO event thread: the label is changed on Tk's thread.
        knob->add_event_listener_direction(tavlo::gpio::RISING, 0, [session, show, weak](int) {
            const auto count = weak->read_counter();
            session->run_on_tk_thread([&] { show(0, "Knob: " + std::to_string(count) + " steps"); });
        });
        knob->add_event_listener_button(tavlo::gpio::FALLING, 50, [session, show](int) {
            session->run_on_tk_thread([&] { show(0, "Knob: 0 steps"); });
        });
        show(0, "Knob: 0 steps");
    } catch (const std::exception& e) {
        show(0, std::string("Knob: ") + e.what());
    }

    auto make = [&](auto factory, int index, const char* name) {
        using T = typename decltype(factory())::element_type;
        try {
            auto p = factory();
            keep.items.push_back(p);
            return std::shared_ptr<T>(p);
        } catch (const std::exception& e) {
            show(index, std::string(name) + ": " + e.what());
            return std::shared_ptr<T>();
        }
    };
    auto button = make([] { return std::make_shared<tavlo::AppKy004Sensor>(button_pin, tavlo::gpio::PULL_UP); },
                       1, "Button");
    auto soil = make([] {
        return std::make_shared<tavlo::AppSoilMoistureSensor>(soil_limit_pin, tavlo::gpio::PULL_UP,
                                                              tavlo::ads1115::P0);
    }, 2, "Soil");
    auto mpu = make([] { return std::make_shared<tavlo::AppMpuSensor>(); }, 3, "Motion");
    auto probe = make([] { return std::make_shared<tavlo::AppThermocoupleSensor>(probe_select); }, 4, "Probe");
    auto dht = make([] { return std::make_shared<tavlo::AppKy015Sensor>(dht_pin); }, 5, "Air");

    keep.make<Repeat>(screen.session_ptr(), 1000, [=] {
        if (button)
            show(1, reading([&] {
                return std::string("Button: ") + (button->read_raw_input_signal() ? "released" : "pressed");
            }));
        if (soil) show(2, reading([&] { return fixed("Soil: %.2f V", soil->read_voltage()); }));
        if (mpu) show(3, reading([&] { return fixed("Tilt z: %.2f m/s2", mpu->read_accelerometer().z); }));
        if (probe) show(4, reading([&] { return fixed("Probe: %.1f C", probe->read_temp_c()); }));
        if (dht)
            show(5, reading([&] {
                return fixed("Air: %.1f C", dht->read_temp_c()) + fixed(" %.0f %%", dht->read_humidity());
            }));
    });

    if (simulated && knob) {
        // The hand on the knob: a clockwise step every 0.7 s, the button now and then.
        auto step = std::make_shared<int>(0);
        auto& hand = keep.make<tavlo::AppTimer>(700, true, [step] {
            auto* pins = tavlo::gpio::simulated_board();
            if (!pins) return;
            pins->drive(dt_pin, tavlo::gpio::LOW);
            pins->drive(clk_pin, tavlo::gpio::LOW);
            pins->drive(clk_pin, tavlo::gpio::HIGH);
            pins->drive(button_pin, ++*step % 4 == 0 ? tavlo::gpio::LOW : tavlo::gpio::HIGH);
        });
        hand.set_is_enabled(true);
        // Started from the loop: the knob's label needs a running loop to be carried to.
        auto& start_hand = keep.make<tavlo::tk::Timer>(screen.session_ptr(), 300, [&hand] { hand.start(); });
        keep.at_exit.insert(keep.at_exit.begin(), [&hand, &start_hand] {
            start_hand.cancel();  // closing before it fired: the hand must not start afterwards
            hand.stop();
        });
    }
}

}  // namespace showcase
