// MAX31855 driver: one 32-bit frame per reading, fault bits turned into errors.
#include "drivers/max31855_registers.h"

#include <tavlo/errors.h>
#include <tavlo/max31855.h>

#include <cstdio>

namespace tavlo::max31855 {

namespace {
std::string frame_text(std::uint32_t raw) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", raw);
    return std::string("(frame ") + hex + ")";
}
}  // namespace

MAX31855::MAX31855(std::shared_ptr<board::SPI> spi, std::shared_ptr<board::ChipSelect> cs)
    : spi_(std::move(spi)), cs_(std::move(cs)) {
    cs_->set(true);
}

double MAX31855::temperature() {
    std::uint8_t bytes[4];
    spi_->read(*cs_, bytes);
    const std::uint32_t raw = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                              std::uint32_t{bytes[2]} << 8 | bytes[3];
    return decode(raw);
}

double MAX31855::decode(std::uint32_t raw) {
    // MISO floats high with nothing driving it; D17 and D3 of a real frame are always 0.
    if (raw == 0xffffffffu)
        throw DeviceError("MAX31855: no device answered (frame 0xffffffff)");
    if (raw & frame::RESERVED)
        throw DeviceError("MAX31855: not a frame of this chip, its always-zero bits D17 or D3 are set " +
                          frame_text(raw));
    if (raw & (frame::FAULT | frame::OC | frame::SCG | frame::SCV)) {
        std::string faults;
        auto add = [&](std::uint32_t bit, const char* name) {
            if (!(raw & bit)) return;
            if (!faults.empty()) faults += ", ";
            faults += name;
        };
        add(frame::OC, "open circuit");
        add(frame::SCG, "short to GND");
        add(frame::SCV, "short to VCC");
        if (faults.empty()) faults = "unspecified fault";
        throw DeviceError("MAX31855 thermocouple fault: " + faults + " " + frame_text(raw));
    }
    // Arithmetic shift of the top 14 bits keeps the sign.
    const auto code = static_cast<std::int32_t>(raw) >> frame::TC_SHIFT;
    return code * frame::TC_RESOLUTION;
}

}  // namespace tavlo::max31855
