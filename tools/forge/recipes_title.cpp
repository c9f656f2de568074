// The title screen's entries of the graphic archive: its palette, the two background pictures and the
// title plane with the logo.
//
// The pictures are a dusk sky over low hills and a floor of mosaic tiles. The title shows picture A and
// then picture B scrolling left and starts again at A, so both hold the same scene, repeating every 640
// pixels, and differ only in their stars: at the jump back the stars seem to twinkle. Flat bands and
// runs keep them well inside their room. The palette keeps the common colours in entries 0..63 (the
// sparkles and the label font are common sprites), the pictures' colours above them and the logo's
// colours from 224, which the title fades in and dims by themselves.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frontend/title_scene.h"
#include "tools/forge/common_palette.h"
#include "tools/forge/logo_art.h"
#include "tools/forge/pixel_art.h"
#include "tools/forge/recipes.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kW = 640;
constexpr int kH = 480;

// ---- Palette layout ------------------------------------------------------------------------------------

constexpr int kSky = 64; // 64..95: the sky from the top down to the horizon
constexpr int kSkyShades = 32;
constexpr int kStar = 96; // 96..99
constexpr int kStarShades = 4;
constexpr int kHill = 100; // 100..107: the hills from their tops down
constexpr int kHillShades = 8;
constexpr int kTile = 108; // 108..131: four hues of six shades, from near to far
constexpr int kTileHues = 4;
constexpr int kTileShades = 6;
constexpr int kGrout = 132;

struct Rgb {
    int r, g, b;
};

constexpr Rgb kSkyTop{6, 8, 34};
constexpr Rgb kHorizon{150, 70, 140};
constexpr Rgb kHillTop{60, 30, 90};
constexpr Rgb kHillFoot{24, 12, 44};
constexpr Rgb kTileHue[kTileHues] = {{40, 200, 190}, {230, 60, 150}, {255, 200, 40}, {80, 150, 255}};
constexpr Rgb kGroutColour{16, 10, 30};
constexpr Rgb kTileShadow{20, 12, 40}; // the tiles are a little subdued, so the labels read over them

Rgb Mix(Rgb from, Rgb to, int step, int steps) {
    auto m = [&](int a, int b) { return a + (b - a) * step / steps; };
    return {m(from.r, to.r), m(from.g, to.g), m(from.b, to.b)};
}

Bytes TitlePalette() {
    Bytes bytes(PACKED_PALETTE_SIZE, 0);
    const Bytes common = MakeCommonPalette();
    std::copy_n(common.begin(), 4 * COMMON_COLOURS, bytes.begin());
    auto set = [&](int index, Rgb c) {
        uint8_t* e = &bytes[static_cast<size_t>(4 * index)];
        e[0] = static_cast<uint8_t>(c.r);
        e[1] = static_cast<uint8_t>(c.g);
        e[2] = static_cast<uint8_t>(c.b);
    };
    for (int i = 0; i < kSkyShades; ++i) {
        set(kSky + i, Mix(kSkyTop, kHorizon, i, kSkyShades - 1));
    }
    for (int i = 0; i < kStarShades; ++i) {
        set(kStar + i, Mix({255, 255, 255}, {140, 180, 255}, i, kStarShades - 1));
    }
    for (int i = 0; i < kHillShades; ++i) {
        set(kHill + i, Mix(kHillTop, kHillFoot, i, kHillShades - 1));
    }
    // Far tiles fade into the horizon's haze.
    for (int hue = 0; hue < kTileHues; ++hue) {
        for (int shade = 0; shade < kTileShades; ++shade) {
            const Rgb near = Mix(kTileHue[hue], kTileShadow, 1, 4);
            set(kTile + hue * kTileShades + shade, Mix(near, kHorizon, shade * 2, 3 * kTileShades));
        }
    }
    set(kGrout, kGroutColour);
    const std::vector<PALETTEENTRY> logo = LogoColours();
    for (size_t i = 0; i < logo.size(); ++i) {
        set(TITLE_LOGO_FIRST_COLOUR + static_cast<int>(i), {logo[i].peRed, logo[i].peGreen, logo[i].peBlue});
    }
    return bytes;
}

// ---- The pictures --------------------------------------------------------------------------------------

constexpr int kHorizonY = 300;

// A triangle wave over x with the period, 0 at multiples of the period, 1000 half-way.
int Triangle(int x, int period) {
    const int t = ((x % period) + period) % period;
    return 1000 - std::abs(2000 * t / period - 1000);
}

// The hills' top at column x: two ridges whose periods divide the picture's width.
int HillTop(int x) {
    const int height = 30 + Triangle(x + 90, 320) * 55 / 1000 + Triangle(x + 40, 128) * 18 / 1000;
    return kHorizonY - height;
}

