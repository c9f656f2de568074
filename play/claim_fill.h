// The claim fill: a seed fill over 4-connected fillable pixels (some bit of PS_EDGE, PS_LINE or PS_ENEMY and
// no PS_TRACE) that makes them claimed, counts the enemy and silhouette pixels it took and returns their
// bounding rectangle. It is held in by the traced loop and by the zero bytes beyond the field's guard ring;
// a far side that touches the field's outline runs around the whole ring.
//
// Which pixels a fill claims, and so every count, depends only on the connected set, never on the order in
// which it is taken: the fill works on tiles of 64 pixels of a row at a time, as bit masks.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace vlt {
// Loops closed this stage.
extern int32_t mCaptureCount;
} // namespace vlt

// What a fill took.
struct FillResult {
    RECT rect{};            // bounding rectangle of the claimed pixels and the seed, right/bottom exclusive
    int32_t count = 0;      // enemy pixels claimed
    int32_t silhouette = 0; // silhouette pixels among them
};

// Fills from the seed (or from the pixel right of it when the seed is not fillable); the counts are added
// into result, the rectangle replaced. The seed lies on the field or on the ring around it.
void ClaimFill(int sx, int sy, FillResult* result);
