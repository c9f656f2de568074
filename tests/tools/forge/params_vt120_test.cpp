// The tank's parameter table: every column keeps the reading rules (so the game's check changes nothing),
// the difficulties order the way they are meant to, and the forged blocks are its columns.
#include "tools/forge/params_vt120.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt120.h"
#include "play/mission.h"
#include "tests/support/work_dir.h"
#include "tools/forge/param_blocks.h"

namespace {

using namespace vt120;

TEST(Vt120ParamTable, EveryColumnHoldsTheRulesTheReadingCodeImplies) {
    for (int column = 0; column < forge::VT120_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(forge::Vt120ParamProblems(column), std::vector<std::string>{});
        std::vector<int32_t> values = forge::Vt120Params(column);
        ASSERT_EQ(static_cast<int>(values.size()), P_FIELDS);
        const std::vector<int32_t> before = values;
        testing_support::LogCapture log;
        ValidateParams(Params(), values.data(), "vt120");
        EXPECT_EQ(values, before);
        EXPECT_TRUE(log.Messages().empty());
    }
}

TEST(Vt120ParamTable, TheGamesCheckMendsARingFadeOfZeroAndKeepsABeamStepOfZero) {
    // A broken copy of NORMAL: the game's own check mends what would never end, and keeps a beam that walks
    // no point and a blast that loops on its last cell.
    std::vector<int32_t> values = forge::Vt120Params(forge::VT120_NORMAL);
    values[P_RING_FADE] = 0;
    values[P_BEAM_STEP] = 0;
    values[P_BLAST_WRAP] = 0;
    testing_support::LogCapture log;
    ValidateParams(Params(), values.data(), "vt120");
    EXPECT_EQ(values[P_RING_FADE], 2); // a fading ring that could never end
    EXPECT_EQ(values[P_BEAM_STEP], 0);
    EXPECT_EQ(values[P_BLAST_WRAP], 0);
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST(Vt120ParamTable, EasyIsGentlerAndHardHarderThanNormal) {
    const std::vector<int32_t> easy = forge::Vt120Params(forge::VT120_EASY);
    const std::vector<int32_t> normal = forge::Vt120Params(forge::VT120_NORMAL);
    const std::vector<int32_t> hard = forge::Vt120Params(forge::VT120_HARD);
    // More of these is harder.
    for (int index : {P_A1_SHOT_SPEED, P_A2_SHOT_SPEED, P_SHELL_SPEED, P_PELLET_SPEED, P_MISSILE_SPEED,
                      P_A16_SHOT_A_SPEED, P_A16_SHOT_B_SPEED, P_A2_TURRET_TURN, P_A2_FIRING, P_A4_FIRING,
                      P_A8_FIRING, P_A16_FIRING, P_BEAM_HOLD}) {
        SCOPED_TRACE(index);
        EXPECT_LE(easy[index], normal[index]);
        EXPECT_LE(normal[index], hard[index]);
        EXPECT_LT(easy[index], hard[index]);
    }
    // More of these is gentler: pauses, warnings and the gaps between shots.
    for (int index : {P_IDLE_LIMIT, P_A1_WAIT, P_A1_VOLLEY_PERIOD, P_A2_WAIT, P_A2_BEAM_PERIOD,
                      P_A2_FAN_PERIOD, P_BEAM_WARNING, P_A4_SHELL_PERIOD, P_A4_PELLET_PERIOD,
                      P_A8_MISSILE_PERIOD, P_A16_WAIT, P_A16_PAUSE, P_A16_VOLLEY_PERIOD}) {
        SCOPED_TRACE(index);
        EXPECT_GE(easy[index], normal[index]);
        EXPECT_GE(normal[index], hard[index]);
        EXPECT_GT(easy[index], hard[index]);
    }
}

TEST(Vt120ParamTable, TheForgedBlocksAreTheTablesColumns) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        EXPECT_EQ(forge::Vt120ParamValues(difficulty, -1), forge::Vt120Params(difficulty));
    }
    int missions = 0;
    for (int index = 0; index < MISSION_COUNT; ++index) {
        if (gaMissionOrder[index] == 39) {
            ++missions;
            EXPECT_EQ(forge::Vt120ParamValues(-1, index), forge::Vt120Params(forge::VT120_M15));
        } else {
            EXPECT_EQ(forge::Vt120ParamValues(-1, index), forge::Vt120Params(forge::VT120_NORMAL));
        }
    }
    EXPECT_EQ(missions, 1);
    const std::vector<uint8_t> block = forge::StageParamBlock(UNIT_ROW, 2);
    const std::vector<int32_t> hard = forge::Vt120Params(forge::VT120_HARD);
    for (size_t i = 0; i < hard.size(); ++i) {
        const auto word = static_cast<int32_t>(block[4 * i] | block[4 * i + 1] << 8 | block[4 * i + 2] << 16 |
                                               static_cast<uint32_t>(block[4 * i + 3]) << 24);
        ASSERT_EQ(word, hard[i]) << i;
    }
}

} // namespace
