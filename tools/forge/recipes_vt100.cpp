// The entries of boss unit vt100 in the graphic archive: its palette, its hit-mask picture and planes 0 to
// 4, every cell cut from the unit's own sprite-set table (planes 5 and 6 are blank work planes).
//
// The unit's colours are the palette entries 192..254 (255 stays transparent): eight ramps of eight, level
// 0 the lightest. The arms of bit 0x04 are drawn in 224..231 alone, the ramp that their trails fade down
// (each fade step counts a pixel one level darker and the eighth makes it transparent). The entries have
// little room, so the art is flat round shapes, a picture holds only the rows its drawn cells reach, and
// the ring plane, which must hold all 480 rows, repeats one row from top to bottom.
#include <algorithm>
#include <cmath>
#include <string>

#include "bosses/vt100.h"
#include "bosses/vt100_attacks.h"
#include "bosses/vt100_unit.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

enum Ramp : int { BODY = 0, MINION, SHOT_RED, SHOT_BLUE, ARM, WING, GOLD, PALE };

constexpr UnitRgb kRampBase[8] = {{170, 120, 230}, {110, 220, 120}, {255, 80, 60},  {90, 160, 255},
                                  {120, 240, 255}, {255, 240, 200}, {255, 200, 60}, {240, 240, 240}};

uint8_t Tone(Ramp ramp, int level) {
    return UnitTone(ramp, level);
}

// A round shape with a light core.
void Orb(Cell& c, double r, Ramp ramp) {
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    UnitDisc(c, cx, cy, r, Tone(ramp, 3));
    UnitDisc(c, cx, cy, r * 0.55, Tone(ramp, 0));
}

// An orb with a pale pip toward direction i of count.
void Pointer(Cell& c, int i, int count, double r, Ramp ramp) {
    Orb(c, r, ramp);
    double ux = 0, uy = 0;
    UnitDirection(i, count, &ux, &uy);
    UnitDisc(c, c.Width() / 2.0 + ux * r * 0.7, c.Height() / 2.0 + uy * r * 0.7, std::max(1.5, r * 0.3),
             Tone(PALE, 0));
}

// A filled ellipse about the cell centre, one span per row.
void Ellipse(Cell& c, double rx, double ry, uint8_t index) {
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    for (int y = 0; y < c.Height(); ++y) {
        const double t = (y + 0.5 - cy) / ry;
        if (t * t >= 1.0) {
            continue;
        }
        const int half = static_cast<int>(rx * std::sqrt(1.0 - t * t));
        c.Fill(static_cast<int>(cx) - half, y, 2 * half, 1, index);
    }
}

// A wing: a long pale blade with a light spine.
void Wing(Cell& c) {
    Ellipse(c, c.Width() / 2.0 - 2, c.Height() / 2.0 - 3, Tone(WING, 3));
    Ellipse(c, c.Width() / 2.0 - 10, c.Height() / 4.0, Tone(WING, 1));
    c.Fill(8, c.Height() / 2 - 1, c.Width() - 16, 2, Tone(PALE, 0));
}

// A vertical bar across the whole cell, so every row of a plane of such cells is the same.
void Bar(Cell& c, int width, Ramp ramp) {
    const int x = (c.Width() - width) / 2;
    c.Fill(x, 0, width, c.Height(), Tone(ramp, 2));
    if (width >= 4) {
        c.Fill(x + width / 4, 0, width / 2, c.Height(), Tone(PALE, 0));
    }
}

