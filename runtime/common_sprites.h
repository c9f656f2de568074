// The common sprites: the sprite sets every screen shares (the 16x32 bitmap font, HUD glyphs and gauges,
// sparks and blasts, items, the 19 score-chip levels, the marker tag, stage captions, the menu cursor,
// window-frame pieces, the menu backdrop tile), and the drawing of text, large digits, the cursor, the
// drifting backdrop and window frames.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/plane.h"
#include "platform/timer.h"
#include "platform/types.h"
#include "runtime/archive.h"
#include "runtime/sprite_set.h"

// The graphic-archive entries of the common sprites: three picture planes and the hit-mask picture their
// item and chip sets are fitted on.
inline constexpr ArchiveEntry COMMON_PLANE_A_ENTRY{ARC_GRAPHIC, 661482};
inline constexpr ArchiveEntry COMMON_PLANE_B_ENTRY{ARC_GRAPHIC, 717407};
inline constexpr ArchiveEntry COMMON_PLANE_C_ENTRY{ARC_GRAPHIC, 758671};
inline constexpr ArchiveEntry COMMON_MASK_ENTRY{ARC_GRAPHIC, 802882};
// The palette of the common colours (entries 0..63), which the game scene and the menus read.
inline constexpr ArchiveEntry COMMON_PALETTE_ENTRY{ARC_GRAPHIC, 660871};

// The mask picture's pitch: its rows are 640 pixels apart. It may hold fewer than 480 rows.
inline constexpr int COMMON_MASK_PITCH = 640;

inline constexpr int COMMON_SLOT_COUNT = 56;
inline constexpr int SCORE_CHIP_LEVELS = 19;
inline constexpr int FIRST_SCORE_CHIP_SLOT = 28;  // slots 28..46: one per chip level
inline constexpr int FONT_COLOUR_BANK = 80;       // font cells of the second colour are 80 further on
inline constexpr int FONT_LARGE_DIGIT_CELL = 160; // cells 160..169: large "0".."9"
inline constexpr int FONT_LARGE_PERCENT_CELL = 170;
inline constexpr int FONT_NO_GLYPH_CELL = 43; // what a byte without a glyph draws
inline constexpr int BACKDROP_FILL_INDEX = 166;

// The three planes of the common sprites.
enum CommonPlane : int {
    COMMON_PLANE_A = 0,
    COMMON_PLANE_B = 1,
    COMMON_PLANE_C = 2,
};

// How a slot's hit rectangle is set.
enum CommonHit : int {
    COMMON_HIT_NONE = 0,   // no hit rectangle
    COMMON_HIT_RECT = 1,   // the rectangle (hitX, hitY, hitW, hitH) of the cell
    COMMON_HIT_WINDOW = 2, // fitted square on the mask picture's cell-sized window at (hitX, hitY)
};

// One slot of the common sprites (the score-chip slots come from gaScoreChipTable instead).
struct CommonSlotRecord {
    int mPlane; // CommonPlane
    int mCount; // cells
    int mHotX, mHotY;
    int mHit; // CommonHit
    int mHitX, mHitY, mHitW, mHitH;
};

// A run of cells of one slot: cells mFirst .. mFirst + mCount - 1, where cell mFirst + k is mW x mH at
// (mX0 + mDX * k, mY0 + mDY * k) of the slot's plane.
struct CommonCellRun {
    int mSlot;
    int mFirst, mCount;
    int mX0, mY0, mDX, mDY;
    int mW, mH;
};

// A score-chip level: mCount cells of mSize x mSize, cell k at (mX0 + mSize * (k mod mColumns),
// mY0 + mSize * (k div mColumns)) of plane C; its hit square is fitted on the mask window at (mMaskX,
// mMaskY).
struct ScoreChipRecord {
    int mCount, mX0, mY0, mColumns, mSize, mMaskX, mMaskY;
};

extern const ScoreChipRecord gaScoreChipTable[SCORE_CHIP_LEVELS];
// Character byte (read unsigned) to font cell of the first colour.
extern const std::array<uint8_t, 256> gaGlyphTable;

