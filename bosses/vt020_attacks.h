// The attack patterns of boss unit vt020 and everything they throw: heads with trails, the double helix
// and its spray, orb shots, rings, blades with lasers, the charged big shot with its sparks and debris,
// curving volleys, missiles and their exhaust.
#pragma once

#include <cstdint>

#include "bosses/attack.h"
#include "bosses/boss_frame.h"
#include "bosses/vt020.h"
#include "platform/types.h"
#include "runtime/task_list.h"

namespace vt020 {

class CArm;
class COrbPair;

// The rows of the unit's mask bits, lowest first.
const AttackRow* AttackRows();
int AttackRowCount();

// The curving shots' rows: start angle off the aim, turn per frame before and from the switch age, and
// acceleration per frame.
struct CurveRow {
    int32_t mAngle, mEarlyTurn, mLateTurn, mSwitchAge, mAccel;
};
extern const CurveRow gaAttack8Curve[6];
// A blade's tip within its 32x32 cell, by its direction cell.
extern const POINT gaBladeTip[16];
// The task layers of the helix's two strands.
extern const int gaStrandLayer[2];

// What every attack of the unit shares: phases whose frame counter starts again at each change (the first
// update of a phase sees 1), the aim step that turns the arm toward the marker, and the unit's end timer.
class CAttackStep : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

    int32_t m_angle = 0;

protected:
    void NextPhase() {
        ++m_phase;
        m_frame = 0;
    }
    // Turns mArmAngle toward the marker by at most limit; the attack's angle follows. True when the rest
    // of the way was within the limit.
    bool AimStep(int32_t limit);
    std::unique_ptr<CTask> NewEndTimer(int32_t frames, uint32_t bit) override;
};

// Bit 0: the arm is readied and thrown.
class CAttack0 final : public CAttackStep {
public:
    CAttack0(CBossFrame& boss, const AttackRow& row) : CAttackStep(boss, row) {}

protected:
    bool Phase() override;
};

// Bit 1: two aimed volleys of three bouncing heads.
class CAttack1 final : public CAttackStep {
public:
    using CAttackStep::CAttackStep;

protected:
    bool Phase() override;
};

// Bit 2: the charge spray and the double helix; the orbs (when there are) line up with the arm and fire.
class CAttack2 final : public CAttackStep {
public:
    CAttack2(CBossFrame& boss, const AttackRow& row, bool withOrbs);

    bool m_withOrbs;

protected:
    bool Phase() override;
    COrbPair* Orbs() const;
};

// Bit 3: rings thrown at the player at a period.
class CAttack3 final : public CAttackStep {
public:
    using CAttackStep::CAttackStep;

protected:
    bool Phase() override;
};

// Bit 4: eight blades rise, spread, swing to the aim and fire lasers in a shuffled order.
class CAttack4 final : public CAttackStep {
public:
    CAttack4(CBossFrame& boss, const AttackRow& row);

    int32_t m_count = 0;

protected:
    bool Phase() override;
};

// Bit 5: the charged big shot. Bit 8 charges the same way and fires curving volleys.
class CAttack5 : public CAttackStep {
public:
    using CAttackStep::CAttackStep;

    int32_t m_muzzleX = 0, m_muzzleY = 0;

protected:
    bool Phase() override;
    // The charge, phases 0 to 2; false while they run.
    bool Charge();
    virtual bool Fire();
};

class CAttack8 final : public CAttack5 {
public:
    using CAttack5::CAttack5;

protected:
    bool Fire() override;
};

// Bits 6 and 7: two missiles; for bit 7 the minions have been triggered.
class CAttack6 final : public CAttackStep {
public:
    CAttack6(CBossFrame& boss, const AttackRow& row, int kind) : CAttackStep(boss, row), m_kind(kind) {}

    int m_kind;

protected:
    bool Phase() override;
};

// ---- Thrown objects ------------------------------------------------------------------------------------

class CAttack1Shot final : public CTask {
public:
    CAttack1Shot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y, m_angle, m_vx, m_vy, m_age = 0;

private:
    void Aim();
};

