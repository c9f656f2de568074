// What every boss unit's art recipes share: the cells of a sprite-set row, the rows a picture's cells and
// the mask's windows reach, and the mask picture with a centred disc in each window a hit is fitted on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "bosses/unit_resources.h"
#include "tools/forge/forge.h"
#include "tools/forge/pixel_art.h"

namespace forge {

// A unit palette is eight ramps of eight colours from entry 192, level 0 the lightest, each level an eighth
// darker. The last ramp stops at level 6, so that 255 stays the transparent index.
struct UnitRgb {
    int r, g, b;
};
constexpr uint8_t UnitTone(int ramp, int level) {
    return static_cast<uint8_t>(192 + ramp * 8 + std::clamp(level, 0, ramp == 7 ? 6 : 7));
}
// The 1,024 palette bytes: entries 0..191 black (the game keeps its own there), then the ramps of entries
// 192 up to end; lightRed is added to the red of every ramp's lightest level.
std::vector<uint8_t> MakeUnitPalette(const UnitRgb (&ramps)[8], int end = 256, int lightRed = 0);

// Cell i of a row as the unit cuts it.
RECT UnitCellOf(const SpriteSetRow& row, int i);
// How a unit cuts its cells, where one set is cut apart from the grid (UnitCellOf by default).
using UnitCellRule = std::function<RECT(const SpriteSetRow& row, int i)>;
// Calls draw for every cell of the set kept at set.
void ForEachUnitCell(const UnitResources& r, Canvas& canvas, const std::unique_ptr<SpriteSet>& set,
                     const std::function<void(Cell&, int)>& draw, const UnitCellRule& cellOf = {});
// The rows the cells of a plane reach.
int UnitPlaneRows(const UnitResources& r, int plane, const UnitCellRule& cellOf = {});
// The rows the mask windows of a mask picture (0 the first, 1 the second: SpriteSetRow::mMaskPicture) reach:
// the fitted windows and the cells that masks are built from.
int UnitMaskRows(const UnitResources& r, int picture = 0);
// The shape drawn into each fitted mask window (index 1 on 0).
using UnitMaskShape = std::function<void(Cell& window, const SpriteSetRow& row)>;
// The mask picture of `rows` rows (0: the rows its windows reach): shape in each fitted window (by default a
// disc of a quarter of the window's smaller side about its centre), and that disc in each window a masked
// set builds its masks from; of the rows that use mask picture `picture`.
std::vector<uint8_t> MakeUnitMask(const UnitResources& r, const UnitMaskShape& shape = {}, int rows = 0,
                                  int picture = 0);
// A filled disc of radius r about (cx, cy) in cell pixels (half pixels allowed).
void UnitDisc(Cell& c, double cx, double cy, double r, uint8_t index);
// A bullet of direction i of count about the cell centre: a darker tail behind, its body in ramp `ramp` and
// a light head ahead (ramp `pale`, level 0).
void UnitComet(Cell& c, int i, int count, double size, int ramp, int pale);
// An upright figure of plain rectangles (rows repeat, so it packs small) about (cx, cy), k pixels a unit of
// its 56-unit height: trunk and legs in ramp `body`, belt and hat in ramp `trim`, an eye (ramp `pale`) on
// the side it faces. Frames 0..7 walk, the arms swinging against the legs; any other stands, legs apart.
void UnitBlockFigure(Cell& c, int cx, int cy, int frame, bool faceRight, double k, int body, int trim,
                     int pale);

// Requires and makes the entries of a unit's table: its palette from ramps (which must outlive the
// forge's build), its mask picture with the shared discs, and each plane of an entry of its own on a canvas
// of the rows its cells reach, drawn by drawPlane(canvas, plane). They are named after the unit ("vt080
// palette", "vt080 hit-mask picture", "vt080 plane A", ...).
void RegisterUnitArt(Forge& forge, const UnitResources& r, const UnitRgb (&ramps)[8],
                     std::function<void(Canvas&, int)> drawPlane);

// The unit vector of direction i of count, 0 pointing right and counting toward down.
void UnitDirection(int i, int count, double* ux, double* uy);

} // namespace forge
