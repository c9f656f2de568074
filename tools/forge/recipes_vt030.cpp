// The serpent's entries of the graphic archive: its palette, its hit-mask picture and planes A to D, every
// cell cut from the unit's own sprite-set table.
//
// The unit's colours are the palette entries 192..254 (255 stays transparent). The entries have little
// room (the palette about half the usual, the mask picture and the planes less than full pictures), so the
// palette is eight plain ramps, the art is flat round shapes and each picture holds only the rows its cells
// reach. Every window of the mask that a hit rectangle is fitted on holds a centred disc well inside it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "bosses/unit_resources.h"
#include "bosses/vt030.h"
#include "bosses/vt030_unit.h"
#include "tools/forge/pixel_art.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

// Eight ramps of eight unit colours from 192, level 0 the lightest; the last ramp stops at 254.
enum Ramp : int { SCALES = 0, HEAD, BELLY, SHOT_RED, SHOT_BLUE, GLOW, MINION, PALE };

constexpr uint8_t Tone(Ramp ramp, int level) {
    return UnitTone(ramp, level);
}

constexpr UnitRgb kRampBase[8] = {{60, 200, 90},  {40, 170, 170},  {240, 210, 90},  {255, 80, 60},
                                  {90, 150, 255}, {120, 255, 240}, {200, 110, 230}, {240, 240, 240}};

// 1,024 bytes: entries 0..191 black (the game keeps its own there), then the ramps, each level 1/8 darker.
std::vector<uint8_t> MakePalette() {
    return MakeUnitPalette(kRampBase);
}

// ---- Drawing helpers -----------------------------------------------------------------------------------

// A filled disc of radius r about (cx, cy) in cell pixels (half pixels allowed).
void Disc(Cell& c, double cx, double cy, double r, uint8_t index) {
    c.Ring(static_cast<int>(std::lround(cx * 2)), static_cast<int>(std::lround(cy * 2)), 0.0, r, index);
}

// The unit vector of direction i of count (0 right, counting toward down).
void Direction(int i, int count, double* ux, double* uy) {
    const double a = 2.0 * std::numbers::pi * i / count;
    *ux = std::cos(a);
    *uy = std::sin(a);
}

void ForEachCell(Canvas& canvas, const std::unique_ptr<SpriteSet>& set,
                 const std::function<void(Cell&, int)>& draw) {
    ForEachUnitCell(vt030::Resources(), canvas, set, draw);
}

// A shot of one of count directions: a bright head ahead of the centre and a darker tail behind it.
void Comet(Cell& c, int i, int count, double size, Ramp ramp) {
    double ux = 0, uy = 0;
    Direction(i, count, &ux, &uy);
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    Disc(c, cx - ux * size, cy - uy * size, size * 0.7, Tone(ramp, 3));
    Disc(c, cx + ux * size * 0.4, cy + uy * size * 0.4, size, Tone(ramp, 1));
    Disc(c, cx + ux * size * 0.6, cy + uy * size * 0.6, size * 0.45, Tone(PALE, 0));
}

// ---- Figures -------------------------------------------------------------------------------------------

// The serpent's head about the hot spot (64, 72): a round skull, the snout and eye toward its facing.
void Head(Cell& c, bool faceRight) {
    const double side = faceRight ? 1.0 : -1.0;
    Disc(c, 64, 72, 40, Tone(HEAD, 3));
    Disc(c, 64, 72, 34, Tone(HEAD, 1));
    Disc(c, 64 + 30 * side, 80, 20, Tone(HEAD, 2));
    Disc(c, 64 + 40 * side, 86, 8, Tone(HEAD, 5));
    Disc(c, 64 + 12 * side, 58, 9, Tone(PALE, 0));
    Disc(c, 64 + 15 * side, 58, 4, Tone(PALE, 6));
    c.Fill(64 - 24, 100, 48, 4, Tone(BELLY, 2));
}

