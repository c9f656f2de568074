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

void DrawPlaneA(Canvas& canvas) {
    ForEachUnitCell(vt080::Resources(), canvas, vt080::mBossSprites, [](Cell& c, int i) {
        UnitBlockFigure(c, 56, 56, i % vt080::FACING_RIGHT, i >= vt080::FACING_RIGHT, 1.8, BODY, TRIM, PALE);
    });
}

void DrawPlaneB(Canvas& canvas) {
    const UnitResources& r = vt080::Resources();
    ForEachUnitCell(r, canvas, vt080::mMinionSprites, [](Cell& c, int i) {
        UnitBlockFigure(c, 24, 24, i % vt080::FACING_RIGHT, i >= vt080::FACING_RIGHT, 0.8, MINION, TRIM,
                        PALE);
    });
    ForEachUnitCell(r, canvas, vt080::mSprayShotSprites,
                    [](Cell& c, int i) { UnitComet(c, i, 16, 4, SHOT_RED, PALE); });
    ForEachUnitCell(r, canvas, vt080::mFanShotSprites,
                    [](Cell& c, int i) { UnitComet(c, i, 16, 7, SHOT_BLUE, PALE); });
    ForEachUnitCell(r, canvas, vt080::mEggShotSprites,
                    [](Cell& c, int i) { UnitComet(c, i, 16, 4, SHOT_GOLD, PALE); });
    ForEachUnitCell(r, canvas, vt080::mBurstShotSprites, [](Cell& c, int i) {
        UnitDisc(c, 8, 8, i == 0 ? 5 : 4, Tone(SHOT_RED, i));
        UnitDisc(c, 8, 8, 2, Tone(PALE, 0));
    });
    // The shell: a ring with a bright spot running round it.
    ForEachUnitCell(r, canvas, vt080::mShellSprites, [](Cell& c, int i) {
        c.Ring(32, 32, 6, 11, Tone(SHOT_GOLD, 2));
        double ux = 0, uy = 0;
        UnitDirection(i, vt080::SHELL_CELLS, &ux, &uy);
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

} // namespace

void RegisterVt080Recipes(Forge& forge) {
    RegisterUnitArt(forge, vt080::Resources(), kRamps, [](Canvas& canvas, int plane) {
        if (plane == vt080::PLANE_A) {
            DrawPlaneA(canvas);
        } else {
            DrawPlaneB(canvas);
        }
    });
}

} // namespace forge
