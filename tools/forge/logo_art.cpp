/*
 * Draws the logo, an emblem above two lines of words, as palette indices on a canvas, and supplies
 * the matching colours. DrawLogo lays everything out in design units, which LogoCanvas scales and
 * centres. The drawing helpers pass colour numbers counted from zero, and the canvas adds the
 * first index to them. LogoColours fills its list by the same numbers, so its entries belong in
 * the palette from that first index on.
 */
#include "tools/forge/logo_art.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/text.h"
#include "tools/forge/forge_error.h"

namespace forge {

namespace {

// The design size; everything below is laid out in it and scaled.
constexpr int kDesignW = 176;
constexpr int kDesignH = 144;

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kLetterTop{255, 250, 190};
constexpr Rgb kLetterBottom{240, 130, 20};
constexpr Rgb kRim{20, 30, 80};
constexpr Rgb kTiles[4] = {{40, 200, 190}, {230, 60, 150}, {255, 200, 40}, {80, 150, 255}};
constexpr Rgb kTileEdge{255, 255, 255};
constexpr Rgb kStreak{150, 210, 255};

// The channels are promoted to int, so falling ones work too: 190 to 20 at step 1 of 2 gives 190 -
// 85 = 105. Step 0 and step == steps give the two end colours exactly; steps must not be 0.
Rgb Mix(Rgb from, Rgb to, int step, int steps) {
    auto m = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * step / steps); };
    return {m(from.r, to.r), m(from.g, to.g), m(from.b, to.b)};
}

// The canvas with the design's coordinates scaled by quarters / 4 and centred.
class LogoCanvas {
public:
    LogoCanvas(int width, int height, int quarters, uint8_t first)
        : m_canvas(width, height), m_quarters(quarters), m_first(first),
          m_left((width - Scale(kDesignW)) / 2), m_top((height - Scale(kDesignH)) / 2) {}

    // Four quarters are the design size. The division truncates: at six quarters a length of 3
    // becomes 18 / 4 = 4.
    int Scale(int v) const { return v * m_quarters / 4; }
    // The sum has to stay within 255, as the cast would wrap it round to the start of the palette.
    uint8_t Index(int colour) const { return static_cast<uint8_t>(m_first + colour); }
    // x and y in canvas pixels, measured from the scaled design's top-left.
    void Put(int x, int y, int colour) { m_canvas.Put(m_left + x, m_top + y, Index(colour)); }
    int Width() const { return Scale(kDesignW); }
    int Height() const { return Scale(kDesignH); }
    Canvas& Pixels() { return m_canvas; }

private:
    Canvas m_canvas;
    // Must stay declared before m_left and m_top: members are initialised in this order, and the
    // initialisers of those two call Scale, which reads it.
    int m_quarters;
    uint8_t m_first;
    int m_left, m_top;
};

// The emblem: a diamond of four tiles (one per quadrant, a gap between them, a light edge along their outer
// sides) centred at (cx, cy), with three streaks trailing to its left.
void DrawEmblem(LogoCanvas& logo, int cx, int cy, int radius) {
    const int gap = logo.Scale(2);
    const int edge = logo.Scale(3);
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            const int dx = x - cx, dy = y - cy;
            // The sum of both distances is constant along a diamond's sides. At design size, with
            // radius 26 and edge 3, a reach of 24 to 26 gets the light edge.
            const int reach = std::abs(dx) + std::abs(dy);
            if (reach > radius || std::abs(dx) < gap || std::abs(dy) < gap) {
                continue;
            }
            // 0 is upper left, 1 upper right, 2 lower left and 3 lower right, as y grows
            // downwards.
            const int quadrant = (dx > 0 ? 1 : 0) + (dy > 0 ? 2 : 0);
            logo.Put(x, y, reach > radius - edge ? LOGO_TILE_EDGE : LOGO_TILES + quadrant);
        }
    }
    struct Streak {
        int dy, length;
    };
    const int thickness = logo.Scale(3);
    for (const Streak s : {Streak{-radius / 2, logo.Scale(34)}, Streak{0, logo.Scale(48)},
                           Streak{radius / 2, logo.Scale(34)}}) {
        // The diamond's left side is at cx - radius + |dy| in this row, so each streak stops the
        // same distance short of it. At design size, with cx 100 and radius 26, the middle streak
        // ends at column 68 and the outer ones at 81.
        const int right = cx - radius + std::abs(s.dy) - logo.Scale(6);
        for (int t = 0; t < thickness; ++t) {
            for (int x = right - s.length; x <= right; ++x) {
                logo.Put(x, cy + s.dy + t - thickness / 3, LOGO_STREAK);
            }
        }
    }
}

