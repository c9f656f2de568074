// Hit tests of sprite-set rectangles against the marker, its cut line and the walls of the enemy area.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The stored rectangle placed at the 16.16 position (x, y) and scaled by the 16.16 scale about it.
void ScaleHitRect(RECT* out, int32_t x, int32_t y, int32_t scale, const RECT& stored);
// -1 when the two rectangles overlap, else 0.
int32_t RectsIntersect(const RECT& a, const RECT& b);
// May a body with this rectangle take the one-pixel step (dx, dy) without entering the player's territory.
bool CanMoveRect(const RECT& stored, int32_t x, int32_t y, int dx, int dy, int32_t scale);
