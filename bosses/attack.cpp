/*
 * Carries a boss attack from start to end. CAttackBase counts itself in its row's mStanding while
 * it lives, and its Update calls the derived Phase until that returns false. Phase finishes
 * through EndWithTimer, which leaves the closing frames to a separate task, or through EndNow;
 * both return false so that Phase can return their result directly.
 */
#include "bosses/attack.h"

#include <memory>

#include "play/game_state.h"
#include "runtime/trig.h"

void AddPlayTask(std::unique_ptr<CTask> task, int layer, int atFront, uint32_t force) {
    if (!task || !vlt::mTaskList) {
        return;
    }
    vlt::mTaskList->Add(std::move(task), static_cast<uint32_t>(layer < 0 ? 0 : (layer > 15 ? 15 : layer)),
                        atFront, force);
}

void AddEndTimer(BossUnitState& unit, int32_t frames, uint32_t bit) {
    AddPlayTask(std::make_unique<CAttackEndTimer>(unit, frames, bit), ATTACK_LAYER, 1, 1);
}

int AimAtMarker(int32_t x, int32_t y) {
    // The marker is held in whole pixels, so the 16.16 point is shifted down before subtracting.
    return AngleOf(vlt::mMarkerX - (x >> 16), vlt::mMarkerY - (y >> 16));
}

CAttackEndTimer::CAttackEndTimer(BossUnitState& unit, int32_t frames, uint32_t bit)
    : m_frames(frames), m_bit(bit), m_unit(unit) {}

bool CAttackEndTimer::Update() {
    // The miss rule keeps running through the closing frames, and runs before EndAttack in the
    // last one.
    ApplyMissRule(m_unit);
    // Counts down to 1 and ends there; a count of 1 or below ends in its first frame.
    if (m_frames > 1) {
        --m_frames;
        return true;
    }
    EndAttack(m_unit, m_bit);
    return false;
}

CAttackBase::CAttackBase(CBossFrame& boss, const AttackRow& row)
    : m_x(boss.m_x), m_y(boss.m_y), m_unit(boss.Unit()), m_row(row) {
    m_unit.mAttackMissed = 0;
    ++m_row.mStanding;
}

bool CAttackBase::Update() {
    if (vlt::mStageClear != 0) {
        return false;
    }
    ApplyMissRule(m_unit);
    if (!Phase()) {
        return false;
    }
    ++m_frame;
    return true;
}

int32_t CAttackBase::Param(int index) const {
    return UnitParam(m_unit, index);
}

bool CAttackBase::EndWithTimer() {
    return EndWithTimer(Param(m_row.mEndFramesParam), m_row.mEarnBit);
}

bool CAttackBase::EndWithTimer(int32_t frames, uint32_t bit) {
    if (vlt::mTaskList) {
        vlt::mTaskList->Add(NewEndTimer(frames, bit), ATTACK_LAYER, 1, 1);
    }
    return false;
}

std::unique_ptr<CTask> CAttackBase::NewEndTimer(int32_t frames, uint32_t bit) {
    return std::make_unique<CAttackEndTimer>(m_unit, frames, bit);
}

bool CAttackBase::EndNow() {
    EndAttack(m_unit, m_row.mEarnBit);
    return false;
}