void DrawPlane(Canvas& canvas, int plane) {
    const UnitResources& r = vt100::Resources();
    auto each = [&](const std::unique_ptr<SpriteSet>& set, const std::function<void(Cell&, int)>& draw) {
        ForEachUnitCell(r, canvas, set, draw);
    };
    switch (plane) {
    case vt100::PLANE_0:
        each(vt100::mBossSet, [](Cell& c, int i) {
            Orb(c, 26, BODY);
            double ux = 0, uy = 0;
            UnitDirection(i, vt100::BOSS_CELLS, &ux, &uy);
            UnitDisc(c, 32 + ux * 14, 32 + uy * 14, 4, Tone(PALE, 0));
        });
        each(vt100::mMinionSet, [](Cell& c, int i) { Pointer(c, i, vt100::MINION_CELLS, 12, MINION); });
        each(vt100::mMinionShotSet, [](Cell& c, int i) {
            const int pulse = i % 7 < 4 ? i % 7 : 7 - i % 7;
            Orb(c, 3.5 + pulse * 0.75, SHOT_RED);
        });
        each(vt100::mSparkSets[0],
             [](Cell& c, int i) { UnitDisc(c, 4, 4, std::max(0.8, 3.5 - i * 0.18), Tone(GOLD, i / 2)); });
        each(vt100::mSparkSets[1],
             [](Cell& c, int i) { UnitDisc(c, 4, 4, std::max(0.8, 3.0 - i * 0.15), Tone(PALE, i / 2)); });
        each(vt100::mPodSet, [](Cell& c, int i) { Pointer(c, i, 32, 11, GOLD); });
        // The beam's cross-sections: a bar as wide as the step, turned along the beam by the game.
        each(vt100::mBeamSrcSet, [](Cell& c, int i) { Bar(c, 1 + 2 * i, GOLD); });
        break;
    case vt100::PLANE_1:
        for (int s = 0; s < vt100::CAttack2Pool::DROP_SIZES; ++s) {
            each(vt100::mDropSets[s],
                 [s](Cell& c, int) { Orb(c, vt100::CAttack2Pool::Radius(s) + 1.5, SHOT_BLUE); });
        }
        each(vt100::mShot1Set, [](Cell& c, int i) { Pointer(c, i, 32, 6, SHOT_RED); });
        each(vt100::mBallSet, [](Cell& c, int i) { Pointer(c, i, 32, 12, SHOT_BLUE); });
        each(vt100::mSerpentHeadSet, [](Cell& c, int i) { Pointer(c, i, 32, 12, MINION); });
        each(vt100::mSerpentBodySet, [](Cell& c, int) { Orb(c, 6, MINION); });
        each(vt100::mShot64Set, [](Cell& c, int i) {
            const int pulse = i % 9 < 5 ? i % 9 : 9 - i % 9;
            Orb(c, 3.0 + pulse * 0.6, GOLD);
        });
        break;
    case vt100::PLANE_2:
        // Only the cells the attacks turn: cell 1 of each wing set, the blade of bit 0x02, the arm's cell 0.
        for (const auto& set : vt100::mWingSrcSets) {
            each(set, [](Cell& c, int i) {
                if (i == 1) {
                    Wing(c);
                }
            });
        }
        each(vt100::mWing2SrcSet, [](Cell& c, int) { Wing(c); });
        each(vt100::mArmSrcSet, [](Cell& c, int i) {
            if (i == 0) {
                Ellipse(c, 68, 12, Tone(ARM, 0));
                Ellipse(c, 40, 5, Tone(ARM, 2));
            }
        });
        break;
    case vt100::PLANE_3:
        each(vt100::mRingSets[0], [](Cell& c, int) { Bar(c, 8, WING); });
        each(vt100::mRingSets[1], [](Cell& c, int) { Bar(c, 8, SHOT_BLUE); });
        break;
    default:
        each(vt100::mRingSets[2], [](Cell& c, int) { Bar(c, 6, GOLD); });
        for (int k = 0; k < 4; ++k) {
            static constexpr Ramp kKinds[4] = {SHOT_RED, SHOT_BLUE, GOLD, MINION};
            each(vt100::mShot8Sets[k], [k](Cell& c, int) { Orb(c, 5, kKinds[k]); });
        }
        for (int k = 0; k < 12; ++k) {
            each(vt100::mLaserSets[k], [k](Cell& c, int) {
                UnitDisc(c, 8, 8, 0.6 + k * 0.6, Tone(GOLD, 1));
                if (k >= 4) {
                    UnitDisc(c, 8, 8, k * 0.3, Tone(PALE, 0));
                }
            });
        }
        break;
    }
}

// The rows of a plane its drawn cells reach; the turned beam's cells on plane 0 are work cells the game
// writes itself.
int PlaneRows(int plane) {
    const UnitResources& r = vt100::Resources();
    int rows = 0;
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        if (row.mPlane != plane || row.mSet == &vt100::mBeamSet) {
            continue;
        }
        for (int i = 0; i < row.mCount; ++i) {
            rows = std::max(rows, static_cast<int>(UnitCellOf(row, i).bottom));
        }
    }
    return rows;
}

std::vector<uint8_t> MakePlane(int plane) {
    Canvas canvas(640, PlaneRows(plane));
    DrawPlane(canvas, plane);
    return canvas.Bytes();
}

} // namespace

void RegisterVt100Recipes(Forge& forge) {
    const UnitResources& r = vt100::Resources();
    const auto maskSize = static_cast<uint32_t>(UnitMaskRows(r) * UNIT_MASK_PITCH);
    forge.Require(vt100::PALETTE_ENTRY, "vt100 palette", Need::Palette());
    forge.Require(vt100::MASK_ENTRY, "vt100 hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(vt100::PALETTE_ENTRY, "vt100 palette", PACKED_PALETTE,
                 [] { return MakeUnitPalette(kRampBase); });
    forge.Recipe(vt100::MASK_ENTRY, "vt100 hit-mask picture", PACKED_EXPLICIT,
                 [] { return MakeUnitMask(vt100::Resources()); });
    const ArchiveEntry planes[] = {vt100::PLANE_0_ENTRY, vt100::PLANE_1_ENTRY, vt100::PLANE_2_ENTRY,
                                   vt100::PLANE_3_ENTRY, vt100::PLANE_4_ENTRY};
    for (int p = 0; p < static_cast<int>(std::size(planes)); ++p) {
        const std::string name = "vt100 plane " + std::to_string(p);
        const auto size = static_cast<uint32_t>(PlaneRows(p) * 640);
        forge.Require(planes[p], name, Need::Between(size, PACKED_PICTURE_SIZE));
        // A whole picture needs no size of its own.
        const uint8_t type = size == PACKED_PICTURE_SIZE ? PACKED_PICTURE : PACKED_EXPLICIT;
        forge.Recipe(planes[p], name, type, [p] { return MakePlane(p); });
    }
}

} // namespace forge
