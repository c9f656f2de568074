// The tank fought in a whole stage on the headless backend through tools/sim: the first half of its first
// stage on NORMAL, the marker circling its start territory, until the tank has attacked, without a logged
// error.
#include <gtest/gtest.h>

#include <bit>

#include "bosses/vt120_attacks.h"
#include "bosses/vt120_unit.h"
#include "play/stage_table.h"
#include "tests/support/scene_session.h"
#include "tests/support/unit_fight.h"
#include "tests/support/work_dir.h"

namespace {

class Vt120StageTest : public testing_support::WorkDirTest {};

TEST_F(Vt120StageTest, TheTankAttacksInItsStageWithoutALoggedError) {
    ASSERT_EQ(gaStageTable[12].mBossUnit, vt120::UNIT_ROW);
    std::filesystem::copy(testing_support::ForgedDataDir(), Dir() / "data",
                          std::filesystem::copy_options::recursive);
    const testing_support::UnitFight fight = testing_support::RunUnitFight(
        Dir() / "data", 12, 2500,
        [](CTask* task) -> uint32_t {
            return dynamic_cast<vt120::CAttack1*>(task)    ? vt120::ATTACK_RINGS
                   : dynamic_cast<vt120::CAttack2*>(task)  ? vt120::ATTACK_BEAMS
                   : dynamic_cast<vt120::CAttack4*>(task)  ? vt120::ATTACK_PELLETS
                   : dynamic_cast<vt120::CAttack8*>(task)  ? vt120::ATTACK_MISSILES
                   : dynamic_cast<vt120::CAttack16*>(task) ? vt120::ATTACK_SWEEP
                                                           : 0u;
        },
        [] { return vt120::mBoss != nullptr; });
    ASSERT_EQ(fight.scriptError, "");
    EXPECT_EQ(fight.result.exitCode, 0);
    EXPECT_TRUE(fight.result.log.empty()) << fight.result.log.front();
    EXPECT_TRUE(fight.bossSeen);
    EXPECT_GE(std::popcount(fight.attacksSeen), 1) << std::hex << fight.attacksSeen;
}

} // namespace
