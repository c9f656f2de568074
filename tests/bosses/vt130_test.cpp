// vt130, the chain boss, on a field of enemy area without art: the chain behind the head, a body part's
// flight and return, the attack that ends only when every part is home, the ray crossings, the zone
// triangle, the three ring zones, the ring shots' speed inside the third triangle, the minion shot's own
// bit, and the fields' values at their edges (0, below 0, never met) as they play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt130.h"
#include "bosses/vt130_attacks.h"
#include "bosses/vt130_unit.h"
#include "platform/plane.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/shot_steps.h"
#include "tools/forge/params_vt130.h"

namespace {

using testing_support::BossTest;
using testing_support::TestField;
using namespace vt130;

constexpr int32_t RING_STAGE = 6; // the ring attack's stage of rings

class Vt130Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        EnterUnit(mUnit, UNIT_ROW, 28);
    }
    void TearDown() override {
        m_list.Clear();
        mBeamSprites.reset();
        mWaveHitSprites.reset();
        FreeUnitParams(mUnit);
        BossTest::TearDown();
    }

    using Changes = std::initializer_list<std::pair<int, int32_t>>;

    // The HARD column with some fields changed.
    void UseHardParams(Changes changes) {
        testing_support::AdoptChangedParams(mUnit, Params(), forge::Vt130Params(forge::VT130_HARD), changes,
                                            "vt130");
    }
    // The NORMAL column with some fields changed.
    void UseParams(Changes changes) {
        testing_support::AdoptChangedParams(mUnit, Params(), forge::Vt130Params(forge::VT130_NORMAL), changes,
                                            "vt130");
    }
    // The NORMAL column with the fields of given and of others changed, those of given checked to load as
    // given (call within ASSERT_NO_FATAL_FAILURE).
    void UseParamsAsGiven(Changes given, Changes others = {}) {
        std::vector<int32_t> values = forge::Vt130Params(forge::VT130_NORMAL);
        for (const auto& [index, value] : given) {
            values[static_cast<size_t>(index)] = value;
        }
        testing_support::AdoptChangedParams(mUnit, Params(), std::move(values), others, "vt130");
        for (const auto& [index, value] : given) {
            ASSERT_EQ(Param(index), value) << "field " << index;
        }
    }

    // The boss at the field's centre, heading right, standing, the state timer far off; the list flushed.
    CBoss* MakeBoss() {
        CreateBoss(&m_list);
        m_list.Flush();
        if (mBoss) {
            mBoss->m_angle = mBoss->m_targetAngle = 0;
            mBoss->m_state = 0;
            mBoss->m_timer = 10000;
        }
        return mBoss;
    }

    // Attack of attack row `row` started by boss a frame after it was made, in the list and flushed; with
    // attacking set, the boss is in its attack state first, which holds off its own attacks meanwhile.
    template <class Attack> Attack* StartAttack(CBoss& boss, int row, bool attacking = false) {
        Frame();
        if (attacking) {
            boss.m_state = BS_ATTACK;
        }
        auto* attack = new Attack(boss, AttackRows()[row]);
        m_list.Add(attack, ATTACK_LAYER, 1, 0);
        m_list.Flush();
        return attack;
    }
    CAttack16* StartRings(CBoss& boss) { return StartAttack<CAttack16>(boss, 3, true); }
    // Frames until the ring attack is in its ring stage (at most 3,000): the frames run, or -1.
    int PlayToRingStage(const CAttack16& attack) {
        return Until([&] { return attack.m_stage == RING_STAGE; }, 3000);
    }

    // The first task of class T in the list, on any layer, or null.
    template <class T> T* First() {
        for (uint32_t layer = 0; layer < m_list.GetLayerCount(); ++layer) {
            for (m_list.Begin(layer); !m_list.IsEnd(); m_list.Next()) {
                if (auto* task = dynamic_cast<T*>(m_list.GetCurrent())) {
                    return task;
                }
            }
        }
        return nullptr;
    }

    // n frames of play.
    void Frames(int n) {
        for (int f = 0; f < n; ++f) {
            Frame();
        }
    }
    // The boss's parts in mode.
    static int PartsIn(CBoss& boss, int32_t mode) {
        int n = 0;
        for (int i = 0; i < PART_COUNT; ++i) {
            n += boss.Part(i)->GetMode() == mode;
        }
        return n;
    }

    // The updates a wave at (300, 200) heading right lives (at most 1,000), and of them those that hit the
    // marker.
    struct WaveLife {
        int lived = 0, hurting = 0;
    };
    static WaveLife LiveAWave() {
        CAttack2Wave wave(300 << 16, 200 << 16, 0);
        WaveLife life;
        for (; life.lived < 1000; ++life.lived) {
            vlt::mMarkerHit = 0;
            if (!wave.Update()) {
                break;
            }
            life.hurting += vlt::mMarkerHit != 0;
        }
        return life;
    }

    TestField field;
};

