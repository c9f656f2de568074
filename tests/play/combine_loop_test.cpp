#include <gtest/gtest.h>

#include <vector>

#include "play/claim_fill.h"
#include "play/field_map.h"
#include "play/marker.h"
#include "runtime/game_frame.h"
#include "tests/support/capture_rig.h"
#include "tests/support/log_count.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::CaptureRig;
using testing_support::HookRecorder;
using testing_support::SilhouetteMap;

uint8_t S(int x, int y) {
    return gaPixelState[y][x];
}

int CountState(uint8_t mask, uint8_t value) {
    int n = 0;
    for (int y = -1; y <= FIELD_HEIGHT; ++y) {
        for (int x = -1; x <= FIELD_WIDTH; ++x) {
            n += (S(x, y) & mask) == value;
        }
    }
    return n;
}

// The territory is the strip of columns 0..100 (its edge column 100); the marker cuts the pocket
// (101..149) x (101..199) out of the enemy area: right along row 100, down column 150, back along row 200.
class CombineLoopTest : public ::testing::Test {
protected:
    static constexpr RECT kStrip{0, 0, 101, 480};
    static constexpr int kPocket = 49 * 99;
    static constexpr int kLine = 50 + 100 + 49; // the steps of the cut

    void Start(const std::vector<uint8_t>& map, int bossX, int bossY) {
        rig.Start(map.data(), kStrip);
        rig.PlaceBoss(bossX, bossY);
        rig.StopBoss();
        vlt::mMarkerX = 100;
        vlt::mMarkerY = 100;
        claimedAtStart = vlt::mClaimedPixels;
    }
    bool CutPocket() { return rig.Cut({{150, 100}, {150, 200}, {100, 200}}); }

    testing_support::LogCapture log;
    HookRecorder hooks;
    CaptureRig rig;
    int32_t claimedAtStart = 0;
};

TEST_F(CombineLoopTest, PocketAwayFromTheBossIsClaimed) {
    // 100 silhouette pixels in the pocket, 10,000 outside it.
    Start(SilhouetteMap({{120, 120, 130, 130}, {300, 300, 400, 400}}), 400, 240);
    ASSERT_TRUE(CutPocket());
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(vlt::mCaptureCount, 1);
    EXPECT_EQ(vlt::mCutting, 0);
    // The pocket is claimed, its border is edge, the line is gone, no trace mark is left.
    for (int y = 101; y < 200; ++y) {
        for (int x = 101; x < 150; ++x) {
            ASSERT_EQ(S(x, y) & ~PS_SILHOUETTE, 0) << x << "," << y;
        }
    }
    EXPECT_EQ(S(150, 150), PS_EDGE);
    EXPECT_EQ(S(120, 100), PS_EDGE);
    EXPECT_EQ(S(100, 150), 0); // the old edge between pocket and territory was not on the boss's side
    EXPECT_EQ(CountState(PS_LINE, PS_LINE), 0);
    EXPECT_EQ(CountState(PS_TRACE, PS_TRACE), 0);
    // The boss's side is untouched.
    EXPECT_EQ(S(151, 150), PS_ENEMY);
    EXPECT_EQ(S(120, 99), PS_ENEMY);
    EXPECT_EQ(S(-1, -1), PS_ENEMY);
    EXPECT_EQ(rig.Marker().m_fillCount, kPocket);
    EXPECT_EQ(rig.Marker().m_fillSilhouette, 100);
    EXPECT_EQ(vlt::mClaimedPixels, claimedAtStart + kPocket + kLine);
    EXPECT_EQ(vlt::mClaimedSilhouette, 100);
    EXPECT_EQ(vlt::mSilhouetteRate, 100 * 1000 / 10100);
    EXPECT_EQ(vlt::mFieldRate, (claimedAtStart + kPocket + kLine) * 1000 / FIELD_PIXELS);
    // 10 points a pixel, 20 a silhouette pixel; 100 of 10,100 is under 1 %: no multiplier shown.
    ASSERT_EQ(hooks.popups.size(), 1u);
    EXPECT_EQ(hooks.popups[0].value, 10 * (kPocket + 100));
    EXPECT_EQ(hooks.popups[0].multiplier, 0);
    EXPECT_STREQ(vlt::mPendingScore.ToString(), "           49510");
    EXPECT_EQ(vlt::mStageClear, 0);
    // The field image shows the picture in the pocket and the line colour on its border.
    EXPECT_EQ(vlt::mScreenBits[150 * FIELD_WIDTH + 125], CaptureRig::kPictureIndex);
    EXPECT_EQ(vlt::mScreenBits[100 * FIELD_WIDTH + 125], LINE_INDEX);
}

