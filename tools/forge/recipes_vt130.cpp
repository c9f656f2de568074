// The chain boss's entries of the graphic archive: its palette, its hit-mask picture and planes 1 to 5,
// every cell cut from the unit's own sprite-set table.
//
// The unit's colours are the palette entries 192..254 (255 stays transparent): eight ramps of eight, level
// 0 the lightest. The planes have little room for their rows, so the art is flat: rectangles facing right
// (the game turns them to their headings), bands and a few discs. Work cells the game rotates into (the
// turned head, links, parts, waves, beams and chains) are left clear.
#include <algorithm>
#include <string>

#include "bosses/vt130.h"
#include "bosses/vt130_unit.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

enum Ramp : int { HEAD = 0, LINK, PART, MINION, SHOT_RED, SHOT_BLUE, LASER, PALE };

constexpr uint8_t Tone(Ramp ramp, int level) {
    return UnitTone(ramp, level);
}

constexpr UnitRgb kRamps[8] = {{200, 120, 220}, {150, 110, 170}, {230, 200, 110}, {110, 200, 140},
                               {255, 80, 60},   {90, 150, 255},  {140, 255, 230}, {240, 240, 240}};

// A centred square of side, in the cell's own coordinates.
void Square(Cell& c, int side, uint8_t index) {
    side = std::max(side, 1);
    c.Fill((c.Width() - side) / 2, (c.Height() - side) / 2, side, side, index);
}

// A round shot: a disc of the ramp about a pale core.
void RoundShot(Cell& c, double r, Ramp ramp) {
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    UnitDisc(c, cx, cy, r, Tone(ramp, 2));
    UnitDisc(c, cx, cy, r * 0.5, Tone(PALE, 0));
}

void DrawPlane1(const UnitResources& r, Canvas& canvas) {
    // The head faces right from its hot spot (40, 72): a long body with a pale brow ahead.
    ForEachUnitCell(r, canvas, vt130::mHeadSprites, [](Cell& c, int) {
        c.Fill(4, 40, 88, 64, Tone(HEAD, 4));
        c.Fill(12, 48, 72, 48, Tone(HEAD, 2));
        c.Fill(64, 56, 16, 32, Tone(PALE, 1));
    });
    ForEachUnitCell(r, canvas, vt130::mLinkSprites, [](Cell& c, int) {
        c.Fill(8, 8, 80, 32, Tone(LINK, 4));
        c.Fill(16, 14, 64, 20, Tone(LINK, 2));
    });
    ForEachUnitCell(r, canvas, vt130::mTipSprites, [](Cell& c, int i) {
        if (i == 0) {
            c.Fill(8, 16, 32, 16, Tone(LINK, 3));
        }
    });
    // A part opening over cells 0 to 4: a core with two jaws that part wider with each cell.
    ForEachUnitCell(r, canvas, vt130::mPartSprites, [](Cell& c, int i) {
        if (i >= 5) {
            return;
        }
        c.Fill(16, 24, 28, 16, Tone(PART, 3));
        c.Fill(40, 18 - 2 * i, 16, 8, Tone(PART, 1));
        c.Fill(40, 38 + 2 * i, 16, 8, Tone(PART, 1));
    });
    // Chain links, twelve phases per ring: a bar that shifts along the cell.
    ForEachUnitCell(r, canvas, vt130::mChainSourceSprites, [](Cell& c, int i) {
        const Ramp ramp = i / 12 == 0 ? SHOT_RED : (i / 12 == 1 ? SHOT_BLUE : LASER);
        c.Fill(4 + 4 * (i % 6), 13, 8, 6, Tone(ramp, 1 + i % 3));
    });
}

void DrawPlane2(const UnitResources& r, Canvas& canvas) {
    ForEachUnitCell(r, canvas, vt130::mMinionSprites, [](Cell& c, int i) {
        UnitDisc(c, 32, 32, 12 + (i < 4 ? i : 7 - i), Tone(MINION, 2));
        UnitDisc(c, 32, 32, 6, Tone(PALE, 0));
    });
    ForEachUnitCell(r, canvas, vt130::mMinionDotSprites, [](Cell& c, int) { Square(c, 4, Tone(PALE, 0)); });
    ForEachUnitCell(r, canvas, vt130::mMinionBaseSprites,
                    [](Cell& c, int) { c.Ring(64, 64, 20, 24, Tone(MINION, 5)); });
    // The shot (cell 0) and its after-image, smaller and darker with age.
    ForEachUnitCell(r, canvas, vt130::mMinionShotSprites, [](Cell& c, int i) {
        if (i == 0) {
            RoundShot(c, 5, SHOT_RED);
        } else {
            Square(c, 10 - i * 2 / 3, Tone(SHOT_RED, 2 + i / 3));
        }
    });
    ForEachUnitCell(r, canvas, vt130::mRaySprites,
                    [](Cell& c, int i) { Square(c, 6, Tone(LASER, i < 32 ? 1 : 3)); });
    // A burst grows, then fades.
    ForEachUnitCell(r, canvas, vt130::mBurstSprites, [](Cell& c, int i) {
        const int side = 8 + 4 * std::min(i, 20 - i);
        Square(c, side, Tone(SHOT_BLUE, 1 + i / 5));
        Square(c, side / 2, Tone(PALE, 0));
    });
    // The beam of width cell i: a band along the heading.
    ForEachUnitCell(r, canvas, vt130::mBeamSprites, [](Cell& c, int i) {
        if (i >= 8) {
            return;
        }
        const int w = 2 + 3 * i;
        c.Fill(0, 16 - w / 2, 32, w, Tone(LASER, 2));
        c.Fill(0, 16 - w / 4, 32, std::max(w / 2, 1), Tone(PALE, 0));
    });
    ForEachUnitCell(r, canvas, vt130::mMuzzleSprites,
                    [](Cell& c, int i) { UnitDisc(c, 16, 16, 3 + 1.5 * i, Tone(LASER, 1)); });
    ForEachUnitCell(r, canvas, vt130::mRingShotSprites, [](Cell& c, int) { RoundShot(c, 7, SHOT_BLUE); });
}

