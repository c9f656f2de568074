/*
 * Checks sprite drawing by reading pixels back. Most drawing tests paint the cells of a sprite set
 * in telling colours, clear the back surface, call a draw method and look at which colour landed
 * where. The backdrop tests mark one pixel of the tile instead and compare the marks found with a
 * separate 64-bit model of the drift. Tests that depend on time advance the backend's clock
 * themselves, so cursor frames and backdrop phases are exact. The remaining tests look at hit
 * rectangles, the cell tables and sprites built from a short mask or from no archive.
 */
#include "runtime/common_sprites.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/common_data.h"
#include "tests/support/work_dir.h"
#include "tools/forge/archive_builder.h"

namespace {

// 1.0 in 16.16 fixed point, used for positions and for the scales sx and sy alike; kOne / 2 draws
// at half size.
constexpr int32_t kOne = 0x10000;

// The product is a 32-bit int, so whole pixels up to 32767 fit. The drift model below adds these
// up in int64_t.
constexpr int32_t Fx(int pixels) {
    return pixels * kOne;
}

// Each cell's own colour once PaintCells has filled it.
uint8_t CellColour(int cell) {
    // Results run from 1 to 254, so a painted cell can't be mistaken for the 0 that ClearBack
    // leaves. Cells 254 apart would share a colour: 0 and 254 both give 1.
    return static_cast<uint8_t>(1 + cell % 254);
}

// Fills every cell of the set on its plane with CellColour(cell), so a drawn cell shows which it was.
void PaintCells(const SpriteSet& set) {
    CSurface* surface = set.Plane()->GetSurface();
    // ASSERT_NE returns from this helper alone, which is why the helper must be void; the calling
    // test goes on and its block checks then fail.
    ASSERT_NE(surface, nullptr);
    for (int i = 0; i < set.Count(); ++i) {
        const RECT r = set.Cell(i);
        surface->ColorFill(&r, CellColour(i));
    }
}

class CommonSpritesTest : public testing_support::CommonSpritesFixture {
protected:
    uint8_t At(int x, int y) { return Back().Row(y)[x]; }
    void ClearBack() { Back().ColorFill(nullptr, 0); }
    // Whether the w x h block at (x, y) shows cell's colour at its corners and centre.
    ::testing::AssertionResult BlockIs(int x, int y, int w, int h, uint8_t colour) {
        // Right and bottom edges are exclusive, hence the - 1: a 16 x 32 block at (100, 50) is
        // read at (115, 81) and not at (116, 82). The centre point is (108, 66).
        const std::pair<int, int> points[] = {
            {x, y}, {x + w - 1, y}, {x, y + h - 1}, {x + w - 1, y + h - 1}, {x + w / 2, y + h / 2}};
        for (auto [px, py] : points) {
            if (At(px, py) != colour) {
                return ::testing::AssertionFailure()
                       << "(" << px << ", " << py << ") is " << int{At(px, py)} << ", not " << int{colour};
            }
        }
        return ::testing::AssertionSuccess();
    }
};

struct TextCase {
    const char* name;
    const char* text;
    // For 0 to 8, align % 3 picks the left, centre or right of the box as the anchor and align / 3
    // its top, middle or bottom.
    int align;
    int32_t sx, sy;
    uint32_t colour;
    int x, y;      // the anchor in pixels
    int left, top; // where the first cell lands
    // One entry per character, in order. The test also derives the width of the box from the size
    // of this list.
    std::vector<int> cells;
};

TEST_F(CommonSpritesTest, DrawStringPicksGlyphBankAndPlace) {
    PaintCells(*sprites->GetFontSet());
    // Upper and lower case share a cell, and colours 1 and 7 use the bank 80 cells further on: 'A'
    // is cell 1 in colour 0 and 81 in colour 1. Characters without a glyph show cell 43. Ten
    // characters make a box of 160 x 32, so centring on (320, 240) starts it at (320 - 80, 240 -
    // 16) = (240, 224).
    const TextCase cases[] = {
        {"three glyphs", "Ab1", 0, kOne, kOne, 0, 100, 50, 100, 50, {1, 2, 31}},
        {"second colour bank", "Ab1", 0, kOne, kOne, 1, 100, 50, 100, 50, {81, 82, 111}},
        {"only the colour's low byte counts", "Ab1", 0, kOne, kOne, 0x100, 100, 50, 100, 50, {1, 2, 31}},
        {"centred ten characters",
         "ABCDEFGHIJ",
         4,
         kOne,
         kOne,
         0,
         320,
         240,
         240,
         224,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"bottom-right", "Z.", 8, kOne, kOne, 0, 300, 300, 268, 268, {26, 27}},
        {"top-centre", "_-", 1, kOne, kOne, 0, 300, 10, 284, 10, {29, 40}},
        {"middle-left", "$#", 3, kOne, kOne, 0, 10, 300, 10, 284, {41, 42}},
        {"unknown alignment counts as 0", "/%", 9, kOne, kOne, 0, 30, 40, 30, 40, {44, 45}},
        {"half width", "AbC", 0, kOne / 2, kOne, 0, 100, 50, 100, 50, {1, 2, 3}},
        {"half width centred", "AbCd", 4, kOne / 2, kOne / 2, 0, 200, 200, 184, 192, {1, 2, 3, 4}},
        {"no glyph and high bytes", "?\x80\xff\x7f", 0, kOne, kOne, 0, 100, 50, 100, 50, {43, 43, 43, 29}},
        {"high bytes in the second bank", "\xe3", 0, kOne, kOne, 7, 100, 50, 100, 50, {123}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearBack();
        sprites->DrawString(Fx(c.x), Fx(c.y), c.text, c.align, c.sx, c.sy, c.colour);
        // Characters advance by their scaled width. At half size w is 8 and h is 16, so "AbCd"
        // fills 32 x 16 and centring on (200, 200) starts it at (184, 192). Multiplying before
        // dividing matters: kOne / 2 / kOne alone would be 0.
        const int w = 16 * c.sx / kOne, h = 32 * c.sy / kOne;
        for (size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_TRUE(BlockIs(c.left + w * static_cast<int>(i), c.top, w, h, CellColour(c.cells[i])))
                << "character " << i;
        }
        // Nothing beyond the box.
        const int right = c.left + w * static_cast<int>(c.cells.size());
        EXPECT_EQ(At(c.left - 1, c.top), 0);
        EXPECT_EQ(At(right, c.top), 0);
        EXPECT_EQ(At(c.left, c.top - 1), 0);
        EXPECT_EQ(At(c.left, c.top + h), 0);
    }
}

TEST_F(CommonSpritesTest, SpaceAndEmptyTextDrawNothingWhateverTheGlyphs) {
    ClearBack();
    sprites->DrawString(Fx(100), Fx(100), "", 4, kOne, kOne, 0);
    sprites->DrawString(Fx(100), Fx(100), nullptr, 4, kOne, kOne, 0);
    sprites->DrawString(Fx(100), Fx(100), "   ", 0, kOne, kOne, 1);
    // The scan covers 100 x 80 pixels about the anchor, which takes in three spaces running from x
    // = 100 to 148. ASSERT stops at the first stray pixel instead of reporting up to 8000 of them.
    for (int y = 60; y < 140; ++y) {
        for (int x = 60; x < 160; ++x) {
            ASSERT_EQ(At(x, y), 0) << x << "," << y;
        }
    }
}

TEST_F(CommonSpritesTest, DrawDigitsUsesTheLargeDigitsAndLeavesGaps) {
    PaintCells(*sprites->GetFontSet());
    ClearBack();
    // Large digits start at cell 160, so '1' is 161, and '%' follows '9' at 170. The last argument
    // is 1 here and 0 in the second call, yet both use the same cells, unlike DrawString, where it
    // picks the bank.
    sprites->DrawDigits(Fx(100), Fx(50), "12.5%", 0, kOne, kOne, 1);
    EXPECT_TRUE(BlockIs(100, 50, 16, 32, CellColour(161)));
    EXPECT_TRUE(BlockIs(116, 50, 16, 32, CellColour(162)));
    EXPECT_TRUE(BlockIs(132, 50, 16, 32, 0)); // the full stop leaves a gap
    EXPECT_TRUE(BlockIs(148, 50, 16, 32, CellColour(165)));
    EXPECT_TRUE(BlockIs(164, 50, 16, 32, CellColour(170)));

    ClearBack();
    // Three characters make a box 48 wide, so it starts at 320 - 24 = 296. Were the gap not
    // counted, the box would be 32 wide and start at 304.
    sprites->DrawDigits(Fx(320), Fx(240), "0 9", 4, kOne, kOne, 0); // the box still counts the gap
    EXPECT_TRUE(BlockIs(296, 224, 16, 32, CellColour(160)));
    EXPECT_TRUE(BlockIs(312, 224, 16, 32, 0));
    EXPECT_TRUE(BlockIs(328, 224, 16, 32, CellColour(169)));
}

TEST_F(CommonSpritesTest, CursorTurnsOverSixFramesOfItsTimer) {
    PaintCells(*sprites->GetCursorSet());
    // Pairs of time in ms and expected frame. Each frame lasts 100 ms and the cycle 600: 1310 %
    // 600 = 110, which is frame 1. The times must rise, because the clock is moved by the unsigned
    // difference between neighbours.
    const std::pair<int, int> frames[] = {{0, 0},   {99, 0},  {100, 1}, {299, 2},  {300, 3},
                                          {399, 3}, {599, 5}, {600, 0}, {1250, 0}, {1310, 1}};
    int elapsed = 0;
    for (auto [ms, frame] : frames) {
        backend.Advance(static_cast<uint64_t>(ms - elapsed) * 1000);
        elapsed = ms;
        ClearBack();
        sprites->DrawCursor(Fx(100), Fx(100));
        // The 16 x 16 cell is centred on the position, so it starts at 100 - 8 = 92.
        EXPECT_TRUE(BlockIs(92, 92, 16, 16, CellColour(frame))) << ms << " ms";
    }
}

// The top-left pixels of the tiles the pattern of a phase puts on the screen, from the drift's loops as
// the game describes them, in 64 bits.
std::set<std::pair<int, int>> TileCorners(int64_t scrollX, int64_t scrollY) {
    std::set<std::pair<int, int>> corners;
    int64_t rowX = scrollX;
    // Rows start above the screen and tiles left of it, so those that are partly visible are
    // walked too. With phase (0, 0) the fifth row is the first with corners on screen: y = -256 +
    // 4 * 74 = 40 and rowX = 4 * 104 % 272 = 144, giving (144, 40) and (416, 40).
    for (int64_t y = scrollY - Fx(256); y < Fx(480); y += Fx(74)) {
        for (int64_t x = rowX - Fx(272); x < Fx(640); x += Fx(272)) {
            // The shift rounds down, so a corner half a pixel off the left edge becomes -1 and is
            // dropped; a division would round it to 0 and count it.
            const int px = static_cast<int>(x >> 16), py = static_cast<int>(y >> 16);
            if (px >= 0 && py >= 0 && px < 640 && py < 480) {
                corners.insert({px, py});
            }
        }
        rowX = (rowX + Fx(104)) % Fx(272);
    }
    return corners;
}

// The phase after t ms of drift in the directions given by their signs, folded one row and one tile at a
// time.
std::pair<int64_t, int64_t> ReferencePhase(int64_t t, int signX, int signY) {
    // 1966 per ms is about 30 pixels a second. Stepping y by a row of 74 must also step x by 104,
    // since that is how far neighbouring rows are shifted; x alone repeats every 272. After 1000
    // ms leftwards and down, y is just under 30 pixels and x is -30 + 272, about 242.
    int64_t x = signX * 1966 * t, y = signY * 1966 * t;
    while (y < 0) {
        y += Fx(74);
        x += Fx(104);
    }
    while (y >= Fx(74)) {
        y -= Fx(74);
        x -= Fx(104);
    }
    while (x < 0) {
        x += Fx(272);
    }
    while (x >= Fx(272)) {
        x -= Fx(272);
    }
    return {x, y};
}

// Marks the top-left pixel of the backdrop tile; a later tile never covers an earlier tile's top-left.
class BackdropTest : public CommonSpritesTest {
protected:
    void SetUp() override {
        // The base SetUp has to run first, as sprites is used straight after it.
        CommonSpritesTest::SetUp();
        const SpriteSet& tile = *sprites->GetBackdropTile();
        CSurface* plane = tile.Plane()->GetSurface();
        const RECT cell = tile.Cell(0);
        plane->ColorFill(&cell, 1);
        // Corners() looks for this 2, so neither the tile's body (1) nor the fill between tiles
        // may have that value.
        plane->Row(cell.top)[cell.left] = 2;
    }
    std::set<std::pair<int, int>> Corners() {
        std::set<std::pair<int, int>> found;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (At(x, y) == 2) {
                    found.insert({x, y});
                }
            }
        }
        return found;
    }
    // Advances the clock to t ms after construction, takes up the phase there and draws it.
    void DrawAt(int64_t t) {
        // Advance takes a step in microseconds, while t counts from construction. Calls must
        // therefore come with rising t; a smaller one would wrap to a huge unsigned step.
        backend.Advance(static_cast<uint64_t>(t - m_elapsed) * 1000);
        m_elapsed = t;
        // The first call brings the phase up to the new time, and the picture of the second is the
        // one that gets compared.
        sprites->DrawBackdrop();
        sprites->DrawBackdrop();
    }

private:
    int64_t m_elapsed = 0;
};

