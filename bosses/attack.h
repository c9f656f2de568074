// The attacks of the boss units: the base every attack task derives from (stage-clear exit, the miss rule,
// the frame counter and its timing tests, the two ways to end), and the end timer that closes an attack
// and credits it.
#pragma once

#include <cstdint>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/unit_motion.h"
#include "runtime/task_list.h"

// Counts an attack's last frames down, then ends the attack: BS_ATTACK_END into the boss (when it still
// lives) and the bit unless the attack was missed.
class CAttackEndTimer : public CTask {
public:
    CAttackEndTimer(BossUnitState& unit, int32_t frames, uint32_t bit);
    bool Update() override;
    void Draw() override {}

    int32_t m_frames;
    uint32_t m_bit;

private:
    BossUnitState& m_unit;
};

// Adds a task of an attack to vlt::mTaskList (deleted at once when there is no list or it refuses it).
void AddPlayTask(std::unique_ptr<CTask> task, int layer, int atFront, uint32_t force = 0);
// Hands an attack's end to a new CAttackEndTimer of frames for bit (layer 0, at the front, forced).
void AddEndTimer(BossUnitState& unit, int32_t frames, uint32_t bit);
// The direction from a 16.16 point to the marker.
int AimAtMarker(int32_t x, int32_t y);

class CAttackBase : public CTask {
public:
    // Zeroes the unit's mAttackMissed: all attacks of one mask share the flag from their start.
    CAttackBase(CBossFrame& boss, const AttackRow& row);
    ~CAttackBase() override { --m_row.mStanding; }
    CAttackBase(const CAttackBase&) = delete;
    CAttackBase& operator=(const CAttackBase&) = delete;

    // At the stage clear the attack vanishes (no end timer, no credit); otherwise the miss rule, then
    // Phase; while Phase goes on the frame counter advances.
    bool Update() override;
    void Draw() override {}

    // The row the attack was started by (its mask bit, its end frames and what it earns).
    const AttackRow& Row() const { return m_row; }

    int32_t m_frame = 0;
    int32_t m_phase = 0;
    int32_t m_x, m_y; // where it acts from: the boss's position at its start

protected:
    // One frame of the attack's phases; false once it has ended (through EndWithTimer or EndNow).
    virtual bool Phase() = 0;

    // The timing tests of every attack: frame = p; p < frame < p + q; frame mod p = 0 (never for p = 0;
    // a negative p comes on the multiples of its size).
    // The sums of frame fields are taken in 64 bits, so that every pair of fields is defined.
    bool At(int64_t p) const { return m_frame == p; }
    bool Between(int32_t p, int32_t q) const { return p < m_frame && m_frame < static_cast<int64_t>(p) + q; }
    bool Every(int32_t p) const { return p != 0 && Remainder(m_frame, p) == 0; }

    // Hands the end to a CAttackEndTimer of the row's end frames (layer 0, front, forced); false.
    bool EndWithTimer();
    // The same with a timer of frames frames earning bit.
    bool EndWithTimer(int32_t frames, uint32_t bit);
    // The end timer EndWithTimer adds (default: the shared CAttackEndTimer); a unit whose end timer does more
    // makes its own.
    virtual std::unique_ptr<CTask> NewEndTimer(int32_t frames, uint32_t bit);
    // Ends at once: BS_ATTACK_END into the boss and the row's bit unless missed; false.
    bool EndNow();
    int32_t Param(int index) const;

    BossUnitState& m_unit;
    const AttackRow& m_row;
};
