// vt030, the serpent, on a field of enemy area without art: its body geometry, the attack choice, each
// attack's phases, shots and credit, the glow, the charging minions and the shots' erase rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt030.h"
#include "bosses/vt030_attacks.h"
#include "bosses/vt030_unit.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/score.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/minion_counts.h"
#include "tests/support/shot_steps.h"
#include "tools/forge/params_vt030.h"

namespace {

using testing_support::BossTest;
using testing_support::TestField;
using namespace vt030;

// ---- Body geometry and head turning --------------------------------------------------------------------

TEST(Vt030Body, SegmentsStandAtScaledTrailDistancesBehindTheHead) {
    struct Case {
        int32_t head, spacing, scale;
        int32_t first, second, last, tail; // segments 0, 1, 9 and the tail point
    };
    const Case cases[] = {
        {100, 0x10000, 0x10000, 68, 44, 1900, 1876},     // 32, 56, 248 and 272 entries behind, wrapping
        {0, 0x18000, 0x10000, 2000, 1964, 1676, 1640},   // stretched by half
        {2000, 0x10000, 0x8000, 1984, 1972, 1876, 1864}, // at half scale
        {5, 0x10000, 0x2000, 1, 2046, 2022, 2019},       // the smallest scale: an eighth of the distances
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        int32_t segment[BODY_SEGMENTS + 1];
        PlaceBody(c.head, c.spacing, c.scale, segment);
        EXPECT_EQ(segment[0], c.first);
        EXPECT_EQ(segment[1], c.second);
        EXPECT_EQ(segment[9], c.last);
        EXPECT_EQ(segment[TAIL_POINT], c.tail);
    }
}

TEST(Vt030Body, SpacingStretchesOverTwoHundredFortySecondsOfStageTime) {
    const int32_t start = 0x10000, end = 0x18000;
    const std::pair<int32_t, int32_t> cases[] = {
        {14400, start},                // 240 s left: the start spacing
        {14399, start + 0x8000 / 240}, // 239 whole seconds
        {7200, 0x14000},               // half way
        {59, end},                     // no whole second left
        {0, end},
        {18000, start - 0x8000 / 4}, // a longer limit: beyond the start, away from the end
    };
    for (const auto& [frames, spacing] : cases) {
        EXPECT_EQ(BodySpacing(frames, start, end), spacing) << frames;
    }
}

TEST(Vt030Body, TheHeadTurnsTheShortWayAndSnapsOnlyWhenAsked) {
    struct Case {
        int32_t from, target, step;
        bool snap;
        int32_t to;
        bool onTarget;
    };
    const Case cases[] = {
        {0, 100, 32, true, 32, false},    {0, 20, 32, true, 20, true},    {0, 20, 32, false, 0, true},
        {100, 4000, 32, true, 68, false}, {4090, 10, 32, true, 10, true}, {0, 2048, 32, true, 4064, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 10000 + c.target);
        mHeadAngle = c.from;
        EXPECT_EQ(TurnHead(c.target, c.step, c.snap), c.onTarget);
        EXPECT_EQ(mHeadAngle, c.to);
    }
}

// ---- The unit on a field -------------------------------------------------------------------------------

class Vt030Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        vlt::mStageId = 2;
        vlt::mTimeFrames = 14400;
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
        BossTest::TearDown();
    }

    // The NORMAL column with some fields changed.
    void UseParams(std::initializer_list<std::pair<int, int32_t>> changes) {
        std::vector<int32_t> values = forge::Vt030Params(forge::VT030_NORMAL);
        for (const auto& [index, value] : changes) {
            values[static_cast<size_t>(index)] = value;
        }
        AdoptParams(mUnit, Params(), values.data(), static_cast<uint32_t>(values.size() * 4), "vt030");
    }

    // The boss at the field's centre, heading right; the list flushed.
    CBoss* MakeBoss() {
        CreateBoss(&m_list);
        m_list.Flush();
        if (mBoss) {
            mBoss->m_angle = mBoss->m_targetAngle = 0;
        }
        return mBoss;
    }

    // The first minion of a boss just made (nullptr without one).
    vt030::CMinion* MakeMinion() {
        CBoss* boss = MakeBoss();
        EXPECT_NE(boss, nullptr);
        return boss ? static_cast<vt030::CMinion*>(boss->Minion(0)) : nullptr;
    }
    // Triggers a minion with its beam charged so far and its animation at its start.
    static void Trigger(vt030::CMinion& minion, int32_t charge) {
        minion.m_charge = charge;
        minion.m_anim = 0;
        minion.Trigger();
    }

    // Frames until the attack of class T is in the list (at most limit); the frames taken or -1.
    template <class T> int UntilAttack(int limit = 120) {
        for (int f = 0; f < limit; ++f) {
            if (CountOf<T>() > 0) {
                return f;
            }
            Frame();
        }
        return -1;
    }

    TestField field;
};

// The unit's attacks in layer 0, by mask bit.
std::set<int> AttacksIn(TaskList& list) {
    return testing_support::AttacksIn<CAttack0, CAttack1, CAttack2, CAttack3, CAttack4, CAttack5, CAttack6>(
        list);
}

TEST_F(Vt030Test, RandomChoiceHasSixAttacksOnTheFirstHalfAndSevenOnTheSecond) {
    for (const auto& [stage, count] : {std::pair{2, 6}, std::pair{3, 7}}) {
        SCOPED_TRACE(stage);
        vlt::mStageId = stage;
        std::set<int> chosen;
        for (uint32_t seed = 1; seed <= 120; ++seed) {
            SeedRandom1(seed);
            UseParams({{P_IDLE_LIMIT, 1}, {P_MINIONS, 0}});
            ASSERT_NE(MakeBoss(), nullptr);
            std::set<int> seen;
            for (int f = 0; f < 30 && seen.empty(); ++f) {
                Frame();
                seen = AttacksIn(m_list);
            }
            ASSERT_EQ(seen.size(), 1u) << "seed " << seed;
            chosen.insert(*seen.begin());
            m_list.Clear();
        }
        EXPECT_EQ(static_cast<int>(chosen.size()), count);
        EXPECT_EQ(chosen.count(6), count == 7 ? 1u : 0u);
    }
}

