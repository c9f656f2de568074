// The entries of boss unit vt090 in the graphic archive: its palette, its hit-mask picture and planes 0 to
// 4, every cell cut from the unit's own sprite-set table.
//
// The unit's colours are the palette entries 192..254 (255 stays transparent): eight ramps of eight, level
// 0 the lightest. The mask picture and four of the planes need all 480 rows (the mine strips and the
// blades' masks lie at the bottom) in little more room than a blank picture packs into, so the art is
// built of upright rectangles, whose rows repeat, and every mine of a strip row is the same square: only
// the blades are turned, as their pixel hit tests need. Every window a hit rectangle is fitted on holds a
// centred square; every blade mask window holds the blade's bar.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "bosses/vt090.h"
#include "bosses/vt090_unit.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

enum Ramp : int { BOSS = 0, MINION, MINE, BLOCK, FLAME, SMOKE, BLADE, PALE };

constexpr uint8_t Tone(Ramp ramp, int level) {
    return UnitTone(ramp, level);
}

constexpr UnitRgb kRamps[8] = {{120, 170, 255}, {230, 150, 90},  {255, 90, 160},  {170, 230, 120},
                               {255, 190, 60},  {190, 190, 200}, {120, 255, 240}, {240, 240, 240}};

// The blades' bar: BLADE_HALF_LENGTH along the heading, BLADE_HALF_WIDTH across it (pixels).
constexpr double BLADE_HALF_LENGTH = 14.0;
constexpr double BLADE_HALF_WIDTH = 4.0;

// A bar about the centre of a cell along the heading of cell i of the 32 of a half turn.
void Bar(Cell& c, int i, double halfLength, double halfWidth, uint8_t index) {
    const double a = std::numbers::pi * i / 32.0;
    const double ux = std::cos(a), uy = std::sin(a);
    const double cx = c.Width() / 2.0 - 0.5, cy = c.Height() / 2.0 - 0.5;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const double dx = x - cx, dy = y - cy;
            const double along = dx * ux + dy * uy, across = -dx * uy + dy * ux;
            if (std::abs(along) < halfLength && std::abs(across) < halfWidth) {
                c.Put(x, y, index);
            }
        }
    }
}

// A centred square of side `side` (cell pixels).
void Square(Cell& c, int side, uint8_t index) {
    c.Fill((c.Width() - side) / 2, (c.Height() - side) / 2, side, side, index);
}

// A standing figure of rectangles facing right or left: a body, a head toward its facing with an eye, and
// feet that step with frame; `raised` lifts both arms (the attack pose).
void Figure(Cell& c, Ramp ramp, int frame, bool faceRight, bool raised) {
    const int w = c.Width(), h = c.Height();
    const int side = faceRight ? 1 : -1;
    const int bodyW = w / 2, bodyH = h / 3;
    const int bodyX = (w - bodyW) / 2, bodyY = h / 3;
    c.Fill(bodyX, bodyY, bodyW, bodyH, Tone(ramp, 2));
    const int headW = w / 3;
    const int headX = (w - headW) / 2 + side * w / 10;
    c.Fill(headX, bodyY - headW, headW, headW, Tone(ramp, 1));
    const int eye = std::max(2, w / 16);
    c.Fill(faceRight ? headX + headW - 2 * eye : headX + eye, bodyY - headW + eye, eye, eye, Tone(PALE, 0));
    const int step = (frame % 2 == 0 ? 1 : -1) * (w / 16);
    const int footW = w / 6, footH = h / 8;
    c.Fill(bodyX + step, bodyY + bodyH, footW, footH, Tone(ramp, 4));
    c.Fill(bodyX + bodyW - footW - step, bodyY + bodyH, footW, footH, Tone(ramp, 4));
    const int armW = w / 10;
    const int armY = raised ? bodyY - headW : bodyY + bodyH / 4;
    c.Fill(bodyX - armW, armY, armW, bodyH / 2 + (raised ? headW : 0), Tone(ramp, raised ? 0 : 3));
    c.Fill(bodyX + bodyW, armY, armW, bodyH / 2 + (raised ? headW : 0), Tone(ramp, raised ? 0 : 3));
}

// A strip of mines: row r of rows is an age (a smaller, darker square), every heading alike.
void MineStrip(Cell& c, int i, int rows, Ramp ramp) {
    const int age = i / vt090::MINE_HEADINGS;
    const int side = std::max(2, 10 - age * 8 / rows);
    Square(c, side, Tone(ramp, age * 7 / rows));
}

