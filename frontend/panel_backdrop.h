// The backdrop around the panels of the configuration screen and the mission board: a frame of dark
// regions filled with a colour and tiled with a 128-pixel tile that drifts down and to the left, and two
// shadow strips along the panel's right and lower edges. The instructions draw the same pattern over
// regions of their own.
#pragma once

#include <cstdint>

#include "platform/types.h"

class SpriteSet;

// The drift phase after t milliseconds (16.16): y in 0 .. 74.0, x in 0 .. 272.0.
struct BackdropScroll {
    int32_t x = 0;
    int32_t y = 0;
};
BackdropScroll ComputeBackdropScroll(uint32_t t);

// One region of the backdrop: the rectangle, its fill colour and the tile cell drawn over it.
struct BackdropRegion {
    RECT rect;
    uint8_t fill;
    int tile;
};
inline constexpr int BACKDROP_REGION_COUNT = 6;
// Four regions around the panel at (104, 96) in colour 166 with tile 0, then the two shadow strips in
// colour 182 with tile 1.
extern const BackdropRegion gaBackdropRegion[BACKDROP_REGION_COUNT];

// Fills the regions and tiles them with the cells of tiles at the phase, each clipped to its region; the
// clip is reset afterwards. Without a renderer nothing is drawn; without tiles only the fills.
void DrawBackdropRegions(const SpriteSet* tiles, BackdropScroll scroll, const BackdropRegion* regions,
                         int count);
// The same over the panel's regions above.
void DrawPanelBackdrop(const SpriteSet* tiles, BackdropScroll scroll);
