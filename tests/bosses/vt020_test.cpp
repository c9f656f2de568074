#include "bosses/vt020.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "bosses/param_bounds.h"
#include "bosses/unit_motion.h"
#include "bosses/unit_params.h"
#include "bosses/vt020_attacks.h"
#include "bosses/vt020_unit.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/shot_steps.h"
#include "tests/support/work_dir.h"
#include "tools/forge/params_vt020.h"

namespace {

using testing_support::BossTest;
using testing_support::LogCapture;
using testing_support::TestField;

constexpr int32_t kOne = 0x10000;
constexpr int kFirstHalf = 8;
constexpr int kSecondHalf = 9;

// NORMAL's values with short, countable timings: every wait 2 frames, every aim reached at once.
std::vector<int32_t> TestParams() {
    using namespace vt020;
    std::vector<int32_t> p = forge::Vt020Params(forge::VT020_NORMAL);
    p[P_MINIONS] = 0;
    p[P_IDLE_LIMIT] = 100000;
    for (int aim : {P_A0_AIM, P_A1_AIM, P_A2_AIM, P_A4_AIM, P_A5_AIM, P_A6_AIM}) {
        p[aim] = 4096;
    }
    p[P_A0_WAIT] = 2, p[P_A0_READY] = 2, p[P_A0_THROW] = 4, p[P_A0_PHASE_END] = 6, p[P_A0_END_TIMER] = 3;
    p[P_A1_WAIT] = 2, p[P_A1_VOLLEY] = 1, p[P_A1_VOLLEY_PHASE] = 5, p[P_A1_END_TIMER] = 3;
    p[P_A2_WAIT] = 2, p[P_A2_SPRAY] = 4, p[P_A2_BEAM] = 5, p[P_A2_LAST] = 3, p[P_A2_END_TIMER] = 3;
    p[P_A3_FIRST] = 1, p[P_A3_PERIOD] = 3, p[P_A3_END] = 10, p[P_A3_END_TIMER] = 3;
    p[P_A4_WAIT] = 2, p[P_A4_PAIR_PERIOD] = 2, p[P_A4_LAST] = 5, p[P_A4_END_TIMER] = 3;
    p[P_A5_WAIT] = 2, p[P_A5_CHARGE] = 3, p[P_A5_FIRE] = 2, p[P_A5_END] = 5, p[P_A5_END_TIMER] = 3;
    p[P_A8_PERIOD] = 2;
    p[P_A6_WAIT] = 2, p[P_A6_MISSILE] = 2, p[P_A6_END] = 5, p[P_A6_END_TIMER] = 3;
    return p;
}

// The updates a task lives through, or -1 when it still goes on after `most`.
int UpdatesAlive(CTask& task, int most) {
    int updates = 0;
    while (updates < most && task.Update()) {
        ++updates;
    }
    return updates == most ? -1 : updates;
}

class Vt020Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        m_list.Destroy();
        m_list.Create(4096, 16, 64);
        UseParams(TestParams());
        vlt::mStageId = kFirstHalf;
        vlt::mMarkerX = 600; // straight to the right of the boss: the rest angle of a right-facing boss
        vlt::mMarkerY = 240;
        vlt::mMarkerHit = 0;
        vt020::mAttackBits = 0;
    }
    void TearDown() override {
        m_list.Clear();
        BossTest::TearDown();
        FreeUnitParams(vt020::mUnit);
    }

    void UseParams(const std::vector<int32_t>& values) {
        AdoptParams(vt020::mUnit, vt020::Params(), values.data(), static_cast<uint32_t>(values.size() * 4),
                    "vt020");
    }
    void Set(int index, int32_t value) { vt020::mUnit.mParamStore[static_cast<size_t>(index)] = value; }

    vt020::CBoss* MakeBoss() {
        vt020::CreateBoss(&m_list);
        m_list.Flush();
        return vt020::mBoss;
    }
    // Puts the boss at the end of a wind-up facing right: its next update starts the attack.
    void WindUp(vt020::CBoss* boss) {
        boss->m_angle = boss->m_targetAngle = 0;
        boss->m_state = BS_WINDUP;
        boss->m_timer = 0;
        vt020::mArmAngle = 0;
    }
    // The attack bit whose object the list holds (the lowest), or -1.
    int StartedBit() {
        using namespace vt020;
        const std::vector<std::pair<int, std::function<int()>>> kinds = {
            {0, [&] { return CountOf<CAttack0>(); }},
            {1, [&] { return CountOf<CAttack1>(); }},
            {2, [&] { return CountOf<CAttack2>(); }},
            {3, [&] { return CountOf<CAttack3>(); }},
            {4, [&] { return CountOf<CAttack4>(); }},
            {5, [&] { return CountOf<CAttack8>() ? 0 : CountOf<CAttack5>(); }},
            {6, [&] { return Attack6Kind(0); }},
            {7, [&] { return Attack6Kind(1); }},
            {8, [&] { return CountOf<CAttack8>(); }},
        };
        for (const auto& [bit, count] : kinds) {
            if (count() > 0) {
                return bit;
            }
        }
        return -1;
    }
    int Attack6Kind(int kind) {
        for (m_list.Begin(ATTACK_LAYER); !m_list.IsEnd(); m_list.Next()) {
            if (auto* a = dynamic_cast<vt020::CAttack6*>(m_list.GetCurrent()); a && a->m_kind == kind) {
                return 1;
            }
        }
        return 0;
    }

    TestField field;
};

// ---- Geometry ------------------------------------------------------------------------------------------

