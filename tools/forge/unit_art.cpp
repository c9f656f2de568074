/*
 * Draws placeholder graphics for a unit from its table of sprite rows: a palette, a hit-mask
 * picture and the picture planes. The row tables decide where cells lie and how tall each picture
 * must be, so the size helpers and the drawing code walk the same rows with the same filters.
 * RegisterUnitArt ties these together, declaring the size each archive entry needs and then a
 * recipe that produces its bytes. The small figure helpers draw into a single cell and take their
 * colours as ramp and tone.
 */
#include "tools/forge/unit_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "runtime/archive.h"

namespace forge {

namespace {

// The hit kinds whose window must be drawn in the mask picture. Both UnitMaskRows and MakeUnitMask
// ask here, so the height always covers what is drawn.
bool IsFitted(HitFit hit) {
    return hit == HIT_SYMMETRIC || hit == HIT_SQUARE || hit == HIT_PLAIN;
}

// A disc of a quarter of the window's smaller side about its centre, in index 1.
void CentredDisc(Canvas& canvas, int x, int y, int w, int h) {
    Cell window(canvas, RECT{x, y, x + w, y + h});
    // The radius has a floor of 2, so tiny windows still get a mark: 32 by 48 gives 8, while 6 by
    // 6 would give 1.5 and gets 2.
    UnitDisc(window, w / 2.0, h / 2.0, std::max(2.0, std::min(w, h) * 0.25), 1);
}

} // namespace

// Each ramp fills eight entries, from its full colour down to an eighth of it: a base of 200 at
// level 3 is 200 * 5 / 8 = 125. Entries outside the range stay zero. There are eight ramps, so end
// must not pass UNIT_PALETTE_FIRST + 64.
std::vector<uint8_t> MakeUnitPalette(const UnitRgb (&ramps)[8], int end, int lightRed) {
    std::vector<uint8_t> bytes(PACKED_PALETTE_SIZE, 0);
    for (int i = UNIT_PALETTE_FIRST; i < std::min(end, 256); ++i) {
        const int level = (i - UNIT_PALETTE_FIRST) % 8;
        const UnitRgb base = ramps[(i - UNIT_PALETTE_FIRST) / 8];
        const int keep = 8 - level;
        const auto at = static_cast<size_t>(i) * 4;
        // The extra red goes to the lightest tone of each ramp only, capped so that the byte can't
        // wrap.
        bytes[at + 0] = static_cast<uint8_t>(std::min(255, base.r * keep / 8 + (level == 0 ? lightRed : 0)));
        bytes[at + 1] = static_cast<uint8_t>(base.g * keep / 8);
        bytes[at + 2] = static_cast<uint8_t>(base.b * keep / 8);
    }
    return bytes;
}

RECT UnitCellOf(const SpriteSetRow& row, int i) {
    const POINT at = UnitCellOrigin(row, i);
    return {at.x, at.y, at.x + row.mW, at.y + row.mH};
}

void ForEachUnitCell(const UnitResources& r, Canvas& canvas, const std::unique_ptr<SpriteSet>& set,
                     const std::function<void(Cell&, int)>& draw, const UnitCellRule& cellOf) {
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        // Rows are matched by the address of the pointer that owns the set, not by the set itself,
        // so the pointer may still be empty. Several rows may share one set, and i starts again
        // from 0 in each.
        if (row.mSet != &set) {
            continue;
        }
        for (int i = 0; i < row.mCount; ++i) {
            Cell cell(canvas, cellOf ? cellOf(row, i) : UnitCellOf(row, i));
            draw(cell, i);
        }
    }
}

// The lowest cell edge on the plane, or 0 if no row uses it. A custom cell rule must be the same
// one used for drawing, or the height won't fit the cells.
int UnitPlaneRows(const UnitResources& r, int plane, const UnitCellRule& cellOf) {
    int rows = 0;
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        if (row.mPlane != plane) {
            continue;
        }
        for (int i = 0; i < row.mCount; ++i) {
            const RECT cell = cellOf ? cellOf(row, i) : UnitCellOf(row, i);
            rows = std::max(rows, static_cast<int>(cell.bottom));
        }
    }
    return rows;
}

// A row can need space twice, once for its fitted hit window and once for its per-cell masks, so
// both are measured.
int UnitMaskRows(const UnitResources& r, int picture) {
    int rows = 0;
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        if (row.mMaskPicture != picture) {
            continue;
        }
        if (IsFitted(row.mHit)) {
            rows = std::max(rows, row.mHitY + row.mH);
        }
        if (row.mWithMasks) {
            for (int i = 0; i < row.mCount; ++i) {
                rows = std::max(rows, static_cast<int>(UnitMaskOrigin(row, i).y + row.mH));
            }
        }
    }
    return rows;
}

// A positive rows sets the height; otherwise it is measured from the table. A given shape replaces
// the disc in the fitted windows, but the per-cell masks below keep the disc.
std::vector<uint8_t> MakeUnitMask(const UnitResources& r, const UnitMaskShape& shape, int rows, int picture) {
    Canvas canvas(UNIT_MASK_PITCH, rows > 0 ? rows : UnitMaskRows(r, picture), 0);
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        if (!IsFitted(row.mHit) || row.mMaskPicture != picture) {
            continue;
        }
        if (shape) {
            Cell window(canvas, RECT{row.mHitX, row.mHitY, row.mHitX + row.mW, row.mHitY + row.mH});
            shape(window, row);
            continue;
        }
        CentredDisc(canvas, row.mHitX, row.mHitY, row.mW, row.mH);
    }
    // The windows the masks of a masked set are built from: the same disc, so a cell hits about its centre.
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        for (int i = 0; row.mWithMasks && row.mMaskPicture == picture && i < row.mCount; ++i) {
            const POINT at = UnitMaskOrigin(row, i);
            CentredDisc(canvas, at.x, at.y, row.mW, row.mH);
        }
    }
    return canvas.Bytes();
}

