// The frame parameters that the units vary, each at frame level over a table of its values: the retarget
// spread, the turn chance, the wind-up (its frames, the animation reset and facing the marker), the minion
// re-sort and the trail ring's stretch while the boss grows. Replays depend on every draw and order here.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/boss_state.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/random_draws.h"

namespace variant_unit {
BOSS_UNIT_GLOBALS
} // namespace variant_unit

namespace {

using testing_support::BossTest;
using testing_support::TestField;

using testing_support::Draws;
using testing_support::DrawsFrom;

// A minion that stands still with a fixed sort key.
class CStandingMinion final : public CMinion {
public:
    CStandingMinion(int index, int32_t key) : CMinion(index), m_key(key) {}
    bool Update() override { return true; }
    int32_t GetSortKey() override { return m_key; }

private:
    int32_t m_key;
};

// A boss without art on the given frame parameters: it moves only by the scale rule, and its minions stand
// with the keys given.
class CVariantBoss final : public CBossFrame {
public:
    CVariantBoss(const BossFrameParams& params, std::vector<int32_t> keys = {})
        : CBossFrame(variant_unit::mUnit, params, nullptr), m_keys(std::move(keys)) {}
    using CBossFrame::ApplyScaleRule;

protected:
    void Move() override { ApplyScaleRule(); }
    std::unique_ptr<CMinion> NewMinion(int index) override {
        return std::make_unique<CStandingMinion>(index, m_keys[static_cast<size_t>(index)]);
    }

private:
    std::vector<int32_t> m_keys;
};

class BossFrameVariants : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        variant_unit::mUnit = BossUnitState{};
        variant_unit::mUnit.mParamStore = {0, 1000};
        variant_unit::mParam = variant_unit::mUnit.mParamStore.data();
        vlt::mMarkerX = 600;
        vlt::mMarkerY = 400;
    }
    // A boss of params in the list, flushed, its first timer run out.
    CVariantBoss* AddBoss(const BossFrameParams& params, std::vector<int32_t> keys = {}) {
        auto* boss =
            static_cast<CVariantBoss*>(::AddBoss(&m_list, new CVariantBoss(params, std::move(keys))));
        m_list.Flush();
        if (boss) {
            boss->m_timer = 0;
        }
        return boss;
    }

    TestField field;
};

// A turn or an attack that has run out sends the boss back to moving, its heading bent by the spread:
// wide draws one Random1(1920) after the timer's two draws, narrow three Random1(10).
TEST_F(BossFrameVariants, TheRetargetSpreadBendsTheHeadingWithItsOwnDraws) {
    struct Case {
        const char* what;
        RetargetSpread spread;
        uint32_t state;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"wide after a turn", RETARGET_WIDE, BS_TURN, {7, 75, 1920}},
        {"wide after an attack", RETARGET_WIDE, BS_ATTACK_END, {7, 75, 1920}},
        {"narrow after a turn", RETARGET_NARROW, BS_TURN, {7, 75, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_list.Clear();
        BossFrameParams params;
        params.mRetarget = c.spread;
        CVariantBoss* boss = AddBoss(params);
        ASSERT_NE(boss, nullptr);
        boss->m_state = c.state;
        boss->m_targetAngle = 100;
        const Draws d = DrawsFrom(808, c.bounds);
        SeedRandom1(808);
        boss->Think();
        EXPECT_EQ(vlt::mRandomSeed1, d.after);
        EXPECT_EQ(boss->m_state, BS_MOVE);
        EXPECT_EQ(boss->m_timer, d.values[0] * 30 + d.values[1] + 75);
        const int32_t bend =
            c.spread == RETARGET_WIDE ? d.values[2] - 960 : d.values[2] + d.values[3] + d.values[4] - 30;
        EXPECT_EQ(boss->m_targetAngle, WrapAngle(100 + bend));
    }
}

// Not ready and without a script, one Random1(range) draw chooses: below `below` a turn on a new random
// heading, otherwise a wind-up.
TEST_F(BossFrameVariants, TheTurnChanceTakesItsRangeAndItsBound) {
    struct Case {
        uint32_t range, below;
    };
    const Case cases[] = {{6, 4}, {2, 1}, {10, 9}, {4, 0}};
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << c.range << "/" << c.below << " seed " << seed);
            m_list.Clear();
            BossFrameParams params;
            params.mTurnChanceRange = c.range;
            params.mTurnChanceBelow = c.below;
            CVariantBoss* boss = AddBoss(params);
            ASSERT_NE(boss, nullptr);
            const bool turn = static_cast<uint32_t>(DrawsFrom(seed, {c.range}).values[0]) < c.below;
            const Draws d =
                DrawsFrom(seed, turn ? std::vector<uint32_t>{c.range, 4096} : std::vector<uint32_t>{c.range});
            SeedRandom1(seed);
            boss->Think();
            EXPECT_EQ(vlt::mRandomSeed1, d.after);
            EXPECT_EQ(boss->m_state, turn ? BS_TURN : BS_WINDUP);
            if (turn) {
                EXPECT_EQ(boss->m_targetAngle, d.values[1]);
            }
        }
    }
}

