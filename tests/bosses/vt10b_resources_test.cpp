// vt10b on the forged data directory: the blast arms' hit squares shrink frame by frame, and every column
// of its table holds the reading rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt10b.h"
#include "bosses/vt10b_unit.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_forged.h"
#include "tests/support/unit_sets.h"
#include "tools/forge/params_vt10b.h"

namespace {

constexpr int kStage = 32;
constexpr int kMissionStage = 64;

int MissionIndexOf(int stageId) {
    for (int i = 0; i < MISSION_COUNT; ++i) {
        if (gaMissionOrder[i] == stageId) {
            return i;
        }
    }
    return -1;
}

using Vt10bForged = testing_support::UnitForgedTest;

TEST_F(Vt10bForged, TheBlastArmsHitSquaresShrinkFrameByFrameInEveryPlay) {
    struct Case {
        int stageId;
        int difficulty;
    };
    const Case cases[] = {
        {kStage, DIFFICULTY_EASY},
        {kStage, DIFFICULTY_NORMAL},
        {kStage, DIFFICULTY_HARD},
        {kMissionStage, DIFFICULTY_HARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stageId * 10 + c.difficulty);
        vlt::mMission.Load(c.stageId);
        vlt::mStageId = c.stageId;
        vlt::mDifficulty = c.difficulty;
        vt10b::Load();
        ASSERT_TRUE(log.empty()) << log.front();
        for (int k = 0; k < vt10b::BLAST_ARM_SETS; ++k) {
            ASSERT_NE(vt10b::mBlastArmSprites[k], nullptr) << k;
        }
        // Frame j of every blast arm hurts on the square of half side 16 - j about its hot spot.
        for (int k : {0, 5, 15, 16, 47, 63}) {
            const int half = 16 - k % 16;
            const RECT& hit = vt10b::mBlastArmSprites[k]->HitRect();
            EXPECT_EQ(hit.left, -half) << k;
            EXPECT_EQ(hit.top, -half) << k;
            EXPECT_EQ(hit.right, half) << k;
            EXPECT_EQ(hit.bottom, half) << k;
        }
        // A fitted set hurts on a square about its hot spot.
        const RECT& shot = vt10b::mMinionShotSprites->HitRect();
        EXPECT_LT(shot.left, 0);
        EXPECT_EQ(shot.left + shot.right, 0);
        EXPECT_EQ(shot.top + shot.bottom, 0);
        vt10b::Release();
    }
}

TEST(Vt10bParams, EveryColumnHoldsTheReadingRulesAndTheMissionTakesItsOwn) {
    for (int column = 0; column < forge::VT10B_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        const std::vector<std::string> problems = forge::Vt10bParamProblems(column);
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_EQ(forge::Vt10bParams(column).size(), static_cast<size_t>(vt10b::P_FIELDS));
    }
    const int mission = MissionIndexOf(kMissionStage);
    ASSERT_GE(mission, 0);
    EXPECT_EQ(forge::Vt10bParamValues(0, mission), forge::Vt10bParams(forge::VT10B_M27));
    EXPECT_EQ(forge::Vt10bParamValues(2, -1), forge::Vt10bParams(forge::VT10B_HARD));
    EXPECT_EQ(forge::Vt10bParamValues(7, -1), forge::Vt10bParams(forge::VT10B_NORMAL));
}

TEST(Vt10bParams, ABlockFromOutsideIsHeldToWhatTheCodeCanRead) {
    std::vector<int32_t> values = forge::Vt10bParams(forge::VT10B_NORMAL);
    values[vt10b::P_A1_CHARGE_CELLS] = 17;    // past the charge's 14 cells
    values[vt10b::P_BOLT_PUFF_LAYER] = 20;    // a layer the list lacks
    values[vt10b::P_CROSS_LIFE] = 0;          // a divisor
    values[vt10b::P_BOLT_MIN_DISTANCE] = 400; // no target would be far enough
    ValidateParams(vt10b::Params(), values.data(), "vt10b");
    EXPECT_EQ(values[vt10b::P_A1_CHARGE_CELLS], 14);
    EXPECT_LE(values[vt10b::P_BOLT_PUFF_LAYER], 15);
    EXPECT_EQ(values[vt10b::P_CROSS_LIFE], 1);
    EXPECT_EQ(values[vt10b::P_BOLT_MIN_DISTANCE], 239);
}

} // namespace
