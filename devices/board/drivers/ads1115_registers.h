// ADS1115 register map and bit fields, as the datasheet names them. Shared by the driver and
// the simulated chip.
#pragma once

#include <cstdint>

namespace tavlo::ads1115::reg {

// Address pointer register values.
inline constexpr std::uint8_t CONVERSION = 0x00;
inline constexpr std::uint8_t CONFIG = 0x01;
inline constexpr std::uint8_t LO_THRESH = 0x02;
inline constexpr std::uint8_t HI_THRESH = 0x03;

// Config register.
inline constexpr std::uint16_t OS = 1u << 15;  // write: start a single conversion; read: 1 = idle
inline constexpr int MUX_SHIFT = 12;           // 3 bits
inline constexpr std::uint16_t MUX_MASK = 0x7u << MUX_SHIFT;
inline constexpr std::uint16_t MUX_SINGLE_0 = 0x4;  // AINp = AIN0, AINn = GND; +1, +2, +3
inline constexpr int PGA_SHIFT = 9;  // 3 bits
inline constexpr std::uint16_t PGA_MASK = 0x7u << PGA_SHIFT;
inline constexpr std::uint16_t MODE = 1u << 8;  // 1 = single-shot / power-down
inline constexpr int DR_SHIFT = 5;              // 3 bits
inline constexpr std::uint16_t DR_MASK = 0x7u << DR_SHIFT;
inline constexpr std::uint16_t COMP_QUE_DISABLE = 0x3;
inline constexpr std::uint16_t CONFIG_RESET = 0x8583;

// Full scale per PGA code (codes 5..7 are all +-0.256 V).
inline constexpr double PGA_FULL_SCALE[8] = {6.144, 4.096, 2.048, 1.024, 0.512, 0.256, 0.256, 0.256};
// Samples per second per DR code.
inline constexpr int DATA_RATES[8] = {8, 16, 32, 64, 128, 250, 475, 860};

}  // namespace tavlo::ads1115::reg
