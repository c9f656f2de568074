// vt070, the segmented boss, on a field of enemy area without art: its body geometry, the attack choice,
// each attack's phases, shots and credit, the punch on either arm, the minions' shots and trigger, the
// homing shot's step, and the bombardment's seekers, bombs and blasts; and, with solid cells on a headless
// display, the order in which the body's parts are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt070.h"
#include "bosses/vt070_attacks.h"
#include "bosses/vt070_unit.h"
#include "platform/direct_draw.h"
#include "platform/headless/headless_backend.h"
#include "platform/plane.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/sprite_set.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/shot_steps.h"
#include "tests/support/work_dir.h"
#include "tools/forge/params_vt070.h"

namespace {

using testing_support::BossTest;
using testing_support::TestField;
using namespace vt070;

constexpr int32_t kOne = 0x10000;

// ---- Body geometry -------------------------------------------------------------------------------------

TEST(Vt070Body, SegmentsStandAtScaledTrailDistancesBehindTheHead) {
    struct Case {
        int32_t head, scale;
        int32_t segment[BODY_SEGMENTS];
    };
    const Case cases[] = {
        {200, kOne, {168, 144, 120, 96, 72, 48, 24}},         // 32, 56, ... 176 entries behind
        {100, kOne, {68, 44, 20, 2044, 2020, 1996, 1972}},    // wrapping round the ring
        {5, 0x2000, {1, 2046, 2043, 2040, 2037, 2034, 2031}}, // an eighth: 4, 7, 10, ... 22 behind
        {1000, 0x8000, {984, 972, 960, 948, 936, 924, 912}},  // half way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head * 100000 + c.scale);
        int32_t segment[BODY_SEGMENTS];
        PlaceSegments(c.head, c.scale, segment);
        for (int k = 0; k < BODY_SEGMENTS; ++k) {
            EXPECT_EQ(segment[k], c.segment[k]) << k;
        }
    }
}

TEST(Vt070Body, ArmsHangOffSegmentOneOnTheSideItFaces) {
    struct Case {
        int32_t angle, scale;
        int32_t x0, y0, x1, y1; // whole pixels
    };
    const Case cases[] = {
        {0, kOne, 70, 205, 130, 215},      // facing right: arm 1 hangs 30 pixels out
        {2048, kOne, 70, 205, 110, 215},   // facing left: 10
        {3072, kOne, 70, 205, 130, 215},   // straight up counts as right
        {1500, 0x8000, 85, 202, 105, 207}, // half scale, facing left
        {0, 0x2000, 96, 200, 103, 201},    // an eighth (in 16.16: 3.75 and 1.875 pixels)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle * 100000 + c.scale);
        const TrailPoint p{100 * kOne, 200 * kOne, c.angle};
        TrailPoint b0{}, b1{};
        PlaceArmBases(p, c.scale, &b0, &b1);
        EXPECT_EQ(b0.x >> 16, c.x0);
        EXPECT_EQ(b0.y >> 16, c.y0);
        EXPECT_EQ(b1.x >> 16, c.x1);
        EXPECT_EQ(b1.y >> 16, c.y1);
    }
}

// ---- The unit on a field -------------------------------------------------------------------------------

class Vt070Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        vlt::mStageId = 5;
        vlt::mMarkerX = 600;
        vlt::mMarkerY = 240;
        vlt::mGameKind = GK_NORMAL;
        mAttackBits = 0;
        mAttackMissed = 0;
        mActiveArm = 0;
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
        std::vector<int32_t> values = forge::Vt070Params(forge::VT070_NORMAL);
        for (const auto& [index, value] : changes) {
            values[static_cast<size_t>(index)] = value;
        }
        AdoptParams(mUnit, Params(), values.data(), static_cast<uint32_t>(values.size() * 4), "vt070");
        m_params = values;
    }
    int32_t P(int index) const { return m_params[static_cast<size_t>(index)]; }

    // The boss at the field's centre, heading right; the list flushed.
    CBoss* MakeBoss() {
        auto* boss = static_cast<CBoss*>(AddBoss(&m_list, new CBoss));
        m_list.Flush();
        if (boss) {
            boss->m_angle = boss->m_targetAngle = 0;
        }
        return boss;
    }

    // A boss in its attack with the time far off, the frame that places its arms run.
    CBoss* MakeAttackingBoss() {
        CBoss* boss = MakeBoss();
        if (boss) {
            boss->m_state = BS_ATTACK;
            boss->m_timer = 14400;
            Frame(); // the arms placed
        }
        return boss;
    }

    template <class T> T* First() {
        for (uint32_t layer = 0; layer < m_list.GetLayerCount(); ++layer) {
            for (m_list.Begin(layer); !m_list.IsEnd(); m_list.Next()) {
                if (auto* t = dynamic_cast<T*>(m_list.GetCurrent())) {
                    return t;
                }
            }
        }
        return nullptr;
    }

    TestField field;
    std::vector<int32_t> m_params;
};

TEST_F(Vt070Test, TheRingComesOnlyOnASecondHalfStage) {
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    for (int stage : {4, 5}) {
        SCOPED_TRACE(stage);
        vlt::mStageId = stage;
        std::set<uint32_t> masks;
        for (int trial = 0; trial < 120; ++trial) {
            m_list.Clear();
            SeedRandom1(static_cast<uint32_t>(trial) * 7919u + 1);
            boss = MakeBoss();
            boss->m_state = BS_WINDUP;
            boss->m_timer = 0;
            Frame();
            ASSERT_EQ(boss->m_state, BS_ATTACK);
            uint32_t mask = 0;
            mask |= First<CAttack1>() ? 1u : 0u;
            mask |= First<CAttack2>() ? 2u : 0u;
            mask |= First<CAttack4>() ? 4u : 0u;
            mask |= First<CAttack8>() ? 8u : 0u;
            mask |= First<CAttack16>() ? 16u : 0u;
            mask |= First<CAttack32>() ? 32u : 0u;
            masks.insert(mask);
        }
        const std::set<uint32_t> firstHalf{1, 2, 4, 8, 16};
        const std::set<uint32_t> secondHalf{1, 2, 4, 8, 16, 32};
        EXPECT_EQ(masks, stage == 4 ? firstHalf : secondHalf);
    }
}

