// Unit vt090 on its forged data: stage 10's field built from its own entries, the unit loaded for NORMAL,
// a scripted marker that claims a pocket, every attack forced in turn to its credit, a stretch of free
// play, the clear and the release, all without a logged error.
#include <gtest/gtest.h>

#include <filesystem>

#include "bosses/boss_frame.h"
#include "bosses/unit_resources.h"
#include "bosses/vt090.h"
#include "bosses/vt090_unit.h"
#include "play/bomb_shock.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/archive.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/system_data.h"
#include "tests/support/recipe_data.h"
#include "tests/support/unit_stage.h"
#include "tools/forge/recipes.h"

namespace {

using testing_support::RecipeDataDir;
using testing_support::UnitStageTest;

// The stages, the parameter blocks and the unit's art forged once into a temporary data directory.
const std::filesystem::path& Vt090DataDir() {
    return RecipeDataDir(
        "vt090", {forge::RegisterStageRecipes, forge::RegisterMissionRecipes, forge::RegisterVt090Recipes});
}

class Vt090Stage : public UnitStageTest {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(Vt090DataDir().empty());
        EnterStage(Vt090DataDir(), 10, 90210);
    }
};

TEST_F(Vt090Stage, PlaysEveryAttackToItsCreditAndClearsWithoutComplaint) {
    const StageRecord* stage = GetStageRecord(10);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->mBossUnit, vt090::UNIT_ROW);
    rig = std::make_unique<testing_support::CaptureRig>();
    ASSERT_TRUE(BuildPixelState(stage->mFieldMap, ARC_PORTRAIT));
    ASSERT_TRUE(LoadPortBits(stage->mPicture, ARC_PORTRAIT));
    ComposeField();
    rig->Begin({304, 224, 336, 256});
    vlt::mBossX = 520 << 16;
    vlt::mBossY = 100 << 16;

    vlt::gaBasePalette[192] = {};
    vt090::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_NE(vlt::gaBasePalette[192].peBlue, 0); // the unit's colours arrived
    vt090::CreateBoss(&list);
    list.Flush();
    vt090::CBoss* boss = vt090::mBoss;
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->MinionCount(), vt090::Param(vt090::P_MINIONS));

    // A pocket off the start's left side, cut before the boss has begun to attack.
    ASSERT_TRUE(rig->Cut({{320, 200}, {300, 200}, {300, 240}, {304, 240}}));
    Frame();
    EXPECT_GT(UnitPixels(), 1000); // the boss and the minions draw in the unit's colours

    // Every attack forced in turn with the bit it earns; the freeze earns nothing, so it is followed
    // until the boss walks again.
    struct Forced {
        uint32_t mask, earns;
    };
    const Forced forced[] = {{1, 1}, {2, 2}, {4, 4}, {8, 8}, {16, 16}, {32, 64}, {64, 128}, {128, 0}};
    int32_t* mask = &vt090::mUnit.mParamStore[vt090::P_ATTACK_MASK];
    for (const Forced& attack : forced) {
        SCOPED_TRACE(attack.mask);
        for (int f = 0; f < 2000 && (boss->m_state & ~BS_WAIT_TURN) != BS_MOVE; ++f) {
            Frame();
        }
        ASSERT_EQ(boss->m_state & ~BS_WAIT_TURN, BS_MOVE);
        vt090::mAttackBits &= ~attack.earns;
        *mask = static_cast<int32_t>(attack.mask);
        boss->m_state = BS_WINDUP;
        boss->m_timer = 1;
        Frame();
        Frame();
        ASSERT_NE(boss->m_state & BS_ATTACK, 0u);
        *mask = 0;
        int f = 0;
        const auto done = [&] {
            return attack.earns ? (vt090::mAttackBits & attack.earns) != 0
                                : (boss->m_state & BS_ATTACKING) == 0;
        };
        while (f < 3000 && !done()) {
            Frame();
            ++f;
        }
        EXPECT_TRUE(done()) << "after " << f << " frames";
        ASSERT_TRUE(log.empty()) << log.front();
    }
    EXPECT_GE(vt090::mRingAttacks, 1);
    EXPECT_EQ(boss->m_wanderSpeed, vt090::BOSS_START_SPEED - 1); // halved and doubled back (odd speed)

    // Free play: the boss chooses for itself.
    ASSERT_TRUE(PlayFree(1800));
    EXPECT_TRUE(log.empty()) << log.front();

    // The clear: the boss leaves, its bullets turn into chips, and the release records what was earned.
    PlayClear(400);
    EXPECT_EQ(vt090::mBoss, nullptr);
    const uint32_t earned = vt090::mAttackBits;
    list.Clear();
    vt090::Release();
    EXPECT_EQ(vt090::mParam, nullptr);
    EXPECT_EQ((vlt::mAttackBits.mWord[2] >> 12) & 0xFF, earned & 0xFF);
    EXPECT_EQ(earned & 0xDF, 0xDFu); // everything but the EX squares' bit
    EXPECT_TRUE(log.empty()) << log.front();
    rig.reset();
}

TEST_F(Vt090Stage, EverySetThatHitsHasACentredHitAndEveryBladeMaskHoldsItsBar) {
    vt090::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    const UnitResources& r = vt090::Resources();
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        SCOPED_TRACE(s);
        const SpriteSet* set = row.mSet->get();
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->Count(), row.mCount);
        if (row.mHit == HIT_NONE) {
            continue;
        }
        const RECT hit = set->HitRect();
        EXPECT_LT(hit.left, hit.right);
        EXPECT_EQ(hit.left, -hit.right); // centred, so turned drawing does not change what is hit
        if (row.mHit == HIT_SQUARE) {
            EXPECT_EQ(hit.top, -hit.bottom);
            EXPECT_EQ(hit.right - hit.left, hit.bottom - hit.top);
        }
    }
    // The blade masks: a bar in every heading, lying along the heading.
    const SpriteSet& masks = *vt090::mArmMaskSprites;
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(masks.Mask(i), nullptr);
        int rows = 0;
        for (uint32_t bits : *masks.Mask(i)) {
            rows += bits != 0;
        }
        EXPECT_GE(rows, 8);
    }
    const auto& level = *masks.Mask(0);    // along +x: a flat bar in the middle rows
    const auto& upright = *masks.Mask(16); // along +y: a tall one
    EXPECT_EQ(level[0], 0u);
    EXPECT_NE(level[15], 0u);
    EXPECT_NE(upright[2], 0u);
    EXPECT_NE(level[15], upright[15]);
    vt090::Release();
    EXPECT_EQ(vt090::mArmMaskSprites, nullptr);
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