TEST_F(CombineLoopTest, BossInThePocketClaimsTheRestAndTheRing) {
    // 800 of 1,000 silhouette pixels lie outside the pocket.
    Start(SilhouetteMap({{105, 110, 145, 115}, {300, 300, 340, 320}}), 125, 150);
    ASSERT_TRUE(CutPocket());
    EXPECT_TRUE(log.Messages().empty());
    const int enemyOutside = (FIELD_PIXELS - 101 * 480) - kLine - kPocket;
    // The ring's 2,256 pixels are claimed too; the correction leaves 12 of them.
    EXPECT_EQ(S(-1, -1), 0);
    EXPECT_EQ(S(640, 479), 0);
    EXPECT_EQ(rig.Marker().m_fillCount, enemyOutside + FIELD_RING_PIXELS - 2244);
    EXPECT_EQ(rig.Marker().m_fillSilhouette, 800);
    EXPECT_EQ(vlt::mSilhouetteRate, 800);
    // The pocket keeps the boss.
    EXPECT_EQ(S(125, 150), PS_ENEMY);
    EXPECT_EQ(S(125, 112), PS_ENEMY | PS_SILHOUETTE);
    // 80 % of the silhouette: the multiplier is 80, and the stage is cleared.
    ASSERT_EQ(hooks.popups.size(), 1u);
    EXPECT_EQ(hooks.popups[0].multiplier, 80);
    EXPECT_EQ(vlt::mStageClear, 1);
    EXPECT_EQ(vlt::mEraseState, 2);
    EXPECT_EQ(hooks.markerTags, 1);
    ASSERT_EQ(hooks.overlays.size(), 1u);
    EXPECT_EQ(hooks.overlays[0], OVERLAY_BONUS_TIME);
}

TEST_F(CombineLoopTest, ClearNeedsEightHundred) {
    // 799 of 1,000 silhouette pixels outside the pocket.
    std::vector<uint8_t> map = SilhouetteMap({{105, 110, 145, 115}, {300, 300, 340, 320}});
    map[300 * FIELD_WIDTH + 300] = 0;
    map[112 * FIELD_WIDTH + 146] = PS_SILHOUETTE;
    Start(map, 125, 150);
    ASSERT_TRUE(CutPocket());
    EXPECT_EQ(vlt::mSilhouetteRate, 799);
    EXPECT_EQ(vlt::mStageClear, 0);
    EXPECT_TRUE(hooks.overlays.empty());
}

TEST_F(CombineLoopTest, AfterTheRingIsClaimedSmallCapturesCountNothing) {
    Start(SilhouetteMap({{300, 300, 340, 320}, {200, 60, 210, 70}}), 125, 150);
    ASSERT_TRUE(CutPocket());
    ASSERT_EQ(vlt::mStageClear, 1); // 800 of 900
    hooks.popups.clear();
    hooks.overlays.clear();
    const DecimalNumber before = vlt::mPendingScore;
    // The pocket is now the enemy area; a second, small pocket inside it: (101..110) x (101..110) cut off
    // along row 111 and column 111 from the marker's edge at (100, 120)... the boss stays at (125, 150).
    rig.SteerTo(100, 120);
    ASSERT_TRUE(rig.Cut({{111, 120}, {111, 100}}));
    EXPECT_EQ(vlt::mCaptureCount, 2);
    ASSERT_EQ(hooks.popups.size(), 1u);
    EXPECT_EQ(rig.Marker().m_fillCount, 0); // 190 enemy pixels, less 2,244
    EXPECT_EQ(hooks.popups[0].value, 0);
    // The clear has run once; another capture does not start it again.
    EXPECT_EQ(hooks.markerTags, 1);
    EXPECT_TRUE(hooks.overlays.empty());
    (void)before;
}

