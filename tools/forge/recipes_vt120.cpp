// The tank's entries of the graphic archive: its palette, its hit-mask picture and planes 0 to 4, every
// cell cut from the unit's own sprite-set table.
//
// The unit's colours are the palette entries 192..254 (255 stays transparent): eight ramps of eight, level
// 0 the lightest. The entries have little room for their rows, so the art is flat: rectangles and a few
// discs, shots that look the same in every direction (each row of a picture then repeats along it), and
// the mask picture holds squares centred in every window a hit rectangle is fitted on, and the shared disc
// in every window a pixel mask is built from.
#include <algorithm>
#include <functional>
#include <string>

#include "bosses/vt120.h"
#include "bosses/vt120_unit.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

enum Ramp : int { HULL = 0, TREAD, TURRET, SHOT_RED, SHOT_BLUE, LASER, MINION, PALE };

constexpr uint8_t Tone(Ramp ramp, int level) {
    return UnitTone(ramp, level);
}

constexpr UnitRgb kRamps[8] = {{150, 170, 90}, {130, 130, 120}, {210, 190, 120}, {255, 80, 60},
                               {90, 150, 255}, {120, 255, 240}, {230, 140, 60},  {240, 240, 240}};

// A centred square of side, in the cell's own coordinates.
void Square(Cell& c, int side, uint8_t index) {
    c.Fill((c.Width() - side) / 2, (c.Height() - side) / 2, side, side, index);
}

// A round shot the same in every direction: a ring of the ramp about a pale core.
void RoundShot(Cell& c, double r, Ramp ramp) {
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    UnitDisc(c, cx, cy, r, Tone(ramp, 2));
    UnitDisc(c, cx, cy, r * 0.5, Tone(PALE, 0));
}

// A tread about its band: the band, and link bars that move down by one row per roll cell.
void Tread(Cell& c, int x, int cell) {
    c.Fill(x, 4, 24, 88, Tone(TREAD, 4));
    for (int y = 4 + cell * 2 % 24; y < 90; y += 24) {
        c.Fill(x, y, 24, 3, Tone(TREAD, 1));
    }
}

// The hull and turret, facing up (forward) about the hot spot at the cell's centre.
void Turret(Cell& c) {
    c.Fill(20, 12, 88, 104, Tone(HULL, 4));
    c.Fill(24, 16, 80, 96, Tone(HULL, 2));
    UnitDisc(c, 64, 64, 30, Tone(TURRET, 4));
    UnitDisc(c, 64, 64, 24, Tone(TURRET, 2));
    UnitDisc(c, 64, 64, 8, Tone(TURRET, 0));
}

void DrawPlane0(const UnitResources& r, Canvas& canvas) {
    ForEachUnitCell(r, canvas, vt120::mTurretSprites, [](Cell& c, int) { Turret(c); });
    // The first tread lies left of the hot spot (the cell's right edge), the second right of it.
    ForEachUnitCell(r, canvas, vt120::mTreadSpritesA, [](Cell& c, int i) { Tread(c, 4, i); });
    ForEachUnitCell(r, canvas, vt120::mTreadSpritesB, [](Cell& c, int i) { Tread(c, 52, i); });
    // Twin barrels 24 pixels either side of the axis, from 16 to 80 pixels ahead of the hot spot.
    ForEachUnitCell(r, canvas, vt120::mBarrelSprites, [](Cell& c, int) {
        for (int x : {80 - 24 - 4, 80 + 24 - 4}) {
            c.Fill(x, 0, 8, 64, Tone(TURRET, 5));
            c.Fill(x + 2, 0, 4, 64, Tone(TURRET, 3));
        }
    });
    // The rotation buffer is the game's work area: left clear.
}

void DrawPlane1(const UnitResources& r, Canvas& canvas) {
    ForEachUnitCell(r, canvas, vt120::mMinionSprites, [](Cell& c, int i) {
        UnitDisc(c, 32, 32, 18, Tone(MINION, 4));
        UnitDisc(c, 32, 32, 14, Tone(MINION, 2));
        // The eye toward its direction: one of eight places round the body.
        const int octant = (i + 2) / 4 % 8;
        const int dx[8] = {10, 7, 0, -7, -10, -7, 0, 7}, dy[8] = {0, 7, 10, 7, 0, -7, -10, -7};
        c.Fill(32 + dx[octant] - 3, 32 + dy[octant] - 3, 6, 6, Tone(PALE, 0));
    });
    // The blast: squares growing over the first cells, the last four the same size in turn brighter.
    ForEachUnitCell(r, canvas, vt120::mBlastSprites, [](Cell& c, int i) {
        const int side = 24 + 8 * std::min(i, 5);
        Square(c, side, Tone(SHOT_RED, 3));
        Square(c, side / 2, Tone(i % 2 ? PALE : SHOT_RED, i % 2 ? 0 : 1));
    });
}