TEST_F(Vt030Test, AMaskOverrideStartsEveryBitTogetherAndTriggersTheMinionsFirst) {
    UseParams({{P_ATTACK_MASK, ATTACK_SPRAY | ATTACK_CHARGE}, {P_IDLE_LIMIT, 1}, {P_MINIONS, 3}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    std::set<int> seen;
    for (int f = 0; f < 30 && seen.empty(); ++f) {
        Frame();
        seen = AttacksIn(m_list);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 6}));
    EXPECT_EQ(mHeadLocked, 1);
    for (int i = 0; i < boss->MinionCount(); ++i) {
        auto* minion = static_cast<vt030::CMinion*>(boss->Minion(i));
        ASSERT_NE(minion, nullptr);
        EXPECT_EQ(minion->m_triggered, 1);
        EXPECT_TRUE(minion->m_state == MS_AIM || minion->m_state == MS_TRIGGERED) << minion->m_state;
    }
}

// One attack on its own: its class, the shots it leaves (standing still: every shot speed is 0), their
// count and the frames from its start to its credit (-1 where the glow's drain decides).
struct AttackCase {
    const char* name;
    uint32_t mask;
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

const AttackCase kAttackCases[] = {
    {"Spray", ATTACK_SPRAY, Count<CAttack0Shot>, [](auto& p) { return p[P_A0_LENGTH] / p[P_A0_PERIOD]; },
     [](auto& p) {
         return p[P_A0_WAIT] + 1 + 1 + p[P_A0_AIMED_WAIT] + p[P_A0_LENGTH] + 1 + p[P_A0_END_TIMER];
     }},
    {"Volley", ATTACK_VOLLEY, Count<CAttack1Shot>,
     [](auto& p) { return 8 * (p[P_A1_LENGTH] / p[P_A1_PERIOD]); },
     [](auto& p) {
         return p[P_A1_WAIT] + 1 + 1 + p[P_A1_AIMED_WAIT] + p[P_A1_LENGTH] + 1 + p[P_A1_END_TIMER];
     }},
    {"Braking", ATTACK_BRAKING, Count<CAttack2Shot>, [](auto& p) { return p[P_A2_LENGTH] / p[P_A2_PERIOD]; },
     [](auto& p) { return p[P_A2_WAIT] + 1 + p[P_A2_LENGTH] + p[P_A2_END_TIMER]; }},
    {"Stride", ATTACK_STRIDE, Count<CAttack3Shot>, [](auto& p) { return p[P_A3_LENGTH] / p[P_A3_PERIOD]; },
     [](auto& p) {
         return p[P_A3_WAIT] + 1 + 1 + p[P_A3_AIMED_WAIT] + p[P_A3_LENGTH] + 1 + p[P_A3_END_TIMER];
     }},
    {"Growing", ATTACK_GROWING, Count<CAttack4Shot>, [](auto& p) { return p[P_A4_LENGTH] / p[P_A4_PERIOD]; },
     [](auto& p) {
         return p[P_A4_WAIT] + 1 + 1 + p[P_A4_AIMED_WAIT] + p[P_A4_LENGTH] + 1 + p[P_A4_END_TIMER];
     }},
    {"Dash", ATTACK_DASH, Count<CMinionShot>, [](auto&) { return 0; }, [](auto&) { return -1; }},
    {"Rings", ATTACK_CHARGE, Count<CMinionShot>,
     [](auto& p) { return 32 * ((p[P_TRIGGER_WINDOW] - 1) / p[P_A6_RING_PERIOD]); },
     [](auto& p) { return p[P_A4_WAIT] + 1 + p[P_TRIGGER_WINDOW] + p[P_A4_END_TIMER]; }},
};

class Vt030AttackTest : public Vt030Test, public ::testing::WithParamInterface<AttackCase> {
protected:
    // The attack alone from a standing boss heading at the marker; frames until its bit, or -1. spoil is
    // called on every frame of the attack with the frame's number.
    int RunAttack(const std::function<void(int)>& spoil = nullptr) {
        UseParams({{P_ATTACK_MASK, static_cast<int32_t>(GetParam().mask)},
                   {P_IDLE_LIMIT, 1},
                   {P_MINIONS, 0},
                   {P_BOSS_SPEED, 0x4000},
                   {P_A0_SHOT_SPEED, 0},
                   {P_A1_SHOT_SPEED, 0},
                   {P_A2_SHOT_SPEED, 0},
                   {P_A3_SHOT_SPEED, 0},
                   {P_A4_SHOT_SPEED, 0},
                   {P_MINION_SHOT_SPEED, 0}});
        m_params.assign(mUnit.mParamStore.begin(), mUnit.mParamStore.end());
        if (!MakeBoss()) {
            return -2;
        }
        const uint32_t bit = GetParam().mask;
        int started = -1;
        for (int f = 0; f < 3000; ++f) {
            Frame();
            if (started < 0 && !AttacksIn(m_list).empty()) {
                started = f;
            }
            if (started >= 0 && spoil) {
                spoil(f - started);
            }
            m_shots = std::max(m_shots, GetParam().shots(m_list));
            if (mAttackBits & bit) {
                return f - started;
            }
            if (started >= 0 && mBoss && (mBoss->m_state & BS_ATTACKING) == 0) {
                return -1; // over without its bit
            }
        }
        return -3;
    }

