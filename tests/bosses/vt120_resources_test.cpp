// vt120 on the forged data directory: its entries load without complaint, every set that hits has a
// centred hit rectangle and every pixel mask a shape, the tank fights on its stages and its mission for a
// while without a logged error (each attack forced once), and it leaves at the clear and commits what was
// survived.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt120.h"
#include "bosses/vt120_unit.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
#include "play/score.h"
#include "play/stage_table.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/capture_rig.h"
#include "tests/support/game_data.h"
#include "tests/support/play_state.h"
#include "tests/support/unit_forged.h"
#include "tools/forge/params_vt120.h"

namespace {

using testing_support::CaptureRig;

class Vt120Forged : public testing_support::UnitForgedFightTest {
protected:
    // The stage's forged field, the marker on a start square in the middle of the bottom, the boss's start
    // point up and to the right; then the unit for the difficulty (or the mission the id names).
    void StartStage(CaptureRig& rig, int stageId, int difficulty) {
        ASSERT_NO_FATAL_FAILURE(OpenStageField(rig, stageId, difficulty, vt120::UNIT_ROW));
        vlt::mBossX = 400 << 16;
        vlt::mBossY = 180 << 16;
        vt120::Load();
    }

    // Frames of play as the play scene runs them; the marker is kept alive so that attacks can be
    // survived.
    void Play(CaptureRig& rig, int frames) {
        for (int f = 0; f < frames; ++f) {
            vlt::mInvincibleTime = 600;
            vlt::mMarkerHit = 0;
            list.UpdateAll();
            rig.Frame(0);
            list.DrawAll();
            list.Flush();
            vlt::mTimeFrames = std::max(vlt::mTimeFrames - 1, 0);
        }
    }
};

TEST_F(Vt120Forged, LoadsItsBlockPaletteAndSetsWithCentredHitsAndFilledMasks) {
    for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
        SCOPED_TRACE(difficulty);
        vlt::mMission.Load(12);
        vlt::mStageId = 12;
        vlt::mDifficulty = difficulty;
        vlt::gaBasePalette[200] = {};
        vt120::mAttackBits = 0xFF;
        vt120::Load();
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_EQ(vt120::mAttackBits, 0u);
        EXPECT_NE(vlt::gaBasePalette[200].peRed, 0);
        const std::vector<int32_t> column = forge::Vt120Params(difficulty);
        for (size_t i = 0; i < column.size(); ++i) {
            ASSERT_EQ(vt120::Param(static_cast<int>(i)), column[i]) << i;
        }
        const UnitResources& r = vt120::Resources();
        for (int s = 0; s < r.mSetCount; ++s) {
            const SpriteSetRow& row = r.mSets[s];
            SCOPED_TRACE(s);
            const SpriteSet* set = row.mSet->get();
            ASSERT_NE(set, nullptr);
            ASSERT_EQ(set->Count(), row.mCount);
            // Every cell lies on its plane.
            const RECT last = set->Cell(row.mCount - 1);
            EXPECT_LE(last.right, 640);
            EXPECT_LE(last.bottom, 480);
            if (row.mHit == HIT_NONE) {
                continue;
            }
            const RECT& hit = set->HitRect();
            const int cx = row.mW / 2 - row.mHotX, cy = row.mH / 2 - row.mHotY;
            EXPECT_LT(hit.left, cx);
            EXPECT_GT(hit.right, cx);
            EXPECT_EQ(hit.left + hit.right, 2 * cx);
            EXPECT_EQ(hit.top + hit.bottom, 2 * cy);
            for (int i = 0; row.mWithMasks && i < row.mCount; ++i) {
                const SpriteSet::MaskBlock* mask = set->Mask(i);
                ASSERT_NE(mask, nullptr) << i;
                // The centre row of every mask has its centre bits set.
                EXPECT_NE((*mask)[16] & 0x00018000u, 0u) << i;
            }
        }
        // The second tread's cells follow the first tread's twelve in the same grid.
        EXPECT_EQ(vt120::mTreadSpritesB->Cell(0).left, 320);
        EXPECT_EQ(vt120::mTreadSpritesB->Cell(4).top, 192);
        // The mask sets: every cell on one rectangle, or in steps of 64 inside the shells' cells.
        EXPECT_EQ(vt120::mShotAMasks->Cell(31).left, 0);
        EXPECT_EQ(vt120::mShellMasks->Cell(11).left, 80);
        EXPECT_EQ(vt120::mShellMasks->Cell(11).top, 80);
        vt120::Release();
        EXPECT_EQ(vt120::mTurretSprites, nullptr);
        EXPECT_EQ(vt120::mPlanes[vt120::PLANE_4], nullptr);
        EXPECT_EQ(vt120::mParam, nullptr);
    }
}

