// vt100 on a field of enemy area without art: the drop pool's meetings, bursts and life, the attack
// choice and the pods' count, the minions' commanded fire and their shot bit, the lasers' emission and
// their hits, the pods' target and turns, and the serpents' bounded trails.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bosses/param_bounds.h"
#include "bosses/unit_params.h"
#include "bosses/vt100.h"
#include "bosses/vt100_attacks.h"
#include "bosses/vt100_unit.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "play/stage_table.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/shed_intervals.h"
#include "tools/forge/params_vt100.h"

namespace {

using testing_support::BossTest;
using testing_support::TestField;
using namespace vt100;

class Vt100Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        vlt::mStageId = 29; // a first half
        vlt::mMarkerX = 600;
        vlt::mMarkerY = 240;
        vlt::mGameKind = GK_NORMAL;
        mAttackBits = 0;
        mAttackMissed = 0;
        mPodCount = POD_COUNT_FIRST;
        mPool = nullptr;
        mUnit.mRow = UNIT_ROW;
        UseParams({});
    }
    void TearDown() override {
        m_list.Clear();
        m_list.SetForceMask(1);
        mPool = nullptr;
        for (auto& set : mLaserSets) {
            set.reset();
        }
        mBossState = nullptr;
        FreeUnitParams(mUnit);
        BossTest::TearDown();
    }

    // The NORMAL column with some fields changed, in their order.
    void UseParams(const std::vector<std::pair<int, int32_t>>& changes) {
        std::vector<int32_t> values = forge::Vt100Params(forge::VT100_NORMAL);
        for (const auto& [index, value] : changes) {
            values[static_cast<size_t>(index)] = value;
        }
        AdoptParams(mUnit, Params(), values.data(), static_cast<uint32_t>(values.size() * 4), "vt100");
    }

    // The live boss of the fixture's list.
    CBoss* MakeBoss() {
        CreateBoss(&m_list);
        m_list.Flush();
        for (m_list.Begin(8); !m_list.IsEnd(); m_list.Next()) {
            if (auto* boss = dynamic_cast<CBoss*>(m_list.GetCurrent())) {
                return boss;
            }
        }
        return nullptr;
    }

    // Starts the attacks of mask from the boss's next update.
    void StartMask(CBoss& boss, int32_t mask) {
        mUnit.mParamStore[P_ATTACK_MASK] = mask;
        boss.m_state = BS_WINDUP;
        boss.m_timer = 0;
        Frame();
    }

    // A new boss that starts the attacks of mask, and the first attack of class Attack it made.
    template <class Attack> Attack* Launch(int32_t mask) {
        CBoss* boss = MakeBoss();
        if (boss == nullptr) {
            ADD_FAILURE() << "no boss";
            return nullptr;
        }
        StartMask(*boss, mask);
        m_list.Flush();
        return FirstOn<Attack>(ATTACK_LAYER);
    }

    // The first task of class T on the list's layer, or null.
    template <class T> T* FirstOn(uint32_t layer) {
        T* found = nullptr;
        for (m_list.Begin(layer); !m_list.IsEnd() && !found; m_list.Next()) {
            found = dynamic_cast<T*>(m_list.GetCurrent());
        }
        return found;
    }

    void Frames(int count) {
        for (int f = 0; f < count; ++f) {
            Frame();
        }
    }

    // The boss's minions turning for good, so that none fires on its own.
    static void QuietMinions(CBoss& boss) {
        for (int i = 0; i < boss.MinionCount(); ++i) {
            if (auto* m = static_cast<vt100::CMinion*>(boss.Minion(i))) {
                m->m_state = MS_TURN;
                m->m_timer = 100000;
            }
        }
    }

    // The shots of one firing: a commanded minion's over ten frames, or else the boss's attack of mask over
    // frames frames, the minions quiet (the rings' stream shots, or the concerted fire's minion shots).
    int ShotsOfAFiring(bool minion, int32_t mask, int frames) {
        if (minion) {
            vt100::CMinion commanded(0);
            commanded.Trigger();
            for (int f = 0; f < 10; ++f) {
                if (!commanded.Update()) {
                    ADD_FAILURE() << "the minion went in frame " << f;
                    return -1;
                }
            }
            m_list.Flush();
            return CountOf<CMinionShot>();
        }
        CBoss* boss = MakeBoss();
        if (!boss) {
            ADD_FAILURE() << "no boss";
            return -1;
        }
        QuietMinions(*boss);
        StartMask(*boss, mask);
        Frames(frames);
        return mask == ATTACK_RINGS ? CountOf<CAttack8Shot>() : CountOf<CMinionShot>();
    }

    // The serpents swimming straight for ten frames from the attack's first, pausing one and swimming out
    // for twenty (out of reach within 140 frames), then the changes given.
    static std::vector<std::pair<int, int32_t>>
    SerpentParams(std::initializer_list<std::pair<int, int32_t>> changes) {
        std::vector<std::pair<int, int32_t>> all = {{P_SERPENT_CURVE, 0},
                                                    {P_A64_WAIT, 0},
                                                    {P_SERPENT_SWIM, 10},
                                                    {P_SERPENT_PAUSE, 1},
                                                    {P_SERPENT_OUT, 20}};
        all.insert(all.end(), changes);
        return all;
    }

    TestField field;
};

// The arms' canvas fades eight pixels at a time: every pixel value, at every place in a row whose length
// leaves a tail of single pixels, must come out as the one-pixel step gives it, its neighbours untouched.
TEST(Vt100Fade, ARowFadesEveryPixelAsTheOnePixelStepDoes) {
    for (int offset = 0; offset < 8; ++offset) {
        std::vector<uint8_t> row(256 + 16 + 3);
        for (size_t i = 0; i < row.size(); ++i) {
            row[i] = static_cast<uint8_t>(i * 97 + 13);
        }
        for (int v = 0; v < 256; ++v) {
            row[static_cast<size_t>(offset + v)] = static_cast<uint8_t>(v);
        }
        std::vector<uint8_t> faded = row;
        FadeRow(faded.data() + 1, static_cast<int32_t>(row.size()) - 2);
        EXPECT_EQ(faded.front(), row.front());
        EXPECT_EQ(faded.back(), row.back());
        for (size_t i = 1; i + 1 < row.size(); ++i) {
            ASSERT_EQ(faded[i], FadeStep(row[i]))
                << "offset " << offset << " byte " << i << " was " << static_cast<int>(row[i]);
        }
    }
    // The step itself: a value with bit 4 clear counts up, to 0x1F or more once bit 3 comes; with bit 4
    // set it stays.
    EXPECT_EQ(FadeStep(0x00), 0x01);
    EXPECT_EQ(FadeStep(0x07), 0x1F);
    EXPECT_EQ(FadeStep(0x0F), 0x10);
    EXPECT_EQ(FadeStep(0x1F), 0x1F);
    EXPECT_EQ(FadeStep(0xE7), 0xFF);
    EXPECT_EQ(FadeStep(0x6F), 0x70);
    EXPECT_EQ(FadeStep(0xFF), 0xFF);
}

// Every spark source at once, the boss standing at full size and the minions quiet.
TEST_F(Vt100Test, SparkIntervalsOfZeroOrBelowShedNothing) {
    testing_support::ExpectOnlyAPositiveIntervalSheds(
        [this](int32_t interval) {
            m_list.Clear();
            const int fields[] = {P_BOSS_SPARK0, P_BOSS_SPARK1, P_MINION_SPARK0, P_MINION_SPARK1};
            UseParams(
                {{fields[0], interval}, {fields[1], interval}, {fields[2], interval}, {fields[3], interval}});
            for (int field : fields) {
                ASSERT_EQ(Param(field), interval) << field;
            }
            CBoss* boss = MakeBoss();
            ASSERT_NE(boss, nullptr);
            boss->m_state = BS_TURN;
            boss->m_timer = 100000;
            boss->m_scale = 0x10000;
            QuietMinions(*boss);
        },
        [this] {
            Frames(30);
            return CountOf<CBossSpark>();
        });
}

