// The opening logo's entries of the graphic archive: its palette and the logo plane.
//
// The logo is the words "TESSERA" over "RUSH" in a bold sans face, golden letters with a dark rim, under an
// emblem of four tiles set as a diamond with speed streaks trailing it. The opening reads only the logo
// cell at the top-left of the plane, and the room before the next entry is too small for a whole packed
// picture, so the entry holds just the cell's rows. Every pixel around the logo is the transparent 255;
// index 0 is the black the opening fills the screen with.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frontend/opening_scene.h"
#include "platform/text.h"
#include "tools/forge/forge_error.h"
#include "tools/forge/recipes.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kPitch = 640; // the plane's rows
constexpr int kCellW = OPENING_LOGO_WIDTH;
constexpr int kCellH = OPENING_LOGO_HEIGHT;
constexpr uint8_t kClear = 255;

// ---- Palette layout ------------------------------------------------------------------------------------

constexpr uint8_t kBlack = 0;
constexpr uint8_t kLetterIndex = 1; // 1..8: the letters' shading, top to bottom
constexpr int kLetterShades = 8;
constexpr uint8_t kRimIndex = 9;
constexpr uint8_t kTileIndex = 10; // 10..13: the emblem's four tiles
constexpr uint8_t kTileEdgeIndex = 14;
constexpr uint8_t kStreakIndex = 15;

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kLetterTop{255, 250, 190};
constexpr Rgb kLetterBottom{240, 130, 20};
constexpr Rgb kRim{20, 30, 80};
constexpr std::array<Rgb, 4> kTiles = {{{40, 200, 190}, {230, 60, 150}, {255, 200, 40}, {80, 150, 255}}};
constexpr Rgb kTileEdge{255, 255, 255};
constexpr Rgb kStreak{150, 210, 255};

Rgb Mix(Rgb from, Rgb to, int step, int steps) {
    auto m = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * step / steps); };
    return {m(from.r, to.r), m(from.g, to.g), m(from.b, to.b)};
}

Bytes LogoPalette() {
    std::array<Rgb, 256> e{}; // everything unused stays black
    for (int i = 0; i < kLetterShades; ++i) {
        e[static_cast<size_t>(kLetterIndex + i)] = Mix(kLetterTop, kLetterBottom, i, kLetterShades - 1);
    }
    e[kRimIndex] = kRim;
    for (size_t i = 0; i < kTiles.size(); ++i) {
        e[kTileIndex + i] = kTiles[i];
    }
    e[kTileEdgeIndex] = kTileEdge;
    e[kStreakIndex] = kStreak;
    e[kBlack] = {0, 0, 0};

    Bytes bytes;
    bytes.reserve(PACKED_PALETTE_SIZE);
    for (const Rgb& c : e) {
        bytes.insert(bytes.end(), {c.r, c.g, c.b, 0});
    }
    return bytes;
}

// ---- The logo ------------------------------------------------------------------------------------------

// The logo cell, drawn in cell coordinates.
class LogoCell {
public:
    LogoCell() : m_pixels(static_cast<size_t>(kCellW * kCellH), kClear) {}

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < kCellW && y < kCellH; }
    uint8_t At(int x, int y) const { return Inside(x, y) ? m_pixels[Index(x, y)] : kClear; }
    void Put(int x, int y, uint8_t index) {
        if (Inside(x, y)) {
            m_pixels[Index(x, y)] = index;
        }
    }

    // The plane's first kCellH rows with the cell at the top-left.
    Bytes Rows() const {
        Bytes rows(static_cast<size_t>(kPitch * kCellH), kClear);
        for (int y = 0; y < kCellH; ++y) {
            std::copy_n(m_pixels.begin() + y * kCellW, kCellW, rows.begin() + y * kPitch);
        }
        return rows;
    }

private:
    static size_t Index(int x, int y) { return static_cast<size_t>(y * kCellW + x); }
    std::vector<uint8_t> m_pixels;
};

