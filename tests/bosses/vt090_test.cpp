// vt090 on a field of enemy area without art: the boss's attack choice and cells, the minions' walk and
// freeze, the emitters' loops, the mines' ages, the credit of the tails, squares, rings and freeze, the
// carriers' shots, a block of zeros made safe, and the speeds, turns, counts and frames that load as they
// are and play as they say (0 stands or never comes, below 0 flies backwards or means none).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <iterator>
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

    // The tasks of class T in the list, every layer, in list order.
    template <class T> std::vector<T*> All() {
        std::vector<T*> found;
        for (uint32_t layer = 0; layer < m_list.GetLayerCount(); ++layer) {
            for (m_list.Begin(layer); !m_list.IsEnd(); m_list.Next()) {
                if (auto* t = dynamic_cast<T*>(m_list.GetCurrent())) {
                    found.push_back(t);
                }
            }
        }
        return found;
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

// Tails that never turn back live until an erase or the clear: every launch makes its tail, however many
// stand, and the points their paths keep between them are held to the most the frame walks (the later tails
// fly on without adding to their paths), each point refused counted. The attack still ends at its last
// launch.
TEST_F(Vt090Test, TailsThatNeverTurnBackAllStandAndKeepAtMostTheirPointsBetweenThem) {
    UseParams({{P_A8_TAILS, 100}, {P_A8_PERIOD, 1}, {P_A8_OUT, INT32_MAX}});
    MakeBoss();
    CWorkBound::ClearAll();
    Start(ATTACK_TAILS);
    for (int f = 0; f < 400; ++f) {
        Frame();
    }
    EXPECT_EQ(CountOf<CAttack8>(), 0);
    const std::vector<CAttack8Tail*> tails = All<CAttack8Tail>();
    EXPECT_EQ(tails.size(), 100u);
    int64_t kept = 0;
    for (const CAttack8Tail* tail : tails) {
        kept += static_cast<int64_t>(tail->m_path.size());
    }
    EXPECT_EQ(kept, CAttack8Tail::KEPT_MOST);
    EXPECT_EQ(CAttack8Tail::mKept, kept);
    EXPECT_GT(gTailPointsBound.Refused(), 0);
    m_list.Clear();
    EXPECT_EQ(CAttack8Tail::mKept, 0);
}

// More tails than a period's worth of their life at the forged timings: nine of them stand at once on
// NORMAL and HARD, and the ninth, the last, ends the attack through its end timer long before the boss's
// ceiling, earning its bit. Nothing is refused.
TEST_F(Vt090Test, NineTailsAtTheForgedTimingsAllStandAndTheLastEndsTheAttack) {
    for (const int column : {forge::VT090_NORMAL, forge::VT090_HARD}) {
        SCOPED_TRACE(column);
        std::vector<int32_t> values = forge::Vt090Params(column);
        values[P_A8_TAILS] = 9;
        AdoptParams(mUnit, Params(), values.data(), static_cast<uint32_t>(values.size() * 4), "vt090");
        mAttackBits = 0;
        CWorkBound::ClearAll();
        MakeBoss();
        Start(ATTACK_TAILS);
        int most = 0, made = 0;
        std::set<const CAttack8Tail*> seen;
        int ended = -1;
        for (int f = 0; f < 1000 && ended < 0; ++f) {
            Frame();
            const std::vector<CAttack8Tail*> tails = All<CAttack8Tail>();
            most = std::max(most, static_cast<int>(tails.size()));
            for (const CAttack8Tail* tail : tails) {
                made = std::max(made, tail->m_index + 1);
            }
            if (m_boss->m_state & BS_ATTACK_END) {
                ended = f;
            }
        }
        EXPECT_EQ(made, 9);
        EXPECT_EQ(most, 9);
        // The last launch, its going out and pulling back, and its end timer.
        const int32_t last = 8 * values[P_A8_PERIOD];
        const int32_t life =
            values[P_A8_OUT] + (values[P_A8_OUT] + values[P_A8_PULL] - 1) / values[P_A8_PULL];
        EXPECT_GE(ended, last + life + values[P_A8_END_TIMER] - 2);
        EXPECT_LE(ended, last + life + values[P_A8_END_TIMER] + 4);
        EXPECT_EQ(mAttackBits, uint32_t{ATTACK_TAILS});
        EXPECT_EQ(gTailPointsBound.Refused(), 0);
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
    AddPlayTask(std::make_unique<CAttack64Carrier>(320 << 16, 240 << 16, 3072), ATTACK_LAYER, 1);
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

TEST_F(Vt090Test, ACarrierGoesAsManyFramesAfterItStopsAsItsStaySays) {
    const struct {
        int32_t stay;
        int gone;                        // the update in which it goes
    } rows[] = {{0, 2}, {1, 3}, {4, 6}}; // a stay of 0 goes in the update it stops in
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stay);
        UseParams({{P_CARRIER_TRAVEL, 2}, {P_CARRIER_STAY, row.stay}});
        AddPlayTask(std::make_unique<CAttack64Carrier>(320 << 16, 240 << 16, 3072), ATTACK_LAYER, 1);
        m_list.Flush();
        int gone = 0;
        for (int f = 1; f <= 10 && gone == 0; ++f) {
            Frame();
            if (CountOf<CAttack64Carrier>() == 0) {
                gone = f;
            }
        }
        EXPECT_EQ(gone, row.gone);
        m_list.Clear();
    }
}

// The sources fire at the multiples of their period, the boss first and then each frozen minion; a period
// of 0 never comes, and one below 0 names the boss on the first frame and no source after (its quotients
// are below 0). The freeze earns nothing.
TEST_F(Vt090Test, TheFreezeFiresFromTheBossThenEachFrozenMinionAtItsPeriodAndEarnsNothing) {
    struct Case {
        int minions;
        int32_t period;
        int clusters;
    };
    const Case cases[] = {{0, 10, 1}, {3, 10, 4}, {3, 0, 0}, {3, -10, 1}, {3, -1, 1}, {3, INT32_MIN, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minions << " minions, period " << c.period);
        UseParams({{P_MINIONS, c.minions},
                   {P_A128_WAIT, 2},
                   {P_A128_FIRING, 60},
                   {P_A128_SOURCE_PERIOD, c.period},
                   {P_A128_BLADE_PERIOD, 1000},
                   {P_A128_END_TIMER, 1}});
        ASSERT_EQ(Param(P_A128_SOURCE_PERIOD), c.period);
        mAttackBits = 0;
        CBoss& boss = MakeBoss();
        Start(ATTACK_FREEZE);
        for (int i = 0; i < c.minions; ++i) {
            EXPECT_EQ(static_cast<vt090::CMinion*>(boss.Minion(i))->m_state, MS_TRIGGERED);
        }
        int clusters = 0;
        for (int f = 0; f < 80; ++f) {
            Frame();
            clusters = std::max(clusters, CountOf<CAttack128Cluster>());
        }
        EXPECT_EQ(clusters, c.clusters);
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

// ---- Bit 2: the cull ------------------------------------------------------------------------------------

TEST_F(Vt090Test, AHomingEmitterIsCulledOnlyAtSpeedAndOnlyPastItsBox) {
    const int32_t top = Param(P_A2_TOP_SPEED);
    struct Case {
        const char* edge;
        int heading;
        int32_t x, y;  // one step at the top speed inside the bound
        int32_t bound; // the coordinate on the bound after that step
        bool across;   // the bound is a y bound
    };
    const Case cases[] = {
        {"right", 0, (659 << 16) - top, 240 << 16, 659 << 16, false},
        {"left", 2048, (-20 << 16) + top, 240 << 16, -20 << 16, false},
        {"bottom", 1024, 320 << 16, (499 << 16) - top, 499 << 16, true},
        {"top", 3072, 320 << 16, (-20 << 16) + top, -20 << 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        CAttack2Emitter emitter(c.x, c.y, c.heading);
        emitter.m_phase = 2;
        emitter.m_speed = top;
        emitter.m_counter = 1; // no new aim for a while: it flies straight on
        emitter.m_aim = c.heading;
        ASSERT_TRUE(emitter.Update()); // on the bound itself it is kept
        EXPECT_EQ(c.across ? emitter.m_y : emitter.m_x, c.bound);
        EXPECT_FALSE(emitter.Update()); // a step past it is culled
        m_list.Clear();
    }
    // Braking (phase 0) and speeding up (phase 1) it is never culled, however far out it flies.
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        CAttack2Emitter emitter(-200 << 16, -200 << 16, 2048);
        emitter.m_phase = phase;
        emitter.m_speed = phase == 0 ? Param(P_A2_START_SPEED) : Param(P_A2_LOW_SPEED);
        for (int f = 0; f < 30; ++f) {
            ASSERT_TRUE(emitter.Update()) << f;
            m_list.Clear(); // its mines
        }
        EXPECT_EQ(emitter.m_phase, phase);
        EXPECT_LT(emitter.m_x, -20 << 16);
    }
}

// ---- Bit 4: the blocks ---------------------------------------------------------------------------------

TEST_F(Vt090Test, BlocksFlyThreeAlongTheTurnedHeadingAfterTheChargeAndTheWaitAndEarnAfterTheWaitAgain) {
    MakeBoss();
    Start(ATTACK_BLOCKS);
    const std::vector<CAttack4*> attack = All<CAttack4>();
    ASSERT_EQ(attack.size(), 1u);
    const int32_t heading = attack[0]->m_angle;
    // The marker lies straight to the right: the heading is within 128 of 0.
    EXPECT_LE(std::abs(heading >= 2048 ? heading - 4096 : heading), 128);
    std::set<const CAttack4Block*> known;
    std::vector<int> launched;
    int ended = -1, earned = -1;
    for (int f = 0; f < 220; ++f) {
        Frame();
        for (CAttack4Block* block : All<CAttack4Block>()) {
            if (known.insert(block).second) {
                launched.push_back(f);
                EXPECT_EQ(block->m_angle, heading);
                EXPECT_EQ(block->m_x, vlt::mBossX); // not moved yet: its first step is in its first update
                EXPECT_EQ(block->m_y, vlt::mBossY);
            }
        }
        if (ended < 0 && CountOf<CAttack4>() == 0) {
            ended = f;
        }
        if (earned < 0 && (mAttackBits & ATTACK_BLOCKS) != 0) {
            earned = f;
        }
    }
    // The charge ends on its frame 60 and the wait on its own frame 30; the firing phase launches on its
    // frames 0, 20 and 40 and ends on frame 60, and the end timer takes the wait's 30 frames to the credit.
    const int charge = Param(P_A4_CHARGE), wait = Param(P_A4_WAIT);
    const int fire = charge + wait;
    EXPECT_EQ(launched, (std::vector<int>{fire, fire + 20, fire + 40}));
    EXPECT_EQ(ended, fire + Param(P_A4_LAST));
    EXPECT_EQ(earned, ended + wait);
}

TEST_F(Vt090Test, ABlockLivesToItsWideBoxAndBurstsIntoTenChipsAndSparksAlongItsHeadingWhenErased) {
    const int32_t v = Param(P_A4_SPEED);
    // Its cull box is wider than the screen by half a block: kept on the bound, gone a step past it.
    const std::pair<int, int32_t> edges[] = {{0, (767 << 16) - v}, {2048, (-128 << 16) + v}};
    for (const auto& [heading, x] : edges) {
        SCOPED_TRACE(heading);
        CAttack4Block block(x, 240 << 16, heading);
        ASSERT_TRUE(block.Update());
        EXPECT_EQ(block.m_x, heading == 0 ? 767 << 16 : -128 << 16);
        EXPECT_FALSE(block.Update());
    }
    for (int heading : {0, 1024}) {
        SCOPED_TRACE(heading);
        auto owned = std::make_unique<CAttack4Block>(320 << 16, 240 << 16, heading);
        CAttack4Block* block = owned.get();
        AddPlayTask(std::move(owned), SHOT_LAYER, 1);
        m_list.Flush();
        for (int f = 0; f < 5; ++f) {
            Frame();
        }
        ASSERT_EQ(CountOf<CAttack4Block>(), 1);
        EXPECT_EQ(block->m_x, (320 << 16) + (heading == 0 ? 5 * v : 0));
        EXPECT_EQ(block->m_y, (240 << 16) + (heading == 0 ? 0 : 5 * v));
        vlt::mEraseState = 1;
        Frame();
        vlt::mEraseState = 0;
        EXPECT_EQ(CountOf<CAttack4Block>(), 0);
        const std::vector<CScoreChip*> chips = All<CScoreChip>();
        const std::vector<CSpark8B*> sparks = All<CSpark8B>();
        ASSERT_EQ(chips.size(), 10u);
        ASSERT_EQ(sparks.size(), 10u);
        // Every chip and spark leaves along the block's heading (not at random, as a mine's do).
        for (const CScoreChip* chip : chips) {
            EXPECT_EQ(heading == 0 ? chip->mVY : chip->mVX, 0);
            EXPECT_GT(heading == 0 ? chip->mVX : chip->mVY, 0);
        }
        for (const CSpark8B* spark : sparks) {
            EXPECT_EQ(heading == 0 ? spark->mVY : spark->mVX, 0);
            EXPECT_GT(heading == 0 ? spark->mVX : spark->mVY, 0);
            EXPECT_EQ(spark->mLateDraw, 1);
        }
        m_list.Clear();
    }
}

// ---- Bit 16: the squares -------------------------------------------------------------------------------

TEST_F(Vt090Test, TheSquareStartsOnItsFourCornersAndOnlyItsRearCornersSpreadAtFortyFiveDegrees) {
    // Corners 0..3 at (-h, h), (h, h), (h, -h), (-h, -h) along the heading and across it (toward +1024).
    struct Case {
        int heading;
        int32_t dx[4], dy[4];
    };
    const int32_t h = Param(P_A16_HALF_SIDE) << 16;       // 24 pixels
    const int32_t d = 2 * 46340 * Param(P_A16_HALF_SIDE); // (c + s) h at an eighth of a turn
    const Case cases[] = {
        {0, {-h, h, h, -h}, {h, h, -h, -h}},
        {1024, {-h, -h, h, h}, {-h, h, h, -h}},
        {2048, {h, -h, -h, h}, {-h, -h, h, h}},
        {512, {-d, 0, d, 0}, {0, d, 0, -d}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        for (int corner = 0; corner < 4; ++corner) {
            CAttack16Emitter emitter(320 << 16, 240 << 16, c.heading, corner, 0, 0);
            EXPECT_EQ(emitter.m_x - (320 << 16), c.dx[corner]) << corner;
            EXPECT_EQ(emitter.m_y - (240 << 16), c.dy[corner]) << corner;
        }
    }
    // Heading right: the front corners fly straight; the rear ones drift apart at 45 degrees (the speed
    // times cos 512 along and across) for the spreading frames, then fly straight too.
    const int32_t v = Param(P_A16_SPEED);
    const int32_t diagonal = static_cast<int32_t>((int64_t{v} * 46340) >> 16);
    const int spread = Param(P_A16_SPREAD);
    for (int corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(corner);
        CAttack16Emitter emitter(320 << 16, 240 << 16, 0, corner, 0, 0);
        const bool rear = corner == 0 || corner == 3;
        const int32_t across = corner == 0 ? diagonal : -diagonal; // corner 0 on the +1024 side
        for (int f = 0; f < spread + 10; ++f) {
            const int32_t x = emitter.m_x, y = emitter.m_y;
            ASSERT_TRUE(emitter.Update());
            const bool spreading = rear && f < spread;
            ASSERT_EQ(emitter.m_x - x, spreading ? diagonal : v) << f;
            ASSERT_EQ(emitter.m_y - y, spreading ? across : 0) << f;
            m_list.Clear(); // its smoke
        }
    }
}

TEST_F(Vt090Test, OnAnExStageTheSquaresTurnOnceTheMarkerIsAQuarterOffTowardTheLongerRun) {
    struct Case {
        int stage;
        int bossX, bossY, markerX, markerY;
        int turnAngle; // -1: no turn
    };
    const Case cases[] = {
        {10, 320, 240, 600, 240, -1},   // the first half: never
        {11, 320, 240, 601, 240, 3072}, // level with the leader at a check; runs 264 down, 265 up
        {11, 320, 240, 320, 450, 2048}, // 345 to the left, 344 to the right
        {11, 300, 300, 100, 100, 1536}, // equal runs on the diagonal: heading - 1024
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turnAngle);
        vlt::mStageId = c.stage;
        vlt::mBossX = c.bossX << 16;
        vlt::mBossY = c.bossY << 16;
        vlt::mMarkerX = c.markerX;
        vlt::mMarkerY = c.markerY;
        CBoss& boss = MakeBoss();
        Start(ATTACK_SQUARES);
        const int heading = boss.m_angle;
        struct Seen {
            const CAttack16Emitter* emitter; // compared only: it may be gone by the end
            int corner, wave;
            int turnedAt = -1; // its own frame at the update that turned it
            int angle = -1;    // its heading from then on
            int32_t x = 0, y = 0;
        };
        std::vector<Seen> seen;
        int leaderQuarterOff = -1; // the leader's first own frame after the spread with the marker 1024 off
        for (int f = 0; f < 400; ++f) {
            Frame();
            for (CAttack16Emitter* e : All<CAttack16Emitter>()) {
                auto it =
                    std::find_if(seen.begin(), seen.end(), [e](const Seen& s) { return s.emitter == e; });
                if (it == seen.end()) {
                    seen.push_back({e, e->m_corner, e->m_wave});
                    continue;
                }
                if (it->turnedAt < 0 && e->m_angle != heading) {
                    it->turnedAt = e->m_frame - 1;
                    it->angle = e->m_angle;
                    it->x = e->m_x - e->m_vx; // where it stood when it turned
                    it->y = e->m_y - e->m_vy;
                }
                if (e->m_corner == 0 && e->m_wave == 0 && leaderQuarterOff < 0 &&
                    e->m_frame > Param(P_A16_SPREAD)) {
                    int off = WrapAngle(AimAtMarker(e->m_x, e->m_y) - heading);
                    off = off > 2048 ? off - 4096 : off;
                    if (std::abs(off) >= 1024) {
                        leaderQuarterOff = e->m_frame;
                    }
                }
            }
        }
        ASSERT_EQ(seen.size(), 8u);
        if (c.turnAngle < 0) {
            EXPECT_EQ(mTurnFrame, -1);
            for (const Seen& s : seen) {
                EXPECT_EQ(s.turnedAt, -1);
            }
            m_list.Clear();
            continue;
        }
        ASSERT_GT(leaderQuarterOff, 0);
        EXPECT_EQ(mTurnFrame, leaderQuarterOff);
        EXPECT_EQ(mTurnAngle, c.turnAngle);
        const Seen* leader[2] = {};
        for (const Seen& s : seen) {
            SCOPED_TRACE(s.wave * 10 + s.corner);
            EXPECT_EQ(s.angle, c.turnAngle);
            // The second wave turns on the leader's own frame; the first wave's others, which the list runs
            // before their leader, one update later.
            const bool late = s.wave == 0 && s.corner != 0;
            EXPECT_EQ(s.turnedAt, mTurnFrame + (late ? 1 : 0));
            if (s.corner == 0) {
                leader[s.wave] = &s;
            }
        }
        ASSERT_TRUE(leader[0] && leader[1]);
        EXPECT_EQ(leader[1]->x, leader[0]->x); // the second wave turns where the first did
        EXPECT_EQ(leader[1]->y, leader[0]->y);
        m_list.Clear();
    }
}

// ---- Bit 64: the credit --------------------------------------------------------------------------------

TEST_F(Vt090Test, RingsEarnThroughTheirEndTimerWhileRingAStillFliesOrWhenItHasFlownAfterAMiss) {
    for (bool missed : {false, true}) {
        SCOPED_TRACE(missed);
        UseParams({{P_A64_END_FRAME, 50}}); // the timer runs out 50 frames before ring A reaches 800
        mAttackBits = 0;
        CBoss& boss = MakeBoss();
        Start(ATTACK_RINGS);
        ASSERT_EQ(CountOf<CAttack64>(), 1);
        CAttack64* rings = All<CAttack64>()[0];
        int flying = -1; // the frame the rings entered state 6
        int earned = -1, ended = -1, gone = -1;
        int32_t radiusAtCredit = -1;
        for (int f = 0; f < 2000 && gone < 0; ++f) {
            vlt::mPlayFlags = missed && flying >= 0 && f == flying + 20 ? 0 : PF_PLAYING;
            Frame();
            if (CountOf<CAttack64>() == 0) {
                gone = f;
            } else if (flying < 0 && rings->m_state == 6) {
                flying = f;
            }
            if (earned < 0 && (mAttackBits & EARN_RINGS) != 0) {
                earned = f;
                radiusAtCredit = gone < 0 ? rings->m_radiusA[0] : -1;
            }
            if (ended < 0 && (boss.m_state & BS_ATTACK_END) != 0) {
                ended = f;
            }
        }
        vlt::mPlayFlags = PF_PLAYING;
        ASSERT_GT(flying, 0);
        // From ring B's full radius ring A grows by the whole part of param[79] a frame until 800.
        const int32_t fly = -(Param(P_A64_FLY_RADIUS) >> 16);
        const int flight = (800 - Param(P_A64_RADIUS_B)) / fly;
        const int timerEnd = Param(P_A64_END_FRAME) + Param(P_A64_END_TIMER);
        EXPECT_EQ(ended, flying + timerEnd); // the timer ends the boss's attack in either case
        EXPECT_EQ(gone, flying + flight);
        if (missed) {
            EXPECT_EQ(earned, gone); // only the direct credit of the flown ring
        } else {
            EXPECT_EQ(earned, ended);
            EXPECT_EQ(radiusAtCredit, Param(P_A64_RADIUS_B) + timerEnd * fly);
        }
        EXPECT_EQ(mAttackBits, uint32_t{EARN_RINGS});
        m_list.Clear();
    }
}

// The rings' fly-out takes any step (the arms' radii and places wrap in 32 bits): ring A grows by the
// step's whole pixels a frame until 800; an end frame that never comes adds no end timer, and the flown
// ring still earns its bit.
TEST_F(Vt090Test, TheRingsFlyOutAtAnyStepTheirArmsHoldAndWithoutAnEndTimerThatNeverComes) {
    struct Case {
        int32_t step, loaded; // param[79]
        int32_t endFrame;
    };
    for (const Case c : {Case{-(40 << 16), -(40 << 16), 50}, Case{-(31327 << 16), -(31327 << 16), 50},
                         Case{INT32_MIN, INT32_MIN, 50}, Case{-(3 << 16), -(3 << 16), -1}}) {
        SCOPED_TRACE(testing::Message() << c.step << " end frame " << c.endFrame);
        UseParams({{P_A64_FLY_RADIUS, c.step}, {P_A64_END_FRAME, c.endFrame}, {P_A64_FLY_SPIN, 3000}});
        ASSERT_EQ(Param(P_A64_FLY_RADIUS), c.loaded);
        ASSERT_EQ(Param(P_A64_END_FRAME), c.endFrame);
        ASSERT_EQ(Param(P_A64_FLY_SPIN), 3000);
        mAttackBits = 0;
        MakeBoss();
        Start(ATTACK_RINGS);
        ASSERT_EQ(CountOf<CAttack64>(), 1);
        CAttack64* rings = All<CAttack64>()[0];
        int flying = -1, gone = -1;
        bool timer = false;
        int32_t angle = 0;
        for (int f = 0; f < 3000 && gone < 0; ++f) {
            Frame();
            timer = timer || CountOf<CAttackEndTimer>() > 0;
            if (CountOf<CAttack64>() == 0) {
                gone = f;
            } else if (rings->m_state == 6) {
                if (flying < 0) {
                    flying = f;
                } else {
                    EXPECT_EQ(rings->m_armsA[0].angle, WrapAngle(angle + 3000));
                }
                angle = rings->m_armsA[0].angle;
            }
        }
        ASSERT_GT(flying, 0);
        const int32_t fly = -(c.loaded / 65536);
        EXPECT_EQ(gone - flying, (800 - Param(P_A64_RADIUS_B) + fly - 1) / fly);
        EXPECT_EQ(timer, c.endFrame >= 0 && c.endFrame < gone - flying);
        EXPECT_EQ(mAttackBits & EARN_RINGS, uint32_t{EARN_RINGS});
        m_list.Clear();
    }
}

// A tail's path keeps a point for each frame it goes out, however long (and the one it needs to turn
// back), while the tails' kept points allow: it is pulled back along all of them. A tail that starts when
// the others keep all there is flies out on its head alone, and still turns back and goes.
TEST_F(Vt090Test, ATailKeepsItsWholePathWhileTheTailsKeptPointsAllowAndGoesWithoutIt) {
    struct Case {
        int32_t out;
        int64_t keptByOthers;
        int32_t kept; // m_length as it turns back
    };
    const int64_t most = CAttack8Tail::KEPT_MOST;
    const Case cases[] = {
        {100, 0, 101},
        {6000, 0, 6001},
        {6000, most - 1000, 1000},
        {6000, most, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        SCOPED_TRACE(c.keptByOthers);
        UseParams(
            {{P_A8_OUT, c.out}, {P_A8_PULL, 1}, {P_A8_SPEED, 1 << 10}, {P_A8_TURN, 0}, {P_A8_MARK, 1 << 16}});
        ASSERT_EQ(Param(P_A8_OUT), c.out);
        CAttack8Tail::mKept = c.keptByOthers;
        {
            CAttack8Tail tail(320 << 16, 240 << 16, 0, 0);
            for (int f = 0; f <= c.out; ++f) {
                ASSERT_TRUE(tail.Update()) << f;
            }
            EXPECT_EQ(tail.m_state, 1);
            EXPECT_EQ(tail.m_length, c.kept);
            EXPECT_EQ(CAttack8Tail::mKept, c.keptByOthers + c.kept + 1);
            int pulled = 0;
            while (pulled < 10000 && tail.Update()) {
                ++pulled;
                ASSERT_EQ(tail.m_x, tail.m_path[static_cast<size_t>(tail.m_length)].x);
            }
            EXPECT_EQ(pulled, std::max(c.kept - 1, 0));
        }
        EXPECT_EQ(CAttack8Tail::mKept, c.keptByOthers);
        CAttack8Tail::mKept = 0;
        m_list.Clear();
    }
}

// A carrier goes as many frames after it stops as its stay says (0: as it stops); below 0 it never goes.
TEST_F(Vt090Test, ACarriersStayBelowZeroNeverEnds) {
    struct Case {
        int32_t stay;
        int32_t from; // its count as it stops
        int goes;     // updates after the one it stops in; -1: never in 3,000
    };
    for (const Case c : {Case{0, 0, 0}, Case{5, 0, 5}, Case{-1, 0, -1}, Case{INT32_MIN, INT32_MAX - 5, -1}}) {
        SCOPED_TRACE(testing::Message() << c.stay << " from " << c.from);
        UseParams({{P_CARRIER_STAY, c.stay}, {P_CARRIER_TRAVEL, 1}});
        ASSERT_EQ(Param(P_CARRIER_STAY), c.stay);
        CAttack64Carrier carrier(320 << 16, 240 << 16, 0);
        carrier.m_frame = 0;
        const bool stopped = carrier.Update(); // its first frame of travel is its last
        ASSERT_EQ(carrier.m_state, 1);
        carrier.m_frame = c.from;
        int goes = stopped ? -1 : 0;
        for (int f = 1; f <= 3000 && goes < 0 && stopped; ++f) {
            if (!carrier.Update()) {
                goes = f;
            }
        }
        EXPECT_EQ(goes, c.goes);
        m_list.Clear();
    }
}

// ---- Bit 128: the blades and the clusters --------------------------------------------------------------

// A blade's pause and its side blades' turning time are compared with a count from 0: 0 ends them at once,
// and below 0 they never end (until an erase), however long the blades stand: the count stops at its top.
TEST_F(Vt090Test, ABladesPauseBelowZeroNeverEndsHoweverLongItStands) {
    struct Case {
        int32_t pause;
        int32_t from; // the count the pause starts from
        bool ends;
    };
    for (const Case c : {Case{0, 0, true}, Case{3, 0, true}, Case{-1, 0, false},
                         Case{INT32_MIN, INT32_MAX - 3, false}, Case{-1, INT32_MAX - 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.pause << " from " << c.from);
        UseParams({{P_BLADE_PAUSE, c.pause}});
        ASSERT_EQ(Param(P_BLADE_PAUSE), c.pause);
        CAttack128Blade blade(320 << 16, 240 << 16, 0, 0);
        blade.m_state = 1;
        blade.m_counter = c.from;
        CAttack128SideBlade side(320 << 16, 240 << 16, 0, 0);
        side.m_counter = c.from;
        for (int f = 0; f < 20; ++f) {
            blade.Update();
            side.Update();
        }
        EXPECT_EQ(blade.m_state == 2, c.ends);
        EXPECT_EQ(side.m_state == 1, c.ends);
        if (!c.ends) {
            EXPECT_EQ(blade.m_x, 320 << 16);
            EXPECT_EQ(blade.m_y, 240 << 16);
        }
        m_list.Clear();
    }
}

// A cluster's move and pause take any value: a cycle of 0 frames (no move and no pause, or a pause that
// takes the move back) starts each cluster at its move, and a move or pause its count never meets holds it
// moving or standing until an erase.
TEST_F(Vt090Test, AClusterWhoseMoveAndPauseMakeNoCycleStartsAtItsMove) {
    struct Case {
        int32_t move, pause;
        int32_t state;    // as made, launched on frame 37
        int32_t after[3]; // its state after 1, 10 and 400 updates
    };
    const Case cases[] = {
        {0, 0, 1, {0, 0, 0}},                 // its pause of 0 ends at once, and a move of 0 never
        {5, -5, 0, {0, 1, 1}},                // five frames of move, then a pause never met
        {-3, 3, 1, {0, 0, 0}},                // r = 0 is past a move below 0: its count stands at the pause,
                                              // which ends at once, and then it moves, never to stop
        {INT32_MIN, INT32_MIN, 1, {1, 1, 1}}, // a cycle of -2^32 frames, 64 bits wide: a pause never met
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << c.move << " pause " << c.pause);
        UseParams({{P_CLUSTER_MOVE, c.move}, {P_CLUSTER_PAUSE, c.pause}, {P_CLUSTER_LIFE, INT32_MAX}});
        ASSERT_EQ(Param(P_CLUSTER_MOVE), c.move);
        ASSERT_EQ(Param(P_CLUSTER_PAUSE), c.pause);
        CAttack128Cluster cluster(320 << 16, 240 << 16, 0, Param(P_CLUSTER_LIFE), 37);
        EXPECT_EQ(cluster.m_state, c.state);
        int updates = 0;
        for (int k = 0; k < 3; ++k) {
            for (const int until = k == 0 ? 1 : k == 1 ? 10 : 400; updates < until; ++updates) {
                ASSERT_TRUE(cluster.Update());
            }
            EXPECT_EQ(cluster.m_state, c.after[k]) << updates;
        }
        m_list.Clear();
    }
}

// The homing emitter and the tails re-aim every aim period; a period below 1 aims once, as they start, and
// never again, however long they fly.
TEST_F(Vt090Test, AnEmittersAndATailsAimPeriodBelowOneAimsOnlyAtTheStart) {
    struct Case {
        int32_t period;
        int first; // the update that first follows the marker's move; 0: never in 3,000
    };
    for (const Case c :
         {Case{5, 5}, Case{1, 1}, Case{0, 0}, Case{-1, 0}, Case{INT32_MIN, 0}, Case{INT32_MIN + 1, 0}}) {
        for (const bool tail : {false, true}) {
            SCOPED_TRACE(testing::Message() << (tail ? "tail" : "emitter") << " period " << c.period);
            UseParams({{tail ? P_A8_AIM_PERIOD : P_A2_AIM_PERIOD, c.period},
                       {P_A2_START_SPEED, 0},
                       {P_A2_BRAKE, 0},
                       {P_A2_LOW_SPEED, INT32_MIN}, // it brakes for ever, never culled
                       {P_A8_SPEED, 0},
                       {P_A8_OUT, -1},
                       {P_A8_MARK, 0}});
            ASSERT_EQ(Param(tail ? P_A8_AIM_PERIOD : P_A2_AIM_PERIOD), c.period);
            vlt::mMarkerX = 600;
            vlt::mMarkerY = 240;
            std::unique_ptr<CTask> mover;
            const int32_t* aim = nullptr;
            if (tail) {
                auto t = std::make_unique<CAttack8Tail>(320 << 16, 240 << 16, 0, 0);
                aim = &t->m_aim;
                mover = std::move(t);
            } else {
                auto e = std::make_unique<CAttack2Emitter>(320 << 16, 240 << 16, 0);
                aim = &e->m_aim;
                mover = std::move(e);
                ASSERT_TRUE(mover->Update()); // its first aim
            }
            ASSERT_EQ(*aim, 0);
            vlt::mMarkerX = 320;
            vlt::mMarkerY = 470; // straight below
            int first = 0;
            for (int f = 1; f <= 3000 && first == 0; ++f) {
                ASSERT_TRUE(mover->Update()) << f;
                if (*aim != 0) {
                    first = f;
                }
            }
            EXPECT_EQ(first, c.first);
            m_list.Clear();
        }
    }
}

TEST_F(Vt090Test, BladesFlySidewaysSpinningThenStandAndLeaveAlongTheAimTheirSideBladesAFrameLater) {
    const int32_t v = Param(P_BLADE_SPEED);
    const int32_t spin = Param(P_BLADE_SPIN);
    const int sideways = Param(P_BLADE_SIDEWAYS), pause = Param(P_BLADE_PAUSE);
    const int stand = sideways + 1;  // the update that ends the sideways flight
    const int leave = stand + pause; // the blade's first step along the aim
    // The side blades turn by their kind's step each update, the leaving one too: 31 times 8 or 16.
    const int sideHeadings[2][2] = {{248, 496}, {4096 - 248, 4096 - 496}};
    for (int mirror : {0, 1}) {
        SCOPED_TRACE(mirror);
        auto owned = std::make_unique<CAttack128Blade>(320 << 16, 240 << 16, 0, mirror);
        CAttack128Blade* blade = owned.get();
        EXPECT_EQ(blade->m_angle, mirror == 0 ? 3072 : 1024); // a quarter off the aim, mirrored
        AddPlayTask(std::move(owned), Param(P_BLADE_LAYER), 0);
        m_list.Flush();
        const int32_t side = mirror == 0 ? -v : v;
        const int32_t standY = (240 << 16) + stand * side;
        std::vector<CAttack128SideBlade*> sides;
        int sidesLeft = -1, culled = -1;
        int32_t lastX = 0;
        for (int f = 1; f <= 400 && culled < 0; ++f) {
            Frame();
            if (CountOf<CAttack128Blade>() == 0) {
                culled = f;
                break;
            }
            lastX = blade->m_x;
            if (f <= sideways) {
                ASSERT_EQ(blade->m_y, (240 << 16) + f * side) << f;
                ASSERT_EQ(blade->m_spin, WrapAngle(mirror == 0 ? f * spin : -f * spin)) << f;
            } else if (f < leave) {
                ASSERT_EQ(blade->m_y, standY) << f;
                ASSERT_EQ(blade->m_x, 320 << 16) << f;
                ASSERT_EQ(blade->m_angle, 0) << f; // back to the aim, drawn along it
                ASSERT_EQ(blade->m_spin, 0) << f;
            } else {
                ASSERT_EQ(blade->m_x, (320 << 16) + (f - leave + 1) * v) << f;
            }
            if (f == stand) {
                sides = All<CAttack128SideBlade>();
                ASSERT_EQ(sides.size(), 2u);
                for (const CAttack128SideBlade* s : sides) {
                    EXPECT_EQ(s->m_x, 320 << 16);
                    EXPECT_EQ(s->m_y, standY);
                    EXPECT_EQ(s->m_kind / 2, mirror);
                }
            }
            if (f > stand && sidesLeft < 0 && sides[0]->m_state == 1) {
                sidesLeft = f;
                for (const CAttack128SideBlade* s : sides) {
                    EXPECT_EQ(s->m_state, 1);
                    EXPECT_EQ(s->m_angle, sideHeadings[mirror][s->m_kind % 2]) << s->m_kind;
                }
            }
        }
        EXPECT_EQ(sidesLeft, leave + 1);
        // Culled only 320 pixels past the screen: the step that takes it past x 959.
        EXPECT_EQ(lastX, (320 << 16) + (culled - leave) * v);
        EXPECT_LE(lastX, 959 << 16);
        EXPECT_GT(lastX + v, 959 << 16);
        m_list.Clear();
    }
}

TEST_F(Vt090Test, EachClusterStartsAtItsLaunchFramesPlaceInTheMoveAndPauseCycle) {
    // Sources every 30 frames from the boss and the four minions; a cycle of 20 moving and 20 pausing.
    CBoss& boss = MakeBoss();
    ASSERT_EQ(boss.MinionCount(), 4);
    Start(ATTACK_FREEZE);
    struct Seen {
        const CAttack128Cluster* cluster; // compared only
        int launched;
        int32_t state, counter; // as made
        int switched = -1;      // its update that first changed its state
    };
    std::vector<Seen> seen;
    std::vector<int32_t> lastState;
    int first = -1;
    for (int f = 0; f < 200; ++f) {
        Frame();
        for (CAttack128Cluster* c : All<CAttack128Cluster>()) {
            auto it = std::find_if(seen.begin(), seen.end(), [c](const Seen& s) { return s.cluster == c; });
            if (it == seen.end()) {
                first = first < 0 ? f : first;
                seen.push_back({c, f - first, c->m_state, c->m_counter});
                continue;
            }
            if (it->switched < 0 && c->m_state != it->state) {
                it->switched = f - first - it->launched;
            }
        }
    }
    struct Expect {
        int launched;
        int32_t state, counter;
        int switched;
    };
    // Launched at firing frame g: offset g mod 40, moving below 20; the first change of state when the
    // counter reaches the end of its part of the cycle.
    const Expect expected[] = {
        {0, 0, 0, 21}, {30, 1, 10, 11}, {60, 1, 0, 21}, {90, 0, 10, 11}, {120, 0, 0, 21}};
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].launched, expected[i].launched);
        EXPECT_EQ(seen[i].state, expected[i].state);
        EXPECT_EQ(seen[i].counter, expected[i].counter);
        EXPECT_EQ(seen[i].switched, expected[i].switched);
    }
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
    for (int index : {P_A64_SWAP, P_A64_RADIUS_SPAN}) {
        EXPECT_GE(Param(index), 1) << index;
    }
    // An aim period of 0 aims once, and a cycle of no move and no pause starts every cluster at its move.
    EXPECT_EQ(Param(P_A2_AIM_PERIOD), 0);
    EXPECT_EQ(Param(P_CLUSTER_MOVE), 0);
    EXPECT_EQ(Param(P_CLUSTER_PAUSE), 0);
    // Zeros that mean "never" are kept: no tail of bit 8 is ever the last, and a fly-out step of 0 holds
    // the rings of bit 64 where they stand; those two attacks run on (the boss's ceiling frees the boss).
    EXPECT_EQ(Param(P_A8_TAILS), 0);
    EXPECT_EQ(Param(P_A64_FLY_RADIUS), 0);
    EXPECT_EQ(Param(P_A128_SOURCE_PERIOD), 0); // no source of bit 128 fires
    const std::set<int> runOn = {3, 6};
    auto attacks = [this] {
        return testing_support::AttacksIn<CAttack1, CAttack2, CAttack4, CAttack8, CAttack16, CAttack32,
                                          CAttack64, CAttack128>(m_list);
    };
    // Each other attack starts on the zero block and ends within two minutes of frames.
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        MakeBoss();
        Start(1u << k);
        EXPECT_EQ(attacks(), std::set<int>{k});
        EXPECT_EQ(Until([&] { return attacks().empty(); }, 7200) >= 0, runOn.count(k) == 0);
        m_list.Clear();
    }
}

