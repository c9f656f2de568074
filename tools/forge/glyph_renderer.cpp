/*
 * Turns text into small 0/1 masks by drawing it at four times the cell size and counting the ink
 * under each cell pixel. The constructor adjusts the font's pixel height until a capital H is
 * about as tall as asked, and keeps the H's top row. Render uses that same style and row for
 * whatever text it gets, so glyphs keep their heights relative to the capitals, while each mask is
 * centred across by its own ink.
 */
#include "tools/forge/glyph_renderer.h"

#include <algorithm>
#include <cmath>

#include "tools/forge/forge_error.h"

namespace forge {

namespace {

constexpr int kScale = 4;   // the big rendering is four times the cell size
constexpr int kMargin = 16; // blank pixels around a big rendering
constexpr int kSamples = 8; // samples across each cell pixel (rows are sampled at every big row)

struct InkBox {
    int left, top, right, bottom; // right and bottom exclusive; left >= right when there is no ink
};

// A template because Big is a private type of GlyphRenderer, which this free function cannot name.
// The box starts inverted, so a blank rendering leaves left >= right.
template <typename Big> InkBox FindInk(const Big& big) {
    InkBox box{big.width, big.height, 0, 0};
    for (int y = 0; y < big.height; ++y) {
        for (int x = 0; x < big.width; ++x) {
            if (big.ink[static_cast<size_t>(y) * static_cast<size_t>(big.width) + static_cast<size_t>(x)]) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box;
}

} // namespace

GlyphRenderer::GlyphRenderer(platform::FontFace face, int capHeight, bool bold)
    : m_raster(platform::CreateTextRaster()) {
    m_style.face = face;
    m_style.bold = bold;
    if (!m_raster || !m_raster->HasFace(face)) {
        throw ForgeError("the system has no font to render the bitmap font's glyphs from "
                         "(DejaVu Sans comes with Debian's fonts-dejavu-core)");
    }
    // A line box of about 1.6 capital heights, then corrected by the capitals' measured height.
    const int wanted = capHeight * kScale;
    m_style.pixelHeight = wanted * 8 / 5;
    // For capHeight 10, wanted is 40 and the first guess 64; if the H then measures 44 rows, the
    // next height is 64 * 40 / 44, rounded to 58. Heights are whole pixels, so an exact match may
    // not exist and the passes are limited.
    for (int pass = 0; pass < 3; ++pass) {
        const InkBox h = FindInk(RenderBig("H"));
        const int got = h.bottom - h.top;
        if (got <= 0) {
            throw ForgeError("the font of the bitmap font draws no capital H");
        }
        m_capTop = h.top;
        if (got == wanted) {
            break;
        }
        m_style.pixelHeight =
            std::max(1, static_cast<int>(std::lround(m_style.pixelHeight * 1.0 * wanted / got)));
    }
    // The last pass may have changed the height after measuring, so the top row is taken again
    // from the final style.
    m_capTop = FindInk(RenderBig("H")).top;
}

GlyphRenderer::~GlyphRenderer() = default;

GlyphRenderer::Big GlyphRenderer::RenderBig(const std::string& utf8) {
    Big big;
    const int advance = std::max(0, m_raster->Measure(utf8, m_style));
    // The margin keeps ink that reaches past the advance width from being cut off, which would
    // also shift the centre Render works out.
    big.width = advance + 2 * kMargin;
    big.height = m_style.pixelHeight + 2 * kMargin;
    big.ink.assign(static_cast<size_t>(big.width) * static_cast<size_t>(big.height), 0);
    m_raster->Draw(big.ink.data(), big.width, big.width, big.height, kMargin, kMargin, utf8, m_style, 1);
    return big;
}

std::vector<uint8_t> GlyphRenderer::Render(const std::string& utf8, int w, int h, int capTop, int maxWidth,
                                           double threshold) {
    std::vector<uint8_t> mask(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)), 0);
    const Big big = RenderBig(utf8);
    const InkBox ink = FindInk(big);
    if (ink.left >= ink.right || w <= 0 || h <= 0) {
        return mask;
    }
    // Across: four big pixels a cell pixel, or more where the glyph must be squeezed; the ink's centre
    // lands on the cell's centre.
    const int inkWidth = ink.right - ink.left;
    const int cellsWide = (inkWidth + kScale - 1) / kScale;
    // With 50 big pixels of ink and maxWidth 10, cellsWide is 13 and step becomes 5.0 instead of
    // 4. Only the width is squeezed; rows keep the fixed scale.
    const double step = cellsWide > maxWidth ? static_cast<double>(inkWidth) / maxWidth : kScale;
    const double inkCentre = (ink.left + ink.right) / 2.0;
    const double cellCentre = w / 2.0;
    for (int y = 0; y < h; ++y) {
        const int bigTop = m_capTop + (y - capTop) * kScale;
        for (int x = 0; x < w; ++x) {
            const double bigLeft = inkCentre + (x - cellCentre) * step;
            int hits = 0;
            for (int sy = 0; sy < kScale; ++sy) {
                const int by = bigTop + sy;
                for (int sx = 0; sx < kSamples; ++sx) {
                    const int bx = static_cast<int>(std::floor(bigLeft + (sx + 0.5) * step / kSamples));
                    if (bx >= 0 && by >= 0 && bx < big.width && by < big.height &&
                        big.ink[static_cast<size_t>(by) * static_cast<size_t>(big.width) +
                                static_cast<size_t>(bx)]) {
                        ++hits;
                    }
                }
            }
            // There are 4 * 8 = 32 samples, so a threshold of 0.5 needs 16 hits. The test for hits
            // > 0 keeps a threshold of 0 from filling blank pixels.
            if (hits >= threshold * kScale * kSamples && hits > 0) {
                mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = 1;
            }
        }
    }
    return mask;
}

} // namespace forge
