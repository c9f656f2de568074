// vt090 on a field of enemy area without art: the boss's attack choice and cells, the minions' walk and
// freeze, the emitters' loops, the mines' ages, the credit of the tails, squares, rings and freeze, the
// carriers' shots, and a block of zeros made safe.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/vt090.h"
#include "bosses/vt090_attacks.h"
#include "bosses/vt090_unit.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tools/forge/param_table.h"
#include "tools/forge/params_vt090.h"

namespace {

using testing_support::BossTest;
using testing_support::TestField;
using namespace vt090;

class Vt090Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        vlt::mStageId = 10;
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
        m_boss.reset();
        FreeUnitParams(mUnit);
        vlt::mPlayFlags = PF_PLAYING;
        BossTest::TearDown();
    }

    // The NORMAL column with some fields changed.
    void UseParams(std::initializer_list<std::pair<int, int32_t>> changes) {
        std::vector<int32_t> values = forge::Vt090Params(forge::VT090_NORMAL);
        for (const auto& [index, value] : changes) {
            values[static_cast<size_t>(index)] = value;
        }
        AdoptParams(mUnit, Params(), values.data(), static_cast<uint32_t>(values.size() * 4), "vt090");
    }

    // A boss of the unit outside the list (the list's attacks can be cleared without it), with minions.
    CBoss& MakeBoss() {
        m_boss = std::make_unique<CBoss>();
        m_boss->CreateMinions();
        return *m_boss;
    }

    // Starts the attack of mask through the boss's own start and flushes the list.
    void Start(uint32_t mask) {
        mUnit.mParamStore[P_ATTACK_MASK] = static_cast<int32_t>(mask);
        m_boss->m_state = BS_WINDUP;
        m_boss->m_timer = 0;
        m_boss->Update();
        m_list.Flush();
        mUnit.mParamStore[P_ATTACK_MASK] = 0;
    }

    // Frames until bit is earned or the boss's attack has ended (at most limit).
    int RunAttack(int limit) {
        for (int f = 0; f < limit; ++f) {
            Frame();
            if (m_boss && (m_boss->m_state & BS_ATTACK_END)) {
                return f;
            }
        }
        return -1;
    }

    TestField field;
    std::unique_ptr<CBoss> m_boss;
};

// ---- The boss ------------------------------------------------------------------------------------------

TEST_F(Vt090Test, RandomChoiceDrawsTheRingsOnlyOnceAndNeverTheFreeze) {
    CBoss& boss = MakeBoss();
    std::set<uint32_t> seen;
    int rings = 0;
    for (int i = 0; i < 300; ++i) {
        boss.m_state = BS_WINDUP;
        boss.m_timer = 0;
        boss.Update();
        m_list.Flush();
        EXPECT_EQ(CountOf<CAttack128>(), 0);
        rings += CountOf<CAttack64>();
        for (uint32_t bit = 1; bit <= 64; bit <<= 1) {
            const int started = CountOf<CAttack1>() * (bit == 1) + CountOf<CAttack2>() * (bit == 2) +
                                CountOf<CAttack4>() * (bit == 4) + CountOf<CAttack8>() * (bit == 8) +
                                CountOf<CAttack16>() * (bit == 16) + CountOf<CAttack32>() * (bit == 32) +
                                CountOf<CAttack64>() * (bit == 64);
            if (started) {
                seen.insert(bit);
            }
        }
        m_list.Clear();
    }
    EXPECT_EQ(rings, 1);
    EXPECT_EQ(mRingAttacks, 1);
    EXPECT_EQ(seen, (std::set<uint32_t>{1, 2, 4, 8, 16, 32, 64}));
    // A new boss may draw the rings again.
    MakeBoss();
    EXPECT_EQ(mRingAttacks, 0);
}

TEST_F(Vt090Test, BodyCellFollowsTheFacingAndShowsTheAttackPoseUntilTheAttackIsOver) {
    struct Case {
        int32_t angle;
        uint32_t state;
        int32_t anim;
        int cell;
    };
    const Case cases[] = {
        {0, BS_MOVE, 2 << 16, 7},          {2048, BS_MOVE, 1 << 16, 1},   {1024, BS_ATTACK, 0, 4},
        {3072, BS_ATTACK_END, 0, 9},       {1023, BS_WINDUP, 3 << 16, 8}, {3071, BS_TURN, 0x1FFFF, 1},
        {4095, BS_ATTACK | BS_MOVE, 0, 9},
    };
    CBoss& boss = MakeBoss();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        boss.m_angle = c.angle;
        boss.m_state = c.state;
        boss.m_anim = c.anim;
        EXPECT_EQ(boss.BodyCell(), c.cell);
    }
}

