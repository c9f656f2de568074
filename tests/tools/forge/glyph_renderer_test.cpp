/*
 * Renders single characters into a byte mask and checks where the ink lands, not its exact shape.
 * InkOf reduces each mask to a bounding box, which the tests compare with the row, width and
 * centre expected of Render.
 */
#include "tools/forge/glyph_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// A half-open box: right and bottom lie one past the last inked pixel. It starts inside out so the
// first pixel sets all four sides, and right stays -1 when there is none.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

Ink InkOf(const std::vector<uint8_t>& mask, int w) {
    Ink ink;
    for (size_t i = 0; i < mask.size(); ++i) {
        if (mask[i]) {
            const int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x + 1);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    }
    return ink;
}

class GlyphRendererTest : public ::testing::Test {
protected:
    forge::GlyphRenderer renderer{platform::FontFace::Sans, 18, true};
};

TEST_F(GlyphRendererTest, CapitalsStandOnTheirRowsAndFitTheWidth) {
    for (const char* text : {"H", "E", "W", "M", "I", "0"}) {
        SCOPED_TRACE(text);
        const std::vector<uint8_t> mask = renderer.Render(text, 16, 32, 7, 14);
        ASSERT_EQ(mask.size(), 16u * 32u);
        const Ink ink = InkOf(mask, 16);
        ASSERT_FALSE(ink.Empty());
        EXPECT_NEAR(ink.top, 7, 1);
        EXPECT_NEAR(ink.bottom, 7 + 18, 1);
        EXPECT_LE(ink.right - ink.left, 14);
        // left + right is twice the centre, so 16 means the middle of a 16-pixel cell. Ink from 2
        // to 13 sums to 15 and passes.
        EXPECT_LE(std::abs((ink.left + ink.right) - 16), 2) << "centred";
    }
}

TEST_F(GlyphRendererTest, SpaceAndEmptyCellsStayClear) {
    EXPECT_TRUE(InkOf(renderer.Render(" ", 16, 32, 7, 14), 16).Empty());
    EXPECT_TRUE(renderer.Render("A", 0, 32, 7, 14).empty());
    // A glyph placed below the cell leaves it clear.
    EXPECT_TRUE(InkOf(renderer.Render("A", 16, 32, 40, 14), 16).Empty());
}

} // namespace
