/*
 * Drives score chips, chip items and chip fountains one Update at a time and compares the shared
 * state in vlt (chip level, top value, chips taken, pending score, random seed) with worked
 * numbers. A taken chip pays into the pending score and can move the level or, at the top level,
 * the value that the next chip pays, so the results depend on the order of the takes. Update
 * returning false means that the object is finished. Objects created by a call are looked up by
 * type and layer.
 */
#include "play/score_chip.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "play/effects.h"
#include "runtime/trig.h"
#include "tests/play/play_fixture.h"

namespace {

using testing_support::Fx;

class ScoreChipTest : public testing_support::PlayFixture {
protected:
    // A chip made at the marker with the current chip level, updated once: it is taken.
    void TakeChip() {
        // The chip is never put in the task list, so the pointer here is its owner and deletes it.
        std::unique_ptr<CScoreChip> chip(new CScoreChip(MarkerX(), MarkerY(), 0, 0));
        // A fatal assertion leaves this helper but not the test that called it, so the caller's
        // loop goes on counting after a failure.
        ASSERT_FALSE(chip->Update());
    }
};

// The expected sum fits 100 x (level + 1) for each chip, with the level it was made at: 100 + 19 x
// 200 + 20 x 300 + 20 x 400 = 17900.
TEST_F(ScoreChipTest, LevelRisesWithTheFirstChipAndThenEveryTwentyTimesTheLevel) {
    // (chips taken, level afterwards)
    const struct {
        int chips;
        int level;
    } steps[] = {{1, 1}, {19, 1}, {20, 2}, {39, 2}, {40, 3}, {59, 3}, {60, 4}};
    int taken = 0;
    for (const auto& step : steps) {
        while (taken < step.chips) {
            TakeChip();
            ++taken;
        }
        EXPECT_EQ(vlt::mChipLevel, step.level) << "after " << step.chips << " chips";
    }
    // The threshold still reads 60, the count just reached, although the level is already 4.
    EXPECT_EQ(vlt::mChipsForLevel, 60);
    EXPECT_EQ(vlt::mChipsTaken, 60);
    // Chip 1 was made at level 0, chips 2..20 at level 1, 21..40 at level 2, 41..60 at level 3.
    EXPECT_STREQ(vlt::mPendingScore.ToString(), "           17900");
}

TEST_F(ScoreChipTest, TopLevelChipsGrowTheTopValueAndAChipItemAddsAHundred) {
    vlt::mChipLevel = CHIP_TOP_LEVEL;
    TakeChip();
    EXPECT_EQ(vlt::mChipLevel, CHIP_TOP_LEVEL);
    // The chip pays the value as it stood before the take, 10000, and the value grows by one for
    // the next chip.
    EXPECT_EQ(vlt::mChipValue, 10001);
    EXPECT_STREQ(vlt::mPendingScore.ToString(), "           10000");

    CChipItem item(MarkerX(), MarkerY());
    EXPECT_FALSE(item.Update());
    EXPECT_EQ(vlt::mChipValue, 10101);
    EXPECT_EQ(vlt::mChipLevel, CHIP_TOP_LEVEL);

    // Below the top a chip item raises the level instead.
    vlt::mChipLevel = 5;
    // The level is put back by hand while the top value stays 10101, which shows that the item
    // changes one or the other, not both.
    CChipItem low(MarkerX(), MarkerY());
    EXPECT_FALSE(low.Update());
    EXPECT_EQ(vlt::mChipLevel, 6);
    EXPECT_EQ(vlt::mChipValue, 10101);
}

TEST_F(ScoreChipTest, TopValueStopsGrowingOnceItHasWrapped) {
    vlt::mChipLevel = CHIP_TOP_LEVEL;
    vlt::mChipValue = INT_MAX;
    // This take pays 2147483647 and then moves the value one step on, to INT_MIN.
    TakeChip();
    EXPECT_EQ(vlt::mChipValue, INT_MIN);
    TakeChip();
    EXPECT_EQ(vlt::mChipValue, INT_MIN);
    // A negative value earns nothing.
    EXPECT_STREQ(vlt::mPendingScore.ToString(), "      2147483647");
}

TEST_F(ScoreChipTest, TakenChipShowsItsValueAndPlaysNoPartAfterwards) {
    vlt::mChipLevel = 9;
    TakeChip();
    const auto popups = ObjectsOf<CScorePopup>(1);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->mSizeClass, 0);
    // The chip was made at level 9 and is worth 1000, so there are four cells with the leading
    // digit first.
    ASSERT_EQ(popups[0]->mCellCount, 4);
    EXPECT_EQ(popups[0]->mCells[0], 1);
    EXPECT_EQ(popups[0]->mCells[3], 0);
}

TEST_F(ScoreChipTest, ChipsLiveInsideTheirBoxAndBlinkOutAfterFiveSeconds) {
    // The box runs from -64 to 703 across and from -64 to 543 down, both ends included. Positions
    // are in 1/65536 of a pixel, so each edge is tried exactly and one unit beyond. The chips have
    // speed 0 and stay where they are put.
    const struct {
        int32_t x, y;
        bool lives;
    } cases[] = {
        {Fx(703), Fx(100), true},      {Fx(703) + 1, Fx(100), false}, {Fx(-64), Fx(100), true},
        {Fx(-64) - 1, Fx(100), false}, {Fx(100), Fx(543), true},      {Fx(100), Fx(543) + 1, false},
        {Fx(100), Fx(-64), true},      {Fx(100), Fx(-64) - 1, false},
    };
    for (const auto& c : cases) {
        CScoreChip chip(c.x, c.y, 0, 0);
        EXPECT_EQ(chip.Update(), c.lives) << c.x / 65536.0 << ", " << c.y / 65536.0;
    }
    CScoreChip chip(Fx(10), Fx(10), 0, 0);
    // Updates 1 to 299 keep the chip alive and the 300th ends it.
    for (int frame = 1; frame < 300; ++frame) {
        ASSERT_TRUE(chip.Update()) << frame;
    }
    EXPECT_FALSE(chip.Update());
}

