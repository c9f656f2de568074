// vt080, the walking figure, on a field of enemy area without art: the attack choice and order, each
// attack's timetable, bullets and credit, the shells' burst, the walker with its eggs, the boss's cells and
// the minions' pose.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt080.h"
#include "bosses/vt080_attacks.h"
#include "bosses/vt080_unit.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/shot_steps.h"
#include "tools/forge/params_vt080.h"

namespace {

using testing_support::AttackOrder;
using testing_support::BossTest;
using testing_support::TestField;
using namespace vt080;

class Vt080Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        EnterUnit(mUnit, UNIT_ROW, 24);
        UseParams({});
    }
    void TearDown() override {
        LeaveUnit(mUnit);
        BossTest::TearDown();
    }

    // The NORMAL column with some fields changed.
    void UseParams(std::initializer_list<std::pair<int, int32_t>> changes) {
        testing_support::AdoptChangedParams(mUnit, Params(), forge::Vt080Params(forge::VT080_NORMAL), changes,
                                            "vt080");
    }

    CBoss* MakeBoss() { return AddUnitBoss<CBoss>(); }

    // Tasks of class T on the shot layer.
    template <class T> std::vector<T*> Shots() {
        std::vector<T*> found;
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
            if (auto* t = dynamic_cast<T*>(m_list.GetCurrent())) {
                found.push_back(t);
            }
        }
        return found;
    }

    TestField field;
};

// The attack bits whose tasks layer 0 holds.
uint32_t AttacksIn(TaskList& list) {
    uint32_t bits = 0;
    for (const uint32_t bit : testing_support::AttackOrder(list)) {
        bits |= bit;
    }
    return bits;
}

// ---- The boss ------------------------------------------------------------------------------------------

TEST_F(Vt080Test, RandomChoiceStartsOneOfTheFourAttacksFromOneDrawOfEight) {
    std::set<uint32_t> chosen;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SeedRandom1(seed);
        UseParams({{P_IDLE_LIMIT, 1}});
        ASSERT_NE(MakeBoss(), nullptr);
        uint32_t seen = 0;
        for (int f = 0; f < 30 && seen == 0; ++f) {
            Frame();
            seen = AttacksIn(m_list);
        }
        ASSERT_NE(seen, 0u) << "seed " << seed;
        EXPECT_EQ(seen & (seen - 1), 0u) << "one attack at a time";
        chosen.insert(seen);
        m_list.Clear();
    }
    EXPECT_EQ(chosen, (std::set<uint32_t>{ATTACK_SPRAY, ATTACK_SHELLS, ATTACK_FANS, ATTACK_WALKER}));
}

TEST_F(Vt080Test, EachDrawOfEightPicksItsAttackBitWithOneDraw) {
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    // The draw of eight, by value, and the one attack bit it picks: two values for each attack.
    const uint32_t kBitOfDraw[8] = {ATTACK_SPRAY, ATTACK_SPRAY, ATTACK_SHELLS, ATTACK_SHELLS,
                                    ATTACK_FANS,  ATTACK_FANS,  ATTACK_WALKER, ATTACK_WALKER};
    int found = 0;
    for (uint32_t seed = 1; seed < 1000 && found != 0xFF; ++seed) {
        SeedRandom1(seed);
        const uint32_t draw = Random1(8);
        const uint32_t after = vlt::mRandomSeed1;
        SeedRandom1(seed);
        EXPECT_EQ(boss->ChooseRandomMask(), kBitOfDraw[draw]) << "draw " << draw;
        EXPECT_EQ(vlt::mRandomSeed1, after) << "one draw only";
        found |= 1 << draw;
    }
    EXPECT_EQ(found, 0xFF);
}

