// vt120, the tank, on a field of enemy area without art (hit rectangles given by the test where a test
// needs one): the treads, the turret's aim, the attack order, the phases and credit of each attack, the
// beams, missiles, blasts and sweep volleys, and what a bomb leaves of the rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bosses/param_bounds.h"
#include "bosses/unit_params.h"
#include "bosses/vt120.h"
#include "bosses/vt120_attacks.h"
#include "bosses/vt120_unit.h"
#include "bosses/work_bound.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tools/forge/params_vt120.h"

namespace {

using testing_support::BossTest;
using testing_support::TestField;
using namespace vt120;

TEST(Vt120Treads, APhaseStaysInItsTwelveCells) {
    const struct {
        int32_t phase, step, to;
    } cases[] = {
        {0, 0x4000, 0x4000},                    // a quarter cell on
        {0xB8000, 0xC000, 0x4000},              // 11.5 + 0.75 wraps to 0.25
        {0x2000, -0x4000, (12 << 16) - 0x2000}, // below 0 wraps to the last cell
        {11 << 16, 1 << 16, 0},                 // exactly 12.0 is cell 0 again, never a thirteenth cell
        {4 << 16, 0, 4 << 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StepTread(c.phase, c.step), c.to) << c.phase << " " << c.step;
    }
}

TEST(Vt120Geometry, MuzzlesStandAheadAndToEitherSideOfTheHeading) {
    const POINT ahead = AheadAndAside(100 << 16, 50 << 16, 0, 76, 24);
    EXPECT_EQ(ahead.x, 176 << 16);
    EXPECT_EQ(ahead.y,
              74 << 16); // side offsets lie to the heading's right: down the screen when facing right
    const POINT down = AheadAndAside(100 << 16, 50 << 16, 1024, 10, 20);
    EXPECT_EQ(down.x, 80 << 16);
    EXPECT_EQ(down.y, 60 << 16);
}

class Vt120Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        vlt::mStageId = 12;
        vlt::mMarkerX = 600;
        vlt::mMarkerY = 240;
        vlt::mGameKind = GK_NORMAL;
        mAttackBits = 0;
        mAttackMissed = 0;
        mVolleyActive = 0;
        mUnit.mRow = UNIT_ROW;
    }
    void TearDown() override {
        m_list.Clear();
        FreeUnitParams(mUnit);
        mBeamSprites.reset();
        mBlastSprites.reset();
        mRingSprites.reset();
        BossTest::TearDown();
    }

    // The NORMAL column with some fields changed.
    void UseParams(std::initializer_list<std::pair<int, int32_t>> changes) {
        UseColumn(mUnit, Params(), forge::Vt120Params(forge::VT120_NORMAL), changes, "vt120");
    }

    // The boss at the field's centre, heading right, the state timer far off; the list flushed.
    CBoss* MakeBoss() {
        CreateBoss(&m_list);
        m_list.Flush();
        if (mBoss) {
            mBoss->m_angle = mBoss->m_targetAngle = 0;
            mBoss->m_timer = 10000;
        }
        return mBoss;
    }

    // The beams' sprites, the muzzles at (100, 240) and (100, 100), the marker at (markerX, 240).
    void AimBeams(int32_t markerX) {
        mBeamSprites = HitSet(9, 4);
        gaMuzzle[0] = {100 << 16, 240 << 16};
        gaMuzzle[1] = {100 << 16, 100 << 16};
        vlt::mMarkerX = markerX;
        vlt::mMarkerY = 240;
    }
    // A beam from the muzzles, in the list.
    CAttack2Beam* AddBeam() {
        auto* beam = new CAttack2Beam(0);
        m_list.Add(beam, EMITTER_LAYER, 0, 0);
        m_list.Flush();
        return beam;
    }
    // Frames until a beam holds its full width (at most 10), or -1.
    int UntilHeld(const CAttack2Beam& beam) {
        return Until([&] { return beam.m_phase == 2; }, 10);
    }

    // Attack 2 (the turret) started by a new boss in its attack, in the list; null without a boss.
    CBoss* StartTurret() {
        CBoss* boss = MakeBoss();
        if (!boss) {
            return nullptr;
        }
        boss->m_state = BS_ATTACK;
        m_list.Add(new CAttack2(*boss, AttackRows()[1]), ATTACK_LAYER, 1, 0);
        m_list.Flush();
        return boss;
    }

    TestField field;
};

TEST_F(Vt120Test, TreadsRollTurnAndPivotByTheState) {
    const int32_t p3 = 0x4000, p4 = 0x2000, p5 = 0x3000;
    struct Case {
        uint32_t state;
        int32_t target; // relative to the heading 0
        bool doubledPivot;
        int32_t startA, startB, a, b;
    };
    const Case cases[] = {
        {BS_MOVE, 0, false, 0, 0, p4, p4},    // straight on: both roll
        {BS_MOVE, 100, false, 0, 0, p4, p5},  // toward larger angles: the second is outer
        {BS_MOVE, 4000, false, 0, 0, p5, p4}, // toward smaller ones: the first
        {BS_TURN, 4000, true, 1 << 16, 1 << 16, (1 << 16) - 2 * p3, (1 << 16) + 2 * p3}, // by m_pivotStep
        {BS_TURN, 100, true, 1 << 16, 1 << 16, (1 << 16) + p3, (1 << 16) - p3},          // by param[3]
        {BS_TURN, 3, false, 4 << 16, 2 << 16, 4 << 16, (2 << 16) + p4}, // arrived: roll on to cell 4, hold
        {0, 100, false, 5, 7, 5, 7},                                    // standing: no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state) * 10000 + c.target);
        UseParams({{P_PIVOT_STEP, p3}, {P_TREAD_STEP, p4}, {P_OUTER_TREAD, p5}});
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        boss->m_state = c.state;
        boss->m_targetAngle = c.target;
        if (c.doubledPivot) {
            boss->m_pivotStep *= 2;
        }
        boss->m_treadPhaseA = c.startA;
        boss->m_treadPhaseB = c.startB;
        Frame();
        EXPECT_EQ(boss->m_treadPhaseA, c.a);
        EXPECT_EQ(boss->m_treadPhaseB, c.b);
        m_list.Clear();
    }
}

