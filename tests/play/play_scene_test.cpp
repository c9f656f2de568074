#include "play/play_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "play/boss_wander.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/overlays.h"
#include "play/pause_menu.h"
#include "play/score.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/play/stage_session.h"

namespace {

constexpr uint8_t kHitBoxIndex = 191;

class PlaySceneTest : public testing_support::StageSessionTest {
protected:
    // The pixels of the colour in the shown picture, in the square of the given half size around (x, y).
    int CountAround(int x, int y, int half, uint8_t colour) const {
        int n = 0;
        for (int v = y - half; v < y + half; ++v) {
            for (int u = x - half; u < x + half; ++u) {
                n += session->Shown(u, v) == colour;
            }
        }
        return n;
    }
    template <typename T> int Overlays() const {
        int n = 0;
        for (vlt::mOverlayList->Begin(0); !vlt::mOverlayList->IsEnd(); vlt::mOverlayList->Next()) {
            n += dynamic_cast<T*>(vlt::mOverlayList->GetCurrent()) != nullptr;
        }
        return n;
    }
};

// Spends what is left of the play's sprite budget when it updates, as thousands of large sprites would,
// and keeps what it found.
class CSpendTheBudget : public CTask {
public:
    explicit CSpendTheBudget(int64_t& found) : m_found(found) {}
    bool Update() override {
        m_found = vlt::mRenderer->SpriteBudget();
        vlt::mRenderer->SetSpriteBudget(0);
        return true;
    }
    void Draw() override {}

private:
    int64_t& m_found;
};

// The play's list updates within the play's sprite budget, which is lifted after the frame. With it spent,
// the boss and its list are not painted, but the marker and the HUD are.
TEST_F(PlaySceneTest, ASpentSpriteBudgetStillShowsTheMarkerAndTheHud) {
    Begin(4);
    StartPlay();
    for (int f = 0; f < 30; ++f) {
        Step();
    }
    // The shown pixels that differ from the field image in a box.
    const auto painted = [this](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, 480); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, 640); ++x) {
                n += session->Shown(x, y) != vlt::mScreenBits[y * 640 + x];
            }
        }
        return n;
    };
    const auto marker = [&] {
        return painted(vlt::mMarkerX - 12, vlt::mMarkerY - 12, vlt::mMarkerX + 12, vlt::mMarkerY + 12);
    };
    const auto boss = [&] {
        const int x = vlt::mBossX >> 16, y = vlt::mBossY >> 16;
        return painted(x - 16, y - 16, x + 16, y + 16);
    };
    const auto hud = [&] { return painted(0, 0, 140, 20); };
    ASSERT_GT(boss(), 0);
    ASSERT_GT(marker(), 0);
    ASSERT_GT(hud(), 0);
    const int64_t unpainted = vlt::mRenderer->UnpaintedSprites();
    int64_t found = 0;
    vlt::mTaskList->Add(std::make_unique<CSpendTheBudget>(found), 0, 1, 0);
    Step(); // the list takes it in at the end of the frame
    Step();
    EXPECT_EQ(found, kPlaySpritePixels) << "the first of the list to update finds the whole budget";
    EXPECT_EQ(vlt::mRenderer->SpriteBudget(), Renderer::kNoSpriteBudget);
    EXPECT_EQ(boss(), 0);
    EXPECT_GT(marker(), 0);
    EXPECT_GT(hud(), 0);
    EXPECT_GT(vlt::mRenderer->UnpaintedSprites(), unpainted);
}

