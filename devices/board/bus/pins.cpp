/*
 * Forms a pin's name from its number: 4 gives "D4".
 */
#include <tavlo/board.h>

namespace tavlo::board {

std::string Pin::name() const { return "D" + std::to_string(id); }

}  // namespace tavlo::board