// Kept on purpose, since stored replays depend on it: once the ring around the field is claimed, every
// capture counts 2,244 pixels less.
TEST_F(CombineLoopTest, AfterTheRingIsClaimedEachCaptureCountsTheRingCorrectionLess) {
    for (int y : {150, 160}) {
        SCOPED_TRACE(y);
        Start(SilhouetteMap({{300, 300, 340, 320}, {200, 60, 210, 70}}), 125, 150);
        ASSERT_TRUE(CutPocket());
        ASSERT_EQ(S(-1, -1) & PS_ENEMY, 0); // the ring went with the first capture
        // The pocket (101..149) x (101..199) is the enemy area; a cut across it at row y claims its top.
        rig.PlaceBoss(125, 190);
        rig.StopBoss();
        ASSERT_TRUE(rig.SteerTo(100, y));
        const int32_t claimed = vlt::mClaimedPixels;
        ASSERT_TRUE(rig.Cut({{150, y}}));
        const int top = 49 * (y - 101);
        EXPECT_EQ(rig.Marker().m_fillCount, top - 2244);
        EXPECT_EQ(vlt::mClaimedPixels, claimed + top - 2244 + 49);
        EXPECT_EQ(S(125, y - 10), 0);
        EXPECT_EQ(S(125, y + 10), PS_ENEMY);
        FreeField();
    }
}

TEST_F(CombineLoopTest, MissionJudgementDecides) {
    struct Case {
        int32_t judgement;
        std::vector<OverlayKind> overlays;
        int32_t clear;
    } cases[] = {
        {0, {OVERLAY_MISSION_FAILED}, 0},
        {1, {OVERLAY_MISSION_CLEAR}, 0},
        {2, {OVERLAY_BONUS_TIME}, 1},
        {7, {}, 0},
    };
    for (const Case& c : cases) {
        hooks.overlays.clear();
        hooks.mission = true;
        hooks.judgement = c.judgement;
        Start(SilhouetteMap({{300, 300, 340, 320}}), 125, 150);
        ASSERT_TRUE(CutPocket());
        EXPECT_EQ(hooks.overlays, c.overlays) << c.judgement;
        EXPECT_EQ(vlt::mStageClear, c.clear) << c.judgement;
        EXPECT_EQ(vlt::mCaptureCount, 1);
        FreeField();
    }
}

// Awkward shapes: each closes, claims the side away from the boss and leaves no trace marks.
TEST_F(CombineLoopTest, TraceEndsOnAwkwardShapes) {
    struct Case {
        const char* what;
        RECT territory;
        POINT start;
        std::vector<POINT> cut;
        POINT boss;
        POINT claimed;   // a pixel that must be claimed
        POINT untouched; // a pixel that must stay enemy
    } cases[] = {
        {"loop along the field's top row",
         {0, 100, 640, 480},
         {300, 100},
         {{300, 0}, {340, 0}, {340, 100}},
         {500, 50},
         {320, 50},
         {500, 50}},
        {"loop through the field's corner",
         {0, 100, 640, 480},
         {30, 100},
         {{30, 0}, {0, 0}, {0, 100}},
         {500, 50},
         {10, 50},
         {500, 50}},
        {"one-pixel corridor",
         {0, 100, 640, 480},
         {300, 100},
         {{300, 50}, {302, 50}, {302, 100}},
         {500, 50},
         {301, 80},
         {500, 50}},
        {"boss in a one-pixel pocket",
         {0, 100, 640, 480},
         {300, 100},
         {{300, 50}, {302, 50}, {302, 100}},
         {301, 80},
         {500, 50},
         {301, 80}},
    };
    for (const Case& c : cases) {
        rig.Start(nullptr, c.territory);
        vlt::mSilhouette = 1;
        log.Clear();
        rig.PlaceBoss(c.boss.x, c.boss.y);
        rig.StopBoss();
        vlt::mMarkerX = c.start.x;
        vlt::mMarkerY = c.start.y;
        for (const POINT& p : c.cut) {
            ASSERT_TRUE(rig.SteerTo(p.x, p.y, PAD_A)) << c.what << " at " << p.x << "," << p.y;
        }
        EXPECT_EQ(vlt::mCutting, 0) << c.what;
        EXPECT_EQ(vlt::mCaptureCount, 1) << c.what;
        EXPECT_TRUE(log.Messages().empty())
            << c.what << ": " << (log.Messages().empty() ? "" : log.Messages()[0]);
        EXPECT_EQ(CountState(PS_TRACE, PS_TRACE), 0) << c.what;
        EXPECT_EQ(CountState(PS_LINE, PS_LINE), 0) << c.what;
        EXPECT_EQ(S(c.claimed.x, c.claimed.y) & (PS_ENEMY | PS_BORDER), 0) << c.what;
        EXPECT_EQ(S(c.untouched.x, c.untouched.y), PS_ENEMY) << c.what;
        FreeField();
    }
}