// One attack on its own from a standing boss: the shots it leaves (every shot standing still), their
// count and the frames from its start to its credit.
struct AttackCase {
    const char* name;
    uint32_t mask;
    uint32_t earns;
    std::function<int(TaskList&)> shots;
    std::function<int(const std::vector<int32_t>&)> expectedShots;
    std::function<int(const std::vector<int32_t>&)> creditFrames;
};

template <class T> int Count(TaskList& list) {
    int n = 0;
    for (list.Begin(SHOT_LAYER); !list.IsEnd(); list.Next()) {
        n += dynamic_cast<T*>(list.GetCurrent()) != nullptr;
    }
    return n;
}

class Vt070AttackTest : public Vt070Test, public ::testing::WithParamInterface<AttackCase> {
protected:
    // Frames from the attack's start until its bit, or a negative code.
    int RunAttack() {
        UseParams({{P_ATTACK_MASK, static_cast<int32_t>(GetParam().mask)},
                   {P_IDLE_LIMIT, 1},
                   {P_SHOT_SPEED, 0},
                   {P_A2_SHOT_SPEED, 0},
                   {P_A4_SHOT_SPEED, 0},
                   {P_MINION_SPEED, 0}});
        CBoss* boss = MakeBoss();
        if (!boss) {
            return -2;
        }
        int started = -1;
        for (int f = 0; f < 3000; ++f) {
            Frame();
            if (started < 0 && boss->m_state == BS_ATTACK) {
                started = f;
            }
            m_shots = std::max(m_shots, GetParam().shots(m_list));
            if (mAttackBits & ~EARN_MINION_SHOT) {
                return f - started;
            }
        }
        return -3;
    }

    int m_shots = 0;
};

const AttackCase kAttackCases[] = {
    {"Fans", ATTACK_FANS, EARN_FANS, Count<CAttack2Shot>,
     [](auto& p) { return 7 * ((p[P_A2_LENGTH] - 1) / p[P_A2_PERIOD] + 1); },
     [](auto& p) { return 1 + p[P_A2_LENGTH] + p[P_A2_END_TIMER]; }},
    {"Spread", ATTACK_SPREAD, EARN_SPREAD, Count<CAttack4Shot>,
     [](auto& p) { return (p[P_A4_LENGTH] - 1) / p[P_A4_PERIOD] + 1; },
     [](auto& p) { return 1 + p[P_A4_LENGTH] + p[P_A4_END_TIMER]; }},
    {"HomingFan", ATTACK_HOMING_FAN, EARN_HOMING_FAN, Count<CHomingShot>, [](auto&) { return 5; },
     [](auto& p) { return 1 + p[P_A8_DELAY] + p[P_A8_END_TIMER]; }},
    // The six minions join the ring with three shots each.
    {"HomingRing", ATTACK_HOMING_RING, EARN_HOMING_RING, Count<CHomingShot>,
     [](auto&) { return 6 + 3 * MINION_COUNT; },
     [](auto& p) { return 1 + p[P_A32_DELAY] + p[P_A32_END_TIMER]; }},
    {"Bombard", ATTACK_BOMBARD, EARN_BOMBARD,
     Count<CAttack16Seeker>, // the seekers share the shots' layer
     [](auto& p) { return (p[P_A16_LENGTH] - 1) / p[P_A16_SEEKER_PERIOD]; },
     [](auto& p) { return 1 + p[P_A16_LENGTH] + p[P_A16_END_TIMER]; }},
};

TEST_P(Vt070AttackTest, RunsItsPhasesFiresItsShotsAndEarnsItsBit) {
    const int frames = RunAttack();
    ASSERT_GE(frames, 0);
    const AttackCase& c = GetParam();
    EXPECT_EQ(frames, c.creditFrames(m_params));
    EXPECT_EQ(m_shots, c.expectedShots(m_params));
    EXPECT_EQ(mAttackBits & ~EARN_MINION_SHOT, c.earns);
}

INSTANTIATE_TEST_SUITE_P(Attacks, Vt070AttackTest, ::testing::ValuesIn(kAttackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vt070Test, FansFollowTheTargetHeadingAndTheBossWalksOnlyDuringThem) {
    for (int32_t target : {0, 2048}) {
        SCOPED_TRACE(target);
        m_list.Clear();
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        boss->m_state = BS_ATTACK;
        boss->m_timer = 14400;
        boss->m_targetAngle = target;
        m_list.Add(new CAttack2(*boss, AttackRows()[1]), 0, 1, 0);
        m_list.Flush();
        Frame();
        std::set<int> angles;
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
            if (auto* shot = dynamic_cast<CAttack2Shot*>(m_list.GetCurrent())) {
                angles.insert(shot->m_angle);
            }
        }
        const std::set<int> right{3328, 3584, 3840, 0, 256, 512, 768};
        const std::set<int> left{1280, 1536, 1792, 2048, 2304, 2560, 2816};
        EXPECT_EQ(angles, target == 0 ? right : left);
        for (int f = 1; f < P(P_A2_LENGTH) + 1; ++f) {
            EXPECT_EQ((boss->m_state & BS_MOVE) != 0, f > P(P_A2_WALK)) << f;
            Frame();
        }
        EXPECT_EQ(boss->m_state & BS_MOVE, 0u); // the end stands the boss again
        EXPECT_EQ(First<CAttack2>(), nullptr);
    }
}

