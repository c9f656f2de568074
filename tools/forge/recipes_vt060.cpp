// The entries of boss unit vt060 in the graphic archive: its palette, its hit-mask picture and planes A to
// C, every cell cut from the unit's own sprite-set table.
//
// The unit's colours are the palette entries 192..254 (255 stays transparent): eight ramps of eight, level
// 0 the lightest; the lasers' trails use 235..239 (the fifth ramp's darker half). The boss's plane holds
// five rows of 96-pixel cells, little more than its room allows, so the walker is drawn of plain upright
// rectangles whose rows repeat; the bullets of plane B are small and round. Every window of the mask a hit
// rectangle is fitted on holds a centred disc (a bar for the cross's bars), and every cell of the minion
// shot's masks a disc.
#include <algorithm>
#include <cmath>
#include <string>

#include "bosses/vt060.h"
#include "bosses/vt060_unit.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

enum Ramp : int { BODY = 0, TRIM, MINION, SHOT_RED, SHOT_BLUE, TRAIL, SHOT_GOLD, PALE };

constexpr uint8_t Tone(Ramp ramp, int level) {
    return UnitTone(ramp, level);
}

constexpr UnitRgb kRamps[8] = {{190, 140, 90}, {250, 210, 110}, {150, 200, 120}, {255, 80, 60},
                               {90, 150, 255}, {120, 255, 200}, {255, 200, 60},  {240, 240, 240}};

// An upright walker of rectangles about the cell's centre, k pixels to a unit: legs that stride through the
// walk frames, a trunk, and an arm raised further through the wind-up frames.
void Walker(Cell& c, int frame, bool windup, bool faceRight, double k, Ramp body) {
    const int cx = c.Width() / 2, cy = c.Height() / 2;
    auto box = [&](double x, double y, double w, double h, uint8_t tone) {
        c.Fill(static_cast<int>(std::lround(cx + x * k)), static_cast<int>(std::lround(cy + y * k)),
               std::max(1, static_cast<int>(std::lround(w * k))),
               std::max(1, static_cast<int>(std::lround(h * k))), tone);
    };
    static constexpr int kStride[vt060::BOSS_CELLS] = {0, 1, 2, 1, 0, -1, -2};
    const double stride = windup ? 0.0 : kStride[frame % vt060::BOSS_CELLS] * 2.0;
    const double side = faceRight ? 1.0 : -1.0;
    box(-8 + stride, 8, 6, 16, Tone(body, 4));
    box(2 - stride, 8, 6, 16, Tone(body, 3));
    box(-12, -12, 24, 20, Tone(body, 2));
    box(-8, -24, 16, 12, Tone(body, 1));
    box(side > 0 ? 2 : -6, -20, 4, 4, Tone(PALE, 0));
    const double raise = windup ? 2.0 * frame : 0.0;
    box(side > 0 ? 12 : -17, -10 - raise, 5, 14, Tone(TRIM, 2));
}

void Ball(Cell& c, double r, Ramp ramp, int level) {
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    UnitDisc(c, cx, cy, r, Tone(ramp, level + 2));
    UnitDisc(c, cx, cy, r * 0.5, Tone(ramp, level));
}

// A ball with a light spot toward direction i of count.
void Pointed(Cell& c, int i, int count, double r, Ramp ramp) {
    double ux = 0, uy = 0;
    UnitDirection(i, count, &ux, &uy);
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    UnitDisc(c, cx, cy, r, Tone(ramp, 3));
    UnitDisc(c, cx + ux * r * 0.5, cy + uy * r * 0.5, r * 0.5, Tone(PALE, 0));
}

void DrawPlaneA(Canvas& canvas) {
    ForEachUnitCell(vt060::Resources(), canvas, vt060::mBossSet, [](Cell& c, int i) {
        const int row = i / vt060::BOSS_CELLS; // walk left, wind up left, walk right, wind up right
        Walker(c, i % vt060::BOSS_CELLS, row % 2 == 1, row >= 2, 1.5, BODY);
    });
}

