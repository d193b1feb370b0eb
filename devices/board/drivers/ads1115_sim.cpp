// Simulated ADS1115 at register level: conversions take their real time, the mux picks the
// input, the gain scales and saturates.
#include "drivers/ads1115_registers.h"

#include <tavlo/board/simulated.h>

#include <algorithm>
#include <cmath>

namespace tavlo::board {

namespace reg = ads1115::reg;

SimulatedAds1115::SimulatedAds1115() : config_(reg::CONFIG_RESET) {}

void SimulatedAds1115::set_input(int channel, double volts) {
    std::lock_guard guard(mutex_);
    inputs_.at(static_cast<std::size_t>(channel)) = volts;
}

int SimulatedAds1115::conversions() const {
    std::lock_guard guard(mutex_);
    return conversions_;
}

void SimulatedAds1115::settle(Clock::time_point now) {
    if (converting_ && now >= done_at_) {
        conversion_ = convert();
        converting_ = false;
    }
}

std::int16_t SimulatedAds1115::convert() const {
    const int mux = (config_ & reg::MUX_MASK) >> reg::MUX_SHIFT;
    // Differential pairs for mux 0..3, AINx against ground for 4..7.
    static constexpr int positive[8] = {0, 0, 1, 2, 0, 1, 2, 3};
    static constexpr int negative[8] = {1, 3, 3, 3, -1, -1, -1, -1};
    const double volts = inputs_[positive[mux]] - (negative[mux] < 0 ? 0.0 : inputs_[negative[mux]]);
    const double fs = reg::PGA_FULL_SCALE[(config_ & reg::PGA_MASK) >> reg::PGA_SHIFT];
    const double code = std::floor(volts / fs * 32768.0);
    return static_cast<std::int16_t>(std::clamp(code, -32768.0, 32767.0));
}

void SimulatedAds1115::transfer(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) {
    std::lock_guard guard(mutex_);
    const auto now = Clock::now();
    settle(now);
    if (!out.empty()) {
        pointer_ = out[0] & 0x3;
        if (out.size() >= 3) {
            const std::uint16_t value = static_cast<std::uint16_t>(out[1] << 8 | out[2]);
            switch (pointer_) {
            case reg::CONFIG:
                config_ = value & static_cast<std::uint16_t>(~reg::OS);
                // OS=1 starts a conversion only while the chip is powered down in single-shot
                // mode; the inputs are sampled when it completes.
                if ((value & reg::OS) && (value & reg::MODE) && !converting_) {
                    converting_ = true;
                    ++conversions_;
                    const int rate = reg::DATA_RATES[(config_ & reg::DR_MASK) >> reg::DR_SHIFT];
                    done_at_ = now + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(1.0 / rate));
                }
                break;
            case reg::LO_THRESH: lo_thresh_ = value; break;
            case reg::HI_THRESH: hi_thresh_ = value; break;
            default: break;  // the conversion register is read-only
            }
        }
    }
    if (in.empty()) return;
    std::uint16_t value = 0;
    switch (pointer_) {
    case reg::CONVERSION: value = static_cast<std::uint16_t>(conversion_); break;
    case reg::CONFIG: value = config_ | (converting_ ? 0 : reg::OS); break;
    case reg::LO_THRESH: value = lo_thresh_; break;
    case reg::HI_THRESH: value = hi_thresh_; break;
    }
    // Bytes read past the second repeat the register.
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<std::uint8_t>(i % 2 == 0 ? value >> 8 : value & 0xff);
}

}  // namespace tavlo::board
