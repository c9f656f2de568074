// System-font text drawn straight into the display's current back surface (which may be a plane swapped in
// with CPlane::SwapWithSecondary): the same text drawn in several passes, each at its own offset and in
// its own colour, so outlined and shadowed captions come from one routine.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/text.h"

// A colour as the screens give it: 0x00BBGGRR.
using ColorRef = uint32_t;

inline constexpr ColorRef COLOR_WHITE = 0xFFFFFF;
inline constexpr ColorRef COLOR_BLACK = 0x000000;

// One pass: the text drawn at (x + dx, y + dy) in the palette entry nearest to the colour.
struct TextPass {
    int dx;
    int dy;
    ColorRef colour;
};

// Draws the CP932 text in each pass in turn, the line box's top-left at (x, y) of the back surface. Nothing
// is drawn when there is no display, the surface cannot be locked or the system has no font for the face.
void DrawSurfaceText(const char* cp932, int x, int y, const platform::TextStyle& style,
                     const TextPass* passes, int count);

// The text in black one pixel right and below, then in the colour: the gothic shadowed text of the menus
// (bold, as the menus ask for weight 1000).
void DrawGothicShadowText(const char* cp932, int x, int y, int height, bool italic, ColorRef colour);

// Installs the rasteriser the texts are drawn with (the program installs the system's at start; without
// one, as on the headless backend, no text is drawn). Null removes it.
void SetSurfaceTextRaster(std::unique_ptr<platform::TextRaster> raster);
platform::TextRaster* GetSurfaceTextRaster();
