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
#include "tests/support/unit_sets.h"
#include "tools/forge/params_vt120.h"

namespace {

CBossFrame* LiveBoss() {
    return vt120::mBoss;
}
const testing_support::UnitUnderTest kVt120{
    vt120::Load, vt120::Release, vt120::CreateBoss, &vt120::mUnit, LiveBoss, vt120::UNIT_ROW, 12};

class Vt120Forged : public testing_support::UnitForgedFightTest {
protected:
    Vt120Forged() : UnitForgedFightTest(kVt120) {}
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
        ASSERT_NO_FATAL_FAILURE(testing_support::ExpectBlockIs(vt120::mUnit, column));
        testing_support::ExpectCentredHitRects(vt120::Resources());
        // Every pixel mask has its centre bits set.
        for (const SpriteSet* masks :
             {vt120::mShotAMasks.get(), vt120::mShotBMasks.get(), vt120::mShellMasks.get()}) {
            for (int i = 0; i < masks->Count(); ++i) {
                ASSERT_NE((*masks->Mask(i))[16] & 0x00018000u, 0u) << i;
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
    ForceEveryAttack(13, {1u, 2u, 4u, 8u, 16u});
    FreePlay(12, DIFFICULTY_EASY, 600);
    FreePlay(16, DIFFICULTY_HARD, 600);
    FreePlay(39, 0, 600);
}

TEST_F(Vt120Forged, TheBossLeavesAtTheClearAndReleaseCommitsTheUnitsGroup) {
    ExpectClearCommits(3, 0x1Fu, 8);
}

} // namespace
