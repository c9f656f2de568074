// The satellite boss's parameter table: every column keeps the reading rules (so the game's check changes
// nothing) and the fairness rules, the difficulties order the way they are meant to, and the forged
// blocks are its columns.
#include "tools/forge/params_vt110.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt110.h"
#include "play/mission.h"
#include "play/stage_params.h"
#include "tests/support/work_dir.h"
#include "tools/forge/param_blocks.h"

namespace {

using namespace vt110;

TEST(Vt110ParamTable, EveryColumnHoldsItsRulesAndTheGamesCheckChangesNothing) {
    for (int column = 0; column < forge::VT110_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(forge::Vt110ParamProblems(column), std::vector<std::string>{});
        std::vector<int32_t> values = forge::Vt110Params(column);
        ASSERT_EQ(static_cast<int>(values.size()), P_FIELDS);
        const std::vector<int32_t> before = values;
        testing_support::LogCapture log;
        ValidateParams(Params(), values.data(), "vt110");
        EXPECT_EQ(values, before);
        EXPECT_TRUE(log.Messages().empty());
    }
}

TEST(Vt110ParamTable, TheBlocksCheckKeepsTheStreamLoopFiniteAndItsRandomBoundsAboveZero) {
    std::vector<int32_t> values = forge::Vt110Params(forge::VT110_NORMAL);
    values[P_A16_SPEED] = 0x70000; // 7 pixels: the stream loop of attack 16 would not end
    values[P_ORBIT_SPIN] = 0;
    values[P_A2_SPEED_SPREAD] = 0;
    testing_support::LogCapture log;
    ValidateParams(Params(), values.data(), "vt110");
    EXPECT_EQ(values[P_A16_SPEED], 0x70001);
    EXPECT_EQ(values[P_ORBIT_SPIN], 0); // a swing of a single frame: no divisor
    EXPECT_EQ(values[P_A2_SPEED_SPREAD], 1);
    EXPECT_EQ(log.Messages().size(), 2u);
    // Twice INT32_MIN is 0 in 32 bits, a random bound below 1 as well.
    values[P_A2_SPEED_SPREAD] = INT32_MIN;
    ValidateParams(Params(), values.data(), "vt110");
    EXPECT_EQ(values[P_A2_SPEED_SPREAD], INT32_MIN + 1);
}

TEST(Vt110ParamTable, EasyIsGentlerAndHardHarderThanNormal) {
    const std::vector<int32_t> easy = forge::Vt110Params(forge::VT110_EASY);
    const std::vector<int32_t> normal = forge::Vt110Params(forge::VT110_NORMAL);
    const std::vector<int32_t> hard = forge::Vt110Params(forge::VT110_HARD);
    // More of these is harder.
    for (int index : {P_ORBIT_SPIN,   P_MINION_SHOTS,  P_MINION_SHOT_SPEED, P_A1_LENGTH,  P_A1_RING_SPEED,
                      P_A1_FAN_SPEED, P_A2_LENGTH,     P_A2_SPEED,          P_A4_LENGTH,  P_A4_SHOTS,
                      P_A4_SPEED,     P_A8_LENGTH,     P_A8_SPEED,          P_A16_LENGTH, P_A16_SPREAD_STEP,
                      P_A32_FANS,     P_A32_FAN_SPEED, P_A32_ORB_SPEED,     P_A64_LENGTH, P_A64_SPEED}) {
        SCOPED_TRACE(index);
        EXPECT_LE(easy[index], normal[index]);
        EXPECT_LE(normal[index], hard[index]);
        EXPECT_LT(easy[index], hard[index]);
    }
    // More of these is gentler: pauses and the gaps between volleys.
    for (int index : {P_IDLE_LIMIT, P_MINION_SHOT_GAP, P_A1_RING_PERIOD, P_A1_FAN_PERIOD, P_A2_PERIOD,
                      P_A4_PERIOD, P_A8_PERIOD, P_A16_PERIOD, P_A32_FAN_PERIOD, P_A32_VOLLEY_PERIOD,
                      P_A32_SINGLE_PERIOD, P_A64_RING_PERIOD, P_A64_VOLLEY_PERIOD}) {
        SCOPED_TRACE(index);
        EXPECT_GE(easy[index], normal[index]);
        EXPECT_GE(normal[index], hard[index]);
        EXPECT_GT(easy[index], hard[index]);
    }
}

TEST(Vt110ParamTable, TheForgedBlocksAreTheTablesColumns) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        EXPECT_EQ(forge::Vt110ParamValues(difficulty, -1), forge::Vt110Params(difficulty));
    }
    int missions = 0;
    for (int index = 0; index < MISSION_COUNT; ++index) {
        const int id = gaMissionOrder[index];
        const int column = id == 44 ? forge::VT110_M10 : id == 61 ? forge::VT110_M28 : -1;
        if (column >= 0) {
            ++missions;
            EXPECT_EQ(forge::Vt110ParamValues(-1, index), forge::Vt110Params(column)) << id;
            const std::vector<uint8_t> block = forge::MissionParamBlock(index);
            ASSERT_EQ(block.size(), static_cast<size_t>(4 * gaStageParamWords[UNIT_ROW]));
            EXPECT_EQ(block[4 * P_IDLE_LIMIT] | block[4 * P_IDLE_LIMIT + 1] << 8,
                      forge::Vt110Params(column)[P_IDLE_LIMIT]);
        }
    }
    EXPECT_EQ(missions, 2);
}

} // namespace
