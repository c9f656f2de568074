// The walking figure's parameter table: every column keeps the reading rules (so the game's check changes
// nothing) and the fairness rules, the difficulties order the way they are meant to, and the forged
// blocks are its columns.
#include "tools/forge/params_vt080.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt080.h"
#include "play/mission.h"
#include "play/stage_params.h"
#include "tests/support/work_dir.h"
#include "tools/forge/param_blocks.h"

namespace {

using namespace vt080;

TEST(Vt080ParamTable, EveryColumnHoldsItsRulesAndTheGamesCheckChangesNothing) {
    for (int column = 0; column < forge::VT080_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(forge::Vt080ParamProblems(column), std::vector<std::string>{});
        std::vector<int32_t> values = forge::Vt080Params(column);
        ASSERT_EQ(static_cast<int>(values.size()), P_FIELDS);
        const std::vector<int32_t> before = values;
        testing_support::LogCapture log;
        ValidateParams(Params(), values.data(), "vt080");
        EXPECT_EQ(values, before);
        EXPECT_TRUE(log.Messages().empty());
    }
}

// A turn period of 0 never turns the walker (the walker tests a period below 1 as never) and loads as it is,
// as do looping animation steps past their cells (the accumulator keeps inside its loop); the egg's step
// back, which it divides by, is mended from 0.
TEST(Vt080ParamTable, TheBlocksCheckKeepsLoopingStepsAndAPeriodOfZeroAndMendsTheEggsDivisor) {
    std::vector<int32_t> values = forge::Vt080Params(forge::VT080_NORMAL);
    values[P_WALKER_TURN] = 0;
    values[P_SHELL_ANIM] = 5 << 16;
    values[P_BOSS_ANIM] = -1;
    values[P_EGG_ANIM_BACK] = 0;
    testing_support::LogCapture log;
    ValidateParams(Params(), values.data(), "vt080");
    EXPECT_EQ(values[P_WALKER_TURN], 0);
    EXPECT_EQ(values[P_SHELL_ANIM], 5 << 16);
    EXPECT_EQ(values[P_BOSS_ANIM], -1);
    EXPECT_EQ(values[P_EGG_ANIM_BACK], 1);
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST(Vt080ParamTable, EasyIsGentlerAndHardHarderThanNormal) {
    const std::vector<int32_t> easy = forge::Vt080Params(forge::VT080_EASY);
    const std::vector<int32_t> normal = forge::Vt080Params(forge::VT080_NORMAL);
    const std::vector<int32_t> hard = forge::Vt080Params(forge::VT080_HARD);
    // More of these is harder.
    for (int index :
         {P_MINION_SPEED, P_A1_LENGTH, P_A1_RATE, P_A1_SPEED, P_A2_LENGTH, P_SHELL_SPEED, P_SHELL_RANGE,
          P_BURST_SPEED, P_A4_LENGTH, P_A4_SPEED, P_WALKER_SPEED, P_WALKER_LIFE, P_EGG_SHOT_SPEED}) {
        SCOPED_TRACE(index);
        EXPECT_LE(easy[index], normal[index]);
        EXPECT_LE(normal[index], hard[index]);
        EXPECT_LT(easy[index], hard[index]);
    }
    // More of these is gentler: pauses and the gaps between shells, volleys and eggs.
    for (int index : {P_IDLE_LIMIT, P_A1_DELAY, P_A2_DELAY, P_A2_PERIOD, P_A4_DELAY, P_A4_PERIOD, P_A4_WALK,
                      P_EGG_SPACING, P_EGG_HATCH}) {
        SCOPED_TRACE(index);
        EXPECT_GE(easy[index], normal[index]);
        EXPECT_GE(normal[index], hard[index]);
        EXPECT_GT(easy[index], hard[index]);
    }
}

TEST(Vt080ParamTable, TheForgedBlocksAreTheTablesColumns) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        EXPECT_EQ(forge::Vt080ParamValues(difficulty, -1), forge::Vt080Params(difficulty));
    }
    int missions = 0;
    for (int index = 0; index < MISSION_COUNT; ++index) {
        const int id = gaMissionOrder[index];
        const int column = id == 41 ? forge::VT080_M14 : id == 60 ? forge::VT080_M25 : -1;
        if (column >= 0) {
            ++missions;
            EXPECT_EQ(forge::Vt080ParamValues(-1, index), forge::Vt080Params(column)) << id;
            const std::vector<uint8_t> block = forge::MissionParamBlock(index);
            ASSERT_EQ(block.size(), static_cast<size_t>(4 * gaStageParamWords[UNIT_ROW]));
            EXPECT_EQ(block[4 * P_IDLE_LIMIT] | block[4 * P_IDLE_LIMIT + 1] << 8,
                      forge::Vt080Params(column)[P_IDLE_LIMIT]);
        }
    }
    EXPECT_EQ(missions, 2);
}

} // namespace