TEST_F(Vt020Test, ArmSitsBesideTheBossByModeAngleAndScale) {
    struct Case {
        const char* name;
        int32_t mode, angle, scale;
        int32_t dx, dy; // 16.16 from the boss
        int32_t spin;   // after placing (777 beforehand)
    };
    const int32_t c512 = CosFx(512), s512 = SinFx(512);
    const Case cases[] = {
        {"at rest to the right", vt020::ARM_REST, 0, kOne, 56 * kOne, 0, 0},
        {"at rest to the left, half size", vt020::ARM_REST, 2048, kOne / 2, -28 * kOne, 0, 2048},
        {"ready keeps its spin", vt020::ARM_READY, 1024, kOne, 0, 56 * kOne, 777},
        {"swinging under the boss: 8 pixels deep", vt020::ARM_FLIP, 1024, kOne, 0, 8 * kOne, 1024},
        {"swinging, half size", vt020::ARM_FLIP, 512, kOne / 2,
         static_cast<int32_t>((static_cast<int64_t>(c512) * 28 * kOne) >> 16),
         static_cast<int32_t>((static_cast<int64_t>(s512) * 4 * kOne) >> 16), 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vt020::CArm arm;
        arm.m_spin = 777;
        vt020::mArmMode = c.mode;
        vt020::mArmAngle = c.angle;
        arm.Place(100 * kOne, 200 * kOne, 0, c.scale);
        EXPECT_EQ(arm.m_x - 100 * kOne, c.dx);
        EXPECT_EQ(arm.m_y - 200 * kOne, c.dy);
        EXPECT_EQ(arm.m_spin, c.spin);
        EXPECT_EQ(arm.m_scale, c.scale);
    }
    // A flying arm keeps its own place.
    vt020::CArm arm;
    arm.m_x = 5 * kOne;
    arm.m_y = 6 * kOne;
    vt020::mArmMode = vt020::ARM_FLYING;
    arm.Place(100 * kOne, 200 * kOne, 0, kOne / 2);
    EXPECT_EQ(arm.m_x, 5 * kOne);
    EXPECT_EQ(arm.m_y, 6 * kOne);
    vt020::mArmMode = vt020::ARM_REST;
}

TEST_F(Vt020Test, OrbsSitOppositeEachOtherAcrossTheirAngle) {
    struct Case {
        int32_t angle, radius, dx, dy;
    };
    const Case cases[] = {
        {0, 64, 0, 64 * kOne},     // across heading 0: above and below
        {1024, 64, -64 * kOne, 0}, // across heading down: left and right
        {2048, 10, 0, -10 * kOne}, // and back
        {3072, 0, 0, 0},           // radius 0: both on the boss
    };
    const int32_t x = 320 * kOne, y = 240 * kOne;
    vt020::COrbPair orbs(&x, &y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        orbs.m_angle = c.angle;
        orbs.m_radius = c.radius;
        int32_t dx = 0, dy = 0;
        orbs.Offset(&dx, &dy);
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
}

TEST_F(Vt020Test, OrbsCatchUpWithTheArmThenLockAndLeaveWithTheBoss) {
    vlt::mStageId = kSecondHalf;
    vt020::CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    vt020::COrbPair* orbs = boss->Orbs();
    ASSERT_NE(orbs, nullptr);
    // The radius grows from its start to the largest, a pixel a frame.
    const int32_t start = vt020::Param(vt020::P_ORB_START_RADIUS);
    Frame();
    EXPECT_EQ(orbs->m_radius, start + 1);
    boss->m_state = BS_ATTACK; // hold the arm angle where the test puts it
    boss->m_timer = 1000;
    vt020::mArmAngle = 1000;
    orbs->m_angle = 0;
    orbs->Follow();
    const int32_t step = vt020::Param(vt020::P_ORB_CATCH_UP);
    int frames = 0;
    while (!orbs->IsLocked() && frames < 100) {
        Frame();
        ++frames;
        vt020::mArmAngle = 1000;
    }
    EXPECT_EQ(frames, (1000 + step - 1) / step); // steps of +step until the rest is within one
    EXPECT_EQ(orbs->m_angle, 1000);
    vt020::mArmAngle = 1500;
    Frame();
    EXPECT_EQ(orbs->m_angle, 1500); // locked: it follows the arm at once
    // A lead behind the orbs is caught up the long way round, always forward.
    orbs->Follow();
    orbs->m_angle = 1600;
    vt020::mArmAngle = 1500;
    Frame();
    EXPECT_EQ(orbs->m_angle, WrapAngle(1600 + step));
    // Without the boss the orbs go too.
    vlt::mStageClear = 1;
    Frame();
    EXPECT_EQ(vt020::mBoss, nullptr);
    Frame();
    EXPECT_EQ(CountOf<vt020::COrbPair>(), 0);
    EXPECT_EQ(vt020::mOrbPair, nullptr);
}

TEST_F(Vt020Test, TurningAboutSwingsTheArmUnderTheBossWhileItsTimerStands) {
    vt020::CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    // Facing right (3080), turning to the left (3000): the first turn step crosses the facing.
    boss->m_angle = 3080;
    boss->m_targetAngle = 3000;
    boss->m_state = BS_TURN;
    boss->m_timer = 50;
    const int32_t x = boss->m_x, y = boss->m_y;
    struct Step {
        int frame;
        int32_t armAngle;
        int32_t cell;
    };
    // The arm goes from 0 (right) to 2048 (left) in 30 steps: 2048 * f / 30.
    const Step steps[] = {{0, 0, 0},     {3, 204, 0},   {4, 273, 1},  {15, 1024, 2},
                          {26, 1774, 3}, {27, 1843, 4}, {30, 2048, 4}};
    size_t next = 0;
    for (int f = 0; f <= 30; ++f) {
        Frame();
        EXPECT_EQ(vt020::mArmMode, f < 30 ? vt020::ARM_FLIP : vt020::ARM_REST) << f;
        if (next < std::size(steps) && steps[next].frame == f) {
            EXPECT_EQ(vt020::mArmAngle, steps[next].armAngle) << f;
            EXPECT_EQ(vt020::mFlipCell, steps[next].cell) << f;
            ++next;
        }
        if (f < 30) {
            EXPECT_EQ(boss->m_angle, 3080) << f; // the heading waits for the swing
            EXPECT_EQ(boss->m_timer, 50) << f;
        }
    }
    EXPECT_EQ(boss->m_angle, 3000); // then snaps to the target
    EXPECT_EQ(boss->m_timer, 49);
    EXPECT_EQ(boss->m_x, x);
    EXPECT_EQ(boss->m_y, y);
}

TEST_F(Vt020Test, ANewBossStartsTheArmAfreshWhateverTheLastStageLeft) {
    // The arm's globals outlive a stage: a boss made after a stage that ended with the arm thrown and
    // turned must not place its arm by them.
    vt020::mArmMode = vt020::ARM_FLYING;
    vt020::mArmAngle = 1234;
    vt020::mFlipCell = 3;
    vt020::CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(vt020::mArmMode, vt020::ARM_REST);
    EXPECT_EQ(vt020::mFlipCell, 0);
    EXPECT_EQ(vt020::mArmAngle, IfFacingLeft(boss->m_angle, 2048));
    EXPECT_EQ(vt020::mAttackHeading, boss->m_angle);
    const int32_t side = IfFacingLeft(boss->m_angle, 1) ? -1 : 1;
    EXPECT_EQ(boss->Arm().m_x, boss->m_x + side * 56 * kOne);
    EXPECT_EQ(boss->Arm().m_y, boss->m_y);
}

// ---- Attack choice -------------------------------------------------------------------------------------

// The documented stream: state = state * 12869 + 6925, result = state mod n.
struct Stream {
    uint32_t state;
    uint32_t Next(uint32_t n) {
        state = state * 12869u + 6925u;
        return state % n;
    }
};

TEST_F(Vt020Test, RandomAttackChoiceFollowsTheArmAndTheHalf) {
    struct Case {
        const char* name;
        int stage;
        bool armFlying;
    };
    const Case cases[] = {
        {"first half, arm home", kFirstHalf, false},
        {"second half, arm home", kSecondHalf, false},
        {"first half, arm away", kFirstHalf, true},
        {"second half, arm away", kSecondHalf, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vlt::mStageId = c.stage;
        vt020::CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        std::vector<int> seen(9, 0);
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            WindUp(boss);
            vt020::mArmMode = c.armFlying ? vt020::ARM_FLYING : vt020::ARM_REST;
            boss->Arm().m_recall = 0;
            SeedRandom1(seed);
            // What the stream gives, drawn as the rule says.
            Stream s{seed};
            const bool second = c.stage == kSecondHalf;
            int expected;
            if (c.armFlying && s.Next(3) == 0) {
                expected = 0;
            } else if (c.armFlying) {
                expected = static_cast<int>(s.Next(second ? 7 : 6)) + 1;
            } else {
                expected = static_cast<int>(s.Next(second ? 8 : 7));
            }
            if (second && expected == 5) {
                expected = 8;
            }
            Frame();
            const int started = StartedBit();
            if (expected == 0 && c.armFlying) {
                EXPECT_EQ(started, -1) << "seed " << seed; // the recall makes no attack object
                // Called back, and one frame of its wait has passed already.
                EXPECT_EQ(boss->Arm().m_recall, vt020::Param(vt020::P_ARM_RECALL_WAIT) - 1);
            } else {
                EXPECT_EQ(started, expected) << "seed " << seed;
            }
            ++seen[static_cast<size_t>(expected)];
            m_list.Clear();
            vt020::mBoss = nullptr;
            boss = MakeBoss();
        }
        const bool second = c.stage == kSecondHalf;
        EXPECT_EQ(seen[5] > 0, !second);
        EXPECT_EQ(seen[7] > 0, second);
        EXPECT_EQ(seen[8] > 0, second);
        EXPECT_GT(seen[0], 0);
        m_list.Clear();
    }
    vt020::mArmMode = vt020::ARM_REST;
}

TEST_F(Vt020Test, ForcedMaskIsUsedAsItStandsLowestBitFirst) {
    // Bit 5 stays bit 5 on a second half; bits 7 and 8 start on a first half (bit 2 then has no orbs).
    struct Case {
        int stage;
        uint32_t mask;
        std::vector<int> bits;
    };
    const Case cases[] = {
        {kSecondHalf, 0x20, {5}},
        {kFirstHalf, 0x180, {7, 8}},
        {kFirstHalf, 0x006, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        vlt::mStageId = c.stage;
        Set(vt020::P_ATTACK_MASK, static_cast<int32_t>(c.mask));
        vt020::CBoss* boss = MakeBoss();
        WindUp(boss);
        const uint32_t before = vlt::mRandomSeed1;
        Frame();
        EXPECT_EQ(vlt::mRandomSeed1, before); // no draw for the mask
        std::vector<int> started;
        for (m_list.Begin(ATTACK_LAYER); !m_list.IsEnd(); m_list.Next()) {
            CTask* t = m_list.GetCurrent();
            if (dynamic_cast<vt020::CAttack1*>(t)) {
                started.push_back(1);
            } else if (auto* a2 = dynamic_cast<vt020::CAttack2*>(t)) {
                EXPECT_FALSE(a2->m_withOrbs);
                started.push_back(2);
            } else if (dynamic_cast<vt020::CAttack8*>(t)) {
                started.push_back(8);
            } else if (dynamic_cast<vt020::CAttack5*>(t)) {
                started.push_back(5);
            } else if (auto* a6 = dynamic_cast<vt020::CAttack6*>(t)) {
                started.push_back(6 + a6->m_kind);
            }
        }
        // Added at the front one after another: the list holds the last first.
        std::reverse(started.begin(), started.end());
        EXPECT_EQ(started, c.bits);
        m_list.Clear();
    }
}

// ---- Attacks -------------------------------------------------------------------------------------------

TEST_F(Vt020Test, EachAttackRunsItsPhasesThenItsEndTimerCreditsItsBit) {
    using namespace vt020;
    struct Case {
        int bit;
        int updates; // frames the attack object lives (its phases, counted from the test parameters)
        const char* thrown;
        std::function<int()> count; // what it threw, counted at its end
        int expected;
    };
    const Case cases[] = {
        // wait 2 (3 updates), aim 1, phase 2 to frame 6, the end
        {0, 3 + 1 + 6 + 1, "arm thrown", [] { return mArmMode == ARM_FLYING ? 1 : 0; }, 1},
        // wait 3, aim 1, volley 5, aim 1, volley 5, the end
        {1, 3 + 1 + 5 + 1 + 5 + 1, "heads", [this] { return CountOf<CAttack1Shot>(); }, 6},
        // wait 3, aim 1, spray to the beam at 5, last phase 3
        {2, 3 + 1 + 5 + 3, "helix heads", [this] { return CountOf<CAttack2Beam>(); }, 1},
        // frames 0..10, rings at 4 and 7
        {3, 11, "rings", [this] { return CountOf<CAttack3Ring>(); }, 2},
        // wait 3, aim 1, pairs at 2, 4, 6, 8, last phase 5
        {4, 3 + 1 + 8 + 5, "blades", [this] { return CountOf<CAttack4Blade>(); }, 8},
        // wait 3, aim 1, charge 3, last phase 5 with the shot at 2
        {5, 3 + 1 + 3 + 5, "big shots", [this] { return CountOf<CAttack5Shot>(); }, 1},
        {6, 3 + 1 + 5, "missiles A", [this] { return CountOf<CMissileA>(); }, 2},
        {7, 3 + 1 + 5, "missiles B", [this] { return CountOf<CMissileB>(); }, 2},
        // as bit 5, volleys of six at 2 and 4
        {8, 3 + 1 + 3 + 5, "curving shots", [this] { return CountOf<CAttack8Shot>(); }, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thrown);
        Set(P_ATTACK_MASK, 1 << c.bit);
        mAttackBits = 0;
        vt020::CBoss* boss = MakeBoss();
        WindUp(boss);
        Frame(); // the attack starts
        EXPECT_EQ(boss->m_state, BS_ATTACK);
        EXPECT_EQ(mAttackHeading, 0);
        int updates = 0;
        while (StartedBit() == c.bit && updates < 200) {
            Frame();
            ++updates;
        }
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(c.count(), c.expected);
        EXPECT_EQ(CountOf<vt020::CAttackEndTimer>(), 1);
        EXPECT_EQ(mAttackBits, 0u);
        for (int f = 0; f < 3; ++f) {
            Frame(); // the end timer's three frames
        }
        EXPECT_EQ(CountOf<vt020::CAttackEndTimer>(), 0);
        EXPECT_EQ(mAttackBits, 1u << c.bit);
        EXPECT_EQ(boss->m_state & BS_ATTACK_END, BS_ATTACK_END);
        Frame();
        EXPECT_EQ(boss->m_state, BS_MOVE); // the draw pass zeroed the timer; the update went back
        m_list.Clear();
        mArmMode = ARM_REST;
    }
}

TEST_F(Vt020Test, AttackSeenByABombOrALostLifeEarnsNothing) {
    struct Case {
        const char* name;
        std::function<void()> spoil, restore;
        int atFrame;
    };
    const Case cases[] = {
        {"bomb in the attack", [] { vlt::mEraseState = 1; }, [] { vlt::mEraseState = 0; }, 4},
        {"marker down in the attack", [] { vlt::mPlayFlags = 0; }, [] { vlt::mPlayFlags = PF_PLAYING; }, 2},
        {"bomb in the end timer", [] { vlt::mEraseState = 1; }, [] { vlt::mEraseState = 0; }, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(vt020::P_ATTACK_MASK, 0x2);
        vt020::mAttackBits = 0;
        vt020::CBoss* boss = MakeBoss();
        WindUp(boss);
        for (int f = 0; f < 30; ++f) {
            if (f == c.atFrame) {
                c.spoil();
            }
            Frame();
            c.restore();
        }
        EXPECT_EQ(boss->m_state, BS_MOVE);
        EXPECT_EQ(vt020::mAttackBits, 0u);
        m_list.Clear();
    }
}

TEST_F(Vt020Test, EndTimerWaitsForTheArmToTurnBackToRest) {
    struct Case {
        int32_t frames, armAngle, limit;
        int updates; // until it ends
    };
    const Case cases[] = {
        {3, 0, 32, 3}, {3, 1024, 32, 33}, {40, 1024, 32, 40}, {1, 4032, 32, 3},
        {0, 0, 32, 1}, {-5, 0, 32, 1},    {2, 100, 100, 2},   {1, 101, 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, arm at " << c.armAngle);
        Set(vt020::P_ARM_REST_TURN, c.limit);
        vt020::mAttackHeading = 100; // faces right: rest at 0
        vt020::mArmAngle = c.armAngle;
        vt020::mAttackBits = 0;
        vt020::mAttackMissed = 0;
        vt020::CAttackEndTimer timer(c.frames, 0x10);
        int updates = 1;
        while (timer.Update() && updates < 500) {
            ++updates;
        }
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(vt020::mArmAngle, 0);
        EXPECT_EQ(vt020::mAttackBits, 0x10u);
    }
}

TEST_F(Vt020Test, RecallWhileTheArmFliesLastsUntilItIsCaughtAndCreditsBitZero) {
    Set(vt020::P_ARM_RECALL_WAIT, 5);
    vt020::CBoss* boss = MakeBoss();
    vt020::CArm& arm = boss->Arm();
    vt020::mArmMode = vt020::ARM_FLYING;
    arm.m_x = 100 * kOne;
    arm.m_y = 100 * kOne;
    arm.m_flightTime = 0;
    Set(vt020::P_ATTACK_MASK, 0x1);
    WindUp(boss);
    Frame();
    EXPECT_EQ(boss->m_state, BS_ATTACK);
    EXPECT_EQ(StartedBit(), -1);
    EXPECT_EQ(arm.m_recall, 4); // the frame of the call counts as the first of its wait
    // It stands three more frames, then flies home.
    for (int f = 0; f < 3; ++f) {
        Frame();
        EXPECT_EQ(arm.m_x, 100 * kOne) << f;
    }
    int frames = 0;
    while (vt020::mArmMode == vt020::ARM_FLYING && frames < 500) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(vt020::mArmMode, vt020::ARM_REST);
    EXPECT_GT(frames, 50); // about 283 pixels at 3.5 a frame
    EXPECT_LT(frames, 100);
    EXPECT_EQ(CountOf<vt020::CAttackEndTimer>(), 1);
    EXPECT_EQ(boss->m_state, BS_ATTACK);
    for (int f = 0; f < 70 && boss->m_state != BS_MOVE; ++f) {
        Frame();
    }
    EXPECT_EQ(boss->m_state, BS_MOVE);
    EXPECT_EQ(vt020::mAttackBits, 0x1u);
}

// The recall's wait loads as it is: the arm recalled while it wanders holds still for the wait less the
// frame of the call and then flies home; a wait of 1 starts it back at once, and one of 0 or below leaves it
// wandering.
TEST_F(Vt020Test, ARecallWaitsItsFramesAndOneOfNoneLeavesTheArmWandering) {
    struct Case {
        int32_t wait;
        int moves; // the frame after the call in which the arm first moves (0: the call's own)
        bool home; // caught back within the frames played
    };
    const Case cases[] = {{5, 4, true}, {2, 1, true}, {1, 0, true}, {0, 0, false}, {-3, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        m_list.Clear();
        std::vector<int32_t> p = TestParams();
        p[vt020::P_ARM_RECALL_WAIT] = c.wait;
        p[vt020::P_ATTACK_MASK] = 0x1;
        UseParams(p);
        EXPECT_EQ(vt020::Param(vt020::P_ARM_RECALL_WAIT), c.wait);
        vt020::CBoss* boss = MakeBoss();
        vt020::CArm& arm = boss->Arm();
        vt020::mArmMode = vt020::ARM_FLYING;
        arm.m_x = 100 * kOne;
        arm.m_y = 100 * kOne;
        arm.m_flightTime = 0;
        WindUp(boss);
        Frame(); // the call
        int standing = 0;
        while (standing < 10 && arm.m_x == 100 * kOne && arm.m_y == 100 * kOne) {
            Frame();
            ++standing;
        }
        EXPECT_EQ(standing, c.moves);
        for (int f = 0; f < 300 && vt020::mArmMode == vt020::ARM_FLYING; ++f) {
            Frame();
        }
        EXPECT_EQ(vt020::mArmMode == vt020::ARM_REST, c.home);
    }
}

TEST_F(Vt020Test, StageClearLeavesAFountainAtTheArmWhenItIsAway) {
    for (bool away : {false, true}) {
        SCOPED_TRACE(away);
        vt020::CBoss* boss = MakeBoss();
        vt020::mArmMode = away ? vt020::ARM_FLYING : vt020::ARM_REST;
        boss->Arm().m_x = 50 * kOne;
        vlt::mStageClear = 1;
        Frame();
        EXPECT_EQ(vt020::mBoss, nullptr);
        EXPECT_EQ(CountOf<CChipFountain>(), away ? 2 : 1);
        m_list.Clear();
        vlt::mStageClear = 0;
    }
    vt020::mArmMode = vt020::ARM_REST;
}

TEST_F(Vt020Test, TriggeredMinionsStandThenLaunchAMissileAndWalkAgain) {
    Set(vt020::P_MINIONS, 2);
    Set(vt020::P_ATTACK_MASK, 0x80);
    vt020::CBoss* boss = MakeBoss();
    ASSERT_EQ(boss->MinionCount(), 2);
    WindUp(boss);
    Frame();
    auto* minion = static_cast<vt020::CMinion*>(boss->Minion(0));
    ASSERT_NE(minion, nullptr);
    EXPECT_EQ(minion->m_state, MS_TRIGGERED);
    const int32_t x = minion->m_x, y = minion->m_y;
    int launched = -1;
    for (int f = 1; f <= 200 && launched < 0; ++f) {
        Frame();
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
            auto* m = dynamic_cast<vt020::CMissileB*>(m_list.GetCurrent());
            if (m && m->m_kind == 2) {
                launched = f;
                EXPECT_EQ(m->m_phase, 1); // ignition at once
            }
        }
        EXPECT_EQ(minion->m_x, x);
        EXPECT_EQ(minion->m_y, y);
    }
    EXPECT_EQ(launched, 119); // 180 frames from the trigger's own, the missile with 60 left
    for (int f = 0; f < 61; ++f) {
        Frame();
    }
    EXPECT_EQ(minion->m_state, MS_WANDER);
}

TEST_F(Vt020Test, CurvingShotSizeStaysAmongItsSetsWhateverTheLimit) {
    // A size limit of 0 (which the loader lets through) would index the set before the first; sizes are
    // kept to the fourteen sets.
    for (int32_t limit : {0, 1, 14 << 16}) {
        SCOPED_TRACE(limit);
        Set(vt020::P_A8_SIZE_LIMIT, limit);
        Set(vt020::P_A8_SIZE_STEP, 5 << 16);
        vt020::CAttack8Shot shot(320 * kOne, 240 * kOne, 0, 0);
        for (int f = 0; f < 5; ++f) {
            EXPECT_TRUE(shot.Update());
            shot.Draw();
            EXPECT_LT(shot.m_anim, std::max(limit, 1));
        }
    }
}

// A shot steps its speed along its angle: a negative speed flies backwards, 0 stands where it was made (the
// orb shot outlives its 240 sheltered frames there), and a speed of many pixels takes them all in one step,
// wrapping as 32-bit places do. The laser starts two steps out.
TEST_F(Vt020Test, ShotsStepTheirSpeedsAsLoaded) {
    enum Shot { WAVE, ORB, LASER, BIG };
    using Case = testing_support::ShotStepCase<Shot>;
    const Case cases[] = {
        {"wave head backwards", WAVE, vt020::P_A1_SPEED, -3 * kOne, {317, 314, 311}},
        {"wave head of 40 pixels", WAVE, vt020::P_A1_SPEED, 40 * kOne, {360, 400, 440}},
        {"orb shot backwards", ORB, vt020::P_ORB_SHOT_SPEED, -2 * kOne, {318, 316, 314}},
        {"orb shot standing", ORB, vt020::P_ORB_SHOT_SPEED, 0, {320, 320, 320}},
        // Half the coordinates' span a step: it wraps round them and back.
        {"orb shot at its greatest", ORB, vt020::P_ORB_SHOT_SPEED, INT32_MAX, {-32449, 319, -32449}},
        {"laser backwards", LASER, vt020::P_LASER_SPEED, -4 * kOne, {308, 304, 300}},
        {"laser of 50 pixels", LASER, vt020::P_LASER_SPEED, 50 * kOne, {470, 520, 570}},
        {"big shot backwards", BIG, vt020::P_BIG_SHOT_SPEED, -6 * kOne, {314, 308, 302}},
        {"big shot of 60 pixels", BIG, vt020::P_BIG_SHOT_SPEED, 60 * kOne, {380, 440, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> p = TestParams();
        p[static_cast<size_t>(c.field)] = c.speed;
        p[vt020::P_A1_BOUNCE] = 0;
        p[vt020::P_LASER_PAUSE] = 1;
        p[vt020::P_LASER_TURN_AGE] = 1000;
        UseParams(p);
        const int32_t x = 320 * kOne;
        const int32_t y = 200 * kOne;
        switch (c.shot) {
        case WAVE:
            testing_support::ExpectStepsAlongX(std::make_unique<vt020::CAttack1Shot>(x, y, 0), c.x);
            break;
        case ORB: {
            testing_support::ExpectStepsAlongX(std::make_unique<vt020::COrbShot>(x, y, 0, 0), c.x);
            // Standing, it outlives its shelter; at its greatest it wraps through the shelter's whole length.
            vt020::COrbShot shot(x, y, 0, 0);
            const int frames = c.speed == 0 ? 300 : 240;
            for (int frame = 0; frame < frames; ++frame) {
                ASSERT_TRUE(static_cast<CTask&>(shot).Update()) << "frame " << frame + 1;
            }
            break;
        }
        case LASER:
            testing_support::ExpectStepsAlongX(std::make_unique<vt020::CAttack4Laser>(x, y, 0, 0), c.x);
            break;
        case BIG:
            testing_support::ExpectStepsAlongX(std::make_unique<vt020::CAttack5Shot>(x, y, 0), c.x);
            break;
        }
        m_list.Clear();
    }
}

// A missile gains its acceleration up to its top speed (in 64 bits), and each puff of its flight flies at
// eight times the speed it still has to gain, at least the low puff speed and at most the top speed.
TEST_F(Vt020Test, AMissilesPuffsFlyAtTheSpeedStillToGainHeldToTheTop) {
    const struct {
        int32_t accel, top, low;
        int32_t speed, puff; // after the first frame of flight
    } rows[] = {
        {kOne, 3 * kOne, 0, kOne, 3 * kOne},
        {15 * kOne, 16 * kOne, 0, 15 * kOne, 8 * kOne},
        {15 * kOne, 16 * kOne, 12 * kOne, 15 * kOne, 12 * kOne},
        {INT32_MAX, 100 * kOne, 0, 100 * kOne, 0},
        {1, INT32_MAX, 0, 1, INT32_MAX},
        {0, 1 << 29, 0, 0, 1 << 29},             // eight times the gain leaves 32 bits
        {0, -5 * kOne, 0, -5 * kOne, -5 * kOne}, // a top below 0 flies it backwards
        {kOne, 3 * kOne, INT32_MIN, kOne, 3 * kOne},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.accel) + " " + std::to_string(row.top));
        std::vector<int32_t> p = TestParams();
        p[vt020::P_M_ACCEL] = row.accel;
        p[vt020::P_M_TOP_SPEED] = row.top;
        p[vt020::P_M_LOW_PUFF] = row.low;
        p[vt020::P_M_IGNITION] = 0;
        p[vt020::P_M_IGNITION_PUFF] = 0; // none
        p[vt020::P_M_FLIGHT_PUFF] = 1;
        p[vt020::P_M_REAIM] = 0; // it keeps its heading
        p[vt020::P_M_TOLERANCE] = 0;
        UseParams(p);
        for (const int field :
             {vt020::P_M_ACCEL, vt020::P_M_TOP_SPEED, vt020::P_M_LOW_PUFF, vt020::P_M_REAIM}) {
            ASSERT_EQ(vt020::Param(field), p[static_cast<size_t>(field)]) << field;
        }
        auto missile = std::make_unique<vt020::CMissileA>(320 * kOne, 240 * kOne, 0, 2); // ignites at once
        ASSERT_TRUE(static_cast<CTask&>(*missile).Update());
        m_list.Flush();
        EXPECT_EQ(CountOf<vt020::CMissileExhaust>(), 0);
        ASSERT_TRUE(static_cast<CTask&>(*missile).Update());
        m_list.Flush();
        EXPECT_EQ(missile->m_speed, row.speed);
        std::vector<int32_t> puffs;
        for (m_list.Begin(8); !m_list.IsEnd(); m_list.Next()) {
            if (auto* puff = dynamic_cast<vt020::CMissileExhaust*>(m_list.GetCurrent())) {
                puffs.push_back(puff->m_speed);
            }
        }
        EXPECT_EQ(puffs, std::vector<int32_t>{row.puff});
        m_list.Clear();
    }
}

// The trails stand where they were left and the exhaust puffs fly: each fades by its step until its last
// cell, however small the step, a puff flying on at any speed. A step of 0 never fades it, nor does one
// below 0 (before its age wraps): it stays until the stage's clear.
TEST_F(Vt020Test, TrailsAndPuffsFadeByTheirStepsHoweverSmall) {
    enum Kind { TRAIL, ORB_TRAIL, PUFF };
    const struct {
        const char* name;
        Kind kind;
        int field;
        int32_t step, loaded;
        int updates; // alive, or -1: still there after 3,000
    } rows[] = {
        {"trail by a cell", TRAIL, vt020::P_A1_TRAIL_STEP, kOne, kOne, 15},
        {"trail of 0", TRAIL, vt020::P_A1_TRAIL_STEP, 0, 0, -1},
        {"trail by the least step", TRAIL, vt020::P_A1_TRAIL_STEP, 1, 1, -1},
        {"trail by a 4,096th of a cell", TRAIL, vt020::P_A1_TRAIL_STEP, 16, 16, 65535},
        {"trail by the most step", TRAIL, vt020::P_A1_TRAIL_STEP, INT32_MAX, INT32_MAX, 0},
        {"trail by the least step", TRAIL, vt020::P_A1_TRAIL_STEP, INT32_MIN, INT32_MIN, -1},
        {"orb trail by two cells", ORB_TRAIL, vt020::P_ORB_TRAIL_ANIM, 2 * kOne, 2 * kOne, 7},
        {"orb trail of -5", ORB_TRAIL, vt020::P_ORB_TRAIL_ANIM, -5, -5, -1},
        {"orb trail by the most step", ORB_TRAIL, vt020::P_ORB_TRAIL_ANIM, INT32_MAX - (16 << 16) + 1,
         INT32_MAX - (16 << 16) + 1, 0},
        {"puff early by a cell", PUFF, vt020::P_EXHAUST_EARLY, kOne, kOne, 19},
        {"puff of 0", PUFF, vt020::P_EXHAUST_EARLY, 0, 0, -1},
        {"puff by the greatest step", PUFF, vt020::P_EXHAUST_EARLY, INT32_MAX, INT32_MAX, 0},
        {"puff by the most step", PUFF, vt020::P_EXHAUST_EARLY, INT32_MAX - (20 << 16) + 1,
         INT32_MAX - (20 << 16) + 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<int32_t> p = TestParams();
        p[static_cast<size_t>(row.field)] = row.step;
        p[vt020::P_EXHAUST_SWITCH] = INT32_MAX; // every puff fades by its early step
        UseParams(p);
        ASSERT_EQ(vt020::Param(row.field), row.loaded);
        ASSERT_EQ(vt020::Param(vt020::P_EXHAUST_SWITCH), INT32_MAX);
        std::unique_ptr<CTask> made;
        switch (row.kind) {
        case TRAIL:
            made = std::make_unique<vt020::CAttack1Trail>(320 * kOne, 240 * kOne, 0);
            break;
        case ORB_TRAIL:
            made = std::make_unique<vt020::COrbShotTrail>(320 * kOne, 240 * kOne, 0);
            break;
        case PUFF:
            made = std::make_unique<vt020::CMissileExhaust>(320 * kOne, 240 * kOne, 0, INT32_MAX);
            break;
        }
        EXPECT_EQ(UpdatesAlive(*made, std::max(3000, row.updates + 1)), row.updates);
        m_list.Clear();
    }
}

// The strands, the flashes and the laser's trail stand where they were left: each ends when its count meets
// its life, however long, and one never met keeps it until a bomb or the stage clear.
TEST_F(Vt020Test, StrandsFlashesAndLaserTrailsEndWhenTheirCountMeetsTheirLife) {
    enum Kind { STRAND, FLASH, LASER_TRAIL };
    const struct {
        const char* name;
        Kind kind;
        int field;
        int32_t life;
        int updates; // alive, or -1: still there after 5,000
    } rows[] = {
        {"strand of 5", STRAND, vt020::P_STRAND_LIFE, 5, 4},
        {"strand of 3,000", STRAND, vt020::P_STRAND_LIFE, 3000, 2999},
        {"strand never met", STRAND, vt020::P_STRAND_LIFE, 0, -1},
        {"flash of 2,000", FLASH, vt020::P_FLASH_LIFE, 2000, 2000},
        {"flash of 0", FLASH, vt020::P_FLASH_LIFE, 0, 0},
        {"flash never met", FLASH, vt020::P_FLASH_LIFE, -1, -1},
        {"laser trail of 3,000", LASER_TRAIL, vt020::P_LASER_TRAIL_LIFE, 3000, 2999},
        {"laser trail never met", LASER_TRAIL, vt020::P_LASER_TRAIL_LIFE, INT32_MIN, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<int32_t> p = TestParams();
        p[static_cast<size_t>(row.field)] = row.life;
        p[vt020::P_FLASH_LASER] = -1; // no laser from the flash
        UseParams(p);
        ASSERT_EQ(vt020::Param(row.field), row.life);
        std::unique_ptr<CTask> made;
        switch (row.kind) {
        case STRAND:
            made = std::make_unique<vt020::CAttack2Strand>(320 * kOne, 240 * kOne, 0, 1);
            break;
        case FLASH:
            made = std::make_unique<vt020::CAttack4Flash>(320 * kOne, 240 * kOne, 0, 0);
            break;
        case LASER_TRAIL:
            made = std::make_unique<vt020::CAttack4Trail>(320 * kOne, 240 * kOne, 0);
            break;
        }
        EXPECT_EQ(UpdatesAlive(*made, 5000), row.updates);
        m_list.Clear();
    }
}

// A strand hurts while its age is below its harm, a flash fires its laser on the frame named, and the
// flash's animation, reckoned in 64 bits, grows by what its loop does not take back while its cell stays
// among the ten.
TEST_F(Vt020Test, StrandHarmFlashLaserAndFlashAnimationAsLoaded) {
    std::vector<int32_t> p = TestParams();
    p[vt020::P_STRAND_HARM] = INT32_MAX;
    p[vt020::P_STRAND_LIFE] = -1;
    p[vt020::P_FLASH_LIFE] = -1;
    p[vt020::P_FLASH_LASER] = 1500;
    p[vt020::P_FLASH_ANIM] = 20 * kOne;
    p[vt020::P_FLASH_LOOP] = kOne;
    UseParams(p);
    for (const int field : {vt020::P_STRAND_HARM, vt020::P_FLASH_LASER, vt020::P_FLASH_ANIM}) {
        ASSERT_EQ(vt020::Param(field), p[static_cast<size_t>(field)]) << field;
    }
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 240;
    vt020::mStrandSet = HitSet(64, 8);
    vt020::CAttack2Strand strand(320 * kOne, 240 * kOne, 0, 1);
    vt020::CAttack4Flash flash(320 * kOne, 240 * kOne, 0, 0);
    int hurt = 0;
    int laserAt = -1;
    for (int f = 0; f < 2000; ++f) {
        vlt::mMarkerHit = 0;
        ASSERT_TRUE(static_cast<CTask&>(strand).Update());
        hurt += vlt::mMarkerHit & 1;
        ASSERT_TRUE(static_cast<CTask&>(flash).Update());
        m_list.Flush();
        if (laserAt < 0 && CountOf<vt020::CAttack4Laser>() > 0) {
            laserAt = f;
        }
        m_list.Clear();
    }
    vt020::mStrandSet.reset();
    EXPECT_EQ(hurt, 2000);                              // young all its life
    EXPECT_EQ(laserAt, 1500);                           // the update at frame 1,500
    EXPECT_EQ(flash.m_anim, int64_t{19} * 2000 * kOne); // past 32 bits
}

// At its turn a laser counts its pause down from one below it and moves on at 0: a pause of 0 or below
// leaves it short of 0, standing where it turned until a bomb or the stage clear.
TEST_F(Vt020Test, ALaserStandsForItsPauseAfterItsTurnOrForEverBelowOne) {
    const struct {
        int32_t pause, loaded;
        int stands; // frames it stands after the turn, or -1: still after 3,000
    } rows[] = {
        {1, 1, 0}, {24, 24, 23}, {2500, 2500, 2499}, {0, 0, -1}, {-7, -7, -1}, {INT32_MIN, INT32_MIN, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pause);
        std::vector<int32_t> p = TestParams();
        p[vt020::P_LASER_PAUSE] = row.pause;
        p[vt020::P_LASER_TURN_AGE] = -1;   // it may turn from its first frame
        p[vt020::P_LASER_TURN_CHANCE] = 1; // and does
        p[vt020::P_LASER_SPEED] = kOne;
        UseParams(p);
        ASSERT_EQ(vt020::Param(vt020::P_LASER_PAUSE), row.loaded);
        vt020::CAttack4Laser laser(320 * kOne, 240 * kOne, 0, 0);
        ASSERT_TRUE(static_cast<CTask&>(laser).Update()); // moves, then turns
        m_list.Clear();
        const int32_t x = laser.m_x, y = laser.m_y;
        int stands = 0;
        while (stands < 3000) {
            ASSERT_TRUE(static_cast<CTask&>(laser).Update());
            m_list.Clear();
            if (laser.m_x != x || laser.m_y != y) {
                break;
            }
            ++stands;
        }
        EXPECT_EQ(stands == 3000 ? -1 : stands, row.stands);
    }
}

// The helix twists by its spin each frame and moves on at each full twist: a spin of a whole twist or more
// twists it every frame, however great; the late spin starts on the frame named, or never.
TEST_F(Vt020Test, TheHelixTwistsOnByItsSpinWhateverItsSize) {
    const struct {
        int32_t spin, loaded, spinFrame;
        int twists; // in its first four updates
    } rows[] = {
        {1024, 1024, 1000, 2},
        {3000, 3000, 1000, 4},
        {INT32_MAX, INT32_MAX, 1000, 4},
        {0, 0, 1000, 0}, // it stands where it was fired
        {-5, -5, 1000, 0},
        {1, 1, 0, 4}, // below 0 it twists back, never on a full twist
        {INT32_MIN, INT32_MIN, 1000, 0},
        {1, 1, -1, 0}, // the late spin never comes
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.spin) + " " + std::to_string(row.spinFrame));
        std::vector<int32_t> p = TestParams();
        p[vt020::P_HELIX_SPIN] = row.spin;
        p[vt020::P_HELIX_SPIN_FRAME] = row.spinFrame;
        p[vt020::P_HELIX_LATE_SPIN] = 2048;
        p[vt020::P_HELIX_FIRST_STEP] = kOne;
        p[vt020::P_HELIX_STEP] = kOne;
        UseParams(p);
        ASSERT_EQ(vt020::Param(vt020::P_HELIX_SPIN), row.loaded);
        ASSERT_EQ(vt020::Param(vt020::P_HELIX_SPIN_FRAME), row.spinFrame);
        vt020::CAttack2Beam beam(100 * kOne, 240 * kOne, 0);
        int twists = 0;
        for (int f = 0; f < 4; ++f) {
            const int32_t x = beam.m_x;
            ASSERT_TRUE(static_cast<CTask&>(beam).Update());
            m_list.Clear();
            if (beam.m_x != x) {
                ++twists;
                EXPECT_EQ(beam.m_x - x, 2 * kOne); // a step of the old length and one of the new
                EXPECT_EQ(beam.m_phaseAngle, 0);
            }
        }
        EXPECT_EQ(twists, row.twists);
    }
}

// The helix moves on at each full twist by a step of its first length and one of its later, of either sign
// and of any size, wrapping as 32-bit places do; a step of 0 keeps it where it was fired.
TEST_F(Vt020Test, TheHelixMovesOnByItsStepsOfEitherSign) {
    constexpr int32_t kMost = ((32767 - 640 - 120) / 4) * kOne;
    const struct {
        int32_t first, later, loaded;
        int32_t x[3]; // whole pixels after the constructor and after each of the first two twists (-1: gone)
    } rows[] = {
        {kOne, 3 * kOne, 3 * kOne, {101, 105, 111}},
        {-2 * kOne, -kOne, -kOne, {98, 95, 93}},
        {0, 0, 0, {100, 100, 100}},
        {kMost, kMost, kMost, {100 + 8001, -1, -1}}, // culled at its first twist, far off
        {kOne, INT32_MIN, INT32_MIN, {101, -1, -1}},
        {INT32_MAX, INT32_MAX, INT32_MAX, {-32669, -1, -1}}, // wrapped round, and culled far off
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.first) + " " + std::to_string(row.later));
        std::vector<int32_t> p = TestParams();
        p[vt020::P_HELIX_FIRST_STEP] = row.first;
        p[vt020::P_HELIX_STEP] = row.later;
        p[vt020::P_HELIX_SPIN] = 2048; // a twist each frame
        p[vt020::P_HELIX_SPIN_FRAME] = -1;
        UseParams(p);
        ASSERT_EQ(vt020::Param(vt020::P_HELIX_FIRST_STEP), row.first);
        ASSERT_EQ(vt020::Param(vt020::P_HELIX_STEP), row.loaded);
        vt020::CAttack2Beam beam(100 * kOne, 240 * kOne, 0);
        EXPECT_EQ(beam.m_x >> 16, row.x[0]);
        for (int twist = 1; twist < 3; ++twist) {
            const bool on = static_cast<CTask&>(beam).Update();
            m_list.Clear();
            if (row.x[twist] == -1) {
                EXPECT_FALSE(on) << twist;
                break;
            }
            ASSERT_TRUE(on) << twist;
            EXPECT_EQ(beam.m_x >> 16, row.x[twist]) << twist;
        }
    }
}

// The ring grows in place from its first radius until it passes its full one, of either sign (below 0 its
// bullets stand opposite), then flies. Its bullets stand i gaps on, of any size.
TEST_F(Vt020Test, TheRingGrowsInPlaceToItsFullRadiusOfEitherSign) {
    constexpr int32_t kReach = (2048 - 639) * kOne;
    const struct {
        int32_t radius, growth, full;
        int fullAt;       // the update on which it is full and flies, or -1: still growing after 500
        int32_t markerDx; // whole pixels right of the centre: the bullet at angle 0 once it stands there
    } rows[] = {
        {10 * kOne, 1, 40 * kOne, -1,
         10}, // a 65,536th of a pixel a frame: still growing       {-20 * kOne, 5 * kOne, 40 * kOne, 13, 40},
        {-40 * kOne, kOne, -30 * kOne, 11, -30},
        {kReach, 1, kReach, 1, 0},
        {0, INT32_MAX - kReach, kReach, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.radius >> 16) + " by " + std::to_string(row.growth) + " to " +
                     std::to_string(row.full >> 16));
        std::vector<int32_t> p = TestParams();
        p[vt020::P_RING_RADIUS] = row.radius;
        p[vt020::P_RING_GROWTH] = row.growth;
        p[vt020::P_RING_FULL] = row.full;
        p[vt020::P_RING_BULLETS] = 1;
        p[vt020::P_RING_SPEED] = 0; // it stays at its centre when it flies
        UseParams(p);
        for (const int field : {vt020::P_RING_RADIUS, vt020::P_RING_GROWTH, vt020::P_RING_FULL}) {
            ASSERT_EQ(vt020::Param(field), p[static_cast<size_t>(field)]) << field;
        }
        vt020::mRingSet = HitSet(32, 4);
        vt020::CAttack3Ring ring(320 * kOne, 240 * kOne);
        ring.m_spin = 0;
        vlt::mMarkerX = 320 + row.markerDx;
        vlt::mMarkerY = 240;
        int fullAt = -1;
        for (int update = 1; update <= 500 && fullAt < 0; ++update) {
            vlt::mMarkerHit = 0;
            ASSERT_TRUE(static_cast<CTask&>(ring).Update()) << update;
            if (ring.m_phase == 1) {
                fullAt = update;
                EXPECT_EQ(ring.m_radius, row.full);
                if (row.markerDx != 0) {
                    EXPECT_EQ(vlt::mMarkerHit & 1, 1); // the bullet stands on the marker
                }
            }
        }
        EXPECT_EQ(fullAt, row.fullAt);
        if (row.fullAt < 0) {
            EXPECT_EQ(ring.m_radius, row.radius + 500 * row.growth); // still growing in place
            EXPECT_EQ(vlt::mMarkerHit & 1, 1);
        }
        vt020::mRingSet.reset();
    }
    // Bullet i stands i gaps on from the spin, reckoned past 32 bits and wrapped: here the third bullet
    // stands half a turn on, opposite the first.
    std::vector<int32_t> p = TestParams();
    p[vt020::P_RING_RADIUS] = 40 * kOne;
    p[vt020::P_RING_FULL] = 40 * kOne;
    p[vt020::P_RING_BULLETS] = 3;
    p[vt020::P_RING_GAP] = 1024 + 4096 * 300000;
    p[vt020::P_RING_SPEED] = 0;
    UseParams(p);
    ASSERT_EQ(vt020::Param(vt020::P_RING_GAP), 1024 + 4096 * 300000);
    vt020::mRingSet = HitSet(32, 4);
    vt020::CAttack3Ring ring(320 * kOne, 240 * kOne);
    ring.m_spin = 0;
    for (const int32_t dx : {-40, 40}) {
        vlt::mMarkerX = 320 + dx;
        vlt::mMarkerHit = 0;
        ASSERT_TRUE(static_cast<CTask&>(ring).Update());
        EXPECT_EQ(vlt::mMarkerHit & 1, 1) << dx;
    }
    vt020::mRingSet.reset();
}

// A homing missile on course (within its tolerance) turns half the way to its target; off course it takes
// its damping's share of the turn beyond the tolerance. Both are reckoned in 64 bits: a tolerance below 0
// is never met, and a share above 1.0 or below 0 turns it past the target or away from it.
TEST_F(Vt020Test, AMissileTurnsByItsToleranceAndDampingOfAnySize) {
    const struct {
        int32_t tolerance, damping;
        int32_t angle; // after its first frame of flight, heading 0 with the marker at 1024
    } rows[] = {
        {48, kOne / 8, 85},      // (976 / 8 + 48) / 2
        {2048, kOne / 8, 512},   // on course: half of 1024
        {-100, kOne, 512},       // never on course: (1124 - 100) / 2
        {48, 4 * kOne, 1976},    // (976 * 4 + 48) / 2
        {48, -kOne, 4096 - 464}, // (-976 + 48) / 2
        {INT32_MIN, kOne, 512},  // (1024 + 2^31 - 2^31) / 2
        {0, INT32_MAX, 4095},    // (1024 * (2^31 - 1)) >> 17, wrapped
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.tolerance) + " " + std::to_string(row.damping));
        std::vector<int32_t> p = TestParams();
        p[vt020::P_M_TOLERANCE] = row.tolerance;
        p[vt020::P_M_DAMPING] = row.damping;
        p[vt020::P_M_IGNITION] = 0;
        p[vt020::P_M_REAIM] = 1;
        p[vt020::P_M_HOMING_SPEED] = 0;
        p[vt020::P_M_HOMING_FRAMES] = 1000;
        UseParams(p);
        ASSERT_EQ(vt020::Param(vt020::P_M_TOLERANCE), row.tolerance);
        ASSERT_EQ(vt020::Param(vt020::P_M_DAMPING), row.damping);
        vlt::mMarkerX = 320;
        vlt::mMarkerY = 400; // straight below the missile
        auto missile = std::make_unique<vt020::CMissileA>(320 * kOne, 240 * kOne, 0, 2); // ignites at once
        ASSERT_TRUE(static_cast<CTask&>(*missile).Update());
        ASSERT_TRUE(static_cast<CTask&>(*missile).Update());
        EXPECT_EQ(missile->m_angle, row.angle);
        m_list.Clear();
    }
}