    std::vector<int32_t> m_params;
    int m_shots = 0;
};

TEST_P(Vt030AttackTest, RunsItsPhasesFiresItsShotsAndEarnsItsBit) {
    const int frames = RunAttack();
    ASSERT_GE(frames, 0);
    const AttackCase& c = GetParam();
    const int expected = c.creditFrames(m_params);
    if (expected >= 0) {
        EXPECT_EQ(frames, expected);
    }
    EXPECT_EQ(m_shots, c.expectedShots(m_params));
    EXPECT_EQ(mAttackBits, c.mask);
    // The head is free again, the boss stops walking with the attack and goes back to wandering.
    EXPECT_EQ(mHeadLocked, 0);
    EXPECT_EQ(mWaitAtWall, 0);
    ASSERT_NE(mBoss, nullptr);
    EXPECT_EQ(mBoss->m_glowMode, 0);
    Frame();
    EXPECT_EQ(mBoss->m_state, BS_MOVE);
}

TEST_P(Vt030AttackTest, ABombOrALostLifeOnAnyFrameCostsTheBit) {
    for (const int at : {1, 40}) {
        for (const bool bomb : {true, false}) {
            SCOPED_TRACE(at * 10 + bomb);
            mAttackBits = 0;
            m_shots = 0;
            const int frames = RunAttack([&](int f) {
                if (f == at && bomb) {
                    vlt::mEraseState = 1;
                } else if (f == at) {
                    vlt::mPlayFlags = 0;
                } else {
                    vlt::mEraseState = 0;
                    vlt::mPlayFlags = PF_PLAYING;
                }
            });
            EXPECT_EQ(frames, -1);
            EXPECT_EQ(mAttackBits & GetParam().mask, 0u);
            m_list.Clear();
            vlt::mEraseState = 0;
            vlt::mPlayFlags = PF_PLAYING;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Attacks, Vt030AttackTest, ::testing::ValuesIn(kAttackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vt030Test, AStageClearEndsARunningAttackWithoutCreditAndTheNextBossFreesTheHead) {
    UseParams({{P_ATTACK_MASK, ATTACK_SPRAY}, {P_IDLE_LIMIT, 1}, {P_MINIONS, 0}});
    ASSERT_NE(MakeBoss(), nullptr);
    ASSERT_GE(UntilAttack<CAttack0>(), 0);
    for (int f = 0; f < 60; ++f) {
        Frame();
    }
    EXPECT_EQ(mHeadLocked, 1);
    vlt::mStageClear = 1;
    Frame();
    EXPECT_EQ(CountOf<CAttack0>(), 0);
    EXPECT_EQ(CountOf<::CAttackEndTimer>(), 0);
    EXPECT_EQ(mBoss, nullptr);
    EXPECT_EQ(mBossState, nullptr);
    EXPECT_EQ(mAttackBits, 0u);
    EXPECT_EQ(mHeadLocked, 1);
    vlt::mStageClear = 0;
    MakeBoss();
    EXPECT_EQ(mHeadLocked, 0);
}

TEST_F(Vt030Test, AVolleyFacingRightFiresFromBothSidesOfTheBoss) {
    UseParams({{P_ATTACK_MASK, ATTACK_VOLLEY}, {P_IDLE_LIMIT, 1}, {P_MINIONS, 0}, {P_A1_SHOT_SPEED, 0}});
    ASSERT_NE(MakeBoss(), nullptr);
    int32_t bossX = 0, bossY = 0;
    for (int f = 0; f < 400 && CountOf<CAttack1Shot>() == 0; ++f) {
        mBoss->m_angle = mBoss->m_targetAngle = 0; // the walk would bend its course now and then
        bossX = vlt::mBossX;
        bossY = vlt::mBossY;
        Frame();
    }
    ASSERT_EQ(CountOf<CAttack1Shot>(), 8);
    ASSERT_EQ(mBoss->m_angle, 0);
    const int32_t d = Param(P_A1_MUZZLE) << 16;
    std::multiset<std::pair<int32_t, int>> seen;
    for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
        auto* shot = dynamic_cast<CAttack1Shot*>(m_list.GetCurrent());
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->m_x, bossX);
        seen.insert({shot->m_y - bossY, shot->m_angle});
    }
    const std::multiset<std::pair<int32_t, int>> expected = {{d, 3840},  {d, 0},  {d, 256},  {d, 1792},
                                                             {-d, 3840}, {-d, 0}, {-d, 256}, {-d, 2304}};
    EXPECT_EQ(seen, expected);
}

// A shot steps its speed along its angle: a negative speed flies backwards and one of many pixels takes them
// all in one step. The braking shot brakes a negative speed too, and one at or below its stop speed stops
// after its first step to wait there.
TEST_F(Vt030Test, ShotsStepTheirSpeedsAsLoaded) {
    enum Shot { AIMED, VOLLEY, BRAKING, GROWING, MINION };
    using Case = testing_support::ShotStepCase<Shot>;
    constexpr int32_t kPixel = 0x10000;
    const Case cases[] = {
        {"aimed shot backwards", AIMED, P_A0_SHOT_SPEED, -3 * kPixel, {317, 314, 311}},
        {"aimed shot of 40 pixels", AIMED, P_A0_SHOT_SPEED, 40 * kPixel, {360, 400, 440}},
        {"volley shot backwards", VOLLEY, P_A1_SHOT_SPEED, -2 * kPixel, {318, 316, 314}},
        {"growing shot backwards", GROWING, P_A4_SHOT_SPEED, -5 * kPixel, {315, 310, 305}},
        {"growing shot of 30 pixels", GROWING, P_A4_SHOT_SPEED, 30 * kPixel, {350, 380, 410}},
        {"minion shot backwards", MINION, P_MINION_SHOT_SPEED, -kPixel, {319, 318, 317}},
        {"braking shot backwards", BRAKING, P_A2_SHOT_SPEED, -8 * kPixel, {312, 312, 312}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseParams({{c.field, c.speed}, {P_A2_STOP_SPEED, 0}});
        const int32_t x = 320 * kPixel;
        const int32_t y = 200 * kPixel;
        switch (c.shot) {
        case AIMED:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack0Shot>(x, y, 0), c.x);
            break;
        case VOLLEY:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack1Shot>(x, y, 0), c.x);
            break;
        case BRAKING:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack2Shot>(x, y, 0), c.x);
            break;
        case GROWING:
            testing_support::ExpectStepsAlongX(std::make_unique<CAttack4Shot>(x, y, 0), c.x);
            break;
        case MINION:
            testing_support::ExpectStepsAlongX(std::make_unique<CMinionShot>(x, y, 0), c.x);
            break;
        }
    }
}

