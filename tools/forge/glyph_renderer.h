// Glyphs of a system font rendered into small cells without anti-aliasing, for the bitmap fonts of the
// data: each glyph is drawn four times larger and every cell pixel takes the majority of what it covers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/text.h"

namespace forge {

class GlyphRenderer {
public:
    // Glyphs whose capitals are capHeight pixels tall. Throws ForgeError when the system has no font for
    // the face.
    GlyphRenderer(platform::FontFace face, int capHeight, bool bold);
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    // A 0/1 mask of w x h pixels holding the glyphs of utf8 with the top of the capitals at row capTop,
    // centred across the width and squeezed to at most maxWidth pixels. threshold is the share of a
    // pixel's area that must be ink (0.5 a fair rendering, lower bolder).
    std::vector<uint8_t> Render(const std::string& utf8, int w, int h, int capTop, int maxWidth,
                                double threshold = 0.5);

private:
    // A rendering at four times the size: width x height bytes, non-zero for ink.
    struct Big {
        int width = 0, height = 0;
        std::vector<uint8_t> ink;
    };
    Big RenderBig(const std::string& utf8);

    std::unique_ptr<platform::TextRaster> m_raster;
    platform::TextStyle m_style;
    int m_capTop = 0; // the top row of the capitals in a big rendering
};

} // namespace forge
