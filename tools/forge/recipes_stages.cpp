// The stage entries of the portrait archive: for every record of gaStageTable a picture, a field map and a
// palette.
//
// A picture is a backdrop of horizontal bands, a geometric pattern over it and the stage's three-letter code
// in large block letters. Its colours come from the character's scheme (the second half of a stage is the
// same place by night), and each of a character's records has a pattern of its own, so every record looks
// different. The art is flat and made of long runs so it packs well inside its room.
//
// A field map marks the stage's silhouette: one to three rectangles around the field's centre, of a size
// that varies with the stage. Plain runs of 0 and PS_SILHOUETTE pack to a few bytes above the packing
// floor, which is all the room the tightest maps have.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "play/stage_table.h"
#include "tools/forge/forge_error.h"
#include "tools/forge/recipes.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// PS_SILHOUETTE of the field byte map: the only bit a field map supplies.
constexpr uint8_t kSilhouetteBit = 0x01;

// ---- Palette layout ------------------------------------------------------------------------------------
//
// The game takes entries 0..63 (the common colours, the line colour 16 among them) from the common palette,
// sets 175 (the silhouette cover) and 191 (the hit box) itself and lets the boss unit fill 192..255. An
// unclaimed pixel of picture index p shows entry p | 16, so the picture draws only with entries of 64..174
// whose bit 4 is clear, and each of them has its half-bright twin at p | 16.

constexpr uint8_t kHalfBrightBit = 0x10;
constexpr int kFirstPictureIndex = 64;
constexpr int kLastPictureIndex = 174;

constexpr uint8_t kBandIndex = 64; // 64..79: the backdrop's bands, top to bottom
constexpr int kBandCount = 16;
constexpr uint8_t kFigureLightIndex = 96;
constexpr uint8_t kFigureDarkIndex = 97;
constexpr uint8_t kLetterIndex = 128;
constexpr uint8_t kShadowIndex = 129;
constexpr uint8_t kPlateIndex = 130;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kWhite{255, 255, 255};

// What the game itself puts at the entries it sets, so a reader that copies the stage palette whole (the
// mission briefing, the gallery) shows the same colours.
constexpr uint8_t kCoverIndex = 175;
constexpr Rgb kCoverColour{0, 0, 50};
constexpr uint8_t kHitBoxIndex = 191;
constexpr Rgb kHitBoxColour{255, 0, 0};

// ---- Colour schemes ------------------------------------------------------------------------------------

// One character's colours: the backdrop runs from `top` to `bottom`, the pattern is drawn in `figure` and a
// darker shade of it, the stage code in `letter` on a plate that sets it off.
struct Scheme {
    Rgb top, bottom, figure, letter;
};

// Indexed by StageRecord::mCharacter.
constexpr std::array<Scheme, 21> kSchemes = {{
    {{255, 200, 215}, {170, 40, 100}, {255, 240, 140}, {255, 255, 255}},  // 0 rose
    {{200, 235, 255}, {30, 80, 170}, {255, 255, 255}, {255, 220, 90}},    // 1 sky
    {{210, 255, 200}, {30, 120, 50}, {250, 250, 170}, {255, 255, 255}},   // 2 meadow
    {{255, 230, 170}, {190, 80, 20}, {120, 40, 20}, {255, 250, 220}},     // 3 amber
    {{235, 210, 255}, {90, 40, 160}, {255, 190, 240}, {255, 255, 255}},   // 4 lilac
    {{255, 250, 200}, {200, 160, 30}, {255, 120, 60}, {80, 40, 0}},       // 5 gold
    {{200, 255, 250}, {20, 130, 140}, {240, 255, 255}, {255, 240, 120}},  // 6 lagoon
    {{255, 210, 190}, {160, 30, 30}, {255, 230, 120}, {255, 255, 255}},   // 7 ember
    {{230, 230, 240}, {70, 80, 110}, {170, 200, 255}, {255, 255, 255}},   // 8 slate
    {{255, 240, 250}, {210, 100, 170}, {140, 220, 255}, {255, 255, 255}}, // 9 candy
    {{240, 255, 210}, {110, 150, 20}, {60, 90, 10}, {255, 255, 230}},     // 10 lime
    {{210, 220, 255}, {20, 30, 110}, {255, 200, 80}, {255, 255, 255}},    // 11 navy
    {{255, 225, 235}, {120, 60, 70}, {255, 170, 190}, {255, 250, 240}},   // 12 plum
    {{225, 255, 235}, {40, 100, 90}, {180, 255, 210}, {255, 255, 255}},   // 13 jade
    {{255, 245, 230}, {150, 110, 70}, {90, 60, 40}, {255, 255, 255}},     // 14 sand
    {{230, 245, 255}, {100, 140, 180}, {30, 60, 110}, {255, 255, 255}},   // 15 frost
    {{255, 220, 255}, {140, 20, 140}, {255, 255, 160}, {255, 255, 255}},  // 16 magenta
    {{255, 255, 220}, {170, 170, 60}, {90, 120, 200}, {255, 255, 255}},   // 17 olive
    {{220, 220, 220}, {60, 60, 60}, {200, 40, 40}, {255, 255, 255}},      // 18 steel
    {{255, 235, 200}, {230, 120, 90}, {255, 255, 255}, {90, 30, 20}},     // 19 peach
    {{215, 240, 255}, {70, 60, 140}, {150, 255, 255}, {255, 230, 255}},   // 20 dusk
}};