void DrawPlane(Canvas& canvas, int plane) {
    const UnitResources& r = vt090::Resources();
    auto each = [&](const std::unique_ptr<SpriteSet>& set, const std::function<void(Cell&, int)>& draw) {
        ForEachUnitCell(r, canvas, set, draw);
    };
    switch (plane) {
    case vt090::PLANE_0:
        each(vt090::mBossSprites, [](Cell& c, int i) {
            const int pose = i % 5;
            Figure(c, BOSS, pose, i >= 5, pose == vt090::BOSS_ATTACK_CELL);
        });
        each(vt090::mMineSprites128, [](Cell& c, int i) { MineStrip(c, i, 12, MINE); });
        for (int k = 0; k < vt090::BLOB_FRAMES; ++k) {
            each(vt090::mBlobSprites[k], [k](Cell& c, int) {
                Square(c, 14 + 2 * (k < 4 ? k : 7 - k), Tone(MINE, 3));
                Square(c, 6, Tone(PALE, 0));
            });
        }
        break;
    case vt090::PLANE_1:
        each(vt090::mMinionSprites, [](Cell& c, int i) { Figure(c, MINION, i % 8, i >= 8, false); });
        each(vt090::mMineSprites2, [](Cell& c, int i) { MineStrip(c, i, 16, BLADE); });
        each(vt090::mDotSprites, [](Cell& c, int) { Square(c, 6, Tone(BLADE, 1)); });
        each(vt090::mHeadSprites, [](Cell& c, int) {
            Square(c, 16, Tone(BLADE, 3));
            Square(c, 8, Tone(PALE, 0));
        });
        each(vt090::mFlameSprites, [](Cell& c, int i) {
            const int grow = i < 7 ? i : 13 - i;
            Square(c, 20 + 4 * grow, Tone(FLAME, i / 2));
            Square(c, 8 + 2 * grow, Tone(PALE, 0));
        });
        each(vt090::mFanShotSprites, [](Cell& c, int) {
            Square(c, 8, Tone(BOSS, 1));
            Square(c, 4, Tone(PALE, 0));
        });
        each(vt090::mChildSprites, [](Cell& c, int i) {
            Square(c, 8 + (i % 7 < 4 ? i % 7 : 7 - i % 7), Tone(MINE, 1));
            Square(c, 2, Tone(PALE, 0));
        });
        break;
    case vt090::PLANE_2:
        each(vt090::mMineSprites1, [](Cell& c, int i) { MineStrip(c, i, 16, MINE); });
        each(vt090::mSmokeSprites, [](Cell& c, int i) { Square(c, 16 + 6 * i, Tone(SMOKE, i)); });
        break;
    case vt090::PLANE_3:
        // The block; cell 1 is where the game turns it.
        each(vt090::mBlockSprites, [](Cell& c, int i) {
            if (i == 0) {
                Square(c, 136, Tone(BLOCK, 4));
                Square(c, 120, Tone(BLOCK, 2));
                c.Fill(124, 68, 8, 120, Tone(BLOCK, 0));
                c.Fill(68, 124, 120, 8, Tone(BLOCK, 0));
            }
        });
        break;
    default:
        each(vt090::mArmSprites, [](Cell& c, int i) {
            Bar(c, i, BLADE_HALF_LENGTH + 2, BLADE_HALF_WIDTH + 1, Tone(BLADE, 3));
            Bar(c, i, BLADE_HALF_LENGTH, BLADE_HALF_WIDTH, Tone(BLADE, 1));
        });
        each(vt090::mArmMaskSprites,
             [](Cell& c, int i) { Bar(c, i, BLADE_HALF_LENGTH, BLADE_HALF_WIDTH, Tone(BLADE, 0)); });
        break;
    }
}

std::vector<uint8_t> MakePlane(int plane) {
    Canvas canvas(640, UnitPlaneRows(vt090::Resources(), plane));
    DrawPlane(canvas, plane);
    return canvas.Bytes();
}

// The mask: a centred square of a quarter of the window's smaller side in every fitted window, and the
// blade's bar in every window of the blade masks.
std::vector<uint8_t> MakeMask() {
    const UnitResources& r = vt090::Resources();
    Canvas canvas(UNIT_MASK_PITCH, UnitMaskRows(r), 0);
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        if (row.mHit == HIT_SYMMETRIC || row.mHit == HIT_SQUARE) {
            Cell window(canvas, RECT{row.mHitX, row.mHitY, row.mHitX + row.mW, row.mHitY + row.mH});
            Square(window, std::max(2, std::min(row.mW, row.mH) / 2), 1);
        }
        for (int i = 0; row.mWithMasks && i < row.mCount; ++i) {
            const POINT at = UnitMaskOrigin(row, i);
            Cell window(canvas, RECT{at.x, at.y, at.x + row.mW, at.y + row.mH});
            Bar(window, i, BLADE_HALF_LENGTH, BLADE_HALF_WIDTH, 1);
        }
    }
    return canvas.Bytes();
}

} // namespace

void RegisterVt090Recipes(Forge& forge) {
    const UnitResources& r = vt090::Resources();
    const auto maskSize = static_cast<uint32_t>(UnitMaskRows(r) * UNIT_MASK_PITCH);
    forge.Require(vt090::PALETTE_ENTRY, "vt090 palette", Need::Palette());
    forge.Require(vt090::MASK_ENTRY, "vt090 hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(vt090::PALETTE_ENTRY, "vt090 palette", PACKED_PALETTE,
                 [] { return MakeUnitPalette(kRamps); });
    // A whole picture: its type byte gives the size, which leaves the most room for the stream.
    forge.Recipe(vt090::MASK_ENTRY, "vt090 hit-mask picture",
                 maskSize == PACKED_PICTURE_SIZE ? PACKED_PICTURE : PACKED_EXPLICIT, MakeMask);
    const ArchiveEntry planes[vt090::PLANE_COUNT] = {vt090::PLANE_0_ENTRY, vt090::PLANE_1_ENTRY,
                                                     vt090::PLANE_2_ENTRY, vt090::PLANE_3_ENTRY,
                                                     vt090::PLANE_4_ENTRY};
    for (int p = 0; p < vt090::PLANE_COUNT; ++p) {
        const std::string name = "vt090 plane " + std::to_string(p);
        const auto size = static_cast<uint32_t>(UnitPlaneRows(r, p) * 640);
        forge.Require(planes[p], name, Need::Between(size, PACKED_PICTURE_SIZE));
        forge.Recipe(planes[p], name, size == PACKED_PICTURE_SIZE ? PACKED_PICTURE : PACKED_EXPLICIT,
                     [p] { return MakePlane(p); });
    }
}

} // namespace forge
