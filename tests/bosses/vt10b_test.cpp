// vt10b on a field of enemy area without art: the trail fade and union, the rings' headings and volley
// timing, the figure's one-frame end timer, the minions' shot and its bit, the shots' edges and their steps
// of any sign, the rates' budgets, the darts' lock-on, the seekers' cone and chase, the bolts' targets,
// arrival, fuse and flashing, the cross's erase, things of cell step 0 and the boss's sparkle counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt10b.h"
#include "bosses/vt10b_attacks.h"
#include "bosses/vt10b_unit.h"
#include "bosses/work_bound.h"
#include "platform/plane.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/shed_intervals.h"
#include "tests/support/shot_steps.h"
#include "tests/support/work_dir.h"
#include "tools/forge/params_vt10b.h"

namespace {

using testing_support::BossTest;
using testing_support::TestField;
using namespace vt10b;

// ---- The trails of the star ----------------------------------------------------------------------------

TEST(Vt10bTrail, TheFadeStepActsOnFourPixelsAsOneValue) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0xEFFFFEF0u, 0xF0FFFFF1u}, // F0 FE FF EF (leftmost first) become F1 FF FF F0
        {0x0000FF00u, 0x00010000u}, // 00 FF 00 00 become 00 00 01 00: not a per-pixel rule
        {0xFFFFFFFFu, 0xFFFFFFFFu}, // clear stays clear
        {0xEFEFEFEFu, 0xF0F0F0F0u}, // a fresh stamp takes its first step
        {0xFEFEFEFEu, 0xFFFFFFFFu}, // and its last
    };
    for (const auto& [before, after] : cases) {
        EXPECT_EQ(FadeGroup(before), after) << std::hex << before;
    }
}

TEST(Vt10bTrail, TheFadeTouchesWholeGroupsOnTheCanvasOnly) {
    CPlane canvas;
    ASSERT_EQ(canvas.CreatePlane(640, 480), DD_OK);
    CSurface& s = *canvas.GetSurface();
    for (int y = 0; y < 480; ++y) {
        std::fill_n(s.Row(y), 640, uint8_t{0xEF});
    }
    // Columns 601..606 reach the groups 150 only (606 / 4 = 151 is not included).
    FadeCanvas(&canvas, RECT{601, 10, 606, 12});
    EXPECT_EQ(s.Row(10)[599], 0xEF);
    EXPECT_EQ(s.Row(10)[600], 0xF0);
    EXPECT_EQ(s.Row(11)[603], 0xF0);
    EXPECT_EQ(s.Row(11)[604], 0xEF);
    EXPECT_EQ(s.Row(12)[600], 0xEF);
    // A rectangle hanging over the canvas's corner fades the part on it.
    FadeCanvas(&canvas, RECT{630, 470, 900, 700});
    FadeCanvas(&canvas, RECT{-40, -40, 8, 2});
    EXPECT_EQ(s.Row(479)[639], 0xF0);
    EXPECT_EQ(s.Row(469)[639], 0xEF);
    EXPECT_EQ(s.Row(1)[0], 0xF0);
    EXPECT_EQ(s.Row(1)[8], 0xEF);
    // A slot marked empty fades nothing, whatever its other sides hold; no canvas is no fade.
    auto snapshot = [&s] {
        std::vector<uint8_t> all;
        for (int y = 0; y < 480; ++y) {
            all.insert(all.end(), s.Row(y), s.Row(y) + 640);
        }
        return all;
    };
    const std::vector<uint8_t> before = snapshot();
    FadeCanvas(&canvas, EMPTY_RECT);
    FadeCanvas(&canvas, RECT{EMPTY_RECT.left, 0, 640, 480});
    FadeCanvas(nullptr, RECT{0, 0, 640, 480});
    EXPECT_TRUE(snapshot() == before);
}

TEST(Vt10bTrail, TheUnionSkipsEmptySlots) {
    RECT slots[TRAIL_SLOTS];
    std::fill(std::begin(slots), std::end(slots), EMPTY_RECT);
    EXPECT_TRUE(IsEmptyRect(UnionOfTrail(slots)));
    slots[3] = {200, 210, 248, 258};
    slots[9] = {190, 230, 238, 278};
    const RECT u = UnionOfTrail(slots);
    EXPECT_EQ(u.left, 190);
    EXPECT_EQ(u.top, 210);
    EXPECT_EQ(u.right, 248);
    EXPECT_EQ(u.bottom, 278);
}

// ---- The unit on a field -------------------------------------------------------------------------------