// The tread steps load as they are, INT32_MIN and INT32_MAX too: the sweep doubles the pivot step and
// halves it back, the product wrapping as a 32-bit one does (INT32_MAX comes back as -1, INT32_MIN as 0),
// and each phase stays inside its twelve cells whichever step turns it.
TEST_F(Vt120Test, TheSweepDoublesAndHalvesAPivotStepOfAnySizeWrapping) {
    const struct {
        int32_t pivot, doubled, halved;
    } rows[] = {{INT32_MAX, -2, -1}, {INT32_MIN, 0, 0}, {0x4000, 0x8000, 0x4000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pivot);
        m_list.Clear();
        UseParams({{P_PIVOT_STEP, row.pivot},
                   {P_TREAD_STEP, INT32_MIN},
                   {P_OUTER_TREAD, INT32_MAX},
                   {P_A16_WAIT, 1},
                   {P_A16_END_TIMER, 1}});
        ASSERT_EQ(Param(P_PIVOT_STEP), row.pivot);
        ASSERT_EQ(Param(P_TREAD_STEP), INT32_MIN);
        vlt::mMarkerX = 320;
        vlt::mMarkerY = 20; // straight up: a quarter turn
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        boss->m_state = BS_ATTACK;
        static const AttackRow& attackRow = AttackRows()[2];
        m_list.Add(new CAttack16(*boss, attackRow), ATTACK_LAYER, 1, 0);
        m_list.Flush();
        Frame();
        Frame();
        EXPECT_EQ(boss->m_pivotStep, row.doubled);
        for (int f = 0; f < 80 && boss->m_turnStep != 16; ++f) {
            Frame();
            for (const int32_t phase : {boss->m_treadPhaseA, boss->m_treadPhaseB}) {
                ASSERT_GE(phase, 0);
                ASSERT_LT(phase, 12 << 16);
            }
        }
        EXPECT_EQ(boss->m_turnStep, 16);
        EXPECT_EQ(boss->m_pivotStep, row.halved);
    }
    m_list.Clear();
}

TEST_F(Vt120Test, TheTurretFollowsTheHullUnlessAnAttackHoldsIt) {
    UseParams({});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_state = BS_WINDUP;
    boss->m_aimAngle = 700;
    boss->m_angle = 300;
    Frame();
    EXPECT_EQ(boss->m_aimAngle, 300); // also in the wind-up
    boss->m_state = BS_ATTACK;
    boss->m_aimAngle = 700;
    Frame();
    EXPECT_EQ(boss->m_aimAngle, 700);
}

TEST_F(Vt120Test, TheTurnStepIsTheBosssOwnAndTheIntroPlaysOnce) {
    UseParams({});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(mIntroSound, 1);
    boss->m_state = BS_TURN;
    boss->m_targetAngle = 1000;
    Frame();
    EXPECT_EQ(mIntroSound, 0);
    EXPECT_EQ(boss->m_angle, 16);
    boss->m_turnStep = 32;
    Frame();
    EXPECT_EQ(boss->m_angle, 48);
}

