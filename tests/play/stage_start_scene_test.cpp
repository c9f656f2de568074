#include "play/stage_start_scene.h"

#include <gtest/gtest.h>

#include "frontend/title_scene.h"
#include "play/field_map.h"
#include "play/game_scene.h"
#include "play/replay.h"
#include "tests/play/stage_session.h"

namespace {

TEST(StageStartTest, TheOfferedRectangleKeepsItsSizeAroundTheCentre) {
    // Phase 0 offers 32 x 32 at the centre.
    const RECT first = StartRectFor(0, 32);
    EXPECT_EQ(first.left, 304);
    EXPECT_EQ(first.top, 224);
    EXPECT_EQ(first.right, 336);
    EXPECT_EQ(first.bottom, 256);
    // At phase 30 the size is 304: width + height = 304 for every height the draw can give (60..241).
    for (int32_t h : {60, 61, 150, 241}) {
        const RECT r = StartRectFor(30, h);
        EXPECT_EQ((r.right - r.left) + (r.bottom - r.top), 304) << h;
        EXPECT_EQ(r.bottom - r.top, h) << h;
        EXPECT_NEAR((r.left + r.right) / 2.0, 320, 1) << h;
        EXPECT_NEAR((r.top + r.bottom) / 2.0, 240, 1) << h;
    }
}

TEST(StageStartTest, TheBossStartsBetweenTheRectangleAndTheFieldClockwiseFromTheTopLeft) {
    const RECT r{200, 100, 400, 300};
    struct Case {
        int32_t k, x, y;
    };
    const Case cases[] = {
        {0, 100, 50},  {1, 300, 50},  {2, 520, 50},  {3, 520, 200},
        {4, 520, 390}, {5, 300, 390}, {6, 100, 390}, {7, 100, 200},
    };
    for (const Case& c : cases) {
        int32_t x = -1, y = -1;
        BossStartPoint(r, c.k, x, y);
        EXPECT_EQ(x, c.x) << c.k;
        EXPECT_EQ(y, c.y) << c.k;
    }
}

// ---- The scene, played on the forged data ------------------------------------------------------------

class StageStartSceneTest : public testing_support::StageSessionTest {
protected:
    bool Fixed() const { return vlt::mStartZoomFade != nullptr; }
};

TEST_F(StageStartSceneTest, APressCountsOnlyOnceTheCoverIsPastHalfAndAHeldAIsNoPress) {
    Begin(4);
    ASSERT_EQ(Current(), StageStartScene);
    // Taps of A while the cover fades in are ignored; the cover lets A in after about half its second.
    int frames = 1;
    while (vlt::mStartReady == 0 && frames < 120) {
        Step({DIK_Z});
        Step();
        frames += 2;
        ASSERT_FALSE(Fixed()) << frames;
    }
    ASSERT_EQ(vlt::mStartReady, 1);
    EXPECT_GE(frames, 28);
    EXPECT_LE(frames, 34);
    // A held from before the cover was ready is no press.
    Begin(4);
    for (int f = 0; f < 60; ++f) {
        Step({DIK_Z});
        ASSERT_FALSE(Fixed()) << f;
    }
    ASSERT_EQ(vlt::mStartReady, 1);
    Step();
    EXPECT_FALSE(Fixed());
    const int32_t counter = vlt::mStartCounter;
    Step({DIK_Z});
    ASSERT_TRUE(Fixed());
    // Fixed on that frame without a chooser step: the count and the rectangle go to the replay and the
    // mission, and the rectangle is the first territory.
    EXPECT_EQ(vlt::mStartCounter, counter);
    EXPECT_EQ(vlt::mReplayHeader.mStartFrames, counter);
    const RECT r = vlt::mStartRect;
    EXPECT_EQ(vlt::mMission.mStartRect.left, r.left);
    EXPECT_EQ(vlt::mMission.mStartRect.bottom, r.bottom);
    EXPECT_EQ(vlt::mClaimedPixels, (r.right - r.left) * (r.bottom - r.top));
    // STAGE START zooms for a second, then the play begins.
    int zoom = 0;
    while (Current() == StageStartScene && zoom < 120) {
        Step();
        ++zoom;
    }
    EXPECT_EQ(Current(), PlayScene);
    EXPECT_GE(zoom, 58);
    EXPECT_LE(zoom, 62);
}

TEST_F(StageStartSceneTest, APlaybackFixesTheRectangleAtTheRecordedCountWhateverIsPressed) {
    Begin(4);
    for (int f = 0; f < 45; ++f) {
        Step();
    }
    Step({DIK_Z});
    ASSERT_TRUE(Fixed());
    const int32_t recorded = vlt::mReplayHeader.mStartFrames;
    const RECT rect = vlt::mStartRect;
    ASSERT_GT(recorded, 40);

    Begin(4, GK_NORMAL, 1);
    int frames = 1;
    while (!Fixed() && frames < 200) {
        Step({DIK_Z});
        Step();
        frames += 2;
    }
    ASSERT_TRUE(Fixed());
    EXPECT_EQ(vlt::mStartCounter, recorded);
    EXPECT_EQ(vlt::mStartRect.left, rect.left);
    EXPECT_EQ(vlt::mStartRect.top, rect.top);
    EXPECT_EQ(vlt::mStartRect.right, rect.right);
    EXPECT_EQ(vlt::mStartRect.bottom, rect.bottom);
}

TEST_F(StageStartSceneTest, InTheAttractDemoAGoesToTheTitle) {
    Begin(4, GK_NORMAL, 0, 1);
    ASSERT_EQ(Current(), StageStartScene);
    Step();
    EXPECT_EQ(Current(), StageStartScene);
    Step({DIK_Z});
    EXPECT_EQ(vlt::mGameExit, GE_TITLE);
    EXPECT_EQ(Current(), TitleScene) << "through the game scene, which the demo leaves for the title";
    EXPECT_EQ(vlt::mTaskList, nullptr);
}

} // namespace
