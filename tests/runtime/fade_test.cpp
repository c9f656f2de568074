/*
 * Feeds chosen inputs to CFade, CPulse, CLinearStep and TurnToward and compares the results with
 * worked-out numbers. The fade tests install a headless backend and move its clock by hand, so
 * elapsed time is exact. Most checks run from tables, with a new object or angle for each row and
 * the steps of a row applied in order to that same object.
 */
#include "runtime/fade.h"

#include <gtest/gtest.h>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/timer.h"
#include "runtime/trig.h"

namespace {

class FadeTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetBackend(&backend); }
    void TearDown() override { platform::SetBackend(nullptr); }
    // The backend counts in microseconds. The widening comes before the multiplication because the
    // long fade advances 2,000,000,000 ms, which times 1000 does not fit in 32 bits.
    void AdvanceMs(uint32_t ms) { backend.Advance(static_cast<uint64_t>(ms) * 1000); }
    platform::HeadlessBackend backend;
};

// One call of GetValue after advancing the clock (and optionally setting a time scale first).
struct FadeStep {
    uint32_t advanceMs;
    // The scale is 16.16 fixed point and holds for one GetValue: with 0x30000 a 20 ms step counts
    // as 60, so 20 becomes 80, and the next plain 20 ms gives 100.
    int scale; // set before the call; 0 for none
    int value;
    bool running;
};

struct FadeCase {
    const char* name;
    uint32_t duration;
    int from, to;
    std::vector<FadeStep> steps;
};

TEST_F(FadeTest, ValuesOverTime) {
    // The value is from plus the truncated share of the range: after 300 of 500 ms, 256 falls by
    // 153.6, cut to 153, which leaves 103. The wide range and the long fade need 64-bit products,
    // and a finished fade stays at its end value.
    const FadeCase cases[] = {
        {"rising",
         1000,
         0,
         256,
         {{0, 0, 0, true},
          {500, 0, 128, true},
          {499, 0, 255, true},
          {1, 0, 256, false},
          {4000, 0, 256, false}}},
        {"falling", 500, 256, 0, {{250, 0, 128, true}, {50, 0, 103, true}, {200, 0, 0, false}}},
        // -51.2 truncates toward zero: the falling value never goes through unsigned arithmetic.
        {"falling truncates toward zero", 500, 256, 0, {{100, 0, 205, true}}},
        {"negative range", 1000, 0, -300, {{333, 0, -99, true}, {667, 0, -300, false}}},
        {"range wider than int",
         1000,
         -2000000000,
         2000000000,
         {{250, 0, -1000000000, true}, {250, 0, 0, true}}},
        {"threefold frame", 1000, 0, 1000, {{20, 0, 20, true}, {20, 0x30000, 80, true}, {20, 0, 100, true}}},
        {"five- and sixfold",
         1000,
         0,
         1000,
         {{10, 0x50000, 50, true}, {10, 0x60000, 110, true}, {10, 0, 120, true}}},
        {"scale finishes early", 100, 0, 10, {{40, 0x30000, 10, false}}},
        {"zero duration", 0, 3, 9, {{0, 0, 9, false}}},
        {"long fade", 4000000000u, 0, 256, {{2000000000u, 0, 128, true}}},
    };
    for (const auto& c : cases) {
        CFade fade(c.duration, c.from, c.to);
        int i = 0;
        for (const auto& s : c.steps) {
            AdvanceMs(s.advanceMs);
            if (s.scale) {
                fade.SetTimeScale(s.scale);
            }
            // GetValue has to come before IsRunning, since it is the call that advances the fade
            // and can end it.
            EXPECT_EQ(fade.GetValue(), s.value) << c.name << " step " << i;
            EXPECT_EQ(fade.IsRunning(), s.running) << c.name << " step " << i;
            ++i;
        }
    }
}

TEST_F(FadeTest, TimeOnlyCountsWhenTheValueIsAskedFor) {
    CFade fade(1000, 0, 256);
    // Five times the duration passes in one go, so the first GetValue must stop at 256 instead of
    // running past it.
    AdvanceMs(5000);
    EXPECT_TRUE(fade.IsRunning()) << "IsRunning does not advance the fade";
    EXPECT_EQ(fade.GetValue(), 256);
    EXPECT_FALSE(fade.IsRunning());
}

TEST_F(FadeTest, SixtyHertzFramesAddUpWithoutDrift) {
    CFade fade(1000, 0, 1000);
    int value = 0;
    for (int frame = 0; frame < 59; ++frame) {
        // The integer division gives 16,666 us, and 59 frames make 983,294 us. A fade that cut
        // each frame to 16 ms would have reached only 944.
        backend.Advance(1000000 / 60);
        value = fade.GetValue();
    }
    EXPECT_EQ(value, 983); // 59 frames of 16.667 ms
    EXPECT_TRUE(fade.IsRunning());
    backend.Advance(1000000 - 59 * (1000000 / 60)); // exactly one second in all
    EXPECT_EQ(fade.GetValue(), 1000);
    EXPECT_FALSE(fade.IsRunning());
}

