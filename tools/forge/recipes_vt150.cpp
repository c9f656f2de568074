// The vt150 entries of the graphic archive: its palette, its hit-mask picture and planes 1 to 6, every
// cell cut from the unit's own sprite-set table.
//
// The unit's colours are the palette entries 192..254: eight ramps of eight, level 0 the lightest. The art
// is flat so that the planes pack into the room their entries have: boxes and discs, guns whose barrel
// points along +x (the game turns them to their aim) and grows with the cell, shots that look the same in
// every direction, and a mask picture with the shared disc in every window a hit rectangle is fitted on.
#include <algorithm>
#include <string>

#include "bosses/vt150.h"
#include "bosses/vt150_unit.h"
#include "tools/forge/recipes.h"
#include "tools/forge/unit_art.h"

namespace forge {

namespace {

enum Ramp : int { BODY = 0, ARM, GUN, SHOT_RED, SHOT_BLUE, FIRE, PART, PALE };

constexpr uint8_t Tone(Ramp ramp, int level) {
    return UnitTone(ramp, level);
}

constexpr UnitRgb kRamps[8] = {{120, 140, 200}, {150, 150, 170}, {200, 180, 110}, {255, 80, 60},
                               {90, 160, 255},  {255, 170, 50},  {110, 200, 120}, {240, 240, 240}};

const UnitResources& R() {
    return vt150::Resources();
}

// A centred square of side, in the cell's own coordinates.
void Square(Cell& c, int side, uint8_t index) {
    side = std::max(side, 1);
    c.Fill((c.Width() - side) / 2, (c.Height() - side) / 2, side, side, index);
}

// A round shot: a ring of the ramp about a pale core, the same in every direction.
void RoundShot(Cell& c, double r, Ramp ramp) {
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    UnitDisc(c, cx, cy, r, Tone(ramp, 2));
    UnitDisc(c, cx, cy, r * 0.5, Tone(PALE, 0));
}

// A gun about its hot spot: a housing, and a barrel along +x that grows with the opening.
void Gun(Cell& c, int hotX, int hotY, int cell, int cells) {
    const int reach = (c.Width() - hotX - 2) * (cell + 1) / cells;
    UnitDisc(c, hotX, hotY, std::min(hotY, 10), Tone(GUN, 4));
    c.Fill(hotX, hotY - 3, std::max(reach, 2), 6, Tone(GUN, 2));
    c.Fill(hotX, hotY - 1, std::max(reach, 2), 2, Tone(PALE, 1));
}

void Fill(const std::unique_ptr<SpriteSet>& set, Canvas& canvas,
          const std::function<void(Cell&, int)>& draw) {
    ForEachUnitCell(R(), canvas, set, draw);
}

// The boss: a wide body whose band of lights moves along it with the animation, an eye on its facing side.
void Body(Cell& c, int cell, bool left) {
    c.Fill(24, 36, 96, 76, Tone(BODY, 5));
    c.Fill(30, 42, 84, 64, Tone(BODY, 3));
    for (int k = 0; k < 4; ++k) {
        c.Fill(34 + ((k * 20 + cell * 5) % 76), 92, 6, 6, Tone(FIRE, 1));
    }
    c.Fill(left ? 36 : 92, 54, 16, 12, Tone(PALE, 0));
}

void Arm(Cell& c, int reach, bool left) {
    const int len = 8 + reach * 3;
    c.Fill(left ? 32 - len : 0, 12, len, 8, Tone(ARM, 3));
    c.Fill(left ? 32 - len : 0, 14, len, 4, Tone(ARM, 1));
}

void DrawPlane1(Canvas& canvas) {
    Fill(vt150::mBossSet, canvas, [](Cell& c, int i) { Body(c, i, false); });
    Fill(vt150::mBossSetStill, canvas, [](Cell& c, int i) { Body(c, 0, i == 1); });
    Fill(vt150::mArmSet, canvas, [](Cell& c, int i) { Arm(c, i % 7, i >= 7); });
}

void DrawPlane2(Canvas& canvas) {
    Fill(vt150::mBossSetLeft, canvas, [](Cell& c, int i) { Body(c, i, true); });
    for (int f = 0; f < 17; ++f) {
        Fill(vt150::mBlastSets[f], canvas, [f](Cell& c, int) {
            const double r = 6 + 1.6 * std::min(f, 12);
            UnitDisc(c, 32, 32, r, Tone(FIRE, f / 3));
            UnitDisc(c, 32, 32, r * 0.5, Tone(PALE, f / 4));
        });
    }
}

void DrawPlane3(Canvas& canvas) {
    Fill(vt150::mTopSet, canvas, [](Cell& c, int i) {
        c.Fill(10, 12, 12, 20, Tone(BODY, 4));
        c.Fill(i == 1 ? 8 : 16, 14, 8, 6, Tone(PALE, 0));
    });
    Fill(vt150::mPartSet, canvas, [](Cell& c, int i) {
        UnitDisc(c, 32, 32, 16, Tone(PART, 4));
        UnitDisc(c, 32, 32, 10 + (i % 4), Tone(PART, 2));
    });
    Fill(vt150::mTurretSet, canvas, [](Cell& c, int i) {
        double ux = 0, uy = 0;
        UnitDirection(i, 32, &ux, &uy);
        UnitDisc(c, 16, 16, 5, Tone(PART, 5));
        UnitDisc(c, 16 + ux * 9, 16 + uy * 9, 3, Tone(PALE, 1));
    });
    Fill(vt150::mPartShotSet, canvas, [](Cell& c, int i) { RoundShot(c, 4 + (i % 2), PART); });
    Fill(vt150::mShot1AltSet, canvas, [](Cell& c, int) { RoundShot(c, 7, SHOT_RED); });
    Fill(vt150::mShot1Set, canvas, [](Cell& c, int) { RoundShot(c, 7, SHOT_BLUE); });
    Fill(vt150::mShot2Set, canvas, [](Cell& c, int) { RoundShot(c, 6, FIRE); });
    // The beam of width cell i (0..8) is a band along the cell's height; cell 9 is the game's work cell.
    Fill(vt150::mBeamSet, canvas, [](Cell& c, int i) {
        if (i < 9) {
            const int w = 1 + 3 * i;
            c.Fill(16 - w / 2, 0, w, 32, Tone(SHOT_BLUE, 2));
            c.Fill(16 - w / 4, 0, std::max(w / 2, 1), 32, Tone(PALE, 0));
        }
    });
    Fill(vt150::mExhaustSet, canvas, [](Cell& c, int i) { Square(c, 6 - i / 2, Tone(FIRE, i / 2)); });
    Fill(vt150::mShot256Set, canvas, [](Cell& c, int) { RoundShot(c, 6, SHOT_RED); });
    Fill(vt150::mBody256Set, canvas, [](Cell& c, int i) {
        c.Fill(8, 16, 32, 16, Tone(BODY, 3));
        c.Fill(i == 1 ? 8 : 32, 20, 8, 8, Tone(PALE, 0));
    });
    Fill(vt150::mShot512Set, canvas, [](Cell& c, int) { RoundShot(c, 5, SHOT_BLUE); });
    Fill(vt150::mWing1024Set, canvas, [](Cell& c, int i) {
        const int h = 4 + (i < 4 ? i : 8 - i) * 3;
        c.Fill(6, 16 - h / 2, 20, h, Tone(ARM, 2));
    });
}

void DrawPlane4(Canvas& canvas) {
    // The scratch cells are the game's work area: left clear.
    Fill(vt150::mGunSet1, canvas, [](Cell& c, int i) { Gun(c, 24, 16, i, 6); });
    Fill(vt150::mGunSet2, canvas, [](Cell& c, int i) { Gun(c, 16, 16, i, 6); });
    Fill(vt150::mGunSet4, canvas, [](Cell& c, int i) {
        UnitDisc(c, 24, 16, 6 + (i % 4) * 2, Tone(GUN, 3));
        c.Fill(24 - 2 + ((i * 3) % 8) - 4, 4, 4, 24, Tone(PALE, 1));
    });
    Fill(vt150::mGunSet8, canvas, [](Cell& c, int i) { Gun(c, 24, 24, std::min(i, 5), 6); });
    Fill(vt150::mGunSet16, canvas, [](Cell& c, int i) { Gun(c, 32, 24, i, 6); });
    Fill(vt150::mGunSet32, canvas, [](Cell& c, int i) { Gun(c, 24, 16, i, 6); });
    Fill(vt150::mGunSet64, canvas, [](Cell& c, int i) { Gun(c, 24, 16, i, 6); });
    Fill(vt150::mGunSet128, canvas, [](Cell& c, int i) { Gun(c, 24, 24, i, 6); });
    Fill(vt150::mBody512Set, canvas, [](Cell& c, int) {
        c.Fill(8, 18, 32, 12, Tone(BODY, 2));
        c.Fill(34, 20, 8, 8, Tone(PALE, 0));
    });
    Fill(vt150::mWing512Set, canvas, [](Cell& c, int) { c.Fill(6, 10, 20, 12, Tone(ARM, 2)); });
    Fill(vt150::mBody1024Set, canvas, [](Cell& c, int) {
        c.Fill(8, 16, 32, 16, Tone(BODY, 4));
        c.Fill(34, 20, 8, 8, Tone(FIRE, 0));
    });
}

void DrawPlane5(Canvas& canvas) {
    // Mines: a dot that fades with the stage (row), the same in every direction.
    Fill(vt150::mMine4Set, canvas,
         [](Cell& c, int i) { Square(c, 8 - (i / 32) * 2 / 3, Tone(SHOT_RED, i / 32)); });
    Fill(vt150::mMine32Set, canvas,
         [](Cell& c, int i) { Square(c, 8 - (i / 32) * 2 / 3, Tone(PART, i / 40)); });
    Fill(vt150::mShot16Set, canvas, [](Cell& c, int) { RoundShot(c, 6, SHOT_BLUE); });
    Fill(vt150::mFireballSet, canvas, [](Cell& c, int i) {
        UnitDisc(c, 32, 32, 6 + 2.8 * i, Tone(FIRE, i / 2));
        UnitDisc(c, 32, 32, 3 + 1.2 * i, Tone(PALE, i / 3));
    });
    Fill(vt150::mPuffSet, canvas, [](Cell& c, int i) { UnitDisc(c, 16, 16, 3 + i, Tone(PALE, 2 + i / 2)); });
    for (int k = 0; k < 3; ++k) {
        Fill(vt150::mShot1024Sets[k], canvas, [k](Cell& c, int) { RoundShot(c, 5 + k, FIRE); });
    }
}

void DrawPlane6(Canvas& canvas) {
    Fill(vt150::mSightSet, canvas, [](Cell& c, int i) {
        const double r = 28 - std::min(i, 9) * 1.5;
        c.Ring(64, 64, r - 2, r, Tone(SHOT_RED, 1));
        c.Fill(31, 8, 2, 48, Tone(SHOT_RED, 2));
        c.Fill(8, 31, 48, 2, Tone(SHOT_RED, 2));
    });
    Fill(vt150::mSightLabelSet, canvas, [](Cell& c, int) { c.Outline(0, 0, 48, 16, 2, Tone(SHOT_RED, 1)); });
    Fill(vt150::mMissileSet, canvas, [](Cell& c, int) { RoundShot(c, 6, ARM); });
    Fill(vt150::mSmokeSet, canvas, [](Cell& c, int i) { Square(c, 3 + i / 2, Tone(PALE, 1 + i / 3)); });
    Fill(vt150::mBulletSet, canvas, [](Cell& c, int) { RoundShot(c, 7, SHOT_RED); });
    for (int j = 0; j < 4; ++j) {
        Fill(vt150::mBulletTrailSets[j], canvas,
             [j](Cell& c, int) { Square(c, 8 - j * 2, Tone(SHOT_RED, 3 + j)); });
    }
}

std::vector<uint8_t> MakePlane(int plane) {
    Canvas canvas(640, UnitPlaneRows(R(), plane));
    switch (plane) {
    case vt150::PLANE_1:
        DrawPlane1(canvas);
        break;
    case vt150::PLANE_2:
        DrawPlane2(canvas);
        break;
    case vt150::PLANE_3:
        DrawPlane3(canvas);
        break;
    case vt150::PLANE_4:
        DrawPlane4(canvas);
        break;
    case vt150::PLANE_5:
        DrawPlane5(canvas);
        break;
    default:
        DrawPlane6(canvas);
        break;
    }
    return canvas.Bytes();
}

} // namespace

void RegisterVt150Recipes(Forge& forge) {
    const auto maskSize = static_cast<uint32_t>(UnitMaskRows(R()) * UNIT_MASK_PITCH);
    forge.Require(vt150::PALETTE_ENTRY, "vt150 palette", Need::Palette());
    forge.Require(vt150::MASK_ENTRY, "vt150 hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    forge.Recipe(vt150::PALETTE_ENTRY, "vt150 palette", PACKED_PALETTE,
                 [] { return MakeUnitPalette(kRamps); });
    forge.Recipe(vt150::MASK_ENTRY, "vt150 hit-mask picture", PACKED_EXPLICIT,
                 [] { return MakeUnitMask(R()); });
    const ArchiveEntry planes[vt150::PLANE_COUNT] = {vt150::PLANE_1_ENTRY, vt150::PLANE_2_ENTRY,
                                                     vt150::PLANE_3_ENTRY, vt150::PLANE_4_ENTRY,
                                                     vt150::PLANE_5_ENTRY, vt150::PLANE_6_ENTRY};
    for (int p = 0; p < vt150::PLANE_COUNT; ++p) {
        const std::string name = "vt150 plane " + std::to_string(p + 1);
        const auto size = static_cast<uint32_t>(UnitPlaneRows(R(), p) * 640);
        forge.Require(planes[p], name, Need::Between(size, PACKED_PICTURE_SIZE));
        forge.Recipe(planes[p], name, PACKED_EXPLICIT, [p] { return MakePlane(p); });
    }
}

} // namespace forge