class Vt10bTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        vlt::mMarkerX = 600;
        vlt::mMarkerY = 240;
        vlt::mGameKind = GK_NORMAL;
        mAttackBits = 0;
        mAttackMissed = 0;
        mUnit.mRow = UNIT_ROW;
        UseParams({});
    }
    void TearDown() override {
        m_list.Clear();
        FreeUnitParams(mUnit);
        BossTest::TearDown();
    }

    // The NORMAL column with some fields changed.
    void UseParams(std::initializer_list<std::pair<int, int32_t>> changes) {
        std::vector<int32_t> values = forge::Vt10bParams(forge::VT10B_NORMAL);
        for (const auto& [index, value] : changes) {
            values[static_cast<size_t>(index)] = value;
        }
        AdoptParams(mUnit, Params(), values.data(), static_cast<uint32_t>(values.size() * 4), "vt10b");
    }

    // The boss at the field's centre, kept from deciding anything by itself; the list flushed.
    CBoss* MakeBoss() {
        CreateBoss(&m_list);
        m_list.Flush();
        CBoss* boss = nullptr;
        for (m_list.Begin(BOSS_LAYER); !m_list.IsEnd(); m_list.Next()) {
            boss = boss ? boss : dynamic_cast<CBoss*>(m_list.GetCurrent());
        }
        if (boss) {
            boss->m_timer = 100000;
        }
        return boss;
    }
    // A task of class T from the list (the first), or null.
    template <class T> T* Find() {
        for (uint32_t layer = 0; layer < m_list.GetLayerCount(); ++layer) {
            for (m_list.Begin(layer); !m_list.IsEnd(); m_list.Next()) {
                if (auto* t = dynamic_cast<T*>(m_list.GetCurrent())) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T> void ForEach(const std::function<void(T&)>& f) {
        for (uint32_t layer = 0; layer < m_list.GetLayerCount(); ++layer) {
            for (m_list.Begin(layer); !m_list.IsEnd(); m_list.Next()) {
                if (auto* t = dynamic_cast<T*>(m_list.GetCurrent())) {
                    f(*t);
                }
            }
        }
    }
    void Add(CTask* task, int layer = 0) {
        m_list.Add(task, static_cast<uint32_t>(layer), 0, 0);
        m_list.Flush();
    }
    // Quiets every minion: none fires during the test unless it is driven.
    void QuietMinions(CBoss& boss) {
        for (int i = 0; i < boss.MinionCount(); ++i) {
            if (auto* m = static_cast<vt10b::CMinion*>(boss.Minion(i))) {
                m->m_state = MS_TURN;
                m->m_timer = 100000;
            }
        }
    }
    // A bolt at the field's centre flying right, whose first step arrives at its target; in the list.
    CBolt* AddArrivingBolt() {
        auto* bolt = new CBolt(320 << 16, 240 << 16);
        bolt->m_tx = 323 << 16;
        bolt->m_ty = 240 << 16;
        bolt->m_vx = StepX(0, Param(P_BOLT_STEP));
        bolt->m_vy = 0;
        Add(bolt);
        return bolt;
    }
    // A spinning cross of a new boss with quiet minions, in its firing phase; null without a boss.
    CAttack2* FiringCross() {
        CBoss* boss = MakeBoss();
        if (!boss) {
            return nullptr;
        }
        QuietMinions(*boss);
        auto* cross = new CAttack2(*boss, AttackRows()[1]);
        Add(cross);
        cross->m_phase = 2;
        return cross;
    }

    TestField field;
};

TEST_F(Vt10bTest, RingsEndTheirGrowthOnTheirHeadingsTurningOppositeWays) {
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    auto* rings = new CAttack1(*boss, AttackRows()[0], boss->m_scale);
    EXPECT_LT(rings->m_ringSpeed[0], 0);
    EXPECT_GT(rings->m_ringSpeed[1], 0);
    EXPECT_LT(rings->m_ringSpeed[2], 0);
    Add(rings);
    while (rings->m_phase < 2) {
        Frame();
    }
    for (int r = 0; r < RING_COUNT; ++r) {
        EXPECT_EQ(rings->m_ringAngle[r], WrapAngle(Param(P_A1_HEADING + r))) << r;
        EXPECT_EQ(rings->m_ringRadius[r], Param(P_A1_RADIUS + r)) << r;
    }
    EXPECT_EQ(rings->m_scale, 0x10000);
}

TEST_F(Vt10bTest, AVolleyStartsAsItsTurnEndsAndTheLastCycleStopsAFiringRing) {
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    QuietMinions(*boss);
    auto* rings = new CAttack1(*boss, AttackRows()[0], boss->m_scale);
    Add(rings);
    rings->m_phase = 4;
    rings->m_frame = 1;
    // Ring 0 ends its turn now, ring 1 is firing, ring 2 still turns for long.
    rings->m_ringTurnFrames[0] = 3;
    rings->m_ringCount[0] = 3;
    rings->m_ringState[1] = 1;
    rings->m_ringCount[1] = 5;
    rings->m_ringTurnFrames[2] = 1000;
    Frame();
    EXPECT_EQ(rings->m_ringState[0], 1);
    EXPECT_EQ(CountOf<CAttack1Charge>(), 1); // its first charge leaves in the same update
    // The last cycle begins: the firing ring stops after its volley, without turning again.
    const int32_t volley =
        Param(P_A1_FIRE_PER_MEMBER) * 7 + Param(P_A1_CHARGE_PERIOD) + Param(P_A1_FIRE_REST);
    rings->m_frame = Param(P_A1_LAST_CYCLE);
    Frame();
    EXPECT_EQ(rings->m_ringState[1], 3);
    EXPECT_EQ(rings->m_ringState[2], 2);
    for (int f = 0; f < volley && rings->m_ringState[1] == 3; ++f) {
        Frame();
    }
    EXPECT_EQ(rings->m_ringState[1], 4);
    EXPECT_EQ(rings->m_phase, 4); // ring 2 has still to turn and fire once more
}

TEST_F(Vt10bTest, TheFigureSettlesItsBitInItsEndTimersFirstUpdate) {
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    QuietMinions(*boss);
    boss->m_state = BS_ATTACK;
    auto* figure = new CAttack16(*boss, AttackRows()[4]);
    EXPECT_EQ(vlt::gaPalette[232].peRed, 255); // the figure starts white
    Add(figure);
    figure->m_phase = 5;
    figure->m_frame = Param(P_A16_BLINK);
    Frame();
    auto* timer = Find<CAttackEndTimer>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->m_frames, 1);
    EXPECT_EQ(timer->m_bit, ATTACK_FIGURE);
    EXPECT_EQ(mAttackBits, 0u);
    Frame();
    EXPECT_EQ(mAttackBits, ATTACK_FIGURE);
    EXPECT_NE(boss->m_state & BS_ATTACK_END, 0u);
}

TEST_F(Vt10bTest, AMinionFiresOnceAlongItsHeadingAndEarnsItsBitWhateverThePlayerDoes) {
    UseParams({{P_IDLE_LIMIT, 0}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    QuietMinions(*boss);
    auto* minion = static_cast<vt10b::CMinion*>(boss->Minion(0));
    ASSERT_NE(minion, nullptr);
    minion->m_state = MS_AIM;
    minion->m_timer = 0;
    minion->m_angle = minion->m_targetAngle = 1024;
    int most = 0, firedAt = -1;
    for (int f = 0; f < 125; ++f) {
        Frame();
        const int shots = CountOf<CMinionShot>();
        if (shots > most) {
            most = shots;
            firedAt = f;
        }
    }
    EXPECT_EQ(most, 1);
    EXPECT_EQ(firedAt, 59); // the 60th update of MS_FIRE, whose timer became 60
    EXPECT_EQ(mAttackBits, MINION_SHOT_BIT);
    const CMinionShot* shot = Find<CMinionShot>();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->m_vx, 0);
    EXPECT_GT(shot->m_vy, 0);

    // While bullets are erased the bit still comes with the shot.
    mAttackBits = 0;
    vlt::mEraseState = 1;
    minion->m_state = MS_AIM;
    minion->m_timer = 0;
    for (int f = 0; f < 125; ++f) {
        Frame();
    }
    EXPECT_EQ(mAttackBits, MINION_SHOT_BIT);
}

TEST_F(Vt10bTest, AMinionShotLivesOnItsCullBoxEdgeAndDiesPastItWithoutAChip) {
    const int32_t vx = StepX(0, Param(P_MINION_SHOT_SPEED));
    struct Case {
        int32_t x, y;
        int angle;
        bool lives;
    };
    const Case cases[] = {
        {(655 << 16) - vx, 240 << 16, 0, true},
        {(655 << 16) - vx + 1, 240 << 16, 0, false},
        {320 << 16, (-16 << 16) - StepY(3072, Param(P_MINION_SHOT_SPEED)), 3072, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CMinionShot shot(c.x, c.y, c.angle);
        EXPECT_EQ(shot.Update(), c.lives);
        m_list.Flush();
        EXPECT_EQ(CountOf<CScoreChip>(), 0);
    }
}

TEST_F(Vt10bTest, APodShotStartsInsideItsBoxAndTurnsBackOnXFirstThenY) {
    CAttack32Shot shot(0, 500 << 16, 2560, 0); // up and to the left, from beyond the corner
    EXPECT_EQ(shot.m_x, 4 << 16);
    EXPECT_EQ(shot.m_y, 476 << 16);
    ASSERT_TRUE(shot.Update());
    EXPECT_EQ(shot.m_angle, 3584); // off the left wall only: the y step stays inside
    EXPECT_EQ(shot.m_cell, AngleToDirection(3584, 5));
    EXPECT_GT(shot.m_x, 4 << 16);

    CAttack32Shot corner(0, 0, 2560, 1);
    ASSERT_TRUE(corner.Update());
    EXPECT_EQ(corner.m_angle, 512); // x first (to 3584), then y on the new angle
    EXPECT_GT(corner.m_x, 4 << 16);
    EXPECT_GT(corner.m_y, 4 << 16);
}

// Every shot steps its speed along its heading as loaded: a negative speed flies backwards, 0 stands, one of
// many pixels takes them all in one step. A star shot's life is its range over its speed, so one of speed 0
// has none and ends in its first update, and a backward one flies on a life that never counts to 0. The
// missiles are launched away from the marker (above them), neither braking nor steering.
TEST_F(Vt10bTest, ShotsStepTheirSpeedsAsLoaded) {
    enum Shot { MINION, RAY, CROSS, LASER, STAR, SPLINTER, POD, DART, SEEKER };
    using Case = testing_support::ShotStepCase<Shot>;
    constexpr int32_t kPixel = 0x10000;
    const Case cases[] = {
        {"minion shot backwards", MINION, P_MINION_SHOT_SPEED, -3 * kPixel, {317, 314, 311}},
        {"minion shot standing", MINION, P_MINION_SHOT_SPEED, 0, {320, 320, 320}},
        {"ray backwards", RAY, P_A1_RAY_SPEED, -2 * kPixel, {318, 316, 314}},
        {"ray of 40 pixels", RAY, P_A1_RAY_SPEED, 40 * kPixel, {360, 400, 440}},
        {"four-way shot backwards", CROSS, P_A2_SHOT_SPEED, -3 * kPixel, {317, 314, 311}},
        {"four-way shot of 30 pixels", CROSS, P_A2_SHOT_SPEED, 30 * kPixel, {350, 380, 410}},
        {"laser backwards", LASER, P_A2_LASER_SPEED, -3 * kPixel, {317, 314, 311}},
        {"laser standing", LASER, P_A2_LASER_SPEED, 0, {320, 320, 320}},
        {"star shot backwards", STAR, P_A4_SHOT_SPEED, -3 * kPixel, {317, 314, 311}},
        {"star shot standing", STAR, P_A4_SHOT_SPEED, 0, {-1, -1, -1}},
        {"star shot of 40 pixels", STAR, P_A4_SHOT_SPEED, 40 * kPixel, {360, 400, 440}},
        {"splinter backwards", SPLINTER, P_A4_SPLINTER_SPEED, -3 * kPixel, {317, 314, 311}},
        {"splinter standing", SPLINTER, P_A4_SPLINTER_SPEED, 0, {320, 320, 320}},
        {"pod shot backwards", POD, P_A32_SHOT_SPEED, -3 * kPixel, {317, 314, 311}},
        {"pod shot of 30 pixels", POD, P_A32_SHOT_SPEED, 30 * kPixel, {350, 380, 410}},
        {"dart backwards", DART, P_DART_SPEED, -3 * kPixel, {317, 314, 311}},
        {"dart of 40 pixels", DART, P_DART_SPEED, 40 * kPixel, {360, 400, 440}},
        {"seeker backwards", SEEKER, P_SEEKER_SPEED, -3 * kPixel, {317, 314, 311}},
        {"seeker of 40 pixels", SEEKER, P_SEEKER_SPEED, 40 * kPixel, {360, 400, 440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The star shot's three kinds alike; the pod shot flies straight (no bouncing age).
        UseParams({{c.field, c.speed},
                   {P_A4_SHOT_SPEED + 1, c.shot == STAR ? c.speed : Param(P_A4_SHOT_SPEED + 1)},
                   {P_A4_SHOT_SPEED + 2, c.shot == STAR ? c.speed : Param(P_A4_SHOT_SPEED + 2)},
                   {P_A32_BOUNCE, 0},
                   {P_DART_BRAKE, 0},
                   {P_DART_SLOW, INT32_MIN},
                   {P_DART_TURN_FIRST, 0},
                   {P_DART_AGE, INT32_MAX},
                   {P_SEEKER_STEER, INT32_MAX},
                   {P_SEEKER_STEER + 1, INT32_MAX},
                   {P_SEEKER_STEER + 2, INT32_MAX},
                   {P_SEEKER_STEER_END, INT32_MAX},
                   {P_SEEKER_AGE, INT32_MAX}});
        vlt::mMarkerX = 320;
        vlt::mMarkerY = 0;
        const int32_t x = 320 * kPixel;
        const int32_t y = 240 * kPixel;
        switch (c.shot) {
        case MINION:
            testing_support::ExpectStepsAlongX(std::make_unique<CMinionShot>(x, y, 0), c.x);
            break;
        case RAY:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack1Ray>(x, y, 0, 0), c.x);
            break;
        case CROSS:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack2Shot>(x, y, 0), c.x);
            break;
        case LASER:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack2Laser>(x, y, 0, 0), c.x);
            break;
        case STAR:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack4Shot>(x, y, 0), c.x);
            break;
        case SPLINTER:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack4Splinter>(x, y, 0), c.x);
            break;
        case POD:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack32Shot>(x, y, 0, 0), c.x);
            break;
        case DART:
            testing_support::ExpectStepsAlongX(std::make_unique<CDart>(x, y, 0), c.x);
            break;
        case SEEKER:
            testing_support::ExpectStepsAlongX(std::make_unique<CSeeker>(x, y, 0), c.x);
            break;
        }
        m_list.Clear();
    }
}

