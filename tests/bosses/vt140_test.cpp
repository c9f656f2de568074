// vt140, the snake, on a field of enemy area without art (hit rectangles given by the test where a test
// needs one): the body laid on the trail, the tail's heading, the minions' shots, the crawlers' landing
// and crawl, the volley angle, the missiles' launch, the trail shots, the gliding and sweeping bars.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bosses/minion_walk.h"
#include "bosses/param_bounds.h"
#include "bosses/unit_params.h"
#include "bosses/vt140.h"
#include "bosses/vt140_attacks.h"
#include "bosses/vt140_unit.h"
#include "bosses/work_bound.h"
#include "play/effects.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/work_dir.h"
#include "tools/forge/params_vt140.h"

namespace {

using testing_support::BossTest;
using testing_support::TestField;
using namespace vt140;

TEST(Vt140Body, StretchesOfAStillTrailAreSeventyOneEntriesLong) {
    std::vector<TrailPoint> ring(TRAIL_LENGTH, TrailPoint{100 << 16, 100 << 16, 0});
    int32_t start = (0 - 20) & (TRAIL_LENGTH - 1);
    std::vector<int32_t> mids;
    for (int k = 0; k <= TAIL_POINT; ++k) {
        const BodyStretch s = LayStretch(ring.data(), start, (k == TAIL_POINT ? 60 : 75) * 0x10000LL);
        mids.push_back(s.mid);
        EXPECT_EQ(s.angle, 0); // the same point at both ends
        start = s.end;
    }
    EXPECT_EQ(mids, (std::vector<int32_t>{1992, 1921, 1850, 1779, 1708, 1637, 1566}));
}

TEST(Vt140Body, AStretchEndsOncePastItsLengthAndWrapsItsMiddleAcrossEntryZero) {
    // A trail two pixels a step toward larger x: entry i at x = 2i.
    std::vector<TrailPoint> ring(TRAIL_LENGTH);
    for (int i = 0; i < TRAIL_LENGTH; ++i) {
        ring[static_cast<size_t>(i)] = {(2 * i) << 16, 50 << 16, 0};
    }
    const BodyStretch s = LayStretch(ring.data(), 1000, 75 * 0x10000LL);
    EXPECT_EQ(s.end, 962); // 76 pixels of path is past 75
    EXPECT_EQ(s.mid, 981);
    EXPECT_EQ(s.angle, 0); // from the far end toward the head
    const BodyStretch tail = LayStretch(ring.data(), 1000, 60 * 0x10000LL);
    EXPECT_EQ(tail.end, 969);
    // One pixel a step: 70 steps are not past 75 pixels, so the stretch is the longest, 71 entries.
    for (int i = 0; i < TRAIL_LENGTH; ++i) {
        ring[static_cast<size_t>(i)].x = i << 16;
    }
    EXPECT_EQ(LayStretch(ring.data(), 1000, 75 * 0x10000LL).end, 929);
    // A still trail across entry 0: start 5 and 71 entries back give the middle through the wrap.
    std::vector<TrailPoint> still(TRAIL_LENGTH, TrailPoint{0, 0, 0});
    const BodyStretch wrapped = LayStretch(still.data(), 5, 75 * 0x10000LL);
    EXPECT_EQ(wrapped.end, (5 - 71) & (TRAIL_LENGTH - 1));
    EXPECT_EQ(wrapped.mid, ((5 + wrapped.end + TRAIL_LENGTH) >> 1) & (TRAIL_LENGTH - 1));
}

TEST(Vt140Crawler, TheLandingTakesItsFirstDirectionFromTheHeadingAndItsSide) {
    const struct {
        int angle, side0, side1;
    } cases[] = {{0, 1, 1},    {1, 2, 1},    {1023, 2, 1}, {1024, 2, 2}, {1025, 3, 2},
                 {2048, 3, 3}, {2049, 0, 3}, {3072, 0, 0}, {3073, 1, 0}, {4095, 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CrawlStartDirection(c.angle, 0), c.side0) << c.angle;
        EXPECT_EQ(CrawlStartDirection(c.angle, 1), c.side1) << c.angle;
    }
}

TEST(Vt140Volley, TheBaseAngleKeepsOffTheQuadrantsEnds) {
    // With no margin the draw is the angle, before the corrections by h = 0.
    EXPECT_EQ(BounceVolleyAngle(1234, 0, 256), 1234);
    // m = 64, h = 32: quadrant size 832, a = r + 32 + 192 q.
    EXPECT_EQ(BounceVolleyAngle(0, 64, 256), 32);
    EXPECT_EQ(BounceVolleyAngle(832, 64, 256), 832 + 32 + 192); // quadrant 1 starts 32 after 1024
    // A spread equal to h: any angle not on a quadrant's start gets the second + h.
    EXPECT_EQ(BounceVolleyAngle(100, 64, 32), 100 + 32 + 32);
}

class Vt140Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        vlt::mStageId = 26;
        vlt::mMarkerX = 600;
        vlt::mMarkerY = 240;
        vlt::mGameKind = GK_NORMAL;
        mAttackBits = 0;
        mAttackMissed = 0;
        mUnit.mRow = UNIT_ROW;
    }
    void TearDown() override {
        m_list.Clear();
        FreeUnitParams(mUnit);
        mBarSet.reset();
        gaTrailShotSets[0].reset();
        BossTest::TearDown();
    }

    void UseParams(std::initializer_list<std::pair<int, int32_t>> changes) {
        UseColumn(mUnit, Params(), forge::Vt140Params(forge::VT140_NORMAL), changes, "vt140");
    }

    CBoss* MakeBoss() {
        CreateBoss(&m_list);
        m_list.Flush();
        if (mBoss) {
            mBoss->m_timer = 10000;
        }
        return mBoss;
    }

    TestField field;
};