TEST_F(PlaySceneTest, HitDispShowsTheMarkerBoxFourPixelsWideAndEightWhenLarge) {
    settings = CFG_HIT_DISP.Set(0, 1);
    Begin(4);
    StartPlay();
    for (uint8_t large : {0, 1}) {
        SCOPED_TRACE(large ? "large" : "small");
        vlt::mMarkerLarge = large;
        Step();
        const int x = vlt::mMarkerX;
        const int y = vlt::mMarkerY;
        const int d = large ? 4 : 2;
        EXPECT_EQ(CountAround(x, y, 12, kHitBoxIndex), 4 * d * d);
        EXPECT_EQ(CountAround(x, y, d, kHitBoxIndex), 4 * d * d) << "from x - d to x + d - 1";
    }
    // Without HIT DISP no box.
    vlt::mMarkerLarge = 0;
    vlt::mSystemData.mSettings = CFG_HIT_DISP.Set(vlt::mSystemData.mSettings, 0);
    Step();
    EXPECT_EQ(CountAround(vlt::mMarkerX, vlt::mMarkerY, 12, kHitBoxIndex), 0);
}

// Kept on purpose, since stored replays depend on it: an extend at 10 stock leaves 9.
TEST_F(PlaySceneTest, AnExtendAddsAStockButAtTenLeavesNine) {
    Begin(4);
    StartPlay();
    struct Case {
        int32_t stock, after;
    };
    for (const Case& c : {Case{3, 4}, Case{9, 10}, Case{10, 9}}) {
        vlt::mStock = c.stock;
        vlt::mScore.SetInt(0);
        vlt::mExtendScore.SetInt(100);
        vlt::mPendingScore.SetInt(100);
        Step();
        EXPECT_EQ(vlt::mStock, c.after) << c.stock;
        EXPECT_TRUE(vlt::mExtendScore.IsGreaterOrEqualInt(101)) << "the next extend is further on";
        // No extend without reaching it.
        vlt::mPendingScore.SetInt(1);
        Step();
        EXPECT_EQ(vlt::mStock, c.after) << c.stock;
    }
}

TEST_F(PlaySceneTest, AMissionTargetReachedShowsTheMissionClearOnce) {
    // M02 (stage 40): graze its target count.
    Begin(40, GK_MISSION);
    StartPlay();
    ASSERT_EQ(vlt::mMission.mIsMission, 1);
    vlt::mGrazeCount.SetInt(vlt::mMission.mTargetValue - 1);
    Step();
    EXPECT_EQ(Overlays<CMissionClearTask>(), 0);
    vlt::mGrazeCount.SetInt(vlt::mMission.mTargetValue);
    Step();
    EXPECT_EQ(Overlays<CMissionClearTask>(), 1);
    EXPECT_EQ(vlt::mTimerOn, 0);
    Step();
    EXPECT_EQ(Overlays<CMissionClearTask>(), 1);
}

TEST_F(PlaySceneTest, WhilePausedNothingRunsAndNoFrameIsLogged) {
    Begin(4);
    StartPlay();
    for (int f = 0; f < 5; ++f) {
        Step({DIK_RIGHT});
    }
    ASSERT_EQ(vlt::mTimerOn, 1);
    const int32_t inputFrame = vlt::mInputFrame;
    ASSERT_EQ(inputFrame, 6);
    EXPECT_EQ(gaInputLog[inputFrame - 1], PAD_RIGHT);
    const int32_t playFrame = vlt::mPlayFrame;
    const int32_t time = vlt::mTimeFrames;
    const int32_t markerX = vlt::mMarkerX;
    Step({DIK_ESCAPE});
    ASSERT_EQ(vlt::mPauseOpen, 1);
    for (int f = 0; f < 30; ++f) {
        Step({DIK_RIGHT});
    }
    EXPECT_EQ(vlt::mPauseOpen, 1);
    EXPECT_EQ(vlt::mInputFrame, inputFrame);
    EXPECT_EQ(gaInputLog[inputFrame], 0);
    EXPECT_EQ(vlt::mPlayFrame, playFrame);
    EXPECT_EQ(vlt::mTimeFrames, time);
    EXPECT_EQ(vlt::mMarkerX, markerX);
    EXPECT_TRUE(session->log.Messages().empty()) << session->log.Messages().front();
}

} // namespace