TEST_F(Vt120Test, AFullMaskStartsAllFiveAttacks) {
    UseParams({{P_ATTACK_MASK, 0x1F}, {P_IDLE_LIMIT, 1}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_timer = 0;
    ASSERT_GE(Until([&] { return CountOf<CAttack1>() > 0; }, 40), 0);
    EXPECT_EQ(CountOf<CAttack2>(), 1);
    EXPECT_EQ(CountOf<CAttack4>(), 1);
    EXPECT_EQ(CountOf<CAttack8>(), 1);
    EXPECT_EQ(CountOf<CAttack16>(), 1);
    EXPECT_EQ(boss->m_state, BS_ATTACK);
    EXPECT_EQ(mVolleyActive, 1);
}

TEST_F(Vt120Test, RingLasersReleaseThreePairsVolleyInRhythmTurnToTheMarkerAndEarnBitOne) {
    // 1365 / 512 = 2 and 2730 / 512 = 5: pairs at counters 1, 2 and 5; the firing phase ends at 6.
    UseParams({{P_A1_WAIT, 2},
               {P_RING_ORBIT, 512},
               {P_A1_LEAST_FIRING, 3},
               {P_A1_VOLLEY_PERIOD, 4},
               {P_A1_AFTER_TURN, 3},
               {P_A1_END_TIMER, 1}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_state = BS_ATTACK;
    static const AttackRow& row = AttackRows()[0];
    auto* attack = new CAttack1(*boss, row);
    m_list.Add(attack, ATTACK_LAYER, 1, 0);
    m_list.Flush();
    std::vector<int> rings, shots;
    for (int f = 0; f < 11; ++f) {
        Frame();
        rings.push_back(CountOf<CAttack1Ring>());
        shots.push_back(CountOf<CAttack1Shot>());
    }
    // Phase 1 begins on the attack's third frame; the volley counter runs from the constructor (0, 4, 8).
    EXPECT_EQ(rings, (std::vector<int>{0, 0, 0, 2, 4, 4, 4, 6, 6, 6, 6}));
    EXPECT_EQ(shots[3], 0);
    EXPECT_EQ(shots[4], 9);
    EXPECT_EQ(shots[8], 18);
    // The marker lies straight right: the tank already faces it and the attack goes on to its end.
    int f = Until([] { return (mAttackBits & ATTACK_RINGS) != 0; }, 40);
    EXPECT_GE(f, 0);
    EXPECT_EQ(mVolleyActive, 0);
    // The heads stop hurting and fade out, then vanish.
    EXPECT_GE(Until([&] { return CountOf<CAttack1Ring>() == 0; }, 200), 1);
}

// The firing phase's least length and the pairs' times are constants divided by the orbit step, which
// loads as it is at either sign: a negative step (or INT32_MIN, 0 in the division) puts all three pairs on
// the first frame and the end of the firing at its least length, and 0, where the rings stand, times it
// as a step of 1.
TEST_F(Vt120Test, TheRingPairsAreTimedByTheOrbitStepOfEitherSign) {
    const struct {
        int32_t orbit;
        int phaseTwoAt; // the attack's frame that phase 2 begins on
        int rings;      // made by then
    } rows[] = {
        {512, 9, 6}, // pairs at counters 1, 2 and 5; the end at 6
        {-5, 5, 6},  // all three pairs at counter 1; the end at the least length, 2
        {-1, 5, 6},  {INT32_MIN, 5, 6}, {0, -1, 4}, // as at 1: pairs at 1 and 1365, the end at 2731
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.orbit);
        m_list.Clear();
        UseParams(
            {{P_A1_WAIT, 2}, {P_RING_ORBIT, row.orbit}, {P_A1_LEAST_FIRING, 2}, {P_A1_VOLLEY_PERIOD, 1000}});
        ASSERT_EQ(Param(P_RING_ORBIT), row.orbit);
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        boss->m_state = BS_ATTACK;
        static const AttackRow& attackRow = AttackRows()[0];
        auto* attack = new CAttack1(*boss, attackRow);
        m_list.Add(attack, ATTACK_LAYER, 1, 0);
        m_list.Flush();
        int at = -1;
        for (int f = 1; f <= 1400 && at < 0; ++f) {
            Frame();
            if (attack->m_phase >= 2) {
                at = f;
            }
        }
        EXPECT_EQ(at, row.phaseTwoAt);
        EXPECT_EQ(CountOf<CAttack1Ring>(), row.rings);
    }
    m_list.Clear();
}

TEST_F(Vt120Test, TheRingAttackTurnsTheTankInPlaceOntoTheMarker) {
    UseParams({{P_A1_WAIT, 1}, {P_A1_LEAST_FIRING, 1}, {P_RING_ORBIT, 1365}});
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 600; // below the tank
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_state = BS_ATTACK;
    static const AttackRow& row = AttackRows()[0];
    m_list.Add(new CAttack1(*boss, row), ATTACK_LAYER, 1, 0);
    m_list.Flush();
    const int aimed = MarkerAngleFrom(boss->m_x, boss->m_y);
    ASSERT_EQ(aimed, 1024);
    ASSERT_GE(Until([&] { return (boss->m_state & BS_TURN) != 0; }, 20), 0);
    ASSERT_GE(Until([&] { return boss->m_angle == aimed; }, 200), 1);
    EXPECT_NEAR(boss->m_aimAngle, boss->m_angle, 16); // the turret follows a frame behind the hull
    EXPECT_EQ(boss->m_x, 320 << 16);                  // in place
}

TEST_F(Vt120Test, ABeamWarnsHarmlesslyAndHurtsOnlyWhileItHoldsItsWidth) {
    UseParams({{P_BEAM_WARNING, 5}, {P_BEAM_WIDTH_STEP, 3 << 16}, {P_BEAM_HOLD, 4}, {P_BEAM_STEP, 8}});
    AimBeams(300); // on the first beam's line
    AddBeam();
    std::vector<int> hits;
    for (int f = 0; f < 20; ++f) {
        vlt::mMarkerHit = 0;
        Frame();
        hits.push_back(vlt::mMarkerHit & 1);
    }
    // 6 frames of warning (the 6th begins to widen), 2 more of widening (the last reaches the full width
    // and hurts), 4 held in all, then it narrows and is gone.
    EXPECT_EQ(hits, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CountOf<CAttack2Beam>(), 0);
}

TEST_F(Vt120Test, UnderABombABeamsPointsTurnIntoChipsAndSparks) {
    UseParams({{P_BEAM_WARNING, 1}, {P_BEAM_WIDTH_STEP, 9 << 16}, {P_BEAM_HOLD, 100}, {P_BEAM_STEP, 4}});
    mBeamSprites = HitSet(9, 4);
    gaMuzzle[0] = gaMuzzle[1] = {10 << 16, 240 << 16};
    CAttack2Beam* beam = AddBeam();
    ASSERT_GE(UntilHeld(*beam), 0);
    vlt::mEraseState = 1;
    Frame();
    EXPECT_GT(CountOf<CSpark8B>(), 0);
    EXPECT_EQ(CountOf<CAttack2Beam>(), 1); // the beam itself stays
}

TEST_F(Vt120Test, TheBeamAttackEndsOnlyOnceItsTurretIsBackOnTheHull) {
    UseParams(
        {{P_A2_WAIT, 1}, {P_A2_LENGTH, 3}, {P_A2_FIRING, 1}, {P_A2_TURRET_TURN, 64}, {P_A2_END_TIMER, 1}});
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 600; // straight below: the turret swings a quarter turn
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_state = BS_ATTACK;
    static const AttackRow& row = AttackRows()[1];
    m_list.Add(new CAttack2(*boss, row), ATTACK_LAYER, 1, 0);
    m_list.Flush();
    ASSERT_GE(Until([&] { return boss->m_aimAngle == 1024; }, 40), 0);
    ASSERT_GE(Until([&] { return (boss->m_state & BS_MOVE) != 0; }, 5), 0); // the tank drives on
    // Keep the hull turning: the turret has to chase it before the attack may end.
    for (int f = 0; f < 30; ++f) {
        boss->m_targetAngle = WrapAngle(boss->m_angle + 300);
        Frame();
        EXPECT_EQ(mAttackBits & ATTACK_BEAMS, 0u) << f;
    }
    boss->m_targetAngle = boss->m_angle;
    EXPECT_GE(Until([] { return (mAttackBits & ATTACK_BEAMS) != 0; }, 200), 1);
}

// The turret's turn step loads as it is down to 1 (below 1 the turret could never come back onto the
// hull) and the turret swings onto the marker by exactly that step a frame.
TEST_F(Vt120Test, TheTurretSwingsOntoTheMarkerByItsTurnStepDownToOne) {
    struct Case {
        int32_t turn, loaded;
    };
    for (const Case c : {Case{1, 1}, Case{5, 5}, Case{15, 15}, Case{0, 1}, Case{-8, 1}}) {
        SCOPED_TRACE(c.turn);
        m_list.Clear();
        UseParams({{P_A2_WAIT, 0}, {P_A2_TURRET_TURN, c.turn}});
        ASSERT_EQ(Param(P_A2_TURRET_TURN), c.loaded);
        vlt::mMarkerX = 320;
        vlt::mMarkerY = 600; // straight below: a quarter turn
        CBoss* boss = StartTurret();
        ASSERT_NE(boss, nullptr);
        Frame(); // the wait of 0 ends in the first frame, which turns the turret once
        for (int f = 1; f <= 20; ++f) {
            Frame();
            ASSERT_EQ(boss->m_aimAngle, std::min(c.loaded * (f + 1), 1024)) << f;
        }
    }
}

TEST_F(Vt120Test, AMissileBurstsAtItsRangeInsideTheBoxAndVanishesOutsideIt) {
    UseParams({{P_MISSILE_SPEED, 4 << 16}, {P_MISSILE_RANGE, 40 << 16}, {P_SMOKE_PERIOD, 2}});
    m_list.Add(new CAttack8Missile(300 << 16, 240 << 16, 0), SHOT_LAYER, 0, 0);
    m_list.Add(new CAttack8Missile(660 << 16, 240 << 16, 0), SHOT_LAYER, 0, 0);
    m_list.Flush();
    for (int f = 0; f < 12; ++f) {
        Frame();
    }
    EXPECT_EQ(CountOf<CAttack8Missile>(), 0);
    EXPECT_EQ(CountOf<CAttack8Blast>(), 1);
    // Every second frame of flight: 5 in the burst missile's 9 frames, 2 in the other's 4 inside the box.
    EXPECT_EQ(CountOf<CAttack8Smoke>(), 7);
}

TEST_F(Vt120Test, AMissilePuffsOnEachMultipleOfItsSmokePeriodOfEitherSign) {
    const struct {
        int32_t period, puffs;
    } rows[] = {
        {3, 3},           // counts 0, 3 and 6 of its 9 frames of flight
        {-3, 3},          // the multiples of -3 are those of 3
        {1, 9},   {0, 0}, // none
        {100, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.period);
        UseParams({{P_MISSILE_SPEED, 4 << 16}, {P_MISSILE_RANGE, 40 << 16}, {P_SMOKE_PERIOD, row.period}});
        m_list.Add(new CAttack8Missile(300 << 16, 240 << 16, 0), SHOT_LAYER, 0, 0);
        m_list.Flush();
        for (int f = 0; f < 12; ++f) {
            Frame();
        }
        EXPECT_EQ(CountOf<CAttack8Blast>(), 1);
        EXPECT_EQ(CountOf<CAttack8Smoke>(), row.puffs);
        m_list.Clear();
    }
}

TEST_F(Vt120Test, ABeamOfNoWarningWidensAtOnceAndOneOfNoHoldNeverHurts) {
    const struct {
        int32_t warning, hold;
        std::vector<int> hits;
    } rows[] = {
        // Widening from the first frame, full on the third, held four frames.
        {0, 4, {0, 0, 1, 1, 1, 1, 0, 0, 0, 0}},
        // Full on the third frame and narrowing in the same one.
        {0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1, 1, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.warning * 10 + row.hold);
        UseParams({{P_BEAM_WARNING, row.warning},
                   {P_BEAM_WIDTH_STEP, 3 << 16},
                   {P_BEAM_HOLD, row.hold},
                   {P_BEAM_STEP, 8}});
        AimBeams(300);
        AddBeam();
        std::vector<int> hits;
        for (int f = 0; f < 10; ++f) {
            vlt::mMarkerHit = 0;
            Frame();
            hits.push_back(vlt::mMarkerHit & 1);
        }
        EXPECT_EQ(hits, row.hits);
        m_list.Clear();
    }
}

// A held beam's points start one step from each muzzle: a negative step walks them back from the muzzle
// (the beam behind the tank), and a step of 0 walks none, hurting nowhere.
TEST_F(Vt120Test, AHeldBeamWalksItsPointsAheadOrBackByItsStep) {
    const struct {
        int32_t step, loaded;
        int32_t markerX;
        int hurt;
    } rows[] = {
        {8, 8, 300, 1},
        {8, 8, 36, 0}, // nothing behind the muzzle
        {-8, -8, 36, 1},
        {-8, -8, 300, 0},
        {0, 0, 300, 0},
        {1, 1, 300, 1},
        {INT32_MIN, INT32_MIN, 36, 0}, // its first point is already off the field
        {-640, -640, 36, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.step) + " at " + std::to_string(row.markerX));
        UseParams(
            {{P_BEAM_WARNING, 0}, {P_BEAM_WIDTH_STEP, 9 << 16}, {P_BEAM_HOLD, 100}, {P_BEAM_STEP, row.step}});
        ASSERT_EQ(Param(P_BEAM_STEP), row.loaded);
        AimBeams(row.markerX);
        ASSERT_GE(UntilHeld(*AddBeam()), 0);
        vlt::mMarkerHit = 0;
        Frame();
        EXPECT_EQ(vlt::mMarkerHit & 1, row.hurt);
        m_list.Clear();
    }
}

// The beams' period is tested as a multiple of the frame, of either sign: a negative period fires as its
// size does, and 0 fires none.
TEST_F(Vt120Test, TheBeamPairsComeOnEachMultipleOfTheirPeriodOfEitherSign) {
    const struct {
        int32_t period;
        int beams; // in the ten frames of firing
    } rows[] = {
        {3, 4},                            // frames 0, 3, 6 and 9
        {-3, 4}, {0, 0},   {INT32_MIN, 1}, // frame 0 alone
        {1, 10}, {-1, 10},                 // every frame
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.period);
        m_list.Clear();
        UseParams({{P_A2_WAIT, 0},
                   {P_A2_FIRING, 10},
                   {P_A2_LENGTH, 20},
                   {P_A2_BEAM_PERIOD, row.period},
                   {P_BEAM_WARNING, 1000}});
        ASSERT_EQ(Param(P_A2_BEAM_PERIOD), row.period);
        vlt::mMarkerX = 600; // straight ahead: the turret is on the marker at once
        vlt::mMarkerY = 240;
        CBoss* boss = StartTurret();
        ASSERT_NE(boss, nullptr);
        for (int f = 0; f < 15; ++f) {
            Frame();
        }
        EXPECT_EQ(CountOf<CAttack2Beam>(), row.beams);
    }
    m_list.Clear();
}

// The lengths of the attacks the tank drives through load as they are, past the 20 seconds they were once
// held to: each attack ends on its own frame, however long.
TEST_F(Vt120Test, TheDrivingAttacksLastTheirWholeLengthHoweverLong) {
    const struct {
        int bit; // its row
        int wait, length;
    } rows[] = {{1, P_A2_WAIT, P_A2_LENGTH}, {3, P_A4_WAIT, P_A4_LENGTH}, {4, P_A8_WAIT, P_A8_LENGTH}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.length);
        m_list.Clear();
        UseParams({{row.wait, 0},
                   {row.length, 3000},
                   {P_A2_FIRING, 0},
                   {P_A4_FIRING, 0},
                   {P_A8_FIRING, 0},
                   {P_A2_END_TIMER, 1},
                   {P_A4_END_TIMER, 1},
                   {P_A8_END_TIMER, 1}});
        ASSERT_EQ(Param(row.length), 3000);
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        boss->m_state = BS_ATTACK;
        boss->m_timer = 100000;
        const AttackRow& attackRow = AttackRows()[row.bit];
        m_list.Add(attackRow.mCreate(*boss, attackRow).release(), ATTACK_LAYER, 1, 0);
        m_list.Flush();
        const uint32_t bit = attackRow.mBit;
        const int f = Until([&] { return (mAttackBits & bit) != 0 || CountOf<CAttackEndTimer>() > 0; }, 3200);
        EXPECT_GE(f, 2990);
    }
    m_list.Clear();
}

