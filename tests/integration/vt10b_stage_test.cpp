// vt10b's stage and its mission played through the whole game on the headless backend: the game scene
// loads the unit, the play scene makes its boss, a scripted marker circles its start while the boss
// wanders and attacks, and nothing is logged but the mission script's own trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "play/game_state.h"
#include "play/stage_table.h"
#include "tests/support/scene_session.h"
#include "tests/support/work_dir.h"
#include "tools/sim/simulator.h"

namespace {

// Fix the start, step onto its top edge, then two laps round its border.
constexpr const char* kScript = "60 A\n100-140 UP\n"
                                "141-250 RIGHT\n251-320 DOWN\n321-430 LEFT\n431-500 UP\n"
                                "501-610 RIGHT\n611-680 DOWN\n681-790 LEFT\n791-860 UP\n";

struct Fight {
    const char* name;
    int32_t stageId;
    int32_t gameKind;
};

class Vt10bWholeGame : public testing_support::WorkDirTest, public testing::WithParamInterface<Fight> {};

TEST_P(Vt10bWholeGame, TheStagePlaysWithoutALoggedError) {
    const Fight& fight = GetParam();
    ASSERT_EQ(gaStageTable[fight.stageId].mBossUnit, 15);
    std::filesystem::copy(testing_support::ForgedDataDir(), Dir() / "data",
                          std::filesystem::copy_options::recursive);
    sim::SimOptions options;
    options.dataDir = (Dir() / "data").string();
    options.stageId = fight.stageId;
    options.gameKind = fight.gameKind;
    options.frames = 3000;
    std::string error;
    ASSERT_TRUE(options.script.Parse(kScript, error)) << error;
    int32_t exitSeen = GE_PLAYING;
    const sim::SimResult result = sim::Simulator().Run(options, [&exitSeen](int64_t, uint64_t) {
        if (exitSeen == GE_PLAYING) {
            exitSeen = vlt::mGameExit;
        }
    });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.framesRun, options.frames);
    for (const std::string& line : result.log) {
        // The mission's event script traces each of its events ("<n> frame:...").
        EXPECT_EQ(line.rfind('<', 0), 0u) << line;
    }
    EXPECT_EQ(exitSeen, GE_PLAYING); // still fighting after fifty seconds
}

INSTANTIATE_TEST_SUITE_P(Plays, Vt10bWholeGame,
                         testing::Values(Fight{"Stage32", 32, GK_NORMAL},
                                         Fight{"MissionM27", 64, GK_MISSION}),
                         [](const testing::TestParamInfo<Fight>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
