/*
 * Draws on small canvases through cells and reads the pixels back. A cell takes coordinates
 * relative to its own rectangle and clips to it, while the checks look at the canvas itself. Where
 * extent matters, a part is drawn in its own index so that a bounding box over that index measures
 * it.
 */
#include "tools/forge/pixel_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using forge::BitmapFont;
using forge::Canvas;
using forge::Cell;
using forge::Edge;
using forge::kClear;

// The bounding box of the pixels of one index.
RECT BoxOf(const Canvas& canvas, uint8_t index) {
    // Starts inverted so that the first match sets all four sides; right and bottom are exclusive.
    // An index never drawn leaves right and bottom at -1.
    RECT box{canvas.Width(), canvas.Height(), -1, -1};
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.At(x, y) == index) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box;
}

TEST(PixelArt, CellDrawingStaysInsideItsRectangle) {
    Canvas canvas(64, 48);
    Cell cell(canvas, RECT{16, 8, 40, 32});
    // This fill alone covers the 24 x 24 cell, so the later calls can only fail by spilling out or
    // clearing pixels.
    cell.Fill(-10, -10, 100, 100, 1);
    cell.Outline(-4, -4, 40, 40, 3, 2);
    cell.Tile(10, 10, 30, 30, 2, 3, 4, 5);
    cell.Ring(0, 0, 0, 100, 6);
    cell.Line(-20, -20, 60, 50, 7);
    cell.Text(20, 0, "WIDE TEXT", BitmapFont::Large, 8, 3, 0, Edge::Outline, 9);
    cell.Mask(-2, -2, 4, 4, std::vector<uint8_t>(16, 1), 10, Edge::Shadow, 11);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const bool inside = x >= 16 && x < 40 && y >= 8 && y < 32;
            ASSERT_EQ(canvas.At(x, y) != kClear, inside) << x << "," << y;
        }
    }
    EXPECT_EQ(canvas.At(-1, 0), kClear);
    EXPECT_EQ(canvas.At(64, 0), kClear);
}

TEST(PixelArt, TextLaysOutAtItsPitchAndScale) {
    Canvas canvas(80, 40);
    Cell cell(canvas, RECT{0, 0, 80, 40});
    cell.Text(3, 2, "TH", BitmapFont::Large, 1, 2);
    const RECT ink = BoxOf(canvas, 1);
    EXPECT_EQ(ink.left, 3);
    EXPECT_EQ(ink.top, 2);
    EXPECT_EQ(ink.right,
              3 + forge::TextWidth("T1", BitmapFont::Large, 2)); // T and 1 end in their last column
    EXPECT_EQ(ink.bottom, 2 + 14);
    // Small glyphs are 3 wide at a default pitch of 4, with no gap after the last: 4 + 4 + 3 = 11.
    // A pitch of 6 gives 6 + 6 + 3 = 15.
    EXPECT_EQ(forge::TextWidth("ABC", BitmapFont::Small), 11);
    EXPECT_EQ(forge::TextWidth("ABC", BitmapFont::Small, 1, 6), 15);
    EXPECT_EQ(forge::TextWidth("", BitmapFont::Large), 0);

    Canvas gap(40, 10);
    Cell g(gap, RECT{0, 0, 40, 10});
    g.Text(0, 0, "1~1", BitmapFont::Small, 1); // no "~": a gap of one pitch
    // The second 1 starts at 2 * 4 = 8 and ends before 11.
    EXPECT_EQ(BoxOf(gap, 1).right, 11);
    EXPECT_EQ(gap.At(5, 0), kClear);
}

TEST(PixelArt, EdgesShadowAndOutlineTheShape) {
    const std::vector<uint8_t> dot{1};
    Canvas canvas(9, 9);
    Cell cell(canvas, RECT{0, 0, 9, 9});
    // A shadow falls right, below and diagonally between, never left or above.
    cell.Mask(2, 2, 1, 1, dot, 1, Edge::Shadow, 2);
    EXPECT_EQ(canvas.At(2, 2), 1);
    EXPECT_EQ(canvas.At(3, 2), 2);
    EXPECT_EQ(canvas.At(2, 3), 2);
    EXPECT_EQ(canvas.At(3, 3), 2);
    EXPECT_EQ(canvas.At(1, 2), kClear);
    EXPECT_EQ(canvas.At(2, 1), kClear);

    cell.Mask(6, 6, 1, 1, dot, 1, Edge::Outline, 3);
    const RECT ring = BoxOf(canvas, 3);
    EXPECT_TRUE(ring.left == 5 && ring.top == 5 && ring.right == 8 && ring.bottom == 8);
    EXPECT_EQ(canvas.At(6, 6), 1);
}

TEST(PixelArt, RowsAreTheFirstRowsOfTheCanvas) {
    Canvas canvas(4, 3, 0);
    canvas.Put(1, 1, 5);
    const std::vector<uint8_t> rows = canvas.Rows(2);
    ASSERT_EQ(rows.size(), 8u);
    // Rows are packed without padding: pixel (1, 1) is at 1 * 4 + 1 = 5.
    EXPECT_EQ(rows[5], 5);
    // The row count is clamped to the canvas: 9 gives 3 * 4 = 12 bytes.
    EXPECT_EQ(canvas.Rows(9).size(), 12u);
    EXPECT_TRUE(canvas.Rows(-1).empty());
}

} // namespace
