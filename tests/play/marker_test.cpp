#include "play/marker.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "play/field_map.h"
#include "runtime/random.h"
#include "tests/support/capture_rig.h"
#include "tests/support/log_count.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::CaptureRig;
using testing_support::HookRecorder;

constexpr int32_t kOne = 0x10000;

uint8_t S(int x, int y) {
    return gaPixelState[y][x];
}
uint8_t Screen(int x, int y) {
    return vlt::mScreenBits[y * FIELD_WIDTH + x];
}

class MarkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SeedRandom1(11);
        SeedRandom2(22);
    }
    // A field whose territory is the rectangle (200, 200)-(440, 330); the marker on its top edge at
    // (320, 200), the boss far away.
    void StartField(const uint8_t* map = nullptr) {
        rig.Start(map, {200, 200, 440, 330});
        rig.PlaceBoss(600, 40);
    }
    int LinePixels() const {
        int n = 0;
        for (int y = 0; y < FIELD_HEIGHT; ++y) {
            for (int x = 0; x < FIELD_WIDTH; ++x) {
                n += (S(x, y) & PS_LINE) != 0;
            }
        }
        return n;
    }
    testing_support::LogCapture log; // fields without silhouette log their first rate update
    HookRecorder hooks;
    CaptureRig rig;
};

TEST_F(MarkerTest, WalksFreelyInItsTerritoryAndStopsAtTheEdge) {
    StartField();
    EXPECT_EQ(vlt::mMarkerX, 320);
    EXPECT_EQ(vlt::mMarkerY, 200);
    // Level 0 moves 1.7 pixels a frame: 16 whole pixels in 10 frames, the rest carried.
    rig.Until(PAD_DOWN, [] { return vlt::mMarkerY >= 210; });
    vlt::mMoveBudget = 0;
    for (int i = 0; i < 10; ++i) {
        rig.Frame(PAD_RIGHT);
    }
    EXPECT_EQ(vlt::mMarkerX, 336);
    EXPECT_EQ(vlt::mMoveBudget, 10 * vlt::gaMarkerSpeed[0] - 16 * MARKER_STEP_COST);
    // Diagonally at 1/sqrt(2) of the straight rate.
    const int x0 = vlt::mMarkerX, y0 = vlt::mMarkerY;
    vlt::mMoveBudget = 0;
    for (int i = 0; i < 10; ++i) {
        rig.Frame(PAD_RIGHT | PAD_DOWN);
    }
    EXPECT_EQ(vlt::mMarkerX - x0, 12);
    EXPECT_EQ(vlt::mMarkerY - y0, 12);
    // Standing still drops the carried budget.
    rig.Frame(0);
    EXPECT_EQ(vlt::mMoveBudget, 0);
    // Without A the enemy area is not entered: the marker stops on the edge column.
    rig.Until(
        PAD_RIGHT, [] { return false; }, 200);
    EXPECT_EQ(vlt::mMarkerX, 439);
    EXPECT_EQ(vlt::mMoveBudget, 0);
    EXPECT_EQ(vlt::mCutting, 0);
}

TEST_F(MarkerTest, CutsALineWithA) {
    StartField();
    ASSERT_TRUE(rig.Cut({{320, 180}, {300, 180}}));
    EXPECT_EQ(vlt::mCutting, 1);
    EXPECT_EQ(rig.Marker().m_lineLength, 40);
    EXPECT_EQ(LinePixels(), 41); // the start pixel is part of the line
    EXPECT_EQ(S(320, 200), PS_LINE);
    EXPECT_EQ(S(300, 180), PS_LINE);
    EXPECT_EQ(vlt::mCutRect.left, 300);
    EXPECT_EQ(vlt::mCutRect.top, 180);
    EXPECT_EQ(vlt::mCutRect.right, 321);
    EXPECT_EQ(vlt::mCutRect.bottom, 201);
    EXPECT_EQ(Screen(310, 180), LINE_INDEX);
    EXPECT_EQ(Screen(310, 181), CaptureRig::kPictureIndex | COVERED_BIT);
}

