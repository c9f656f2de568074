// The play: the marker and the boss, frame by frame in a fixed order, until a result is set.
#pragma once

#include <cstdint>

namespace vlt {
extern int32_t mPlayFrame; // frames of the play (0 at the stage's entry); blinks "DEMO"
} // namespace vlt

// The keyed sprite pixels the play's list may paint in a frame (the renderer's sprite budget; a stretched
// sprite counts three times its pixels), about 52 screens. The most a frame of the forged fights asks,
// every attack forced, is 3.3 million (vt040 on HARD; vt130 on HARD 2.5, vt120 on HARD 2.2 million), and
// with one field of a block at a quarter to four times its forged value 8.1 million (vt040 on HARD); a
// frame that spends it all paints in well under a millisecond. Sprites past it are not painted, so that
// data that piles up thousands of large shots or minions cannot make painting a frame take without bound.
// The marker, the HUD and the overlays are always painted.
inline constexpr int64_t kPlaySpritePixels = 16'000'000;

int PlayScene(int message);
