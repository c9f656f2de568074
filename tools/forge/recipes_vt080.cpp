// The entries of boss unit vt080 in the graphic archive: its palette, its hit-mask picture and planes A and
// B, every cell cut from the unit's own sprite-set table.
//
// The unit's colours are the palette entries 192..254 (255 stays transparent): eight ramps of eight, level
// 0 the lightest. The entries have little room: the boss's plane holds four rows of 112-pixel cells in
// hardly more than the packing floor of its size, so the walking figure is drawn of plain upright
// rectangles whose rows repeat; the smaller figures and bullets of plane B may be round. Every window of
// the mask a hit rectangle is fitted on, and every cell of the egg bullet's masks, holds a centred disc.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "bosses/vt080.h"
#include "bosses/vt080_unit.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

enum Ramp : int { BODY = 0, TRIM, MINION, SHOT_RED, SHOT_BLUE, SHOT_GOLD, EGG, PALE };

constexpr uint8_t Tone(Ramp ramp, int level) {
    return UnitTone(ramp, level);
}

constexpr UnitRgb kRamps[8] = {{120, 200, 140}, {250, 210, 110}, {210, 130, 220}, {255, 80, 60},
                               {90, 150, 255},  {255, 200, 60},  {240, 230, 200}, {240, 240, 240}};

// The unit vector of direction i of count (0 right, counting toward down).
void Direction(int i, int count, double* ux, double* uy) {
    const double a = 2.0 * std::numbers::pi * i / count;
    *ux = std::cos(a);
    *uy = std::sin(a);
}

// An upright figure of rectangles about (cx, cy), k pixels to a unit of its 56-unit height: a trunk, a
// head with an eye on the side it faces, arms swinging against the legs through the eight walk frames;
// frame 8 stands with its legs apart.
void Figure(Cell& c, int cx, int cy, int frame, bool faceRight, double k, Ramp body, Ramp trim) {
    auto box = [&](double x, double y, double w, double h, uint8_t tone) {
        c.Fill(static_cast<int>(std::lround(cx + x * k)), static_cast<int>(std::lround(cy + y * k)),
               static_cast<int>(std::lround(w * k)), static_cast<int>(std::lround(h * k)), tone);
    };
    static constexpr int kStride[vt080::WALK_CELLS] = {0, 1, 2, 1, 0, -1, -2, -1};
    const bool walking = frame < vt080::WALK_CELLS;
    const double stride = walking ? kStride[frame] * 2.0 : 0.0;
    const double apart = walking ? 0.0 : 2.0;
    const double eye = faceRight ? 2.0 : -6.0;
    box(-8 - apart + stride, 10, 6, 17, Tone(body, 4)); // legs
    box(2 + apart - stride, 10, 6, 17, Tone(body, 3));
    box(-12, -12, 24, 22, Tone(body, 2)); // trunk and belt
    box(-12, 6, 24, 3, Tone(trim, 2));
    box(-17, -10 - stride, 5, 16, Tone(body, 3)); // arms
    box(12, -10 + stride, 5, 16, Tone(body, 3));
    box(-9, -26, 18, 14, Tone(body, 1)); // head, eye and hat
    box(eye, -22, 4, 4, Tone(PALE, 0));
    box(-9, -29, 18, 3, Tone(trim, 1));
}

// A bullet of one of count directions: a bright head ahead of the centre, a darker tail behind it.
void Comet(Cell& c, int i, int count, double size, Ramp ramp) {
    double ux = 0, uy = 0;
    Direction(i, count, &ux, &uy);
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    UnitDisc(c, cx - ux * size * 0.6, cy - uy * size * 0.6, size * 0.6, Tone(ramp, 3));
    UnitDisc(c, cx + ux * size * 0.3, cy + uy * size * 0.3, size, Tone(ramp, 1));
    UnitDisc(c, cx + ux * size * 0.5, cy + uy * size * 0.5, size * 0.4, Tone(PALE, 0));
}

void DrawPlaneA(Canvas& canvas) {
    ForEachUnitCell(vt080::Resources(), canvas, vt080::mBossSprites, [](Cell& c, int i) {
        Figure(c, 56, 56, i % vt080::FACING_RIGHT, i >= vt080::FACING_RIGHT, 1.8, BODY, TRIM);
    });
}