TEST_F(ScoreChipTest, ChipsAreNotTakenWhilePickupsAreOff) {
    // The play itself stays on; with the pickup bit cleared, a chip right at the marker neither
    // ends nor counts.
    vlt::mPlayFlags = PF_PLAYING & ~PF_PICKUPS;
    CScoreChip chip(MarkerX(), MarkerY(), 0, 0);
    EXPECT_TRUE(chip.Update());
    EXPECT_EQ(vlt::mChipsTaken, 0);
}

TEST_F(ScoreChipTest, AutoSpeedIsTheLevelDefault) {
    const struct {
        int level;
        int32_t speed;
    } cases[] = {{0, 0x10000}, {4, 0x10000}, {5, 0x18000}, {12, 0x20000}, {13, 0x28000}, {18, 0x30000}};
    for (const auto& c : cases) {
        vlt::mChipLevel = c.level;
        // Angles have 4096 steps to the turn, so 1024 points along positive y and the whole speed
        // shows up in mVY. In 16.16 fixed point 0x18000 is 1.5.
        CScoreChip chip(0, 0, 1024, VEL_AUTO);
        EXPECT_EQ(chip.mVX, 0) << c.level;
        EXPECT_EQ(chip.mVY, c.speed) << c.level;
        EXPECT_EQ(chip.mLevel, c.level);
    }
}

// The random stream as the game defines it, to predict what the fountain draws.
struct Stream {
    uint32_t state;
    uint32_t Next(uint32_t n) {
        // Unsigned arithmetic wraps at 32 bits, which is part of the sequence.
        state = state * 12869u + 6925u;
        return state % n;
    }
};

TEST_F(ScoreChipTest, FountainThrowsTenChipsAFrameFromStreamOne) {
    SeedRandom1(12345);
    // Copied after seeding and before the fountain runs, so both start from the same state.
    Stream model{vlt::mRandomSeed1};
    vlt::mChipLevel = 7;
    AddChipFountain(Fx(200), Fx(150), 0);
    auto fountains = ObjectsOf<CChipFountain>(0);
    ASSERT_EQ(fountains.size(), 1u);

    EXPECT_TRUE(fountains[0]->Update());
    const auto chips = ObjectsOf<CScoreChip>(3);
    ASSERT_EQ(chips.size(), 10u);
    for (const CScoreChip* chip : chips) {
        // One statement for each draw fixes their order; inside a single expression the compiler
        // could choose it. The two differences put a chip up to 15 pixels either side of the
        // fountain.
        const int32_t dx1 = static_cast<int32_t>(model.Next(16));
        const int32_t dx2 = static_cast<int32_t>(model.Next(16));
        const int32_t dy1 = static_cast<int32_t>(model.Next(16));
        const int32_t dy2 = static_cast<int32_t>(model.Next(16));
        const int angle = static_cast<int>(model.Next(4096));
        EXPECT_EQ(chip->mX, Fx(200 + dx1 - dx2));
        EXPECT_EQ(chip->mY, Fx(150 + dy1 - dy2));
        int32_t vx, vy;
        VectorFromAngle(angle, 0x18000, &vx, &vy); // level 7 flies at 1.5
        EXPECT_EQ(chip->mVX, vx);
        EXPECT_EQ(chip->mVY, vy);
        EXPECT_EQ(chip->mLevel, 7);
    }
    // Equal states after 10 x 5 draws show that the fountain took no number beyond these.
    EXPECT_EQ(vlt::mRandomSeed1, model.state);
}

TEST_F(ScoreChipTest, FountainsRunTwentyOrSixtyFrames) {
    for (int kind : {0, 1}) {
        // Removes the chips of the previous kind, which would otherwise add to the count below.
        list.Clear();
        AddChipFountain(Fx(100), Fx(100), kind);
        CChipFountain* fountain = ObjectsOf<CChipFountain>(0).at(0);
        int frames = 0;
        while (fountain->Update()) {
            ++frames;
            // Ends the loop if a fountain never finishes.
            ASSERT_LE(frames, 100);
        }
        EXPECT_EQ(frames, kind == 0 ? 20 : 60);
        // The list was not flushed in between: every chip is still pending at the back of layer 3.
        EXPECT_EQ(ObjectsOf<CScoreChip>(3).size(), static_cast<size_t>(frames * 10));
    }
}

TEST_F(ScoreChipTest, FountainMadeIntoAFullListIsDropped) {
    TaskList small;
    // This list has room for one object.
    small.Create(1, 4, 0);
    vlt::mTaskList = &small;
    AddChipFountain(Fx(10), Fx(10), 0);
    AddChipFountain(Fx(10), Fx(10), 0); // the list is full: the list deletes it
    EXPECT_EQ(small.GetCount(), 1u);
    small.Destroy();
    // The global must not keep pointing at a local list that is about to go out of scope.
    vlt::mTaskList = &list;
}

} // namespace
