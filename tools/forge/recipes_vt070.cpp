// The segmented boss's entries of the graphic archive: its palette, its hit-mask picture and planes A and
// B, every cell cut from the unit's own sprite-set table.
//
// The unit's colours are the palette entries 192..254 (255 stays transparent): eight ramps of eight, level
// 0 the lightest. Plane B fills all 480 rows yet has little more room than the packing floor of a full
// picture, so its art is small flat shapes, and cells of one set differ as little as they can.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "bosses/vt070.h"
#include "bosses/vt070_unit.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

enum Ramp : int { SHELL = 0, ARMOR, CHAIN, MINION, SHOT_RED, SHOT_BLUE, FIRE, PALE };

constexpr uint8_t Tone(Ramp ramp, int level) {
    return UnitTone(ramp, level);
}

constexpr UnitRgb kRamps[8] = {{170, 120, 220}, {240, 200, 80}, {190, 200, 210}, {100, 220, 110},
                               {255, 80, 60},   {90, 160, 255}, {255, 150, 40},  {240, 240, 240}};

// The side a two-cell part faces: cell 1 right, cell 0 left.
double Side(int cell) {
    return cell == 1 ? 1.0 : -1.0;
}

// The head about (48, 48): a shell, a jaw and an eye toward its facing.
void Head(Cell& c, int cell) {
    const double side = Side(cell);
    UnitDisc(c, 48, 48, 36, Tone(SHELL, 3));
    UnitDisc(c, 48, 48, 30, Tone(SHELL, 1));
    UnitDisc(c, 48 + 24 * side, 58, 14, Tone(ARMOR, 2));
    UnitDisc(c, 48 + 14 * side, 38, 7, Tone(PALE, 0));
    UnitDisc(c, 48 + 16 * side, 38, 3, Tone(PALE, 6));
}

// A body segment about (32, 32): a shell plate with a spine ridge toward its facing.
void Segment(Cell& c, int cell) {
    UnitDisc(c, 32, 32, 24, Tone(SHELL, 4));
    UnitDisc(c, 32, 32, 19, Tone(SHELL, 2));
    UnitDisc(c, 32 + 10 * Side(cell), 24, 6, Tone(ARMOR, 1));
}

// A chain link: a ring about the centre, a little longer on the side the arm points to.
void Link(Cell& c, int cell) {
    c.Ring(64 + static_cast<int>(2 * Side(cell)), 64, 6, 10, Tone(CHAIN, 2));
}

// A fist with its knuckles toward the facing.
void Hand(Cell& c, int cell) {
    UnitDisc(c, 32, 32, 18, Tone(ARMOR, 3));
    UnitDisc(c, 32 + 8 * Side(cell), 32, 10, Tone(ARMOR, 1));
}

// A minion: a body with an eye toward its facing; its feet swap every other cell of the walk, and the
// firing pose (cell 6) holds a raised claw.
void Minion(Cell& c, int i) {
    const int frame = i % vt070::MINION_FACING;
    const int side = i >= vt070::MINION_FACING ? 1 : -1;
    c.Fill(20, 20, 24, 24, Tone(MINION, 2));
    c.Fill(32 + 4 * side, 24, 6, 6, Tone(PALE, 0));
    const int step = frame % 2 == 0 ? 4 : -4;
    c.Fill(22 + step, 44, 8, 6, Tone(MINION, 5));
    c.Fill(34 - step, 44, 8, 6, Tone(MINION, 5));
    if (frame == vt070::MINION_WALK_CELLS) {
        c.Fill(32 + 14 * side - 3, 10, 6, 12, Tone(MINION, 0));
    }
}

// A square of side 2 x half about the centre.
void Block(Cell& c, int half, uint8_t index) {
    c.Fill(c.Width() / 2 - half, c.Height() / 2 - half, 2 * half, 2 * half, index);
}

void DrawPlaneA(Canvas& canvas) {
    const UnitResources& r = vt070::Resources();
    ForEachUnitCell(r, canvas, vt070::mHeadSprites, Head);
    ForEachUnitCell(r, canvas, vt070::mSegmentSprites, Segment);
    for (int a = 0; a < 2; ++a) {
        ForEachUnitCell(r, canvas, vt070::mChainSprites[a], Link);
        ForEachUnitCell(r, canvas, vt070::mHandSprites[a], Hand);
    }
}