TEST_F(Vt070Test, ThePunchShootsOutHoldsAndComesHomeOnEitherArm) {
    std::set<int> arms;
    for (uint32_t seed = 1; seed < 40 && arms.size() < 2; ++seed) {
        m_list.Clear();
        mAttackBits = 0;
        SeedRandom1(seed);
        CBoss* boss = MakeAttackingBoss();
        ASSERT_NE(boss, nullptr);
        auto* punch = new CAttack1(*boss, AttackRows()[0]);
        const int arm = punch->m_arm;
        if (!arms.insert(arm).second) {
            delete punch;
            mActiveArm = 0;
            continue;
        }
        SCOPED_TRACE(arm);
        EXPECT_EQ(mActiveArm, arm + 1);
        EXPECT_EQ(punch->m_vx & 1, 0);
        EXPECT_EQ(punch->m_vy & 1, 0);
        m_list.Add(punch, 0, 1, 0);
        m_list.Flush();
        const TrailPoint base = mArms[arm].m_base;
        const int other = 1 - arm;
        int64_t farthest = 0;
        int homing = 0, homingFrame = -1;
        const int updates = P(P_A1_WAIT) + 1 + 3 * P(P_A1_EXTEND) + P(P_A1_HOLD);
        for (int f = 0; f < updates; ++f) {
            Frame();
            const int64_t dx = (mArms[arm].m_tip.x - base.x) >> 16;
            const int64_t dy = (mArms[arm].m_tip.y - base.y) >> 16;
            farthest = std::max(farthest, dx * dx + dy * dy);
            // The other arm's hand stays on its base.
            EXPECT_EQ(mArms[other].m_tip.x, mArms[other].m_base.x);
            const int now = Count<CHomingShot>(m_list);
            if (now != homing && homingFrame < 0) {
                homingFrame = f;
            }
            homing = now;
            ASSERT_EQ(mActiveArm == 0, f == updates - 1) << f;
        }
        // Home exactly, two extensions at half speed; the reach is the extension's.
        EXPECT_EQ(mArms[arm].m_tip.x, base.x);
        EXPECT_EQ(mArms[arm].m_tip.y, base.y);
        const int64_t reach = P(P_A1_SPEED) * P(P_A1_EXTEND);
        EXPECT_NEAR(static_cast<double>(farthest), static_cast<double>(reach * reach), 4.0 * reach);
        // Only arm 1 fires, once, on hold frame param[14].
        EXPECT_EQ(homing, arm == 1 ? 5 : 0);
        if (arm == 1) {
            EXPECT_EQ(homingFrame, P(P_A1_WAIT) + P(P_A1_EXTEND) + P(P_A1_FIRE_FRAME));
        }
        for (int f = 0; f < P(P_A1_END_TIMER); ++f) {
            Frame();
        }
        EXPECT_EQ(mAttackBits & ~EARN_MINION_SHOT, arm == 1 ? EARN_PUNCH_ARM1 : EARN_PUNCH_ARM0);
    }
    EXPECT_EQ(arms.size(), 2u);
}

TEST_F(Vt070Test, AMinionShotEarnsItsBitEvenWhenTheAttackIsMissed) {
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    auto* minion = static_cast<vt070::CMinion*>(boss->Minion(0));
    ASSERT_NE(minion, nullptr);
    minion->m_state = MS_AIM;
    minion->m_timer = 0;
    mAttackMissed = 1;
    int fired = -1;
    for (int f = 0; f < 100 && fired < 0; ++f) {
        Frame();
        if (mAttackBits & EARN_MINION_SHOT) {
            fired = f;
        }
    }
    // MS_FIRE for 120 frames, the shot when the timer has just become 60.
    EXPECT_EQ(fired, 59);
    EXPECT_GE(Count<CMinionShot>(m_list), 1);
}

TEST_F(Vt070Test, ATriggeredMinionStandsFiresThreeHomingShotsAndWalksOn) {
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    auto* minion = static_cast<vt070::CMinion*>(boss->Minion(0));
    ASSERT_NE(minion, nullptr);
    const int32_t x = minion->m_x, y = minion->m_y;
    minion->Trigger();
    EXPECT_EQ(minion->m_state, MS_TRIGGERED);
    std::set<int> angles;
    for (int f = 0; f < 120; ++f) {
        Frame();
        EXPECT_EQ(minion->m_x, x);
        EXPECT_EQ(minion->m_y, y);
        if (f == 59) {
            for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
                auto* shot = dynamic_cast<CHomingShot*>(m_list.GetCurrent());
                if (shot && shot->m_age == 0) {
                    angles.insert(shot->m_angle);
                }
            }
        }
    }
    EXPECT_EQ(angles, (std::set<int>{3072, 341, 1706}));
    EXPECT_EQ(minion->m_state, MS_TRIGGERED);
    Frame();
    EXPECT_EQ(minion->m_state, MS_WANDER);
    EXPECT_GE(minion->m_timer, 284);
}

// ---- Shots ---------------------------------------------------------------------------------------------

TEST_F(Vt070Test, ShotsLiveOnTheirCullBoundAndNotBeyond) {
    UseParams({{P_SHOT_SPEED, 0}, {P_A2_SHOT_SPEED, 0}, {P_A4_SHOT_SPEED, 0}});
    struct Case {
        std::function<CTask*(int32_t x)> make;
        int32_t right; // the box's right bound in pixels
    };
    const Case cases[] = {
        {[](int32_t x) { return new CMinionShot(x, 100 * kOne, 0); }, 655},
        {[](int32_t x) { return new CAttack2Shot(x, 100 * kOne, 0); }, 655},
        {[](int32_t x) { return new CAttack4Shot(x, 100 * kOne, 0); }, 671},
        {[](int32_t x) { return new CHomingShot(x, 100 * kOne, 0); }, 719},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        CTask* on = c.make(c.right * kOne);
        CTask* beyond = c.make(c.right * kOne + 1);
        EXPECT_TRUE(on->Update());
        EXPECT_FALSE(beyond->Update());
        delete on;
        delete beyond;
    }
}