// Beams every frame that never end pile up no further than their work allows: as many as BEAM_WORK_MOST
// holds of the points one walks a frame at its step (and its fixed work), each refused one counted. One
// that ends makes room for the next.
TEST_F(Vt120Test, TheStandingBeamsWorkStaysWithinItsBound) {
    m_list.Create(4096, 16, 32);
    for (int32_t step : {1, -1, 12, 0, INT32_MIN}) {
        SCOPED_TRACE(step);
        m_list.Clear();
        UseParams({{P_A2_WAIT, 0},
                   {P_A2_FIRING, INT32_MAX},
                   {P_A2_LENGTH, INT32_MAX},
                   {P_A2_BEAM_PERIOD, 1},
                   {P_A2_FAN_PERIOD, 0},
                   {P_BEAM_HOLD, INT32_MAX},
                   {P_BEAM_WARNING, 0},
                   {P_BEAM_STEP, step}});
        const int64_t most = BEAM_WORK_MOST / BeamWork(step);
        ASSERT_GE(most, 12);
        ASSERT_LE(most * BeamWork(step), BEAM_WORK_MOST);
        CWorkBound::ClearAll();
        CBoss* boss = StartTurret();
        ASSERT_NE(boss, nullptr);
        for (int f = 0; f < most + 100; ++f) { // the turret turns onto the marker first
            Frame();
            ASSERT_LE(CountOf<CAttack2Beam>(), most);
        }
        EXPECT_EQ(CountOf<CAttack2Beam>(), most);
        const int64_t refused = gBeamBound.Refused();
        EXPECT_GT(refused, 0);
        for (m_list.Begin(EMITTER_LAYER); !m_list.IsEnd(); m_list.Next()) {
            if (auto* beam = dynamic_cast<CAttack2Beam*>(m_list.GetCurrent())) {
                beam->m_phase = 3; // narrows and ends
                break;
            }
        }
        for (int f = 0; f < 40 && CountOf<CAttack2Beam>() == most; ++f) {
            Frame();
        }
        Frame();
        EXPECT_EQ(CountOf<CAttack2Beam>(), most);
        EXPECT_GT(gBeamBound.Refused(), refused);
    }
    m_list.Clear();
    EXPECT_EQ(CAttack2Beam::Standing(), 0);
}

