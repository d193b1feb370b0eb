// ADS1115 driver: single-ended, single-shot conversions, each waited for by polling the OS bit.
#include "bus/internal.h"
#include "drivers/ads1115_registers.h"

#include <tavlo/ads1115.h>
#include <tavlo/errors.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace tavlo::ads1115 {
namespace {

using namespace std::chrono;

std::uint16_t dr_code(int data_rate) {
    const auto* end = std::end(reg::DATA_RATES);
    const auto* it = std::find(std::begin(reg::DATA_RATES), end, data_rate);
    if (it == end)
        throw ValueError("ADS1115 data rate " + std::to_string(data_rate) +
                         " is not one of 8, 16, 32, 64, 128, 250, 475, 860");
    return static_cast<std::uint16_t>(it - std::begin(reg::DATA_RATES));
}

std::string hex16(std::uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", v);
    return text;
}

std::string where(std::uint8_t address) { return "ADS1115 at " + board::detail::hex_address(address); }

}  // namespace

double full_scale(Gain gain) { return reg::PGA_FULL_SCALE[static_cast<int>(gain)]; }

ADS1115::ADS1115(std::shared_ptr<board::I2C> i2c, Gain gain, std::uint8_t address, int data_rate)
    : i2c_(std::move(i2c)), gain_(gain), address_(address), data_rate_(data_rate) {
    dr_code(data_rate);
}

std::int16_t ADS1115::read_raw(Channel channel) {
    if (channel < P0 || channel > P3)
        throw ValueError(where(address_) + " has no channel " + std::to_string(channel));
    const std::uint16_t config =
        reg::OS | static_cast<std::uint16_t>((reg::MUX_SINGLE_0 + channel) << reg::MUX_SHIFT) |
        static_cast<std::uint16_t>(static_cast<int>(gain_) << reg::PGA_SHIFT) | reg::MODE |
        static_cast<std::uint16_t>(dr_code(data_rate_) << reg::DR_SHIFT) | reg::COMP_QUE_DISABLE;

    // Held from the start of the conversion to its read-back, so no other reader can
    // restart the converter on another channel in between.
    auto guard = i2c_->lock(address_);
    const std::uint8_t start[3] = {reg::CONFIG, static_cast<std::uint8_t>(config >> 8),
                                   static_cast<std::uint8_t>(config & 0xff)};
    i2c_->write(address_, start);

    // The oscillator may run up to 10% slow; allow three conversion times and some slack.
    const auto conversion = duration_cast<microseconds>(duration<double>(1.0 / data_rate_));
    const auto deadline = steady_clock::now() + 3 * conversion + milliseconds(10);
    std::this_thread::sleep_for(conversion);
    const std::uint8_t config_pointer[1] = {reg::CONFIG};
    std::uint8_t status[2];
    for (bool first = true;; first = false) {
        i2c_->write_then_read(address_, config_pointer, status);
        // The first read-back is the configuration just written (but for the status bit):
        // anything else is another chip answering at this address, whose reading means nothing.
        const auto read_back = static_cast<std::uint16_t>(status[0] << 8 | status[1]);
        if (first && (read_back & ~reg::OS) != (config & ~reg::OS))
            throw DeviceError(where(address_) + ": configuration read back as " + hex16(read_back) +
                              ", not the " + hex16(config) + " written; is another chip at this address?");
        if (status[0] & (reg::OS >> 8)) break;
        if (steady_clock::now() > deadline)
            throw DeviceError(where(address_) + ": conversion did not finish within " +
                              std::to_string(duration_cast<milliseconds>(3 * conversion).count() + 10) +
                              " ms");
        std::this_thread::sleep_for(microseconds(200));
    }

    const std::uint8_t conversion_pointer[1] = {reg::CONVERSION};
    std::uint8_t result[2];
    i2c_->write_then_read(address_, conversion_pointer, result);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(result[0] << 8 | result[1]));
}

double ADS1115::read_voltage(Channel channel) {
    return read_raw(channel) * full_scale(gain_) / 32768.0;
}

std::shared_ptr<ADS1115> converter_on_new_bus() {
    return std::make_shared<ADS1115>(std::make_shared<board::I2C>(board::SCL, board::SDA));
}

AnalogIn::AnalogIn(std::shared_ptr<ADS1115> ads, Channel channel)
    : ads_(std::move(ads)), channel_(channel) {}

double AnalogIn::voltage() const { return ads_->read_voltage(channel_); }

std::int16_t AnalogIn::value() const { return ads_->read_raw(channel_); }

}  // namespace tavlo::ads1115