TEST_F(Vt070Test, AHomingShotStepsOnShiftedFactorsAndReaimsWithEachPuff) {
    // Speed with low bits the step drops; the marker straight ahead, so the shot does not turn.
    UseParams({{P_SHOT_SPEED, 2 * kOne + 255}, {P_TRAIL_PERIOD, 3}});
    vlt::mMarkerX = 600;
    vlt::mMarkerY = 100;
    CHomingShot shot(100 * kOne, 100 * kOne, 0);
    ASSERT_TRUE(shot.Update());
    EXPECT_EQ(shot.m_x - 100 * kOne, (CosFx(0) >> 8) * ((2 * kOne + 255) >> 8));
    // The marker moves below: the aim follows only at the puffs, every third frame.
    vlt::mMarkerY = 400;
    ASSERT_TRUE(shot.Update());
    EXPECT_EQ(shot.m_targetAngle, 0);
    ASSERT_TRUE(shot.Update());
    EXPECT_GT(shot.m_targetAngle, 0);
    m_list.Flush();
    EXPECT_EQ(CountOf<CShotTrail>(), 1);

    // A trail period of 0: the count never comes round, no puffs, no re-aim.
    UseParams({{P_TRAIL_PERIOD, 0}});
    CHomingShot fixed(100 * kOne, 100 * kOne, 0);
    const int32_t aim = fixed.m_targetAngle;
    vlt::mMarkerY = 10;
    for (int f = 0; f < 20; ++f) {
        ASSERT_TRUE(fixed.Update());
    }
    m_list.Flush();
    EXPECT_EQ(fixed.m_targetAngle, aim);
    EXPECT_EQ(CountOf<CShotTrail>(), 1);
}

// A shot steps its speed along its angle: a negative speed flies backwards and one of many pixels takes them
// all in one step (the homing shot's on factors shifted by 8 bits).
TEST_F(Vt070Test, ShotsStepTheirSpeedsAsLoaded) {
    enum Shot { MINION, HOMING, FAN, SPREAD };
    using Case = testing_support::ShotStepCase<Shot>;
    const Case cases[] = {
        {"minion shot backwards", MINION, P_SHOT_SPEED, -3 * kOne, {317, 314, 311}},
        {"homing shot backwards", HOMING, P_SHOT_SPEED, -2 * kOne, {318, 316, 314}},
        {"homing shot of 40 pixels", HOMING, P_SHOT_SPEED, 40 * kOne, {360, 400, 440}},
        {"fan shot of 30 pixels", FAN, P_A2_SHOT_SPEED, 30 * kOne, {350, 380, 410}},
        {"spread shot backwards", SPREAD, P_A4_SHOT_SPEED, -5 * kOne, {315, 310, 305}},
        // The greatest steps wrap off the field and are culled there.
        {"homing shot of the greatest speed", HOMING, P_SHOT_SPEED, INT32_MAX, {-1, 0, 0}},
        {"homing shot of the least speed", HOMING, P_SHOT_SPEED, INT32_MIN, {-1, 0, 0}},
        {"minion shot of the least speed", MINION, P_SHOT_SPEED, INT32_MIN, {-1, 0, 0}},
        {"fan shot of the greatest speed", FAN, P_A2_SHOT_SPEED, INT32_MAX, {-1, 0, 0}},
        {"spread shot of the least speed", SPREAD, P_A4_SHOT_SPEED, INT32_MIN, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseParams({{c.field, c.speed}, {P_TRAIL_PERIOD, 0}});
        ASSERT_EQ(Param(c.field), c.speed);
        vlt::mMarkerX = 600;
        vlt::mMarkerY = 100;
        const int32_t x = 320 * kOne;
        const int32_t y = 100 * kOne;
        switch (c.shot) {
        case MINION:
            testing_support::ExpectStepsAlongX(std::make_unique<CMinionShot>(x, y, 0), c.x);
            break;
        case HOMING:
            testing_support::ExpectStepsAlongX(std::make_unique<CHomingShot>(x, y, 0), c.x);
            break;
        case FAN:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack2Shot>(x, y, 0), c.x);
            break;
        case SPREAD:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack4Shot>(x, y, 0), c.x);
            break;
        }
    }
}

