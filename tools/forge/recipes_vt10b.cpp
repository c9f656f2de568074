// The entries of boss unit vt10b in the graphic archive: its palette, its hit-mask picture and planes 0, 1,
// 2, 3, 6 and 7 (4 and 5 are blank canvases), every cell cut from the unit's own sprite-set table.
//
// The unit's colours are the palette entries 192..254 (255 stays transparent): five ramps of eight for the
// boss, the minions and three shot colours, then 232 and 233, which the winged figure is drawn in and
// flashes at run time, five pale highlights, and 239..254, a ramp that fades toward the background: the
// star's stamps are drawn in it, so that the fade step of its trails carries them into transparency. The
// art is flat square shapes that repeat from row to row (the planes have little room); every window of the
// mask a hit rectangle is fitted on holds a centred disc well inside it.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "bosses/vt10b.h"
#include "bosses/vt10b_unit.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

enum Ramp : int { BOSS = 0, MINION, RED, BLUE, GOLD };
constexpr uint8_t FIGURE = 232, FIGURE_SHADE = 233, PALE = 234, FADE_FIRST = 239;

constexpr uint8_t Tone(Ramp ramp, int level) {
    return UnitTone(ramp, level);
}
// Step 0..15 of the fading ramp (0 the brightest).
constexpr uint8_t FadeTone(int step) {
    return static_cast<uint8_t>(FADE_FIRST + std::clamp(step, 0, 15));
}

// The five ramps of 192..231; the last three of the shared layout are the unit's own entries.
constexpr UnitRgb kRamps[8] = {{200, 120, 255}, {120, 230, 150}, {255, 90, 80}, {100, 170, 255},
                               {255, 210, 90},  {0, 0, 0},       {0, 0, 0},     {0, 0, 0}};

std::vector<uint8_t> MakePalette() {
    std::vector<uint8_t> bytes = MakeUnitPalette(kRamps, FIGURE);
    auto put = [&](int i, int r, int g, int b) {
        const auto at = static_cast<size_t>(i) * 4;
        bytes[at + 0] = static_cast<uint8_t>(r);
        bytes[at + 1] = static_cast<uint8_t>(g);
        bytes[at + 2] = static_cast<uint8_t>(b);
    };
    put(FIGURE, 255, 255, 255);
    put(FIGURE_SHADE, 200, 200, 220);
    for (int i = PALE; i < FADE_FIRST; ++i) {
        const int v = 255 - (i - PALE) * 20;
        put(i, v, v, v);
    }
    for (int i = FADE_FIRST; i < 255; ++i) {
        const int keep = 16 - (i - FADE_FIRST);
        put(i, 120 * keep / 16, 220 * keep / 16, 255 * keep / 16);
    }
    return bytes;
}

// A centred square of side `side` (at least 2) in the cell.
void Square(Cell& c, int side, uint8_t index) {
    side = std::clamp(side, 2, std::min(c.Width(), c.Height()));
    c.Fill((c.Width() - side) / 2, (c.Height() - side) / 2, side, side, index);
}

// A body square with a lighter square pushed toward direction i of count.
void Pointer(Cell& c, int i, int count, Ramp ramp) {
    const double a = 2.0 * std::numbers::pi * i / count;
    const int side = std::min(c.Width(), c.Height());
    Square(c, side * 5 / 8, Tone(ramp, 3));
    const int inner = side / 4;
    const int cx = c.Width() / 2 + static_cast<int>(std::lround(std::cos(a) * side / 5)) - inner / 2;
    const int cy = c.Height() / 2 + static_cast<int>(std::lround(std::sin(a) * side / 5)) - inner / 2;
    c.Fill(cx, cy, inner, inner, Tone(ramp, 0));
}

// Step i of count of a square that grows (grow) or shrinks, in a tone that darkens with it.
void Stepped(Cell& c, int i, int count, Ramp ramp, bool grow) {
    const int side = std::min(c.Width(), c.Height());
    const int k = grow ? i + 1 : count - i;
    Square(c, std::max(2, side * k / count), Tone(ramp, i * 7 / std::max(count - 1, 1)));
}

// An animated body: a frame, and a core that breathes with cell i of count.
void Body(Cell& c, int i, int count, Ramp ramp) {
    const int side = std::min(c.Width(), c.Height());
    Square(c, side * 3 / 4, Tone(ramp, 4));
    const double breath = 0.5 + 0.15 * std::sin(2.0 * std::numbers::pi * i / count);
    Square(c, static_cast<int>(side * breath), Tone(ramp, 1));
}

