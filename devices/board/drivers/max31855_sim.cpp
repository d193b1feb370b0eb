// Simulated MAX31855: latches a frame when selected and shifts it out only while selected.
#include "drivers/max31855_registers.h"

#include <tavlo/board/simulated.h>

#include <algorithm>
#include <cmath>

namespace tavlo::board {

namespace frame = max31855::frame;

namespace {

// Two's complement field of `bits` bits for a value in steps of `resolution`, saturated.
std::uint32_t field(double value, double resolution, int bits) {
    const double top = (1 << (bits - 1)) - 1;
    const auto code = static_cast<std::int32_t>(std::clamp(std::round(value / resolution), -top - 1, top));
    return static_cast<std::uint32_t>(code) & ((1u << bits) - 1);
}

}  // namespace

void SimulatedMax31855::set_temperature(double celsius) {
    std::lock_guard guard(mutex_);
    temperature_ = celsius;
    raw_ = false;
}

void SimulatedMax31855::set_internal_temperature(double celsius) {
    std::lock_guard guard(mutex_);
    internal_ = celsius;
    raw_ = false;
}

void SimulatedMax31855::set_fault(std::uint8_t faults) {
    std::lock_guard guard(mutex_);
    faults_ = faults & (OpenCircuit | ShortToGnd | ShortToVcc);
    raw_ = false;
}

void SimulatedMax31855::set_frame(std::uint32_t value) {
    std::lock_guard guard(mutex_);
    raw_frame_ = value;
    raw_ = true;
}

std::uint32_t SimulatedMax31855::make_frame() const {
    if (raw_) return raw_frame_;
    std::uint32_t f = field(temperature_, frame::TC_RESOLUTION, frame::TC_BITS) << frame::TC_SHIFT |
                      field(internal_, frame::INTERNAL_RESOLUTION, frame::INTERNAL_BITS)
                          << frame::INTERNAL_SHIFT |
                      faults_;
    if (faults_) f |= frame::FAULT;
    return f;
}

std::uint32_t SimulatedMax31855::frame() const {
    std::lock_guard guard(mutex_);
    return make_frame();
}

int SimulatedMax31855::selections() const {
    std::lock_guard guard(mutex_);
    return selections_;
}

void SimulatedMax31855::select(bool selected) {
    std::lock_guard guard(mutex_);
    if (!selected) return;
    // Selecting stops conversions and presents the latest result, first bit first.
    ++selections_;
    latched_ = make_frame();
    bit_ = 32;
}

void SimulatedMax31855::shift_out(std::span<std::uint8_t> in) {
    std::lock_guard guard(mutex_);
    for (auto& byte : in) {
        if (bit_ >= 8) {
            bit_ -= 8;
            byte = static_cast<std::uint8_t>(latched_ >> bit_);
        } else {
            byte = 0xff;  // past the frame: nothing driven
        }
    }
}

}  // namespace tavlo::board
