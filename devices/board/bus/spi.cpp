// The SPI bus: Linux spidev in mode 0 without the controller's own chip select where it
// allows that; chip select is a separate line the bus drives around each transfer.
#include "bus/internal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <linux/spi/spidev.h>

#include <tavlo/errors.h>
#include <tavlo/kernel_calls.h>

namespace tavlo::board {
namespace {

// Carries full-duplex exchanges between a caller and a chip, over a spidev node or another
// SpiDevice. SPI takes the bus lock, pulls the select low, hands both buffers to the device and
// raises the select again, also when the device throws. The Linux device opens and configures its
// descriptor once, then sends one kernel message per transfer.
constexpr const char* kDefaultBus = "/dev/spidev0.0";
constexpr std::uint32_t kSpeedHz = 1'000'000;

class LinuxSpi final : public SpiDevice {
public:
    explicit LinuxSpi(std::string path) : path_(std::move(path)) {
        fd_ = detail::open_bus("SPI", path_);
        // The chip selects are our own lines: the controller's own (CE0 for spidev0.0) stays
        // idle where the controller can leave it so, and toggles beside ours where it cannot.
        std::uint8_t mode = SPI_MODE_0 | SPI_NO_CS, bits = 8;
        std::uint32_t speed = kSpeedHz;
        int refused = kernel::ioctl(fd_, SPI_IOC_WR_MODE, &mode);
        if (refused < 0 && errno == EINVAL) {
            mode = SPI_MODE_0;
            refused = kernel::ioctl(fd_, SPI_IOC_WR_MODE, &mode);
        }
        if (refused < 0 || kernel::ioctl(fd_, SPI_IOC_WR_BITS_PER_WORD, &bits) < 0 ||
            kernel::ioctl(fd_, SPI_IOC_WR_MAX_SPEED_HZ, &speed) < 0) {
            int error = errno;
            kernel::close(fd_);
            throw BusError("SPI bus " + path_ + " refused mode 0: " + std::strerror(error));
        }
    }
    ~LinuxSpi() override { kernel::close(fd_); }
    LinuxSpi(const LinuxSpi&) = delete;
    LinuxSpi& operator=(const LinuxSpi&) = delete;

    void transfer(std::span<const std::uint8_t> out, std::span<std::uint8_t> in) override {
        std::vector<std::uint8_t> tx(std::max(out.size(), in.size()), 0);
        std::copy(out.begin(), out.end(), tx.begin());
        std::vector<std::uint8_t> rx(tx.size(), 0);
        spi_ioc_transfer t{};
        t.tx_buf = reinterpret_cast<std::uintptr_t>(tx.data());
        t.rx_buf = reinterpret_cast<std::uintptr_t>(rx.data());
        t.len = static_cast<std::uint32_t>(tx.size());
        t.speed_hz = kSpeedHz;
        t.bits_per_word = 8;
        if (kernel::ioctl(fd_, SPI_IOC_MESSAGE(1), &t) < 0)
            throw BusError("SPI transfer on " + path_ + " failed: " + std::strerror(errno));
        std::copy_n(rx.begin(), in.size(), in.begin());
    }

    const std::string& name() const override { return path_; }

private:
    std::string path_;
    int fd_;
};

}  // namespace

SPI::SPI() {
    if (detail::simulation())
        device_ = detail::simulated_spi();
    else
        device_ = std::make_shared<LinuxSpi>(kDefaultBus);
}

SPI::SPI(std::shared_ptr<SpiDevice> device) : device_(std::move(device)) {}

void SPI::transfer(ChipSelect& cs, std::span<const std::uint8_t> out,
                   std::span<std::uint8_t> in) {
    // Taken before the select falls and released on leaving the function, after the select is
    // raised, so the lock covers the whole time the chip is selected.
    std::lock_guard bus(detail::bus_lock(device_->name(), -1));
    cs.set(false);
    try {
        device_->transfer(out, in);
    } catch (...) {
        // Deselect on the way out too, or the chip keeps the bus.
        cs.set(true);
        throw;
    }
    cs.set(true);
}

const std::string& SPI::device_name() const { return device_->name(); }

}  // namespace tavlo::board
