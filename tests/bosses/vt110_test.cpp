// vt110, the boss with two satellites, on a field of enemy area without art: the satellites' spin and
// afterimages, the attack order, the minions' bursts, each attack's timetable, shots and credit, and the
// shots' erase rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/boss_state.h"
#include "bosses/param_bounds.h"
#include "bosses/unit_params.h"
#include "bosses/vt110.h"
#include "bosses/vt110_attacks.h"
#include "bosses/vt110_unit.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/extreme_fields.h"
#include "tests/support/game_data.h"
#include "tools/forge/params_vt110.h"
#include "tools/sim/unit_fight.h"

namespace {

using testing_support::AttackOrder;
using testing_support::BossTest;
using testing_support::TestField;
using namespace vt110;

class Vt110Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        m_list.Create(4096, 16, 64); // room for the sparks and rings of a whole attack
        EnterUnit(mUnit, UNIT_ROW, 22);
        UseParams({});
    }
    void TearDown() override {
        LeaveUnit(mUnit);
        BossTest::TearDown();
    }

    // The NORMAL column with some fields changed.
    void UseParams(std::initializer_list<std::pair<int, int32_t>> changes) {
        testing_support::AdoptChangedParams(mUnit, Params(), forge::Vt110Params(forge::VT110_NORMAL), changes,
                                            "vt110");
    }

    CBoss* MakeBoss() { return AddUnitBoss<CBoss>(); }

    // Tasks of class T on a layer.
    template <class T> std::vector<T*> On(int layer) {
        std::vector<T*> found;
        for (m_list.Begin(static_cast<uint32_t>(layer)); !m_list.IsEnd(); m_list.Next()) {
            if (auto* t = dynamic_cast<T*>(m_list.GetCurrent())) {
                found.push_back(t);
            }
        }
        return found;
    }
    template <class T> std::multiset<int32_t> AnglesOf() {
        std::multiset<int32_t> angles;
        for (T* shot : On<T>(SHOT_LAYER)) {
            angles.insert(shot->m_angle);
        }
        return angles;
    }

    // An attack made directly for the boss of the mask bit.
    template <class T> std::unique_ptr<T> Start(uint32_t bit) {
        m_boss = MakeBoss();
        const AttackRow* rows = AttackRows();
        for (int i = 0; i < ATTACK_ROW_COUNT; ++i) {
            if (rows[i].mBit == bit) {
                return std::unique_ptr<T>(static_cast<T*>(rows[i].mCreate(*m_boss, rows[i]).release()));
            }
        }
        return nullptr;
    }
    // An attack made for the boss, with the count of the shots of class S on the shot layer.
    struct CountedAttack {
        std::unique_ptr<CTask> attack;
        std::function<size_t()> count;
    };
    template <class T, class S> CountedAttack StartCounting(uint32_t bit) {
        return {Start<T>(bit), [this] { return On<S>(SHOT_LAYER).size(); }};
    }
    // One update of an attack, the list flushed: whether it goes on.
    bool Step(CTask& attack) {
        const bool on = attack.Update();
        m_list.Flush();
        return on;
    }

    TestField field;
    CBoss* m_boss = nullptr;
};

// ---- The boss and its satellites -------------------------------------------------------------------------

TEST_F(Vt110Test, TheSatellitesSpinWithinHalfATurnAndLeaveAfterimagesInPairs) {
    UseParams({{P_ORBIT_SPIN, 700}, {P_AFTERIMAGE_PERIOD, 3}});
    mission.active = true; // no attack: the spin is the boss's own
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(mOrbitAngle, 0);
    EXPECT_EQ(mOrbitRadius, Param(P_ORBIT_RADIUS));
    const int32_t expected[] = {700, 1400, 52, 752, 1452, 104};
    std::vector<int> afterimages;
    for (const int32_t angle : expected) {
        Frame();
        EXPECT_EQ(mOrbitAngle, angle);
        afterimages.push_back(static_cast<int>(On<CAfterimage>(BLAST_LAYER).size()));
    }
    // Every third frame both satellites leave one; each fades in 16 frames at a step of 1.0.
    EXPECT_EQ(afterimages, (std::vector<int>{0, 0, 2, 2, 2, 4}));
    const std::vector<CAfterimage*> images = On<CAfterimage>(BLAST_LAYER);
    ASSERT_EQ(images.size(), 4u);
    std::set<std::pair<int32_t, int32_t>> places;
    for (CAfterimage* image : images) {
        places.insert({image->m_x - boss->m_x, image->m_y - boss->m_y});
    }
    // The pair of the last frame stands opposite each other about the boss.
    const int32_t r = Param(P_ORBIT_RADIUS) >> 16;
    EXPECT_TRUE(places.count({CosFx(104) * r, SinFx(104) * r}));
    EXPECT_TRUE(places.count({CosFx(104 + 2048) * r, SinFx(104 + 2048) * r}));
}

TEST_F(Vt110Test, TheBodyFacesTheHalfItHeadsTo) {
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    const std::pair<int32_t, int> cases[] = {{0, 11},   {3072, 11}, {1024, 3},
                                             {2048, 3}, {1023, 11}, {3071, 3}};
    for (const auto& [angle, cell] : cases) {
        boss->m_angle = angle;
        boss->m_anim = 0x38000;
        EXPECT_EQ(boss->BodyCell(), cell) << angle;
    }
}

