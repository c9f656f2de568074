// Unit vt020 on its forged data: a stage's field built from its own entries, the unit loaded for NORMAL,
// a scripted marker that claims a pocket, every attack forced in turn and then a stretch of free play, the
// clear and the release, all without a logged error.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "bosses/boss_frame.h"
#include "bosses/vt020.h"
#include "bosses/vt020_unit.h"
#include "play/bomb_shock.h"
#include "play/claim_fill.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/archive.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/support/capture_rig.h"
#include "tests/support/recipe_data.h"
#include "tests/support/unit_stage.h"
#include "tools/forge/forge.h"
#include "tools/forge/recipes.h"

namespace {

using testing_support::RecipeDataDir;

using testing_support::CaptureRig;

// The stages, the parameter blocks and the unit's art forged once into a temporary data directory.
const std::filesystem::path& Vt020DataDir() {
    return RecipeDataDir(
        "vt020", {forge::RegisterStageRecipes, forge::RegisterMissionRecipes, forge::RegisterVt020Recipes});
}

class Vt020Stage : public testing_support::UnitStageTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(Vt020DataDir().empty());
        EnterStage(Vt020DataDir(), GetParam(), static_cast<uint32_t>(GetParam()) * 7919u + 3);
    }
};

TEST_P(Vt020Stage, PlaysEveryAttackToItsCreditAndClearsWithoutComplaint) {
    const StageRecord* stage = GetStageRecord(GetParam());
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->mBossUnit, 1);
    rig = std::make_unique<CaptureRig>();
    ASSERT_TRUE(BuildPixelState(stage->mFieldMap, ARC_PORTRAIT));
    ASSERT_TRUE(LoadPortBits(stage->mPicture, ARC_PORTRAIT));
    ComposeField();
    rig->Begin({304, 224, 336, 256});
    vlt::mBossX = 520 << 16;
    vlt::mBossY = 100 << 16;

    vlt::gaBasePalette[192] = {};
    vt020::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_NE(vlt::gaBasePalette[192].peBlue, 0); // the unit's colours arrived
    vt020::CreateBoss(&list);
    list.Flush();
    vt020::CBoss* boss = vt020::mBoss;
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->Orbs() != nullptr, stage->mEx == 1);
    EXPECT_EQ(boss->MinionCount(), vt020::Param(vt020::P_MINIONS));

    // A pocket off the start's left side, cut before the boss has begun to attack.
    ASSERT_TRUE(rig->Cut({{320, 200}, {300, 200}, {300, 240}, {304, 240}}));
    EXPECT_EQ(vlt::mCaptureCount, 1);
    Frame();
    EXPECT_GT(UnitPixels(), 1000); // the boss, its arm and the minions draw in the unit's colours

    // Every attack forced in turn, the throw first and again last (the second one is the recall).
    int32_t* mask = &vt020::mUnit.mParamStore[vt020::P_ATTACK_MASK];
    for (int bit : {0, 1, 2, 3, 4, 5, 6, 7, 8, 0}) {
        SCOPED_TRACE(bit);
        for (int f = 0; f < 2000 && (boss->m_state & ~BS_WAIT_TURN) != BS_MOVE; ++f) {
            Frame();
        }
        ASSERT_EQ(boss->m_state & ~BS_WAIT_TURN, BS_MOVE);
        vt020::mAttackBits &= ~(1u << bit);
        *mask = 1 << bit;
        boss->m_state = BS_WINDUP;
        boss->m_timer = 1;
        int f = 0;
        while (f < 3000 && (vt020::mAttackBits & (1u << bit)) == 0) {
            Frame();
            ++f;
        }
        EXPECT_NE(vt020::mAttackBits & (1u << bit), 0u) << "after " << f << " frames";
        ASSERT_TRUE(log.empty()) << log.front();
    }
    EXPECT_EQ(vt020::mArmMode == vt020::ARM_FLYING, false); // the recall brought it home

    // A minute of free play: the boss chooses for itself.
    *mask = 0;
    ASSERT_TRUE(PlayFree(3600));
    EXPECT_TRUE(log.empty()) << log.front();

    // The clear: the boss leaves, its bullets turn into chips, and the release records what was earned.
    PlayClear(600);
    EXPECT_EQ(vt020::mBoss, nullptr);
    EXPECT_EQ(vt020::mOrbPair, nullptr);
    const uint32_t earned = vt020::mAttackBits;
    list.Clear();
    vt020::Release();
    EXPECT_EQ(vt020::mParam, nullptr);
    EXPECT_EQ((vlt::mAttackBits.mWord[0] >> 8) & 0x3FF, earned & 0x3FF);
    EXPECT_EQ(earned & 0x1FF, 0x1FFu);
    EXPECT_TRUE(log.empty()) << log.front();
}

// The first half and the second half (with the orbs).
INSTANTIATE_TEST_SUITE_P(Stages, Vt020Stage, ::testing::Values(8, 9));

} // namespace
