#include "bosses/minion_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bosses/minion.h"
#include "play/effects.h"
#include "play/field_map.h"
#include "runtime/random.h"
#include "runtime/sprite_set.h"
#include "runtime/trig.h"
#include "tests/bosses/boss_fixture.h"
#include "tests/play/play_fixture.h"

namespace {

using testing_support::Fx;

// A field that is enemy area everywhere, with walls drawn by the test.
class TestField : public testing_support::TestField {
public:
    void Column(int x, uint8_t s) {
        for (int y = 0; y < FIELD_HEIGHT; ++y) {
            gaPixelState[y][x] = s;
        }
    }
    void Row(int y, uint8_t s) {
        for (int x = 0; x < FIELD_WIDTH; ++x) {
            gaPixelState[y][x] = s;
        }
    }
};

// The random stream as the game defines it.
struct Stream {
    uint32_t state;
    uint32_t Next(uint32_t n) {
        state = state * 12869u + 6925u;
        return state % n;
    }
};

class WalkOnFieldTest : public ::testing::Test {
protected:
    WalkOnFieldTest() : set(nullptr, 1, 0) {
        set.SetCell(0, 0, 0, 8, 8);
        set.SetHitRect(0, 0, 8, 8);
        set.SetHotSpot(4, 4); // hit rectangle (-4, -4, 4, 4)
        SeedRandom1(777);
    }