TEST_F(BackdropTest, PhaseFollowsTheTimerPastEighteenMinutes) {
    // An arbitrary colour set beforehand shows that DrawBackdrop leaves the caller's fill colour
    // as it found it, although it fills the gaps with another.
    draw.SetFillColor(9);
    ClearBack();
    sprites->DrawBackdrop(); // the phase of construction: (0, 0)
    EXPECT_EQ(draw.GetFillColor(), 9u);
    EXPECT_EQ(At(200, 30), BACKDROP_FILL_INDEX); // between the tiles
    EXPECT_EQ(Corners(), TileCorners(0, 0));

    // Drifting left and down, up to 30 minutes, across the point (about 18.2 minutes) where 32-bit
    // products would overflow: every frame's pattern is the one the timer gives.
    const int64_t times[] = {16,        1000,      60'000,    1'092'000, 1'092'300,
                             1'092'301, 1'093'000, 1'800'000, 1'800'016};
    for (int64_t t : times) {
        SCOPED_TRACE(t);
        DrawAt(t);
        const auto [x, y] = ReferencePhase(t, -1, 1);
        EXPECT_EQ(Corners(), TileCorners(x, y));
    }
}

TEST_F(BackdropTest, ScrollCodesSetTheDrift) {
    for (int code = 0; code < 9; ++code) {
        SCOPED_TRACE(code);
        sprites->SetBackdropScroll(code);
        sprites->SetBackdropScroll(9); // codes outside 0..8 change nothing
        sprites->SetBackdropScroll(-1);
        const int64_t t = 1000 + 700 * code;
        DrawAt(t);
        const int column = code % 3, row = code / 3;
        // The codes form a 3 x 3 grid: 0 drifts right and down, 4 stands still, 8 drifts left and
        // up. The reference uses the whole time since construction, so a new code acts as if it
        // had been set from the start; the phase is not carried over from the previous direction.
        const auto [x, y] = ReferencePhase(t, 1 - column, 1 - row);
        EXPECT_EQ(Corners(), TileCorners(x, y));
    }
}

