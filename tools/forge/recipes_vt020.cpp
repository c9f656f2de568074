// Boss unit vt020's entries of the graphic archive: its palette, its hit-mask picture and planes A, B and
// C, every cell cut where the unit's own sprite-set table says.
//
// The unit's colours are the palette entries 192..254 (255 stays transparent). The rooms of the entries
// are small (the mask picture's is less than a full picture needs), so every picture holds only the rows
// its cells or windows reach, the art is flat shapes, and shots that the game draws by direction look the
// same in every direction except where the heading matters to the eye (missiles, blades). Every window a
// hit rectangle is fitted on holds a centred square, so every set that hits has a hit rectangle.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "bosses/unit_resources.h"
#include "bosses/vt020.h"
#include "bosses/vt020_unit.h"
#include "tools/forge/pixel_art.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

// Eight ramps of eight unit colours from 192; level 0 is the lightest. The last ramp stops at 254.
enum Ramp : int { ARMOR = 0, GOLD, MINION, PLASMA, FIRE, VIOLET, PALE, ROSE };

constexpr uint8_t Tone(Ramp ramp, int level) {
    return UnitTone(ramp, level);
}

constexpr UnitRgb kRampBase[8] = {{120, 150, 200}, {250, 200, 70},  {90, 200, 110},  {80, 230, 250},
                                  {255, 120, 40},  {200, 100, 250}, {240, 240, 245}, {255, 110, 160}};

// 1,024 bytes: entries 0..191 black (the game keeps its own there), then the eight ramps.
std::vector<uint8_t> MakePalette() {
    return MakeUnitPalette(kRampBase, 255);
}

// ---- Drawing helpers -----------------------------------------------------------------------------------

// Puts index at every pixel of the cell whose centre (relative to the cell's centre) passes inside.
void Shape(Cell& c, uint8_t index, const std::function<bool(double, double)>& inside) {
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            if (inside(x + 0.5 - cx, y + 0.5 - cy)) {
                c.Put(x, y, index);
            }
        }
    }
}

void Disc(Cell& c, double ox, double oy, double r, uint8_t index) {
    Shape(c, index, [=](double x, double y) { return (x - ox) * (x - ox) + (y - oy) * (y - oy) <= r * r; });
}

// A centred square of side `side` (a flat shape that packs well).
void Square(Cell& c, int side, uint8_t index) {
    c.Fill((c.Width() - side) / 2, (c.Height() - side) / 2, side, side, index);
}

// A dart pointing along angle (radians, y down): half-length along, half-width across; the front part in
// tip.
void Dart(Cell& c, double angle, double length, double width, uint8_t body, uint8_t tip) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    Shape(c, body, [=](double x, double y) {
        const double u = x * ux + y * uy, v = -x * uy + y * ux;
        return std::abs(u) / length + std::abs(v) / width <= 1.0;
    });
    Shape(c, tip, [=](double x, double y) {
        const double u = x * ux + y * uy, v = -x * uy + y * ux;
        return u > length * 0.4 && std::abs(u) / length + std::abs(v) / width <= 1.0;
    });
}

double DirectionAngle(int i, int count) {
    return 2.0 * std::numbers::pi * i / count;
}

void ForEachCell(Canvas& canvas, const std::unique_ptr<SpriteSet>& set,
                 const std::function<void(Cell&, int)>& draw) {
    ForEachUnitCell(vt020::Resources(), canvas, set, draw);
}

// ---- Figures -------------------------------------------------------------------------------------------

// The walker: a helmeted body on two legs. facing -1 left, 0 front, 1 right; step 0..5 walking, -1 standing.
void Boss(Cell& c, int facing, int step) {
    static const int kStride[6] = {0, 4, 8, 4, 0, -4};
    const int stride = step < 0 ? 0 : kStride[step % 6];
    c.Fill(30 + stride, 68, 12, 18, Tone(ARMOR, 4));
    c.Fill(54 - stride, 68, 12, 18, Tone(ARMOR, 4));
    c.Fill(28 + stride, 84, 16, 4, Tone(ARMOR, 6));
    c.Fill(52 - stride, 84, 16, 4, Tone(ARMOR, 6));
    c.Fill(22, 24, 52, 6, Tone(ARMOR, 1));
    c.Fill(20, 30, 56, 40, Tone(ARMOR, 2));
    c.Fill(20, 54, 56, 6, Tone(GOLD, 3));
    c.Fill(34, 8, 28, 18, Tone(ARMOR, 1));
    if (facing == 0) {
        c.Fill(38, 14, 8, 6, Tone(PLASMA, 0));
        c.Fill(50, 14, 8, 6, Tone(PLASMA, 0));
    } else {
        c.Fill(facing > 0 ? 50 : 36, 14, 10, 6, Tone(PLASMA, 0));
    }
    c.Fill(40, 38, 16, 10, Tone(PLASMA, 2)); // the chest lamp
}

