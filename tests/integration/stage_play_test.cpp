// Whole stages on the headless backend through tools/sim: a scripted play from STAGE START to the clear,
// recorded, and its replay played back without any input to the same state on every frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "play/field_map.h"
#include "play/game_state.h"
#include "play/replay.h"
#include "play/score_chip.h"
#include "tests/support/scene_session.h"
#include "tests/support/work_dir.h"
#include "tools/sim/simulator.h"

namespace {

// Stage 30: fix the start rectangle, walk to its top edge and cut one loop around most of the field's
// middle, away from where the boss starts, with a marker that cannot be hit; then leave the stage clear's
// menu with A.
constexpr int kStage = 30;
constexpr const char* kClearScript = R"(
60 A
130-170 UP
175-208 A UP
209-290 A LEFT
291-420 A DOWN
421-585 A RIGHT
586-650 A UP
651-700 A LEFT
1000 A
)";
constexpr int64_t kPlayFrames = 1000; // the stage clear's menu is reached before this

// Each test plays in its own copy of the forged data, since the program saves VLT.ini where it runs.
class StagePlayTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        std::filesystem::copy(testing_support::ForgedDataDir(), Dir() / "data",
                              std::filesystem::copy_options::recursive);
    }

    struct Run {
        sim::SimResult result;
        std::vector<uint64_t> hashes;
        int32_t bestSilhouette = 0;
        int32_t exitSeen = GE_PLAYING;
    };

    Run Play(sim::SimOptions options) {
        Run run;
        options.dataDir = (Dir() / "data").string();
        run.result = sim::Simulator().Run(options, [&run](int64_t, uint64_t hash) {
            // The marker cannot be hit, in the recording and its playback alike, so that the script clears
            // the stage whatever its boss does to the loop.
            vlt::mPlayFlags &= ~PF_HITTABLE;
            run.hashes.push_back(hash);
            run.bestSilhouette = std::max(run.bestSilhouette, vlt::mSilhouetteRate);
            if (run.exitSeen == GE_PLAYING) {
                run.exitSeen = vlt::mGameExit;
            }
        });
        return run;
    }

    sim::SimOptions Recording(int32_t chipLevel) {
        sim::SimOptions options;
        options.stageId = kStage;
        options.chipLevel = chipLevel;
        options.frames = 1100;
        options.recordPath = (Dir() / "stage.grd").string();
        std::string error;
        EXPECT_TRUE(options.script.Parse(kClearScript, error)) << error;
        return options;
    }

    sim::SimOptions Playback() {
        sim::SimOptions options;
        options.replayPath = (Dir() / "stage.grd").string();
        options.frames = kPlayFrames;
        return options;
    }
};

TEST_F(StagePlayTest, AScriptedPlayClearsTheStageAndItsReplayPlaysBackFrameForFrame) {
    const Run recorded = Play(Recording(0));
    EXPECT_EQ(recorded.result.exitCode, 0);
    EXPECT_TRUE(recorded.result.log.empty()) << recorded.result.log.front();
    EXPECT_GE(recorded.bestSilhouette, CLEAR_RATE);
    EXPECT_EQ(recorded.exitSeen, GE_CLEARED);
    ASSERT_TRUE(std::filesystem::exists(Dir() / "stage.grd"));

    const Run played = Play(Playback());
    EXPECT_TRUE(played.result.log.empty()) << played.result.log.front();
    ASSERT_EQ(played.hashes.size(), static_cast<size_t>(kPlayFrames));
    for (int64_t f = 0; f < kPlayFrames; ++f) {
        ASSERT_EQ(played.hashes[f], recorded.hashes[f]) << "frame " << f;
    }
}

TEST_F(StagePlayTest, AStageEnteredWithAChipLevelPlaysBackWithIt) {
    const Run recorded = Play(Recording(6));
    EXPECT_EQ(vlt::mReplayHeader.mChipLevel, 6);
    const Run played = Play(Playback());
    ASSERT_EQ(played.hashes.size(), static_cast<size_t>(kPlayFrames));
    // The playback takes the chip level from the file when the stage begins, two frames in.
    for (int64_t f = 2; f < kPlayFrames; ++f) {
        ASSERT_EQ(played.hashes[f], recorded.hashes[f]) << "frame " << f;
    }
    // Without the chip level in the file the same replay drifts once chips are taken.
    const Run other = Play(Recording(0));
    EXPECT_NE(other.hashes.back(), recorded.hashes.back());
}

} // namespace