TEST_F(CommonSpritesTest, FrameCoversItsPiecesInOrderAndAligns) {
    PaintCells(*sprites->GetFrameSet());
    struct FrameCase {
        int style, align, x, y, left, top;
    };
    // Align 4 moves the start from (300, 200) to (268, 184), by two pieces across and one down,
    // which is not half of the 80 x 48 pixels drawn.
    for (const FrameCase& c : {FrameCase{1, 0, 100, 100, 100, 100}, FrameCase{0, 0, 100, 100, 100, 100},
                               FrameCase{1, 4, 300, 200, 268, 184}}) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " align " << c.align);
        ClearBack();
        sprites->DrawFrame(Fx(c.x), Fx(c.y), 3, 1, c.style, c.align);
        const int first = c.style ? 0 : 6, corner = c.style ? 12 : 13;
        // 5 x 3 pieces: later pieces cover earlier ones at the corners; the inside stays as it was.
        const int expected[3][5] = {{corner, first + 1, first + 1, first + 1, first + 5},
                                    {first + 4, -1, -1, -1, first + 4},
                                    {first + 0, first + 1, first + 1, first + 1, first + 3}};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 5; ++col) {
                const int cell = expected[row][col];
                EXPECT_TRUE(
                    BlockIs(c.left + 16 * col, c.top + 16 * row, 16, 16, cell < 0 ? 0 : CellColour(cell)))
                    << "piece " << col << "," << row;
            }
        }
        EXPECT_EQ(At(c.left - 1, c.top), 0);
        EXPECT_EQ(At(c.left + 80, c.top + 47), 0);
        EXPECT_EQ(At(c.left + 79, c.top + 48), 0);
    }
}

