#include "play/mission.h"

namespace vlt {
Mission mMission;
bool (*mCapturedBossCheck)() = nullptr;
} // namespace vlt