    TestField field;
    SpriteSet set;
    int32_t x = Fx(95), y = Fx(100), budget = 0, speed = Fx(1), angle = 0, angle2 = 300;
};

TEST_F(WalkOnFieldTest, OpenFieldMovesWholePixelsAndKeepsTheRest) {
    speed = Fx(2) + 0x8000;
    WalkOnField(&set, &x, &y, &budget, &speed, &angle, &angle2);
    EXPECT_EQ(x, Fx(97));
    EXPECT_EQ(y, Fx(100));
    EXPECT_EQ(budget, 0x8000);
    WalkOnField(&set, &x, &y, &budget, &speed, &angle, &angle2);
    EXPECT_EQ(x, Fx(100));
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(angle2, 300);
    EXPECT_EQ(vlt::mRandomSeed1, Stream{777}.state); // nothing drawn
}

// However fast a minion is, a frame walks it at most MINION_WALK_STEPS_MAX pixels and owes it nothing for
// the next: a speed near the top of 32 bits walks the same steady stride every frame. The pixels past the
// stride are counted as refused, and the most asked of a frame is kept.
TEST_F(WalkOnFieldTest, AnySpeedWalksAtMostAStrideAFrame) {
    x = Fx(100);
    for (int32_t fast : {INT32_MAX, INT32_MAX - 0x8000, Fx(MINION_WALK_STEPS_MAX + 1) + 0x4000}) {
        SCOPED_TRACE(fast);
        CWorkBound::ClearAll();
        speed = fast;
        budget = 0;
        int32_t from = x;
        int64_t refused = 0;
        int64_t most = 0;
        for (int frame = 0; frame < 3; ++frame) {
            const int64_t asked = std::min<int64_t>(int64_t{budget} + fast, INT32_MAX) >> 16;
            refused += asked - MINION_WALK_STEPS_MAX;
            most = std::max(most, asked);
            WalkOnField(&set, &x, &y, &budget, &speed, &angle, &angle2);
            EXPECT_EQ(x - from, Fx(MINION_WALK_STEPS_MAX));
            EXPECT_GE(budget, 0);
            EXPECT_LT(budget, Fx(1));
            from = x;
        }
        EXPECT_EQ(gMinionWalkBound.Refused(), refused);
        EXPECT_EQ(gMinionWalkBound.Peak(), most);
        x = Fx(100);
    }
    // A walk of the whole stride refuses nothing.
    CWorkBound::ClearAll();
    speed = Fx(MINION_WALK_STEPS_MAX);
    budget = 0;
    for (int frame = 0; frame < 2; ++frame) {
        WalkOnField(&set, &x, &y, &budget, &speed, &angle, &angle2);
    }
    EXPECT_EQ(gMinionWalkBound.Refused(), 0);
    EXPECT_EQ(gMinionWalkBound.Peak(), MINION_WALK_STEPS_MAX);
}

TEST_F(WalkOnFieldTest, VerticalWallTurnsAQuarterAndDrawsTwice) {
    field.Column(99, PS_EDGE); // the column just right of the hit rectangle
    Stream model{vlt::mRandomSeed1};
    WalkOnField(&set, &x, &y, &budget, &speed, &angle, &angle2);
    EXPECT_EQ(x, Fx(95));
    EXPECT_EQ(y, Fx(100));
    EXPECT_EQ(angle, 1024);
    const uint32_t turn1 = model.Next(1024);
    const uint32_t turn2 = model.Next(1024);
    EXPECT_EQ(angle2, static_cast<int32_t>((300 + turn1 + turn2) & 0xFFF));
    EXPECT_EQ(vlt::mRandomSeed1, model.state);

    // Now heading down, the next pixel is free.
    WalkOnField(&set, &x, &y, &budget, &speed, &angle, &angle2);
    EXPECT_EQ(x, Fx(95));
    EXPECT_EQ(y, Fx(101));
}

TEST_F(WalkOnFieldTest, CornerTurnsBackWithoutDrawing) {
    field.Column(99, PS_EDGE);
    field.Row(104, PS_EDGE);
    x += 0x8000;
    y += 0x8000;
    angle = 512;
    angle2 = 3000;
    WalkOnField(&set, &x, &y, &budget, &speed, &angle, &angle2);
    EXPECT_EQ(x, Fx(95) + 0x8000);
    EXPECT_EQ(y, Fx(100) + 0x8000);
    EXPECT_EQ(angle, 2560);
    EXPECT_EQ(angle2, (3000 + 2048) & 0xFFF);
    EXPECT_EQ(vlt::mRandomSeed1, Stream{777}.state);
}

TEST_F(WalkOnFieldTest, EnemyAreaAndTheCutLineDoNotStopIt) {
    field.Column(99, PS_LINE | PS_ENEMY);
    WalkOnField(&set, &x, &y, &budget, &speed, &angle, &angle2);
    EXPECT_EQ(x, Fx(96));
    // The field's right end stops it too: nothing lies beyond column 639.
    x = Fx(636);
    WalkOnField(&set, &x, &y, &budget, &speed, &angle, &angle2);
    EXPECT_EQ(x, Fx(636));
    EXPECT_EQ(angle, 1024);
}

TEST_F(WalkOnFieldTest, ANegativeBudgetIsDropped) {
    budget = -5;
    speed = 0;
    WalkOnField(&set, &x, &y, &budget, &speed, &angle, &angle2);
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(x, Fx(95));
}

// A minion that moves down by a fixed step each frame and is destroyed on a given frame.
struct Journal {
    std::string deleted;
};

class TestMinion : public CMinion {
public:
    TestMinion(Journal& j, char name, int32_t x, int32_t y, int32_t step, int dieOn)
        : m_j(j), m_name(name), m_step(step), m_dieOn(dieOn) {
        m_x = x;
        m_y = y;
    }
    ~TestMinion() override { m_j.deleted += m_name; }
    bool Update() override {
        m_y += m_step;
        if (++m_frame == m_dieOn) {
            RecordMinionKill(m_x, m_y);
            return false;
        }
        return true;
    }
    void Draw() override {}

private:
    Journal& m_j;
    char m_name;
    int32_t m_step;
    int m_dieOn;
    int m_frame = 0;
};

class UpdateMinionsTest : public testing_support::PlayFixture {
protected:
    void TearDown() override {
        minions.clear();
        PlayFixture::TearDown();
    }

    // Slots as a boss makes them: pairs in index order, not sorted.
    void Make(const std::vector<TestMinion*>& made) {
        minions.clear();
        for (TestMinion* m : made) {
            minions.emplace_back(m);
        }
        order.clear();
        for (size_t i = 0; i < minions.size(); ++i) {
            order.push_back(
                {minions[i] ? minions[i]->GetSortKey() : MINION_GONE_KEY, static_cast<int32_t>(i)});
        }
    }
    int Run(int resort) {
        return UpdateMinions(minions.data(), static_cast<int>(minions.size()), order.data(), resort);
    }
    std::vector<int32_t> Order() const {
        std::vector<int32_t> out;
        for (const MinionOrder& o : order) {
            out.push_back(o.mIndex);
        }
        return out;
    }

