// What every boss unit's art recipes share: the cells of a sprite-set row, the rows a picture's cells and
// the mask's windows reach, and the mask picture with a centred disc in each window a hit is fitted on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "bosses/unit_resources.h"
#include "tools/forge/pixel_art.h"

namespace forge {

// Cell i of a row as the unit cuts it.
RECT UnitCellOf(const SpriteSetRow& row, int i);
// Calls draw for every cell of the set kept at set.
void ForEachUnitCell(const UnitResources& r, Canvas& canvas, const std::unique_ptr<SpriteSet>& set,
                     const std::function<void(Cell&, int)>& draw);
// The rows the cells of a plane reach.
int UnitPlaneRows(const UnitResources& r, int plane);
// The rows the mask windows of a mask picture (0 the first, 1 the second) reach.
int UnitMaskRows(const UnitResources& r, int picture = 0);
// A mask picture: a disc of a quarter of the window's smaller side in each fitted window.
std::vector<uint8_t> MakeUnitMask(const UnitResources& r, int picture = 0);
// A unit palette of eight ramps of eight colours from entry 192, level 0 the lightest and each level 1/8
// darker (the last ramp stops at 254; 255 stays transparent); entries 0..191 black, as the game keeps its
// own there. 1,024 bytes.
struct UnitRgb {
    int r, g, b;
};
std::vector<uint8_t> MakeUnitRampPalette(const UnitRgb (&ramps)[8]);
// The colour of a ramp 0..7 at a level 0..7 (6 at most on the last ramp).
constexpr uint8_t UnitTone(int ramp, int level) {
    const int top = ramp == 7 ? 6 : 7;
    return static_cast<uint8_t>(192 + ramp * 8 + (level < 0 ? 0 : level > top ? top : level));
}
// A filled disc of radius r about (cx, cy) in cell pixels (half pixels allowed).
void UnitDisc(Cell& c, double cx, double cy, double r, uint8_t index);

} // namespace forge
