// The segmented boss's parameter table: every column holds its rules, the difficulties order the way they
// are meant to, and the forged blocks are the table's columns.
#include "tools/forge/params_vt040.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/vt040.h"
#include "play/mission.h"
#include "play/stage_params.h"
#include "tools/forge/param_blocks.h"

namespace {

using namespace vt040;

TEST(Vt040ParamTable, EveryColumnHoldsItsRules) {
    for (int column = 0; column < forge::VT040_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        // A column is sound when its list of problems is empty. Comparing with an empty list,
        // rather than asking for its size, makes a failure print the broken rules.
        EXPECT_EQ(forge::Vt040ParamProblems(column), std::vector<std::string>{});
        EXPECT_EQ(static_cast<int>(forge::Vt040Params(column).size()), P_FIELDS);
    }
    // The table may be shorter than the row but not longer: the block has four bytes for each word
    // of the row, and the fields must fit in it.
    EXPECT_LE(P_FIELDS, gaStageParamWords[UNIT_ROW]);
}

TEST(Vt040ParamTable, EasyIsGentlerAndHardHarderThanNormal) {
    const std::vector<int32_t> easy = forge::Vt040Params(forge::VT040_EASY);
    const std::vector<int32_t> normal = forge::Vt040Params(forge::VT040_NORMAL);
    const std::vector<int32_t> hard = forge::Vt040Params(forge::VT040_HARD);
    for (int index : {P_MINIONS, P_MINION_SHOT_SPEED, P_RING_SHOT_SPEED, P_SATELLITE_SPIN}) {
        SCOPED_TRACE(index);
        EXPECT_LE(easy[index], normal[index]);
        EXPECT_LE(normal[index], hard[index]);
        EXPECT_LT(easy[index], hard[index]);
    }
    for (int index : {P_IDLE_LIMIT, P_OPTION_FRAME, P_OPTION_FRAME_1, P_OPTION_FRAME_4, P_HOLD_PERIOD}) {
        SCOPED_TRACE(index);
        // The direction is reversed for these fields, where a smaller value is harder. Values of
        // 40, 30, 30 pass; 30, 30, 30 do not.
        EXPECT_GE(easy[index], normal[index]);
        EXPECT_GE(normal[index], hard[index]);
        EXPECT_GT(easy[index], hard[index]);
    }
}

TEST(Vt040ParamTable, TheForgedBlocksAreTheTablesColumns) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        EXPECT_EQ(forge::Vt040ParamValues(difficulty, -1), forge::Vt040Params(difficulty));
    }
    // A difficulty outside 0 to 2, with no mission given, falls back to NORMAL.
    EXPECT_EQ(forge::Vt040ParamValues(7, -1), forge::Vt040Params(forge::VT040_NORMAL));
    int missions = 0;
    for (int index = 0; index < MISSION_COUNT; ++index) {
        const int id = gaMissionOrder[index];
        // Ids 37 and 48 have columns of their own; -1 skips the other missions. A new mission
        // column needs a branch here and a higher count below.
        const int column = id == 37 ? forge::VT040_M01 : id == 48 ? forge::VT040_M07 : -1;
        if (column >= 0) {
            ++missions;
            EXPECT_EQ(forge::Vt040ParamValues(-1, index), forge::Vt040Params(column)) << id;
            EXPECT_EQ(forge::MissionParamBlock(index).size(),
                      static_cast<size_t>(4 * gaStageParamWords[UNIT_ROW]));
        }
    }
    EXPECT_EQ(missions, 2);
    const std::vector<uint8_t> block = forge::StageParamBlock(UNIT_ROW, 2);
    const std::vector<int32_t> hard = forge::Vt040Params(forge::VT040_HARD);
    // Only the table's own fields are compared, so any words left over at the end of the row are
    // not checked.
    for (size_t i = 0; i < hard.size(); ++i) {
        const uint32_t word = block[4 * i] | (block[4 * i + 1] << 8) | (block[4 * i + 2] << 16) |
                              (static_cast<uint32_t>(block[4 * i + 3]) << 24);
        // The word is put together unsigned and turned signed only here, so bytes FF FF FF FF
        // compare as -1.
        EXPECT_EQ(static_cast<int32_t>(word), hard[i]) << i;
    }
}

} // namespace
