// Unit vt130's forged parameter columns keep the reading rules; the fields the rules leave at the edge of
// their own steps play as loaded: a fast return swings about its point and never arrives (the ceiling
// frees the boss), one below 0 flies away, and the movers that are never culled keep their places in
// wrapping sums however far they fly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/boss_state.h"
#include "bosses/vt130.h"
#include "bosses/vt130_attacks.h"
#include "bosses/vt130_unit.h"
#include "play/game_state.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/extreme_fields.h"
#include "tests/support/game_data.h"
#include "tools/forge/params_vt130.h"
#include "tools/sim/unit_fight.h"

namespace {

using testing_support::BossTest;
using testing_support::TestField;
using namespace vt130;

TEST(Vt130Params, EveryColumnKeepsTheReadingRules) {
    for (int column = 0; column < forge::VT130_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        const std::vector<std::string> problems = forge::Vt130ParamProblems(column);
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_EQ(forge::Vt130Params(column).size(), static_cast<size_t>(vt130::P_FIELDS));
    }
}

// The unit on a field of enemy area without art, its NORMAL column with some fields changed.
class Vt130ParamsTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        EnterUnit(mUnit, UNIT_ROW, 28);
    }
    void TearDown() override {
        LeaveUnit(mUnit);
        BossTest::TearDown();
    }
    void UseParams(std::initializer_list<std::pair<int, int32_t>> changes) {
        testing_support::AdoptChangedParams(mUnit, Params(), forge::Vt130Params(forge::VT130_NORMAL), changes,
                                            "vt130");
        for (const auto& [index, value] : changes) {
            ASSERT_EQ(Param(index), value) << "field " << index;
        }
    }
    // The boss at the field's centre, heading right, standing in an attack whose ceiling is far off.
    CBoss* AttackingBoss() {
        CreateBoss(&m_list);
        m_list.Flush();
        if (mBoss) {
            mBoss->m_angle = mBoss->m_targetAngle = 0;
            mBoss->m_state = BS_ATTACK;
            mBoss->m_timer = BOSS_ATTACK_CEILING;
            Frame();
        }
        return mBoss;
    }
    // Every part put at (x, y) facing angle, as a part an earlier attack left out.
    static void PlaceParts(CBoss& boss, int32_t x, int32_t y, int32_t angle) {
        for (int i = 0; i < PART_COUNT; ++i) {
            boss.Part(i)->SetPosition(x, y, angle);
        }
    }
    // The way from a to b in a wrapping coordinate.
    static uint32_t Way(int32_t a, int32_t b) { return static_cast<uint32_t>(b) - static_cast<uint32_t>(a); }

    TestField field;
};

// Home at 300 facing left: the point it returns to lies at 236, 136 pixels right of the part, on its row.
// A step longer than twice the way left swings the part across the point and back, within a step of it.
TEST_F(Vt130ParamsTest, AReturnFasterThanItsArrivalBoxSwingsAboutThePointForEver) {
    struct Case {
        const char* what;
        int32_t speed;
        int32_t nearest, farthest; // pixels from the point once it swings
    };
    const Case cases[] = {
        {"100 pixels a frame", 100 << 16, 36, 64},
        {"8,000 pixels a frame", 8000 << 16, 136, 7864},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseParams({{P_PART_TURN, 4096}, {P_PART_RETURN, c.speed}});
        CBodyPart part(0, 100 << 16, 200 << 16, 0);
        part.SetMode(BP_LAUNCHED);
        part.SetPose(300 << 16, 200 << 16, 2048);
        part.ReturnHome();
        part.Update(); // faces the point
        for (int update = 0; update < 600; ++update) {
            part.Update();
            ASSERT_EQ(part.GetMode(), BP_RETURNING) << update;
            ASSERT_EQ(part.m_phase, 1) << update;
            EXPECT_EQ(part.m_y, 200 << 16);
            const int32_t off = std::abs((part.m_x >> 16) - 236);
            ASSERT_GE(off, c.nearest) << update;
            ASSERT_LE(off, c.farthest) << update;
        }
    }
}

// Below 0 a returning part flies away from its point, a step a frame.
TEST_F(Vt130ParamsTest, AReturnBelowZeroFliesAwayFromThePoint) {
    UseParams({{P_PART_TURN, 4096}, {P_PART_RETURN, -(100 << 16)}});
    CBodyPart part(0, 100 << 16, 200 << 16, 0);
    part.SetMode(BP_LAUNCHED);
    part.SetPose(300 << 16, 200 << 16, 2048);
    part.ReturnHome();
    part.Update(); // faces the point
    for (int update = 1; update <= 300; ++update) {
        part.Update();
        ASSERT_EQ(part.m_x, (100 - 100 * update) * 65536) << update;
        ASSERT_EQ(part.m_y, 200 << 16);
    }
    EXPECT_EQ(part.GetMode(), BP_RETURNING);
}