// The boss fields every minion its block asks for, up to the most it holds; 0 or below fields none.
TEST_F(Vt030Test, TheBossKeepsTheMinionCountOfItsBlockUpToItsCapacity) {
    testing_support::ExpectTheBlocksMinionCounts(
        [this](int32_t value) {
            UseParams({{P_MINIONS, value}});
            return Param(P_MINIONS);
        },
        [this] { return MakeBoss(); },
        [this](CBoss*) {
            for (int frame = 0; frame < 30; ++frame) {
                Frame();
            }
            m_list.Clear();
        });
}

// The dash calls the mover its count of times a frame, each call walking the boss's speed a pixel at a time
// and leaving one trail entry. The calls stop where the frame's walk would pass the field's width and
// height: a fast boss makes fewer of them, one far faster than that makes one; a boss that stands (a speed
// below 0 runs its budget down) makes them all, and a count of 0 or below none. A frame makes DASH_CALLS_MOST
// calls at most, and the bound counts the calls left out.
TEST_F(Vt030Test, TheDashCallsTheMoverSeveralTimesAFrameUpToAWalkAcrossTheField) {
    struct Case {
        int32_t calls, speed;
        int entries; // trail entries of one dashing frame
    };
    const Case cases[] = {
        {3, 1 << 16, 3},
        {32, 1 << 16, 32},
        {32, 100 << 16, 11},
        {32, 1000 << 16, 1},
        {32, 32767 << 16, 1},
        {32, -(1 << 16), 32},
        {0, 1 << 16, 0},
        {INT32_MIN, 1 << 16, 0},
        {DASH_CALLS_MOST, 1 << 16, DASH_CALLS_MOST},
        {INT32_MAX, 1 << 16, DASH_CALLS_MOST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.calls) + " calls at " + std::to_string(c.speed));
        UseParams({{P_ATTACK_MASK, ATTACK_DASH},
                   {P_IDLE_LIMIT, 1},
                   {P_MINIONS, 0},
                   {P_A5_DASH_CALLS, c.calls},
                   {P_BOSS_SPEED, 1 << 16}});
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        ASSERT_GE(UntilAttack<CAttack5>(), 0);
        for (int f = 0; f < 200 && boss->m_glowMode != 2; ++f) {
            Frame();
        }
        ASSERT_EQ(boss->m_glowMode, 2);
        EXPECT_TRUE(boss->m_state & BS_MOVE);
        ASSERT_EQ(boss->m_scale, 0x10000);
        mUnit.mParamStore[P_BOSS_SPEED] = c.speed;
        ASSERT_EQ(Param(P_BOSS_SPEED), c.speed);
        const int32_t head = boss->m_trailHead;
        const int64_t refused = gDashCallBound.Refused();
        Frame();
        EXPECT_EQ((boss->m_trailHead - head) & (TRAIL_LENGTH - 1), c.entries);
        EXPECT_EQ(gDashCallBound.Refused() - refused,
                  std::max<int64_t>(int64_t{c.calls} - DASH_CALLS_MOST, 0));
        m_list.Clear();
    }
}

TEST_F(Vt030Test, TheGlowRunsDownTheBodyOnePlacePerChangeAndDrainsAfterTheDash) {
    struct Case {
        int32_t step;
        int frames;
        std::vector<int32_t> front; // entries 0.. of m_glowFrame
    };
    const Case cases[] = {
        {0x8000, 1, {-1, -1}},
        {0x8000, 2, {1, -1}},
        {0x8000, 4, {2, 1, -1}},
        {0x20000, 1, {2, -1}},
        {0x20000, 7, {0, 12, 10, 8, 6, 4, 2, -1}}, // 14.0 wraps to 0
        {0, 50, {-1, -1}},                         // it stands
        {GLOW_LOOP + 0x8000, 4, {2, 1, -1}},       // a whole loop and a half cell: as the half cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step * 100 + c.frames);
        UseParams({{P_MINIONS, 0}, {P_A5_GLOW_ANIM, c.step}});
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        boss->SetGlowMode(1);
        for (int f = 0; f < c.frames; ++f) {
            Frame();
        }
        for (size_t i = 0; i < c.front.size(); ++i) {
            EXPECT_EQ(boss->m_glowFrame[i], c.front[i]) << i;
        }
        EXPECT_FALSE(boss->IsGlowing());
        m_list.Clear();
    }

    // Run until the glow shows at the last segment, then fade: the head stops feeding after the phase has
    // passed cell 0, and the wave drains off the tail.
    UseParams({{P_MINIONS, 0}, {P_A5_GLOW_ANIM, 0x8000}});
    CBoss* boss = MakeBoss();
    boss->SetGlowMode(1);
    for (int f = 0; f < 22; ++f) {
        Frame();
    }
    EXPECT_TRUE(boss->IsGlowing());
    boss->SetGlowMode(3);
    EXPECT_EQ(boss->m_glowMode, 4);
    EXPECT_FALSE(boss->m_state & BS_MOVE);
    int frames = 0;
    bool headOff = false;
    for (; frames < 200 && boss->IsGlowing(); ++frames) {
        Frame();
        if (headOff) {
            EXPECT_EQ(boss->m_glowFrame[0], -1);
        }
        headOff = headOff || boss->m_glowFrame[0] == -1;
    }
    EXPECT_LT(frames, 200);
    for (int32_t f : boss->m_glowFrame) {
        EXPECT_EQ(f, -1);
    }
}