TEST_F(Vt140Test, TheTailTurnsByFortyEightTowardItsTargetAndSnapsWithinThirtyTwo) {
    UseParams({});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_state = 0; // standing: the still trail points the tail at heading 2048 (away from angle 0)
    boss->m_tailAngle = 2048 - 40;
    Frame();
    EXPECT_EQ(boss->m_tailAngle, 2048 + 8);
    Frame();
    EXPECT_EQ(boss->m_tailAngle, 2048);
    boss->m_state = BS_ATTACK; // an attack keeps it
    boss->m_tailAngle = 100;
    Frame();
    EXPECT_EQ(boss->m_tailAngle, 100);
}

TEST_F(Vt140Test, ABouncingShotStartsInsideTheMarginAndReflectsBeforeItMoves) {
    UseParams({{P_BOUNCE_SPEED, 4 << 16}, {P_BOUNCE_FRAMES, 5}});
    auto* shot = new CBounceShot(2 << 16, 240 << 16, 2048);
    EXPECT_EQ(shot->m_x, 4 << 16);
    m_list.Add(shot, SHOT_LAYER, 0, 0);
    m_list.Flush();
    Frame();
    EXPECT_EQ(shot->m_angle, 0); // reflected off the left border
    EXPECT_EQ(shot->m_x, 8 << 16);
    // After its bouncing frames it flies on to the right and ends at the narrow box, past x 655.
    EXPECT_GE(Until([&] { return CountOf<CBounceShot>() == 0; }, 300), 150);
}

TEST_F(Vt140Test, ABeamErasedInTheBombsFirstFrameLeavesChipsAndBlastsAndLaterOnlyBlasts) {
    UseParams({});
    for (int erase : {1, 2}) {
        SCOPED_TRACE(erase);
        m_list.Add(new CBeam(320 << 16, 240 << 16, 0), SHOT_LAYER, 0, 0);
        m_list.Flush();
        vlt::mEraseState = erase;
        Frame();
        EXPECT_EQ(CountOf<CBeam>(), 0);
        const int points = 55; // every 6 pixels from x 326 to the first one off the field, at 650
        EXPECT_EQ(CountOf<CBlast16>(), points);
        EXPECT_EQ(CountOf<CScoreChip>(), erase == 1 ? points : 0);
        vlt::mEraseState = 0;
        m_list.Clear();
    }
}

TEST_F(Vt140Test, MinionsEarnTheirShotsBitWhenTheyFire) {
    UseParams({});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_GE(Until([] { return (mAttackBits & (MINION_BOUNCE_BIT | MINION_BEAM_BIT)) != 0; }, 3000), 0);
    EXPECT_GE(CountOf<CBeam>() + CountOf<CBounceShot>(), 1);
}

TEST_F(Vt140Test, ACrawlerLandsOnARectangleEdgeAndComesBackToWhereItLanded) {
    UseParams({{P_CRAWL_FLIGHT, 4 << 16},
               {P_CRAWL_LANDED, 1},
               {P_CRAWL_SPEED, 8 << 16},
               {P_CRAWL_FRAMES, 10000},
               {P_CRAWL_RING_PERIOD, 10000}});
    field.Claim(300, 200, 340, 280); // edges 40 by 80 pixels
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        auto* crawler = new CEdgeCrawler(320 << 16, 100 << 16, 1024, side); // straight down onto the top edge
        m_list.Add(crawler, SHOT_LAYER, 1, 0);
        m_list.Flush();
        ASSERT_GE(Until([&] { return crawler->m_phase == 2; }, 60), 0);
        const int startDir = crawler->m_startDir;
        EXPECT_EQ(startDir, side == 0 ? 3 : 1); // the two of a pair go opposite ways round
        // Round the 240-pixel outline at 8 a frame, and home.
        EXPECT_GE(Until([&] { return CountOf<CEdgeCrawler>() == 0; }, 60), 20);
        m_list.Clear();
    }
}

// A ring or spark period of 0 sheds nothing; a negative one sheds on the multiples of its size.
TEST_F(Vt140Test, ACrawlersRingAndSparkPeriodsOfZeroShedNothingAndNegativeOnesTheirSize) {
    struct Case {
        int32_t period;
        bool sheds;
    };
    for (const Case c : {Case{0, false}, Case{-5, true}, Case{-1, true}, Case{1, true}}) {
        SCOPED_TRACE(c.period);
        UseParams({{P_CRAWL_FLIGHT, 4 << 16},
                   {P_CRAWL_LANDED, 1},
                   {P_CRAWL_SPEED, 1 << 16},
                   {P_CRAWL_FRAMES, 10000},
                   {P_CRAWL_RING_PERIOD, c.period},
                   {P_SPARK_PERIOD, c.period}});
        ASSERT_EQ(Param(P_CRAWL_RING_PERIOD), c.period);
        ASSERT_EQ(Param(P_SPARK_PERIOD), c.period);
        field.Claim(300, 200, 340, 280);
        auto* crawler = new CEdgeCrawler(320 << 16, 100 << 16, 1024, 0);
        m_list.Add(crawler, SHOT_LAYER, 1, 0);
        m_list.Flush();
        ASSERT_GE(Until([&] { return crawler->m_phase == 2; }, 60), 0);
        for (int k = 0; k < 5; ++k) {
            Frame();
        }
        EXPECT_EQ(CountOf<CCrawlerShot>() > 0, c.sheds);
        EXPECT_EQ(CountOf<CCrawlerSpark>() > 0, c.sheds);
        m_list.Clear();
    }
}

