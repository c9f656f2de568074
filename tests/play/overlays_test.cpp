/*
 * Runs the play overlays frame by frame and checks what they leave behind: values in the vlt
 * globals, the exit code in mGameExit, or a successor overlay in the list. A typical test sets the
 * globals, adds a new overlay, flushes the list so that it takes part, then calls Frame with or
 * without keys and reads the globals again. The globals outlive an overlay, so tests that run
 * several cases clear the list and reset the values they compare before each one. A second fixture
 * draws the continue overlay on the headless screen and compares the pixel extents of its text.
 */
#include "play/overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "play/field_map.h"
#include "play/hud.h"
#include "play/menu_text.h"
#include "play/mission.h"
#include "runtime/dik.h"
#include "runtime/fade.h"
#include "runtime/system_data.h"
#include "tests/support/common_data.h"
#include "tests/support/overlay_rig.h"

namespace {

constexpr int kSaveKey = 0x1F; // S

class OverlaysTest : public testing_support::OverlayRig {};

TEST_F(OverlaysTest, TheMissTaskBringsTheMarkerBackInvincibleAfterSixtyFrames) {
    AddOverlay(new CMissTask);
    overlays.Flush();
    EXPECT_EQ(vlt::mPlayFlags, 0);
    // Counting from 1 gives 59 frames, so the checks below see the last frame before the marker
    // returns. The single Frame after them is the sixtieth, where the flag, the stock and the
    // invincible time change together.
    for (int f = 1; f < 60; ++f) {
        Frame();
    }
    EXPECT_EQ(vlt::mPlayFlags, 0);
    EXPECT_EQ(vlt::mStock, 2);
    Frame();
    EXPECT_EQ(vlt::mPlayFlags, PF_PLAYING);
    EXPECT_EQ(vlt::mStock, 1);
    EXPECT_EQ(vlt::mInvincibleTime, 180);
    tasks.Flush();
    EXPECT_EQ(tasks.GetCount(), 1u); // the marker tag
    // The overlay gets one more frame after the respawn before it has to be gone from the list.
    Frame();
    EXPECT_EQ(Count<CMissTask>(), 0);
}

TEST_F(OverlaysTest, TheContinueCountdownShowsTenFirstAndEndsInGameOverAfterTenSeconds) {
    auto* overlay = new CContinueTask;
    AddOverlay(overlay);
    overlays.Flush();
    EXPECT_EQ(vlt::mTimerOn, 0);
    EXPECT_EQ(vlt::mPauseEnabled, 0);
    Frame();
    EXPECT_STREQ(overlay->mText, "CONTINUE? 10");
    // With the frame above this makes at most 600, ten seconds at 60 frames each. The loop stops
    // early once the overlay is gone, so the checks below fix an upper limit and not the exact
    // frame.
    for (int f = 1; f < 600 && Count<CContinueTask>() == 1; ++f) {
        Frame();
    }
    EXPECT_EQ(Count<CContinueTask>(), 0);
    EXPECT_EQ(Count<CGameOverTask>(), 1);
    // Running out of time writes no exit by itself. The game over overlay now in the list decides
    // that later.
    EXPECT_EQ(vlt::mGameExit, GE_PLAYING);
}

TEST_F(OverlaysTest, TheContinueDecisionTakesACreditOrRetriesOrGivesUp) {
    struct Case {
        const char* name;
        int32_t kind;
        uint32_t credits;
        int key; // 0: stay on YES
        int32_t exit;
        // With no credit left, YES still continues and the unsigned count has to stay at 0 instead
        // of wrapping round.
        uint32_t creditsAfter;
        int gameOvers;
    };
    const Case cases[] = {
        {"normal game, YES", GK_NORMAL, 3, 0, GE_CONTINUE, 2, 0},
        {"normal game, no credit left", GK_NORMAL, 0, 0, GE_CONTINUE, 0, 0},
        {"score attack, YES retries", GK_SCORE_ATTACK, 3, 0, GE_RETRY, 3, 0},
        {"NO", GK_NORMAL, 3, DIK_RIGHT, GE_PLAYING, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The NO case leaves a game over overlay behind, and leftovers would spoil the counts of a
        // following case.
        overlays.Clear();
        vlt::mGameExit = GE_PLAYING;
        vlt::mGameKind = c.kind;
        vlt::mCredit = c.credits;
        AddOverlay(new CContinueTask);
        overlays.Flush();
        Frame();
        if (c.key) {
            Frame({c.key});
        }
        Frame({DIK_Z});
        // The decision takes effect some frames after the press, so up to 70 frames are allowed
        // for the overlay to go.
        for (int f = 0; f < 70 && Count<CContinueTask>() == 1; ++f) {
            Frame();
        }
        EXPECT_EQ(Count<CContinueTask>(), 0);
        EXPECT_EQ(vlt::mGameExit, c.exit);
        EXPECT_EQ(vlt::mCredit, c.creditsAfter);
        EXPECT_EQ(Count<CGameOverTask>(), c.gameOvers);
    }
}

TEST_F(OverlaysTest, InTheAttractDemoEveryOverlayButTheMissionClearEndsAtOnceWithContinue) {
    // Factories instead of finished objects, so each overlay is constructed inside the loop, after
    // the list is cleared and with mAttractMode already set.
    const std::function<CTask*()> makers[] = {
        [] { return new CContinueTask; },      [] { return new CGameOverTask; },
        [] { return new CBonusTimeTask; },     [] { return new CStageClearTask; },
        [] { return new CMissionFailedTask; }, [] { return new CTimeOverTask; },
    };
    vlt::mAttractMode = 1;
    for (const auto& make : makers) {
        overlays.Clear();
        vlt::mGameExit = GE_PLAYING;
        AddOverlay(make());
        overlays.Flush();
        Frame();
        EXPECT_EQ(vlt::mGameExit, GE_CONTINUE);
        // Begin has to restart the walk before IsEnd means anything. Being at the end straight
        // away shows that the overlay left without a successor.
        overlays.Begin(0);
        EXPECT_TRUE(overlays.IsEnd());
    }
    // The mission clear of a watched play leaves after 420 frames with "cleared".
    vlt::mReplayPlayback = 1;
    overlays.Clear();
    vlt::mGameExit = GE_PLAYING;
    AddOverlay(new CMissionClearTask);
    overlays.Flush();
    // mAttractMode is still 1 here. With playback alone, the table of results further down expects
    // 1,200 frames for the same overlay.
    for (int f = 0; f < 419; ++f) {
        Frame();
    }
    EXPECT_EQ(vlt::mGameExit, GE_PLAYING);
    Frame();
    EXPECT_EQ(vlt::mGameExit, GE_CLEARED);
}

// The rates are in tenths of a percent, so 995 is 99.5%. The claimed count decides the top tier
// more finely than the rate can: 99.95% of 307200 is 307046.4, so 307047 reaches tier 3 and 307046
// falls to tier 2, though both come with a field rate of 999. Below that, a field rate of 995
// still earns tier 2 with a silhouette of 999, and 994 earns nothing.
TEST_F(OverlaysTest, TheStageClearBonusTierFollowsTheRates) {
    struct Case {
        int32_t silhouette, field, claimed, tier;
    };
    const Case cases[] = {
        {1000, 1000, 307200, 3}, {1000, 999, 307047, 3}, // 99.95% of the field
        {1000, 999, 307046, 2},                          // 99.94%
        {999, 995, 305000, 2},   {999, 994, 305000, 0},  {800, 1000, 307200, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StageClearTier(c.silhouette, c.field, c.claimed), c.tier)
            << c.silhouette << " " << c.field << " " << c.claimed;
    }
}

TEST_F(OverlaysTest, TheBonusCountsUpByTheCubeOfItsFrameAndAPressPaysTheRest) {
    // The rates must be in place before the overlay is made and flushed, because its tier and its
    // text are checked before any frame has run.
    vlt::mSilhouetteRate = 999;
    vlt::mFieldRate = 995;
    auto* clear = new CStageClearTask;
    AddOverlay(clear);
    overlays.Flush();
    ASSERT_EQ(clear->mTier, 2);
    EXPECT_STREQ(clear->mSilhouetteText, "SILHOUETTE RATE  99.9%");
    Frame();
    // The score is tested through comparisons, so a pair is needed to pin it: at least 10 but not
    // 11 means exactly 10. Frame 1 pays 1 / 1000 + 10, and the integer division gives 0 + 10.
    EXPECT_TRUE(vlt::mPendingScore.IsGreaterOrEqualInt(10));
    EXPECT_FALSE(vlt::mPendingScore.IsGreaterOrEqualInt(11));
    Frame();
    EXPECT_TRUE(vlt::mPendingScore.IsGreaterOrEqualInt(20)); // frame 2: 8 / 1000 + 10 = 10 more
    // The press empties the remaining bonus into the pending score within this one frame, instead
    // of letting the count run on.
    Frame({DIK_Z});
    EXPECT_EQ(clear->mBonusLeft, 0);
    EXPECT_TRUE(vlt::mPendingScore.IsGreaterOrEqualInt(100000000));
    for (int f = 0; f < 40 && vlt::mGameExit == GE_PLAYING; ++f) {
        Frame();
    }
    EXPECT_EQ(vlt::mGameExit, GE_CLEARED);
    EXPECT_EQ(vlt::mSaveFromGame, 0);
}

TEST_F(OverlaysTest, TheSaveKeyOnTheStageClearIsIgnoredDuringPlayback) {
    for (uint8_t playback : {0, 1}) {
        overlays.Clear();
        vlt::mReplayPlayback = playback;
        // The round without playback leaves this at 1, which would make the playback round fail if
        // it were not reset.
        vlt::mSaveFromGame = 0;
        AddOverlay(new CStageClearTask);
        overlays.Flush();
        Frame({0x1F});
        // The cast makes a failure print the playback value as a number, since a uint8_t would be
        // printed as a character.
        EXPECT_EQ(vlt::mSaveFromGame, playback ? 0 : 1) << int(playback);
    }
}

// Where each result overlay leads: the exit it writes, or the overlay it hands over to.
TEST_F(OverlaysTest, EachResultLeadsToItsExitOrToTheNextOverlay) {
    // Missions by their board order: 37 the first, 40 (graze 300) the second, 61 the last.
    auto mission = [](int32_t id) {
        vlt::mMission.mIsMission = 1;
        vlt::mStageId = id;
    };
    auto bonusTime = [mission](int32_t id, int32_t grazes) {
        // A negative id means no mission: mIsMission then keeps the 0 that the loop wrote before
        // calling make.
        if (id >= 0) {
            mission(id);
        }
        // The target that the graze count is held against when the time runs out: 299 fails the
        // mission, 300 meets it.
        vlt::mMission.mTargetValue = 300;
        vlt::mGrazeCount.SetInt(grazes);
        vlt::mTimeFrames = 3; // drained by 1, then 2: over on the second frame
        return new CBonusTimeTask;
    };
    struct Case {
        const char* name;
        std::function<CTask*()> make; // sets the globals and makes the overlay
        std::vector<int> keys;        // a frame with each key (0: none), each followed by a frame without
        int limit; // frames without keys at most, until the overlay is gone or the exit is set
        // Counted after the key frames, so a row with keys that needs an exact frame would have to
        // leave those out.
        int at;    // the frame of those that ends it (-1: any)
        int32_t exit;
        int stageClears, missionClears, missionFails; // the overlays there at the end
        uint8_t save;
    };
    // The key lists rely on the cursor starting at the first item, so the number of DOWN presses
    // is the index of the item chosen. The clear menu runs next, retry, select, save replay,
    // title. Its retry gives GE_MISSION_RETRY, while the one after a failure gives GE_RETRY.
    const Case cases[] = {
        {"bonus time, no mission: stage clear",
         [&] { return bonusTime(-1, 0); },
         {},
         10,
         2,
         GE_PLAYING,
         1,
         0,
         0,
         0},
        {"bonus time, counter missed: failed",
         [&] { return bonusTime(40, 299); },
         {},
         10,
         2,
         GE_PLAYING,
         0,
         0,
         1,
         0},
        {"bonus time, counter reached: nothing",
         [&] { return bonusTime(40, 300); },
         {},
         10,
         2,
         GE_PLAYING,
         0,
         0,
         0,
         0},
        {"mission clear, next",
         [&] {
             mission(37);
             return new CMissionClearTask;
         },
         {DIK_Z},
         60,
         -1,
         GE_CLEARED,
         0,
         1,
         0,
         0},
        {"mission clear, retry",
         [&] {
             mission(37);
             return new CMissionClearTask;
         },
         {DIK_DOWN, DIK_Z},
         60,
         -1,
         GE_MISSION_RETRY,
         0,
         1,
         0,
         0},
        {"mission clear, select",
         [&] {
             mission(37);
             return new CMissionClearTask;
         },
         {DIK_DOWN, DIK_DOWN, DIK_Z},
         60,
         -1,
         GE_SELECT,
         0,
         1,
         0,
         0},
        {"mission clear, save replay",
         [&] {
             mission(37);
             return new CMissionClearTask;
         },
         {DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_Z},
         60,
         -1,
         GE_CLEARED,
         0,
         1,
         0,
         1},
        {"mission clear, title",
         [&] {
             mission(37);
             return new CMissionClearTask;
         },
         {DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_Z},
         60,
         -1,
         GE_TITLE,
         0,
         1,
         0,
         1},
        {"mission clear, the cursor stops at the title",
         [&] {
             // Six presses on a menu whose title item is reached with four: the two extra ones
             // must neither wrap to the top nor move past the end.
             mission(37);
             return new CMissionClearTask;
         },
         {DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_Z},
         60,
         -1,
         GE_TITLE,
         0,
         1,
         0,
         1},
        {"mission clear, the cursor stops at the top",
         [&] {
             mission(37);
             return new CMissionClearTask;
         },
         {DIK_UP, DIK_Z},
         60,
         -1,
         GE_CLEARED,
         0,
         1,
         0,
         0},
        {"last mission's first clear: A leaves",
         [&] {
             mission(61);
             // Set here because make runs after the loop's own reset. The row expects 0 at the
             // end, so the overlay itself has to clear the flag.
             vlt::mSaveFromGame = 1;
             return new CMissionClearTask;
         },
         {DIK_Z},
         5,
         -1,
         GE_CLEARED,
         0,
         1,
         0,
         0},
        {"last mission's first clear: or 1,200 frames",
         [&] {
             // The loop zeroes mEndingBits before make, and that is what makes this a first clear,
             // with no menu and a timed exit.
             mission(61);
             return new CMissionClearTask;
         },
         {},
         1300,
         1200,
         GE_CLEARED,
         0,
         1,
         0,
         0},
        {"last mission seen before: its menu",
         [&] {
             mission(61);
             // With this bit set the last mission shows the same menu as the others, so one DOWN
             // and A give a retry.
             vlt::mSystemData.mEndingBits = 4;
             return new CMissionClearTask;
         },
         {DIK_DOWN, DIK_Z},
         60,
         -1,
         GE_MISSION_RETRY,
         0,
         1,
         0,
         0},
        {"mission clear watched: 1,200 frames",
         [&] {
             mission(37);
             vlt::mReplayPlayback = 1;
             return new CMissionClearTask;
         },
         {},
         1300,
         1200,
         GE_CLEARED,
         0,
         1,
         0,
         0},
        {"mission failed, retry",
         [&] {
             mission(37);
             return new CMissionFailedTask;
         },
         {DIK_Z},
         60,
         -1,
         GE_RETRY,
         0,
         0,
         1,
         0},
        {"mission failed, select",
         [&] {
             mission(37);
             return new CMissionFailedTask;
         },
         {DIK_DOWN, DIK_Z},
         60,
         -1,
         GE_SELECT,
         0,
         0,
         1,
         0},
        {"mission failed, title",
         [&] {
             mission(37);
             return new CMissionFailedTask;
         },
         {DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_Z},
         60,
         -1,
         GE_TITLE,
         0,
         0,
         1,
         0},
        {"mission failed, S saves the replay",
         [&] {
             mission(37);
             return new CMissionFailedTask;
         },
         {kSaveKey},
         60,
         -1,
         GE_RETRY,
         0,
         0,
         1,
         1},
        {"mission failed watched: A leaves",
         [&] {
             mission(37);
             vlt::mReplayPlayback = 1;
             return new CMissionFailedTask;
         },
         {DIK_Z},
         5,
         -1,
         GE_CLEARED,
         0,
         0,
         1,
         0},
        {"mission failed watched: or 1,200 frames",
         [&] {
             mission(37);
             vlt::mReplayPlayback = 1;
             return new CMissionFailedTask;
         },
         {},
         1300,
         1200,
         GE_CLEARED,
         0,
         0,
         1,
         0},
        {"time over waits for A", [] { return new CTimeOverTask; }, {}, 300, -1, GE_PLAYING, 0, 0, 0, 0},
        {"time over, A", [] { return new CTimeOverTask; }, {DIK_Z}, 5, -1, GE_TIME_OVER, 0, 0, 0, 0},
        {"time over in a mission, A: failed",
         [&] {
             // Inside a mission the time over does not write an exit. It hands over to the mission
             // failed overlay, which then offers its own choices.
             mission(37);
             return new CTimeOverTask;
         },
         {DIK_Z},
         5,
         -1,
         GE_PLAYING,
         0,
         0,
         1,
         0},
        {"game over, A", [] { return new CGameOverTask; }, {DIK_Z}, 5, -1, GE_GAME_OVER, 0, 0, 0, 0},
        {"game over after 3,600 frames",
         [] { return new CGameOverTask; },
         {},
         3700,
         3601,
         GE_GAME_OVER,
         0,
         0,
         0,
         0},
    };
    // The whole structure is copied because the cases overwrite mEndingBits, which later tests
    // must find as it was.
    const SystemData saved = vlt::mSystemData;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        overlays.Clear();
        vlt::mGameExit = GE_PLAYING;
        vlt::mSaveFromGame = 0;
        vlt::mReplayPlayback = 0;
        vlt::mMission.mIsMission = 0;
        vlt::mSystemData.mEndingBits = 0;
        CTask* made = c.make();
        // The type is noted while the object surely exists. A type_info lives as long as the
        // program, so the reference stays valid after the overlay has been removed.
        const std::type_info& type = typeid(*made);
        AddOverlay(made);
        overlays.Flush();
        // A case is over when an exit is written, when the list is empty, or when the current
        // overlay is of another type than the one added. The empty check has to come before
        // GetCurrent is dereferenced.
        auto ended = [&] {
            overlays.Begin(0);
            if (vlt::mGameExit != GE_PLAYING || overlays.IsEnd()) {
                return true;
            }
            const CTask& current = *overlays.GetCurrent();
            return typeid(current) != type;
        };
        for (int key : c.keys) {
            Frame({key});
            // The frame without keys releases the key, so that two DOWNs in a row count as two
            // presses and not as one held key.
            Frame();
        }
        int frames = 0;
        // The check comes before the frame, so an overlay that ended during the key frames reports
        // 0. For the bonus time, 3 frames of time drop to 2 and then to 0, and the loop stops with
        // frames at 2.
        while (!ended() && frames < c.limit) {
            Frame();
            ++frames;
        }
        if (c.at >= 0) {
            EXPECT_EQ(frames, c.at);
        }
        EXPECT_EQ(vlt::mGameExit, c.exit);
        EXPECT_EQ(Count<CStageClearTask>(), c.stageClears);
        EXPECT_EQ(Count<CMissionClearTask>(), c.missionClears);
        EXPECT_EQ(Count<CMissionFailedTask>(), c.missionFails);
        EXPECT_EQ(vlt::mSaveFromGame, c.save);
    }
    // A failed EXPECT does not leave the test, so these lines still run and the changed globals do
    // not reach the next test.
    vlt::mSystemData = saved;
    vlt::mMission.mIsMission = 0;
    vlt::mReplayPlayback = 0;
}

// ---- Drawn on the headless screen ---------------------------------------------------------------------

class OverlayDrawTest : public testing_support::CommonSpritesFixture {
protected:
    void SetUp() override {
        CommonSpritesFixture::SetUp();
        // The base set-up has to come first, as it provides the sprites that this global points
        // to.
        vlt::mCommonSprites = sprites.get();
    }
    void TearDown() override {
        // Withdrawn before the base tears down, so the global never points to sprites that are
        // already released.
        vlt::mCommonSprites = nullptr;
        CommonSpritesFixture::TearDown();
    }
    // The columns and rows of the rectangle that hold drawn pixels: left, top, right, bottom (exclusive).
    std::vector<int> Extent(int left, int top, int right, int bottom) {
        // Starts inside out, with the far edges as minimum and the near ones as maximum, so the
        // first drawn pixel replaces all four. One pixel at (210, 300) gives 210, 300, 211, 301.
        // If nothing is drawn, left stays greater than right.
        std::vector<int> e{right, bottom, left, top};
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (Back().Row(y)[x] != 0) {
                    e = {std::min(e[0], x), std::min(e[1], y), std::max(e[2], x + 1), std::max(e[3], y + 1)};
                }
            }
        }
        return e;
    }
};

