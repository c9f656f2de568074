// Text in the system's Japanese gothic drawn into the back surface with a one-pixel black shadow: the
// mission board types its captions with it, and the collection's extra options use it. A screen that
// wants the text in a plane swaps the plane in as the back surface first (CPlane::SwapWithSecondary).
#pragma once

#include <cstdint>
#include <memory>

namespace platform {
class TextRaster;
}

// The rasteriser the text is drawn with; the program installs the system-font one at start (the game's
// code reaches no backend of its own). Without one the text draws nothing. Returns the old one.
std::unique_ptr<platform::TextRaster> SetShadowTextRaster(std::unique_ptr<platform::TextRaster> raster);

// The CP932 text with the top-left of its line box at (x, y), height pixels high, bold, italic when the
// low byte of italic is not 0: first in black at (x + 1, y + 1), then at (x, y) in colour (0x00BBGGRR),
// each in the working palette's nearest entry. Without the gothic face the sans face stands in.
void DrawShadowText(const char* text, int x, int y, int height, int italic, uint32_t colour);
