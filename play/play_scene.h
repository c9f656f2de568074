// The play: the marker and the boss, frame by frame in a fixed order, until a result is set.
#pragma once

#include <cstdint>

namespace vlt {
extern int32_t mPlayFrame; // frames of the play (0 at the stage's entry); blinks "DEMO"
} // namespace vlt

// The keyed sprite pixels the play's list may paint in a frame (the renderer's sprite budget), about 13
// screens: the most crowded forged fight paints under 2 million. Sprites past it are not painted, so that
// data that piles up thousands of large shots or minions cannot make painting a frame take without bound.
// The marker, the HUD and the overlays are always painted.
inline constexpr int64_t kPlaySpritePixels = 5'000'000;

int PlayScene(int message);
