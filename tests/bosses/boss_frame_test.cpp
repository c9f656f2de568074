#include "bosses/boss_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bosses/attack.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/work_dir.h"

namespace test_unit {
BOSS_UNIT_GLOBALS
} // namespace test_unit

namespace {

using testing_support::BossTest;
using testing_support::TestField;

std::vector<uint32_t> gStarted; // bits of the attacks made, in the order made

// An attack that ends through its end timer after param[2] frames.
class CTestAttack : public CAttackBase {
public:
    CTestAttack(CBossFrame& boss, const AttackRow& row) : CAttackBase(boss, row) {}

protected:
    bool Phase() override { return m_frame < Param(2) ? true : EndWithTimer(); }
};

std::unique_ptr<CTask> MakeTestAttack(CBossFrame& boss, const AttackRow& row) {
    gStarted.push_back(row.mBit);
    return std::make_unique<CTestAttack>(boss, row);
}

// Bits 1, 2 and 4; bit 8 has no attack.
const AttackRow kRows[] = {
    {1, MakeTestAttack, ATTACK_LAYER, -1, 3, 1},
    {2, MakeTestAttack, ATTACK_LAYER, -1, 3, 2},
    {4, MakeTestAttack, ATTACK_LAYER, -1, 3, 4},
};

BossFrameParams TestParams() {
    BossFrameParams p;
    p.mIdleLimitParam = 1;
    p.mAttackCount = 3;
    p.mAttacks = kRows;
    p.mAttackRowCount = 3;
    return p;
}
const BossFrameParams kParams = TestParams();

// A boss without art that stands still, so the decisions can be watched alone.
class CStillBoss : public CBossFrame {
public:
    explicit CStillBoss(const BossFrameParams& params = kParams)
        : CBossFrame(test_unit::mUnit, params, nullptr) {}
    int moves = 0;

protected:
    void Move() override { ++moves; }
};

// The state of random stream 1 after the given draws from seed.
uint32_t StreamAfter(uint32_t seed, const std::vector<uint32_t>& bounds) {
    const uint32_t saved = vlt::mRandomSeed1;
    SeedRandom1(seed);
    for (uint32_t n : bounds) {
        Random1(n);
    }
    const uint32_t after = vlt::mRandomSeed1;
    vlt::mRandomSeed1 = saved;
    return after;
}

// The next draw of bound n from the current state, without taking it.
uint32_t Peek(uint32_t n) {
    const uint32_t saved = vlt::mRandomSeed1;
    const uint32_t v = Random1(n);
    vlt::mRandomSeed1 = saved;
    return v;
}

// A seed whose first Random1(6) is below 4 (turn) or not (wind-up).
uint32_t SeedForTurnDraw(bool turn) {
    for (uint32_t seed = 1;; ++seed) {
        SeedRandom1(seed);
        if ((Random1(6) < 4) == turn) {
            return seed;
        }
    }
}

class BossFrameTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        gStarted.clear();
        test_unit::mUnit = BossUnitState{};
        test_unit::mUnit.mParamStore = {0, 1000, 5, 4};
        test_unit::mParam = test_unit::mUnit.mParamStore.data();
    }
    // A boss added to the list and flushed in, with its first timer run out.
    CStillBoss* AddReadyBoss() {
        auto* boss = static_cast<CStillBoss*>(AddBoss(&m_list, new CStillBoss));
        m_list.Flush();
        boss->m_timer = 0;
        return boss;
    }
};

TEST_F(BossFrameTest, ConstructorDrawsTheHeadingOnceAndPublishesItsState) {
    SeedRandom1(77);
    const uint32_t heading = Peek(4096);
    CStillBoss boss;
    EXPECT_EQ(vlt::mRandomSeed1, StreamAfter(77, {4096}));
    EXPECT_EQ(boss.m_angle, static_cast<int32_t>(heading));
    EXPECT_EQ(boss.m_targetAngle, boss.m_angle);
    EXPECT_EQ(boss.m_x, 320 << 16);
    EXPECT_EQ(boss.m_state, BS_MOVE);
    EXPECT_EQ(boss.m_timer, 60);
    EXPECT_EQ(boss.m_scale, 0x10000);
    EXPECT_EQ(test_unit::mBossState, &boss.m_state);
}

