// The snake fought in a whole stage on the headless backend through tools/sim: the first half of its stage
// on NORMAL, the marker circling its start territory, until the snake has attacked, without a logged
// error.
#include <gtest/gtest.h>

#include <bit>

#include "bosses/vt140_attacks.h"
#include "bosses/vt140_unit.h"
#include "play/stage_table.h"
#include "tests/support/scene_session.h"
#include "tests/support/unit_fight.h"
#include "tests/support/work_dir.h"

namespace {

class Vt140StageTest : public testing_support::WorkDirTest {};

TEST_F(Vt140StageTest, TheSnakeAttacksInItsStageWithoutALoggedError) {
    ASSERT_EQ(gaStageTable[26].mBossUnit, vt140::UNIT_ROW);
    std::filesystem::copy(testing_support::ForgedDataDir(), Dir() / "data",
                          std::filesystem::copy_options::recursive);
    const testing_support::UnitFight fight = testing_support::RunUnitFight(
        Dir() / "data", 26, 2500,
        [](CTask* task) -> uint32_t {
            return dynamic_cast<vt140::CAttack1*>(task)   ? vt140::ATTACK_CRAWLERS
                   : dynamic_cast<vt140::CAttack2*>(task) ? vt140::ATTACK_BOUNCE
                   : dynamic_cast<vt140::CAttack4*>(task) ? vt140::ATTACK_MISSILES
                   : dynamic_cast<vt140::CAttack8*>(task) ? vt140::ATTACK_BARS
                                                          : 0u;
        },
        [] { return vt140::mBoss != nullptr; });
    ASSERT_EQ(fight.scriptError, "");
    EXPECT_EQ(fight.result.exitCode, 0);
    EXPECT_TRUE(fight.result.log.empty()) << fight.result.log.front();
    EXPECT_TRUE(fight.bossSeen);
    EXPECT_GE(std::popcount(fight.attacksSeen), 1) << std::hex << fight.attacksSeen;
}

} // namespace
