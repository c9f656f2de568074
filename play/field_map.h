// The field byte map and the capture rates (the least of it the mission rules read).
#pragma once

#include <cstdint>

// State bits of a field pixel.
enum : uint8_t {
    PS_SILHOUETTE = 0x01,
    PS_TRACE = 0x02,
    PS_EDGE = 0x04,
    PS_LINE = 0x08,
    PS_ENEMY = 0x10,
};

// Row pointers of the field: gaPixelState[y][x] for y = -4..483, x = -4..643; null outside a stage.
extern uint8_t** gaPixelState;

namespace vlt {
extern int32_t mFieldRate;      // claimed share of the field, per mille
extern int32_t mSilhouetteRate; // claimed share of the silhouette, per mille
} // namespace vlt
