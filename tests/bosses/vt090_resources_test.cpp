// Unit vt090 on its forged data: every set that hits has a centred hit rectangle and every blade mask holds
// its bar along its heading.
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