// A blade's spread and fire phases end on the frames named, however late; one never met keeps the blade
// standing where it is. Its firing moment is reckoned in 64 bits, and a turn of 0 waits for an exact aim.
TEST_F(Vt020Test, ABladeKeepsItsPhaseUntilTheFrameNamed) {
    const struct {
        const char* name;
        int field;
        int32_t value;
        int updates;
        int phase; // after the updates
        bool alive;
    } rows[] = {
        {"spread phase of 1,500, before its end", vt020::P_BLADE_SPREAD_PHASE, 1500, 1500, 1, true},
        {"spread phase of 1,500, after its end", vt020::P_BLADE_SPREAD_PHASE, 1500, 1600, 3, true},
        {"spread phase never met", vt020::P_BLADE_SPREAD_PHASE, -1, 2000, 1, true},
        {"removal never met", vt020::P_BLADE_REMOVE, INT32_MIN, 2000, 3, true},
        {"removal at 1,500", vt020::P_BLADE_REMOVE, 1500, 2000, 3, false},
        {"a turn of 0", vt020::P_BLADE_TURN, 0, 2000, 2, true},
        {"a firing gap past 32 bits", vt020::P_BLADE_FIRE_GAP, INT32_MAX, 2000, 3, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<int32_t> p = TestParams();
        p[vt020::P_BLADE_SPREAD_PHASE] = 5;
        p[vt020::P_BLADE_REMOVE] = 100000;
        p[static_cast<size_t>(row.field)] = row.value;
        UseParams(p);
        ASSERT_EQ(vt020::Param(row.field), row.value);
        for (int i = 0; i < 8; ++i) {
            vt020::mFireOrder[i] = 7; // the last rank: 7 gaps on
        }
        // Aimed a quarter turn from its heading, so that a turn of 0 never brings it round.
        vt020::CAttack4Blade blade(320 * kOne, 240 * kOne, 0, 0);
        bool alive = true;
        int updates = 0;
        for (; updates < row.updates && alive; ++updates) {
            alive = static_cast<CTask&>(blade).Update();
            m_list.Clear();
        }
        EXPECT_EQ(alive, row.alive);
        if (alive) {
            EXPECT_EQ(blade.m_phase, row.phase);
        }
    }
}

// The curving shot gains its curve's speed each frame up to its top, in 64 bits: a start at the greatest
// step is held at a top as great, a negative start gains toward 0.
TEST_F(Vt020Test, CurvingShotGainsUpToItsTopFromAnyStart) {
    struct Case {
        int32_t start, top, after; // the speed after one frame of curve 0, which gains 10,000 a frame
    };
    const Case cases[] = {
        {-5 * kOne, 100 * kOne, -5 * kOne + 10000},
        {INT32_MAX, INT32_MAX, INT32_MAX},
        {0, -kOne, -kOne},
        {40 * kOne, 100 * kOne, 40 * kOne + 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.top));
        std::vector<int32_t> p = TestParams();
        p[vt020::P_A8_SPEED] = c.start;
        p[vt020::P_A8_TOP_SPEED] = c.top;
        UseParams(p);
        vt020::CAttack8Shot shot(320 * kOne, 240 * kOne, 0, 0);
        shot.Update();
        EXPECT_EQ(shot.m_speed, c.after);
        m_list.Clear();
    }
}

