// A fresh simulated world for every test.
#pragma once

#include <gtest/gtest.h>

#include <tavlo/board.h>
#include <tavlo/board/simulated.h>

class SimulatedBusesTest : public ::testing::Test {
protected:
    void SetUp() override { sim.reset(); }

    tavlo::board::SimulatedBuses& sim = tavlo::board::use_simulated_buses();
};
