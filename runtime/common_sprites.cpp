/*
 * Cuts the shared sprite sets out of three picture planes by constant layout tables, and draws
 * text, digits, the cursor, the backdrop and window frames with them. GetCommonSlotRecord and
 * GetCommonCellRect turn the tables into slot records and cell rectangles; the constructor loads
 * the planes first, then CutSlots builds one SpriteSet per slot from those two functions. The
 * drawing methods look up their set by slot and work in 16.16 coordinates, widened to 64 bits
 * where a sum could overflow. The cursor and the backdrop each read their own timer, so their
 * motion does not depend on the frame rate.
 */
#include "runtime/common_sprites.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/direct_draw.h"
#include "runtime/plane_loader.h"

namespace vlt {
CCommonSprites* mCommonSprites = nullptr;
} // namespace vlt

// The row index is the level and level n is slot 28 + n, so the order of the rows matters. Level
// 18 has 2 columns of 64-pixel cells: its cell 5 lies at x = 512 + 64 * 1 = 576, y = 224 + 64 * 2
// = 352.
const ScoreChipRecord gaScoreChipTable[SCORE_CHIP_LEVELS] = {
    // count  x0   y0  columns size maskX maskY
    {8, 256, 224, 8, 16, 0, 32},   // level 0
    {16, 256, 240, 16, 16, 0, 48}, // level 1
    {16, 0, 0, 16, 32, 0, 64},     // level 2
    {8, 0, 32, 8, 32, 0, 96},      // level 3
    {8, 0, 64, 8, 32, 0, 128},     // level 4
    {8, 0, 96, 8, 32, 0, 160},     // level 5
    {8, 0, 128, 8, 32, 0, 192},    // level 6
    {8, 0, 160, 8, 32, 0, 224},    // level 7
    {8, 0, 192, 8, 32, 0, 256},    // level 8
    {8, 0, 224, 8, 32, 0, 288},    // level 9
    {8, 0, 256, 8, 32, 0, 320},    // level 10
    {8, 256, 32, 8, 48, 32, 64},   // level 11
    {8, 256, 80, 8, 48, 32, 112},  // level 12
    {8, 256, 128, 8, 48, 32, 160}, // level 13
    {8, 256, 176, 8, 48, 32, 208}, // level 14
    {8, 0, 288, 8, 64, 80, 64},    // level 15
    {8, 0, 352, 8, 64, 80, 128},   // level 16
    {8, 0, 416, 8, 64, 80, 192},   // level 17
    {8, 512, 224, 2, 64, 144, 64}, // level 18
};

