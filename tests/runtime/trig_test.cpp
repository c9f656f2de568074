#include "runtime/trig.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {

class TrigTest : public ::testing::Test {
protected:
};

TEST_F(TrigTest, SineTableLandmarksTruncateTowardZero) {
    struct Entry {
        int index;
        int32_t value;
    };
    const Entry cases[] = {
        {0, 0},       {1, 100},       {512, 46340}, {1023, 65535}, {1024, 65536}, {2048, 0},
        {2049, -100}, {3072, -65536}, {4095, -100}, {4096, 0},     {5119, 65535},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gaSinTable[c.index], c.value) << "entry " << c.index;
    }
}

TEST_F(TrigTest, TangentTableRisesToTheQuarterTurnAndEndsInZero) {
    EXPECT_EQ(gaTanTable[0], 0);
    EXPECT_EQ(gaTanTable[1], 100);
    EXPECT_EQ(gaTanTable[512], 65535); // tan of the nearest double to pi/4 is just below 1
    EXPECT_EQ(gaTanTable[1023], 42722796);
    EXPECT_EQ(gaTanTable[1024], 0);
    for (int i = 1; i < 1024; ++i) {
        ASSERT_GT(gaTanTable[i], gaTanTable[i - 1]) << "entry " << i;
    }
}

// The constant tables are what this machine's C library gives for their formulas. Should a library change
// its rounding, this fails and the tables (and every replay) stay as they are.
TEST_F(TrigTest, TablesHoldTheCLibrarysValuesOfTheirFormulas) {
    const double step = 2.0 * std::numbers::pi / 4096.0;
    for (int i = 0; i < 5120; ++i) {
        volatile double x = i * step; // computed at run time, by the library
        ASSERT_EQ(gaSinTable[i], static_cast<int32_t>(std::sin(x) * 65536.0)) << "sine entry " << i;
    }
    for (int i = 0; i < 1024; ++i) {
        volatile double x = i * step;
        ASSERT_EQ(gaTanTable[i], static_cast<int32_t>(std::tan(x) * 65536.0)) << "tangent entry " << i;
    }
    EXPECT_EQ(gaTanTable[1024], 0);
    const double pi = 3.14159265358979323846;
    for (int i = 0; i <= 4096; ++i) {
        volatile int turn = i;
        ASSERT_EQ(gaHalfAngleSin[i], std::sin(turn * pi / 4096.0)) << "half-angle entry " << i;
    }
}

TEST_F(TrigTest, HalfAngleSineReadsTheTableAndRepeatsEvery8192Steps) {
    const double pi = 3.14159265358979323846;
    for (int a = 0; a <= 4096; ++a) {
        ASSERT_EQ(HalfAngleSin(a), gaHalfAngleSin[a]) << a;
    }
    for (int a = -3 * 8192; a <= 3 * 8192; a += 3) {
        volatile int turn = a;
        EXPECT_NEAR(HalfAngleSin(a), std::sin(turn * pi / 4096.0), 1e-14) << a;
    }
    EXPECT_EQ(HalfAngleSin(8192 + 64), HalfAngleSin(64));
    EXPECT_NEAR(HalfAngleSin(-64), -HalfAngleSin(64), 1e-15);
    EXPECT_EQ(HalfAngleSin(std::numeric_limits<int>::max()), -gaHalfAngleSin[4095]); // 8191 steps
    EXPECT_EQ(HalfAngleSin(std::numeric_limits<int>::min()), 0.0);
}

TEST_F(TrigTest, CosineReadsAQuarterTurnFurtherOn) {
    EXPECT_EQ(CosFx(0), 65536);
    EXPECT_EQ(CosFx(2048), -65536);
    EXPECT_EQ(CosFx(4095), gaSinTable[5119]);
    for (int a = 0; a < 4096; a += 7) {
        EXPECT_EQ(CosFx(a), SinFx(WrapAngle(a + 1024))) << "angle " << a;
    }
    EXPECT_EQ(WrapAngle(-1), 4095);
    EXPECT_EQ(WrapAngle(4096 + 5), 5);
}

