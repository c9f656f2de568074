// The snake's entries of the graphic archive: its palette, its hit-mask picture and planes A to C, every
// cell cut from the unit's own sprite-set table.
//
// The unit's colours are the palette entries 192..254 (255 stays transparent): eight ramps of eight, level
// 0 the lightest. The art is flat: discs and bands, shots that look the same in every direction. The
// minions stand on a background of index 59, which the game keys out of plane C when it loads it. The mask
// picture holds the shared disc in every window a hit is fitted on, but a flat band in the bars' window, so
// that the sweeping bars leave rows free between them.
#include <algorithm>
#include <functional>
#include <string>

#include "bosses/vt140.h"
#include "bosses/vt140_unit.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

enum Ramp : int { SCALES = 0, BELLY, SHOT_RED, SHOT_BLUE, BEAM, BAR, MINION, PALE };

constexpr uint8_t Tone(Ramp ramp, int level) {
    return UnitTone(ramp, level);
}

constexpr UnitRgb kRamps[8] = {{90, 190, 110},  {230, 210, 120}, {255, 80, 60},   {90, 150, 255},
                               {120, 255, 240}, {255, 170, 60},  {190, 120, 220}, {240, 240, 240}};

void Disc(Cell& c, double r, uint8_t index) {
    UnitDisc(c, c.Width() / 2.0, c.Height() / 2.0, r, index);
}

// The head about the cell's centre: a round skull, the eye toward its facing, the jaw opening with frame.
void Head(Cell& c, int frame, bool faceRight) {
    const int side = faceRight ? 1 : -1;
    Disc(c, 30, Tone(SCALES, 3));
    Disc(c, 24, Tone(SCALES, 1));
    const int jaw = 4 + (frame < 4 ? frame : 7 - frame) * 3;
    c.Fill(48 + (faceRight ? 8 : -8 - 24), 52, 24, jaw, Tone(BELLY, 2));
    UnitDisc(c, 48 + 12 * side, 40, 5, Tone(PALE, 0));
}

void DrawPlaneA(const UnitResources& r, Canvas& canvas) {
    ForEachUnitCell(r, canvas, vt140::mHeadSet, [](Cell& c, int i) { Head(c, i % 7, i >= 7); });
    // The bars: a flat band across the cell, as high as the band their hits are fitted on.
    ForEachUnitCell(r, canvas, vt140::mBarSet, [](Cell& c, int i) {
        c.Fill(16, 40, 96, 16, Tone(BAR, i ? 3 : 2));
        c.Fill(16, 46, 96, 4, Tone(PALE, 0));
    });
    // The beam's cross-section at widths 0..7 along the cell's height (the game turns it to its heading);
    // cell 8 is the game's work cell.
    ForEachUnitCell(r, canvas, vt140::mBeamSet, [](Cell& c, int i) {
        if (i < 8) {
            const int w = 2 + 2 * i;
            c.Fill(16 - w / 2, 0, w, 32, Tone(BEAM, 2));
            c.Fill(16 - w / 4, 0, std::max(1, w / 2), 32, Tone(PALE, 0));
        }
    });
    // The crawler (cell 0) and its sparks, fading rings.
    ForEachUnitCell(r, canvas, vt140::mCrawlerSet, [](Cell& c, int i) {
        if (i == 0) {
            Disc(c, 7, Tone(SHOT_RED, 1));
            Disc(c, 3, Tone(PALE, 0));
        } else {
            c.Ring(32, 32, 2.0 + i, 3.5 + i, Tone(SHOT_RED, 1 + i / 2));
        }
    });
    ForEachUnitCell(r, canvas, vt140::mCrawlerShotSet, [](Cell& c, int i) {
        Disc(c, 4 + (i % 4 < 2 ? i % 4 : 4 - i % 4) * 0.5, Tone(SHOT_RED, 2));
        Disc(c, 2, Tone(PALE, 0));
    });
    ForEachUnitCell(r, canvas, vt140::mBounceShotSet, [](Cell& c, int) {
        Disc(c, 5, Tone(SHOT_BLUE, 2));
        Disc(c, 2.5, Tone(PALE, 0));
    });
}