void UnitDisc(Cell& c, double cx, double cy, double r, uint8_t index) {
    // The centre is passed in half pixels, so one that lies between two pixels survives the
    // rounding: 7.5 becomes 15.
    c.Ring(static_cast<int>(std::lround(cx * 2)), static_cast<int>(std::lround(cy * 2)), 0.0, r, index);
}

// A unit vector for step i of count around the circle. Rows run downwards, so rising steps turn
// clockwise on screen: with a count of 8, step 2 points straight down. A count of 0 is treated as
// 1 to avoid dividing by zero.
void UnitDirection(int i, int count, double* ux, double* uy) {
    const double a = 2.0 * std::numbers::pi * i / std::max(count, 1);
    *ux = std::cos(a);
    *uy = std::sin(a);
}

// Drawn back to front along the direction: a dark tail, the body, then a pale spot on top. For
// size 10 the tail sits 6 behind the centre, the body 3 ahead and the spot 5 ahead.
void UnitComet(Cell& c, int i, int count, double size, int ramp, int pale) {
    double ux = 0, uy = 0;
    UnitDirection(i, count, &ux, &uy);
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    UnitDisc(c, cx - ux * size * 0.6, cy - uy * size * 0.6, size * 0.6, UnitTone(ramp, 3));
    UnitDisc(c, cx + ux * size * 0.3, cy + uy * size * 0.3, size, UnitTone(ramp, 1));
    UnitDisc(c, cx + ux * size * 0.5, cy + uy * size * 0.5, size * 0.4, UnitTone(pale, 0));
}

// Boxes are offsets from (cx, cy) scaled by k, and later ones cover earlier ones. A frame outside
// 0 to 7 gives the standing pose with the legs apart. Facing moves only the eye.
void UnitBlockFigure(Cell& c, int cx, int cy, int frame, bool faceRight, double k, int body, int trim,
                     int pale) {
    auto box = [&](double x, double y, double w, double h, uint8_t tone) {
        c.Fill(static_cast<int>(std::lround(cx + x * k)), static_cast<int>(std::lround(cy + y * k)),
               static_cast<int>(std::lround(w * k)), static_cast<int>(std::lround(h * k)), tone);
    };
    // One swing forward and back over eight frames. The legs take it with opposite signs and so do
    // the arms, vertically: at frame 2 the stride is 4, moving one leg 4 right and the other 4
    // left.
    static constexpr int kStride[8] = {0, 1, 2, 1, 0, -1, -2, -1};
    const bool walking = frame >= 0 && frame < 8;
    const double stride = walking ? kStride[frame] * 2.0 : 0.0;
    const double apart = walking ? 0.0 : 2.0;
    const double eye = faceRight ? 2.0 : -6.0;
    box(-8 - apart + stride, 10, 6, 17, UnitTone(body, 4)); // legs
    box(2 + apart - stride, 10, 6, 17, UnitTone(body, 3));
    box(-12, -12, 24, 22, UnitTone(body, 2)); // trunk and belt
    box(-12, 6, 24, 3, UnitTone(trim, 2));
    box(-17, -10 - stride, 5, 16, UnitTone(body, 3)); // arms
    box(12, -10 + stride, 5, 16, UnitTone(body, 3));
    box(-9, -26, 18, 14, UnitTone(body, 1)); // head, eye and hat
    box(eye, -22, 4, 4, UnitTone(pale, 0));
    box(-9, -29, 18, 3, UnitTone(trim, 1));
}

void RegisterUnitArt(Forge& forge, const UnitResources& r, const UnitRgb (&ramps)[8],
                     std::function<void(Canvas&, int)> drawPlane) {
    const std::string unit = r.mName;
    const auto maskSize = static_cast<uint32_t>(UnitMaskRows(r) * UNIT_MASK_PITCH);
    forge.Require(r.mPalette, unit + " palette", Need::Palette());
    forge.Require(r.mMask, unit + " hit-mask picture", Need::Between(maskSize, PACKED_PICTURE_SIZE));
    // The recipes hold this address and a reference to r, not copies, so both must outlive the
    // last run of a recipe.
    const UnitRgb(*colours)[8] = &ramps;
    forge.Recipe(r.mPalette, unit + " palette", PACKED_PALETTE,
                 [colours] { return MakeUnitPalette(*colours); });
    forge.Recipe(r.mMask, unit + " hit-mask picture", PACKED_EXPLICIT, [&r] { return MakeUnitMask(r); });
    // Shared by the recipes of all planes, which keeps the callback alive after this function
    // returns.
    auto draw = std::make_shared<std::function<void(Canvas&, int)>>(std::move(drawPlane));
    for (int p = 0; p < r.mPlaneCount; ++p) {
        if (r.mPlaneOffsets[p] == 0) {
            continue; // a blank work plane
        }
        const ArchiveEntry entry{ARC_GRAPHIC, r.mPlaneOffsets[p]};
        const std::string name = unit + " plane " + static_cast<char>('A' + p);
        const auto rows = UnitPlaneRows(r, p);
        // One byte per pixel at 640 across, so the entry must at least reach the lowest sprite row
        // on the plane.
        forge.Require(entry, name, Need::Between(static_cast<uint32_t>(rows * 640), PACKED_PICTURE_SIZE));
        forge.Recipe(entry, name, PACKED_EXPLICIT, [p, rows, draw] {
            Canvas canvas(640, rows);
            (*draw)(canvas, p);
            return canvas.Bytes();
        });
    }
}

} // namespace forge