// The spans and periods the rings, their shots and the blades divide by or take remainders of: 0 loads as 1
// (the rings open and swap at once, the shots re-aim and the blades come every frame), and any other value
// plays as it is, in 64 bits or as a remainder.
TEST_F(Vt090Test, TheDivisorsOfTheRingsShotsAndBladesPlayEveryValueButZeroWhichLoadsAsOne) {
    struct Case {
        int field;
        uint32_t attack;
    };
    const Case cases[] = {{P_A64_RADIUS_SPAN, ATTACK_RINGS},
                          {P_A64_SWAP, ATTACK_RINGS},
                          {P_CHILD_AIM_PERIOD, ATTACK_RINGS},
                          {P_A128_BLADE_PERIOD, ATTACK_FREEZE}};
    for (const Case& c : cases) {
        for (const int32_t value : {0, 1, -1, INT32_MIN, INT32_MAX}) {
            SCOPED_TRACE(testing::Message() << "field " << c.field << " = " << value);
            UseParams({{c.field, value}, {P_CHILD_AIM_FRAMES, INT32_MAX}});
            ASSERT_EQ(Param(c.field), value == 0 ? 1 : value);
            MakeBoss();
            Start(c.attack);
            if (value == -1) {
                // From the last frame before the counts' edge: INT32_MIN modulo -1 would trap.
                for (CAttack128* freeze : All<CAttack128>()) {
                    freeze->m_state = 1;
                    freeze->m_frame = INT32_MAX - 3;
                }
            }
            int state2 = -1;
            for (int f = 0; f < 900; ++f) {
                Frame();
                const std::vector<CAttack64*> rings = All<CAttack64>();
                if (state2 < 0 && !rings.empty() && rings[0]->m_state >= 3) {
                    state2 = f;
                }
            }
            if (c.attack == ATTACK_RINGS && value == 0) {
                EXPECT_GE(state2, 0); // opened and swapping
            }
            m_list.Clear();
        }
    }
}