TEST_F(Vt090Test, BlocksAndSquaresTurnTheBossToTheMarkerButKeepItsTarget) {
    for (uint32_t mask : {ATTACK_BLOCKS, ATTACK_SQUARES, ATTACK_FANS}) {
        SCOPED_TRACE(mask);
        CBoss& boss = MakeBoss();
        boss.m_angle = boss.m_targetAngle = 2048; // facing away from the marker on the right
        Start(mask);
        EXPECT_EQ(boss.m_angle, mask == ATTACK_FANS ? 2048 : 0);
        EXPECT_EQ(boss.m_targetAngle, 2048);
        m_list.Clear();
    }
}

// ---- The minions ---------------------------------------------------------------------------------------

TEST_F(Vt090Test, MinionsTurnForOneFrameAndStandFrozenWhileTheirAnimationRuns) {
    UseParams({{P_MINIONS, 1}, {P_A128_FIRING, 50}});
    CBoss& boss = MakeBoss();
    auto* minion = static_cast<vt090::CMinion*>(boss.Minion(0));
    ASSERT_NE(minion, nullptr);
    minion->m_timer = 0;
    minion->Update();
    EXPECT_EQ(minion->m_state, MS_TURN);
    minion->Update();
    EXPECT_EQ(minion->m_state, MS_WANDER);
    EXPECT_GE(minion->m_timer, 284);
    EXPECT_LE(minion->m_timer, 358);

    minion->Trigger();
    EXPECT_EQ(minion->m_state, MS_TRIGGERED);
    const int32_t angle = minion->m_angle;
    const int32_t anim = minion->m_anim;
    for (int f = 0; f < 50; ++f) {
        minion->m_targetAngle = WrapAngle(angle + 1000); // a frozen minion does not turn toward it
        ASSERT_TRUE(minion->Update());
        ASSERT_EQ(minion->m_state, MS_TRIGGERED) << f;
    }
    EXPECT_EQ(minion->m_angle, angle);
    EXPECT_NE(minion->m_anim, anim);
    minion->Update();
    EXPECT_EQ(minion->m_state, MS_WANDER);
    EXPECT_EQ(minion->m_facing, IfFacingRight(minion->m_angle, 8));
}

// ---- Bit 1: the loop ------------------------------------------------------------------------------------

TEST_F(Vt090Test, AnEmitterLoopsFiftySevenFramesTowardTheMarkersSideThenFliesOnItsCurve) {
    struct Case {
        int markerX, markerY;
        bool straight; // the marker on the launch line
    };
    for (const Case& c : {Case{400, 240, true}, Case{320, 300, false}, Case{320, 180, false}}) {
        SCOPED_TRACE(c.markerY);
        vlt::mMarkerX = c.markerX;
        vlt::mMarkerY = c.markerY;
        CAttack1Emitter emitter(320 << 16, 240 << 16, 0);
        int32_t farthest = 0; // the largest excursion across the launch line, signed toward the marker
        for (int f = 1; f <= 56; ++f) {
            ASSERT_TRUE(emitter.Update());
            ASSERT_EQ(emitter.m_free, 0) << f;
            const int32_t across = (emitter.m_y - (240 << 16)) * (c.markerY >= 240 ? 1 : -1);
            farthest = std::max(farthest, across);
        }
        ASSERT_TRUE(emitter.Update());
        EXPECT_EQ(emitter.m_free, 1);
        if (c.straight) {
            EXPECT_EQ(emitter.m_side, 0);
            EXPECT_EQ(farthest, 0);
            EXPECT_EQ(emitter.m_turn, 0);
            EXPECT_EQ(emitter.m_heading, 2048); // back past the launch point
        } else {
            EXPECT_GT(farthest, 10 << 16);
            EXPECT_LE(std::abs(emitter.m_turn), Param(P_A1_FREE_TURN));
        }
        m_list.Clear();
    }
}

// ---- Mines ---------------------------------------------------------------------------------------------

TEST_F(Vt090Test, MinesAgeThroughTheirStripAndBurstIntoAChipAndSparksWhenErased) {
    struct Case {
        CTask* (*make)();
        int ageParam, rows;
    };
    const Case cases[] = {
        {[]() -> CTask* { return new CAttack1Mine(100 << 16, 100 << 16, 0); }, P_A1_MINE_AGE, 16},
        {[]() -> CTask* { return new CAttack2Mine(100 << 16, 100 << 16, 0); }, P_A2_MINE_AGE, 16},
        {[]() -> CTask* { return new CAttack128Mine(100 << 16, 100 << 16, 0); }, P_A128_MINE_AGE, 12},
    };
    for (const Case& c : cases) {
        const int32_t step = Param(c.ageParam);
        std::unique_ptr<CTask> mine(c.make());
        const int lifetime = (c.rows << 16) / step; // updates until the age reaches the last row's end
        for (int f = 1; f < lifetime; ++f) {
            ASSERT_TRUE(mine->Update()) << f;
        }
        EXPECT_FALSE(mine->Update());

        std::unique_ptr<CTask> erased(c.make());
        vlt::mEraseState = 1;
        EXPECT_FALSE(erased->Update());
        vlt::mEraseState = 0;
        m_list.Flush();
        EXPECT_EQ(CountOf<CScoreChip>(), 1);
        EXPECT_EQ(CountOf<CSpark8B>(), 3);
        m_list.Clear();
    }
}