TEST_F(Vt030Test, ATriggeredMinionChargesOnFromItsBeamThenFiresItsWindowAndCoolsDown) {
    mission.active = true; // a script that never calls an attack: the boss only wanders and turns
    UseParams({{P_MINIONS, 1}, {P_MINION_SHOT_SPEED, 0}});
    auto* minion = MakeMinion();
    ASSERT_NE(minion, nullptr);
    minion->m_x = 200 << 16;
    minion->m_y = 240 << 16;
    minion->m_state = MS_COOLDOWN;
    Trigger(*minion, 10 << 16);
    EXPECT_EQ(minion->m_state, MS_AIM);
    EXPECT_EQ(minion->m_timer, 14400);
    Frame();
    EXPECT_EQ(minion->m_charge, (10 << 16) + Param(P_BEAM_STEP)); // on from the old height
    int frames = 1;
    for (; frames < 200 && minion->m_state == MS_AIM; ++frames) {
        Frame();
    }
    EXPECT_EQ(frames, (Param(P_BEAM_HEIGHT) - (10 << 16)) / Param(P_BEAM_STEP) + 1);
    ASSERT_EQ(minion->m_state, MS_TRIGGERED);
    EXPECT_EQ(minion->m_timer, Param(P_TRIGGER_AIM) + Param(P_TRIGGER_WINDOW) - 1);
    for (frames = 0; frames < 1000 && minion->m_state == MS_TRIGGERED; ++frames) {
        Frame();
    }
    EXPECT_EQ(minion->m_state, MS_COOLDOWN);
    // Shots at every multiple of the interval inside the window, down to 0; no bit for them.
    int window = 0;
    for (int t = 0; t < Param(P_TRIGGER_WINDOW); ++t) {
        window += t % Param(P_TRIGGER_PERIOD) == 0 && t != 1;
    }
    EXPECT_EQ(CountOf<CMinionShot>(), window);
    EXPECT_EQ(mAttackBits, 0u);
    EXPECT_EQ(minion->m_triggered, 0);
    for (frames = 0; frames < 1000 && minion->m_state == MS_COOLDOWN; ++frames) {
        Frame();
    }
    EXPECT_EQ(minion->m_state, MS_WANDER);
    EXPECT_EQ(minion->m_charge, 0);
}

TEST_F(Vt030Test, AMinionsAimedShotSetsItsBitEvenWhileThePlayerIsDown) {
    mission.active = true;
    UseParams({{P_MINIONS, 1}, {P_MINION_SHOT_SPEED, 0}});
    auto* minion = MakeMinion();
    ASSERT_NE(minion, nullptr);
    minion->m_x = 200 << 16;
    minion->m_y = 240 << 16;
    minion->m_state = MS_FIRE;
    minion->m_timer = 62;
    minion->m_aim = 1024;
    vlt::mPlayFlags = 0;
    Frame(); // 61: the beam keeps its side
    EXPECT_EQ(CountOf<CMinionShot>(), 0);
    Frame(); // 60: the shot
    Frame();
    ASSERT_EQ(CountOf<CMinionShot>(), 1);
    EXPECT_EQ(mAttackBits, MINION_SHOT_BIT);
    for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
        auto* shot = dynamic_cast<CMinionShot*>(m_list.GetCurrent());
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->m_angle, 1024);
        EXPECT_EQ(shot->m_y, minion->m_y - (35 << 16));
    }
}

// A period of -1 divides every count, the least one too: a triggered minion whose aim and window hold its
// timer at the least count fires on every frame of its window, and a dashing braking shot whose count has
// come round to the least puffs.
TEST_F(Vt030Test, APeriodOfMinusOneComesAtTheLeastCount) {
    mission.active = true;
    UseParams({{P_MINIONS, 1},
               {P_MINION_SHOT_SPEED, 0},
               {P_TRIGGER_AIM, INT32_MIN},
               {P_TRIGGER_WINDOW, 0},
               {P_TRIGGER_PERIOD, -1},
               {P_A2_PUFF_PERIOD, -1},
               {P_A2_SHOT_SPEED, 0}});
    auto* minion = MakeMinion();
    ASSERT_NE(minion, nullptr);
    minion->m_x = 200 << 16;
    minion->m_y = 240 << 16;
    Trigger(*minion, Param(P_BEAM_HEIGHT));
    for (int frame = 0; frame < 10 && minion->m_state != MS_TRIGGERED; ++frame) {
        Frame();
    }
    ASSERT_EQ(minion->m_state, MS_TRIGGERED);
    ASSERT_EQ(minion->m_timer, INT32_MIN);    // below 0 it no longer counts down
    const int shots = CountOf<CMinionShot>(); // the frame it was triggered in fired too
    for (int frame = 1; frame <= 3; ++frame) {
        Frame();
        EXPECT_EQ(CountOf<CMinionShot>(), shots + frame);
    }
    m_list.Clear();

    CAttack2Shot shot(320 << 16, 240 << 16, 0);
    shot.m_phase = 2; // dashing, standing at speed 0
    shot.m_count = INT32_MAX;
    ASSERT_TRUE(shot.Update());
    ASSERT_EQ(shot.m_count, INT32_MIN);
    m_list.Flush();
    EXPECT_EQ(CountOf<CAttack2Puff>(), 1);
    m_list.Clear();
}

TEST_F(Vt030Test, AnErasedBrakingShotLeavesASmallBlastUntilItIsFullGrown) {
    UseParams({});
    for (const auto& [anim, big] : {std::pair{0x50000, false}, std::pair{0x90000, true}}) {
        auto* shot = new CAttack2Shot(320 << 16, 240 << 16, 0);
        shot->m_anim = anim;
        vlt::mEraseState = 1;
        EXPECT_FALSE(shot->Update());
        delete shot;
        m_list.Flush();
        EXPECT_EQ(CountOf<CBlast32>(), big ? 1 : 0);
        EXPECT_EQ(CountOf<CBlast16>(), big ? 0 : 1);
        EXPECT_EQ(CountOf<CScoreChip>(), 1);
        m_list.Clear();
    }
}