void DrawPlaneB(Canvas& canvas) {
    const UnitResources& r = vt060::Resources();
    auto each = [&](const std::unique_ptr<SpriteSet>& set, const std::function<void(Cell&, int)>& draw) {
        ForEachUnitCell(r, canvas, set, draw);
    };
    each(vt060::mMinionSet, [](Cell& c, int i) {
        Walker(c, i % vt060::MINION_FACING, i % vt060::MINION_FACING == vt060::MINION_CELLS,
               i >= vt060::MINION_FACING, 0.9, MINION);
    });
    each(vt060::mBounceSet, [](Cell& c, int i) { Pointed(c, i, 4, 7, SHOT_RED); });
    each(vt060::mRingShotSet, [](Cell& c, int i) { Pointed(c, i, 16, 6, SHOT_BLUE); });
    each(vt060::mSprayShotSet, [](Cell& c, int i) { Pointed(c, i, 4, 6, SHOT_GOLD); });
    each(vt060::mBombSet, [](Cell& c, int i) { Pointed(c, i, 8, 8, SHOT_RED); });
    for (int j = 0; j < vt060::CROSS_SIZES; ++j) {
        const int half = 8 + 7 * j; // the bars grow toward their full 160 pixels
        each(vt060::mCrossBarsH[j],
             [half](Cell& c, int) { c.Fill(80 - half, 5, 2 * half, 6, Tone(SHOT_GOLD, 1)); });
        each(vt060::mCrossBarsV[j],
             [half](Cell& c, int) { c.Fill(5, 80 - half, 6, 2 * half, Tone(SHOT_GOLD, 1)); });
    }
    for (int j = 0; j < vt060::BLOOM_STAGES; ++j) {
        if (j < 7) {
            each(vt060::mBloomSets[j], [j](Cell& c, int) { Ball(c, 4 + j, TRAIL, 0); });
        } else {
            each(vt060::mBloomSets[j], [j](Cell& c, int i) { Pointed(c, i, 8, 12 - 2 * (j - 7), TRAIL); });
        }
    }
    each(vt060::mLaserSet, [](Cell& c, int i) { Pointed(c, i, 32, 5, SHOT_BLUE); });
    each(vt060::mMinionShotSet, [](Cell& c, int i) { Pointed(c, i, 16, 6, SHOT_RED); });
}

// The beam: a bright band across the cell, which the attack turns into cells 1 and 2.
void DrawPlaneC(Canvas& canvas) {
    ForEachUnitCell(vt060::Resources(), canvas, vt060::mBeamSet, [](Cell& c, int i) {
        if (i == 0) {
            c.Fill(0, 24, 64, 16, Tone(SHOT_BLUE, 2));
            c.Fill(0, 29, 64, 6, Tone(PALE, 0));
        }
    });
}

std::vector<uint8_t> MakePlane(int plane) {
    Canvas canvas(640, UnitPlaneRows(vt060::Resources(), plane));
    if (plane == vt060::PLANE_A) {
        DrawPlaneA(canvas);
    } else if (plane == vt060::PLANE_B) {
        DrawPlaneB(canvas);
    } else {
        DrawPlaneC(canvas);
    }
    return canvas.Bytes();
}

// The cross's bars hit along their length; everything else on a centred disc.
void MaskShape(Cell& window, const SpriteSetRow& row) {
    if (row.mW == 160) {
        window.Fill(8, 5, 144, 6, 1);
    } else if (row.mH == 160) {
        window.Fill(5, 8, 6, 144, 1);
    } else {
        const double r = std::min(row.mW, row.mH) / 4.0;
        UnitDisc(window, row.mW / 2.0, row.mH / 2.0, r, 1);
    }
}

} // namespace

void RegisterVt060Recipes(Forge& forge) {
    const UnitResources& r = vt060::Resources();
    const auto maskSize = static_cast<uint32_t>(UnitMaskRows(r) * UNIT_MASK_PITCH);
    forge.Require(vt060::PALETTE_ENTRY, "vt060 palette", Need::Palette());
    forge.Require(vt060::MASK_ENTRY, "vt060 hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(vt060::PALETTE_ENTRY, "vt060 palette", PACKED_PALETTE,
                 [] { return MakeUnitPalette(kRamps); });
    forge.Recipe(vt060::MASK_ENTRY, "vt060 hit-mask picture", PACKED_EXPLICIT,
                 [] { return MakeUnitMask(vt060::Resources(), MaskShape); });
    const ArchiveEntry planes[vt060::PLANE_COUNT] = {vt060::PLANE_A_ENTRY, vt060::PLANE_B_ENTRY,
                                                     vt060::PLANE_C_ENTRY};
    for (int p = 0; p < vt060::PLANE_COUNT; ++p) {
        const std::string name = std::string("vt060 plane ") + static_cast<char>('A' + p);
        const auto size = static_cast<uint32_t>(UnitPlaneRows(r, p) * 640);
        forge.Require(planes[p], name, Need::Between(size, PACKED_PICTURE_SIZE));
        forge.Recipe(planes[p], name, PACKED_EXPLICIT, [p] { return MakePlane(p); });
    }
}

} // namespace forge