TEST_F(CommonSpritesTest, FrameRowAndColumnPlaceTheirEnds) {
    PaintCells(*sprites->GetFrameSet());
    ClearBack();
    sprites->DrawFrameRow(Fx(20), Fx(120), 2, 1);
    EXPECT_TRUE(BlockIs(20, 120, 16, 16, CellColour(0)));
    // Length 2 repeats the middle cell twice, so one 32-wide block covers both and the right end
    // starts at 20 + 16 + 32 = 68.
    EXPECT_TRUE(BlockIs(36, 120, 32, 16, CellColour(1)));
    EXPECT_TRUE(BlockIs(68, 120, 16, 16, CellColour(2)));
    EXPECT_EQ(At(84, 120), 0);
    // Length 0 leaves just the two ends, touching at y = 26.
    sprites->DrawFrameColumn(Fx(300), Fx(10), 0, 0);
    EXPECT_TRUE(BlockIs(300, 10, 16, 16, CellColour(11)));
    EXPECT_TRUE(BlockIs(300, 26, 16, 16, CellColour(9)));
    EXPECT_EQ(At(300, 42), 0);
}

TEST_F(CommonSpritesTest, EveryItemAndChipSetCanBeTouched) {
    for (int slot = 22; slot <= 46; ++slot) {
        SCOPED_TRACE(slot);
        const SpriteSet& set = *sprites->GetSet(slot);
        const RECT hit = set.HitRect();
        EXPECT_LT(hit.left, hit.right);
        EXPECT_LT(hit.top, hit.bottom);
        if (slot >= 24) { // fitted: a square about the hot spot
            EXPECT_EQ(hit.left, -hit.right);
            EXPECT_EQ(hit.top, -hit.bottom);
            EXPECT_EQ(hit.right - hit.left, hit.bottom - hit.top);
        }
    }
    EXPECT_EQ(sprites->GetSet(56), nullptr);
    EXPECT_EQ(sprites->GetSet(-1), nullptr);
}

