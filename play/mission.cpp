#include "play/mission.h"

namespace vlt {
Mission mMission;
} // namespace vlt
