#include "play/score_chip.h"

namespace vlt {
int32_t mChipLevel = 0;
int32_t mChipValue = 10000;
int32_t mChipsForLevel = 0;
} // namespace vlt