// The orbiting parts never reach their orbits nor their homes, so the attack never ends by itself: the
// ceiling frees the boss, the parts still out.
TEST_F(Vt130ParamsTest, PartsThatNeverArriveLeaveTheBossToItsCeiling) {
    UseParams({{P_MINIONS, 0},
               {P_PART_WAIT, 0},
               {P_A1_SETUP, 10},
               {P_A1_HOME, 60},
               {P_PART_TURN, 4096},
               {P_PART_RETURN, INT32_MAX}});
    CBoss* boss = AttackingBoss();
    ASSERT_NE(boss, nullptr);
    m_list.Add(new CAttack1(*boss, AttackRows()[0]), ATTACK_LAYER, 1, 0);
    m_list.Flush();
    const uint32_t before = BossCeilingEnds();
    const int frames = Until([&] { return (boss->m_state & BS_ATTACKING) == 0; }, BOSS_ATTACK_CEILING + 10);
    EXPECT_GE(frames, BOSS_ATTACK_CEILING - 1);
    EXPECT_EQ(BossCeilingEnds() - before, 1u);
    int out = 0;
    for (int i = 0; i < PART_COUNT; ++i) {
        out += boss->Part(i)->GetMode() != BP_ATTACHED;
    }
    EXPECT_EQ(out, 6);
}

// A part flies at its take-off speed without a brake, a walker walks its speed and the ring attack's parts
// fly past the middle when no box takes them: each goes on across the coordinate's edge, its place the
// wrapped sum of its steps.
TEST_F(Vt130ParamsTest, MoversThatAreNeverCulledWrapAcrossTheCoordinatesEdge) {
    // A take-off of 30,000 pixels a frame to the right, never slowed.
    UseParams({{P_MINIONS, 0},
               {P_PART_WAIT, 0},
               {P_PART_SPEED, 30000 << 16},
               {P_PART_BRAKE, 0},
               {P_PART_STOP, INT32_MIN}});
    CBodyPart part(0, 100 << 16, 200 << 16, 0);
    part.SetMode(BP_LAUNCHED);
    part.Update(); // the take-off frame
    for (int update = 1; update <= 50; ++update) {
        part.Update();
        ASSERT_EQ(Way(100 << 16, part.m_x), static_cast<uint32_t>(update) * (30000u << 16)) << update;
        ASSERT_EQ(part.m_y, 200 << 16);
    }
    EXPECT_EQ(part.m_speed, 30000 << 16);

    // Walkers from 30,000 pixels out, facing left, walking backward 16 pixels a frame without turning, their
    // waves starting 1,000 pixels ahead.
    m_list.Clear();
    UseParams({{P_MINIONS, 0},
               {P_PART_SPEED, 0},
               {P_PART_ANIM, PART_OPEN + 1},
               {P_A2_WALK, 1},
               {P_A2_HOME, 1000},
               {P_A2_TURN, 0},
               {P_A2_SPEED, 16 << 16},
               {P_A2_WAVE_PERIOD, 100},
               {P_WAVE_AHEAD, 1000}});
    CBoss* boss = AttackingBoss();
    ASSERT_NE(boss, nullptr);
    auto* walkers = new CAttack2(*boss, AttackRows()[1]);
    m_list.Add(walkers, ATTACK_LAYER, 1, 0);
    m_list.Flush();
    PlaceParts(*boss, 30000 << 16, 240 << 16, 2048);
    for (int f = 0; f < 400; ++f) {
        Frame();
    }
    for (int k = 0; k < CAttack2::WALKERS; ++k) {
        const uint32_t way = Way(30000 << 16, walkers->m_walkX[k]);
        EXPECT_EQ(way % (16u << 16), 0u) << k;
        EXPECT_GT(way, 2768u << 16) << k; // past 32,767 pixels
        EXPECT_LT(walkers->m_walkX[k], 0) << k;
    }

    // The ring attack's parts from 30,000 pixels out, 1,000 pixels a frame toward the middle and on.
    m_list.Clear();
    UseParams({{P_MINIONS, 0},
               {P_PART_SPEED, 0},
               {P_A16_LAUNCH, 1},
               {P_A16_TURN, 4096},
               {P_A16_ARRIVE, 0},
               {P_A16_SPEED, 1000 << 16}});
    boss = AttackingBoss();
    ASSERT_NE(boss, nullptr);
    auto* rings = new CAttack16(*boss, AttackRows()[3]);
    m_list.Add(rings, ATTACK_LAYER, 1, 0);
    m_list.Flush();
    PlaceParts(*boss, 30000 << 16, 240 << 16, 0);
    ASSERT_GE(Until([&] { return rings->m_stage == 2; }, 10), 0);
    for (int f = 0; f < 64; ++f) {
        Frame();
    }
    EXPECT_EQ(rings->m_stage, 2); // the gathering waits for parts no box takes
    for (int i = 0; i < PART_COUNT; ++i) {
        // 64,000 pixels to the left: past -32,768 and on from 32,767.
        EXPECT_EQ(Way(rings->m_partX[i], 30000 << 16), 64000u << 16) << i;
        EXPECT_GT(rings->m_partX[i], 0) << i;
        EXPECT_EQ(rings->m_partY[i], 240 << 16) << i;
    }
}

// The steps and growths whose every value plays as loaded, at their extremes
// (tests/support/extreme_fields.h).
TEST(Vt130Fields, EveryStepAndGrowthPlaysAtItsExtremes) {
    testing_support::ExpectFieldsPlayAtTheirExtremes(UNIT_ROW, DIFFICULTY_HARD,
                                                     {P_PART_ANIM, P_PART_GROW, P_TRAIL_ANIM, P_BURST_ANIM,
                                                      P_A4_WIDTH_STEP, P_A8_WIDTH_STEP, P_AURA_GROW,
                                                      P_AURA_SHRINK});
}

} // namespace