// Frame counts that are only compared with an attack's frame load as they are: 0 acts on the attack's first
// frame, a negative one never comes (the attack runs on until the boss's ceiling frees the boss), and a
// long one is kept. Each attack alone from the boss's own start.
TEST_F(Vt090Test, AnAttacksLastFrameOfZeroEndsItOnItsFirstFrameAndANegativeOneNever) {
    struct Case {
        int field;
        int32_t value;
        int attack; // its bit number
        int frames; // frames until the attack task is gone, or -1: still there after 3,000
    };
    const Case cases[] = {
        {P_A1_LAST, 0, 0, 1},  {P_A1_LAST, -1, 0, -1},        {P_A1_LAST, 1500, 0, 1501},
        {P_A2_LAST, 0, 1, 1},  {P_A2_LAST, INT32_MIN, 1, -1}, {P_A16_LAST, 0, 4, 1},
        {P_A32_LAST, 0, 5, 1}, {P_A32_LAST, -7, 5, -1},
    };
    auto attacks = [this] {
        return testing_support::AttacksIn<CAttack1, CAttack2, CAttack4, CAttack8, CAttack16, CAttack32,
                                          CAttack64, CAttack128>(m_list);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " = " << c.value);
        UseParams({{c.field, c.value}});
        ASSERT_EQ(Param(c.field), c.value);
        MakeBoss();
        Start(1u << c.attack);
        ASSERT_EQ(attacks(), std::set<int>{c.attack});
        EXPECT_EQ(Until([&] { return attacks().empty(); }, 3000), c.frames);
        m_list.Clear();
    }
}

