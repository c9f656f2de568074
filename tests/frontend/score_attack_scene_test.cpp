/*
 * Drives the stage chooser of score attack without the rest of the game. A test marks stages as
 * cleared in the global system data, builds a ScoreAttackScreen, which picks its opening position
 * from those bits, and then feeds it pad frames one at a time. Results are read from the screen's
 * cursor (an index into the pair table) and column (0 for first halves, 1 for EX halves), and from
 * the globals that carry the choice to the next scene. Stages have to be marked before the screen
 * is built. The last test enters through the real scene instead.
 */
#include "frontend/score_attack_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/title_scene.h"
#include "play/game_scene.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/system_data.h"
#include "tests/support/pad_script.h"
#include "tests/support/scene_session.h"

namespace {

using testing_support::PadScript;

class ScoreAttackTest : public ::testing::Test {
protected:
    // Each test starts with no stage cleared and no fade pending. A fade left by a test that
    // leaves the menu would otherwise look like an exit in the next one.
    void SetUp() override {
        m_saved = vlt::mSystemData;
        std::memset(vlt::mSystemData.mClearedBits, 0, sizeof vlt::mSystemData.mClearedBits);
        vlt::mMenuFadeOut.reset();
    }
    void TearDown() override {
        vlt::mMenuFadeOut.reset();
        vlt::mSystemData = m_saved;
    }
    static void Clear(std::initializer_list<int> ids) {
        for (int id : ids) {
            MarkStageCleared(id);
        }
    }
    // The buttons must be set before Run reads them, and Tick closes the frame afterwards.
    void Step(ScoreAttackScreen& screen, int buttons) {
        pad.Frame(buttons);
        screen.Run();
        pad.Tick();
    }
    // The empty second frame releases the button, so tapping the same one again counts as a new
    // press and not as a hold.
    void Tap(ScoreAttackScreen& screen, int buttons) {
        Step(screen, buttons);
        Step(screen, 0);
    }