void DrawPlane(Canvas& canvas, int plane) {
    using namespace vt10b;
    const UnitResources& r = Resources();
    auto each = [&](const std::unique_ptr<SpriteSet>& set, const std::function<void(Cell&, int)>& draw) {
        ForEachUnitCell(r, canvas, set, draw);
    };
    switch (plane) {
    case PLANE_0:
        each(mBossSprites, [](Cell& c, int i) { Body(c, i, 8, BOSS); });
        each(mMinionSprites, [](Cell& c, int i) { Body(c, i, 8, MINION); });
        each(mMinionShotSprites, [](Cell& c, int i) { Square(c, 6 + (i % 7), Tone(RED, i % 3)); });
        each(mSparkleSprites[0], [](Cell& c, int i) { Stepped(c, i, 16, GOLD, false); });
        each(mSparkleSprites[1], [](Cell& c, int i) { Stepped(c, i, 15, BLUE, false); });
        for (int row = 0; row < 9; ++row) {
            each(mLaserSprites[row], [row](Cell& c, int) { Square(c, 12 - row, Tone(BLUE, row / 2)); });
        }
        break;
    case PLANE_1:
        each(mRingMemberSprites, [](Cell& c, int i) { Pointer(c, i, 32, BOSS); });
        for (int ring = 0; ring < 3; ++ring) {
            const Ramp ramp = ring == 0 ? RED : ring == 1 ? BLUE : GOLD;
            each(mChargeSprites[ring],
                 [ramp](Cell& c, int i) { Stepped(c, i < 7 ? i : 13 - i, 7, ramp, true); });
        }
        each(mSegmentSprites[0], [](Cell& c, int i) { Stepped(c, i / 32, 12, RED, false); });
        each(mArmSprites, [](Cell& c, int i) { Stepped(c, i, 16, BOSS, false); });
        each(mCrossShotSprites, [](Cell& c, int) { Square(c, 10, Tone(GOLD, 1)); });
        each(mStarSprites, [](Cell& c, int i) {
            if (i == 0) {
                Square(c, 32, Tone(BLUE, 3));
                Square(c, 16, PALE);
            } else if (i == 1) {
                Square(c, 32, FadeTone(1));
                Square(c, 16, FadeTone(0));
            }
        });
        each(mStarShotSprites, [](Cell& c, int) {
            Square(c, 16, Tone(BLUE, 2));
            Square(c, 8, PALE);
        });
        each(mSplinterSprites, [](Cell& c, int) { Square(c, 8, Tone(BLUE, 1)); });
        each(mMote16Sprites, [](Cell& c, int i) { Stepped(c, i, 16, BLUE, false); });
        each(mMote15Sprites, [](Cell& c, int i) { Stepped(c, i, 15, GOLD, false); });
        each(mSpreadShotSprites[0], [](Cell& c, int) { Square(c, 10, Tone(RED, 1)); });
        each(mSpreadShotSprites[1], [](Cell& c, int) { Square(c, 10, Tone(GOLD, 1)); });
        break;
    case PLANE_2:
        each(mSegmentSprites[1], [](Cell& c, int i) { Stepped(c, i / 32, 12, BLUE, false); });
        each(mSegmentSprites[2], [](Cell& c, int i) { Stepped(c, i / 32, 12, GOLD, false); });
        break;
    case PLANE_3:
        for (const auto& part : mWingPartSprites) {
            each(part, [](Cell& c, int) {
                c.Fill(2, 2, c.Width() - 4, c.Height() - 4, FIGURE_SHADE);
                c.Fill(6, 6, c.Width() - 12, c.Height() - 12, FIGURE);
            });
        }
        each(mPodSprites, [](Cell& c, int i) {
            if (i == 0) {
                c.Fill(24, 24, 48, 48, Tone(BOSS, 3));
                c.Fill(72, 40, 16, 16, Tone(BOSS, 0)); // the muzzle points along the pod's heading
            }
        });
        each(mCoreSprites, [](Cell& c, int i) {
            if (i == 0) {
                Square(c, 32, Tone(GOLD, 3));
            }
        });
        break;
    case PLANE_6:
        for (int k = 0; k < 3; ++k) {
            each(mShortLaserSprites[k], [k](Cell& c, int) { Square(c, 8 + 4 * k, Tone(BLUE, 1)); });
        }
        each(mMissileSprites, [](Cell& c, int i) { Pointer(c, i, 32, RED); });
        each(mPuffSprites, [](Cell& c, int i) { Stepped(c, i, 16, GOLD, false); });
        break;
    case PLANE_7:
        for (int k = 0; k < BLAST_ARM_SETS; ++k) {
            const int j = k % 16;
            each(mBlastArmSprites[k], [j](Cell& c, int) { Square(c, 32 - 2 * j, Tone(GOLD, j / 2)); });
        }
        each(mFlash16Sprites, [](Cell& c, int i) { Stepped(c, i, 16, GOLD, false); });
        each(mFlash15Sprites, [](Cell& c, int i) { Stepped(c, i, 15, RED, false); });
        break;
    default:
        break;
    }
}

std::vector<uint8_t> MakePlane(int plane) {
    Canvas canvas(640, UnitPlaneRows(vt10b::Resources(), plane));
    DrawPlane(canvas, plane);
    return canvas.Bytes();
}

} // namespace

void RegisterVt10bRecipes(Forge& forge) {
    using namespace vt10b;
    const UnitResources& r = Resources();
    const auto maskSize = static_cast<uint32_t>(UnitMaskRows(r) * UNIT_MASK_PITCH);
    forge.Require(PALETTE_ENTRY, "vt10b palette", Need::Palette());
    forge.Require(MASK_ENTRY, "vt10b hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(PALETTE_ENTRY, "vt10b palette", PACKED_PALETTE, MakePalette);
    forge.Recipe(MASK_ENTRY, "vt10b hit-mask picture", PACKED_EXPLICIT,
                 [] { return MakeUnitMask(Resources()); });
    const struct {
        int plane;
        ArchiveEntry entry;
    } planes[] = {{PLANE_0, PLANE_0_ENTRY}, {PLANE_1, PLANE_1_ENTRY}, {PLANE_2, PLANE_2_ENTRY},
                  {PLANE_3, PLANE_3_ENTRY}, {PLANE_6, PLANE_6_ENTRY}, {PLANE_7, PLANE_7_ENTRY}};
    for (const auto& p : planes) {
        const std::string name = "vt10b plane " + std::to_string(p.plane);
        const auto size = static_cast<uint32_t>(UnitPlaneRows(r, p.plane) * 640);
        forge.Require(p.entry, name, Need::Between(size, PACKED_PICTURE_SIZE));
        const int plane = p.plane;
        forge.Recipe(p.entry, name, PACKED_EXPLICIT, [plane] { return MakePlane(plane); });
    }
}

} // namespace forge
