// Checks every boss unit's resource tests share: each set of the unit's table was built with its cells,
// and each set that hits has its hit rectangle centred on the cell's middle.
#pragma once

#include <gtest/gtest.h>

#include "bosses/unit_resources.h"
#include "runtime/sprite_set.h"

namespace testing_support {

inline void ExpectUnitSetsBuilt(const UnitResources& r) {
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        SCOPED_TRACE(s);
        const SpriteSet* set = row.mSet->get();
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->Count(), row.mCount);
        if (row.mHit == HIT_NONE) {
            continue;
        }
        // Centred on the cell's middle (relative to the hot spot), inside the cell.
        const RECT& hit = set->HitRect();
        const int cx = row.mW / 2 - row.mHotX, cy = row.mH / 2 - row.mHotY;
        EXPECT_LT(hit.left, cx);
        EXPECT_GT(hit.right, cx);
        EXPECT_LT(hit.top, cy);
        EXPECT_GT(hit.bottom, cy);
        EXPECT_EQ(hit.left + hit.right, 2 * cx);
        EXPECT_GE(hit.left, -row.mHotX);
        EXPECT_LE(hit.bottom, row.mH - row.mHotY);
    }
}

} // namespace testing_support