// ---- Credit --------------------------------------------------------------------------------------------

TEST_F(Vt090Test, TailsEarnTheirBitOnlyWhenTheLastPullsBackUnbombed) {
    for (bool bomb : {false, true}) {
        SCOPED_TRACE(bomb);
        UseParams({{P_A8_TAILS, 2}, {P_A8_PERIOD, 5}, {P_A8_OUT, 20}, {P_A8_END_TIMER, 1}});
        mAttackBits = 0;
        CBoss& boss = MakeBoss();
        Start(ATTACK_TAILS);
        for (int f = 0; f < 10; ++f) {
            Frame();
        }
        if (bomb) {
            vlt::mEraseState = 1;
            Frame();
            vlt::mEraseState = 0;
        }
        EXPECT_GE(RunAttack(200), 0);
        EXPECT_EQ(mAttackBits, bomb ? 0u : uint32_t{ATTACK_TAILS});
        for (int f = 0; f < 20; ++f) {
            Frame(); // an earlier tail may still be popping its points
        }
        EXPECT_EQ(CountOf<CAttack8Tail>(), 0);
        EXPECT_NE(boss.m_state & BS_ATTACK_END, 0u);
        m_list.Clear();
    }
}

TEST_F(Vt090Test, SquaresEarnSixteenOnTheFirstHalfAndThirtyTwoOnTheExHalfAndInTheMission) {
    const std::pair<int, uint32_t> cases[] = {{10, 16}, {11, 32}, {53, 32}};
    for (const auto& [stage, earned] : cases) {
        SCOPED_TRACE(stage);
        vlt::mStageId = stage;
        UseParams({{P_A16_LAST, 80}, {P_A16_END_TIMER, 1}});
        mAttackBits = 0;
        MakeBoss();
        Start(ATTACK_SQUARES);
        EXPECT_GE(RunAttack(200), 0);
        EXPECT_EQ(mAttackBits, earned);
        m_list.Clear();
    }
}

TEST_F(Vt090Test, RingsHalveTheBossSpeedThenDoubleItAndEarnTheirBitEvenAfterAMiss) {
    UseParams({{P_A64_WAIT, 1},
               {P_A64_TURN, 256},
               {P_A64_STATE2, 1},
               {P_A64_SWAP, 4},
               {P_A64_STATE4, 1},
               {P_A64_STATE5, 1},
               {P_A64_FLY_RADIUS, -(5 << 16)},
               {P_A64_END_FRAME, 100}});
    CBoss& boss = MakeBoss();
    boss.m_wanderSpeed = 72089;
    Start(ATTACK_RINGS);
    vlt::mPlayFlags = 0; // the marker is down: every frame is a miss
    std::vector<int32_t> speeds;
    bool moved = false;
    for (int f = 0; f < 400 && CountOf<CAttack64>() > 0; ++f) {
        Frame();
        speeds.push_back(boss.m_wanderSpeed);
        moved = moved || (boss.m_state & BS_MOVE);
    }
    EXPECT_EQ(CountOf<CAttack64>(), 0);
    EXPECT_TRUE(moved);
    EXPECT_NE(std::find(speeds.begin(), speeds.end(), 36044), speeds.end()); // halved toward 0
    EXPECT_EQ(boss.m_wanderSpeed, 72088);                                    // and doubled: one unit lost
    EXPECT_EQ(boss.m_state & BS_MOVE, 0u);
    EXPECT_EQ(mAttackMissed, 1u);
    EXPECT_EQ(mAttackBits, uint32_t{EARN_RINGS}); // earned directly when ring A has flown out
}

TEST_F(Vt090Test, ShotsOutliveACarrierThatGoesTheMomentItStops) {
    UseParams({{P_CARRIER_TRAVEL, 2}, {P_CARRIER_STAY, 0}});
    AddPlayTask(new CAttack64Carrier(320 << 16, 240 << 16, 3072), ATTACK_LAYER, 1);
    m_list.Flush();
    ASSERT_EQ(CountOf<CAttack64Shot>(), 4);
    for (int f = 0; f < 5; ++f) {
        Frame();
    }
    EXPECT_EQ(CountOf<CAttack64Carrier>(), 0);
    ASSERT_EQ(CountOf<CAttack64Shot>(), 4);
    for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
        auto* shot = dynamic_cast<CAttack64Shot*>(m_list.GetCurrent());
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->m_parent, nullptr);
        EXPECT_GE(shot->m_state, 1);
    }
}

