// The score chips' counters.
#pragma once

#include <cstdint>

namespace vlt {
extern int32_t mChipLevel;     // 0..18, the level new chips take
extern int32_t mChipValue;     // value of a level-18 chip
extern int32_t mChipsForLevel; // chips taken since the last reset
extern int32_t mChipsTaken;    // chips taken since the new game
} // namespace vlt