TEST_F(MarkerTest, CountsSilhouettePixelsOfTheLine) {
    std::vector<uint8_t> map = testing_support::SilhouetteMap({{320, 185, 321, 190}});
    StartField(map.data());
    ASSERT_TRUE(rig.Cut({{320, 180}}));
    EXPECT_EQ(rig.Marker().m_lineSilhouette, 5);
    EXPECT_EQ(Screen(320, 186), LINE_INDEX);
}

TEST_F(MarkerTest, LineNeverTouchesItself) {
    StartField();
    ASSERT_TRUE(rig.Cut({{320, 150}, {340, 150}, {340, 170}}));
    // Left along row 170 toward the line's first part: refused two columns short of column 320.
    rig.SetOnePixelSteps(true);
    rig.Until(
        PAD_A | PAD_LEFT, [] { return false; }, 40);
    EXPECT_EQ(vlt::mMarkerX, 322);
    // With a diagonal input the other axis is still taken.
    rig.Frame(PAD_A | PAD_LEFT | PAD_UP);
    EXPECT_EQ(vlt::mMarkerX, 322);
    EXPECT_EQ(vlt::mMarkerY, 169);
    // A cut cannot start beside the line: back in the territory, one column left of the start.
    EXPECT_EQ(S(321, 200), PS_EDGE);
}

TEST_F(MarkerTest, PullBackTakesTenTimesTheBudget) {
    StartField();
    ASSERT_TRUE(rig.Cut({{320, 150}, {300, 150}}));
    const int before = LinePixels(); // 71
    vlt::mMoveBudget = 0;
    rig.Frame(0);
    // 17 pixels at level 0 with nothing carried.
    EXPECT_EQ(LinePixels(), before - 17);
    EXPECT_EQ(rig.Marker().m_lineLength, 70 - 17);
    EXPECT_EQ(vlt::mMarkerX, 300 + 17);
    EXPECT_EQ(S(301, 150), PS_ENEMY);
    EXPECT_EQ(Screen(301, 150), CaptureRig::kPictureIndex | COVERED_BIT);
    EXPECT_EQ(Screen(vlt::mMarkerX, 150), LINE_INDEX);
    // Until the start, which is edge again; the budget left moves the marker on in the same frame.
    rig.Until(
        0, [] { return vlt::mCutting == 0; }, 10);
    EXPECT_EQ(LinePixels(), 0);
    EXPECT_EQ(S(320, 200), PS_EDGE);
    EXPECT_EQ(Screen(320, 200), LINE_INDEX);
    EXPECT_EQ(rig.Marker().m_lineLength, 0);
    rig.Frame(PAD_DOWN | PAD_A);
    EXPECT_GT(vlt::mMarkerY, 200); // back into the territory
}

TEST_F(MarkerTest, MoveAssistSlidesAlongASlantedEdge) {
    // A staircase edge: the territory below the diagonal rows.
    for (bool assist : {true, false}) {
        rig.Start(nullptr, {0, 300, 640, 480});
        for (int i = 0; i < 20; ++i) {
            ClaimRect({100 + i, 280 - i, 101 + i, 300}); // column 100+i claimed from row 280-i down
        }
        // Make the interior claimed and the staircase its edge.
        for (int x = 100; x < 120; ++x) {
            for (int y = 281 - (x - 100); y < 300; ++y) {
                gaPixelState[y][x] = 0;
            }
            gaPixelState[280 - (x - 100)][x] = PS_EDGE;
        }
        for (int x = 100; x < 120; ++x) {
            gaPixelState[300][x] = 0;
        }
        vlt::mMarkerX = 110;
        vlt::mMarkerY = 270;
        vlt::mMoveAssist = assist;
        rig.SetOnePixelSteps(true);
        rig.Frame(PAD_UP);
        if (assist) {
            EXPECT_EQ(vlt::mMarkerX, 111);
            EXPECT_EQ(vlt::mMarkerY, 269);
        } else {
            EXPECT_EQ(vlt::mMarkerX, 110);
            EXPECT_EQ(vlt::mMarkerY, 270);
        }
        FreeField();
    }
}

