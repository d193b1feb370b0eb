// The I2C bus: Linux i2c-dev, every transfer one I2C_RDWR ioctl.
#include "bus/internal.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <linux/i2c-dev.h>
#include <linux/i2c.h>

#include <tavlo/errors.h>
#include <tavlo/kernel_calls.h>

namespace tavlo::board {
namespace {

constexpr const char* kBoardBus = "/dev/i2c-1";

class LinuxI2c final : public I2cDevice {
public:
    explicit LinuxI2c(std::string path)
        : path_(std::move(path)), fd_(detail::open_bus("I2C", path_)) {}
    ~LinuxI2c() override { kernel::close(fd_); }
    LinuxI2c(const LinuxI2c&) = delete;
    LinuxI2c& operator=(const LinuxI2c&) = delete;

    void transfer(std::uint8_t address, std::span<const std::uint8_t> out,
                  std::span<std::uint8_t> in) override {
        // One ioctl with both messages: a repeated start, no stop, between write and read.
        i2c_msg msgs[2];
        // Doubles as the next free slot, so an empty span leaves no gap: a read alone lands in
        // msgs[0] with count 1, a write then read fills both.
        __u32 count = 0;
        if (!out.empty())
            msgs[count++] = {address, 0, static_cast<__u16>(out.size()),
                             const_cast<__u8*>(out.data())};
        if (!in.empty())
            msgs[count++] = {address, I2C_M_RD, static_cast<__u16>(in.size()), in.data()};
        // With both spans empty nothing reaches the bus, so such a call cannot tell whether a chip
        // answers at the address.
        if (count == 0) return;
        i2c_rdwr_ioctl_data data{msgs, count};
        if (kernel::ioctl(fd_, I2C_RDWR, &data) < 0) detail::throw_i2c_error(path_, address, errno);
    }

    const std::string& name() const override { return path_; }

private:
    // Must stay declared before fd_: members are initialised in declaration order, and fd_ is
    // opened from path_.
    std::string path_;
    int fd_;
};

}  // namespace

I2C::I2C(Pin scl, Pin sda) {
    if (scl != SCL || sda != SDA)
        throw BusError("no I2C bus on " + scl.name() + " (SCL) and " + sda.name() +
                       " (SDA): the board's bus is on " + SCL.name() + " and " + SDA.name());
    // Decided once, at construction: this object keeps its device even if a simulation is
    // installed afterwards.
    if (detail::simulation())
        device_ = detail::simulated_i2c();
    else
        device_ = std::make_shared<LinuxI2c>(kBoardBus);
}

I2C::I2C(std::shared_ptr<I2cDevice> device) : device_(std::move(device)) {}

void I2C::write(std::uint8_t address, std::span<const std::uint8_t> bytes) {
    device_->transfer(address, bytes, {});
}

void I2C::read(std::uint8_t address, std::span<std::uint8_t> bytes) {
    device_->transfer(address, {}, bytes);
}

void I2C::write_then_read(std::uint8_t address, std::span<const std::uint8_t> out,
                          std::span<std::uint8_t> in) {
    device_->transfer(address, out, in);
}

// Blocks until the address is free. The transfer methods above take no lock themselves, so a
// caller can hold this one across several of them, as ADS1115::read_raw does. The mutex is not
// recursive: a thread must not ask again for an address it already holds.
std::unique_lock<std::mutex> I2C::lock(std::uint8_t address) {
    return std::unique_lock(detail::bus_lock(device_->name(), address));
}

const std::string& I2C::device_name() const { return device_->name(); }

}  // namespace tavlo::board