// ---- Parameters ----------------------------------------------------------------------------------------

TEST_F(Vt020Test, OrbsGrowToTheirRadiusFromAnyStartAndShootFromThere) {
    struct Case {
        int32_t start, growth, radius;
        int32_t after[2]; // the radius after one frame and after two
    };
    const Case cases[] = {
        {0, 1000, 1500, {1000, 1500}},                 // grows, then holds at the radius
        {1500, 0, 2048, {1500, 1500}},                 // no growth: stays at the start
        {2048, 5, -2048, {-2048, -2048}},              // a radius below the start: taken at once
        {-2048, INT32_MAX - 2048, 2048, {2048, 2048}}, // the greatest growth, from the farthest start
    };
    vlt::mStageId = kSecondHalf;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        m_list.Clear();
        std::vector<int32_t> p = TestParams();
        p[vt020::P_ORB_START_RADIUS] = c.start;
        p[vt020::P_ORB_GROWTH] = c.growth;
        p[vt020::P_ORB_RADIUS] = c.radius;
        p[vt020::P_ORB_SHOT_SPEED] = INT32_MAX;
        UseParams(p);
        ASSERT_EQ(vt020::Param(vt020::P_ORB_START_RADIUS), c.start);
        ASSERT_EQ(vt020::Param(vt020::P_ORB_GROWTH), c.growth);
        ASSERT_EQ(vt020::Param(vt020::P_ORB_RADIUS), c.radius);
        vt020::CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        vt020::COrbPair* orbs = boss->Orbs();
        ASSERT_NE(orbs, nullptr);
        for (const int32_t radius : c.after) {
            Frame();
            EXPECT_EQ(orbs->m_radius, radius);
        }
        // Shots at their fastest from the farthest orbs fly until they are culled.
        orbs->Fire(0);
        m_list.Flush();
        EXPECT_EQ(CountOf<vt020::COrbShot>(), 2);
        EXPECT_GE(Until([&] { return CountOf<vt020::COrbShot>() == 0; }, 400), 0);
    }
}

