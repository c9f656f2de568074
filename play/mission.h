// The rules of the current mission.
#pragma once

#include <cstdint>

class Mission {
public:
    uint8_t mActive = 0;      // an event script is loaded and drives the boss
    uint8_t mIsMission = 0;   // the current play is a mission
    uint8_t mKeepSelect = 0;  // the game scene goes to the stage start instead of the mission board
    int32_t mTargets[3] = {}; // the play's start stock, start bombs and time limit in frames
};

namespace vlt {
extern Mission mMission;
} // namespace vlt
