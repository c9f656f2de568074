// A whole capture on a forged stage: the field built from the stage's own map and picture entries, a boss
// wandering in a box of territory, and a scripted marker that cuts until the clear rule fires.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "play/field_map.h"
#include "play/stage_table.h"
#include "runtime/archive.h"
#include "runtime/random.h"
#include "tests/support/capture_rig.h"
#include "tests/support/recipe_data.h"
#include "tests/support/work_dir.h"
#include "tools/forge/forge.h"
#include "tools/forge/recipes.h"

namespace {

using testing_support::RecipeDataDir;

using testing_support::CaptureRig;

// The stage entries forged once into a temporary data directory.
const std::filesystem::path& StageDataDir() {
    return RecipeDataDir("stages", {forge::RegisterStageRecipes});
}

class CaptureStageTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_FALSE(StageDataDir().empty());
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(StageDataDir());
    }
    void TearDown() override { std::filesystem::current_path(m_oldDir); }

    testing_support::LogCapture log;
    testing_support::HookRecorder hooks;

private:
    std::filesystem::path m_oldDir;
};

TEST_P(CaptureStageTest, ScriptedMarkerClearsTheStage) {
    const StageRecord* stage = GetStageRecord(GetParam());
    ASSERT_NE(stage, nullptr);
    SeedRandom1(static_cast<uint32_t>(GetParam()) * 7919u + 1);
    CaptureRig rig;
    ASSERT_TRUE(BuildPixelState(stage->mFieldMap, ARC_PORTRAIT));
    ASSERT_TRUE(LoadPortBits(stage->mPicture, ARC_PORTRAIT));
    ComposeField();
    ASSERT_GT(vlt::mSilhouette, 0);
    rig.Begin({304, 224, 336, 256});

    // The boss wanders inside a hollow box of territory in the top-left corner, away from the silhouette.
    ClaimRect({20, 20, 120, 22});
    ClaimRect({20, 98, 120, 100});
    ClaimRect({20, 20, 22, 100});
    ClaimRect({118, 20, 120, 100});
    CombineBG(nullptr);
    rig.PlaceBoss(70, 60, 300);

    // One loop off the start's left side: the side away from the boss is everything outside its box.
    const int32_t before = vlt::mSilhouetteRate;
    ASSERT_TRUE(rig.Cut({{320, 200}, {300, 200}, {300, 240}, {304, 240}}));
    EXPECT_EQ(vlt::mCaptureCount, 1);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_GT(vlt::mSilhouetteRate, before);
    EXPECT_GE(vlt::mSilhouetteRate, CLEAR_RATE);
    EXPECT_EQ(vlt::mStageClear, 1);
    EXPECT_EQ(vlt::mEraseState, 2);
    EXPECT_EQ(hooks.markerTags, 1);
    ASSERT_EQ(hooks.overlays.size(), 1u);
    EXPECT_EQ(hooks.overlays[0], OVERLAY_BONUS_TIME);
    // The boss's box is untouched and the boss is still inside it.
    const int bx = vlt::mBossX >> 16, by = vlt::mBossY >> 16;
    EXPECT_GT(bx, 21);
    EXPECT_LT(bx, 118);
    EXPECT_GT(by, 21);
    EXPECT_LT(by, 98);
    EXPECT_EQ(gaPixelState[by][bx] & PS_ENEMY, PS_ENEMY);
    EXPECT_EQ(gaPixelState[300][500] & (PS_ENEMY | PS_BORDER), 0);
    // The field image agrees with the map everywhere.
    for (int y = 0; y < FIELD_HEIGHT; ++y) {
        for (int x = 0; x < FIELD_WIDTH; ++x) {
            ASSERT_EQ(vlt::mScreenBits[y * FIELD_WIDTH + x],
                      FieldPixelIndex(gaPixelState[y][x], mPortBits[y * FIELD_WIDTH + x]))
                << x << "," << y;
        }
    }
}

// The first stage, a second half and a mission.
INSTANTIATE_TEST_SUITE_P(Stages, CaptureStageTest, ::testing::Values(0, 13, 40));

} // namespace