TEST_F(Vt110Test, AFullMaskStartsTheSevenAttacksWithTheStreamsFirst) {
    UseParams({{P_ATTACK_MASK, 0x7F}, {P_IDLE_LIMIT, 1}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    for (int f = 0; f < 10 && AttackOrder(m_list).empty(); ++f) {
        Frame();
    }
    // Added one by one at the front of layer 0: the list holds the last started first.
    EXPECT_EQ(AttackOrder(m_list),
              (std::vector<uint32_t>{ATTACK_SATELLITE_VOLLEYS, ATTACK_PHASES, ATTACK_TURNING_RINGS,
                                     ATTACK_SPREAD, ATTACK_RAIN, ATTACK_SWING, ATTACK_STREAMS}));
    EXPECT_EQ(boss->m_state, BS_ATTACK);
}

TEST_F(Vt110Test, AMinionFiresItsBurstInsideItsFireStateAndEarnsItsBitRegardless) {
    struct Case {
        int32_t shots, gap;
        std::vector<int32_t> times; // the counted-down timer of each shot
    };
    const Case cases[] = {
        {3, 20, {90, 70, 50}},
        {5, 20, {110, 90, 70, 50}},         // the fifth would come at 130, past the state's start
        {1, 90, {}},                        // its only time is 120: never
        {INT32_MAX, 20, {110, 90, 70, 50}}, // as many as fit, the last time far past the state's start
        {0, 20, {}},
        {-3, 20, {}},
        {1, 2000, {}}, // a gap longer than the state
        {3, 0, {}},    // a gap below 1: none
        {3, -20, {}},
        {-3, -20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shots) + " shots " + std::to_string(c.gap) + " apart");
        UseParams({{P_MINION_SHOTS, c.shots}, {P_MINION_SHOT_GAP, c.gap}});
        ASSERT_EQ(Param(P_MINION_SHOTS), c.shots);
        ASSERT_EQ(Param(P_MINION_SHOT_GAP), c.gap);
        mission.active = true;
        CBoss* boss = MakeBoss();
        auto* minion = static_cast<vt110::CMinion*>(boss->Minion(0));
        ASSERT_NE(minion, nullptr);
        for (int i = 1; i < boss->MinionCount(); ++i) {
            auto* other = static_cast<vt110::CMinion*>(boss->Minion(i));
            other->m_state = MS_TURN; // out of the way: no burst of their own
            other->m_timer = 1000;
        }
        minion->m_state = MS_FIRE;
        minion->m_timer = 120;
        vlt::mPlayFlags = 0; // the player is down: the bit comes all the same
        mAttackBits = 0;
        std::vector<int32_t> times;
        for (int f = 0; f < 120; ++f) {
            const size_t before = On<CMinionShot>(SHOT_LAYER).size();
            Frame();
            if (On<CMinionShot>(SHOT_LAYER).size() > before) {
                times.push_back(minion->m_timer);
            }
        }
        EXPECT_EQ(times, c.times);
        EXPECT_EQ(mAttackBits, c.times.empty() ? 0u : MINION_SHOT_BIT);
        vlt::mPlayFlags = PF_PLAYING;
        m_list.Clear();
    }
}

// An afterimage ages by its step as loaded and draws the cell of its age: an age the step carries out of
// its 16 cells, either way, ends it, so that every cell it draws lies inside the set.
TEST_F(Vt110Test, AnAfterimageAgesByItsStepUntilItLeavesItsCellsEitherWay) {
    struct Case {
        int32_t step;
        int frames; // updates it lives through
    };
    const Case cases[] = {
        {1 << 16, 15},
        {1, 100}, // still on its first cell after 100 frames
        {INT32_MAX - (16 << 16) + 1, 0},
        {0, 100}, // stands on its first cell
        {INT32_MAX, 0},
        {-1, 0}, // backward: below its first cell at once
        {INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        UseParams({{P_AFTERIMAGE_ANIM, c.step}});
        ASSERT_EQ(Param(P_AFTERIMAGE_ANIM), c.step);
        CAfterimage image(320 << 16, 240 << 16);
        int frames = 0;
        while (frames < 100 && image.Update()) {
            ++frames;
            ASSERT_GE(image.m_anim, 0);
            ASSERT_LT(image.m_anim, AFTERIMAGE_CELLS << 16);
        }
        EXPECT_EQ(frames, c.frames);
    }
}

// The afterimages' count runs round its period and a pair comes each time it passes 0. A period of 0 or
// below loads as it is: the count runs on past it and wraps, leaving no pair for billions of frames.
TEST_F(Vt110Test, AnAfterimagePeriodLeavesAPairEachTimeItsCountComesRound) {
    struct Case {
        int32_t period;
        std::vector<int> pairsAt;
    };
    const Case cases[] = {
        {3000, {3000, 6000}},
        {0, {}},
        {-1, {}},
        {INT32_MIN, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        m_list.Clear();
        UseParams({{P_AFTERIMAGE_PERIOD, c.period}, {P_AFTERIMAGE_ANIM, 1 << 16}});
        ASSERT_EQ(Param(P_AFTERIMAGE_PERIOD), c.period);
        mission.active = true;
        ASSERT_NE(MakeBoss(), nullptr);
        std::vector<int> pairsAt;
        for (int f = 1; f <= 6000; ++f) {
            const size_t before = On<CAfterimage>(BLAST_LAYER).size();
            Frame();
            const size_t after = On<CAfterimage>(BLAST_LAYER).size();
            if (after > before) {
                EXPECT_EQ(after - before, 2u);
                pairsAt.push_back(f);
            }
        }
        EXPECT_EQ(pairsAt, c.pairsAt);
    }
}

// A swing lasts the frames its spin takes to cover it, rounded up, its radius stepping by the span over as
// many frames: a spin of 0, one turning away and one past the swing in a frame make a swing of one frame,
// whose step is the whole span, and the attack ends with the satellites back at rest and spinning.
TEST_F(Vt110Test, ASwingOfAnySpinLastsAFrameOrMoreAndTheAttackEnds) {
    const struct {
        int32_t spin;
        int32_t out, back; // the swings' frames: out over 3,072 steps, back over 2,050
    } rows[] = {
        {1, 3072, 2050},   {2048, 2, 2}, {2049, 2, 2}, {3072, 1, 1},
        {INT32_MAX, 1, 1}, {0, 1, 1},    {-1, 1, 1},   {INT32_MIN, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spin);
        UseParams({{P_ORBIT_SPIN, row.spin}, {P_A1_LENGTH, 50}});
        ASSERT_EQ(Param(P_ORBIT_SPIN), row.spin);
        mOrbitAngle = 0;
        mOrbitRadius = Param(P_ORBIT_RADIUS);
        vlt::mMarkerX = 40; // aim 2048: the swing out covers 3,072 steps
        vlt::mMarkerY = 240;
        auto attack = Start<CAttack1>(ATTACK_SWING);
        ASSERT_NE(attack, nullptr);
        const int64_t span = int64_t{Param(P_A1_RADIUS)} - Param(P_ORBIT_RADIUS);
        EXPECT_EQ(attack->m_count, row.out);
        EXPECT_EQ(attack->m_radiusStep, span / row.out);
        int frames = 0;
        bool back = false;
        while (frames < BOSS_ATTACK_CEILING && Step(*attack)) {
            ++frames;
            if (!back && attack->m_phase == 1) {
                back = true;
                EXPECT_EQ(frames, row.out);
                EXPECT_EQ(mOrbitRadius, Param(P_A1_RADIUS));
                EXPECT_EQ(attack->m_count, row.back);
                EXPECT_EQ(attack->m_radiusStep, span / row.back);
            }
            m_list.Clear();
        }
        EXPECT_EQ(frames, row.out + 50 + row.back - 1);
        EXPECT_EQ(mOrbitSpin, 1);
        EXPECT_EQ(mOrbitRadius, Param(P_ORBIT_RADIUS));
        m_list.Clear();
    }
}

// The spin takes the first satellite's angle round the half turn, for any step and either way: the sum of
// an angle and a step of up to the half turn loses the half turn once, as the satellites have always spun.
TEST_F(Vt110Test, TheSpinKeepsTheFirstSatelliteInsideTheHalfTurnForAnyStep) {
    const struct {
        int32_t angle, step, spun;
    } rows[] = {
        {0, 24, 24},       {2000, 48, 0},           {2047, 2048, 2047},
        {100, 0, 100},     {5, -6, 2047},           {0, -2048, 0},
        {1, 2049, 2},      {0, INT32_MAX, 2047},    {2047, INT32_MAX, 2046},
        {0, INT32_MIN, 0}, {2047, INT32_MIN, 2047},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SpinOrbit(row.angle, row.step), row.spun) << row.angle << " " << row.step;
    }
}

TEST_F(Vt110Test, ASwingAtASpinOfOneStepTakesAFrameAStepAndEndsBeforeTheCeiling) {
    UseParams({{P_ORBIT_SPIN, 1}, {P_A1_LENGTH, 1200}});
    ASSERT_EQ(Param(P_ORBIT_SPIN), 1);
    vlt::mMarkerX = 40; // aim 2048: d = 3072
    vlt::mMarkerY = 240;
    auto attack = Start<CAttack1>(ATTACK_SWING);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->m_count, 3072);
    int frames = 0;
    while (frames < BOSS_ATTACK_CEILING && Step(*attack)) {
        ++frames;
        m_list.Clear();
    }
    // Out in 3,072 frames, firing for 1,200, back in 2,050.
    EXPECT_EQ(frames, 3072 + 1200 + 2050 - 1);
    EXPECT_EQ(mOrbitSpin, 1);
}

// The firing's length is only compared with the frame: a long one holds the satellites where they stand
// for as long, and one never met (0 or below) keeps them standing and firing past the attack ceiling.
TEST_F(Vt110Test, TheSwingHoldsItsSatellitesForTheWholeFiringHoweverLong) {
    const struct {
        int32_t length;
        int frames; // of the firing, or -1: still firing after the ceiling's frames
    } rows[] = {{1, 1}, {3000, 3000}, {0, -1}, {-5, -1}, {INT32_MAX, -1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.length);
        UseParams({{P_A1_LENGTH, row.length}, {P_A1_FAN_PERIOD, 500}, {P_A1_RING_AFTER, INT32_MAX}});
        ASSERT_EQ(Param(P_A1_LENGTH), row.length);
        auto attack = Start<CAttack1>(ATTACK_SWING);
        ASSERT_NE(attack, nullptr);
        while (attack->m_phase == 0) {
            ASSERT_TRUE(Step(*attack));
        }
        const int32_t standing = mOrbitAngle;
        int frames = 0;
        bool fired = false;
        while (attack->m_phase == 1 && frames < BOSS_ATTACK_CEILING) {
            m_list.Clear();
            ASSERT_TRUE(Step(*attack));
            ++frames;
            fired = fired || !On<CAttack1FanShot>(SHOT_LAYER).empty();
            if (attack->m_phase == 1) {
                ASSERT_EQ(mOrbitAngle, standing) << frames;
                ASSERT_EQ(mOrbitSpin, 0) << frames;
            }
        }
        EXPECT_EQ(attack->m_phase == 1 ? -1 : frames, row.frames);
        EXPECT_EQ(fired, row.frames != 1);
        m_list.Clear();
    }
}

// Both radii load as they are, of either sign (below 0 each satellite stands opposite its angle): the swing
// takes the satellites from the one to the other and back, and the fans leave from where the satellites
// stand, their places wrapping in 32 bits however far out.
TEST_F(Vt110Test, TheSwingMovesTheSatellitesBetweenRadiiOfEitherSign) {
    constexpr int32_t kPixel = 1 << 16;
    const struct {
        int32_t rest, firing;
    } rows[] = {
        {-2048 * kPixel, 2048 * kPixel},
        {2048 * kPixel, -2048 * kPixel},
        {-100 * kPixel, 0},
        {600 * kPixel, 1500 * kPixel},
        {0, INT32_MIN},
        {INT32_MIN, INT32_MAX},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.rest >> 16) + " to " + std::to_string(row.firing >> 16));
        UseParams(
            {{P_ORBIT_RADIUS, row.rest}, {P_A1_RADIUS, row.firing}, {P_A1_FAN_PERIOD, 1}, {P_A1_LENGTH, 2}});
        ASSERT_EQ(Param(P_ORBIT_RADIUS), row.rest);
        ASSERT_EQ(Param(P_A1_RADIUS), row.firing);
        vlt::mMarkerX = 320;
        vlt::mMarkerY = 400; // aim 1024: the first satellite stands at angle 0
        auto attack = Start<CAttack1>(ATTACK_SWING);
        ASSERT_NE(attack, nullptr);
        EXPECT_EQ(mOrbitRadius, row.rest); // the new boss put its satellites there
        while (attack->m_phase == 0) {
            ASSERT_TRUE(Step(*attack));
            const int32_t lo = std::min(row.rest, row.firing), hi = std::max(row.rest, row.firing);
            ASSERT_GE(mOrbitRadius, lo);
            ASSERT_LE(mOrbitRadius, hi);
        }
        EXPECT_EQ(mOrbitRadius, row.firing);
        m_list.Clear();
        ASSERT_TRUE(Step(*attack));
        // The + side's fan leaves from the satellite at angle 0, the other's from the one opposite.
        // Whole pixels times a cosine of 65,536, the sum with the boss's place wrapping.
        const int32_t out = static_cast<int32_t>(static_cast<uint32_t>(row.firing >> 16) << 16);
        std::set<int32_t> from;
        for (CAttack1FanShot* fan : On<CAttack1FanShot>(SHOT_LAYER)) {
            from.insert(
                static_cast<int32_t>(static_cast<uint32_t>(fan->m_x) - static_cast<uint32_t>(vlt::mBossX)));
        }
        EXPECT_EQ(from, (std::set<int32_t>{out, static_cast<int32_t>(0u - static_cast<uint32_t>(out))}));
        EXPECT_EQ(On<CAttack1FanShot>(SHOT_LAYER).size(), 10u);
        while (Step(*attack)) {
        }
        EXPECT_EQ(mOrbitRadius, row.rest);
        EXPECT_EQ(mOrbitSpin, 1);
        m_list.Clear();
    }
}