// An attack's first wait of 0 ends in its first frame; a negative one never comes and holds the attack
// in its first phase (until the boss's ceiling frees the boss). Each attack from the boss's own start.
// The animation steps load as given: a step of any size or sign keeps the cell of the boss, a minion, a
// minion's shot and a segment shot inside its loop, frame after frame, and one that is not a whole number of
// loops moves it.
TEST_F(Vt100Test, AnimatedCellsStayInsideTheirLoopsWhateverTheStep) {
    enum Who { BOSS, MINION, MINION_SHOT, SEGMENT_SHOT };
    struct Animated {
        Who who;
        int field;
        int32_t loop;
    };
    const Animated animated[] = {{BOSS, P_BOSS_ANIM, BOSS_CELLS << 16},
                                 {MINION, P_MINION_ANIM, MINION_CELLS << 16},
                                 {MINION_SHOT, P_MINION_SHOT_ANIM, MINION_SHOT_CELLS << 16},
                                 {SEGMENT_SHOT, P_A64_SHOT_ANIM, 18 << 16}};
    for (const Animated& a : animated) {
        const int32_t steps[] = {INT32_MAX, INT32_MIN,         a.loop + 1,
                                 -1,        -a.loop - 0x10000, 3 * a.loop + 0x8000};
        for (const int32_t step : steps) {
            SCOPED_TRACE(testing::Message() << "field " << a.field << " step " << step);
            m_list.Clear();
            UseParams({{a.field, step}, {P_MINION_SHOT_SPEED, 0}, {P_A64_SHOT_SPEED, 0}});
            ASSERT_EQ(Param(a.field), step);
            CBoss* boss = a.who == BOSS ? MakeBoss() : nullptr;
            vt100::CMinion minion(0);
            CMinionShot minionShot(320 << 16, 240 << 16, 0);
            CAttack64Shot segmentShot(320 << 16, 240 << 16, 0);
            bool moved = false;
            for (int f = 0; f < 40; ++f) {
                int32_t anim = 0;
                switch (a.who) {
                case BOSS:
                    ASSERT_NE(boss, nullptr);
                    Frame();
                    anim = boss->m_anim;
                    break;
                case MINION:
                    ASSERT_TRUE(minion.Update());
                    anim = minion.m_anim;
                    break;
                case MINION_SHOT:
                    ASSERT_TRUE(minionShot.Update());
                    anim = minionShot.m_anim;
                    break;
                case SEGMENT_SHOT:
                    ASSERT_TRUE(segmentShot.Update());
                    anim = segmentShot.m_anim;
                    break;
                }
                if (anim < 0 || anim >= a.loop) {
                    ADD_FAILURE() << "cell " << (anim >> 16) << " in frame " << f;
                    break;
                }
                moved = moved || anim != 0;
            }
            EXPECT_EQ(moved, int64_t{step} % a.loop != 0);
        }
    }
    m_list.Clear();
}

TEST_F(Vt100Test, AFirstWaitOfZeroEndsInTheAttacksFirstFrameAndANegativeOneNever) {
    struct Row {
        int32_t bit;
        int wait;
    };
    const Row rows[] = {{1, P_A1_WAIT}, {2, P_A2_WAIT},   {4, P_A4_WAIT},
                        {8, P_A8_WAIT}, {16, P_A16_WAIT}, {64, P_A64_WAIT}};
    struct Case {
        int32_t wait;
        int frames;
        bool waiting;
    };
    for (const Row& r : rows) {
        for (const Case c : {Case{0, 1, false}, Case{-1, 300, true}, Case{INT32_MIN, 300, true}}) {
            SCOPED_TRACE(testing::Message() << "bit " << r.bit << " wait " << c.wait);
            m_list.Clear();
            mPool = nullptr;
            UseParams({{r.wait, c.wait}});
            ASSERT_EQ(Param(r.wait), c.wait);
            CBoss* boss = MakeBoss();
            ASSERT_NE(boss, nullptr);
            StartMask(*boss, r.bit); // the attack is made in this frame and first runs in the next
            CAttackBase* attack = nullptr;
            for (uint32_t layer = 0; layer < m_list.GetLayerCount() && !attack; ++layer) {
                attack = FirstOn<CAttackBase>(layer);
            }
            ASSERT_NE(attack, nullptr);
            Frames(c.frames);
            EXPECT_EQ(attack->m_phase == 0, c.waiting);
        }
    }
}

// ---- The drop pool -------------------------------------------------------------------------------------

Drop MakeDrop(int x, int y, int angle, int size, int age) {
    const int32_t speed = Param(P_POOL_SPEED);
    return {x << 16,
            y << 16,
            static_cast<int32_t>((static_cast<int64_t>(CosFx(angle)) * speed) >> 16),
            static_cast<int32_t>((static_cast<int64_t>(SinFx(angle)) * speed) >> 16),
            angle,
            size,
            age,
            0,
            0};
}

// The drops in the pool after those it holds, and no emission.
void PlaceDrops(CAttack2Pool& pool, std::initializer_list<Drop> drops) {
    pool.m_active = 0;
    for (const Drop& drop : drops) {
        pool.m_drops[pool.m_count++] = drop;
    }
}

// Turns are wrapped as angles each frame, the phases' divisors are worked in 64 bits, a chance is only
// compared with a draw and the pods' waits with the attack's frame: values past a turn, below zero or of
// many seconds load as they are, and only a divisor of 0 is taken to 1.
TEST_F(Vt100Test, TurnsPastATurnAndLongDivisorsLoadAsGiven) {
    const std::pair<int, int32_t> kept[] = {
        {P_A4_SPIN, 3 * 4096 + 5},
        {P_A8_RING_TURN1, -9000},
        {P_A8_FAN_TURN0, INT32_MAX},
        {P_A8_RING_TURN2, INT32_MIN},
        {P_SERPENT_CURVE, INT32_MAX},
        {P_A4_SHOT_PERIOD, -5},
        {P_A8_GROW, -1},
        {P_BEAM_NARROW, INT32_MIN},
        {P_POD_ORBIT_TURN, -100000},
        {P_A4_REMAKE, 50000},
        {P_A4_SHOT_PERIOD, 50000},
        {P_POOL_PERIOD, 50000},
        {P_A8_GROW, 50000},
        {P_A8_SHRINK, 50000},
        {P_BEAM_WIDEN, 50000},
        {P_BEAM_NARROW, 50000},
        {P_A4_GROW, 50000},
        {P_TRIGGER_SPREAD, 10000},
        {P_A128_SPREAD, 10000},
        {P_A1_OPEN, 50000},
        {P_A2_OPEN, 50000},
        {P_LASER_WIDEN, 1 << 24},
        {P_LASER_NARROW, 1 << 24},
        {P_LASER_CHIPS, 150},
        {P_LASER_CHIPS, -1},
        {P_SERPENT_SHOT_TURN, -9000},
        {P_POD_WAIT, 50000},
        {P_POD_WAIT_BEAM, 0},
        {P_BEAM_HOLD, -1},
        {P_POD_ORBIT, 50000},
    };
    for (const auto& [field, value] : kept) {
        SCOPED_TRACE(field);
        UseParams({{field, value}});
        EXPECT_EQ(Param(field), value);
    }
    UseParams({{P_A8_GROW, 0}, {P_A4_REMAKE, 0}, {P_TRIGGER_SPREAD, 0}});
    EXPECT_EQ(Param(P_A8_GROW), 1);
    EXPECT_EQ(Param(P_A4_REMAKE), 1);
    EXPECT_EQ(Param(P_TRIGGER_SPREAD), 1);
}

// A ring's turn of any value plays as its remainder of a whole turn: the greatest value as one step back a
// frame, the least as none.
TEST_F(Vt100Test, RingTurnsOfAnyValuePlayAsTheirRemainder) {
    const std::pair<int32_t, int32_t> alike[] = {{-1, INT32_MAX}, {0, INT32_MIN}, {16, 5 * 4096 + 16}};
    for (const auto& [plain, whole] : alike) {
        SCOPED_TRACE(whole);
        std::vector<int32_t> angles[2];
        for (int k = 0; k < 2; ++k) {
            m_list.Clear();
            UseParams({{P_A8_RING_TURN0, k == 0 ? plain : whole}});
            ASSERT_EQ(Param(P_A8_RING_TURN0), k == 0 ? plain : whole);
            CAttack8* rings = Launch<CAttack8>(ATTACK_RINGS);
            ASSERT_NE(rings, nullptr);
            for (int f = 0; f < 40 && FirstOn<CAttack8>(ATTACK_LAYER) == rings; ++f) {
                angles[k].push_back(rings->m_ringAngle[0]);
                Frame();
            }
        }
        ASSERT_GT(angles[0].size(), 2u);
        EXPECT_EQ(angles[0][1] != angles[0][2], plain != 0);
        EXPECT_EQ(angles[0], angles[1]);
    }
    m_list.Clear();
}

TEST_F(Vt100Test, DropsThatMeetMergeBurstOrPassByTheirSizes) {
    struct Case {
        int sizeA, sizeB, ageB;
        int count, size; // drops after the frame, and the first one's size
    };
    const Case cases[] = {
        {4, 4, 40, 1, 9},    // weights 5 + 5: one drop of size 9
        {4, 5, 40, 11, 0},   // total 11: a burst of eleven of the smallest
        {10, 3, 40, 15, 0},  // a biggest and a smaller always burst
        {10, 10, 40, 2, 10}, // two of the biggest pass through each other
        {0, 0, 5, 2, 0},     // young smallest drops do not merge
        {0, 0, 40, 1, 1},    // older ones do, head on at half the sum of radii
    };
    UseParams({{P_POOL_SPEED, 0x10000}, {P_POOL_MERGE_AGE, 30}, {P_POOL_RING_AGE, 1000}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sizeA << "+" << c.sizeB);
        CAttack2Pool pool(100 << 16, 100 << 16);
        // Head on, two pixels apart once both have moved: drop 0 is linked first and drop 1 meets it.
        PlaceDrops(pool, {MakeDrop(200, 200, 0, c.sizeA, 40), MakeDrop(204, 200, 2048, c.sizeB, c.ageB)});
        ASSERT_TRUE(pool.Update());
        EXPECT_EQ(pool.m_count, c.count);
        EXPECT_EQ(pool.m_drops[0].size, c.size);
        if (c.count > 2) {
            // The burst stands where the drop processed later stood.
            for (int i = 0; i < pool.m_count; ++i) {
                EXPECT_EQ(pool.m_drops[i].x, 203 << 16);
            }
        }
    }
}