    PadScript pad;

private:
    SystemData m_saved{};
};

TEST_F(ScoreAttackTest, EveryStageHasItsPlaceAndOnlyTheSingleStagesStandTwice) {
    // One counter for each stage id from 0 to 36. A single stage has the same id in both halves of
    // its pair and is counted once, so every counter must end at exactly 1.
    std::vector<int> seen(37, 0);
    for (const ScoreAttackPair& p : gaScoreAttackPair) {
        ++seen[static_cast<size_t>(p.mFirst)];
        if (p.mEx != p.mFirst) {
            ++seen[static_cast<size_t>(p.mEx)];
        }
    }
    EXPECT_EQ(seen, std::vector<int>(37, 1));
}

TEST_F(ScoreAttackTest, OpensOnTheFirstClearedPairWithTheCompletionOfAllSixtyFiveIds) {
    struct Case {
        const char* name;
        std::vector<int> cleared;
        int cursor, column;
        const char* completion;
    };
    std::vector<int> all;
    for (int id = 0; id < 65; ++id) {
        all.push_back(id);
    }
    // Missions count towards the completion but have no place in the table: {26, 40} gives 200 /
    // 65 = 3 percent, and the cursor goes to the pair of stage 26. In {1, 4}, stage 1 is the EX
    // half of pair 0 and stage 4 the first half of pair 2, so the search for a first half comes
    // before the one for an EX half. The number is padded to three places.
    const Case cases[] = {
        {"stage 0 only: 100 / 65 truncated", {0}, 0, 0, "  1%"},
        {"a later pair first", {26, 40}, 10, 0, "  3%"},
        {"only an EX half: its pair, in the EX column", {1}, 0, 1, "  1%"},
        {"only a later EX half", {27, 40}, 10, 1, "  3%"},
        {"a first half wins over an earlier EX half", {1, 4}, 2, 0, "  3%"},
        {"everything", all, 0, 0, "100%"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::memset(vlt::mSystemData.mClearedBits, 0, sizeof vlt::mSystemData.mClearedBits);
        vlt::mSystemData.mMusicBits = 0;
        for (int id : k.cleared) {
            MarkStageCleared(id);
        }
        // Emptied again after the marking, so the comparison below sees only the bit set by
        // building the screen.
        vlt::mSystemData.mMusicBits = 0;
        const ScoreAttackScreen screen;
        EXPECT_EQ(screen.mCursor, k.cursor);
        EXPECT_EQ(screen.mColumn, k.column);
        EXPECT_STREQ(screen.mCompletion, k.completion);
        EXPECT_EQ(vlt::mSystemData.mMusicBits, 1u << SCORE_ATTACK_MUSIC) << "its music counts as heard";
    }
}

TEST_F(ScoreAttackTest, TheCursorVisitsOnlyClearedStagesOfItsColumn) {
    struct Case {
        const char* name;
        std::vector<int> cleared;
        std::vector<int> buttons; // each tapped once
        int cursor, column;
    };
    // With {0, 4, 9}, RIGHT finds stage 1 not cleared in pair 0 and stage 5 not cleared in pair 2,
    // and stops at pair 4, whose EX half is 9. With {0, 30}, RIGHT lands on the single stage in
    // pair 17, and LEFT then stays in that pair, not returning to where the cursor came from.
    const Case cases[] = {
        {"one cleared: UP and DOWN stay", {0}, {PAD_UP, PAD_DOWN, PAD_DOWN}, 0, 0},
        {"DOWN skips pairs not cleared", {0, 8, 35}, {PAD_DOWN}, 4, 0},
        {"DOWN wraps to the first", {0, 8, 35}, {PAD_DOWN, PAD_DOWN, PAD_DOWN}, 0, 0},
        {"UP wraps to the last", {0, 8, 35}, {PAD_UP}, 20, 0},
        {"RIGHT with the EX half cleared", {0, 1}, {PAD_RIGHT}, 0, 1},
        {"RIGHT jumps down to the next cleared EX half", {0, 4, 9}, {PAD_RIGHT}, 4, 1},
        {"RIGHT with no EX half cleared does nothing", {0, 2}, {PAD_DOWN, PAD_RIGHT}, 1, 0},
        {"a single stage stands in the EX column too", {0, 30}, {PAD_RIGHT}, 17, 1},
        {"UP in the EX column skips first halves", {0, 1, 2, 30}, {PAD_RIGHT, PAD_UP}, 17, 1},
        {"LEFT back to the first halves keeps the pair", {0, 30}, {PAD_RIGHT, PAD_LEFT}, 17, 0},
        {"LEFT in the first column does nothing", {0, 2}, {PAD_DOWN, PAD_LEFT}, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::memset(vlt::mSystemData.mClearedBits, 0, sizeof vlt::mSystemData.mClearedBits);
        for (int id : k.cleared) {
            MarkStageCleared(id);
        }
        ScoreAttackScreen screen;
        for (int b : k.buttons) {
            Tap(screen, b);
        }
        EXPECT_EQ(screen.mCursor, k.cursor);
        EXPECT_EQ(screen.mColumn, k.column);
    }
}

TEST_F(ScoreAttackTest, AHeldDirectionRepeatsThirteenFramesAfterThePressThenEveryFifteen) {
    // With every stage cleared each move has somewhere to go, so a change of cursor marks each
    // repeat.
    for (int id = 0; id <= 36; ++id) {
        MarkStageCleared(id);
    }
    ScoreAttackScreen screen;
    Step(screen, 0); // a frame without a direction, as during the menu's entry
    std::vector<int> movedAt;
    int cursor = screen.mCursor;
    for (int f = 0; f < 45; ++f) {
        Step(screen, PAD_DOWN);
        if (screen.mCursor != cursor) {
            movedAt.push_back(f);
            cursor = screen.mCursor;
        }
    }
    // The press moves at once, the first repeat comes at 13, and then 13 + 15 = 28 and 28 + 15 =
    // 43. The next would be at 58, beyond the 45 frames held.
    EXPECT_EQ(movedAt, (std::vector<int>{0, 13, 28, 43}));
}

TEST_F(ScoreAttackTest, AChoosesTheStageBlinksForASecondThenLeavesForTheGame) {
    Clear({0, 4, 5});
    ScoreAttackScreen screen;
    vlt::mGameKind = GK_BROWSE;
    Tap(screen, PAD_RIGHT); // pair 2, EX column: stage 5
    // A single frame and not a tap, so the count below starts right after the press.
    Step(screen, PAD_A);
    EXPECT_EQ(vlt::mGameKind, GK_SCORE_ATTACK);
    EXPECT_EQ(vlt::mStageId, 5);
    ASSERT_TRUE(screen.mBlink);
    int frames = 0;
    // The limit of 200 ends the loop if the fade never starts. The bounds below allow two frames
    // either side of 60.
    while (!vlt::mMenuFadeOut && frames < 200) {
        Step(screen, PAD_DOWN); // no input while blinking
        ++frames;
    }
    EXPECT_GE(frames, 58);
    EXPECT_LE(frames, 62);
    EXPECT_EQ(screen.mCursor, 2);
    EXPECT_EQ(screen.nextscene(), GameScene);
}

TEST_F(ScoreAttackTest, AOnAStageNotClearedIsRefused) {
    Clear({1}); // only the EX half of pair 0
    ScoreAttackScreen screen;
    vlt::mGameKind = GK_BROWSE;
    vlt::mStageId = -1;
    // LEFT changes the column within the pair even when the first half is not cleared, which is
    // how the cursor can stand on a stage that A must refuse. The kind and stage set above must
    // then be unchanged.
    Tap(screen, PAD_LEFT); // onto stage 0, not cleared
    ASSERT_EQ(screen.mColumn, 0);
    Tap(screen, PAD_A);
    EXPECT_FALSE(screen.mBlink);
    EXPECT_EQ(vlt::mGameKind, GK_BROWSE);
    EXPECT_EQ(vlt::mStageId, -1);
    Tap(screen, PAD_RIGHT);
    Tap(screen, PAD_A);
    EXPECT_TRUE(screen.mBlink) << "the cleared EX half is played";
    EXPECT_EQ(vlt::mStageId, 1);
}

TEST_F(ScoreAttackTest, BLeavesForTheTitle) {
    Clear({0});
    ScoreAttackScreen screen;
    Step(screen, PAD_B);
    EXPECT_TRUE(vlt::mMenuFadeOut);
    EXPECT_FALSE(screen.mBlink);
    EXPECT_EQ(screen.nextscene(), TitleScene);
}

using ScoreAttackSceneTest = testing_support::ForgedDataTest;

TEST_F(ScoreAttackSceneTest, TheEntrySceneOpensTheMenuOnTheChooser) {
    testing_support::SceneSession s(ScoreAttackScene);
    s.frame->StepFrame();
    EXPECT_EQ(s.Current(), MenuScene);
    // After one frame the new screen may still be in the incoming slot or already be the current
    // one, so either is accepted. A null pointer stays null through the cast and fails the check.
    MenuScreen* screen = vlt::mMenuScreens[MENU_INCOMING] ? vlt::mMenuScreens[MENU_INCOMING].get()
                                                          : vlt::mMenuScreens[MENU_CURRENT].get();
    EXPECT_NE(dynamic_cast<ScoreAttackScreen*>(screen), nullptr);
}

} // namespace