// ---- Every attack on its own
// -------------------------------------------------------------------------------

struct AttackCase {
    const char* name;
    uint32_t bit;
    int endParam;
};
const AttackCase kAttackCases[] = {
    {"Swing", ATTACK_SWING, P_A1_END_TIMER},
    {"Rain", ATTACK_RAIN, P_A2_END_TIMER},
    {"Spread", ATTACK_SPREAD, P_A4_END_TIMER},
    {"TurningRings", ATTACK_TURNING_RINGS, P_A8_END_TIMER},
    {"Streams", ATTACK_STREAMS, P_A16_END_TIMER},
    {"Phases", ATTACK_PHASES, P_A32_END_TIMER},
    {"SatelliteVolleys", ATTACK_SATELLITE_VOLLEYS, P_A64_END_TIMER},
};

// The updates an attack runs before it hands over to its end timer (its last update included).
int AttackUpdates(uint32_t bit, const std::vector<int32_t>& p, int swing) {
    switch (bit) {
    case ATTACK_SWING:
        return swing + p[P_A1_LENGTH] + (p[P_ORBIT_SPIN] + 2049) / p[P_ORBIT_SPIN];
    case ATTACK_RAIN:
        return p[P_A2_START] + p[P_A2_LENGTH] + 1;
    case ATTACK_SPREAD:
        return p[P_A4_START] + p[P_A4_LENGTH] + 1;
    case ATTACK_TURNING_RINGS:
        return p[P_A8_START] + p[P_A8_LENGTH] + 1;
    case ATTACK_STREAMS:
        return p[P_A16_START] + p[P_A16_LENGTH] + 1;
    case ATTACK_PHASES:
        // The wait, the fans (each phase-1 frame counts from 1), then phases 2 to 5, then the end.
        return p[P_A32_WAIT] + 1 + p[P_A32_FAN_PERIOD] * p[P_A32_FANS] + p[P_A32_PAUSE] +
               p[P_A32_VOLLEY_LENGTH] + p[P_A32_SINGLE_LENGTH] + p[P_A32_ORB_LENGTH] + 1;
    default:
        return p[P_A64_START] + p[P_A64_LENGTH] + 1;
    }
}

class Vt110AttackTest : public Vt110Test, public ::testing::WithParamInterface<AttackCase> {
protected:
    // The attack alone from a boss standing in the middle: its updates until its bit, or -1 when it ends
    // without it. spoil is called before every frame with the attack's update number.
    int RunAttack(const std::function<void(int)>& spoil = nullptr) {
        UseParams({{P_ATTACK_MASK, static_cast<int32_t>(GetParam().bit)}, {P_IDLE_LIMIT, 1}});
        CBoss* boss = MakeBoss();
        if (!boss) {
            return -2;
        }
        for (int f = 0; f < 10 && AttackOrder(m_list).empty(); ++f) {
            Frame();
        }
        if (AttackOrder(m_list).empty()) {
            return -3;
        }
        // The swing's first phase lasts as long as the satellites need to reach the aim's sides.
        if (auto* swing = dynamic_cast<CAttack1*>(*On<CAttackBase>(ATTACK_LAYER).begin())) {
            m_swing = swing->m_count;
        }
        return PlayToCredit(*boss, mAttackBits, GetParam().bit, spoil);
    }

    int m_swing = 0;
};

TEST_P(Vt110AttackTest, RunsItsTimetableAndEarnsItsBitThroughItsEndTimer) {
    const int updates = RunAttack();
    const std::vector<int32_t> p(mUnit.mParamStore.begin(), mUnit.mParamStore.end());
    EXPECT_EQ(updates,
              AttackUpdates(GetParam().bit, p, m_swing) + p[static_cast<size_t>(GetParam().endParam)]);
    EXPECT_EQ(mAttackBits & 0x7F, GetParam().bit);
    EXPECT_TRUE(On<CAttackBase>(ATTACK_LAYER).empty());
    // The satellites spin again at their resting radius.
    EXPECT_EQ(mOrbitSpin, 1);
    EXPECT_EQ(mOrbitRadius, Param(P_ORBIT_RADIUS));
}