void DrawPlane2(const UnitResources& r, Canvas& canvas) {
    // Rings: a dot per level colour, smaller and darker with each fade row; the same in every direction.
    ForEachUnitCell(r, canvas, vt120::mRingSprites, [](Cell& c, int i) {
        const int level = i / 160, fade = i / 32 % 5;
        const Ramp ramp = level == 1 ? SHOT_BLUE : (level == 2 ? SHOT_RED : LASER);
        Square(c, 10 - 2 * fade, Tone(ramp, 1 + fade));
    });
    ForEachUnitCell(r, canvas, vt120::mFanShotSprites, [](Cell& c, int) { RoundShot(c, 6, SHOT_RED); });
    // The beam of width cell i: a band along the cell's height, the game turns it to the heading.
    ForEachUnitCell(r, canvas, vt120::mBeamSprites, [](Cell& c, int i) {
        const int w = 2 + 3 * i;
        c.Fill(16 - w / 2, 0, w, 32, Tone(LASER, 2));
        c.Fill(16 - w / 4, 0, std::max(w / 2, 1), 32, Tone(PALE, 0));
    });
    ForEachUnitCell(r, canvas, vt120::mMuzzleFlashSprites, [](Cell& c, int i) {
        if (i > 0) {
            UnitDisc(c, 16, 16, 3 + 1.4 * i, Tone(LASER, 1));
        }
    });
    ForEachUnitCell(r, canvas, vt120::mVolleyShotSprites, [](Cell& c, int) { RoundShot(c, 5, SHOT_BLUE); });
    // Pellet (cell 0) and its trail marks, smaller with age.
    ForEachUnitCell(r, canvas, vt120::mPelletSprites, [](Cell& c, int i) {
        if (i == 0) {
            RoundShot(c, 5, SHOT_RED);
        } else {
            Square(c, std::max(2, 8 - i / 2), Tone(SHOT_RED, 2 + i / 3));
        }
    });
}

void DrawPlane3(const UnitResources& r, Canvas& canvas) {
    ForEachUnitCell(r, canvas, vt120::mShotBSprites, [](Cell& c, int) { RoundShot(c, 9, SHOT_BLUE); });
    ForEachUnitCell(r, canvas, vt120::mShotASprites, [](Cell& c, int) { RoundShot(c, 9, LASER); });
    // The missile (cell 0), then its smoke, growing and fading.
    ForEachUnitCell(r, canvas, vt120::mMissileSprites, [](Cell& c, int i) {
        if (i == 0) {
            RoundShot(c, 6, SHOT_RED);
        } else {
            c.Ring(32, 32, 1.0 + i * 0.6, 3.0 + i * 0.8, Tone(PALE, 2 + i / 3));
        }
    });
}

void DrawPlane4(const UnitResources& r, Canvas& canvas) {
    ForEachUnitCell(r, canvas, vt120::mShellSprites, [](Cell& c, int) { RoundShot(c, 9, TURRET); });
}

std::vector<uint8_t> MakePlane(int plane) {
    const UnitResources& r = vt120::Resources();
    Canvas canvas(640, UnitPlaneRows(r, plane));
    switch (plane) {
    case vt120::PLANE_0:
        DrawPlane0(r, canvas);
        break;
    case vt120::PLANE_1:
        DrawPlane1(r, canvas);
        break;
    case vt120::PLANE_2:
        DrawPlane2(r, canvas);
        break;
    case vt120::PLANE_3:
        DrawPlane3(r, canvas);
        break;
    default:
        DrawPlane4(r, canvas);
        break;
    }
    return canvas.Bytes();
}

// A centred square in every window a hit square is fitted on: five eighths of a large window's side,
// three eighths of a small one.
std::vector<uint8_t> MakeMask() {
    return MakeUnitMask(vt120::Resources(), [](Cell& window, const SpriteSetRow& row) {
        const int size = std::min(row.mW, row.mH);
        Square(window, (size >= 64 ? size * 5 / 8 : size * 3 / 8) & ~1, 1);
    });
}

} // namespace

void RegisterVt120Recipes(Forge& forge) {
    const UnitResources& r = vt120::Resources();
    const auto maskSize = static_cast<uint32_t>(UnitMaskRows(r) * UNIT_MASK_PITCH);
    forge.Require(vt120::PALETTE_ENTRY, "vt120 palette", Need::Palette());
    forge.Require(vt120::MASK_ENTRY, "vt120 hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(vt120::PALETTE_ENTRY, "vt120 palette", PACKED_PALETTE,
                 [] { return MakeUnitPalette(kRamps); });
    forge.Recipe(vt120::MASK_ENTRY, "vt120 hit-mask picture", PACKED_EXPLICIT, MakeMask);
    const ArchiveEntry planes[vt120::PLANE_COUNT] = {vt120::PLANE_0_ENTRY, vt120::PLANE_1_ENTRY,
                                                     vt120::PLANE_2_ENTRY, vt120::PLANE_3_ENTRY,
                                                     vt120::PLANE_4_ENTRY};
    for (int p = 0; p < vt120::PLANE_COUNT; ++p) {
        const std::string name = "vt120 plane " + std::to_string(p);
        const auto size = static_cast<uint32_t>(UnitPlaneRows(r, p) * 640);
        forge.Require(planes[p], name, Need::Between(size, PACKED_PICTURE_SIZE));
        forge.Recipe(planes[p], name, PACKED_EXPLICIT, [p] { return MakePlane(p); });
    }
}

} // namespace forge