// A body segment about the cell centre: scales with a belly band; smaller toward the tail.
void Segment(Cell& c, double radius) {
    Disc(c, 64, 64, radius, Tone(SCALES, 3));
    Disc(c, 64, 64, radius - 5, Tone(SCALES, 1));
    c.Fill(64 - static_cast<int>(radius * 0.6), 62, static_cast<int>(radius * 1.2), 6, Tone(BELLY, 1));
}

// The tail piece: a fin rising from a small root.
void Tail(Cell& c) {
    Disc(c, 64, 76, 16, Tone(SCALES, 2));
    for (int y = 30; y < 76; ++y) {
        const int half = (y - 30) / 3;
        c.Fill(64 - half, y, half * 2 + 1, 1, Tone(SCALES, 4));
    }
}

// A minion about (32, 32), feet at the hot spot's line: a round body, an eye toward its facing and feet
// that step with frame.
void Minion(Cell& c, int frame, bool faceRight) {
    const double side = faceRight ? 1.0 : -1.0;
    Disc(c, 32, 32, 16, Tone(MINION, 3));
    Disc(c, 32, 32, 12, Tone(MINION, 1));
    Disc(c, 32 + 7 * side, 27, 4, Tone(PALE, 0));
    Disc(c, 32 + 8 * side, 27, 2, Tone(PALE, 6));
    const int step = frame % 4 < 2 ? 3 : -3;
    c.Fill(22 + step, 46, 8, 6, Tone(MINION, 5));
    c.Fill(34 - step, 46, 8, 6, Tone(MINION, 5));
}

void DrawPlaneA(Canvas& canvas) {
    ForEachCell(canvas, vt030::mHeadSet, [](Cell& c, int i) { Head(c, i == 1); });
    // mHeadTurnSet's cell is the work area of the turned head: left clear.
    ForEachCell(canvas, vt030::mBodySet, [](Cell& c, int i) {
        if (i == 3) {
            Tail(c);
        } else {
            Segment(c, i == 1 ? 30 : (i == 2 ? 22 : 27));
        }
    });
}

void DrawPlaneB(Canvas& canvas) {
    ForEachCell(canvas, vt030::mMinionSet, [](Cell& c, int i) { Minion(c, i % 8, i >= 8); });
    // The beam: a bar from the cell's seventh row down; the game cuts it to the charged height.
    ForEachCell(canvas, vt030::mChargeSet, [](Cell& c, int i) {
        c.Fill(13 + (i ? 1 : -1), 6, 6, 58, Tone(GLOW, 2));
        c.Fill(15 + (i ? 1 : -1), 6, 2, 58, Tone(PALE, 0));
    });
    ForEachCell(canvas, vt030::mShot0Set, [](Cell& c, int i) { Comet(c, i, 32, 6, SHOT_RED); });
    ForEachCell(canvas, vt030::mShot1Set, [](Cell& c, int i) { Comet(c, i, 32, 6, SHOT_BLUE); });
    // The braking shot grows from a spark to its full size, the last cell ringed.
    ForEachCell(canvas, vt030::mShot2Set, [](Cell& c, int i) {
        Disc(c, 16, 16, 3 + i, Tone(BELLY, i == 9 ? 1 : 4));
        if (i == 9) {
            c.Ring(32, 32, 10, 13, Tone(SHOT_RED, 1));
        }
    });
    ForEachCell(canvas, vt030::mPuffSet,
                [](Cell& c, int i) { c.Ring(32, 32, 4 + i * 2, 7 + i * 2, Tone(PALE, i)); });
    ForEachCell(canvas, vt030::mMinionShotSet, [](Cell& c, int i) {
        Disc(c, 16, 16, 5 + (i % 4 < 2 ? i % 4 : 4 - i % 4), Tone(MINION, 0));
        Disc(c, 16, 16, 3, Tone(PALE, 0));
    });
    // The glow: a halo whose bright arc runs round with frame, on the side the body faces.
    ForEachCell(canvas, vt030::mGlowSet, [](Cell& c, int i) {
        const int frame = i % vt030::GLOW_CELLS;
        const double side = i < vt030::GLOW_CELLS ? 1.0 : -1.0;
        c.Ring(48, 48, 16, 20, Tone(GLOW, 3));
        double ux = 0, uy = 0;
        Direction(frame, vt030::GLOW_CELLS, &ux, &uy);
        Disc(c, 24 + ux * 18 * side, 24 + uy * 18, 4, Tone(GLOW, 0));
    });
}

