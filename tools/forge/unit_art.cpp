#include "tools/forge/unit_art.h"

#include <algorithm>
#include <cmath>

namespace forge {

namespace {

bool IsFitted(HitFit hit) {
    return hit == HIT_SYMMETRIC || hit == HIT_SQUARE || hit == HIT_PLAIN;
}

} // namespace

RECT UnitCellOf(const SpriteSetRow& row, int i) {
    const POINT at = UnitCellOrigin(row, i);
    return {at.x, at.y, at.x + row.mW, at.y + row.mH};
}

RECT UnitMaskWindowOf(const SpriteSetRow& row, int i) {
    const POINT at = UnitMaskOrigin(row, i);
    return {at.x, at.y, at.x + row.mW, at.y + row.mH};
}

void ForEachUnitCell(const UnitResources& r, Canvas& canvas, const std::unique_ptr<SpriteSet>& set,
                     const std::function<void(Cell&, int)>& draw) {
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        if (row.mSet != &set) {
            continue;
        }
        for (int i = 0; i < row.mCount; ++i) {
            Cell cell(canvas, UnitCellOf(row, i));
            draw(cell, i);
        }
    }
}

int UnitPlaneRows(const UnitResources& r, int plane) {
    int rows = 0;
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        if (row.mPlane != plane) {
            continue;
        }
        for (int i = 0; i < row.mCount; ++i) {
            rows = std::max(rows, static_cast<int>(UnitCellOf(row, i).bottom));
        }
    }
    return rows;
}

int UnitMaskRows(const UnitResources& r) {
    int rows = 0;
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        if (IsFitted(row.mHit)) {
            rows = std::max(rows, row.mHitY + row.mH);
        }
        for (int i = 0; row.mWithMasks && i < row.mCount; ++i) {
            rows = std::max(rows, static_cast<int>(UnitMaskWindowOf(row, i).bottom));
        }
    }
    return rows;
}

std::vector<uint8_t> MakeUnitMask(const UnitResources& r) {
    Canvas canvas(UNIT_MASK_PITCH, UnitMaskRows(r), 0);
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        if (!IsFitted(row.mHit)) {
            continue;
        }
        Cell window(canvas, RECT{row.mHitX, row.mHitY, row.mHitX + row.mW, row.mHitY + row.mH});
        const double radius = std::max(2.0, std::min(row.mW, row.mH) * 0.25);
        UnitDisc(window, row.mW / 2.0, row.mH / 2.0, radius, 1);
    }
    return canvas.Bytes();
}

std::vector<uint8_t> MakeUnitRampPalette(const UnitRgb (&ramps)[8]) {
    std::vector<uint8_t> bytes(PACKED_PALETTE_SIZE, 0);
    for (int i = UNIT_PALETTE_FIRST; i < 256; ++i) {
        const UnitRgb base = ramps[(i - UNIT_PALETTE_FIRST) / 8];
        const int keep = 8 - (i - UNIT_PALETTE_FIRST) % 8;
        const auto at = static_cast<size_t>(i) * 4;
        bytes[at + 0] = static_cast<uint8_t>(base.r * keep / 8);
        bytes[at + 1] = static_cast<uint8_t>(base.g * keep / 8);
        bytes[at + 2] = static_cast<uint8_t>(base.b * keep / 8);
    }
    return bytes;
}

void UnitDisc(Cell& c, double cx, double cy, double r, uint8_t index) {
    c.Ring(static_cast<int>(std::lround(cx * 2)), static_cast<int>(std::lround(cy * 2)), 0.0, r, index);
}

} // namespace forge