TEST_P(Vt110AttackTest, ALostLifeOrABombCostsTheBit) {
    for (const bool bomb : {true, false}) {
        SCOPED_TRACE(bomb);
        mAttackBits = 0;
        const int updates = RunAttack([&](int n) {
            vlt::mEraseState = n == 5 && bomb ? 1 : 0;
            vlt::mPlayFlags = n == 5 && !bomb ? 0 : PF_PLAYING;
        });
        EXPECT_EQ(updates, -1);
        EXPECT_EQ(mAttackBits & 0x7F, 0u);
        m_list.Clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Attacks, Vt110AttackTest, ::testing::ValuesIn(kAttackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Attack 1 --------------------------------------------------------------------------------------------

TEST_F(Vt110Test, TheSwingReachesTheSidesOfTheAimAndATooShortOneIsMadeLonger) {
    struct Case {
        int32_t markerX, markerY; // the boss stands at (320, 240)
        int32_t orbit;
    };
    const Case cases[] = {
        {600, 240, 0},    // aim 0: d = 1024, 32 frames at 32 steps a frame
        {600, 240, 1000}, // d = 24, below 100: + 2048 = 2072, 65 frames
        {320, 400, 100},  // aim 1024: d = 1948
        {40, 240, 2047},  // aim 2048: d = 1025, 33 frames
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orbit);
        vlt::mMarkerX = c.markerX;
        vlt::mMarkerY = c.markerY;
        mOrbitAngle = c.orbit;
        auto attack = Start<CAttack1>(ATTACK_SWING);
        mOrbitAngle = c.orbit; // the new boss set it to 0
        attack = std::unique_ptr<CAttack1>(
            static_cast<CAttack1*>(AttackRows()[1].mCreate(*m_boss, AttackRows()[1]).release()));
        const int aim = AngleOf(c.markerX - 320, c.markerY - 240);
        int32_t d = aim - c.orbit + 1024;
        if (d < 100) {
            d += 2048;
        }
        EXPECT_EQ(attack->m_count, (32 + d - 1) / 32);
        EXPECT_EQ(mOrbitSpin, 0);
        EXPECT_EQ(mAim, aim);
        int frames = 0;
        while (attack->m_phase == 0 && frames < 500) {
            ASSERT_TRUE(Step(*attack));
            ++frames;
        }
        EXPECT_EQ(frames, (32 + d - 1) / 32);
        EXPECT_EQ(mOrbitRadius, Param(P_A1_RADIUS));
        // One satellite at the aim less a quarter turn, the other at the aim plus one.
        const std::set<int32_t> sides = {WrapAngle(mOrbitAngle), WrapAngle(mOrbitAngle + 2048)};
        EXPECT_EQ(sides, (std::set<int32_t>{WrapAngle(aim - 1024), WrapAngle(aim + 1024)}));
        EXPECT_LT(mOrbitAngle, 2048);
        m_list.Clear();
    }
}

TEST_F(Vt110Test, TheSwingFiresClosingFansFromEachSideAndRingsThatFillEachOthersGaps) {
    UseParams({{P_A1_RING_AFTER, 0}, {P_A1_RING_PERIOD, 2}, {P_A1_FAN_PERIOD, 4}, {P_A1_LENGTH, 4}});
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 400; // aim 1024: the first satellite fires the + side
    auto attack = Start<CAttack1>(ATTACK_SWING);
    while (attack->m_phase == 0) {
        ASSERT_TRUE(Step(*attack));
    }
    // Phase 1: frames 1..4; rings at 2 and 4, fans at 4.
    std::vector<int> rings;
    for (int f = 1; f <= 4; ++f) {
        const size_t before = On<CAttack1RingShot>(SHOT_LAYER).size();
        ASSERT_TRUE(Step(*attack));
        if (On<CAttack1RingShot>(SHOT_LAYER).size() > before) {
            rings.push_back(f);
        }
    }
    EXPECT_EQ(rings, (std::vector<int>{2, 4}));
    EXPECT_EQ(attack->m_phase, 2);
    std::multiset<int32_t> ringAngles = AnglesOf<CAttack1RingShot>();
    EXPECT_EQ(ringAngles.size(), 128u);
    EXPECT_EQ(ringAngles.count(0), 1u);
    EXPECT_EQ(ringAngles.count(32), 1u); // the second ring turned by half the spacing
    const std::vector<CAttack1FanShot*> fans = On<CAttack1FanShot>(SHOT_LAYER);
    ASSERT_EQ(fans.size(), 10u);
    const int32_t r = Param(P_A1_RADIUS) >> 16;
    const int32_t plus = WrapAngle(1024 - 1024); // the satellite at the aim less a quarter turn: angle 0
    for (CAttack1FanShot* fan : fans) {
        const bool plusSide = fan->m_x == vlt::mBossX + CosFx(plus) * r;
        const int32_t off = WrapAngle(fan->m_angle - 1024);
        if (plusSide) {
            EXPECT_TRUE(off <= 512) << fan->m_angle;
        } else {
            EXPECT_EQ(fan->m_x, vlt::mBossX + CosFx(2048) * r);
            EXPECT_TRUE(off == 0 || off >= 4096 - 512) << fan->m_angle;
        }
    }
    EXPECT_EQ(AnglesOf<CAttack1FanShot>(),
              (std::multiset<int32_t>{1536, 1408, 1280, 1152, 1024, 512, 640, 768, 896, 1024}));
}

// ---- Attacks 2, 4 and 8 ----------------------------------------------------------------------------------

TEST_F(Vt110Test, EverySixthDropIsOfTheSecondKindAndItsSpeedIsDrawnAfterItsColumn) {
    UseParams({{P_A2_START, 0},
               {P_A2_PERIOD, 1},
               {P_A2_DROPS, 4},
               {P_A2_SPEED, 0x20000},
               {P_A2_SPEED_SPREAD, 0x8000}});
    auto attack = Start<CAttack2>(ATTACK_RAIN);
    ASSERT_TRUE(Step(*attack)); // frame 0 lies outside the window
    EXPECT_TRUE(On<CAttack2Shot>(SHOT_LAYER).empty());
    const uint32_t seed = vlt::mRandomSeed1;
    ASSERT_TRUE(Step(*attack));
    ASSERT_TRUE(Step(*attack));
    ASSERT_TRUE(Step(*attack));
    std::vector<int> kinds;
    for (CAttack2Shot* drop : On<CAttack2Shot>(SHOT_LAYER)) {
        kinds.push_back(drop->m_kind);
    }
    // Added at the back in the order dropped: cycles 1..5, 0, 1..5, 0.
    EXPECT_EQ(kinds, (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}));
    SeedRandom1(seed);
    const auto column = static_cast<int32_t>(Random1(640));
    const auto speed = static_cast<int32_t>(Random1(0x10000));
    CAttack2Shot* first = On<CAttack2Shot>(SHOT_LAYER).front();
    EXPECT_EQ(first->m_x, column << 16);
    EXPECT_EQ(first->m_y, -(16 << 16));
    EXPECT_EQ(first->m_speed, speed + 0x20000 - 0x8000);
    // A drop whose speed came out negative leaves in its first update.
    first->m_speed = -1;
    EXPECT_FALSE(first->Update());
}

// The rain's mean speed and spread load as they are, a mean below the spread or below 0 too: each drop
// whose speed comes out negative rises from above the field and leaves in its first update, each other one
// falls by its speed.
TEST_F(Vt110Test, ADropOfANegativeSpeedRisesAndLeavesInItsFirstUpdate) {
    struct Case {
        int32_t speed, spread;
        bool someRise, someFall;
    };
    for (const Case c : {Case{0x4000, 0x10000, true, true}, Case{-(3 << 16), 0x8000, true, false},
                         Case{-(50 << 16), 100 << 16, true, true}, Case{0x20000, 0x8000, false, true}}) {
        SCOPED_TRACE(c.speed);
        UseParams({{P_A2_SPEED, c.speed}, {P_A2_SPEED_SPREAD, c.spread}});
        ASSERT_EQ(Param(P_A2_SPEED), c.speed);
        ASSERT_EQ(Param(P_A2_SPEED_SPREAD), c.spread);
        int rose = 0, fell = 0;
        for (int i = 0; i < 200; ++i) {
            CAttack2Shot drop(0);
            const int32_t speed = drop.m_speed;
            ASSERT_GE(speed, c.speed - c.spread);
            ASSERT_LT(speed, c.speed + c.spread);
            if (speed < 0) {
                ++rose;
                EXPECT_FALSE(drop.Update());
            } else {
                ++fell;
                ASSERT_TRUE(drop.Update());
                EXPECT_EQ(drop.m_y, -(16 << 16) + speed);
            }
        }
        EXPECT_EQ(rose > 0, c.someRise);
        EXPECT_EQ(fell > 0, c.someFall);
    }
}

// A mean and a spread at their greatest: the draw, the mean and the spread are summed in 32 bits as they
// come, wrapping, and each drop falls or rises by what the sum gives (the first of these rises past the
// top and leaves at once, or falls by its speed).
TEST_F(Vt110Test, TheDropsSpeedWrapsAsItsSumAtTheGreatestMeanAndSpread) {
    for (const int32_t spread : {INT32_MAX, -1, INT32_MIN + 1}) {
        SCOPED_TRACE(spread);
        UseParams({{P_A2_SPEED, INT32_MAX}, {P_A2_SPEED_SPREAD, spread}});
        ASSERT_EQ(Param(P_A2_SPEED), INT32_MAX);
        ASSERT_EQ(Param(P_A2_SPEED_SPREAD), spread);
        for (int i = 0; i < 50; ++i) {
            const uint32_t seed = vlt::mRandomSeed1;
            Random1(640);
            const uint32_t draw = Random1(2u * static_cast<uint32_t>(spread));
            SeedRandom1(seed);
            CAttack2Shot drop(0);
            const auto speed =
                static_cast<int32_t>(draw + static_cast<uint32_t>(INT32_MAX) - static_cast<uint32_t>(spread));
            ASSERT_EQ(drop.m_speed, speed);
            const auto y =
                static_cast<int32_t>(static_cast<uint32_t>(-(16 << 16)) + static_cast<uint32_t>(speed));
            EXPECT_EQ(drop.Update(), y >= -(16 << 16) && y <= (495 << 16));
        }
    }
}

// Only the fan period times the fans sets how long phase 1 of attack 32 lasts: a long period with a few
// fans is kept and fires them all, one period apart.
TEST_F(Vt110Test, TheFansOfAttack32ComeOnePeriodApartHoweverLongThePeriod) {
    UseParams({{P_A32_WAIT, 0}, {P_A32_FAN_PERIOD, 40}, {P_A32_FANS, 6}});
    ASSERT_EQ(Param(P_A32_FAN_PERIOD), 40);
    auto attack = Start<CAttack32>(ATTACK_PHASES);
    ASSERT_TRUE(Step(*attack)); // the wait of 0 ends in the first update
    ASSERT_EQ(attack->m_phase, 1);
    int frames = 0;
    while (frames < 1000 && attack->m_phase == 1) {
        ASSERT_TRUE(Step(*attack));
        ++frames;
    }
    EXPECT_EQ(frames, 40 * 6); // the phase counts from 0, its first fan a period in
    EXPECT_EQ(On<CAttack32FanShot>(SHOT_LAYER).size(), 3u * 8 + 3u * 9);
}

TEST_F(Vt110Test, TheSprayKeepsToThreeQuartersOfATurnAboutTheAimAndTheRingsTurnOn) {
    UseParams({{P_A4_START, 0}, {P_A4_PERIOD, 1}, {P_A4_SHOTS, 64}});
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 0; // aim 3072
    auto spray = Start<CAttack4>(ATTACK_SPREAD);
    EXPECT_EQ(mAim, 3072);
    for (int f = 0; f < 4; ++f) {
        ASSERT_TRUE(Step(*spray));
    }
    const std::multiset<int32_t> angles = AnglesOf<CAttack4Shot>();
    EXPECT_EQ(angles.size(), 3u * 64);
    for (const int32_t a : angles) {
        const int32_t off = WrapAngle(a - 3072 + 1536);
        EXPECT_LT(off, 3072) << a; // never in the quarter behind
    }
    m_list.Clear();

    UseParams({{P_A8_START, 0}, {P_A8_PERIOD, 1}});
    auto rings = Start<CAttack8>(ATTACK_TURNING_RINGS);
    for (int f = 0; f < 3; ++f) {
        ASSERT_TRUE(Step(*rings));
    }
    const std::multiset<int32_t> ringAngles = AnglesOf<CAttack8Shot>();
    EXPECT_EQ(ringAngles.size(), 128u);
    EXPECT_EQ(ringAngles.count(0), 1u);
    EXPECT_EQ(ringAngles.count(16), 1u);
    EXPECT_EQ(rings->m_offset, 32);
}

// ---- Attack 16 -------------------------------------------------------------------------------------------

TEST_F(Vt110Test, StreamRingsFallFromTheCarriedRadiusInward) {
    UseParams({{P_A16_SPEED, 10 << 16},
               {P_A16_START, 0},
               {P_A16_PERIOD, 1},
               {P_A16_BURST, 1000},
               {P_A16_SPREAD, 0},
               {P_A16_SPREAD_AFTER, 1000}});
    vlt::mMarkerX = 600;
    vlt::mMarkerY = 240; // aim 0: the first stream's first shot lies on +x
    auto attack = Start<CAttack16>(ATTACK_STREAMS);
    ASSERT_TRUE(Step(*attack)); // frame 0 lies outside the window
    const std::vector<std::vector<int32_t>> expected = {{0}, {7, 4, 1}, {8, 5, 2}, {9, 6, 3}, {10, 7, 4, 1}};
    for (const std::vector<int32_t>& radii : expected) {
        m_list.Clear();
        ASSERT_TRUE(Step(*attack));
        std::vector<int32_t> seen;
        for (CAttack16Shot* shot : On<CAttack16Shot>(SHOT_LAYER)) {
            if (shot->m_angle == 0 && shot->m_y == vlt::mBossY) {
                seen.push_back((shot->m_x - vlt::mBossX) >> 16);
            }
        }
        // Each ring has both streams' shots (here on the same 16 angles).
        EXPECT_EQ(On<CAttack16Shot>(SHOT_LAYER).size(), radii.size() * 32);
        std::vector<int32_t> once;
        for (size_t i = 0; i < seen.size(); i += 2) {
            once.push_back(seen[i]);
        }
        EXPECT_EQ(once, radii);
    }
}

// The streams stand the spread either side of the aim, whatever its size or sign (a negative spread swaps
// their sides); the spread widens by its step up to the widest in 64 bits, and a narrowing step takes it
// down until it wraps past the least 32-bit value.
TEST_F(Vt110Test, TheStreamsStandTheirSpreadEitherSideOfTheAimAndWidenToTheWidest) {
    const struct {
        int32_t spread, widest, step;
        int32_t after[3]; // the spread after each of the first three frames
    } rows[] = {
        {100, 2048, 300, {400, 700, 1000}},
        {1, INT32_MAX, INT32_MAX, {INT32_MAX, INT32_MAX, INT32_MAX}},
        {-100, 2048, -50, {-150, -200, -250}},
        {300, 100, 50, {300, 300, 300}}, // already wider than the widest
        {INT32_MIN + 10, 0, -20, {INT32_MAX - 9, INT32_MAX - 9, INT32_MAX - 9}},
        {INT32_MAX, INT32_MIN, INT32_MIN, {INT32_MAX, INT32_MAX, INT32_MAX}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.spread) + " " + std::to_string(row.step));
        UseParams({{P_A16_SPEED, 10 << 16},
                   {P_A16_START, 0},
                   {P_A16_PERIOD, 1},
                   {P_A16_BURST, 1000},
                   {P_A16_SPREAD, row.spread},
                   {P_A16_SPREAD_MAX, row.widest},
                   {P_A16_SPREAD_STEP, row.step},
                   {P_A16_SPREAD_AFTER, -1}});
        ASSERT_EQ(Param(P_A16_SPREAD), row.spread);
        ASSERT_EQ(Param(P_A16_SPREAD_MAX), row.widest);
        ASSERT_EQ(Param(P_A16_SPREAD_STEP), row.step);
        vlt::mMarkerX = 320;
        vlt::mMarkerY = 400; // aim 1024
        auto attack = Start<CAttack16>(ATTACK_STREAMS);
        ASSERT_NE(attack, nullptr);
        int32_t fired = row.spread; // the spread of the ring the next firing frame fires
        for (int f = 0; f < 3; ++f) {
            m_list.Clear();
            ASSERT_TRUE(Step(*attack));
            EXPECT_EQ(attack->m_spread, row.after[f]) << f;
            if (f == 1) {
                // Frame 1 fires one ring at radius 0, each stream 16 directions a sixteenth apart.
                std::multiset<int32_t> expected;
                for (int k = 0; k < 16; ++k) {
                    expected.insert(static_cast<int32_t>((1024 - int64_t{fired} + 256 * k) & 4095));
                    expected.insert(static_cast<int32_t>((1024 + int64_t{fired} + 256 * k) & 4095));
                }
                EXPECT_EQ(AnglesOf<CAttack16Shot>(), expected);
            }
            fired = attack->m_spread;
        }
        m_list.Clear();
    }
}