TEST_F(FadeTest, APausedFadeFreezes) {
    CFade fade(1000, 0, 1000);
    AdvanceMs(200);
    EXPECT_EQ(fade.GetValue(), 200);
    // The five seconds spent paused must not count: 200 ms before and 100 ms after give 300.
    CTimer::PauseAll();
    AdvanceMs(5000);
    EXPECT_EQ(fade.GetValue(), 200);
    EXPECT_TRUE(fade.IsRunning());
    CTimer::RestartAll();
    AdvanceMs(100);
    EXPECT_EQ(fade.GetValue(), 300);
}

TEST(PulseTest, SwingsBetweenOneAndOneAndAHalf) {
    // The centre 0x14000 is 1.25 in 16.16 fixed point, and a sine of up to 0x10000 shifted right
    // by 2 moves it by at most 0.25.
    CPulse pulse;
    // From the start angle 3072 the first step reads 3152: sine -65043, shifted (not divided) by 2.
    EXPECT_EQ(pulse.Step(), 0x14000 - 16261);
    // Reset does not return to the constructor's start angle: it sets the angle to 0, so the next
    // step reads table entry 80.
    pulse.Reset();
    EXPECT_EQ(pulse.Step(), 0x14000 + (gaSinTable[80] >> 2));
    pulse.Reset();
    std::vector<int> period;
    int lo = 0x7FFFFFFF, hi = 0;
    // Steps of 80 on a circle of 4096 visit the 256 multiples of 16. Those include 1024 and 3072,
    // so both extremes are met exactly.
    for (int i = 0; i < 256; ++i) {
        const int v = pulse.Step();
        period.push_back(v);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 0x10000);
    EXPECT_EQ(hi, 0x18000);
    // 80 steps a call: the angle comes back after 256 calls (five periods).
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(pulse.Step(), period[i]) << "call " << i;
    }
}

TEST(LinearStepTest, ReachesTheTargetExactly) {
    struct Case {
        int from, to, steps;
        std::vector<int> values; // after each Step
    };
    // A step adds the truncated quotient and the last one lands on the target: 0 to 10 in 3 adds 3
    // twice, then jumps from 6 to 10. Zero steps reach the target at the first Step, and further
    // steps stay there.
    const Case cases[] = {
        {0, 10, 3, {3, 6, 10, 10}},
        {0, 10, 0, {10, 10}},
        {0, 10, 1, {10}},
        {10, 0, 3, {7, 4, 0}},
        {0, -10, 4, {-2, -4, -6, -10}},
        {5, 5, 2, {5, 5, 5}},
        {-2000000000, 2000000000, 2, {0, 2000000000}},
    };
    for (const auto& c : cases) {
        CLinearStep s(c.from, c.to, c.steps);
        EXPECT_EQ(s.GetValue(), c.from);
        for (size_t i = 0; i < c.values.size(); ++i) {
            s.Step();
            EXPECT_EQ(s.GetValue(), c.values[i])
                << c.from << "->" << c.to << " in " << c.steps << " step " << i;
        }
    }
    CLinearStep s(0, 10, 3);
    s.Step();
    // Set in the middle of a run drops the old progress and starts over from 100.
    s.Set(100, 0, 2);
    EXPECT_EQ(s.GetValue(), 100);
    s.Step();
    EXPECT_EQ(s.GetValue(), 50);
    s.Step();
    EXPECT_EQ(s.GetValue(), 0);
}

TEST(TurnTowardTest, TurnsTheShortestWayByAtMostOneStep) {
    struct Case {
        int angle, target, mode, result;
    };
    // A full turn is 4096 and the difference is wrapped to -2048..2047. From 5 to 4000 it is 3995,
    // read as -101, so mode 1 goes down by 16 to -11, which wraps to 4085. A target nearer than
    // one step is hit exactly.
    const Case cases[] = {
        {3000, 100, 1, 3016}, // up through 4095 and 0, not down
        {100, 3000, 2, 68},   // down
        {100, 3000, 1, 84},   {100, 110, 1, 110},    {100, 116, 1, 116},
        {100, 117, 1, 116},   {100, 132, 2, 132},    {100, 133, 0, 132}, // every mode but 1 turns by 32
        {4090, 5, 1, 5},      {10, 4090, 2, 4090},   {4095, 100, 1, 15},
        {5, 4000, 1, 4085},   {0, 2048, 1, 4080}, // half a turn either way: the difference reads as -2048
        {2048, 0, 1, 2032},   {1000, 1000, 1, 1000}, {1000, 1000 + 4096, 1, 1000},
    };
    for (const auto& c : cases) {
        // TurnToward changes the angle it is given and also returns it, so a copy is passed and
        // both are checked.
        int angle = c.angle;
        EXPECT_EQ(TurnToward(angle, c.target, c.mode), c.result) << c.angle << "->" << c.target;
        EXPECT_EQ(angle, c.result) << c.angle << "->" << c.target;
    }
}

} // namespace
