/*
 * Judges whether a boss unit's attacks were survived and records the result. ApplyMissRule latches
 * a miss, EndAttack adds the attack's bit only while that latch is clear, and CommitAttackBits
 * merges bits into the shared record. No function here clears the latch, so a miss counts against
 * every later EndAttack until the unit resets it.
 */
#include "bosses/unit_state.h"

#include "bosses/boss_state.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"

int32_t UnitParam(const BossUnitState& unit, int index) {
    if (!unit.mParam || index < 0 || static_cast<size_t>(index) >= unit.mParamStore.size()) {
        return 0;
    }
    return unit.mParam[index];
}

bool IsAttackMissFrame() {
    return vlt::mPlayFlags == 0 || vlt::mEraseState != 0;
}

void ApplyMissRule(BossUnitState& unit) {
    if (IsAttackMissFrame()) {
        unit.mAttackMissed = 1;
    }
}

void PlayUnitSound(int id) {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(id);
    }
}

bool ShouldCommitAttacks() {
    return vlt::mAttractMode == 0 && vlt::mReplayPlayback == 0 &&
           (vlt::mGameKind == GK_NORMAL || vlt::mGameKind == GK_SCORE_ATTACK) && vlt::mStageClear != 0;
}

void CommitAttackBits(int row, uint32_t bits) {
    if (!ShouldCommitAttacks() || row < 0 || row >= BOSS_UNIT_COUNT) {
        return;
    }
    const AttackGroup& group = gaAttackGroup[row];
    // Shifting a 32-bit value by 32 is undefined, so a full group gets its mask directly. With
    // count 5 the mask is 0x1F: bits 0x25 become 0x05, and a firstBit of 8 stores them as 0x500.
    const uint32_t mask = group.count >= 32 ? 0xFFFFFFFFu : (1u << group.count) - 1;
    vlt::mAttackBits.mWord[group.word] |= (bits & mask) << (group.firstBit & 31);
}

void SetBossStateBits(BossUnitState& unit, uint32_t bits, bool on) {
    if (unit.mBossState) {
        *unit.mBossState = on ? (*unit.mBossState | bits) : (*unit.mBossState & ~bits);
    }
}

void EndAttack(BossUnitState& unit, uint32_t bit) {
    if (unit.mBossState) {
        *unit.mBossState |= BS_ATTACK_END;
    }
    if (unit.mAttackMissed == 0) {
        unit.mAttackBits |= bit;
    }
}
