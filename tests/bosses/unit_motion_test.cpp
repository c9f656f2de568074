#include "bosses/unit_motion.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct LoopCase {
    int32_t acc;
    int32_t step;
    int32_t loop;
    int32_t after;
};

// An animation accumulator stays inside its loop whatever its step: in range it takes one lap off as the
// cells run round; a step past the loop, a backward one and one that carries the sum past 32 bits take
// their place in the loop by the remainder. A loop of 0 or below is a plain count that only loses the lap.
TEST(StepLoop, StaysInsideItsLoopWhateverItsStep) {
    const LoopCase cases[] = {
        {0, 0x8000, 4 << 16, 0x8000},
        {(4 << 16) - 1, 1, 4 << 16, 0},
        {3 << 16, 4 << 16, 4 << 16, 3 << 16},
        {0, (9 << 16) + 5, 4 << 16, (1 << 16) + 5},
        {1 << 16, -(3 << 16), 4 << 16, 2 << 16},
        {0, INT32_MIN, 3 << 16, 65536},
        {(1 << 16) - 1, INT32_MAX, 1 << 16, 65534}, // the sum wraps below 0
        {0, INT32_MAX, 1, 0},
        {5, 1, 0, 6},
        {5, 1, -3, 9},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.acc << " + " << c.step << " in " << c.loop);
        EXPECT_EQ(StepLoop(c.acc, c.step, c.loop), c.after);
    }
}

// A count's remainder by a period of either sign, toward zero as C++ takes it; -1 divides every count,
// the least one too (which a plain remainder by -1 traps on).
TEST(Remainder, OfEitherSignAndOfTheLeastCountByMinusOne) {
    const struct {
        int32_t count, period, remainder;
    } cases[] = {
        {17, 5, 2},
        {17, -5, 2},
        {-17, 5, -2},
        {15, -5, 0},
        {INT32_MIN, -1, 0},
        {INT32_MAX, -1, 0},
        {INT32_MIN, INT32_MIN, 0},
        {INT32_MAX, INT32_MIN, INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " mod " << c.period);
        EXPECT_EQ(Remainder(c.count, c.period), c.remainder);
    }
}

} // namespace