class CAttack1Trail final : public CTask {
public:
    CAttack1Trail(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_dir, m_anim = 0;
};

class CAttack2Spark final : public CTask {
public:
    CAttack2Spark(int32_t x, int32_t y, int32_t angle, int flag, int32_t animStep, int32_t speed);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y, m_vx, m_vy, m_anim = 0, m_animStep;
    int m_flag;
};

class CAttack2Beam final : public CTask {
public:
    CAttack2Beam(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y, m_angle, m_step, m_phaseAngle = 0, m_spin;
    int m_strandSide = 1, m_layerSide = 0;
    int32_t m_frame = 0;
};

class CAttack2Strand final : public CTask {
public:
    CAttack2Strand(int32_t x, int32_t y, int32_t angle, int front);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_dir, m_cellBase, m_age = 0;
};

class COrbShot final : public CTask {
public:
    COrbShot(int32_t x, int32_t y, int32_t angle, int flag);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_vx, m_vy, m_angle, m_age = 0;
    int m_flag;
};

class COrbShotTrail final : public CTask {
public:
    COrbShotTrail(int32_t x, int32_t y, int flag) : m_x(x), m_y(y), m_cellBase(flag ? 16 : 0) {}
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_anim = 0, m_cellBase;
};

class CAttack3Ring final : public CTask {
public:
    CAttack3Ring(int32_t x, int32_t y);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_vx, m_vy, m_radius, m_spin, m_phase = 0;

private:
    // Bullet i's position.
    void BulletAt(int i, int32_t* x, int32_t* y, int32_t* a) const;
};

class CAttack4Blade final : public CTask {
public:
    CAttack4Blade(int32_t x, int32_t y, int32_t target, int k);
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y, m_target, m_angle = 3072;
    int m_k;
    int32_t m_frame = 0, m_phase = 0, m_cell = 12, m_riseFrames, m_spread = 0;
};

class CAttack4Flash final : public CTask {
public:
    CAttack4Flash(int32_t x, int32_t y, int32_t angle, int k);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_frame = 0;
    int m_k;
    int64_t m_anim = 0; // 16.16, in 64 bits: a loop shorter than the step lets it grow for the whole life
};

class CAttack4Laser final : public CTask {
public:
    CAttack4Laser(int32_t x, int32_t y, int32_t angle, int k);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_vx = 0, m_vy = 0, m_age = 0;
    int m_k;
    int32_t m_dir = 0, m_pause;

private:
    void Aim();
};

class CAttack4Trail final : public CTask {
public:
    CAttack4Trail(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_dir, m_age = 0;
};

class CChargeSpark final : public CTask {
public:
    CChargeSpark(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_vx, m_vy, m_anim, m_animStep, m_speed;
};

class CAttack5Shot final : public CTask {
public:
    CAttack5Shot(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_vx, m_vy;
};

class CAttack5Debris final : public CTask {
public:
    CAttack5Debris(int32_t x, int32_t y, int32_t angle, int32_t size);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_vx, m_vy, m_anim = 0, m_animStep;
};

class CAttack8Shot final : public CTask {
public:
    CAttack8Shot(int32_t x, int32_t y, int32_t angle, int k);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_vx = 0, m_vy = 0, m_anim = 0, m_speed;
    int m_k;
    int32_t m_age = 0;

private:
    int Size() const;
};

// Missile A (attack 6) and missile B (attack 7 and the triggered minions) run the same code on their own
// parameter fields. Kind 0 drifts to the left of its heading before it ignites, kind 1 to the right, kind
// 2 ignites at once.
class CMissile : public CTask {
public:
    CMissile(int32_t x, int32_t y, int32_t angle, int kind, int paramOffset);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_vx = 0, m_vy = 0, m_tailX, m_tailY, m_speed = 0;
    int m_kind;
    int32_t m_phase = 0, m_frame = 0, m_target;

private:
    int32_t P(int index) const { return index + m_offset; }
    void SetTail();
    void Flight();
    int m_offset;
};

class CMissileA final : public CMissile {
public:
    CMissileA(int32_t x, int32_t y, int32_t angle, int kind) : CMissile(x, y, angle, kind, 0) {}
};

class CMissileB final : public CMissile {
public:
    CMissileB(int32_t x, int32_t y, int32_t angle, int kind)
        : CMissile(x, y, angle, kind, MISSILE_B_OFFSET) {}
};

class CMissileExhaust final : public CTask {
public:
    CMissileExhaust(int32_t x, int32_t y, int32_t angle, int32_t speed);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y, m_angle, m_vx, m_vy, m_anim = 0, m_speed;
};

} // namespace vt020
