// The text layer: system-font text drawn into 8-bit surfaces with one palette index and no anti-aliasing,
// the palette's nearest colour, and the game's CP932 strings as UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// The faces the game asks for.
enum class FontFace {
    Gothic,  // the fixed-pitch Japanese gothic in place of "ＭＳ ゴシック" (IPAGothic)
    PGothic, // the proportional Japanese gothic in place of "ＭＳ Ｐゴシック" (IPAPGothic)
    Sans,    // DejaVu Sans, the face the bitmap font is rendered from
};

struct TextStyle {
    FontFace face = FontFace::Gothic;
    int pixelHeight = 16; // height of the line box in pixels
    bool bold = false;
    bool italic = false;
};

class TextRaster {
public:
    virtual ~TextRaster() = default;
    // Whether a font for the face was found on the system.
    virtual bool HasFace(FontFace face) = 0;
    // Writes index into every pixel of the text's glyphs, the line box's top-left at (x, y), clipped to the
    // width x height buffer (bits, pitch); nothing outside it is touched. Returns the advance width, or -1
    // when the face has no font.
    virtual int Draw(uint8_t* bits, int pitch, int width, int height, int x, int y, const std::string& utf8,
                     const TextStyle& style, uint8_t index) = 0;
    // The advance width Draw would return; -1 when the face has no font.
    virtual int Measure(const std::string& utf8, const TextStyle& style) = 0;
};

// The system-font rasteriser (it needs no window).
std::unique_ptr<TextRaster> CreateTextRaster();

// Whether the system has a Japanese gothic font for the game's Japanese texts.
bool HasJapaneseFont();

// The palette entry nearest to the colour (squared RGB distance), the lowest index among equals; never 255,
// the colour key.
uint8_t NearestPaletteIndex(const PALETTEENTRY* palette, uint8_t r, uint8_t g, uint8_t b);

// CP932 (Shift_JIS) text as UTF-8; every byte that does not start a valid character becomes '?'.
std::string Cp932ToUtf8(std::string_view cp932);

} // namespace platform