TEST_F(Vt110Test, TheSparkBurstComesOutOfTheBossAndStreamShotsGiveChipsOnlyInTheBombsFirstFrame) {
    UseParams({{P_A16_BURST, 0}});
    auto attack = Start<CAttack16>(ATTACK_STREAMS);
    const uint32_t seed2 = vlt::mRandomSeed2;
    ASSERT_TRUE(Step(*attack));
    EXPECT_EQ(On<CSparkSmall>(BLAST_LAYER).size(), 320u);
    EXPECT_EQ(On<CSparkLarge>(BLAST_LAYER).size(), 128u);
    EXPECT_NE(vlt::mRandomSeed2, seed2);
    for (CSparkSmall* spark : On<CSparkSmall>(BLAST_LAYER)) {
        EXPECT_EQ(spark->m_x, vlt::mBossX); // the radius is still 0
    }
    m_list.Clear();
    for (const int state : {1, 2}) {
        SCOPED_TRACE(state);
        vlt::mEraseState = state;
        CAttack16Shot shot(100 << 16, 100 << 16, 0);
        EXPECT_FALSE(shot.Update());
        m_list.Flush();
        EXPECT_EQ(CountOf<CScoreChip>(), state == 1 ? 1 : 0);
        EXPECT_EQ(CountOf<CBlast16>(), 1);
        m_list.Clear();
    }
}

