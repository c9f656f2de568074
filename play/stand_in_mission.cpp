// STAND-IN, not the game's missions: the mission record the front end writes to until missions are built.
#include "play/mission.h"

namespace vlt {
Mission mMission{};
} // namespace vlt
