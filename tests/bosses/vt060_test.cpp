// vt060 on a field of enemy area without art: the random pick and a mask without attacks, the wind-up that
// waits for its animation, the rings' delays, the bounce shot's start inside the screen, the bomb's burst
// distance, the laser's bounces and trail, and the miss rule of every attack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "bosses/param_bounds.h"
#include "bosses/unit_motion.h"
#include "bosses/unit_params.h"
#include "bosses/vt060.h"
#include "bosses/vt060_attacks.h"
#include "bosses/vt060_unit.h"
#include "play/game_state.h"
#include "runtime/random.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/minion_counts.h"
#include "tests/support/shot_steps.h"
#include "tools/forge/params_vt060.h"

namespace {

using testing_support::BossTest;
using testing_support::TestField;
using namespace vt060;

constexpr int32_t ONE = 0x10000;

class Vt060Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        vlt::mStageId = 6;
        vlt::mMarkerX = 600;
        vlt::mMarkerY = 440;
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
    void UseParams(std::initializer_list<std::pair<int, int32_t>> changes) {
        testing_support::AdoptChangedParams(mUnit, Params(), forge::Vt060Params(forge::VT060_NORMAL), changes,
                                            "vt060");
    }
    CBoss* MakeBoss() {
        CreateBoss(&m_list);
        m_list.Flush();
        return mBoss;
    }
    // A boss whose timer runs out on the first frame with the rings due, that frame run: the wind-up starts.
    CBoss* StartRingsWindup() {
        mission.active = true;
        CBoss* boss = MakeBoss();
        if (boss != nullptr) {
            boss->m_timer = 1;
            mission.attackDue = true;
            RingsFrame();
        }
        return boss;
    }
    // A frame with the rings as the script's list.
    void RingsFrame() {
        mission.list = kRings;
        Frame();
    }
    template <class T> T* Add(T* task, int layer = SHOT_LAYER) {
        m_list.Add(task, static_cast<uint32_t>(layer), 1, 0);
        m_list.Flush();
        return task;
    }

    static constexpr int32_t kRings[] = {ATTACK_RINGS};
    TestField field;
};

std::set<int> AttacksIn(TaskList& list) {
    return testing_support::AttacksIn<CAttack0, CAttack1, CAttack2, CAttack3, CAttack4, CAttack5, CAttack6>(
        list);
}

TEST_F(Vt060Test, TheRandomPickGivesEachOfTheSevenAttacksAndAMaskWithoutThemStartsNone) {
    std::set<int> chosen;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        SeedRandom1(seed);
        UseParams({{P_IDLE_LIMIT, 1}, {P_MINIONS, 0}, {P_WINDUP_DELAY, 0}, {P_WINDUP_ANIM, 7 * ONE - 1}});
        ASSERT_NE(MakeBoss(), nullptr);
        std::set<int> seen;
        for (int f = 0; f < 10 && seen.empty(); ++f) {
            Frame();
            seen = AttacksIn(m_list);
        }
        ASSERT_EQ(seen.size(), 1u) << "seed " << seed;
        chosen.insert(*seen.begin());
        m_list.Clear();
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));

    // A mask of none of the unit's bits (the load's rule keeps a block's mask to them; the frame is asked).
    UseParams({{P_IDLE_LIMIT, 1}, {P_MINIONS, 0}, {P_WINDUP_DELAY, 0}});
    mUnit.mParamStore[P_ATTACK_MASK] = 0x80;
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    for (int f = 0; f < 200; ++f) {
        Frame();
    }
    EXPECT_EQ(boss->m_state & ~BS_WAIT_TURN, BS_ATTACK);
    EXPECT_TRUE(AttacksIn(m_list).empty());
    EXPECT_GT(boss->m_timer, 14000);
}

