// The seven attacks of boss unit vt010 and the shots and objects they make. The boss starts them from its
// tail point; attacks 0, 2 and 6 steer the tail while they run.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bosses/attack.h"
#include "bosses/minion_walk.h"
#include "bosses/vt010_unit.h"
#include "bosses/work_bound.h"

namespace vt010 {

// The rows the boss starts attacks from, in mask-bit order.
const AttackRow* AttackRows();
inline constexpr int ATTACK_ROW_COUNT = 7;

// An attack that acts from the boss's tail point and may steer the tail.
class CTailAttack : public CAttackBase {
public:
    CTailAttack(CBoss& boss, const AttackRow& row);

    int32_t m_aim;       // the marker angle as last refreshed
    int32_t m_spareTail; // steered in place of the boss's tail once the boss is gone

protected:
    // The boss's tail angle (or the spare one).
    int32_t& Tail();
    // Refreshes the aim every period frames and turns the tail toward it by at most step.
    void AimTail(int32_t period, int32_t step);
};

// Bit 0: aims the tail, fires a beam, then two volleys of four homing shots.
class CAttack0 final : public CTailAttack {
public:
    using CTailAttack::CTailAttack;

protected:
    bool Phase() override;
};

// Bits 1 and 3: fan volleys along the tail's angle; mode 1 adds homing volleys, mode 3 accelerating side
// shots. Ends by itself.
class CAttack1 final : public CAttackBase {
public:
    CAttack1(CBoss& boss, const AttackRow& row);

    int32_t m_angle;
    int32_t m_mode; // 1 or 3

protected:
    bool Phase() override;
};

// Bit 2: aims the tail, fires a beam, then accelerating side pairs.
class CAttack2 final : public CTailAttack {
public:
    using CTailAttack::CTailAttack;

protected:
    bool Phase() override;
};

// Bit 4: drums jump from the tail toward the marker and land with an impact. Credits the attack on a
// fixed frame, then lives on until its last drum is gone.
class CAttack4 final : public CAttackBase {
public:
    CAttack4(CBoss& boss, const AttackRow& row);
    ~CAttack4() override;
    void Draw() override;

    int32_t m_launched = 0;
    std::vector<std::unique_ptr<::CMinion>> m_drums;
    std::vector<MinionOrder> m_order;

protected:
    bool Phase() override;
};

// A jumping drum: rise, flight, hover over its landing mark, fall.
class CDrum final : public ::CMinion {
public:
    CDrum(int32_t x, int32_t y);
    bool Update() override;
    void Draw() override;
    int32_t GetSortKey() override;

    int32_t m_startX, m_startY;
    int32_t m_vx;
    int32_t m_targetX, m_targetY;
    int32_t m_sortKey;
    int32_t m_phase = 0;
    int32_t m_phaseFrame = 0;
    int32_t m_scale;
    int32_t m_faceLeft;
};

// Where a drum lands: a growing ring that hurts, sparks at its fifth frame.
class CDrumImpact final : public CTask {
public:
    CDrumImpact(int32_t x, int32_t y);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_scale = 0;
    int32_t m_age = 0;
};

// Bit 5: a ring of 64 shots around the boss that stop as mines and burst one by one in a shuffled order.
class CAttack5 final : public CAttackBase {
public:
    CAttack5(CBoss& boss, const AttackRow& row);
    ~CAttack5() override;

    int32_t m_releaseOrder[64];
    int32_t m_released = 0;

protected:
    bool Phase() override;
};

// The id (0..63) of the ring shot to burst this frame, or -1.
inline int32_t mReleaseId = -1;

class CRingShot final : public CShotBase {
public:
    CRingShot(int32_t x, int32_t y, int32_t angle, int32_t ring, int32_t id);
    bool Update() override;
    void Draw() override;

    int32_t m_age = 0;
    int32_t m_ring;
    int32_t m_id;
};

class CRingBurst final : public CTask {
public:
    CRingBurst(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_anim = 0;
};

// Bit 6: holds the minions to fire in turn, aims the tail, then V volleys closing in on the aim and side
// streams until its length has passed.
class CAttack6 final : public CTailAttack {
public:
    CAttack6(CBoss& boss, const AttackRow& row);

    int32_t m_total = 0;

protected:
    bool Phase() override;
};

class CFanShot final : public CShotBase {
public:
    CFanShot(int32_t x, int32_t y, int32_t angle, int32_t cellAngle);
};

class CAccelShot final : public CShotBase {
public:
    CAccelShot(int32_t x, int32_t y, int32_t angle, int32_t cell);
    bool Update() override;

    int32_t m_age = 0;
};

class CHomingShot final : public CShotBase {
public:
    CHomingShot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;

    int32_t m_age = 0;
    int32_t m_homingLeft;
};

// The most segments a beam holds: its hit test and its draw walk them every frame, and an erase makes three
// tasks of each. Its tail follows the head once the beam has them, however long its hold; the segments a
// frame's head step adds past them are counted as refused.
inline constexpr int32_t BEAM_SEGMENTS_MOST = 964;
inline CWorkBound gBeamSegmentsBound{"vt010 beam segments"};

// A straight beam of segments: its head runs ahead, its tail follows after a while.
class CBeam final : public CTask {
public:
    CBeam(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_tailX, m_tailY;
    int32_t m_headX, m_headY;
    int32_t m_stepX, m_stepY;
    int32_t m_headVX, m_headVY;
    int32_t m_angle;
    int32_t m_age = 0;
};

class CStreamShot final : public CAnimatedShot {
public:
    CStreamShot(int32_t x, int32_t y, int32_t angle);
};

} // namespace vt010