TEST_F(Vt100Test, MergedDropFliesAlongTheWeightedStepsFromTheWeightedPlace) {
    UseParams({{P_POOL_SPEED, 0x10000}, {P_POOL_RING_AGE, 1000}});
    CAttack2Pool pool(0, 0);
    PlaceDrops(pool, {MakeDrop(200, 200, 0, 5, 40),      // weight 6, moving right
                      MakeDrop(206, 200, 1024, 2, 40)}); // weight 3, moving down, crossing it
    pool.Update();
    ASSERT_EQ(pool.m_count, 1);
    const Drop& d = pool.m_drops[0];
    EXPECT_EQ(d.size, 8);
    EXPECT_EQ(d.x, (201 * 6 + 206 * 3) * 0x10000 / 9);
    EXPECT_EQ(d.y, (200 * 6 + 201 * 3) * 0x10000 / 9);
    EXPECT_EQ(d.angle, AngleOf(6 << 16, 3 << 16)); // the size-weighted sum of the two steps
    EXPECT_EQ(d.age, 41);
}

TEST_F(Vt100Test, PoolEmitsWhileTheBossAttacksAndLeavesOnceEmpty) {
    UseParams({{P_POOL_PERIOD, 1}, {P_POOL_EMIT_AGE, 0}, {P_POOL_SPEED, 0x40000}});
    uint32_t state = BS_ATTACK;
    mBossState = &state;
    auto* pool = new CAttack2Pool(320 << 16, 240 << 16);
    EXPECT_EQ(mPool, pool);
    ASSERT_TRUE(m_list.Add(pool, 7, 0, 0));
    m_list.Flush();
    Frames(10);
    EXPECT_EQ(pool->m_count, 10); // one big drop a frame, from the pool's first frame on
    // A re-arm moves the emitter and empties the register; the drops in flight stay.
    pool->Rearm(100 << 16, 100 << 16);
    EXPECT_EQ(mPool, nullptr);
    EXPECT_EQ(pool->m_frame, 0);
    // The boss leaves its attack: the drops fly off the screen and the pool goes.
    state = BS_MOVE;
    Until([&] { return CountOf<CAttack2Pool>() != 1; }, 3000);
    EXPECT_EQ(CountOf<CAttack2Pool>(), 0);
    EXPECT_EQ(mPool, nullptr);
}

// The pool's period divides its frame: one of either sign emits on the multiples of its size, and -1 (whose
// remainder of the least frame traps) every frame like 1.
TEST_F(Vt100Test, PoolPeriodsOfEitherSignEmitOnTheirMultiples) {
    struct Case {
        int32_t period;
        int drops; // over 12 frames 0..11
    };
    const Case cases[] = {{5, 3}, {-5, 3}, {1, 12}, {-1, 12}, {INT32_MIN, 1}, {0, 12}};
    uint32_t state = BS_ATTACK;
    mBossState = &state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        UseParams({{P_POOL_PERIOD, c.period}, {P_POOL_EMIT_AGE, 0}, {P_POOL_SPEED, 0}});
        ASSERT_EQ(Param(P_POOL_PERIOD), c.period == 0 ? 1 : c.period);
        CAttack2Pool pool(320 << 16, 240 << 16);
        for (int f = 0; f < 12; ++f) {
            ASSERT_TRUE(pool.Update());
        }
        EXPECT_EQ(pool.m_count, c.drops);
        // The least frame by -1.
        pool.m_frame = INT32_MIN;
        const int before = pool.m_count;
        ASSERT_TRUE(pool.Update());
        EXPECT_EQ(pool.m_count - before,
                  c.period == 1 || c.period == -1 || c.period == 0 || c.period == INT32_MIN ? 1 : 0);
        m_list.Clear();
    }
    mPool = nullptr;
    mBossState = nullptr;
}

// The pool's pass the plain way, into ref's drops: each drop is tested against every drop linked before it
// in the frame, cell by cell in the order of the neighbours and newest first in a cell, with no grid.
void PlainPoolPass(CAttack2Pool& ref) {
    static constexpr int kNeighbours[9] = {0, -1, 1, -12, 12, -13, -11, 11, 13};
    constexpr int kBiggest = CAttack2Pool::DROP_SIZES - 1;
    std::vector<std::pair<int, int>> linked; // slot and cell, in the order linked
    auto remove = [&](int i) {
        const int last = --ref.m_count;
        ref.m_drops[i] = ref.m_drops[last];
        for (auto& [slot, cell] : linked) {
            if (slot == last) {
                slot = i;
            }
        }
    };
    auto fan = [&](int32_t x, int32_t y, int count, int32_t spread) {
        const int a = MarkerAngleFrom(x, y) - 512;
        for (int k = 0; k < count; ++k) {
            if (ref.AddDrop(x, y, WrapAngle(k * 1024 / spread + a), 0)) {
                ref.m_drops[ref.m_count - 1].age = -Param(P_POOL_FAN_AGE);
            }
        }
    };
    if (Remainder(ref.m_frame, Param(P_POOL_PERIOD)) == 0 && ref.m_active == 1) {
        const int a = MarkerAngleFrom(ref.m_x, ref.m_y);
        const auto spread = static_cast<int32_t>(Random1(2048));
        if (ref.AddDrop(ref.m_x, ref.m_y, WrapAngle(spread - 1024 + a), kBiggest)) {
            ref.m_drops[ref.m_count - 1].age = -Param(P_POOL_EMIT_AGE);
        }
    }
    const int32_t speed = Param(P_POOL_SPEED);
    int i = 0;
    while (i < ref.m_count) {
        Drop& d = ref.m_drops[i];
        CountHeld(d.age);
        if (d.age == 1) {
            ++i;
            continue;
        }
        d.x += d.vx;
        d.y += d.vy;
        const int32_t x = d.x, y = d.y, size = d.size;
        const bool outside = CAttack2Pool::CellOf(x, y) < 0;
        if (x < -(32 << 16) || x > (671 << 16) || y < -(32 << 16) || y > (511 << 16)) {
            remove(i);
            continue;
        }
        if (size == kBiggest && d.age == Param(P_POOL_RING_AGE)) {
            for (int k = 0; k < 10; ++k) {
                ref.AddDrop(x, y, k * 4096 / 10, 0);
            }
            remove(i);
            continue;
        }
        if (outside && (size == kBiggest ||
                        (size > Param(P_POOL_EDGE_SIZE) && ref.m_frame < Param(P_POOL_EDGE_FRAMES)))) {
            fan(x, y, size == kBiggest ? 10 : size + 1, size == kBiggest ? 9 : size);
            remove(i);
            continue;
        }
        if (outside) {
            ++i;
            continue;
        }
        const int c = CAttack2Pool::CellOf(x, y);
        // The first drop met, in the order of the neighbours and newest first in a cell.
        int bestRank = 9;
        size_t best = 0;
        for (size_t n = 0; n < linked.size(); ++n) {
            const int rank = static_cast<int>(
                std::find(std::begin(kNeighbours), std::end(kNeighbours), linked[n].second - c) -
                std::begin(kNeighbours));
            const Drop& o = ref.m_drops[linked[n].first];
            int32_t reach = (CAttack2Pool::Radius(o.size) + CAttack2Pool::Radius(d.size)) << 16;
            const int32_t dx = o.x - d.x, dy = o.y - d.y;
            if (o.size == 0 && d.size == 0 && d.age < Param(P_POOL_MERGE_AGE)) {
                reach = 0;
            }
            if (((dx < 0) != (d.vx < 0) && (dy < 0) != (d.vy < 0)) || d.size != 0) {
                if (o.size == kBiggest && d.size == kBiggest) {
                    reach = 0;
                }
            } else if (o.size == 0) {
                reach /= 2;
            }
            if (rank <= bestRank && std::abs(dx) < reach && std::abs(dy) < reach) {
                bestRank = rank;
                best = n;
            }
        }
        const bool met = bestRank < 9;
        if (met) {
            const int j = linked[best].first;
            Drop& o = ref.m_drops[j];
            const int32_t wi = d.size + 1, wj = o.size + 1, total = wi + wj;
            if (total >= CAttack2Pool::DROP_SIZES) {
                for (int k = 0; k < total; ++k) {
                    ref.AddDrop(x, y, k * 4096 / total, 0);
                }
                remove(i);
                linked.erase(linked.begin() + static_cast<std::ptrdiff_t>(best));
                remove(j);
            } else {
                o.angle = AngleOf(d.vx * wi + o.vx * wj, o.vy * wj + d.vy * wi);
                o.vx = static_cast<int32_t>((static_cast<int64_t>(CosFx(o.angle)) * speed) >> 16);
                o.vy = static_cast<int32_t>((static_cast<int64_t>(SinFx(o.angle)) * speed) >> 16);
                o.x = static_cast<int32_t>((int64_t{o.x} * wj + int64_t{d.x} * wi) / total);
                o.y = static_cast<int32_t>((int64_t{o.y} * wj + int64_t{d.y} * wi) / total);
                o.size = total - 1;
                remove(i);
            }
        }
        if (!met) {
            linked.emplace_back(i, c);
            ++i;
        }
    }
    ++ref.m_frame;
}

