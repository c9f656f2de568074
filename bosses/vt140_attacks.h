// The snake's four attacks and what they launch. Attack 1 turns the tail to the marker and launches pairs
// of crawlers that follow walls and fire rings; attack 2 fires volleys of bouncing shots from the head;
// attack 4 turns the tail to the marker and launches homing missiles that drop trails of bullets; attack 8
// lets bar pictures glide out of the head, then sends bars sweeping across the screen.
#pragma once

#include <cstdint>

#include "bosses/attack.h"
#include "bosses/vt140_unit.h"
#include "bosses/work_bound.h"
#include "platform/types.h"

namespace vt140 {

// The unit's attack rows in the order they start: bits 1, 2, 4, 8.
inline constexpr int ATTACK_ROW_COUNT = 4;
const AttackRow* AttackRows();

// An attack of the snake that acts from a point (the tail's or the head's at its start) and ends at once
// when the boss it began on is gone.
class CSnakeAttack : public CAttackBase {
public:
    CSnakeAttack(CBossFrame& boss, const AttackRow& row, int32_t x, int32_t y);

protected:
    CBoss* Snake() const { return m_snake == mBoss ? m_snake : nullptr; }
    // The tail turns toward the marker by at most the tail's turn step: true once it points right at it.
    bool TurnTail(CBoss& snake);
    // Phases 0 and 1 of the tail's attacks: the wait of the param field, then the tail's turn; true once
    // both are over (the phase is then 2 and the frame counter 0, in the frame the turn ended).
    bool WaitAndAimTail(CBoss& snake, int waitParam);

    CBoss* m_snake;
    int32_t m_aim;
};

// Bit 1: the tail turns to the marker, then launches pairs of edge crawlers.
class CAttack1 final : public CSnakeAttack {
public:
    using CSnakeAttack::CSnakeAttack;

protected:
    bool Phase() override;
};

// Bit 2: volleys of six bouncing shots from the head.
class CAttack2 final : public CSnakeAttack {
public:
    using CSnakeAttack::CSnakeAttack;

protected:
    bool Phase() override;
};

// The base heading of a bounce volley for the draw r: in the draw's quadrant, kept off its ends by the margin
// m and its spread.
int BounceVolleyAngle(int32_t r, int32_t m, int32_t spread);

// Bit 4: the tail turns to the marker, holds, then launches homing missiles one at a time.
class CAttack4 final : public CSnakeAttack {
public:
    using CSnakeAttack::CSnakeAttack;

protected:
    bool Phase() override;
};

// Bit 8: eight bar pictures glide out of the head and grow, then eight bars sweep the screen.
class CAttack8 final : public CSnakeAttack {
public:
    CAttack8(CBossFrame& boss, const AttackRow& row, int32_t x, int32_t y);

    int32_t m_scale;
    POINT m_from[8], m_to[8], m_cur[8];

protected:
    bool Phase() override;
};

// The most pixel steps of a crawler's flight in a frame: more than the diagonal of the field's surroundings
// (672 x 512 pixels), so that a flight that has not landed by then is outside them and culled. A forged
// crawler flies five.
inline constexpr int32_t FLIGHT_STEPS_MOST = 1024;
inline CWorkBound gFlightBound{"vt140 flight steps"};
// The most pixels a crawler crawls in a frame, the field's width, the work of a frame: a faster speed keeps
// the rest for the frames after. A forged crawler crawls two.
inline constexpr int32_t CRAWL_STEPS_MOST = 640;
inline CWorkBound gCrawlBound{"vt140 crawl steps"};

// Flies until it meets a wall, then follows it pixel by pixel, firing rings, until it comes back to where
// it landed, loses its wall or its time runs out.
class CEdgeCrawler final : public CTask {
public:
    CEdgeCrawler(int32_t x, int32_t y, int angle, int side);
    bool Update() override;
    void Draw() override;

    int32_t m_side;
    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_dir = 0;
    int32_t m_frame = 0;
    int32_t m_phase = 0; // 0 flight, 1 landed, 2 crawling
    int32_t m_startX = 0, m_startY = 0;
    int32_t m_startDir = 0;
    int32_t m_moveAcc = 0;
    int32_t m_emitCount = 0;

private:
    // Onto the first wall pixel next to the crawler of the five candidates from dir; false when stuck.
    bool StepOnWall(int dir);
};

// The crawl direction the landing takes first, from the flight heading and the side.
int CrawlStartDirection(int angle, int side);
// A wall pixel: PS_EDGE or PS_LINE (a guard byte or anything beyond is not).
bool IsWallPixel(int x, int y);

class CCrawlerSpark final : public CTask {
public:
    CCrawlerSpark(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_anim = 0;
};

class CCrawlerShot final : public CTask {
public:
    CCrawlerShot(int32_t x, int32_t y, int angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_vx, m_vy;
    int32_t m_angle;
    int32_t m_anim = 0;
};

// The most sub-steps of a missile in a frame, the work of a frame (each leaves a trail shot, a task): a
// forged missile makes one. More are left out and counted.
inline constexpr int32_t MISSILE_STEPS_MOST = 16;
inline CWorkBound gMissileStepBound{"vt140 missile steps"};

// Steers toward a point short of where the marker stood at its launch, passes it and cruises off; it never
// hurts, only its trail does.
class CHomingMissile final : public CTask {
public:
    CHomingMissile(int32_t x, int32_t y, int angle);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_vx = 0, m_vy = 0;
    int32_t m_count = 0;
    int32_t m_mode = 0; // 0 approaching, 1 closing in, 2 and above cruising
    int32_t m_speed = 0;
    int32_t m_targetX = 0, m_targetY = 0;
    int32_t m_divisor = 8;

private:
    void SetVelocity(int32_t speed);
    // One sub-step; false when the missile has left the box.
    bool SubStep();
};

// Waits, grows, holds (and hurts) and shrinks.
class CMissileTrailShot final : public CTask {
public:
    CMissileTrailShot(int32_t x, int32_t y, int angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_cell;
    int32_t m_size = 0; // 16.16, 0 up to just under 12.0
    int32_t m_phase = 0;
    int32_t m_age = 0;
};

class CSweepBar final : public CTask {
public:
    explicit CSweepBar(int index);
    bool Update() override;
    void Draw() override;

    int32_t m_index;
    int32_t m_kind;
    int32_t m_x, m_y;
    int32_t m_vx;
    int32_t m_state = 0;
    int32_t m_age = 0;
};

// A bar that has not come onto the screen within this many frames of moving ends.
inline constexpr int32_t BAR_APPROACH_LIMIT = 3600;

} // namespace vt140
