// Hit tests of sprite-set rectangles and masks against the marker, its open cut line and the walls of the
// enemy area, the graze count of near misses, and the HIT DISP overlay. The SpriteSet members declared in
// runtime/sprite_set.h (GetHitRect, TouchMarker, HitMarker, HitMarkerCutting, HitMarkerMask, CanMove,
// DrawHitRect) are defined with these.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Bits of vlt::mMarkerHit.
enum : int32_t {
    HIT_BODY = 1, // a body or a bullet touched the marker
    HIT_LINE = 8, // something touched the open cut line
};

// Palette index of the hit-box display.
constexpr uint32_t HIT_BOX_INDEX = 191;

namespace vlt {
// The hit flags of this frame, OR-ed by every enemy in the update pass and consumed by the marker's draw.
extern int32_t mMarkerHit;
} // namespace vlt

// The stored rectangle placed at the 16.16 position (x, y) and scaled by the 16.16 scale about it; a scaled
// rectangle always covers the hot spot.
void ScaleHitRect(RECT* out, int32_t x, int32_t y, int32_t scale, const RECT& stored);
// -1 when the rectangles overlap, else 0.
int32_t RectsIntersect(const RECT& a, const RECT& b);
// The marker box: the marker position +- 2 (+- 4 while the marker is large).
RECT MarkerBox();
// May a body with this stored rectangle take the one-pixel step (dx, dy) without entering the territory's
// edge? (dx, dy) = (0, 0) tests the whole rectangle.
bool CanMoveRect(const RECT& stored, int32_t x, int32_t y, int dx, int dy, int32_t scale);