// A pod shot is turned back at the box's walls while its age is below the bouncing age: at 0 or below it
// never bounces and flies out; its age stops at its greatest value.
TEST_F(Vt10bTest, APodShotBouncesBelowItsBouncingAgeAndNeverAtZeroOrBelow) {
    struct Case {
        int32_t bounce;
        int32_t angle;
        int32_t x;
    };
    const Case cases[] = {
        {1, 2048, 630}, {INT32_MAX, 2048, 630}, {0, 0, 640}, {-5, 0, 640}, {INT32_MIN, 0, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bounce);
        UseParams({{P_A32_BOUNCE, c.bounce}, {P_A32_SHOT_SPEED, 5 << 16}});
        CAttack32Shot shot(635 << 16, 240 << 16, 0, 0);
        ASSERT_TRUE(shot.Update());
        EXPECT_EQ(shot.m_angle, c.angle);
        EXPECT_EQ(shot.m_x >> 16, c.x);
    }
    CAttack32Shot old(320 << 16, 240 << 16, 0, 0);
    old.m_age = INT32_MAX;
    ASSERT_TRUE(old.Update());
    EXPECT_EQ(old.m_age, INT32_MAX);
}

// The per-frame rates add to a budget that gives out one each time it holds a whole one: at most one a
// frame (the bolt's trail gives out all it holds). The budget is a plain 32-bit sum: the greatest rate
// wraps it below 0 every other frame, and 0 or below gives none until the sum wraps round to the top (the
// least rate past a whole one: every other frame). Only the trail's budget, whose every whole one is a
// puff of the same frame, stops at its least value.
TEST_F(Vt10bTest, RatesGiveOutWhatTheirBudgetHoldsAndNothingAtZeroOrBelow) {
    enum Kind { SEGMENTS, LAUNCHES, PUFFS, TRAIL, PAIRS };
    struct Case {
        const char* name;
        Kind kind;
        int32_t rate;
        int given; // over eight frames (the launches and pairs from the attack's first)
    };
    constexpr int32_t kOne = 0x10000;
    const Case cases[] = {
        {"segments at 0", SEGMENTS, 0, 0},
        {"segments below 0", SEGMENTS, INT32_MIN, 0},
        {"segments at a half", SEGMENTS, kOne / 2, 4},
        {"segments at three", SEGMENTS, 3 * kOne, 8},
        {"segments at the most", SEGMENTS, INT32_MAX, 4},
        {"segments wrapped round from below 0", SEGMENTS, INT32_MIN + kOne, 4},
        {"launches below 0", LAUNCHES, -kOne, 0},
        {"launches at three", LAUNCHES, 3 * kOne, 7},
        {"launches at the most", LAUNCHES, INT32_MAX, 4},
        {"puffs below 0", PUFFS, INT32_MIN, 0},
        {"puffs at a half", PUFFS, kOne / 2, 4},
        {"puffs at the most", PUFFS, INT32_MAX, 4},
        {"trail below 0", TRAIL, -1, 0},
        {"trail held at its least", TRAIL, INT32_MIN + kOne, 0},
        {"trail at three", TRAIL, 3 * kOne, 24},
        {"pairs at 0", PAIRS, 0, 0},
        {"pairs at three", PAIRS, 3 * kOne, 12},
        {"pairs at the most", PAIRS, INT32_MAX, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.Clear();
        const int field = c.kind == SEGMENTS   ? P_A1_SEGMENT_RATE
                          : c.kind == LAUNCHES ? P_A8_LAUNCH_RATE
                          : c.kind == PUFFS    ? P_PUFF_RATE_A
                          : c.kind == TRAIL    ? P_BOLT_TRAIL_RATE
                                               : P_A32_FIRE_RATE;
        UseParams({{field, c.rate},
                   {P_PUFF_RATE_A, c.kind == PUFFS ? c.rate : 0},
                   {P_PUFF_RATE_B, 0},
                   {P_A8_WAIT, 0},
                   {P_A8_LAUNCH_FRAMES, 1000},
                   {P_A8_SEEKER_CONE, 4096},
                   {P_A32_WAIT, 0},
                   {P_A32_UNFOLD, 1},
                   {P_A32_FIRE, 1000}});
        EXPECT_EQ(Param(field), c.rate);
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        QuietMinions(*boss);
        std::unique_ptr<CTask> mover;
        switch (c.kind) {
        case SEGMENTS:
            mover = std::make_unique<CAttack1Ray>(320 << 16, 240 << 16, 0, 0);
            break;
        case PUFFS:
            mover = std::make_unique<CDart>(320 << 16, 240 << 16, 0);
            break;
        case TRAIL: {
            auto bolt = std::make_unique<CBolt>(320 << 16, 240 << 16);
            bolt->m_tx = 20 << 16; // far off to the left, with the bolt flying right: it never arrives
            bolt->m_ty = 240 << 16;
            bolt->m_vx = StepX(0, Param(P_BOLT_STEP));
            bolt->m_vy = 0;
            mover = std::move(bolt);
            break;
        }
        case LAUNCHES:
            Add(new CAttack8(*boss, AttackRows()[3]));
            break;
        case PAIRS:
            Add(new CAttack32(*boss, AttackRows()[5]));
            break;
        }
        // The missiles end their wait in the first frame, the pods their unfolding in the second.
        for (int f = 0; f < 8; ++f) {
            if (mover) {
                ASSERT_TRUE(mover->Update());
            } else {
                Frame();
            }
        }
        m_list.Flush();
        const int given = c.kind == SEGMENTS   ? CountOf<CAttack1Segment>()
                          : c.kind == LAUNCHES ? CountOf<CDart>()
                          : c.kind == PUFFS    ? CountOf<CSpark16>()
                          : c.kind == TRAIL    ? CountOf<CPuff>() + CountOf<CSpark16>()
                                               : CountOf<CAttack32Shot>();
        EXPECT_EQ(given, c.given);
    }
}

// A blast flashes from its first frame while its frame count is at most the flashing frames: below 0 not at
// all, 0 in its first frame only, and a long one for as long as it lasts (the count stops at its greatest
// value).
TEST_F(Vt10bTest, ABlastFlashesForItsFlashingFramesAndNotAtAllBelowZero) {
    struct Case {
        int32_t frames;
        int flashes; // over five frames of the blast, six a frame
    };
    for (const Case c : {Case{INT32_MIN, 0}, Case{-1, 0}, Case{0, 6}, Case{2, 18}, Case{INT32_MAX, 30}}) {
        SCOPED_TRACE(c.frames);
        m_list.Clear();
        UseParams({{P_BOLT_FLASH_FRAMES, c.frames}, {P_BOLT_CROSS_PERIOD, 0}});
        CBolt bolt(320 << 16, 240 << 16);
        bolt.m_phase = 1;
        bolt.m_frame = Param(P_BOLT_FUSE); // the fuse runs out in the next update
        for (int f = 0; f < 5; ++f) {
            ASSERT_TRUE(bolt.Update());
        }
        EXPECT_EQ(bolt.m_phase, 2);
        m_list.Flush();
        EXPECT_EQ(CountOf<CFlash16>() + CountOf<CFlash15>(), c.flashes);
    }
    UseParams({{P_BOLT_FLASH_FRAMES, INT32_MAX}});
    CBolt old(320 << 16, 240 << 16);
    old.m_phase = 2;
    old.m_frame = INT32_MAX;
    ASSERT_TRUE(old.Update());
    EXPECT_EQ(old.m_frame, INT32_MAX);
}

// A charge, segment or afterimage of cell step 0 stays at its cell for as long as the stage lasts (the
// charge's frame count stops at its greatest value).
TEST_F(Vt10bTest, ThingsOfCellStepZeroStayAtTheirCell) {
    UseParams({{P_A1_CHARGE_ANIM, 0}, {P_A1_CHARGE_ANIM_AFTER, 0}, {P_A1_SEGMENT_ANIM, 0}, {P_A2_FADE, 0}});
    CAttack1Charge charge(320 << 16, 240 << 16, 0, 0);
    charge.m_frame = INT32_MAX;
    CAttack1Segment segment(320 << 16, 240 << 16, 0, 0);
    CAttack2Afterimage afterimage(320 << 16, 40 << 16, 240 << 16, 0);
    for (int f = 0; f < 3; ++f) {
        ASSERT_TRUE(charge.Update());
        ASSERT_TRUE(segment.Update());
        ASSERT_TRUE(afterimage.Update());
    }
    EXPECT_EQ(charge.m_frame, INT32_MAX);
    EXPECT_EQ(charge.m_anim, 0);
    EXPECT_EQ(segment.m_anim, 0);
    EXPECT_EQ(afterimage.m_anim, 0);
}

TEST_F(Vt10bTest, ADartNearTheMarkersDirectionTurnsOntoItAndLocks) {
    // The marker straight to the right of (320, 240).
    struct Case {
        int angle;
        int32_t state;
        int32_t angleAfter;
    };
    const Case cases[] = {
        {10, 4, 0},     // within the first turn limit: onto the marker at once
        {4090, 4, 0},   // from the other side
        {100, 2, 84},   // turned by the limit, now within 128: locked on
        {1000, 0, 984}, // far off: still braking
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        CDart dart(320 << 16, 240 << 16, c.angle);
        ASSERT_TRUE(dart.Update());
        EXPECT_EQ(dart.m_state, c.state);
        EXPECT_EQ(dart.m_angle, c.angleAfter);
    }
}

TEST_F(Vt10bTest, SeekersNeverLeaveTowardTheMarkerButDartsGoEveryWay) {
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    QuietMinions(*boss);
    // A launch every frame for 60 frames, without puffs, so that the list has room for every missile.
    UseParams({{P_A8_LAUNCH_RATE, 0x10000},
               {P_A8_LAUNCH_FRAMES, 60},
               {P_A8_WAIT, 1},
               {P_PUFF_RATE_A, 0},
               {P_PUFF_RATE_B, 0}});
    Add(new CAttack8(*boss, AttackRows()[3]));
    const int toMarker = MarkerAngleFrom(boss->m_x, boss->m_y);
    const int32_t cone = Param(P_A8_SEEKER_CONE);
    int darts = 0, seekers = 0, nearDarts = 0;
    for (int f = 0; f < 80; ++f) {
        Frame();
        ForEach<CSeeker>([&](CSeeker& s) {
            if (s.m_age == 0) {
                ++seekers;
                const int off = WrapAngle(toMarker - s.m_angle);
                EXPECT_TRUE(cone < off && off < 4096 - cone) << s.m_angle;
            }
        });
        ForEach<CDart>([&](CDart& d) {
            if (d.m_age == 0) {
                ++darts;
                const int off = WrapAngle(toMarker - d.m_angle);
                nearDarts += off <= cone || off >= 4096 - cone;
            }
        });
    }
    EXPECT_EQ(darts, 60);
    EXPECT_GT(nearDarts, 0);
    EXPECT_EQ(seekers + nearDarts, darts);
}

TEST_F(Vt10bTest, BoltsAimAtPointsFarFromTheStartOnBothAxes) {
    const int32_t least = Param(P_BOLT_MIN_DISTANCE);
    for (int i = 0; i < 200; ++i) {
        CBolt bolt(320 << 16, 240 << 16);
        EXPECT_GT(std::abs((bolt.m_tx >> 16) - 320), least);
        EXPECT_GT(std::abs((bolt.m_ty >> 16) - 240), least);
        EXPECT_GE(bolt.m_tx, 0);
        EXPECT_LT(bolt.m_tx >> 16, 640);
        EXPECT_LT(bolt.m_ty >> 16, 480);
    }
}

// A firing that never ends, lasers that never leave: the cross fires its three a frame while fewer than
// the most stand, then none until an erase takes them, counting each it leaves out.
TEST_F(Vt10bTest, NoMoreThanTheMostLasersStandAtOnce) {
    m_list.Create(LASERS_MOST + 1024, 16, 32); // room for more than the most
    UseParams({{P_A2_FIRE, INT32_MAX}, {P_A2_LASER_SPEED, 0}, {P_A2_LASER_STEP, 0}});
    ASSERT_NE(FiringCross(), nullptr);
    CWorkBound::ClearAll();
    int most = 0;
    for (int f = 0; f < LASERS_MOST / 3 + 20; ++f) {
        Frame();
        most = std::max(most, CountOf<CAttack2Laser>());
        ASSERT_LE(CountOf<CAttack2Laser>(), LASERS_MOST) << f;
    }
    EXPECT_EQ(most, LASERS_MOST);
    const int64_t refused = gLaserBound.Refused();
    EXPECT_GT(refused, 0);
    Frame();
    EXPECT_EQ(gLaserBound.Refused(), refused + 3); // every one of a full frame's three
    EXPECT_EQ(gLaserBound.Peak(), LASERS_MOST + 1);
    // Once an erase has taken them, the cross fires again.
    vlt::mEraseState = 1;
    Frame();
    vlt::mEraseState = 0;
    Frame();
    EXPECT_GT(CountOf<CAttack2Laser>(), 0);
    EXPECT_LE(CountOf<CAttack2Laser>(), 6);
    m_list.Clear();
    EXPECT_EQ(CAttack2Laser::Standing(), 0);
}

// A firing of three seconds at a pixel a frame, from the field's centre: only a few of the fastest lasers
// (a pixel and a half a frame) have left by its end, and every one of them flew.
TEST_F(Vt10bTest, AThreeSecondFiringOfSlowLasersRefusesNone) {
    m_list.Create(4096, 16, 32);
    UseParams({{P_A2_FIRE, 180}, {P_A2_LASER_SPEED, 1 << 16}, {P_A2_VOLLEY_PERIOD, 0}});
    ASSERT_NE(FiringCross(), nullptr);
    CWorkBound::ClearAll();
    for (int f = 0; f < 180; ++f) {
        Frame();
    }
    EXPECT_GE(CountOf<CAttack2Laser>(), 3 * 180 - 6);
    EXPECT_EQ(gLaserBound.Refused(), 0);
    m_list.Clear();
}

TEST_F(Vt10bTest, EveryArmTipOfTheCrossFiresAFourWayVolleyFromWhereItStoodBeforeTheSpin) {
    CAttack2* cross = FiringCross();
    ASSERT_NE(cross, nullptr);
    cross->m_radius = 48;
    cross->m_frame = Param(P_A2_VOLLEY_PERIOD);
    Frame();
    EXPECT_EQ(cross->m_angle, Param(P_A2_SPIN)); // it spun after firing
    EXPECT_EQ(CountOf<CAttack2Laser>(), 3);
    const int heading = WrapAngle(Param(P_A2_VOLLEY_TURN));
    std::vector<std::pair<POINT, int>> shots;
    ForEach<CAttack2Shot>([&](CAttack2Shot& shot) { shots.push_back({{shot.m_x, shot.m_y}, shot.m_angle}); });
    ASSERT_EQ(shots.size(), 16u);
    const POINT tips[4] = {{48, 0}, {0, 48}, {-48, 0}, {0, -48}};
    for (const POINT& tip : tips) {
        for (int turn = 0; turn < 4; ++turn) {
            const int angle = WrapAngle(heading + 1024 * turn);
            const int32_t x = cross->m_x + (tip.x << 16), y = cross->m_y + (tip.y << 16);
            // Made this frame, the shots first move in the next.
            const bool found = std::any_of(shots.begin(), shots.end(), [&](const auto& s) {
                return s.second == angle && s.first.x == x && s.first.y == y;
            });
            EXPECT_TRUE(found) << tip.x << "," << tip.y << " " << angle;
        }
    }
}

// The chips stand 5/3 of the laser's length step apart, as plain 32-bit products and sums: a length of
// any value places them where the wrapped sums come to, never held at the edge.
TEST_F(Vt10bTest, AnErasedLaserLeavesThreeChipsAlongIt) {
    struct Case {
        int32_t length;
        std::vector<int32_t> xs; // the chips' pixels, in order
    };
    const Case cases[] = {
        {3 << 16, {320, 325, 330}},         // 5/3 of the 3-pixel step apart
        {INT32_MAX, {320, 11242, 22165}},   // five lengths wrap to just under the greatest value
        {INT32_MIN, {-21526, -10603, 320}}, // five of the least are the least
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        m_list.Clear();
        CAttack2Laser laser(320 << 16, 240 << 16, 0, 0);
        laser.m_length = c.length;
        vlt::mEraseState = 1;
        EXPECT_FALSE(laser.Update());
        vlt::mEraseState = 0;
        m_list.Flush();
        std::vector<int32_t> xs;
        ForEach<CScoreChip>([&](CScoreChip& chip) { xs.push_back(chip.mX >> 16); });
        std::sort(xs.begin(), xs.end());
        EXPECT_EQ(xs, c.xs);
    }
}

// An erased ring segment adds its chip at the front of layer 3 and its three sparks at the back of layer
// 4; the shared erase burst the other units call keeps its sparks at the front.
TEST_F(Vt10bTest, AnErasedSegmentsSparksGoToTheBackOfTheirLayer) {
    struct CMark final : CTask {
        bool Update() override { return true; }
        void Draw() override {}
    };
    struct Case {
        const char* what;
        std::function<void()> erase;
        bool sparksLast;
    };
    const Case cases[] = {
        {"vt10b segment",
         [] {
             CAttack1Segment segment(320 << 16, 240 << 16, 0, 0);
             EXPECT_FALSE(segment.Update());
         },
         true},
        {"shared burst", [] { SpawnEraseBurst(320 << 16, 240 << 16, 3, ERASE_SPARK_8B); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_list.Clear();
        auto* mark = new CMark;
        Add(mark, BLAST_LAYER);
        vlt::mEraseState = 1;
        c.erase();
        vlt::mEraseState = 0;
        m_list.Flush();
        std::vector<bool> sparks; // layer 4 from its front: a spark or the mark
        for (m_list.Begin(BLAST_LAYER); !m_list.IsEnd(); m_list.Next()) {
            sparks.push_back(m_list.GetCurrent() != mark);
        }
        const std::vector<bool> expected = c.sparksLast ? std::vector<bool>{false, true, true, true}
                                                        : std::vector<bool>{true, true, true, false};
        EXPECT_EQ(sparks, expected);
        EXPECT_NE(Find<CScoreChip>(), nullptr);
    }
}

TEST_F(Vt10bTest, ASmallBossHoldsItsPlainSparkleCounter) {
    UseParams({{P_IDLE_LIMIT, 0}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    QuietMinions(*boss);
    boss->m_state = BS_TURN; // standing: the scale rule does not run
    boss->m_scale = 0x3000;
    const int32_t a = boss->m_sparkleTimerA;
    const int32_t b = boss->m_sparkleTimerB;
    Frame();
    EXPECT_EQ(boss->m_sparkleTimerA, a);
    EXPECT_EQ(boss->m_sparkleTimerB, b - 1);
    boss->m_scale = 0x3001;
    Frame();
    EXPECT_EQ(boss->m_sparkleTimerA, a - 1);
}

// Every sparkle source at once, the boss standing at full size and the minions quiet.
TEST_F(Vt10bTest, SparkleIntervalsOfZeroOrBelowShedNothing) {
    testing_support::ExpectOnlyAPositiveIntervalSheds(
        [this](int32_t interval) {
            m_list.Clear();
            const int fields[] = {P_BOSS_SPARKLE_A, P_BOSS_SPARKLE_B, P_MINION_SPARKLE_A, P_MINION_SPARKLE_B};
            UseParams(
                {{fields[0], interval}, {fields[1], interval}, {fields[2], interval}, {fields[3], interval}});
            for (int field : fields) {
                ASSERT_EQ(Param(field), interval) << field;
            }
            CBoss* boss = MakeBoss();
            ASSERT_NE(boss, nullptr);
            QuietMinions(*boss);
            boss->m_state = BS_TURN;
            boss->m_scale = 0x10000;
        },
        [this] {
            for (int f = 0; f < 30; ++f) {
                Frame();
            }
            return CountOf<vt10b::CSparkle>();
        });
}

// NORMAL: steps of 3 pixels and three steps a frame, arrival within 4 pixels on each axis, a fuse of 30
// frames, flashes for 24, a cross every 8 frames, and later crosses starting 0.375 of a frame later each.
TEST_F(Vt10bTest, ABoltArrivesOnItsPointAndExplodesAfterItsFuse) {
    ASSERT_EQ(Param(P_BOLT_STEP), 3 << 16);
    ASSERT_EQ(Param(P_BOLT_ARRIVAL), 4);
    ASSERT_EQ(Param(P_BOLT_FUSE), 30);
    ASSERT_EQ(Param(P_BOLT_FLASH_FRAMES), 24);
    ASSERT_EQ(Param(P_BOLT_CROSS_PERIOD), 8);
    auto puffs = [this] { return CountOf<CPuff>() + CountOf<CSpark16>(); };
    auto* bolt = new CBolt(320 << 16, 240 << 16);
    // Aimed 90 pixels straight to the right: the 29th step ends 3 pixels short, the second of the tenth
    // frame.
    bolt->m_tx = 410 << 16;
    bolt->m_ty = 240 << 16;
    bolt->m_angle = 0;
    bolt->m_vx = StepX(0, Param(P_BOLT_STEP));
    bolt->m_vy = 0;
    Add(bolt);
    for (int f = 0; f < 9; ++f) {
        Frame();
    }
    EXPECT_EQ(bolt->m_phase, 0);
    EXPECT_EQ(bolt->m_x, (320 + 81) << 16);
    const int trail = puffs();
    EXPECT_EQ(trail, 4); // half a puff a frame
    Frame();
    EXPECT_EQ(bolt->m_phase, 1);
    EXPECT_EQ(bolt->m_x, 410 << 16); // set onto its point
    EXPECT_EQ(bolt->m_y, 240 << 16);
    EXPECT_EQ(bolt->m_stepAcc, 2 << 16); // the frame's third step was not taken
    EXPECT_EQ(puffs() - trail, Param(P_BOLT_ARRIVAL_PUFFS) + 1);

    for (int f = 1; f < Param(P_BOLT_FUSE); ++f) {
        Frame();
    }
    EXPECT_EQ(bolt->m_phase, 1);
    EXPECT_EQ(CountOf<CFlash16>() + CountOf<CFlash15>(), 0);
    Frame(); // the fuse is out
    EXPECT_EQ(bolt->m_phase, 2);
    EXPECT_EQ(CountOf<CBoltCross>(), 1);
    EXPECT_EQ(CountOf<CFlash16>(), 2);
    EXPECT_EQ(CountOf<CFlash15>(), 4);
    // The flashes start where the step budget's leftover puts them, two pixels past the point.
    ForEach<CFlash15>([](CFlash15& flash) {
        EXPECT_EQ(flash.mX, 412 << 16);
        EXPECT_EQ(flash.mY, 240 << 16);
    });

    // Past the flashes the first arm frame of new crosses grows by 24,576 a frame; the bolt ends once it
    // passes 16 frames, on the 43rd growth.
    const int32_t growth = Param(P_CROSS_START_GROWTH) * 3 / 4;
    ASSERT_EQ(growth, 24576);
    for (int f = 1; f < Param(P_BOLT_FLASH_FRAMES) + 43; ++f) {
        Frame();
    }
    ASSERT_EQ(CountOf<CBolt>(), 1);
    EXPECT_EQ(bolt->m_start, 42 * growth);
    Frame();
    EXPECT_EQ(CountOf<CBolt>(), 0);
}

// A cross's arm frame and reach are plain 32-bit sums: at a last frame of the greatest value over a life of
// two frames, the third step wraps the frame below 0, so the cross lives on, its reach wrapped as well.
TEST_F(Vt10bTest, ACrossesFrameAndReachWrapAsPlainSums) {
    UseParams({{P_CROSS_LAST_FRAME, INT32_MAX}, {P_CROSS_REACH, INT32_MAX}, {P_CROSS_LIFE, 2}});
    CBoltCross cross(320 << 16, 240 << 16, 0);
    const int32_t step = INT32_MAX / 2;
    for (int f = 1; f <= 3; ++f) {
        ASSERT_TRUE(cross.Update()) << f;
        m_list.Clear();
    }
    EXPECT_EQ(cross.m_anim, static_cast<int32_t>(3u * static_cast<uint32_t>(step)));
    EXPECT_EQ(cross.m_reach, static_cast<int32_t>(3u * static_cast<uint32_t>(step)));
    EXPECT_LT(cross.m_reach, 0);
}

// An erased cross leaves, at each arm tip in the order +x, -x, +y, -y, a chip (its speed drawn before its
// heading) and then a late-drawn flash (life, heading and speed drawn in that order).
TEST_F(Vt10bTest, AnErasedCrossLeavesAChipAndAFlashAtEachArmTip) {
    auto* cross = new CBoltCross(320 << 16, 240 << 16, 0);
    Add(cross, Param(P_CROSS_LAYER));
    Frame();
    Frame();
    const int32_t r = 2 * (Param(P_CROSS_REACH) / Param(P_CROSS_LIFE));
    ASSERT_EQ(cross->m_reach, r);
    ASSERT_EQ(r, 3 << 16);
    const POINT tips[4] = {{(320 << 16) + r, 240 << 16},
                           {(320 << 16) - r, 240 << 16},
                           {320 << 16, (240 << 16) + r},
                           {320 << 16, (240 << 16) - r}};
    struct Draws {
        int32_t chipSpeed, chipAngle, life, flashAngle, flashSpeed;
    };
    SeedRandom1(77);
    SeedRandom2(5);
    Draws draws[4];
    for (Draws& d : draws) {
        d.chipSpeed = static_cast<int32_t>(Random1(32));
        d.chipAngle = static_cast<int32_t>(Random1(4096));
    }
    for (Draws& d : draws) {
        d.life = static_cast<int32_t>(Random1(50));
        d.flashAngle = static_cast<int32_t>(Random2(4096));
        d.flashSpeed = static_cast<int32_t>(Random1(32));
    }
    SeedRandom1(77);
    SeedRandom2(5);
    vlt::mEraseState = 1;
    Frame();
    vlt::mEraseState = 0;
    EXPECT_EQ(CountOf<CBoltCross>(), 0);
    ASSERT_EQ(CountOf<CScoreChip>(), 4);
    ASSERT_EQ(CountOf<CFlash16>(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        int32_t vx = 0, vy = 0;
        VectorFromAngle(draws[i].chipAngle, (draws[i].chipSpeed + 16) * 2048, &vx, &vy);
        int chips = 0;
        ForEach<CScoreChip>([&](CScoreChip& chip) {
            if (chip.mX == tips[i].x && chip.mY == tips[i].y) {
                ++chips;
                EXPECT_EQ(chip.mVX, vx);
                EXPECT_EQ(chip.mVY, vy);
            }
        });
        EXPECT_EQ(chips, 1);
        VectorFromAngle(draws[i].flashAngle, (draws[i].flashSpeed + 256) * 256, &vx, &vy);
        int flashes = 0;
        ForEach<CFlash16>([&](CFlash16& flash) {
            if (flash.mX == tips[i].x && flash.mY == tips[i].y) {
                ++flashes;
                EXPECT_EQ(flash.mVX, vx);
                EXPECT_EQ(flash.mVY, vy);
                EXPECT_EQ(flash.mAnimStep, 0x100000 / (draws[i].life + 40));
                EXPECT_EQ(flash.mLateDraw, 1);
            }
        });
        EXPECT_EQ(flashes, 1);
    }
}

// A chasing seeker (state 3) speeds up to its top, turns by at most its limit (a half turn counts the
// positive way) and flies straight once it points exactly at the marker.
TEST_F(Vt10bTest, AChasingSeekerTurnsByItsLimitAndStraightensOnTheMarker) {
    const int32_t turn = Param(P_SEEKER_TURN);
    const int32_t accel = Param(P_SEEKER_ACCEL);
    const int32_t top = Param(P_SEEKER_TOP);
    ASSERT_EQ(turn, 24);
    // The marker lies at angle 0 from (320, 240).
    struct Case {
        int angle;
        int32_t speed;
        int angleAfter;
        int32_t speedAfter;
        int32_t state;
    };
    const Case cases[] = {
        {2048, 2 << 16, 2048 + 24, (2 << 16) + accel, 3}, // half a turn off: the positive way
        {2047, 2 << 16, 2047 - 24, (2 << 16) + accel, 3}, // a step short of it: the shorter way back
        {100, 2 << 16, 76, (2 << 16) + accel, 3},
        {24, 2 << 16, 0, (2 << 16) + accel, 4}, // within the limit: onto the marker
        {4091, top - 1, 0, top, 4},             // from below, its speed held at the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        CSeeker seeker(320 << 16, 240 << 16, 0);
        seeker.m_state = 3;
        seeker.m_angle = c.angle;
        seeker.m_speed = c.speed;
        ASSERT_TRUE(seeker.Update());
        EXPECT_EQ(seeker.m_angle, c.angleAfter);
        EXPECT_EQ(seeker.m_speed, c.speedAfter);
        EXPECT_EQ(seeker.m_state, c.state);
        EXPECT_EQ(seeker.m_vx, StepX(c.angleAfter, c.speedAfter));
        EXPECT_EQ(seeker.m_vy, StepY(c.angleAfter, c.speedAfter));
        EXPECT_EQ(seeker.m_x, (320 << 16) + seeker.m_vx); // moved on the new heading
        EXPECT_EQ(seeker.m_y, (240 << 16) + seeker.m_vy);
    }
}

// A first wait of 0 ends the attack's waiting phase in its first frame; one that is never counted to holds
// the attack there (until the boss's ceiling frees the boss). Each attack from its own constructor.
TEST_F(Vt10bTest, AFirstWaitOfZeroEndsInTheAttacksFirstFrameAndANegativeOneNever) {
    struct Row {
        int row;  // of AttackRows
        int wait; // the field of its first wait
    };
    const Row rows[] = {{0, P_A1_WAIT}, {1, P_A1_WAIT},  {2, P_A4_WAIT},
                        {3, P_A8_WAIT}, {4, P_A16_WAIT}, {5, P_A32_WAIT}};
    struct Case {
        int32_t wait;
        int frames; // run before the check
        bool waiting;
    };
    for (const Row& r : rows) {
        for (const Case c : {Case{0, 1, false}, Case{-1, 300, true}, Case{INT32_MIN, 300, true}}) {
            SCOPED_TRACE(testing::Message() << "attack " << r.row << " wait " << c.wait);
            m_list.Clear();
            UseParams({{r.wait, c.wait}});
            ASSERT_EQ(Param(r.wait), c.wait);
            CBoss* boss = MakeBoss();
            ASSERT_NE(boss, nullptr);
            QuietMinions(*boss);
            const AttackRow& row = AttackRows()[r.row];
            CAttackBase* attack = nullptr;
            switch (r.row) {
            case 0:
                attack = new CAttack1(*boss, row, boss->m_scale);
                break;
            case 1:
                attack = new CAttack2(*boss, row);
                break;
            case 2:
                attack = new CAttack4(*boss, row);
                break;
            case 3:
                attack = new CAttack8(*boss, row);
                break;
            case 4:
                attack = new CAttack16(*boss, row);
                break;
            default:
                attack = new CAttack32(*boss, row);
                break;
            }
            Add(attack);
            for (int f = 0; f < c.frames; ++f) {
                Frame();
            }
            EXPECT_EQ(attack->m_phase == 0, c.waiting);
        }
    }
}

// Fields whose every value the code reads soundly load as they are: animation steps of any length or
// sign (StepLoop keeps them in their loop), counts a frame throws (held where they are thrown), jitters
// (0 and the least draw nothing), a charge period of 0 or below (no charges), a cross life below 0 (its
// steps backward) and any trail rate (its sum held).
TEST_F(Vt10bTest, FieldsReadSoundlyAtEveryValueLoadAsTheyAre) {
    const std::pair<int, int32_t> fields[] = {
        {P_BOSS_ANIM, INT32_MAX},       {P_BOSS_ANIM, -(1 << 16)},
        {P_MINION_ANIM, 9 << 16},       {P_MINION_SHOT_ANIM, INT32_MIN},
        {P_A1_PERIOD_JITTER, 0},        {P_A1_PERIOD_JITTER, INT32_MIN},
        {P_A1_TURN_JITTER, 0},          {P_A1_TURN_JITTER, -7},
        {P_A1_CHARGE_PERIOD, 0},        {P_A1_CHARGE_PERIOD, -5},
        {P_A4_END_MOTES15, 65},         {P_A4_END_MOTES16, -1},
        {P_A4_SPLINTERS, INT32_MAX},    {P_BOLT_ARRIVAL_PUFFS, 1000},
        {P_BOLT_TRAIL_RATE, INT32_MAX}, {P_CROSS_LIFE, -3},
        {P_CROSS_LIFE, INT32_MIN},
    };
    for (const auto& [field, value] : fields) {
        std::vector<int32_t> values = forge::Vt10bParams(forge::VT10B_NORMAL);
        values[static_cast<size_t>(field)] = value;
        ValidateParams(Params(), values.data(), "vt10b");
        EXPECT_EQ(values[static_cast<size_t>(field)], value) << field;
    }
    // An animation step past its loop, forward or back, keeps the boss's cell among its eight.
    for (int32_t step : {INT32_MAX, INT32_MIN, -(3 << 16) - 5}) {
        SCOPED_TRACE(step);
        m_list.Clear();
        UseParams({{P_BOSS_ANIM, step}});
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        for (int f = 0; f < 4; ++f) {
            Frame();
            ASSERT_GE(boss->m_anim, 0);
            ASSERT_LT(boss->m_anim, 8 << 16);
        }
    }
    m_list.Clear();
}

// A jitter whose twice is 0 in 32 bits, 0 or the least value, draws nothing and logs nothing: a ring's
// period and turning time are their fields less the jitter.
TEST_F(Vt10bTest, AJitterOfZeroOrTheLeastDrawsNothing) {
    for (int32_t jitter : {0, INT32_MIN}) {
        SCOPED_TRACE(jitter);
        UseParams({{P_A1_PERIOD, 16},
                   {P_A1_PERIOD + 1, 32},
                   {P_A1_PERIOD + 2, -64},
                   {P_A1_PERIOD_JITTER, jitter},
                   {P_A1_TURN_FRAMES, 50},
                   {P_A1_TURN_FRAMES + 1, 0},
                   {P_A1_TURN_FRAMES + 2, -20},
                   {P_A1_TURN_JITTER, jitter}});
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        testing_support::LogCapture log;
        const uint32_t seed = vlt::mRandomSeed1;
        const CAttack1 rings(*boss, AttackRows()[0], boss->m_scale);
        EXPECT_EQ(log.Messages(), std::vector<std::string>{});
        EXPECT_EQ(vlt::mRandomSeed1, seed);
        const int32_t periods[] = {16, 32, -64};
        const int32_t turns[] = {50, 0, -20};
        for (int r = 0; r < RING_COUNT; ++r) {
            const int32_t period = periods[r] - jitter;
            const int32_t speed = static_cast<int32_t>(int64_t{4096} / period);
            EXPECT_EQ(rings.m_ringSpeed[r], r == 1 ? speed : -speed) << r;
            EXPECT_EQ(rings.m_ringTurnFrames[r], turns[r] - jitter) << r;
        }
        m_list.Clear();
    }
}

// A ring's period and turning time load as they are: a period of many thousand frames leaves the ring
// standing (no whole step a frame), a negative one turns it the other way, and a turning time of 0 or
// below is kept, give or take the jitter.
TEST_F(Vt10bTest, RingPeriodsAndTurningTimesOfEveryLengthAndSignPlayAsDrawn) {
    UseParams({{P_A1_PERIOD, 2000},
               {P_A1_PERIOD + 1, -100},
               {P_A1_PERIOD + 2, 5000},
               {P_A1_PERIOD_JITTER, 1},
               {P_A1_TURN_FRAMES, 0},
               {P_A1_TURN_FRAMES + 1, 10},
               {P_A1_TURN_FRAMES + 2, -20},
               {P_A1_TURN_JITTER, 1}});
    const int32_t turns[] = {0, 10, -20};
    for (int r = 0; r < RING_COUNT; ++r) {
        EXPECT_EQ(Param(P_A1_TURN_FRAMES + r), turns[r]) << r;
    }
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    const CAttack1 rings(*boss, AttackRows()[0], boss->m_scale);
    EXPECT_EQ(rings.m_ringSpeed[0], -(4096 / 2000)); // rings 0 and 2 turn back, ring 1 forward
    EXPECT_EQ(rings.m_ringSpeed[1], 4096 / -100);
    EXPECT_EQ(rings.m_ringSpeed[2], 0);
    for (int r = 0; r < RING_COUNT; ++r) {
        EXPECT_GE(rings.m_ringTurnFrames[r], turns[r] - 1) << r;
        EXPECT_LE(rings.m_ringTurnFrames[r], turns[r]) << r;
    }

    // The widest draws: periods, turning times and jitters at their ends load as they are and draw in 64
    // bits.
    UseParams({{P_A1_PERIOD, INT32_MIN},
               {P_A1_PERIOD_JITTER, INT32_MAX},
               {P_A1_TURN_FRAMES, INT32_MAX},
               {P_A1_TURN_JITTER, 1}});
    EXPECT_EQ(Param(P_A1_PERIOD), INT32_MIN);
    EXPECT_EQ(Param(P_A1_PERIOD_JITTER), INT32_MAX);
    EXPECT_EQ(Param(P_A1_TURN_FRAMES), INT32_MAX);
    const CAttack1 wide(*boss, AttackRows()[0], boss->m_scale);
    EXPECT_GE(wide.m_ringSpeed[0], 0); // a period of -2^32 + 1 .. -3, negated for ring 0
    EXPECT_LE(wide.m_ringSpeed[0], 4096 / 3);
    EXPECT_GE(wide.m_ringTurnFrames[0], INT32_MAX - 1);
}

// A ring counts its frames up to its greatest value and stays there: a turning time it never meets leaves it
// turning.
TEST_F(Vt10bTest, ARingsCountStopsAtItsGreatestValue) {
    UseParams({{P_A1_TURN_FRAMES, -20}, {P_A1_TURN_JITTER, 1}, {P_A1_LAST_CYCLE, INT32_MAX}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    auto* rings = new CAttack1(*boss, AttackRows()[0], boss->m_scale);
    Add(rings);
    rings->m_phase = 4;
    rings->m_ringCount[0] = INT32_MAX;
    const int32_t angle = rings->m_ringAngle[0];
    Frame();
    EXPECT_EQ(rings->m_ringState[0], 0);
    EXPECT_EQ(rings->m_ringCount[0], INT32_MAX);
    EXPECT_EQ(rings->m_ringAngle[0], WrapAngle(angle + rings->m_ringSpeed[0]));
}

// A seeker goes with every dart unless the dart's direction lies within the cone about the marker's: a cone
// of 0 or below leaves no direction out, and one whose 4096 less it wraps below it (the least value) leaves
// every direction out, as does a cone of half a turn or more.
TEST_F(Vt10bTest, ASeekerConeOfAnyValueSendsSeekersOutsideIt) {
    struct Case {
        int32_t cone;
        bool seekers; // one with every dart
    };
    for (const Case c : {Case{-1, true}, Case{4096 - INT32_MAX, true}, Case{INT32_MIN, false},
                         Case{2048, false}, Case{INT32_MAX, false}}) {
        SCOPED_TRACE(c.cone);
        m_list.Clear();
        UseParams({{P_A8_SEEKER_CONE, c.cone},
                   {P_A8_LAUNCH_RATE, 0x10000},
                   {P_A8_LAUNCH_FRAMES, 40},
                   {P_A8_WAIT, 1},
                   {P_PUFF_RATE_A, 0},
                   {P_PUFF_RATE_B, 0}});
        ASSERT_EQ(Param(P_A8_SEEKER_CONE), c.cone);
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        QuietMinions(*boss);
        Add(new CAttack8(*boss, AttackRows()[3]));
        int darts = 0, seekers = 0;
        for (int f = 0; f < 50; ++f) {
            Frame();
            ForEach<CSeeker>([&](CSeeker& m) { seekers += m.m_age == 0; });
            ForEach<CDart>([&](CDart& m) { darts += m.m_age == 0; });
        }
        EXPECT_EQ(darts, 40);
        EXPECT_EQ(seekers, c.seekers ? darts : 0);
    }
}

// A beam segment hurts while its phase is below its field, whatever the field holds: 0 or below never, a
// phase it never reaches through all its twelve frames.
TEST_F(Vt10bTest, ASegmentHurtsWhileItsPhaseIsBelowItsFieldOfAnyValue) {
    struct Case {
        int32_t hurts;
        int hits; // of the 47 updates it lives (a quarter frame each)
    };
    const Case cases[] = {{INT32_MIN, 0}, {-1, 0}, {0, 0}, {3 << 16, 11}, {12 << 16, 47}, {INT32_MAX, 47}};
    mSegmentSprites[0] = HitSet(384, 4);
    vlt::mPlayFlags = PF_PLAYING;
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 240;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hurts);
        UseParams({{P_A1_SEGMENT_ANIM, 1 << 14}, {P_A1_SEGMENT_HURTS, c.hurts}});
        ASSERT_EQ(Param(P_A1_SEGMENT_HURTS), c.hurts);
        CAttack1Segment segment(320 << 16, 240 << 16, 0, 0);
        int hits = 0, lives = 0;
        for (int f = 0; f < 100 && segment.Update(); ++f) {
            ++lives;
            hits += vlt::mMarkerHit != 0;
            vlt::mMarkerHit = 0;
        }
        EXPECT_EQ(lives, 47);
        EXPECT_EQ(hits, c.hits);
    }
    mSegmentSprites[0].reset();
}

// A bolt's fuse and a star burst's wait count from 0: 0 goes off in the first frame it is counted (the
// bolt's arrival frame, the burst's first update), a long one is kept, and one below 0 never comes: the bolt
// stands until an erase, the burst for good.
TEST_F(Vt10bTest, AFuseOrBurstWaitOfZeroGoesOffAtOnceAndOneBelowZeroNever) {
    struct Case {
        int32_t value;
        int frames;   // run
        bool goneOff; // by then
    };
    const Case cases[] = {
        {0, 1, true}, {3, 4, true}, {5000, 300, false}, {-1, 300, false}, {INT32_MIN, 300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        {
            SCOPED_TRACE("bolt");
            m_list.Clear();
            UseParams({{P_BOLT_FUSE, c.value}});
            ASSERT_EQ(Param(P_BOLT_FUSE), c.value);
            auto* bolt = AddArrivingBolt();
            for (int f = 0; f < c.frames; ++f) {
                Frame();
            }
            EXPECT_EQ(bolt->m_phase, c.goneOff ? 2 : 1);
            if (c.value < 0) {
                // Held at its greatest, the count never meets a fuse below 0; an erase takes the bolt.
                bolt->m_frame = INT32_MAX - 1;
                for (int f = 0; f < 3; ++f) {
                    Frame();
                }
                EXPECT_EQ(bolt->m_phase, 1);
                vlt::mEraseState = 1;
                Frame();
                vlt::mEraseState = 0;
                EXPECT_EQ(CountOf<CBolt>(), 0);
            }
        }
        {
            SCOPED_TRACE("burst");
            m_list.Clear();
            UseParams({{P_A4_BURST_WAIT, c.value}});
            ASSERT_EQ(Param(P_A4_BURST_WAIT), c.value);
            auto* burst = new CAttack4Burst(320 << 16, 240 << 16);
            Add(burst);
            for (int f = 0; f < c.frames; ++f) {
                Frame();
            }
            EXPECT_EQ(CountOf<CAttack4Burst>(), c.goneOff ? 0 : 1);
            EXPECT_EQ(CountOf<CAttack4Splinter>(), c.goneOff ? Param(P_A4_SPLINTERS) : 0);
            if (!c.goneOff && c.value < 0) {
                burst->m_count = INT32_MAX - 1;
                for (int f = 0; f < 3; ++f) {
                    Frame();
                }
                EXPECT_EQ(CountOf<CAttack4Burst>(), 1);
                EXPECT_EQ(CountOf<CAttack4Splinter>(), 0);
            }
        }
    }
}

// The turn limits of the darts, seekers and pods load as they are. A limit of half a turn or more turns a
// dart onto the marker in its first update from any heading; the least limit, whose negation wraps to
// itself, turns it by a whole number of turns: not at all.
TEST_F(Vt10bTest, TurnLimitsOfAnyValueTurnADartByTheirLimitWrapped) {
    for (const int field : {P_DART_TURN_FIRST, P_DART_TURN, P_SEEKER_TURN, P_POD_TURN}) {
        for (const int32_t limit : {-1, 2048, INT32_MAX, INT32_MIN}) {
            SCOPED_TRACE(testing::Message() << "field " << field << " limit " << limit);
            UseParams({{field, limit}});
            EXPECT_EQ(Param(field), limit);
        }
    }
    struct Case {
        int32_t limit;
        int32_t angle; // after the first update, from 2000 with the marker straight to the right
    };
    for (const Case c :
         {Case{2048, 0}, Case{5000, 0}, Case{INT32_MAX, 0}, Case{100, 1900}, Case{INT32_MIN, 2000}}) {
        SCOPED_TRACE(c.limit);
        UseParams({{P_DART_TURN_FIRST, c.limit}});
        CDart dart(320 << 16, 240 << 16, 2000);
        ASSERT_TRUE(dart.Update());
        EXPECT_EQ(dart.m_angle, c.angle);
        EXPECT_EQ(dart.m_state, c.angle == 0 ? 4 : 0);
    }
}

// Nothing culls a dart or a seeker before it flies straight: its point and velocity wrap in 32 bits as the
// game's sums do. A dart at the greatest speed straight ahead wraps round to the far side of its start; a
// seeker's velocity steered on past the greatest value wraps to the least.
TEST_F(Vt10bTest, MissilesNeverCulledMoveOnWrappingSums) {
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 100; // above: the dart does not face it
    UseParams({{P_DART_SPEED, INT32_MAX},
               {P_DART_BRAKE, 0},
               {P_DART_SLOW, INT32_MIN},
               {P_DART_TURN_FIRST, 0},
               {P_DART_AGE, INT32_MAX},
               {P_PUFF_RATE_A, 0},
               {P_PUFF_RATE_B, 0}});
    CDart dart(320 << 16, 240 << 16, 0);
    ASSERT_TRUE(dart.Update());
    EXPECT_EQ(dart.m_speed, INT32_MAX);
    EXPECT_EQ(dart.m_x, static_cast<int32_t>((320u << 16) + 0x7FFFFFFFu)); // 32,448 pixels to the left
    EXPECT_EQ(dart.m_y, 240 << 16);

    vlt::mMarkerX = 600; // straight to the right
    vlt::mMarkerY = 240;
    UseParams({{P_SEEKER_SPEED, INT32_MAX}, {P_SEEKER_STEER, 1}, {P_PUFF_RATE_A, 0}, {P_PUFF_RATE_B, 0}});
    CSeeker seeker(320 << 16, 240 << 16, 0);
    ASSERT_EQ(seeker.m_vx, INT32_MAX);
    ASSERT_TRUE(seeker.Update());
    EXPECT_EQ(seeker.m_vx, INT32_MIN + 0xFFFF);
    EXPECT_EQ(seeker.m_x, (320 << 16) + INT32_MIN + 0xFFFF);
}

// A bolt moves by one step for each whole pixel of its step a frame, at most CBolt::MOVES_MAX of them: a
// longer step keeps the rest of its budget for the next frame. Its trail puffs every whole puff its rate
// holds, at most CBolt::TRAIL_PUFFS_MOST, dropping the rest. What either leaves out is counted.
TEST_F(Vt10bTest, ABoltMovesAndPuffsWhatItsStepAndRateHoldUpToItsLimits) {
    struct Case {
        const char* name;
        int32_t step, rate;
        int moves, puffs;
        int64_t movesRefused, puffsRefused;
    };
    const Case cases[] = {
        {"a hundred pixels, ten puffs", 100 << 16, 10 << 16, 100, 10, 0, 0},
        {"at the limits", CBolt::MOVES_MAX << 16, CBolt::TRAIL_PUFFS_MOST << 16, CBolt::MOVES_MAX,
         CBolt::TRAIL_PUFFS_MOST, 0, 0},
        {"past them", 200 << 16, INT32_MAX, CBolt::MOVES_MAX, CBolt::TRAIL_PUFFS_MOST, 200 - CBolt::MOVES_MAX,
         (INT32_MAX >> 16) - CBolt::TRAIL_PUFFS_MOST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.Clear();
        UseParams({{P_BOLT_STEP, c.step}, {P_BOLT_TRAIL_RATE, c.rate}});
        ASSERT_EQ(Param(P_BOLT_STEP), c.step);
        ASSERT_EQ(Param(P_BOLT_TRAIL_RATE), c.rate);
        CWorkBound::ClearAll();
        auto* bolt = new CBolt(20 << 16, 20 << 16);
        bolt->m_tx = 600 << 16; // far: it does not arrive
        bolt->m_ty = 20 << 16;
        bolt->m_vx = 1 << 16;
        bolt->m_vy = 0;
        Add(bolt);
        Frame();
        EXPECT_EQ(bolt->m_x, (20 + c.moves) << 16);
        EXPECT_EQ(bolt->m_stepAcc, c.step - (c.moves << 16));
        EXPECT_EQ(bolt->m_acc, c.rate & 0xFFFF);
        EXPECT_EQ(CountOf<CPuff>() + CountOf<CSpark16>(), c.puffs);
        EXPECT_EQ(gBoltMoveBound.Refused(), c.movesRefused);
        EXPECT_EQ(gBoltPuffBound.Refused(), c.puffsRefused);
    }
    m_list.Clear();
}

// The counts a loop throws in one frame load as they are: each throws its count, none at 0 or below, and
// no more than THROWN_MOST, counting the rest.
TEST_F(Vt10bTest, ALoopThrowsItsCountUpToTheMostAFrame) {
    enum Thrower { MOTES15, MOTES16, SPLINTERS, ARRIVAL_PUFFS };
    const std::pair<Thrower, int> throwers[] = {{MOTES15, P_A4_END_MOTES15},
                                                {MOTES16, P_A4_END_MOTES16},
                                                {SPLINTERS, P_A4_SPLINTERS},
                                                {ARRIVAL_PUFFS, P_BOLT_ARRIVAL_PUFFS}};
    struct Case {
        int32_t count;
        int thrown;
        int64_t refused;
    };
    const Case cases[] = {{100, 100, 0},
                          {THROWN_MOST, THROWN_MOST, 0},
                          {INT32_MAX, THROWN_MOST, INT32_MAX - THROWN_MOST},
                          {0, 0, 0},
                          {-3, 0, 0},
                          {INT32_MIN, 0, 0}};
    m_list.Create(4096, 16, 32);
    for (const auto& [thrower, field] : throwers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << field << " at " << c.count);
            m_list.Clear();
            UseParams({{field, c.count}, {P_BOLT_TRAIL_RATE, 0}, {P_A4_BURST_WAIT, 0}});
            ASSERT_EQ(Param(field), c.count);
            CWorkBound::ClearAll();
            int thrown = 0;
            const CWorkBound* bound = &gMoteBound;
            switch (thrower) {
            case MOTES15: {
                // An erased star shot throws the first kind only.
                Add(new CAttack4Shot(320 << 16, 240 << 16, 0));
                vlt::mEraseState = 1;
                Frame();
                vlt::mEraseState = 0;
                thrown = CountOf<CMote15>();
                break;
            }
            case MOTES16: {
                // A shot that leaves its box on a life that trails nothing throws both kinds.
                UseParams({{field, c.count}, {P_A4_END_MOTES15, 0}, {P_BOLT_TRAIL_RATE, 0}});
                auto* shot = new CAttack4Shot(0, 240 << 16, 2048);
                shot->m_life = 2;
                Add(shot);
                Frame();
                thrown = CountOf<CMote16>();
                break;
            }
            case SPLINTERS:
                bound = &gSplinterBound;
                Add(new CAttack4Burst(320 << 16, 240 << 16));
                Frame();
                thrown = CountOf<CAttack4Splinter>();
                break;
            case ARRIVAL_PUFFS: {
                bound = &gArrivalPuffBound;
                auto* bolt = AddArrivingBolt();
                Frame();
                ASSERT_EQ(bolt->m_phase, 1);
                thrown = CountOf<CPuff>() + CountOf<CSpark16>();
                break;
            }
            }
            EXPECT_EQ(thrown, c.thrown);
            EXPECT_EQ(bound->Refused(), c.refused);
        }
    }
    m_list.Clear();
}

// The spins of the cross and the star and the volley's turn load as they are and play as their value taken
// modulo a whole turn: three turns and 16 steps as 16, the greatest value as one step back, the least as
// none.
TEST_F(Vt10bTest, SpinsAndTurnsOfAnyValuePlayAsTheirRemainder) {
    const std::pair<int32_t, int32_t> alike[] = {{16, 3 * 4096 + 16}, {-1, INT32_MAX}, {0, INT32_MIN}};
    for (const int field : {P_A2_SPIN, P_A2_VOLLEY_TURN, P_A4_SPIN}) {
        for (const auto& [plain, whole] : alike) {
            SCOPED_TRACE(testing::Message() << "field " << field << " " << whole << " as " << plain);
            std::vector<int32_t> headings[2];
            for (int k = 0; k < 2; ++k) {
                m_list.Clear();
                UseParams({{field, k == 0 ? plain : whole}, {P_A4_WAIT, 0}});
                ASSERT_EQ(Param(field), k == 0 ? plain : whole);
                CBoss* boss = MakeBoss();
                ASSERT_NE(boss, nullptr);
                QuietMinions(*boss);
                CTask* attack = field == P_A4_SPIN
                                    ? static_cast<CTask*>(new CAttack4(*boss, AttackRows()[2]))
                                    : static_cast<CTask*>(new CAttack2(*boss, AttackRows()[1]));
                Add(attack);
                for (int f = 0; f < 200; ++f) {
                    Frame();
                    if (auto* star = Find<CAttack4>(); star == attack) {
                        headings[k].push_back(star->m_memberAngle[0]);
                    } else if (auto* cross = Find<CAttack2>(); cross == attack) {
                        headings[k].push_back(field == P_A2_SPIN ? cross->m_angle : cross->m_emitAngle);
                    } else {
                        break; // it ended
                    }
                }
            }
            ASSERT_FALSE(headings[0].empty());
            EXPECT_EQ(headings[0].front() != headings[0].back(), plain != 0); // it spun, or stood
            EXPECT_EQ(headings[0], headings[1]);
        }
    }
}

// A blast sends a cross every period frames from its first, a negative period as its size; 0 sends none.
TEST_F(Vt10bTest, ABlastSendsACrossEveryPeriodOfEitherSignAndNoneAtZero) {
    struct Case {
        int32_t period;
        int crosses; // over the blast's first 24 frames
    };
    for (const Case c :
         {Case{8, 3}, Case{1, 24}, Case{100000, 1}, Case{0, 0}, Case{-8, 3}, Case{INT32_MIN, 1}}) {
        SCOPED_TRACE(c.period);
        m_list.Clear();
        UseParams({{P_BOLT_CROSS_PERIOD, c.period}, {P_BOLT_FUSE, 0}, {P_CROSS_LIFE, 1000}});
        ASSERT_EQ(Param(P_BOLT_CROSS_PERIOD), c.period);
        AddArrivingBolt(); // the fuse of 0 blasts it on arrival
        for (int f = 0; f < 24; ++f) {
            Frame();
        }
        EXPECT_EQ(CountOf<CBoltCross>(), c.crosses);
    }
}

} // namespace
