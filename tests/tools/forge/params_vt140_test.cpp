// The snake's parameter table: every column keeps the reading rules (so the game's check changes nothing),
// the difficulties order the way they are meant to, and the forged blocks are its columns.
#include "tools/forge/params_vt140.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt140.h"
#include "play/mission.h"
#include "tests/support/work_dir.h"
#include "tools/forge/param_blocks.h"

namespace {

using namespace vt140;

TEST(Vt140ParamTable, EveryColumnHoldsTheRulesTheReadingCodeImplies) {
    for (int column = 0; column < forge::VT140_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(forge::Vt140ParamProblems(column), std::vector<std::string>{});
        std::vector<int32_t> values = forge::Vt140Params(column);
        ASSERT_EQ(static_cast<int>(values.size()), P_FIELDS);
        const std::vector<int32_t> before = values;
        testing_support::LogCapture log;
        ValidateParams(Params(), values.data(), "vt140");
        EXPECT_EQ(values, before);
        EXPECT_TRUE(log.Messages().empty());
    }
}

TEST(Vt140ParamTable, TheGamesCheckMendsADivisorOfZeroAndKeepsAVolleyMarginWithoutRoom) {
    // A broken copy of NORMAL: the game's own check mends what would divide by zero, and keeps a margin
    // whose quadrants leave nothing to draw from (the draw is held at 1 at least).
    std::vector<int32_t> values = forge::Vt140Params(forge::VT140_NORMAL);
    values[P_A8_GLIDE] = 0;
    values[P_A2_MARGIN] = 400;
    testing_support::LogCapture log;
    ValidateParams(Params(), values.data(), "vt140");
    EXPECT_EQ(values[P_A8_GLIDE], 1);
    EXPECT_EQ(values[P_A2_MARGIN], 400);
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST(Vt140ParamTable, EasyIsGentlerAndHardHarderThanNormal) {
    const std::vector<int32_t> easy = forge::Vt140Params(forge::VT140_EASY);
    const std::vector<int32_t> normal = forge::Vt140Params(forge::VT140_NORMAL);
    const std::vector<int32_t> hard = forge::Vt140Params(forge::VT140_HARD);
    // More of these is harder.
    for (int index : {P_MINION_SPEED, P_BOUNCE_SPEED, P_BOUNCE_FRAMES, P_BEAM_HOLD, P_TAIL_TURN, P_A1_PAIRS,
                      P_CRAWL_SPEED, P_CRAWL_FRAMES, P_CRAWL_SHOT_SPEED, P_A2_LAST, P_A4_MISSILES,
                      P_MISSILE_START, P_MISSILE_HIGH, P_TRAIL_HOLD, P_BAR_SPEED_0, P_BAR_SPEED_1}) {
        SCOPED_TRACE(index);
        EXPECT_LE(easy[index], normal[index]);
        EXPECT_LE(normal[index], hard[index]);
        EXPECT_LT(easy[index], hard[index]);
    }
    // More of these is gentler: pauses, warnings and the gaps between shots.
    for (int index : {P_IDLE_LIMIT, P_BEAM_CHARGE, P_A1_WAIT, P_A1_PERIOD, P_CRAWL_LANDED,
                      P_CRAWL_RING_PERIOD, P_A2_WAIT, P_A2_PERIOD, P_A4_WAIT, P_A4_PERIOD, P_A4_HOLD,
                      P_A8_WAIT, P_A8_GLIDE, P_BAR_WAIT_1, P_BAR_REST_0}) {
        SCOPED_TRACE(index);
        EXPECT_GE(easy[index], normal[index]);
        EXPECT_GE(normal[index], hard[index]);
        EXPECT_GT(easy[index], hard[index]);
    }
}

TEST(Vt140ParamTable, TheForgedBlocksAreTheTablesColumns) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        EXPECT_EQ(forge::Vt140ParamValues(difficulty, -1), forge::Vt140Params(difficulty));
    }
    int missions = 0;
    for (int index = 0; index < MISSION_COUNT; ++index) {
        if (gaMissionOrder[index] == 45) {
            ++missions;
            EXPECT_EQ(forge::Vt140ParamValues(-1, index), forge::Vt140Params(forge::VT140_M22));
        } else {
            EXPECT_EQ(forge::Vt140ParamValues(-1, index), forge::Vt140Params(forge::VT140_NORMAL));
        }
    }
    EXPECT_EQ(missions, 1);
    const std::vector<uint8_t> block = forge::StageParamBlock(UNIT_ROW, 2);
    const std::vector<int32_t> hard = forge::Vt140Params(forge::VT140_HARD);
    for (size_t i = 0; i < hard.size(); ++i) {
        const auto word = static_cast<int32_t>(block[4 * i] | block[4 * i + 1] << 8 | block[4 * i + 2] << 16 |
                                               static_cast<uint32_t>(block[4 * i + 3]) << 24);
        ASSERT_EQ(word, hard[i]) << i;
    }
}

} // namespace