TEST_F(Vt060Test, TheWindupAnimatesAfterItsDelayAndTheAttackStartsTheFrameAfterItEnds) {
    // A step past the loop reaches the last cell in one frame.
    for (const auto& [step, animFrames] :
         {std::pair{ONE, 7}, std::pair{3 * ONE, 3}, std::pair{INT32_MAX - 7 * ONE + 1, 1}}) {
        SCOPED_TRACE(step);
        UseParams(
            {{P_ATTACK_MASK, ATTACK_RINGS}, {P_MINIONS, 0}, {P_WINDUP_DELAY, 12}, {P_WINDUP_ANIM, step}});
        CBoss* boss = StartRingsWindup();
        ASSERT_NE(boss, nullptr);
        ASSERT_EQ(boss->m_state, BS_WINDUP);
        EXPECT_EQ(boss->m_windup, 1);
        int frames = 1;
        while (boss->m_state == BS_WINDUP && frames < 100) {
            const int32_t anim = boss->m_anim;
            const int32_t stateFrame = boss->m_stateFrame;
            RingsFrame();
            ++frames;
            if (boss->m_state == BS_WINDUP && stateFrame + 1 <= 12) {
                EXPECT_EQ(boss->m_anim, anim) << "before the delay, frame " << frames;
            }
            EXPECT_LT(boss->m_anim, 7 * ONE);
        }
        // 12 frames of delay, those of the animation, then the start on the next frame.
        EXPECT_EQ(frames, 1 + 12 + animFrames + 1);
        EXPECT_EQ(boss->m_state, BS_ATTACK);
        EXPECT_EQ(AttacksIn(m_list), (std::set<int>{4}));
        m_list.Clear();
    }
}