// The pool meets its drops through the grid's chains exactly as the plain pass over every pair does, the
// same merges and bursts in the same order, frame after frame: with the drops held still or flying back at
// short periods (where hundreds stand together without meeting), and at the forged speed.
TEST_F(Vt100Test, PoolMeetsItsDropsAsThePlainPassOverEveryPairDoes) {
    struct Case {
        int32_t speed, period, mergeAge;
    };
    const Case cases[] = {{0, 1, 30},        {0, 4, INT32_MAX}, {0, 2, INT32_MIN},
                          {-0x10000, 2, 30}, {-1, 1, 30},       {0x10000, 1, 30}};
    uint32_t state = BS_ATTACK;
    mBossState = &state;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "speed " << c.speed << " period " << c.period << " merge age " << c.mergeAge);
        UseParams({{P_POOL_SPEED, c.speed}, {P_POOL_PERIOD, c.period}, {P_POOL_MERGE_AGE, c.mergeAge}});
        CAttack2Pool pool(300 << 16, 200 << 16);
        CAttack2Pool ref(300 << 16, 200 << 16);
        int most = 0;
        for (int f = 0; f < 400; ++f) {
            SeedRandom1(static_cast<uint32_t>(f));
            ASSERT_TRUE(pool.Update());
            SeedRandom1(static_cast<uint32_t>(f));
            PlainPoolPass(ref);
            ASSERT_EQ(pool.m_count, ref.m_count) << f;
            for (int i = 0; i < pool.m_count; ++i) {
                const Drop& a = pool.m_drops[i];
                const Drop& b = ref.m_drops[i];
                ASSERT_TRUE(a.x == b.x && a.y == b.y && a.vx == b.vx && a.vy == b.vy && a.angle == b.angle &&
                            a.size == b.size && a.age == b.age)
                    << "frame " << f << " drop " << i;
            }
            most = std::max(most, pool.m_count);
        }
        if (c.speed <= 0) {
            EXPECT_GT(most, 200) << "they pile up";
        }
    }
    mPool = nullptr;
    mBossState = nullptr;
}

TEST_F(Vt100Test, PoolHoldsAtMostFiveHundredDropsAndErasedDropsTurnIntoChips) {
    CAttack2Pool pool(0, 0);
    mPool = nullptr;
    int added = 0;
    for (int i = 0; i < 600; ++i) {
        added += pool.AddDrop(10 << 16, 10 << 16, 0, 0) ? 1 : 0;
    }
    EXPECT_EQ(added, CAttack2Pool::MAX_DROPS);
    EXPECT_EQ(pool.m_count, CAttack2Pool::MAX_DROPS);

    CAttack2Pool erased(0, 0);
    PlaceDrops(erased, {MakeDrop(300, 300, 0, 3, 10),
                        MakeDrop(300, 300, 0, 3, 0)}); // passes age 1 this frame: it waits
    vlt::mEraseState = 1;
    erased.Update();
    EXPECT_EQ(erased.m_count, 1);
    m_list.Flush();
    EXPECT_EQ(CountOf<CScoreChip>(), 1);
    erased.Update();
    EXPECT_EQ(erased.m_count, 0);
}

// An erased drop turns into a chip and goes at once, whatever its step: none is left behind by a step
// that holds it or flies it back.
TEST_F(Vt100Test, ErasedDropsOfAnyStepTurnIntoChipsAndGo) {
    for (const int32_t speed : {INT32_MIN, -(3 << 16), 0, INT32_MAX}) {
        SCOPED_TRACE(speed);
        UseParams({{P_POOL_SPEED, speed}});
        ASSERT_EQ(Param(P_POOL_SPEED), speed);
        CAttack2Pool erased(0, 0);
        PlaceDrops(erased, {MakeDrop(300, 300, 0, 3, 10)});
        vlt::mEraseState = 1;
        erased.Update();
        EXPECT_EQ(erased.m_count, 0);
        m_list.Flush();
        EXPECT_EQ(CountOf<CScoreChip>(), 1);
        m_list.Clear();
    }
}

// The pool's ages and its edge frame are only compared, so every value plays: a drop starts at minus its
// start age (a negative one starts it older, past its pause), the smallest drops merge once the moving one
// is the merge age old (0 or below: at once), a biggest drop bursts into a ring at the ring age (one never
// met: no ring), and drops burst at the field's edge only before the edge frame (0 or below: never). An age
// stops at its greatest value. One pool update of each scene, the drops at a pixel a frame.
TEST_F(Vt100Test, PoolAgesAndTheEdgeFrameOfAnyValuePlayAsCompared) {
    enum Scene { EMITTED, EDGE_BIG, MIDDLE_BIG, MEETING_SMALL, EDGE_MIDDLE };
    struct Case {
        const char* what;
        Scene scene;
        int field;
        int32_t value;
        int count;       // drops after the update
        int32_t lastAge; // the last drop's age
    };
    const Case cases[] = {
        {"emitted at age 0: it pauses", EMITTED, P_POOL_EMIT_AGE, 0, 1, 1},
        {"emitted younger", EMITTED, P_POOL_EMIT_AGE, 5, 1, -4},
        {"emitted older: past its pause", EMITTED, P_POOL_EMIT_AGE, -5, 1, 6},
        {"emitted at the greatest age, which holds", EMITTED, P_POOL_EMIT_AGE, -INT32_MAX, 1, INT32_MAX},
        {"a fan younger", EDGE_BIG, P_POOL_FAN_AGE, 5, 10, -4},
        {"a fan at age 0", EDGE_BIG, P_POOL_FAN_AGE, 0, 10, 1},
        {"a fan older", EDGE_BIG, P_POOL_FAN_AGE, -5, 10, 6},
        {"a ring at its age", MIDDLE_BIG, P_POOL_RING_AGE, 41, 10, 1},
        {"a ring age never met", MIDDLE_BIG, P_POOL_RING_AGE, -1, 1, 41},
        {"the least ring age", MIDDLE_BIG, P_POOL_RING_AGE, INT32_MIN, 1, 41},
        {"too young to merge", MEETING_SMALL, P_POOL_MERGE_AGE, 30, 2, 6},
        {"a merge age of 0", MEETING_SMALL, P_POOL_MERGE_AGE, 0, 1, 41},
        {"the least merge age", MEETING_SMALL, P_POOL_MERGE_AGE, INT32_MIN, 1, 41},
        {"before the edge frame: a fan", EDGE_MIDDLE, P_POOL_EDGE_FRAMES, 600, 6, -4},
        {"an edge frame of 0: through", EDGE_MIDDLE, P_POOL_EDGE_FRAMES, 0, 1, 41},
        {"the least edge frame", EDGE_MIDDLE, P_POOL_EDGE_FRAMES, INT32_MIN, 1, 41},
    };
    uint32_t state = BS_ATTACK;
    mBossState = &state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseParams({{P_POOL_SPEED, 0x10000},
                   {P_POOL_PERIOD, 1},
                   {P_POOL_EMIT_AGE, 0},
                   {P_POOL_FAN_AGE, 5},
                   {P_POOL_MERGE_AGE, 30},
                   {P_POOL_RING_AGE, 1000},
                   {P_POOL_EDGE_SIZE, 2},
                   {P_POOL_EDGE_FRAMES, 600},
                   {c.field, c.value}});
        ASSERT_EQ(Param(c.field), c.value);
        CAttack2Pool pool(320 << 16, 240 << 16);
        switch (c.scene) {
        case EMITTED:
            pool.m_active = 1;
            break;
        case EDGE_BIG:
            PlaceDrops(pool, {MakeDrop(0, 240, 2048, 10, 40)}); // out of the field after its step
            break;
        case MIDDLE_BIG:
            PlaceDrops(pool, {MakeDrop(320, 240, 0, 10, 40)});
            break;
        case MEETING_SMALL:
            PlaceDrops(pool, {MakeDrop(200, 200, 0, 0, 40),
                              MakeDrop(204, 200, 2048, 0, 5)}); // meets the first head on
            break;
        case EDGE_MIDDLE:
            PlaceDrops(pool, {MakeDrop(0, 240, 2048, 5, 40)});
            break;
        }
        ASSERT_TRUE(pool.Update());
        EXPECT_EQ(pool.m_count, c.count);
        ASSERT_GT(pool.m_count, 0);
        EXPECT_EQ(pool.m_drops[pool.m_count - 1].age, c.lastAge);
        mPool = nullptr;
    }
}

TEST_F(Vt100Test, CellsNumberTheFieldWithABorderOfUnusedCells) {
    EXPECT_EQ(CAttack2Pool::CellOf(0, 0), 13);
    EXPECT_EQ(CAttack2Pool::CellOf(63 << 16, 0), 13);
    EXPECT_EQ(CAttack2Pool::CellOf(64 << 16, 64 << 16), 26);
    EXPECT_EQ(CAttack2Pool::CellOf(639 << 16, 479 << 16), 10 + 8 * 12);
    EXPECT_EQ(CAttack2Pool::CellOf(-1, 0), -1);
    EXPECT_EQ(CAttack2Pool::CellOf((639 << 16) + 1, 0), -1);
    EXPECT_EQ(CAttack2Pool::CellOf(0, (479 << 16) + 1), -1);
}

// ---- The boss's choice, the pods' count and the commanded minions ---------------------------------------

