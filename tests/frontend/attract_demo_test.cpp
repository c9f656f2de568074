/*
 * Drives the choice and start of attract demos with a loader that records file names and reads no
 * replay. Each case writes small files into the demo folder, calls StartAttractDemo with a turn
 * index that the test itself holds, and judges the call by the scene it returns, the names in
 * gLoaded and the global play state. The fixture first gives that state values which a successful
 * start has to change, so a started demo can be told from a refused one.
 */
#include "frontend/attract_demo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/inst_scene.h"
#include "frontend/opening_scene.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/route_scene.h"
#include "runtime/system_data.h"
#include "tests/support/work_dir.h"

namespace {

// The fake loader: records every path and refuses those whose name contains "bad".
std::vector<std::string> gLoaded;
int FakeLoad(const char* path) {
    // The name goes in before the verdict, so refused files appear in gLoaded too. Without the
    // folder part, the expectations can be written as bare file names.
    gLoaded.emplace_back(std::filesystem::path(path).filename().string());
    return gLoaded.back().find("bad") == std::string::npos ? 0 : -1;
}

class AttractDemoTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        gLoaded.clear();
        m_saved = vlt::mSystemData;
        vlt::mSystemData.mSettings = 0;
        vlt::mReplayPlayback = 0;
        vlt::mAttractMode = 0;
        // Together with mKeepSelect = 1 this is a state left over from play: a started demo must
        // turn them into -1 and 0, a failed start must leave them.
        vlt::mRouteNode = 7;
        vlt::mMission.mKeepSelect = 1;
        std::filesystem::create_directories(kFolder);
    }
    void TearDown() override {
        vlt::mSystemData = m_saved;
        vlt::mReplayPlayback = 0;
        vlt::mAttractMode = 0;
        vlt::mRouteNode = -1;
        vlt::mMission.mKeepSelect = 0;
        WorkDirTest::TearDown();
    }
    void Make(const std::string& name) { WriteFile(std::filesystem::path(kFolder) / name, {1, 2, 3}); }
    // The demo chosen by `turns` starts in a row, by file name.
    std::vector<std::string> Turns(int turns, uint32_t& index) {
        std::vector<std::string> played;
        for (int i = 0; i < turns; ++i) {
            // Emptied for each turn, so that back() is this turn's file. The index is passed by
            // reference and carries the turn over to the next start.
            gLoaded.clear();
            EXPECT_NE(StartAttractDemo(kFolder, index, FakeLoad), OpeningScene);
            played.push_back(gLoaded.empty() ? "" : gLoaded.back());
        }
        return played;
    }

    static constexpr const char* kFolder = "replay/demo";

private:
    SystemData m_saved{};
};

TEST_F(AttractDemoTest, ListsReplayFilesOfAnyCaseInNameOrder) {
    // "grd" has no dot and "x.grd.bak" ends otherwise, so both stay out, while ".grd" counts
    // although nothing stands before the dot. The order expected below is by character code: '.'
    // before 'B' before 'a' before 'c'.
    for (const char* name : {"c.Grd", "a.grd", "B.GRD", "notes.txt", "grd", "x.grd.bak", ".grd"}) {
        Make(name);
    }
    // A folder with a matching name must not be listed as a replay.
    std::filesystem::create_directories(std::filesystem::path(kFolder) / "d.grd");
    std::vector<std::string> names;
    for (const auto& path : ListDemoFiles(kFolder)) {
        names.push_back(path.filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{".grd", "B.GRD", "a.grd", "c.Grd"}));
    EXPECT_TRUE(ListDemoFiles("no/such/folder").empty());
}

TEST_F(AttractDemoTest, PlaysTheFilesInTurnStartingWithTheSecond) {
    for (const char* name : {"3.grd", "1.grd", "2.grd"}) {
        Make(name);
    }
    // The turn moves on before a file is taken: with three files, index 0 leads to position 1
    // (2.grd), then 2 (3.grd), then round to 0 (1.grd).
    uint32_t index = 0;
    EXPECT_EQ(Turns(4, index), (std::vector<std::string>{"2.grd", "3.grd", "1.grd", "2.grd"}));

    // A single file is played every time.
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directories(kFolder);
    Make("only.grd");
    index = 0;
    EXPECT_EQ(Turns(2, index), (std::vector<std::string>{"only.grd", "only.grd"}));
}

TEST_F(AttractDemoTest, SetsUpThePlaybackAndGoesThroughTheInstructionsUnlessSkipped) {
    Make("1.grd");
    struct Case {
        uint32_t settings;
        SceneFunction scene;
    };
    for (const Case& k : {Case{0, InstScene}, Case{CFG_INST_SKIP.Set(0, 1), GameScene}}) {
        // Set again for each case, because the start before it has already overwritten the route
        // node and mKeepSelect.
        vlt::mSystemData.mSettings = k.settings;
        vlt::mRouteNode = 7;
        vlt::mMission.mKeepSelect = 1;
        uint32_t index = 0;
        EXPECT_EQ(StartAttractDemo(kFolder, index, FakeLoad), k.scene);
        EXPECT_EQ(vlt::mReplayPlayback, 1);
        EXPECT_EQ(vlt::mAttractMode, 1);
        EXPECT_EQ(vlt::mMission.mKeepSelect, 0);
        EXPECT_EQ(vlt::mRouteNode, -1);
    }
}

TEST_F(AttractDemoTest, ARefusedFileIsPassedOverAndWithoutAnyPlayableFileTheOpeningFollows) {
    for (const char* name : {"1.grd", "2bad.grd", "3.grd"}) {
        Make(name);
    }
    // Position 1 is refused, so the same call goes on to position 2, and the index stays on the
    // file that was accepted.
    uint32_t index = 0;
    gLoaded.clear();
    EXPECT_EQ(StartAttractDemo(kFolder, index, FakeLoad), InstScene);
    EXPECT_EQ(gLoaded, (std::vector<std::string>{"2bad.grd", "3.grd"}));
    EXPECT_EQ(index, 2u) << "the next turn goes on after the file played";

    // Every file refused: each is tried once, then the opening.
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directories(kFolder);
    Make("1bad.grd");
    Make("2bad.grd");
    gLoaded.clear();
    vlt::mRouteNode = 7;
    // The index comes in as 2 with two files in the folder. The search has to stop after one
    // round, or a folder of refused files would hold it for good.
    EXPECT_EQ(StartAttractDemo(kFolder, index, FakeLoad), OpeningScene);
    EXPECT_EQ(gLoaded.size(), 2u);
    EXPECT_EQ(vlt::mRouteNode, 7) << "nothing of a play is set up";

    // An empty folder, or none: the loader is not called and the turn stays.
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directories(kFolder);
    gLoaded.clear();
    // A value no earlier step left behind, so that a change to the turn would show even though
    // both calls give the same scene.
    index = 5;
    EXPECT_EQ(StartAttractDemo(kFolder, index, FakeLoad), OpeningScene);
    EXPECT_EQ(StartAttractDemo("missing", index, FakeLoad), OpeningScene);
    EXPECT_TRUE(gLoaded.empty());
    EXPECT_EQ(index, 5u);
}

} // namespace
