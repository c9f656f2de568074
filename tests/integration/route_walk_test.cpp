// The normal game from the program's start on the headless backend through tools/sim: the opening, the
// title's GAME START, the route's first node and into its stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "play/field_map.h"
#include "play/game_state.h"
#include "play/route_plan.h"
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

} // namespace
