/*
 * Acquires and releases everything a boss unit draws and plays, driven by one table. Planes are
 * loaded before the sets because each set is built on a raw pointer to its plane, and release runs
 * the other way, sets first. The mask pictures exist only until LoadUnitResources returns, so the
 * sets take their hit rectangles and masks from them during the build. A palette that cannot be
 * read or a faulty row is logged and skipped, and the rest still loads.
 */
#include "bosses/unit_resources.h"

#include <algorithm>

#include "platform/error_log.h"
#include "runtime/palette.h"
#include "runtime/plane_loader.h"
#include "runtime/sound_manager.h"

namespace {

// The palette block's entries 192..255 over those of the base palette.
void LoadUnitPalette(const UnitResources& r) {
    if (r.mPalette.mOffset == 0) {
        return;
    }
    // Read into a local array first, so a failed read leaves vlt::gaBasePalette as it was.
    PALETTEENTRY palette[256];
    if (!ReadPalette(r.mPalette, palette)) {
        CErrorLog::OutF("%s::Load でパレットが読めない", r.mName);
        return;
    }
    for (int i = UNIT_PALETTE_FIRST; i < 256; ++i) {
        vlt::gaBasePalette[i] = palette[i];
    }
}

// A hit-mask picture read for the length of a Load. A missing one fits every rectangle on nothing (empty
// windows), logged by the reader.
class MaskPicture {
public:
    explicit MaskPicture(const ArchiveEntry& entry) {
        if (entry.mOffset != 0) {
            m_pixels = ReadPackedData(entry.mOffset, nullptr, 0, 0, entry.mArchive, 0, &m_size);
        }
    }
    ~MaskPicture() { FreePackedData(m_pixels); }
    // The destructor frees the buffer, so a copy would free it twice.
    MaskPicture(const MaskPicture&) = delete;
    MaskPicture& operator=(const MaskPicture&) = delete;

    // The height comes from the bytes read: 307,200 bytes at a pitch of 640 give 480 rows, and a
    // partial last row is left out. The view borrows the pixels and must not outlive this object.
    PictureView View() const {
        return {m_pixels, UNIT_MASK_PITCH, m_pixels ? static_cast<int>(m_size / UNIT_MASK_PITCH) : 0,
                UNIT_MASK_PITCH};
    }

private:
    uint8_t* m_pixels = nullptr;
    uint32_t m_size = 0;
};

void BuildSet(const UnitResources& r, const SpriteSetRow& row, const PictureView& mask) {
    // Returning here leaves the row's slot as it was. The null test on the plane also covers one
    // that failed to load.
    if (row.mPlane < 0 || row.mPlane >= r.mPlaneCount || !r.mPlanes[row.mPlane] || !row.mSet ||
        row.mCount < 1 || row.mColumns < 1) {
        CErrorLog::OutF("%s::Load のスプライト表に誤り (プレーン %d)", r.mName, row.mPlane);
        return;
    }
    auto set = std::make_unique<SpriteSet>(r.mPlanes[row.mPlane].get(), row.mCount, row.mWithMasks);
    // Cells go in before the hit rectangle and the hot spot, because setting a cell resets the
    // draw rectangle.
    for (int i = 0; i < row.mCount; ++i) {
        const POINT at = UnitCellOrigin(row, i);
        set->SetCell(i, at.x, at.y, row.mW, row.mH);
    }
    switch (row.mHit) {
    case HIT_NONE:
        break;
    case HIT_RECT:
        set->SetHitRect(row.mHitX, row.mHitY, row.mHitW, row.mHitH);
        break;
    case HIT_PLAIN:
        set->FitHitRect(mask, row.mHitX, row.mHitY);
        break;
    case HIT_SYMMETRIC:
        set->FitHitRectSymmetric(mask, row.mHitX, row.mHitY);
        break;
    case HIT_SQUARE:
        set->FitHitRectSquare(mask, row.mHitX, row.mHitY);
        break;
    }
    if (row.mWithMasks) {
        for (int i = 0; i < row.mCount; ++i) {
            const POINT at = UnitMaskOrigin(row, i);
            set->BuildMask(i, mask, at.x, at.y);
        }
    }
    set->SetHotSpot(row.mHotX, row.mHotY);
    *row.mSet = std::move(set);
}

} // namespace

// An explicit origin list wins over stacking, and stacking over the grid; the list must hold
// mCount entries. On the grid, with 6 columns of 96 x 96 cells and mFirst 4, cell 3 takes place 7,
// which is column 1 of row 1, or (96, 96) from the start.
POINT UnitCellOrigin(const SpriteSetRow& row, int i) {
    if (row.mOrigins) {
        return row.mOrigins[i];
    }
    if (row.mStacked) {
        return {row.mX0, row.mY0};
    }
    const int columns = std::max(row.mColumns, 1);
    const int stepX = row.mStepX > 0 ? row.mStepX : row.mW;
    const int stepY = row.mStepY > 0 ? row.mStepY : row.mH;
    const int place = i + row.mFirst;
    return {row.mX0 + (place % columns) * stepX, row.mY0 + (place / columns) * stepY};
}

// Mask windows count from cell 0 whatever mFirst is, and ignore both mOrigins and mStacked. With 5
// columns of 96 x 96 windows, cell 7 lies 192 across and 96 down from the mask start.
POINT UnitMaskOrigin(const SpriteSetRow& row, int i) {
    const int columns = row.mMaskColumns > 0 ? row.mMaskColumns : std::max(row.mColumns, 1);
    const int stepX = row.mMaskStepX > 0 ? row.mMaskStepX : row.mW;
    const int stepY = row.mMaskStepY > 0 ? row.mMaskStepY : row.mH;
    return {row.mMaskX0 + (i % columns) * stepX, row.mMaskY0 + (i / columns) * stepY};
}

void LoadUnitResources(const UnitResources& r) {
    if (vlt::mSoundManager) {
        for (int i = 0; i < r.mSoundCount; ++i) {
            vlt::mSoundManager->LoadSound(r.mSounds[i]);
        }
    }
    LoadUnitPalette(r);
    for (int i = 0; i < r.mPlaneCount; ++i) {
        r.mPlanes[i] = LoadPlane(ARC_GRAPHIC, r.mPlaneOffsets[i]);
    }
    // Both pictures are read once here and shared by every row.
    MaskPicture first(r.mMask);
    MaskPicture second(r.mMask2);
    for (int i = 0; i < r.mSetCount; ++i) {
        BuildSet(r, r.mSets[i], r.mSets[i].mMaskPicture == 1 ? second.View() : first.View());
    }
}

void ReleaseUnitResources(const UnitResources& r) {
    for (int i = 0; i < r.mSetCount; ++i) {
        // The pointer tested is the address of the slot, not the set in it; resetting a slot that
        // is already empty does nothing.
        if (r.mSets[i].mSet) {
            r.mSets[i].mSet->reset();
        }
    }
    for (int i = 0; i < r.mPlaneCount; ++i) {
        r.mPlanes[i].reset();
    }
    if (vlt::mSoundManager) {
        for (int i = 0; i < r.mSoundCount; ++i) {
            vlt::mSoundManager->ReleaseSound(r.mSounds[i]);
        }
    }
}
