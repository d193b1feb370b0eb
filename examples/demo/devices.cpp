// Output devices on the board's pins: a relay, a flashing LED driven by a software timer, a
// two-colour LED, a PWM buzzer and a stepper motor. Each button switches its device; the
// line under it shows the pin levels as the board has them.
#include "showcase.h"

#include "tavlo/AppButton.h"
#include "tavlo/AppKy006Sensor.h"
#include "tavlo/AppKy019Sensor.h"
#include "tavlo/AppKy029Sensor.h"
#include "tavlo/AppKy034Sensor.h"
#include "tavlo/AppPanel.h"
#include "tavlo/AppStepperMotor.h"
#include "tavlo/AppTimer.h"
#include "tavlo/gpio.h"

#include <string>

namespace showcase {

namespace {
// The status texts below spell out "pin 17" and "pin 27", so a change of relay_pin or led_pin has
// to be made there too.
constexpr int relay_pin = 17, led_pin = 27, red_pin = 22, green_pin = 23, buzzer_pin = 18;
constexpr int step_pin = 5, dir_pin = 6;
}  // namespace

void add_devices(tavlo::Screen& screen, Keep& keep, bool simulated) {
    auto& s = screen.session();
    auto& panel = keep.make<tavlo::AppPanel>(screen, "devices", "rgba(228, 232, 240, 1)", 512, 116, "devices",
                                             272, 330, "", 0);
    s.call("label", panel.path() + ".title", "-text",
           simulated ? "Output devices (simulated board)" : "Output devices (board pins)", "-bg", "#e4e8f0",
           "-font", "Helvetica 10 bold");
    s.call("place", panel.path() + ".title", "-x", 8, "-y", 2);

    auto& relay = keep.make<tavlo::AppKy019Sensor>(relay_pin);
    auto& led = keep.make<tavlo::AppKy034Sensor>(led_pin);
    auto& two_colour = keep.make<tavlo::AppKy029Sensor>(red_pin, green_pin);
    auto& buzzer = keep.make<tavlo::AppKy006Sensor>(buzzer_pin, 500);
    auto& stepper = keep.make<tavlo::AppStepperMotor>(step_pin, dir_pin);
    stepper.delay = 0.002;
    // The timer's worker thread flashes the LED; it touches only the pin, never Tk.
    auto& flasher = keep.make<tavlo::AppTimer>(250, true, [&led] { led.is_on() ? led.turn_off() : led.turn_on(); });
    flasher.set_is_enabled(true);
    // The showcase runs these functions when the window closes and again after the main loop, so
    // each one has to stand a second call.
    keep.at_exit.push_back([&flasher] { flasher.stop(); });

    // The click and status functions outlive this call, so the counters they share are held by
    // shared_ptr and captured by value; a reference to a local would dangle. The devices
    // themselves belong to keep.
    auto tones = std::make_shared<int>(0);
    auto colour = std::make_shared<int>(0);
    auto steps = std::make_shared<long long>(0);
    struct Device {
        const char* text;
        const char* rgba;
        std::function<void()> on_click;
        std::function<std::string()> status;
    };
    // Entry 0 matches the 500 the buzzer is made with, so the status line is right before the
    // first click.
    const double tone_hz[] = {500, 800, 1200};
    std::vector<Device> devices = {
        {"Relay", "rgba(69, 90, 100, 1)", [&] { relay.is_on() ? relay.turn_off() : relay.turn_on(); },
         [&] { return std::string("pin 17: ") + (tavlo::gpio::read(relay_pin) ? "on" : "off"); }},
        {"Flash LED", "rgba(255, 143, 0, 1)",
         [&] {
             // The timer is stopped before the LED goes dark: a tick after turn_off would light it
             // again. timer is tested first because it may be null.
             if (flasher.timer && flasher.timer->is_alive()) {
                 flasher.stop();
                 led.turn_off();
             } else {
                 flasher.start();
             }
         },
         [&] { return std::string("pin 27: ") + (tavlo::gpio::read(led_pin) ? "lit" : "dark"); }},
        {"Two-colour", "rgba(67, 160, 71, 1)",
         [&, colour] {
             *colour = (*colour + 1) % 3;
             // Both halves are set at each click, which puts out the colour before: at 2, red gets
             // false and green gets true, and at 0 both go out.
             two_colour.turn_red_led(*colour == 1);
             two_colour.turn_green_led(*colour == 2);
         },
         [&, colour] { return std::string(*colour == 0 ? "off" : *colour == 1 ? "red" : "green"); }},
        {"Tone", "rgba(94, 53, 177, 1)",
         [&, tones, tone_hz] {
             *tones = (*tones + 1) % 3;
             // The index has already moved on, so clicks give 800, 1200, then 500 again, and the
             // status reads the same entry.
             buzzer.set_frequency(tone_hz[*tones]);
         },
         [tones, tone_hz] { return std::to_string(static_cast<int>(tone_hz[*tones])) + " Hz, 50 %"; }},
        {"Stepper", "rgba(0, 131, 143, 1)",
         [&, steps] {
             // The count is raised after the call returns, so a rotation that throws is not added
             // to the total.
             stepper.rotate_motor(20, tavlo::AppStepperMotor::CLOCKWISE);
             *steps += 20;
         },
         [steps] { return std::to_string(*steps) + " steps"; }},
    };

    auto refreshers = std::make_shared<std::vector<std::function<void()>>>();
    // Columns are 100 apart and buttons 94 wide, leaving gaps of 6; the fifth starts at 408 and
    // ends at 502, inside the panel's 512.
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const int x = 8 + static_cast<int>(i) * 100;
        auto& b = make_button(panel, keep, devices[i].text, devices[i].rgba, true, 94, 40, x, 26,
                              devices[i].text, 1, "#e4e8f0");
        b.set_property("foreColor", "#ffffff");
        b.set_property("textFont/size", 10);
        b.set_property("textFont/bold", true);
        b.set_property("textFont/textAlign", "Center");
        // Tk fires <Button-1> on the press, not the release. The function is copied into the
        // binding because devices is destroyed when this function returns.
        keep.make<tavlo::tk::Binding>(screen.session_ptr(), b.path(), "<Button-1>",
                                      [click = devices[i].on_click](const tavlo::tk::Event&) { click(); });
        const std::string status = panel.path() + ".status" + std::to_string(i);
        s.call("label", status, "-text", "", "-bg", "#e4e8f0", "-font", "Helvetica 9");
        s.call("place", status, "-x", x, "-y", 74, "-width", 94);
        // The status function and the label's path are copied for the same reason; s is the
        // screen's own session and can be held by reference.
        refreshers->push_back([&s, status, f = devices[i].status] { s.call(status, "configure", "-text", f()); });
    }
    // Pin levels change on the timer's thread too, so the lines are refreshed from Tk's timer.
    keep.make<Repeat>(screen.session_ptr(), 200, [refreshers] {
        for (auto& r : *refreshers) r();
    });
}

}  // namespace showcase
