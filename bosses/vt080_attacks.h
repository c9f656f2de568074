// The four attacks of unit vt080 and what they fire: the spray (bit 1), the bursting shells (bit 2), the
// rotating double fans (bit 4) and the egg-laying walker (bit 8). Each attack earns its own bit through
// its end timer; shells, walkers, eggs and bullets outlive the attack that made them.
#pragma once

#include <cstdint>

#include "bosses/attack.h"
#include "bosses/shot.h"
#include "bosses/unit_params.h"
#include "bosses/vt080_unit.h"
#include "bosses/work_bound.h"

namespace vt080 {

// The unit's attack rows in the order they start: bits 1, 2, 4 and 8.
inline constexpr int ATTACK_ROW_COUNT = 4;
const AttackRow* AttackRows();

// The cull box of every bullet of the unit (whole pixels, inclusive).
inline constexpr ShotCullBox SHOT_CULL{-16, -16, 655, 495};

// The most bullets the spray fires in one frame (the rest it owes are dropped), and the most whole pixels a
// walker walks in one frame, the field's width (the rest of its budget waits for the frames after).
inline constexpr int SPRAY_SHOTS_MOST = SHOT_RATE_MAX >> 16;
inline constexpr int WALKER_STEPS_MOST = 640;
inline CWorkBound gSprayShotBound{"vt080 spray shots"};
inline CWorkBound gWalkerStepBound{"vt080 walker steps"};

// Bit 1: bullets in random directions from the boss, param[9] of them per frame on average, at most
// SPRAY_SHOTS_MOST in one frame.
class CAttack1 final : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

    int64_t m_acc = 0; // 16.16 bullets owed (64 bits: any rate adds to it for the whole stage)

protected:
    bool Phase() override;
};

// An attack that fires every period frames after its delay, counting from frame 0 (so the first comes at
// the first multiple of the period past the delay), and ends at its length.
class CPeriodicAttack : public CAttackBase {
public:
    struct Timing {
        int mLength, mPeriod, mDelay; // param fields
    };
    CPeriodicAttack(CBossFrame& boss, const AttackRow& row, const Timing& timing)
        : CAttackBase(boss, row), m_timing(timing) {}

    int32_t m_count = 0; // frames toward the next volley

protected:
    bool Phase() override;
    virtual void Fire() = 0;
    // What the attack does every frame after a volley would have come.
    virtual void Tick() {}

private:
    const Timing& m_timing;
};

// Bit 2: a shell in a random direction every param[14] frames.
class CAttack2 final : public CPeriodicAttack {
public:
    CAttack2(CBossFrame& boss, const AttackRow& row);

protected:
    void Fire() override;
};

// Bit 4: two opposite fans of seventeen every param[23] frames, turning with the attack's frame; the boss
// starts walking at param[24].
class CAttack4 final : public CPeriodicAttack {
public:
    CAttack4(CBossFrame& boss, const AttackRow& row);

    // The direction of the first fan's first bullet at an attack frame.
    static int32_t VolleyBase(int32_t frame);

protected:
    void Fire() override;
    void Tick() override;
};

// Bit 8: sends out the walker at param[29].
class CAttack8 final : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

protected:
    bool Phase() override;
};

// ---- Bullets -------------------------------------------------------------------------------------------

// A straight bullet of 16 directions that turns into a chip first thing while bullets are erased.
class CDirectedShot : public CShotBase {
public:
    CDirectedShot(int32_t x, int32_t y, int32_t angle, int speedParam, const SpriteSet* set,
                  const ShotStyle& style);
};

class CAttack1Shot final : public CDirectedShot {
public:
    CAttack1Shot(int32_t x, int32_t y, int32_t angle);
};

class CAttack4Shot final : public CDirectedShot {
public:
    CAttack4Shot(int32_t x, int32_t y, int32_t angle);
};

// Hurts only where its cell's mask meets the marker.
class CAttack8Shot final : public CDirectedShot {
public:
    CAttack8Shot(int32_t x, int32_t y, int32_t angle);
};

// Flies until it leaves 1..638 x 1..478 or has flown param[17], then bursts into five bullets aimed at
// the marker.
class CAttack2Shell final : public CShotBase {
public:
    CAttack2Shell(int32_t x, int32_t y, int32_t angle);
    bool Update() override;

    int32_t m_travel = 0; // 16.16 distance flown
    int32_t m_anim = 0;   // 16.16, 5 cells

private:
    void Burst();
};

// One bullet of a shell's burst, through two animation cells.
class CAttack2Shot final : public CLoopingShot {
public:
    CAttack2Shot(int32_t x, int32_t y, int32_t angle);
};

// Harmless: it wanders, bouncing inside an 8-pixel margin while young, lays an egg every param[31] pixels
// and walks off the field once its lifetime is over.
class CAttack8Walker final : public CTask {
public:
    CAttack8Walker(int32_t x, int32_t y, int32_t lifetime);
    bool Update() override;
    void Draw() override;

    int32_t m_frame = 0;
    int32_t m_lifetime;
    int32_t m_dropCount = 0;
    int32_t m_x, m_y;
    int32_t m_angle;
    int32_t m_moveAcc = 0;

private:
    // One pixel step; false once it has walked off the field.
    bool Step();
};

// Harmless until it hatches at param[37] into two bullets at right angles to the walker's path.
class CAttack8Egg final : public CTask {
public:
    CAttack8Egg(int32_t x, int32_t y, int32_t angle);
    bool Update() override;
    void Draw() override;

    int32_t m_frame = 0;
    int32_t m_anim = 0; // 16.16, 12 cells
    int32_t m_x, m_y;
    int32_t m_angle;
};

} // namespace vt080