// A flying seeker is never culled: it steps its speed along its heading whichever way that takes it, and
// its position wraps as a 32-bit position does. Here it never turns, with the marker ahead of it.
TEST_F(Vt070Test, ASeekerStepsAnySpeedAndWrapsWhereItFliesOff) {
    struct Case {
        int32_t speed;
        int32_t x[3]; // 16.16 after each of three frames
    };
    const Case cases[] = {
        {-5 * kOne, {95 * kOne, 90 * kOne, 85 * kOne}},
        {40 * kOne, {140 * kOne, 180 * kOne, 220 * kOne}},
        // 100.0 + 0x7FFFFFFF wraps below 0; the next step brings it back to a unit short of 100.0.
        {INT32_MAX, {100 * kOne + INT32_MIN - 1, 100 * kOne - 2, 100 * kOne + INT32_MIN - 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        UseParams({{P_A16_SEEKER_SPEED, c.speed}, {P_A16_SEEKER_TURN, 0}});
        vlt::mBossX = 100 * kOne;
        vlt::mBossY = 240 * kOne;
        vlt::mMarkerX = 300;
        vlt::mMarkerY = 240;
        CAttack16Seeker seeker;
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_TRUE(seeker.Update()) << "frame " << frame + 1;
            EXPECT_EQ(seeker.m_phase, 0) << "frame " << frame + 1;
            EXPECT_EQ(seeker.m_x, c.x[frame]) << "frame " << frame + 1;
            EXPECT_EQ(seeker.m_y, 240 * kOne) << "frame " << frame + 1;
        }
    }
}

// A flying seeker aims at the marker as it is launched and again every re-aim period; a period below 1
// never brings its count back to 0, so it keeps its first aim, however long it flies.
TEST_F(Vt070Test, ASeekerReaimsEachPeriodAndBelowOneAimsOnlyAtItsLaunch) {
    struct Case {
        int32_t reaim;
        int firstReaim; // the frame the marker's move below is first followed; 0: never
    };
    for (const Case c : {Case{5, 5}, Case{1, 1}, Case{0, 0}, Case{-1, 0}, Case{INT32_MIN, 0}}) {
        SCOPED_TRACE(c.reaim);
        UseParams({{P_A16_REAIM, c.reaim}, {P_A16_SEEKER_SPEED, 0}, {P_A16_SEEKER_TURN, 0}});
        ASSERT_EQ(Param(P_A16_REAIM), c.reaim);
        vlt::mBossX = 100 * kOne;
        vlt::mBossY = 240 * kOne;
        vlt::mMarkerX = 300;
        vlt::mMarkerY = 240;
        CAttack16Seeker seeker;
        EXPECT_EQ(seeker.m_targetAngle, 0);
        vlt::mMarkerX = 100;
        vlt::mMarkerY = 440; // straight below
        int followed = 0;
        for (int frame = 1; frame <= 3000 && followed == 0; ++frame) {
            ASSERT_TRUE(seeker.Update());
            if (seeker.m_targetAngle != 0) {
                followed = frame;
            }
        }
        EXPECT_EQ(followed, c.firstReaim);
    }
}

// ---- The bombardment -----------------------------------------------------------------------------------

TEST_F(Vt070Test, ASeekerLocksOnThePixelItCrossesAndCallsItsBomb) {
    UseParams({{P_A16_SEEKER_SPEED, 3 * kOne}, {P_A16_LOCK_ANIM, kOne}, {P_A16_SEEKER_LIFE, 40}});
    // Its eight lock-on cells, so that a draw past them is logged.
    mSeekerSprites = std::make_unique<SpriteSet>(nullptr, SEEKER_CELLS, 0);
    testing_support::LogCapture log;
    vlt::mBossX = 100 * kOne;
    vlt::mBossY = 240 * kOne;
    vlt::mMarkerX = 131; // never on a whole step of 3 from 100
    vlt::mMarkerY = 240;
    auto* seeker = new CAttack16Seeker;
    m_list.Add(seeker, SHOT_LAYER, 0, 0);
    m_list.Flush();
    int locked = -1;
    for (int f = 0; f < 30 && locked < 0; ++f) {
        Frame();
        if (seeker->m_phase == 1) {
            locked = f;
        }
    }
    EXPECT_EQ(locked, 10); // 100 + 30 = 130, and the eleventh step 130..133 crosses 131
    EXPECT_EQ(seeker->m_x, 131 * kOne);
    EXPECT_EQ(seeker->m_y, 240 * kOne);
    // The lock-on flash: the bomb on the frame the animation passes 8.0, not on the one it reaches it
    // (that frame shows the last cell).
    for (int f = 0; f < 8; ++f) {
        Frame();
    }
    EXPECT_EQ(seeker->m_anim, 8 * kOne);
    EXPECT_EQ(CountOf<CAttack16Bomb>(), 0);
    seeker->Draw();
    EXPECT_EQ(log.Messages(), std::vector<std::string>{}) << "drawn past its cells";
    Frame();
    EXPECT_EQ(CountOf<CAttack16Bomb>(), 1);
    EXPECT_EQ(seeker->m_phase, 2);
    EXPECT_EQ(seeker->m_anim, 0x7FFFF);
    // It vanishes at age 40.
    for (int f = 0; f < 40 && First<CAttack16Seeker>(); ++f) {
        Frame();
    }
    EXPECT_EQ(First<CAttack16Seeker>(), nullptr);
    mSeekerSprites.reset();
}

TEST_F(Vt070Test, ABombLandsOnItsTargetOnTheFrameItsDepthPasses16000) {
    struct Case {
        int32_t turn;
        int updates; // the update that makes the blast
    };
    // Speeds 18, 36, ... 144, then 150: with the turn at 20 the depth is 2,448 before the aiming
    // frame and passes 16,000 91 frames after it; with the turn at 0 it aims at once.
    // A turn that never comes (below 0, or after the landing) flies it straight down.
    const Case cases[] = {{20, 112}, {0, 111}, {-1, 111}, {INT32_MAX, 111}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        m_list.Clear();
        UseParams({{P_A16_BOMB_TURN, c.turn}});
        ASSERT_EQ(Param(P_A16_BOMB_TURN), c.turn);
        auto* bomb = new CAttack16Bomb(300 * kOne, 200 * kOne);
        m_list.Add(bomb, SHOT_LAYER, 0, 0);
        m_list.Flush();
        int landed = -1;
        for (int f = 1; f <= 200 && landed < 0; ++f) {
            Frame();
            if (CAttack16Blast* blast = First<CAttack16Blast>()) {
                landed = f;
                EXPECT_EQ(blast->m_x, 300 * kOne);
                EXPECT_EQ(blast->m_y, 200 * kOne);
            }
        }
        EXPECT_EQ(landed, c.updates);
        EXPECT_EQ(First<CAttack16Bomb>(), nullptr);
        EXPECT_GT(CountOf<CAttack16BombImage>(), 0);
    }
}

// A blast hurts while its animation is at most its field, whatever that holds, and a step past its frames
// ends it at its first update.
TEST_F(Vt070Test, ABlastHurtsUpToTheFrameItsFieldNamesAndEndsPastItsLast) {
    struct Case {
        const char* name;
        int32_t step, hurts;
        int lives, hurting; // updates it survives, and those of them that hit the marker
    };
    const Case cases[] = {
        {"never hurts", kOne, -1, 10, 0},
        {"hurts its whole life", kOne, INT32_MAX, 10, 10},
        {"hurts through its third frame", kOne, 3 * kOne, 10, 3},
        {"past its frames at once", INT32_MAX - (BLAST_FRAMES << 16) + 1, INT32_MAX, 0, 0},
        {"a slow step", 1 << 10, INT32_MAX, 703, 703},
    };
    for (auto& set : mBlastSprites) {
        set = std::make_unique<SpriteSet>(nullptr, 1, 0);
        set->SetHitRect(0, 0, 64, 64);
        set->SetHotSpot(32, 32);
    }
    vlt::mMarkerX = 300;
    vlt::mMarkerY = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseParams({{P_A16_BLAST_ANIM, c.step}, {P_A16_BLAST_HURTS, c.hurts}});
        ASSERT_EQ(Param(P_A16_BLAST_HURTS), c.hurts);
        CAttack16Blast blast(300 * kOne, 200 * kOne);
        int lives = 0, hurting = 0;
        for (int f = 0; f < 1000; ++f) {
            vlt::mMarkerHit = 0;
            if (!blast.Update()) {
                break;
            }
            ++lives;
            hurting += vlt::mMarkerHit != 0 ? 1 : 0;
        }
        EXPECT_EQ(lives, c.lives);
        EXPECT_EQ(hurting, c.hurting);
    }
    for (auto& set : mBlastSprites) {
        set.reset();
    }
}

