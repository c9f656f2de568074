// The normal game from the program's start on the headless backend through tools/sim: the opening, the
// title's GAME START, the route's first node and into its stage; and on along the route, branching up and
// down, through all six levels to the ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "play/bomb_shock.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/play_hooks.h"
#include "play/route_plan.h"
#include "play/stage_table.h"
#include "runtime/system_data.h"
#include "tests/support/scene_session.h"
#include "tests/support/work_dir.h"
#include "tools/sim/simulator.h"

namespace {

// A through the opening, the title and GAME START, A on the route's first node, and A again to skip the
// instructions into its stage.
constexpr const char* kStartScript = R"(
200 A
300 A
400 A
500 A
600 A
700 A
800 A
900 A
1000 A
)";

class RouteWalkTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        std::filesystem::copy(testing_support::ForgedDataDir(), Dir() / "data",
                              std::filesystem::copy_options::recursive);
    }
};

TEST_F(RouteWalkTest, ANormalGameFromTheStartEntersTheFirstNodesStage) {
    sim::SimOptions options;
    options.dataDir = (Dir() / "data").string();
    options.frames = 1300;
    std::string error;
    ASSERT_TRUE(options.script.Parse(kStartScript, error)) << error;
    int32_t firstStage = -1;
    int32_t nodeAtStage = -2;
    const sim::SimResult result = sim::Simulator().Run(options, [&](int64_t, uint64_t) {
        if (firstStage < 0 && vlt::mStageId >= 0 && vlt::mSilhouetteRate > 0) {
            firstStage = vlt::mStageId;
            nodeAtStage = vlt::mRouteNode;
        }
    });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.log.empty()) << result.log.front();
    ASSERT_GE(firstStage, 0);
    EXPECT_EQ(nodeAtStage, 0);
    EXPECT_EQ(vlt::mRouteHistory[0], firstStage);
    EXPECT_EQ(vlt::mGameExit, GE_PLAYING);
}

// What a claim of the whole picture does: the rates reach 100 per cent and the stage clear begins.
void ClaimWholePicture() {
    vlt::mClaimedSilhouette = vlt::mSilhouette;
    UpdateCaptureRates();
    vlt::mStageClear = 1;
    vlt::mEraseState = 2;
    if (vlt::mPlayHooks.addMarkerTag) {
        vlt::mPlayHooks.addMarkerTag();
    }
    HookOverlay(OVERLAY_BONUS_TIME);
}

// Every 60 frames a branch key, then A: UP for 700 frames, then DOWN for 700, and so on. On the route map the
// key chooses the branch and A goes; everywhere else they move the marker inside its start rectangle or leave
// a screen.
std::string BranchingScript(int64_t frames) {
    std::string script;
    for (int64_t f = 200; f + 20 < frames; f += 60) {
        script += std::to_string(f) + ((f / 700) % 2 == 0 ? " UP\n" : " DOWN\n");
        script += std::to_string(f + 20) + " A\n";
    }
    return script;
}

// Each stage is won by a claim of its whole picture a while after the marker is placed (the play and its
// bosses are tested elsewhere); the route takes every second half on the way and opens the finals.
TEST_F(RouteWalkTest, ANormalGameWalksTheRouteNodeByNodeToTheEnding) {
    constexpr int64_t kFrames = 16000; // the ending comes at about frame 13,000
    sim::SimOptions options;
    options.dataDir = (Dir() / "data").string();
    options.frames = kFrames;
    std::string error;
    ASSERT_TRUE(options.script.Parse(BranchingScript(kFrames), error)) << error;
    std::vector<int32_t> nodes;  // the route's nodes as it goes
    std::vector<int32_t> stages; // the stages entered
    int32_t placedFor = 0;
    int64_t endingFrame = -1;
    // The route's record when it ends (the program goes on to the staff roll and a new game after it).
    RouteRate rates[ROUTE_LEVELS] = {};
    int32_t history[ROUTE_LEVELS] = {};
    uint8_t trueEnding = 0;
    const sim::SimResult result = sim::Simulator().Run(options, [&](int64_t frame, uint64_t) {
        if (endingFrame >= 0) {
            return;
        }
        if (vlt::mRouteNode >= 0 && (nodes.empty() || nodes.back() != vlt::mRouteNode)) {
            nodes.push_back(vlt::mRouteNode);
        }
        const bool playing = vlt::mMarker && vlt::mGameExit == GE_PLAYING && vlt::mStageClear == 0;
        placedFor = playing ? placedFor + 1 : 0;
        if (placedFor == 1) {
            stages.push_back(vlt::mStageId);
        }
        if (placedFor == 150) {
            ClaimWholePicture();
        }
        if (vlt::mSystemData.mEndingBits & ENDING_TRUE_BIT) {
            endingFrame = frame;
            std::copy(std::begin(vlt::gaRouteRates), std::end(vlt::gaRouteRates), rates);
            std::copy(std::begin(vlt::mRouteHistory), std::end(vlt::mRouteHistory), history);
            trueEnding = vlt::mTrueEnding;
        }
    });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.log.empty()) << result.log.front();
    ASSERT_GE(endingFrame, 0) << "the route did not reach its ending; nodes " << nodes.size();

    // One node a level, each a successor of the one before, both branches taken on the way.
    ASSERT_EQ(nodes.size(), static_cast<size_t>(ROUTE_LEVELS));
    bool upper = false;
    bool lower = false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const RouteNode* node = GetRouteNode(nodes[i]);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->mLevel, static_cast<int32_t>(i));
        if (i > 0) {
            const RouteNode* before = GetRouteNode(nodes[i - 1]);
            EXPECT_TRUE(nodes[i] == before->mNextA || nodes[i] == before->mNextB) << "node " << nodes[i];
            if (CountSuccessors(*before) == 2) {
                (nodes[i] == before->mNextA ? upper : lower) = true;
            }
        }
        // The level's second half, where it has one, is the stage it ended with.
        const int32_t second = GetStageRecord(node->mStage)->mNext;
        EXPECT_EQ(history[i], second >= 0 ? second : node->mStage);
        EXPECT_EQ(rates[i].mFirst, ROUTE_FULL_RATE);
    }
    EXPECT_TRUE(upper);
    EXPECT_TRUE(lower);
    // Perfect first halves open the finals; every level but the last has its second half.
    EXPECT_GE(nodes.back(), ROUTE_FINALS_NODE);
    EXPECT_LT(nodes.back(), ROUTE_LAST_RESORT_NODE);
    EXPECT_EQ(stages.size(), static_cast<size_t>(2 * ROUTE_LEVELS - 1));
    EXPECT_EQ(trueEnding, 1);
}

} // namespace