// The minion count is the block's: more than the kill list's room, and 0 or below for none, up to the
// boss's capacity.
TEST_F(Vt090Test, TheBossKeepsTheMinionCountOfItsBlockUpToItsCapacity) {
    struct Case {
        int32_t value, loaded, minions;
    };
    for (const Case c : {Case{21, 21, 21}, Case{64, 64, 64}, Case{0, 0, 0}, Case{-3, -3, 0},
                         Case{MINION_CAPACITY + 1, MINION_CAPACITY, MINION_CAPACITY}}) {
        SCOPED_TRACE(c.value);
        UseParams({{P_MINIONS, c.value}});
        EXPECT_EQ(Param(P_MINIONS), c.loaded);
        EXPECT_EQ(MakeBoss().MinionCount(), c.minions);
        m_boss.reset();
    }
}

// The homing emitter brakes from its start speed to the low one, then speeds up past the fast one: a brake
// and a speed-up of at least 1 end those phases. The load keeps every value, and the speed is a plain 32-bit
// sum: at a brake of 0 the emitter flies on at its speed in its first phase (or its second), never culled,
// until a bomb or the clear erases it; below 0 the speed runs away from the phase's end until it wraps
// round past it, which ends the phase as the sum of the game did.
TEST_F(Vt090Test, TheHomingEmittersPhasesEndOnlyWhenTheirSpeedSumPassesTheEnd) {
    struct Load {
        int field;
        int32_t value, loaded;
    };
    const Load loads[] = {{P_A2_BRAKE, 0, 0}, {P_A2_BRAKE, -(1 << 16), -(1 << 16)},
                          {P_A2_BRAKE, 1, 1}, {P_A2_BRAKE, 20 << 16, 20 << 16},
                          {P_A2_ACCEL, 0, 0}, {P_A2_ACCEL, INT32_MIN, INT32_MIN},
                          {P_A2_ACCEL, 1, 1}, {P_A2_ACCEL, INT32_MAX, INT32_MAX}};
    for (const Load& l : loads) {
        SCOPED_TRACE(testing::Message() << "field " << l.field << " = " << l.value);
        UseParams({{l.field, l.value}});
        EXPECT_EQ(Param(l.field), l.loaded);
    }
    struct Case {
        int phase;     // the phase the emitter starts in, 2 speed steps short of its end
        int32_t value; // the brake (phase 0) or the speed-up (phase 1)
        int ends;      // the update that ends its phase, or -1: still in it after 300
    };
    for (const Case c :
         {Case{0, 1, 3}, Case{0, 0, -1}, Case{0, -1, -1}, Case{0, -(1 << 24), 128}, Case{0, INT32_MIN, 1},
          Case{1, 1, 3}, Case{1, 0, -1}, Case{1, -1, -1}, Case{1, -(1 << 24), 129}, Case{1, INT32_MIN, -1}}) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << " step " << c.value);
        UseParams({{c.phase == 0 ? P_A2_BRAKE : P_A2_ACCEL, c.value}});
        CAttack2Emitter emitter(320 << 16, 240 << 16, 0);
        emitter.m_phase = c.phase;
        emitter.m_speed = c.phase == 0 ? Param(P_A2_LOW_SPEED) + 2 : Param(P_A2_FAST_SPEED) - 2;
        int ended = -1;
        for (int f = 1; f <= 300 && ended < 0; ++f) {
            const bool alive = emitter.Update(); // the last phase may cull it at once
            m_list.Clear();                      // its mines
            if (emitter.m_phase != c.phase) {
                ended = f;
            } else {
                ASSERT_TRUE(alive) << f;
            }
        }
        EXPECT_EQ(ended, c.ends);
    }
}