void DrawPlaneB(Canvas& canvas) {
    const UnitResources& r = vt080::Resources();
    ForEachUnitCell(r, canvas, vt080::mMinionSprites, [](Cell& c, int i) {
        Figure(c, 24, 24, i % vt080::FACING_RIGHT, i >= vt080::FACING_RIGHT, 0.8, MINION, TRIM);
    });
    ForEachUnitCell(r, canvas, vt080::mSprayShotSprites,
                    [](Cell& c, int i) { Comet(c, i, 16, 4, SHOT_RED); });
    ForEachUnitCell(r, canvas, vt080::mFanShotSprites, [](Cell& c, int i) { Comet(c, i, 16, 7, SHOT_BLUE); });
    ForEachUnitCell(r, canvas, vt080::mEggShotSprites, [](Cell& c, int i) { Comet(c, i, 16, 4, SHOT_GOLD); });
    ForEachUnitCell(r, canvas, vt080::mBurstShotSprites, [](Cell& c, int i) {
        UnitDisc(c, 8, 8, i == 0 ? 5 : 4, Tone(SHOT_RED, i));
        UnitDisc(c, 8, 8, 2, Tone(PALE, 0));
    });
    // The shell: a ring with a bright spot running round it.
    ForEachUnitCell(r, canvas, vt080::mShellSprites, [](Cell& c, int i) {
        c.Ring(32, 32, 6, 11, Tone(SHOT_GOLD, 2));
        double ux = 0, uy = 0;
        Direction(i, vt080::SHELL_CELLS, &ux, &uy);
        UnitDisc(c, 16 + ux * 8, 16 + uy * 8, 3, Tone(PALE, 0));
    });
    // The egg grows through eight cells, then rocks through the last four.
    ForEachUnitCell(r, canvas, vt080::mEggSprites, [](Cell& c, int i) {
        const int grow = std::min(i, 7);
        const double rock = i < 8 ? 0.0 : (i % 2 == 0 ? -1.5 : 1.5);
        UnitDisc(c, 16 + rock, 17, 5 + grow, Tone(EGG, 2));
        UnitDisc(c, 16 + rock - 2, 14, 2 + grow / 3, Tone(EGG, 0));
    });
    ForEachUnitCell(r, canvas, vt080::mWalkerSprites, [](Cell& c, int) {
        c.Fill(9, 8, 14, 12, Tone(TRIM, 2));
        c.Fill(9, 20, 4, 8, Tone(TRIM, 4));
        c.Fill(19, 20, 4, 8, Tone(TRIM, 4));
        c.Fill(17, 11, 3, 3, Tone(PALE, 0));
    });
}

std::vector<uint8_t> MakePlane(int plane) {
    Canvas canvas(640, UnitPlaneRows(vt080::Resources(), plane));
    if (plane == vt080::PLANE_A) {
        DrawPlaneA(canvas);
    } else {
        DrawPlaneB(canvas);
    }
    return canvas.Bytes();
}

} // namespace

void RegisterVt080Recipes(Forge& forge) {
    const UnitResources& r = vt080::Resources();
    const auto maskSize = static_cast<uint32_t>(UnitMaskRows(r) * UNIT_MASK_PITCH);
    forge.Require(vt080::PALETTE_ENTRY, "vt080 palette", Need::Palette());
    forge.Require(vt080::MASK_ENTRY, "vt080 hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(vt080::PALETTE_ENTRY, "vt080 palette", PACKED_PALETTE,
                 [] { return MakeUnitPalette(kRamps); });
    forge.Recipe(vt080::MASK_ENTRY, "vt080 hit-mask picture", PACKED_EXPLICIT,
                 [] { return MakeUnitMask(vt080::Resources()); });
    const ArchiveEntry planes[vt080::PLANE_COUNT] = {vt080::PLANE_A_ENTRY, vt080::PLANE_B_ENTRY};
    for (int p = 0; p < vt080::PLANE_COUNT; ++p) {
        const std::string name = std::string("vt080 plane ") + static_cast<char>('A' + p);
        const auto size = static_cast<uint32_t>(UnitPlaneRows(r, p) * 640);
        forge.Require(planes[p], name, Need::Between(size, PACKED_PICTURE_SIZE));
        forge.Recipe(planes[p], name, PACKED_EXPLICIT, [p] { return MakePlane(p); });
    }
}

} // namespace forge