TEST_F(BossFrameTest, WithoutScriptTheTurnOrWindupDrawDecides) {
    for (bool turn : {true, false}) {
        SCOPED_TRACE(turn ? "turn" : "wind-up");
        m_list.Clear();
        CStillBoss* boss = AddReadyBoss();
        const uint32_t seed = SeedForTurnDraw(turn);
        SeedRandom1(seed);
        boss->Think();
        if (turn) {
            EXPECT_EQ(boss->m_state, BS_TURN);
            EXPECT_EQ(boss->m_timer, 60);
            EXPECT_EQ(vlt::mRandomSeed1, StreamAfter(seed, {6, 4096}));
        } else {
            EXPECT_EQ(boss->m_state, BS_WINDUP);
            EXPECT_EQ(boss->m_timer, 10);
            EXPECT_EQ(boss->m_stateFrame, 0);
            EXPECT_EQ(vlt::mRandomSeed1, StreamAfter(seed, {6}));
        }
        EXPECT_EQ(boss->moves, 1);
    }
}

TEST_F(BossFrameTest, IdleLimitWindsUpWithoutTheDrawAndAttacksHoldTheCounter) {
    CStillBoss* boss = AddReadyBoss();
    boss->m_timer = 5;
    boss->m_idle = 998; // the limit (param 1) is 1000
    boss->Think();
    EXPECT_EQ(boss->m_idle, 999);
    EXPECT_EQ(boss->m_state, BS_MOVE);
    const uint32_t before = vlt::mRandomSeed1;
    boss->Think();
    EXPECT_EQ(boss->m_state, BS_WINDUP);
    EXPECT_EQ(vlt::mRandomSeed1, before);

    boss->m_state = BS_ATTACK;
    boss->m_timer = 100;
    boss->m_idle = 500;
    boss->Think();
    EXPECT_EQ(boss->m_idle, 0);
}

TEST_F(BossFrameTest, ScriptDecidesWithoutDrawsAndItsListOverridesTheParameter) {
    mission.active = true;
    test_unit::mUnit.mParamStore[0] = 1; // ignored while a script drives the boss
    CStillBoss* boss = AddReadyBoss();
    // Not ready: a turn, with no Random1(6) draw.
    SeedRandom1(99);
    boss->Think();
    EXPECT_EQ(boss->m_state, BS_TURN);
    EXPECT_EQ(vlt::mRandomSeed1, StreamAfter(99, {4096}));
    EXPECT_EQ(boss->m_idle, 0);

    // A designated attack: ready at once, whatever the timer, then the wind-up and the script's mask.
    const int32_t list[] = {6};
    mission.attackDue = true;
    mission.list = list;
    boss->m_timer = 40;
    boss->Think();
    EXPECT_EQ(boss->m_state, BS_WINDUP);
    boss->m_timer = 0;
    SeedRandom1(5);
    boss->Think();
    EXPECT_EQ(boss->m_state, BS_ATTACK);
    EXPECT_EQ(boss->m_timer, 14400);
    EXPECT_EQ(vlt::mRandomSeed1, StreamAfter(5, {}));
    EXPECT_EQ(gStarted, (std::vector<uint32_t>{2, 4}));
    EXPECT_EQ(mission.listAsked, 1);
}