Rgb Scale(Rgb c, int num, int den) {
    auto s = [&](uint8_t v) { return static_cast<uint8_t>(v * num / den); };
    return {s(c.r), s(c.g), s(c.b)};
}

Rgb Mix(Rgb from, Rgb to, int step, int steps) {
    auto m = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * step / steps); };
    return {m(from.r, to.r), m(from.g, to.g), m(from.b, to.b)};
}

int Luma(Rgb c) {
    return (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
}

// The second half of a stage (and most missions) is the same place by night: a dark sky falling to the
// first half's deep colour, the pattern in the first half's light colour, the code in the figure colour.
Scheme NightOf(const Scheme& day) {
    return {Scale(day.bottom, 1, 5), day.bottom, day.top, day.figure};
}

const StageRecord& RecordOf(int id) {
    const StageRecord* r = GetStageRecord(id);
    if (!r) {
        throw ForgeError("there is no stage " + std::to_string(id));
    }
    return *r;
}

Scheme SchemeOf(const StageRecord& r) {
    if (r.mCharacter < 0 || r.mCharacter >= static_cast<int>(kSchemes.size())) {
        throw ForgeError(std::string("stage ") + r.mCode + " names the character " +
                         std::to_string(r.mCharacter) + ", which has no colour scheme");
    }
    const Scheme& day = kSchemes[static_cast<size_t>(r.mCharacter)];
    return r.mEx ? NightOf(day) : day;
}

Bytes StagePalette(int id) {
    const Scheme s = SchemeOf(RecordOf(id));
    std::array<Rgb, 256> e{};
    for (int i = 0; i < kBandCount; ++i) {
        e[kBandIndex + i] = Mix(s.top, s.bottom, i, kBandCount - 1);
    }
    e[kFigureLightIndex] = s.figure;
    e[kFigureDarkIndex] = Scale(s.figure, 3, 4);
    // Light letters on a dark plate, dark letters on a light one; the shadow lies between plate and letter.
    const Rgb plate = Luma(s.letter) >= 128 ? Scale(s.bottom, 1, 3) : Mix(s.letter, kWhite, 3, 4);
    e[kLetterIndex] = s.letter;
    e[kPlateIndex] = plate;
    e[kShadowIndex] = Mix(plate, s.letter, 1, 3);
    for (int p = kFirstPictureIndex; p <= kLastPictureIndex; ++p) {
        if (!(p & kHalfBrightBit)) {
            e[static_cast<size_t>(p | kHalfBrightBit)] = Scale(e[static_cast<size_t>(p)], 1, 2);
        }
    }
    e[kCoverIndex] = kCoverColour;
    e[kHitBoxIndex] = kHitBoxColour;

    Bytes bytes;
    bytes.reserve(PACKED_PALETTE_SIZE);
    for (const Rgb& c : e) {
        bytes.insert(bytes.end(), {c.r, c.g, c.b, 0});
    }
    return bytes;
}

// ---- Pictures ------------------------------------------------------------------------------------------

int IntSqrt(int v) {
    int r = static_cast<int>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) {
        --r;
    }
    while ((r + 1) * (r + 1) <= v) {
        ++r;
    }
    return r;
}

