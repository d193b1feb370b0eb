// ADS1115 16-bit analog-to-digital converter on I2C.
//
//   auto i2c = std::make_shared<tavlo::board::I2C>(tavlo::board::SCL, tavlo::board::SDA);
//   auto ads = std::make_shared<tavlo::ads1115::ADS1115>(i2c);   // 0x48, +-4.096 V
//   tavlo::ads1115::AnalogIn chan0(ads, tavlo::ads1115::P0);
//   double volts = chan0.voltage();
//
// Every reading is a fresh single-shot conversion of one input against ground.
#pragma once

#include <tavlo/board.h>

#include <cstdint>
#include <memory>

namespace tavlo::ads1115 {

// Single-ended inputs AIN0..AIN3.
enum Channel : int { P0 = 0, P1 = 1, P2 = 2, P3 = 3 };

// Programmable gain, named by its full-scale range.
enum class Gain {
    TwoThirds,  // +-6.144 V
    One,        // +-4.096 V
    Two,        // +-2.048 V
    Four,       // +-1.024 V
    Eight,      // +-0.512 V
    Sixteen,    // +-0.256 V
};

inline constexpr std::uint8_t default_address = 0x48;

// Full-scale range of a gain, in volts.
double full_scale(Gain gain);

class ADS1115 {
public:
    // data_rate in samples per second: 8, 16, 32, 64, 128, 250, 475 or 860 (ValueError else).
    explicit ADS1115(std::shared_ptr<board::I2C> i2c, Gain gain = Gain::One,
                     std::uint8_t address = default_address, int data_rate = 128);

    // One single-shot conversion: the signed 16-bit result.
    std::int16_t read_raw(Channel channel);
    // One single-shot conversion in volts: code * full scale / 32768.
    double read_voltage(Channel channel);

    Gain gain() const { return gain_; }
    std::uint8_t address() const { return address_; }

private:
    std::shared_ptr<board::I2C> i2c_;
    Gain gain_;
    std::uint8_t address_;
    int data_rate_;
};

// What every analog sensor builds for itself: a new I2C bus object on the board's SCL and SDA
// and a new converter on it at the default address and gain.
std::shared_ptr<ADS1115> converter_on_new_bus();

// One input of a converter; shares ownership of the converter (and so of its bus).
class AnalogIn {
public:
    AnalogIn(std::shared_ptr<ADS1115> ads, Channel channel);
    // A fresh conversion, in volts.
    double voltage() const;
    // A fresh conversion, the signed 16-bit code.
    std::int16_t value() const;
    Channel channel() const { return channel_; }

private:
    std::shared_ptr<ADS1115> ads_;
    Channel channel_;
};

}  // namespace tavlo::ads1115
