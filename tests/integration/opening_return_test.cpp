// The opening logo after a whole game: a normal game lost at once (a score that does not rank), A on GAME
// OVER, the ranking, A, and the program is back at the opening. Its pictures match those of a fresh start
// frame for frame, even when the scenes before it leave a clip and an offset on the renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/menu_screen.h"
#include "frontend/opening_scene.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "play/game_scene.h"
#include "runtime/game_frame.h"
#include "runtime/renderer.h"
#include "tests/support/forged_data.h"
#include "tests/support/work_dir.h"
#include "tools/sim/simulator.h"

namespace {

// Frames shown by the opening from its entry on (at most `count`), and how many times it was entered.
struct OpeningFrames {
    std::vector<std::vector<uint8_t>> pictures;
    int entries = 0;
    std::vector<SceneFunction> scenes; // every scene the run went through, in order
};

// Runs the program on the script and keeps the pictures of the opening's last entry. With leaveDrawingState,
// every frame of another scene ends with a clip and an offset set on the renderer, as a scene that draws
// through them and leaves them set would end.
OpeningFrames RunProgram(const std::filesystem::path& dir, const char* script, int64_t frames, size_t count,
                         bool leaveDrawingState = false) {
    sim::SimOptions options;
    options.dataDir = dir.string();
    options.frames = frames;
    std::string error;
    EXPECT_TRUE(options.script.Parse(script, error)) << error;
    OpeningFrames out;
    bool inOpening = false;
    sim::Simulator simulator;
    const sim::SimResult result = simulator.Run(options, [&](int64_t frame, uint64_t) {
        const SceneFunction scene = vlt::mFrame ? vlt::mFrame->GetCurrentScene() : nullptr;
        if (out.scenes.empty() || out.scenes.back() != scene) {
            out.scenes.push_back(scene);
        }
        const bool now = scene == OpeningScene;
        // A scene that jumps to the opening shows its own last picture in that frame; the opening's own
        // pictures follow. The program's first frame enters the opening and draws it at once.
        const bool drawn = now && (inOpening || frame == 0);
        if (now && !inOpening) {
            ++out.entries;
            out.pictures.clear();
        }
        inOpening = now;
        if (leaveDrawingState && !now && vlt::mRenderer) {
            const RECT clip{100, 200, 300, 260};
            vlt::mRenderer->SetClip(&clip);
            vlt::mRenderer->SetOffset(5 << 16, -3 << 16);
        }
        auto* backend = dynamic_cast<platform::HeadlessBackend*>(platform::GetBackend());
        if (drawn && backend && out.pictures.size() < count) {
            out.pictures.push_back(backend->presentedPixels);
        }
    });
    EXPECT_EQ(result.exitCode, 0);
    for (const std::string& line : result.log) {
        ADD_FAILURE() << "logged: " << line;
    }
    return out;
}

class OpeningReturnTest : public testing_support::WorkDirTest {};

TEST_F(OpeningReturnTest, AfterAGameOverAndTheRankingTheOpeningShowsWhatAFreshStartShows) {
    constexpr size_t kFrames = 40;
    std::filesystem::create_directory(Dir() / "fresh");
    std::filesystem::create_directory(Dir() / "played");
    testing_support::FillForgedData(Dir() / "fresh");
    testing_support::FillForgedData(Dir() / "played");

    const OpeningFrames fresh = RunProgram(Dir() / "fresh", "", 60, kFrames);
    ASSERT_EQ(fresh.entries, 1);
    ASSERT_EQ(fresh.pictures.size(), kFrames);

    // Through the opening and the title into a normal game; the marker cuts into the field and stays there
    // until the last life is lost; A on GAME OVER, then A on the ranking.
    const char* script = "30 A\n90 A\n150 A\n200 A\n260 A\n320 A\n"
                         "400-2300 A UP\n"
                         "2600 A\n3000 A\n";
    const OpeningFrames played = RunProgram(Dir() / "played", script, 3200, kFrames, true);
    ASSERT_EQ(played.entries, 2) << "back at the opening";
    const std::vector<SceneFunction>& seen = played.scenes;
    const auto game = std::find(seen.begin(), seen.end(), GameScene);
    ASSERT_NE(game, seen.end()) << "a game was played";
    EXPECT_NE(std::find(game, seen.end(), MenuScene), seen.end()) << "and the ranking shown after it";
    ASSERT_EQ(played.pictures.size(), kFrames);
    for (size_t i = 0; i < kFrames; ++i) {
        EXPECT_TRUE(played.pictures[i] == fresh.pictures[i]) << "frame " << i << " of the opening";
    }
}

} // namespace