TEST_F(Vt100Test, MinionFireIsChosenOnlyOnSecondHalvesOrInPlaysOfTheCurrentVersion) {
    struct Case {
        int stage;
        uint32_t forceMask;
        bool eight;
    };
    const Case cases[] = {{29, 0, false}, {29, 1, true}, {43, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        vlt::mStageId = c.stage;
        m_list.SetForceMask(c.forceMask);
        bool sawMinionFire = false;
        for (uint32_t seed = 0; seed < 64; ++seed) {
            SeedRandom1(seed);
            CBoss* boss = MakeBoss();
            ASSERT_NE(boss, nullptr);
            StartMask(*boss, 0);
            m_list.Flush();
            sawMinionFire = sawMinionFire || CountOf<CAttack128>() > 0;
            m_list.Clear();
        }
        EXPECT_EQ(sawMinionFire, c.eight);
    }
}

TEST_F(Vt100Test, PodsGrowByTwoEachAttackUpToSeven) {
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    std::vector<int32_t> counts;
    for (int n = 0; n < 4; ++n) {
        StartMask(*boss, ATTACK_PODS);
        m_list.Flush();
        for (m_list.Begin(0); !m_list.IsEnd(); m_list.Next()) {
            if (auto* pods = dynamic_cast<CAttack32*>(m_list.GetCurrent())) {
                counts.push_back(pods->m_count);
                m_list.RemoveCurrent();
                break;
            }
        }
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{3, 5, 7, 7}));
}

