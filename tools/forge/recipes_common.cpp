// The common sprites' entries of the graphic archive: planes A, B and C, the hit-mask picture and the
// palette of the common colours.
//
// Every pixel of the three planes is one of the 64 common colours or 255 (transparent). The planes have
// little room above the packing floor, so the art is flat shapes whose rows repeat: animation frames
// that stay alike, tiles and bars rather than curves, wherever a screen does not need more. The bitmap
// font is rendered from DejaVu Sans at build time.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "play/stage_table.h"
#include "runtime/common_sprites.h"
#include "tools/forge/common_palette.h"
#include "tools/forge/forge_error.h"
#include "tools/forge/glyph_renderer.h"
#include "tools/forge/pixel_art.h"
#include "tools/forge/recipes.h"

namespace forge {

namespace {

// The 64 common colours: eight ramps of eight. The grey ramp runs from black (0) to white (7); every
// other ramp runs from a pale tint (level 0) through its pure hue (level 1) to near black (level 7).
enum Hue : int { GREY = 0, RED, CYAN, GOLD, BLUE, GREEN, VIOLET, ORANGE };

constexpr uint8_t Shade(Hue hue, int level) {
    return static_cast<uint8_t>(hue * 8 + level);
}

constexpr uint8_t kBlack = Shade(GREY, 0);
constexpr uint8_t kWhite = Shade(GREY, 7);
constexpr int kCommonColours = COMMON_COLOURS;

struct Rgb {
    int r, g, b;
};

constexpr Rgb kHueBase[8] = {{0, 0, 0},      {255, 72, 72},  {72, 220, 255},  {255, 210, 60},
                             {72, 120, 255}, {72, 230, 110}, {180, 100, 255}, {255, 150, 40}};

Rgb ColourOf(int index) {
    const int hue = index / 8 % 8, level = index % 8;
    if (hue == GREY) {
        const int v = level * 255 / 7;
        return {v, v, v};
    }
    const Rgb base = kHueBase[hue];
    if (level == 0) {
        return {(base.r + 255) / 2, (base.g + 255) / 2, (base.b + 255) / 2};
    }
    return {base.r * (8 - level) / 7, base.g * (8 - level) / 7, base.b * (8 - level) / 7};
}

// Runs draw(cell, k) for every cell k of a slot.
void ForEachCell(Canvas& canvas, int slot, const std::function<void(Cell&, int)>& draw) {
    const CommonSlotRecord record = GetCommonSlotRecord(slot);
    for (int k = 0; k < record.mCount; ++k) {
        Cell cell(canvas, GetCommonCellRect(slot, k));
        draw(cell, k);
    }
}

// A cell of a slot with its width changed (the centred gauge is read 240 pixels wide).
Cell WideCell(Canvas& canvas, int slot, int k, int width) {
    RECT r = GetCommonCellRect(slot, k);
    r.right = r.left + width;
    return Cell(canvas, r);
}

int Even(int v) {
    return v & ~1;
}

// --- Plane A ---

// The bitmap font (slot 3): every glyph the glyph table names in both colour banks ("?" in the cell of
// the bytes without a glyph), then the large digits and "%".
void DrawFont(Canvas& canvas) {
    GlyphRenderer text(platform::FontFace::Sans, 18, true);
    auto put = [&](int cell, const std::string& s) {
        const std::vector<uint8_t> mask = text.Render(s, 16, 32, 7, 14);
        for (int bank = 0; bank < 2; ++bank) {
            Cell c(canvas, GetCommonCellRect(3, cell + bank * FONT_COLOUR_BANK));
            c.Mask(0, 0, 16, 32, mask, bank == 0 ? kWhite : Shade(GOLD, 1), Edge::Outline, kBlack);
        }
    };
    bool drawn[FONT_COLOUR_BANK] = {};
    drawn[gaGlyphTable[' ']] = true; // the space stays clear
    drawn[FONT_NO_GLYPH_CELL] = true;
    put(FONT_NO_GLYPH_CELL, "?");
    for (int c = '!'; c <= '~'; ++c) { // upper case comes first, so the shared cells get capitals
        const int cell = gaGlyphTable[static_cast<size_t>(c)];
        if (!drawn[cell]) {
            drawn[cell] = true;
            put(cell, std::string(1, static_cast<char>(c)));
        }
    }

    GlyphRenderer large(platform::FontFace::Sans, 26, true);
    for (int d = 0; d <= 10; ++d) {
        const std::string s = d < 10 ? std::string(1, static_cast<char>('0' + d)) : "%";
        Cell c(canvas, GetCommonCellRect(3, FONT_LARGE_DIGIT_CELL + d));
        c.Mask(0, 0, 16, 32, large.Render(s, 16, 32, 3, 14), Shade(GOLD, 0), Edge::Outline, kBlack);
    }
}

// Slots 0, 1 and 2: title sparkles, a cross that grows and shrinks over eight frames.
void DrawSparkles(Canvas& canvas, int slot) {
    static constexpr int kReach[8] = {1, 2, 3, 4, 4, 3, 2, 1};
    ForEachCell(canvas, slot, [](Cell& c, int k) {
        const int size = c.Width(), centre = size / 2;
        const int t = std::max(2, Even(size / 8));
        const int arm = std::max(t / 2 + 1, centre * kReach[k] / 4);
        c.Fill(centre - arm, centre - t / 2, 2 * arm, t, Shade(CYAN, 0));
        c.Fill(centre - t / 2, centre - arm, t, 2 * arm, Shade(CYAN, 0));
        c.Fill(centre - t / 2, centre - t / 2, t, t, kWhite);
    });
}

// Slot 4: small HUD digits, the times and closing signs, "MAX", "CHAIN" and the point.
void DrawSmallGlyphs(Canvas& canvas) {
    const std::string signs = "0123456789*!";
    for (int k = 0; k < 12; ++k) {
        Cell c(canvas, GetCommonCellRect(4, k));
        c.Text(0, 0, signs.substr(static_cast<size_t>(k), 1), BitmapFont::Large, Shade(GOLD, 0), 1, 0,
               Edge::Shadow);
    }
    Cell max(canvas, GetCommonCellRect(4, 12));
    max.Text(1, 2, "MAX", BitmapFont::Small, Shade(CYAN, 0), 1, 0, Edge::Shadow);
    Cell chain(canvas, GetCommonCellRect(4, 13));
    chain.Text(1, 2, "CHAIN", BitmapFont::Small, Shade(CYAN, 0), 1, 0, Edge::Shadow);
    Cell point(canvas, GetCommonCellRect(4, 14)); // lies inside "CHAIN"'s cell, after the word
    point.Fill(0, 5, 2, 2, Shade(GOLD, 0));
}

// The marker as the icon set draws it: a square with a core; cells 8..15 add the shield ring.
void DrawIcons(Canvas& canvas) {
    ForEachCell(canvas, 5, [](Cell& c, int k) {
        const bool pulse = (k & 7) >= 4;
        if (k >= 8) {
            c.Outline(2, 2, 28, 28, 2, pulse ? Shade(GREEN, 0) : Shade(GREEN, 1));
        }
        c.Outline(9, 9, 14, 14, 2, kWhite);
        c.Fill(13, 13, 6, 6, pulse ? Shade(GOLD, 0) : Shade(CYAN, 0));
    });
}

// Slot 6: a rounded square frame, the HUD's life icon and the menu cursor at once. The name entry and the
// music test centre the cursor on the character they select, which fills most of the cell: so the frame is
// a single pixel wide, open in the middle, and the character reads through it, and its strong warm hues
// (orange, then red, over six frames) stand out on the white letters and on the dark menus. The
// HUD sets the lives 16 pixels apart: the frame keeps a pixel inside each side of its cell, so two columns
// of background part every life from the next. Cell 6 is the bomb of the HUD.
void DrawCursor(Canvas& canvas) {
    static constexpr uint8_t kShades[6] = {Shade(ORANGE, 1), Shade(ORANGE, 1), Shade(ORANGE, 1),
                                           Shade(RED, 1),    Shade(RED, 1),    Shade(RED, 1)};
    // The frame's pixels lie between two rounded squares about the cell's middle, |dx|^4 + |dy|^4 from 6^4
    // up to 7^4, counted in half pixels so that the sums are whole numbers.
    constexpr int kMiddle2 = 16, kOuter2 = 14, kInner2 = 12;
    auto fourth = [](int v) { return v * v * v * v; };
    for (int k = 0; k < 6; ++k) {
        Cell c(canvas, GetCommonCellRect(6, k));
        for (int y = 0; y < c.Height(); ++y) {
            for (int x = 0; x < c.Width(); ++x) {
                const int reach = fourth(2 * x + 1 - kMiddle2) + fourth(2 * y + 1 - kMiddle2);
                if (reach >= fourth(kInner2) && reach < fourth(kOuter2)) {
                    c.Put(x, y, kShades[k]);
                }
            }
        }
    }
    Cell bomb(canvas, GetCommonCellRect(6, 6));
    bomb.Ring(16, 18, 0, 5.5, Shade(RED, 1));
    bomb.Fill(5, 6, 2, 2, Shade(RED, 0));
    bomb.Fill(10, 1, 2, 3, Shade(GOLD, 0));
}

// Slot 7: the backdrop tile, a bevelled square with a smaller one set in it.
void DrawBackdropTile(Canvas& canvas) {
    Cell c(canvas, GetCommonCellRect(7, 0));
    c.Tile(0, 0, 128, 128, 3, Shade(BLUE, 5), Shade(BLUE, 7), Shade(GREY, 0));
    c.Tile(40, 40, 48, 48, 2, Shade(GREY, 0), Shade(BLUE, 6), Shade(BLUE, 5));
}

// Slot 9: window-frame pieces, lines through the middle of each piece so that rows and columns meet.
void DrawFramePieces(Canvas& canvas) {
    for (int style = 0; style < 2; ++style) {
        const int first = style == 0 ? 0 : 6;
        const uint8_t line = style == 0 ? Shade(CYAN, 0) : Shade(GOLD, 0);
        const uint8_t shade = style == 0 ? Shade(CYAN, 3) : Shade(GOLD, 3);
        auto piece = [&](int k) { return Cell(canvas, GetCommonCellRect(9, first + k)); };
        auto row = [&](int k, int x0, int x1) {
            Cell c = piece(k);
            c.Fill(x0, 9, x1 - x0, 1, shade);
            c.Fill(x0, 7, x1 - x0, 2, line);
        };
        auto column = [&](int k, int y0, int y1) {
            Cell c = piece(k);
            c.Fill(9, y0, 1, y1 - y0, shade);
            c.Fill(7, y0, 2, y1 - y0, line);
        };
        row(0, 7, 16);
        row(1, 0, 16);
        row(2, 0, 9);
        column(3, 0, 9);
        column(4, 0, 16);
        column(5, 7, 16);
        Cell corner(canvas, GetCommonCellRect(9, style == 0 ? 12 : 13));
        corner.Fill(4, 4, 8, 8, line);
        corner.Fill(6, 6, 4, 4, kWhite);
    }
}

// Slot 10: the banner beside the completion rate.
void DrawBanner(Canvas& canvas) {
    Cell c(canvas, GetCommonCellRect(10, 0));
    c.Tile(0, 0, 160, 32, 2, Shade(BLUE, 3), Shade(BLUE, 6), Shade(BLUE, 7));
    const int w = TextWidth("COMPLETE", BitmapFont::Large, 2);
    c.Text((160 - w) / 2, 9, "COMPLETE", BitmapFont::Large, Shade(GOLD, 0), 2);
}

// Slots 11 and 12: eight-pixel sparks, a square that shrinks and darkens over sixteen frames.
void DrawSparks8(Canvas& canvas, int slot, Hue hue) {
    ForEachCell(canvas, slot, [hue](Cell& c, int k) {
        const int side = 2 * std::max(1, 3 - k / 5);
        const uint8_t colour = k < 4 ? kWhite : Shade(hue, k / 4 * 2 - 2);
        c.Fill(4 - side / 2, 4 - side / 2, side, side, colour);
    });
}

// Slots 13 and 14: blasts, a square ring that widens and fades over eleven frames.
void DrawBlasts(Canvas& canvas, int slot) {
    static constexpr uint8_t kFade[11] = {kWhite,           kWhite,           Shade(GOLD, 0), Shade(GOLD, 1),
                                          Shade(ORANGE, 1), Shade(ORANGE, 2), Shade(RED, 1),  Shade(RED, 2),
                                          Shade(RED, 3),    Shade(RED, 5),    Shade(RED, 6)};
    ForEachCell(canvas, slot, [](Cell& c, int k) {
        const int size = c.Width();
        const int side = std::max(4, Even(size * (k + 3) / 13));
        const int thick = std::max(1, size / 8 * (11 - k) / 11);
        c.Outline((size - side) / 2, (size - side) / 2, side, side, thick, kFade[k]);
    });
}

// Slot 15: sixteen-pixel sparks, a cross that shrinks over fifteen frames.
void DrawSparks16(Canvas& canvas) {
    ForEachCell(canvas, 15, [](Cell& c, int k) {
        const int arm = std::max(1, 8 - k / 2);
        const uint8_t colour = k < 5 ? kWhite : k < 10 ? Shade(CYAN, 0) : Shade(CYAN, 2);
        c.Fill(8 - arm, 7, 2 * arm, 2, colour);
        c.Fill(7, 8 - arm, 2, 2 * arm, colour);
    });
}

// Slot 17: narrow digits for the score (four colour groups of ten), the times sign and the closing sign.
void DrawNarrowGlyphs(Canvas& canvas) {
    static constexpr uint8_t kGroup[4] = {kWhite, Shade(CYAN, 0), Shade(GREEN, 0), Shade(GOLD, 0)};
    GlyphRenderer digits(platform::FontFace::Sans, 11, true);
    std::vector<std::vector<uint8_t>> masks;
    for (int d = 0; d < 10; ++d) {
        masks.push_back(digits.Render(std::string(1, static_cast<char>('0' + d)), 8, 32, 8, 7, 0.45));
    }
    for (int group = 0; group < 4; ++group) {
        for (int d = 0; d < 10; ++d) {
            Cell c(canvas, GetCommonCellRect(17, group * 10 + d));
            c.Mask(0, 0, 8, 32, masks[static_cast<size_t>(d)], kGroup[group], Edge::Shadow);
        }
    }
    Cell times(canvas, GetCommonCellRect(17, 40));
    times.Text(1, 10, "*", BitmapFont::Large, kWhite, 1, 0, Edge::Shadow);
    Cell closing(canvas, GetCommonCellRect(17, 41));
    closing.Text(1, 10, "!", BitmapFont::Large, kWhite, 1, 0, Edge::Shadow);
}

// Slot 18: the bomb's shock rings; cell 1 is also a sight, so it has four ticks.
void DrawShockRings(Canvas& canvas) {
    Cell wave(canvas, GetCommonCellRect(18, 0));
    wave.Ring(128, 128, 52, 62, Shade(CYAN, 0));
    wave.Ring(128, 128, 55, 59, kWhite);
    Cell sight(canvas, GetCommonCellRect(18, 1));
    sight.Ring(128, 128, 56, 61, Shade(GOLD, 0));
    sight.Fill(63, 0, 2, 16, Shade(GOLD, 0));
    sight.Fill(63, 112, 2, 16, Shade(GOLD, 0));
    sight.Fill(0, 63, 16, 2, Shade(GOLD, 0));
    sight.Fill(112, 63, 16, 2, Shade(GOLD, 0));
}

// Slot 19: the mark of a played stage on the stage selection screen.
void DrawPlayedMark(Canvas& canvas) {
    Cell c(canvas, GetCommonCellRect(19, 0));
    c.Tile(12, 12, 24, 24, 2, Shade(GREEN, 0), Shade(GREEN, 2), Shade(GREEN, 4));
    for (int t = 0; t < 3; ++t) {
        c.Line(16, 23 + t, 21, 28 + t, kWhite);
        c.Line(21, 28 + t, 31, 17 + t, kWhite);
    }
}

// Slots 20 and 21: the rate gauge's label, bars and frames (cells 2 and 3 are read 240 pixels wide).
void DrawGauges(Canvas& canvas) {
    Cell label(canvas, GetCommonCellRect(20, 0));
    label.Text(2, 7, "RATE", BitmapFont::Large, Shade(GOLD, 0));
    auto bar = [](Cell c, int width) {
        static constexpr uint8_t kRamp[6] = {Shade(GREEN, 2), Shade(GREEN, 1), Shade(GREEN, 0),
                                             Shade(GOLD, 1),  Shade(GOLD, 0),  Shade(ORANGE, 0)};
        for (int x = 1; x < width; ++x) {
            c.Fill(x, 2, 1, 4, kRamp[(x - 1) * 6 / (width - 1)]);
        }
    };
    auto frame = [](Cell c, int width) { c.Outline(0, 0, width, 8, 1, kWhite); };
    frame(Cell(canvas, GetCommonCellRect(21, 1)), 122);
    bar(Cell(canvas, GetCommonCellRect(21, 0)), 121);
    frame(WideCell(canvas, 21, 3, 240), 240);
    bar(WideCell(canvas, 21, 2, 240), 239);
}

// The items: a bevelled badge with a sign.
void DrawBadge(Cell& c, Hue hue) {
    c.Tile(3, 3, 26, 26, 2, Shade(hue, 0), Shade(hue, 2), Shade(hue, 4));
}

void DrawItems(Canvas& canvas) {
    ForEachCell(canvas, 22, [](Cell& c, int) { // speed: chevrons
        DrawBadge(c, CYAN);
        c.Text(7, 9, ">>", BitmapFont::Large, kWhite, 2, 8);
    });
    ForEachCell(canvas, 24, [](Cell& c, int) { // bomb
        DrawBadge(c, RED);
        c.Text(11, 9, "B", BitmapFont::Large, kWhite, 2);
    });
    ForEachCell(canvas, 25, [](Cell& c, int) { // shield (cells 8..15 are also slot 23's)
        DrawBadge(c, GREEN);
        c.Text(11, 9, "S", BitmapFont::Large, kWhite, 2);
    });
    ForEachCell(canvas, 26, [](Cell& c, int) { // stock: one more life
        DrawBadge(c, VIOLET);
        c.Text(5, 11, "1UP", BitmapFont::Small, kWhite, 2, 8);
    });
    ForEachCell(canvas, 27, [](Cell& c, int) { // chip level: a little mosaic
        DrawBadge(c, GOLD);
        static constexpr Hue kPieces[4] = {CYAN, RED, GREEN, VIOLET};
        for (int i = 0; i < 4; ++i) {
            const Hue h = kPieces[i];
            c.Tile(8 + 8 * (i % 2), 8 + 8 * (i / 2), 8, 8, 1, Shade(h, 0), Shade(h, 1), Shade(h, 3));
        }
    });
}

// Slots 47..53: the marker tag: the leader lines of the four corners, the body, labels and digits.
void DrawMarkerTag(Canvas& canvas) {
    Cell up(canvas, GetCommonCellRect(47, 0)); // tag above and to the right
    up.Line(0, 15, 15, 0, kWhite);
    up.Fill(15, 0, 66, 1, kWhite);
    Cell upLeft(canvas, GetCommonCellRect(48, 0));
    upLeft.Line(95, 15, 80, 0, kWhite);
    upLeft.Fill(0, 0, 81, 1, kWhite);
    Cell down(canvas, GetCommonCellRect(49, 0)); // tag below and to the right
    down.Line(0, 0, 13, 13, kWhite);
    down.Fill(13, 13, 68, 1, kWhite);
    Cell downLeft(canvas, GetCommonCellRect(50, 0));
    downLeft.Line(95, 0, 82, 13, kWhite);
    downLeft.Fill(0, 13, 83, 1, kWhite);

    Cell body(canvas, GetCommonCellRect(51, 0));
    body.Fill(0, 0, 64, 32, Shade(BLUE, 7));
    body.Outline(0, 0, 64, 32, 1, Shade(BLUE, 3));
    body.Outline(6, 5, 14, 14, 2, kWhite);
    body.Fill(10, 9, 6, 6, Shade(CYAN, 0));
    body.Text(30, 25, "SPEED", BitmapFont::Small, Shade(CYAN, 0), 1, 4);

    static constexpr const char* kLabels[4] = {"GUARD", "TIME", "SHIELD", "SHIELD"};
    static constexpr uint8_t kLabelColours[4] = {kWhite, Shade(GOLD, 0), Shade(GREEN, 0), Shade(GREY, 3)};
    for (int k = 0; k < 4; ++k) {
        Cell c(canvas, GetCommonCellRect(52, k));
        c.Text(0, 1, kLabels[k], BitmapFont::Small, kLabelColours[k], 1, 4, Edge::Shadow);
    }
    const std::string digits = "0123456789.-";
    for (int k = 0; k < 12; ++k) {
        Cell c(canvas, GetCommonCellRect(53, k));
        c.Text(0, 1, digits.substr(static_cast<size_t>(k), 1), BitmapFont::Small, kWhite, 1, 0, Edge::Shadow);
    }
}

// Slot 54: left and right arrows of the collection and configuration screens.
void DrawArrows(Canvas& canvas) {
    for (int k = 0; k < 2; ++k) {
        Cell c(canvas, GetCommonCellRect(54, k));
        for (int r = 0; r < 16; ++r) {
            const int len = std::min(r, 15 - r) + 1;
            c.Fill(k == 0 ? 12 - len : 4, 8 + r, len, 1, Shade(GOLD, 0));
        }
    }
}

// Slot 55: the spinning target, a tile that turns about its upright axis over sixteen frames.
void DrawSpinZoom(Canvas& canvas) {
    ForEachCell(canvas, 55, [](Cell& c, int k) {
        const double turn = std::cos(k * 3.14159265358979 / 8);
        const int w = std::max(2, Even(static_cast<int>(std::lround(28 * std::fabs(turn)))));
        const Hue hue = turn >= 0 ? GOLD : VIOLET;
        c.Tile(16 - w / 2, 2, w, 28, std::min(2, w / 2), Shade(hue, 0), Shade(hue, 1), Shade(hue, 3));
    });
}

std::vector<uint8_t> MakePlaneA() {
    Canvas canvas(640, 480);
    DrawSparkles(canvas, 0);
    DrawSparkles(canvas, 1);
    DrawSparkles(canvas, 2);
    DrawFont(canvas);
    DrawSmallGlyphs(canvas);
    DrawIcons(canvas);
    DrawCursor(canvas);
    DrawBackdropTile(canvas);
    DrawFramePieces(canvas);
    DrawBanner(canvas);
    DrawSparks8(canvas, 11, CYAN);
    DrawSparks8(canvas, 12, GOLD);
    DrawBlasts(canvas, 13);
    DrawBlasts(canvas, 14);
    DrawSparks16(canvas);
    DrawNarrowGlyphs(canvas);
    DrawShockRings(canvas);
    DrawPlayedMark(canvas);
    DrawGauges(canvas);
    DrawItems(canvas);
    DrawMarkerTag(canvas);
    DrawArrows(canvas);
    DrawSpinZoom(canvas);
    return canvas.Bytes();
}

// --- Plane B: one caption per stage character, its stage code in blocky letters on a plate over a rule ---

std::vector<uint8_t> MakePlaneB() {
    Canvas canvas(640, 480);
    for (int character = 0; character < STAGE_COUNT; ++character) {
        const StageRecord* record = nullptr;
        for (const StageRecord& r : gaStageTable) {
            if (r.mCharacter == character) {
                record = &r;
                break;
            }
        }
        if (!record) {
            continue;
        }
        // Pale letters on a dark plate of their own hue, readable over any card or backdrop; the rule runs
        // along the plate's foot only, so it stays on the card the caption is drawn on.
        const Hue hue = static_cast<Hue>(1 + character % 7);
        Cell c(canvas, GetCommonCellRect(8, character));
        const int plateW = TextWidth(record->mCode, BitmapFont::Large, 3) + 8;
        c.Fill(0, 0, plateW, 32, Shade(hue, 7));
        c.Text(4, 4, record->mCode, BitmapFont::Large, Shade(hue, 0), 3);
        c.Fill(0, 28, plateW, 2, Shade(hue, 1));
    }
    return canvas.Bytes();
}

// --- Plane C: the score chips, a bevelled tessera per level whose frames stay alike ---

std::vector<uint8_t> MakePlaneC() {
    static constexpr Hue kHues[7] = {CYAN, GREEN, GOLD, ORANGE, RED, VIOLET, BLUE};
    Canvas canvas(640, 480);
    for (int level = 0; level < SCORE_CHIP_LEVELS; ++level) {
        const Hue hue = kHues[level % 7];
        const int tier = level / 7;
        ForEachCell(canvas, FIRST_SCORE_CHIP_SLOT + level, [hue, tier](Cell& c, int) {
            const int s = c.Width(), m = s / 8, edge = std::max(1, s / 16);
            c.Tile(m, m, s - 2 * m, s - 2 * m, edge, Shade(hue, 0), Shade(hue, 1), Shade(hue, 3));
            if (tier > 0) {
                const int g = Even(s / 3);
                c.Fill((s - g) / 2, (s - g) / 2, g, g, tier > 1 ? kWhite : Shade(hue, 0));
            }
        });
    }
    return canvas.Bytes();
}

// --- The hit-mask picture: a centred square in every window the sets are fitted on ---

struct MaskWindow {
    int x, y, size;
};

std::vector<MaskWindow> MaskWindows() {
    std::vector<MaskWindow> windows;
    for (int slot = 0; slot < COMMON_SLOT_COUNT; ++slot) {
        const CommonSlotRecord record = GetCommonSlotRecord(slot);
        if (record.mHit == COMMON_HIT_WINDOW) {
            const RECT cell = GetCommonCellRect(slot, 0);
            windows.push_back({record.mHitX, record.mHitY, cell.right - cell.left});
        }
    }
    return windows;
}

// The rows of the mask picture that the windows use.
int MaskRows() {
    int rows = 0;
    for (const MaskWindow& w : MaskWindows()) {
        rows = std::max(rows, w.y + w.size);
    }
    return rows;
}

std::vector<uint8_t> MakeMask() {
    const int rows = MaskRows();
    Canvas canvas(COMMON_MASK_PITCH, rows, 0);
    for (const MaskWindow& w : MaskWindows()) {
        Cell c(canvas, RECT{w.x, w.y, w.x + w.size, w.y + w.size});
        const int reach = w.size * 5 / 16; // the hit square reaches 5/16 of the cell from its centre
        c.Fill(w.size / 2 - reach, w.size / 2 - reach, 2 * reach, 2 * reach, 1);
    }
    return canvas.Rows(rows);
}

} // namespace

// 256 entries of {red, green, blue, flags}: the 64 common colours, then the same 64 again to the end, so
// the menus' fills (166, 182) fall on dark blue and dark violet.
std::vector<uint8_t> MakeCommonPalette() {
    std::vector<uint8_t> bytes;
    bytes.reserve(PACKED_PALETTE_SIZE);
    for (int i = 0; i < 256; ++i) {
        const Rgb c = ColourOf(i % kCommonColours);
        bytes.push_back(static_cast<uint8_t>(c.r));
        bytes.push_back(static_cast<uint8_t>(c.g));
        bytes.push_back(static_cast<uint8_t>(c.b));
        bytes.push_back(0);
    }
    return bytes;
}

void RegisterCommonRecipes(Forge& forge) {
    forge.Require(COMMON_PLANE_A_ENTRY, "common sprites plane A", Need::Picture());
    forge.Require(COMMON_PLANE_B_ENTRY, "common sprites plane B", Need::Picture());
    forge.Require(COMMON_PLANE_C_ENTRY, "common sprites plane C", Need::Picture());
    // Any number of whole rows reads; fewer than the windows use would leave objects that never hit.
    forge.Require(COMMON_MASK_ENTRY, "common hit-mask picture",
                  Need::Between(static_cast<uint32_t>(MaskRows() * COMMON_MASK_PITCH), PACKED_PICTURE_SIZE));
    forge.Require(COMMON_PALETTE_ENTRY, "common palette", Need::Palette());

    forge.Recipe(COMMON_PLANE_A_ENTRY, "common sprites plane A", PACKED_PICTURE, MakePlaneA);
    forge.Recipe(COMMON_PLANE_B_ENTRY, "common sprites plane B (stage captions)", PACKED_PICTURE, MakePlaneB);
    forge.Recipe(COMMON_PLANE_C_ENTRY, "common sprites plane C (score chips)", PACKED_PICTURE, MakePlaneC);
    forge.Recipe(COMMON_MASK_ENTRY, "common hit-mask picture", PACKED_EXPLICIT, MakeMask);
    forge.Recipe(COMMON_PALETTE_ENTRY, "common palette", PACKED_PALETTE, MakeCommonPalette);
}

} // namespace forge
