// The board backend on the Linux GPIO character device (kernel uAPI v2).
#pragma once

#include "backend.h"
#include "dispatcher.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::gpio::detail {

// Labels of the chip that carries the header pins: Pi 1 to 3 and Zero, Pi 4, Pi 5.
inline constexpr const char* HEADER_CHIP_LABELS[] = {"pinctrl-bcm2835", "pinctrl-bcm2711", "pinctrl-rp1"};

struct ChipInfo {
    std::filesystem::path path;
    std::string label;
};

// The first gpiochipN in dir (by N) with a header-chip label; chip numbers differ between
// models and kernels, labels do not. GpioError naming what was found otherwise, with the
// kernel's reason for each chip that could not be opened or asked.
ChipInfo find_header_chip(const std::filesystem::path& dir);

// The header chip's backend. Every call to the kernel goes through tavlo/kernel_calls.h.
std::unique_ptr<Backend> open_chip_backend(Dispatcher& events, const std::filesystem::path& dir = "/dev");

}  // namespace tavlo::gpio::detail
