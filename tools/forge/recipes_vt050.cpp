// The entries of boss unit vt050 in the graphic archive: its palette, its hit-mask picture and planes 0 to
// 3, every cell cut from the unit's own sprite-set table.
//
// The unit's colours are the palette entries 192..254 (255 stays transparent): eight ramps of eight, level
// 0 the lightest. The darkening attack dims 192..197 and 205..207, so the boss and the minions are drawn
// from those, while the shots keep their colours (198..204 and the ramps above 207). The art is flat round
// shapes; every window of the mask a hit rectangle is fitted on holds a centred disc well inside it, and so
// does every window the two shots' pixel masks are built from (rows 320 and 336).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "bosses/vt050.h"
#include "bosses/vt050_unit.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

enum Ramp : int { BODY = 0, GLOW, SHOT_RED, SHOT_BLUE, SHOT_GOLD, WIRE, MINION, PALE };

constexpr uint8_t Tone(Ramp ramp, int level) {
    return static_cast<uint8_t>(192 + ramp * 8 + std::clamp(level, 0, ramp == PALE ? 6 : 7));
}

struct Rgb {
    int r, g, b;
};
constexpr Rgb kRampBase[8] = {{150, 150, 210}, {255, 240, 120}, {255, 80, 60},  {90, 150, 255},
                              {255, 200, 60},  {120, 255, 200}, {210, 120, 90}, {240, 240, 240}};

std::vector<uint8_t> MakePalette() {
    std::vector<uint8_t> bytes(PACKED_PALETTE_SIZE, 0);
    for (int i = UNIT_PALETTE_FIRST; i < 256; ++i) {
        const Rgb base = kRampBase[(i - 192) / 8];
        const int keep = 8 - (i - 192) % 8;
        const auto at = static_cast<size_t>(i) * 4;
        bytes[at + 0] = static_cast<uint8_t>(base.r * keep / 8);
        bytes[at + 1] = static_cast<uint8_t>(base.g * keep / 8);
        bytes[at + 2] = static_cast<uint8_t>(base.b * keep / 8);
    }
    return bytes;
}

void Direction(int i, int count, double* ux, double* uy) {
    const double a = 2.0 * std::numbers::pi * i / count;
    *ux = std::cos(a);
    *uy = std::sin(a);
}

// A round shape filling most of the cell with a light face toward direction i of count.
void Orb(Cell& c, int i, int count, Ramp ramp) {
    double ux = 0, uy = 0;
    Direction(i, count, &ux, &uy);
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0, r = std::min(cx, cy) * 0.8;
    UnitDisc(c, cx, cy, r, Tone(ramp, 3));
    UnitDisc(c, cx + ux * r * 0.3, cy + uy * r * 0.3, r * 0.6, Tone(ramp, 1));
}

// A ring growing with step i of count (charges, flares, blasts, marks).
void Growing(Cell& c, int i, int count, Ramp ramp) {
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    const double r = std::max(1.0, std::min(cx, cy) * 0.9 * (i + 1) / count);
    UnitDisc(c, cx, cy, r, Tone(ramp, 2));
    UnitDisc(c, cx, cy, r * 0.5, Tone(PALE, 0));
}

// A walking figure: a round body with an eye toward its facing, the step swinging with the cell.
void Walker(Cell& c, int i, int cells, Ramp ramp) {
    const double side = i >= cells ? 1.0 : -1.0;
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0, r = std::min(cx, cy) * 0.75;
    const double swing = std::sin(2.0 * std::numbers::pi * (i % cells) / cells) * r * 0.2;
    UnitDisc(c, cx, cy, r, Tone(ramp, 4));
    UnitDisc(c, cx, cy - swing, r * 0.8, Tone(ramp, 2));
    UnitDisc(c, cx + side * r * 0.45, cy - r * 0.3, r * 0.2, Tone(PALE, 0));
}

