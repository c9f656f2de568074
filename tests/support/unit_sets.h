// Checks of a loaded boss unit's sprite sets against its resource table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bosses/unit_resources.h"
#include "bosses/unit_state.h"
#include "runtime/sprite_set.h"

namespace testing_support {

// Every set of the table exists, and every set that hits has a hit rectangle inside its cell, centred
// left to right on the cell's middle and reaching past it on every side. With fittedOnly the rectangles a
// table gives outright (HIT_RECT) are left out: only those fitted on the mask picture are checked.
inline void ExpectCentredHitRects(const UnitResources& r, bool fittedOnly = false) {
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        SCOPED_TRACE(s);
        ASSERT_NE(row.mSet->get(), nullptr);
        if (row.mHit == HIT_NONE || (fittedOnly && row.mHit == HIT_RECT)) {
            continue;
        }
        const RECT& hit = (*row.mSet)->HitRect();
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

// The unit's loaded block holds exactly the values of the forge's column (a fatal failure at the first
// field that differs; call it under ASSERT_NO_FATAL_FAILURE).
inline void ExpectBlockIs(const BossUnitState& unit, const std::vector<int32_t>& column) {
    for (size_t i = 0; i < column.size(); ++i) {
        ASSERT_EQ(UnitParam(unit, static_cast<int>(i)), column[i]) << i;
    }
}

} // namespace testing_support
