// Every way through the front end, walked headless from the title and back to it on the forged data: after
// each walk the scene stack holds what it held at the title, and no stage is left behind (no task list,
// no loaded boss unit). The sanitizer build runs the same walks under the leak checker.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frontend/collection_scene.h"
#include "frontend/config_scene.h"
#include "frontend/ending_scenes.h"
#include "frontend/inst_scene.h"
#include "frontend/mission_select_scene.h"
#include "frontend/opening_scene.h"
#include "frontend/ranking_scene.h"
#include "frontend/replay_browser.h"
#include "frontend/replay_files.h"
#include "frontend/score_attack_scene.h"
#include "frontend/title_scene.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/play_hooks.h"
#include "play/play_resets.h"
#include "play/replay.h"
#include "play/route_scene.h"
#include "play/stage_table.h"
#include "runtime/dik.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/support/menu_session.h"
#include "tests/support/replay_fixture.h"

namespace {

constexpr int A = DIK_Z, B = DIK_X, U = DIK_UP, D = DIK_DOWN;

// The title's items with stage 0 cleared.
enum Item { GAME_START, MISSION, SCORE_ATTACK, RANKING, REPLAY, CONFIG, COLLECTION };

class Flow : public testing_support::MenuSession {
public:
    Flow() : MenuSession(TitleScene) {
        vlt::mTitleSkipIntro = true;
        MarkStageCleared(0); // SCORE ATTACK is on the wheel
    }
    ~Flow() { vlt::mTitleSkipIntro = false; }

    // Frames until done holds; false when it did not within limit frames.
    bool Until(const std::function<bool()>& done, int limit) {
        for (int f = 0; f < limit && !frame->IsQuitting(); ++f) {
            if (done()) {
                return true;
            }
            Step();
        }
        return done();
    }
    // The key tapped every tenth frame until done holds.
    bool TapUntil(int key, const std::function<bool()>& done, int limit) {
        for (int f = 0; f < limit && !frame->IsQuitting(); f += 10) {
            if (done()) {
                return true;
            }
            Tap(key);
            Steps(8);
        }
        return done();
    }
    bool In(SceneFunction scene) const { return Current() == scene; }
    // The title's item at this place of the wheel, decided once the menu is up.
    bool Choose(int item) {
        RunUntil(Ms() + 900);
        for (int i = 0; i < item; ++i) {
            Tap(D);
            Steps(10);
        }
        Tap(A);
        return Until([this] { return !In(TitleScene); }, 200);
    }
    // On into a stage: A through its start until the marker plays.
    bool IntoPlay() {
        return TapUntil(
            A, [] { return vlt::mMarker && vlt::mGameExit == GE_PLAYING; }, 2000);
    }
    // The play ends as a loss does: the game-over overlay, left with A.
    static void EndPlay(OverlayKind kind) {
        vlt::mPlayFlags = 0;
        HookOverlay(kind);
    }
    // Through the menus that follow a play back to the title: a name entered, the ranking left, a replay
    // not saved, the score attack list and the replay browser left.
    bool ThroughMenusToTitle() {
        for (int f = 0; f < 4000 && !frame->IsQuitting(); ++f) {
            if (In(TitleScene)) {
                return true;
            }
            MenuScreen* screen = In(MenuScene) ? vlt::mMenuScreens[MENU_CURRENT].get() : nullptr;
            if (dynamic_cast<EnterRanking*>(screen)) {
                Tap(U);
                Tap(A);
            } else if (dynamic_cast<Ranking*>(screen)) {
                Tap(A);
            } else if (dynamic_cast<ReplaySave*>(screen) || dynamic_cast<ScoreAttackScreen*>(screen) ||
                       dynamic_cast<ReplaySelect*>(screen)) {
                Tap(B);
            }
            Step();
        }
        return In(TitleScene);
    }
};

// Writes a replay of stage 0 of the normal game.
void WriteReplay(const std::string& path) {
    vlt::mReplayHeader = testsupport::RecordedHeader();
    vlt::mReplayHeader.mStageId = 0;
    const auto input = testsupport::PadLikeBytes(REPLAY_LOG_FRAMES, 5);
    std::copy(input.begin(), input.end(), gaInputLog);
    ASSERT_EQ(ReplayData::Save(path.c_str()), ReplayData::OK);
}

class FrontEndFlowTest : public testing_support::MenuDataTest {
protected:
    void SetUp() override {
        MenuDataTest::SetUp();
        m_folder = vlt::mReplayFolder;
        vlt::mReplayFolder = REPLAY_TOP_FOLDER;
    }
    void TearDown() override {
        vlt::mReplayFolder = m_folder;
        vlt::mReplayPlayback = 0;
        vlt::mAttractMode = 0;
        vlt::mEndingFromCollection = 0;
        MenuDataTest::TearDown();
    }

