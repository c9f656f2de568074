// A fight of any boss unit of the roster on a forged data directory: the unit's first plain stage with its
// forged field, the marker on a start square, the unit loaded for NORMAL from the directory's system.vt,
// and attacks of the unit started from a wind-up and played until all of them have ended.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "bosses/attack.h"
#include "bosses/boss_frame.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/stage_table.h"
#include "runtime/system_data.h"
#include "tests/support/capture_rig.h"
#include "tests/support/unit_forged.h"
#include "tests/support/unit_roster.h"
#include "tests/support/unit_stage.h"

namespace testing_support {

class RosterFightTest : public UnitStageTest {
protected:
    // Frames the attacks get to end in: more than any frame count the rules allow adds up to, and far
    // below BOSS_ATTACK_CEILING, so an attack that holds the boss until the ceiling fails.
    static constexpr int kAttackBudget = 4000;
    static_assert(kAttackBudget < BOSS_ATTACK_CEILING);
    // Frames an attack may hold the boss whatever its fields hold: the ceiling, the frames a boss that waits
    // at a wall adds to its timer (a driving attack of any length meets walls; at most about a quarter of
    // the ceiling on the forged stages), and a few frames more for the wind-up and the step back to moving.
    static constexpr int kCeilingBudget = BOSS_ATTACK_CEILING * 3 / 2 + 120;

    // How far PlayForcedAttacks plays.
    enum class AttackEnd {
        TASKS_GONE, // until the boss has left the attacks and no attack task or end timer is left
        BOSS_FREE,  // until the boss has left the attacks; their last tasks may live on
    };

    // Into data at row's first plain stage.
    void EnterRow(const std::filesystem::path& data, int row) {
        m_row = row;
        m_stage = PlainStageOf(row);
        ASSERT_GE(m_stage, 0);
        EnterStage(data, m_stage, 4242);
    }
    void TearDown() override {
        if (m_stage >= 0) {
            vlt::mMission.Load(m_stage);
        }
        UnitStageTest::TearDown();
    }

    const RosterUnit& Unit() const { return kRoster[m_row]; }

    // The stage's forged field with the marker on a start square at the middle of the bottom and the boss's
    // start point up and to the right. The field stays as it is through fights, as the marker never moves.
    void OpenStageField(int difficulty = DIFFICULTY_NORMAL) {
        rig.reset();
        rig = std::make_unique<CaptureRig>();
        ASSERT_NO_FATAL_FAILURE(OpenForgedStageField(*rig, m_stage, difficulty, m_row));
    }
    // The unit, which reads its block for the difficulty, with the boss to start up and to the right.
    void LoadUnit() {
        ReadyFight();
        Unit().load();
    }
    // The stage time full and the boss's start point up and to the right, for the next boss made.
    void ReadyFight() {
        vlt::mTimeFrames = vlt::mTimeLimit;
        vlt::mBossX = 400 << 16;
        vlt::mBossY = 180 << 16;
    }
    void StartStage(int difficulty = DIFFICULTY_NORMAL) {
        ASSERT_NO_FATAL_FAILURE(OpenStageField(difficulty));
        LoadUnit();
    }

    // The mask bits of the unit's attacks, each once, in the order of its attack rows (for vt150 the bits
    // of its forcing, see WriteForcedAttacks).
    std::vector<uint32_t> AttackBits() {
        std::vector<uint32_t> bits;
        if (m_row == kRowVt150) {
            for (uint32_t bit = 1; bit <= kVt150ForcedBits; bit <<= 1) {
                bits.push_back(bit);
            }
            return bits;
        }
        Unit().createBoss(&list);
        list.Flush();
        if (const CBossFrame* boss = LiveBossOf(list, *Unit().unit)) {
            for (int i = 0; i < boss->Params().mAttackRowCount; ++i) {
                const uint32_t bit = boss->Params().mAttacks[i].mBit;
                if (std::find(bits.begin(), bits.end(), bit) == bits.end()) {
                    bits.push_back(bit);
                }
            }
        }
        list.Clear();
        return bits;
    }

    // The boss made and put in its wind-up, with mask forced into the block (unless keepMask), so that the
    // attacks of mask start when the wind-up ends. Null when the unit made no boss.
    CBossFrame* StartBossWindingUp(uint32_t mask, bool keepMask = false) {
        Unit().createBoss(&list);
        list.Flush();
        CBossFrame* boss = LiveBossOf(list, *Unit().unit);
        if (!boss) {
            return nullptr;
        }
        if (!keepMask) {
            WriteForcedAttacks(m_row, Unit().unit->mParamStore, mask);
        }
        boss->m_state = BS_WINDUP;
        boss->m_timer = 1;
        return boss;
    }

    // One frame with the stage time held full.
    void PlayFrame() {
        vlt::mMarkerHit = 0;
        Frame();
        vlt::mTimeFrames = vlt::mTimeLimit;
    }

    // Plays the attacks the wind-up of boss starts: the frames until they have ended as until says, at
    // most limit; -1 when they had not ended by then, -2 when none started.
    int PlayForcedAttacks(CBossFrame& boss, int limit = kAttackBudget,
                          AttackEnd until = AttackEnd::TASKS_GONE) {
        const BossUnitState& unit = *Unit().unit;
        bool attacked = false;
        for (int f = 1; f <= limit; ++f) {
            PlayFrame();
            if (!unit.mBossState) {
                return -2;
            }
            const uint32_t state = *unit.mBossState;
            if (!attacked) {
                attacked = (state & BS_ATTACKING) != 0;
                if (!attacked && f > 120) {
                    return -2;
                }
                continue;
            }
            if (state & BS_ATTACKING) {
                continue;
            }
            if (until == AttackEnd::BOSS_FREE) {
                return f;
            }
            // The boss walks again: it is kept from another attack while the last tasks of these end.
            boss.m_idle = INT32_MIN / 2;
            boss.m_timer = std::max(boss.m_timer, limit);
            if (!AttackTaskLeft()) {
                return f;
            }
        }
        return attacked ? -1 : -2;
    }

    // The boss and everything of the fight gone, and the unit released.
    void EndFight() {
        list.Clear();
        Unit().release();
    }
    // The boss and everything of the fight gone; the unit stays loaded for the next fight, as through a
    // stage.
    void ClearFight() { list.Clear(); }

    int m_row = 0;
    int m_stage = -1;

private:
    bool AttackTaskLeft() {
        for (int layer = 0; layer <= TASK_LAYER_LIMIT; ++layer) {
            for (list.Begin(static_cast<uint32_t>(layer)); !list.IsEnd(); list.Next()) {
                if (layer == ATTACK_LAYER || dynamic_cast<CAttackBase*>(list.GetCurrent())) {
                    return true;
                }
            }
        }
        return false;
    }
};

} // namespace testing_support
