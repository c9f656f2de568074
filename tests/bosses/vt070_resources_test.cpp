// vt070 on the forged data directory: the boss fights on its forged stages and
// missions, and every attack plays on the forged art, with a marker on its start territory and no logged
// error; the blast hurts only in its first frames; at the clear the boss leaves and Release commits the
// unit's group.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt070.h"
#include "bosses/vt070_attacks.h"
#include "bosses/vt070_unit.h"
#include "play/bomb_shock.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
#include "play/stage_table.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/system_data.h"
#include "tests/support/game_data.h"
#include "tests/support/play_state.h"
#include "tests/support/unit_forged.h"
#include "tests/support/unit_roster.h"
#include "tests/support/unit_sets.h"
#include "tools/forge/params_vt070.h"

namespace {

// The boss starts up and to the left.
CBossFrame* LiveBoss() {
    return testing_support::LiveBossOf(*vlt::mTaskList, vt070::mUnit);
}
const testing_support::UnitUnderTest kVt070{
    vt070::Load, vt070::Release, vt070::CreateBoss, &vt070::mUnit, LiveBoss, vt070::UNIT_ROW, 4, 200, 160};

class Vt070Forged : public testing_support::UnitForgedFightTest {
protected:
    Vt070Forged() : UnitForgedFightTest(kVt070) {}

    // Frames of play, the stage time running down; a hash of what happened.
    uint64_t Play(int frames) {
        uint64_t hash = 0;
        for (int f = 0; f < frames; ++f) {
            vlt::mMarkerHit = 0;
            Frame();
            vlt::mTimeFrames = std::max(vlt::mTimeFrames - 1, 0);
            hash = hash * 31u + static_cast<uint32_t>(vlt::mBossX) + vlt::mMarkerHit;
        }
        hash = hash * 31u + vlt::mRandomSeed1;
        hash = hash * 31u + list.GetCount();
        return hash * 31u + vt070::mAttackBits;
    }

    // A fight from the stage start; with a mask, that attack as soon as the boss may.
    uint64_t Fight(int stageId, int difficulty, int frames, int32_t mask = 0) {
        SeedRandom1(4242);
        SeedRandom2(0);
        testing_support::HookRecorder hooks;
        StartStage(stageId, difficulty);
        if (mask != 0) {
            vt070::mUnit.mParamStore[vt070::P_ATTACK_MASK] = mask;
            vt070::mUnit.mParamStore[vt070::P_IDLE_LIMIT] = 61;
        }
        vt070::CreateBoss(&list);
        list.Flush();
        const uint64_t hash = Play(frames);
        m_earned = vt070::mAttackBits;
        list.Clear();
        vt070::Release();
        rig.reset();
        return hash;
    }

    uint32_t m_earned = 0;
};

// Fifteen seconds on each stage and each mission: random attacks (or the mission's script) on the
// forged art, a marker standing on its territory.
TEST_F(Vt070Forged, FightsOnEveryBlockWithoutALoggedError) {
    struct Run {
        int stage, difficulty, frames;
    };
    const Run runs[] = {{4, DIFFICULTY_EASY, 900}, {5, DIFFICULTY_HARD, 900}, {46, 0, 900}, {52, 0, 900}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.stage * 10 + run.difficulty);
        Fight(run.stage, run.difficulty, run.frames);
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        log.clear();
    }
}

// Each attack once, forced from the boss's first chance, to its credit; the bombardment twice, the same
// way both times.
TEST_F(Vt070Forged, EveryAttackPlaysOnTheForgedArtToItsCredit) {
    const std::pair<uint32_t, int> attacks[] = {
        {vt070::ATTACK_PUNCH, 300},      {vt070::ATTACK_FANS, 420},    {vt070::ATTACK_SPREAD, 300},
        {vt070::ATTACK_HOMING_FAN, 300}, {vt070::ATTACK_BOMBARD, 640}, {vt070::ATTACK_HOMING_RING, 300}};
    for (const auto& [mask, frames] : attacks) {
        SCOPED_TRACE(mask);
        const uint64_t first = Fight(5, DIFFICULTY_NORMAL, frames, static_cast<int32_t>(mask));
        const uint32_t credit = mask == vt070::ATTACK_PUNCH ? 3u : mask << 1;
        EXPECT_NE(m_earned & credit, 0u);
        if (mask == vt070::ATTACK_BOMBARD) {
            EXPECT_EQ(Fight(5, DIFFICULTY_NORMAL, frames, static_cast<int32_t>(mask)), first);
        }
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        log.clear();
    }
}

TEST_F(Vt070Forged, TheBlastHurtsOnlyInItsFirstFramesAndNeverWhileErasing) {
    testing_support::HookRecorder hooks;
    StartStage(4, DIFFICULTY_NORMAL);
    vlt::mMarkerX = 300;
    vlt::mMarkerY = 200;
    for (int32_t erase : {static_cast<int32_t>(ERASE_OFF), static_cast<int32_t>(ERASE_RUNNING)}) {
        SCOPED_TRACE(erase);
        vlt::mEraseState = erase;
        vt070::CAttack16Blast blast(300 << 16, 200 << 16);
        std::vector<int> hurtFrames;
        for (int f = 0; blast.Update(); ++f) {
            if (vlt::mMarkerHit & HIT_BODY) {
                hurtFrames.push_back(f);
            }
            vlt::mMarkerHit = 0;
        }
        // Steps of a quarter: the animation is at most 3.0 in the first twelve updates.
        std::vector<int> expected;
        const int32_t step = vt070::Param(vt070::P_A16_BLAST_ANIM);
        for (int f = 0; erase == ERASE_OFF && (f + 1) * step <= vt070::Param(vt070::P_A16_BLAST_HURTS); ++f) {
            expected.push_back(f);
        }
        EXPECT_EQ(hurtFrames, expected);
    }
    vlt::mEraseState = 0;
    vt070::Release();
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(Vt070Forged, TheBossLeavesAtTheClearAndReleaseCommitsTheUnitsGroup) {
    SeedRandom1(7);
    testing_support::HookRecorder hooks;
    StartStage(5, DIFFICULTY_NORMAL);
    vt070::CreateBoss(&list);
    list.Flush();
    Play(120);
    ASSERT_NE(vt070::mBossState, nullptr);
    vt070::mAttackBits = 0x1FF; // survived everything, and one bit beyond the group
    vlt::mStageClear = 1;
    Play(2);
    EXPECT_EQ(vt070::mBossState, nullptr);
    list.Clear();
    vt070::Release();
    EXPECT_EQ(vlt::mAttackBits.mWord[2], 0xFFu);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

} // namespace
