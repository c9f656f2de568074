// The rules of the current mission, and what the bosses ask of its event script.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct BossMotion;

class Mission {
public:
    uint32_t StepEvent(uint32_t state);
    bool TakeAttackEvent(BossMotion* motion);
    const int32_t* TakeAttackList();
    void PickSpawnPoint(int32_t& x, int32_t& y) const;

    uint8_t mActive = 0;     // an event script is loaded and drives the boss
    uint8_t mIsMission = 0;  // the current play is a mission
    uint8_t mKeepSelect = 0; // the game scene goes to the stage start instead of the mission board
    uint8_t mSpawnAroundStart = 0;
    int32_t mTargets[3] = {}; // the play's start stock, start bombs and time limit in frames
    RECT mStartRect{};
};

namespace vlt {
extern Mission mMission;
// Decides the boss-capture mission once its silhouette is taken: true clears, false fails. The boss unit of
// that mission sets it; while it is null, taking the silhouette clears.
extern bool (*mCapturedBossCheck)();
} // namespace vlt
