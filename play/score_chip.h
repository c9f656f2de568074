// Score chips (the least of it the mission rules read).
#pragma once

#include <cstdint>

namespace vlt {
extern int32_t mChipsTaken; // chips taken in the play
} // namespace vlt
