// The drum serpent's entries of the graphic archive: its palette, its hit-mask picture and planes A, B
// and C, every cell cut from the unit's own sprite-set table.
//
// The unit's colours are the palette entries 192..254 (255 stays transparent). The entries have little
// room (the mask picture and plane A less than a full picture), so the art is flat shapes and each picture
// holds only the rows its cells reach. Every fitted window of the mask holds a centred disc, so every set
// that hits has a hit rectangle.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "bosses/unit_resources.h"
#include "bosses/vt010.h"
#include "bosses/vt010_unit.h"
#include "tools/forge/pixel_art.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

// Eight ramps of eight unit colours from 192; level 0 is the lightest. The last ramp stops at 254.
enum Ramp : int { DRUM_RED = 0, RIM_GOLD, WOOD, SHOT_BLUE, MINION_GREEN, BEAM_VIOLET, PALE, FIRE };

constexpr uint8_t Tone(Ramp ramp, int level) {
    return UnitTone(ramp, level);
}

constexpr UnitRgb kRampBase[8] = {{230, 50, 40}, {250, 200, 60}, {170, 110, 60},  {70, 140, 255},
                                  {80, 210, 90}, {190, 90, 255}, {235, 235, 240}, {255, 130, 30}};

// 1,024 bytes: entries 0..191 black (the game keeps its own there), then the eight ramps.
std::vector<uint8_t> MakePalette() {
    return MakeUnitPalette(kRampBase, 256, 20);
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

// A dart pointing along angle (radians, y down): length half-length along, width half-width across.
void Dart(Cell& c, double angle, double length, double width, uint8_t body, uint8_t tip) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    Shape(c, body, [=](double x, double y) {
        const double u = x * ux + y * uy, v = -x * uy + y * ux;
        return std::abs(u) / length + std::abs(v) / width <= 1.0;
    });
    Shape(c, tip, [=](double x, double y) {
        const double u = x * ux + y * uy, v = -x * uy + y * ux;
        return u > length * 0.3 && std::abs(u) / length + std::abs(v) / width <= 1.0;
    });
}

double DirectionAngle(int i, int count) {
    return 2.0 * std::numbers::pi * i / count;
}

// The cell rectangles of a set as the unit cuts them.
RECT CellOf(const SpriteSetRow& row, int i) {
    if (row.mSet == &vt010::mBurstSet) {
        return vt010::BurstCellRect(i);
    }
    const int x = row.mX0 + (i % row.mColumns) * row.mW;
    const int y = row.mY0 + (i / row.mColumns) * row.mH;
    return {x, y, x + row.mW, y + row.mH};
}

void ForEachCell(Canvas& canvas, const std::unique_ptr<SpriteSet>& set,
                 const std::function<void(Cell&, int)>& draw) {
    ForEachUnitCell(vt010::Resources(), canvas, set, draw, CellOf);
}

// ---- Figures -------------------------------------------------------------------------------------------

// A side view of a drum along the horizontal axis: two round heads, a banded shell.
void DrumSide(Cell& c, int half, Ramp shell) {
    const int w = c.Width(), h = c.Height();
    const int body = h * 2 / 5;
    c.Fill(w / 2 - half, h / 2 - body, half * 2, body * 2, Tone(shell, 1));
    c.Fill(w / 2 - half, h / 2 - body / 3, half * 2, body * 2 / 3, Tone(shell, 2));
    c.Fill(w / 2 - half - 4, h / 2 - body, 6, body * 2, Tone(RIM_GOLD, 1));
    c.Fill(w / 2 + half - 2, h / 2 - body, 6, body * 2, Tone(RIM_GOLD, 1));
}

// The serpent's head: a drum face with a rim, an eye toward its facing and a mouth opening with frame.
void Head(Cell& c, int frame, bool faceRight) {
    Disc(c, 0, 0, 40, Tone(RIM_GOLD, 2));
    Disc(c, 0, 0, 34, Tone(DRUM_RED, 1));
    const double side = faceRight ? 1.0 : -1.0;
    Disc(c, 14 * side, -12, 8, Tone(PALE, 0));
    Disc(c, 16 * side, -12, 4, Tone(PALE, 7));
    const int open = 2 + frame;
    const int mx = c.Width() / 2 + (faceRight ? 6 : -26);
    c.Fill(mx, c.Height() / 2 + 10, 20, open, Tone(DRUM_RED, 6));
}