// A beam's work covers its longest walks: from a corner of the walk's box toward the other, or along an
// edge, both muzzles walked twice, at a step of a pixel or more of either sign (and nearly meets it at a
// pixel).
TEST(Vt120Beam, ABeamsWorkCoversItsLongestWalks) {
    const struct {
        POINT muzzle;
        int heading;
    } walks[] = {
        {{-31 << 16, -31 << 16}, AngleOf(702, 542)},
        {{670 << 16, 510 << 16}, AngleOf(-702, -542)},
        {{-31 << 16, 240 << 16}, 0},
        {{320 << 16, -31 << 16}, 1024},
    };
    for (int32_t step : {1, 2, 12, 889, -1, INT32_MIN}) {
        SCOPED_TRACE(step);
        int64_t longest = 0;
        for (const auto& walk : walks) {
            int64_t points = 0;
            WalkBeam(walk.muzzle, step > 0 ? walk.heading : WrapAngle(walk.heading + 2048), step,
                     [&points](int32_t, int32_t) { ++points; });
            longest = std::max(longest, points);
        }
        EXPECT_LE(2 * 2 * longest + BEAM_FIXED_WORK, BeamWork(step));
        if (step == 1) {
            EXPECT_GE(2 * 2 * longest + BEAM_FIXED_WORK, BeamWork(step) - 4 * 8);
        }
    }
    EXPECT_EQ(BeamWork(0), BEAM_FIXED_WORK); // a step of 0 walks nothing
}

