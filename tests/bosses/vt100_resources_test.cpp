// vt100 on the forged data directory: its block, palette, planes and sets load without complaint for every
// difficulty, every set that hits has a centred hit rectangle, the balls' cores get masks from their own
// windows, the arms are drawn in the ramp their trails fade down, and Release frees it all again.
#include <gtest/gtest.h>

#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt100.h"
#include "bosses/vt100_unit.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/unit_forged.h"
#include "tests/support/unit_sets.h"
#include "tools/forge/params_vt100.h"

namespace {

using Vt100Forged = testing_support::UnitForgedTest;

TEST_F(Vt100Forged, LoadsEveryDifficultyWithCentredHitsMaskedBallsAndFadingArms) {
    for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
        SCOPED_TRACE(difficulty);
        vlt::mMission.Load(29);
        vlt::mStageId = 29;
        vlt::mDifficulty = difficulty;
        vlt::gaBasePalette[230] = {};
        vt100::mAttackBits = 0x1FF;
        vt100::mPodCount = 7;
        vt100::Load();
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_EQ(vt100::mAttackBits, 0u);
        EXPECT_EQ(vt100::mPodCount, vt100::POD_COUNT_FIRST);
        EXPECT_NE(vlt::gaBasePalette[230].peGreen, 0);
        const std::vector<int32_t> column = forge::Vt100Params(difficulty);
        ASSERT_NO_FATAL_FAILURE(testing_support::ExpectBlockIs(vt100::mUnit, column));
        // The beams' 2x2 square and the cores' whole cells are given, not fitted.
        testing_support::ExpectCentredHitRects(vt100::Resources(), true);
        // The balls' cores: cells 64 apart inside the ball cells, each with a solid middle in its mask.
        const SpriteSet& cores = *vt100::mBallMaskSet;
        EXPECT_EQ(cores.Cell(9).left, 64 + 16);
        EXPECT_EQ(cores.Cell(9).top, 64 + 112);
        for (int i = 0; i < cores.Count(); ++i) {
            ASSERT_NE(cores.Mask(i), nullptr);
            EXPECT_NE((*cores.Mask(i))[16] & (1u << 15), 0u) << i;
            EXPECT_EQ((*cores.Mask(i))[0], 0u) << i;
        }
        // Every pixel of the arm is in 224..231, so that the trail's eight fade steps take it away.
        const CSurface* arms = vt100::mPlanes[vt100::PLANE_2]->GetSurface();
        const RECT& arm = vt100::mArmSrcSet->Cell(0);
        int armPixels = 0;
        for (int y = arm.top; y < arm.bottom; ++y) {
            for (int x = arm.left; x < arm.right; ++x) {
                const uint8_t p = arms->Row(y)[x];
                if (p != 255) {
                    ++armPixels;
                    ASSERT_EQ(p & 0xF8, 0xE0) << x << "," << y;
                }
            }
        }
        EXPECT_GT(armPixels, 1000);
        vt100::Release();
        EXPECT_EQ(vt100::mBossSet, nullptr);
        EXPECT_EQ(vt100::mBallMaskSet, nullptr);
        EXPECT_EQ(vt100::mPlanes[vt100::PLANE_6], nullptr);
        EXPECT_EQ(vt100::mParam, nullptr);
        EXPECT_EQ(vt100::mPool, nullptr);
    }
}

} // namespace
