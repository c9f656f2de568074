// The entries of boss unit vt110 in the graphic archive: its palette, its hit-mask picture and planes A and
// B, every cell cut from the unit's own sprite-set table.
//
// The unit's colours are the palette entries 192..254 (255 stays transparent): eight ramps of eight, level
// 0 the lightest. The boss's plane holds three rows of 128-pixel cells in little more than the packing
// floor of its size, so the figure is drawn of plain rectangles whose rows repeat; the minions, the
// satellites and the shots of plane B may be round. Every window of the mask a hit rectangle is fitted on,
// and every cell of the two arrow sets' masks, holds a centred disc.
#include <algorithm>

#include "bosses/vt110.h"
#include "bosses/vt110_unit.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

enum Ramp : int { BODY = 0, TRIM, MINION, SHOT_RED, SHOT_BLUE, SHOT_GOLD, SATELLITE, PALE };

constexpr UnitRgb kRamps[8] = {{150, 170, 230}, {250, 200, 120}, {130, 210, 160}, {255, 90, 70},
                               {90, 160, 255},  {255, 210, 70},  {200, 240, 255}, {240, 240, 240}};

void DrawPlaneA(Canvas& canvas) {
    ForEachUnitCell(vt110::Resources(), canvas, vt110::mBossSet, [](Cell& c, int i) {
        UnitBlockFigure(c, 48, 64, i % vt110::ANIM_CELLS, i >= vt110::ANIM_CELLS, 1.6, BODY, TRIM, PALE);
    });
}

void DrawPlaneB(Canvas& canvas) {
    const UnitResources& r = vt110::Resources();
    ForEachUnitCell(r, canvas, vt110::mMinionSet, [](Cell& c, int i) {
        UnitBlockFigure(c, 32, 32, i % vt110::ANIM_CELLS, i >= vt110::ANIM_CELLS, 1.0, MINION, TRIM, PALE);
    });
    // The satellite, then its afterimage fading and shrinking through the sixteen cells.
    ForEachUnitCell(r, canvas, vt110::mSatelliteSet, [](Cell& c, int i) {
        UnitDisc(c, 16, 16, 11 - i * 0.5, UnitTone(SATELLITE, i / 2));
        if (i == 0) {
            UnitDisc(c, 13, 13, 4, UnitTone(PALE, 0));
        }
    });
    ForEachUnitCell(r, canvas, vt110::mArrowSetA,
                    [](Cell& c, int i) { UnitComet(c, i, 32, 7, SHOT_BLUE, PALE); });
    ForEachUnitCell(r, canvas, vt110::mArrowSetB,
                    [](Cell& c, int i) { UnitComet(c, i, 32, 7, SHOT_RED, PALE); });
    // Two kinds of small shot, each pulsing through twelve cells.
    ForEachUnitCell(r, canvas, vt110::mSmallShotSet, [](Cell& c, int i) {
        const int pulse = i % 12 < 6 ? i % 12 : 12 - i % 12;
        UnitDisc(c, 8, 8, 4 + pulse / 3.0, UnitTone(i < 12 ? SHOT_GOLD : MINION, 2));
        UnitDisc(c, 8, 8, 2, UnitTone(PALE, 0));
    });
    ForEachUnitCell(r, canvas, vt110::mRingShotSet, [](Cell& c, int i) {
        c.Ring(16, 16, 3, 6, UnitTone(SHOT_BLUE, 1 + i % 4));
        UnitDisc(c, 8, 8, 2, UnitTone(PALE, 0));
    });
    ForEachUnitCell(r, canvas, vt110::mOrbShotSet, [](Cell& c, int i) {
        double ux = 0, uy = 0;
        UnitDirection(i, 12, &ux, &uy);
        UnitDisc(c, 16, 16, 10, UnitTone(SHOT_RED, 2));
        UnitDisc(c, 16 + ux * 5, 16 + uy * 5, 3, UnitTone(PALE, 0));
    });
    // The drop, and the larger drop of every sixth.
    ForEachUnitCell(r, canvas, vt110::mRainSet, [](Cell& c, int i) {
        const double size = i == 0 ? 6 : 9;
        UnitDisc(c, 16, 18, size, UnitTone(SHOT_BLUE, i == 0 ? 2 : 0));
        UnitDisc(c, 16, 18 - size, size * 0.5, UnitTone(SHOT_BLUE, 3));
    });
    ForEachUnitCell(r, canvas, vt110::mSparkSetSmall,
                    [](Cell& c, int i) { UnitDisc(c, 4, 4, 3.5 - i * 0.2, UnitTone(SHOT_GOLD, i / 2)); });
    ForEachUnitCell(r, canvas, vt110::mSparkSetLarge, [](Cell& c, int i) {
        UnitDisc(c, 8, 8, 6, UnitTone(SHOT_GOLD, 1 + i % 3));
        UnitDisc(c, 8, 8, 2, UnitTone(PALE, 0));
    });
}

} // namespace

void RegisterVt110Recipes(Forge& forge) {
    RegisterUnitArt(forge, vt110::Resources(), kRamps, [](Canvas& canvas, int plane) {
        if (plane == vt110::PLANE_A) {
            DrawPlaneA(canvas);
        } else {
            DrawPlaneB(canvas);
        }
    });
}

} // namespace forge
