/*
 * Checks what the game scene does on two messages: SCENE_RESUME, where the result of a finished
 * play decides where to go next, and SCENE_ENTER, where a stage is set up. Inputs and many of the
 * results are globals, so each case opens a fresh session, writes the globals it depends on, calls
 * GameScene directly and reads the current scene and the globals back. The expected routes stand
 * in a table of Given and Then pairs, where special values in Then mean that something is
 * unchanged.
 */
#include "play/game_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "frontend/ending_scenes.h"
#include "frontend/mission_select_scene.h"
#include "frontend/opening_scene.h"
#include "frontend/ranking_scene.h"
#include "frontend/replay_browser.h"
#include "frontend/score_attack_scene.h"
#include "frontend/title_scene.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/items.h"
#include "play/mission.h"
#include "play/play_resets.h"
#include "play/replay.h"
#include "play/route_scene.h"
#include "play/score.h"
#include "play/stage_start_scene.h"
#include "runtime/common_sprites.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "runtime/trig.h"
#include "tests/support/play_state.h"
#include "tests/support/scene_session.h"

namespace {

// Returns 0 for any message and does nothing else, so finding it still current proves that
// GameScene chose no successor.
int IdleScene(int) {
    return 0;
}

// The game scene on the forged data, its messages sent by the test over an idle scene of a headless
// session, so that where it goes is seen before anything is entered there.
class GameSceneTest : public testing_support::ForgedDataTest {
protected:
    void SetUp() override {
        ForgedDataTest::SetUp();
        Open();
    }
    void TearDown() override {
        // The session is destroyed before the globals are put back and before the base class tears
        // down. The flags, mission and stage outlive the fixture, so without these resets a later
        // test would start with the last case's values.
        session.reset();
        vlt::mAttractMode = 0;
        vlt::mReplayPlayback = 0;
        vlt::mSaveFromGame = 0;
        vlt::mMission.mKeepSelect = 0;
        vlt::mMission.Load(-1);
        vlt::mStageId = -1;
        ForgedDataTest::TearDown();
    }
    void Open() {
        // Assignment alone would construct the new session before destroying the old one; the
        // explicit reset keeps two from existing at once.
        session.reset();
        session = std::make_unique<testing_support::SceneSession>(IdleScene);
        session->frame->StepFrame();
    }

