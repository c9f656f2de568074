// The walker's parameter table: every column keeps the reading rules (so the game's check changes nothing),
// its attacks end and fire, the laser's marks stay apart, and the difficulties order the way they are meant
// to.
#include "tools/forge/params_vt060.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/unit_params.h"
#include "bosses/vt060.h"
#include "play/mission.h"
#include "play/stage_params.h"
#include "tests/support/work_dir.h"
#include "tools/forge/param_blocks.h"

namespace {

using namespace vt060;

TEST(Vt060ParamTable, EveryColumnHoldsTheRulesTheReadingCodeImplies) {
    for (int column = 0; column < forge::VT060_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(forge::Vt060ParamProblems(column), std::vector<std::string>{});
        std::vector<int32_t> values = forge::Vt060Params(column);
        ASSERT_EQ(static_cast<int>(values.size()), P_FIELDS);
        const std::vector<int32_t> before = values;
        testing_support::LogCapture log;
        ValidateParams(Params(), values.data(), "vt060");
        EXPECT_EQ(values, before);
        EXPECT_TRUE(log.Messages().empty());
    }
}

TEST(Vt060ParamTable, TheGameCheckMakesZeroDivisorsAndRandomBoundsSafe) {
    std::vector<int32_t> values(P_FIELDS, 0);
    values[P_MINIONS] = MINION_CAPACITY + 1;
    testing_support::LogCapture log;
    ValidateParams(Params(), values.data(), "vt060");
    // The periods are tested as "never" below 1 and load as they are.
    EXPECT_EQ(values[P_A0_PERIOD], 0);
    EXPECT_EQ(values[P_A3_PERIOD], 0);
    EXPECT_EQ(values[P_A1_SPREAD], 0);             // attack 1 draws rand(2s), and below 1 from a bound of 1
    EXPECT_EQ(values[P_MINIONS], MINION_CAPACITY); // the boss's minion array
    EXPECT_FALSE(log.Messages().empty());
}

TEST(Vt060ParamTable, EasyIsGentlerAndHardHarderThanNormal) {
    const std::vector<int32_t> easy = forge::Vt060Params(forge::VT060_EASY);
    const std::vector<int32_t> normal = forge::Vt060Params(forge::VT060_NORMAL);
    const std::vector<int32_t> hard = forge::Vt060Params(forge::VT060_HARD);
    // More of these is harder.
    for (int index : {P_MINIONS, P_WINDUP_ANIM, P_MINION_SHOT_SPEED, P_A0_SPEED, P_A0_LENGTH, P_A1_SHOT_SPEED,
                      P_A2_BOMB_SPEED, P_A2_FIRE_TIME, P_A3_SPEED, P_A3_FIRE_TIME, P_RING0_SPEED,
                      P_RING1_SPEED, P_A4_FIRE_TIME, P_LASER_SPEED, P_LASER_BOUNCE_TIME}) {
        SCOPED_TRACE(index);
        EXPECT_LE(easy[index], normal[index]);
        EXPECT_LE(normal[index], hard[index]);
        EXPECT_LT(easy[index], hard[index]);
    }
    // More of these is gentler: pauses, warnings and the gaps between shots.
    for (int index : {P_IDLE_LIMIT, P_WINDUP_DELAY, P_A0_PERIOD, P_A3_PERIOD, P_A4_DELAY, P_A5_DELAY}) {
        SCOPED_TRACE(index);
        EXPECT_GE(easy[index], normal[index]);
        EXPECT_GE(normal[index], hard[index]);
        EXPECT_GT(easy[index], hard[index]);
    }
}

TEST(Vt060ParamTable, TheForgedBlocksAreTheTablesColumns) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        EXPECT_EQ(forge::Vt060ParamValues(difficulty, -1), forge::Vt060Params(difficulty));
    }
    EXPECT_EQ(forge::Vt060ParamValues(7, -1), forge::Vt060Params(forge::VT060_NORMAL));
    int missions = 0;
    for (int index = 0; index < MISSION_COUNT; ++index) {
        const int id = gaMissionOrder[index];
        const int column = id == 38 ? forge::VT060_M03 : id == 49 ? forge::VT060_M19 : -1;
        if (column >= 0) {
            ++missions;
            EXPECT_EQ(forge::Vt060ParamValues(-1, index), forge::Vt060Params(column)) << id;
            EXPECT_EQ(forge::MissionParamBlock(index).size(),
                      static_cast<size_t>(4 * gaStageParamWords[UNIT_ROW]));
        }
    }
    EXPECT_EQ(missions, 2);
    const std::vector<uint8_t> block = forge::StageParamBlock(UNIT_ROW, 1);
    const std::vector<int32_t> normal = forge::Vt060Params(forge::VT060_NORMAL);
    for (size_t i = 0; i < normal.size(); ++i) {
        const auto word = static_cast<int32_t>(block[4 * i] | block[4 * i + 1] << 8 | block[4 * i + 2] << 16 |
                                               static_cast<uint32_t>(block[4 * i + 3]) << 24);
        ASSERT_EQ(word, normal[i]) << i;
    }
}

} // namespace