TEST_F(TrigTest, AngleOfTable) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t dx, dy;
        int angle;
    };
    const Case cases[] = {
        // Axes and diagonals.
        {1, 0, 0},
        {0, 1, 1024},
        {-1, 0, 2048},
        {0, -1, 3072},
        {0, 0, 1024},
        {1, 1, 512},
        {-1, 1, 1536},
        {-1, -1, 2560},
        {1, -1, 3584},
        // Within one step of the far axis: the axis itself, in every quadrant.
        {1, 100000, 1024},
        {-100000, 1, 2048},
        {-1, -100000, 3072},
        {100000, -1, 0},
        // A ratio of 2^32 or more must not wrap (it would read as a tiny angle).
        {1, 0x10000, 1024},
        {-0x10000, 1, 2048},
        {-1, -0x10000, 3072},
        {0x10000, -1, 0},
        // 16.16 components: near below 1.0, far large.
        {0x100, 0x7FFF0000, 1024},
        {-0x7FFF0000, 0x8000, 2048},
        {-0x4000, -0x7FFF0000, 3072},
        {0x7FFF0000, -0x100, 0},
        {0x8000, 0x8000, 512},
        // Extremes of int32.
        {kMin, 0, 2048},
        {-1, kMin, 3072},
        {kMax, kMin, 3584},
        {kMin, kMax, 1536},
        {kMax, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AngleOf(c.dx, c.dy), c.angle) << "(" << c.dx << ", " << c.dy << ")";
    }
}

// Within a quadrant the result is the largest step whose tangent does not exceed far/near.
TEST_F(TrigTest, AngleOfTakesTheLargestStepNotAboveTheRatio) {
    for (int k : {1, 2, 100, 511, 512, 513, 900, 1022}) {
        const int32_t t = gaTanTable[k];
        EXPECT_EQ(AngleOf(65536, t), k) << "step " << k;
        EXPECT_EQ(AngleOf(65536, t - 1), k - 1) << "step " << k;
        EXPECT_EQ(AngleOf(-t, 65536), 1024 + k) << "step " << k;
        EXPECT_EQ(AngleOf(-65536, -t), 2048 + k) << "step " << k;
        EXPECT_EQ(AngleOf(t, -65536), 3072 + k) << "step " << k;
    }
    // At entry 1023 or above the count includes entry 1024: the far axis.
    EXPECT_EQ(AngleOf(65536, gaTanTable[1023]), 1024);
    EXPECT_EQ(AngleOf(65536, gaTanTable[1023] - 1), 1022);
}

// The table values are truncated, and the last step before a far axis reads as the axis: within one step.
TEST_F(TrigTest, AngleOfInvertsTheTablesToWithinAStep) {
    for (int a = 0; a < 4096; a += 3) {
        const int got = AngleOf(CosFx(a), SinFx(a));
        const int diff = ((got - a + 2048) & 0xFFF) - 2048;
        EXPECT_LE(std::abs(diff), 1) << "angle " << a;
    }
}

TEST(TrigDirectionTest, DirectionHelpers) {
    struct Case {
        int angle, bits, direction, half;
    };
    const Case cases[] = {
        {4095, 5, 0, 0}, {64, 5, 1, 1},    {63, 5, 0, 0},     {0, 4, 0, 0},      {1024, 4, 4, 4},
        {2048, 4, 8, 0}, {3071, 4, 12, 4}, {3072, 6, 48, 16}, {1536, 7, 48, 48}, {2047, 1, 1, 0},
        {1023, 1, 0, 0}, {3072, 1, 0, 0},  {4095, 11, 0, 0},  {3, 11, 2, 2},     {2050, 11, 1025, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AngleToDirection(c.angle, c.bits), c.direction) << c.angle << " bits " << c.bits;
        EXPECT_EQ(AngleToHalfDirection(c.angle, c.bits), c.half) << c.angle << " bits " << c.bits;
    }
}

TEST(TrigDirectionTest, FacingFollowsTheHorizontalSide) {
    struct Case {
        int angle;
        bool right;
    };
    const Case cases[] = {{0, true},     {1023, true}, {1024, false}, {2048, false},
                          {3071, false}, {3072, true}, {4095, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(IfFacingRight(c.angle, 7), c.right ? 7 : 0) << c.angle;
        EXPECT_EQ(IfFacingLeft(c.angle, 7), c.right ? 0 : 7) << c.angle;
    }
}

} // namespace