// ---- Speeds, counts and frames of any value ------------------------------------------------------------

// Every mover's speed loads as it is: 0 keeps the mover where it stands, a negative speed takes it
// backwards by as much. Each mover heads along 0 (the marker lies straight ahead of it) for one update.
TEST_F(Vt090Test, EachMoverStandsAtASpeedOfZeroAndFliesBackwardsBelowIt) {
    struct Mover {
        std::shared_ptr<void> keep; // what owns the task (the list owns the rest)
        CTask* task;
        const int32_t *x, *y;
    };
    const int32_t x0 = 320 << 16, y0 = 240 << 16;
    auto owned = [](auto task) {
        auto* raw = task.get();
        std::shared_ptr<void> keep = std::move(task);
        return Mover{keep, raw, &raw->m_x, &raw->m_y};
    };
    struct Row {
        const char* mover;
        int field;
        std::function<Mover()> make;
    };
    const Row rows[] = {
        {"loop emitter in free flight", P_A1_FREE_SPEED,
         [&] {
             auto e = std::make_unique<CAttack1Emitter>(x0, y0, 0);
             e->m_free = 1;
             e->m_heading = 0;
             e->m_turn = 0;
             return owned(std::move(e));
         }},
        {"block", P_A4_SPEED, [&] { return owned(std::make_unique<CAttack4Block>(x0, y0, 0)); }},
        {"tail", P_A8_SPEED, [&] { return owned(std::make_unique<CAttack8Tail>(x0, y0, 0, 0)); }},
        {"square's front corner", P_A16_SPEED,
         [&] { return owned(std::make_unique<CAttack16Emitter>(x0, y0, 0, 1, 0, 0)); }},
        {"carrier", P_CARRIER_SPEED, [&] { return owned(std::make_unique<CAttack64Carrier>(x0, y0, 0)); }},
        {"carrier's shot", P_CHILD_SPEED,
         [&] {
             std::shared_ptr<CAttack64Carrier> carrier = std::make_shared<CAttack64Carrier>(x0, y0, 0);
             m_list.Flush();
             CAttack64Shot* shot = All<CAttack64Shot>()[0];
             carrier->m_state = 1;
             shot->Update(); // let go: it spreads along its heading
             shot->m_angle = 0;
             return Mover{carrier, shot, &shot->m_x, &shot->m_y};
         }},
        {"cluster", P_CLUSTER_SPEED,
         [&] { return owned(std::make_unique<CAttack128Cluster>(x0, y0, 0, 100, 0)); }},
        {"blade", P_BLADE_SPEED, [&] { return owned(std::make_unique<CAttack128Blade>(x0, y0, 1024, 0)); }},
    };
    vlt::mMarkerX = 600;
    vlt::mMarkerY = 240;
    for (const Row& row : rows) {
        const int32_t v = forge::Vt090Params(forge::VT090_NORMAL)[static_cast<size_t>(row.field)];
        ASSERT_GT(v, 0) << row.mover;
        for (int32_t speed : {v, 0, -v}) {
            SCOPED_TRACE(testing::Message() << row.mover << " at " << speed);
            UseParams({{row.field, speed}});
            ASSERT_EQ(Param(row.field), speed);
            Mover m = row.make();
            const int32_t x = *m.x, y = *m.y;
            ASSERT_TRUE(m.task->Update());
            EXPECT_EQ(*m.x - x, speed);
            EXPECT_EQ(*m.y, y);
            m_list.Clear();
        }
    }
}