// A pair every ten frames for five seconds, of beams that stand two seconds each, stands a dozen at once
// and refuses none, at the forged step and at a step of a pixel or of 0.
TEST_F(Vt120Test, APairEveryTenFramesRefusesNoBeam) {
    for (int32_t step : {12, 1, 0}) {
        SCOPED_TRACE(step);
        m_list.Clear();
        UseParams({{P_A2_WAIT, 0},
                   {P_A2_FIRING, 300},
                   {P_A2_LENGTH, 300},
                   {P_A2_BEAM_PERIOD, 10},
                   {P_BEAM_WARNING, 60},
                   {P_BEAM_WIDTH_STEP, 1 << 16},
                   {P_BEAM_HOLD, 40},
                   {P_BEAM_STEP, step}});
        CWorkBound::ClearAll();
        CBoss* boss = StartTurret();
        ASSERT_NE(boss, nullptr);
        int most = 0;
        for (int f = 0; f < 300; ++f) {
            Frame();
            most = std::max(most, CountOf<CAttack2Beam>());
        }
        EXPECT_EQ(most, 12);
        EXPECT_EQ(gBeamBound.Refused(), 0);
    }
    m_list.Clear();
}

// The pods' and muzzles' periods are counted to and start again: 0 or below never comes round, and fires
// nothing however long the firing lasts.
TEST_F(Vt120Test, PodAndMuzzlePeriodsOfZeroOrBelowNeverFire) {
    const struct {
        int bit;
        int wait, firing, length, shell, muzzle;
    } attacks[] = {{3, P_A4_WAIT, P_A4_FIRING, P_A4_LENGTH, P_A4_SHELL_PERIOD, P_A4_PELLET_PERIOD},
                   {4, P_A8_WAIT, P_A8_FIRING, P_A8_LENGTH, P_A8_SHELL_PERIOD, P_A8_MISSILE_PERIOD}};
    for (const auto& attack : attacks) {
        for (int32_t period : {0, -1, -5, INT32_MIN + 1, INT32_MIN}) {
            SCOPED_TRACE(std::to_string(attack.bit) + " at " + std::to_string(period));
            m_list.Clear();
            UseParams({{attack.wait, 0},
                       {attack.firing, 400},
                       {attack.length, 400},
                       {attack.shell, period},
                       {attack.muzzle, period}});
            ASSERT_EQ(Param(attack.shell), period);
            ASSERT_EQ(Param(attack.muzzle), period);
            CBoss* boss = MakeBoss();
            ASSERT_NE(boss, nullptr);
            boss->m_state = BS_ATTACK;
            const AttackRow& row = AttackRows()[attack.bit];
            m_list.Add(row.mCreate(*boss, row).release(), ATTACK_LAYER, 1, 0);
            m_list.Flush();
            int fired = 0;
            for (int f = 0; f < 400; ++f) {
                Frame();
                fired += CountOf<CShell>() + CountOf<CAttack4Pellet>() + CountOf<CAttack8Missile>();
            }
            EXPECT_EQ(fired, 0);
        }
    }
    m_list.Clear();
}