TEST_F(BossFrameTest, AttackMaskComesFromParamOrOneRandomBit) {
    struct Case {
        int32_t override;
        bool script;
        const int32_t* list;
        std::vector<uint32_t> draws;
    };
    static const int32_t kNoAttack[] = {8};
    const Case cases[] = {
        {7, false, nullptr, {}},  // all three, lowest bit first, no draw
        {0, false, nullptr, {3}}, // one bit of 1 << Random1(3)
        {8, false, nullptr, {}},  // a bit without an attack starts nothing
        {0, true, nullptr, {}},   // a designation without a list: nothing, no crash
        {0, true, kNoAttack, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.override);
        m_list.Clear();
        gStarted.clear();
        mission.active = c.script;
        mission.list = c.list;
        test_unit::mUnit.mParamStore[0] = c.override;
        CStillBoss* boss = AddReadyBoss();
        boss->m_state = BS_WINDUP;
        SeedRandom1(31);
        const uint32_t bit = Peek(3);
        boss->Think();
        EXPECT_EQ(vlt::mRandomSeed1, StreamAfter(31, c.draws));
        std::vector<uint32_t> expected;
        if (c.override == 7) {
            expected = {1, 2, 4};
        } else if (c.override == 0 && !c.script) {
            expected = {1u << bit};
        }
        EXPECT_EQ(gStarted, expected);
        EXPECT_EQ(mission.listAsked > 0, true);
        mission.listAsked = 0;
    }
}

// A unit that holds its attacks closer than the frame does.
BossFrameParams TightParams() {
    BossFrameParams p = TestParams();
    p.mRowAttacksMost = 2;
    return p;
}
const BossFrameParams kTightParams = TightParams();

// Attacks that never end stand beside the ones the boss starts after them: a row starts none while its
// most stand (its maker is not asked), counting each start it refuses, and starts one again once they have
// ended. An attack whose every row was refused ends at once; one that started a row of its mask goes on.
TEST_F(BossFrameTest, ARowStartsNoAttackWhileItsMostStand) {
    m_list.Destroy();
    m_list.Create(2 * ROW_ATTACKS_MOST, 16, 32); // room for the most of a row and more
    for (const int most : {ROW_ATTACKS_MOST, 2}) {
        SCOPED_TRACE(most);
        m_list.Clear();
        gStarted.clear();
        CWorkBound::ClearAll();
        test_unit::mUnit.mParamStore[0] = 1;         // bit 1 alone
        test_unit::mUnit.mParamStore[2] = INT32_MAX; // attacks that never end
        CBossFrame* boss = AddBoss(&m_list, new CStillBoss(most == 2 ? kTightParams : kParams));
        m_list.Flush();
        const auto start = [&] {
            boss->m_state = BS_WINDUP;
            boss->m_timer = 0;
            boss->Think();
            m_list.Flush();
        };
        for (int n = 0; n < most + 3; ++n) {
            start();
            EXPECT_EQ(boss->m_state, n < most ? BS_ATTACK : BS_ATTACK | BS_ATTACK_END) << n;
        }
        EXPECT_EQ(gStarted.size(), static_cast<size_t>(most));
        EXPECT_EQ(CountOf<CTestAttack>(), most);
        EXPECT_EQ(gRowAttacksBound.Refused(), 3);
        EXPECT_EQ(gRowAttacksBound.Peak(), most + 1);
        // With a row of the mask still free, the full one is refused and the attack goes on.
        test_unit::mUnit.mParamStore[0] = 3;
        start();
        EXPECT_EQ(boss->m_state, BS_ATTACK);
        EXPECT_EQ(gStarted.back(), 2u);
        EXPECT_EQ(gRowAttacksBound.Refused(), 4);
        test_unit::mUnit.mParamStore[0] = 1;
        gStarted.pop_back();
        // They end on their next frame; then the row starts again.
        test_unit::mUnit.mParamStore[2] = 0;
        m_list.UpdateAll();
        m_list.Flush();
        ASSERT_EQ(CountOf<CTestAttack>(), 0);
        test_unit::mUnit.mParamStore[2] = INT32_MAX;
        start();
        EXPECT_EQ(gStarted.size(), static_cast<size_t>(most) + 1);
    }
}

