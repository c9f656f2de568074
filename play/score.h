// The score counters of the play.
#pragma once

#include <cstdint>

#include "runtime/decimal_number.h"

namespace vlt {
extern DecimalNumber mScore;       // the player's score
extern DecimalNumber mExtendScore; // score at which the next extend is granted
extern int32_t mMaxChain;          // highest graze chain of the play
} // namespace vlt