// A pellet leaves a mark every period of its updates; 0 or below leaves none, however long it stands.
TEST_F(Vt120Test, APelletMarksEachPeriodAndNeverAtZeroOrBelow) {
    const struct {
        int32_t period;
        int marks; // in 30 updates
    } rows[] = {{1, 30}, {7, 4}, {0, 0}, {-1, 0}, {INT32_MIN, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.period);
        m_list.Clear();
        UseParams({{P_PELLET_MARK_PERIOD, row.period}, {P_PELLET_SPEED, 0}, {P_PELLET_MARK_AGE, 1}});
        ASSERT_EQ(Param(P_PELLET_MARK_PERIOD), row.period);
        CAttack4Pellet pellet(320 << 16, 240 << 16, 0);
        if (row.period <= 0) {
            pellet.m_trail = INT32_MAX - 5; // a count that never stops would wrap round onto the period
        }
        for (int f = 0; f < 30; ++f) {
            ASSERT_TRUE(pellet.Update());
        }
        m_list.Flush();
        EXPECT_EQ(CountOf<CAttack4PelletTrail>(), row.marks);
    }
    m_list.Clear();
}

TEST_F(Vt120Test, ABlastHurtsThroughBothPhasesAndEndsAtItsLife) {
    const struct {
        int32_t grow, life;
        int frames; // its updates
    } cases[] = {
        {2 << 16, 10, 10}, // 4 frames of growth, then flickering up to count 10
        {1 << 16, 3, 8},   // a life shorter than the growth still ends, once the growth is over
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.life);
        UseParams({{P_BLAST_GROW, c.grow},
                   {P_BLAST_WRAP, 4 << 16},
                   {P_BLAST_STEP, 1 << 16},
                   {P_BLAST_LIFE, c.life}});
        mBlastSprites = HitSet(8, 20);
        vlt::mMarkerX = 305;
        vlt::mMarkerY = 240;
        m_list.Add(new CAttack8Blast(300 << 16, 240 << 16), SHOT_LAYER, 0, 0);
        m_list.Flush();
        int updates = 0;
        for (; updates < 40 && CountOf<CAttack8Blast>() > 0; ++updates) {
            vlt::mMarkerHit = 0;
            Frame();
            if (CountOf<CAttack8Blast>() > 0) {
                EXPECT_EQ(vlt::mMarkerHit & 1, 1) << updates;
            }
        }
        EXPECT_EQ(updates, c.frames + 1);
        m_list.Clear();
    }
}

// A blast's frame is reckoned in 64 bits, so any growth, wrap and step plays as loaded: one that never
// grows to its last cell stands and hurts until a bomb, a wrap of 0 holds it on its last cell, and a life of
// 0 or below ends it once it has grown.
TEST_F(Vt120Test, ABlastOfAnyGrowthWrapAndStepHurtsUntilItsLifeOrABomb) {
    const struct {
        const char* name;
        int32_t grow, wrap, step, life;
        int updates;  // alive, or -1: still there after 300
        int64_t anim; // its frame after the first update
    } rows[] = {
        {"never grows", 0, 4 << 16, 1 << 16, 10, -1, 0},
        {"shrinks", -(1 << 16), 4 << 16, 1 << 16, 10, -1, -(1 << 16)},
        {"wraps by 0", 8 << 16, 0, 1 << 16, 10, 10, 8 << 16},
        {"at the ends of 32 bits", INT32_MAX, INT32_MIN, INT32_MAX, 20, 20, int64_t{INT32_MAX} - INT32_MIN},
        {"a life below 0", 8 << 16, 4 << 16, 1 << 16, INT32_MIN, 1, 4 << 16},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UseParams({{P_BLAST_GROW, row.grow},
                   {P_BLAST_WRAP, row.wrap},
                   {P_BLAST_STEP, row.step},
                   {P_BLAST_LIFE, row.life}});
        ASSERT_EQ(Param(P_BLAST_GROW), row.grow);
        ASSERT_EQ(Param(P_BLAST_WRAP), row.wrap);
        ASSERT_EQ(Param(P_BLAST_STEP), row.step);
        ASSERT_EQ(Param(P_BLAST_LIFE), row.life);
        mBlastSprites = HitSet(8, 20);
        vlt::mMarkerX = 305;
        vlt::mMarkerY = 240;
        CAttack8Blast blast(300 << 16, 240 << 16);
        int updates = 0;
        for (; updates < 300; ++updates) {
            vlt::mMarkerHit = 0;
            if (!static_cast<CTask&>(blast).Update()) {
                break;
            }
            EXPECT_EQ(vlt::mMarkerHit & 1, 1) << updates;
            if (updates == 0) {
                EXPECT_EQ(blast.m_anim, row.anim);
            }
        }
        EXPECT_EQ(updates == 300 ? -1 : updates, row.updates);
        vlt::mEraseState = 1;
        CAttack8Blast bombed(300 << 16, 240 << 16);
        EXPECT_FALSE(static_cast<CTask&>(bombed).Update()); // a bomb ends any of them at once
        vlt::mEraseState = 0;
    }
}

