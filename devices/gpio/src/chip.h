// The board backend on the Linux GPIO character device (kernel uAPI v2).
#pragma once

#include "backend.h"
#include "dispatcher.h"

#include <filesystem>
#include <functional>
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

// The label a chip device reports, or nothing when it cannot be opened or asked.
using LabelReader = std::function<std::optional<std::string>(const std::filesystem::path&)>;
std::optional<std::string> read_chip_label(const std::filesystem::path& device);

// The first gpiochipN in dir (by N) with a header-chip label; chip numbers differ between
// models and kernels, labels do not. GpioError naming what was found otherwise.
ChipInfo find_header_chip(const std::filesystem::path& dir, const LabelReader& read_label = read_chip_label);

std::unique_ptr<Backend> open_chip_backend(Dispatcher& events);

}  // namespace tavlo::gpio::detail