TEST_F(Vt080Test, AFullMaskStartsAllFourAttacksInBitOrderWithTheBossStandingAndFacingTheMarker) {
    UseParams({{P_ATTACK_MASK, 0xFF}, {P_IDLE_LIMIT, 1}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_angle = boss->m_targetAngle = 2048; // facing left, the marker on the right
    int f = 0;
    for (; f < 30 && boss->m_state != BS_WINDUP; ++f) {
        Frame();
    }
    ASSERT_EQ(boss->m_state, BS_WINDUP);
    EXPECT_EQ(boss->m_anim, Param(P_BOSS_ANIM));            // zeroed by the wind-up, then one step
    EXPECT_EQ(boss->BodyCell(), WALK_CELLS + FACING_RIGHT); // standing, turned to the marker's side
    int windup = 0;
    for (; windup < 20 && AttacksIn(m_list) == 0; ++windup) {
        Frame();
    }
    EXPECT_EQ(windup, 10);
    // Each attack was added at the front of layer 0 in turn, so the list holds them last-started first.
    EXPECT_EQ(AttackOrder(m_list),
              (std::vector<uint32_t>{ATTACK_WALKER, ATTACK_FANS, ATTACK_SHELLS, ATTACK_SPRAY}));
    EXPECT_EQ(boss->m_state, BS_ATTACK);
    EXPECT_EQ(boss->BodyCell(), WALK_CELLS + FACING_RIGHT);
}

TEST_F(Vt080Test, TheBodyWalksThroughEightCellsWhileItMovesOrTurnsAndStandsOtherwise) {
    UseParams({{P_BOSS_ANIM, 0x18000}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    mission.active = true; // the script never calls an attack: the boss only walks and turns
    struct Case {
        uint32_t state;
        int32_t angle;
        int cell; // with m_anim = 5.5
    };
    const Case cases[] = {
        {BS_MOVE, 2048, 5},           {BS_MOVE, 0, 14},
        {BS_TURN, 1024, 5},           {BS_TURN, 3072, 14}, // straight up faces right, straight down left
        {BS_WINDUP, 0, 17},           {BS_ATTACK, 2048, 8},
        {BS_ATTACK | BS_MOVE, 0, 14}, // attack 4 sets the boss walking
    };
    for (const Case& c : cases) {
        boss->m_state = c.state;
        boss->m_angle = c.angle;
        boss->m_anim = 0x58000;
        EXPECT_EQ(boss->BodyCell(), c.cell) << c.state << " " << c.angle;
    }
    // The phase wraps at 8.0 by one subtraction.
    boss->m_state = BS_MOVE;
    boss->m_timer = 1000;
    boss->m_anim = 0x70000;
    Frame();
    EXPECT_EQ(boss->m_anim, 0x70000 + 0x18000 - 0x80000);
}

TEST_F(Vt080Test, TwelveMinionsWalkAtTheirSpeedAndHoldTheirPoseWhileTheyAim) {
    UseParams({{P_MINION_SPEED, 0x14000}, {P_MINION_ANIM, 0x30000}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->MinionCount(), 12);
    auto* minion = static_cast<vt080::CMinion*>(boss->Minion(3));
    ASSERT_NE(minion, nullptr);
    EXPECT_EQ(minion->m_speed, 0x14000);
    mission.active = true;
    minion->m_state = MS_WANDER;
    minion->m_timer = 100;
    minion->m_angle = minion->m_targetAngle = 0;
    minion->m_anim = 0x60000;
    Frame();
    EXPECT_EQ(minion->m_anim, 0x10000); // 6.0 + 3.0 wraps to 1.0
    EXPECT_EQ(minion->m_facing, FACING_RIGHT);
    minion->m_state = MS_FIRE;
    minion->m_timer = 100;
    minion->m_angle = minion->m_targetAngle = 2048;
    Frame();
    EXPECT_EQ(minion->m_anim, WALK_CELLS << 16);
    EXPECT_EQ(minion->m_facing, 0);
    // Through MS_FIRE's shot frame nothing is fired and nothing is earned.
    for (int f = 0; f < 120; ++f) {
        Frame();
    }
    EXPECT_TRUE(Shots<CTask>().empty());
    EXPECT_EQ(mAttackBits, 0u);
}

// ---- Attacks on their own --------------------------------------------------------------------------------

struct AttackCase {
    const char* name;
    uint32_t bit;
    int lengthParam, endParam;
};
const AttackCase kAttackCases[] = {
    {"Spray", ATTACK_SPRAY, P_A1_LENGTH, P_A1_END_TIMER},
    {"Shells", ATTACK_SHELLS, P_A2_LENGTH, P_A2_END_TIMER},
    {"Fans", ATTACK_FANS, P_A4_LENGTH, P_A4_END_TIMER},
    {"Walker", ATTACK_WALKER, P_A8_LENGTH, P_A8_END_TIMER},
};

class Vt080AttackTest : public Vt080Test, public ::testing::WithParamInterface<AttackCase> {
protected:
    // The attack alone from a boss standing in the middle; its updates until its bit comes, or -1 when it
    // ends without it. spoil is called before every frame with the attack's update number.
    int RunAttack(const std::function<void(int)>& spoil = nullptr) {
        UseParams({{P_ATTACK_MASK, static_cast<int32_t>(GetParam().bit)}, {P_IDLE_LIMIT, 1}});
        CBoss* boss = MakeBoss();
        if (!boss) {
            return -2;
        }
        for (int f = 0; f < 30 && AttacksIn(m_list) == 0; ++f) {
            Frame();
        }
        if (AttacksIn(m_list) == 0) {
            return -3;
        }
        return PlayToCredit(*boss, mAttackBits, GetParam().bit, spoil);
    }
};

TEST_P(Vt080AttackTest, EndsAtItsLengthAndEarnsItsBitThroughItsEndTimer) {
    const int updates = RunAttack();
    // Updates 0..length run the attack; the timer added in the last one counts its frames from the next.
    EXPECT_EQ(updates, Param(GetParam().lengthParam) + 1 + Param(GetParam().endParam));
    EXPECT_EQ(mAttackBits, GetParam().bit);
    EXPECT_EQ(AttacksIn(m_list), 0u);
}

TEST_P(Vt080AttackTest, ALostLifeOrABombDuringTheAttackOrItsTimerCostsTheBit) {
    for (const bool duringTimer : {false, true}) {
        for (const bool bomb : {true, false}) {
            SCOPED_TRACE(duringTimer * 10 + bomb);
            mAttackBits = 0;
            const int at = duringTimer ? Param(GetParam().lengthParam) + 3 : 2;
            const int updates = RunAttack([&](int n) {
                const bool spoilt = n == at;
                vlt::mEraseState = spoilt && bomb ? 1 : 0;
                vlt::mPlayFlags = spoilt && !bomb ? 0 : PF_PLAYING;
            });
            EXPECT_EQ(updates, -1);
            EXPECT_EQ(mAttackBits, 0u);
            m_list.Clear();
            vlt::mEraseState = 0;
            vlt::mPlayFlags = PF_PLAYING;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Attacks, Vt080AttackTest, ::testing::ValuesIn(kAttackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An attack task made directly, run update by update; the shots of each update counted after it.
class Vt080PhaseTest : public Vt080Test {
protected:
    template <class T> T* Start(uint32_t bit) {
        m_boss = MakeBoss();
        const AttackRow* rows = AttackRows();
        for (int i = 0; i < ATTACK_ROW_COUNT; ++i) {
            if (rows[i].mBit == bit) {
                return static_cast<T*>(rows[i].mCreate(*m_boss, rows[i]).release());
            }
        }
        return nullptr;
    }
    // New tasks of class S made by one update of the attack.
    template <class S> int Step(CTask* attack) {
        const size_t before = Shots<S>().size();
        EXPECT_TRUE(attack->Update());
        m_list.Flush();
        return static_cast<int>(Shots<S>().size() - before);
    }

    CBoss* m_boss = nullptr;
};

TEST_F(Vt080PhaseTest, TheSprayOwesBulletsAtItsRateAndFiresOnlyAfterItsDelay) {
    struct Case {
        int32_t rate;
        std::vector<int> perUpdate; // from the first update after the delay
    };
    const Case cases[] = {
        {0x18000, {1, 2, 1, 2, 1, 2}},
        {0x8000, {0, 1, 0, 1, 0, 1}},
        {0x10000, {1, 1, 1, 1, 1, 1}},
        {0x5556, {0, 0, 1, 0, 0, 1}},
        // Above two a frame, and none at all.
        {0x28000, {2, 3, 2, 3, 2, 3}},
        {4 << 16, {4, 4, 4, 4, 4, 4}},
        // Four a frame is the most: a greater rate fires four and drops the rest it owes.
        {(4 << 16) + 1, {4, 4, 4, 4, 4, 4}},
        {(4 << 16) + 0x8000, {4, 4, 4, 4, 4, 4}},
        {INT32_MAX, {4, 4, 4, 4, 4, 4}},
        {-0x10000, {0, 0, 0, 0, 0, 0}},
        {INT32_MIN, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        UseParams({{P_A1_DELAY, 3}, {P_A1_RATE, c.rate}});
        auto* attack = Start<CAttack1>(ATTACK_SPRAY);
        ASSERT_NE(attack, nullptr);
        for (int n = 0; n <= 3; ++n) {
            EXPECT_EQ(Step<CAttack1Shot>(attack), 0) << n; // updates 0..3 fire nothing
        }
        std::vector<int> seen;
        const int64_t refused = gSprayShotBound.Refused();
        int64_t fired = 0;
        for (size_t n = 0; n < c.perUpdate.size(); ++n) {
            seen.push_back(Step<CAttack1Shot>(attack));
            fired += seen.back();
        }
        EXPECT_EQ(seen, c.perUpdate);
        // What the updates owed in all and did not fire was dropped, and counted.
        const int64_t owed = static_cast<int64_t>(c.perUpdate.size()) * c.rate >> 16;
        EXPECT_EQ(gSprayShotBound.Refused() - refused, c.rate > 0 ? owed - fired : 0);
        for (CAttack1Shot* shot : Shots<CAttack1Shot>()) {
            EXPECT_EQ(shot->m_x, vlt::mBossX);
            EXPECT_EQ(shot->m_cell, AngleToDirection(shot->m_angle, 4));
        }
        delete attack;
        m_list.Clear();
    }
}

TEST_F(Vt080PhaseTest, ShellsAndVolleysComeAtMultiplesOfTheirPeriodAfterTheDelay) {
    UseParams({{P_A2_DELAY, 25}, {P_A2_PERIOD, 10}, {P_A4_DELAY, 25}, {P_A4_PERIOD, 10}, {P_A4_WALK, 1000}});
    auto* shells = Start<CAttack2>(ATTACK_SHELLS);
    std::vector<int> shellFrames;
    for (int n = 0; n < 60; ++n) {
        if (Step<CAttack2Shell>(shells) > 0) {
            shellFrames.push_back(n);
        }
    }
    EXPECT_EQ(shellFrames, (std::vector<int>{30, 40, 50}));
    delete shells;
    m_list.Clear();

    auto* fans = Start<CAttack4>(ATTACK_FANS);
    std::vector<int> volleyFrames;
    for (int n = 0; n < 60; ++n) {
        const int made = Step<CAttack4Shot>(fans);
        if (made > 0) {
            EXPECT_EQ(made, 34);
            volleyFrames.push_back(n);
        }
    }
    EXPECT_EQ(volleyFrames, (std::vector<int>{30, 40, 50}));
    delete fans;
}

TEST_F(Vt080PhaseTest, AVolleyIsTwoOppositeFansOfSeventeenTurningWithTheFrame) {
    const std::pair<int32_t, int32_t> bases[] = {
        {0, 3584}, {13, 176 - 512 + 4096}, {26, 352 - 512 + 4096}, {130, 1760 - 512}, {20, 270 - 512 + 4096}};
    for (const auto& [frame, base] : bases) {
        EXPECT_EQ(CAttack4::VolleyBase(frame), base) << frame;
    }
    UseParams({{P_A4_DELAY, 0}, {P_A4_PERIOD, 13}, {P_A4_WALK, 1000}});
    auto* fans = Start<CAttack4>(ATTACK_FANS);
    for (int n = 0; n < 13; ++n) {
        ASSERT_EQ(Step<CAttack4Shot>(fans), 0);
    }
    ASSERT_EQ(Step<CAttack4Shot>(fans), 34);
    std::multiset<int32_t> angles;
    for (CAttack4Shot* shot : Shots<CAttack4Shot>()) {
        angles.insert(shot->m_angle);
    }
    std::multiset<int32_t> expected;
    for (const int half : {0, 2048}) {
        for (int k = 0; k < 17; ++k) {
            expected.insert(WrapAngle(176 - 512 + half + 64 * k));
        }
    }
    EXPECT_EQ(angles, expected);
    delete fans;
}

TEST_F(Vt080PhaseTest, TheFansSetTheBossWalkingAtTheirFrameAndLeaveItWalking) {
    UseParams({{P_A4_WALK, 5}});
    auto* fans = Start<CAttack4>(ATTACK_FANS);
    m_boss->m_state = BS_ATTACK;
    for (int n = 0; n < 5; ++n) {
        Step<CAttack4Shot>(fans);
        EXPECT_EQ(m_boss->m_state, BS_ATTACK) << n;
    }
    Step<CAttack4Shot>(fans);
    EXPECT_EQ(m_boss->m_state, BS_ATTACK | BS_MOVE);
    delete fans;
}

TEST_F(Vt080PhaseTest, TheWalkerIsSentOutOnceAtItsFrameHeldInsideTheMargin) {
    UseParams({{P_A8_LAUNCH, 4}, {P_WALKER_LIFE, 77}});
    vlt::mBossX = 3 << 16;
    vlt::mBossY = 479 << 16;
    auto* attack = Start<CAttack8>(ATTACK_WALKER);
    std::vector<int> sent;
    for (int n = 0; n < 20; ++n) {
        if (Step<CAttack8Walker>(attack) > 0) {
            sent.push_back(n);
        }
    }
    EXPECT_EQ(sent, std::vector<int>{4});
    const std::vector<CAttack8Walker*> walkers = Shots<CAttack8Walker>();
    ASSERT_EQ(walkers.size(), 1u);
    EXPECT_EQ(walkers[0]->m_lifetime, 77);
    EXPECT_EQ(walkers[0]->m_x, 8 << 16);
    EXPECT_EQ(walkers[0]->m_y, 471 << 16);
    delete attack;
}

// ---- Shells, the walker and its eggs ---------------------------------------------------------------------

TEST_F(Vt080Test, AShellBurstsAtItsRangeOrAtTheEdgeIntoFiveBulletsCentredOnTheMarker) {
    struct Case {
        int32_t x, y, angle;
        int32_t range;
        int frames; // updates until it bursts (the last one returns false)
    };
    const Case cases[] = {
        {320 << 16, 240 << 16, 0, 40 << 16, 21},  // 2 pixels a frame: 42 > 40 on the 21st
        {320 << 16, 240 << 16, 0, 20 << 16, 11},  // range in whole frames: 22 > 20
        {634 << 16, 240 << 16, 0, 400 << 16, 3},  // 636, 638 inside; 640 outside
        {320 << 16, 3 << 16, 3072, 400 << 16, 2}, // 1 inside (bounds included), then -1
    };
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        UseParams({{P_SHELL_SPEED, 2 << 16}, {P_SHELL_RANGE, c.range}});
        CAttack2Shell shell(c.x, c.y, c.angle);
        int n = 1;
        while (n < 500 && shell.Update()) {
            ++n;
        }
        EXPECT_EQ(n, c.frames);
        m_list.Flush();
        const std::vector<CAttack2Shot*> shots = Shots<CAttack2Shot>();
        ASSERT_EQ(shots.size(), 5u);
        const int toMarker = AngleOf(320 - (shell.m_x >> 16), 400 - (shell.m_y >> 16));
        std::multiset<int32_t> angles, expected;
        for (CAttack2Shot* shot : shots) {
            angles.insert(shot->m_angle);
            EXPECT_EQ(shot->m_x, shell.m_x);
        }
        for (int j = 0; j < 5; ++j) {
            expected.insert(WrapAngle(toMarker - 512 + 256 * j));
        }
        EXPECT_EQ(angles, expected);
        EXPECT_EQ(CountOf<CBlast16>(), 1);
        m_list.Clear();
    }
}

// A shot or shell steps its speed along its angle: a negative speed flies backwards and one of many pixels
// takes them all in one step.
TEST_F(Vt080Test, ShotsStepTheirSpeedsAsLoaded) {
    enum Shot { SPRAY, FAN, EGG, BURST, SHELL };
    using Case = testing_support::ShotStepCase<Shot>;
    constexpr int32_t kPixel = 0x10000;
    const Case cases[] = {
        {"spray shot backwards", SPRAY, P_A1_SPEED, -3 * kPixel, {317, 314, 311}},
        {"spray shot of 40 pixels", SPRAY, P_A1_SPEED, 40 * kPixel, {360, 400, 440}},
        {"fan shot backwards", FAN, P_A4_SPEED, -2 * kPixel, {318, 316, 314}},
        {"egg shot of 30 pixels", EGG, P_EGG_SHOT_SPEED, 30 * kPixel, {350, 380, 410}},
        {"burst bullet backwards", BURST, P_BURST_SPEED, -5 * kPixel, {315, 310, 305}},
        {"shell of 20 pixels", SHELL, P_SHELL_SPEED, 20 * kPixel, {340, 360, 380}},
        {"shell backwards", SHELL, P_SHELL_SPEED, -4 * kPixel, {316, 312, 308}},
        // The greatest steps wrap off the field: culled, or burst.
        {"spray shot of the greatest speed", SPRAY, P_A1_SPEED, INT32_MAX, {-1, 0, 0}},
        {"fan shot of the least speed", FAN, P_A4_SPEED, INT32_MIN, {-1, 0, 0}},
        {"egg shot of the least speed", EGG, P_EGG_SHOT_SPEED, INT32_MIN, {-1, 0, 0}},
        {"burst bullet of the greatest speed", BURST, P_BURST_SPEED, INT32_MAX, {-1, 0, 0}},
        {"burst bullet of the least speed", BURST, P_BURST_SPEED, INT32_MIN, {-1, 0, 0}},
        {"shell of the least speed", SHELL, P_SHELL_SPEED, INT32_MIN, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseParams({{c.field, c.speed}, {P_SHELL_RANGE, 1000 * kPixel}});
        ASSERT_EQ(Param(c.field), c.speed);
        const int32_t x = 320 * kPixel;
        const int32_t y = 200 * kPixel;
        switch (c.shot) {
        case SPRAY:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack1Shot>(x, y, 0), c.x);
            break;
        case FAN:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack4Shot>(x, y, 0), c.x);
            break;
        case EGG:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack8Shot>(x, y, 0), c.x);
            break;
        case BURST:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack2Shot>(x, y, 0), c.x);
            break;
        case SHELL:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack2Shell>(x, y, 0), c.x);
            break;
        }
    }
}

// A walker walks at most the field's width of whole pixels a frame (an egg every 20 here, the first after
// 21), and keeps the
// rest of its budget for the next frames; the budget wraps as a 32-bit sum does, so the greatest speed walks
// a frame and stands the next while its budget comes back from below 0, and a negative one stands.
TEST_F(Vt080Test, AWalkerOfAnySpeedWalksAtMostTheFieldsWidthAFrameAndKeepsTheRest) {
    struct Case {
        int32_t speed;
        std::vector<int> eggs; // laid in each frame
    };
    const Case cases[] = {
        {1000 << 16, {31, 32, 32, 32}},
        {INT32_MAX, {31, 0, 32, 0}},
        {INT32_MIN, {0, 0, 0, 0}},
        {-1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        m_list.Clear();
        UseParams({{P_WALKER_SPEED, c.speed}, {P_EGG_SPACING, 20}, {P_WALKER_TURN, 0}, {P_EGG_HATCH, -1}});
        ASSERT_EQ(Param(P_WALKER_SPEED), c.speed);
        auto* walker = new CAttack8Walker(200 << 16, 240 << 16, INT32_MAX);
        m_list.Add(walker, SHOT_LAYER, 1, 0);
        m_list.Flush();
        std::vector<int> eggs;
        int before = 0;
        for (size_t frame = 0; frame < c.eggs.size(); ++frame) {
            Frame();
            ASSERT_EQ(CountOf<CAttack8Walker>(), 1);
            const int now = CountOf<CAttack8Egg>();
            eggs.push_back(now - before);
            before = now;
            EXPECT_GE(walker->m_x, 7 << 16);
            EXPECT_LE(walker->m_x, 632 << 16);
        }
        EXPECT_EQ(eggs, c.eggs);
    }
    m_list.Clear();
}

// The walker spends its speed in whole pixels: a speed of 0 stands it where it was sent out; one of many
// pixels walks them all in a frame, bouncing inside the margin while it is young.
TEST_F(Vt080Test, TheWalkerStandsAtSpeedZeroAndWalksManyPixelsAFrame) {
    struct Case {
        int32_t speed;
        int32_t moved; // whole pixels from its start after a frame, heading right
    };
    for (const Case& c : {Case{0, 0}, Case{40 << 16, 40}, Case{300 << 16, 300}}) {
        SCOPED_TRACE(c.speed);
        UseParams({{P_WALKER_SPEED, c.speed}, {P_EGG_SPACING, 1000000}, {P_WALKER_TURN, 0}});
        CAttack8Walker walker(200 << 16, 240 << 16, 1000);
        walker.m_angle = 0;
        for (int frame = 0; frame < 5; ++frame) {
            ASSERT_TRUE(walker.Update());
            if (frame == 0) {
                EXPECT_EQ((walker.m_x >> 16) - 200, c.moved);
            }
            EXPECT_GE(walker.m_x, 7 << 16);
            EXPECT_LE(walker.m_x, 632 << 16);
        }
        if (c.speed == 0) {
            EXPECT_EQ(walker.m_x, 200 << 16);
        }
    }
}

TEST_F(Vt080Test, TheWalkerLaysAnEggEveryStretchAndTurnsOnItsPeriod) {
    UseParams({{P_WALKER_SPEED, 0x18000}, {P_EGG_SPACING, 5}, {P_WALKER_TURN, 4}});
    CAttack8Walker walker(320 << 16, 240 << 16, 1000);
    std::vector<int> eggsAt;
    int steps = 0;
    for (int f = 0; f < 12; ++f) {
        const uint32_t seed = vlt::mRandomSeed1;
        const int32_t angle = walker.m_angle;
        ASSERT_TRUE(walker.Update());
        // Turns at frames 0, 4, 8: two draws of 256 each, a change of -254 .. 256.
        if (f % 4 == 0) {
            SeedRandom1(seed);
            const auto a = static_cast<int32_t>(Random1(256));
            const auto b = static_cast<int32_t>(Random1(256));
            EXPECT_EQ(walker.m_angle, WrapAngle(angle + a + b - 254)) << f;
        } else {
            EXPECT_EQ(walker.m_angle, angle) << f;
            EXPECT_EQ(vlt::mRandomSeed1, seed) << f;
        }
        m_list.Flush();
        steps += f % 2 == 0 ? 1 : 2; // 1.5 pixels a frame: 1, 2, 1, 2 steps
        if (static_cast<int>(Shots<CAttack8Egg>().size()) > static_cast<int>(eggsAt.size())) {
            eggsAt.push_back(steps);
        }
    }
    // Eggs on the sixth pixel (the count starts at zero), the eleventh and the sixteenth.
    EXPECT_EQ(eggsAt, (std::vector<int>{6, 12, 16}));
    EXPECT_EQ(Shots<CAttack8Egg>().size(), 3u);
}

// A turn period of -1 divides every frame count: a walker of endless life turns on each frame, on past the
// greatest count, where its count comes round to the least.
TEST_F(Vt080Test, AWalkerOnATurnPeriodOfMinusOneTurnsEveryFramePastTheGreatestCount) {
    UseParams({{P_WALKER_SPEED, 0}, {P_WALKER_TURN, -1}});
    CAttack8Walker walker(320 << 16, 240 << 16, INT32_MAX);
    walker.m_frame = INT32_MAX - 1;
    for (const int32_t frame : {INT32_MAX - 1, INT32_MAX, INT32_MIN, INT32_MIN + 1}) {
        ASSERT_EQ(walker.m_frame, frame);
        const uint32_t seed = vlt::mRandomSeed1;
        const int32_t angle = walker.m_angle;
        ASSERT_TRUE(walker.Update());
        SeedRandom1(seed);
        const auto a = static_cast<int32_t>(Random1(256));
        const auto b = static_cast<int32_t>(Random1(256));
        EXPECT_EQ(walker.m_angle, WrapAngle(angle + a + b - 254)) << frame;
    }
}

TEST_F(Vt080Test, AYoungWalkerBouncesOffTheMarginAndAnOldOneWalksOffWithoutAChip) {
    UseParams({{P_WALKER_SPEED, 1 << 16}, {P_EGG_SPACING, 10000}, {P_WALKER_TURN, 100000}});
    {
        CAttack8Walker walker(0, 0, 1000);
        EXPECT_EQ(walker.m_x, 8 << 16);
        EXPECT_EQ(walker.m_y, 8 << 16);
        walker.m_frame = 1; // no turn on frame 0
        walker.m_x = (7 << 16) + 0x8000;
        walker.m_angle = 2048 + 100; // left and a little up
        ASSERT_TRUE(walker.Update());
        EXPECT_EQ(walker.m_angle, WrapAngle(2048 - (2048 + 100)));
        walker.m_y = 472 << 16;
        walker.m_angle = 1024; // down
        ASSERT_TRUE(walker.Update());
        EXPECT_EQ(walker.m_angle, 3072);
    }
    CAttack8Walker old(630 << 16, 240 << 16, 0);
    old.m_frame = 1;
    old.m_angle = 0;
    int frames = 0;
    while (frames < 100 && old.Update()) {
        ++frames;
    }
    // From 630 it walks on to 656, beyond 655, and leaves on the next step.
    EXPECT_EQ(frames, 26);
    m_list.Flush();
    EXPECT_EQ(CountOf<CScoreChip>(), 0);
}

TEST_F(Vt080Test, AnEggRocksThroughItsLastCellsAndHatchesIntoTwoBulletsAcrossThePath) {
    UseParams({{P_EGG_ANIM, 0x30000}, {P_EGG_ANIM_BACK, 0x40000}, {P_EGG_HATCH, 6}});
    CAttack8Egg egg(320 << 16, 240 << 16, 100);
    std::vector<int> cells;
    int n = 0;
    while (n < 20 && egg.Update()) {
        cells.push_back(egg.m_anim >> 16);
        ++n;
    }
    EXPECT_EQ(n, 6); // ages 0..5 live, the seventh update hatches
    EXPECT_EQ(cells, (std::vector<int>{3, 6, 9, 8, 11, 10}));
    m_list.Flush();
    std::multiset<int32_t> angles;
    for (CAttack8Shot* shot : Shots<CAttack8Shot>()) {
        angles.insert(shot->m_angle);
        EXPECT_EQ(shot->m_cell, AngleToDirection(shot->m_angle, 4));
    }
    EXPECT_EQ(angles, (std::multiset<int32_t>{1124, WrapAngle(100 - 1024)}));
}

// The egg's two steps load as they are: a step back shorter than the step repeats until the animation is
// below its twelve cells again, a step of 0 holds the first cell.
TEST_F(Vt080Test, AnEggsStepsRockItThroughTheCellsTheyName) {
    struct Case {
        int32_t step, back, hatch;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {0x10000, 0x20000, 14, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10, 11, 10}},
        {0x50000, 0x20000, 5, {5, 10, 11, 10, 11}},
        {0x30000, 12 << 16, 5, {3, 6, 9, 0, 3}},
        {0, 0x10000, 3, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " back " << c.back);
        UseParams({{P_EGG_ANIM, c.step}, {P_EGG_ANIM_BACK, c.back}, {P_EGG_HATCH, c.hatch}});
        EXPECT_EQ(Param(P_EGG_ANIM), c.step);
        EXPECT_EQ(Param(P_EGG_ANIM_BACK), c.back);
        CAttack8Egg egg(320 << 16, 240 << 16, 100);
        std::vector<int> cells;
        while (cells.size() < 20 && egg.Update()) {
            cells.push_back(egg.m_anim >> 16);
        }
        EXPECT_EQ(cells, c.cells);
        m_list.Clear();
    }
}

TEST_F(Vt080Test, ErasedBulletsWalkersAndEggsTurnIntoChipsAndBlasts) {
    vlt::mEraseState = 1;
    std::vector<std::unique_ptr<CTask>> tasks;
    tasks.emplace_back(new CAttack1Shot(100 << 16, 100 << 16, 0));
    tasks.emplace_back(new CAttack4Shot(100 << 16, 100 << 16, 0));
    tasks.emplace_back(new CAttack8Shot(100 << 16, 100 << 16, 0));
    tasks.emplace_back(new CAttack2Shot(100 << 16, 100 << 16, 0));
    tasks.emplace_back(new CAttack2Shell(100 << 16, 100 << 16, 0));
    tasks.emplace_back(new CAttack8Walker(100 << 16, 100 << 16, 100));
    for (auto& task : tasks) {
        const uint32_t seed1 = vlt::mRandomSeed1;
        EXPECT_FALSE(task->Update());
        EXPECT_EQ(vlt::mRandomSeed1, seed1); // only the decoration stream
    }
    m_list.Flush();
    EXPECT_EQ(CountOf<CScoreChip>(), 6);
    EXPECT_EQ(CountOf<CBlast16>(), 6);
    m_list.Clear();

    // An egg's chip flies at a random speed and angle from the play stream: the speed drawn first.
    CAttack8Egg egg(100 << 16, 100 << 16, 0);
    SeedRandom1(77);
    const uint32_t speedDraw = Random1(50);
    const uint32_t angleDraw = Random1(4096);
    SeedRandom1(77);
    EXPECT_FALSE(egg.Update());
    m_list.Flush();
    std::vector<CScoreChip*> chips;
    for (m_list.Begin(CHIP_LAYER); !m_list.IsEnd(); m_list.Next()) {
        chips.push_back(dynamic_cast<CScoreChip*>(m_list.GetCurrent()));
    }
    ASSERT_EQ(chips.size(), 1u);
    const int64_t speed = static_cast<int64_t>(speedDraw + 20) << 10;
    EXPECT_EQ(chips[0]->mVX, static_cast<int32_t>((CosFx(static_cast<int>(angleDraw)) * speed) >> 16));
    EXPECT_EQ(chips[0]->mVY, static_cast<int32_t>((SinFx(static_cast<int>(angleDraw)) * speed) >> 16));
    EXPECT_EQ(CountOf<CBlast16>(), 1);
}

TEST_F(Vt080Test, AStageClearEndsTheAttacksWithoutCreditAndTheBossLeaves) {
    UseParams({{P_ATTACK_MASK, 0xF}, {P_IDLE_LIMIT, 1}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    for (int f = 0; f < 60; ++f) {
        Frame();
    }
    ASSERT_EQ(AttacksIn(m_list), 0xFu);
    vlt::mStageClear = 1;
    Frame();
    EXPECT_EQ(AttacksIn(m_list), 0u);
    EXPECT_EQ(CountOf<CAttackEndTimer>(), 0);
    EXPECT_EQ(CountOf<CBoss>(), 0);
    EXPECT_EQ(mBossState, nullptr);
    EXPECT_EQ(mAttackBits, 0u);
}

} // namespace
