// The serpent's parameter table: every column keeps the reading rules (so the game's check changes
// nothing), its attacks end and fire, and the difficulties order the way they are meant to.
#include "tools/forge/params_vt030.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt030.h"
#include "play/mission.h"
#include "play/stage_params.h"
#include "tests/support/work_dir.h"
#include "tools/forge/param_blocks.h"

namespace {

using namespace vt030;

TEST(Vt030ParamTable, EveryColumnHoldsTheRulesTheReadingCodeImplies) {
    for (int column = 0; column < forge::VT030_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(forge::Vt030ParamProblems(column), std::vector<std::string>{});
        std::vector<int32_t> values = forge::Vt030Params(column);
        // This must stop the test on a mismatch, because ValidateParams below gets only a bare
        // pointer and cannot see how many values stand behind it.
        ASSERT_EQ(static_cast<int>(values.size()), P_FIELDS);
        // ValidateParams mends values in place, so a copy is needed to tell whether it touched the
        // column. The log is captured before the call, so a repair that is reported also fails the
        // test.
        const std::vector<int32_t> before = values;
        testing_support::LogCapture log;
        ValidateParams(Params(), values.data(), "vt030");
        EXPECT_EQ(values, before);
        EXPECT_TRUE(log.Messages().empty());
    }
}

TEST(Vt030ParamTable, EasyIsGentlerAndHardHarderThanNormal) {
    const std::vector<int32_t> easy = forge::Vt030Params(forge::VT030_EASY);
    const std::vector<int32_t> normal = forge::Vt030Params(forge::VT030_NORMAL);
    const std::vector<int32_t> hard = forge::Vt030Params(forge::VT030_HARD);
    // More of these is harder.
    for (int index :
         {P_MINIONS, P_BOSS_SPEED, P_SPACING_END, P_MINION_SPEED, P_BEAM_STEP, P_MINION_SHOT_SPEED,
          P_A0_SHOT_SPEED, P_A1_SHOT_SPEED, P_A2_SHOT_SPEED, P_A3_SHOT_SPEED, P_A4_SHOT_SPEED, P_A0_TURN,
          P_A3_TURN, P_A4_TURN, P_A0_LENGTH, P_A1_LENGTH, P_A2_LENGTH, P_TRIGGER_WINDOW, P_A5_DASH_CALLS}) {
        SCOPED_TRACE(index);
        // NORMAL may equal one neighbour but not both: 2, 2, 3 passes, while 2, 2, 2 fails on the
        // strict comparison of EASY with HARD.
        EXPECT_LE(easy[index], normal[index]);
        EXPECT_LE(normal[index], hard[index]);
        EXPECT_LT(easy[index], hard[index]);
    }
    // More of these is gentler: pauses, warnings and the gaps between shots.
    for (int index : {P_IDLE_LIMIT, P_A0_WAIT, P_A0_AIMED_WAIT, P_A0_PERIOD, P_A1_PERIOD, P_A2_PERIOD,
                      P_A3_PERIOD, P_A4_PERIOD, P_TRIGGER_PERIOD, P_A6_RING_PERIOD, P_A5_GLOW_TIME}) {
        SCOPED_TRACE(index);
        EXPECT_GE(easy[index], normal[index]);
        EXPECT_GE(normal[index], hard[index]);
        EXPECT_GT(easy[index], hard[index]);
    }
}

TEST(Vt030ParamTable, TheForgedBlocksAreTheTablesColumns) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        // The arguments are a difficulty and a mission position, with -1 for the one not in use.
        // The difficulty doubles as the column number here, so columns 0 to 2 must hold the values
        // for difficulties 0 to 2.
        EXPECT_EQ(forge::Vt030ParamValues(difficulty, -1), forge::Vt030Params(difficulty));
    }
    // Counts the matches, since the loop would otherwise pass without checking anything if these
    // ids left the mission order.
    int missions = 0;
    for (int index = 0; index < MISSION_COUNT; ++index) {
        const int id = gaMissionOrder[index];
        // The column is picked by mission id, but the forge functions take the position in
        // gaMissionOrder. Reordering the missions therefore needs no change here; renumbering them
        // does.
        const int column = id == 54   ? forge::VT030_M11
                           : id == 57 ? forge::VT030_M20
                           : id == 59 ? forge::VT030_M24
                                      : -1;
        if (column >= 0) {
            ++missions;
            EXPECT_EQ(forge::Vt030ParamValues(-1, index), forge::Vt030Params(column)) << id;
            EXPECT_EQ(forge::MissionParamBlock(index).size(),
                      static_cast<size_t>(4 * gaStageParamWords[UNIT_ROW]));
        }
    }
    EXPECT_EQ(missions, 3);
    // Difficulty 1 is NORMAL. This reads the bytes of the block itself, where the checks above
    // compare only values and sizes.
    const std::vector<uint8_t> block = forge::StageParamBlock(UNIT_ROW, 1);
    const std::vector<int32_t> normal = forge::Vt030Params(forge::VT030_NORMAL);
    for (size_t i = 0; i < normal.size(); ++i) {
        // Words are stored low byte first: 34 12 00 00 reads as 0x1234. The top byte is widened to
        // unsigned before its shift, so a set high bit does not land in the sign bit of an int.
        const auto word = static_cast<int32_t>(block[4 * i] | block[4 * i + 1] << 8 | block[4 * i + 2] << 16 |
                                               static_cast<uint32_t>(block[4 * i + 3]) << 24);
        ASSERT_EQ(word, normal[i]) << i;
    }
}

} // namespace
