// The route's entries of the graphic archive: six planes of node pictures and the route palette.
//
// A node picture is a 256x192 card for one stage character: a framed body with a pattern of its own and
// the stage code in block letters. Each card draws only with the eight palette entries of its nodes, so
// the route can dim each node by its depth; the characters of the final level share one range and are
// told apart by their patterns and codes. The sixth plane also holds the tunnel texture: rings along the
// depth crossed by bands around the axis, in the sixteen backdrop shades 192..207. The route reads only
// the rows its cells lie in, so each plane entry holds just those rows.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "play/route_backdrop.h"
#include "play/route_scene.h"
#include "play/select_stage_scene.h"
#include "play/stage_table.h"
#include "tools/forge/forge_error.h"
#include "tools/forge/pixel_art.h"
#include "tools/forge/recipes.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kPitch = 640;
constexpr int kCharacters = 21; // StageRecord::mCharacter 0..20
constexpr int kRangeSize = 8;

// The eight entries of a card, from the first of its range.
enum CardColour : int {
    FRAME_DARK = 0,
    BODY = 1,
    PATTERN_LIGHT = 2,
    PATTERN_DARK = 3,
    LETTER = 4,
    LETTER_EDGE = 5,
    FRAME_LIGHT = 6,
    PLATE = 7,
};

struct Rgb {
    uint8_t r, g, b;
};

// Hue in degrees, saturation and value in 0..1.
Rgb Hsv(double hue, double saturation, double value) {
    const double h = std::fmod(hue, 360.0) / 60.0;
    const double c = value * saturation;
    const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    const double m = value - c;
    auto byte = [&](double v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v + m, 0.0, 1.0) * 255));
    };
    return {byte(r), byte(g), byte(b)};
}

// The first route node that shows a character, or -1.
int NodeOfCharacter(int character) {
    for (int i = 0; i < ROUTE_NODE_COUNT; ++i) {
        const StageRecord* stage = GetStageRecord(gaRouteTable[i].mStage);
        if (stage && stage->mCharacter == character) {
            return i;
        }
    }
    return -1;
}

// The first palette entry of a character's card.
int RangeOfCharacter(int character) {
    const int node = NodeOfCharacter(character);
    if (node < 0) {
        throw ForgeError("no route node shows the stage character " + std::to_string(character));
    }
    const RouteNode& n = gaRouteTable[node];
    if (n.mPaletteLast - n.mPaletteFirst + 1 != kRangeSize) {
        throw ForgeError("route node " + std::to_string(node) +
                         " has a palette range of other than 8 entries");
    }
    return n.mPaletteFirst;
}

// The code of the character's first stage.
std::string CodeOfCharacter(int character) {
    for (int id = 0; id < FIRST_MISSION_ID; ++id) {
        if (gaStageTable[id].mCharacter == character) {
            return gaStageTable[id].mCode;
        }
    }
    throw ForgeError("no stage has the character " + std::to_string(character));
}

// The eight colours of a range whose cards have the hue.
void PutRange(std::array<Rgb, 256>& e, int first, double hue) {
    e[static_cast<size_t>(first + FRAME_DARK)] = Hsv(hue, 0.8, 0.28);
    e[static_cast<size_t>(first + BODY)] = Hsv(hue, 0.3, 0.95);
    e[static_cast<size_t>(first + PATTERN_LIGHT)] = Hsv(hue, 0.5, 0.85);
    e[static_cast<size_t>(first + PATTERN_DARK)] = Hsv(hue, 0.75, 0.62);
    e[static_cast<size_t>(first + LETTER)] = Hsv(hue, 0.06, 1.0);
    e[static_cast<size_t>(first + LETTER_EDGE)] = Hsv(hue, 0.9, 0.22);
    e[static_cast<size_t>(first + FRAME_LIGHT)] = Hsv(hue, 0.15, 1.0);
    e[static_cast<size_t>(first + PLATE)] = Hsv(hue + 180, 0.7, 0.45);
}

Bytes RoutePalette() {
    std::array<Rgb, 256> e{};
    for (int c = 0; c < kCharacters; ++c) {
        PutRange(e, RangeOfCharacter(c), c * 360.0 / kCharacters);
    }
    // The final level's cards share one range: gold.
    PutRange(e, gaRouteTable[ROUTE_FINALS_NODE].mPaletteFirst, 45);
    // The tunnel: deep blue to pale cyan.
    for (int i = 0; i < 16; ++i) {
        e[static_cast<size_t>(CRouteBackdrop::kFirstColour + i)] =
            Hsv(230 - i * 3.0, 0.9 - i * 0.04, 0.08 + i * 0.06);
    }
    Bytes bytes;
    bytes.reserve(PACKED_PALETTE_SIZE);
    for (const Rgb& c : e) {
        bytes.insert(bytes.end(), {c.r, c.g, c.b, 0});
    }
    return bytes;
}

// ---- The cards -----------------------------------------------------------------------------------------

// A pattern: whether the body pixel (x, y) of the card is patterned, and in which shade (0 none, 1 light,
// 2 dark).
using Pattern = int (*)(int x, int y);

