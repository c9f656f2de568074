// The serpent's seven attacks and the shots they fire. Attacks 0, 1, 3 and 4 take the head from the boss
// and turn it themselves; attacks 1 and 2 walk the boss while they fire; attack 5 runs the glow down the
// body and dashes; attack 6 fires rings while the triggered minions fire at the marker.
#pragma once

#include <cstdint>

#include "bosses/attack.h"
#include "bosses/shot.h"
#include "bosses/vt030_unit.h"

namespace vt030 {

// The unit's attack rows, bit 0 upward.
inline constexpr int ATTACK_ROW_COUNT = 7;
const AttackRow* AttackRows();

// The head turns toward target by at most step: true when it was within step (then, with snap, it is
// turned onto the target).
bool TurnHead(int target, int32_t step, bool snap);
// The direction from the published boss position to the marker.
int MarkerDirection();

// An attack that holds the head from its construction until its return phase ends.
class CHeadAttack : public CAttackBase {
public:
    CHeadAttack(CBossFrame& boss, const AttackRow& row);

protected:
    // Moves to the next phase; the frame counter starts again.
    void NextPhase() {
        ++m_phase;
        m_frame = 0;
    }
    // The return phase: the head back to lying level toward facing; then it is freed and the attack ends.
    bool TurnBack(int32_t facing, int32_t step);
};

// Bit 0: the head turns to the heading and sprays single shots forward.
class CAttack0 final : public CHeadAttack {
public:
    CAttack0(CBossFrame& boss, const AttackRow& row, int32_t* bossAngle);

protected:
    bool Phase() override;

private:
    int32_t* m_bossAngle;
};

// Bit 1: the boss walks while two side muzzles fire volleys of eight.
class CAttack1 final : public CHeadAttack {
public:
    CAttack1(CBossFrame& boss, const AttackRow& row, int32_t* bossAngle);

protected:
    bool Phase() override;

private:
    void Volley(int h) const;
    int32_t* m_bossAngle;
};

// Bit 2: the boss walks while it drops braking shots.
class CAttack2 final : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

protected:
    bool Phase() override;
};

// What attacks 3 and 4 read: the same phases with their own parameters and shots.
struct AimedAttackParams {
    int mWait, mAimedWait, mLength, mTurn, mPeriod, mReaim;
    std::unique_ptr<CTask> (*mShot)(int32_t x, int32_t y, int angle);
};

// Bits 3 and 4: the head turns to the marker and fires at it with a spread while re-aiming.
class CAimedAttack : public CHeadAttack {
public:
    CAimedAttack(CBossFrame& boss, const AttackRow& row, const AimedAttackParams& params);

protected:
    bool Phase() override;

private:
    const AimedAttackParams& m_params;
};

// Bit 3: stop-and-go shots; its start already turns the head toward the marker's side.
class CAttack3 final : public CAimedAttack {
public:
    CAttack3(CBossFrame& boss, const AttackRow& row);
};

// Bit 4: growing shots.
class CAttack4 final : public CAimedAttack {
public:
    CAttack4(CBossFrame& boss, const AttackRow& row);
};

// Bit 5: the glow runs down the body, then the whole serpent dashes.
class CAttack5 final : public CAttackBase {
public:
    CAttack5(CBossFrame& boss, const AttackRow& row, CBoss* serpent);

protected:
    bool Phase() override;

private:
    CBoss* m_boss;
};

// Bit 6: rings of minion shots while the triggered minions fire.
class CAttack6 final : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

    int32_t m_volley = 0;

protected:
    bool Phase() override;
};

// ---- Shots ---------------------------------------------------------------------------------------------

// A straight shot of 32 directions.
class CAttack0Shot final : public CShotBase {
public:
    CAttack0Shot(int32_t x, int32_t y, int angle);
};
class CAttack1Shot final : public CShotBase {
public:
    CAttack1Shot(int32_t x, int32_t y, int angle);
};

// Brakes to a stop, waits a second, then dashes at the marker; it hurts only once grown to its last cell.
class CAttack2Shot final : public CTask {
public:
    CAttack2Shot(int32_t x, int32_t y, int angle);
    bool Update() override;
    void Draw() override;

    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_speed;
    int32_t m_brake; // 256ths of the speed kept per frame while braking
    int32_t m_anim = 0;
    int32_t m_phase = 0; // 0 braking, 1 waiting, 2 dashing
    int32_t m_count = 0;

private:
    void MoveOn();
};

class CAttack2Puff final : public CTask {
public:
    CAttack2Puff(int32_t x, int32_t y) : m_x(x), m_y(y) {}
    bool Update() override;
    void Draw() override {}

    int32_t m_x, m_y;
    int32_t m_anim = 0;
};

// Flies straight, brakes to a standstill over one stride and speeds off again.
class CAttack3Shot final : public CTask {
public:
    CAttack3Shot(int32_t x, int32_t y, int angle);
    bool Update() override;
    void Draw() override;

    int32_t m_cx, m_cy; // the stride's centre
    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_cell;
    int32_t m_stride = 3072;
    int32_t m_set = 0; // 0 in flight, 1..4 about the standstill
    int32_t m_frame = 0;
    uint8_t m_released = 0;

private:
    void PlaceOnStride();
};

// Grows as it flies, through two animation frames.
class CAttack4Shot final : public CShotBase {
public:
    CAttack4Shot(int32_t x, int32_t y, int angle);
    bool Update() override;
    void Draw() override;

    int32_t m_scale;
    int32_t m_anim = 0;

protected:
    int32_t HitTest() override;
};

} // namespace vt030