// The wind-up's timer, as long as the attack ceiling, ends it when its animation does not: a slow step
// takes its own time, and a standing step or a delay past the timer leaves the start to the timer.
TEST_F(Vt060Test, ASlowOrStandingWindupEndsByItsAnimationOrItsTimer) {
    struct Case {
        const char* name;
        int32_t delay, step;
        int frames; // in the wind-up, counted as below
    };
    const Case cases[] = {
        {"a slow step", 12, 1 << 10, 1 + 12 + 448 + 1},
        {"a standing step", 0, 0, 1 + BOSS_ATTACK_CEILING},
        {"a delay past the timer", 20000, ONE, 1 + BOSS_ATTACK_CEILING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseParams({{P_ATTACK_MASK, ATTACK_RINGS},
                   {P_MINIONS, 0},
                   {P_WINDUP_DELAY, c.delay},
                   {P_WINDUP_ANIM, c.step}});
        EXPECT_EQ(Param(P_WINDUP_DELAY), c.delay);
        EXPECT_EQ(Param(P_WINDUP_ANIM), c.step);
        CBoss* boss = StartRingsWindup();
        ASSERT_NE(boss, nullptr);
        ASSERT_EQ(boss->m_state, BS_WINDUP);
        int frames = 1;
        while (boss->m_state == BS_WINDUP && frames < 20000) {
            RingsFrame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(boss->m_state, BS_ATTACK);
        m_list.Clear();
    }
}

TEST_F(Vt060Test, TheRingsWaitForTheirDelaysAndTheDoubleRingComesOnce) {
    UseParams({{P_MINIONS, 0}, {P_A4_DELAY, 25}, {P_A5_DELAY, 7}, {P_RING0_SPEED, 0}, {P_RING1_SPEED, 0}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_state = BS_ATTACK;
    Add(new CAttack4(*boss, AttackRows()[4]), ATTACK_LAYER);
    int first = -1;
    for (int f = 1; f <= 40 && first < 0; ++f) {
        Frame();
        if (CountOf<CRingShot>() > 0) {
            first = f;
        }
    }
    EXPECT_EQ(first, 25 + 1);
    EXPECT_EQ(CountOf<CRingShot>(), 32);
    m_list.Clear();
    boss = MakeBoss();
    boss->m_state = BS_ATTACK;
    Add(new CAttack5(*boss, AttackRows()[5]), ATTACK_LAYER);
    first = -1;
    for (int f = 1; f <= 100; ++f) {
        Frame();
        if (first < 0 && CountOf<CRingShot>() > 0) {
            first = f;
        }
    }
    EXPECT_EQ(first, 7 + 10 + 1);
    EXPECT_EQ(CountOf<CRingShot>(), 128);
}

// A period loads as it is: 0 fires nothing for the attack's whole length, a negative one fires on the
// multiples of its size as the forged period does on its own.
TEST_F(Vt060Test, APeriodOfZeroFiresNothingAndANegativeOneOnTheMultiplesOfItsSize) {
    struct Case {
        const char* name;
        int row;
        int field;
        int32_t period;
        bool fires;
    };
    const Case cases[] = {
        {"bounce shots, forged period", 0, P_A0_PERIOD, forge::Vt060Params(forge::VT060_NORMAL)[P_A0_PERIOD],
         true},
        {"bounce shots, period 0", 0, P_A0_PERIOD, 0, false},
        {"bounce shots, period -5", 0, P_A0_PERIOD, -5, true},
        {"blooms, forged period", 3, P_A3_PERIOD, forge::Vt060Params(forge::VT060_NORMAL)[P_A3_PERIOD], true},
        {"blooms, period 0", 3, P_A3_PERIOD, 0, false},
        {"blooms, period -1", 3, P_A3_PERIOD, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.Clear();
        UseParams({{P_MINIONS, 0}, {c.field, c.period}});
        ASSERT_EQ(Param(c.field), c.period);
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        boss->m_state = BS_ATTACK;
        boss->m_timer = BOSS_ATTACK_CEILING;
        const AttackRow& row = AttackRows()[c.row];
        m_list.Add(row.mCreate(*boss, row), ATTACK_LAYER, 1, 0);
        m_list.Flush();
        int shots = 0;
        for (int f = 0; f < 400 && CountOf<CAttack0>() + CountOf<CAttack3>() > 0; ++f) {
            Frame();
            shots = std::max(shots, CountOf<CBounceShot>() + CountOf<CBloomShot>());
        }
        EXPECT_EQ(CountOf<CAttack0>() + CountOf<CAttack3>(), 0) << "the attack ran its length";
        EXPECT_EQ(shots > 0, c.fires);
    }
}

TEST_F(Vt060Test, ABounceShotStartsInsideAndABombBurstsAfterTwoHundredPixels) {
    UseParams({{P_A2_BOMB_SPEED, 4 * ONE}});
    auto* shot = Add(new CBounceShot(-20 * ONE, 700 * ONE));
    EXPECT_EQ(shot->m_x, 4 * ONE);
    EXPECT_EQ(shot->m_y, 476 * ONE);
    m_list.Clear();
    Add(new CBomb(100 * ONE, 240 * ONE, 0));
    int updates = 0;
    while (CountOf<CBomb>() > 0 && updates < 100) {
        Frame();
        ++updates;
    }
    EXPECT_EQ(updates, 52);
    ASSERT_EQ(CountOf<CCrossBlast>(), 1);
    for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
        if (auto* cross = dynamic_cast<CCrossBlast*>(m_list.GetCurrent())) {
            EXPECT_EQ(cross->m_x, (100 + 208) * ONE);
        }
    }
}

// A shot steps its speed along its angle: a negative speed flies backwards and one of many pixels takes them
// all in one step, and a bloom shot opens once it has counted 60 pixels of its speed (0 never counts, a
// negative speed counts away from it).
TEST_F(Vt060Test, ShotsStepTheirSpeedsAsLoaded) {
    enum Shot { SPRAY, BOMB, BLOOM, RING, MINION };
    using Case = testing_support::ShotStepCase<Shot>;
    const Case cases[] = {
        {"spray shot backwards", SPRAY, P_A1_SHOT_SPEED, -3 * ONE, {317, 314, 311}},
        {"spray shot of 40 pixels", SPRAY, P_A1_SHOT_SPEED, 40 * ONE, {360, 400, 440}},
        {"bomb backwards", BOMB, P_A2_BOMB_SPEED, -2 * ONE, {318, 316, 314}},
        {"bomb of 90 pixels", BOMB, P_A2_BOMB_SPEED, 90 * ONE, {410, 500, 590}},
        {"bloom shot of 25 pixels", BLOOM, P_A3_SPEED, 25 * ONE, {345, 370, -1}},
        {"bloom shot standing", BLOOM, P_A3_SPEED, 0, {320, 320, 320}},
        {"bloom shot backwards, never counting", BLOOM, P_A3_SPEED, -25 * ONE, {295, 270, 245}},
        {"ring shot backwards", RING, P_RING0_SPEED, -5 * ONE, {315, 310, 305}},
        {"minion shot of 30 pixels", MINION, P_MINION_SHOT_SPEED, 30 * ONE, {350, 380, 410}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseParams({{c.field, c.speed}});
        const int32_t x = 320 * ONE;
        const int32_t y = 200 * ONE;
        switch (c.shot) {
        case SPRAY:
            testing_support::ExpectStepsAlongX(std::make_unique<CSprayShot>(x, y, 0), c.x);
            break;
        case BOMB:
            testing_support::ExpectStepsAlongX(std::make_unique<CBomb>(x, y, 0), c.x);
            break;
        case BLOOM:
            testing_support::ExpectStepsAlongX(std::make_unique<CBloomShot>(x, y, 0), c.x);
            break;
        case RING:
            testing_support::ExpectStepsAlongX(std::make_unique<CRingShot>(x, y, 0, 0), c.x);
            break;
        case MINION:
            testing_support::ExpectStepsAlongX(std::make_unique<vt060::CMinionShot>(x, y, 0), c.x);
            break;
        }
        m_list.Clear();
    }
}

// The spray goes out within twice the beams' half-spread of the marker's direction, from its near edge: a
// half-spread of 0 or below draws from a bound of 1, so every shot flies at the aim less the half-spread (a
// negative one on the far side). The half-spread is an angle: one of any size wraps.
TEST_F(Vt060Test, TheSprayTakesAnyHalfSpread) {
    struct Case {
        int32_t spread;
        std::set<int> offsets; // of the shots' angles from the marker's direction; empty: any
    };
    const Case cases[] = {
        {0, {0}},        {-100, {100}},    {2, {-2, -1, 0, 1}},
        {INT32_MAX, {}}, {INT32_MIN, {0}}, // 0 modulo a turn, and below 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spread);
        m_list.Clear();
        UseParams({{P_MINIONS, 0}, {P_A1_SPREAD, c.spread}, {P_A1_SPREAD_TIME, 0}});
        ASSERT_EQ(Param(P_A1_SPREAD), c.spread);
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        boss->m_state = BS_ATTACK;
        boss->m_timer = BOSS_ATTACK_CEILING;
        const AttackRow& row = AttackRows()[1];
        auto* attack = static_cast<CAttack1*>(row.mCreate(*boss, row).release());
        m_list.Add(attack, ATTACK_LAYER, 1, 0);
        m_list.Flush();
        const int base = MarkerAngleFrom(attack->m_x, attack->m_y);
        int shots = 0;
        for (int f = 0; f < 40 && CountOf<CAttack1>() > 0; ++f) {
            Frame();
            for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
                if (auto* shot = dynamic_cast<CSprayShot*>(m_list.GetCurrent())) {
                    ++shots;
                    if (!c.offsets.empty()) {
                        EXPECT_EQ(c.offsets.count(AngleDiff(shot->m_angle, base)), 1u) << shot->m_angle;
                    }
                }
            }
        }
        EXPECT_GT(shots, 0);
    }
}

// While it bounces, a bullet faster than the screen is wide turns back at each look ahead, so it never
// goes more than a step beyond the screen's edges, whichever way it flies; once its bounce time is over its
// first free step (wrapping at the greatest speeds) takes it off the screen, where it is removed.
TEST_F(Vt060Test, ABouncingBulletOfAnySpeedStaysWithinAStepOfTheScreenThenLeaves) {
    for (int32_t speed : {INT32_MAX, INT32_MIN, 900 * ONE, -3 * ONE}) {
        for (uint32_t seed : {5u, 6u, 7u}) {
            SCOPED_TRACE(testing::Message() << speed << " seed " << seed);
            UseParams({{P_A0_SPEED, speed}, {P_A0_BOUNCE_TIME, 100}});
            EXPECT_EQ(Param(P_A0_SPEED), speed);
            SeedRandom1(seed);
            CBounceShot shot(320 * ONE, 240 * ONE);
            const int64_t reach = std::abs(int64_t{speed});
            for (int frame = 0; frame <= 100; ++frame) {
                ASSERT_TRUE(shot.Update()) << "frame " << frame + 1;
                EXPECT_LE(std::abs(shot.m_x - int64_t{320 * ONE}), reach + 316 * ONE)
                    << "frame " << frame + 1;
                EXPECT_LE(std::abs(shot.m_y - int64_t{240 * ONE}), reach + 236 * ONE)
                    << "frame " << frame + 1;
            }
            int free = 0;
            while (free < 400 && shot.Update()) {
                ++free;
            }
            EXPECT_LE(free, std::abs(speed) > 700 * ONE ? 1 : 400 - 1);
            m_list.Clear();
        }
    }
}

// The bullets' and bombs' cells are read masked to their loops and the cross's size clamped to its bars, so
// an animation step of any size or sign plays: a bullet's cell is its sum with the step, masked.
TEST_F(Vt060Test, MaskedAndClampedAnimationStepsOfAnySizeKeepTheirCells) {
    struct Case {
        int field;
        int32_t step;
    };
    const Case cases[] = {{P_A0_ANIM, INT32_MAX},      {P_A0_ANIM, INT32_MIN},    {P_A0_ANIM, -ONE},
                          {P_A2_BOMB_ANIM, INT32_MAX}, {P_A2_BOMB_ANIM, -ONE},    {P_A2_BOMB_ANIM, 9 * ONE},
                          {P_CROSS_ANIM, INT32_MAX},   {P_CROSS_ANIM, INT32_MIN}, {P_CROSS_ANIM, 40 * ONE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " step " << c.step);
        UseParams({{c.field, c.step}, {P_A0_BOUNCE_TIME, 1000}, {P_A2_BOMB_SPEED, 0}});
        ASSERT_EQ(Param(c.field), c.step);
        if (c.field == P_CROSS_ANIM) {
            CCrossBlast cross(320 * ONE, 240 * ONE);
            int updates = 0;
            while (updates < 200 && cross.Update()) {
                ++updates;
            }
            EXPECT_EQ(updates, 120);
            continue;
        }
        const uint32_t mask = c.field == P_A0_ANIM ? 0x3FFFF : 0x7FFFF;
        CBounceShot shot(320 * ONE, 240 * ONE);
        CBomb bomb(320 * ONE, 240 * ONE, 0);
        uint32_t anim = 0;
        for (int frame = 1; frame <= 5; ++frame) {
            anim = (anim + static_cast<uint32_t>(c.step)) & mask;
            if (c.field == P_A0_ANIM) {
                ASSERT_TRUE(shot.Update());
                EXPECT_EQ(static_cast<uint32_t>(shot.m_anim), anim) << frame;
            } else {
                ASSERT_TRUE(bomb.Update());
                EXPECT_EQ(static_cast<uint32_t>(bomb.m_anim), anim) << frame;
            }
        }
        m_list.Clear();
    }
}

// The minion count is the block's, more than the kill list's room, up to the boss's capacity; 0 or below
// is none.
TEST_F(Vt060Test, TheBossKeepsTheMinionCountOfItsBlockUpToItsCapacity) {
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

// Attack 3's bloom shots go out at sixteen angle units a frame; the product wraps as an angle does, so an
// attack whose length and firing time never come fires on past the 32-bit edge of that product.
TEST_F(Vt060Test, TheBloomVolleysTurnOnPastTheEdgeOfTheirAngleProduct) {
    UseParams({{P_MINIONS, 0}, {P_A3_LENGTH, INT32_MAX}, {P_A3_FIRE_TIME, INT32_MAX}, {P_A3_PERIOD, 1}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    boss->m_state = BS_ATTACK;
    boss->m_timer = BOSS_ATTACK_CEILING;
    const AttackRow& row = AttackRows()[3];
    auto* attack = static_cast<CAttack3*>(row.mCreate(*boss, row).release());
    m_list.Add(attack, ATTACK_LAYER, 1, 0);
    m_list.Flush();
    const int32_t first = (INT32_MAX >> 4) - 1; // its product with 16 is the last below the edge
    attack->m_frame = first;
    std::vector<int> angles;
    std::set<int> seen;
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        ASSERT_EQ(CountOf<CAttack3>(), 1);
        std::set<int> volley;
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
            auto* shot = dynamic_cast<CBloomShot*>(m_list.GetCurrent());
            if (shot != nullptr && seen.insert(shot->m_angle).second) {
                volley.insert(shot->m_angle);
            }
        }
        ASSERT_EQ(volley.size(), 4u) << frame;
        angles.push_back(*volley.begin());
    }
    // 16 x 134217726 ... 134217729: the volleys turn on by 16 across the product's wrap.
    EXPECT_EQ(angles, (std::vector<int>{4064 - 1024 * 3, 4080 - 1024 * 3, 0, 16}));
}

TEST_F(Vt060Test, ALaserBouncesInsideTheScreenAndItsTrailFollowsThirtyFramesBehind) {
    UseParams({{P_LASER_SPEED, 3 * ONE}, {P_LASER_BOUNCE_TIME, 400}});
    auto* laser = Add(new CLaser(320 * ONE, 240 * ONE, 300));
    std::vector<POINT> heads;
    for (int f = 0; f < 400; ++f) {
        heads.push_back(laser->m_points[0]);
        Frame();
        const POINT& head = laser->m_points[0];
        ASSERT_GE(head.x, 0) << f;
        ASSERT_LE(head.x, 639 * ONE) << f;
        ASSERT_GE(head.y, 0) << f;
        ASSERT_LE(head.y, 479 * ONE) << f;
        // Point i stands where the head stood 30 i frames ago (within a pixel at the corners it cut).
        for (int i = 1; i < CLaser::POINTS; ++i) {
            const int ago = static_cast<int>(heads.size()) - 1 - CLaser::LAG * i;
            if (ago >= 0 && ago < static_cast<int>(heads.size())) {
                EXPECT_NEAR(laser->m_points[i].x, heads[static_cast<size_t>(ago)].x, 4 * ONE)
                    << f << " " << i;
                EXPECT_NEAR(laser->m_points[i].y, heads[static_cast<size_t>(ago)].y, 4 * ONE)
                    << f << " " << i;
            }
        }
    }
}

TEST_F(Vt060Test, EveryAttackEarnsItsBitUnlessABombOrALostLifeCameBetween) {
    for (int k = 0; k < ATTACK_ROW_COUNT; ++k) {
        SCOPED_TRACE(k);
        for (int spoil : {0, 1, 2}) {
            SCOPED_TRACE(spoil);
            mAttackBits = 0;
            UseParams({{P_MINIONS, 0}});
            CBoss* boss = MakeBoss();
            ASSERT_NE(boss, nullptr);
            boss->m_state = BS_ATTACK;
            m_list.Add(AttackRows()[k].mCreate(*boss, AttackRows()[k]), ATTACK_LAYER, 1, 0);
            m_list.Flush();
            for (int f = 0; f < 1500 && (boss->m_state & BS_ATTACK_END) == 0; ++f) {
                vlt::mEraseState = spoil == 1 && f == 30 ? 1 : 0;
                vlt::mPlayFlags = spoil == 2 && f == 30 ? 0 : PF_PLAYING;
                Frame();
            }
            vlt::mEraseState = 0;
            vlt::mPlayFlags = PF_PLAYING;
            EXPECT_NE(boss->m_state & BS_ATTACK_END, 0u);
            EXPECT_EQ((mAttackBits & (1u << k)) != 0, spoil == 0);
            m_list.Clear();
        }
    }
}

// A bloom opens once its step has crossed its ten stages; a step of 0 keeps it closed until an erase. A
// laser of speed 0 stands where it was made, and a negative one flies backwards.
TEST_F(Vt060Test, BloomsAndLasersTakeSlowStandingAndBackwardStepsAsLoaded) {
    for (const auto& [step, opens] : {std::pair{1 << 10, 640}, std::pair{0, 0}}) {
        SCOPED_TRACE(step);
        UseParams({{P_A3_BLOOM_ANIM, step}});
        EXPECT_EQ(Param(P_A3_BLOOM_ANIM), step);
        CBloom bloom(320 * ONE, 240 * ONE);
        int updates = 1;
        while (updates <= 2000 && bloom.Update()) {
            ++updates;
        }
        EXPECT_EQ(updates, opens == 0 ? 2001 : opens);
        if (opens == 0) {
            vlt::mEraseState = 1;
            EXPECT_FALSE(bloom.Update());
            vlt::mEraseState = 0;
        }
        m_list.Clear();
    }
    for (const auto& [speed, x] : {std::pair{0, 320}, std::pair{-2 * ONE, 300}}) {
        SCOPED_TRACE(speed);
        UseParams({{P_LASER_SPEED, speed}, {P_LASER_BOUNCE_TIME, 400}});
        EXPECT_EQ(Param(P_LASER_SPEED), speed);
        auto* laser = Add(new CLaser(320 * ONE, 240 * ONE, 0));
        for (int frame = 0; frame < 10; ++frame) {
            Frame();
        }
        ASSERT_EQ(CountOf<CLaser>(), 1);
        EXPECT_EQ(laser->m_points[0].x >> 16, x);
        EXPECT_EQ(laser->m_points[0].y, 240 * ONE);
        m_list.Clear();
    }
}

// A laser's head bounces on the screen for its bounce time however fast it is, however long the time,
// then leaves, and the laser ends once its trail has followed: a head that turns faster than the trail's
// records hold leaves points flying on uncut, wrapping, until the end reaches them.
TEST_F(Vt060Test, ALaserOfAnyStepBouncesOnTheScreenAndEnds) {
    struct Case {
        const char* name;
        int32_t speed, bounce;
    };
    const Case cases[] = {
        {"forty pixels a frame", 40 * ONE, 400},
        {"the greatest step", INT32_MAX, 600},
        {"the greatest step backwards", INT32_MIN, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseParams({{P_LASER_SPEED, c.speed}, {P_LASER_BOUNCE_TIME, c.bounce}});
        EXPECT_EQ(Param(P_LASER_BOUNCE_TIME), c.bounce);
        const int32_t loaded = Param(P_LASER_SPEED);
        EXPECT_EQ(loaded, c.speed);
        auto* laser = Add(new CLaser(320 * ONE, 240 * ONE, 300));
        for (int f = 0; f < c.bounce; ++f) {
            Frame();
            ASSERT_EQ(CountOf<CLaser>(), 1) << f;
            const POINT& head = laser->m_points[0];
            ASSERT_TRUE(head.x >= 0 && head.x <= 639 * ONE && head.y >= 0 && head.y <= 479 * ONE) << f;
        }
        int after = 0;
        while (after < 1000 && CountOf<CLaser>() == 1) {
            Frame();
            ++after;
        }
        EXPECT_LE(after,
                  CLaser::LAG * (CLaser::POINTS - 1) + 2 + 640 * ONE / (std::abs(int64_t{loaded}) / 2));
        EXPECT_EQ(CountOf<CLaser>(), 0);
        m_list.Clear();
    }
}

// Lasers that bounce for ever are ended only by an erase or the clear: volleys pile them up only to the most
// that stand at once, past which a volley starts none (each counted), and the count follows the lasers that
// end.
TEST_F(Vt060Test, LasersThatBounceForEverStandAtMostTheirMostAtOnce) {
    m_list.Create(2048, 16, 32); // room for more than the most
    UseParams({{P_MINIONS, 0}, {P_LASER_BOUNCE_TIME, INT32_MAX}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    const AttackRow* row = nullptr;
    for (int i = 0; i < ATTACK_ROW_COUNT; ++i) {
        row = AttackRows()[i].mBit == ATTACK_LASERS ? &AttackRows()[i] : row;
    }
    ASSERT_NE(row, nullptr);
    const int64_t refused = gLaserBound.Refused();
    constexpr int kVolleys = CLaser::LIVING_MOST / 128 + 2;
    for (int volley = 0; volley < kVolleys; ++volley) {
        CAttack6 attack(*boss, *row);
        attack.Update();
        m_list.Flush();
        EXPECT_EQ(CountOf<CLaser>(), std::min(128 * (volley + 1), CLaser::LIVING_MOST)) << volley;
    }
    EXPECT_EQ(gLaserBound.Refused() - refused, 128 * kVolleys - CLaser::LIVING_MOST);
    for (int f = 0; f < 100; ++f) {
        Frame();
    }
    EXPECT_EQ(CountOf<CLaser>(), CLaser::LIVING_MOST);
    m_list.Clear();
    EXPECT_EQ(CLaser::mLiving, 0);
}

// The trails of the lasers that stand share a frame's line pixels evenly: a trail paints its lines from the
// head back while they fit its share and leaves out the rest (counted); a lone laser, or one at a forged
// speed among the most that stand, paints its whole trail.
TEST_F(Vt060Test, TheLasersTrailsShareAFramesLinePixels) {
    struct Case {
        const char* name;
        int32_t speed;
        int standing; // lasers that stand with it
        bool whole;   // its whole trail painted
    };
    const Case cases[] = {
        {"the greatest step alone", INT32_MAX, 1, true},
        {"the greatest step among 128", INT32_MAX, 128, false},
        {"the least step among the most", INT32_MIN, CLaser::LIVING_MOST, false},
        {"two pixels among the most", 2 * ONE, CLaser::LIVING_MOST, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseParams({{P_LASER_SPEED, c.speed}, {P_LASER_BOUNCE_TIME, INT32_MAX}});
        CLaser laser(320 * ONE, 240 * ONE, 300);
        for (int f = 0; f < 400; ++f) {
            ASSERT_TRUE(laser.Update());
        }
        CLaser::Line whole[CLaser::LINES_MOST];
        const int wholeCount = laser.TrailLines(whole);
        int64_t wholePixels = 0;
        for (int i = 0; i < wholeCount; ++i) {
            wholePixels += CLaser::LinePixels(whole[i].from, whole[i].to);
        }
        ASSERT_GE(wholeCount, CLaser::POINTS - 1);

        std::vector<std::unique_ptr<CLaser>> others;
        for (int k = 1; k < c.standing; ++k) {
            others.push_back(std::make_unique<CLaser>(320 * ONE, 240 * ONE, 0));
        }
        ASSERT_EQ(CLaser::mLiving, c.standing);
        const int64_t refused = gLaserLineBound.Refused();
        CLaser::Line lines[CLaser::LINES_MOST];
        const int count = laser.TrailLines(lines);
        int64_t pixels = 0;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(lines[i].from.x, whole[i].from.x) << i; // the same lines, from the head back
            EXPECT_EQ(lines[i].to.y, whole[i].to.y) << i;
            EXPECT_EQ(lines[i].colour, whole[i].colour) << i;
            pixels += CLaser::LinePixels(lines[i].from, lines[i].to);
        }
        EXPECT_LE(pixels, CLaser::LINE_PIXELS_MOST / c.standing);
        EXPECT_EQ(count == wholeCount, c.whole);
        EXPECT_EQ(gLaserLineBound.Refused() - refused, wholePixels - pixels);
    }
}

} // namespace