// Pushed right into enemy area beside a slanted edge, the marker slides one pixel diagonally to the side
// that is free, when MOVE ASSIST is on and no vertical direction is held; else the step is refused. Around
// the marker at (200, 250): the target (201, 250) is enemy area, and so are the listed pixels.
TEST_F(MarkerTest, MoveAssistSlidesSidewaysAlongASlantedEdge) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> enemy;
        uint8_t assist;
        int pad;
        int x, y;
    };
    const std::vector<std::pair<int, int>> below = {{200, 251}, {201, 251}};
    const std::vector<std::pair<int, int>> above = {{200, 249}, {201, 249}};
    const Case cases[] = {
        {"enemy below: up the edge", below, 1, PAD_RIGHT, 201, 249},
        {"enemy below left only: up the edge", {{200, 251}}, 1, PAD_RIGHT, 201, 249},
        {"enemy above: down the edge", above, 1, PAD_RIGHT, 201, 251},
        {"enemy above left only: down the edge", {{200, 249}}, 1, PAD_RIGHT, 201, 251},
        {"enemy above right only: no way is clear", {{201, 249}}, 1, PAD_RIGHT, 200, 250},
        {"enemy on both sides: refused", {{200, 249}, {200, 251}}, 1, PAD_RIGHT, 200, 250},
        {"assist off: refused", below, 0, PAD_RIGHT, 200, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.Start(nullptr, {100, 100, 400, 400});
        rig.PlaceBoss(600, 40);
        gaPixelState[250][201] = PS_ENEMY;
        for (const auto& [x, y] : c.enemy) {
            gaPixelState[y][x] = PS_ENEMY;
        }
        vlt::mMarkerX = 200;
        vlt::mMarkerY = 250;
        vlt::mMoveAssist = c.assist;
        rig.SetOnePixelSteps(true);
        rig.Frame(c.pad);
        EXPECT_EQ(vlt::mMarkerX, c.x);
        EXPECT_EQ(vlt::mMarkerY, c.y);
        FreeField();
    }
}

TEST_F(MarkerTest, BombFiresWhileBIsHeld) {
    StartField();
    vlt::mBombs = 2;
    rig.Frame(PAD_B);
    EXPECT_EQ(hooks.bombShocks, 1);
    EXPECT_EQ(vlt::mBombs, 1);
    EXPECT_EQ(vlt::mEraseState, 1);
    rig.Frame(PAD_B); // still erasing
    EXPECT_EQ(hooks.bombShocks, 1);
    vlt::mEraseState = 3; // over: it becomes 0 and the held B fires again
    rig.Frame(PAD_B);
    EXPECT_EQ(hooks.bombShocks, 2);
    EXPECT_EQ(vlt::mBombs, 0);
    vlt::mEraseState = 0;
    rig.Frame(PAD_B);
    EXPECT_EQ(hooks.bombShocks, 2);
}

TEST_F(MarkerTest, ControlFlagsMaskThePadForTheMarkerOnly) {
    StartField();
    vlt::mPlayFlags = PF_HITTABLE | PF_PRESENT | PF_CONTROL1; // directions only
    rig.Pad().SetLowByte(PAD_B | PAD_DOWN);
    rig.Marker().Update();
    EXPECT_EQ(hooks.bombShocks, 0);
    EXPECT_EQ(vlt::mMarkerY, 201);
    EXPECT_EQ(rig.Pad().GetLowByte(), PAD_B | PAD_DOWN); // put back
    vlt::mPlayFlags = PF_HITTABLE;
    rig.Marker().Update();
    EXPECT_EQ(vlt::mMarkerY, 201);
}

TEST_F(MarkerTest, SpeedLevelsOutsideTheTablesAreHeldToIt) {
    StartField();
    rig.Until(PAD_DOWN, [] { return vlt::mMarkerY >= 210; });
    vlt::mSpeedLevel = 99; // as a damaged replay could leave it
    vlt::mMoveBudget = 0;
    rig.Frame(PAD_RIGHT);
    EXPECT_EQ(vlt::mMoveBudget, vlt::gaMarkerSpeed[7] - 5 * MARKER_STEP_COST);
    vlt::mSpeedLevel = -5;
    vlt::mSpeedBoost = 1;
    vlt::mMoveBudget = 0;
    rig.Frame(PAD_RIGHT);
    EXPECT_EQ(vlt::mMoveBudget, vlt::gaMarkerSpeed[0] - MARKER_STEP_COST); // -2 counts as level 0
}