TEST_F(OverlayDrawTest, TheDecidedWordOfTheContinueHoldsItsSizeWhileItBlinks) {
    // YES at (280, 320) as a decided item shows it: at 1.25.
    Back().ColorFill(nullptr, 0);
    DrawMenuText(280, 320, "YES", MENU_CHOSEN_SCALE);
    const std::vector<int> held = Extent(200, 280, 340, 360);
    // Guards the reference itself: an empty extent would equal another empty one, and the
    // comparisons below would pass with nothing on the screen.
    ASSERT_LT(held[0], held[2]);
    CContinueTask overlay;
    overlay.mFade = std::make_unique<CFade>(1000, 0, 11); // its value stays 0 on the still clock: shown
    for (int32_t age : {0, 10, 38, 51, 77}) {
        overlay.mAge = age;
        // Without the fill, pixels of the previous age would stay and hide a word that had shrunk.
        Back().ColorFill(nullptr, 0);
        overlay.Draw();
        EXPECT_EQ(Extent(200, 280, 340, 360), held) << age;
    }
    // Before the decision the word swings in size with the frame.
    overlay.mFade.reset();
    overlay.mAge = 13; // a quarter turn of the swing: 1.5
    Back().ColorFill(nullptr, 0);
    overlay.Draw();
    EXPECT_GT(Extent(200, 280, 340, 360)[2], held[2]);
    // The streamed part is evaluated only on failure, so front is not called on an empty log.
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
