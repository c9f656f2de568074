// The boss wander mover: the straight-line wandering of every boss through the enemy area, bouncing off the
// player's territory, with the trail ring and the published boss position.
#pragma once

#include <cstdint>

#include "platform/types.h"

// One entry of a boss's trail ring.
struct TrailPoint {
    int32_t x, y; // 16.16
    int32_t angle;
};
inline constexpr int TRAIL_LENGTH = 2048;

// The record that opens every boss.
struct BossMotion {
    int32_t m_x, m_y; // 16.16 position of the hot spot
    int32_t m_angle;  // heading 0..4095
    int32_t m_targetAngle;
    int32_t m_stateFrame;
    int32_t m_timer; // frames left in the boss state
    int32_t m_scale; // 16.16
    int32_t m_scaleTick;
    int32_t m_moveAcc; // 16.16 step budget
    uint32_t m_state;  // BS_* bits
    int32_t m_idle;
    RECT m_fieldBox;     // tested against the field walls, relative to the hot spot
    TrailPoint* m_trail; // null, or TRAIL_LENGTH entries
    int32_t m_trailHead;
};

// One frame of wandering at speed (16.16 pixels per frame at scale 1.0).
void BossWander(BossMotion* motion, int32_t speed, uint8_t trailEveryStep, uint8_t waitForTurn);

namespace vlt {
extern int32_t mBossX; // 16.16
extern int32_t mBossY;
} // namespace vlt