TEST(CommonSpriteTables, CellsLieOnTheirPlanes) {
    for (int slot = 0; slot < COMMON_SLOT_COUNT; ++slot) {
        const CommonSlotRecord record = GetCommonSlotRecord(slot);
        EXPECT_GT(record.mCount, 0) << slot;
        for (int cell = 0; cell < record.mCount; ++cell) {
            const RECT r = GetCommonCellRect(slot, cell);
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= 640 &&
                        r.bottom <= 480)
                << "slot " << slot << " cell " << cell;
        }
        // One past the last cell gives a rectangle whose right is 0, which callers can tell from a
        // real cell.
        EXPECT_EQ(GetCommonCellRect(slot, record.mCount).right, 0) << slot;
    }
    struct Where {
        int slot, cell;
        RECT rect;
    };
    // Picked where the layout turns: slot 3 has 40 cells of 16 pixels to a row, so cell 39 ends at
    // x = 640 and cell 40 starts the next row, 32 lower. Slot 8 runs downwards, and after cell 14
    // reaches y = 480, cell 15 starts a new column at x = 272.
    const Where cells[] = {
        {3, 0, {0, 352, 16, 384}},      {3, 39, {624, 352, 640, 384}},  {3, 40, {0, 384, 16, 416}},
        {3, 159, {624, 448, 640, 480}}, {3, 170, {160, 224, 176, 256}}, {4, 13, {256, 200, 288, 208}},
        {8, 14, {0, 448, 256, 480}},    {8, 15, {272, 0, 528, 32}},     {17, 41, {8, 160, 16, 192}},
        {21, 3, {48, 312, 176, 320}},   {27, 7, {352, 208, 384, 240}},  {29, 15, {496, 240, 512, 256}},
        {46, 1, {576, 224, 640, 288}},  {46, 2, {512, 288, 576, 352}},  {53, 11, {535, 336, 540, 344}},
    };
    for (const Where& w : cells) {
        const RECT r = GetCommonCellRect(w.slot, w.cell);
        EXPECT_TRUE(r.left == w.rect.left && r.top == w.rect.top && r.right == w.rect.right &&
                    r.bottom == w.rect.bottom)
            << "slot " << w.slot << " cell " << w.cell << ": " << r.left << "," << r.top << "," << r.right
            << "," << r.bottom;
    }
    EXPECT_EQ(GetCommonSlotRecord(46).mPlane, COMMON_PLANE_C);
    EXPECT_EQ(GetCommonSlotRecord(46).mHotX, 32);
    EXPECT_EQ(GetCommonSlotRecord(8).mPlane, COMMON_PLANE_B);
}