void DrawPlane(Canvas& canvas, int plane) {
    const UnitResources& r = vt050::Resources();
    auto each = [&](const std::unique_ptr<SpriteSet>& set, const std::function<void(Cell&, int)>& draw) {
        ForEachUnitCell(r, canvas, set, draw);
    };
    switch (plane) {
    case vt050::PLANE_0:
        each(vt050::mBossSet, [](Cell& c, int i) {
            if (i == 16) {
                UnitDisc(c, 48, 48, 36, Tone(BODY, 3));
                UnitDisc(c, 48, 48, 28, Tone(BODY, 1));
            } else {
                Walker(c, i, 8, BODY);
            }
        });
        break;
    case vt050::PLANE_1:
        each(vt050::mEyeChargeSet, [](Cell& c, int i) { Growing(c, i, 10, GLOW); });
        each(vt050::mLaserFlareSet, [](Cell& c, int i) { Growing(c, i, 12, GLOW); });
        each(vt050::mTargetSet,
             [](Cell& c, int i) { c.Ring(32, 32, 10.0 + (i % 4), 12.0 + (i % 4), Tone(SHOT_RED, 1)); });
        each(vt050::mMinionSet, [](Cell& c, int i) { Walker(c, i, 6, MINION); });
        each(vt050::mHomeMarkSet,
             [](Cell& c, int i) { c.Ring(32, 32, 8.0, 9.0 + (i % 3), Tone(MINION, 5)); });
        each(vt050::mSpraySets[0], [](Cell& c, int) { Orb(c, 0, 1, SHOT_RED); });
        each(vt050::mSpraySets[1], [](Cell& c, int) { Orb(c, 0, 1, SHOT_BLUE); });
        each(vt050::mSpraySets[2], [](Cell& c, int) { Orb(c, 0, 1, SHOT_GOLD); });
        each(vt050::mBlastSet, [](Cell& c, int i) { Growing(c, i < 10 ? i : 19 - i, 10, SHOT_GOLD); });
        break;
    case vt050::PLANE_2:
        each(vt050::mCannonSet, [](Cell& c, int i) { Orb(c, i, 16, BODY); });
        each(vt050::mMinionShotSet, [](Cell& c, int i) { Orb(c, i, 32, SHOT_RED); });
        each(vt050::mTrailSet, [](Cell& c, int i) { Growing(c, 7 - i / 32, 8, WIRE); });
        each(vt050::mCannonShotSet, [](Cell& c, int i) { Orb(c, i, 32, SHOT_BLUE); });
        each(vt050::mFormationShotSet, [](Cell& c, int i) { Orb(c, i, 16, SHOT_GOLD); });
        break;
    default:
        each(vt050::mLaserSet, [](Cell& c, int i) {
            if (i < 8) {
                c.Fill(0, 16 - (i + 1), 32, 2 * (i + 1), Tone(GLOW, 1));
            }
        });
        break;
    }
}

std::vector<uint8_t> MakePlane(int plane) {
    Canvas canvas(640, UnitPlaneRows(vt050::Resources(), plane));
    DrawPlane(canvas, plane);
    return canvas.Bytes();
}

} // namespace

void RegisterVt050Recipes(Forge& forge) {
    const UnitResources& r = vt050::Resources();
    const auto maskSize = static_cast<uint32_t>(UnitMaskRows(r) * UNIT_MASK_PITCH);
    forge.Require(vt050::PALETTE_ENTRY, "vt050 palette", Need::Palette());
    forge.Require(vt050::MASK_ENTRY, "vt050 hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(vt050::PALETTE_ENTRY, "vt050 palette", PACKED_PALETTE, MakePalette);
    forge.Recipe(vt050::MASK_ENTRY, "vt050 hit-mask picture", PACKED_EXPLICIT,
                 [] { return MakeUnitMask(vt050::Resources()); });
    const ArchiveEntry planes[vt050::PLANE_COUNT] = {vt050::PLANE_0_ENTRY, vt050::PLANE_1_ENTRY,
                                                     vt050::PLANE_2_ENTRY, vt050::PLANE_3_ENTRY};
    for (int p = 0; p < vt050::PLANE_COUNT; ++p) {
        const std::string name = "vt050 plane " + std::to_string(p);
        const auto size = static_cast<uint32_t>(UnitPlaneRows(r, p) * 640);
        forge.Require(planes[p], name, Need::Between(size, PACKED_PICTURE_SIZE));
        forge.Recipe(planes[p], name, PACKED_EXPLICIT, [p] { return MakePlane(p); });
    }
}

} // namespace forge