// The tail piece, pointing right: a tapering fin whose tip sways with frame.
void Tail(Cell& c, int frame) {
    const double sway = (frame - 1.5) * 3.0;
    Shape(c, Tone(WOOD, 2), [=](double x, double y) {
        if (x < -30 || x > 36) {
            return false;
        }
        const double t = (x + 30) / 66.0; // 0 at the base, 1 at the tip
        const double mid = sway * t * t;
        return std::abs(y - mid) <= 18.0 * (1.0 - t) + 2.0;
    });
    Disc(c, -24, 0, 12, Tone(RIM_GOLD, 1));
}

// A field minion: a small drummer with a round body, feet that step with frame, and sticks raised in
// the firing pose (frame 8).
void Minion(Cell& c, int frame, bool faceRight) {
    const double side = faceRight ? 1.0 : -1.0;
    Disc(c, 0, -2, 18, Tone(MINION_GREEN, 2));
    Disc(c, 8 * side, -8, 5, Tone(PALE, 0));
    Disc(c, 9 * side, -8, 2, Tone(PALE, 7));
    const int step = frame == 8 ? 0 : (frame % 4 < 2 ? 3 : -3);
    c.Fill(32 - 12 + step, 48, 8, 8, Tone(MINION_GREEN, 5));
    c.Fill(32 + 4 - step, 48, 8, 8, Tone(MINION_GREEN, 5));
    if (frame == 8) {
        c.Fill(32 - 20, 6, 4, 16, Tone(WOOD, 1));
        c.Fill(32 + 16, 6, 4, 16, Tone(WOOD, 1));
    }
}

void DrawPlaneA(Canvas& canvas) {
    ForEachCell(canvas, vt010::mHeadSet, [](Cell& c, int i) { Head(c, i % 7, i >= 7); });
    // Jumping drums: an upright drum seen from the front; the falling ones tilt down.
    ForEachCell(canvas, vt010::mJumpSet, [](Cell& c, int i) {
        const int shift = (i & 1) ? -4 : 4;
        c.Fill(12 + shift, 20, 40, 36, Tone(DRUM_RED, 1));
        c.Fill(12 + shift, 34, 40, 8, Tone(RIM_GOLD, 1));
        c.Fill(14 + shift, i >= 2 ? 52 : 14, 36, 6, Tone(PALE, 1));
    });
    ForEachCell(canvas, vt010::mImpactSet, [](Cell& c, int i) {
        if (i == 0) {
            c.Ring(64, 64, 22, 30, Tone(FIRE, 1));
        } else {
            Disc(c, 0, 0, 20, Tone(FIRE, 0));
            Disc(c, 0, 0, 10, Tone(PALE, 0));
        }
    });
}