// A stream shot's chip leaves within the range about the shot's direction, the angle wrapped, at any
// speed: the chip wraps its own steps and leaves the field.
TEST_F(Vt110Test, AStreamShotsChipLeavesWithinItsRangeAtAnySpeed) {
    const struct {
        int32_t range, speed;
        bool along; // exactly along the shot (a range of 1)
    } rows[] = {
        {1, 3 << 16, true},          {1, -(3 << 16), true},    {1, 0, true},
        {INT32_MAX, 5 << 16, false}, {4096, INT32_MIN, false}, {1, INT32_MAX, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.range) + " " + std::to_string(row.speed));
        UseParams({{P_A16_CHIP_RANGE, row.range}, {P_A16_CHIP_SPEED, row.speed}});
        ASSERT_EQ(Param(P_A16_CHIP_RANGE), row.range);
        ASSERT_EQ(Param(P_A16_CHIP_SPEED), row.speed);
        vlt::mEraseState = 1;
        CAttack16Shot shot(100 << 16, 100 << 16, 1024); // heading down
        EXPECT_FALSE(shot.Update());
        m_list.Flush();
        const std::vector<CScoreChip*> chips = On<CScoreChip>(3);
        ASSERT_EQ(chips.size(), 1u);
        if (row.along) {
            EXPECT_EQ(chips[0]->mVX, 0);
            EXPECT_EQ(chips[0]->mVY, row.speed);
        }
        vlt::mEraseState = 0;
        for (int f = 0; f < 20000 && CountOf<CScoreChip>() > 0; ++f) {
            Frame();
        }
        EXPECT_EQ(CountOf<CScoreChip>(), 0); // it leaves the field, or its life runs out
        m_list.Clear();
    }
}

// A firing's first ring stands at the carried radius, up to the speed itself: a stream as fast as the
// surroundings allow fires one ring a frame, each 7 pixels further out than the one before.
TEST_F(Vt110Test, AStreamAsFastAsTheSurroundingsFiresOneRingAFrameFurtherOut) {
    UseParams({{P_A16_SPEED, 2048 << 16},
               {P_A16_START, 0},
               {P_A16_PERIOD, 1},
               {P_A16_BURST, 1000},
               {P_A16_SPREAD, 0},
               {P_A16_SPREAD_AFTER, 1000}});
    ASSERT_EQ(Param(P_A16_SPEED), 2048 << 16);
    vlt::mMarkerX = 600;
    vlt::mMarkerY = 240;
    auto attack = Start<CAttack16>(ATTACK_STREAMS);
    ASSERT_TRUE(Step(*attack)); // frame 0 lies outside the window
    for (const int32_t radius : {0, 7, 14, 21}) {
        m_list.Clear();
        ASSERT_TRUE(Step(*attack));
        const std::vector<CAttack16Shot*> shots = On<CAttack16Shot>(SHOT_LAYER);
        ASSERT_EQ(shots.size(), 32u);
        EXPECT_EQ((shots[0]->m_x - vlt::mBossX) >> 16, radius); // the first shot lies on the aim
    }
}

// Just above 7 pixels a firing asks for hundreds of thousands of rings (458,752 at the least speed). Those
// the play list cannot hold are only counted, never made: each firing makes the 128 rings that fill the
// list, counts the rest as refused and carries on from the radius the whole loop ends at, firing after
// firing, and at a speed whose rings fit nothing changes.
TEST_F(Vt110Test, TheStreamsAtTheLeastSpeedFillTheListAndCarryTheWholeLoopsRadius) {
    for (const int32_t speed : {0x70001, 0x70002, 0x70400, 0x80000}) {
        SCOPED_TRACE(speed);
        UseParams({{P_A16_SPEED, speed},
                   {P_A16_START, 0},
                   {P_A16_PERIOD, 1},
                   {P_A16_BURST, 1000},
                   {P_A16_SPREAD_AFTER, 1000}});
        ASSERT_EQ(Param(P_A16_SPEED), speed);
        auto attack = Start<CAttack16>(ATTACK_STREAMS);
        ASSERT_TRUE(Step(*attack)); // frame 0 lies outside the window
        int64_t radius = 0;         // the loop as written, on the radius alone
        for (int firing = 0; firing < 4; ++firing) {
            int64_t rings = 0;
            do {
                radius -= radius > speed ? speed : 0;
                ++rings;
                radius += 0x70000;
            } while (radius > speed);
            m_list.Clear();
            CWorkBound::ClearAll();
            ASSERT_TRUE(Step(*attack));
            EXPECT_EQ(attack->m_radius, radius);
            EXPECT_EQ(On<CAttack16Shot>(SHOT_LAYER).size(),
                      static_cast<size_t>(std::min<int64_t>(rings * 32, 4096)));
            const int64_t made = std::min<int64_t>(rings, 4096 / 32);
            EXPECT_EQ(gStreamRingsBound.Refused(), rings - made);
            EXPECT_EQ(gStreamRingsBound.Peak(), rings);
        }
        m_list.Clear();
    }
}

