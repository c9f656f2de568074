// The shared minion body on a field of enemy area: the draws of its constructor, its state timetable with
// the order of its random draws, its shot in MS_FIRE, and its death (chip fountain, item, kill list entry
// except on the clear frame).
#include "bosses/minion.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bosses/boss_state.h"
#include "bosses/minion_walk.h"
#include "bosses/unit_state.h"
#include "play/game_state.h"
#include "play/items.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/sprite_set.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/support/random_draws.h"

namespace {

using testing_support::BossTest;
using testing_support::TestField;

// The shared body as a unit would derive it: a plain box to walk with, the shots it fires counted.
class CProbeMinion final : public CFieldMinion {
public:
    using CFieldMinion::CFieldMinion;
    int fires = 0;
    int32_t firedAtTimer = -1;
    POINT fountain{};
    bool moveFountain = false;

protected:
    void Fire() override {
        ++fires;
        firedAtTimer = m_timer;
    }
    POINT FountainPoint() const override { return moveFountain ? fountain : CFieldMinion::FountainPoint(); }
};

using testing_support::Draws;
using testing_support::DrawsFrom;

// A seed whose first Random1(128) is at least 64 (aim) or not (turn).
uint32_t SeedForAim(bool aim) {
    for (uint32_t seed = 1;; ++seed) {
        if ((DrawsFrom(seed, {128}).values[0] >= 64) == aim) {
            return seed;
        }
    }
}

class MinionTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        m_set = HitSet(1, 4);
        vlt::mMarkerX = 600;
        vlt::mMarkerY = 240;
        vlt::mKillCount = 0;
    }
    // A minion standing at (x, y) in state, its timer and heading given (no draws).
    std::unique_ptr<CProbeMinion> MinionAt(int x, int y, int32_t state, int32_t timer, int32_t heading) {
        vlt::mBossX = x << 16;
        vlt::mBossY = y << 16;
        auto minion = std::make_unique<CProbeMinion>(0, m_unit, m_set.get(), 0xC000, timer, heading);
        minion->m_state = state;
        return minion;
    }

    TestField field;
    BossUnitState m_unit;
    std::unique_ptr<SpriteSet> m_set;
};

TEST_F(MinionTest, TheConstructorStandsAtTheSpawnPointAndDrawsTheTimerThenTheHeading) {
    vlt::mBossX = 200 << 16;
    vlt::mBossY = 150 << 16;
    SeedRandom1(4711);
    const Draws d = DrawsFrom(4711, {180, 4096});
    CProbeMinion minion(3, m_unit, m_set.get());
    EXPECT_EQ(minion.m_index, 3);
    EXPECT_EQ(minion.m_x, 200 << 16);
    EXPECT_EQ(minion.m_y, 150 << 16);
    EXPECT_EQ(minion.m_state, MS_WANDER);
    EXPECT_EQ(minion.m_speed, 0xC000);
    EXPECT_EQ(minion.m_timer, d.values[0]);
    EXPECT_EQ(minion.m_angle, d.values[1]);
    EXPECT_EQ(minion.m_targetAngle, d.values[1]);
    EXPECT_EQ(vlt::mRandomSeed1, d.after);
}

