#include "play/boss_wander.h"

namespace vlt {
int32_t mBossX = 0;
int32_t mBossY = 0;
} // namespace vlt
