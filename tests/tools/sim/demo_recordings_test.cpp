/*
 * Records the demos into a private copy of the forged data, loads each one as a replay, then runs
 * the simulator on the same directory with no input. The recording has to come first, because the
 * later run is expected to play those demos by itself.
 */
#include "tools/sim/demo_recordings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "play/field_map.h"
#include "play/game_state.h"
#include "play/replay.h"
#include "runtime/system_data.h"
#include "tests/support/scene_session.h"
#include "tests/support/work_dir.h"
#include "tools/sim/simulator.h"

namespace {

class DemoRecordingsTest : public testing_support::WorkDirTest {
protected:
    // Recording adds files to the data directory, so the test works on a copy and leaves the
    // forged original alone.
    void SetUp() override {
        WorkDirTest::SetUp();
        std::filesystem::copy(testing_support::ForgedDataDir(), Data(),
                              std::filesystem::copy_options::recursive);
    }
    std::filesystem::path Data() const { return Dir() / "data"; }
};

TEST_F(DemoRecordingsTest, TheDemosAreRealPlaysThatTheIdleTitleShows) {
    std::string error;
    ASSERT_TRUE(sim::RecordDemos(Data(), error)) << error;
    EXPECT_FALSE(std::filesystem::exists(Data() / "VLT.ini")); // played in a scratch copy
    for (int i = 1; i <= sim::DemoCount(); ++i) {
        const std::filesystem::path demo = Data() / DEMO_FOLDER / ("0" + std::to_string(i) + ".grd");
        ASSERT_EQ(ReplayData::Load(demo.string().c_str()), ReplayData::OK) << demo;
    }

    // Left alone, the program goes from the opening to the title and on to the demos, which claim part of
    // their stage at least.
    sim::SimOptions options;
    // The script stays empty, which is what leaves the title idle; 60 * 90 allows 5400 frames.
    options.dataDir = Data().string();
    options.frames = 60 * 90;
    bool demoPlayed = false;
    int32_t bestDemoRate = 0;
    const sim::SimResult result = sim::Simulator().Run(options, [&](int64_t, uint64_t) {
        // Both flags are required, and the rate is sampled only then; the peak is kept because the
        // run may end outside a demo.
        if (vlt::mAttractMode && vlt::mReplayPlayback) {
            demoPlayed = true;
            bestDemoRate = std::max(bestDemoRate, vlt::mSilhouetteRate);
        }
    });
    EXPECT_EQ(result.exitCode, 0);
    for (const std::string& line : result.log) {
        ADD_FAILURE() << "logged: " << line;
    }
    EXPECT_TRUE(demoPlayed);
    EXPECT_GT(bestDemoRate, 0);
}

} // namespace