// A step past the cells plays as the longest: the braking shot shows its last cell from its first frame on
// and stays there, a puff is gone at its first update, a minion's charge is full at once.
TEST_F(Vt030Test, StepsLongerThanTheCellsLoadAsTheyAreAndReachTheEndAtOnce) {
    const int32_t kLongest = INT32_MAX - (10 << 16) + 1;
    for (int32_t grow : {0x10000, 0xA0000, kLongest}) {
        SCOPED_TRACE(grow);
        UseParams({{P_A2_GROW, grow}, {P_A2_PUFF_ANIM, INT32_MAX - (5 << 16) + 1}});
        EXPECT_EQ(Param(P_A2_GROW), grow);
        CAttack2Shot shot(320 << 16, 240 << 16, 0);
        for (int frame = 1; frame <= 3; ++frame) {
            ASSERT_TRUE(shot.Update());
            EXPECT_EQ(shot.m_anim >> 16, grow == 0x10000 ? frame : 9) << "frame " << frame;
        }
        CAttack2Puff puff(320 << 16, 240 << 16);
        EXPECT_FALSE(puff.Update());
    }
    UseParams({{P_BEAM_STEP, INT32_MAX - (58 << 16)}});
    EXPECT_EQ(Param(P_BEAM_STEP), INT32_MAX - (58 << 16));
}