void DrawPlaneB(Canvas& canvas) {
    const UnitResources& r = vt070::Resources();
    ForEachUnitCell(r, canvas, vt070::mMinionSprites, Minion);
    // The seeker's lock-on: a cross whose box closes in over the eight cells.
    ForEachUnitCell(r, canvas, vt070::mSeekerSprites, [](Cell& c, int i) {
        c.Fill(14, 4, 4, 24, Tone(SHOT_BLUE, 1));
        c.Fill(4, 14, 24, 4, Tone(SHOT_BLUE, 1));
        c.Outline(8 - i, 8 - i, 16 + 2 * i, 16 + 2 * i, 1, Tone(SHOT_RED, 1));
    });
    // A puff fades and shrinks.
    ForEachUnitCell(r, canvas, vt070::mTrailSprites,
                    [](Cell& c, int i) { Block(c, std::max(1, 8 - i / 2), Tone(PALE, std::min(6, i / 2))); });
    ForEachUnitCell(r, canvas, vt070::mShotSprites, [](Cell& c, int i) {
        Block(c, 7, Tone(SHOT_RED, 2));
        Block(c, 3 + (i % 4 < 2 ? i % 4 : 4 - i % 4), Tone(PALE, 0));
    });
    ForEachUnitCell(r, canvas, vt070::mFanShotSprites, [](Cell& c, int) {
        Block(c, 5, Tone(SHOT_BLUE, 2));
        Block(c, 2, Tone(PALE, 0));
    });
    // A bomb (0) and its receding images, lighter with each cell.
    ForEachUnitCell(r, canvas, vt070::mBombSprites, [](Cell& c, int i) {
        Block(c, 12, Tone(FIRE, 2 + i / 2));
        Block(c, 4, Tone(PALE, i == 0 ? 0 : 3));
    });
    // The blast swells and burns out.
    for (int f = 0; f < vt070::BLAST_FRAMES; ++f) {
        ForEachUnitCell(r, canvas, vt070::mBlastSprites[f], [f](Cell& c, int) {
            const int size = f < 4 ? 10 + 6 * f : 28 - 2 * (f - 4);
            Block(c, size, Tone(FIRE, f / 2));
            Block(c, size / 2, Tone(PALE, f / 2));
        });
    }
    // The spread shot: a bar with a bright head toward one of 16 directions.
    ForEachUnitCell(r, canvas, vt070::mSpreadShotSprites, [](Cell& c, int i) {
        const double a = 2.0 * std::numbers::pi * i / 16;
        const int hx = 32 + static_cast<int>(std::lround(std::cos(a) * 6));
        const int hy = 32 + static_cast<int>(std::lround(std::sin(a) * 6));
        Block(c, 6, Tone(SHOT_BLUE, 3));
        c.Fill(hx - 3, hy - 3, 6, 6, Tone(PALE, 0));
    });
}

std::vector<uint8_t> MakePlane(int plane) {
    Canvas canvas(640, UnitPlaneRows(vt070::Resources(), plane));
    if (plane == vt070::PLANE_A) {
        DrawPlaneA(canvas);
    } else {
        DrawPlaneB(canvas);
    }
    return canvas.Bytes();
}

} // namespace

void RegisterVt070Recipes(Forge& forge) {
    const UnitResources& r = vt070::Resources();
    const auto maskSize = static_cast<uint32_t>(UnitMaskRows(r) * UNIT_MASK_PITCH);
    forge.Require(vt070::PALETTE_ENTRY, "vt070 palette", Need::Palette());
    forge.Require(vt070::MASK_ENTRY, "vt070 hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(vt070::PALETTE_ENTRY, "vt070 palette", PACKED_PALETTE,
                 [] { return MakeUnitPalette(kRamps); });
    forge.Recipe(vt070::MASK_ENTRY, "vt070 hit-mask picture", PACKED_EXPLICIT,
                 [] { return MakeUnitMask(vt070::Resources()); });
    const ArchiveEntry planes[vt070::PLANE_COUNT] = {vt070::PLANE_A_ENTRY, vt070::PLANE_B_ENTRY};
    for (int p = 0; p < vt070::PLANE_COUNT; ++p) {
        const std::string name = std::string("vt070 plane ") + static_cast<char>('A' + p);
        const auto size = static_cast<uint32_t>(UnitPlaneRows(r, p) * 640);
        forge.Require(planes[p], name, Need::Between(size, PACKED_PICTURE_SIZE));
        forge.Recipe(planes[p], name, PACKED_EXPLICIT, [p] { return MakePlane(p); });
    }
}

} // namespace forge