// The largest bold sans line of at most maxHeight pixels whose text is at most maxWidth wide.
platform::TextStyle FitLine(platform::TextRaster& raster, const std::string& text, int maxWidth,
                            int maxHeight) {
    platform::TextStyle style{platform::FontFace::Sans, maxHeight, true, false};
    // Stops at 8 pixels even if the text is still too wide.
    while (style.pixelHeight > 8 && raster.Measure(text, style) > maxWidth) {
        --style.pixelHeight;
    }
    return style;
}

// One line of the words centred in rows top .. top + height - 1: shaded from light at the top of the
// glyphs to deep at their foot, with a dark rim.
void DrawWords(LogoCanvas& logo, platform::TextRaster& raster, const std::string& text, int top, int height) {
    constexpr uint8_t kInk = 1;
    const int rim = logo.Scale(2);
    const int w = logo.Width(), h = logo.Height();
    const platform::TextStyle style = FitLine(raster, text, w - 2 * rim - logo.Scale(4), height);
    const int width = raster.Measure(text, style);
    // The words go into a mask of their own first, because the shading needs their top and bottom
    // ink rows and the rim needs to know the neighbouring ink.
    std::vector<uint8_t> ink(static_cast<size_t>(w * h), 0);
    if (width <= 0 || raster.Draw(ink.data(), w, w, h, (w - width) / 2, top, text, style, kInk) < 0) {
        throw ForgeError("the logo cannot render \"" + text + "\"");
    }
    int first = h, last = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (ink[static_cast<size_t>(y * w + x)]) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
        }
    }
    if (last < 0) {
        throw ForgeError("the logo's words \"" + text + "\" came out empty");
    }
    auto inked = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && ink[static_cast<size_t>(y * w + x)];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (inked(x, y)) {
                // Dividing by the number of ink rows keeps the result below LOGO_LETTER_SHADES.
                // With 8 shades and ink in rows 10 to 41, the last row would give 31 * 8 / 32 = 7.
                logo.Put(x, y, (y - first) * LOGO_LETTER_SHADES / (last - first + 1));
                continue;
            }
            bool near = false;
            // Looks for ink in a square reaching rim pixels each way; inked answers false outside
            // the mask, so the borders need no special case.
            for (int oy = -rim; oy <= rim && !near; ++oy) {
                for (int ox = -rim; ox <= rim && !near; ++ox) {
                    near = inked(x + ox, y + oy);
                }
            }
            if (near) {
                logo.Put(x, y, LOGO_RIM);
            }
        }
    }
}

} // namespace

std::vector<PALETTEENTRY> LogoColours() {
    std::vector<PALETTEENTRY> colours(LOGO_COLOURS);
    auto set = [&](int i, Rgb c) { colours[static_cast<size_t>(i)] = {c.r, c.g, c.b, 0}; };
    // The divisor is one less than the number of shades so that the last one is exactly
    // kLetterBottom.
    for (int i = 0; i < LOGO_LETTER_SHADES; ++i) {
        set(i, Mix(kLetterTop, kLetterBottom, i, LOGO_LETTER_SHADES - 1));
    }
    set(LOGO_RIM, kRim);
    for (int i = 0; i < 4; ++i) {
        set(LOGO_TILES + i, kTiles[i]);
    }
    set(LOGO_TILE_EDGE, kTileEdge);
    set(LOGO_STREAK, kStreak);
    return colours;
}

Canvas DrawLogo(int width, int height, int quarters, uint8_t firstIndex) {
    std::unique_ptr<platform::TextRaster> raster = platform::CreateTextRaster();
    if (!raster || !raster->HasFace(platform::FontFace::Sans)) {
        throw ForgeError("the logo needs the DejaVu Sans font (fonts-dejavu-core)");
    }
    LogoCanvas logo(width, height, quarters, firstIndex);
    // The centre sits 12 units right of the middle to leave room for the streaks. In design units
    // the emblem covers rows 2 to 54, and the lines of words start at 58 and 98.
    DrawEmblem(logo, logo.Scale(kDesignW / 2 + 12), logo.Scale(28), logo.Scale(26));
    DrawWords(logo, *raster, "TESSERA", logo.Scale(58), logo.Scale(40));
    DrawWords(logo, *raster, "RUSH", logo.Scale(98), logo.Scale(44));
    // Pixels returns a reference to a member, so without std::move the canvas would be copied.
    return std::move(logo.Pixels());
}

} // namespace forge