    Journal journal;
    std::vector<std::unique_ptr<CMinion>> minions;
    std::vector<MinionOrder> order;
};

TEST_F(UpdateMinionsTest, KeepsTheDrawingOrderByKey) {
    Make({new TestMinion(journal, 'a', 0, Fx(40), 0, 0), new TestMinion(journal, 'b', 0, Fx(10), 0, 0),
          new TestMinion(journal, 'c', 0, Fx(30), 0, 0), new TestMinion(journal, 'd', 0, Fx(20), 0, 0)});
    // Keys that did not change are left where they are unless a resort is asked for.
    EXPECT_EQ(Run(0), 0);
    EXPECT_EQ(Order(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Run(1), 0);
    EXPECT_EQ(Order(), (std::vector<int32_t>{1, 3, 2, 0}));
}

TEST_F(UpdateMinionsTest, MovingMinionFindsItsPlaceAndTheDeadGoLast) {
    Make({new TestMinion(journal, 'a', 0, Fx(40), 0, 0), new TestMinion(journal, 'b', 0, Fx(10), Fx(25), 0),
          new TestMinion(journal, 'c', 0, Fx(30), 0, 0), new TestMinion(journal, 'd', 0, Fx(20), 0, 2)});
    Run(1);
    // b went from 10 to 35; d stays at 20 for now.
    EXPECT_EQ(Order(), (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_EQ(order[2].mKey, Fx(35));
    Run(0);
    // b is at 60 now; d was destroyed and sorts after every live minion.
    EXPECT_EQ(Order(), (std::vector<int32_t>{2, 0, 1, 3}));
    EXPECT_EQ(order[3].mKey, MINION_GONE_KEY);
    EXPECT_EQ(minions[3].get(), nullptr);
    EXPECT_EQ(journal.deleted, "d");
    Run(0);
    EXPECT_EQ(Order(), (std::vector<int32_t>{2, 0, 1, 3}));
}

// Many minions moving up and down at once, some destroyed, with and without a resort asked for: the order
// after each frame is the one that moving each changed entry a step at a time gives, slot by slot.
TEST_F(UpdateMinionsTest, ManyMovingMinionsEndAsOneStepAtATimeWouldLeaveThem) {
    std::mt19937 rng(392);
    auto in = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    constexpr int kMinions = 300;
    std::vector<TestMinion*> made;
    std::vector<int32_t> y, step;
    std::vector<int> dieOn;
    for (int i = 0; i < kMinions; ++i) {
        y.push_back(Fx(in(0, 479)));
        step.push_back(in(0, 3) == 0 ? 0 : Fx(in(-40, 40)));
        dieOn.push_back(in(0, 4) == 0 ? in(1, 20) : 0);
        made.push_back(in(0, 30) == 0 ? nullptr
                                      : new TestMinion(journal, 'm', 0, y.back(), step.back(), dieOn.back()));
    }
    Make(made);
    // The same order, kept by moving the changed entry one place at a time.
    std::vector<MinionOrder> want = order;
    std::vector<bool> live;
    for (const auto& m : minions) {
        live.push_back(m != nullptr);
    }
    for (int frame = 1; frame <= 24 && !HasFailure(); ++frame) {
        const int resort = frame % 5 == 0 ? 1 : 0;
        std::vector<int> where(kMinions, -1);
        for (int at = kMinions - 1; at >= 0; --at) {
            where[static_cast<size_t>(want[static_cast<size_t>(at)].mIndex)] = at;
        }
        for (int i = 0; i < kMinions; ++i) {
            if (!live[static_cast<size_t>(i)]) {
                continue;
            }
            const int32_t oldKey = y[static_cast<size_t>(i)];
            y[static_cast<size_t>(i)] += step[static_cast<size_t>(i)];
            int32_t newKey = y[static_cast<size_t>(i)];
            if (frame == dieOn[static_cast<size_t>(i)]) {
                live[static_cast<size_t>(i)] = false;
                newKey = MINION_GONE_KEY;
            }
            if (newKey == oldKey && resort == 0) {
                continue;
            }
            int at = where[static_cast<size_t>(i)];
            want[static_cast<size_t>(at)].mKey = newKey;
            const auto note = [&](int p) {
                where[static_cast<size_t>(want[static_cast<size_t>(p)].mIndex)] = p;
            };
            while (at > 0 && want[static_cast<size_t>(at)].mKey < want[static_cast<size_t>(at) - 1].mKey) {
                std::swap(want[static_cast<size_t>(at)], want[static_cast<size_t>(at) - 1]);
                note(at--);
            }
            while (at + 1 < kMinions &&
                   want[static_cast<size_t>(at)].mKey > want[static_cast<size_t>(at) + 1].mKey) {
                std::swap(want[static_cast<size_t>(at)], want[static_cast<size_t>(at) + 1]);
                note(at++);
            }
            note(at);
        }
        Run(resort);
        ASSERT_EQ(order.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) {
            ASSERT_EQ(order[k].mIndex, want[k].mIndex) << "frame " << frame << ", entry " << k;
            ASSERT_EQ(order[k].mKey, want[k].mKey) << "frame " << frame << ", entry " << k;
        }
    }
}

TEST_F(UpdateMinionsTest, MinionsDestroyedTogetherPayTheChainBonus) {
    Make({new TestMinion(journal, 'a', Fx(100), Fx(40), 0, 1), nullptr,
          new TestMinion(journal, 'b', Fx(200), Fx(50), 0, 1),
          new TestMinion(journal, 'c', Fx(300), Fx(60), 0, 1),
          new TestMinion(journal, 'd', Fx(400), Fx(70), 0, 0)});
    EXPECT_EQ(Run(0), 3);
    EXPECT_EQ(journal.deleted, "abc");
    EXPECT_STREQ(vlt::mPendingScore.ToString(), "          180000");
    // Added at the front: the last kill's popup comes first.
    const auto popups = ObjectsOf<CKillPopup>(1);
    ASSERT_EQ(popups.size(), 3u);
    const std::vector<std::vector<int>> cells = {
        {3, 0, 0, 0, 0, 40, 3}, {2, 0, 0, 0, 0, 40, 3}, {1, 0, 0, 0, 0, 40, 3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(popups[i]->mX, Fx(300 - 100 * i));
        EXPECT_EQ(popups[i]->mY, Fx(60 - 10 * i));
        EXPECT_EQ(std::vector<int>(popups[i]->mCells, popups[i]->mCells + popups[i]->mCellCount), cells[i]);
        EXPECT_EQ(popups[i]->mSizeClass, 5);
    }
    // The next frame without kills pays nothing more.
    EXPECT_EQ(Run(0), 0);
    EXPECT_STREQ(vlt::mPendingScore.ToString(), "          180000");
}

TEST_F(UpdateMinionsTest, NoBonusOnceTheStageIsCleared) {
    vlt::mStageClear = 1;
    Make({new TestMinion(journal, 'a', 0, 0, 0, 1), new TestMinion(journal, 'b', 0, 0, 0, 1)});
    EXPECT_EQ(Run(0), 0);
    EXPECT_EQ(journal.deleted, "ab");
    EXPECT_STREQ(vlt::mPendingScore.ToString(), "               0");
    EXPECT_TRUE(ObjectsOf<CKillPopup>(1).empty());
}

TEST_F(UpdateMinionsTest, MoreKillsThanTheListHoldsStillCountWithoutOverrun) {
    std::vector<TestMinion*> made;
    for (int i = 0; i < 25; ++i) {
        made.push_back(new TestMinion(journal, 'x', Fx(10 * i), Fx(5), 0, 1));
    }
    Make(made);
    EXPECT_EQ(Run(0), 25);
    // 25 x 10,000 x (1 + 2 + ... + 25)
    EXPECT_STREQ(vlt::mPendingScore.ToString(), "        81250000");
    const auto popups = ObjectsOf<CKillPopup>(1);
    ASSERT_EQ(popups.size(), static_cast<size_t>(KILL_LIST_SIZE));
    EXPECT_EQ(popups.front()->mX, Fx(190)); // the twentieth kill
    EXPECT_EQ(popups.front()->mSizeClass, 13);
}

} // namespace