TEST_F(Vt100Test, CommandedMinionsStandAndFireOnlyInTheirWindow) {
    UseParams({{P_TRIGGER_LATE, 2}, {P_TRIGGER_WINDOW, 4}, {P_TRIGGER_EARLY, 3}, {P_TRIGGER_RATE, 0x10000}});
    vt100::CMinion minion(0);
    minion.m_state = MS_FIRE; // overridden, before its shot
    minion.Trigger();
    EXPECT_EQ(minion.m_state, MS_TRIGGERED);
    EXPECT_EQ(minion.m_timer, 9);
    const int32_t x = minion.m_x, y = minion.m_y;
    std::vector<int> shots;
    for (int f = 0; f < 10; ++f) {
        const int before = CountOf<CMinionShot>();
        ASSERT_TRUE(minion.Update());
        m_list.Flush();
        shots.push_back(CountOf<CMinionShot>() - before);
    }
    // Timer 8 .. 0: quiet while 6 or more, firing at 5, 4 and 3 (the first passes the rate only to 1.0),
    // quiet again, back to wandering once it finds 0.
    EXPECT_EQ(shots, (std::vector<int>{0, 0, 0, 0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(minion.m_x, x);
    EXPECT_EQ(minion.m_y, y);
    EXPECT_EQ(minion.m_state, MS_WANDER);
    EXPECT_EQ(mAttackBits & MINION_SHOT_BIT, 0u); // commanded shots earn nothing
}

TEST_F(Vt100Test, AMinionsOwnShotEarnsItsBitWhateverThePlayersState) {
    vt100::CMinion minion(0);
    minion.m_state = MS_FIRE;
    minion.m_timer = 61;
    vlt::mPlayFlags = 0;
    vlt::mEraseState = 1;
    ASSERT_TRUE(minion.Update());
    EXPECT_NE(mAttackBits & MINION_SHOT_BIT, 0u);
}

// ---- Lasers and serpents -------------------------------------------------------------------------------

TEST_F(Vt100Test, LasersComeOneAFrameThenAtTheRateRoundedUp) {
    // Three frames of one laser each; in the frame the second stage begins, the half left from the first
    // joins its rate; then the rate rounded up in each of its three frames. A rate loads as given, and the
    // attack starts at most CAttack16::LASERS in a frame, counting the lasers it refuses.
    constexpr int32_t kMost = CAttack16::LASERS;
    struct Case {
        int32_t rate;
        int lasers;
        int64_t refused;
    };
    const Case cases[] = {
        {0, 4, 0},
        {-0x10000, 3, 0},
        {0x4000, 7, 0},
        {0x10000, 8, 0},
        {0x18000, 11, 0},
        {0x38000, 19, 0},
        {0x58000, 27, 0},
        {(kMost - 1) << 16, 3 + kMost + 3 * (kMost - 1), 0},
        // The half left from the first stage takes the first frame of the second past the most.
        {kMost << 16, 3 + 4 * kMost, 1},
        {INT32_MIN, 3, 0},
        // 32,769 lasers asked in the first frame of the second stage, then 32,768 in each.
        {INT32_MAX, 3 + 4 * kMost, (32769 - kMost) + 3 * (32768 - kMost)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        UseParams({{P_A16_WAIT, 0}, {P_A16_SINGLE, 3}, {P_A16_SECOND, 4}, {P_A16_RATE, c.rate}});
        ASSERT_EQ(Param(P_A16_RATE), c.rate);
        CWorkBound::ClearAll();
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        StartMask(*boss, ATTACK_LASERS);
        Frames(12);
        EXPECT_EQ(CountOf<CAttack16Laser>(), c.lasers);
        EXPECT_EQ(CountOf<CAttack16>(), 0);
        EXPECT_EQ(gLaserRateBound.Refused(), c.refused);
        m_list.Clear();
    }
}

// Lasers that never end pile up, one a frame through the first stage however long: every one is started,
// and none left out.
TEST_F(Vt100Test, LasersThatNeverEndAllLive) {
    UseParams({{P_A16_WAIT, 0}, {P_A16_SINGLE, 100}, {P_A16_SECOND, 1}, {P_LASER_LINE, -1}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    StartMask(*boss, ATTACK_LASERS);
    Frames(60);
    EXPECT_EQ(CountOf<CAttack16Laser>(), 60);
    EXPECT_EQ(CAttack16Laser::mLiving, 60);
    m_list.Clear();
    EXPECT_EQ(CAttack16Laser::mLiving, 0);
}

// A first stage longer than the forged one, at the forged laser: one laser every frame of it, and every
// laser that hurts, among the hundred living, hurts along its whole line out to the screen's edge (its
// last hit point on the field hits a marker standing there), no walk cut short.
TEST_F(Vt100Test, AFirstStageOfManyFramesStartsOneLaserEachFrameAndEachHurtsToItsEnd) {
    mLaserSets[11] = HitSet(32, 3);
    vlt::mMarkerLarge = 0;
    for (const int32_t single : {33, 60, 100}) {
        SCOPED_TRACE(single);
        UseParams({{P_A16_WAIT, 0}, {P_A16_SINGLE, single}, {P_A16_SECOND, 1}});
        CWorkBound::ClearAll();
        CBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        QuietMinions(*boss);
        StartMask(*boss, ATTACK_LASERS);
        Frame();
        const int first = CountOf<CAttack16Laser>();
        ASSERT_GE(first, 1);
        for (int f = 1; f < single; ++f) {
            Frame();
            ASSERT_EQ(CountOf<CAttack16Laser>(), first + f);
        }
        const int32_t hitStep = Param(P_LASER_HIT_STEP);
        int checked = 0;
        for (int f = 0; f < 120; ++f) {
            Frame();
            std::vector<CAttack16Laser*> lasers;
            for (m_list.Begin(BLAST_LAYER); !m_list.IsEnd(); m_list.Next()) {
                if (auto* laser = dynamic_cast<CAttack16Laser*>(m_list.GetCurrent())) {
                    lasers.push_back(laser);
                }
            }
            for (CAttack16Laser* laser : lasers) {
                if (laser->m_phase != 2 || laser->m_frame + 1 >= Param(P_LASER_HOLD)) {
                    continue;
                }
                // The last hit point on the field.
                const int32_t sx = CosFx(laser->m_angle) * hitStep, sy = SinFx(laser->m_angle) * hitStep;
                int32_t x = laser->m_x, y = laser->m_y, lastX = x, lastY = y;
                while (x >= 0 && x <= (639 << 16) && y >= 0 && y <= (479 << 16)) {
                    lastX = x;
                    lastY = y;
                    x += sx;
                    y += sy;
                }
                vlt::mMarkerX = lastX >> 16;
                vlt::mMarkerY = lastY >> 16;
                vlt::mMarkerHit = 0;
                ASSERT_TRUE(laser->Update());
                EXPECT_NE(vlt::mMarkerHit, 0) << "frame " << f << " angle " << laser->m_angle;
                ++checked;
            }
        }
        EXPECT_GT(checked, single);
        EXPECT_EQ(gLaserWalkBound.Refused(), 0);
        m_list.Clear();
    }
}

// The living lasers share the points of a frame's walks: an erased laser of 1-pixel segments sheds a chip on
// each of its 148 points out to the screen's edge when alone, and only its share when 256 live.
TEST_F(Vt100Test, LivingLasersShareTheWalksPoints) {
    UseParams({{P_LASER_CHIPS, 100}, {P_LASER_DRAW_STEP, 1}});
    struct Case {
        int others;
        int chips;
    };
    for (const Case c : {Case{0, 148}, Case{255, CAttack16Laser::POINTS / 256}}) {
        SCOPED_TRACE(c.others);
        std::vector<std::unique_ptr<CAttack16Laser>> others;
        for (int i = 0; i < c.others; ++i) {
            others.push_back(std::make_unique<CAttack16Laser>(0, 0, 0));
        }
        CAttack16Laser laser(500 << 16, 240 << 16, 0);
        vlt::mEraseState = 1;
        ASSERT_TRUE(laser.Update());
        vlt::mEraseState = 0;
        m_list.Flush();
        EXPECT_EQ(CountOf<CScoreChip>(), c.chips);
        m_list.Clear();
    }
}

// The firing rates are gathered into sums that fire a shot for each whole one: a rate of 0 or below fires
// nothing, however long it gathers, and the least rate gathers without running out of 32 bits. The four
// streams of the rings over their 21 stream frames, a commanded minion's window of three frames (its first
// gathers only to 1.0), and the concerted fire's four frames.
TEST_F(Vt100Test, FiringRatesOfZeroOrBelowFireNothing) {
    enum Fire { STREAMS, MINION, CONCERTED };
    struct Case {
        Fire fire;
        int32_t rate;
        int shots;
    };
    // Three quarters of the least rate: two frames of it would pass the least 32-bit sum.
    constexpr int32_t kDeep = -0x60000000;
    const Case cases[] = {
        {STREAMS, 0x10000, 84},  {STREAMS, 0, 0},           {STREAMS, -0x10000, 0}, {STREAMS, kDeep, 0},
        {STREAMS, INT32_MIN, 0}, {MINION, 0x10000, 2},      {MINION, 0, 0},         {MINION, kDeep, 0},
        {MINION, INT32_MIN, 0},  {CONCERTED, 0x10000, 4},   {CONCERTED, 0, 0},      {CONCERTED, -1, 0},
        {CONCERTED, kDeep, 0},   {CONCERTED, INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fire << " at " << c.rate);
        m_list.Clear();
        const int32_t streams = c.fire == STREAMS ? c.rate : 0;
        const int32_t minion = c.fire == MINION ? c.rate : 0;
        const int32_t concerted = c.fire == CONCERTED ? c.rate : 0;
        UseParams({{P_A8_RATE_K0, streams},
                   {P_A8_RATE_K1, streams},
                   {P_A8_RATE_K2, streams},
                   {P_A8_RATE_K3, streams},
                   {P_A8_WAIT, 0},
                   {P_A8_GROW, 1},
                   {P_A8_STREAM_END, 20},
                   {P_TRIGGER_LATE, 2},
                   {P_TRIGGER_WINDOW, 4},
                   {P_TRIGGER_EARLY, 3},
                   {P_TRIGGER_RATE, minion},
                   {P_A128_RATE, concerted}});
        ASSERT_EQ(Param(P_A8_RATE_K3), streams);
        ASSERT_EQ(Param(P_TRIGGER_RATE), minion);
        ASSERT_EQ(Param(P_A128_RATE), concerted);
        EXPECT_EQ(ShotsOfAFiring(c.fire == MINION, c.fire == STREAMS ? ATTACK_RINGS : ATTACK_MINIONS, 60),
                  c.shots);
    }
}

// A rate of any size loads as given and fires its whole shots: a stream at most CAttack8::STREAM_SHOTS a
// frame (counted past them), keeping the fraction; a sum that would pass the greatest 32-bit value is held
// there, so that the greatest rate fires in every frame. The first stream alone over its two stream frames,
// a commanded minion's window of three frames and the concerted fire's four frames.
TEST_F(Vt100Test, FiringRatesOfAnySizeFireEveryFrame) {
    enum Fire { STREAM, MINION, CONCERTED };
    constexpr int32_t kMost = CAttack8::STREAM_SHOTS;
    struct Case {
        Fire fire;
        int32_t rate;
        int shots;
        int64_t refused;
    };
    const Case cases[] = {
        {STREAM, 0x18000, 3, 0},
        {STREAM, kMost << 16, 2 * kMost, 0},
        {STREAM, (kMost << 16) | 0xFFFF, 2 * kMost, 1}, // the fraction kept comes to one more
        {STREAM, (kMost + 1) << 16, 2 * kMost, 2},
        {STREAM, INT32_MAX, 2 * kMost, 2 * (32767 - kMost)},
        {MINION, INT32_MAX, 3, 0},
        {CONCERTED, INT32_MAX, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fire << " at " << c.rate);
        m_list.Clear();
        CWorkBound::ClearAll();
        UseParams({{P_A8_RATE_K0, c.fire == STREAM ? c.rate : 0},
                   {P_A8_RATE_K1, 0},
                   {P_A8_RATE_K2, 0},
                   {P_A8_RATE_K3, 0},
                   {P_A8_WAIT, 0},
                   {P_A8_GROW, 1},
                   {P_A8_STREAM_END, 1},
                   {P_TRIGGER_LATE, 2},
                   {P_TRIGGER_WINDOW, 4},
                   {P_TRIGGER_EARLY, 3},
                   {P_TRIGGER_RATE, c.fire == MINION ? c.rate : 0},
                   {P_A128_RATE, c.fire == CONCERTED ? c.rate : 0}});
        EXPECT_EQ(ShotsOfAFiring(c.fire == MINION, c.fire == STREAM ? ATTACK_RINGS : ATTACK_MINIONS, 20),
                  c.shots);
        EXPECT_EQ(gStreamRateBound.Refused(), c.refused);
    }
}

TEST_F(Vt100Test, ALaserHurtsWithTheWidestSetThroughItsHoldAndNeverOnceErased) {
    // The block's laser: 60 frames a line, 8 width steps at half a step a frame, a hold of 40 frames. The
    // set it holds at (8 - 1) would reach 20 pixels off its line; the widest set, which hit-tests, 3.
    mLaserSets[7] = HitSet(32, 20);
    mLaserSets[11] = HitSet(32, 3);
    UseParams({{P_LASER_CHIPS, 100}});
    vlt::mMarkerLarge = 0;
    struct Case {
        const char* what;
        int markerY;
        int eraseAt; // the update in which bullets are erased, for that frame only (0: never)
        int firstHit, lastHit, chips;
    };
    // The update that finds frame 60 starts the widening; the 16th widening reaches full width and the
    // hold hurts from that update on, for its 40 frames.
    const Case cases[] = {
        {"on the line", 240, 0, 77, 116, 0},
        {"10 pixels beside it", 250, 0, 0, 0, 0},
        {"erased in the hold", 240, 90, 77, 89, 41}, // a chip on each of the 41 segments, all at once
    };
    // A laser whose segments have no step stands on one point: erased, it sheds one chip.
    {
        UseParams({{P_LASER_CHIPS, 100}, {P_LASER_DRAW_STEP, 0}});
        CAttack16Laser still(320 << 16, 240 << 16, 0);
        vlt::mEraseState = 1;
        ASSERT_TRUE(still.Update());
        vlt::mEraseState = 0;
        m_list.Flush();
        EXPECT_EQ(CountOf<CScoreChip>(), 1);
        m_list.Clear();
        UseParams({{P_LASER_CHIPS, 100}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vlt::mMarkerX = 500; // on the 30th hit point along the line
        vlt::mMarkerY = c.markerY;
        CAttack16Laser laser(320 << 16, 240 << 16, 0);
        int firstHit = 0, lastHit = 0, hits = 0;
        std::vector<int> chipsAfter;
        int update = 1;
        for (; update < 200; ++update) {
            vlt::mEraseState = update == c.eraseAt ? 1 : 0;
            vlt::mMarkerHit = 0;
            if (!laser.Update()) {
                break;
            }
            m_list.Flush();
            if (vlt::mMarkerHit & HIT_BODY) {
                firstHit = firstHit ? firstHit : update;
                lastHit = update;
                ++hits;
            }
            if (update >= c.eraseAt && update <= c.eraseAt + 1) {
                chipsAfter.push_back(CountOf<CScoreChip>());
            }
        }
        vlt::mEraseState = 0;
        EXPECT_EQ(firstHit, c.firstHit);
        EXPECT_EQ(lastHit, c.lastHit);
        EXPECT_EQ(hits, c.firstHit ? c.lastHit - c.firstHit + 1 : 0);
        if (c.eraseAt) {
            EXPECT_EQ(chipsAfter, (std::vector<int>{c.chips, c.chips})); // none in the frame after
        }
        EXPECT_EQ(update, 133); // it narrows away in 16 frames after the hold, erased or not
        m_list.Clear();
    }
}

// A laser's hit points walk from its origin by their step until one is past the screen's edge: a negative
// step walks the other way, 0 walks on the spot (up to the walk's limit), and a step past the screen tests
// only a point beyond it. The laser of angle 0 from (320, 240), at full width from its second update.
TEST_F(Vt100Test, ALasersHitPointsWalkTheirStepEitherWay) {
    mLaserSets[11] = HitSet(32, 3);
    vlt::mMarkerLarge = 0;
    vlt::mMarkerY = 240;
    struct Case {
        int32_t step;
        int markerX;
        bool hits;
    };
    const Case cases[] = {
        {6, 500, true},
        {6, 140, false},
        {-6, 140, true},
        {-6, 500, false},
        {0, 320, true},
        {0, 500, false},
        {32767 - 640 - 2048, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " to " << c.markerX);
        UseParams({{P_LASER_HIT_STEP, c.step},
                   {P_LASER_DRAW_STEP, c.step},
                   {P_LASER_LINE, 0},
                   {P_LASER_WIDEN, 1 << 24},
                   {P_LASER_HOLD, 100}});
        ASSERT_EQ(Param(P_LASER_HIT_STEP), c.step);
        ASSERT_EQ(Param(P_LASER_DRAW_STEP), c.step);
        vlt::mMarkerX = c.markerX;
        CAttack16Laser laser(320 << 16, 240 << 16, 0);
        uint32_t hit = 0;
        for (int update = 0; update < 3; ++update) {
            vlt::mMarkerHit = 0;
            ASSERT_TRUE(laser.Update());
            hit |= vlt::mMarkerHit;
        }
        EXPECT_EQ(laser.m_phase, 2);
        EXPECT_EQ((hit & HIT_BODY) != 0, c.hits);
    }
}

TEST_F(Vt100Test, PodsCircleTheMarkersPointOfTheLaunchsEndAndTurnTheShortWayThereAndBack) {
    CAttack32* pods = Launch<CAttack32>(ATTACK_PODS);
    ASSERT_NE(pods, nullptr);
    ASSERT_EQ(pods->m_count, 3);
    ASSERT_EQ(pods->m_x, 320 << 16);
    ASSERT_EQ(pods->m_y, 240 << 16);
    const int32_t home[3] = {3072, 341, 1706};
    ASSERT_NE(Until([&] { return pods->m_phase == 2; }), -1);
    // The point is taken as the launch ends; the marker then goes elsewhere.
    EXPECT_EQ(pods->m_targetX, 600 << 16);
    EXPECT_EQ(pods->m_targetY, 240 << 16);
    vlt::mMarkerX = 100;
    vlt::mMarkerY = 100;
    // Each pod launched at 48 pixels out along its home angle faces the way to its place on the circle, 120
    // pixels from the point opposite its home angle: that way in whole pixels.
    int32_t travel[3];
    for (int k = 0; k < 3; ++k) {
        travel[k] =
            AngleOf((pods->m_to[k].x - pods->m_from[k].x) >> 16, (pods->m_to[k].y - pods->m_from[k].y) >> 16);
    }
    EXPECT_EQ((std::vector<int32_t>{travel[0], travel[1], travel[2]}),
              (std::vector<int32_t>{352, 3730, 3967}));
    // All three turns pass through angle 0: the short ways, 1376 steps on and 707 and 1835 back. Facing
    // home after the travel they turn back through the same angles.
    const int32_t turn[3] = {1376, -707, -1835};
    auto onShortArc = [&](int k) {
        const int32_t t = WrapAngle(pods->m_pods[k].angle - home[k]);
        return turn[k] > 0 ? t <= turn[k] : (t == 0 || t >= 4096 + turn[k]);
    };
    int turning = 0;
    while (pods->m_phase >= 2 && pods->m_phase <= 4) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(onShortArc(k))
                << "pod " << k << " at " << pods->m_pods[k].angle << ", phase " << pods->m_phase;
        }
        turning += pods->m_phase != 3;
        Frame();
        if (pods->m_phase == 3 && pods->m_frame == 1) {
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(pods->m_pods[k].angle, travel[k]);
            }
        }
    }
    EXPECT_EQ(turning, 2 * Param(P_POD_TURN));
    ASSERT_EQ(pods->m_phase, 5);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(pods->m_pods[k].angle, home[k]); // facing the point
    }
    EXPECT_EQ(pods->m_pods[0].x, 600 << 16); // straight below the launch's point
    EXPECT_EQ(pods->m_pods[0].y, 360 << 16);
    // Waiting, beaming and circling, they keep to the circle about the same point wherever the marker goes.
    auto distance = [&](int k) {
        return std::hypot((pods->m_pods[k].x - (600 << 16)) / 65536.0,
                          (pods->m_pods[k].y - (240 << 16)) / 65536.0);
    };
    int circling = 0;
    while (pods->m_phase >= 5 && pods->m_phase <= 10) {
        vlt::mMarkerX = 100 + pods->m_frame % 400;
        Frame();
        circling += pods->m_phase == 9;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(distance(k), 120.0, 0.01) << "pod " << k << ", phase " << pods->m_phase;
        }
    }
    EXPECT_EQ(circling, Param(P_POD_ORBIT));
    // Turning away: half a turn on, then out along it at the leaving speed.
    ASSERT_EQ(pods->m_phase, 11);
    const int32_t facing = pods->m_from[0].angle;
    EXPECT_EQ(Until([&] { return pods->m_phase != 11; }), Param(P_POD_TURN));
    EXPECT_EQ(pods->m_pods[0].angle, WrapAngle(facing + 2048));
    const double before = distance(0);
    Frame();
    EXPECT_NEAR(distance(0) - before, 3.0, 0.01);
}

// A turn of any length turns the pods evenly: a quarter and a half of the way through the turn toward the
// player's point (phase 2) and of the half turn away (phase 11), however many frames the turn takes.
TEST_F(Vt100Test, PodsTurnEvenlyThroughTurnsOfAnyLength) {
    struct Case {
        int32_t turn;
        int phase;
        int32_t f;
    };
    const Case cases[] = {
        {40, 2, 10},           {40, 2, 20},  {1 << 24, 2, 1 << 22},  {1 << 24, 2, 1 << 23},
        {1 << 30, 2, 1 << 29}, {40, 11, 20}, {1 << 24, 11, 1 << 22}, {1 << 30, 11, 1 << 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turn << " at " << c.f << " in phase " << c.phase);
        UseParams({{P_POD_TURN, c.turn}});
        CAttack32* pods = Launch<CAttack32>(ATTACK_PODS);
        ASSERT_NE(pods, nullptr);
        ASSERT_NE(Until([&] { return pods->m_phase == 2; }), -1);
        const int32_t part = c.turn / c.f; // 4 or 2
        pods->m_phase = c.phase;
        pods->m_frame = c.f;
        ASSERT_TRUE(pods->Update());
        for (int k = 0; k < pods->m_count; ++k) {
            const int32_t from = pods->m_from[k].angle;
            const int32_t way = c.phase == 2 ? pods->m_to[k].angle - from : 2048;
            EXPECT_EQ(pods->m_pods[k].angle, WrapAngle(from + way / part)) << "pod " << k;
        }
        m_list.Clear();
    }
}

// The pods' travel takes the longest way over the travel speed in frames; a speed of 0 or below never gets
// there, so the pods stand at their end points at once, as does a speed past the longest way.
TEST_F(Vt100Test, PodsOfATravelSpeedOfZeroOrBelowStandAtTheirPlacesAtOnce) {
    struct Case {
        int32_t speed;
        int32_t travelFrames;
    };
    const Case cases[] = {{6 << 16, 72}, {0, 0}, {-(3 << 16), 0}, {INT32_MIN, 0}, {INT32_MAX, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        UseParams({{P_POD_SPEED, c.speed}});
        ASSERT_EQ(Param(P_POD_SPEED), c.speed);
        CAttack32* pods = Launch<CAttack32>(ATTACK_PODS);
        ASSERT_NE(pods, nullptr);
        ASSERT_NE(Until([&] { return pods->m_phase == 3 || pods->m_phase == 4; }), -1);
        EXPECT_EQ(pods->m_travelFrames, c.travelFrames);
        EXPECT_EQ(Until([&] { return pods->m_phase != 3; }), c.travelFrames);
        ASSERT_EQ(pods->m_phase, 4);
        for (int k = 0; k < pods->m_count; ++k) {
            EXPECT_EQ(pods->m_pods[k].x, pods->m_to[k].x);
            EXPECT_EQ(pods->m_pods[k].y, pods->m_to[k].y);
        }
        m_list.Clear();
    }
}

// The serpent count loads as given: up to CAttack64::MAX_SERPENTS stand, each swimming out from the centre
// along its own heading, evenly spaced about it; past them the attack makes the most and counts the rest,
// and 0 or below makes one.
TEST_F(Vt100Test, SerpentsStandUpToTheirMostAndThoseBeyondAreCounted) {
    struct Case {
        int32_t serpents;
        int32_t made;
        int64_t refused;
    };
    constexpr int32_t kMost = CAttack64::MAX_SERPENTS;
    const Case cases[] = {{17, 17, 0},
                          {100, 100, 0},
                          {kMost, kMost, 0},
                          {kMost + 1, kMost, 1},
                          {1000, kMost, 1000 - kMost},
                          {INT32_MAX, kMost, int64_t{INT32_MAX} - kMost},
                          {0, 1, 0},
                          {INT32_MIN, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serpents);
        m_list.Clear();
        CWorkBound::ClearAll();
        UseParams(SerpentParams({{P_SERPENTS, c.serpents}}));
        ASSERT_EQ(Param(P_SERPENTS), c.serpents);
        CAttack64* serpents = Launch<CAttack64>(ATTACK_SERPENTS);
        ASSERT_NE(serpents, nullptr);
        EXPECT_EQ(serpents->m_count, c.made);
        EXPECT_EQ(gSerpentBound.Refused(), c.refused);
        Frames(5);
        ASSERT_GT(serpents->m_head, 0);
        std::set<int32_t> headings;
        for (int k = 0; k < serpents->m_count; ++k) {
            const TrailPoint& start = serpents->Point(k, 0);
            const TrailPoint& head = serpents->Point(k, serpents->m_head);
            EXPECT_EQ(start.x, serpents->m_x) << "serpent " << k;
            EXPECT_EQ(start.y, serpents->m_y) << "serpent " << k;
            EXPECT_NE(std::pair(head.x, head.y), std::pair(start.x, start.y)) << "serpent " << k;
            headings.insert(start.angle);
            // Serpent k starts a k-th part of a turn on from serpent 0, pointing down.
            EXPECT_EQ(start.angle, WrapAngle(1024 + static_cast<int32_t>(4096 * int64_t{k} / c.made)));
        }
        EXPECT_EQ(static_cast<int>(headings.size()), c.made);
    }
    m_list.Clear();
}

TEST_F(Vt100Test, SerpentsThatNeverLeaveTheirReachStillTurnBackWithinTheirTrails) {
    // A tight circle never gets far from the centre: the full trail sends them back.
    UseParams(SerpentParams(
        {{P_SERPENT_CURVE, 64}, {P_SERPENT_OUT, 5}, {P_A64_RELEASE_WAIT, 0}, {P_A64_RELEASE_RATE, 0x10000}}));
    CAttack64* serpents = Launch<CAttack64>(ATTACK_SERPENTS);
    ASSERT_NE(serpents, nullptr);
    int frames = 0;
    while (CountOf<CAttack64>() == 1 && frames < 5000) {
        EXPECT_LT(serpents->m_head, CAttack64::TRAIL_POINTS);
        Frame();
        ++frames;
    }
    EXPECT_EQ(CountOf<CAttack64>(), 0);
    EXPECT_GT(CountOf<CAttack64Shot>() + CountOf<CAttackEndTimer>(), 0);
}

// A serpent turns by its curve each frame it swims, wrapped: 0 swims straight, a negative curve turns the
// other way, and a curve past a turn wraps. Serpent 0 starts heading down (1024); ten swims.
TEST_F(Vt100Test, SerpentsCurveByTheirTurnOfEitherSignWrapped) {
    struct Case {
        int32_t curve;
        int32_t angle;
    };
    const Case cases[] = {
        {3, 1054},
        {0, 1024},
        {-3, 994},
        {4096 + 3, 1054},
        {-(INT32_MAX - 4095), 1024},
        {INT32_MAX - 4095, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        m_list.Clear();
        UseParams({{P_SERPENT_CURVE, c.curve}, {P_A64_WAIT, 0}, {P_SERPENT_SWIM, 100}});
        ASSERT_EQ(Param(P_SERPENT_CURVE), c.curve);
        CAttack64* serpents = Launch<CAttack64>(ATTACK_SERPENTS);
        ASSERT_NE(serpents, nullptr);
        ASSERT_NE(Until([&] { return serpents->m_head == 10; }), -1);
        EXPECT_EQ(serpents->Point(0, 10).angle, c.angle);
        if (c.curve == 0) {
            EXPECT_EQ(serpents->Point(0, 10).x, serpents->m_x); // straight down
            EXPECT_EQ(serpents->Point(0, 10).y, serpents->m_y + 10 * Param(P_SERPENT_SPEED));
        }
    }
}

// The swim, the pause and the swim out of reach end at their frames; one that never comes (0 or below)
// holds its phase, and the boss's ceiling frees the boss. The serpents swim straight, out of reach within
// 140 frames.
TEST_F(Vt100Test, SerpentPhasesWhoseLengthNeverComesHoldThem) {
    struct Case {
        int field;
        int32_t value;
        int32_t phase;
        bool holds;
    };
    const Case cases[] = {
        {P_SERPENT_SWIM, 10, 1, false}, {P_SERPENT_SWIM, 0, 1, true},  {P_SERPENT_SWIM, INT32_MIN, 1, true},
        {P_SERPENT_PAUSE, 1, 2, false}, {P_SERPENT_PAUSE, 0, 2, true}, {P_SERPENT_PAUSE, -5, 2, true},
        {P_SERPENT_OUT, 20, 3, false},  {P_SERPENT_OUT, 0, 3, true},   {P_SERPENT_OUT, -1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " at " << c.value);
        m_list.Clear();
        UseParams(SerpentParams({{c.field, c.value}}));
        ASSERT_EQ(Param(c.field), c.value);
        CAttack64* serpents = Launch<CAttack64>(ATTACK_SERPENTS);
        ASSERT_NE(serpents, nullptr);
        Frames(300);
        EXPECT_EQ(serpents->m_phase == c.phase, c.holds) << "phase " << serpents->m_phase;
    }
}

// The segments lie from the first distance behind the heads at the gap's spacing: the release spends them
// from the trail's start, and a first distance or a gap past the heads leaves none, so the first release
// ends the attack.
TEST_F(Vt100Test, SegmentsPastTheHeadsReleaseNothingAndEndTheAttack) {
    struct Case {
        int32_t first, gap;
        bool shots;
    };
    const Case cases[] = {{16, 16, true},
                          {0, 16, true},
                          {5000, 16, false},
                          {INT32_MAX, 16, false},
                          {16, 5000, false},
                          {16, INT32_MAX, false},
                          {INT32_MAX, INT32_MAX, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " apart " << c.gap);
        m_list.Clear();
        UseParams(SerpentParams({{P_SEGMENT_FIRST, c.first},
                                 {P_SEGMENT_GAP, c.gap},
                                 {P_A64_RELEASE_WAIT, 0},
                                 {P_A64_RELEASE_RATE, 0x10000}}));
        ASSERT_EQ(Param(P_SEGMENT_FIRST), c.first);
        ASSERT_EQ(Param(P_SEGMENT_GAP), c.gap);
        CAttack64* serpents = Launch<CAttack64>(ATTACK_SERPENTS);
        ASSERT_NE(serpents, nullptr);
        // The swim back ends, the release wait of 0 with it, and the first release comes in that frame.
        Until([&] { return CountOf<CAttack64>() != 1 || serpents->m_phase >= 6; });
        EXPECT_EQ(CountOf<CAttack64Shot>() > 0, c.shots);
        EXPECT_EQ(CountOf<CAttack64>() == 0, !c.shots);
    }
}

TEST_F(Vt100Test, TheTwoFansCloseInOnTheAimFromEitherSideAndCrossIt) {
    UseParams({{P_A1_WAIT, 2},
               {P_A1_OPEN, 3},
               {P_A1_PAUSE, 2},
               {P_A1_FANS_END, 30},
               {P_A1_PAUSE_AFTER, 2},
               {P_A1_BLINK, 8},
               {P_A1_SPEED0, 0x10000},
               {P_A1_SPEED1, 0x18000},
               {P_A1_SPEED2, 0x20000},
               {P_IDLE_LIMIT, 100000}});
    CBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    StartMask(*boss, 0x01); // from (320, 240), the marker straight to the right: the aim is 0
    ASSERT_EQ(CountOf<CAttack1>(), 1);
    std::set<const CTask*> known;
    std::vector<std::vector<std::pair<int, int32_t>>> volleys; // (angle, speed) of each new shot
    for (int f = 0; f < 200 && CountOf<CAttack1>() > 0; ++f) {
        Frame();
        std::vector<std::pair<int, int32_t>> shots;
        for (m_list.Begin(SHOT_LAYER); !m_list.IsEnd(); m_list.Next()) {
            auto* shot = dynamic_cast<CAttack1Shot*>(m_list.GetCurrent());
            if (shot && known.insert(shot).second) {
                shots.emplace_back(shot->m_angle, shot->m_speed);
                EXPECT_EQ(shot->m_x, 320 << 16);
                EXPECT_EQ(shot->m_y, 240 << 16);
            }
        }
        if (!shots.empty()) {
            volleys.push_back(shots);
        }
    }
    EXPECT_EQ(CountOf<CAttack1>(), 0);
    // One volley on each odd fan frame 1..29; fan frame f at aim -/+ (720 - 64 (f div 2)), at three speeds.
    ASSERT_EQ(volleys.size(), 15u);
    auto volley = [](int a, int b) {
        return std::vector<std::pair<int, int32_t>>{{a, 0x10000}, {b, 0x10000}, {a, 0x18000},
                                                    {b, 0x18000}, {a, 0x20000}, {b, 0x20000}};
    };
    EXPECT_EQ(volleys[0], volley(720, 4096 - 720)); // frame 1
    EXPECT_EQ(volleys[11], volley(16, 4096 - 16));  // frame 23
    EXPECT_EQ(volleys[12], volley(4096 - 48, 48));  // frame 25: crossed
}

// Every shot of the unit is culled once it leaves its box, so it flies at the step it is given: 0 holds it
// where it is, a negative step sends it backwards, and a step past the box takes it out at once.
TEST_F(Vt100Test, ShotsFlyAtTheStepTheyAreGiven) {
    struct Case {
        int field;
        int32_t speed;
        int updates; // while it stays, or -1: still there after 400
    };
    const Case cases[] = {
        {P_A8_SPEED_02, 0, -1},
        {P_A8_SPEED_13, -(2 << 16), 168},
        {P_A64_SHOT_SPEED, 20 << 16, 16},
        {P_MINION_SHOT_SPEED, INT32_MAX, 0},
        {P_A1_SPEED0, 0, -1},
        {P_A1_SPEED1, INT32_MIN, 0},
        {P_A1_SPEED2, -(40 << 16), 8},
        {P_A4_SHOT_SPEED, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + std::to_string(c.speed));
        UseParams({{c.field, c.speed}});
        EXPECT_EQ(Param(c.field), c.speed);
        const int32_t x = 320 << 16, y = 240 << 16;
        std::unique_ptr<CTask> shot;
        switch (c.field) {
        case P_A8_SPEED_02:
            shot = std::make_unique<CAttack8Shot>(x, y, 0, 2);
            break;
        case P_A8_SPEED_13:
            shot = std::make_unique<CAttack8Shot>(x, y, 0, 1);
            break;
        case P_A64_SHOT_SPEED:
            shot = std::make_unique<CAttack64Shot>(x, y, 0);
            break;
        case P_MINION_SHOT_SPEED:
            shot = std::make_unique<CMinionShot>(x, y, 0);
            break;
        case P_A4_SHOT_SPEED:
            shot = std::make_unique<CAttack4Shot>(x, y);
            break;
        default:
            shot = std::make_unique<CAttack1Shot>(x, y, 0, Param(c.field));
            break;
        }
        int updates = 0;
        while (updates < 400 && shot->Update()) {
            ++updates;
        }
        EXPECT_EQ(updates == 400 ? -1 : updates, c.updates);
    }
    m_list.Clear();
}

} // namespace
