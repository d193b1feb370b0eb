// MAX31855 output frame, 32 bits, most significant first, as the datasheet lays it out.
// Shared by the driver and the simulated chip.
#pragma once

#include <cstdint>

namespace tavlo::max31855::frame {

inline constexpr int TC_SHIFT = 18;  // D31..D18: thermocouple, signed 14 bits, 0.25 C
inline constexpr int TC_BITS = 14;
inline constexpr double TC_RESOLUTION = 0.25;
inline constexpr std::uint32_t RESERVED = 1u << 17 | 1u << 3;  // D17 and D3: always 0
inline constexpr std::uint32_t FAULT = 1u << 16;  // D16: any fault
inline constexpr int INTERNAL_SHIFT = 4;          // D15..D4: cold junction, signed 12 bits
inline constexpr int INTERNAL_BITS = 12;
inline constexpr double INTERNAL_RESOLUTION = 0.0625;
inline constexpr std::uint32_t SCV = 1u << 2;  // short to VCC
inline constexpr std::uint32_t SCG = 1u << 1;  // short to GND
inline constexpr std::uint32_t OC = 1u << 0;   // open circuit

}  // namespace tavlo::max31855::frame