TEST_F(CombineLoopTest, LoopWithoutSeedBesideStraightPartsIsFoundAlongTheLoop) {
    // A one-pixel pocket closed by a line around it: no straight step of the boss-side trace has an enemy
    // pixel on its right, so the seed is found by the search along the loop.
    rig.Start(nullptr, {0, 100, 640, 480});
    vlt::mSilhouette = 1;
    log.Clear();
    rig.PlaceBoss(500, 50);
    rig.StopBoss();
    vlt::mMarkerX = 300;
    vlt::mMarkerY = 100;
    ASSERT_TRUE(rig.Cut({{300, 98}, {302, 98}, {302, 100}}));
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(vlt::mCaptureCount, 1);
    EXPECT_EQ(S(301, 99) & PS_ENEMY, 0);
    EXPECT_EQ(S(301, 98), PS_EDGE);
    EXPECT_EQ(S(301, 97), PS_ENEMY);
}

// The fatal inconsistencies log, ask the frame to quit and leave the map without trace marks.
TEST_F(CombineLoopTest, InconsistentMapsAreFatal) {
    struct Case {
        const char* message;
        void (*setUp)();
        int x1, y1;
        bool positionLine;
    } cases[] = {
        // The walks toward the marker leave the field only for a marker position outside it.
        {"ボスのＹ座標にたどり着けない", [] {}, 100, FIELD_HEIGHT, true},
        {"ボスのＸ座標にたどり着けない", [] {}, -1, 240, true},
        {"マーカはマスク上にいるのか", [] { vlt::mBossX = 50 << 16; }, 100, 240, false},
        {"孤立点・・・",
         [] {
             vlt::mBossX = 300 << 16;
             gaPixelState[200][300] = PS_EDGE;
         },
         100, 100, false},
    };
    for (const Case& c : cases) {
        rig.Start(nullptr, {600, 0, 640, 480});
        // Claim everything outside the strip's edge so that the walk from the boss finds no border.
        for (int y = 0; y < FIELD_HEIGHT; ++y) {
            for (int x = 0; x < 600; ++x) {
                gaPixelState[y][x] = PS_ENEMY;
            }
        }
        rig.PlaceBoss(300, 240);
        c.setUp();
        log.Clear();
        CGameFrame frame([] {});
        ASSERT_FALSE(frame.IsQuitting());
        rig.Marker().CombineLoop(c.x1, c.y1);
        EXPECT_TRUE(frame.IsQuitting()) << c.message;
        EXPECT_EQ(testsupport::CountMessages(log, c.message), 1) << c.message;
        EXPECT_EQ(testsupport::CountMessages(log, ") -> ("), c.positionLine ? 1 : 0) << c.message;
        EXPECT_EQ(vlt::mCaptureCount, 0);
        FreeField();
    }
}

} // namespace
