// The segmented boss's entries of the graphic archive: its palette, its two hit-mask pictures and planes A
// to E, every cell cut from the unit's own sprite-set table (planes F to J are blank work planes the game
// makes itself).
//
// The unit's colours are eight ramps from palette entry 192 (255 stays transparent). The planes have
// barely more room than the packing floor of the rows their cells reach, so the art is flat squares and
// bars whose rows repeat, the same in every direction of a set; the work cells that the game renders
// rotated pictures into stay clear. Every window of a mask a hit rectangle is fitted on holds a centred
// disc well inside it.
#include <algorithm>
#include <string>

#include "bosses/vt040.h"
#include "bosses/vt040_unit.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

enum Ramp : int { HEAD = 0, BODY, SHOT_RED, SHOT_BLUE, SHOT_GOLD, BEAM, MINION, PALE };

constexpr UnitRgb kRamps[8] = {{110, 140, 230}, {60, 190, 180},  {255, 80, 60},   {90, 150, 255},
                               {255, 200, 60},  {150, 240, 255}, {200, 110, 230}, {240, 240, 240}};

// A w x h rectangle about the cell's centre.
void Bar(Cell& c, int w, int h, uint8_t index) {
    w = std::clamp(w, 0, c.Width());
    h = std::clamp(h, 0, c.Height());
    c.Fill((c.Width() - w) / 2, (c.Height() - h) / 2, w, h, index);
}

// A square of side s with a lighter core of side s / 2.
void Block(Cell& c, int s, Ramp ramp) {
    Bar(c, s, s, UnitTone(ramp, 3));
    Bar(c, s / 2, s / 2, UnitTone(ramp, 0));
}

// A head facing right: a broad block, a snout ahead and an eye that moves with the cell.
void Head(Cell& c, int w, int h, int eye, Ramp ramp) {
    Bar(c, w, h, UnitTone(ramp, 4));
    const int cx = c.Width() / 2, cy = c.Height() / 2;
    c.Fill(cx + w / 2, cy - h / 6, h / 3, h / 3, UnitTone(ramp, 2));
    c.Fill(cx + w / 4 - 4, cy - h / 4 + eye, 8, 8, UnitTone(PALE, 0));
}