TEST_F(Vt070Test, ABombInFlightTurnsIntoTenChipsWhenBulletsAreErased) {
    auto* bomb = new CAttack16Bomb(300 * kOne, 200 * kOne);
    m_list.Add(bomb, SHOT_LAYER, 0, 0);
    m_list.Flush();
    for (int f = 0; f < 30; ++f) {
        Frame();
    }
    vlt::mEraseState = ERASE_RUNNING;
    Frame();
    EXPECT_EQ(First<CAttack16Bomb>(), nullptr);
    EXPECT_EQ(CountOf<CScoreChip>(), 10);
    for (int f = 0; f < 200; ++f) {
        Frame();
    }
    EXPECT_EQ(First<CAttack16Blast>(), nullptr);
}

TEST_F(Vt070Test, ABombStartsOnTheEdgeItsTargetsQuadrantAndItsSideDrawChoose) {
    struct Case {
        int tx, ty;     // the target, outside the middle: no jitter draw
        uint32_t r;     // the side draw
        uint32_t bound; // of the draw that follows
        bool drawIsX;   // that draw gives x (else y)
        int add;        // added to it
        int fixed;      // the other coordinate
    };
    const Case cases[] = {
        {100, 100, 0, 640, true, 0, 520},    {100, 100, 1, 640, true, 0, 520},
        {100, 100, 2, 320, false, 200, 640}, // upper left
        {540, 100, 0, 640, true, 0, 520},    {540, 100, 1, 640, true, 0, 520},
        {540, 100, 2, 320, false, 200, 0}, // upper right
        {100, 400, 0, 200, true, 440, 520},  {100, 400, 1, 520, false, 0, 640},
        {100, 400, 2, 520, false, 0, 640}, // lower left
        {540, 400, 0, 200, true, 0, 520},    {540, 400, 1, 480, false, 0, 0},
        {540, 400, 2, 480, false, 0, 0}, // lower right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tx << "," << c.ty << " r " << c.r);
        // A seed whose first draw of three is r, and what the draw after it gives.
        uint32_t seed = 1;
        uint32_t value = 0;
        for (;; ++seed) {
            SeedRandom1(seed);
            if (Random1(3) == c.r) {
                value = Random1(c.bound);
                break;
            }
        }
        const uint32_t after = vlt::mRandomSeed1;
        SeedRandom1(seed);
        CAttack16Bomb bomb(c.tx << 16, c.ty << 16);
        EXPECT_EQ(vlt::mRandomSeed1, after) << "two draws";
        const float x = c.drawIsX ? static_cast<float>(value + c.add) : static_cast<float>(c.fixed);
        const float y = c.drawIsX ? static_cast<float>(c.fixed) : static_cast<float>(value + c.add);
        EXPECT_EQ(bomb.m_t.m_x, x);
        EXPECT_EQ(bomb.m_t.m_y, y);
        EXPECT_EQ(bomb.m_t.m_tx, static_cast<float>(c.tx));
        EXPECT_EQ(bomb.m_t.m_ty, static_cast<float>(c.ty));
    }
}

TEST_F(Vt070Test, TheHomingFanFollowsTheFacingSideAndTheRingKeepsItsFixedAngles) {
    UseParams({{P_A8_DELAY, 3}, {P_A32_DELAY, 3}, {P_IDLE_LIMIT, 100000}});
    struct Case {
        bool ring;
        int32_t heading;
        int dx;                  // the muzzle beside arm 1's tip, in pixels at scale 1.0
        std::vector<int> angles; // in the order fired
    };
    const Case cases[] = {
        {false, 0, 20, {3584, 3840, 0, 256, 512}},
        {false, 2048, -5, {1536, 1792, 2048, 2304, 2560}},
        {true, 0, 20, {3072, 3755, 342, 1025, 1708, 2391}},
        {true, 2048, -5, {3072, 3755, 342, 1025, 1708, 2391}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ring << " " << c.heading);
        m_list.Clear();
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        ASSERT_EQ(boss->m_scale, kOne);
        if (c.ring) {
            m_list.Add(new CAttack32(*boss, AttackRows()[5], c.heading), 0, 1, 0);
        } else {
            m_list.Add(new CAttack8(*boss, AttackRows()[3], c.heading), 0, 1, 0);
        }
        m_list.Flush();
        std::vector<CHomingShot*> shots;
        TrailPoint tip{};
        int f = 0;
        for (; f < 10 && shots.empty(); ++f) {
            tip = mArms[1].m_tip;
            Frame();
            for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
                if (auto* shot = dynamic_cast<CHomingShot*>(m_list.GetCurrent())) {
                    shots.push_back(shot);
                }
            }
        }
        EXPECT_EQ(f, 4); // at its frame 3
        std::vector<int> angles;
        for (CHomingShot* shot : shots) {
            angles.push_back(shot->m_angle);
            EXPECT_EQ(shot->m_x, tip.x + c.dx * kOne);
            EXPECT_EQ(shot->m_y, tip.y + 5 * kOne);
        }
        EXPECT_EQ(angles, c.angles);
    }
}

