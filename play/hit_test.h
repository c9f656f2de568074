// Hit tests of sprite-set rectangles against the marker, its cut line and the field walls.
#pragma once

#include <cstdint>

#include "platform/types.h"

class SpriteSet;

namespace vlt {
extern int32_t mMarkerHit; // 1 body hit, 8 cut-line hit, ORed by every enemy in a frame
} // namespace vlt

// May a body with the stored rectangle at (x, y) and scale take the step (dx, dy) (or stand, 0, 0)?
bool CanMoveRect(const RECT& stored, int32_t x, int32_t y, int dx, int dy, int32_t scale);
// The bullet test, and the body test that counts a body hit only while the marker cuts.
int32_t HitMarker(const SpriteSet& set, int32_t x, int32_t y, int32_t scale);
int32_t HitMarkerCutting(const SpriteSet& set, int32_t x, int32_t y, int32_t scale);
// The HIT DISP overlay.
void DrawHitRect(const SpriteSet& set, int32_t x, int32_t y, int32_t scale);
