// The segmented boss's parameter table: every column keeps the reading rules (so the game's check changes
// nothing), and the difficulties order the way they are meant to; the forged blocks are the columns.
#include "tools/forge/params_vt070.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt070.h"
#include "play/mission.h"
#include "play/stage_params.h"
#include "tests/support/work_dir.h"
#include "tools/forge/param_blocks.h"

namespace {

using namespace vt070;

TEST(Vt070ParamTable, EveryColumnHoldsTheRulesTheReadingCodeImplies) {
    for (int column = 0; column < forge::VT070_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(forge::Vt070ParamProblems(column), std::vector<std::string>{});
        std::vector<int32_t> values = forge::Vt070Params(column);
        ASSERT_EQ(static_cast<int>(values.size()), P_FIELDS);
        // The check works on the vector itself, so the untouched copy is what shows a silent
        // repair; the captured log shows a reported one. A column that needed either would play
        // differently from what the table says.
        const std::vector<int32_t> before = values;
        testing_support::LogCapture log;
        ValidateParams(Params(), values.data(), "vt070");
        EXPECT_EQ(values, before);
        EXPECT_TRUE(log.Messages().empty());
    }
}

// Each case breaks one field of NORMAL and expects exactly one message. A value that also broke a
// second rule would fail, so pick new cases that upset a single rule. The texts must match the
// rule list word for word.
TEST(Vt070ParamTable, ProblemsNameTheBrokenRules) {
    struct Case {
        int index;
        int32_t value;
        const char* problem;
    };
    const Case cases[] = {
        {P_A1_RETURN, 47, "punch: the return ends before the hand is home"},
        {P_A1_FIRE_FRAME, 40, "punch: arm 1 must fire during the hold"},
        {P_A16_BLAST_HURTS, 6 << 16, "blast: it may hurt in its first half only"},
        {P_A16_LOCK_ANIM, 1 << 16, "seeker: the lock-on flash is too short to see"},
        {P_A16_SEEKER_PERIOD, 0, "a length, period, step or speed below 1"},
        {P_HOMING_TURN_OLD, 30, "homing shots: they must turn less as they age"},
        {P_TRAIL_LAYER, 16, "puffs: a layer the list has"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // A fresh copy for each case keeps an earlier break from adding its message to the next
        // one.
        std::vector<int32_t> values = forge::Vt070Params(forge::VT070_NORMAL);
        values[static_cast<size_t>(c.index)] = c.value;
        // Vt070ValueProblems takes values instead of a column number, which lets a broken copy be
        // judged without touching the table.
        EXPECT_EQ(forge::Vt070ValueProblems(values), std::vector<std::string>{c.problem});
    }
}

TEST(Vt070ParamTable, EasyIsGentlerAndHardHarderThanNormal) {
    const std::vector<int32_t> easy = forge::Vt070Params(forge::VT070_EASY);
    const std::vector<int32_t> normal = forge::Vt070Params(forge::VT070_NORMAL);
    const std::vector<int32_t> hard = forge::Vt070Params(forge::VT070_HARD);
    // More of these is harder.
    for (int index : {P_MINION_SPEED, P_SHOT_SPEED, P_A1_SPEED, P_HOMING_TURN, P_HOMING_TURN_OLD,
                      P_A2_SHOT_SPEED, P_A4_SHOT_SPEED, P_A16_LENGTH, P_A16_BLAST_HURTS, P_A16_LOCK_ANIM,
                      P_A16_SEEKER_TURN, P_A16_SEEKER_SPEED}) {
        SCOPED_TRACE(index);
        // Both homing turns rise with difficulty, yet within a column the old turn must stay below
        // the young one. This loop compares a field only with itself across columns; the problem
        // list guards the pair.
        EXPECT_LE(easy[index], normal[index]);
        EXPECT_LE(normal[index], hard[index]);
        EXPECT_LT(easy[index], hard[index]);
    }
    // More of these is gentler: pauses, warnings and the gaps between shots.
    for (int index : {P_IDLE_LIMIT, P_A1_WAIT, P_A2_PERIOD, P_A4_PERIOD, P_A8_DELAY, P_A32_DELAY,
                      P_A16_SEEKER_PERIOD, P_A16_REAIM}) {
        SCOPED_TRACE(index);
        EXPECT_GE(easy[index], normal[index]);
        EXPECT_GE(normal[index], hard[index]);
        EXPECT_GT(easy[index], hard[index]);
    }
}

TEST(Vt070ParamTable, TheForgedBlocksAreTheTablesColumns) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        // The loop variable serves as both difficulty and column number, so moving one of the
        // first three columns breaks this.
        EXPECT_EQ(forge::Vt070ParamValues(difficulty, -1), forge::Vt070Params(difficulty));
    }
    int missions = 0;
    for (int index = 0; index < MISSION_COUNT; ++index) {
        const int id = gaMissionOrder[index];
        // The mission columns do not follow the order of the ids: 46 takes VT070_M09 and 52 takes
        // VT070_M06. Match on the id, not on the number in the name.
        const int column = id == 46 ? forge::VT070_M09 : id == 52 ? forge::VT070_M06 : -1;
        if (column >= 0) {
            ++missions;
            EXPECT_EQ(forge::Vt070ParamValues(-1, index), forge::Vt070Params(column)) << id;
            // The block is as long as the stage row, four bytes a word, whatever the number of
            // fields in the table.
            EXPECT_EQ(forge::MissionParamBlock(index).size(),
                      static_cast<size_t>(4 * gaStageParamWords[UNIT_ROW]));
        }
    }
    // Both missions must turn up exactly once in the order; a dropped id would otherwise skip its
    // checks unnoticed.
    EXPECT_EQ(missions, 2);
    // Difficulty 2 is HARD, so the block is compared with that column.
    const std::vector<uint8_t> block = forge::StageParamBlock(UNIT_ROW, 2);
    const std::vector<int32_t> hard = forge::Vt070Params(forge::VT070_HARD);
    for (size_t i = 0; i < hard.size(); ++i) {
        const auto word = static_cast<int32_t>(block[4 * i] | block[4 * i + 1] << 8 | block[4 * i + 2] << 16 |
                                               static_cast<uint32_t>(block[4 * i + 3]) << 24);
        // Stops at the first wrong word, because a shifted layout would make nearly all later ones
        // fail too. The index printed is the field's place in the table.
        ASSERT_EQ(word, hard[i]) << i;
    }
}

} // namespace