// The arm's claw pointing along angle (radians); with `spinning` its prongs open into a cross.
void Claw(Cell& c, double angle, bool spinning) {
    Disc(c, 0, 0, 14, Tone(GOLD, 2));
    Dart(c, angle, 34, 8, Tone(GOLD, 1), Tone(PALE, 1));
    if (spinning) {
        Dart(c, angle + std::numbers::pi / 2, 30, 6, Tone(GOLD, 3), Tone(PALE, 2));
        Dart(c, angle + std::numbers::pi, 30, 6, Tone(GOLD, 3), Tone(PALE, 2));
        Dart(c, angle - std::numbers::pi / 2, 30, 6, Tone(GOLD, 3), Tone(PALE, 2));
    }
    Disc(c, 0, 0, 6, Tone(FIRE, 1));
}

// A field minion: a squat body on stepping feet; in the firing pose (fire >= 0) it raises a cannon.
void Minion(Cell& c, bool faceRight, int walk, int fire) {
    static const int kStep[8] = {0, 2, 4, 2, 0, -2, -4, -2};
    const int step = fire >= 0 ? 0 : kStep[walk & 7];
    c.Fill(18 + step, 48, 10, 8, Tone(MINION, 5));
    c.Fill(36 - step, 48, 10, 8, Tone(MINION, 5));
    c.Fill(16, 20, 32, 28, Tone(MINION, 2));
    c.Fill(22, 12, 20, 8, Tone(MINION, 1));
    c.Fill(faceRight ? 34 : 22, 24, 8, 6, Tone(PALE, 0));
    if (fire >= 0) {
        c.Fill(faceRight ? 44 : 8, 26, 12, 6, Tone(ARMOR, 3));
        const int flash = 2 + fire * 2;
        c.Fill(faceRight ? 56 : 8 - flash, 29 - flash / 2, flash, flash, Tone(FIRE, 0));
    }
}

void DrawPlaneA(Canvas& canvas) {
    ForEachCell(canvas, vt020::mBossSet, [](Cell& c, int i) {
        if (i < 6) {
            Boss(c, -1, i);
        } else if (i == 6 || i == 17) {
            Boss(c, -1, -1);
        } else if (i < 13) {
            Boss(c, 1, i - 7);
        } else if (i == 13) {
            Boss(c, 1, -1);
        } else {
            Boss(c, 0, -1);
        }
    });
    ForEachCell(canvas, vt020::mArmSet, [](Cell& c, int i) {
        if (i < 4) {
            Claw(c, i >= 2 ? 0.0 : std::numbers::pi, (i & 1) != 0);
        } else {
            Claw(c, (i - 4) * std::numbers::pi / 4, false); // the swing: right, down, left
        }
    });
}

void DrawPlaneB(Canvas& canvas) {
    ForEachCell(canvas, vt020::mStrandSet, [](Cell& c, int i) {
        if (i < 32) {
            Square(c, 14, Tone(VIOLET, 1));
            Square(c, 6, Tone(PALE, 0));
        } else {
            Square(c, 12, Tone(VIOLET, 4));
        }
    });
    ForEachCell(canvas, vt020::mMinionShotSet, [](Cell& c, int i) {
        Square(c, 8 + (i % 4 < 2 ? i % 4 : 4 - i % 4) * 2, Tone(MINION, 0));
        Square(c, 4, Tone(PALE, 0));
    });
    ForEachCell(canvas, vt020::mBigShotSet, [](Cell& c, int) {
        Disc(c, 0, 0, 40, Tone(PLASMA, 2));
        Disc(c, 0, 0, 26, Tone(PLASMA, 0));
        Disc(c, 0, 0, 12, Tone(PALE, 0));
    });
    ForEachCell(canvas, vt020::mFlameSet, [](Cell& c, int i) {
        Square(c, std::max(4, 30 - i * 13 / 10), Tone(FIRE, i / 3));
        if (i < 10) {
            Square(c, std::max(2, 14 - i), Tone(GOLD, 0));
        }
    });
    ForEachCell(canvas, vt020::mFlashSet, [](Cell& c, int i) {
        const int side = 8 + (i < 5 ? i : 9 - i) * 4;
        c.Fill((32 - side) / 2, 13, side, 6, Tone(PLASMA, 1));
        c.Fill(13, (32 - side) / 2, 6, side, Tone(PLASMA, 1));
        Square(c, 6, Tone(PALE, 0));
    });
    ForEachCell(canvas, vt020::mLaserSet, [](Cell& c, int) {
        Square(c, 10, Tone(PLASMA, 0));
        Square(c, 4, Tone(PALE, 0));
    });
    ForEachCell(canvas, vt020::mRingSet, [](Cell& c, int) {
        Square(c, 10, Tone(ROSE, 1));
        Square(c, 4, Tone(PALE, 0));
    });
    ForEachCell(canvas, vt020::mMissileSet,
                [](Cell& c, int i) { Dart(c, DirectionAngle(i, 32), 14, 5, Tone(ARMOR, 1), Tone(FIRE, 1)); });
    ForEachCell(canvas, vt020::mLaserTrailSet, [](Cell& c, int) {
        Square(c, 8, Tone(PLASMA, 2));
        Square(c, 4, Tone(PLASMA, 0));
    });
    ForEachCell(canvas, vt020::mParticleSet,
                [](Cell& c, int i) { Square(c, std::max(2, 12 - i / 2), Tone(FIRE, i / 4)); });
    ForEachCell(canvas, vt020::mBladeSet, [](Cell& c, int i) {
        Dart(c, DirectionAngle(i, 16), 15, 4, Tone(PALE, 2), Tone(PLASMA, 0));
    });
}