// Alternating bands of width w along a measure d: every other band is drawn, in light and dark by turns.
// 0 = not drawn, 1 = light, 2 = dark.
int Bands(int d, int w) {
    const int band = d / w;
    return band % 2 ? 0 : 1 + band / 2 % 2;
}

// A pattern gives the shade (0 none, 1 light, 2 dark) at a pixel, from its offset to the field's centre.
using Pattern = int (*)(int dx, int dy);

constexpr std::array<Pattern, 8> kPatterns = {
    // rings around the centre
    [](int dx, int dy) { return Bands(IntSqrt(dx * dx + dy * dy), 36); },
    // nested diamonds
    [](int dx, int dy) { return Bands(std::abs(dx) + std::abs(dy), 44); },
    // a checkerboard of squares
    [](int dx, int dy) {
        const int cx = (dx + 320) / 80, cy = (dy + 240) / 80;
        return (cx + cy) % 2 ? 0 : 1 + cy % 2;
    },
    // a skyline of towers rising from the bottom
    [](int dx, int dy) {
        const int column = (dx + 320) / 40;
        const int height = 100 + column * 7 % 5 * 50;
        return column % 2 == 0 && dy + 240 >= kHeight - height ? 1 + column / 2 % 2 : 0;
    },
    // diagonal stripes
    [](int dx, int dy) { return Bands(dx + 320 + dy + 240, 40); },
    // a pinwheel of four blades
    [](int dx, int dy) {
        const bool nearXAxis = std::abs(dx) > std::abs(dy);
        const bool oppositeSigns = (dx < 0) != (dy < 0);
        return nearXAxis != oppositeSigns ? 1 + std::max(std::abs(dx), std::abs(dy)) / 64 % 2 : 0;
    },
    // zigzag bands
    [](int dx, int dy) { return Bands(dy + 240 + std::abs((dx + 320) % 128 - 64), 40); },
    // a grid of dots
    [](int dx, int dy) {
        const int x = dx + 320, y = dy + 240;
        const int ox = x % 80 - 40, oy = y % 80 - 40;
        return ox * ox + oy * oy < 26 * 26 ? 1 + (x / 80 + y / 80) % 2 : 0;
    },
};

// Block letters for the stage codes: 5 x 7 cells, '#' drawn.
constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;
struct Glyph {
    char c;
    std::array<const char*, kGlyphRows> rows;
};
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
};

constexpr int kCell = 24;        // pixels per glyph cell
constexpr int kShadowOffset = 8; // the shadow lies down and to the right

const Glyph& GlyphOf(char c, const char* code) {
    for (const Glyph& g : kGlyphs) {
        if (g.c == c) {
            return g;
        }
    }
    throw ForgeError(std::string("the stage code ") + code + " has a letter without a glyph");
}

void FillRect(Bytes& p, int left, int top, int width, int height, uint8_t index) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            p[static_cast<size_t>(y * kWidth + x)] = index;
        }
    }
}

// The code centred on the field: a plate one cell wider all round, the shadow, the letters over it.
void DrawCode(Bytes& p, const char* code) {
    const int length = static_cast<int>(std::string(code).size());
    const int width = (length * (kGlyphColumns + 1) - 1) * kCell;
    const int height = kGlyphRows * kCell;
    const int left = (kWidth - width) / 2;
    const int top = (kHeight - height) / 2;
    if (length == 0 || left < kCell) {
        throw ForgeError(std::string("the stage code \"") + code + "\" does not fit the picture");
    }
    FillRect(p, left - kCell, top - kCell, width + 2 * kCell, height + 2 * kCell, kPlateIndex);
    for (int offset : {kShadowOffset, 0}) {
        const uint8_t index = offset ? kShadowIndex : kLetterIndex;
        for (int i = 0; i < length; ++i) {
            const Glyph& g = GlyphOf(code[i], code);
            for (int row = 0; row < kGlyphRows; ++row) {
                for (int column = 0; column < kGlyphColumns; ++column) {
                    if (g.rows[static_cast<size_t>(row)][column] == '#') {
                        FillRect(p, left + (i * (kGlyphColumns + 1) + column) * kCell + offset,
                                 top + row * kCell + offset, kCell, kCell, index);
                    }
                }
            }
        }
    }
}