// One update with the timer run out, in each state: the next state, its timer (already counted down once)
// and the heading, from the draws in their documented order.
TEST_F(MinionTest, TheTimetableTakesEachStateOnWithItsDrawsInOrder) {
    struct Case {
        const char* what;
        int32_t state;
        uint32_t seed;
        std::vector<uint32_t> bounds; // the draws, in order
        int32_t next;
        // the timer and the target heading from the draws' values
        int32_t (*timer)(const std::vector<int32_t>& v);
        int32_t (*target)(const std::vector<int32_t>& v, int toMarker, int32_t heading);
    };
    const Case cases[] = {
        {"wander to aim",
         MS_WANDER,
         SeedForAim(true),
         {128, 80, 80},
         MS_AIM,
         [](const std::vector<int32_t>&) { return 59; },
         [](const std::vector<int32_t>& v, int m, int32_t) { return WrapAngle(m + v[1] - 160 + v[2]); }},
        {"wander to turn",
         MS_WANDER,
         SeedForAim(false),
         {128, 4096},
         MS_TURN,
         [](const std::vector<int32_t>&) { return 59; },
         [](const std::vector<int32_t>& v, int, int32_t) { return v[1]; }},
        {"turn to wander",
         MS_TURN,
         99,
         {75, 160, 160, 160},
         MS_WANDER,
         [](const std::vector<int32_t>& v) { return v[0] + 285 - 1; },
         [](const std::vector<int32_t>& v, int, int32_t h) {
             return WrapAngle(h + v[1] + v[2] + v[3] - 480);
         }},
        {"fire to wander",
         MS_FIRE,
         7,
         {75, 160, 160, 160},
         MS_WANDER,
         [](const std::vector<int32_t>& v) { return v[0] + 285 - 1; },
         [](const std::vector<int32_t>& v, int, int32_t h) {
             return WrapAngle(h + v[1] + v[2] + v[3] - 480);
         }},
        {"aim to fire",
         MS_AIM,
         5,
         {},
         MS_FIRE,
         [](const std::vector<int32_t>&) { return 119; },
         [](const std::vector<int32_t>&, int, int32_t h) { return h; }},
        {"a state of the unit's own",
         MS_TRIGGERED,
         5,
         {},
         MS_TRIGGERED,
         [](const std::vector<int32_t>&) { return 0; },
         [](const std::vector<int32_t>&, int, int32_t h) { return h; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        constexpr int32_t kHeading = 1000;
        auto minion = MinionAt(320, 240, c.state, 0, kHeading);
        const Draws d = DrawsFrom(c.seed, c.bounds);
        SeedRandom1(c.seed);
        ASSERT_TRUE(minion->Update());
        EXPECT_EQ(vlt::mRandomSeed1, d.after);
        EXPECT_EQ(minion->m_state, c.next);
        EXPECT_EQ(minion->m_timer, c.timer(d.values));
        // The aim is taken from where the minion stands after its step.
        const int toMarker =
            AngleOf(vlt::mMarkerX - (minion->m_x >> 16), vlt::mMarkerY - (minion->m_y >> 16));
        EXPECT_EQ(minion->m_targetAngle, c.target(d.values, toMarker, kHeading));
        EXPECT_EQ(minion->fires, 0);
    }
}

// Only a wandering or turning minion moves or turns; the timer counts down to 0 and stays; in MS_FIRE the
// shot leaves once, on the update whose countdown reaches 60.
TEST_F(MinionTest, OnlyWanderingMovesAndTheShotLeavesAtSixty) {
    auto aiming = MinionAt(320, 240, MS_AIM, 30, 0);
    auto turning = MinionAt(320, 240, MS_TURN, 30, 0);
    auto wandering = MinionAt(320, 240, MS_WANDER, 30, 0);
    for (CProbeMinion* m : {aiming.get(), turning.get(), wandering.get()}) {
        m->m_targetAngle = 1000;
    }
    for (int f = 0; f < 10; ++f) {
        aiming->Update();
        turning->Update();
        wandering->Update();
    }
    EXPECT_EQ(aiming->m_angle, 0);
    EXPECT_EQ(aiming->m_x, 320 << 16);
    EXPECT_EQ(aiming->m_y, 240 << 16);
    EXPECT_EQ(turning->m_angle, 320); // 32 a frame
    EXPECT_EQ(turning->m_x, 320 << 16);
    EXPECT_EQ(wandering->m_angle, 160); // 16 a frame, walking meanwhile
    EXPECT_NE(wandering->m_x, 320 << 16);
    EXPECT_EQ(aiming->m_timer, 20);

    auto firing = MinionAt(320, 240, MS_FIRE, 120, 0);
    for (int f = 0; f < 100; ++f) {
        firing->Update();
    }
    EXPECT_EQ(firing->fires, 1);
    EXPECT_EQ(firing->firedAtTimer, 60);
}

// A minion dies where its pixel is claimed or at the clear: its chip fountain rises at its fountain point,
// the next item appears where it stood, and it enters the kill list unless the stage is cleared.
TEST_F(MinionTest, ItsDeathLeavesAFountainAndAnItemAndEntersTheKillListExceptAtTheClear) {
    struct Case {
        const char* what;
        bool claimed;
        bool clear;
        bool moveFountain;
        int kills;
    };
    const Case cases[] = {
        {"claimed", true, false, false, 1},
        {"claimed, fountain elsewhere", true, false, true, 1},
        {"the clear", false, true, false, 0},
        {"claimed on the clear frame", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_list.Clear();
        FreeField();
        BuildPixelStateFrom(nullptr);
        vlt::mKillCount = 0;
        auto minion = MinionAt(200, 100, MS_WANDER, 50, 0);
        minion->moveFountain = c.moveFountain;
        minion->fountain = {50 << 16, 60 << 16};
        if (c.claimed) {
            field.Claim(190, 90, 210, 110);
        }
        vlt::mStageClear = c.clear ? 1 : 0;
        EXPECT_FALSE(minion->Update());
        vlt::mStageClear = 0;
        m_list.Flush();
        std::vector<CChipFountain*> fountains;
        std::vector<CItem*> items;
        for (uint32_t layer = 0; layer < m_list.GetLayerCount(); ++layer) {
            for (m_list.Begin(layer); !m_list.IsEnd(); m_list.Next()) {
                if (auto* f = dynamic_cast<CChipFountain*>(m_list.GetCurrent())) {
                    fountains.push_back(f);
                }
                if (auto* item = dynamic_cast<CItem*>(m_list.GetCurrent())) {
                    items.push_back(item);
                }
            }
        }
        ASSERT_EQ(fountains.size(), 1u);
        EXPECT_EQ(fountains[0]->mKind, 0);
        EXPECT_EQ(fountains[0]->mX, c.moveFountain ? 50 << 16 : 200 << 16);
        EXPECT_EQ(fountains[0]->mY, c.moveFountain ? 60 << 16 : 100 << 16);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->mX, 200 << 16);
        EXPECT_EQ(items[0]->mY, 100 << 16);
        EXPECT_EQ(vlt::mKillCount, c.kills);
        if (c.kills > 0) {
            EXPECT_EQ(vlt::gaKillPos[0].x, 200 << 16);
            EXPECT_EQ(vlt::gaKillPos[0].y, 100 << 16);
        }
    }
}

} // namespace