// Damaged or short data: the sets are still made; what is missing draws nothing and hits nothing.
class CommonSpritesDataTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        platform::SetBackend(&backend);
        ASSERT_EQ(draw.Initialize(), 0);
        m_lpDraw = &draw;
    }
    void TearDown() override {
        // m_lpDraw points at a member of this fixture, so it is cleared before draw is shut down
        // and destroyed.
        m_lpDraw = nullptr;
        draw.Terminate();
        platform::SetBackend(nullptr);
        WorkDirTest::TearDown();
    }

    platform::HeadlessBackend backend;
    CDirectDraw draw;
};

TEST_F(CommonSpritesDataTest, MaskOfFewRowsFitsOnlyTheWindowsItHolds) {
    // A mask of 44 rows: the item windows (rows 0..31) and the top 12 rows of the first chip's 16 x 16
    // window.
    forge::ArchiveBuilder archive("graphic.vt");
    const std::vector<uint8_t> blank(PACKED_PICTURE_SIZE, 255);
    for (const ArchiveEntry& e : {COMMON_PLANE_A_ENTRY, COMMON_PLANE_B_ENTRY, COMMON_PLANE_C_ENTRY}) {
        archive.Add(e.mOffset, "plane", PACKED_PICTURE, blank);
    }
    archive.Add(COMMON_MASK_ENTRY.mOffset, "mask", PACKED_EXPLICIT, std::vector<uint8_t>(44 * 640, 1));
    archive.Write("graphic.vt");

    // The capture must exist before sprites, because the messages of interest come from the
    // constructor. The archive must be written by then as well.
    testing_support::LogCapture log;
    CCommonSprites sprites;
    EXPECT_TRUE(log.Messages().empty());
    const RECT item = sprites.GetSet(24)->HitRect();
    EXPECT_TRUE(item.left == -16 && item.top == -16 && item.right == 16 && item.bottom == 16);
    // The fitted square takes the shortest reach from the centre. Of 16 rows the mask holds 12 and
    // the centre is at row 8, so 12 - 8 = 4 limits all four sides, though the other three could
    // reach 8.
    const RECT chip0 = sprites.GetSet(28)->HitRect(); // reaches 4 rows below the centre
    EXPECT_TRUE(chip0.left == -4 && chip0.right == 4 && chip0.top == -4 && chip0.bottom == 4)
        << chip0.left << "," << chip0.top << "," << chip0.right << "," << chip0.bottom;
    for (int slot = 29; slot <= 46; ++slot) {
        const RECT hit = sprites.GetSet(slot)->HitRect();
        EXPECT_GE(hit.left, hit.right) << slot;
    }
}

TEST_F(CommonSpritesDataTest, MissingArchiveLeavesSetsThatHitNothing) {
    testing_support::LogCapture log;
    CCommonSprites sprites;
    EXPECT_FALSE(log.Messages().empty());
    for (int slot = 24; slot <= 46; ++slot) {
        const RECT hit = sprites.GetSet(slot)->HitRect();
        EXPECT_GE(hit.left, hit.right) << slot;
    }
    // This fixture sets up no renderer, so the test lends a local one for the draw calls and takes
    // the pointer back before it goes out of scope. The calls just have to return; no pixels are
    // checked.
    Renderer renderer;
    vlt::mRenderer = &renderer;
    sprites.DrawString(Fx(10), Fx(10), "ABC", 0, kOne, kOne, 0);
    sprites.DrawBackdrop();
    vlt::mRenderer = nullptr;
}

} // namespace
