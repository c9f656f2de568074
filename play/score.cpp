#include "play/score.h"

namespace vlt {
DecimalNumber mScore;
DecimalNumber mExtendScore(1000000000);
int32_t mMaxChain = 0;
} // namespace vlt
