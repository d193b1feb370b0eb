// Never installs the simulated buses, so building an analog chain fails as on a board
// without I2C: what a failed construction leaves set up follows the order of its steps.
#include "support/gpio_fixture.h"

#include <tavlo/AppGasSensor.h>
#include <tavlo/AppSoilMoistureSensor.h>
#include <tavlo/errors.h>

#include <filesystem>

using namespace tavlo;

namespace {

class AnalogOrderTest : public tavlo::testing::SimulatedBoardTest {
protected:
    void SetUp() override {
        if (std::filesystem::exists("/dev/i2c-1")) GTEST_SKIP() << "an I2C bus exists here";
    }
};

TEST_F(AnalogOrderTest, SoilMoistureSetsUpItsPinBeforeTheChain) {
    EXPECT_THROW(AppSoilMoistureSensor(24, gpio::PULL_DOWN, ads1115::P0), BusError);
    EXPECT_EQ(actions(24), std::vector<std::string>{"setup_input pull_down"});
}

TEST_F(AnalogOrderTest, GasSensorBuildsTheChainBeforeTouchingItsPin) {
    EXPECT_THROW(AppGasSensor(22, gpio::PULL_DOWN, ads1115::P0), BusError);
    EXPECT_TRUE(actions(22).empty());
}

}  // namespace
