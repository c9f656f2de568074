// The claim fill: a scanline seed fill over 4-connected fillable pixels (some bit of PS_EDGE, PS_LINE or
// PS_ENEMY and no PS_TRACE) that makes them claimed, counts the enemy and silhouette pixels it took and
// returns their bounding rectangle. It is held in by the traced loop and by the zero bytes beyond the
// field's guard ring; a far side that touches the field's outline runs around the whole ring.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

// One record of the fill's work stack: a run of row y starting at x, found from the range left..right of
// row parentY.
struct FillSpan {
    int32_t x;
    int32_t y;
    int32_t left;
    int32_t right;
    int32_t parentY;
    int32_t done; // 1: already covered, skip
};

namespace vlt {
// The span stack; it lives as long as the program and is empty before and after every fill.
extern std::vector<FillSpan> gaFillSpans;
// Loops closed this stage.
extern int32_t mCaptureCount;
} // namespace vlt

// What a fill took.
struct FillResult {
    RECT rect{};            // bounding rectangle of the claimed pixels, right/bottom exclusive
    int32_t count = 0;      // enemy pixels claimed
    int32_t silhouette = 0; // silhouette pixels among them
};

// Fills from the seed; the counts are added into result, the rectangle replaced.
void ClaimFill(int sx, int sy, FillResult* result);
