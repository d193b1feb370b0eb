// Without an explicit choice of simulation, missing bus devices are errors naming them.
#include <gtest/gtest.h>

#include <tavlo/board/chip_select.h>
#include <tavlo/board.h>
#include <tavlo/errors.h>

#include <filesystem>

using namespace tavlo;

namespace {

// Runs make and expects a BusError whose text contains the device path; another exception type
// escapes and fails the test. The skip returns from this helper only, so a caller should do
// nothing after it.
template <class Make>
void expect_bus_error_naming(const char* device, Make make) {
    if (std::filesystem::exists(device)) GTEST_SKIP() << device << " exists here";
    try {
        make();
        FAIL() << "no BusError";
    } catch (const BusError& e) {
        EXPECT_NE(std::string(e.what()).find(device), std::string::npos) << e.what();
    }
}

}  // namespace

// Uses no simulated fixture, since constructing that would choose simulation.
TEST(NoSimulation, MissingI2cBusIsBusErrorNamingIt) {
    expect_bus_error_naming("/dev/i2c-1", [] { board::I2C(board::SCL, board::SDA); });
}

TEST(NoSimulation, MissingSpiBusIsBusErrorNamingIt) {
    expect_bus_error_naming("/dev/spidev0.0", [] { board::SPI(); });
}

// Has its own try block because the error type is GpioError and the text must name the pin, not a
// device path.
TEST(NoSimulation, ChipSelectWithoutGpioChipIsGpioErrorNamingThePin) {
    if (std::filesystem::exists("/dev/gpiochip0")) GTEST_SKIP() << "a GPIO chip exists here";
    try {
        board::chip_select(board::D5);
        FAIL() << "no GpioError";
    } catch (const GpioError& e) {
        EXPECT_NE(std::string(e.what()).find("D5"), std::string::npos) << e.what();
    }
}