// A tail's path: the mark rate marks one point each time its sum passes 1.0. The sum is a plain 32-bit one:
// 1.0 marks every point, more marks every point until the sum wraps below 0 (the greatest rate: every other
// point), 0 or below marks none until the sum wraps round to the top (the least rate past 1.0: every other
// point). The tail goes out for param[50] + 1 frames (below 0 it never turns back, its path kept to
// its first two points); erased, it pops param[46] points a frame and goes when none is left (0 or below:
// it pops nothing and stays).
TEST_F(Vt090Test, ATailsPathIsMarkedAtItsRateAndAnErasedOnePopsAtItsOwn) {
    struct Case {
        int field;
        int32_t value;
        int frames;       // updates out before the count (all of them while it goes out)
        int32_t length;   // points on its path then
        int32_t marked;   // of them, marked
        int erasedFrames; // then erased: updates until it has gone, or -1: still there after 400
    };
    const Case cases[] = {
        {P_A8_MARK, 1 << 14, 40, 40, 10, 10},   {P_A8_MARK, 0, 40, 40, 0, 10},
        {P_A8_MARK, INT32_MIN, 40, 40, 0, 10},  {P_A8_MARK, 1 << 16, 40, 40, 40, 10},
        {P_A8_MARK, INT32_MAX, 40, 40, 20, 10}, {P_A8_MARK, INT32_MIN + (1 << 16), 40, 40, 20, 10},
        {P_A8_MARK, 3 << 15, 40, 40, 40, 10},   {P_A8_OUT, -1, 300, 2, 0, 1},
        {P_A8_POP, 1, 40, 40, 10, 40},          {P_A8_POP, 0, 40, 40, 10, -1},
        {P_A8_POP, INT32_MIN, 40, 40, 10, -1},  {P_A8_POP, INT32_MAX, 40, 40, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " = " << c.value);
        // Out for 100 frames, four points popped a frame, one in four points marked.
        UseParams({{P_A8_OUT, 99}, {P_A8_POP, 4}, {P_A8_MARK, 1 << 14}, {c.field, c.value}});
        ASSERT_EQ(Param(c.field), c.value);
        CAttack8Tail tail(320 << 16, 240 << 16, 0, 0);
        for (int f = 0; f < c.frames; ++f) {
            ASSERT_TRUE(tail.Update()) << f;
        }
        EXPECT_EQ(tail.m_state, 0);
        ASSERT_EQ(tail.m_length, c.length);
        int32_t marked = 0;
        for (int32_t i = 0; i < tail.m_length; ++i) {
            marked += tail.m_path[static_cast<size_t>(i)].marked;
        }
        EXPECT_EQ(marked, c.marked);
        vlt::mEraseState = 1;
        int gone = -1;
        for (int f = 1; f <= 400 && gone < 0; ++f) {
            if (!tail.Update()) {
                gone = f;
            }
        }
        vlt::mEraseState = 0;
        EXPECT_EQ(gone, c.erasedFrames);
        if (gone < 0) {
            EXPECT_EQ(tail.m_length, c.length); // nothing popped
        }
        m_list.Clear();
    }
}