constexpr std::array<Pattern, 8> kPatterns = {
    [](int, int y) { return y / 16 % 3 == 0 ? 1 + y / 48 % 2 : 0; },          // bands
    [](int x, int) { return x / 16 % 3 == 0 ? 1 + x / 48 % 2 : 0; },          // bars
    [](int x, int y) { return (x + y) / 20 % 2 ? 1 + (x + y) / 40 % 2 : 0; }, // stripes
    [](int x, int y) { return (x / 32 + y / 32) % 2 ? 1 + y / 32 % 2 : 0; },  // checks
    [](int x, int y) {                                                        // rings
        const int dx = x - 128, dy = y - 96;
        return static_cast<int>(std::sqrt(dx * dx + dy * dy)) / 18 % 2 ? 1 : 2;
    },
    [](int x, int y) { return (std::abs(x - 128) + std::abs(y - 96)) / 22 % 2 ? 1 : 0; }, // diamonds
    [](int x, int y) { return (y + std::abs(x % 48 - 24)) / 16 % 2 ? 2 : 0; },            // zigzag
    [](int x, int y) {                                                                    // dots
        const int ox = x % 32 - 16, oy = y % 32 - 16;
        return ox * ox + oy * oy < 81 ? 1 + (x / 32) % 2 : 0;
    },
};

constexpr int kFrame = 6;
constexpr int kLetterScale = 6;

void DrawCard(Canvas& canvas, int set) {
    Cell card(canvas, RoutePictureCell(set));
    const int first = RangeOfCharacter(set);
    auto at = [first](int colour) { return static_cast<uint8_t>(first + colour); };
    const Pattern pattern = kPatterns[static_cast<size_t>(set) % kPatterns.size()];
    const int w = card.Width(), h = card.Height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int shade = pattern(x, y);
            card.Put(x, y, at(shade == 0 ? BODY : shade == 1 ? PATTERN_LIGHT : PATTERN_DARK));
        }
    }
    card.Outline(0, 0, w, h, kFrame, at(FRAME_DARK));
    card.Outline(kFrame, kFrame, w - 2 * kFrame, h - 2 * kFrame, 2, at(FRAME_LIGHT));

    const std::string code = CodeOfCharacter(set);
    const int textW = TextWidth(code, BitmapFont::Large, kLetterScale);
    const int textH = 7 * kLetterScale;
    const int plateW = textW + 4 * kLetterScale, plateH = textH + 4 * kLetterScale;
    card.Fill((w - plateW) / 2, (h - plateH) / 2, plateW, plateH, at(PLATE));
    card.Text((w - textW) / 2, (h - textH) / 2, code, BitmapFont::Large, at(LETTER), kLetterScale, 0,
              Edge::Shadow, at(LETTER_EDGE));
}

// The texture's shade at texel (x, y): x runs along the tunnel's depth, y around its axis.
int TextureShade(int x, int y) {
    const int ring = std::abs(x % 32 - 16); // 0 at a ring's middle
    const int shade = ring < 3 ? 15 : 11 - ring / 2;
    return std::clamp(shade - ((y / 16 + x / 32) % 2) * 3, 0, 15);
}

Bytes RoutePlane(int plane) {
    Canvas canvas(kPitch, RoutePlaneRows(plane));
    for (int set = 0; set < kCharacters; ++set) {
        if (RoutePicturePlane(set) == plane) {
            DrawCard(canvas, set);
        }
    }
    if (plane == ROUTE_TEXTURE_PLANE) {
        for (int y = 0; y < ROUTE_TEXTURE_CELL; ++y) {
            for (int x = 0; x < ROUTE_TEXTURE_CELL; ++x) {
                const int t = CRouteBackdrop::kTexture;
                canvas.Put(ROUTE_TEXTURE_X + x, ROUTE_TEXTURE_Y + y,
                           static_cast<uint8_t>(CRouteBackdrop::kFirstColour + TextureShade(x % t, y % t)));
            }
        }
    }
    return canvas.Bytes();
}

} // namespace

void RegisterRouteRecipes(Forge& forge) {
    forge.Require(ROUTE_PALETTE_ENTRY, "route palette", Need::Palette());
    forge.Recipe(ROUTE_PALETTE_ENTRY, "route palette", PACKED_PALETTE, RoutePalette);
    for (int i = 0; i < ROUTE_PLANE_COUNT; ++i) {
        const std::string name = "route plane " + std::to_string(i);
        forge.Require(ROUTE_PLANE_ENTRIES[i], name,
                      Need::Between(static_cast<uint32_t>(RoutePlaneRows(i) * kPitch), PACKED_PICTURE_SIZE));
        forge.Recipe(ROUTE_PLANE_ENTRIES[i], name, PACKED_EXPLICIT, [i] { return RoutePlane(i); });
    }
    // The route draws the common sprites in the common colours, and SELECT STAGE shows them alone.
    forge.Require(COMMON_PALETTE_ENTRY, "route common palette", Need::Palette());
    forge.Require(SELECT_STAGE_PALETTE_ENTRY, "select stage palette", Need::Palette());
}

} // namespace forge