// A script's attack that comes without a list starts nothing, and the boss says so once, however often.
TEST_F(BossFrameTest, AScriptsAttackWithoutAListStartsNothingAndIsLoggedOnce) {
    testing_support::LogCapture log;
    mission.active = true;
    CStillBoss* boss = AddReadyBoss();
    for (int n = 0; n < 2; ++n) {
        boss->m_state = BS_WINDUP;
        boss->m_timer = 0;
        boss->Think();
        EXPECT_EQ(boss->m_state, BS_ATTACK);
    }
    EXPECT_TRUE(gStarted.empty());
    EXPECT_EQ(log.Messages().size(), 1u);
    // Outside a script a missing list is the rule: nothing is logged.
    log.Clear();
    mission.active = false;
    m_list.Clear();
    boss = AddReadyBoss();
    boss->m_state = BS_WINDUP;
    boss->Think();
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(BossFrameTest, RunOutTurnReturnsToMoveWithTheDrawsInOrder) {
    CStillBoss* boss = AddReadyBoss();
    boss->m_state = BS_TURN;
    boss->m_targetAngle = 10;
    SeedRandom1(4242);
    SeedRandom1(4242);
    const uint32_t a = Random1(7);
    const uint32_t b = Random1(75);
    const uint32_t c = Random1(10);
    const uint32_t d = Random1(10);
    const uint32_t e = Random1(10);
    SeedRandom1(4242);
    boss->Think();
    EXPECT_EQ(boss->m_state, BS_MOVE);
    EXPECT_EQ(boss->m_timer, static_cast<int32_t>(a * 30 + b + 75));
    EXPECT_EQ(boss->m_targetAngle, WrapAngle(10 + static_cast<int>(c + d + e) - 30));
    EXPECT_EQ(vlt::mRandomSeed1, StreamAfter(4242, {7, 75, 10, 10, 10}));
}

TEST_F(BossFrameTest, TurningTakesTheShortWayAtMostTheTurnStep) {
    struct Case {
        int32_t angle, target, expected;
    };
    const Case cases[] = {{0, 100, 32}, {0, 4000, 4064}, {100, 90, 90}, {4090, 10, 10}, {0, 2048, 4064}};
    for (const Case& c : cases) {
        m_list.Clear();
        CStillBoss* boss = AddReadyBoss();
        boss->m_timer = 50;
        boss->m_angle = c.angle;
        boss->m_targetAngle = c.target;
        boss->Think();
        EXPECT_EQ(boss->m_angle, c.expected) << c.angle << " -> " << c.target;
    }
}

TEST_F(BossFrameTest, AttackEndsThroughTheDrawPass) {
    CStillBoss* boss = AddReadyBoss();
    boss->m_timer = 100;
    boss->m_state = BS_ATTACK;
    test_unit::mUnit.mAttackMissed = 0;
    m_list.Add(new CAttackEndTimer(test_unit::mUnit, 2, 4), ATTACK_LAYER, 1, 1);
    m_list.Flush();
    Frame(); // the timer counts 2 -> 1
    EXPECT_EQ(boss->m_state, BS_ATTACK);
    m_list.UpdateAll(); // the timer ends; the boss (a later layer) still counts down in this frame
    EXPECT_EQ(boss->m_state, BS_ATTACK | BS_ATTACK_END);
    EXPECT_EQ(boss->m_timer, 98);
    EXPECT_EQ(test_unit::mAttackBits, 4u);
    m_list.DrawAll();
    EXPECT_EQ(boss->m_timer, 0);
    m_list.Flush();
    m_list.UpdateAll();
    EXPECT_EQ(boss->m_state, BS_MOVE);
    EXPECT_GE(boss->m_timer, 74);
}

// An end timer of n frames ends in its n-th update; one of 1 frame or fewer, down to the lowest value, in
// its first.
TEST_F(BossFrameTest, EndTimerOfOneFrameOrFewerEndsInItsFirstUpdate) {
    struct Case {
        int32_t frames;
        int updates;
    };
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{-1, 1}, Case{INT32_MIN, 1}}) {
        SCOPED_TRACE(c.frames);
        CAttackEndTimer timer(test_unit::mUnit, c.frames, 4);
        int updates = 1;
        for (; updates < 10 && timer.Update(); ++updates) {
        }
        EXPECT_EQ(updates, c.updates);
    }
}