// Attack 2's spray narrows from 1,024 on either side of the arm to about 171 over its length, however long:
// at the last frame of a spray of three million frames, whose count times 853 is past 32 bits, each spark
// still flies within that narrowed spread of its side.
TEST_F(Vt020Test, TheSprayNarrowsOverItsLengthHoweverLong) {
    constexpr int32_t kSpray = 3000000;
    Set(vt020::P_ATTACK_MASK, 0x4);
    Set(vt020::P_A2_SPRAY, kSpray);
    vt020::CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    WindUp(boss);
    Frame();
    vt020::CAttack2* attack = nullptr;
    for (m_list.Begin(ATTACK_LAYER); !m_list.IsEnd() && !attack; m_list.Next()) {
        attack = dynamic_cast<vt020::CAttack2*>(m_list.GetCurrent());
    }
    ASSERT_NE(attack, nullptr);
    attack->m_phase = 2;
    attack->m_frame = kSpray - 1;
    const int32_t angle = attack->m_angle;
    ASSERT_TRUE(static_cast<CTask&>(*attack).Update());
    m_list.Flush();
    int sparks = 0;
    for (m_list.Begin(4); !m_list.IsEnd(); m_list.Next()) {
        if (auto* spark = dynamic_cast<vt020::CAttack2Spark*>(m_list.GetCurrent())) {
            ++sparks;
            const int side = spark->m_flag == 1 ? 1024 : -1024;
            const int d = AngleDiff(AngleOf(spark->m_vx, spark->m_vy), WrapAngle(angle + side));
            EXPECT_LE(std::abs(d), 172 + 8) << "spark " << sparks; // the spread, and the angle read back
        }
    }
    EXPECT_EQ(sparks, 20);
}

