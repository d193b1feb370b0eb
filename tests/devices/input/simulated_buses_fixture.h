// A fresh simulated world for every test: the buses and the GPIO board that carries their
// chip selects and data lines.
#pragma once

#include <gtest/gtest.h>

#include <tavlo/board.h>
#include <tavlo/board/simulated.h>
#include <tavlo/gpio.h>

class SimulatedBusesTest : public ::testing::Test {
protected:
    void SetUp() override { sim.reset(); }

    tavlo::gpio::SimulatedBoard& pins = tavlo::gpio::use_simulated_board();
    tavlo::board::SimulatedBuses& sim = tavlo::board::use_simulated_buses();
};
