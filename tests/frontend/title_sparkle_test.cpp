#include "frontend/title_sparkle.h"

#include <gtest/gtest.h>

#include "runtime/random.h"
#include "runtime/trig.h"

namespace {

constexpr int32_t kOne = 1 << 16;

class TitleSparkleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_seed1 = vlt::mRandomSeed1;
        m_seed2 = vlt::mRandomSeed2;
    }
    void TearDown() override {
        vlt::mRandomSeed1 = m_seed1;
        vlt::mRandomSeed2 = m_seed2;
    }

private:
    uint32_t m_seed1 = 0, m_seed2 = 0;
};

TEST_F(TitleSparkleTest, SixDrawsOfTheDecorationStreamInTheirOrder) {
    int kinds[3] = {};
    for (uint32_t seed = 0; seed < 300; ++seed) {
        SeedRandom1(77);
        SeedRandom2(seed * 7919u);
        // The same six draws taken by hand, in the documented order.
        const uint32_t k = Random2(10);
        const int kind = k < 5 ? 0 : k < 8 ? 1 : 2;
        const uint32_t s1 = Random2(static_cast<uint32_t>(kind * 40960 + 1024));
        const uint32_t s2 = Random2(61440);
        const uint32_t a1 = Random2(160);
        const uint32_t a2 = Random2(160);
        const uint32_t x = Random2(800);
        const uint32_t after = vlt::mRandomSeed2;

        SeedRandom2(seed * 7919u);
        CTitleSparkle sparkle;
        ASSERT_EQ(vlt::mRandomSeed2, after) << "exactly six draws";
        ASSERT_EQ(vlt::mRandomSeed1, 77u) << "play's stream is untouched";
        ASSERT_EQ(sparkle.Kind(), kind);
        ASSERT_EQ(sparkle.Speed(), static_cast<int32_t>(102400 + kind * 40960 + s1 + s2));
        ASSERT_EQ(sparkle.Angle(), static_cast<int>(672 + a1 + a2));
        ASSERT_EQ(sparkle.X(), (static_cast<int32_t>(x) - 200) * kOne);
        ASSERT_EQ(sparkle.Y(), -16 * kOne);
        ++kinds[kind];
    }
    // Half are small, three in ten middle, two in ten large.
    EXPECT_GT(kinds[0], 110);
    EXPECT_GT(kinds[1], 60);
    EXPECT_GT(kinds[2], 35);
}

TEST_F(TitleSparkleTest, FallsDownAndRightAnimatingUntilItLeavesTheScreen) {
    SeedRandom2(12345);
    CTitleSparkle sparkle; // no common sprites: it moves without drawing
    const int32_t x0 = sparkle.X();
    int frames = 0;
    int32_t lastY = sparkle.Y();
    while (sparkle.Update()) {
        ++frames;
        ASSERT_GT(sparkle.Y(), lastY);
        ASSERT_GE(sparkle.X(), x0) << "the angle lies between down-right and straight down";
        // Eight cells of four frames each, over and over.
        ASSERT_EQ(sparkle.Cell(), frames / 4 % 8) << frames;
        lastY = sparkle.Y();
        ASSERT_LT(frames, 400);
    }
    EXPECT_GT(sparkle.Y(), 496 * kOne);
    EXPECT_LE(lastY, 496 * kOne);
    // From 16 pixels above the top to 496, falling 1.3 to 5 pixels a frame.
    EXPECT_GT(frames, 100);
    EXPECT_LT(frames, 390);
}

} // namespace
