#include "tools/forge/unit_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/archive.h"

namespace forge {

namespace {

bool IsFitted(HitFit hit) {
    return hit == HIT_SYMMETRIC || hit == HIT_SQUARE || hit == HIT_PLAIN;
}

// A disc of a quarter of the window's smaller side about its centre, in index 1.
void CentredDisc(Canvas& canvas, int x, int y, int w, int h) {
    Cell window(canvas, RECT{x, y, x + w, y + h});
    UnitDisc(window, w / 2.0, h / 2.0, std::max(2.0, std::min(w, h) * 0.25), 1);
}

} // namespace

std::vector<uint8_t> MakeUnitPalette(const UnitRgb (&ramps)[8], int end, int lightRed) {
    std::vector<uint8_t> bytes(PACKED_PALETTE_SIZE, 0);
    for (int i = UNIT_PALETTE_FIRST; i < std::min(end, 256); ++i) {
        const int level = (i - UNIT_PALETTE_FIRST) % 8;
        const UnitRgb base = ramps[(i - UNIT_PALETTE_FIRST) / 8];
        const int keep = 8 - level;
        const auto at = static_cast<size_t>(i) * 4;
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
        if (row.mSet != &set) {
            continue;
        }
        for (int i = 0; i < row.mCount; ++i) {
            Cell cell(canvas, cellOf ? cellOf(row, i) : UnitCellOf(row, i));
            draw(cell, i);
        }
    }
}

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
    c.Ring(static_cast<int>(std::lround(cx * 2)), static_cast<int>(std::lround(cy * 2)), 0.0, r, index);
}

void UnitDirection(int i, int count, double* ux, double* uy) {
    const double a = 2.0 * std::numbers::pi * i / std::max(count, 1);
    *ux = std::cos(a);
    *uy = std::sin(a);
}

} // namespace forge