    testing_support::MenuStateGuard m_guard;
    std::string m_folder;
};

TEST_F(FrontEndFlowTest, EveryPathLeavesTheTitleAsItFoundIt) {
    struct Case {
        const char* name;
        std::function<bool(Flow&)> walk;    // from the title back to it; false when it got stuck
        std::vector<SceneFunction> visited; // scenes the walk must pass through
    };
    const auto ending = [](SceneFunction scene, int32_t kind, double msBeforeA) {
        return [=](Flow& f) {
            vlt::mGameKind = kind;
            f.frame->JumpScene(scene);
            f.RunUntil(f.Ms() + msBeforeA);
            f.Tap(A);
            return f.ThroughMenusToTitle();
        };
    };
    const Case cases[] = {
        {"game start: the route, the instructions skipped, the stage and its game over",
         [](Flow& f) {
             return f.Choose(GAME_START) &&
                    f.TapUntil(
                        A, [&] { return f.In(InstScene); }, 1500) &&
                    f.IntoPlay() && (Flow::EndPlay(OVERLAY_GAME_OVER), f.ThroughMenusToTitle());
         },
         {RouteScene, InstScene, GameScene, MenuScene, OpeningScene}},
        {"mission: one played and cleared, then B in the next one's briefing",
         [](Flow& f) {
             if (!f.Choose(MISSION) || !f.Until([&] { return f.In(MissionSelectScene); }, 100)) {
                 return false;
             }
             f.Steps(20);
             f.Tap(A);
             if (!f.IntoPlay()) {
                 return false;
             }
             Flow::EndPlay(OVERLAY_MISSION_CLEAR);
             if (!f.TapUntil(
                     A, [&] { return f.In(MissionSelectScene); }, 600)) {
                 return false;
             }
             f.Steps(30);
             f.Tap(B);
             return f.Until([&] { return f.In(TitleScene); }, 300);
         },
         {MissionSelectScene, GameScene, MissionSelectScene}},
        {"score attack: stage 0 played, its ranking, no replay saved, the list left",
         [](Flow& f) {
             if (!f.Choose(SCORE_ATTACK)) {
                 return false;
             }
             f.RunUntil(f.Ms() + MENU_ENTRY_SLIDE + 100);
             f.Tap(A);
             return f.Until([&] { return f.In(GameScene); }, 300) && f.IntoPlay() &&
                    (Flow::EndPlay(OVERLAY_GAME_OVER), f.ThroughMenusToTitle());
         },
         {ScoreAttackScene, MenuScene, GameScene}},
        {"replay browser: a replay played, back to the browser and out",
         [](Flow& f) {
             WriteReplay("replay/NML-ACE.grd");
             if (!f.Choose(REPLAY)) {
                 return false;
             }
             f.RunUntil(f.Ms() + MENU_ENTRY_SLIDE + 100);
             f.Tap(A);
             if (!f.Until([&] { return vlt::mMarker && vlt::mGameExit == GE_PLAYING; }, 3000)) {
                 return false;
             }
             Flow::EndPlay(OVERLAY_GAME_OVER);
             return f.TapUntil(
                        A, [&] { return f.In(MenuScene); }, 600) &&
                    f.ThroughMenusToTitle();
         },
         {ReplaySelectScene, MenuScene, GameScene}},
        {"configuration",
         [](Flow& f) {
             return f.Choose(CONFIG) && f.TapUntil(
                                            B, [&] { return f.In(TitleScene); }, 600);
         },
         {ConfigScene}},
        {"collection",
         [](Flow& f) {
             return f.Choose(COLLECTION) && f.TapUntil(
                                                B, [&] { return f.In(TitleScene); }, 600);
         },
         {CollectionScene}},
        {"rankings",
         [](Flow& f) {
             return f.Choose(RANKING) && f.TapUntil(
                                             A, [&] { return f.In(TitleScene); }, 600);
         },
         {RankingScene, MenuScene}},
        {"the instructions before the attract demo, skipped",
         [](Flow& f) {
             std::filesystem::create_directories("replay/demo");
             WriteReplay("replay/demo/NML-DEM.grd");
             if (!f.Until([&] { return f.In(InstScene); }, 1600)) {
                 return false;
             }
             f.Steps(30);
             f.Tap(A);
             return f.Until([&] { return f.In(TitleScene); }, 100);
         },
         {InstScene}},
        {"staff roll", ending(StaffRollScene, GK_NORMAL, 2000), {StaffRollScene, MenuScene, OpeningScene}},
        {"mission ending",
         ending(MissionEndingScene, GK_MISSION, 3500),
         {MissionEndingScene, MenuScene, OpeningScene}},
        {"bad ending", ending(BadEndingScene, GK_NORMAL, 500), {BadEndingScene, MenuScene, OpeningScene}},
        {"true ending", ending(TrueEndingScene, GK_NORMAL, 500), {TrueEndingScene, MenuScene, OpeningScene}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetForNewGame();
        Flow f;
        f.Step();
        ASSERT_EQ(f.Current(), TitleScene);
        const size_t depth = f.frame->GetStackDepth();
        EXPECT_TRUE(c.walk(f)) << "stuck in another scene";
        EXPECT_EQ(f.Current(), TitleScene);
        for (SceneFunction scene : c.visited) {
            EXPECT_TRUE(f.Visited(scene));
        }
        EXPECT_EQ(f.frame->GetStackDepth(), depth) << "a scene was left under the title";
        EXPECT_EQ(vlt::mTaskList, nullptr) << "a stage's task list outlived it";
        EXPECT_EQ(vlt::mOverlayList, nullptr);
        EXPECT_EQ(GameSceneLoadedUnit(), -1) << "a boss unit is still loaded";
        EXPECT_TRUE(f.log.Messages().empty()) << f.log.Messages().front();
    }
}

} // namespace
