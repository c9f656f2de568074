#include "play/score_chip.h"

namespace vlt {
int32_t mChipsTaken = 0;
} // namespace vlt
