// A fresh simulated board for every test, and the pin histories in their readable form.
#pragma once

#include "support/eventually.h"
#include "tavlo/gpio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlo::testing {

class SimulatedBoardTest : public ::testing::Test {
protected:
    gpio::SimulatedBoard& board = gpio::use_simulated_board();

    std::vector<std::string> actions(int pin) const {
        std::vector<std::string> out;
        for (const auto& a : board.history(pin)) out.push_back(gpio::to_string(a));
        return out;
    }
};

}  // namespace tavlo::testing