TEST_F(Vt020Test, OrbShotLeavesATrailEveryPeriodOfItsAgeHoweverLong) {
    struct Case {
        int32_t period;
        int frames;
        int trails;
    };
    // By its remainder: 0 never leaves one, a negative period on the multiples of its size.
    const Case cases[] = {{7, 21, 3},      {300, 299, 0}, {300, 600, 2}, {5000, 4999, 0},
                          {5000, 5000, 1}, {0, 600, 0},   {-7, 21, 3},   {INT32_MIN, 600, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        m_list.Clear();
        std::vector<int32_t> p = TestParams();
        p[vt020::P_ORB_TRAIL_PERIOD] = c.period;
        p[vt020::P_ORB_SHOT_SPEED] = 0; // it stands on the screen
        UseParams(p);
        ASSERT_EQ(vt020::Param(vt020::P_ORB_TRAIL_PERIOD), c.period);
        vt020::COrbShot shot(320 * kOne, 200 * kOne, 0, 0);
        for (int frame = 0; frame < c.frames; ++frame) {
            ASSERT_TRUE(shot.Update());
        }
        m_list.Flush();
        EXPECT_EQ(CountOf<vt020::COrbShotTrail>(), c.trails);
    }
}

TEST_F(Vt020Test, TurnsOfEitherSignLoadAsTheyAreAndTurnThatWay) {
    // A spin is added to an angle each frame: a negative one turns the other way, one past a whole turn
    // wraps, and the greatest the sum carries still turns.
    const int32_t cases[] = {-5, 5, -48, 4096 + 7, INT32_MAX - 4095, -(INT32_MAX - 4095)};
    vlt::mStageId = kSecondHalf;
    for (const int32_t spin : cases) {
        SCOPED_TRACE(spin);
        m_list.Clear();
        std::vector<int32_t> p = TestParams();
        p[vt020::P_ORB_SPIN] = spin;
        p[vt020::P_ARM_SPIN] = spin;
        UseParams(p);
        ASSERT_EQ(vt020::Param(vt020::P_ORB_SPIN), spin);
        ASSERT_EQ(vt020::Param(vt020::P_ARM_SPIN), spin);
        vt020::CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        vt020::COrbPair* orbs = boss->Orbs();
        ASSERT_NE(orbs, nullptr);
        orbs->m_angle = 100;
        Frame(); // free orbs turn by their spin
        EXPECT_EQ(orbs->m_angle, WrapAngle(100 + spin));
        vt020::CArm& arm = boss->Arm();
        vt020::mArmMode = vt020::ARM_READY;
        arm.SetHeading(0); // facing right: the spin is added
        arm.m_spin = 100;
        arm.Update();
        EXPECT_EQ(arm.m_spin, WrapAngle(100 + spin));
        arm.SetHeading(2048); // facing left: taken off
        arm.m_spin = 100;
        arm.Update();
        EXPECT_EQ(arm.m_spin, WrapAngle(100 - spin));
    }
}

TEST(Vt020Params, EveryColumnKeepsTheRulesAndTheDifficultiesClimb) {
    using namespace vt020;
    for (int column = 0; column < forge::VT020_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        std::vector<int32_t> v = forge::Vt020Params(column);
        const std::vector<std::string> problems = forge::Vt020ParamProblems(v);
        EXPECT_TRUE(problems.empty()) << problems.front();
        LogCapture log;
        std::vector<int32_t> checked = v;
        ValidateParams(Params(), checked.data(), "vt020");
        EXPECT_EQ(checked, v) << "the loader's rules would change the authored values";
    }
    const auto easy = forge::Vt020Params(forge::VT020_EASY);
    const auto normal = forge::Vt020Params(forge::VT020_NORMAL);
    const auto hard = forge::Vt020Params(forge::VT020_HARD);
    struct Rising {
        int index;
        bool up; // harder means larger
    };
    const Rising rising[] = {{P_MINIONS, true},     {P_MINION_SHOT_SPEED, true}, {P_IDLE_LIMIT, false},
                             {P_A1_SPEED, true},    {P_RING_BULLETS, true},      {P_A3_PERIOD, false},
                             {P_LASER_SPEED, true}, {P_A5_CHARGE, false},        {P_BIG_SHOT_SPEED, true},
                             {P_M_TOP_SPEED, true}, {P_A0_THROW, false},         {P_BLADE_FIRE_GAP, false}};
    for (const Rising& r : rising) {
        SCOPED_TRACE(r.index);
        const auto i = static_cast<size_t>(r.index);
        if (r.up) {
            EXPECT_LT(easy[i], normal[i]);
            EXPECT_LT(normal[i], hard[i]);
        } else {
            EXPECT_GT(easy[i], normal[i]);
            EXPECT_GT(normal[i], hard[i]);
        }
    }
}

TEST(Vt020Params, BrokenBlocksAreMendedOnLoad) {
    // Zero periods, zero aims and out-of-range counts are raised or clamped (and logged), so that nothing
    // divides by zero, indexes past its cells or waits for an aim it can never reach.
    std::vector<int32_t> v(vt020::P_FIELDS, 0);
    v[vt020::P_MINIONS] = 5000;
    v[vt020::P_RING_BULLETS] = -3;
    v[vt020::P_ORB_TRAIL_LAYER] = 15;
    LogCapture log;
    BossUnitState unit;
    AdoptParams(unit, vt020::Params(), v.data(), static_cast<uint32_t>(v.size() * 4), "vt020");
    EXPECT_FALSE(log.Messages().empty());
    const auto p = [&](int i) { return unit.mParam[i]; };
    EXPECT_EQ(p(vt020::P_MINIONS), MINION_CAPACITY);
    EXPECT_EQ(p(vt020::P_RING_BULLETS), 0);
    EXPECT_EQ(p(vt020::P_ORB_TRAIL_LAYER), 14);
    for (int index : std::initializer_list<int>{vt020::P_LASER_TURN_CHANCE}) {
        EXPECT_EQ(p(index), 1) << index;
    }
    // Periods tested as "never" below 1, moments only compared with a frame, aims and the turn back to rest
    // of 0 (an exact aim): all of them load as they are.
    for (int index : std::initializer_list<int>{
             vt020::P_A2_SPRAY, vt020::P_A3_PERIOD, vt020::P_A8_PERIOD, vt020::P_ARM_JITTER,
             vt020::P_ORB_TRAIL_PERIOD, vt020::P_ORB_CATCH_UP, vt020::P_A0_AIM, vt020::P_ARM_REST_TURN,
             vt020::P_A5_END, vt020::P_ARM_RECALL_WAIT, vt020::P_M_REAIM,
             vt020::P_M_REAIM + vt020::MISSILE_B_OFFSET}) {
        EXPECT_EQ(p(index), 0) << index;
    }
}

} // namespace