// The periods of the timing tests load as they are: 0 never comes, so the attack fires none of what it
// times (and attack 32, whose fans never come, stays in its fan phase); a negative period comes on the
// multiples of its size.
TEST_F(Vt110Test, APeriodOfZeroNeverFiresAndANegativeOneOnTheMultiplesOfItsSize) {
    enum Kind { STREAMS, FANS, RINGS, VOLLEYS };
    const struct {
        const char* name;
        Kind kind;
        int field;
        int32_t period;
        bool fires;
    } rows[] = {
        {"streams every frame", STREAMS, P_A16_PERIOD, 1, true},
        {"streams of period 0", STREAMS, P_A16_PERIOD, 0, false},
        {"streams of period -4", STREAMS, P_A16_PERIOD, -4, true},
        {"fans every 5 frames", FANS, P_A32_FAN_PERIOD, 5, true},
        {"fans of period 0", FANS, P_A32_FAN_PERIOD, 0, false},
        {"fans of the least period", FANS, P_A32_FAN_PERIOD, INT32_MIN, false},
        {"rings every 7 frames", RINGS, P_A64_RING_PERIOD, 7, true},
        {"rings of period 0", RINGS, P_A64_RING_PERIOD, 0, false},
        {"volleys every 7 frames", VOLLEYS, P_A64_VOLLEY_PERIOD, 7, true},
        {"volleys of period -7", VOLLEYS, P_A64_VOLLEY_PERIOD, -7, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UseParams({{row.field, row.period},
                   {P_A16_START, 0},
                   {P_A16_LENGTH, 60},
                   {P_A16_BURST, 1000},
                   {P_A32_WAIT, 0},
                   {P_A64_START, 0},
                   {P_A64_VOLLEY_START, 0},
                   {P_A64_LENGTH, 60}});
        ASSERT_EQ(Param(row.field), row.period);
        CountedAttack run;
        switch (row.kind) {
        case STREAMS:
            run = StartCounting<CAttack16, CAttack16Shot>(ATTACK_STREAMS);
            break;
        case FANS:
            run = StartCounting<CAttack32, CAttack32FanShot>(ATTACK_PHASES);
            break;
        case RINGS:
            run = StartCounting<CAttack64, CAttack64Shot>(ATTACK_SATELLITE_VOLLEYS);
            break;
        case VOLLEYS:
            run = StartCounting<CAttack64, CVolleyShot>(ATTACK_SATELLITE_VOLLEYS);
            break;
        }
        std::unique_ptr<CTask>& attack = run.attack;
        ASSERT_NE(attack, nullptr);
        size_t made = 0;
        for (int f = 0; f < 50; ++f) {
            m_list.Clear();
            ASSERT_TRUE(Step(*attack)) << f;
            made += run.count();
        }
        EXPECT_EQ(made > 0, row.fires);
        if (row.kind == FANS) {
            EXPECT_EQ(static_cast<CAttack32&>(*attack).m_phase == 1, !row.fires); // past its fans, or not
        }
        m_list.Clear();
    }
}

// A volley's count loads as it is and makes its shots in one frame, none for 0 or below: a volley makes at
// most what the play list holds, and its bound counts the rest as refused and keeps the count as its peak.
TEST_F(Vt110Test, AVolleyMakesItsCountOfShotsNoneBelowOneAndCountsWhatItLeavesOut) {
    const struct {
        int field;
        int32_t count;
        size_t made;
        int64_t refused;
    } rows[] = {
        {P_A2_DROPS, 200, 200, 0},
        {P_A2_DROPS, 0, 0, 0},
        {P_A2_DROPS, -5, 0, 0},
        {P_A2_DROPS, VOLLEY_MOST, VOLLEY_MOST, 0},
        {P_A2_DROPS, VOLLEY_MOST + 1, VOLLEY_MOST, 1},
        {P_A2_DROPS, INT32_MAX, VOLLEY_MOST, int64_t{INT32_MAX} - VOLLEY_MOST},
        {P_A4_SHOTS, 150, 150, 0},
        {P_A4_SHOTS, INT32_MIN, 0, 0},
        {P_A4_SHOTS, VOLLEY_MOST + 1, VOLLEY_MOST, 1},
        {P_A4_SHOTS, INT32_MAX, VOLLEY_MOST, int64_t{INT32_MAX} - VOLLEY_MOST},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.field) + " " + std::to_string(row.count));
        UseParams(
            {{row.field, row.count}, {P_A2_START, 0}, {P_A2_PERIOD, 1}, {P_A4_START, 0}, {P_A4_PERIOD, 1}});
        ASSERT_EQ(Param(row.field), row.count);
        const bool rain = row.field == P_A2_DROPS;
        std::unique_ptr<CTask> attack;
        if (rain) {
            attack = Start<CAttack2>(ATTACK_RAIN);
        } else {
            attack = Start<CAttack4>(ATTACK_SPREAD);
        }
        ASSERT_NE(attack, nullptr);
        ASSERT_TRUE(Step(*attack)); // frame 0 lies outside the window
        m_list.Clear();
        CWorkBound::ClearAll();
        ASSERT_TRUE(Step(*attack));
        EXPECT_EQ(On<CAttack2Shot>(SHOT_LAYER).size() + On<CAttack4Shot>(SHOT_LAYER).size(), row.made);
        const CWorkBound& bound = rain ? gDropsBound : gSprayShotsBound;
        const CWorkBound& other = rain ? gSprayShotsBound : gDropsBound;
        EXPECT_EQ(bound.Refused(), row.refused);
        EXPECT_EQ(bound.Peak(), std::max(row.count, 0));
        EXPECT_EQ(other.Peak(), 0);
        m_list.Clear();
    }
}

// Every animation step loads as it is: one of a whole loop wraps back onto the cell it left, one a 65,536th
// short steps back a 65,536th a frame, and any other (past a loop, backward, the extremes) keeps the phase
// inside its set.
TEST_F(Vt110Test, EveryAnimationStepLoadsAsItIsAndKeepsThePhaseInsideItsSet) {
    const struct {
        int field;
        int cells;
    } rows[] = {
        {P_A1_RING_ANIM, RING_CELLS}, {P_A8_ANIM, SHOT_CELLS},          {P_A32_FAN_ANIM, SHOT_CELLS},
        {P_A32_ORB_ANIM, SHOT_CELLS}, {P_MINION_SHOT_ANIM, SHOT_CELLS},
    };
    for (const auto& row : rows) {
        const int32_t loop = row.cells << 16;
        for (const int32_t step : {loop, loop - 1, loop + 1, 5 * loop + 3, -1, -loop, INT32_MIN, INT32_MAX}) {
            SCOPED_TRACE(std::to_string(row.field) + " " + std::to_string(step));
            UseParams({{row.field, step}});
            ASSERT_EQ(Param(row.field), step);
            const int32_t x = 320 << 16, y = 240 << 16;
            std::unique_ptr<CLoopingShot> shot;
            switch (row.field) {
            case P_A1_RING_ANIM:
                shot = std::make_unique<CAttack1RingShot>(x, y, 0);
                break;
            case P_A8_ANIM:
                shot = std::make_unique<CAttack8Shot>(x, y, 0);
                break;
            case P_A32_FAN_ANIM:
                shot = std::make_unique<CAttack32FanShot>(x, y, 0);
                break;
            case P_A32_ORB_ANIM:
                shot = std::make_unique<CAttack32Shot>(x, y, 0);
                break;
            default:
                shot = std::make_unique<CMinionShot>(x, y, 0);
                break;
            }
            for (int f = 1; f <= 3; ++f) {
                ASSERT_TRUE(shot->Update());
                EXPECT_GE(shot->m_anim, 0) << f;
                EXPECT_LT(shot->m_anim, loop) << f;
                if (step == loop) {
                    EXPECT_EQ(shot->m_anim, 0) << f;
                } else if (step == loop - 1) {
                    EXPECT_EQ(shot->m_anim, step - (f - 1)) << f;
                } else if (step == -1) {
                    EXPECT_EQ(shot->m_anim, loop - f) << f; // backward from the first cell
                }
            }
        }
    }
    for (const int field : {P_BOSS_ANIM, P_MINION_ANIM}) {
        for (const int32_t step : {(ANIM_CELLS << 16) + 1, -(1 << 16), INT32_MIN, INT32_MAX}) {
            UseParams({{field, step}});
            EXPECT_EQ(Param(field), step) << field;
        }
    }
}