TEST_F(BossFrameTest, EndTimerThatOutlivesTheBossWritesNothing) {
    CStillBoss* boss = AddReadyBoss();
    boss->m_state = BS_ATTACK;
    m_list.Add(new CAttackEndTimer(test_unit::mUnit, 3, 1), ATTACK_LAYER, 1, 1);
    m_list.Flush();
    vlt::mStageClear = 1;
    vlt::mEraseState = ERASE_RUNNING; // as the clear leaves it
    Frame();                          // the boss leaves at the clear
    EXPECT_EQ(test_unit::mBossState, nullptr);
    Frame();
    Frame();
    EXPECT_EQ(CountOf<CAttackEndTimer>(), 0);
    EXPECT_EQ(CountOf<CBossFrame>(), 0);
    EXPECT_EQ(test_unit::mAttackBits, 0u);
}

TEST_F(BossFrameTest, AttackSurvivedOnlyWithoutMissOrEraseUntilTheTimerEnds) {
    struct Case {
        const char* name;
        int missFrame; // frame of play at which the marker is down for one frame (-1: never)
        bool erase;    // a bomb instead of a death
        uint32_t earned;
    };
    const Case cases[] = {
        {"survived", -1, false, 1},
        {"death during the attack", 2, false, 0},
        {"bomb during the attack", 2, true, 0},
        {"death during the end timer", 7, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.Clear();
        gStarted.clear();
        test_unit::mUnit.mAttackBits = 0;
        test_unit::mUnit.mParamStore[0] = 1;
        CStillBoss* boss = AddReadyBoss();
        boss->m_state = BS_WINDUP;
        boss->Think(); // attack 1 starts; it runs 5 frames, then its timer 4
        m_list.Flush();
        for (int f = 0; f < 14; ++f) {
            const bool miss = f == c.missFrame;
            vlt::mPlayFlags = miss && !c.erase ? 0 : PF_PLAYING;
            vlt::mEraseState = miss && c.erase ? ERASE_RUNNING : 0;
            Frame();
        }
        EXPECT_EQ(test_unit::mAttackBits, c.earned);
    }
}

TEST_F(BossFrameTest, AttackCutShortByTheClearEarnsNothing) {
    test_unit::mUnit.mParamStore[0] = 1;
    CStillBoss* boss = AddReadyBoss();
    boss->m_state = BS_WINDUP;
    boss->Think();
    m_list.Flush();
    Frame();
    vlt::mStageClear = 1;
    ASSERT_EQ(CountOf<CAttackBase>(), 1);
    for (int f = 0; f < 12; ++f) {
        Frame();
    }
    EXPECT_EQ(CountOf<CAttackBase>(), 0);
    EXPECT_EQ(CountOf<CAttackEndTimer>(), 0); // it left without handing its end to a timer
    EXPECT_EQ(test_unit::mAttackBits, 0u);
}

TEST(BossScaleRule, TargetScaleOfTheRun) {
    struct Case {
        int run;
        int32_t target;
    };
    const Case cases[] = {{0, 0x2000},  {21, 0x2000},   {22, 0x2000},   {23, 0x21C0},
                          {100, 43136}, {150, 0x10000}, {151, 0x10000}, {480, 0x10000}};
    for (const Case& c : cases) {
        EXPECT_EQ(TargetScale(c.run), c.target) << c.run;
    }
}

TEST(BossScaleRule, StepsEveryEighthFrameOfMismatchNeverPastTheTarget) {
    BossMotion m;
    m.m_scale = 0x2000;
    int steps = 0, frames = 0;
    while (m.m_scale != 0x10000 && frames < 1000) {
        ++frames;
        int32_t next = 0;
        if (TickScale(m, 0x10000, &next)) {
            EXPECT_EQ(next - m.m_scale, 1024);
            m.m_scale = next;
            ++steps;
        }
    }
    EXPECT_EQ(steps, 56);
    EXPECT_EQ(frames, 448);

    // Shrinking stops at the target; at the target the tick keeps its count.
    m.m_scale = 0x2300;
    m.m_scaleTick = 7;
    int32_t next = 0;
    ASSERT_TRUE(TickScale(m, 0x2000, &next));
    EXPECT_EQ(next, 0x2000);
    m.m_scale = next;
    m.m_scaleTick = 5;
    EXPECT_FALSE(TickScale(m, 0x2000, &next));
    EXPECT_EQ(m.m_scaleTick, 5);
}

class BossScaleOnField : public BossTest {};

// A boss whose scale rule runs on a field: it shrinks in a corridor and grows only where its box fits.
TEST_F(BossScaleOnField, ShrinksInNarrowRoomAndKeepsItsScaleAgainstAnEdge) {
    TestField field;
    // A corridor 40 pixels high around row 240: run 40 gives 40 * 448 - 1664.
    field.Claim(0, 0, 640, 220);
    field.Claim(0, 260, 640, 480);
    struct CScaleBoss : public CBossFrame {
        CScaleBoss() : CBossFrame(test_unit::mUnit, kParams, nullptr) { m_fieldBox = {-8, -8, 8, 8}; }
        void Move() override { ApplyScaleRule(); }
    };
    test_unit::mUnit.mParamStore = {0, 0};
    test_unit::mParam = test_unit::mUnit.mParamStore.data();
    CScaleBoss boss;
    boss.m_timer = 100000;
    for (int f = 0; f < 8 * 60; ++f) {
        boss.Think();
    }
    EXPECT_EQ(boss.m_scale, 40 * 448 - 1664);

    // Open room in both directions (runs of 400 and 560 ask for full size), but one edge pixel sits just
    // outside the small box and inside the next step's box: the step is refused and the scale stays.
    for (int y = 40; y < 440; ++y) {
        for (int x = 40; x < 600; ++x) {
            gaPixelState[y][x] = PS_ENEMY;
        }
    }
    gaPixelState[238][318] = PS_EDGE;
    boss.m_x = 320 << 16;
    boss.m_y = 240 << 16;
    boss.m_scale = 0x2000;
    boss.m_scaleTick = 0;
    ASSERT_EQ(TargetScale(std::min(CountFieldRunV(320, 240), CountFieldRunH(320, 240))), 0x10000);
    for (int f = 0; f < 64; ++f) {
        boss.Think();
    }
    EXPECT_EQ(boss.m_scale, 0x2000);

    // With the pixel gone the same room lets it grow one step within eight frames.
    gaPixelState[238][318] = PS_ENEMY;
    for (int f = 0; f < 8; ++f) {
        boss.Think();
    }
    EXPECT_EQ(boss.m_scale, 0x2000 + 1024);
}

TEST(BossTrailRing, StretchGivesEachDistanceTheEntryOfTheLargestStep) {
    struct Case {
        int32_t s0, s1, head;
    };
    const Case cases[] = {
        {0x8000, 0xC000, 0}, {0x2000, 0x2400, 1000}, {0xFC00, 0x10000, 2047}, {0x4321, 0x8765, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s1);
        std::vector<TrailPoint> ring(TRAIL_LENGTH);
        auto offset = [&](int o) { return static_cast<size_t>((c.head - 1 - o) & (TRAIL_LENGTH - 1)); };
        for (int o = 0; o < TRAIL_LENGTH; ++o) {
            ring[offset(o)] = {o, o, o};
        }
        const std::vector<TrailPoint> before = ring;
        StretchTrail(ring.data(), c.head, c.s0, c.s1);
        // The reach: the largest whole(k * s1) below 2048 of the first k that reaches 2047.
        int64_t k = 1;
        while (((k * c.s1) >> 16) < 2047) {
            ++k;
        }
        if (((k * c.s1) >> 16) == 2048) {
            --k;
        }
        const int reach = static_cast<int>((k * c.s1) >> 16);
        for (int d = 0; d < TRAIL_LENGTH; ++d) {
            int expected = before[offset(d)].x;
            if (d >= 1 && d <= reach) {
                int64_t best = 0;
                for (int64_t j = 1; j <= k; ++j) {
                    if (((j * c.s1) >> 16) == d) {
                        best = j;
                    }
                }
                expected = static_cast<int>((best * c.s0) >> 16);
            }
            ASSERT_EQ(ring[offset(d)].x, expected) << "distance " << d;
        }
    }
}

} // namespace
