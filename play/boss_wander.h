// The boss wander mover: every boss crosses the enemy area in straight lines, bounces off the territory's
// edge in a random new heading, now and then bends its course a little, leaves a trail for bodies that
// follow the head, and publishes its position for the loop closing.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Set and cleared by BossWander while a boss waits at a wall until it has turned.
constexpr uint32_t BS_WAIT_TURN = 0x100;

constexpr int TRAIL_LENGTH = 2048;

struct TrailPoint {
    int32_t x;     // 16.16
    int32_t y;     // 16.16
    int32_t angle; // 0..4095
};

// The record at the head of every boss (and of the instructions demo's enemy), fields in this order.
struct BossMotion {
    int32_t m_x = 0; // 16.16 position of the hot spot
    int32_t m_y = 0;
    int32_t m_angle = 0;       // heading 0..4095 (0 right, 1024 down)
    int32_t m_targetAngle = 0; // heading to turn toward; the boss turns, not the mover
    int32_t m_stateFrame = 0;
    int32_t m_timer = 0; // frames left in the boss state; held still while waiting at a wall
    int32_t m_scale = 0x10000;
    int32_t m_scaleTick = 0;
    int32_t m_moveAcc = 0; // 16.16 step budget carried between calls
    uint32_t m_state = 0;
    int32_t m_idle = 0;
    RECT m_fieldBox{};             // tested against the walls, relative to the hot spot
    TrailPoint* m_trail = nullptr; // null, or a ring of TRAIL_LENGTH entries owned by the boss
    int32_t m_trailHead = 0;       // next ring entry to write
};

namespace vlt {
// The published boss position (16.16) from which the loop closing starts.
extern int32_t mBossX;
extern int32_t mBossY;
} // namespace vlt

// Moves the boss for one frame at speed (16.16 px per frame at scale 1.0). trailEveryStep 1 writes a trail
// entry after every whole-pixel step, 0 one entry per call; waitAtWall non-zero stops at a wall until the
// boss has turned to the new heading. mostSteps bounds the whole-pixel steps of the call, the work of a
// frame: the whole pixels the budget holds past them are dropped, its fraction kept. Returns the whole
// pixels the budget held for the call (0 while the boss waits to turn), walked or not.
int32_t BossWander(BossMotion* motion, int32_t speed, uint8_t trailEveryStep, uint8_t waitAtWall,
                   int32_t mostSteps = INT32_MAX);