// ---- Hits and the miss sequence -------------------------------------------------------------------------

TEST_F(MarkerTest, DeathWhileCuttingRollsTheLineBack) {
    StartField();
    ASSERT_TRUE(rig.Cut({{320, 150}, {300, 150}}));
    vlt::mSpeedLevel = 2;
    rig.StopBoss();
    const uint32_t seed1 = vlt::mRandomSeed1;
    rig.SetHitSource([] { return HIT_LINE; });
    rig.Frame(PAD_A);
    EXPECT_EQ(LinePixels(), 0);
    EXPECT_EQ(S(320, 200), PS_EDGE);
    EXPECT_EQ(S(320, 170), PS_ENEMY);
    EXPECT_EQ(Screen(320, 170), CaptureRig::kPictureIndex | COVERED_BIT);
    EXPECT_EQ(Screen(310, 150), CaptureRig::kPictureIndex | COVERED_BIT);
    EXPECT_EQ(Screen(320, 200), LINE_INDEX);
    EXPECT_EQ(vlt::mCutting, 0);
    EXPECT_EQ(vlt::mMarkerX, 320);
    EXPECT_EQ(vlt::mMarkerY, 200);
    EXPECT_EQ(vlt::mPlayFlags, 0);
    // A spark on each of the 70 line pixels rolled over, then the bursts.
    EXPECT_EQ(hooks.Count(SPARK_8B), 70 + 200);
    EXPECT_EQ(hooks.Count(SPARK_8), 200);
    EXPECT_EQ(hooks.Count(BLAST_16), 80);
    // One speed item per level, angles from stream 1, at the death position.
    ASSERT_EQ(hooks.items.size(), 2u);
    testing_support::StreamModel model{seed1};
    EXPECT_EQ(hooks.items[0].angle, static_cast<int32_t>(model.Next(4096)));
    EXPECT_EQ(hooks.items[1].angle, static_cast<int32_t>(model.Next(4096)));
    EXPECT_EQ(hooks.items[0].x, 300 * kOne);
    EXPECT_EQ(hooks.items[0].y, 150 * kOne);
    ASSERT_EQ(hooks.overlays.size(), 1u);
    EXPECT_EQ(hooks.overlays[0], OVERLAY_MISS);
    // Dead: no input, no hits, nothing more.
    rig.Frame(PAD_A | PAD_UP);
    EXPECT_EQ(vlt::mMarkerY, 200);
    EXPECT_EQ(hooks.overlays.size(), 1u);
}

TEST_F(MarkerTest, SequenceAfterTheLastLife) {
    struct Case {
        const char* what;
        int32_t stock, timeSeconds;
        uint32_t credit;
        int32_t kind;
        bool mission;
        OverlayKind overlay;
        int32_t stockAfter;
    } cases[] = {
        {"miss", 2, 50, 0, GK_NORMAL, false, OVERLAY_MISS, 2},
        {"time over with stock", 2, 0, 0, GK_NORMAL, false, OVERLAY_TIME_OVER, 1},
        {"game over", 0, 50, 0, GK_NORMAL, false, OVERLAY_GAME_OVER, 0},
        {"continue with credit", 0, 50, 1, GK_NORMAL, false, OVERLAY_CONTINUE, 0},
        {"continue in score attack", 0, 50, 0, GK_SCORE_ATTACK, false, OVERLAY_CONTINUE, 0},
        {"mission failed", 0, 50, 0, GK_MISSION, true, OVERLAY_MISSION_FAILED, 0},
    };
    const uint32_t credit = vlt::mCredit;
    for (const Case& c : cases) {
        StartField();
        hooks.overlays.clear();
        vlt::mStock = c.stock;
        vlt::mTimeSeconds = c.timeSeconds;
        vlt::mCredit = c.credit;
        vlt::mGameKind = c.kind;
        hooks.mission = c.mission;
        rig.SetHitSource([] { return HIT_BODY; });
        rig.Frame(0);
        ASSERT_EQ(hooks.overlays.size(), 1u) << c.what;
        EXPECT_EQ(hooks.overlays[0], c.overlay) << c.what;
        EXPECT_EQ(vlt::mStock, c.stockAfter) << c.what;
        FreeField();
    }
    vlt::mCredit = credit;
}