// The emblem: a diamond of four tiles (one per quadrant, a gap between them, a light edge along their outer
// sides) centred at (cx, cy), with three streaks trailing to its left.
void DrawEmblem(LogoCell& cell, int cx, int cy, int radius) {
    constexpr int kGap = 2;
    constexpr int kEdge = 3;
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            const int dx = x - cx, dy = y - cy;
            const int reach = std::abs(dx) + std::abs(dy);
            if (reach > radius || std::abs(dx) < kGap || std::abs(dy) < kGap) {
                continue;
            }
            const int quadrant = (dx > 0 ? 1 : 0) + (dy > 0 ? 2 : 0);
            cell.Put(x, y,
                     reach > radius - kEdge ? kTileEdgeIndex : static_cast<uint8_t>(kTileIndex + quadrant));
        }
    }
    struct Streak {
        int dy, length;
    };
    for (const Streak s : {Streak{-radius / 2, 34}, Streak{0, 48}, Streak{radius / 2, 34}}) {
        const int right = cx - radius + std::abs(s.dy) - 6;
        for (int t = 0; t < 3; ++t) {
            for (int x = right - s.length; x <= right; ++x) {
                cell.Put(x, cy + s.dy + t - 1, kStreakIndex);
            }
        }
    }
}

// The largest bold sans line of at most maxHeight pixels whose text is at most maxWidth wide.
platform::TextStyle FitLine(platform::TextRaster& raster, const std::string& text, int maxWidth,
                            int maxHeight) {
    platform::TextStyle style{platform::FontFace::Sans, maxHeight, true, false};
    while (style.pixelHeight > 8 && raster.Measure(text, style) > maxWidth) {
        --style.pixelHeight;
    }
    return style;
}

// One line of the words centred in rows top .. top + height - 1: shaded from light at the top of the
// glyphs to deep at their foot, with a two-pixel dark rim.
void DrawWords(LogoCell& cell, platform::TextRaster& raster, const std::string& text, int top, int height) {
    constexpr uint8_t kInk = 1;
    constexpr int kRim = 2;
    const platform::TextStyle style = FitLine(raster, text, kCellW - 2 * kRim - 4, height);
    const int width = raster.Measure(text, style);
    std::vector<uint8_t> ink(static_cast<size_t>(kCellW * kCellH), 0);
    if (width <= 0 ||
        raster.Draw(ink.data(), kCellW, kCellW, kCellH, (kCellW - width) / 2, top, text, style, kInk) < 0) {
        throw ForgeError("the opening logo cannot render \"" + text + "\"");
    }
    int first = kCellH, last = -1;
    for (int y = 0; y < kCellH; ++y) {
        for (int x = 0; x < kCellW; ++x) {
            if (ink[static_cast<size_t>(y * kCellW + x)]) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
        }
    }
    if (last < 0) {
        throw ForgeError("the opening logo's words \"" + text + "\" came out empty");
    }
    auto inked = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kCellW && y < kCellH && ink[static_cast<size_t>(y * kCellW + x)];
    };
    for (int y = 0; y < kCellH; ++y) {
        for (int x = 0; x < kCellW; ++x) {
            if (inked(x, y)) {
                const int shade = (y - first) * kLetterShades / (last - first + 1);
                cell.Put(x, y, static_cast<uint8_t>(kLetterIndex + shade));
                continue;
            }
            bool near = false;
            for (int oy = -kRim; oy <= kRim && !near; ++oy) {
                for (int ox = -kRim; ox <= kRim && !near; ++ox) {
                    near = inked(x + ox, y + oy);
                }
            }
            if (near) {
                cell.Put(x, y, kRimIndex);
            }
        }
    }
}

Bytes LogoPlaneRows() {
    std::unique_ptr<platform::TextRaster> raster = platform::CreateTextRaster();
    if (!raster || !raster->HasFace(platform::FontFace::Sans)) {
        throw ForgeError("the opening logo needs the DejaVu Sans font (fonts-dejavu-core)");
    }
    LogoCell cell;
    DrawEmblem(cell, kCellW / 2 + 12, 28, 26);
    DrawWords(cell, *raster, "TESSERA", 58, 40);
    DrawWords(cell, *raster, "RUSH", 98, 44);
    return cell.Rows();
}

} // namespace

void RegisterOpeningRecipes(Forge& forge) {
    forge.Require(OPENING_PALETTE_ENTRY, "opening palette", Need::Palette());
    forge.Recipe(OPENING_PALETTE_ENTRY, "opening palette", PACKED_PALETTE, LogoPalette);
    // The opening cuts its logo from the plane's top rows; the plane takes an entry of any number of rows.
    forge.Require(OPENING_LOGO_ENTRY, "opening logo plane",
                  Need::Between(OPENING_LOGO_HEIGHT * kPitch, PACKED_PICTURE_SIZE));
    forge.Recipe(OPENING_LOGO_ENTRY, "opening logo plane", PACKED_EXPLICIT, LogoPlaneRows);
}

} // namespace forge
