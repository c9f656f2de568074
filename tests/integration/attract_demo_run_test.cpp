// The whole program run headless from its start on the forged data and left alone: the opening, the title,
// and then the attract demo with a replay of the demo folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/inst_scene.h"
#include "frontend/opening_scene.h"
#include "frontend/title_scene.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/replay.h"
#include "runtime/game_frame.h"
#include "runtime/system_data.h"
#include "tests/support/work_dir.h"
#include "tools/forge/forge.h"
#include "tools/sim/simulator.h"

namespace {

using AttractDemoRunTest = testing_support::WorkDirTest;

// A replay of stage 0 with an idle pad, as the recorder would have saved it.
void SaveDemo(const std::filesystem::path& path) {
    ReplayHeader& h = vlt::mReplayHeader;
    h = ReplayHeader{};
    for (char* text : {h.mFinalScore, h.mStartScore, h.mStartExtend}) {
        std::memset(text, '0', REPLAY_SCORE_TEXT_SIZE - 1);
    }
    h.mGameKind = GK_NORMAL;
    h.mStageId = 0;
    h.mDifficulty = DIFFICULTY_NORMAL;
    h.mStock = 3;
    h.mBombs = 3;
    h.mChipValue = REPLAY_MIN_CHIP_VALUE;
    h.mTargets[0] = 3;
    h.mTargets[1] = 3;
    h.mTargets[2] = 14400;
    std::memset(gaInputLog, 0, sizeof gaInputLog);
    ASSERT_EQ(ReplayData::Save(path.c_str()), ReplayData::OK);
}

TEST_F(AttractDemoRunTest, LeftAloneTheTitlePlaysTheDemoWithoutAnError) {
    forge::RunForge("data");
    std::filesystem::create_directories("data/replay/demo");
    SaveDemo("data/replay/demo/demo.grd");
    // With inst.dat the instructions demo plays before the stage; without it there is nothing to show, and
    // the stage follows at once.
    struct Case {
        const char* name;
        bool instructionsLog;
        int64_t least, most; // frames of the instructions
    };
    const Case cases[] = {
        {"with inst.dat", true, 300, 7500}, // played to its clear, and 300 frames more
        {"without inst.dat", false, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.instructionsLog) {
            std::filesystem::remove("data/" + std::string(INST_LOG_FILE));
        }
        // The system data the run starts from is the default one (no "VLT.ini"); the run's own is put back
        // afterwards, play clock and all.
        const SystemData saved = vlt::mSystemData;
        const AttackBits savedAttacks = vlt::mAttackBits;
        const uint32_t savedPlayStart = vlt::mPlayStart;

        sim::SimOptions options;
        options.dataDir = "data";
        options.frames = 60 * 60;
        struct Visit {
            SceneFunction scene;
            int64_t frame;
        };
        std::vector<Visit> visits;
        sim::Simulator simulator;
        const sim::SimResult result = simulator.Run(options, [&](int64_t frame, uint64_t) {
            const SceneFunction scene = vlt::mFrame ? vlt::mFrame->GetCurrentScene() : nullptr;
            if (visits.empty() || visits.back().scene != scene) {
                visits.push_back({scene, frame});
            }
        });
        vlt::mSystemData = saved;
        vlt::mAttackBits = savedAttacks;
        vlt::mPlayStart = savedPlayStart;

        EXPECT_EQ(result.exitCode, 0);
        for (const std::string& line : result.log) {
            ADD_FAILURE() << line;
        }
        auto first = [&](SceneFunction scene) {
            const auto it =
                std::find_if(visits.begin(), visits.end(), [&](const Visit& v) { return v.scene == scene; });
            return it == visits.end() ? int64_t{-1} : it->frame;
        };
        const int64_t title = first(TitleScene);
        ASSERT_GT(title, 0) << "the opening leads to the title";
        EXPECT_LT(title, 4 * 60);
        // About 23.8 s later the demo starts: the instructions lead into the stage.
        const int64_t instructions = first(InstScene);
        ASSERT_GT(instructions, title);
        EXPECT_GT(instructions - title, 23 * 60);
        EXPECT_LT(instructions - title, 25 * 60);
        const int64_t stage = first(GameScene);
        EXPECT_GE(stage - instructions, c.least);
        EXPECT_LE(stage - instructions, c.most);
        EXPECT_EQ(vlt::mAttractMode, 1);
        EXPECT_EQ(vlt::mReplayPlayback, 1);
        vlt::mAttractMode = 0;
        vlt::mReplayPlayback = 0;
    }
}

} // namespace