TEST(Vt110Sparks, ALargeSparkSlowsBlinksFromAgeThirtyAndVanishesAtFifty) {
    CSparkLarge spark(0, 0, 0, 0x8000, 0x40000);
    int frames = 0;
    while (frames < 100 && spark.Update()) {
        ++frames;
    }
    EXPECT_EQ(frames, 50);
    EXPECT_LT(spark.m_speed, 0x40000 * 7 / 10);
    CSparkSmall small(0, 0, 0, 0x10000, 0x10000);
    frames = 0;
    while (frames < 100 && small.Update()) {
        ++frames;
    }
    EXPECT_EQ(frames, 15); // 15.0 still shows, 16.0 is past the last cell
}

// ---- Attacks 32 and 64
// -------------------------------------------------------------------------------------

TEST_F(Vt110Test, ThePhasesFireFansInTurnAndEachLatePhaseOnceMoreAsItEnds) {
    UseParams({{P_A32_WAIT, 2},
               {P_A32_FAN_PERIOD, 3},
               {P_A32_FANS, 2},
               {P_A32_PAUSE, 2},
               {P_A32_VOLLEY_LENGTH, 4},
               {P_A32_VOLLEY_PERIOD, 2},
               {P_A32_SINGLE_LENGTH, 3},
               {P_A32_SINGLE_PERIOD, 3},
               {P_A32_ORB_LENGTH, 2},
               {P_A32_ORB_PERIOD, 5}});
    auto attack = Start<CAttack32>(ATTACK_PHASES);
    int updates = 0;
    while (updates < 100 && Step(*attack)) {
        ++updates;
    }
    // Fans of 8 and 9; volleys at frame 2 and at the last frame (counted as 0); the single shot and the
    // orb only at their phases' last frames.
    EXPECT_EQ(On<CAttack32FanShot>(SHOT_LAYER).size(), 17u);
    EXPECT_EQ(On<CVolleyShot>(SHOT_LAYER).size(), 2u * 8);
    EXPECT_EQ(On<CMinionShot>(SHOT_LAYER).size(), 1u);
    EXPECT_EQ(On<CAttack32Shot>(SHOT_LAYER).size(), 1u);
    EXPECT_EQ(updates, 3 + 6 + 2 + 4 + 3 + 2);
    std::multiset<int32_t> fanAngles = AnglesOf<CAttack32FanShot>();
    EXPECT_EQ(fanAngles.count(WrapAngle(mAim - 448)), 1u);
    EXPECT_EQ(fanAngles.count(WrapAngle(mAim - 512)), 1u);
}

TEST_F(Vt110Test, TheSatelliteVolleysComeFromBothSatellitesAtRisingSpeeds) {
    UseParams({{P_A64_START, 0}, {P_A64_VOLLEY_START, 0}, {P_A64_RING_PERIOD, 1}, {P_A64_VOLLEY_PERIOD, 1}});
    auto attack = Start<CAttack64>(ATTACK_SATELLITE_VOLLEYS);
    mOrbitAngle = 512;
    ASSERT_TRUE(Step(*attack));
    ASSERT_TRUE(Step(*attack));
    EXPECT_EQ(mOrbitAngle, 512); // back where it began
    EXPECT_EQ(On<CAttack64Shot>(SHOT_LAYER).size(), 32u);
    EXPECT_EQ(AnglesOf<CAttack64Shot>().count(attack->m_ringAngle), 1u);
    const std::vector<CVolleyShot*> volleys = On<CVolleyShot>(SHOT_LAYER);
    ASSERT_EQ(volleys.size(), 16u);
    std::set<int32_t> origins;
    for (CVolleyShot* v : volleys) {
        origins.insert(v->m_x);
    }
    EXPECT_EQ(origins.size(), 2u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(volleys[static_cast<size_t>(i)]->m_speed, 0x20000 + 0x3000 * i);
    }
    vlt::mEraseState = 1;
    EXPECT_FALSE(volleys.back()->Update());
    m_list.Flush();
    for (m_list.Begin(CHIP_LAYER); !m_list.IsEnd(); m_list.Next()) {
        auto* chip = dynamic_cast<CScoreChip*>(m_list.GetCurrent());
        ASSERT_NE(chip, nullptr);
        const int64_t vx = chip->mVX, vy = chip->mVY;
        EXPECT_NEAR(static_cast<double>(vx * vx + vy * vy), 4.0 * 65536.0 * 65536.0,
                    0.01 * 65536.0 * 65536.0);
    }
}

// Every shot of the unit is culled once it leaves its box, so it flies at the step it is given: 0 holds it
// where it is, a negative step sends it backwards, and a step past the box (its sum wrapping at the
// greatest) takes it out at once.
TEST_F(Vt110Test, ShotsFlyAtTheStepTheyAreGiven) {
    struct Case {
        int field;
        int32_t speed;
        bool stays;   // still there after 400 updates
        bool gone;    // out at its first update
        bool forward; // moved on along its heading (right) after one update
    };
    const Case cases[] = {
        {P_A1_RING_SPEED, 0, true, false, false},
        {P_A1_FAN_SPEED, -(3 << 16), false, false, false},
        {P_A4_SPEED, 2000 << 16, false, true, true},
        {P_A8_SPEED, 0, true, false, false},
        {P_A32_FAN_SPEED, INT32_MIN, false, true, false},
        {P_A32_ORB_SPEED, 24 << 16, false, false, true},
        {P_A64_SPEED, -(30 << 16), false, false, false},
        {P_MINION_SHOT_SPEED, 0, true, false, false},
        {P_A1_RING_SPEED, INT32_MAX, false, true, false},
        {P_MINION_SHOT_SPEED, INT32_MIN, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + std::to_string(c.speed));
        UseParams({{c.field, c.speed}});
        EXPECT_EQ(Param(c.field), c.speed);
        const int32_t x = 320 << 16, y = 240 << 16;
        std::unique_ptr<CShotBase> shot;
        switch (c.field) {
        case P_A1_RING_SPEED:
            shot = std::make_unique<CAttack1RingShot>(x, y, 0);
            break;
        case P_A1_FAN_SPEED:
            shot = std::make_unique<CAttack1FanShot>(x, y, 0);
            break;
        case P_A4_SPEED:
            shot = std::make_unique<CAttack4Shot>(x, y, 0);
            break;
        case P_A8_SPEED:
            shot = std::make_unique<CAttack8Shot>(x, y, 0);
            break;
        case P_A32_FAN_SPEED:
            shot = std::make_unique<CAttack32FanShot>(x, y, 0);
            break;
        case P_A32_ORB_SPEED:
            shot = std::make_unique<CAttack32Shot>(x, y, 0);
            break;
        case P_A64_SPEED:
            shot = std::make_unique<CAttack64Shot>(x, y, 0);
            break;
        default:
            shot = std::make_unique<CMinionShot>(x, y, 0);
            break;
        }
        const bool first = shot->Update();
        EXPECT_EQ(first, !c.gone);
        if (first) {
            EXPECT_EQ(shot->m_x > x, c.forward);
            EXPECT_EQ(shot->m_x == x, c.speed == 0);
        }
        int updates = 1;
        while (first && updates < 400 && shot->Update()) {
            ++updates;
        }
        EXPECT_EQ(updates == 400, c.stays);
    }
    m_list.Clear();
}

// The afterimages' step and period, whose every value plays as loaded, at their extremes
// (tests/support/extreme_fields.h).
TEST(Vt110Fields, TheAfterimagesStepAndPeriodPlayAtTheirExtremes) {
    testing_support::ExpectFieldsPlayAtTheirExtremes(UNIT_ROW, DIFFICULTY_HARD,
                                                     {P_AFTERIMAGE_PERIOD, P_AFTERIMAGE_ANIM});
}

} // namespace
