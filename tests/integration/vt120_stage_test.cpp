// The tank fought in a whole stage on the headless backend through tools/sim: the first half of its first
// stage on NORMAL, the marker circling its start territory, until the tank has attacked,
// without a logged error.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <string>

#include "bosses/vt120_attacks.h"
#include "bosses/vt120_unit.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/support/circling_script.h"
#include "tests/support/scene_session.h"
#include "tests/support/work_dir.h"
#include "tools/sim/simulator.h"

namespace {

using testing_support::CirclingScript;

// The mask bits of the vt120 attacks running in the play's list this frame.
uint32_t RunningAttacks() {
    uint32_t bits = 0;
    TaskList* list = vlt::mTaskList;
    if (!list || !list->IsCreated()) {
        return 0;
    }
    for (list->Begin(ATTACK_LAYER); !list->IsEnd(); list->Next()) {
        CTask* task = list->GetCurrent();
        bits |= dynamic_cast<vt120::CAttack1*>(task)    ? vt120::ATTACK_RINGS
                : dynamic_cast<vt120::CAttack2*>(task)  ? vt120::ATTACK_BEAMS
                : dynamic_cast<vt120::CAttack4*>(task)  ? vt120::ATTACK_PELLETS
                : dynamic_cast<vt120::CAttack8*>(task)  ? vt120::ATTACK_MISSILES
                : dynamic_cast<vt120::CAttack16*>(task) ? vt120::ATTACK_SWEEP
                                                        : 0u;
    }
    return bits;
}

class Vt120StageTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        std::filesystem::copy(testing_support::ForgedDataDir(), Dir() / "data",
                              std::filesystem::copy_options::recursive);
    }
};

TEST_F(Vt120StageTest, TheTankAttacksInItsStageWithoutALoggedError) {
    constexpr int64_t kFrames = 2500;
    ASSERT_EQ(gaStageTable[12].mBossUnit, vt120::UNIT_ROW);
    sim::SimOptions options;
    options.dataDir = (Dir() / "data").string();
    options.stageId = 12;
    options.gameKind = GK_NORMAL;
    options.frames = kFrames;
    std::string error;
    ASSERT_TRUE(options.script.Parse(CirclingScript(kFrames), error)) << error;
    uint32_t seen = 0;
    bool bossSeen = false;
    const sim::SimResult result = sim::Simulator().Run(options, [&](int64_t, uint64_t) {
        seen |= RunningAttacks();
        bossSeen = bossSeen || vt120::mBoss != nullptr;
    });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.log.empty()) << result.log.front();
    EXPECT_TRUE(bossSeen);
    EXPECT_GE(std::popcount(seen), 1) << std::hex << seen;
}

} // namespace