// The slot's record (for a chip slot, built from its chip record); the record of an empty slot (no cells)
// for a slot outside 0..55.
CommonSlotRecord GetCommonSlotRecord(int slot);
// Where cell `cell` of slot `slot` lies on the slot's plane; an empty rectangle when there is no such cell.
RECT GetCommonCellRect(int slot, int cell);

class CCommonSprites {
public:
    // Loads the planes, cuts the 56 slots (fitting the hit rectangles on the mask picture, read and freed
    // here), resets both timers and sets the backdrop drift to code 2.
    CCommonSprites();
    ~CCommonSprites();
    CCommonSprites(const CCommonSprites&) = delete;
    CCommonSprites& operator=(const CCommonSprites&) = delete;

    // Slot i (null outside 0..55).
    SpriteSet* GetSet(int i) const;
    SpriteSet* GetFontSet() const { return GetSet(3); }
    SpriteSet* GetIconSet() const { return GetSet(5); }
    SpriteSet* GetCursorSet() const { return GetSet(6); }
    SpriteSet* GetBackdropTile() const { return GetSet(7); }
    SpriteSet* GetCaptionSet() const { return GetSet(8); }
    SpriteSet* GetFrameSet() const { return GetSet(9); }
    SpriteSet* GetBannerSet() const { return GetSet(10); }

    // Alignment codes of DrawString, DrawDigits and DrawFrame: the anchor is a point of the drawn box,
    // 0 top-left, 1 top-centre, 2 top-right, 3 middle-left, 4 centre, 5 middle-right, 6 bottom-left,
    // 7 bottom-centre, 8 bottom-right; any other value counts as 0.
    //
    // Text in the bitmap font at the 16.16 anchor with 16.16 scales; a non-zero low byte of colour picks
    // the second colour bank.
    void DrawString(int32_t x, int32_t y, const char* text, int align, int32_t sx, int32_t sy,
                    uint32_t colour) const;
    // The same layout with the large digits: "0".."9" and "%" are drawn, any other byte leaves a gap.
    void DrawDigits(int32_t x, int32_t y, const char* text, int align, int32_t sx, int32_t sy,
                    uint32_t colour) const;
    // The menu cursor at the 16.16 position, turning over six frames of cursorPeriod milliseconds.
    void DrawCursor(int32_t x, int32_t y) const;
    // The same cursor grown about its middle with 16.16 scales, to stand around what it marks.
    void DrawCursorScaled(int32_t x, int32_t y, int32_t sx, int32_t sy) const;

    // The backdrop drift, code = 3 * row + column: columns 0, 1, 2 drift right, not, left; rows 0, 1, 2
    // down, not, up. Codes outside 0..8 change nothing.
    void SetBackdropScroll(int code);
    // Clears the screen to the backdrop fill and draws the drifting tile pattern, then advances the phase.
    void DrawBackdrop();

    // Window frames of 16-pixel pieces at 16.16 positions; a non-zero style picks the first set of pieces.
    void DrawFrameRow(int32_t x, int32_t y, int n, int style) const;
    void DrawFrameColumn(int32_t x, int32_t y, int n, int style) const;
    void DrawFrame(int32_t x, int32_t y, int w, int h, int style, int align) const;

private:
    void CutSlots(const PictureView& mask);
    // The anchor moved to the box's top-left for the alignment; w and h are 16.16 lengths.
    static void Align(int64_t& x, int64_t& y, int64_t w, int64_t h, int align);
    template <typename CellOf>
    void DrawGlyphs(int32_t x, int32_t y, const char* text, int align, int32_t sx, int32_t sy,
                    CellOf cellOf) const;

    std::unique_ptr<CPlane> m_planes[3];
    std::unique_ptr<SpriteSet> m_slots[COMMON_SLOT_COUNT];
    CTimer m_cursorTimer;
    int32_t m_cursorPeriod = 100;
    int32_t m_driftCode = 0;
    int32_t m_scrollX = 0;
    int32_t m_scrollY = 0;
    int32_t m_dirX = 0;
    int32_t m_dirY = 0;
    CTimer m_driftTimer;
};

namespace vlt {
// The common sprites of the running program (made and deleted by the root scene); null outside it.
extern CCommonSprites* mCommonSprites;
} // namespace vlt
