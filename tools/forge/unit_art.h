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
// The mask window of cell i of a row made with masks.
RECT UnitMaskWindowOf(const SpriteSetRow& row, int i);
// Calls draw for every cell of the set kept at set.
void ForEachUnitCell(const UnitResources& r, Canvas& canvas, const std::unique_ptr<SpriteSet>& set,
                     const std::function<void(Cell&, int)>& draw);
// The rows the cells of a plane reach.
int UnitPlaneRows(const UnitResources& r, int plane);
// The rows the mask windows reach (fitted windows and the windows of sets made with masks).
int UnitMaskRows(const UnitResources& r);
// The mask picture: a disc of a quarter of the window's smaller side in each fitted window.
std::vector<uint8_t> MakeUnitMask(const UnitResources& r);
// The base colour of one of a unit palette's eight ramps.
struct UnitRgb {
    int r, g, b;
};
// A unit's 1,024-byte palette: entries 0..191 black (the game keeps its own there), then eight ramps of
// eight entries from 192, each level an eighth darker than the one before.
std::vector<uint8_t> MakeUnitRampPalette(const UnitRgb (&ramps)[8]);
// A filled disc of radius r about (cx, cy) in cell pixels (half pixels allowed).
void UnitDisc(Cell& c, double cx, double cy, double r, uint8_t index);

} // namespace forge
