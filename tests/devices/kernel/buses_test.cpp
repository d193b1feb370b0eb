// i2c-dev and spidev against a stand-in kernel: the transfers the kernel is handed and what
// its refusals become.
#include "devices/kernel/board_kernel.h"

#include <linux/i2c.h>
#include <linux/spi/spidev.h>

#include <tavlo/board.h>
#include <tavlo/errors.h>
#include <tavlo/max31855.h>

#include <gmock/gmock.h>

#include <cerrno>
#include <functional>
#include <ostream>

using namespace tavlo;
using tavlo::testing::board_kernel;
using tavlo::testing::FakeKernel;
using ::testing::HasSubstr;
using Messages = std::vector<FakeKernel::Message>;
using Bytes = std::vector<std::uint8_t>;

namespace {

const std::string i2c_bus = "/dev/i2c-1";
const std::string spi_bus = "/dev/spidev0.0";

struct I2cCase {
    const char* name;
    std::function<void(board::I2C&, std::span<std::uint8_t> in)> call;
    Messages sent;        // what the kernel was handed, in one I2C_RDWR
    // Its length also sizes the buffer passed to `call`, so an empty list means the transfer reads
    // nothing.
    Bytes read;           // what the caller got
};
void PrintTo(const I2cCase& c, std::ostream* os) { *os << c.name; }

class I2cTransferTest : public ::testing::TestWithParam<I2cCase> {
protected:
    // The chip is registered again for each case, with a handler bound to this fixture's own
    // `pointer`, so a read without a written byte starts at register 0.
    void SetUp() override {
        // A register file: the first written byte points, reads start there.
        kernel.add_i2c_chip(i2c_bus, address, [this](Messages& msgs) {
            // Messages are handled in the order sent, so a write sets the pointer for the read
            // behind it: writing 0x05 makes two reads give 0xa5 and 0xa6, the pointer moving on
            // after each byte.
            for (auto& m : msgs) {
                if (!(m.flags & I2C_M_RD)) pointer = m.data.empty() ? pointer : m.data[0];
                else
                    for (auto& b : m.data) b = static_cast<std::uint8_t>(0xa0 + pointer++);
            }
            return 0;
        });
    }
    FakeKernel& kernel = board_kernel();
    std::uint16_t address = 0x29;
    std::uint8_t pointer = 0;
};

TEST_P(I2cTransferTest, IsOneCombinedTransferOfTheKernel) {
    const auto before = kernel.i2c_transfers(i2c_bus).size();
    board::I2C i2c(board::SCL, board::SDA);
    Bytes in(GetParam().read.size());
    GetParam().call(i2c, in);
    const auto transfers = kernel.i2c_transfers(i2c_bus);
    // Two separate ioctls would make this `before + 2`. It is an ASSERT because `back()` below
    // needs a non-empty list.
    ASSERT_EQ(transfers.size(), before + 1);
    EXPECT_EQ(transfers.back(), GetParam().sent);
    EXPECT_EQ(in, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, I2cTransferTest,
    ::testing::Values(
        // Pointer and read in one ioctl: a repeated start, nothing in between.
        I2cCase{"WriteThenRead",
                [](auto& i2c, auto in) {
                    const std::uint8_t reg[] = {0x05};
                    i2c.write_then_read(0x29, reg, in);
                },
                {{0x29, 0, {0x05}}, {0x29, I2C_M_RD, {0xa5, 0xa6}}},
                {0xa5, 0xa6}},
        I2cCase{"Write",
                [](auto& i2c, auto) {
                    const std::uint8_t bytes[] = {0x01, 0xc3, 0x83};
                    i2c.write(0x29, bytes);
                },
                {{0x29, 0, {0x01, 0xc3, 0x83}}},
                {}},
        I2cCase{"Read", [](auto& i2c, auto in) { i2c.read(0x29, in); }, {{0x29, I2C_M_RD, {0xa0, 0xa1, 0xa2}}},
                {0xa0, 0xa1, 0xa2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(I2cRefusal, AnAbsentChipIsABusErrorNamingTheAddressAndTheKernelsReason) {
    // Called for its effect alone: it makes /dev/i2c-1 exist before the bus object opens it.
    board_kernel();
    board::I2C i2c(board::SCL, board::SDA);
    std::uint8_t in[2];
    const std::uint8_t reg[] = {0x00};
    try {
        i2c.write_then_read(0x48, reg, in);  // nothing at 0x48: no acknowledge
        FAIL() << "no BusError";
    } catch (const BusError& e) {
        EXPECT_STREQ(e.what(), "I2C transfer to 0x48 on /dev/i2c-1 failed: Remote I/O error");
    }
}

// The chip select the driver drives, as it was set.
struct RecordingChipSelect final : board::ChipSelect {
    // Low selects the chip and high releases it, so one complete transfer leaves {false, true}.
    std::vector<bool> levels;
    void set(bool high) override { levels.push_back(high); }
    board::Pin pin() const override { return board::D5; }
};

class SpiTest : public ::testing::Test {
protected:
    // The controller has to be replaced before the bus object is built, since the tests look at
    // the modes asked for while it opens.
    void open(bool takes_no_cs) {
        kernel.add_spi(spi_bus, takes_no_cs);  // a fresh controller
        spi = std::make_shared<board::SPI>();
    }
    FakeKernel& kernel = board_kernel();
    std::shared_ptr<board::SPI> spi;
    RecordingChipSelect cs;
};

TEST_F(SpiTest, ModeZeroWithoutTheControllersChipSelectWhereItTakesThat) {
    open(true);
    const auto state = kernel.spi(spi_bus);
    EXPECT_EQ(state.modes_asked, (std::vector<std::uint32_t>{SPI_MODE_0 | SPI_NO_CS}));
    EXPECT_EQ(state.mode, SPI_MODE_0 | SPI_NO_CS);
    EXPECT_EQ(state.bits, 8);
    EXPECT_EQ(state.speed, 1'000'000u);
    kernel.spi_answer(spi_bus, {0x12, 0x34, 0x56});
    const std::uint8_t out[] = {0x9f};
    std::uint8_t in[3];
    spi->transfer(cs, out, in);
    EXPECT_EQ(Bytes(in, in + 3), (Bytes{0x12, 0x34, 0x56}));
    // One byte out and three in make a single three-byte transfer: the command is padded with
    // zeros, and the answer's first byte is the one clocked in while 0x9f goes out.
    EXPECT_EQ(kernel.spi(spi_bus).sent, (std::vector<Bytes>{{0x9f, 0, 0}}));
    EXPECT_EQ(kernel.spi(spi_bus).hardware_cs_toggles, 0);
    EXPECT_EQ(cs.levels, (std::vector<bool>{false, true}));
}

TEST_F(SpiTest, AControllerThatRefusesNoChipSelectKeepsModeZeroWithItsOwn) {
    open(false);
    const auto state = kernel.spi(spi_bus);
    // The refused request stays in the list, which shows that the fallback drops only SPI_NO_CS
    // and keeps mode 0.
    EXPECT_EQ(state.modes_asked, (std::vector<std::uint32_t>{SPI_MODE_0 | SPI_NO_CS, SPI_MODE_0}));
    EXPECT_EQ(state.mode, SPI_MODE_0);
    std::uint8_t in[4];
    spi->read(cs, in);
    // The controller's own select line now moves too, once for the one transfer.
    EXPECT_EQ(kernel.spi(spi_bus).hardware_cs_toggles, 1);
}

TEST_F(SpiTest, AFailedTransferIsABusErrorAndDeselectsTheChip) {
    open(true);
    kernel.spi_fail_next(spi_bus, EIO);
    std::uint8_t in[4];
    try {
        spi->read(cs, in);
        FAIL() << "no BusError";
    } catch (const BusError& e) {
        EXPECT_STREQ(e.what(), "SPI transfer on /dev/spidev0.0 failed: Input/output error");
    }
    // The rising level must come even though the read threw; otherwise the chip would stay
    // selected and answer during the next transfer on the bus.
    EXPECT_EQ(cs.levels, (std::vector<bool>{false, true}));
}

TEST_F(SpiTest, TheMax31855ReadsItsFrameThroughSpidev) {
    open(true);
    auto select = std::make_shared<RecordingChipSelect>();
    max31855::MAX31855 sensor(spi, select);
    // The thermocouple value is the top 14 bits in steps of 0.25 C: 0x0190 >> 2 = 100, so 25 C.
    // The cold junction is the top 12 bits of the lower half in steps of 0.0625 C: 0x1900 >> 4 =
    // 400, also 25 C.
    kernel.spi_answer(spi_bus, {0x01, 0x90, 0x19, 0x00});  // 25 C, cold junction 25 C
    EXPECT_EQ(sensor.temperature(), 25.0);
    // An absent chip on the Pi: MISO pulled down reads as a frame of 0 C, no fault.
    kernel.spi_answer(spi_bus, {0, 0, 0, 0});
    EXPECT_EQ(sensor.temperature(), 0.0);
    // A read has nothing to say to the chip, so zeros are clocked out for the four bytes of each
    // frame.
    EXPECT_EQ(kernel.spi(spi_bus).sent, (std::vector<Bytes>{{0, 0, 0, 0}, {0, 0, 0, 0}}));
}

}  // namespace