void DrawPlaneB(Canvas& canvas) {
    ForEachCell(canvas, vt010::mMinionSet, [](Cell& c, int i) { Minion(c, i % 9, i >= 9); });
    ForEachCell(canvas, vt010::mMarkSet, [](Cell& c, int) {
        c.Ring(32, 32, 10, 13, Tone(FIRE, 2));
        c.Fill(15, 4, 2, 24, Tone(FIRE, 2));
        c.Fill(4, 15, 24, 2, Tone(FIRE, 2));
    });
    ForEachCell(canvas, vt010::mMinionShotSet, [](Cell& c, int i) {
        Disc(c, 0, 0, 4.0 + (i % 4 < 2 ? i % 4 : 4 - i % 4), Tone(MINION_GREEN, 0));
        Disc(c, 0, 0, 2, Tone(PALE, 0));
    });
    ForEachCell(canvas, vt010::mStreamSet, [](Cell& c, int i) {
        Disc(c, 0, 0, 8.0 + (i % 4 < 2 ? i % 4 : 4 - i % 4), Tone(BEAM_VIOLET, 1));
        Disc(c, 0, 0, 4, Tone(PALE, 0));
    });
    ForEachCell(canvas, vt010::mFanSet, [](Cell& c, int i) {
        Dart(c, DirectionAngle(i, 16), 12, 5, Tone(SHOT_BLUE, 1), Tone(PALE, 0));
    });
    ForEachCell(canvas, vt010::mAccelSet, [](Cell& c, int i) {
        Dart(c, DirectionAngle(i, 16), 13, 4, Tone(FIRE, 1), Tone(RIM_GOLD, 0));
    });
    ForEachCell(canvas, vt010::mHomingSet, [](Cell& c, int i) {
        Dart(c, DirectionAngle(i, 16), 11, 6, Tone(BEAM_VIOLET, 2), Tone(PALE, 0));
    });
    // The beam: one glowing segment; cell 1 is where the game renders it turned.
    ForEachCell(canvas, vt010::mBeamSet, [](Cell& c, int i) {
        if (i == 0) {
            Disc(c, 0, 0, 10, Tone(BEAM_VIOLET, 1));
            Disc(c, 0, 0, 5, Tone(PALE, 0));
        }
    });
    ForEachCell(canvas, vt010::mRingSet, [](Cell& c, int i) {
        Dart(c, DirectionAngle(i, 32), 7, 3, Tone(RIM_GOLD, 1), Tone(PALE, 0));
    });
    // The burst: the resting mine, then a flash that grows and fades into a ring.
    ForEachCell(canvas, vt010::mBurstSet, [](Cell& c, int i) {
        if (i == 0) {
            Disc(c, 0, 0, 9, Tone(DRUM_RED, 3));
            c.Fill(31, 18, 2, 28, Tone(RIM_GOLD, 1));
            c.Fill(18, 31, 28, 2, Tone(RIM_GOLD, 1));
            return;
        }
        const double r = 6.0 + i * 1.2;
        if (i < 12) {
            Disc(c, 0, 0, r, Tone(FIRE, i / 3));
            Disc(c, 0, 0, r / 2, Tone(PALE, 0));
        } else {
            c.Ring(64, 64, r - 4, r, Tone(FIRE, (i - 12) / 2 + 2));
        }
    });
}

void DrawPlaneC(Canvas& canvas) {
    ForEachCell(canvas, vt010::mDrumSet, [](Cell& c, int i) {
        if (i < 2) {
            DrumSide(c, 30, i == 0 ? DRUM_RED : WOOD);
        }
    });
    ForEachCell(canvas, vt010::mTailSet, [](Cell& c, int i) {
        if (i < 4) {
            Tail(c, i);
        }
    });
}

// The rows a picture's cells reach.
int RowsOf(int plane) {
    return UnitPlaneRows(vt010::Resources(), plane, CellOf);
}

std::vector<uint8_t> MakePlane(int plane) {
    Canvas canvas(640, RowsOf(plane));
    switch (plane) {
    case vt010::PLANE_A:
        DrawPlaneA(canvas);
        break;
    case vt010::PLANE_B:
        DrawPlaneB(canvas);
        break;
    default:
        DrawPlaneC(canvas);
        break;
    }
    return canvas.Bytes();
}

// A centred disc in every window a set's hit rectangle is fitted on, a little inside the cell.
std::vector<uint8_t> MakeMask() {
    return MakeUnitMask(
        vt010::Resources(),
        [](Cell& window, const SpriteSetRow& row) {
            Disc(window, 0, 0, std::max(2.0, std::min(row.mW, row.mH) * 0.3), 1);
        },
        vt010::MASK_ROWS);
}

} // namespace

void RegisterVt010Recipes(Forge& forge) {
    const uint32_t maskSize = static_cast<uint32_t>(vt010::MASK_ROWS * UNIT_MASK_PITCH);
    forge.Require(vt010::PALETTE_ENTRY, "vt010 palette", Need::Palette());
    forge.Require(vt010::MASK_ENTRY, "vt010 hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(vt010::PALETTE_ENTRY, "vt010 palette", PACKED_PALETTE, MakePalette);
    forge.Recipe(vt010::MASK_ENTRY, "vt010 hit-mask picture", PACKED_EXPLICIT, MakeMask);
    const ArchiveEntry planes[vt010::PLANE_COUNT] = {vt010::PLANE_A_ENTRY, vt010::PLANE_B_ENTRY,
                                                     vt010::PLANE_C_ENTRY};
    for (int p = 0; p < vt010::PLANE_COUNT; ++p) {
        const std::string name = std::string("vt010 plane ") + static_cast<char>('A' + p);
        const auto size = static_cast<uint32_t>(RowsOf(p) * 640);
        forge.Require(planes[p], name, Need::Between(size, PACKED_PICTURE_SIZE));
        forge.Recipe(planes[p], name, PACKED_EXPLICIT, [p] { return MakePlane(p); });
    }
}

} // namespace forge
