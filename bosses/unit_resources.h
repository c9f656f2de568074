// A boss unit's resources as a table: its sound effects, palette entries 192..255, planes, hit-mask picture
// and sprite sets. LoadUnitResources acquires them all, in the shared order, and ReleaseUnitResources frees
// them, so a unit's Load and Release are a table and a few lines of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/plane.h"
#include "runtime/archive.h"
#include "runtime/sprite_set.h"

// How a set's hit rectangle is made.
enum HitFit : int {
    HIT_NONE,      // the empty rectangle of a new set
    HIT_RECT,      // (mHitX, mHitY, mHitW, mHitH) in cell coordinates
    HIT_PLAIN,     // fitted on the mask picture's cell-sized window at (mHitX, mHitY)
    HIT_SYMMETRIC, // the same, made left-right symmetric
    HIT_SQUARE,    // the same, as a square about the cell centre
};

// One sprite set: mCount cells of mW x mH laid in rows of mColumns from (mX0, mY0) of plane mPlane, each
// mStepX (mStepY) from the last; cell i takes grid place i + mFirst.
struct SpriteSetRow {
    std::unique_ptr<SpriteSet>* mSet; // where the set is kept
    int mPlane;
    int mCount;
    int mColumns;
    int mX0, mY0, mW, mH;
    HitFit mHit;
    int mHitX, mHitY, mHitW, mHitH;
    int mHotX, mHotY;
    int mWithMasks = 0; // 1: a mask per cell, from the mask picture's cell grid at (mMaskX0, mMaskY0)
    int mMaskX0 = 0, mMaskY0 = 0;
    int mStepX = 0, mStepY = 0; // cell pitch across and down the plane (0: the cell's width and height)
    int mMaskColumns = 0;       // columns of the mask windows, cell-sized and adjoining (0: mColumns)
    int mFirst = 0;             // grid place of cell 0 (a set that goes on from another set's cells)
    int mStacked = 0;           // 1: every cell on the rectangle at (mX0, mY0) (masks kept apart from art)
    int mMaskPicture = 0;       // 1: the hit rectangle and the masks come from the second mask picture
    int mMaskStepX = 0, mMaskStepY = 0; // pitch of the mask windows instead (0: adjoining)
    const POINT* mOrigins = nullptr; // cell i's left and top, for a set not laid on a grid (null: the grid)
};

struct UnitResources {
    const char* mName;  // for the log: "vt070", ...
    const int* mSounds; // sound effect ids acquired by Load
    int mSoundCount;
    ArchiveEntry mPalette;         // 1,024 bytes; entries 192..255 go to vlt::gaBasePalette (offset 0: none)
    ArchiveEntry mMask;            // the 8-bit hit-mask picture, pitch 640 (offset 0: none)
    const uint32_t* mPlaneOffsets; // graphic-archive entries of the planes (0: a blank work plane)
    std::unique_ptr<CPlane>* mPlanes; // as many as mPlaneCount, kept by the unit
    int mPlaneCount;
    const SpriteSetRow* mSets;
    int mSetCount;
    ArchiveEntry mMask2{}; // a second hit-mask picture for rows that ask for it (offset 0: none)
};

// A unit's set rows, from an array or from a list the unit builds at start-up.
struct UnitSetList {
    const SpriteSetRow* mRows;
    int mCount;
    template <size_t Sets>
    constexpr UnitSetList(const SpriteSetRow (&sets)[Sets]) : mRows(sets), mCount(static_cast<int>(Sets)) {}
    UnitSetList(const std::vector<SpriteSetRow>& sets)
        : mRows(sets.data()), mCount(static_cast<int>(sets.size())) {}
};

// A unit's table from its arrays (their sizes taken from the arrays themselves).
template <size_t Sounds, size_t Planes>
constexpr UnitResources UnitResourceTable(const char* name, const int (&sounds)[Sounds], ArchiveEntry palette,
                                          ArchiveEntry mask, const uint32_t (&planeOffsets)[Planes],
                                          std::unique_ptr<CPlane> (&planes)[Planes], UnitSetList sets,
                                          ArchiveEntry mask2 = {}) {
    return {name,         sounds, static_cast<int>(Sounds), palette,    mask,
            planeOffsets, planes, static_cast<int>(Planes), sets.mRows, sets.mCount,
            mask2};
}

// The same for a unit without sound effects of its own.
template <size_t Planes>
constexpr UnitResources UnitResourceTable(const char* name, std::nullptr_t, ArchiveEntry palette,
                                          ArchiveEntry mask, const uint32_t (&planeOffsets)[Planes],
                                          std::unique_ptr<CPlane> (&planes)[Planes], UnitSetList sets,
                                          ArchiveEntry mask2 = {}) {
    return {name,       nullptr,     0,    palette, mask, planeOffsets, planes, static_cast<int>(Planes),
            sets.mRows, sets.mCount, mask2};
}

inline constexpr int UNIT_PALETTE_FIRST = 192;
inline constexpr int UNIT_MASK_PITCH = 640;

// Cell i of a row: its left and top on the plane, and the left and top of its mask window.
POINT UnitCellOrigin(const SpriteSetRow& row, int i);
POINT UnitMaskOrigin(const SpriteSetRow& row, int i);

// The sounds, the palette entries, the planes and the sets, in this order. A set row naming a plane the
// table lacks is skipped with a log line.
void LoadUnitResources(const UnitResources& resources);
// Deletes the sets, then the planes, then releases the sounds.
void ReleaseUnitResources(const UnitResources& resources);