TEST_F(Vt140Test, MissilesLaunchByHowFarTheyFaceFromTheMarker) {
    UseParams({{P_MISSILE_START, 2 << 16}, {P_MISSILE_HIGH, 3 << 16}});
    vlt::mMarkerX = 420;
    vlt::mMarkerY = 240; // straight right of (320, 240), 100 pixels off
    const struct {
        int angle;
        int32_t speed, divisor, shortBy;
    } cases[] = {{0, 2 << 16, 8, 32}, {1000, 2 << 16, 4, 64}, {2048, 3 << 16, 16, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        CHomingMissile missile(320 << 16, 240 << 16, c.angle);
        EXPECT_EQ(missile.m_speed, c.speed);
        EXPECT_EQ(missile.m_divisor, c.divisor);
        EXPECT_EQ(missile.m_targetX, (420 - c.shortBy) << 16);
        EXPECT_EQ(missile.m_targetY, 240 << 16);
    }
}

TEST_F(Vt140Test, ATrailShotWaitsTwentyOneUpdatesAndHurtsOnlyAtFullSize) {
    UseParams({{P_TRAIL_SIZE_STEP, 4 << 16}, {P_TRAIL_HOLD, 3}});
    gaTrailShotSets[0] = HitSet(32, 4);
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 240;
    auto* shot = new CMissileTrailShot(320 << 16, 240 << 16, 0);
    m_list.Add(shot, SHOT_LAYER, 0, 0);
    m_list.Flush();
    std::vector<int> hits;
    int small = 0;
    for (int f = 0; f < 40 && CountOf<CMissileTrailShot>() > 0; ++f) {
        vlt::mMarkerHit = 0;
        Frame();
        small += CountOf<CMissileTrailShot>() > 0 && shot->m_size == 0;
        hits.push_back(vlt::mMarkerHit & 1);
    }
    EXPECT_EQ(small, 21);
    int hurt = 0;
    for (int h : hits) {
        hurt += h;
    }
    EXPECT_EQ(hurt, 3); // the hold's three frames, the first the one it reaches full size in
}

TEST_F(Vt140Test, TheGlidingBarsReachPastBothSidesAndTheSweepBarsTakeTheirRows) {
    UseParams({{P_A8_WAIT, 1}, {P_A8_GLIDE, 4}, {P_A8_END_TIMER, 1}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_x = 100 << 16;
    static const AttackRow& row = AttackRows()[3];
    auto* attack = new CAttack8(*boss, row, 100 << 16, 240 << 16);
    EXPECT_EQ(attack->m_to[0].x, 784 << 16); // D = 540 + 144
    EXPECT_EQ(attack->m_to[4].x, -584 << 16);
    m_list.Add(attack, ATTACK_LAYER, 1, 0);
    m_list.Flush();
    ASSERT_GE(Until([] { return (mAttackBits & ATTACK_BARS) != 0; }, 30), 0);
    EXPECT_EQ(CountOf<CSweepBar>(), 8);
    for (m_list.Begin(BLAST_LAYER); !m_list.IsEnd(); m_list.Next()) {
        if (auto* bar = dynamic_cast<CSweepBar*>(m_list.GetCurrent())) {
            EXPECT_EQ(bar->m_y, Param(P_BAR_ROW_0 + bar->m_index) << 16);
            EXPECT_EQ(bar->m_vx > 0, (bar->m_index & 1) == 0);
        }
    }
}

TEST_F(Vt140Test, ABarOfKindZeroOnTheScreenStepsOnceThenRestsAndErasedBarsLeaveChips) {
    UseParams({{P_BAR_START_EVEN, 100 << 16}, {P_BAR_REST_0, 5}});
    mBarSet = HitSet(2, 8);
    auto* bar = new CSweepBar(0);
    m_list.Add(bar, BLAST_LAYER, 0, 0);
    m_list.Flush();
    Frame();
    const int32_t rested = bar->m_x;
    EXPECT_EQ(rested, (100 << 16) + Param(P_BAR_SPEED_0));
    EXPECT_EQ(bar->m_state, 1);
    for (int f = 0; f < 4; ++f) {
        Frame();
    }
    EXPECT_EQ(bar->m_x, rested);
    m_list.Add(new CSweepBar(1), BLAST_LAYER, 0, 0); // odd: moving left
    m_list.Flush();
    vlt::mEraseState = 1;
    Frame();
    EXPECT_EQ(CountOf<CSweepBar>(), 0);
    int left = 0;
    for (m_list.Begin(CHIP_LAYER); !m_list.IsEnd(); m_list.Next()) {
        left += dynamic_cast<CScoreChip*>(m_list.GetCurrent()) != nullptr;
    }
    EXPECT_EQ(left, 2);
}

// A kind-1 bar waits while its age is at most its wait: a wait of 0 holds it for its first update only,
// and one below 0 not at all. A kind-0 bar on the screen rests until its age, counted from 1, equals its
// rest: a rest of 0 or below is never met, and the bar rests on (until the stage ends).
TEST_F(Vt140Test, ABarsWaitAndRestOfZeroOrBelowPlayAsCounted) {
    struct Wait {
        int32_t wait;
        int firstMove; // the update in which the bar first moves
    };
    for (const Wait c : {Wait{3, 5}, Wait{0, 2}, Wait{-1, 1}, Wait{INT32_MIN, 1}}) {
        SCOPED_TRACE(c.wait);
        UseParams({{P_BAR_WAIT_1, c.wait}, {P_BAR_START_ODD, 700 << 16}});
        ASSERT_EQ(Param(P_BAR_WAIT_1), c.wait);
        CSweepBar bar(1);
        const int32_t start = bar.m_x;
        int update = 1;
        for (; update < 20 && bar.Update() && bar.m_x == start; ++update) {
        }
        EXPECT_EQ(update, c.firstMove);
    }
    struct Rest {
        int32_t rest;
        int rested; // updates in its resting state, or -1: still resting after 500
    };
    for (const Rest c : {Rest{1, 1}, Rest{4, 4}, Rest{0, -1}, Rest{-3, -1}}) {
        SCOPED_TRACE(c.rest);
        UseParams({{P_BAR_REST_0, c.rest}, {P_BAR_START_EVEN, 100 << 16}});
        ASSERT_EQ(Param(P_BAR_REST_0), c.rest);
        CSweepBar bar(0);
        ASSERT_TRUE(bar.Update());
        ASSERT_EQ(bar.m_state, 1); // on the screen at once
        int rested = 0;
        while (rested < 500 && bar.m_state == 1 && bar.Update()) {
            ++rested;
        }
        EXPECT_EQ(bar.m_state == 1 ? -1 : rested, c.rested);
    }
}

// A bar that never reaches the screen ends after BAR_APPROACH_LIMIT frames of moving; a bar of kind 1
// counts them from the end of its wait, so a long wait neither ends it before it moves nor shortens its way.
TEST_F(Vt140Test, TheBarsApproachLimitCountsFramesOfMoving) {
    constexpr int32_t kWait = 4000;
    struct Case {
        const char* what;
        int index;      // 0: kind 0, from the left; 1: kind 1, from the right
        int32_t startX; // whole pixels
        int updates;    // updates it lives, or 0 when it reaches the screen
    };
    const Case cases[] = {
        {"kind 0 sent away", 0, 800, BAR_APPROACH_LIMIT + 1},
        {"kind 1 sent away", 1, -200, kWait + BAR_APPROACH_LIMIT + 2},
        {"kind 1 after a long wait", 1, 704, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseParams({{P_BAR_WAIT_1, kWait},
                   {P_BAR_START_EVEN, c.startX << 16},
                   {P_BAR_START_ODD, c.startX << 16},
                   {P_BAR_SPEED_0, 1 << 16},
                   {P_BAR_SPEED_1, 1 << 16}});
        CSweepBar bar(c.index);
        int updates = 0;
        while (updates < 20000 && bar.m_state == 0 && bar.Update()) {
            ++updates;
        }
        if (c.updates == 0) {
            EXPECT_EQ(bar.m_state, 1);
            EXPECT_EQ(updates, kWait + 1 + (704 - 639));
        } else {
            EXPECT_EQ(bar.m_state, 0);
            EXPECT_EQ(updates, c.updates);
        }
    }
}

// A bar's speed takes either sign: one that stands or moves away from the screen waits for its approach
// limit, however far out it starts and however fast it goes; an odd bar of a negative speed comes in from
// the left.
TEST_F(Vt140Test, BarsOfAnySpeedComeInOrEndAtTheirApproachLimit) {
    struct Case {
        const char* what;
        int index;
        int32_t startX; // 16.16
        int32_t speed;
        bool arrives;
    };
    const Case cases[] = {
        {"kind 0 standing", 0, -(64 << 16), 0, false},
        {"kind 0 backwards", 0, -(64 << 16), -(3 << 16), false},
        {"kind 1 fast away", 1, -(1024 << 16), 8 << 16, false},
        {"kind 0 fast away", 0, 1024 << 16, 8 << 16, false},
        // Its place wraps: the greatest speeds hop it to and fro off the screen until the limit.
        {"kind 0 the greatest speed away", 0, 1024 << 16, INT32_MAX, false},
        {"kind 1 the least speed away", 1, -(1024 << 16), INT32_MIN, false},
        {"kind 1 backwards, in from the left", 1, -(64 << 16), -(2 << 16), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseParams({{P_BAR_WAIT_1, 0},
                   {P_BAR_START_EVEN, c.startX},
                   {P_BAR_START_ODD, c.startX},
                   {P_BAR_SPEED_0, c.speed},
                   {P_BAR_SPEED_1, c.speed}});
        ASSERT_EQ(Param(P_BAR_SPEED_0), c.speed);
        CSweepBar bar(c.index);
        int updates = 0;
        while (updates < 20000 && bar.m_state == 0 && bar.Update()) {
            ++updates;
        }
        EXPECT_EQ(bar.m_state == 1, c.arrives);
        if (!c.arrives) {
            EXPECT_EQ(updates, BAR_APPROACH_LIMIT + 1 + c.index);
        }
    }
}

// Cruising, a missile gains its acceleration up to its greatest speed whatever the gain (the sum does not
// wrap), and a loss makes it slow down, turn its way backwards and leave its box.
TEST_F(Vt140Test, ACruisingMissileGainsUpToItsTopOrLosesItsWayOut) {
    struct Case {
        int32_t accel;
        int32_t high;
    };
    const Case cases[] = {
        {INT32_MAX, 3 << 16}, {1 << 12, 3 << 16}, {-(1 << 14), 3 << 16}, {INT32_MAX, -(2 << 16)}};
    vlt::mMarkerX = 420;
    vlt::mMarkerY = 240;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.accel << " " << c.high);
        UseParams({{P_MISSILE_START, 2 << 16},
                   {P_MISSILE_LOW, 1 << 16},
                   {P_MISSILE_HIGH, c.high},
                   {P_MISSILE_ACCEL, c.accel},
                   {P_MISSILE_STEPS, 1}});
        ASSERT_EQ(Param(P_MISSILE_ACCEL), c.accel);
        ASSERT_EQ(Param(P_MISSILE_HIGH), c.high);
        CHomingMissile missile(320 << 16, 240 << 16, 0);
        int frames = 0;
        bool alive = true;
        while (alive && missile.m_mode < 2 && frames < 2000) {
            alive = missile.Update();
            ++frames;
        }
        ASSERT_TRUE(alive);
        ASSERT_GE(missile.m_mode, 2);
        int32_t previous = missile.m_speed;
        while (alive && frames < 20000) {
            alive = missile.Update();
            ++frames;
            if (alive) {
                EXPECT_LE(missile.m_speed, c.high);
                EXPECT_EQ(missile.m_speed, c.accel > 0
                                               ? std::min(int64_t{previous} + c.accel, int64_t{c.high})
                                               : previous + c.accel);
                previous = missile.m_speed;
            }
        }
        EXPECT_FALSE(alive); // left its box
        m_list.Clear();
    }
}

// A crawler standing on a wall that stops being one ends on its next update without a blast: a territory
// edge claimed away, or a cut line that closes. While its pixel stays a wall it stays.
TEST_F(Vt140Test, ACrawlerWhoseWallGoesAwayEndsWithoutABlast) {
    UseParams({{P_CRAWL_FLIGHT, 4 << 16},
               {P_CRAWL_LANDED, 1},
               {P_CRAWL_SPEED, 0}, // it stays on the pixel it stepped onto
               {P_CRAWL_FRAMES, 10000},
               {P_CRAWL_RING_PERIOD, 10000}});
    struct Case {
        const char* what;
        uint8_t wall;
        bool removed;
    };
    const Case cases[] = {
        {"edge claimed away", PS_EDGE, true},
        {"cut line closed", PS_LINE, true},
        {"edge kept", PS_EDGE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestField fresh;
        for (int x = 250; x < 390; ++x) {
            gaPixelState[200][x] |= c.wall;
        }
        auto* crawler = new CEdgeCrawler(320 << 16, 100 << 16, 1024, 0);
        m_list.Add(crawler, SHOT_LAYER, 1, 0);
        m_list.Flush();
        ASSERT_GE(Until([&] { return crawler->m_phase == 2; }, 60), 0);
        const int px = crawler->m_x >> 16, py = crawler->m_y >> 16;
        ASSERT_EQ(py, 200);
        Frame();
        ASSERT_EQ(CountOf<CEdgeCrawler>(), 1);
        if (c.removed) {
            gaPixelState[py][px] &= static_cast<uint8_t>(~c.wall);
        }
        Frame();
        EXPECT_EQ(CountOf<CEdgeCrawler>(), c.removed ? 0 : 1);
        EXPECT_EQ(CountOf<CBlast16>(), 0);
        m_list.Clear();
    }
}

// The minions' bouncing shot and the crawlers' shot take any step: their places wrap in 32 bits and they
// are culled near the field. A bouncing shot faster than the field is wide turns back at the wall tests,
// never more than a step from the field, and its free steps take it out within two (a step of half the
// coordinates' range can wrap it back onto the field once); a crawler shot of step 0
// stays where it is, one below 0 flies backwards, and one longer than the field leaves at once.
TEST_F(Vt140Test, ShotsOfAnyStepFlyAsTheyAreGiven) {
    for (const int32_t speed : {INT32_MAX, INT32_MIN, 15000 << 16}) {
        UseParams({{P_BOUNCE_SPEED, speed}, {P_BOUNCE_FRAMES, 8}});
        ASSERT_EQ(Param(P_BOUNCE_SPEED), speed);
        for (const int angle : {0, 1024, 2048, 3072, 300}) {
            SCOPED_TRACE(testing::Message() << speed << " at " << angle);
            CBounceShot shot(320 << 16, 240 << 16, angle);
            for (int f = 0; f <= 8; ++f) {
                ASSERT_TRUE(shot.Update()) << f;
                EXPECT_LE(std::abs(int64_t{shot.m_x} - (320 << 16)), std::abs(int64_t{speed}) + (320 << 16))
                    << f;
                EXPECT_LE(std::abs(int64_t{shot.m_y} - (240 << 16)), std::abs(int64_t{speed}) + (240 << 16))
                    << f;
            }
            EXPECT_FALSE(shot.Update() && shot.Update());
        }
    }
    struct Case {
        int32_t speed;
        int updates; // while it stays on the field, or -1: still there after 500
    };
    for (const Case c :
         {Case{0, -1}, Case{-(2 << 16), 168}, Case{2 << 16, 167}, Case{700 << 16, 0}, Case{INT32_MIN, 0}}) {
        SCOPED_TRACE(c.speed);
        UseParams({{P_CRAWL_SHOT_SPEED, c.speed}});
        ASSERT_EQ(Param(P_CRAWL_SHOT_SPEED), c.speed);
        CCrawlerShot shot(320 << 16, 240 << 16, 0);
        int updates = 0;
        while (updates < 500 && shot.Update()) {
            ++updates;
        }
        EXPECT_EQ(updates == 500 ? -1 : updates, c.updates);
        if (c.speed == 0) {
            EXPECT_EQ(shot.m_x, 320 << 16);
        }
    }
}

// A crawler flies pixel by pixel to the first wall on its way, whatever its flight a frame: the greatest
// lands where a slow one does, in its first frame. A flight of 0 or below never moves and never lands. A
// frame's flight is at most 1,024 pixels, more than any straight way across the field's surroundings, so a
// crawler launched farther out than that is culled there.
TEST_F(Vt140Test, ACrawlersFlightOfAnyLengthLandsOnTheFirstWallOrNeverMoves) {
    field.Claim(300, 200, 340, 280);
    struct Case {
        int32_t flight;
        int32_t startY;  // whole pixels, straight above the rectangle's top edge
        int frames;      // until it has landed, or -1: never lands in 300 frames; -2: culled
        int64_t refused; // steps past FLIGHT_STEPS_MOST of a flight that had not landed by then
    };
    const Case cases[] = {{4 << 16, 100, 25, 0},
                          {INT32_MAX, 100, 1, 0},
                          {0, 100, -1, 0},
                          {-1, 100, -1, 0},
                          {INT32_MIN, 100, -1, 0},
                          {INT32_MAX, -700, 1, 0},
                          {INT32_MAX, -1100, -2, 32768 - FLIGHT_STEPS_MOST}};
    int32_t landedY = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flight << " from " << c.startY);
        UseParams({{P_CRAWL_FLIGHT, c.flight}, {P_CRAWL_LANDED, 1000}});
        ASSERT_EQ(Param(P_CRAWL_FLIGHT), c.flight);
        CWorkBound::ClearAll();
        auto* crawler = new CEdgeCrawler(320 << 16, c.startY << 16, 1024, 0);
        m_list.Add(crawler, SHOT_LAYER, 1, 0);
        m_list.Flush();
        int frames = -1;
        for (int f = 1; f <= 300 && frames == -1; ++f) {
            Frame();
            if (CountOf<CEdgeCrawler>() == 0) {
                frames = -2;
            } else if (crawler->m_phase == 1) {
                frames = f;
            }
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(gFlightBound.Refused(), c.refused);
        if (frames > 0) {
            if (landedY < 0) {
                landedY = crawler->m_y;
            }
            EXPECT_EQ(crawler->m_y, landedY);
            EXPECT_EQ(crawler->m_x, 320 << 16);
        } else if (frames == -1) {
            EXPECT_EQ(crawler->m_y, c.startY << 16);
        }
        m_list.Clear();
    }
}

// A crawler crawls its speed in whole pixels, at most the field's width a frame, keeping the rest of its
// budget, which wraps as a 32-bit sum does: round an outline of 1,380 pixels the greatest speed takes a frame
// of 640 and stands the next while its budget comes back from below 0; 0 or below stands on the wall.
TEST_F(Vt140Test, ACrawlerCrawlsAtMostTheFieldsWidthAFrameAndKeepsTheRest) {
    field.Claim(100, 150, 540, 400); // outline 2 x (440 + 250)
    struct Case {
        int32_t speed;
        int frames;   // crawling frames until it is home, or -1: still standing after 100
        bool refuses; // steps past CRAWL_STEPS_MOST in a frame
    };
    for (const Case c :
         {Case{4 << 16, 344, false}, Case{CRAWL_STEPS_MOST << 16, 3, false}, Case{1000 << 16, 3, true},
          Case{INT32_MAX, 5, true}, Case{0, -1, false}, Case{-1, -1, false}, Case{INT32_MIN, -1, false}}) {
        SCOPED_TRACE(c.speed);
        UseParams({{P_CRAWL_FLIGHT, 4 << 16},
                   {P_CRAWL_LANDED, 1},
                   {P_CRAWL_SPEED, c.speed},
                   {P_CRAWL_FRAMES, INT32_MAX},
                   {P_CRAWL_RING_PERIOD, 0},
                   {P_SPARK_PERIOD, 0}});
        ASSERT_EQ(Param(P_CRAWL_SPEED), c.speed);
        auto* crawler = new CEdgeCrawler(320 << 16, 100 << 16, 1024, 0);
        m_list.Add(crawler, SHOT_LAYER, 1, 0);
        m_list.Flush();
        ASSERT_GE(Until([&] { return crawler->m_phase == 2; }, 60), 0);
        const int32_t x = crawler->m_x, y = crawler->m_y;
        CWorkBound::ClearAll();
        const int frames = Until([&] { return CountOf<CEdgeCrawler>() == 0; }, c.frames < 0 ? 100 : 400);
        EXPECT_EQ(frames, c.frames < 0 ? -1 : c.frames - 1);
        EXPECT_EQ(gCrawlBound.Refused() > 0, c.refuses);
        if (c.frames < 0) {
            EXPECT_EQ(crawler->m_x, x);
            EXPECT_EQ(crawler->m_y, y);
        }
        m_list.Clear();
    }
}

// A missile takes its sub-steps a frame, each leaving a trail shot: none below 1 (it stands where it was
// launched until an erase), and at most MISSILE_STEPS_MOST, the work of a frame, counting the rest.
TEST_F(Vt140Test, AMissileTakesItsSubStepsAFrameNoneBelowOneAndAtMostItsBound) {
    struct Case {
        int32_t steps, taken;
        int64_t refused;
    };
    for (const Case c : {Case{3, 3, 0}, Case{0, 0, 0}, Case{-1, 0, 0}, Case{INT32_MIN, 0, 0},
                         Case{MISSILE_STEPS_MOST, MISSILE_STEPS_MOST, 0},
                         Case{INT32_MAX, MISSILE_STEPS_MOST, INT32_MAX - MISSILE_STEPS_MOST}}) {
        SCOPED_TRACE(c.steps);
        UseParams({{P_MISSILE_STEPS, c.steps}, {P_MISSILE_START, 1 << 16}, {P_MISSILE_HIGH, 2 << 16}});
        ASSERT_EQ(Param(P_MISSILE_STEPS), c.steps);
        CWorkBound::ClearAll();
        auto* missile = new CHomingMissile(320 << 16, 100 << 16, 1024);
        m_list.Add(missile, SHOT_LAYER, 1, 0);
        m_list.Flush();
        const int32_t x = missile->m_x, y = missile->m_y;
        Frame();
        ASSERT_EQ(CountOf<CHomingMissile>(), 1);
        EXPECT_EQ(CountOf<CMissileTrailShot>(), c.taken);
        EXPECT_EQ(gMissileStepBound.Refused(), c.refused);
        if (c.taken == 0) {
            for (int f = 0; f < 100; ++f) {
                Frame();
            }
            EXPECT_EQ(missile->m_x, x);
            EXPECT_EQ(missile->m_y, y);
            vlt::mEraseState = 1;
            Frame();
            vlt::mEraseState = 0;
            EXPECT_EQ(CountOf<CHomingMissile>(), 0);
        }
        m_list.Clear();
    }
}

// The pairs' and the missiles' periods are read by Every: 0 launches nothing and the attack ends as its
// launching begins; a negative period launches on its multiples, and the last launch's frame, below 0, never
// comes (the boss's ceiling frees the boss). Crawlers that never fly and missiles without sub-steps stay to
// be counted.
TEST_F(Vt140Test, ThePairAndMissilePeriodsOfZeroLaunchNothingAndNegativeOnesOnTheirMultiples) {
    struct Case {
        int32_t period;
        int launches; // in 23 frames of launching
        bool ends;
    };
    for (const int row : {0, 2}) {
        for (const Case c : {Case{1, 3, true}, Case{0, 0, true}, Case{-5, 5, false}, Case{-1, 23, false},
                             Case{INT32_MIN, 1, false}}) {
            SCOPED_TRACE(testing::Message() << "row " << row << " period " << c.period);
            const int field = row == 0 ? P_A1_PERIOD : P_A4_PERIOD;
            UseParams({{field, c.period},
                       {P_A1_PAIRS, 3},
                       {P_A4_MISSILES, 3},
                       {P_A1_WAIT, 0},
                       {P_A4_WAIT, 0},
                       {P_A4_HOLD, 0},
                       {P_TAIL_TURN, 4096},
                       {P_CRAWL_FLIGHT, 0},
                       {P_MISSILE_STEPS, 0}});
            ASSERT_EQ(Param(field), c.period);
            CBoss* boss = MakeBoss();
            ASSERT_NE(boss, nullptr);
            const AttackRow& attackRow = AttackRows()[row];
            m_list.Add(attackRow.mCreate(*boss, attackRow).release(), ATTACK_LAYER, 1, 0);
            m_list.Flush();
            for (int f = 0; f < 23; ++f) {
                Frame();
            }
            if (row == 0) {
                EXPECT_EQ(CountOf<CEdgeCrawler>(), 2 * c.launches);
                EXPECT_EQ(CountOf<CAttack1>(), c.ends ? 0 : 1);
            } else {
                EXPECT_EQ(CountOf<CHomingMissile>(), c.launches);
                EXPECT_EQ(CountOf<CAttack4>(), c.ends ? 0 : 1);
            }
            m_list.Clear();
        }
    }
}

// A minion walks its loaded speed through the shared wrapping budget: one past eight pixels a frame takes
// them all, and 0 or a negative one stands.
// The volley's margin, the bars' glide and their scales load as they are: the margin's draw and divisor
// are held at 1 at least, the glide is a divisor of either sign, and the scales are the bars' own.
TEST_F(Vt140Test, MarginGlideAndBarScalesLoadAsTheyAre) {
    const std::pair<int, int32_t> fields[] = {
        {P_A2_MARGIN, -64},         {P_A2_MARGIN, 400},
        {P_A2_MARGIN, INT32_MIN},   {P_A8_GLIDE, -4},
        {P_A8_GLIDE, INT32_MIN},    {P_A8_SCALE_FROM, 0},
        {P_A8_SCALE_FROM, 4 << 16}, {P_A8_SCALE_TO, -1},
        {P_A8_SCALE_TO, INT32_MAX}, {P_MISSILE_STEPS, MISSILE_STEPS_MOST + 1},
    };
    for (const auto& [field, value] : fields) {
        SCOPED_TRACE(testing::Message() << field << " at " << value);
        UseParams({{field, value}});
        EXPECT_EQ(Param(field), value);
    }
}

// A volley of six leaves every period whatever the margin, with nothing logged: a negative one widens the
// quadrants, and one past a sixth of a quadrant draws only 0. Twelve times 715,828,224 wraps to 4,096 (the
// draw's bound would be 0) and three times -1,431,655,424 to 1,024 (the divisor would be 0).
TEST_F(Vt140Test, AVolleyOfAnyMarginFiresItsSix) {
    for (int32_t margin : {64, -64, 341, 342, 400, 715828224, -1431655424, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(margin);
        m_list.Clear();
        UseParams({{P_A2_WAIT, 0}, {P_A2_PERIOD, 1}, {P_A2_LAST, 1000}, {P_A2_MARGIN, margin}});
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        testing_support::LogCapture log;
        m_list.Add(new CAttack2(*boss, AttackRows()[1], 320 << 16, 240 << 16), ATTACK_LAYER, 1, 0);
        m_list.Flush();
        for (int f = 0; f < 3; ++f) {
            Frame();
        }
        EXPECT_GE(CountOf<CBounceShot>(), 12);
        EXPECT_EQ(CountOf<CBounceShot>() % 6, 0);
        EXPECT_EQ(log.Messages(), std::vector<std::string>{});
    }
    m_list.Clear();
}

// The gliding bars scale from one scale to the other over the glide, whatever their values; a glide below
// 0 takes the bars back the other way and never ends in a sweep.
TEST_F(Vt140Test, TheGlidingBarsScaleOverTheGlideAndANegativeGlideNeverSweeps) {
    const struct {
        int32_t glide, from, to;
        bool sweeps; // by frame 40
    } rows[] = {
        {20, 4 << 16, 1 << 14, true}, {20, -(1 << 16), 2 << 16, true}, {-20, 1 << 14, 1 << 16, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.glide);
        m_list.Clear();
        mAttackBits = 0;
        UseParams({{P_A8_WAIT, 0},
                   {P_A8_GLIDE, row.glide},
                   {P_A8_SCALE_FROM, row.from},
                   {P_A8_SCALE_TO, row.to},
                   {P_A8_END_TIMER, 1}});
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        auto* attack = new CAttack8(*boss, AttackRows()[3], 320 << 16, 240 << 16);
        m_list.Add(attack, ATTACK_LAYER, 1, 0);
        m_list.Flush();
        for (int f = 0; f < 10; ++f) {
            Frame();
        }
        const int64_t frame = attack->m_frame - 1; // the frame of the last update, counted after it
        EXPECT_EQ(attack->m_scale,
                  static_cast<int32_t>((int64_t{row.to} - row.from) * frame / row.glide + row.from));
        EXPECT_EQ(attack->m_cur[0].x > attack->m_from[0].x, row.glide > 0);
        for (int f = 10; f < 40; ++f) {
            Frame();
        }
        EXPECT_EQ(CountOf<CSweepBar>() > 0, row.sweeps);
    }
    m_list.Clear();
}

TEST_F(Vt140Test, MinionsWalkTheirSpeedAsLoaded) {
    mMinionSet = std::make_unique<SpriteSet>(nullptr, 34, 0);
    mMinionSet->SetHitRect(0, 0, 16, 16);
    mMinionSet->SetHotSpot(8, 8);
    for (const auto& [speed, walked] : {std::pair{12 << 16, 12}, std::pair{INT32_MAX, MINION_WALK_STEPS_MAX},
                                        std::pair{0, 0}, std::pair{-(3 << 16), 0}}) {
        SCOPED_TRACE(speed);
        UseParams({{P_MINION_SPEED, speed}});
        EXPECT_EQ(Param(P_MINION_SPEED), speed);
        vt140::CMinion minion(0);
        minion.m_x = 320 << 16;
        minion.m_y = 240 << 16;
        minion.m_angle = minion.m_targetAngle = 0;
        minion.m_state = MS_WANDER;
        minion.m_timer = 100;
        ASSERT_TRUE(minion.Update());
        EXPECT_EQ((minion.m_x >> 16) - 320, walked);
        EXPECT_EQ(minion.m_y, 240 << 16);
    }
    mMinionSet.reset();
}

} // namespace
