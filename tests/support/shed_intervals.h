// The intervals of the sources that shed sparks or sparkles around a boss and its minions: an interval of 0
// or below never comes round again, so that source sheds nothing and draws nothing from the random streams
// (the main one included), while an interval of 1 sheds every frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/random.h"

namespace testing_support {

// For intervals of 1, 0, -1 and INT32_MIN: stand(interval) loads the interval into every source and stands
// the boss, then shed() plays some frames and returns how many things were shed. The frames must shed and
// draw from both random streams exactly when the interval is 1.
template <class Stand, class Shed> void ExpectOnlyAPositiveIntervalSheds(Stand&& stand, Shed&& shed) {
    for (const int32_t interval : {1, 0, -1, INT32_MIN}) {
        SCOPED_TRACE(interval);
        stand(interval);
        const bool sheds = interval > 0;
        const uint32_t seed1 = vlt::mRandomSeed1, seed2 = vlt::mRandomSeed2;
        EXPECT_EQ(shed() > 0, sheds);
        EXPECT_EQ(vlt::mRandomSeed2 != seed2, sheds);
        EXPECT_EQ(vlt::mRandomSeed1 != seed1, sheds);
    }
}

} // namespace testing_support