void DrawPlane(Canvas& canvas, int plane) {
    const UnitResources& r = vt040::Resources();
    auto each = [&](const std::unique_ptr<SpriteSet>& set, const std::function<void(Cell&, int)>& draw) {
        ForEachUnitCell(r, canvas, set, draw);
    };
    using namespace vt040;
    switch (plane) {
    case PLANE_A:
        each(mHeadSet, [](Cell& c, int i) {
            if (i < 4) {
                Head(c, 80, 64, 2 * i, HEAD);
            }
        });
        each(mBodySet, [](Cell& c, int i) {
            if (i < 5) {
                Block(c, 40 + 2 * i, BODY);
            }
        });
        each(mSerpentHeadSet, [](Cell& c, int i) {
            if (i == 0) {
                Head(c, 64, 48, 0, MINION);
            }
        });
        each(mSerpentBodySet, [](Cell& c, int i) {
            if (i == 0) {
                Block(c, 44, MINION);
            }
        });
        each(mSerpentTailSet, [](Cell& c, int i) {
            if (i == 0) {
                Bar(c, 56, 20, UnitTone(MINION, 3));
            }
        });
        break;
    case PLANE_B:
        each(mPairShotSet, [](Cell& c, int) { Block(c, 8, SHOT_RED); });
        each(mMinionShotSet, [](Cell& c, int i) { Block(c, 8 + 2 * i, SHOT_GOLD); });
        each(mMinionSet, [](Cell& c, int i) {
            Bar(c, 40, 40, UnitTone(MINION, 4));
            c.Fill(i == 0 ? 40 : 16, 22, 8, 8, UnitTone(PALE, 0));
        });
        each(mSatelliteSet, [](Cell& c, int) { Block(c, 14, MINION); });
        each(mRingShotSet, [](Cell& c, int i) { Block(c, 8 + 2 * (i % 2), SHOT_BLUE); });
        each(mWarpShotSet, [](Cell& c, int i) { Block(c, 4 + 2 * i, SHOT_GOLD); });
        each(mOptionSet, [](Cell& c, int i) {
            Bar(c, 28, 28, UnitTone(HEAD, 2));
            Bar(c, 8 + 2 * (i < 4 ? i : 7 - i), 8, UnitTone(PALE, 0));
        });
        each(mBlobSet, [](Cell& c, int i) {
            const int age = i / 32;
            Bar(c, std::max(2, 14 - age * 3 / 4), std::max(2, 14 - age * 3 / 4),
                UnitTone(SHOT_GOLD, age / 3));
        });
        break;
    case PLANE_C:
        each(mWheelSourceSet, [](Cell& c, int i) {
            if (i == 0) {
                Bar(c, 12, 64, UnitTone(SHOT_BLUE, 2));
            } else {
                Bar(c, 20, 72, UnitTone(SHOT_BLUE, 5));
            }
        });
        each(mSegmentSet, [](Cell& c, int i) { Block(c, 34 + 2 * (i < 4 ? i : 7 - i), BODY); });
        each(mBeamChargeSet, [](Cell& c, int) {
            Bar(c, 96, 96, UnitTone(BEAM, 3));
            Bar(c, 48, 48, UnitTone(BEAM, 0));
        });
        each(mBeamSet, [](Cell& c, int i) {
            if (i < 10) {
                Bar(c, 64, 7 * i + 4, UnitTone(BEAM, 2));
                Bar(c, 64, 3 * i + 2, UnitTone(BEAM, 0));
            }
        });
        break;
    case PLANE_D:
        each(mFanShotSet, [](Cell& c, int) { Block(c, 12, SHOT_BLUE); });
        each(mFanEdgeShotSet, [](Cell& c, int) { Block(c, 12, SHOT_GOLD); });
        each(mBurstShotSet, [](Cell& c, int) { Block(c, 14, SHOT_RED); });
        for (int i = 0; i < BURST_FRAMES; ++i) {
            each(mBurstSets[i], [i](Cell& c, int) {
                const int grow = std::min(i, BURST_FRAMES - 1 - i);
                Block(c, 16 + 6 * grow, SHOT_RED);
            });
        }
        break;
    case PLANE_E:
        for (int k = 0; k < PUFF_FRAMES; ++k) {
            each(mPuffSets[k], [k](Cell& c, int) { Bar(c, 20 - 3 * k, 20 - 3 * k, UnitTone(BODY, 1 + k)); });
        }
        break;
    default:
        break;
    }
}

std::vector<uint8_t> MakePlane(int plane) {
    Canvas canvas(640, UnitPlaneRows(vt040::Resources(), plane));
    DrawPlane(canvas, plane);
    return canvas.Bytes();
}

} // namespace

void RegisterVt040Recipes(Forge& forge) {
    const UnitResources& r = vt040::Resources();
    forge.Require(vt040::PALETTE_ENTRY, "vt040 palette", Need::Palette());
    forge.Recipe(vt040::PALETTE_ENTRY, "vt040 palette", PACKED_PALETTE,
                 [] { return MakeUnitPalette(kRamps); });
    const ArchiveEntry masks[2] = {vt040::MASK_ENTRY, vt040::MASK2_ENTRY};
    for (int m = 0; m < 2; ++m) {
        const std::string name = "vt040 hit-mask picture " + std::to_string(m + 1);
        const auto size = static_cast<uint32_t>(UnitMaskRows(r, m) * UNIT_MASK_PITCH);
        forge.Require(masks[m], name, Need::Between(size, PACKED_PICTURE_SIZE));
        forge.Recipe(masks[m], name, PACKED_EXPLICIT,
                     [m] { return MakeUnitMask(vt040::Resources(), {}, 0, m); });
    }
    const ArchiveEntry planes[] = {vt040::PLANE_A_ENTRY, vt040::PLANE_B_ENTRY, vt040::PLANE_C_ENTRY,
                                   vt040::PLANE_D_ENTRY, vt040::PLANE_E_ENTRY};
    for (int p = 0; p < static_cast<int>(std::size(planes)); ++p) {
        const std::string name = "vt040 plane " + std::string(1, static_cast<char>('A' + p));
        const auto size = static_cast<uint32_t>(UnitPlaneRows(r, p) * 640);
        forge.Require(planes[p], name, Need::Between(size, PACKED_PICTURE_SIZE));
        forge.Recipe(planes[p], name, PACKED_EXPLICIT, [p] { return MakePlane(p); });
    }
}

} // namespace forge