// Set 0 flies; sets 1 to 4 are the stride about the standstill, rounder and brighter toward the stop.
void DrawPlaneC(Canvas& canvas) {
    for (int k = 0; k < 5; ++k) {
        ForEachCell(canvas, vt030::mShot3Sets[k], [k](Cell& c, int i) {
            if (k == 0) {
                Comet(c, i, 32, 6, SHOT_BLUE);
            } else {
                const int near = k <= 2 ? k : 5 - k; // 1, 2, 2, 1
                Disc(c, 16, 16, 6 + near, Tone(SHOT_BLUE, 2 - near));
                Disc(c, 16, 16, 3, Tone(PALE, 0));
            }
        });
    }
}

// The growing shot: two frames of 32 directions, a large orb with a bright face toward its flight.
void DrawPlaneD(Canvas& canvas) {
    ForEachCell(canvas, vt030::mShot4Set, [](Cell& c, int i) {
        double ux = 0, uy = 0;
        Direction(i % 32, 32, &ux, &uy);
        const bool second = i >= 32;
        Disc(c, 32, 32, 22, Tone(SHOT_RED, second ? 3 : 2));
        Disc(c, 32, 32, 16, Tone(SHOT_RED, second ? 1 : 0));
        Disc(c, 32 + ux * 8, 32 + uy * 8, 6, Tone(PALE, 0));
    });
}

// The rows a picture's cells reach.
int RowsOf(int plane) {
    return UnitPlaneRows(vt030::Resources(), plane);
}

std::vector<uint8_t> MakePlane(int plane) {
    Canvas canvas(640, RowsOf(plane));
    switch (plane) {
    case vt030::PLANE_A:
        DrawPlaneA(canvas);
        break;
    case vt030::PLANE_B:
        DrawPlaneB(canvas);
        break;
    case vt030::PLANE_C:
        DrawPlaneC(canvas);
        break;
    default:
        DrawPlaneD(canvas);
        break;
    }
    return canvas.Bytes();
}

// The rows the mask's windows reach.
int MaskRows() {
    return UnitMaskRows(vt030::Resources());
}

// A centred disc in every window a hit rectangle is fitted on: a quarter of the window's smaller side, so
// it stays clear of the neighbouring windows (the growing shot's window shares rows with the head's).
std::vector<uint8_t> MakeMask() {
    return MakeUnitMask(vt030::Resources());
}

} // namespace

void RegisterVt030Recipes(Forge& forge) {
    const auto maskSize = static_cast<uint32_t>(MaskRows() * UNIT_MASK_PITCH);
    forge.Require(vt030::PALETTE_ENTRY, "vt030 palette", Need::Palette());
    forge.Require(vt030::MASK_ENTRY, "vt030 hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(vt030::PALETTE_ENTRY, "vt030 palette", PACKED_PALETTE, MakePalette);
    forge.Recipe(vt030::MASK_ENTRY, "vt030 hit-mask picture", PACKED_EXPLICIT, MakeMask);
    const ArchiveEntry planes[vt030::PLANE_COUNT] = {vt030::PLANE_A_ENTRY, vt030::PLANE_B_ENTRY,
                                                     vt030::PLANE_C_ENTRY, vt030::PLANE_D_ENTRY};
    for (int p = 0; p < vt030::PLANE_COUNT; ++p) {
        const std::string name = std::string("vt030 plane ") + static_cast<char>('A' + p);
        const auto size = static_cast<uint32_t>(RowsOf(p) * 640);
        forge.Require(planes[p], name, Need::Between(size, PACKED_PICTURE_SIZE));
        forge.Recipe(planes[p], name, PACKED_EXPLICIT, [p] { return MakePlane(p); });
    }
}

} // namespace forge