TEST_F(Vt120Test, TheSweepTurnsAtTheDoubledStepThenFiresSwingingVolleysOfThirty) {
    UseParams({{P_A16_WAIT, 1},
               {P_A16_PAUSE, 1},
               {P_A16_FIRING, 100},
               {P_A16_VOLLEY_PERIOD, 10},
               {P_A2_LENGTH, 25},
               {P_A16_END_TIMER, 1}});
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 20; // straight up: a quarter turn
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_state = BS_ATTACK;
    const int32_t pivot = boss->m_pivotStep;
    static const AttackRow& row = AttackRows()[2];
    m_list.Add(new CAttack16(*boss, row), ATTACK_LAYER, 1, 0);
    m_list.Flush();
    Frame();
    Frame();
    EXPECT_EQ(boss->m_turnStep, 32);
    EXPECT_EQ(boss->m_pivotStep, 2 * pivot);
    EXPECT_EQ(CountOf<CAttack16Sight>(), 1);
    ASSERT_GE(Until([&] { return boss->m_turnStep == 16; }, 60), 0);
    EXPECT_EQ(boss->m_pivotStep, pivot);
    const int A = boss->m_angle;
    // The first volley's side fans swing out by 384, the second's by 288.
    std::vector<std::set<int>> headings;
    for (int volley = 0; volley < 2; ++volley) {
        ASSERT_GE(Until([&] { return CountOf<CAttack16ShotB>() > 0; }, 20), 0);
        EXPECT_EQ(CountOf<CAttack16ShotA>(), 6);
        EXPECT_EQ(CountOf<CAttack16ShotB>(), 24);
        std::set<int> seen;
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
            if (auto* shot = dynamic_cast<CAttack16ShotB*>(m_list.GetCurrent())) {
                seen.insert(WrapAngle(shot->m_angle - A));
            }
        }
        headings.push_back(seen);
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd();) {
            m_list.RemoveCurrent();
        }
    }
    EXPECT_EQ(headings[0], (std::set<int>{4096 - 384, 4096 - 512, 4096 - 640, 384, 512, 640}));
    EXPECT_EQ(headings[1], (std::set<int>{4096 - 288, 4096 - 416, 4096 - 544, 288, 416, 544}));
    EXPECT_GE(Until([] { return (mAttackBits & ATTACK_SWEEP) != 0; }, 60), 1);
}

TEST_F(Vt120Test, TheSightDrawsFifteenTimesAndEnds) {
    m_list.Add(new CAttack16Sight(320 << 16, 240 << 16), 1, 0, 0);
    m_list.Flush();
    EXPECT_EQ(Until([&] { return CountOf<CAttack16Sight>() == 0; }, 40), 15);
}

TEST_F(Vt120Test, ABombEndsRingHeadsWithoutChipsAndTurnsTrailDotsIntoAChipAndThreeSparks) {
    UseParams({});
    m_list.Add(new CAttack1Ring(0, 0, 1), SHOT_LAYER, 0, 0);
    m_list.Add(new CAttack1RingTrail(100 << 16, 100 << 16, 0, 160, 0), SHOT_LAYER, 0, 0);
    m_list.Flush();
    vlt::mEraseState = 1;
    Frame();
    EXPECT_EQ(CountOf<CAttack1Ring>(), 0);
    EXPECT_EQ(CountOf<CAttack1RingTrail>(), 0);
    EXPECT_EQ(CountOf<CScoreChip>(), 1);
    EXPECT_EQ(CountOf<CSpark8B>(), 3);
}

TEST_F(Vt120Test, PodAttacksDriveAndFireShellsAndFansThenStop) {
    UseParams({{P_A4_WAIT, 1},
               {P_A4_FIRING, 6},
               {P_A4_LENGTH, 8},
               {P_A4_SHELL_PERIOD, 3},
               {P_A4_PELLET_PERIOD, 6},
               {P_A4_END_TIMER, 1}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_state = BS_ATTACK;
    static const AttackRow& row = AttackRows()[3];
    m_list.Add(new CAttack4(*boss, row), ATTACK_LAYER, 1, 0);
    m_list.Flush();
    Frame();
    Frame();
    EXPECT_NE(boss->m_state & BS_MOVE, 0u);
    ASSERT_GE(Until([] { return (mAttackBits & ATTACK_PELLETS) != 0; }, 40), 0);
    EXPECT_EQ(boss->m_state & BS_MOVE, 0u);
    EXPECT_EQ(CountOf<CShell>(), 8);          // two rounds of four
    EXPECT_EQ(CountOf<CAttack4Pellet>(), 10); // one fan of five from each muzzle
}

// Every shot of the unit is culled once it leaves its box, so it flies at the step it is given: 0 holds it
// where it is, a negative step sends it backwards, and a step past the box takes it out at once.
TEST_F(Vt120Test, ShotsFlyAtTheStepTheyAreGiven) {
    struct Case {
        int field;
        int32_t speed;
        int updates; // while it stays, or -1: still there after 400
    };
    const Case cases[] = {
        {P_A1_SHOT_SPEED, 0, -1},           {P_A1_SHOT_SPEED, -(4 << 16), 105},
        {P_A2_SHOT_SPEED, 3000 << 16, 0},   {P_SHELL_SPEED, -(1 << 16), 360},
        {P_PELLET_SPEED, INT32_MAX, 0},     {P_A16_SHOT_A_SPEED, 0, -1},
        {P_A16_SHOT_B_SPEED, 20 << 16, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + std::to_string(c.speed));
        UseParams({{c.field, c.speed}});
        EXPECT_EQ(Param(c.field), c.speed);
        std::unique_ptr<CTask> shot;
        const int32_t x = 320 << 16, y = 240 << 16;
        switch (c.field) {
        case P_A1_SHOT_SPEED:
            shot = std::make_unique<CAttack1Shot>(x, y, 0);
            break;
        case P_A2_SHOT_SPEED:
            shot = std::make_unique<CAttack2Shot>(x, y, 0);
            break;
        case P_SHELL_SPEED:
            shot = std::make_unique<CShell>(x, y, 0);
            break;
        case P_PELLET_SPEED:
            shot = std::make_unique<CAttack4Pellet>(x, y, 0);
            break;
        case P_A16_SHOT_A_SPEED:
            shot = std::make_unique<CAttack16ShotA>(x, y, 0);
            break;
        default:
            shot = std::make_unique<CAttack16ShotB>(x, y, 0);
            break;
        }
        int updates = 0;
        while (updates < 400 && shot->Update()) {
            ++updates;
        }
        EXPECT_EQ(updates == 400 ? -1 : updates, c.updates);
    }
    m_list.Clear();
}

} // namespace
