// The rules of the current mission.
#pragma once

#include <cstdint>

class Mission {
public:
    uint8_t mIsMission = 0;   // the current play is a mission
    int32_t mTargets[3] = {}; // the play's start stock, start bombs and time limit in frames
};

namespace vlt {
extern Mission mMission;
} // namespace vlt