TEST_F(MarkerTest, ShieldInvincibilityAndGuard) {
    struct Case {
        const char* what;
        int32_t shield, invincible, guard, hit;
        bool dies;
        int32_t shieldAfter, guardAfter;
    } cases[] = {
        {"body hit breaks the shield", 1, 0, 0, HIT_BODY, false, 0, 180},
        {"line hit kills through the shield", 1, 0, 0, HIT_BODY | HIT_LINE, true, 0, 180},
        {"body hit while invincible", 0, 10, 0, HIT_BODY, false, 0, 0},
        {"line hit while invincible", 0, 10, 0, HIT_LINE, true, 0, 0},
        {"body hit during the guard", 0, 0, 5, HIT_BODY, false, 0, 4},
        {"body hit", 0, 0, 0, HIT_BODY, true, 0, 0},
    };
    for (const Case& c : cases) {
        StartField();
        hooks.sparks.clear();
        hooks.overlays.clear();
        vlt::mShield = c.shield;
        vlt::mInvincibleTime = c.invincible;
        vlt::mShieldGuardTime = c.guard;
        const int32_t hit = c.hit;
        rig.SetHitSource([hit] { return hit; });
        rig.Frame(0);
        EXPECT_EQ(vlt::mPlayFlags == 0, c.dies) << c.what;
        EXPECT_EQ(hooks.overlays.size(), c.dies ? 1u : 0u) << c.what;
        EXPECT_EQ(vlt::mShield, c.shieldAfter) << c.what;
        EXPECT_EQ(vlt::mShieldGuardTime, c.guardAfter) << c.what;
        if (c.shield) {
            EXPECT_GE(hooks.Count(SPARK_16), 200) << c.what;
        }
        FreeField();
    }
}

TEST_F(MarkerTest, TimeOver) {
    StartField();
    vlt::mTimeSeconds = 0;
    rig.Frame(0);
    ASSERT_EQ(hooks.overlays.size(), 1u);
    EXPECT_EQ(hooks.overlays[0], OVERLAY_TIME_OVER);
    EXPECT_EQ(vlt::mStock, 1);
    // A mission that is won by surviving.
    FreeField();
    StartField();
    hooks.overlays.clear();
    hooks.timeOverClear = true;
    vlt::mTimeSeconds = 0;
    rig.Frame(0);
    ASSERT_EQ(hooks.overlays.size(), 1u);
    EXPECT_EQ(hooks.overlays[0], OVERLAY_MISSION_CLEAR);
    EXPECT_EQ(vlt::mPlayFlags, 0);
    EXPECT_EQ(vlt::mStock, 2);
}

TEST_F(MarkerTest, GrazesFeedTheChainAndTheScore) {
    StartField();
    rig.SetHitSource([] {
        vlt::mGrazeHits += 2;
        vlt::mGrazePoints += 6;
        return 0;
    });
    rig.Frame(0);
    EXPECT_EQ(vlt::mChain, 2);
    EXPECT_EQ(vlt::mChainTime, 20);
    EXPECT_STREQ(vlt::mGrazeCount.ToString(), "               2");
    EXPECT_STREQ(vlt::mPendingScore.ToString(), "              12");
    rig.Frame(0);
    EXPECT_EQ(vlt::mChain, 4);
    EXPECT_STREQ(vlt::mPendingScore.ToString(), "              36");
    // Twenty frames without a graze break the chain.
    rig.SetHitSource(nullptr);
    for (int i = 0; i < 19; ++i) {
        rig.Frame(0);
    }
    EXPECT_EQ(vlt::mChain, 4);
    rig.Frame(0);
    EXPECT_EQ(vlt::mChain, 0);
    EXPECT_EQ(vlt::mMaxChain, 4);
}

} // namespace