// A frame that never comes keeps a mover in its state (until a bomb or the clear erases it): a carrier
// that never stops, a shot that never homes, a blade that never turns from its sideways flight, a tail that
// never pulls back. The forge's value ends each state in time.
TEST_F(Vt090Test, AMoversFrameThatNeverComesKeepsItInItsState) {
    struct Row {
        const char* mover;
        int field;
        int32_t never;
        std::function<std::pair<std::shared_ptr<void>, const int32_t*>()> make; // the owner and its state
    };
    const int32_t x0 = 320 << 16, y0 = 240 << 16;
    const Row rows[] = {
        {"carrier", P_CARRIER_TRAVEL, -1,
         [&] {
             auto carrier = std::make_shared<CAttack64Carrier>(x0, y0, 0);
             return std::make_pair(std::shared_ptr<void>(carrier), &carrier->m_state);
         }},
        {"carrier's shot", P_CHILD_SPREAD, 0,
         [&] {
             auto carrier = std::make_shared<CAttack64Carrier>(x0, y0, 0);
             m_list.Flush();
             carrier->m_state = 1;
             CAttack64Shot* shot = All<CAttack64Shot>()[0];
             shot->Update(); // let go: it spreads
             return std::make_pair(std::shared_ptr<void>(carrier), &shot->m_state);
         }},
        {"blade", P_BLADE_SIDEWAYS, -1,
         [&] {
             auto blade = std::make_shared<CAttack128Blade>(x0, y0, 0, 0);
             return std::make_pair(std::shared_ptr<void>(blade), &blade->m_state);
         }},
        {"tail", P_A8_OUT, INT32_MIN,
         [&] {
             auto tail = std::make_shared<CAttack8Tail>(x0, y0, 0, 0);
             return std::make_pair(std::shared_ptr<void>(tail), &tail->m_state);
         }},
    };
    for (const Row& row : rows) {
        const int32_t forged = forge::Vt090Params(forge::VT090_NORMAL)[static_cast<size_t>(row.field)];
        for (int32_t value : {forged, row.never}) {
            SCOPED_TRACE(testing::Message() << row.mover << " at " << value);
            UseParams({{row.field, value}});
            ASSERT_EQ(Param(row.field), value);
            auto [owner, state] = row.make();
            const int32_t first = *state;
            auto* task = static_cast<CTask*>(owner.get());
            for (int f = 0; f < 1500 && *state == first; ++f) {
                if (row.field == P_CHILD_SPREAD) {
                    m_list.UpdateAll(); // the shot lives in the list
                } else {
                    task->Update();
                }
            }
            EXPECT_EQ(*state == first, value == row.never);
            m_list.Clear();
        }
    }
}

