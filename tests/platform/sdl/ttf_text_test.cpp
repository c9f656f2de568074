/*
 * Tests a text raster that measures strings and draws them into a byte-per-pixel picture as one
 * colour index. Most tests draw into a Canvas, whose known fill, row pads and guard rows show any
 * write that strays from the picture. Measure and Draw are held to agree on the advance, and that
 * advance must not depend on how much of the text was visible or whether there was a buffer at
 * all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

namespace {

using platform::FontFace;
using platform::TextStyle;

// A width x height picture with pad bytes at the end of each row and a guard row above and below.
class Canvas {
public:
    // Must differ from every index the tests draw with (7 and 9), or a drawn pixel would count as
    // untouched.
    static constexpr uint8_t kUntouched = 0xEE;
    // The pitch leaves 8 pad bytes after each row, so a short overrun to the right hits a pad and
    // not the next row's pixels.
    static constexpr int kWidth = 40, kHeight = 32, kPitch = 48;

    Canvas() : m_bytes(static_cast<size_t>(kPitch) * (kHeight + 2), kUntouched) {}

    // Skips the upper guard row, so a write just above the picture still lands in owned memory
    // where it can be detected.
    uint8_t* Bits() { return m_bytes.data() + kPitch; }
    // Takes y from -1 to kHeight and x from 0 to kPitch - 1, unchecked; At(39, 0) reads byte 1 *
    // 48 + 39 = 87.
    uint8_t At(int x, int y) const { return m_bytes[static_cast<size_t>(y + 1) * kPitch + x]; }

    int CountInside(uint8_t value) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                n += At(x, y) == value;
            }
        }
        return n;
    }
    // Whether every byte outside the picture (pads, guard rows) is as it was.
    bool OutsideUntouched() const {
        for (int y = -1; y <= kHeight; ++y) {
            for (int x = 0; x < kPitch; ++x) {
                // For example (40, 0) is a pad and (0, 32) is the lower guard row; both count as
                // outside.
                const bool inside = y >= 0 && y < kHeight && x < kWidth;
                if (!inside && At(x, y) != kUntouched) {
                    return false;
                }
            }
        }
        return true;
    }
    // The lowest row with the value, or -1.
    int LastRowWith(uint8_t value) const {
        int last = -1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (At(x, y) == value) {
                    last = y;
                }
            }
        }
        return last;
    }

private:
    std::vector<uint8_t> m_bytes;
};

struct FaceCase {
    FontFace face;
    const char* glyph;
};
const FaceCase kFaces[] = {
    {FontFace::Gothic, "漢"},
    {FontFace::PGothic, "あ"},
    {FontFace::Sans, "W"},
};

class TtfText : public testing::Test {
protected:
    std::unique_ptr<platform::TextRaster> raster = platform::CreateTextRaster();
};

TEST_F(TtfText, EveryFaceIsFoundAndMeasured) {
    ASSERT_TRUE(raster);
    for (const FaceCase& f : kFaces) {
        const TextStyle style{f.face, 16, false, false};
        EXPECT_TRUE(raster->HasFace(f.face)) << static_cast<int>(f.face);
        EXPECT_GT(raster->Measure(f.glyph, style), 0) << static_cast<int>(f.face);
        // A strict increase shows that the second letter adds its own width.
        EXPECT_GT(raster->Measure("AB", style), raster->Measure("A", style));
        EXPECT_EQ(raster->Measure("", style), 0);
    }
    EXPECT_TRUE(platform::HasJapaneseFont());
}

TEST_F(TtfText, AGlyphInsideLandsWithinItsLineBox) {
    for (const FaceCase& f : kFaces) {
        Canvas canvas;
        const TextStyle style{f.face, 16, false, false};
        const int advance = raster->Draw(canvas.Bits(), Canvas::kPitch, Canvas::kWidth, Canvas::kHeight, 2, 3,
                                         f.glyph, style, 7);
        EXPECT_EQ(advance, raster->Measure(f.glyph, style));
        EXPECT_GT(canvas.CountInside(7), 10) << static_cast<int>(f.face);
        // Only the index is written: no shades of anti-aliasing.
        EXPECT_EQ(canvas.CountInside(7) + canvas.CountInside(Canvas::kUntouched),
                  Canvas::kWidth * Canvas::kHeight);
        // The line box starts at y = 3 and is 16 pixels high; a stroke may overhang the descent by a row.
        EXPECT_LE(canvas.LastRowWith(7), 3 + 16) << static_cast<int>(f.face);
        // The ink must reach at least row 12, past the middle of the box, which catches a glyph
        // placed too high.
        EXPECT_GT(canvas.LastRowWith(7), 3 + 8) << static_cast<int>(f.face);
        EXPECT_TRUE(canvas.OutsideUntouched());
    }
}

TEST_F(TtfText, GlyphsHalfOutsideAreClippedToThePicture) {
    struct Place {
        int x, y;
    };
    // With 24-pixel text, the first four places cut the glyphs at an edge or corner; the last two
    // lie wholly outside the picture.
    const Place places[] = {{-8, -8},
                            {Canvas::kWidth - 8, 4},
                            {4, Canvas::kHeight - 8},
                            {Canvas::kWidth - 8, Canvas::kHeight - 8},
                            {-1000, 5},
                            {5, 1000}};
    for (const FaceCase& f : kFaces) {
        for (const Place& p : places) {
            Canvas canvas;
            const TextStyle style{f.face, 24, true, true};
            // The advance stays positive even at x = -1000: clipping drops pixels, not the width
            // returned to the caller.
            EXPECT_GT(raster->Draw(canvas.Bits(), Canvas::kPitch, Canvas::kWidth, Canvas::kHeight, p.x, p.y,
                                   std::string(f.glyph) + f.glyph, style, 9),
                      0);
            EXPECT_TRUE(canvas.OutsideUntouched()) << static_cast<int>(f.face) << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(TtfText, NothingIsDrawnIntoAnEmptyOrMissingBuffer) {
    const TextStyle style{FontFace::Sans, 16, false, false};
    Canvas canvas;
    // No pixels can be stored in these two calls, yet the advance is still returned; only the
    // empty string gives 0. All three calls share one canvas, so the checks below cover them
    // together.
    EXPECT_GT(raster->Draw(canvas.Bits(), Canvas::kPitch, 0, Canvas::kHeight, 0, 0, "W", style, 7), 0);
    EXPECT_GT(raster->Draw(nullptr, Canvas::kPitch, Canvas::kWidth, Canvas::kHeight, 0, 0, "W", style, 7), 0);
    EXPECT_EQ(
        raster->Draw(canvas.Bits(), Canvas::kPitch, Canvas::kWidth, Canvas::kHeight, 0, 0, "", style, 7), 0);
    EXPECT_EQ(canvas.CountInside(7), 0);
    EXPECT_TRUE(canvas.OutsideUntouched());
}

} // namespace
