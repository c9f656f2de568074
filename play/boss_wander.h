// The boss's motion record and the published boss position (the least of it the mission rules use).
#pragma once

#include <cstdint>

#include "platform/types.h"

struct TrailPoint {
    int32_t x, y, angle;
};

// The record at the head of every boss.
struct BossMotion {
    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_targetAngle;
    int32_t m_stateFrame;
    int32_t m_timer;
    int32_t m_scale;
    int32_t m_scaleTick;
    int32_t m_moveAcc;
    uint32_t m_state;
    int32_t m_idle;
    RECT m_fieldBox;
    TrailPoint* m_trail;
    int32_t m_trailHead;
};

namespace vlt {
extern int32_t mBossX; // 16.16
extern int32_t mBossY;
} // namespace vlt