TEST_F(Vt070Test, TheBodyHurtsOnlyACuttingMarkerWhileThePunchingArmHurtsAlways) {
    UseParams({{P_IDLE_LIMIT, 100000}});
    mHeadSprites = HitSet(2, 4);
    mSegmentSprites = HitSet(2, 4);
    for (int a = 0; a < 2; ++a) {
        mChainSprites[a] = HitSet(2, 4);
        mHandSprites[a] = HitSet(2, 4);
    }
    mActiveArm = 0;
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_state = BS_ATTACK; // it stands: the body and the arms stay put
    vlt::mPlayFlags = PF_PLAYING;
    vlt::mMarkerX = 600;
    vlt::mMarkerY = 40;
    Frame(); // the arms' tips on their bases
    const TrailPoint hand0 = mArms[0].m_tip;
    ASSERT_GT(std::abs((hand0.x - boss->m_x) >> 16), 12); // clear of the body
    struct Case {
        const char* what;
        int x, y;
        int activeArm;
        uint8_t cutting;
        bool hit;
    };
    const int bx = boss->m_x >> 16, by = boss->m_y >> 16, hx = hand0.x >> 16, hy = hand0.y >> 16;
    const Case cases[] = {
        {"body, standing on the edge", bx, by, 0, 0, false},
        {"body, cutting", bx, by, 0, 1, true},
        {"idle hand, cutting", hx, hy, 0, 1, false},
        {"punching hand, on the edge", hx, hy, 1, 0, true},
        {"punching hand, cutting", hx, hy, 1, 1, true},
        {"the other arm punching", hx, hy, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vlt::mMarkerX = c.x;
        vlt::mMarkerY = c.y;
        vlt::mCutting = c.cutting;
        mActiveArm = c.activeArm;
        vlt::mMarkerHit = 0;
        Frame();
        EXPECT_EQ(vlt::mMarkerHit != 0, c.hit);
    }
    vlt::mCutting = 0;
    mActiveArm = 0;
    m_list.Clear();
    mHeadSprites.reset();
    mSegmentSprites.reset();
    for (int a = 0; a < 2; ++a) {
        mChainSprites[a].reset();
        mHandSprites[a].reset();
    }
}

// ---- The body's draw order -----------------------------------------------------------------------------

// The unit with solid 16x16 cells of its own colour for each body part, drawn on a headless display.
// A puff fades over as many frames as its step takes to cross its sixteen cells, and a locked seeker whose
// step is 0 stays locked, calling no bomb, until bullets are erased.
TEST_F(Vt070Test, APuffFadesAndALockedSeekerWaitsAsTheirStepsAreLoaded) {
    UseParams({{P_TRAIL_ANIM, 1 << 10}, {P_A16_LOCK_ANIM, 0}});
    EXPECT_EQ(Param(P_TRAIL_ANIM), 1 << 10);
    EXPECT_EQ(Param(P_A16_LOCK_ANIM), 0);
    CShotTrail puff(300 * kOne, 200 * kOne);
    int updates = 1;
    while (updates <= 2000 && puff.Update()) {
        ++updates;
    }
    EXPECT_EQ(updates, 1024);
    CAttack16Seeker seeker;
    seeker.m_phase = 1;
    for (int frame = 0; frame < 500; ++frame) {
        ASSERT_TRUE(seeker.Update());
    }
    m_list.Flush();
    EXPECT_EQ(seeker.m_phase, 1);
    EXPECT_EQ(CountOf<CAttack16Bomb>(), 0);
    vlt::mEraseState = 1;
    EXPECT_FALSE(seeker.Update());
    vlt::mEraseState = 0;
}

// The punch's tip moves its speed a frame through the whole extension and half of it back through the
// return, home exactly: a negative speed punches away from the marker, and a tip sent far past the screen
// (at any speed, over a long extension) wraps and still comes home.
TEST_F(Vt070Test, ThePunchReachesItsSpeedTimesItsExtensionAndComesHome) {
    struct Case {
        const char* name;
        int32_t speed, extend;
    };
    const Case cases[] = {
        {"away from the marker", -8, 24},
        {"far past the screen", 64, 1200},
        {"the greatest speed", INT32_MAX, 3},
        {"the least speed", INT32_MIN, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.Clear();
        mActiveArm = 0;
        UseParams(
            {{P_A1_SPEED, c.speed}, {P_A1_EXTEND, c.extend}, {P_A1_RETURN, 3 * c.extend}, {P_A1_WAIT, 1}});
        EXPECT_EQ(Param(P_A1_SPEED), c.speed);
        EXPECT_EQ(Param(P_A1_EXTEND), c.extend);
        CBoss* boss = MakeAttackingBoss();
        ASSERT_NE(boss, nullptr);
        auto* punch = new CAttack1(*boss, AttackRows()[0]);
        const int arm = punch->m_arm;
        m_list.Add(punch, 0, 1, 0);
        m_list.Flush();
        const TrailPoint base = mArms[arm].m_base;
        for (int f = 0; f < 2 * c.extend + 10 && punch->m_phase < 2; ++f) {
            Frame();
        }
        ASSERT_EQ(punch->m_phase, 2);
        if (c.speed == -8) {
            EXPECT_LT(punch->m_vx, 0); // the marker lies to the right
            EXPECT_EQ(int64_t{mArms[arm].m_tip.x} - base.x, int64_t{c.extend} * punch->m_vx);
            EXPECT_EQ(int64_t{mArms[arm].m_tip.y} - base.y, int64_t{c.extend} * punch->m_vy);
        }
        for (int f = 0; f < 4 * c.extend + 100 && mActiveArm != 0; ++f) {
            Frame();
        }
        EXPECT_EQ(mActiveArm, 0);
        EXPECT_EQ(mArms[arm].m_tip.x, base.x);
        EXPECT_EQ(mArms[arm].m_tip.y, base.y);
    }
}

class Vt070DrawTest : public Vt070Test {
protected:
    enum : uint8_t {
        SEGMENT_LEFT = 10, // cell 0
        SEGMENT_RIGHT,     // cell 1
        HEAD = 20,
        HAND = 30,  // + arm
        CHAIN = 40, // + arm
    };

    void SetUp() override {
        Vt070Test::SetUp();
        platform::SetBackend(&m_backend);
        ASSERT_EQ(m_draw.Initialize(), 0);
        m_savedDraw = m_lpDraw;
        m_lpDraw = &m_draw;
        vlt::mRenderer = &m_renderer;
        ASSERT_EQ(m_plane.CreatePlane(640, 480), DD_OK);
        mSegmentSprites = Solid(SEGMENT_LEFT, SEGMENT_RIGHT);
        mHeadSprites = Solid(HEAD, HEAD);
        for (int a = 0; a < 2; ++a) {
            mHandSprites[a] = Solid(HAND + a, HAND + a);
            mChainSprites[a] = Solid(CHAIN + a, CHAIN + a);
        }
    }
    void TearDown() override {
        m_list.Clear();
        mActiveArm = 0;
        mSegmentSprites.reset();
        mHeadSprites.reset();
        for (int a = 0; a < 2; ++a) {
            mHandSprites[a].reset();
            mChainSprites[a].reset();
        }
        vlt::mRenderer = nullptr;
        m_lpDraw = m_savedDraw;
        m_draw.Terminate();
        platform::SetBackend(nullptr);
        Vt070Test::TearDown();
    }

    // Two 16x16 cells of one colour each, side by side on the plane, with the hot spot in the middle.
    std::unique_ptr<SpriteSet> Solid(uint8_t cell0, uint8_t cell1) {
        auto set = std::make_unique<SpriteSet>(&m_plane, 2, 0);
        CSurface& s = *m_plane.GetSurface();
        for (int i = 0; i < 2; ++i) {
            const int left = m_nextCell;
            m_nextCell += 16;
            set->SetCell(i, left, 0, 16, 16);
            for (int y = 0; y < 16; ++y) {
                std::fill_n(s.Row(y) + left, 16, i == 0 ? cell0 : cell1);
            }
        }
        set->SetHotSpot(8, 8);
        return set;
    }

    void ClearBack() { m_draw.GetSecondary()->ColorFill(nullptr, 0); }
    // The colour of a pixel of the back surface.
    uint8_t At(POINT p) { return m_draw.GetSecondary()->Row(p.y)[p.x]; }

private:
    platform::HeadlessBackend m_backend;
    CDirectDraw m_draw;
    CDirectDraw* m_savedDraw = nullptr;
    Renderer m_renderer;
    CPlane m_plane;
    int m_nextCell = 0;
};

TEST_F(Vt070DrawTest, TheBodyIsDrawnTailFirstWithTheArmOnTheFacingSideBehindTheFrontSegments) {
    UseParams({{P_IDLE_LIMIT, 100000}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_state = BS_ATTACK; // it stands: nothing writes the trail
    boss->m_timer = 10000;
    // Each probe moves a part or two onto one pixel and reads which was drawn last; the segments it does not
    // use stand at park and the head at headPark, away from every probed pixel.
    const POINT segment1{300, 200};
    const POINT park{40, 440}, headPark{600, 40}, pile{500, 300};
    auto colour = [](int heading) -> uint8_t {
        return IfFacingRight(heading, 1) ? SEGMENT_RIGHT : SEGMENT_LEFT;
    };
    for (int facing : {0, 1}) {
        SCOPED_TRACE(facing);
        const int heading1 = facing ? 0 : 2048;
        // The hands hang at their bases off segment 1; the arm on the facing side is drawn first.
        TrailPoint base[2];
        PlaceArmBases({segment1.x << 16, segment1.y << 16, heading1}, kOne, &base[0], &base[1]);
        const int back = facing, front = 1 - facing;
        const POINT tip[2] = {{base[0].x >> 16, base[0].y >> 16}, {base[1].x >> 16, base[1].y >> 16}};
        const auto backHand = static_cast<uint8_t>(HAND + back),
                   frontHand = static_cast<uint8_t>(HAND + front);
        // Neighbouring segments face apart, so that each shows the other cell.
        int heading[BODY_SEGMENTS];
        for (int k = 0; k < BODY_SEGMENTS; ++k) {
            heading[k] = k % 2 == 1 ? heading1 : 2048 - heading1;
        }
        struct Probe {
            const char* what;
            std::vector<std::pair<int, POINT>> segments; // moved from the park (segment 1 from its place)
            POINT head;
            int punching; // the arm whose tip is put on segment 1 (-1: none)
            POINT pixel;
            uint8_t expected;
        };
        std::vector<Probe> probes = {
            {"the back hand over segment 2", {{2, tip[back]}}, headPark, -1, tip[back], backHand},
            {"segment 1 over the back hand", {}, headPark, back, segment1, colour(heading[1])},
            {"segment 0 over the back hand", {{0, tip[back]}}, headPark, -1, tip[back], colour(heading[0])},
            {"the front hand over segment 0", {{0, tip[front]}}, headPark, -1, tip[front], frontHand},
            {"the head over the front hand", {}, tip[front], -1, tip[front], HEAD},
        };
        // Each segment over the one behind it, the two on one point.
        for (int k = 6; k >= 1; --k) {
            probes.push_back({"a segment over the one behind it",
                              {{k, pile}, {k - 1, pile}},
                              headPark,
                              -1,
                              pile,
                              colour(heading[k - 1])});
        }
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.what);
            POINT at[BODY_SEGMENTS];
            for (int k = 0; k < BODY_SEGMENTS; ++k) {
                at[k] = k == 1 ? segment1 : park;
            }
            for (const auto& [k, point] : p.segments) {
                at[k] = point;
            }
            for (int k = 0; k < BODY_SEGMENTS; ++k) {
                const int entry = (boss->m_trailHead - (32 + 24 * k)) & (TRAIL_LENGTH - 1);
                boss->m_trail[entry] = {at[k].x << 16, at[k].y << 16, heading[k]};
            }
            boss->m_x = p.head.x << 16;
            boss->m_y = p.head.y << 16;
            mActiveArm = p.punching + 1;
            if (p.punching >= 0) {
                mArms[p.punching].m_tip = {segment1.x << 16, segment1.y << 16, heading1};
            }
            ClearBack();
            Frame();
            EXPECT_EQ(At(p.pixel), p.expected);
        }
        mActiveArm = 0;
    }
}

} // namespace