TEST_F(Vt130Test, WithoutBendTheChainTrailsStraightBehindTheHead) {
    UseParams({{P_LINK_BEND, 0}, {P_MINIONS, 0}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_angle = 1024; // facing down: the chain hangs above
    Frame();
    const int32_t x = boss->m_x, y = boss->m_y;
    // Anchor 36 behind the head, each link 35 beyond its anchor, anchors 70 apart; the tip 16 beyond.
    for (int i = 0; i < LINK_COUNT; ++i) {
        EXPECT_EQ(mLinks[i].x, x) << i;
        EXPECT_EQ(mLinks[i].y, y - ((36 + 35 + 70 * i) << 16)) << i;
        EXPECT_EQ(mLinks[i].angle, 1024) << i;
    }
    EXPECT_EQ(mLinks[LINK_COUNT].y, y - ((36 + 280 + 16) << 16));
    // The parts ride on their links, every part at the heading of its side.
    int32_t px, py, pa;
    boss->Part(0)->GetPose(&px, &py, &pa);
    EXPECT_EQ(pa, WrapAngle(1024 + 0x555));
    boss->Part(8)->GetPose(&px, &py, &pa);
    EXPECT_EQ(pa, 3072); // the tip's part faces back along the chain
}

TEST_F(Vt130Test, ABendLimitBoundsEachLinkAgainstThePieceInFront) {
    UseParams({{P_LINK_BEND, 40}, {P_MINIONS, 0}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    Frame();              // the chain straight behind, heading 0
    boss->m_angle = 1024; // the head turns a quarter at once
    Frame();
    int32_t before = 1024;
    for (int i = 0; i < LINK_COUNT; ++i) {
        int d = WrapAngle(mLinks[i].angle - before);
        d = d > 2047 ? d - 4096 : d;
        EXPECT_LE(std::abs(d), 40) << i;
        before = mLinks[i].angle;
    }
    EXPECT_NE(mLinks[0].angle, 1024); // the link did not snap to the head
}

TEST_F(Vt130Test, ALaunchedPartWaitsFliesStopsAndGlidesHomeShrinkingToTheBoss) {
    UseParams({{P_MINIONS, 0},
               {P_PART_WAIT, 5},
               {P_PART_SPEED, 4 << 16},
               {P_PART_BRAKE, 1 << 16},
               {P_PART_STOP, 1 << 16},
               {P_PART_GROW, 0}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_scale = 0x8000;
    Frame();
    CBodyPart* part = boss->Part(3);
    int32_t x0, y0, a0;
    part->GetPose(&x0, &y0, &a0);
    part->SetMode(BP_LAUNCHED);
    Frames(6);
    int32_t x, y, a;
    part->GetPose(&x, &y, &a);
    EXPECT_EQ(x, x0); // waited: the take-off frame sets the speed, nothing moves yet
    EXPECT_EQ(part->m_speed, 4 << 16);
    Frame(); // 4 - 1 = 3 pixels
    Frame(); // 2
    Frame(); // stops at 1: speed 0, no step
    part->GetPose(&x, &y, &a);
    const int64_t moved = (static_cast<int64_t>(x - x0) * (x - x0) + static_cast<int64_t>(y - y0) * (y - y0));
    EXPECT_NEAR(std::sqrt(static_cast<double>(moved)) / 65536.0, 5.0, 0.1);
    EXPECT_EQ(part->m_speed, 0);
    EXPECT_EQ(part->m_phase, 1);
    EXPECT_EQ(part->m_scale, 0x8000); // no growth asked for

    boss->m_state = BS_MOVE;
    part->ReturnHome();
    EXPECT_EQ(boss->m_state & BS_MOVE, 0u); // the boss stops while a part comes home
    Until([&] { return part->GetMode() == BP_ATTACHED; }, 2000);
    ASSERT_EQ(part->GetMode(), BP_ATTACHED) << "never came home";
    EXPECT_EQ(part->m_scale, 0x8000);
    part->GetPose(&x, &y, &a);
    EXPECT_EQ(x, part->m_homeX);
    EXPECT_EQ(y, part->m_homeY);
}

TEST_F(Vt130Test, TheOrbitsEndOnlyOnceEveryPartIsHomeAndEarnTheirBit) {
    UseParams({{P_MINIONS, 0}, {P_A1_SETUP, 10}, {P_A1_HOME, 120}, {P_A1_END_TIMER, 5}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    StartAttack<CAttack1>(*boss, 0);
    EXPECT_EQ(PartsIn(*boss, BP_LAUNCHED), 6);
    Frames(130);
    EXPECT_EQ(CountOf<CAttack1>(), 1); // sent home at 120 but not all arrived
    Until([] { return (mAttackBits & EARN_ORBITS) != 0; }, 3000);
    EXPECT_NE(mAttackBits & EARN_ORBITS, 0u);
    EXPECT_EQ(CountOf<CAttack1>(), 0);
    EXPECT_EQ(PartsIn(*boss, BP_ATTACHED), PART_COUNT);
}

// The frame that sends the parts home loads as it is, past the 20 seconds it was once held to: the parts
// orbit until then, however late.
TEST_F(Vt130Test, TheOrbitingPartsGoHomeOnTheirFrameHoweverLate) {
    UseParams({{P_MINIONS, 0}, {P_A1_SETUP, 10}, {P_A1_HOME, 1500}, {P_A1_END_TIMER, 5}});
    ASSERT_EQ(Param(P_A1_HOME), 1500);
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    StartAttack<CAttack1>(*boss, 0);
    boss->m_timer = 100000;
    Frames(1450);
    EXPECT_EQ(PartsIn(*boss, BP_ATTACHED), PART_COUNT - 6); // the six are still out
    EXPECT_EQ(mAttackBits & EARN_ORBITS, 0u);
    EXPECT_GE(Until([] { return (mAttackBits & EARN_ORBITS) != 0; }, 3000), 0);
    EXPECT_EQ(PartsIn(*boss, BP_ATTACHED), PART_COUNT);
}

TEST(Vt130Rays, CrossOnlyWithinBothSegments) {
    const struct {
        int32_t a[4], b[4];
        bool crosses;
        int x, y;
    } cases[] = {
        {{0, 0, 100, 100}, {0, 100, 100, 0}, true, 50, 50},
        {{0, 0, 100, 0}, {0, 10, 100, 10}, false, 0, 0},     // parallel
        {{50, 0, 50, 100}, {0, 50, 100, 50}, false, 0, 0},   // the first ray runs exactly vertical
        {{0, 50, 100, 50}, {50, 0, 50, 100}, true, 50, 50},  // the other way round it crosses
        {{0, 0, 40, 40}, {0, 100, 100, 0}, false, 0, 0},     // the crossing lies beyond the first
        {{0, 0, 100, 100}, {200, 100, 300, 0}, false, 0, 0}, // and beyond the second
    };
    for (const auto& c : cases) {
        POINT at{};
        const bool crosses = CrossSegments(c.a, c.b, &at);
        EXPECT_EQ(crosses, c.crosses) << c.a[0] << "," << c.a[1] << " " << c.b[0] << "," << c.b[1];
        if (c.crosses && crosses) {
            EXPECT_EQ(at.x >> 16, c.x);
            EXPECT_EQ(at.y >> 16, c.y);
        }
    }
}

TEST(Vt130Zones, TheMarkerIsInsideATriangleWhenTheAnglesGoRound) {
    const int32_t x[3] = {100 << 16, 200 << 16, 150 << 16}, y[3] = {100 << 16, 100 << 16, 200 << 16};
    const struct {
        int mx, my;
        bool inside;
    } cases[] = {{150, 130, true}, {150, 90, false}, {260, 150, false}, {120, 105, true}};
    for (const auto& c : cases) {
        vlt::mMarkerX = c.mx;
        vlt::mMarkerY = c.my;
        EXPECT_EQ(MarkerInTriangle(x, y), c.inside) << c.mx << "," << c.my;
    }
}

TEST_F(Vt130Test, RingShotsSlowDownInsideTheThirdTriangleOnly) {
    UseParams({{P_RING_SHOT, 2 << 16}, {P_RING_SHOT_IN, 1 << 16}});
    ClearScanBounds();
    for (int row = 100; row < 200; ++row) {
        mScanMinX[row] = 100;
        mScanMaxX[row] = 200;
    }
    CAttack16Shot inside(150 << 16, 150 << 16, 0), outside(50 << 16, 150 << 16, 0),
        edge(100 << 16, 150 << 16, 0);
    ASSERT_TRUE(inside.Update());
    ASSERT_TRUE(outside.Update());
    ASSERT_TRUE(edge.Update());
    EXPECT_EQ(inside.m_x, 151 << 16);
    EXPECT_EQ(outside.m_x, 52 << 16);
    EXPECT_EQ(edge.m_x, 102 << 16);                             // the bounds themselves lie outside
    EXPECT_EQ(inside.m_cell, CAttack16Shot(0, 0, 2048).m_cell); // opposite headings share a cell
    ClearScanBounds();
}

TEST_F(Vt130Test, AMinionShotEarnsItsBitEvenWhileMissedAndItsAfterImagesNeverHurt) {
    UseParams({{P_SHOT_TRAIL, 2}});
    vlt::mPlayFlags = 0; // the marker cannot be hit: attacks would be missed
    mAttackMissed = 1;
    vt130::CMinion minion(0);
    minion.m_state = MS_FIRE;
    minion.m_timer = 61;
    ASSERT_TRUE(minion.Update());
    EXPECT_NE(mAttackBits & EARN_MINION_SHOT, 0u);
    m_list.Flush();
    EXPECT_EQ(CountOf<CMinionShot>(), 1);
    Frames(4);
    EXPECT_EQ(CountOf<CMinionShotTrail>(), 2); // one after-image every second frame

    // An after-image lying on a hittable marker leaves the hit flag unset, though its set would hit there.
    m_list.Clear();
    mMinionShotSprites = HitSet(13, 4);
    vlt::mPlayFlags = PF_PLAYING;
    vlt::mMarkerX = 300;
    vlt::mMarkerY = 200;
    EXPECT_NE(mMinionShotSprites->HitMarker(300 << 16, 200 << 16, 0x10000), 0);
    vlt::mMarkerHit = 0;
    CMinionShotTrail trail(300 << 16, 200 << 16);
    EXPECT_TRUE(trail.Update());
    EXPECT_EQ(vlt::mMarkerHit, 0);
    mMinionShotSprites.reset();
}

// The volley attack fires nine beams, one from each part, at frames 120, 210, ..., 570; the boss stands
// for the first 150 frames and for 30 frames from each volley on, and wanders in between; after the parts
// close at 600 the attack ends and earns its bit.
TEST_F(Vt130Test, TheVolleysLeaveEveryNinetyFramesAndTheBossStandsThirtyFromEach) {
    UseParams({{P_MINIONS, 0}, {P_A8_WAIT, 5}, {P_A8_WIDTH_STEP, 1 << 16}, {P_A8_HOLD, 10}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    StartAttack<CAttack8>(*boss, 2);
    std::vector<int> volleys;
    int before = 0;
    for (int f = 0; f < 600; ++f) {
        Frame();
        const int beams = CountOf<CAttack8Beam>();
        if (beams > before) {
            EXPECT_EQ(before, 0);
            EXPECT_EQ(beams, PART_COUNT);
            volleys.push_back(f);
        }
        before = beams;
        // The attack's own writes: standing up to 150, then on from 30 after each volley.
        if (f < 150 || (f >= 120 && (f - 120) % 90 == 0)) {
            ASSERT_EQ(boss->m_state & BS_MOVE, 0u) << f;
        } else if ((f - 120) % 90 == 30) {
            ASSERT_NE(boss->m_state & BS_MOVE, 0u) << f;
        }
    }
    EXPECT_EQ(volleys, (std::vector<int>{120, 210, 300, 390, 480, 570}));
    ASSERT_GE(Until([] { return (mAttackBits & EARN_VOLLEYS) != 0; }, 600), 0);
    EXPECT_EQ(CountOf<CAttack8>(), 0);
}

// A salvo's nine beams hurt only while they hold at full width: with a marker on part 0's beam line, the
// frames that hit are exactly the hold frames of each salvo, and the boss wanders only in the pauses.
TEST_F(Vt130Test, TheSalvosHurtOnlyWhileTheyHoldAndTheBossWandersInThePauses) {
    const int start = 20, wait = 6, hold = 5, pause = 7;
    UseParams({{P_MINIONS, 0},
               {P_A4_START, start},
               {P_A4_STOP, 400},
               {P_A4_WAIT, wait},
               {P_A4_WIDTH_STEP, 1 << 16},
               {P_A4_HOLD, hold},
               {P_A4_PAUSE, pause}});
    mBeamSprites = HitSet(17, 4);
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    auto* attack = StartAttack<CAttack4>(*boss, 2);
    // Each salvo: the wait ends on its P_A4_WAIT-th frame, widening takes 8, then the hold, narrowing 8
    // and the pause.
    const int salvo = wait + 8 + hold + 8 + pause;
    int hits = 0, wrong = 0;
    for (int f = 0; f < start + 5 * salvo + 10; ++f) {
        const int i = f - start; // frames into the salvos
        const int k = i > 0 ? i % salvo : -1;
        const bool holding = i > 0 && i < 5 * salvo && k >= wait + 8 && k < wait + 8 + hold;
        const bool pausing = i > 0 && i < 5 * salvo && k >= wait + 8 + hold + 8 && k < salvo;
        if (f > start) {
            const int32_t a = attack->m_partAngle[0];
            vlt::mMarkerX = (attack->m_partX[0] >> 16) + (CosFx(a) * 120 >> 16);
            vlt::mMarkerY = (attack->m_partY[0] >> 16) + (SinFx(a) * 120 >> 16);
        }
        vlt::mMarkerHit = 0;
        Frame();
        const bool hit = vlt::mMarkerHit != 0;
        hits += hit;
        wrong += hit != holding;
        EXPECT_EQ(hit, holding) << f;
        if (f > start) {
            EXPECT_EQ((boss->m_state & BS_MOVE) != 0, pausing) << f;
        }
    }
    EXPECT_EQ(hits, 5 * hold);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(attack->m_step, CAttack4::STEP_END);
}

// A wave speeds up by its growth every frame along its heading, steps its frame, hurts at its centre only
// while its frame is below the harm field, and ends at frame 25.
TEST_F(Vt130Test, AWaveSpeedsUpAndTurnsHarmlessAtItsHarmFrame) {
    UseParams({{P_WAVE_STEP, 1 << 16},
               {P_WAVE_STEP_GROW, 0},
               {P_WAVE_SLOW_FROM, 100},
               {P_WAVE_HOLD_FROM, 100},
               {P_WAVE_HARM, 10 << 16},
               {P_WAVE_SPEED, 1 << 16},
               {P_WAVE_SPEED_GROW, 1 << 14}});
    // Beyond what a block may hold (a fixed step, a fast growth), so that each frame's place is exact.
    mUnit.mParamStore[P_WAVE_STEP_GROW] = 0;
    mUnit.mParamStore[P_WAVE_SLOW_FROM] = 100;
    mUnit.mParamStore[P_WAVE_HOLD_FROM] = 100;
    mUnit.mParamStore[P_WAVE_SPEED_GROW] = 1 << 14;
    mWaveHitSprites = HitSet(1, 4);
    CAttack2Wave wave(100 << 16, 240 << 16, 0);
    int64_t x = 100 << 16;
    int n = 1;
    for (; n <= 30; ++n) {
        x += (1 << 16) + n * (1 << 14);
        vlt::mMarkerX = static_cast<int>(x >> 16);
        vlt::mMarkerY = 240;
        vlt::mMarkerHit = 0;
        if (!wave.Update()) {
            break;
        }
        ASSERT_EQ(wave.m_x, x) << n;
        ASSERT_EQ(wave.m_y, 240 << 16) << n;
        ASSERT_EQ(wave.m_frame, n << 16);
        EXPECT_EQ(vlt::mMarkerHit != 0, n < 10) << n;
    }
    EXPECT_EQ(n, 25);
    mWaveHitSprites.reset();
}

// Walkers that fire their waves every frame, each wave turning its cell for hundreds of frames: no more
// than WAVES_MOST stand at once, and the walkers fire again once the first ones have ended.
TEST_F(Vt130Test, NoMoreThanTheMostWavesStandAtOnce) {
    UseParams({{P_MINIONS, 0},
               {P_A2_WALK, 10},
               {P_A2_HOME, 100000},
               {P_A2_WAVE_PERIOD, 0},
               {P_WAVE_STEP, 1 << 12},
               {P_WAVE_STEP_GROW, 256},
               {P_WAVE_SLOW, 256}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_timer = 100000;
    StartAttack<CAttack2>(*boss, 1);
    int most = 0;
    for (int f = 0; f < 1000; ++f) {
        Frame();
        most = std::max(most, CountOf<CAttack2Wave>());
        ASSERT_LE(CountOf<CAttack2Wave>(), WAVES_MOST) << f;
    }
    EXPECT_GE(most, WAVES_MOST - CAttack2::WALKERS);
    EXPECT_GT(CountOf<CAttack2Wave>(), 0); // fired again after the first had ended
    m_list.Clear();
    EXPECT_EQ(CAttack2Wave::Standing(), 0);
}

// On HARD two walker attacks stand side by side as the boss chooses them; at a quarter of the forged period
// (8 frames) each of the eight walkers fires a wave every period, and the waves of a wave's whole life
// stand at once: none is refused.
TEST_F(Vt130Test, WalkersOnHardAtAQuarterOfTheirPeriodFireEveryWave) {
    UseHardParams({{P_MINIONS, 0}, {P_A2_WAVE_PERIOD, 8}, {P_A2_HOME, 2000}});
    ASSERT_EQ(Param(P_A2_WAVE_PERIOD), 8);
    const int life = LiveAWave().lived + 1; // the updates of a wave, its last included
    ASSERT_LT(life, 1000);
    CWorkBound::ClearAll();
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_timer = 100000;
    StartAttack<CAttack2>(*boss, 1, true);
    StartAttack<CAttack2>(*boss, 1, true);
    int most = 0;
    for (int f = 0; f < 1000; ++f) {
        Frame();
        most = std::max(most, CountOf<CAttack2Wave>());
    }
    // Every period's eight waves stand for a wave's life: the firings of the last life / 8 periods at least.
    EXPECT_GE(most, 2 * CAttack2::WALKERS * (life / 8));
    EXPECT_EQ(gWavesBound.Refused(), 0);
    m_list.Clear();
}

// The four walkers walk backward and each fires a wave ahead every wave period; a walker that strays
// within 12 pixels of the field's edge turns its back toward the middle.
TEST_F(Vt130Test, WalkersFireWavesEachPeriodAndTurnTheirBacksToTheMiddleAtTheEdge) {
    const int period = 7;
    UseParams(
        {{P_MINIONS, 0}, {P_A2_WALK, 10}, {P_A2_HOME, 600}, {P_A2_WAVE_PERIOD, period}, {P_A2_TURN, 16}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    auto* attack = StartAttack<CAttack2>(*boss, 1);
    ASSERT_GE(Until([this] { return CountOf<CAttack2Wave>() > 0; }, 300), 0);
    EXPECT_EQ(CountOf<CAttack2Wave>(), CAttack2::WALKERS);
    for (int volley = 1; volley <= 2; ++volley) {
        for (int f = 1; f < period; ++f) {
            const int before = CountOf<CAttack2Wave>();
            Frame();
            ASSERT_LE(CountOf<CAttack2Wave>(), before) << f;
        }
        const int before = CountOf<CAttack2Wave>();
        Frame();
        EXPECT_EQ(CountOf<CAttack2Wave>(), before + CAttack2::WALKERS);
    }
    // Walker 0 near the left edge, facing right: walking backward it reaches the edge's band.
    attack->m_walkX[0] = 11 << 16;
    attack->m_walkY[0] = 240 << 16;
    attack->m_walkAngle[0] = 0;
    attack->m_walkTarget[0] = 0;
    Frame();
    EXPECT_LT(attack->m_walkX[0], 11 << 16);
    EXPECT_EQ(attack->m_walkTarget[0], 2048); // its back (angle + 2048) toward the middle, at angle 0
    EXPECT_EQ(attack->m_walkAngle[0], 4096 - 16);
}

// An emitter bends toward the auras whose distance lies between the inner limit and the scaled radius,
// each aura adding its direction as a unit vector against the emitter's own weighted heading; auras too
// near, too far, of no scale, or cancelling each other leave its heading alone.
TEST_F(Vt130Test, AnEmitterIsPulledOnlyByAurasWithinItsRing) {
    const int32_t weight = 1;
    UseParams({{P_MINIONS, 2},
               {P_PULL_INNER, 100},
               {P_PULL_RADIUS, 100},
               {P_PULL_WEIGHT, weight},
               {P_EMITTER_SPEED, 1 << 16}});
    struct Aura {
        int32_t scale;
        int dx, dy; // from the emitter, in pixels
    };
    struct Case {
        const char* what;
        Aura a, b;
        int32_t angle; // the heading after the update
    };
    const int32_t pulledDown = AngleOf(weight * 0x10000, 0x10000); // own heading 0, pull at 1024
    const Case cases[] = {
        {"one aura below", {1 << 16, 0, 50}, {0, 0, 0}, pulledDown},
        {"inside the inner limit", {1 << 16, 0, 5}, {0, 0, 0}, 0},
        {"beyond the radius", {1 << 16, 0, 150}, {0, 0, 0}, 0},
        {"beyond the radius at scale 1.0, within it at 2.0", {2 << 16, 0, 150}, {0, 0, 0}, pulledDown},
        {"on the box but off the circle", {1 << 16, 80, 80}, {0, 0, 0}, 0},
        {"no scale", {0, 0, 50}, {0, 0, 0}, 0},
        {"two opposite auras cancel", {1 << 16, 0, 50}, {1 << 16, 0, -50}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto auras = std::make_shared<std::vector<AuraRecord>>(2);
        const Aura* given[] = {&c.a, &c.b};
        for (int i = 0; i < 2; ++i) {
            (*auras)[static_cast<size_t>(i)].m_scale = given[i]->scale;
            (*auras)[static_cast<size_t>(i)].m_x = (320 + given[i]->dx) << 16;
            (*auras)[static_cast<size_t>(i)].m_y = (240 + given[i]->dy) << 16;
        }
        CAttack32Emitter emitter(320 << 16, 240 << 16, 0, auras);
        ASSERT_TRUE(emitter.Update());
        EXPECT_EQ(emitter.m_angle, c.angle);
        EXPECT_EQ(emitter.m_x, (320 << 16) + CosFx(c.angle));
        m_list.Flush();
        EXPECT_EQ(CountOf<CAttack32Shot>(), 1);
        m_list.Clear();
    }
}

// The ring attack runs through its stages to three rings about the middle that do not drift and spin by a
// single step a frame, their first parts a ninth of a turn apart. Each ring's triangle is a zone: the
// marker near the first corner of ring 0 sets the speed flag alone, near that of ring 1 the large-marker
// flag alone, and ring 2's triangle is scanned into the rows that slow the ring shots, afresh every frame
// as it turns. At the ring stage's end both flags are cleared and the scan rows emptied, and they stay so
// while the parts go home.
TEST_F(Vt130Test, TheThreeRingZonesFollowTheirOwnTrianglesAndAllClearAtTheStagesEnd) {
    const int rings = 120;
    UseParams(
        {{P_MINIONS, 0}, {P_A16_RINGS, rings}, {P_RING_DRIFT, 0}, {P_RING_SPIN, 1}, {P_RING_SPIN_RANGE, 1}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    CAttack16* attack = StartRings(*boss);
    ASSERT_GE(PlayToRingStage(*attack), 0);
    // Where the marker goes: 7/8 of the way from the middle to the first corner of ring 0, 1 or 2 (inside
    // that ring's triangle only), or a far corner of the field.
    const auto place = [&](int zone) {
        if (zone == 3) {
            return POINT{639, 0};
        }
        const int32_t x = attack->m_partX[3 * zone] >> 16, y = attack->m_partY[3 * zone] >> 16;
        return POINT{320 + (x - 320) * 7 / 8, 240 + (y - 240) * 7 / 8};
    };
    const auto scanned = [](POINT p) { return mScanMinX[p.y] < p.x && p.x < mScanMaxX[p.y]; };
    const auto emptyRows = [] {
        int n = 0;
        for (int row = 0; row < 480; ++row) {
            n += mScanMinX[row] == 10000 && mScanMaxX[row] == -10000;
        }
        return n;
    };
    vlt::mMarkerLarge = 1;
    for (int f = 0; f < rings - 2; ++f) {
        SCOPED_TRACE(f);
        const int zone = f % 4;
        const POINT marker = place(zone);
        vlt::mMarkerX = marker.x;
        vlt::mMarkerY = marker.y;
        Frame();
        ASSERT_EQ(vlt::mSpeedBoost, zone == 0 ? 1 : 0);
        ASSERT_EQ(vlt::mMarkerLarge, zone == 1 ? 1 : 0);
        // The third zone is ring 2's triangle: its first corner's neighbourhood lies inside, the others'
        // outside; every row from its top corner's to its bottom corner's holds bounds, and no other.
        int top = 480, bottom = -1;
        for (int m = 6; m < 9; ++m) {
            const int x = attack->m_partX[m] >> 16, y = attack->m_partY[m] >> 16;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            ASSERT_LE(mScanMinX[y], x) << m;
            ASSERT_GE(mScanMaxX[y], x) << m;
        }
        ASSERT_TRUE(scanned(place(2)));
        ASSERT_FALSE(scanned(place(0)));
        ASSERT_FALSE(scanned(place(1)));
        ASSERT_EQ(emptyRows(), 480 - (bottom - top + 1));
        ASSERT_NE(mScanMinX[top], 10000);
        ASSERT_NE(mScanMinX[bottom], 10000);
    }
    // The marker inside all three triangles at once, up to the stage's end.
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 240;
    Frame();
    EXPECT_EQ(vlt::mSpeedBoost, 1);
    EXPECT_EQ(vlt::mMarkerLarge, 1);
    ASSERT_GE(Until([&] { return attack->m_frame > rings; }, 10), 0);
    for (int f = 0; f < 2; ++f) {
        EXPECT_EQ(vlt::mSpeedBoost, 0) << f;
        EXPECT_EQ(vlt::mMarkerLarge, 0) << f;
        EXPECT_EQ(emptyRows(), 480) << f;
        Frame();
    }
}

// The minion count is the block's: more than the kill list's room, and 0 or below for none, up to what the
// boss's arrays hold.
TEST_F(Vt130Test, TheBossKeepsTheMinionCountOfItsBlockUpToItsArrays) {
    struct Case {
        int32_t value, loaded, minions;
    };
    for (const Case c : {Case{21, 21, 21}, Case{32, 32, 32}, Case{0, 0, 0}, Case{-2, -2, 0}, Case{96, 96, 96},
                         Case{MINION_CAPACITY, MINION_CAPACITY, MINION_CAPACITY},
                         Case{INT32_MAX, MINION_CAPACITY, MINION_CAPACITY}}) {
        SCOPED_TRACE(c.value);
        m_list.Clear();
        UseParams({{P_MINIONS, c.value}});
        EXPECT_EQ(Param(P_MINIONS), c.loaded);
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->MinionCount(), c.minions);
    }
}

// A volley's beam waits until its count, from 0, equals its wait and holds at full width until its count
// equals its hold, counted from 1 there: a wait of 0 goes on at its first update, a long wait or hold lasts
// as long, and a hold of 0 or one of either below 0 is never met (the beam stays until the stage ends; its
// attack has ended long before).
TEST_F(Vt130Test, AVolleyBeamsWaitAndHoldLastAsLongAsTheirFields) {
    struct Case {
        int32_t wait, hold;
        int widens, narrows; // the update that starts the widening and the narrowing, or -1: not in 4,000
    };
    // Eight updates widen the beam at a step of 1.0.
    const Case cases[] = {
        {5, 10, 6, 6 + 8 + 10}, {0, 1, 1, 1 + 8 + 1}, {1500, 2000, 1501, 1501 + 8 + 2000},
        {-1, 10, -1, -1},       {3, 0, 4, -1},        {3, -1, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wait) + " " + std::to_string(c.hold));
        ASSERT_NO_FATAL_FAILURE(
            UseParamsAsGiven({{P_A8_WAIT, c.wait}, {P_A8_HOLD, c.hold}}, {{P_A8_WIDTH_STEP, 1 << 16}}));
        CAttack8Beam beam(320 << 16, 240 << 16, 0, 0);
        int widens = -1, narrows = -1;
        for (int update = 1; update <= 4000 && narrows < 0; ++update) {
            const int32_t phase = beam.m_phase;
            ASSERT_TRUE(beam.Update()) << update;
            if (phase == 0 && beam.m_phase == 1) {
                widens = update;
            }
            if (phase == 2 && beam.m_phase == 3) {
                narrows = update;
            }
        }
        EXPECT_EQ(widens, c.widens);
        EXPECT_EQ(narrows, c.narrows);
    }
}

// A launched part waits its count out, takes off at its speed and brakes to its stopping speed, as loaded:
// a wait never met never takes off, a take-off of 0 or below never leaves, a stopping speed at the take-off
// stops it on its first flying frame, and one below 0 lets it take one step back before it stands.
TEST_F(Vt130Test, ALaunchedPartFliesByItsWaitSpeedAndStopAsLoaded) {
    struct Case {
        const char* what;
        int32_t wait, speed, brake, stop;
        int32_t x[6]; // whole pixels after each update
        int32_t phase;
    };
    const int32_t px = 1 << 16;
    const Case cases[] = {
        {"off at once", 0, 4 * px, px, px, {100, 103, 105, 105, 105, 105}, 1},
        {"off after two", 2, 4 * px, px, px, {100, 100, 100, 103, 105, 105}, 1},
        {"a wait never met", -1, 4 * px, px, px, {100, 100, 100, 100, 100, 100}, 0},
        {"no take-off speed", 0, 0, px, px, {100, 100, 100, 100, 100, 100}, 0},
        {"a take-off speed below 0", 0, -2 * px, px, px, {100, 100, 100, 100, 100, 100}, 0},
        {"stopping at the take-off", 0, 4 * px, px, 4 * px, {100, 100, 100, 100, 100, 100}, 1},
        {"stopping below 0", 0, 5 * px / 2, 2 * px, -3 * px, {100, 100, 99, 99, 99, 99}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(
            UseParamsAsGiven({{P_PART_WAIT, c.wait}, {P_PART_SPEED, c.speed}, {P_PART_STOP, c.stop}},
                             {{P_PART_BRAKE, c.brake}, {P_PART_GROW, 0}}));
        CBodyPart part(0, 100 << 16, 200 << 16, 0);
        part.SetMode(BP_LAUNCHED);
        for (int update = 0; update < 6; ++update) {
            part.Update();
            EXPECT_EQ(part.m_x >> 16, c.x[update]) << "update " << update + 1;
        }
        EXPECT_EQ(part.m_y, 200 << 16);
        EXPECT_EQ(part.m_phase, c.phase);
        m_list.Clear();
    }
}

// A part opens and closes by its step: a step of 0 never animates it, and a negative one closes it at once
// when it opens and opens it fully when it closes. Any step loads as it is, the frame held to 0 .. PART_OPEN:
// one that wraps the frame past INT32_MAX, or below INT32_MIN, takes it below 0, shut.
TEST_F(Vt130Test, APartsOpeningStepOpensAsLoaded) {
    struct Case {
        int32_t step;
        bool close; // Close instead of Open
        int updates;
        int32_t frame;
        bool animating;
        int32_t from = 0; // the frame before
    };
    const Case cases[] = {
        {0x4000, false, 1, 0x4000, true},
        {0x4000, false, 20, PART_OPEN, false},
        {0, false, 1, 0, false},
        {0, true, 1, 0, false},
        {-0x10000, false, 1, 0, false},
        {-0x10000, true, 4, 0x40000, true},
        {-0x10000, true, 5, PART_OPEN, false},
        {INT32_MAX, false, 1, PART_OPEN, false},
        {INT32_MAX, true, 1, 0, false, PART_OPEN},
        {INT32_MAX, false, 1, 0, false, PART_OPEN}, // wrapping past INT32_MAX
        {INT32_MIN, false, 1, 0, false, PART_OPEN},
        {INT32_MIN, true, 1, 0, false},              // negated, INT32_MIN again
        {INT32_MIN + 1, true, 1, 0, false, 0x30000}, // closing by INT32_MAX wraps past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + (c.close ? " close " : " open ") + std::to_string(c.updates));
        ASSERT_NO_FATAL_FAILURE(UseParamsAsGiven({{P_PART_ANIM, c.step}}));
        CBodyPart part(0, 100 << 16, 200 << 16, 0);
        part.m_frame = c.from;
        if (c.close) {
            part.Close();
        } else {
            part.Open();
        }
        for (int update = 0; update < c.updates; ++update) {
            part.Update();
        }
        EXPECT_EQ(part.m_frame, c.frame);
        EXPECT_EQ(part.IsAnimating(), c.animating);
    }
}

// A part on its way home turns by its turn rate and flies by its return speed: a rate of 0 never faces the
// point before home and a speed of 0 never reaches it, so the part stays where it was sent home.
TEST_F(Vt130Test, AReturningPartWithoutTurnOrSpeedStaysOut) {
    struct Case {
        const char* what;
        int32_t turn, speed;
        int32_t phase; // the return's step after 300 updates
    };
    const Case cases[] = {
        {"turns and flies home", 48, 3 << 16, -1},
        {"no turn", 0, 3 << 16, 0},
        {"a turn below 0", -5, 3 << 16, 0},
        {"no speed", 48, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(UseParamsAsGiven({{P_PART_TURN, c.turn}, {P_PART_RETURN, c.speed}}));
        CBodyPart part(0, 100 << 16, 200 << 16, 1024); // facing down
        part.SetMode(BP_LAUNCHED);
        part.SetPose(300 << 16, 200 << 16, 2048); // home to the right facing left: its point out lies at 236
        part.ReturnHome();
        for (int update = 0; update < 300 && part.GetMode() != BP_ATTACHED; ++update) {
            part.Update();
        }
        if (c.phase < 0) {
            EXPECT_EQ(part.GetMode(), BP_ATTACHED);
            continue;
        }
        EXPECT_EQ(part.GetMode(), BP_RETURNING);
        EXPECT_EQ(part.m_phase, c.phase);
        EXPECT_EQ(part.m_x, 100 << 16);
        EXPECT_EQ(part.m_y, 200 << 16);
        if (c.turn == 0) {
            EXPECT_EQ(part.m_angle, 1024);
        }
    }
}

// The shots, the emitters and the waves step their speeds along their headings: a negative speed flies
// backwards, 0 stands, and one of many pixels takes them all in one step (and out of the field, where the
// shots and emitters are culled). Ring shots take their inside speed within the third triangle's rows.
TEST_F(Vt130Test, ShotsEmittersAndWavesStepTheirSpeedsAsLoaded) {
    enum Shot { MINION, RING, RING_INSIDE, EMITTER, WAVE };
    using Case = testing_support::ShotStepCase<Shot>;
    const int32_t px = 1 << 16;
    const Case cases[] = {
        {"minion shot backwards", MINION, P_MINION_SHOT, -3 * px, {317, 314, 311}},
        {"minion shot standing", MINION, P_MINION_SHOT, 0, {320, 320, 320}},
        {"minion shot of 200 pixels", MINION, P_MINION_SHOT, 200 * px, {520, -1, -1}},
        {"ring shot backwards", RING, P_RING_SHOT, -2 * px, {318, 316, 314}},
        {"ring shot standing", RING, P_RING_SHOT, 0, {320, 320, 320}},
        {"ring shot backwards inside", RING_INSIDE, P_RING_SHOT_IN, -4 * px, {316, 312, 308}},
        {"ring shot standing inside", RING_INSIDE, P_RING_SHOT_IN, 0, {320, 320, 320}},
        {"emitter backwards", EMITTER, P_EMITTER_SPEED, -5 * px, {315, 310, 305}},
        {"emitter standing", EMITTER, P_EMITTER_SPEED, 0, {320, 320, 320}},
        {"emitter of 300 pixels", EMITTER, P_EMITTER_SPEED, 300 * px, {620, -1, -1}},
        {"wave backwards", WAVE, P_WAVE_SPEED, -2 * px, {318, 316, 314}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(UseParamsAsGiven({{c.field, c.speed}}, {{P_WAVE_SPEED_GROW, 0}}));
        const int32_t x = 320 * px;
        const int32_t y = 200 * px;
        ClearScanBounds();
        switch (c.shot) {
        case MINION:
            testing_support::ExpectStepsAlongX(std::make_unique<CMinionShot>(x, y, 0), c.x);
            break;
        case RING_INSIDE:
            mScanMinX[200] = 0;
            mScanMaxX[200] = 639;
            [[fallthrough]];
        case RING:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack16Shot>(x, y, 0), c.x);
            break;
        case EMITTER:
            testing_support::ExpectStepsAlongX(
                std::make_unique<CAttack32Emitter>(x, y, 0, std::make_shared<std::vector<AuraRecord>>()),
                c.x);
            break;
        case WAVE:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack2Wave>(x, y, 0), c.x);
            break;
        }
        ClearScanBounds();
        m_list.Clear();
    }
}

// A wave hurts while its frame is below its harm field, compared as it is: 0 or below never hurts, and
// a field beyond its last frame hurts to its end.
TEST_F(Vt130Test, AWaveHurtsWhileItsFrameIsBelowItsHarmField) {
    struct Case {
        int32_t harm;
        int hurting; // of the updates it lives
    };
    const Case cases[] = {{0, 0}, {-1, 0}, {INT32_MIN, 0}, {1 << 16, 3}, {INT32_MAX, -1}};
    mWaveHitSprites = HitSet(1, 4);
    vlt::mMarkerX = 300;
    vlt::mMarkerY = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.harm);
        // A wave standing on the marker, its frame a quarter cell a frame, then growing from 0.25.
        ASSERT_NO_FATAL_FAILURE(UseParamsAsGiven({{P_WAVE_HARM, c.harm}}, {{P_WAVE_SPEED, 0},
                                                                           {P_WAVE_SPEED_GROW, 0},
                                                                           {P_WAVE_STEP, 1 << 14},
                                                                           {P_WAVE_STEP_GROW, 256},
                                                                           {P_WAVE_SLOW, 0}}));
        const WaveLife life = LiveAWave();
        ASSERT_GT(life.lived, 10);
        ASSERT_LT(life.lived, 1000);
        EXPECT_EQ(life.hurting, c.hurting < 0 ? life.lived : c.hurting);
    }
    mWaveHitSprites.reset();
}

// The ring attack's stages wait for what their fields never give: parts that never turn (a rate of 0 or
// below) or never fly (a speed of 0) hold the gathering, a pause never met holds the pause, and rings that
// never grow hold the spreading; the boss stands meanwhile, and the stage's end takes the attack.
TEST_F(Vt130Test, TheRingAttackWaitsInTheStageItsFieldsNeverEnd) {
    struct Case {
        const char* what;
        int field;
        int32_t value;
        int32_t stage;
    };
    const Case cases[] = {
        {"as forged", P_A16_PAUSE, 30, 6},
        {"no turn toward the middle", P_A16_TURN, 0, 1},
        {"a turn below 0", P_A16_TURN, -3, 1},
        {"no speed toward the middle", P_A16_SPEED, 0, 2},
        {"a pause of 0", P_A16_PAUSE, 0, 4},
        {"a pause below 0", P_A16_PAUSE, -1, 4},
        {"rings that never grow", P_RING_GROW, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_list.Clear();
        ASSERT_NO_FATAL_FAILURE(UseParamsAsGiven({{c.field, c.value}}, {{P_MINIONS, 0}}));
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        CAttack16* attack = StartRings(*boss);
        PlayToRingStage(*attack); // or held in an earlier stage
        EXPECT_EQ(attack->m_stage, c.stage);
        EXPECT_EQ(boss->m_state & BS_MOVE, 0u);
    }
}

// Chain cells on planes of their own, 20 cells of 32 x 32 a row: the ring sources (a pattern of its own
// for each cell, unlike itself when turned) and the parts' turned cells; the unit's sets point to them
// for the test's length.
class ChainCells {
public:
    ChainCells() {
        m_source.CreatePlane(640, 480);
        m_turned.CreatePlane(640, 480);
        m_scratch.CreatePlane(64, 64);
        CSurface& s = *m_source.GetSurface();
        for (int cell = 0; cell < 36; ++cell) {
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    At(s, cell, x, y) = static_cast<uint8_t>(1 + (cell * 37 + x * 3 + y * y) % 250);
                }
            }
        }
        mChainSourceSprites = Cells(&m_source, 36);
        mChainSprites = Cells(&m_turned, 108);
        m_reference = Cells(&m_scratch, 1);
    }
    ~ChainCells() {
        mChainSourceSprites.reset();
        mChainSprites.reset();
    }
    ChainCells(const ChainCells&) = delete;
    ChainCells& operator=(const ChainCells&) = delete;

    // Whether turned cell `cell` holds source cell `from` turned to angle.
    bool Holds(int cell, int from, int32_t angle) {
        mChainSourceSprites->RotateCell(from, *m_reference, 0, angle);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (At(*m_turned.GetSurface(), cell, x, y) != At(*m_scratch.GetSurface(), 0, x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    static uint8_t& At(CSurface& s, int cell, int x, int y) {
        return s.Row(cell / 20 * 32 + y)[cell % 20 * 32 + x];
    }
    static std::unique_ptr<SpriteSet> Cells(CPlane* plane, int count) {
        auto set = std::make_unique<SpriteSet>(plane, count, 0);
        for (int cell = 0; cell < count; ++cell) {
            set->SetCell(cell, cell % 20 * 32, cell / 20 * 32, 32, 32);
        }
        set->SetHotSpot(16, 16);
        return set;
    }

    CPlane m_source, m_turned, m_scratch;
    std::unique_ptr<SpriteSet> m_reference;
};

// Two ring attacks stand at once and drive the same parts, whose chain cells they share: a part's
// chains are turned whenever an attack's chain direction for it changes, the under-chains at once and
// the over-chains before they are drawn, so after every frame each part's twelve cells hold its ring's
// cells turned as the last attack that turned them asked, even in the frames where both did.
TEST_F(Vt130Test, TwoRingAttacksLeaveEachPartsChainCellsAsTheLastTurnAsked) {
    UseParams(
        {{P_MINIONS, 0}, {P_A16_RINGS, 5000}, {P_RING_SPIN, 30}, {P_RING_SPIN_RANGE, 40}, {P_RING_DRIFT, 0}});
    ChainCells chains;
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    CAttack16* first = StartRings(*boss);
    ASSERT_GE(PlayToRingStage(*first), 0);
    CAttack16* second = StartRings(*boss);
    ASSERT_GE(PlayToRingStage(*second), 0);
    // The two in the order they move.
    std::vector<const CAttack16*> attacks;
    for (m_list.Begin(ATTACK_LAYER); !m_list.IsEnd(); m_list.Next()) {
        if (auto* rings = dynamic_cast<const CAttack16*>(m_list.GetCurrent())) {
            attacks.push_back(rings);
        }
    }
    ASSERT_EQ(attacks.size(), 2u);
    struct Turn {
        int ring = -1;
        int32_t angle = 0;
    };
    Turn last[PART_COUNT];
    int both = 0;
    for (int f = 0; f < 200 && !HasFailure(); ++f) {
        int32_t dirs[2][PART_COUNT];
        for (int a = 0; a < 2; ++a) {
            std::copy(std::begin(attacks[a]->m_chainDirs), std::end(attacks[a]->m_chainDirs), dirs[a]);
        }
        Frame();
        ASSERT_EQ(first->m_stage, RING_STAGE);
        ASSERT_EQ(second->m_stage, RING_STAGE);
        for (int i = 0; i < PART_COUNT; ++i) {
            int turned = 0;
            for (int a = 0; a < 2; ++a) {
                if (attacks[a]->m_chainDirs[i] != dirs[a][i]) {
                    last[i] = Turn{i / 3, WrapAngle(attacks[a]->m_partAngle[i] + 0x155) & 0xFE0};
                    ++turned;
                }
            }
            both += turned == 2;
            if (last[i].ring < 0) {
                continue;
            }
            for (int k = 0; k < 12; ++k) {
                ASSERT_TRUE(chains.Holds(12 * i + k, 12 * last[i].ring + k, last[i].angle))
                    << "frame " << f << ", part " << i << ", cell " << k;
            }
        }
    }
    EXPECT_GT(both, 20); // frames where both attacks turned one part's chains
}

// Each part's under- and over-chain are drawn every frame of the ring stage, a link for each 14 pixels of
// the length past the first 8 (none at 8 or below): the length loads as it is, and a chain draws at most
// the links of 8,198 pixels (585), its bound counting the links it leaves out and keeping the links asked.
TEST_F(Vt130Test, AChainOfAnyLengthDrawsItsLinksUpToItsBoundAndCountsTheRest) {
    const struct {
        int32_t length;
        int64_t asked;
    } rows[] = {
        {INT32_MIN, 0}, {8, 0},      {9, 1},      {22, 1},
        {23, 2},        {90, 6},     {8184, 584}, {8185, 585},
        {8198, 585},    {8199, 586}, {8213, 587}, {INT32_MAX, (int64_t{INT32_MAX} - 8 + 13) / 14},
    };
    constexpr int64_t kDrawsAFrame = 2 * PART_COUNT; // each part's under-chain and over-chain
    ChainCells chains;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.length);
        m_list.Clear();
        ASSERT_NO_FATAL_FAILURE(UseParamsAsGiven({{P_CHAIN_LENGTH, row.length}}, {{P_MINIONS, 0}}));
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        CAttack16* attack = StartRings(*boss);
        ASSERT_GE(PlayToRingStage(*attack), 0);
        Frame(); // the chains' directions set, both chains of every part drawn from here on
        CWorkBound::ClearAll();
        Frame();
        EXPECT_EQ(gChainLinksBound.Peak(), row.asked);
        EXPECT_EQ(gChainLinksBound.Refused(), kDrawsAFrame * std::max<int64_t>(row.asked - 585, 0));
    }
}

// In the ring stage the rings drift along their headings by their drift speed (backward below 0, not at
// 0) and the boss turns toward its aim by at most its limit (not at 0, away by the size of one below 0).
TEST_F(Vt130Test, TheRingsDriftAndTheBossTurnsByTheirFieldsEitherWay) {
    struct Case {
        int32_t drift, limit;
        int along;       // the sign of ring 0's move along its heading
        int32_t heading; // the boss's after one frame from 1024, its aim at 0
    };
    const Case cases[] = {{1 << 16, 8, 1, 1016}, {-(1 << 16), 0, -1, 1024}, {0, -8, 0, 1032}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drift) + " " + std::to_string(c.limit));
        m_list.Clear();
        ASSERT_NO_FATAL_FAILURE(
            UseParamsAsGiven({{P_RING_DRIFT, c.drift}, {P_A16_BOSS_TURN, c.limit}},
                             {{P_MINIONS, 0}, {P_RING_SPIN, 0}, {P_RING_SPIN_RANGE, 1}, {P_A16_AIM, 1000}}));
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        CAttack16* attack = StartRings(*boss);
        ASSERT_GE(PlayToRingStage(*attack), 0);
        ASSERT_EQ(attack->m_aim, 0); // the marker lies straight right of the boss
        boss->m_angle = 1024;
        const int32_t x = attack->m_ringX[0], y = attack->m_ringY[0], dir = attack->m_ringDir[0];
        Frame();
        const int64_t along = static_cast<int64_t>(attack->m_ringX[0] - x) * CosFx(dir) +
                              static_cast<int64_t>(attack->m_ringY[0] - y) * SinFx(dir);
        EXPECT_EQ((along > 0) - (along < 0), c.along);
        EXPECT_EQ(boss->m_angle, c.heading);
    }
}

// The walkers walk backward by their speed (forward below 0, not at 0) and turn by their rate (not at
// all at 0).
TEST_F(Vt130Test, TheWalkersWalkAndTurnByTheirFieldsEitherWay) {
    struct Case {
        int32_t speed, turn;
        int dx;          // the sign of walker 0's move along x from heading 0
        int32_t heading; // after the frame, its target at 512
    };
    const Case cases[] = {{1 << 16, 16, -1, 16}, {-(1 << 16), 0, 1, 0}, {0, 16, 0, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.turn));
        m_list.Clear();
        ASSERT_NO_FATAL_FAILURE(UseParamsAsGiven({{P_A2_SPEED, c.speed}, {P_A2_TURN, c.turn}},
                                                 {{P_MINIONS, 0}, {P_A2_WALK, 10}, {P_A2_HOME, 600}}));
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        auto* attack = StartAttack<CAttack2>(*boss, 1);
        ASSERT_GE(Until([this] { return CountOf<CAttack2Wave>() > 0; }, 300), 0);
        attack->m_walkX[0] = 320 << 16;
        attack->m_walkY[0] = 240 << 16;
        attack->m_walkAngle[0] = 0;
        attack->m_walkTarget[0] = 512;
        Frame();
        const int32_t dx = attack->m_walkX[0] - (320 << 16);
        EXPECT_EQ((dx > 0) - (dx < 0), c.dx);
        EXPECT_EQ(attack->m_walkAngle[0], c.heading);
    }
}

// An aura pulls an emitter from the square of the inner limit out to its radius, both as loaded: an inner
// limit of 0 or below pulls from the aura's centre on, a radius of 0 or below never pulls, and a far radius
// pulls from far off.
TEST_F(Vt130Test, TheAurasPullWithinTheirInnerLimitAndRadiusAsLoaded) {
    struct Case {
        int32_t inner, radius;
        int dy; // the aura below the emitter, in pixels
        bool pulled;
    };
    const Case cases[] = {
        {0, 100, 5, true},          {-50, 100, 1, true},      {100, 0, 50, false},
        {100, -100, 50, false},     {100, 20000, 5000, true}, {INT32_MAX, 20000, 5000, false},
        {INT32_MIN, 100, 50, true},
    };
    const int32_t pulledDown = AngleOf(0x10000, 0x10000); // own heading 0 at weight 1, the pull at 1024
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.inner) + " " + std::to_string(c.radius) + " " + std::to_string(c.dy));
        ASSERT_NO_FATAL_FAILURE(
            UseParamsAsGiven({{P_PULL_INNER, c.inner}, {P_PULL_RADIUS, c.radius}},
                             {{P_MINIONS, 1}, {P_PULL_WEIGHT, 1}, {P_EMITTER_SPEED, 1 << 16}}));
        auto auras = std::make_shared<std::vector<AuraRecord>>(1);
        (*auras)[0].m_scale = 1 << 16;
        (*auras)[0].m_x = 320 << 16;
        (*auras)[0].m_y = (240 + c.dy) << 16;
        CAttack32Emitter emitter(320 << 16, 240 << 16, 0, auras);
        ASSERT_TRUE(emitter.Update());
        EXPECT_EQ(emitter.m_angle, c.pulled ? pulledDown : 0);
        m_list.Clear();
    }
}

// Auras that make an emitter every frame, never stop making them, and emitters that never leave: no more
// than EMITTERS_MOST stand at once, each laying its shot a frame, and one that leaves makes room for the
// next.
TEST_F(Vt130Test, NoMoreThanTheMostEmittersStandAtOnce) {
    m_list.Create(1024, 16, 32); // room for every emitter beside the boss, its parts and minions
    ASSERT_NO_FATAL_FAILURE(
        UseParamsAsGiven({{P_A32_HOLD, 0}, {P_A32_GROW, 0}, {P_A32_EMIT, INT32_MAX}},
                         {{P_A32_EMIT_PERIOD, 1}, {P_EMITTER_SPEED, 0}, {P_MINIONS, 24}}));
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    StartAttack<CAttack32>(*boss, 4);
    for (int f = 0; f < EMITTERS_MOST + 100; ++f) {
        Frame();
        ASSERT_LE(CountOf<CAttack32Emitter>(), EMITTERS_MOST);
        // The shots go at once, so that the list holds every emitter.
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd();) {
            if (dynamic_cast<CAttack32Shot*>(m_list.GetCurrent())) {
                m_list.RemoveCurrent();
            } else {
                m_list.Next();
            }
        }
    }
    EXPECT_EQ(CountOf<CAttack32Emitter>(), EMITTERS_MOST);
    for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
        if (auto* emitter = dynamic_cast<CAttack32Emitter*>(m_list.GetCurrent())) {
            emitter->m_x = -(100 << 16); // off the field: it leaves at its next update
            break;
        }
    }
    Frame();
    Frame();
    EXPECT_EQ(CountOf<CAttack32Emitter>(), EMITTERS_MOST);
    m_list.Clear();
    EXPECT_EQ(CAttack32Emitter::Standing(), 0);
}

// A volley attack fires six volleys of nine beams, and volley attacks stand side by side as the boss
// chooses them. As forged each volley's beams end before the next: nine stand for each attack, all fired.
// On HARD with the hold four times as long two volleys of an attack overlap, and two attacks stand 36 beams,
// all fired. Beams whose warning never ends outlive their attacks: no more than VOLLEY_BEAMS_MOST stand at
// once, a volley firing none meanwhile, and the bound counts each beam it refused.
TEST_F(Vt130Test, TheVolleyBeamsOfEveryStandingAttackFireUpToTheirBound) {
    struct Case {
        const char* what;
        bool hard;
        int32_t wait, hold;
        int attacks, most, fired;
    };
    const Case cases[] = {
        {"as forged", false, 20, 20, 1, PART_COUNT, 6 * PART_COUNT},
        {"two attacks on HARD", true, 16, 24, 2, 2 * PART_COUNT, 12 * PART_COUNT},
        {"two attacks on HARD, holding four times as long", true, 16, 96, 2, 4 * PART_COUNT, 12 * PART_COUNT},
        {"three attacks never firing", false, INT32_MAX, 20, 3, VOLLEY_BEAMS_MOST, VOLLEY_BEAMS_MOST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_list.Clear();
        CWorkBound::ClearAll();
        if (c.hard) {
            UseHardParams({{P_MINIONS, 0}, {P_A8_HOLD, c.hold}});
        } else {
            ASSERT_NO_FATAL_FAILURE(UseParamsAsGiven({{P_A8_WAIT, c.wait}}, {{P_MINIONS, 0}}));
        }
        ASSERT_EQ(Param(P_A8_WAIT), c.wait);
        ASSERT_EQ(Param(P_A8_HOLD), c.hold);
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        for (int k = 0; k < c.attacks; ++k) {
            StartAttack<CAttack8>(*boss, 2, true);
        }
        int most = 0, fired = 0, standing = 0;
        for (int f = 0; f < 1000; ++f) {
            Frame();
            const int now = CountOf<CAttack8Beam>();
            ASSERT_LE(now, VOLLEY_BEAMS_MOST) << f;
            fired += std::max(now - standing, 0);
            standing = now;
            most = std::max(most, now);
        }
        EXPECT_EQ(CountOf<CAttack8>(), 0);
        EXPECT_EQ(most, c.most);
        EXPECT_EQ(fired, c.fired);
        EXPECT_EQ(gVolleyBeamsBound.Refused(), 6 * PART_COUNT * c.attacks - c.fired);
    }
    m_list.Clear();
    EXPECT_EQ(CAttack8Beam::Standing(), 0);
}

// Auras whose emitting never ends hold the attack past the boss's ceiling, and the boss chooses auras
// again: each choice of bit 16 starts an aura attack beside those that stand, and once one has ended the
// others go on.
TEST_F(Vt130Test, EveryChoiceOfTheAurasStartsAnAuraAttackBesideThoseThatStand) {
    ASSERT_NO_FATAL_FAILURE(UseParamsAsGiven({{P_A32_EMIT, INT32_MAX}, {P_ATTACK_MASK, CHOOSE_AURAS}}));
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    // The wind-up has run out: on the next frame the boss starts the attacks of its mask.
    const auto windUp = [&] {
        boss->m_state = BS_WINDUP;
        boss->m_timer = 0;
        Frame();
        m_list.Flush();
    };
    windUp();
    ASSERT_EQ(CountOf<CAttack32>(), 1);
    auto* first = First<CAttack32>();
    Frames(300);
    windUp(); // as after the ceiling: the first still stands
    EXPECT_EQ(CountOf<CAttack32>(), 2);
    Frames(300);
    windUp();
    EXPECT_EQ(CountOf<CAttack32>(), 3);
    // The first reaches the end of its shrinking.
    first->m_stage = 3;
    first->m_frame = Param(P_A32_SHRINK);
    Frame();
    EXPECT_EQ(CountOf<CAttack32>(), 2);
    for (int choice = 0; choice < 6; ++choice) {
        windUp();
    }
    EXPECT_EQ(CountOf<CAttack32>(), 8);
    m_list.Clear();
    EXPECT_EQ(AttackRows()[ATTACK_ROW_COUNT - 1].mStanding, 0); // the auras' row, the last
}

// An emitter tests the auras of its attack in order, its share of the frame's tests: with many emitters
// standing, an aura past the share pulls none of them, and with fewer it pulls.
TEST_F(Vt130Test, AnEmitterTestsItsShareOfTheAurasOfAFrame) {
    UseParams({});
    const int auraCount = 400;
    auto auras = std::make_shared<std::vector<AuraRecord>>(static_cast<size_t>(auraCount));
    AuraRecord& last = auras->back(); // 30 pixels below the emitters: it pulls them down
    last.m_scale = 1 << 16;
    last.m_x = 320 << 16;
    last.m_y = 270 << 16;
    for (const int standing : {AURA_PULLS_MOST / (auraCount - 1) + 1, AURA_PULLS_MOST / auraCount}) {
        SCOPED_TRACE(standing);
        CWorkBound::ClearAll();
        std::vector<std::unique_ptr<CAttack32Emitter>> emitters;
        for (int i = 0; i < standing; ++i) {
            emitters.push_back(std::make_unique<CAttack32Emitter>(320 << 16, 240 << 16, 0, auras));
        }
        ASSERT_TRUE(emitters[0]->Update());
        const bool tested = AURA_PULLS_MOST / standing >= auraCount;
        EXPECT_EQ(emitters[0]->m_angle != 0, tested);
        EXPECT_EQ(gAuraPullsBound.Refused(), tested ? 0 : auraCount - AURA_PULLS_MOST / standing);
        m_list.Clear();
    }
}

// Part attacks that free the boss and never end (parts that never come home, beams that never stop) stand
// beside the next ones the boss chooses: no more than ROW_ATTACKS_MOST of a row stand, the row starting
// none meanwhile.
TEST_F(Vt130Test, NoMoreThanTheMostPartAttacksOfARowStandAtOnce) {
    struct Case {
        const char* name;
        std::pair<int, int32_t> endless[2]; // a field twice when one is enough
        uint32_t mask;
        std::function<int()> count;
    };
    const Case cases[] = {
        {"orbits that never send their parts home",
         {{P_A1_HOME, INT32_MAX}, {P_A1_HOME, INT32_MAX}},
         CHOOSE_ORBITS,
         [this] { return CountOf<CAttack1>(); }},
        {"walkers that never go home",
         {{P_A2_HOME, INT32_MAX}, {P_A2_HOME, INT32_MAX}},
         CHOOSE_WALKERS,
         [this] { return CountOf<CAttack2>(); }},
        {"rings whose stage never ends",
         {{P_A16_RINGS, INT32_MAX}, {P_A16_RINGS, INT32_MAX}},
         CHOOSE_RINGS,
         [this] { return CountOf<CAttack16>(); }},
        {"salvos that never stop, beside volleys that do",
         {{P_A4_STOP, INT32_MAX}, {P_A4_STOP, INT32_MAX}},
         CHOOSE_BEAMS,
         [this] { return CountOf<CAttack4>() + CountOf<CAttack8>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(
            UseParamsAsGiven({c.endless[0], c.endless[1], {P_ATTACK_MASK, static_cast<int32_t>(c.mask)}}));
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        int most = 0;
        for (int choice = 0; choice < 3 * ROW_ATTACKS_MOST; ++choice) {
            boss->m_state = BS_WINDUP;
            boss->m_timer = 0;
            Frames(50);
            m_list.Flush();
            most = std::max(most, c.count());
            ASSERT_LE(c.count(), ROW_ATTACKS_MOST) << "choice " << choice;
        }
        EXPECT_EQ(most, ROW_ATTACKS_MOST);
        m_list.Clear();
        for (int i = 0; i < ATTACK_ROW_COUNT; ++i) {
            EXPECT_EQ(AttackRows()[i].mStanding, 0) << i;
        }
    }
}

// The ring stage lasts as its field says, counted from 1: at 1 the parts go straight home without a zone
// or a shot, and at 0 or below the attack ends on the stage's first frame, its parts left where the rings
// put them.
TEST_F(Vt130Test, TheRingStageLastsItsFieldFromItsFirstFrame) {
    struct Case {
        int32_t rings;
        bool shoots, home, ends;
    };
    const Case cases[] = {{30, true, false, false},
                          {1, false, true, false},
                          {0, false, false, true},
                          {INT32_MIN, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rings);
        m_list.Clear();
        ASSERT_NO_FATAL_FAILURE(UseParamsAsGiven({{P_A16_RINGS, c.rings}}, {{P_MINIONS, 0}}));
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        ASSERT_GE(PlayToRingStage(*StartRings(*boss)), 0);
        Frame();
        EXPECT_EQ(CountOf<CAttack16Shot>() > 0, c.shoots);
        EXPECT_EQ(CountOf<CAttack16>() == 0, c.ends);
        EXPECT_EQ(PartsIn(*boss, c.home ? BP_RETURNING : BP_LAUNCHED), PART_COUNT);
    }
}

// A wave's frame runs by its steps as loaded: held from a cell at or below 0 it runs a cell a frame from
// its first, held from a cell beyond its last it never holds, and a slowing below 0 speeds it up.
TEST_F(Vt130Test, AWavesFrameRunsByItsHoldAndSlowingAsLoaded) {
    struct Case {
        const char* what;
        int32_t slowFrom, slow, holdFrom;
        int lived; // updates; -1: fewer than without any slowing
    };
    const Case cases[] = {
        {"held from cell 0", 100, 0, 0, 25},
        {"held from below 0", 100, 0, INT32_MIN, 25},
        {"slowed below 0", 0, -(1 << 16), INT32_MAX, -1},
    };
    UseParams({{P_WAVE_SLOW, 0}, {P_WAVE_HOLD_FROM, INT32_MAX}});
    const int unslowed = LiveAWave().lived;
    ASSERT_GT(unslowed, 25);
    ASSERT_LT(unslowed, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A quarter cell first, then a whole cell a frame where it holds.
        ASSERT_NO_FATAL_FAILURE(UseParamsAsGiven(
            {{P_WAVE_SLOW, c.slow}, {P_WAVE_HOLD_FROM, c.holdFrom}},
            {{P_WAVE_STEP, 1 << 14}, {P_WAVE_SLOW_FROM, c.slowFrom}, {P_WAVE_HOLD_STEP, 1 << 16}}));
        const int lived = LiveAWave().lived;
        if (c.lived < 0) {
            EXPECT_LT(lived, unslowed);
        } else {
            EXPECT_EQ(lived, c.lived);
        }
    }
}

// An age or a width steps by its field as loaded: a step that carries it out of its cells, either way
// (past the last, backward below the first, or wrapping past INT32_MAX on the way), ends that stage, so
// that every cell drawn lies inside its set and each thing ends. After-images (13 cells) and bursts (20)
// count the updates they live; a volley beam (8 width cells, waiting and holding a frame) the updates it
// lives; a salvo attack the frames its five salvos spend widening and narrowing.
TEST_F(Vt130Test, AnAgeOrWidthStepCarriedOutOfItsCellsEitherWayEndsItsStage) {
    struct Case {
        int32_t step;
        int trail, burst, beam, salvo;
    };
    const Case cases[] = {
        {1 << 16, 13, 20, 18, 5 * (8 + 8)},
        {INT32_MAX, 1, 1, 4, 5 * 2}, // 1 + INT32_MAX widens a volley beam's width past INT32_MAX
        {INT32_MIN, 1, 1, 4, 5 * 2}, // narrowing by INT32_MIN wraps below 0
        {-1, 1, 1, 5, 5 * 2},        // a beam narrowed by -1 stands above its widest cell
    };
    // Whether a cell lies in a set of cells cells.
    const auto inside = [](int32_t acc, int cells) { return acc >= 0 && (acc >> 16) < cells; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_NO_FATAL_FAILURE(UseParamsAsGiven({{P_TRAIL_ANIM, c.step},
                                                  {P_BURST_ANIM, c.step},
                                                  {P_A8_WIDTH_STEP, c.step},
                                                  {P_A4_WIDTH_STEP, c.step}},
                                                 {{P_MINIONS, 0},
                                                  {P_A8_WAIT, 0},
                                                  {P_A8_HOLD, 1},
                                                  {P_A4_START, 20},
                                                  {P_A4_STOP, 2000},
                                                  {P_A4_WAIT, 0},
                                                  {P_A4_HOLD, 1},
                                                  {P_A4_PAUSE, 1}}));
        const int most = 2000; // updates looked at
        CMinionShotTrail trail(300 << 16, 200 << 16);
        int lived = 0;
        while (lived < most && trail.Update()) {
            ++lived;
            ASSERT_TRUE(inside(trail.m_frame, 13)) << "after-image " << trail.m_frame;
        }
        EXPECT_EQ(lived + 1, c.trail) << "after-image";

        CAttack1Burst burst(300 << 16, 200 << 16);
        lived = 0;
        while (lived < most && burst.Update()) {
            ++lived;
            ASSERT_TRUE(inside(burst.m_frame, 20)) << "burst " << burst.m_frame;
        }
        EXPECT_EQ(lived + 1, c.burst) << "burst";

        CAttack8Beam beam(320 << 16, 240 << 16, 0, 0);
        lived = 0;
        while (lived < most && beam.Update()) {
            ++lived;
            ASSERT_TRUE(inside(beam.m_width, 8)) << "volley beam " << beam.m_width;
        }
        EXPECT_EQ(lived + 1, c.beam) << "volley beam";

        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        auto* salvos = StartAttack<CAttack4>(*boss, 2);
        int changing = 0;
        for (int f = 0; f < most && salvos->m_step != CAttack4::STEP_END; ++f) {
            Frame();
            ASSERT_TRUE(inside(salvos->m_width, 8)) << "salvo " << salvos->m_width;
            changing += salvos->m_step % 5 == 1 || salvos->m_step % 5 == 3;
        }
        EXPECT_EQ(salvos->m_step, CAttack4::STEP_END);
        EXPECT_EQ(changing, c.salvo) << "salvo";
        m_list.Clear();
    }
}

} // namespace