// The homing emitter's turn limit of 0 keeps it straight while it brakes and at speed, and the homed shot's
// too; a square of half side 0 starts all four corners at the boss.
TEST_F(Vt090Test, ATurnLimitOfZeroFliesStraightAndASquareOfNoSideStartsAtTheBoss) {
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 400; // a quarter turn off the heading
    for (int32_t turn : {4, 0}) {
        SCOPED_TRACE(turn);
        UseParams({{P_A2_TURN, turn}});
        ASSERT_EQ(Param(P_A2_TURN), turn);
        CAttack2Emitter emitter(320 << 16, 240 << 16, 0);
        for (int f = 0; f < 10; ++f) {
            ASSERT_TRUE(emitter.Update());
        }
        EXPECT_EQ(emitter.m_phase, 0);
        EXPECT_EQ(emitter.m_angle, 10 * turn);
        m_list.Clear();
    }
    for (int32_t turn : {Param(P_CHILD_TURN), 0}) {
        SCOPED_TRACE(testing::Message() << "shot " << turn);
        UseParams({{P_CHILD_TURN, turn}});
        ASSERT_EQ(Param(P_CHILD_TURN), turn);
        CAttack64Carrier carrier(320 << 16, 240 << 16, 0);
        m_list.Flush();
        carrier.m_state = 1;
        CAttack64Shot* shot = All<CAttack64Shot>()[0];
        shot->Update();    // let go
        shot->m_state = 3; // homing on the field
        shot->m_frame = 0;
        shot->m_angle = 0;
        for (int f = 0; f < 5; ++f) {
            ASSERT_TRUE(shot->Update());
        }
        EXPECT_EQ(shot->m_angle, WrapAngle(5 * turn));
        m_list.Clear();
    }
    UseParams({{P_A16_HALF_SIDE, 0}});
    ASSERT_EQ(Param(P_A16_HALF_SIDE), 0);
    for (int corner = 0; corner < 4; ++corner) {
        CAttack16Emitter emitter(320 << 16, 240 << 16, 700, corner, 0, 0);
        EXPECT_EQ(emitter.m_x, 320 << 16) << corner;
        EXPECT_EQ(emitter.m_y, 240 << 16) << corner;
    }
}

// A blade's spin is an angle step of any size: it turns the drawn heading by its remainder of a whole turn
// (4096), the mirrored blade the other way.
TEST_F(Vt090Test, ABladesSpinOfAnySizeTurnsItByItsRemainderOfAWholeTurn) {
    struct Case {
        int32_t spin;
        int turn; // the spin's remainder, 0 .. 4095
    };
    for (const Case c : {Case{INT32_MAX, 4095}, Case{INT32_MIN, 0}, Case{4096 * 1000 + 7, 7},
                         Case{-(4096 * 1000) - 7, 4089}}) {
        SCOPED_TRACE(c.spin);
        UseParams({{P_BLADE_SPIN, c.spin}});
        ASSERT_EQ(Param(P_BLADE_SPIN), c.spin);
        for (int mirror : {0, 1}) {
            CAttack128Blade blade(320 << 16, 240 << 16, 100, mirror);
            for (int f = 1; f <= 3; ++f) {
                ASSERT_TRUE(blade.Update());
                EXPECT_EQ(blade.m_spin, WrapAngle(100 + (mirror == 0 ? f : -f) * c.turn))
                    << mirror << " " << f;
            }
        }
    }
}

// A negative loop speed runs the emitter's loop backwards: each point of it is the point of the loop at the
// positive speed mirrored through the launch point (to within a pixel of the rounding).
TEST_F(Vt090Test, ANegativeLoopSpeedRunsTheLoopMirroredThroughItsLaunchPoint) {
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 300;
    const int32_t v = Param(P_A1_LOOP_SPEED);
    const int32_t x0 = 320 << 16, y0 = 240 << 16;
    UseParams({{P_A1_LOOP_SPEED, -v}});
    ASSERT_EQ(Param(P_A1_LOOP_SPEED), -v);
    CAttack1Emitter backward(x0, y0, 0);
    UseParams({});
    CAttack1Emitter forward(x0, y0, 0);
    int32_t farthest = 0;
    for (int f = 1; f <= 56; ++f) {
        UseParams({});
        ASSERT_TRUE(forward.Update());
        UseParams({{P_A1_LOOP_SPEED, -v}});
        ASSERT_TRUE(backward.Update());
        EXPECT_NEAR(backward.m_x - x0, -(forward.m_x - x0), 1 << 16) << f;
        EXPECT_NEAR(backward.m_y - y0, -(forward.m_y - y0), 1 << 16) << f;
        farthest = std::max(farthest, std::abs(forward.m_y - y0));
    }
    EXPECT_GT(farthest, 10 << 16); // the loop bends across its launch line
    EXPECT_EQ(backward.m_free, 0);
    m_list.Clear();
}

// The rings open as their phase turns: at a turn of 0 no arm ever grows and the rings stay closed until
// the clear (the boss's ceiling frees the boss). Below 0 the phase runs back as a plain 32-bit sum: a slow
// turn takes years to wrap, a long one wraps round to the top within frames and the rings open there.
TEST_F(Vt090Test, RingsOfNoTurnNeverOpen) {
    struct Case {
        int32_t turn;
        bool opens, grows; // the rings open; an arm grows
    };
    // At the least turn the phase flips between 0 and the least value, where a later arm's phase, the
    // phase less its gap, wraps round to the top: that arm stands grown every other frame.
    for (const auto& [turn, opens, grows] :
         {Case{24, true, true}, Case{0, false, false}, Case{-24, false, false}, Case{INT32_MIN, false, true},
          Case{-(1 << 30), true, true}}) {
        SCOPED_TRACE(turn);
        UseParams({{P_A64_TURN, turn}});
        ASSERT_EQ(Param(P_A64_TURN), turn);
        MakeBoss();
        Start(ATTACK_RINGS);
        ASSERT_EQ(CountOf<CAttack64>(), 1);
        CAttack64* rings = All<CAttack64>()[0];
        int32_t grown = 0;
        for (int f = 0; f < 1000 && rings->m_state < 2; ++f) {
            Frame();
            grown = std::max(grown, *std::max_element(std::begin(rings->m_grow), std::end(rings->m_grow)));
        }
        EXPECT_EQ(rings->m_state >= 2, opens);
        EXPECT_EQ(grown > 0, grows);
        m_list.Clear();
    }
}

// A cluster's life counts down a frame at a time; once it is used up (a life of 0 or below from the start)
// the cluster goes at its next new aim, after its move and its pause, never while moving. A life at the
// 32-bit floor stays used up.
TEST_F(Vt090Test, AClusterWhoseLifeIsUsedUpGoesAtItsNextNewAim) {
    const int firstAim = Param(P_CLUSTER_MOVE) + Param(P_CLUSTER_PAUSE) + 1;
    for (int32_t life : {INT32_MIN, -1, 0, 1000}) {
        SCOPED_TRACE(life);
        UseParams({{P_CLUSTER_LIFE, life}});
        ASSERT_EQ(Param(P_CLUSTER_LIFE), life);
        CAttack128Cluster cluster(320 << 16, 240 << 16, 0, Param(P_CLUSTER_LIFE), 0);
        int gone = -1;
        for (int f = 1; f <= 3 * firstAim && gone < 0; ++f) {
            if (!cluster.Update()) {
                gone = f;
            }
            m_list.Clear(); // its mines and blobs
        }
        EXPECT_EQ(gone, life <= 0 ? firstAim : -1);
    }
}

} // namespace
