// Missions and their event scripts: what the bosses ask of the current mission.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct BossMotion;

class Mission {
public:
    uint8_t mActive = 0;    // an event script drives the boss
    uint8_t mIsMission = 0; // the play is a mission
    uint8_t mSpawnAroundStart = 0;
    RECT mStartRect;

    // Once per frame from every boss update.
    uint32_t StepEvent(uint32_t state);
    // True on the frame the script designates an attack; then the state is BS_MOVE and the timer 0.
    bool TakeAttackEvent(BossMotion* motion);
    // The designated attack list (its first value is the mask), handed out once; null when none.
    const int32_t* TakeAttackList();
    // The 16.16 point where a minion enters.
    void PickSpawnPoint(POINT* point);
};

namespace vlt {
extern Mission mMission;
} // namespace vlt