void DrawPlaneC(Canvas& canvas) {
    ForEachCell(canvas, vt020::mMinionSet, [](Cell& c, int i) {
        const bool right = i >= 12;
        const int k = i % 12;
        Minion(c, right, k, k >= 8 ? k - 8 : -1);
    });
    ForEachCell(canvas, vt020::mOrbSet, [](Cell& c, int i) {
        Square(c, 22, Tone(VIOLET, 2));
        Square(c, 14, Tone(VIOLET, 0));
        const int spot = i % 4;
        c.Fill(9 + spot * 3, 9, 4, 4, Tone(PALE, 0));
    });
    ForEachCell(canvas, vt020::mTrailSet, [](Cell& c, int i) {
        const int age = i / 32;
        Square(c, std::max(2, 12 - age * 2 / 3), Tone(ROSE, age / 3));
    });
    ForEachCell(canvas, vt020::mOrbShotSet, [](Cell& c, int i) {
        const int k = i % 16;
        Square(c, std::max(2, 12 - k * 2 / 3), Tone(i >= 16 ? VIOLET : PLASMA, k / 3));
    });
    for (int j = 0; j < 2; ++j) {
        ForEachCell(canvas, vt020::mSparkSets[j], [j](Cell& c, int i) {
            Square(c, std::max(2, 6 - i / 4), Tone(j ? PALE : VIOLET, i / 3));
        });
    }
    for (int j = 0; j < vt020::GROW_SIZES; ++j) {
        ForEachCell(canvas, vt020::mGrowSets[j], [j](Cell& c, int) {
            const int side = 8 + j * 28 / (vt020::GROW_SIZES - 1);
            Square(c, side, Tone(ROSE, 2));
            Square(c, side / 2, Tone(PALE, 0));
        });
    }
}

// The rows a plane's cells reach.
int RowsOf(int plane) {
    return UnitPlaneRows(vt020::Resources(), plane);
}

// The rows the mask picture's windows reach.
int MaskRows() {
    return UnitMaskRows(vt020::Resources());
}

std::vector<uint8_t> MakePlane(int plane) {
    Canvas canvas(640, RowsOf(plane));
    switch (plane) {
    case vt020::PLANE_A:
        DrawPlaneA(canvas);
        break;
    case vt020::PLANE_B:
        DrawPlaneB(canvas);
        break;
    default:
        DrawPlaneC(canvas);
        break;
    }
    return canvas.Bytes();
}

// A centred square in every window a set's hit rectangle is fitted on, about half the cell across; the
// growing shot's windows hold squares that grow with its size.
std::vector<uint8_t> MakeMask() {
    return MakeUnitMask(vt020::Resources(), [](Cell& window, const SpriteSetRow& row) {
        int side = std::max(2, std::min(row.mW, row.mH) / 2);
        for (int j = 0; j < vt020::GROW_SIZES; ++j) {
            if (row.mSet == &vt020::mGrowSets[j]) {
                side = 6 + j * 24 / (vt020::GROW_SIZES - 1);
            }
        }
        Square(window, side, 1);
    });
}

} // namespace

void RegisterVt020Recipes(Forge& forge) {
    const auto maskSize = static_cast<uint32_t>(MaskRows() * UNIT_MASK_PITCH);
    forge.Require(vt020::PALETTE_ENTRY, "vt020 palette", Need::Palette());
    forge.Recipe(vt020::PALETTE_ENTRY, "vt020 palette", PACKED_PALETTE, MakePalette);
    forge.Require(vt020::MASK_ENTRY, "vt020 hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(vt020::MASK_ENTRY, "vt020 hit-mask picture", PACKED_EXPLICIT, MakeMask);
    const struct {
        int plane;
        ArchiveEntry entry;
        const char* name;
    } planes[] = {
        {vt020::PLANE_A, vt020::PLANE_A_ENTRY, "vt020 plane A"},
        {vt020::PLANE_B, vt020::PLANE_B_ENTRY, "vt020 plane B"},
        {vt020::PLANE_C, vt020::PLANE_C_ENTRY, "vt020 plane C"},
    };
    for (const auto& p : planes) {
        const auto size = static_cast<uint32_t>(RowsOf(p.plane) * 640);
        const int plane = p.plane;
        forge.Require(p.entry, p.name, Need::Between(size, PACKED_PICTURE_SIZE));
        const uint8_t type = size == PACKED_PICTURE_SIZE ? PACKED_PICTURE : PACKED_EXPLICIT;
        forge.Recipe(p.entry, p.name, type, [plane] { return MakePlane(plane); });
    }
}

} // namespace forge