namespace {

// Every entry starts as the no-glyph cell, so a byte not named below still draws something. The
// cells stay within 1..46, which keeps the second colour bank (81..126) clear of the large digits
// at 160.
constexpr std::array<uint8_t, 256> MakeGlyphTable() {
    std::array<uint8_t, 256> t{};
    for (uint8_t& cell : t) {
        cell = FONT_NO_GLYPH_CELL;
    }
    // Both cases share the same shapes: 'A' and 'a' give cell 1, 'Z' and 'z' cell 26.
    for (int c = 0; c < 26; ++c) {
        t[static_cast<size_t>('A' + c)] = static_cast<uint8_t>(1 + c);
        t[static_cast<size_t>('a' + c)] = static_cast<uint8_t>(1 + c);
    }
    for (int c = 0; c < 10; ++c) {
        t[static_cast<size_t>('0' + c)] = static_cast<uint8_t>(30 + c);
    }
    t['.'] = 27;
    t['!'] = 28;
    t['_'] = 29;
    t[0x7F] = 29;
    t['-'] = 40;
    t['$'] = 41;
    t['#'] = 42;
    t['/'] = 44;
    t['%'] = 45;
    t[' '] = 46;
    return t;
}

// The slots other than the score chips: plane, hot spot and hit rectangle.
struct SlotRow {
    int slot;
    int plane;
    int hotX, hotY;
    int hit;
    // For COMMON_HIT_WINDOW, hitX and hitY are the window's corner on the mask picture, and hitW
    // and hitH go unused.
    int hitX, hitY, hitW, hitH;
};

constexpr int A = COMMON_PLANE_A;
constexpr int B = COMMON_PLANE_B;
constexpr int NO_HIT = COMMON_HIT_NONE;
constexpr int FIXED = COMMON_HIT_RECT;
constexpr int FITTED = COMMON_HIT_WINDOW;

// Slots 28..46 are absent because IsChipSlot sends them to gaScoreChipTable before this table is
// searched. Cell counts come from kCellRuns, so a slot added here needs runs there as well.
constexpr SlotRow kSlotRows[] = {
    // slot plane hot spot   hit
    {0, A, 4, 4, NO_HIT, 0, 0, 0, 0},      // title screen sparkles
    {1, A, 8, 8, NO_HIT, 0, 0, 0, 0},      // title screen sparkles
    {2, A, 16, 16, NO_HIT, 0, 0, 0, 0},    // title screen sparkles
    {3, A, 0, 0, NO_HIT, 0, 0, 0, 0},      // bitmap font
    {4, A, 0, 0, NO_HIT, 0, 0, 0, 0},      // small glyphs of the HUD and score popups
    {5, A, 16, 16, NO_HIT, 0, 0, 0, 0},    // icons (the marker; mission select board)
    {6, A, 8, 8, NO_HIT, 0, 0, 0, 0},      // menu cursor (frames 0-5), HUD
    {7, A, 0, 0, NO_HIT, 0, 0, 0, 0},      // backdrop tile
    {8, B, 0, 0, NO_HIT, 0, 0, 0, 0},      // stage captions
    {9, A, 0, 0, NO_HIT, 0, 0, 0, 0},      // window-frame pieces
    {10, A, 0, 0, NO_HIT, 0, 0, 0, 0},     // banner
    {11, A, 4, 4, NO_HIT, 0, 0, 0, 0},     // CSpark8
    {12, A, 4, 4, NO_HIT, 0, 0, 0, 0},     // CSpark8B
    {13, A, 8, 8, NO_HIT, 0, 0, 0, 0},     // CBlast16
    {14, A, 16, 16, NO_HIT, 0, 0, 0, 0},   // CBlast32
    {15, A, 8, 8, NO_HIT, 0, 0, 0, 0},     // CSpark16
    {16, A, 8, 8, NO_HIT, 0, 0, 0, 0},     // not drawn by any screen
    {17, A, 0, 8, NO_HIT, 0, 0, 0, 0},     // narrow glyphs of the HUD and score popups
    {18, A, 64, 64, NO_HIT, 0, 0, 0, 0},   // bomb shock rings
    {19, A, 24, 24, NO_HIT, 0, 0, 0, 0},   // stage selection screen
    {20, A, 0, 14, NO_HIT, 0, 0, 0, 0},    // HUD
    {21, A, 0, 7, NO_HIT, 0, 0, 0, 0},     // HUD gauges
    {22, A, 16, 16, FIXED, 0, 0, 32, 32},  // CSpeedItem, CDroppedSpeedItem
    {23, A, 16, 16, FIXED, 0, 0, 32, 32},  // not drawn by any screen
    {24, A, 16, 16, FITTED, 64, 0, 0, 0},  // CBombItem, mission select board
    {25, A, 16, 16, FITTED, 96, 0, 0, 0},  // CShieldItem
    {26, A, 16, 16, FITTED, 160, 0, 0, 0}, // CStockItem
    {27, A, 16, 16, FITTED, 192, 0, 0, 0}, // CChipItem
    {47, A, -6, 22, NO_HIT, 0, 0, 0, 0},   // CMarkerTag frame, one per quadrant
    {48, A, 102, 22, NO_HIT, 0, 0, 0, 0},  // CMarkerTag frame
    {49, A, -6, -6, NO_HIT, 0, 0, 0, 0},   // CMarkerTag frame
    {50, A, 102, -6, NO_HIT, 0, 0, 0, 0},  // CMarkerTag frame
    {51, A, 0, 0, NO_HIT, 0, 0, 0, 0},     // CMarkerTag body
    {52, A, 0, 0, NO_HIT, 0, 0, 0, 0},     // CMarkerTag labels
    {53, A, 0, 0, NO_HIT, 0, 0, 0, 0},     // CMarkerTag digits
    {54, A, 8, 16, NO_HIT, 0, 0, 0, 0},    // collection and configuration screens
    {55, A, 16, 16, NO_HIT, 0, 0, 0, 0},   // CSpinZoom
};

// Cells that do not lie on one straight line are split into several runs. Font cell 85 falls in
// the run starting at 80, so k = 5 and its corner is (0 + 16 * 5, 416) = (80, 416). Runs of one
// slot must not overlap, since the first match wins; a cell in a gap between runs would get an
// empty rectangle.
constexpr CommonCellRun kCellRuns[] = {
    // slot first count  x0   y0   dx   dy    w    h
    {0, 0, 8, 448, 112, 8, 0, 8, 8},
    {1, 0, 8, 256, 96, 16, 0, 16, 16},
    {2, 0, 8, 256, 64, 32, 0, 32, 32},
    {3, 0, 40, 0, 352, 16, 0, 16, 32}, // font: 40 cells a row, rows 11..14 of 32 pixels
    {3, 40, 40, 0, 384, 16, 0, 16, 32},
    {3, 80, 40, 0, 416, 16, 0, 16, 32},
    {3, 120, 40, 0, 448, 16, 0, 16, 32},
    {3, 160, 11, 0, 224, 16, 0, 16, 32}, // large digits and "%"
    {4, 0, 12, 240, 192, 8, 0, 8, 8},
    {4, 12, 1, 240, 200, 0, 0, 16, 8},
    {4, 13, 1, 256, 200, 0, 0, 32, 8},
    {4, 14, 1, 280, 200, 0, 0, 5, 8},
    {5, 0, 16, 0, 0, 32, 0, 32, 32},
    {6, 0, 7, 128, 192, 16, 0, 16, 16},
    {7, 0, 1, 512, 0, 0, 0, 128, 128},
    {8, 0, 15, 0, 0, 0, 32, 256, 32},
    {8, 15, 15, 272, 0, 0, 32, 256, 32},
    {9, 0, 14, 128, 208, 16, 0, 16, 16},
    {10, 0, 1, 176, 224, 0, 0, 160, 32},
    {11, 0, 16, 384, 96, 8, 0, 8, 8},
    {12, 0, 16, 384, 104, 8, 0, 8, 8},
    {13, 0, 11, 256, 112, 16, 0, 16, 16},
    {14, 0, 11, 0, 128, 32, 0, 32, 32},
    {15, 0, 15, 0, 96, 16, 0, 16, 16},
    {16, 0, 15, 0, 112, 16, 0, 16, 16},
    {17, 0, 40, 16, 160, 8, 0, 8, 32},
    {17, 40, 2, 0, 160, 8, 0, 8, 32},
    {18, 0, 2, 384, 144, 128, 0, 128, 128},
    {19, 0, 1, 336, 160, 0, 0, 48, 48},
    {20, 0, 1, 0, 288, 0, 0, 48, 16},
    {21, 0, 4, 48, 288, 0, 8, 128, 8},
    {22, 0, 8, 0, 64, 32, 0, 32, 32},
    {23, 0, 8, 256, 32, 32, 0, 32, 32},
    {24, 0, 8, 80, 256, 32, 0, 32, 32},
    {25, 0, 16, 0, 32, 32, 0, 32, 32},
    {26, 0, 8, 0, 320, 32, 0, 32, 32},
    {27, 0, 7, 256, 320, 32, 0, 32, 32},
    {27, 7, 1, 352, 208, 0, 0, 32, 32},
    {47, 0, 1, 544, 272, 0, 0, 96, 16},
    {48, 0, 1, 544, 288, 0, 0, 96, 16},
    {49, 0, 1, 544, 304, 0, 0, 96, 16},
    {50, 0, 1, 544, 320, 0, 0, 96, 16},
    {51, 0, 1, 480, 272, 0, 0, 64, 32},
    {52, 0, 4, 480, 304, 0, 8, 32, 8},
    {53, 0, 12, 480, 336, 5, 0, 5, 8},
    {54, 0, 2, 0, 192, 16, 0, 16, 32},
    {55, 0, 16, 128, 448, 32, 0, 32, 32},
};

bool IsChipSlot(int slot) {
    return slot >= FIRST_SCORE_CHIP_SLOT && slot < FIRST_SCORE_CHIP_SLOT + SCORE_CHIP_LEVELS;
}

const SlotRow* FindSlotRow(int slot) {
    for (const SlotRow& row : kSlotRows) {
        if (row.slot == slot) {
            return &row;
        }
    }
    return nullptr;
}

// A 16.16 position held inside the 32-bit range, so a position far off the screen stays off it.
int32_t ToFx(int64_t v) {
    // The range holds about -32768..32767 pixels. A plain cast would wrap a larger position round
    // and could bring a distant piece back into view.
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t Sign(int32_t v) {
    return (v > 0) - (v < 0);
}

// Division rounding toward minus infinity (m > 0).
int64_t FloorDiv(int64_t v, int64_t m) {
    // C++ division truncates toward zero, so a negative v that is no multiple of m needs one less:
    // for v = -1 and m = 74, q is 0, 0 * 74 > -1, and the result is -1.
    const int64_t q = v / m;
    return q * m > v ? q - 1 : q;
}

constexpr int64_t kOne = 0x10000;
constexpr int32_t kHalfPixel = 0x8000;
// The backdrop pattern: 128-pixel tiles on a 272-pixel pitch, rows 74 pixels apart, each shifted 104
// pixels against the one above, drifting 1966/65536 pixel per millisecond.
constexpr int64_t kTilePitch = 272 * kOne;
constexpr int64_t kRowPitch = 74 * kOne;
constexpr int64_t kRowShift = 104 * kOne;
constexpr int64_t kDriftPerMs = 1966;
constexpr int kCursorFrames = 6;

} // namespace

const std::array<uint8_t, 256> gaGlyphTable = MakeGlyphTable();

CommonSlotRecord GetCommonSlotRecord(int slot) {
    if (IsChipSlot(slot)) {
        // Slot 33, for example, is level 5. The hot spot of a chip is the middle of its square
        // cell.
        const ScoreChipRecord& chip = gaScoreChipTable[slot - FIRST_SCORE_CHIP_SLOT];
        return CommonSlotRecord{COMMON_PLANE_C,
                                chip.mCount,
                                chip.mSize / 2,
                                chip.mSize / 2,
                                COMMON_HIT_WINDOW,
                                chip.mMaskX,
                                chip.mMaskY,
                                0,
                                0};
    }
    const SlotRow* row = FindSlotRow(slot);
    if (!row) {
        // Plane A keeps mPlane a valid index for CutSlots although there is no cell to cut.
        return CommonSlotRecord{COMMON_PLANE_A, 0, 0, 0, COMMON_HIT_NONE, 0, 0, 0, 0};
    }
    // The count is one past the highest cell of any run, whatever the order of the runs: slot 27
    // has cells 0..6 and 7, so max(7, 8) = 8.
    int count = 0;
    for (const CommonCellRun& run : kCellRuns) {
        if (run.mSlot == slot) {
            count = std::max(count, run.mFirst + run.mCount);
        }
    }
    return CommonSlotRecord{row->plane, count,     row->hotX, row->hotY, row->hit,
                            row->hitX,  row->hitY, row->hitW, row->hitH};
}

RECT GetCommonCellRect(int slot, int cell) {
    if (IsChipSlot(slot)) {
        const ScoreChipRecord& chip = gaScoreChipTable[slot - FIRST_SCORE_CHIP_SLOT];
        // Without this test the grid formula would give a rectangle outside the level's own cells.
        if (cell < 0 || cell >= chip.mCount) {
            return RECT{};
        }
        const int x = chip.mX0 + chip.mSize * (cell % chip.mColumns);
        const int y = chip.mY0 + chip.mSize * (cell / chip.mColumns);
        return RECT{x, y, x + chip.mSize, y + chip.mSize};
    }
    for (const CommonCellRun& run : kCellRuns) {
        if (run.mSlot == slot && cell >= run.mFirst && cell < run.mFirst + run.mCount) {
            const int k = cell - run.mFirst;
            const int x = run.mX0 + run.mDX * k, y = run.mY0 + run.mDY * k;
            return RECT{x, y, x + run.mW, y + run.mH};
        }
    }
    return RECT{};
}

CCommonSprites::CCommonSprites() {
    // The order must match CommonPlane, whose values index m_planes.
    const ArchiveEntry planes[3] = {COMMON_PLANE_A_ENTRY, COMMON_PLANE_B_ENTRY, COMMON_PLANE_C_ENTRY};
    for (int i = 0; i < 3; ++i) {
        m_planes[i] = LoadPlane(planes[i].mArchive, planes[i].mOffset);
    }
    // The mask picture may hold only the rows its windows use: whatever lies beyond them reads as 0.
    uint32_t size = 0;
    uint8_t* mask =
        ReadPackedData(COMMON_MASK_ENTRY.mOffset, nullptr, 0, 0, COMMON_MASK_ENTRY.mArchive, 0, &size);
    // Only whole rows count: 256000 bytes make 400 rows, and a partial last row is left out. A
    // failed read gives a view of no rows, and construction goes on.
    const PictureView view{mask, COMMON_MASK_PITCH, mask ? static_cast<int>(size / COMMON_MASK_PITCH) : 0,
                           COMMON_MASK_PITCH};
    // The planes must be loaded by now, because each set takes a pointer to one, and the mask
    // buffer must last until the hit squares are fitted.
    CutSlots(view);
    FreePackedData(mask);

    m_cursorTimer.Reset();
    m_driftTimer.Reset();
    // Must not be 0: both cursor methods divide by it.
    m_cursorPeriod = 100;
    SetBackdropScroll(2);
}

// Members are destroyed in reverse order of declaration, so the sets in m_slots go before the
// planes they point to.
CCommonSprites::~CCommonSprites() = default;

// Every slot gets a set, so after construction GetSet returns null only for an index out of range.
void CCommonSprites::CutSlots(const PictureView& mask) {
    for (int slot = 0; slot < COMMON_SLOT_COUNT; ++slot) {
        const CommonSlotRecord record = GetCommonSlotRecord(slot);
        auto set = std::make_unique<SpriteSet>(m_planes[record.mPlane].get(), record.mCount, 0);
        for (int cell = 0; cell < record.mCount; ++cell) {
            const RECT r = GetCommonCellRect(slot, cell);
            set->SetCell(cell, r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
        if (record.mHit == COMMON_HIT_RECT) {
            set->SetHitRect(record.mHitX, record.mHitY, record.mHitW, record.mHitH);
        } else if (record.mHit == COMMON_HIT_WINDOW) {
            // The window on the mask is as large as a cell, so the cells are set before this call.
            set->FitHitRectSquare(mask, record.mHitX, record.mHitY);
        }
        set->SetHotSpot(record.mHotX, record.mHotY);
        m_slots[slot] = std::move(set);
    }
}

SpriteSet* CCommonSprites::GetSet(int i) const {
    return i >= 0 && i < COMMON_SLOT_COUNT ? m_slots[i].get() : nullptr;
}

// Codes 0..8 read as column = code mod 3 and row = code div 3; the first switch handles the
// column, the second the row. For a box 48 pixels wide, code 4 moves x left by 24 pixels and code
// 5 by 48.
void CCommonSprites::Align(int64_t& x, int64_t& y, int64_t w, int64_t h, int align) {
    switch (align) {
    case 1:
    case 4:
    case 7:
        x -= w / 2;
        break;
    case 2:
    case 5:
    case 8:
        x -= w;
        break;
    default:
        break;
    }
    switch (align) {
    case 3:
    case 4:
    case 5:
        y -= h / 2;
        break;
    case 6:
    case 7:
    case 8:
        y -= h;
        break;
    default:
        break;
    }
}

// DrawString and DrawDigits differ only in cellOf, which maps a byte to a font cell or to a
// negative value for a gap. The text is laid out as a single line; a line break gets no special
// treatment.
template <typename CellOf>
void CCommonSprites::DrawGlyphs(int32_t x, int32_t y, const char* text, int align, int32_t sx, int32_t sy,
                                CellOf cellOf) const {
    const SpriteSet* font = GetFontSet();
    if (!text || !font) {
        return;
    }
    const size_t n = std::strlen(text);
    // 16.16 lengths: a cell is 16.0 by 32.0 before scaling.
    const int64_t advance = 16 * static_cast<int64_t>(sx);
    const int64_t height = 32 * static_cast<int64_t>(sy);
    int64_t px = x, py = y;
    // The box counts every byte, gaps included. Three characters at sx = 0x10000 span 3 * 16 = 48
    // pixels, so code 1 starts them 24 pixels left of the anchor.
    Align(px, py, advance * static_cast<int64_t>(n), height, align);
    for (size_t i = 0; i < n; ++i) {
        // Where char is signed, a byte above 0x7F would be negative without this cast and index
        // before the start of gaGlyphTable.
        const int cell = cellOf(static_cast<uint8_t>(text[i]));
        if (cell >= 0) {
            font->DrawScaledXY(cell, ToFx(px), ToFx(py), sx, sy);
        }
        // A gap advances too, so the glyphs after it keep their places.
        px += advance;
    }
}

void CCommonSprites::DrawString(int32_t x, int32_t y, const char* text, int align, int32_t sx, int32_t sy,
                                uint32_t colour) const {
    // Only the low byte counts: 0x0100 still picks the first bank. In the second bank 'A' is cell
    // 1 + 80 = 81.
    const int bank = (colour & 0xFF) != 0 ? FONT_COLOUR_BANK : 0;
    DrawGlyphs(x, y, text, align, sx, sy, [bank](uint8_t c) { return gaGlyphTable[c] + bank; });
}

void CCommonSprites::DrawDigits(int32_t x, int32_t y, const char* text, int align, int32_t sx, int32_t sy,
                                uint32_t /*colour*/) const {
    // The text "50%" gives cells 165, 160 and 170. The colour argument has no effect here.
    DrawGlyphs(x, y, text, align, sx, sy, [](uint8_t c) {
        if (c >= '0' && c <= '9') {
            return FONT_LARGE_DIGIT_CELL + (c - '0');
        }
        return c == '%' ? FONT_LARGE_PERCENT_CELL : -1;
    });
}

void CCommonSprites::DrawCursor(int32_t x, int32_t y) const {
    const SpriteSet* cursor = GetCursorSet();
    if (!cursor) {
        return;
    }
    // At 250 ms the frame is 250 / 100 % 6 = 2, and a full cycle takes 600 ms. Slot 6 has a
    // seventh cell, which the modulo keeps out of the animation.
    const uint32_t frame = m_cursorTimer.Get() / static_cast<uint32_t>(m_cursorPeriod) % kCursorFrames;
    cursor->Draw(static_cast<int>(frame), x, y);
}

void CCommonSprites::DrawCursorScaled(int32_t x, int32_t y, int32_t sx, int32_t sy) const {
    const SpriteSet* cursor = GetCursorSet();
    if (!cursor) {
        return;
    }
    // Same timer and period as DrawCursor, so both forms turn over in step.
    const uint32_t frame = m_cursorTimer.Get() / static_cast<uint32_t>(m_cursorPeriod) % kCursorFrames;
    cursor->DrawScaledXY(static_cast<int>(frame), x, y, sx, sy);
}

void CCommonSprites::SetBackdropScroll(int code) {
    if (code < 0 || code > 8) {
        return;
    }
    // DrawBackdrop uses only the sign of these values; the speed is kDriftPerMs. Code 7 is column
    // 1, row 2: no sideways drift, and upward.
    static constexpr int32_t kDirection[3] = {kHalfPixel, 0, -kHalfPixel};
    m_driftCode = code;
    m_dirX = kDirection[code % 3];
    m_dirY = kDirection[code / 3];
}

void CCommonSprites::DrawBackdrop() {
    if (m_lpDraw) {
        // The fill colour belongs to the shared draw object, so it is put back for whoever draws
        // next.
        const uint32_t saved = m_lpDraw->GetFillColor();
        m_lpDraw->SetFillColor(BACKDROP_FILL_INDEX);
        m_lpDraw->Clear();
        m_lpDraw->SetFillColor(saved);
    }
    if (const SpriteSet* tile = GetBackdropTile()) {
        int64_t rowX = m_scrollX;
        // m_scrollY is below 74 pixels, so the first row of 128-pixel tiles ends above the screen
        // and no strip at the top stays bare.
        for (int64_t y = m_scrollY - 256 * kOne; y < 480 * kOne; y += kRowPitch) {
            // rowX is below one pitch, so starting a pitch to the left covers the screen's left
            // edge.
            for (int64_t x = rowX - kTilePitch; x < 640 * kOne; x += kTilePitch) {
                tile->Draw(0, ToFx(x), ToFx(y));
            }
            // From 0 the rows start at 104, 208, then 312 - 272 = 40 pixels; the modulo keeps the
            // start within one pitch.
            rowX = (rowX + kRowShift) % kTilePitch;
        }
    }
    // The phase for the next frame, from the drift timer alone. The products are 64-bit and folded into
    // the pattern's period at once, so the phase stays exact however long the timer runs.
    const int64_t t = m_driftTimer.Get();
    int64_t scrollX = Sign(m_dirX) * kDriftPerMs * t;
    int64_t scrollY = Sign(m_dirY) * kDriftPerMs * t;
    // Taking whole rows off y renumbers the rows, so x must go back 104 pixels for each, or the
    // pattern would jump sideways. With code 2 after 10000 ms the drift is about (-300, 300)
    // pixels: 4 rows come off, leaving y = 4, and x = -300 - 416 = -716 folds to 100.
    const int64_t rows = FloorDiv(scrollY, kRowPitch);
    scrollY -= rows * kRowPitch;
    scrollX -= rows * kRowShift;
    scrollX -= FloorDiv(scrollX, kTilePitch) * kTilePitch;
    m_scrollX = static_cast<int32_t>(scrollX);
    m_scrollY = static_cast<int32_t>(scrollY);
}

void CCommonSprites::DrawFrameRow(int32_t x, int32_t y, int n, int style) const {
    const SpriteSet* frame = GetFrameSet();
    if (!frame) {
        return;
    }
    // Cells 0..5 and 6..11 are two sets in the same order: a row uses the first three pieces of a
    // set, a column the last three. With n = 3 the closing piece stands 64 pixels after the first.
    const int first = style != 0 ? 0 : 6;
    frame->Draw(first, x, y);
    for (int k = 1; k <= n; ++k) {
        frame->Draw(first + 1, ToFx(x + 16 * kOne * k), y);
    }
    frame->Draw(first + 2, ToFx(x + 16 * kOne * (static_cast<int64_t>(n) + 1)), y);
}

void CCommonSprites::DrawFrameColumn(int32_t x, int32_t y, int n, int style) const {
    const SpriteSet* frame = GetFrameSet();
    if (!frame) {
        return;
    }
    const int first = style != 0 ? 0 : 6;
    // A column takes its pieces in descending order: first + 5 on top, first + 4 between, first +
    // 3 at the bottom.
    frame->Draw(first + 5, x, y);
    for (int k = 1; k <= n; ++k) {
        frame->Draw(first + 4, x, ToFx(y + 16 * kOne * k));
    }
    frame->Draw(first + 3, x, ToFx(y + 16 * kOne * (static_cast<int64_t>(n) + 1)));
}

void CCommonSprites::DrawFrame(int32_t x, int32_t y, int w, int h, int style, int align) const {
    const SpriteSet* frame = GetFrameSet();
    if (!frame) {
        return;
    }
    // The distance from the left column to the right one, not the full extent, which is a piece
    // wider: w = 10 gives 176 pixels, just where DrawFrameRow puts its closing piece.
    const int64_t width = 16 * kOne * (static_cast<int64_t>(w) + 1);
    const int64_t height = 16 * kOne * (static_cast<int64_t>(h) + 1);
    int64_t px = x, py = y;
    Align(px, py, width, height, align);
    const int32_t left = ToFx(px), top = ToFx(py);
    // The order decides the corners: the rows draw over the ends of the left column, and the right
    // column draws over the ends of the rows.
    DrawFrameColumn(left, top, h, style);
    DrawFrameRow(left, top, w, style);
    DrawFrameRow(left, ToFx(py + height), w, style);
    DrawFrameColumn(ToFx(px + width), top, h, style);
    // Pieces 12 and 13 belong to neither set of six; one goes on last, over the top-left corner.
    frame->Draw(style != 0 ? 12 : 13, left, top);
}
