/*
 * Drives popups, sparks and the spin zoom directly, without a task list, and checks the state they
 * build and how it changes with each Update. Popups turn their numbers into a size class and glyph
 * cells once, in the constructor; the animated effects advance by one step per Update, whose false
 * return marks the end of their life. Positions, scales and animation steps are 16.16 fixed point,
 * so 0x10000 is one pixel, one times or one cell.
 */
#include "play/effects.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "runtime/trig.h"
#include "tests/play/play_fixture.h"

namespace {

using testing_support::Fx;

std::vector<int> CellsOf(const CScorePopup& p) {
    return std::vector<int>(p.mCells, p.mCells + p.mCellCount);
}

// From 1,000,000 (class 3) on, each class starts at twice the product of the one before, up to
// 1,024,000,000 for class 13, the last. The rows sit on both sides of several limits.
TEST(PopupTest, SizeClassFollowsValueTimesMultiplier) {
    const struct {
        int32_t value, multiplier;
        int sizeClass;
    } cases[] = {
        {100, 1, 0},
        {99999, 1, 0},
        {100000, 1, 1},
        {499999, 1, 1},
        {500000, 1, 2},
        {1000000, 1, 3},
        {500000, 2, 3},
        {2000000, 1, 4},
        {4000000, 1, 5},
        {8000000, 1, 6},
        {16000000, 1, 7},
        {32000000, 1, 8},
        {64000000, 1, 9},
        {128000000, 1, 10},
        {256000000, 1, 11},
        {511999999, 1, 11},
        {512000000, 1, 12},
        {1024000000, 1, 13},
        {INT_MAX, 1, 13},
        {400000000, 8, 13}, // the product passes 32 bits
        {INT_MAX, INT_MAX, 13},
        {0, 5, 0},
    };
    for (const auto& c : cases) {
        CScorePopup popup(0, 0, c.value, c.multiplier);
        EXPECT_EQ(popup.mSizeClass, c.sizeClass) << c.value << " x " << c.multiplier;
    }
}

// The glyph set follows the product, not the value: 1234 x 5 = 6,170 is small, 200,000 x 3 =
// 600,000 is large. A multiplier of 1 adds no cells, and a negative value reads as 0.
TEST(PopupTest, CellsReadValueTimesMultiplier) {
    const struct {
        int32_t value, multiplier;
        std::vector<int> cells;
    } cases[] = {
        {100, 1, {1, 0, 0}},
        {0, 1, {0}},
        {1234, 5, {1, 2, 3, 4, 10, 5, 11}},         // small glyphs: "x" 10, ")" 11
        {200000, 3, {2, 0, 0, 0, 0, 0, 40, 3, 41}}, // large glyphs: "x" 40, ")" 41
        {5000, 12, {5, 0, 0, 0, 10, 1, 2, 11}},
        {-5, 1, {0}},
        // 10 + 10 digits and two signs would not fit the 20 cells: the value's first digits are left out.
        {INT_MAX, INT_MAX, {4, 7, 4, 8, 3, 6, 4, 7, 40, 2, 1, 4, 7, 4, 8, 3, 6, 4, 7, 41}},
    };
    for (const auto& c : cases) {
        CScorePopup popup(0, 0, c.value, c.multiplier);
        EXPECT_EQ(CellsOf(popup), c.cells) << c.value << " x " << c.multiplier;
    }
}

// The class is the count plus 2, capped at 13, whatever the value: 10,000 with a count of 11
// already reaches it. Unlike the score popup, the count follows the sign with no closing glyph.
TEST(PopupTest, KillPopupClassGrowsWithTheCountAndStopsAtTheLast) {
    const struct {
        int32_t value, count;
        int sizeClass;
        std::vector<int> cells;
    } cases[] = {
        {10000, 1, 3, {1, 0, 0, 0, 0}},
        {20000, 3, 5, {2, 0, 0, 0, 0, 40, 3}},
        {100000, 10, 12, {1, 0, 0, 0, 0, 0, 40, 1, 0}},
        {10000, 11, 13, {1, 0, 0, 0, 0, 40, 1, 1}},
        {10000, 12, 13, {1, 0, 0, 0, 0, 40, 1, 2}},
        {10000, 40, 13, {1, 0, 0, 0, 0, 40, 4, 0}},
    };
    for (const auto& c : cases) {
        CKillPopup popup(0, 0, c.value, c.count);
        EXPECT_EQ(popup.mSizeClass, c.sizeClass) << c.count;
        EXPECT_EQ(CellsOf(popup), c.cells) << c.count;
    }
}

TEST(PopupTest, PopupRisesForOneSecond) {
    CScorePopup popup(Fx(100), Fx(100), 500, 1);
    for (int frame = 1; frame < 60; ++frame) {
        ASSERT_TRUE(popup.Update());
    }
    // 10240 is 0.15625 pixel, so 59 updates lift the popup by about 9.2 pixels; the 60th ends it.
    EXPECT_EQ(popup.mY, Fx(100) - 59 * 10240);
    EXPECT_FALSE(popup.Update());
}

TEST(SparkTest, EachClassRunsItsCells) {
    // Updates survived at one cell per frame.
    const struct {
        const char* name;
        CTask* task;
        int frames;
    } cases[] = {
        {"CSpark8", new CSpark8(0, 0, 0, 0, 0x10000, 1, 0, 0), 15},
        {"CSpark8B", new CSpark8B(0, 0, 0, 0, 0x10000, 1, 0, 0), 15},
        {"CSpark16", new CSpark16(0, 0, 0, 0, 0x10000, 1, 0, 0), 14},
        {"CBlast16", new CBlast16(0, 0, 0, 0, 0x10000, 0, 0), 10},
        {"CBlast32", new CBlast32(0, 0, 0, 0, 0x10000, 0, 0), 10},
    };
    for (const auto& c : cases) {
        int frames = 0;
        // The update that returns false is not counted; the limit stops the loop if an effect
        // never ends.
        while (c.task->Update()) {
            ++frames;
            ASSERT_LT(frames, 100);
        }
        EXPECT_EQ(frames, c.frames) << c.name;
        delete c.task;
    }
}

TEST(SparkTest, MotionComesFromAngleAndSpeedOnlyWhenNotGiven) {
    // VEL_AUTO as the X velocity is enough to derive both parts from speed and angle: the 12345
    // given for Y is ignored.
    CSpark8 derived(Fx(10), Fx(10), Fx(2), 1024, 0x4000, 0, VEL_AUTO, 12345);
    EXPECT_EQ(derived.mVX, 0);
    EXPECT_EQ(derived.mVY, Fx(2));
    CBlast16 given(Fx(10), Fx(10), Fx(2), 1024, 0x4000, -Fx(1), Fx(3));
    EXPECT_EQ(given.mVX, -Fx(1));
    EXPECT_EQ(given.mVY, Fx(3));
    given.Update();
    EXPECT_EQ(given.mX, Fx(9));
    EXPECT_EQ(given.mY, Fx(13));
    // A step of 0x4000 is a quarter of a cell, so each cell lasts four updates.
    EXPECT_EQ(given.mFrame, 0x4000);
}

TEST(SpinZoomTest, ShrinksFromThirtyTimesToItsSizeAndStays) {
    CSpinZoom zoom(Fx(300), Fx(200));
    EXPECT_EQ(zoom.mScale, Fx(30));
    zoom.Update();
    // 30.0 x 60293 needs more than 32 bits.
    EXPECT_EQ(zoom.mScale, 1808790);
    zoom.Update();
    EXPECT_EQ(zoom.mScale, 1664083);
    int frames = 2;
    // Each update multiplies the scale by about 0.92. After 40 it is near 1.07; the 41st would go
    // below 1.0 and is held there, which lets this loop test for equality.
    while (zoom.mScale != Fx(1)) {
        zoom.Update();
        ASSERT_LT(++frames, 100);
    }
    EXPECT_EQ(frames, 41);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(zoom.Update());
    }
    EXPECT_EQ(zoom.mScale, Fx(1));
    // The spin goes on after the zoom has settled: 41 + 100 updates of 22282 make 3,141,762, which
    // wraps at 16 cells to 1,044,610.
    EXPECT_EQ(zoom.mAnim, 141 * 22282 % Fx(16));
}

} // namespace
