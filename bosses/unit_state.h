// The globals every boss unit keeps in its own namespace, and the two rules over them that every unit
// shares: the miss rule of running attacks and the commit of the attacks survived into AttackBits.
#pragma once

#include <cstdint>
#include <vector>

// What one unit shares between its boss, minions, attacks and end timers for one stage.
struct BossUnitState {
    int32_t* mParam = nullptr;      // the validated parameter block (points into mParamStore)
    uint32_t mAttackBits = 0;       // attacks survived in this stage
    uint32_t mAttackMissed = 0;     // an attack of the running mask saw a miss or an erase
    uint32_t* mBossState = nullptr; // the live boss's m_state; null while there is no boss
    std::vector<int32_t> mParamStore;
    int mRow = -1; // the unit's gaBossUnit row, whose AttackBits group Release commits into
};

// The four unit globals under their own names in a unit's namespace, all kept in one BossUnitState
// called mUnit:
//     namespace vt070 { BOSS_UNIT_GLOBALS }
#define BOSS_UNIT_GLOBALS                                                                                    \
    inline BossUnitState mUnit;                                                                              \
    inline int32_t*& mParam = mUnit.mParam;                                                                  \
    inline uint32_t& mAttackBits = mUnit.mAttackBits;                                                        \
    inline uint32_t& mAttackMissed = mUnit.mAttackMissed;                                                    \
    inline uint32_t*& mBossState = mUnit.mBossState;

// Field index of the unit's parameter block; 0 for an index the block does not have.
int32_t UnitParam(const BossUnitState& unit, int index);

// The miss rule, once per frame of a running attack or end timer: the marker cannot be hit (vlt::mPlayFlags
// 0: dead, or the play has stopped) or bullets are being erased.
bool IsAttackMissFrame();
void ApplyMissRule(BossUnitState& unit);

// Plays sound effect id through vlt::mSoundManager (nothing without one).
void PlayUnitSound(int id);

// Whether the attacks of this stage are recorded: a cleared stage of a normal game or a score attack, not
// the title's demo, not a replay.
bool ShouldCommitAttacks();
// Commits bits into the AttackBits group of the row when ShouldCommitAttacks; bits beyond the group are
// dropped, and a row outside 0..15 records nothing. Bits are only ever added.
void CommitAttackBits(int row, uint32_t bits);

// Sets (on) or clears bits of the live boss's state word; nothing when the boss is gone.
void SetBossStateBits(BossUnitState& unit, uint32_t bits, bool on);

// Ends an attack: BS_ATTACK_END into the live boss's state word (nothing when the boss is gone), and the bit
// unless the attack was missed.
void EndAttack(BossUnitState& unit, uint32_t bit);
