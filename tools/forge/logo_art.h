// The game's logo as pixel art, shared by the opening logo and the title: the words "TESSERA" over "RUSH"
// in a bold sans face, golden letters with a dark rim, under an emblem of four tiles set as a diamond with
// speed streaks trailing it.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/forge/pixel_art.h"

namespace forge {

// The logo's colours take LOGO_COLOURS palette entries from a first index: the letters' eight shades (top
// to bottom), the rim, the emblem's four tiles, the tiles' light edge and the streaks.
inline constexpr int LOGO_LETTER_SHADES = 8;
inline constexpr int LOGO_RIM = 8;
inline constexpr int LOGO_TILES = 9;
inline constexpr int LOGO_TILE_EDGE = 13;
inline constexpr int LOGO_STREAK = 14;
inline constexpr int LOGO_COLOURS = 15;

// The red, green and blue of each of the logo's colours, in the order above.
std::vector<PALETTEENTRY> LogoColours();

// The logo drawn into a width x height canvas (every other pixel kClear), at its design size of 176 x 144
// pixels scaled by quarters / 4 and centred in the canvas, in the entries firstIndex ..
// firstIndex + LOGO_COLOURS - 1. Throws ForgeError when the sans face is missing.
Canvas DrawLogo(int width, int height, int quarters, uint8_t firstIndex);

} // namespace forge
