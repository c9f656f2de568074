/*
 * Spends a per-frame budget of movement in steps along the heading, testing the walls one axis at
 * a time. A blocked step picks a new heading, taken at once or left for the boss to turn to, while
 * a free step may bend the course slightly. The budget's fraction, the headings and the wait flag
 * live in BossMotion and carry over between calls.
 */
#include "play/boss_wander.h"

#include "play/hit_test.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vlt {
int32_t mBossX = 0;
int32_t mBossY = 0;
} // namespace vlt

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int kBlockedX = 1;
constexpr int kBlockedY = 2;

// A heading in the quarter turn away from the wall that blocked one axis.
int32_t TurnAwayFromWall(int32_t a, int blocked, int32_t r) {
    // Reverses the blocked axis and keeps the direction along the other. With r in 0..1023,
    // heading 500 (right and down) blocked in x becomes 1024..2047, left and down.
    if (blocked == kBlockedX) {
        if (((a + 1024) & 0x800) == 0) { // heading right-ish
            return a <= 1024 ? 1024 + r : 2048 + r;
        }
        return a < 2048 ? r : 3072 + r;
    }
    if (a < 2047) {
        return a <= 1024 ? 3072 + r : 2048 + r;
    }
    return a > 3072 ? r : 1024 + r;
}

void WriteTrail(BossMotion* m) {
    m->m_trail[m->m_trailHead] = {m->m_x, m->m_y, m->m_angle};
    // The mask wraps 2047 to 0 and relies on TRAIL_LENGTH being a power of two; the oldest entry
    // is overwritten.
    m->m_trailHead = (m->m_trailHead + 1) & (TRAIL_LENGTH - 1);
}

} // namespace

int32_t BossWander(BossMotion* m, int32_t speed, uint8_t trailEveryStep, uint8_t waitAtWall,
                   int32_t mostSteps) {
    if (m->m_state & BS_WAIT_TURN) {
        // The wait ends only when the heading equals the target exactly, so the turning code must
        // land on it.
        if (m->m_angle != m->m_targetAngle) {
            m->m_moveAcc = 0;
            m->m_timer += 1;
            return 0;
        }
        m->m_state &= ~BS_WAIT_TURN;
    }
    // The product needs 64 bits: speed 0x30000 at scale 0x10000 exceeds 32 bits before the shift
    // brings it back to three steps.
    m->m_moveAcc += static_cast<int32_t>((static_cast<int64_t>(speed) * m->m_scale) >> 16);
    const int32_t asked = m->m_moveAcc >= kOne ? m->m_moveAcc >> 16 : 0;

    for (int32_t steps = 0; m->m_moveAcc >= kOne; ++steps) {
        if (steps >= mostSteps) {
            // With a budget of 5.25 and mostSteps 3, 2.25 is left here and 0.25 is kept.
            m->m_moveAcc &= kOne - 1;
            break;
        }
        const int32_t nx = m->m_x + CosFx(m->m_angle);
        const int32_t ny = m->m_y + SinFx(m->m_angle);
        // Walls are tested only when the whole-pixel position changes: 10.7 to 11.4 gives 1, 10.1
        // to 10.8 gives 0 and moves freely.
        const int ddx = (nx >> 16) - (m->m_x >> 16);
        const int ddy = (ny >> 16) - (m->m_y >> 16);
        int blocked = 0;
        if (ddx != 0) {
            if (CanMoveRect(m->m_fieldBox, m->m_x, m->m_y, ddx, 0, m->m_scale)) {
                m->m_x = nx;
            } else {
                blocked = kBlockedX;
            }
        } else {
            m->m_x = nx;
        }
        if (ddy != 0) {
            // Tested from the x just updated, so a diagonal step cannot slip through a corner that
            // each axis alone would clear.
            if (CanMoveRect(m->m_fieldBox, m->m_x, m->m_y, 0, ddy, m->m_scale)) {
                m->m_y = ny;
            } else {
                blocked |= kBlockedY;
            }
        } else {
            m->m_y = ny;
        }
        // Blocked steps are paid for too; otherwise a boss held at a wall could keep the loop
        // running.
        m->m_moveAcc -= kOne;

        if (blocked == (kBlockedX | kBlockedY)) {
            // A corner: back the way it came, without a draw or a trail entry.
            if (waitAtWall) {
                m->m_moveAcc = 0;
            } else {
                m->m_angle = (m->m_angle + 2048) & 0xFFF;
            }
            m->m_targetAngle = (m->m_targetAngle + 2048) & 0xFFF;
            continue;
        }
        if (blocked) {
            const int32_t r = static_cast<int32_t>(Random1(1024));
            m->m_targetAngle = TurnAwayFromWall(m->m_angle, blocked, r) & 0xFFF;
            if (waitAtWall) {
                // Emptying the budget ends the loop, and the flag holds later calls at the top
                // until the turn is done.
                m->m_moveAcc = 0;
                m->m_state |= BS_WAIT_TURN;
            } else {
                m->m_angle = m->m_targetAngle;
            }
        } else {
            const uint32_t bend = Random1(10);
            // A new bend waits until the last turn is complete. It shifts the target by r - 64, so
            // r = 0 gives -64, and leaves the turning to the boss.
            if (bend == 0 && m->m_targetAngle == m->m_angle) {
                const int32_t r = static_cast<int32_t>(Random1(128));
                m->m_targetAngle = (m->m_targetAngle + r - 64) & 0xFFF;
            }
        }
        if (m->m_trail && trailEveryStep == 1) {
            WriteTrail(m);
        }
    }
    if (m->m_trail && trailEveryStep == 0) {
        WriteTrail(m);
    }
    vlt::mBossX = m->m_x;
    vlt::mBossY = m->m_y;
    return asked;
}