TEST_F(Vt090Test, TheFreezeFiresFromTheBossThenEachFrozenMinionAndEarnsNothing) {
    for (int minions : {0, 3}) {
        SCOPED_TRACE(minions);
        UseParams({{P_MINIONS, minions},
                   {P_A128_WAIT, 2},
                   {P_A128_FIRING, 60},
                   {P_A128_SOURCE_PERIOD, 10},
                   {P_A128_BLADE_PERIOD, 1000},
                   {P_A128_END_TIMER, 1}});
        mAttackBits = 0;
        CBoss& boss = MakeBoss();
        Start(ATTACK_FREEZE);
        for (int i = 0; i < minions; ++i) {
            EXPECT_EQ(static_cast<vt090::CMinion*>(boss.Minion(i))->m_state, MS_TRIGGERED);
        }
        int clusters = 0;
        for (int f = 0; f < 80; ++f) {
            Frame();
            clusters = std::max(clusters, CountOf<CAttack128Cluster>());
        }
        EXPECT_EQ(clusters, 1 + minions);
        EXPECT_NE(boss.m_state & BS_ATTACK_END, 0u);
        EXPECT_EQ(mAttackBits, 0u);
        m_list.Clear();
    }
}

TEST_F(Vt090Test, TheFanAttackFiresFiveAlongTheHeadingEachPeriodAndEarnsThroughItsEndTimer) {
    UseParams({{P_A32_PERIOD, 10}, {P_A32_LAST, 25}, {P_A32_END_TIMER, 7}, {P_A32_SPEED, 0x10000}});
    CBoss& boss = MakeBoss();
    boss.m_angle = 1000;
    Start(32);
    ASSERT_EQ(CountOf<CAttack32>(), 1);
    std::set<const CTask*> known;
    std::vector<std::pair<int, std::vector<int>>> fans; // (frame, headings)
    int ended = -1, earned = -1;
    for (int f = 0; f < 40; ++f) {
        Frame();
        std::vector<int> headings;
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
            auto* shot = dynamic_cast<CAttack32Shot*>(m_list.GetCurrent());
            if (shot && known.insert(shot).second) {
                headings.push_back(shot->m_angle);
            }
        }
        if (!headings.empty()) {
            fans.emplace_back(f, headings);
        }
        if (ended < 0 && CountOf<CAttack32>() == 0) {
            ended = f;
        }
        if (earned < 0 && (mAttackBits & EARN_FANS) != 0) {
            earned = f;
        }
    }
    const std::vector<int> five = {488, 744, 1000, 1256, 1512};
    EXPECT_EQ(fans, (std::vector<std::pair<int, std::vector<int>>>{{0, five}, {10, five}, {20, five}}));
    EXPECT_EQ(ended, 25);
    EXPECT_EQ(earned, 25 + 7);
    EXPECT_EQ(mAttackBits & ~EARN_FANS, 0u);
}

// ---- Parameters ----------------------------------------------------------------------------------------

TEST(Vt090Params, EveryColumnKeepsTheRulesOfTheReadingCode) {
    for (int column = 0; column < forge::VT090_COLUMNS; ++column) {
        EXPECT_EQ(forge::Vt090ParamProblems(column), std::vector<std::string>{}) << column;
        EXPECT_EQ(forge::Vt090Params(column).size(), static_cast<size_t>(P_FIELDS));
    }
}

TEST_F(Vt090Test, ABlockOfZerosIsMadeSafeAndEveryAttackRunsOnIt) {
    std::vector<int32_t> zeros(P_FIELDS, 0);
    AdoptParams(mUnit, Params(), zeros.data(), static_cast<uint32_t>(zeros.size() * 4), "vt090");
    // The idle limit is made at least 1, which would send the wind-up back to moving on its first frame.
    mUnit.mParamStore[P_IDLE_LIMIT] = 7200;
    for (int index : {P_A2_PERIOD, P_A8_TAILS, P_A64_SWAP, P_CLUSTER_MOVE, P_A128_SOURCE_PERIOD}) {
        EXPECT_GE(Param(index), 1) << index;
    }
    auto attacks = [this] {
        return testing_support::AttacksIn<CAttack1, CAttack2, CAttack4, CAttack8, CAttack16, CAttack32,
                                          CAttack64, CAttack128>(m_list);
    };
    // Each attack starts on the zero block and ends within two minutes of frames (the rings turn one step a
    // frame through a whole turn before they stand).
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        MakeBoss();
        Start(1u << k);
        EXPECT_EQ(attacks(), std::set<int>{k});
        EXPECT_GE(Until([&] { return attacks().empty(); }, 7200), 0);
        m_list.Clear();
    }
}

} // namespace