// The growing shot's scale: its step is a plain sum (a negative one shrinks the shot, one past the top
// wraps below 0, where the shot neither shows nor hurts), the largest scale caps it, and a start or a
// largest scale of any size loads as it is.
TEST_F(Vt030Test, TheGrowingShotsScaleStepsAsLoadedUpToTheLargest) {
    constexpr int32_t kOne = 1 << 16;
    struct Case {
        int32_t start, largest, step;
        int32_t loadedStart, loadedLargest;
        int32_t scales[3]; // after updates 1, 2 and 3
    };
    const Case cases[] = {
        {kOne / 2, kOne, -kOne / 4, kOne / 2, kOne, {kOne / 4, 0, -kOne / 4}}, // shrinks through 0
        {0, kOne, kOne / 4, 0, kOne, {kOne / 4, kOne / 2, 3 * kOne / 4}},      // grows from nothing
        {2 * kOne,
         2 * kOne,
         INT32_MAX,
         2 * kOne,
         2 * kOne,
         {INT32_MIN + 2 * kOne - 1, 2 * kOne - 2, INT32_MIN + 2 * kOne - 3}},
        {kOne / 4, -kOne, kOne, kOne / 4, -kOne, {-kOne, -kOne, -kOne}},                  // a largest below 0
        {INT32_MIN, kOne, 0, INT32_MIN, kOne, {INT32_MIN, INT32_MIN, INT32_MIN}},         // never shows
        {3 * kOne, INT32_MAX, kOne, 3 * kOne, INT32_MAX, {4 * kOne, 5 * kOne, 6 * kOne}}, // past 2.0
        {INT32_MAX, INT32_MAX, 0, INT32_MAX, INT32_MAX, {INT32_MAX, INT32_MAX, INT32_MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "start " << c.start << " largest " << c.largest << " step " << c.step);
        UseParams({{P_A4_SCALE_START, c.start},
                   {P_A4_SCALE_MAX, c.largest},
                   {P_A4_SCALE_STEP, c.step},
                   {P_A4_SHOT_SPEED, 0}});
        EXPECT_EQ(Param(P_A4_SCALE_START), c.loadedStart);
        EXPECT_EQ(Param(P_A4_SCALE_MAX), c.loadedLargest);
        EXPECT_EQ(Param(P_A4_SCALE_STEP), c.step);
        CAttack4Shot shot(320 << 16, 240 << 16, 0);
        for (int f = 0; f < 3; ++f) {
            ASSERT_TRUE(shot.Update()) << f;
            EXPECT_EQ(shot.m_scale, c.scales[f]) << "update " << f + 1;
        }
        m_list.Clear();
    }
}

// Looping animation steps of any size and sign load as they are and keep their cells inside their loops:
// the minions' walk, their shot's pulse and the growing shot's flicker. A charging minion whose walk never
// comes back to its first cell charges nothing, and its aim's timer fires it all the same.
TEST_F(Vt030Test, LoopingAnimationStepsOfAnySizeKeepTheirCells) {
    mission.active = true;
    for (const int32_t step : {INT32_MAX, INT32_MIN, -1, 3 << 16, MINION_CELLS << 16}) {
        SCOPED_TRACE(step);
        UseParams({{P_MINIONS, 1},
                   {P_MINION_ANIM, step},
                   {P_MINION_SHOT_ANIM, step},
                   {P_A4_ANIM, step},
                   {P_MINION_SHOT_SPEED, 0},
                   {P_A4_SHOT_SPEED, 0}});
        ASSERT_EQ(Param(P_MINION_ANIM), step);
        ASSERT_EQ(Param(P_MINION_SHOT_ANIM), step);
        ASSERT_EQ(Param(P_A4_ANIM), step);
        CMinionShot pulse(320 << 16, 240 << 16, 0);
        CAttack4Shot flicker(320 << 16, 240 << 16, 0);
        auto* minion = MakeMinion();
        ASSERT_NE(minion, nullptr);
        for (int f = 0; f < 8; ++f) {
            ASSERT_TRUE(pulse.Update());
            ASSERT_TRUE(flicker.Update());
            Frame();
            EXPECT_GE(pulse.m_anim, 0);
            EXPECT_LT(pulse.m_anim, MINION_CELLS << 16);
            EXPECT_GE(flicker.m_anim, 0);
            EXPECT_LT(flicker.m_anim, 2 << 16);
            EXPECT_GE(minion->m_anim, 0);
            EXPECT_LT(minion->m_anim, MINION_CELLS << 16);
        }
        m_list.Clear();
    }
    // A whole loop a frame holds the walk on its cell: charging from cell 1, it never reaches cell 0.
    UseParams({{P_MINIONS, 1}, {P_MINION_ANIM, MINION_CELLS << 16}, {P_MINION_SHOT_SPEED, 0}});
    auto* minion = MakeMinion();
    ASSERT_NE(minion, nullptr);
    minion->m_x = 200 << 16;
    minion->m_y = 240 << 16;
    minion->m_state = MS_AIM;
    minion->m_timer = 600;
    minion->m_anim = 1 << 16;
    for (int f = 0; f < 600; ++f) {
        Frame();
        ASSERT_EQ(minion->m_charge, 0) << f;
    }
    Frame();
    EXPECT_EQ(minion->m_state, MS_FIRE);
    m_list.Clear();
}

TEST_F(Vt030Test, AnErasedStrideShotDrawsOnceFromThePlayStream) {
    UseParams({});
    auto* shot = new CAttack3Shot(320 << 16, 240 << 16, 0);
    SeedRandom1(99);
    Random1(16);
    const uint32_t afterOne = vlt::mRandomSeed1;
    SeedRandom1(99);
    vlt::mEraseState = 1;
    EXPECT_FALSE(shot->Update());
    delete shot;
    EXPECT_EQ(vlt::mRandomSeed1, afterOne);
}

TEST_F(Vt030Test, AStrideShotStopsAHalfStrideAheadAndSpeedsOffWithoutAJump) {
    UseParams({{P_A3_FLIGHT, 4}});
    CAttack3Shot shot(100 << 16, 240 << 16, 0);
    int32_t lastX = shot.m_x;
    int32_t slowest = 1 << 30;
    int32_t stopX = 0;
    std::set<int> sets;
    for (int f = 0; f < 200 && !shot.m_released; ++f) {
        ASSERT_TRUE(shot.Update());
        const int32_t step = shot.m_x - lastX;
        EXPECT_GE(step, 0) << f;
        EXPECT_LE(step, Param(P_A3_SHOT_SPEED) + 0x100) << f; // never faster than its flight
        if (f > Param(P_A3_FLIGHT) && step < slowest) {       // its first frame stands where it was fired
            slowest = step;
            stopX = shot.m_x;
        }
        sets.insert(shot.m_set);
        lastX = shot.m_x;
        EXPECT_EQ(shot.m_y, 240 << 16);
    }
    EXPECT_TRUE(shot.m_released);
    EXPECT_LT(slowest, 0x2000); // a sixteenth of a pixel a frame
    EXPECT_EQ(sets, (std::set<int>{0, 1, 2, 3, 4}));
    // The standstill lies a half stride past where the stride began.
    const int32_t strideStart = (100 << 16) + 4 * Param(P_A3_SHOT_SPEED);
    EXPECT_NEAR(stopX - strideStart, Param(P_A3_STRIDE) << 16, 2 << 16);
}

// The boss walks its loaded speed each frame at full scale: 0 stands, a speed past sixteen pixels takes
// them all, and a negative one, which would run its budget down for ever, stands as 0 does.
TEST_F(Vt030Test, TheBossWalksItsSpeedAsLoaded) {
    struct Case {
        const char* name;
        int32_t speed;
        int frames;
        int32_t walked; // whole pixels after them
    };
    const Case cases[] = {
        {"standing", 0, 4, 0},
        {"forty pixels a frame", 40 << 16, 1, 40},
        {"backwards", -(3 << 16), 4, 0},
    };
    mission.active = true; // a script that never calls an attack: the boss only wanders and turns
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseParams({{P_MINIONS, 0}, {P_BOSS_SPEED, c.speed}});
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        ASSERT_EQ(boss->m_scale, 1 << 16);
        const int32_t x = boss->m_x;
        const int32_t y = boss->m_y;
        for (int frame = 0; frame < c.frames; ++frame) {
            Frame();
        }
        EXPECT_EQ((boss->m_x - x) >> 16, c.walked);
        EXPECT_EQ(boss->m_y, y);
        m_list.Clear();
    }
}

// A serpent faster than a crossing of the field walks the crossing in a frame, dashing or not (its draws
// those of the steps it walks), and drops the rest of its budget; the bound counts the steps it left out.
TEST_F(Vt030Test, ASerpentFasterThanACrossingWalksTheCrossingAFrame) {
    mission.active = true;
    for (const bool dash : {false, true}) {
        for (const int32_t speed : {(WALK_STEPS_MOST + 1) << 16, 30000 << 16, 32767 << 16}) {
            SCOPED_TRACE(std::to_string(speed) + (dash ? " dashing" : ""));
            UseParams({{P_MINIONS, 0}, {P_BOSS_SPEED, speed}, {P_A5_DASH_CALLS, 3}});
            CBoss* boss = MakeBoss();
            ASSERT_NE(boss, nullptr);
            ASSERT_EQ(boss->m_scale, 1 << 16);
            if (dash) {
                boss->SetGlowMode(2);
            }
            BossMotion walk = *boss; // the same walk held to the crossing by hand
            walk.m_trail = nullptr;
            const uint32_t seed = vlt::mRandomSeed1;
            const int64_t refused = gWalkBound.Refused();
            Frame();
            const uint32_t after = vlt::mRandomSeed1;
            SeedRandom1(seed);
            const int32_t asked = BossWander(&walk, speed, 0, 0, WALK_STEPS_MOST);
            EXPECT_EQ(asked, speed >> 16);
            EXPECT_EQ(boss->m_x, walk.m_x);
            EXPECT_EQ(boss->m_y, walk.m_y);
            EXPECT_EQ(boss->m_moveAcc, walk.m_moveAcc);
            EXPECT_LT(boss->m_moveAcc, 1 << 16);
            EXPECT_EQ(after, vlt::mRandomSeed1);
            // Dashing, the two calls left out ask as many steps as the first would have after it.
            const int32_t next = (walk.m_moveAcc + speed) >> 16;
            EXPECT_EQ(gWalkBound.Refused() - refused, asked - WALK_STEPS_MOST + (dash ? 2 * next : 0));
            m_list.Clear();
        }
    }
}

