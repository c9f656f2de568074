// The rules of the current mission.
#pragma once

#include <cstdint>

struct Mission {
    uint8_t mActive;     // an event script is loaded and drives the boss
    uint8_t mIsMission;  // the current play is a mission
    uint8_t mKeepSelect; // the game scene goes to the stage start instead of the mission board
};

namespace vlt {
extern Mission mMission;
} // namespace vlt
