#include "play/overlays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "play/field_map.h"
#include "play/hud.h"
#include "runtime/dik.h"
#include "tests/support/overlay_rig.h"

namespace {

class OverlaysTest : public testing_support::OverlayRig {};

TEST_F(OverlaysTest, TheMissTaskBringsTheMarkerBackInvincibleAfterSixtyFrames) {
    AddOverlay(new CMissTask);
    overlays.Flush();
    EXPECT_EQ(vlt::mPlayFlags, 0);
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
    for (int f = 1; f < 600 && Count<CContinueTask>() == 1; ++f) {
        Frame();
    }
    EXPECT_EQ(Count<CContinueTask>(), 0);
    EXPECT_EQ(Count<CGameOverTask>(), 1);
    EXPECT_EQ(vlt::mGameExit, GE_PLAYING);
}

TEST_F(OverlaysTest, TheContinueDecisionTakesACreditOrRetriesOrGivesUp) {
    struct Case {
        const char* name;
        int32_t kind;
        uint32_t credits;
        int key; // 0: stay on YES
        int32_t exit;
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
        overlays.Begin(0);
        EXPECT_TRUE(overlays.IsEnd());
    }
    // The mission clear of a watched play leaves after 420 frames with "cleared".
    vlt::mReplayPlayback = 1;
    overlays.Clear();
    vlt::mGameExit = GE_PLAYING;
    AddOverlay(new CMissionClearTask);
    overlays.Flush();
    for (int f = 0; f < 419; ++f) {
        Frame();
    }
    EXPECT_EQ(vlt::mGameExit, GE_PLAYING);
    Frame();
    EXPECT_EQ(vlt::mGameExit, GE_CLEARED);
}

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
    vlt::mSilhouetteRate = 999;
    vlt::mFieldRate = 995;
    auto* clear = new CStageClearTask;
    AddOverlay(clear);
    overlays.Flush();
    ASSERT_EQ(clear->mTier, 2);
    EXPECT_STREQ(clear->mSilhouetteText, "SILHOUETTE RATE  99.9%");
    Frame();
    EXPECT_TRUE(vlt::mPendingScore.IsGreaterOrEqualInt(10));
    EXPECT_FALSE(vlt::mPendingScore.IsGreaterOrEqualInt(11));
    Frame();
    EXPECT_TRUE(vlt::mPendingScore.IsGreaterOrEqualInt(20)); // frame 2: 8 / 1000 + 10 = 10 more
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
        vlt::mSaveFromGame = 0;
        AddOverlay(new CStageClearTask);
        overlays.Flush();
        Frame({0x1F});
        EXPECT_EQ(vlt::mSaveFromGame, playback ? 0 : 1) << int(playback);
    }
}

} // namespace