// Slow steps play as slowly as they are loaded: a puff fades over as many frames as its step takes to
// cross its five cells, and a charge step of 0 holds a minion's beam while its timer runs its aim out.
TEST_F(Vt030Test, SlowStepsLoadAsTheyAreAndTakeTheirTime) {
    for (const auto& [step, frames] :
         {std::pair{1 << 10, 320}, std::pair{1 << 8, 1280}, std::pair{3, 109227}}) {
        SCOPED_TRACE(step);
        UseParams({{P_A2_PUFF_ANIM, step}});
        CAttack2Puff puff(320 << 16, 240 << 16);
        int updates = 1;
        while (updates <= frames && puff.Update()) {
            ++updates;
        }
        EXPECT_EQ(updates, frames);
    }
    mission.active = true;
    UseParams({{P_MINIONS, 1}, {P_BEAM_STEP, 0}});
    auto* minion = MakeMinion();
    ASSERT_NE(minion, nullptr);
    Trigger(*minion, 10 << 16);
    for (int frame = 0; frame < 300; ++frame) {
        Frame();
    }
    EXPECT_EQ(minion->m_state, MS_AIM);
    EXPECT_EQ(minion->m_charge, 10 << 16);
    EXPECT_EQ(minion->m_timer, 14400 - 300);
}

// A triggered minion's timer is its aim and window together, however long: a sum past 32 bits holds at
// their greatest, and one of 0 or below never counts down, so the minion stays triggered.
TEST_F(Vt030Test, ATriggeredMinionsTimerIsItsAimAndWindowAsLoaded) {
    struct Case {
        const char* name;
        int32_t aim, window;
        int32_t timer; // after the frame that triggers it
    };
    const Case cases[] = {
        {"past the old twenty seconds", 3000, 2000, 4999},
        {"the greatest aim and window", INT32_MAX, INT32_MAX, INT32_MAX - 1},
        {"a window short of the aim", -10, 5, -5},
    };
    mission.active = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseParams({{P_MINIONS, 1}, {P_TRIGGER_AIM, c.aim}, {P_TRIGGER_WINDOW, c.window}});
        auto* minion = MakeMinion();
        ASSERT_NE(minion, nullptr);
        Trigger(*minion, Param(P_BEAM_HEIGHT));
        for (int frame = 0; frame < 10 && minion->m_state != MS_TRIGGERED; ++frame) {
            Frame();
        }
        ASSERT_EQ(minion->m_state, MS_TRIGGERED);
        EXPECT_EQ(minion->m_timer, c.timer);
        m_list.Clear();
    }
}

// The stride shot is not culled before its release: a flight past twenty seconds takes it on for its
// whole length (at any speed, its centre wrapping), a stride step of 0 holds it on its stride (still, as the
// stride starts at a standstill of its offset) until an erase, and a negative stride backs it up two strides
// before it flies on.
TEST_F(Vt030Test, StrideShotsFlyTheirFieldsAsLoaded) {
    UseParams({{P_A3_FLIGHT, 3000}, {P_A3_SHOT_SPEED, 1 << 16}});
    EXPECT_EQ(Param(P_A3_FLIGHT), 3000);
    CAttack3Shot flying(100 << 16, 240 << 16, 0);
    for (int f = 0; f < 2500; ++f) {
        ASSERT_TRUE(flying.Update()) << f;
    }
    EXPECT_EQ(flying.m_cx, (100 + 2500) << 16);
    EXPECT_FALSE(flying.m_released);
    // The greatest speed over the longest flight: a step of a whole turn of the coordinate a frame.
    UseParams({{P_A3_FLIGHT, INT32_MAX}, {P_A3_SHOT_SPEED, INT32_MAX}});
    CAttack3Shot fastest(100 << 16, 240 << 16, 0);
    for (int f = 0; f < 3; ++f) {
        ASSERT_TRUE(fastest.Update()) << f;
    }
    EXPECT_FALSE(fastest.m_released);

    UseParams({{P_A3_FLIGHT, 4}, {P_A3_STRIDE_STEP, 0}});
    EXPECT_EQ(Param(P_A3_STRIDE_STEP), 0);
    CAttack3Shot held(100 << 16, 240 << 16, 0);
    for (int f = 0; f < 500; ++f) {
        ASSERT_TRUE(held.Update()) << f;
    }
    EXPECT_FALSE(held.m_released);
    EXPECT_EQ(held.m_x, held.m_cx);
    vlt::mEraseState = 1;
    EXPECT_FALSE(held.Update());
    vlt::mEraseState = 0;

    UseParams({{P_A3_FLIGHT, 4}, {P_A3_STRIDE, -48}});
    EXPECT_EQ(Param(P_A3_STRIDE), -48);
    CAttack3Shot back(100 << 16, 240 << 16, 0);
    int32_t least = back.m_x;
    for (int f = 0; f < 300 && !back.m_released; ++f) {
        ASSERT_TRUE(back.Update()) << f;
        least = std::min(least, back.m_x);
    }
    EXPECT_TRUE(back.m_released);
    const int32_t strideStart = (100 << 16) + 4 * Param(P_A3_SHOT_SPEED);
    EXPECT_NEAR(least - strideStart, -(96 << 16), 3 << 16); // within its last stride step
}

} // namespace
