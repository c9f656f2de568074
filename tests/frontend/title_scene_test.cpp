/*
 * Checks the decisions behind the title menu without running its screen. BuildTitleItems turns the
 * cleared bits in the system data into the list of items on the wheel, and DispatchTitleItem takes
 * one chosen item, writes the play globals for its mode and returns the scene to go to, or null
 * for the exit. The tests set those globals directly, call one function and compare the outcome
 * with a table.
 */
#include "frontend/title_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/collection_scene.h"
#include "frontend/config_scene.h"
#include "frontend/mission_select_scene.h"
#include "frontend/ranking_scene.h"
#include "frontend/replay_browser.h"
#include "frontend/score_attack_scene.h"
#include "play/game_state.h"
#include "play/route_scene.h"
#include "play/select_stage_scene.h"
#include "play/stage_table.h"
#include "runtime/system_data.h"

namespace {

// The system data and the play state the title writes, put back after each test.
class TitleStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_system = vlt::mSystemData;
        std::memset(vlt::mSystemData.mClearedBits, 0, sizeof vlt::mSystemData.mClearedBits);
    }
    void TearDown() override { vlt::mSystemData = m_system; }

    // The array has room for every item, but only the first n entries are filled in, so the loop
    // stops at the returned count.
    static std::vector<std::string> Labels() {
        TitleItem items[TI_COUNT];
        const int n = BuildTitleItems(items);
        std::vector<std::string> labels;
        for (int i = 0; i < n; ++i) {
            labels.emplace_back(gaTitleItemLabel[items[i]]);
        }
        return labels;
    }

private:
    SystemData m_system{};
};

TEST_F(TitleStateTest, ScoreAttackJoinsTheWheelOnceAnyStageIsCleared) {
    const std::vector<std::string> seven = {"GAME START", "MISSION",    "RANKING", "REPLAY",
                                            "CONFIG",     "COLLECTION", "EXIT"};
    std::vector<std::string> eight = seven;
    // Index 2 puts the new label after MISSION and moves RANKING and the rest down by one.
    eight.insert(eight.begin() + 2, "SCORE ATTACK");
    struct Case {
        const char* name;
        std::vector<int> cleared;
        const std::vector<std::string>& labels;
    };
    // Only ids 0 to 36 are stages. The case {37, 64} takes the first and last mission, which must
    // leave the wheel at seven items.
    const Case cases[] = {
        {"nothing cleared", {}, seven},
        {"the first stage", {0}, eight},
        {"the last stage only", {36}, eight},
        {"several stages", {3, 4, 20}, eight},
        {"missions do not count", {37, 64}, seven},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::memset(vlt::mSystemData.mClearedBits, 0, sizeof vlt::mSystemData.mClearedBits);
        for (int id : k.cleared) {
            MarkStageCleared(id);
        }
        EXPECT_EQ(Labels(), k.labels);
    }
}

// Every field the dispatch may write, with values no item writes.
struct PlayState {
    int32_t replay, attract, kind, stage, route, stock, bombs, time;
    SceneFunction returnScene;

    static PlayState Read() {
        return {vlt::mReplayPlayback, vlt::mAttractMode, vlt::mGameKind,  vlt::mStageId,    vlt::mRouteNode,
                vlt::mStartStock,     vlt::mStartBombs,  vlt::mTimeLimit, vlt::mReturnScene};
    }
    void Write() const {
        vlt::mReplayPlayback = static_cast<uint8_t>(replay);
        vlt::mAttractMode = static_cast<uint8_t>(attract);
        vlt::mGameKind = kind;
        vlt::mStageId = stage;
        vlt::mRouteNode = route;
        vlt::mStartStock = stock;
        vlt::mStartBombs = bombs;
        vlt::mTimeLimit = time;
        vlt::mReturnScene = returnScene;
    }
    // Compares all the fields, so a write to a global that an item should leave alone fails as
    // well.
    bool operator==(const PlayState&) const = default;
};

// Serves only as an address that no item stores, to show whether the return scene was replaced.
int DummyScene(int) {
    return 0;
}

TEST_F(TitleStateTest, EachItemSetsUpItsModeAndNamesItsScene) {
    constexpr PlayState kBefore{9, 9, 99, 99, 99, 99, 99, 99, DummyScene};
    // REST 5 and BOMB 2 in the settings word.
    vlt::mSystemData.mSettings = CFG_BOMB.Set(CFG_REST.Set(0, 5), 2);
    struct Case {
        TitleItem item;
        SceneFunction scene;
        PlayState after;
    };
    // A 9, 99 or DummyScene in an expected row means that the item leaves that field untouched.
    // GAME START takes its stock and bombs from the settings, 5 and 2, while SCORE ATTACK sets 3
    // and 3 whatever the settings say. CONFIG and EXIT write nothing.
    const Case cases[] = {
        {TI_GAME_START, RouteScene, {0, 0, GK_NORMAL, -1, -1, 5, 2, 14400, RouteScene}},
        {TI_MISSION, MissionSelectScene, {0, 0, GK_NORMAL, -1, -1, 99, 99, 99, SelectStageScene}},
        {TI_SCORE_ATTACK, ScoreAttackScene, {0, 0, GK_SCORE_ATTACK, -1, 99, 3, 3, 14400, DummyScene}},
        {TI_RANKING, RankingScene, {9, 0, GK_BROWSE, -1, 99, 99, 99, 99, DummyScene}},
        {TI_REPLAY, ReplaySelectScene, {1, 0, GK_BROWSE, -1, 99, 99, 99, 99, DummyScene}},
        {TI_CONFIG, ConfigScene, kBefore},
        {TI_COLLECTION, CollectionScene, {9, 0, GK_BROWSE, -1, 99, 99, 99, 99, DummyScene}},
        {TI_EXIT, nullptr, kBefore},
    };
    const PlayState saved = PlayState::Read();
    for (const Case& k : cases) {
        SCOPED_TRACE(gaTitleItemLabel[k.item]);
        // Written anew for each case, so values set by the item before cannot pass for the work of
        // this one.
        kBefore.Write();
        EXPECT_EQ(DispatchTitleItem(k.item), k.scene);
        EXPECT_TRUE(PlayState::Read() == k.after);
    }
    // TearDown restores the system data, so the play globals are put back here.
    saved.Write();
}

} // namespace