void DrawPlane3(const UnitResources& r, Canvas& canvas) {
    // Each wave frame is a band across the heading, as tall as its cell and a little narrower.
    for (int f = 0; f < vt130::WAVE_FRAMES; ++f) {
        ForEachUnitCell(r, canvas, vt130::mWaveSprites[f], [f](Cell& c, int) {
            c.Fill(c.Width() / 2 - 4, 0, 8, c.Height(), Tone(SHOT_RED, 1 + f / 5));
            c.Fill(c.Width() / 2 - 1, 0, 2, c.Height(), Tone(PALE, 0));
        });
    }
}

void DrawPlane5(const UnitResources& r, Canvas& canvas) {
    ForEachUnitCell(r, canvas, vt130::mAuraSprites,
                    [](Cell& c, int i) { c.Ring(64, 64, 16 + 2 * i, 20 + 2 * i, Tone(MINION, 1 + i / 2)); });
    for (int s = 0; s < vt130::TRAIL_SHOT_AGES; ++s) {
        ForEachUnitCell(r, canvas, vt130::mTrailShotSprites[s], [s](Cell& c, int) {
            Square(c, 10 - s / 2, Tone(s < 10 ? SHOT_RED : PALE, 1 + s / 3));
        });
    }
}

std::vector<uint8_t> MakePlane(int plane) {
    const UnitResources& r = vt130::Resources();
    Canvas canvas(640, UnitPlaneRows(r, plane));
    switch (plane) {
    case vt130::PLANE_1:
        DrawPlane1(r, canvas);
        break;
    case vt130::PLANE_2:
        DrawPlane2(r, canvas);
        break;
    case vt130::PLANE_3:
        DrawPlane3(r, canvas);
        break;
    case vt130::PLANE_5:
        DrawPlane5(r, canvas);
        break;
    default: // plane 4 holds only the rotated chain cells
        break;
    }
    return canvas.Bytes();
}

// A centred square in every window a hit square is fitted on: half of a large window's side, three eighths
// of a small one.
std::vector<uint8_t> MakeMask() {
    return MakeUnitMask(vt130::Resources(), [](Cell& window, const SpriteSetRow& row) {
        const int size = std::min(row.mW, row.mH);
        Square(window, (size >= 64 ? size / 2 : size * 3 / 8) & ~1, 1);
    });
}

} // namespace

void RegisterVt130Recipes(Forge& forge) {
    const UnitResources& r = vt130::Resources();
    const auto maskSize = static_cast<uint32_t>(UnitMaskRows(r) * UNIT_MASK_PITCH);
    forge.Require(vt130::PALETTE_ENTRY, "vt130 palette", Need::Palette());
    forge.Require(vt130::MASK_ENTRY, "vt130 hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(vt130::PALETTE_ENTRY, "vt130 palette", PACKED_PALETTE,
                 [] { return MakeUnitPalette(kRamps); });
    forge.Recipe(vt130::MASK_ENTRY, "vt130 hit-mask picture", PACKED_EXPLICIT, MakeMask);
    const ArchiveEntry planes[vt130::PLANE_COUNT] = {vt130::PLANE_1_ENTRY, vt130::PLANE_2_ENTRY,
                                                     vt130::PLANE_3_ENTRY, vt130::PLANE_4_ENTRY,
                                                     vt130::PLANE_5_ENTRY};
    for (int p = 0; p < vt130::PLANE_COUNT; ++p) {
        const std::string name = "vt130 plane " + std::to_string(p + 1);
        const auto size = static_cast<uint32_t>(UnitPlaneRows(r, p) * 640);
        forge.Require(planes[p], name, Need::Between(size, PACKED_PICTURE_SIZE));
        forge.Recipe(planes[p], name, PACKED_EXPLICIT, [p] { return MakePlane(p); });
    }
}

} // namespace forge