    std::unique_ptr<testing_support::SceneSession> session;
};

// ---- Where a play goes when it ends --------------------------------------------------------------------

enum class Reset { None, AfterMiss, NewGame };

// Rows fill this by position: {GK_NORMAL, GE_CLEARED, 0, 1000, 1, 0, 0, 1} is stage 0, rate 1000,
// difficulty 1, no attract, no playback, save asked. The members are all integers, so inserting
// one in the middle would shift the values of existing rows, often without a compile error.
struct Given {
    int32_t kind;
    int32_t exit;
    int32_t stage;
    // In thousandths: the 99.9% row has 999 and counts as not perfect.
    int32_t rate = PERFECT_RATE;
    int32_t difficulty = DIFFICULTY_NORMAL;
    uint8_t attract = 0;
    uint8_t playback = 0;
    uint8_t save = 0;
    uint32_t endingBits = 0;
    int32_t toggle = 0;
};

struct Then {
    SceneFunction scene; // the scene now current (IdleScene: nowhere)
    // A pushed scene is expected to leave a stack depth of 1, a replacing one a depth of 0.
    bool pushed = false; // over the game scene rather than in its place
    // The mark for "as it was" cannot be -1, because the rows that return to the mission board
    // expect the stage id to become -1.
    int32_t stage = -2;  // the stage id afterwards (-2: as it was)
    // AfterMiss restores only the bombs, NewGame restores stock and bombs and clears the score,
    // and None leaves all three alone.
    Reset reset = Reset::None;
    // The route gets 0 after a stage whose EX half is not played next, and 1 after an EX half or a
    // single stage. A perfect stage 0 on NORMAL moves to stage 1 first and leaves this untouched;
    // clearing stage 1 then sets it to 1.
    int lastStageDone = -1; // -1: untouched
    bool marked = false;    // the stage marked as cleared in the system data
    // Compared only in attract rows; elsewhere the toggle must keep the value from Given.
    int32_t toggle = 0;
    // Counts from zero in board order, not by stage number: stage 42, the fourth, gives 3, and
    // stage 61, the last, gives 27.
    int32_t selectIndex = -2; // the board's preselected mission (-2: untouched)
    // A retry sets this so that entering the game scene goes straight to the stage start. Moving
    // on to the next mission leaves it 0, and entering then leads to the mission board, as the
    // stage start test below shows.
    uint8_t keepSelect = 0;
    // Zero means the bits from Given are kept, so a row cannot express that bits get cleared.
    uint32_t endingBits = 0; // afterwards
};

struct ResumeCase {
    const char* name;
    Given given;
    Then then;
};

// Attract mode and playback are settled before the game kind, and a save request before the route
// of a clear. Hence the attract and playback clears at rate 1000 mark no stage, and the rows with
// a save asked keep their stage id and leave it unmarked.
const ResumeCase kResumeCases[] = {
    // The attract demo: the title on A, else the opening and the title in turn.
    {"attract, A", {GK_NORMAL, GE_TITLE, 0, 0, 1, 1}, {TitleScene}},
    {"attract ends, toggle to 1",
     {GK_NORMAL, GE_CONTINUE, 0, 0, 1, 1},
     {OpeningScene, false, -2, Reset::None, -1, false, 1}},
    {"attract ends, toggle to 0",
     {GK_NORMAL, GE_CLEARED, 0, 1000, 1, 1, 0, 0, 0, 1},
     {TitleScene, false, -2, Reset::None, -1, false, 0}},
    // A watched replay: back to the list, again on retry, else the title.
    {"playback cleared", {GK_NORMAL, GE_CLEARED, 0, 1000, 1, 0, 1}, {ReplaySelectScene}},
    {"playback time over", {GK_NORMAL, GE_TIME_OVER, 0, 0, 1, 0, 1}, {ReplaySelectScene}},
    {"playback game over", {GK_NORMAL, GE_GAME_OVER, 0, 0, 1, 0, 1}, {ReplaySelectScene}},
    {"playback select", {GK_MISSION, GE_SELECT, 37, 0, 1, 0, 1}, {ReplaySelectScene}},
    {"playback retry", {GK_MISSION, GE_RETRY, 37, 0, 1, 0, 1}, {GameScene, false, -2, Reset::NewGame}},
    {"playback continue", {GK_NORMAL, GE_CONTINUE, 0, 0, 1, 0, 1}, {TitleScene}},
    {"playback title", {GK_NORMAL, GE_TITLE, 0, 0, 1, 0, 1}, {TitleScene}},
    // The arcade route. The EX half follows a perfect clear, of stage 26 only on EASY, of the others only
    // off EASY.
    {"normal, save asked", {GK_NORMAL, GE_CLEARED, 0, 1000, 1, 0, 0, 1}, {ReplaySaveScene, true}},
    {"normal, perfect, NORMAL: EX half",
     {GK_NORMAL, GE_CLEARED, 0, 1000, 1},
     {GameScene, false, 1, Reset::None, -1, true}},
    {"normal, perfect, HARD: EX half",
     {GK_NORMAL, GE_CLEARED, 10, 1000, 2},
     {GameScene, false, 11, Reset::None, -1, true}},
    {"normal, perfect, EASY: the route",
     {GK_NORMAL, GE_CLEARED, 0, 1000, 0},
     {RouteScene, false, -2, Reset::None, 0, true}},
    {"normal, 99.9%: the route, not marked",
     {GK_NORMAL, GE_CLEARED, 0, 999, 1},
     {RouteScene, false, -2, Reset::None, 0}},
    {"stage 26, perfect, EASY: EX half",
     {GK_NORMAL, GE_CLEARED, 26, 1000, 0},
     {GameScene, false, 27, Reset::None, -1, true}},
    {"stage 26, perfect, NORMAL: the route",
     {GK_NORMAL, GE_CLEARED, 26, 1000, 1},
     {RouteScene, false, -2, Reset::None, 0, true}},
    {"EX half cleared: the last stage done",
     {GK_NORMAL, GE_CLEARED, 1, 1000, 1},
     {RouteScene, false, -2, Reset::None, 1, true}},
    {"single stage, 80%: the last stage done",
     {GK_NORMAL, GE_CLEARED, 28, 800, 1},
     {RouteScene, false, -2, Reset::None, 1}},
    {"normal, time over", {GK_NORMAL, GE_TIME_OVER, 4, 300, 1}, {GameScene, false, 4, Reset::AfterMiss}},
    {"normal, continue", {GK_NORMAL, GE_CONTINUE, 4, 300, 1}, {GameScene, false, 4, Reset::NewGame}},
    {"normal, game over", {GK_NORMAL, GE_GAME_OVER, 4, 300, 1}, {EnterRankingScene}},
    {"normal, title", {GK_NORMAL, GE_TITLE, 4, 300, 1}, {TitleScene}},
    {"normal, select: nowhere", {GK_NORMAL, GE_SELECT, 4, 300, 1}, {IdleScene}},
    // Score attack.
    {"score attack, time over",
     {GK_SCORE_ATTACK, GE_TIME_OVER, 6, 300},
     {GameScene, false, 6, Reset::NewGame}},
    {"score attack, retry", {GK_SCORE_ATTACK, GE_RETRY, 6, 300}, {GameScene, false, 6, Reset::NewGame}},
    {"score attack, title", {GK_SCORE_ATTACK, GE_TITLE, 6, 300}, {TitleScene}},
    {"score attack, select", {GK_SCORE_ATTACK, GE_SELECT, 6, 300}, {ScoreAttackScene}},
    {"score attack, cleared", {GK_SCORE_ATTACK, GE_CLEARED, 6, 1000}, {EnterRankingScene}},
    {"score attack, continue", {GK_SCORE_ATTACK, GE_CONTINUE, 6, 300}, {EnterRankingScene}},
    {"score attack, game over", {GK_SCORE_ATTACK, GE_GAME_OVER, 6, 300}, {EnterRankingScene}},
    // Missions (board order: 37 is the first, 40 the second, 42 the fourth, 61 the last).
    {"mission, save asked", {GK_MISSION, GE_CLEARED, 37, 1000, 1, 0, 0, 1}, {ReplaySaveScene, true}},
    {"mission cleared: the next one", {GK_MISSION, GE_CLEARED, 37, 1000}, {GameScene, false, 40}},
    {"last mission, first clear: its ending",
     {GK_MISSION, GE_CLEARED, 61, 1000},
     {MissionEndingScene, false, -2, Reset::None, -1, false, 0, -2, 0, 4}},
    {"last mission again: the board",
     {GK_MISSION, GE_CLEARED, 61, 1000, 1, 0, 0, 0, 4},
     {MissionSelectScene, false, -1, Reset::None, -1, false, 0, 27, 0, 4}},
    {"mission retry",
     {GK_MISSION, GE_RETRY, 42, 300},
     {GameScene, false, 42, Reset::NewGame, -1, false, 0, -2, 1}},
    {"mission retry from its clear",
     {GK_MISSION, GE_MISSION_RETRY, 42, 1000},
     {GameScene, false, 42, Reset::NewGame, -1, false, 0, -2, 1}},
    {"mission select",
     {GK_MISSION, GE_SELECT, 42, 300},
     {MissionSelectScene, false, -1, Reset::None, -1, false, 0, 3}},
    {"mission title", {GK_MISSION, GE_TITLE, 42, 300}, {TitleScene}},
    {"mission time over", {GK_MISSION, GE_TIME_OVER, 42, 300}, {EnterRankingScene}},
    {"mission continue", {GK_MISSION, GE_CONTINUE, 42, 300}, {EnterRankingScene}},
    {"mission game over", {GK_MISSION, GE_GAME_OVER, 42, 300}, {EnterRankingScene}},
    // The other kinds.
    {"attract kind", {GK_ATTRACT, GE_CLEARED, 0, 1000}, {OpeningScene}},
    {"browse kind: nowhere", {GK_BROWSE, GE_CLEARED, 0, 1000}, {IdleScene}},
};

TEST_F(GameSceneTest, TheEndOfAPlayGoesWhereItsKindAndResultSay) {
    for (const ResumeCase& c : kResumeCases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left another scene current or pushed; a new session brings
        // the idle scene and an empty stack back.
        Open();
        const Given& g = c.given;
        vlt::mGameKind = g.kind;
        vlt::mGameExit = g.exit;
        vlt::mStageId = g.stage;
        // Loaded for the other kinds too, so that the mission of an earlier row does not remain in
        // place.
        vlt::mMission.Load(g.stage);
        vlt::mSilhouetteRate = g.rate;
        vlt::mDifficulty = g.difficulty;
        vlt::mAttractMode = g.attract;
        vlt::mReplayPlayback = g.playback;
        vlt::mSaveFromGame = g.save;
        vlt::mAttractToggle = g.toggle;
        vlt::mReturnScene = RouteScene;
        // 7 lies outside the expected 0 and 1, just as -2 below lies outside the board indices, so
        // an untouched value can be told from a written one.
        vlt::mLastStageDone = 7;
        vlt::mMissionSelectIndex = -2;
        vlt::mMission.mKeepSelect = 0;
        vlt::mSystemData.mEndingBits = g.endingBits;
        // Several rows share stage 0; a mark left by one would make the next unmarked row fail.
        std::memset(vlt::mSystemData.mClearedBits, 0, sizeof vlt::mSystemData.mClearedBits);
        // The start values differ from the 7s in play, which makes each kind of reset visible
        // afterwards.
        vlt::mStartStock = 3;
        vlt::mStartBombs = 2;
        vlt::mStock = 7;
        vlt::mBombs = 7;
        vlt::mScore.SetInt(123);

        GameScene(SCENE_RESUME);

        const Then& t = c.then;
        EXPECT_EQ(session->frame->GetCurrentScene(), t.scene);
        EXPECT_EQ(session->frame->GetStackDepth(), t.pushed ? 1u : 0u) << "pushed over the idle scene";
        EXPECT_EQ(vlt::mStageId, t.stage == -2 ? g.stage : t.stage);
        EXPECT_EQ(vlt::mLastStageDone, t.lastStageDone == -1 ? 7 : t.lastStageDone);
        // Asks about the stage just played, not mStageId, which may already have moved on, for
        // example from 0 to its EX half 1.
        EXPECT_EQ(IsStageCleared(g.stage), t.marked);
        EXPECT_EQ(vlt::mAttractToggle, g.attract ? t.toggle : g.toggle);
        EXPECT_EQ(vlt::mMissionSelectIndex, t.selectIndex);
        EXPECT_EQ(vlt::mMission.mKeepSelect, t.keepSelect);
        EXPECT_EQ(vlt::mSystemData.mEndingBits, t.endingBits == 0 ? g.endingBits : t.endingBits);
        const bool newGame = t.reset == Reset::NewGame;
        // A new game has one less in stock than mStartStock: 3 - 1 = 2.
        EXPECT_EQ(vlt::mStock, newGame ? 2 : 7);
        EXPECT_EQ(vlt::mBombs, t.reset == Reset::None ? 7 : 2);
        // A kept score of 123 reaches 1, a cleared one does not.
        EXPECT_EQ(vlt::mScore.IsGreaterOrEqualInt(1), !newGame);
    }
}

// ---- What the stage starts with --------------------------------------------------------------------------

TEST_F(GameSceneTest, ScoreAttackAndMissionsStartWithThreeSpeedItemsAroundTheCentre) {
    struct Case {
        const char* name;
        int32_t kind;
        int32_t stage;
        // Matters for missions only: set, the stage starts at once; clear, the board comes first.
        // The items and palettes are prepared in both cases.
        uint8_t keepSelect;
        int items;
        SceneFunction next;
    };
    const Case cases[] = {
        {"normal", GK_NORMAL, 4, 0, 0, StageStartScene},
        {"score attack", GK_SCORE_ATTACK, 4, 0, 3, StageStartScene},
        {"mission from the board", GK_MISSION, 40, 1, 3, StageStartScene},
        {"mission not chosen yet", GK_MISSION, 40, 0, 3, MissionSelectScene},
    };
    PALETTEENTRY common[256];
    ReadPalette(COMMON_PALETTE_ENTRY, common);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        vlt::mAttractMode = 0;
        vlt::mReplayPlayback = 0;
        vlt::mGameKind = c.kind;
        vlt::mStageId = c.stage;
        vlt::mTimeLimit = 14400;
        vlt::mMission.mKeepSelect = c.keepSelect;
        ResetForNewGame();

        // Sets up the stage and switches onward in this one call. The replay header's seed is read
        // after it, so the model below follows the stream this entry used.
        GameScene(SCENE_ENTER);

        EXPECT_EQ(session->frame->GetCurrentScene(), c.next);
        // Used up by entering, so a retry skips the board for one entry only.
        EXPECT_EQ(vlt::mMission.mKeepSelect, 0);
        EXPECT_EQ(vlt::mGameExit, GE_PLAYING);
        // The items take the first three draws after the seed, one angle each.
        testing_support::StreamModel stream{vlt::mReplayHeader.mSeed};
        std::vector<CDroppedSpeedItem*> items;
        vlt::mTaskList->Flush();
        // All sixteen layers are searched so that an item placed in a wrong one is reported as
        // such instead of merely missing from the count.
        for (uint32_t layer = 0; layer < 16; ++layer) {
            for (vlt::mTaskList->Begin(layer); !vlt::mTaskList->IsEnd(); vlt::mTaskList->Next()) {
                if (auto* item = dynamic_cast<CDroppedSpeedItem*>(vlt::mTaskList->GetCurrent())) {
                    EXPECT_EQ(layer, 3u);
                    items.push_back(item);
                }
            }
        }
        // Must stop the test on a mismatch, because the loop below indexes the vector by the
        // expected count.
        ASSERT_EQ(static_cast<int>(items.size()), c.items);
        // Each went in at the front: the first drawn is the last made.
        for (int i = c.items - 1; i >= 0; --i) {
            // The model draws forward while i runs down: of three items, the first angle belongs
            // to items[2] and the last to items[0].
            const auto a = static_cast<int32_t>(stream.Next(4096));
            EXPECT_EQ(items[i]->mAngle, a) << i;
            // In 16.16 fixed point 0x1400000 is 320 and 0xF00000 is 240, the centre of the field.
            // Each item is moved from there by 32 times the cosine and sine of its angle.
            EXPECT_EQ(items[i]->mX, 0x1400000 + CosFx(a) * 32) << i;
            EXPECT_EQ(items[i]->mY, 0xF00000 + SinFx(a) * 32) << i;
        }
        // The stage's base palette: the silhouette cover, the hit-box colour and the common colours; the
        // working palette starts with the cover black and the picture at half brightness.
        const PALETTEENTRY& cover = vlt::gaBasePalette[175];
        EXPECT_EQ((std::vector<int>{cover.peRed, cover.peGreen, cover.peBlue}), (std::vector<int>{0, 0, 50}));
        const PALETTEENTRY& hitBox = vlt::gaBasePalette[191];
        EXPECT_EQ((std::vector<int>{hitBox.peRed, hitBox.peGreen, hitBox.peBlue}),
                  (std::vector<int>{255, 0, 0}));
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(vlt::gaBasePalette[i].peRed, common[i].peRed) << i;
            ASSERT_EQ(vlt::gaBasePalette[i].peGreen, common[i].peGreen) << i;
            ASSERT_EQ(vlt::gaBasePalette[i].peBlue, common[i].peBlue) << i;
        }
        EXPECT_EQ(vlt::gaPalette[175].peBlue, 0);
        EXPECT_EQ(vlt::gaPalette[191].peRed, 255);
        // Samples between the common colours, which end at 63, and the cover at 175. The halving
        // truncates: a red of 201 becomes 201 * 128 / 256 = 100.
        for (int i : {64, 100, 174}) {
            EXPECT_EQ(vlt::gaPalette[i].peRed, vlt::gaBasePalette[i].peRed * 128 / 256) << i;
        }
        // Leaving inside the loop gives back both lists before the next case enters; the null
        // pointers show that none stays behind.
        GameScene(SCENE_LEAVE);
        EXPECT_EQ(vlt::mTaskList, nullptr);
        EXPECT_EQ(vlt::mOverlayList, nullptr);
    }
}

} // namespace