TEST_F(Vt120Forged, TheMissionLoadsItsOwnColumn) {
    vlt::mMission.Load(39);
    vt120::Load();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(vt120::Param(vt120::P_IDLE_LIMIT), forge::Vt120Params(forge::VT120_M15)[vt120::P_IDLE_LIMIT]);
    vt120::Release();
}

// Every attack forced once on stage 13's NORMAL block, then free play on each difficulty's stage and in
// the mission: no logged error, and each forced attack earns its bit.
TEST_F(Vt120Forged, FightsEveryAttackAndEveryBlockWithoutALoggedError) {
    SeedRandom1(4242);
    SeedRandom2(0);
    testing_support::HookRecorder hooks;
    {
        CaptureRig rig;
        StartStage(rig, 13, DIFFICULTY_NORMAL);
        vt120::CreateBoss(&list);
        list.Flush();
        vt120::CBoss* boss = vt120::mBoss;
        ASSERT_NE(boss, nullptr);
        int32_t* mask = &vt120::mUnit.mParamStore[vt120::P_ATTACK_MASK];
        for (uint32_t bit : {1u, 2u, 4u, 8u, 16u}) {
            SCOPED_TRACE(bit);
            for (int f = 0; f < 2000 && (boss->m_state & ~BS_WAIT_TURN) != BS_MOVE; ++f) {
                Play(rig, 1);
            }
            ASSERT_EQ(boss->m_state & ~BS_WAIT_TURN, BS_MOVE);
            *mask = static_cast<int32_t>(bit);
            boss->m_state = BS_WINDUP;
            boss->m_timer = 1;
            int f = 0;
            for (; f < 1500 && (vt120::mAttackBits & bit) == 0; ++f) {
                Play(rig, 1);
            }
            EXPECT_NE(vt120::mAttackBits & bit, 0u) << "after " << f << " frames";
            EXPECT_EQ(Errors(), std::vector<std::string>{});
        }
        *mask = 0;
        list.Clear();
        vt120::Release();
    }
    struct Run {
        int stage, difficulty, frames;
    };
    const Run runs[] = {{12, DIFFICULTY_EASY, 900}, {16, DIFFICULTY_HARD, 900}, {39, 0, 900}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.stage * 10 + run.difficulty);
        CaptureRig rig;
        StartStage(rig, run.stage, run.difficulty);
        vt120::CreateBoss(&list);
        list.Flush();
        Play(rig, run.frames);
        list.Clear();
        vt120::Release();
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        log.clear();
    }
}

TEST_F(Vt120Forged, TheBossLeavesAtTheClearAndReleaseCommitsTheUnitsGroup) {
    SeedRandom1(7);
    testing_support::HookRecorder hooks;
    CaptureRig rig;
    StartStage(rig, 12, DIFFICULTY_NORMAL);
    vt120::CreateBoss(&list);
    list.Flush();
    Play(rig, 120);
    ASSERT_NE(vt120::mBoss, nullptr);
    vt120::mAttackBits = 0x3F; // survived everything, and one bit beyond the group
    vlt::mStageClear = 1;
    Play(rig, 1);
    EXPECT_EQ(vt120::mBoss, nullptr);
    list.Clear();
    vt120::Release();
    EXPECT_EQ(vlt::mAttackBits.mWord[3], 0x1Fu << 8);
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
