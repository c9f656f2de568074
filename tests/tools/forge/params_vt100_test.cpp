// vt100's parameter table: every column keeps the reading rules (so the game's check changes nothing), its
// attacks end, and the difficulties order the way they are meant to.
#include "tools/forge/params_vt100.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/vt100.h"
#include "play/mission.h"
#include "play/stage_params.h"
#include "tests/support/param_checks.h"
#include "tools/forge/param_blocks.h"

namespace {

using namespace vt100;

TEST(Vt100ParamTable, EveryColumnHoldsTheRulesTheReadingCodeImplies) {
    // The column loop lives in a shared helper. It is handed the column and field counts, the
    // reading rules and the two functions that give a column's problems and its values, so a
    // change to the helper affects any other table test that calls it.
    testing_support::ExpectColumnsHoldTheirRules(forge::VT100_COLUMNS, P_FIELDS, Params(), "vt100",
                                                 forge::Vt100ParamProblems, forge::Vt100Params);
}

TEST(Vt100ParamTable, EasyIsGentlerAndHardHarderThanNormal) {
    const std::vector<int32_t> easy = forge::Vt100Params(forge::VT100_EASY);
    const std::vector<int32_t> normal = forge::Vt100Params(forge::VT100_NORMAL);
    const std::vector<int32_t> hard = forge::Vt100Params(forge::VT100_HARD);
    // More of these is harder.
    for (int index : {P_MINION_SHOT_SPEED, P_A1_FANS_END, P_A1_SPEED0, P_A1_SPEED2, P_POOL_SPEED,
                      P_A4_TURN_FRAMES, P_A4_SHOT_SPEED, P_A8_STREAM_END, P_A8_SPEED_13, P_A8_RATE_K0,
                      P_A16_SINGLE, P_LASER_WIDTHS, P_POD_SPEED, P_BEAM_WIDTH, P_POD_ORBIT_TURN, P_SERPENTS,
                      P_A64_SHOT_SPEED, P_TRIGGER_RATE, P_A128_RATE}) {
        SCOPED_TRACE(index);
        // Neighbouring difficulties may share a value, but EASY and HARD may not: 1, 1, 2 passes
        // and 1, 1, 1 fails. A field meant to be the same on all difficulties does not belong in
        // either list.
        EXPECT_LE(easy[index], normal[index]);
        EXPECT_LE(normal[index], hard[index]);
        EXPECT_LT(easy[index], hard[index]);
    }
    // More of these is gentler: pauses, warnings, the gaps between shots and the spreads.
    for (int index : {P_IDLE_LIMIT, P_A1_WAIT, P_A1_OPEN, P_POOL_PERIOD, P_POOL_RING_AGE, P_A4_SHOT_PERIOD,
                      P_A4_BALL_GROW, P_A8_GROW, P_LASER_LINE, P_POD_WAIT, P_POD_WAIT_BEAM, P_SERPENT_PAUSE,
                      P_TRIGGER_SPREAD, P_A128_SPREAD}) {
        SCOPED_TRACE(index);
        EXPECT_GE(easy[index], normal[index]);
        EXPECT_GE(normal[index], hard[index]);
        EXPECT_GT(easy[index], hard[index]);
    }
}

TEST(Vt100ParamTable, TheForgedBlocksAreTheTablesColumns) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        // With -1 as the mission, the difficulty alone picks the column, and difficulties 0 to 2
        // must give columns 0 to 2.
        EXPECT_EQ(forge::Vt100ParamValues(difficulty, -1), forge::Vt100Params(difficulty));
    }
    int missions = 0;
    for (int index = 0; index < MISSION_COUNT; ++index) {
        // Only mission id 43 has a column of its own. The id is looked up through the order table
        // because the forge functions expect the position, not the id.
        if (gaMissionOrder[index] != 43) {
            continue;
        }
        ++missions;
        EXPECT_EQ(forge::Vt100ParamValues(-1, index), forge::Vt100Params(forge::VT100_M18));
        EXPECT_EQ(forge::MissionParamBlock(index).size(),
                  static_cast<size_t>(4 * gaStageParamWords[UNIT_ROW]));
    }
    // Without this count the test would pass even if id 43 were absent and the loop checked
    // nothing.
    EXPECT_EQ(missions, 1);
    const std::vector<uint8_t> block = forge::StageParamBlock(UNIT_ROW, 2);
    const std::vector<int32_t> hard = forge::Vt100Params(forge::VT100_HARD);
    for (size_t i = 0; i < hard.size(); ++i) {
        // Rebuilds a signed value from four bytes, lowest first: FE FF FF FF gives -2. The cast on
        // the last byte keeps its shift unsigned.
        const auto word = static_cast<int32_t>(block[4 * i] | block[4 * i + 1] << 8 | block[4 * i + 2] << 16 |
                                               static_cast<uint32_t>(block[4 * i + 3]) << 24);
        ASSERT_EQ(word, hard[i]) << i;
    }
}

} // namespace