// A wind-up lasts the unit's frames; it restarts the animation and faces the marker only where the unit
// says so; a unit without a wind-up attacks at once.
TEST_F(BossFrameVariants, TheWindupKeepsOrResetsTheAnimationAndFacesTheMarkerOnlyWhereSaid) {
    struct Case {
        const char* what;
        int32_t frames;
        bool resetsAnim, facesMarker;
    };
    const Case cases[] = {
        {"plain", 10, false, false},
        {"animation reset", 24, true, false},
        {"facing the marker", 10, false, true},
        {"both", 7, true, true},
        {"no wind-up", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_list.Clear();
        BossFrameParams params;
        params.mIdleLimitParam = 1;
        params.mAttackCount = 0; // no attack choice: the attack start draws nothing
        params.mWindupFrames = c.frames;
        params.mWindupResetsAnim = c.resetsAnim;
        params.mWindupFacesMarker = c.facesMarker;
        CVariantBoss* boss = AddBoss(params);
        ASSERT_NE(boss, nullptr);
        boss->m_x = 320 << 16;
        boss->m_y = 240 << 16;
        boss->m_angle = boss->m_targetAngle = 3000;
        boss->m_anim = 5 << 16;
        boss->m_stateFrame = 33;
        boss->m_idle = 999; // ready on this update (the limit is param 1, 1000)
        const uint32_t before = vlt::mRandomSeed1;
        boss->Think();
        EXPECT_EQ(vlt::mRandomSeed1, before); // readiness needs no draw, nor does the wind-up
        if (c.frames == 0) {
            EXPECT_EQ(boss->m_state, BS_ATTACK);
            EXPECT_EQ(boss->m_anim, 5 << 16);
            EXPECT_EQ(boss->m_angle, 3000);
            continue;
        }
        EXPECT_EQ(boss->m_state, BS_WINDUP);
        EXPECT_EQ(boss->m_timer, c.frames);
        EXPECT_EQ(boss->m_stateFrame, 0);
        EXPECT_EQ(boss->m_anim, c.resetsAnim ? 0 : 5 << 16);
        const int32_t facing = c.facesMarker ? AngleOf(600 - 320, 400 - 240) : 3000;
        EXPECT_EQ(boss->m_angle, facing);
        EXPECT_EQ(boss->m_targetAngle, facing);
    }
}

// Minions whose keys do not change keep their pairs where they are, unless the unit re-sorts: every frame
// by the whole state word, or only while the state holds the unit's bits.
TEST_F(BossFrameVariants, TheMinionReSortFollowsTheStateWhereTheUnitSaysSo) {
    struct Case {
        const char* what;
        bool byState;
        uint32_t bits;
        uint32_t state;
        bool sorted;
    };
    const Case cases[] = {
        {"no re-sort", false, 0, BS_MOVE, false},
        {"by state", true, 0, BS_MOVE, true},
        {"by bits, state without them", false, 0x40, BS_MOVE, false},
        {"by bits, state with them", false, 0x40, BS_MOVE | 0x40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_list.Clear();
        BossFrameParams params;
        params.mMinionCount = 3;
        params.mMinionResortByState = c.byState;
        params.mMinionResortBits = c.bits;
        CVariantBoss* boss = AddBoss(params, {300, 100, 200});
        ASSERT_NE(boss, nullptr);
        boss->m_timer = 500;
        boss->m_state = c.state;
        ASSERT_TRUE(boss->Update());
        std::vector<int> order;
        for (const MinionOrder& pair : boss->SortPairs()) {
            order.push_back(pair.mIndex);
        }
        EXPECT_EQ(order, c.sorted ? (std::vector<int>{1, 2, 0}) : (std::vector<int>{0, 1, 2}));
    }
}

// A minion count of the block: none below 1, as many as it says up to the capacity, and the capacity past
// it, the minions left out counted as refused.
TEST_F(BossFrameVariants, TheMinionCountOfTheBlockStopsAtTheCapacity) {
    struct Case {
        int32_t asked;
        int made;
        int64_t refused;
    };
    const Case cases[] = {
        {-5, 0, 0},
        {0, 0, 0},
        {20, 20, 0},
        {MINION_CAPACITY, MINION_CAPACITY, 0},
        {MINION_CAPACITY + 1, MINION_CAPACITY, 1},
        {INT32_MAX, MINION_CAPACITY, int64_t{INT32_MAX} - MINION_CAPACITY},
    };
    m_list.Destroy();
    m_list.Create(4096, 16, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        m_list.Clear();
        CWorkBound::ClearAll();
        variant_unit::mUnit.mParamStore[1] = c.asked;
        BossFrameParams params;
        params.mMinionCountParam = 1;
        CVariantBoss* boss = AddBoss(params, std::vector<int32_t>(MINION_CAPACITY, 100));
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->MinionCount(), c.made);
        EXPECT_EQ(static_cast<int>(boss->SortPairs().size()), c.made);
        EXPECT_EQ(gMinionCountBound.Refused(), c.refused);
        EXPECT_EQ(gMinionCountBound.Peak(), std::max(c.asked, 0));
    }
}

// A boss with a trail ring that grows by a scale step first stretches the ring from the old scale to the
// new one; one that shrinks, or one without a ring, leaves it alone.
TEST_F(BossFrameVariants, TheTrailRingStretchesOnlyWhileTheBossGrows) {
    struct Case {
        const char* what;
        bool ring;
        int32_t scale;
        int32_t expected; // the scale after the step
    };
    const Case cases[] = {
        {"growing", true, 0x8000, 0x8000 + BOSS_SCALE_STEP},
        {"growing without a ring", false, 0x8000, 0x8000 + BOSS_SCALE_STEP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_list.Clear();
        BossFrameParams params;
        params.mTrailRing = c.ring;
        CVariantBoss* boss = AddBoss(params);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->m_trail != nullptr, c.ring);
        std::vector<TrailPoint> before;
        if (c.ring) {
            for (int i = 0; i < TRAIL_LENGTH; ++i) {
                boss->m_trail[i] = {i << 16, (i * 3) << 16, i};
            }
            boss->m_trailHead = 700;
            before.assign(boss->m_trail, boss->m_trail + TRAIL_LENGTH);
        }
        boss->m_scale = c.scale;
        for (int f = 0; f < BOSS_SCALE_TICKS; ++f) {
            boss->ApplyScaleRule();
        }
        EXPECT_EQ(boss->m_scale, c.expected);
        if (!c.ring) {
            continue;
        }
        std::vector<TrailPoint> stretched = before;
        StretchTrail(stretched.data(), 700, c.scale, c.expected);
        int moved = 0;
        for (int i = 0; i < TRAIL_LENGTH; ++i) {
            EXPECT_EQ(boss->m_trail[i].x, stretched[static_cast<size_t>(i)].x) << i;
            moved += boss->m_trail[i].x != before[static_cast<size_t>(i)].x;
        }
        EXPECT_GT(moved, 0);
    }
    // Shrinking: the room about the boss is narrow, the scale steps down and the ring stays as it was.
    m_list.Clear();
    field.Claim(0, 0, 640, 230);
    field.Claim(0, 250, 640, 480);
    BossFrameParams params;
    params.mTrailRing = true;
    CVariantBoss* boss = AddBoss(params);
    ASSERT_NE(boss, nullptr);
    boss->m_x = 320 << 16;
    boss->m_y = 240 << 16;
    for (int i = 0; i < TRAIL_LENGTH; ++i) {
        boss->m_trail[i] = {i << 16, 0, i};
    }
    for (int f = 0; f < BOSS_SCALE_TICKS; ++f) {
        boss->ApplyScaleRule();
    }
    EXPECT_EQ(boss->m_scale, BOSS_SCALE_MAX - BOSS_SCALE_STEP);
    for (int i = 0; i < TRAIL_LENGTH; ++i) {
        ASSERT_EQ(boss->m_trail[i].x, i << 16) << i;
    }
}

} // namespace