// The record's pattern: the character's records take the patterns in turn from one that differs from
// character to character, so no two records of a character (there are at most eight) share one.
Pattern PatternOf(int id) {
    const StageRecord& r = RecordOf(id);
    int rank = 0;
    for (int other = 0; other < id; ++other) {
        rank += gaStageTable[other].mCharacter == r.mCharacter;
    }
    return kPatterns[static_cast<size_t>(r.mCharacter + rank) % kPatterns.size()];
}

Bytes StagePicture(int id) {
    const StageRecord& r = RecordOf(id);
    const Pattern pattern = PatternOf(id);
    const uint8_t shades[] = {0, kFigureLightIndex, kFigureDarkIndex};
    Bytes p(PACKED_PICTURE_SIZE);
    for (int y = 0; y < kHeight; ++y) {
        const auto band = static_cast<uint8_t>(kBandIndex + y * kBandCount / kHeight);
        for (int x = 0; x < kWidth; ++x) {
            const int shade = pattern(x - kWidth / 2, y - kHeight / 2);
            p[static_cast<size_t>(y * kWidth + x)] = shade ? shades[shade] : band;
        }
    }
    DrawCode(p, r.mCode);
    return p;
}

// ---- Field maps ----------------------------------------------------------------------------------------

struct Rect {
    int left, top, width, height;
};

// The silhouette of a record: a centred rectangle of 40 to 65 % of the field's width and 42 to 62 % of its
// height, alone, crossed by a taller bar, or stepped like a pyramid into taller, narrower bars.
std::vector<Rect> SilhouetteOf(int id) {
    const int width = 256 + 32 * (id % 6);
    const int height = 200 + 24 * (id / 6 % 5);
    auto centred = [](int w, int h) { return Rect{(kWidth - w) / 2, (kHeight - h) / 2, w, h}; };
    std::vector<Rect> rects = {centred(width, height)};
    switch (id % 3) {
    case 1:
        rects.push_back(centred(width / 3, height + 96));
        break;
    case 2:
        rects.push_back(centred(width * 2 / 3, height + 64));
        rects.push_back(centred(width / 3, height + 128));
        break;
    default:
        break;
    }
    return rects;
}

Bytes StageFieldMap(int id) {
    Bytes m(PACKED_PICTURE_SIZE, 0);
    for (const Rect& r : SilhouetteOf(id)) {
        FillRect(m, r.left, r.top, r.width, r.height, kSilhouetteBit);
    }
    return m;
}

} // namespace

void RegisterStageRecipes(Forge& forge) {
    struct Part {
        uint32_t StageRecord::*offset;
        const char* what;
        Need need;
        uint8_t type;
        Bytes (*make)(int id);
    };
    const Part parts[] = {
        {&StageRecord::mPicture, "picture", Need::Picture(), PACKED_PICTURE, StagePicture},
        {&StageRecord::mFieldMap, "field map", Need::Picture(), PACKED_PICTURE, StageFieldMap},
        {&StageRecord::mPalette, "palette", Need::Palette(), PACKED_PALETTE, StagePalette},
    };
    for (int id = 0; id < STAGE_COUNT; ++id) {
        const StageRecord& r = gaStageTable[id];
        for (const Part& part : parts) {
            const ArchiveEntry entry{ARC_PORTRAIT, r.*part.offset};
            const std::string name = "stage " + std::to_string(id) + " (" + r.mCode + ") " + part.what;
            forge.Require(entry, name, part.need);
            forge.Recipe(entry, name, part.type, [make = part.make, id] { return make(id); });
        }
    }
}

} // namespace forge
