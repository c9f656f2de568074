#include "tools/sim/unit_fight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/boss_state.h"
#include "bosses/vt010.h"
#include "play/game_state.h"
#include "tests/support/game_data.h"

namespace {

struct FightCase {
    const char* name;
    int row;
};

class UnitFightTest : public ::testing::TestWithParam<FightCase> {};

// The forged block with every attack forced: the boss attacks within the frames, each frame reaches the
// observer with a time, and nothing is logged. vt150 forces through three fields, the others through one.
TEST_P(UnitFightTest, ForcedAttacksStartAndEveryFrameIsTimed) {
    const FightCase& c = GetParam();
    ASSERT_FALSE(testing_support::GameDataDir().empty());
    sim::UnitFight fight;
    std::string error;
    ASSERT_TRUE(fight.Enter(testing_support::GameDataDir().string(), c.row, DIFFICULTY_NORMAL, error))
        << error;
    std::vector<int32_t> block = fight.ForgedBlock();
    ASSERT_EQ(static_cast<int>(block.size()), sim::FightUnitOf(c.row).params().mFieldCount);
    fight.ForceAllAttacks(block);
    if (c.row == 14) {
        EXPECT_EQ((std::vector<int32_t>{block[0], block[1], block[2]}),
                  (std::vector<int32_t>{0xFF, 0xFF, 7}));
    } else {
        EXPECT_NE(block[0], 0);
    }
    const BossUnitState& unit = *sim::FightUnitOf(c.row).state;
    int64_t seen = 0;
    bool attacked = false;
    bool timed = true;
    const int64_t played = fight.Fight(block, 900, [&](int64_t frame, double ms) {
        seen = frame;
        timed = timed && ms >= 0;
        attacked = attacked || (unit.mBossState && (*unit.mBossState & BS_ATTACKING) != 0);
        return true;
    });
    EXPECT_EQ(played, 900);
    EXPECT_EQ(seen, 900);
    EXPECT_TRUE(timed);
    EXPECT_TRUE(attacked) << "no attack started";
    EXPECT_EQ(fight.Log(), std::vector<std::string>{});
    EXPECT_EQ(unit.mBossState, nullptr) << "the boss outlived its fight";
}

INSTANTIATE_TEST_SUITE_P(Units, UnitFightTest,
                         ::testing::Values(FightCase{"vt010", 0}, FightCase{"vt150", 14}),
                         [](const ::testing::TestParamInfo<FightCase>& info) { return info.param.name; });

// The observer ends a fight; a value the rules change is logged and fought changed; a second fight of the
// same unit starts anew; a missing directory is refused with its name.
TEST(UnitFightRunTest, TheObserverStopsAFightAndTheRulesStillApply) {
    ASSERT_FALSE(testing_support::GameDataDir().empty());
    sim::UnitFight fight;
    std::string error;
    EXPECT_FALSE(fight.Enter("/nonexistent/tr-data", 0, DIFFICULTY_NORMAL, error));
    EXPECT_NE(error.find("/nonexistent/tr-data"), std::string::npos);
    ASSERT_TRUE(fight.Enter(testing_support::GameDataDir().string(), 0, DIFFICULTY_NORMAL, error)) << error;
    std::vector<int32_t> block = fight.ForgedBlock();
    fight.ForceAllAttacks(block);
    EXPECT_EQ(fight.Fight(block, 900, [](int64_t frame, double) { return frame < 10; }), 10);
    // A negative turn limit would cross a clamp's ends: the rules make it 0 and log it.
    block[vt010::P_AIM_TURN] = -5;
    EXPECT_EQ(fight.Fight(block, 60, {}), 60);
    ASSERT_FALSE(fight.Log().empty());
    EXPECT_NE(fight.Log().front().find("[" + std::to_string(vt010::P_AIM_TURN) + "]"), std::string::npos);
    EXPECT_EQ(sim::FightUnitOf(0).state->mParamStore[vt010::P_AIM_TURN], 0);
    fight.ClearLog();
    EXPECT_EQ(fight.Fight(fight.ForgedBlock(), 30, {}), 30);
    EXPECT_EQ(fight.Log(), std::vector<std::string>{});
}

} // namespace