// The floor: bands of tiles from the horizon down, taller and wider towards the viewer; every width
// divides 640, and every other band is set off by half a tile.
struct FloorBand {
    int height, tileWidth;
};
constexpr FloorBand kFloor[] = {{6, 16},  {8, 20},  {10, 32}, {12, 32},  {15, 40},
                                {18, 64}, {22, 64}, {27, 80}, {32, 128}, {30, 128}};
constexpr int kFloorBands = static_cast<int>(std::size(kFloor));

uint8_t TileColour(int band, int column) {
    const uint32_t h = static_cast<uint32_t>(band * 7919 + column * 104729) * 2654435761u;
    const int hue = static_cast<int>(h >> 30);
    const int shade = (kFloorBands - 1 - band) * (kTileShades - 1) / (kFloorBands - 1);
    return static_cast<uint8_t>(kTile + hue * kTileShades + shade);
}

void DrawFloor(Canvas& canvas) {
    int top = kHorizonY;
    for (int band = 0; band < kFloorBands; ++band) {
        const FloorBand b = kFloor[band];
        const int offset = band % 2 ? b.tileWidth / 2 : 0;
        const int grout = b.tileWidth >= 64 ? 2 : 1;
        for (int y = top; y < top + b.height; ++y) {
            for (int x = 0; x < kW; ++x) {
                const int u = x + offset;
                const int column = u / b.tileWidth % (kW / b.tileWidth);
                const bool joint = y < top + grout || u % b.tileWidth < grout;
                canvas.Put(x, y, joint ? static_cast<uint8_t>(kGrout) : TileColour(band, column));
            }
        }
        top += b.height;
    }
}

Bytes Background(uint32_t starSeed) {
    Canvas canvas(kW, kH);
    for (int y = 0; y < kHorizonY; ++y) {
        const auto sky = static_cast<uint8_t>(kSky + y * kSkyShades / kHorizonY);
        for (int x = 0; x < kW; ++x) {
            const int top = HillTop(x);
            canvas.Put(
                x, y, y < top ? sky : static_cast<uint8_t>(kHill + std::min(kHillShades - 1, (y - top) / 6)));
        }
    }
    DrawFloor(canvas);
    // Stars in the upper sky, a few two pixels wide.
    uint32_t s = starSeed;
    auto next = [&s](uint32_t n) {
        s = s * 1103515245u + 12345u;
        return (s >> 8) % n;
    };
    for (int i = 0; i < 140; ++i) {
        const int x = static_cast<int>(next(kW));
        const int y = static_cast<int>(next(200));
        const auto colour = static_cast<uint8_t>(kStar + next(kStarShades));
        if (y + 4 < HillTop(x)) {
            canvas.Put(x, y, colour);
            if (next(4) == 0) {
                canvas.Put(x + 1, y, colour);
            }
        }
    }
    return canvas.Bytes();
}

// ---- The title plane -----------------------------------------------------------------------------------

// The logo at 2.25 times its design size, centred in its cell. Only the logo's rows are stored; the label
// cells below them are cleared by the title before it draws the labels.
Bytes TitlePlaneRows() {
    const Canvas logo = DrawLogo(TITLE_LOGO_WIDTH, TITLE_LOGO_HEIGHT, 9, TITLE_LOGO_FIRST_COLOUR);
    Bytes rows(static_cast<size_t>(kW * TITLE_LOGO_HEIGHT), kClear);
    for (int y = 0; y < TITLE_LOGO_HEIGHT; ++y) {
        std::copy_n(logo.Bytes().begin() + y * TITLE_LOGO_WIDTH, TITLE_LOGO_WIDTH, rows.begin() + y * kW);
    }
    return rows;
}

} // namespace

void RegisterTitleRecipes(Forge& forge) {
    forge.Require(TITLE_PALETTE_ENTRY, "title palette", Need::Palette());
    forge.Recipe(TITLE_PALETTE_ENTRY, "title palette", PACKED_PALETTE, TitlePalette);
    forge.Require(TITLE_BACKGROUND_A_ENTRY, "title background A", Need::Picture());
    forge.Recipe(TITLE_BACKGROUND_A_ENTRY, "title background A", PACKED_PICTURE,
                 [] { return Background(1); });
    forge.Require(TITLE_BACKGROUND_B_ENTRY, "title background B", Need::Picture());
    forge.Recipe(TITLE_BACKGROUND_B_ENTRY, "title background B", PACKED_PICTURE,
                 [] { return Background(2); });
    // The title cuts its logo from the plane's top rows and draws its labels into the rows below.
    forge.Require(TITLE_PLANE_ENTRY, "title plane",
                  Need::Between(kW * TITLE_LOGO_HEIGHT, PACKED_PICTURE_SIZE));
    forge.Recipe(TITLE_PLANE_ENTRY, "title plane", PACKED_EXPLICIT, TitlePlaneRows);
}

} // namespace forge