void DrawPlaneB(const UnitResources& r, Canvas& canvas) {
    // Two segment pictures; cell 2 is the game's work cell.
    ForEachUnitCell(r, canvas, vt140::mBodySet, [](Cell& c, int i) {
        if (i < 2) {
            Disc(c, 26, Tone(SCALES, 3));
            Disc(c, 20, Tone(SCALES, i ? 2 : 1));
            c.Fill(24, 44, 48, 8, Tone(BELLY, 1));
        }
    });
    // The tail, pointing along heading 0, its fin swinging with the animation; cell 4 is the work cell.
    ForEachUnitCell(r, canvas, vt140::mTailSet, [](Cell& c, int i) {
        if (i < 4) {
            Disc(c, 18, Tone(SCALES, 2));
            const int swing = (i < 2 ? i : 4 - i) * 4 - 4;
            c.Fill(48, 44 + swing, 40, 8, Tone(SCALES, 4));
        }
    });
    // The trail shots: twelve sizes, the same in every direction.
    for (int j = 0; j < vt140::TRAIL_SHOT_SIZES; ++j) {
        ForEachUnitCell(r, canvas, vt140::gaTrailShotSets[j], [j](Cell& c, int) {
            Disc(c, 1.0 + j * 0.5, Tone(SHOT_RED, j == vt140::TRAIL_SHOT_SIZES - 1 ? 1 : 3));
        });
    }
}

// The minions stand on the key colour: walking (0..15) with a stepping foot, aiming and firing (16..33)
// with a muzzle that grows.
void DrawPlaneC(const UnitResources& r, Canvas& canvas) {
    ForEachUnitCell(r, canvas, vt140::mMinionSet, [](Cell& c, int i) {
        c.Fill(0, 0, 64, 80, vt140::MINION_KEY_INDEX);
        const bool aiming = i >= 16;
        const int frame = aiming ? (i - 16) % 9 : i % 8;
        const bool right = aiming ? i >= 25 : i >= 8;
        const int side = right ? 1 : -1;
        UnitDisc(c, 32, 40, 16, Tone(MINION, 3));
        UnitDisc(c, 32, 40, 12, Tone(MINION, 1));
        UnitDisc(c, 32 + 6 * side, 34, 3, Tone(PALE, 0));
        if (aiming) {
            c.Fill(right ? 40 : 24 - frame, 44, frame + 1, 4, Tone(BEAM, 1));
        } else {
            const int step = frame % 4 < 2 ? 3 : -3;
            c.Fill(22 + step, 54, 8, 4, Tone(MINION, 5));
            c.Fill(34 - step, 54, 8, 4, Tone(MINION, 5));
        }
    });
}

std::vector<uint8_t> MakePlane(int plane) {
    const UnitResources& r = vt140::Resources();
    Canvas canvas(640, UnitPlaneRows(r, plane));
    switch (plane) {
    case vt140::PLANE_A:
        DrawPlaneA(r, canvas);
        break;
    case vt140::PLANE_B:
        DrawPlaneB(r, canvas);
        break;
    default:
        DrawPlaneC(r, canvas);
        break;
    }
    return canvas.Bytes();
}

std::vector<uint8_t> MakeMask() {
    return MakeUnitMask(vt140::Resources(), [](Cell& window, const SpriteSetRow& row) {
        if (row.mSet == &vt140::mBarSet) {
            window.Fill(16, 40, 96, 16, 1);
            return;
        }
        UnitDisc(window, row.mW / 2.0, row.mH / 2.0, std::max(2.0, std::min(row.mW, row.mH) * 0.25), 1);
    });
}

} // namespace

void RegisterVt140Recipes(Forge& forge) {
    const UnitResources& r = vt140::Resources();
    const auto maskSize = static_cast<uint32_t>(UnitMaskRows(r) * UNIT_MASK_PITCH);
    forge.Require(vt140::PALETTE_ENTRY, "vt140 palette", Need::Palette());
    forge.Require(vt140::MASK_ENTRY, "vt140 hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(vt140::PALETTE_ENTRY, "vt140 palette", PACKED_PALETTE,
                 [] { return MakeUnitPalette(kRamps); });
    forge.Recipe(vt140::MASK_ENTRY, "vt140 hit-mask picture", PACKED_EXPLICIT, MakeMask);
    const ArchiveEntry planes[vt140::PLANE_COUNT] = {vt140::PLANE_A_ENTRY, vt140::PLANE_B_ENTRY,
                                                     vt140::PLANE_C_ENTRY};
    for (int p = 0; p < vt140::PLANE_COUNT; ++p) {
        const std::string name = std::string("vt140 plane ") + static_cast<char>('A' + p);
        const auto size = static_cast<uint32_t>(UnitPlaneRows(r, p) * 640);
        forge.Require(planes[p], name, Need::Between(size, PACKED_PICTURE_SIZE));
        forge.Recipe(planes[p], name, PACKED_EXPLICIT, [p] { return MakePlane(p); });
    }
}

} // namespace forge
