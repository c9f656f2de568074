/*
 * Checks SpriteSet and the renderer's rotation pixel by pixel: masks and hit rectangles worked out
 * from a picture, cells drawn to the back surface, and cells turned into the cells of another set.
 * SpriteSetTest supplies a renderer and a plane, and the fixtures derived from it add known
 * pixels. The RotateBlt tests need no fixture: they fill a Buffer from Pattern, turn it and
 * compare the result with Reference, a slow nearest-pixel rule in 64-bit arithmetic. Angles count
 * 4096 to a full turn, and draw positions are 16.16 fixed point. A turned pixel with no source
 * pixel becomes COLOR_KEY, which Draw later leaves out.
 */
#include "runtime/sprite_set.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

#include "runtime/renderer.h"
#include "runtime/trig.h"
#include "tests/runtime/display_fixture.h"

namespace {

constexpr int32_t Fx(int pixels) {
    // A product and not a shift, so that a negative pixel count is well defined too. Fx(100) is
    // 6,553,600, and the result overflows from 32,768 pixels on.
    return pixels * 0x10000;
}

// A picture of exactly width x height bytes (no padding), so AddressSanitizer sees any read past it.
struct Picture {
    int width, height;
    std::vector<uint8_t> bytes;
    // Starts as all zeros, which the mask and hit-rectangle code takes as empty. The cast comes
    // before the product so that it is worked out in size_t.
    Picture(int w, int h) : width(w), height(h), bytes(static_cast<size_t>(w) * h, 0) {}
    void Set(int x, int y, uint8_t v) { bytes[static_cast<size_t>(y) * width + x] = v; }
    // Right and bottom are exclusive, as in the rectangles the fits return, so a filled RECT can
    // be compared with a fitted one directly.
    void Fill(const RECT& r, uint8_t v) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                Set(x, y, v);
            }
        }
    }
    // The view points into `bytes` and owns nothing, so the picture has to outlive it. The pitch
    // equals the width because the rows have no padding.
    PictureView View() const { return PictureView{bytes.data(), width, height, width}; }
};

class SpriteSetTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        // The sprite draws go through this global, so it must point at the fixture's renderer
        // during a test and be cleared in TearDown, before that renderer is destroyed.
        vlt::mRenderer = &renderer;
        plane.CreatePlane(640, 480);
    }
    void TearDown() override {
        vlt::mRenderer = nullptr;
        DisplayFixture::TearDown();
    }

    Renderer renderer;
    CPlane plane;
};

using Rows = std::map<int, uint32_t>; // the non-zero rows of a mask block

// Leaves out the empty rows, so an expected mask can be written as a short map and a blank mask is
// simply an empty map.
Rows NonZeroRows(const SpriteSet::MaskBlock& m) {
    Rows rows;
    for (int r = 0; r < 32; ++r) {
        if (m[static_cast<size_t>(r)]) {
            rows[r] = m[static_cast<size_t>(r)];
        }
    }
    return rows;
}

TEST_F(SpriteSetTest, MaskBitLayout) {
    Picture pic(64, 32);
    pic.Set(0, 0, 1);
    pic.Set(7, 0, 2); // solid for a 32-wide cell only
    pic.Set(31, 0, 3);
    pic.Set(5, 3, 1);
    pic.Set(15, 15, 1);
    pic.Set(3, 20, 1);
    // Outside both windows that start at (0, 0), so it must not show there. The window at (48, 16)
    // sees it at column 63 - 48 = 15 and row 31 - 16 = 15, which is bit 31 - 15 = 16.
    pic.Set(63, 31, 1);
    struct Case {
        const char* name;
        int width, x, y;
        Rows expected;
    };
    // A pixel in window column c sets bit 31 - c. In the first case columns 0, 7 and 31 set bits
    // 31, 24 and 0, together 0x81000001. In the fourth, the window starts at (-10, -5), so picture
    // pixel (0, 0) lands in column 10 of row 5, bit 21, and (5, 3) in column 15 of row 8, bit 16.
    const Case cases[] = {
        {"32 wide: every non-zero pixel, leftmost column in bit 31",
         32,
         0,
         0,
         {{0, 0x81000001u}, {3, 1u << 26}, {15, 1u << 16}, {20, 1u << 28}}},
        {"16 wide: only pixels of 1, in bits 31..16 of rows 0..15",
         16,
         0,
         0,
         {{0, 0x80000000u}, {3, 1u << 26}, {15, 1u << 16}}},
        {"32 wide window off the bottom-right reads 0 outside", 32, 48, 16, {{15, 1u << 16}}},
        {"16 wide window off the top-left reads 0 outside", 16, -10, -5, {{5, 1u << 21}, {8, 1u << 16}}},
        {"window wholly outside", 32, 100, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteSet set(&plane, 2, 1);
        // The cell's width picks the mask layout, so it has to be set before BuildMask. Cell 1 is
        // used and not cell 0, so that the index has to be respected as well.
        set.SetCell(1, 0, 0, c.width, c.width);
        set.BuildMask(1, pic.View(), c.x, c.y);
        ASSERT_NE(set.Mask(1), nullptr);
        EXPECT_EQ(NonZeroRows(*set.Mask(1)), c.expected);
    }
}

TEST_F(SpriteSetTest, MaskOfAnotherWidthIsLeftAsItIs) {
    Picture pic(32, 32);
    pic.Set(0, 0, 1);
    SpriteSet set(&plane, 1, 1);
    set.SetCell(0, 0, 0, 32, 32);
    set.BuildMask(0, pic.View(), 0, 0);
    // 24 is neither of the two mask widths. The second build is given an empty picture: had it
    // run, it would have cleared the bit set by the first.
    set.SetCell(0, 0, 0, 24, 24);
    set.BuildMask(0, Picture(32, 32).View(), 0, 0);
    EXPECT_EQ(NonZeroRows(*set.Mask(0)), (Rows{{0, 0x80000000u}}));
}

TEST_F(SpriteSetTest, MaskGuardsLogAndDoNothing) {
    Picture pic(32, 32);
    // The last argument decides whether the set has masks at all. With 0 there is nothing to build
    // into, and Mask returns null even for a valid cell.
    SpriteSet plain(&plane, 1, 0);
    plain.SetCell(0, 0, 0, 32, 32);
    plain.BuildMask(0, pic.View(), 0, 0);
    EXPECT_TRUE(Logged("SpriteSet::BuildMask"));
    EXPECT_EQ(plain.Mask(0), nullptr);

    SpriteSet masked(&plane, 1, 1);
    // Cleared because the call on `plain` has logged already. What follows must come to two
    // messages, one for each index outside a set of one cell.
    log.clear();
    masked.BuildMask(1, pic.View(), 0, 0);
    masked.BuildMask(-1, pic.View(), 0, 0);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(masked.Mask(1), nullptr);
}

TEST_F(SpriteSetTest, HitRectangleFits) {
    Picture pic(64, 40);
    pic.Fill(RECT{4, 6, 20, 30}, 9);
    // Left and top lie beyond right and bottom, so no point is inside. It is what a search for the
    // smallest box is left with when it finds no pixel.
    constexpr RECT kNoHit{640, 480, 0, 0};
    enum Fit { kPlain, kSymmetric, kSquare };
    struct Case {
        const char* name;
        int w, h, x, y;
        RECT plain, symmetric, square;
    };
    // The cell's centre is (16, 16). In the first case the shape reaches 12 left, 4 right, 10 up
    // and 14 down of it. The symmetric fit takes the smaller horizontal reach, 4, for both sides,
    // giving 12 to 20, and keeps top and bottom. The square fit takes the smallest of all four,
    // again 4. In the third case the shape moves by 8 and is cut at row 32, and its upward reach
    // of 2 gives the square 14 to 18.
    const Case cases[] = {
        {"a shape left of the centre", 32, 32, 0, 0, {4, 6, 20, 30}, {12, 6, 20, 30}, {12, 12, 20, 20}},
        {"a window of zeros", 32, 32, 32, 0, kNoHit, kNoHit, kNoHit},
        {"a window partly off the picture",
         32,
         32,
         -8,
         -8,
         {12, 14, 28, 32},
         {12, 14, 20, 32},
         {14, 14, 18, 18}},
        {"a window wholly off the picture", 32, 32, 1000, 1000, kNoHit, kNoHit, kNoHit},
        {"a cell without height", 32, 0, 0, 0, kNoHit, kNoHit, kNoHit},
    };
    auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Fit fit : {kPlain, kSymmetric, kSquare}) {
            // A new set for each fit, so that no rectangle left by an earlier fit can pass for a
            // result. No hot spot is set, so the result stays in cell coordinates.
            SpriteSet set(&plane, 1, 0);
            set.SetCell(0, 0, 0, c.w, c.h);
            const RECT* want = &c.plain;
            if (fit == kPlain) {
                set.FitHitRect(pic.View(), c.x, c.y);
            } else if (fit == kSymmetric) {
                set.FitHitRectSymmetric(pic.View(), c.x, c.y);
                want = &c.symmetric;
            } else {
                set.FitHitRectSquare(pic.View(), c.x, c.y);
                want = &c.square;
            }
            const RECT& got = set.HitRect();
            EXPECT_TRUE(same(got, *want)) << "fit " << fit << ": (" << got.left << ", " << got.top << ", "
                                          << got.right << ", " << got.bottom << ")";
        }
    }
}

class SpriteDrawTest : public SpriteSetTest {
protected:
    void SetUp() override {
        SpriteSetTest::SetUp();
        // Cell 0: 32x32 at (0, 0) in colour 5 with one keyed pixel at (3, 4).
        const RECT cell{0, 0, 32, 32};
        plane.GetSurface()->ColorFill(&cell, 5);
        plane.GetSurface()->Row(4)[3] = COLOR_KEY;
        set.SetCell(0, 0, 0, 32, 32);
        // The arguments are left, top, width and height, so the rectangle runs from 2 to 30. The
        // hot spot set next shifts it to -14 to 14, and the draw rectangle to -16 to 16.
        set.SetHitRect(2, 2, 28, 28);
        set.SetHotSpot(16, 16);
    }
    // The bounding box of every changed pixel of the back surface.
    RECT Painted() {
        // Starts inside out, so the first changed pixel sets all four sides. An untouched surface
        // leaves right at 0, which is how the tests recognise that nothing was drawn.
        RECT box{640, 480, 0, 0};
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (Back().Row(y)[x]) {
                    box = RECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                               std::max(box.bottom, y + 1)};
                }
            }
        }
        return box;
    }
    SpriteSet set{&plane, 1, 0};
};

TEST_F(SpriteDrawTest, HotSpotPlacesPlainAndScaledDraws) {
    EXPECT_EQ(set.DrawRect().left, -16);
    EXPECT_EQ(set.DrawRect().bottom, 16);
    EXPECT_EQ(set.HitRect().left, -14);
    EXPECT_EQ(set.HitRect().right, 14);

    // The hot spot lands on the given point, so the cell covers 100 - 16 = 84 up to 100 + 16 =
    // 116. The keyed pixel (3, 4) falls on (87, 88) and must leave the background showing.
    set.Draw(0, Fx(100), Fx(100));
    RECT p = Painted();
    EXPECT_EQ(p.left, 84);
    EXPECT_EQ(p.top, 84);
    EXPECT_EQ(p.right, 116);
    EXPECT_EQ(p.bottom, 116);
    EXPECT_EQ(Back().Row(88)[87], 0) << "keyed pixel drawn";

    // Painted looks at the whole surface, so the previous draw has to be wiped before the next one
    // is measured.
    Back().ColorFill(nullptr, 0);
    // At twice the size the distance from the hot spot doubles as well: 100 - 32 = 68 up to 132.
    set.DrawScaled(0, Fx(100), Fx(100), Fx(2));
    p = Painted();
    EXPECT_EQ(p.left, 68);
    EXPECT_EQ(p.top, 68);
    EXPECT_EQ(p.right, 132);
    EXPECT_EQ(p.bottom, 132);

    Back().ColorFill(nullptr, 0);
    // The opaque draw writes the key value itself at (87, 88), where the plain draw left a gap.
    set.DrawOpaque(0, Fx(100), Fx(100));
    EXPECT_EQ(Back().Row(88)[87], COLOR_KEY);
}

TEST_F(SpriteDrawTest, CellIndexOutOfRangeDrawsNothingAndLogs) {
    set.Draw(1, Fx(100), Fx(100));
    set.DrawOpaque(-1, Fx(100), Fx(100));
    set.DrawScaled(7, Fx(100), Fx(100), Fx(1));
    // The set has one cell, so 3 is out of range as the destination of a copy. Together with the
    // three draws that makes four messages, one for each call.
    set.CopyCell(0, 3);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_TRUE(Logged("セル番号"));
    EXPECT_EQ(Painted().right, 0);
    // A valid cell this time: without a renderer a draw must do nothing and not follow the null
    // pointer.
    vlt::mRenderer = nullptr;
    set.Draw(0, Fx(100), Fx(100));
    EXPECT_EQ(Painted().right, 0);
}

TEST_F(SpriteDrawTest, CopyCellCopiesPixelsIncludingTheKey) {
    SpriteSet two(&plane, 2, 0);
    two.SetCell(0, 0, 0, 32, 32);
    two.SetCell(1, 100, 200, 32, 32);
    two.CopyCell(0, 1);
    EXPECT_EQ(plane.GetSurface()->Row(200)[100], 5);
    // The keyed pixel (3, 4) of cell 0 ends at (100 + 3, 200 + 4). The copy carries it over and
    // does not skip it, so nothing that was there before can show through.
    EXPECT_EQ(plane.GetSurface()->Row(204)[103], COLOR_KEY);
    EXPECT_EQ(plane.GetSurface()->Row(231)[131], 5);
    EXPECT_EQ(plane.GetSurface()->Row(232)[132], 0);
}

// --- Rotation ---------------------------------------------------------------------------------------

uint8_t Pattern(int x, int y) {
    // Stays within 1 to 250, so a copied pixel can't be taken for the 0 of an empty surface.
    // Neighbours differ by 11 across and 17 down, modulo 250, so a sample that is one pixel off
    // changes the value.
    return static_cast<uint8_t>((x * 11 + y * 17) % 250 + 1);
}

// A buffer of rows `pad` bytes wider than the picture.
struct Buffer {
    int width, height, pitch;
    std::vector<uint8_t> bytes;
    // The padding gets the fill value too, so a comparison of all bytes also notices writes
    // between the end of a row and the start of the next.
    Buffer(int w, int h, uint8_t fill, int pad = 0)
        : width(w), height(h), pitch(w + pad), bytes(static_cast<size_t>(w + pad) * h, fill) {}
    PixelBuffer View() { return PixelBuffer{bytes.data(), pitch, width, height}; }
    uint8_t& At(int x, int y) { return bytes[static_cast<size_t>(y) * pitch + x]; }
    uint8_t At(int x, int y) const { return bytes[static_cast<size_t>(y) * pitch + x]; }
};

// The nearest source pixel of destination pixel (x, y), or 255 when it lies outside the source rectangle
// (itself limited to the buffer).
uint8_t Reference(const Buffer& src, RECT srcRect, POINT sc, POINT dc, int x, int y, int angle) {
    // The rectangle is a by-value copy, so clipping it here does not affect the caller. After
    // this, a position inside it is also inside the buffer, which is what makes the final read
    // valid.
    ClipRectTo(srcRect, src.width, std::min(src.height, 480));
    // Each destination pixel is traced back to the source, so the turn is undone with the negative
    // angle. The mask brings it into 0 to 4095: 1024 becomes 3072.
    const int a = (-angle) & 4095;
    const int64_t c = CosFx(a), s = SinFx(a);
    const int64_t dx = x - dc.x, dy = y - dc.y;
    // Adding half a pixel before the shift rounds to the nearest one: 1.6 becomes 2.1 and then 2,
    // and -0.6 becomes -0.1 and then -1, outside the source. The 64-bit type keeps far-off centres
    // from wrapping back into the picture.
    const int64_t sx = (static_cast<int64_t>(sc.x) << 16) + dx * c - dy * s + 0x8000;
    const int64_t sy = (static_cast<int64_t>(sc.y) << 16) + dx * s + dy * c + 0x8000;
    const int64_t col = sx >> 16, row = sy >> 16;
    if (col < srcRect.left || col >= srcRect.right || row < srcRect.top || row >= srcRect.bottom) {
        return COLOR_KEY;
    }
    return src.At(static_cast<int>(col), static_cast<int>(row));
}

TEST(RotateBltTest, MatchesTheNearestPixelAndStaysInsideTheBuffers) {
    constexpr uint8_t kUntouched = 77;
    struct Case {
        const char* name;
        RECT srcRect;
        RECT dstRect;
        RECT mirrorRect;
    };
    // The mirror rectangle has the size of the destination in each case and does not overlap it,
    // so the order in which the two are written does not matter here. It is used just for the
    // mirrored runs.
    const Case cases[] = {
        {"inside, width not a multiple of 4", {4, 4, 26, 22}, {2, 3, 32, 33}, {40, 3, 70, 33}},
        {"destination off the left and top", {4, 4, 26, 22}, {-9, -7, 21, 23}, {40, 0, 70, 30}},
        {"destination off the right and bottom", {4, 4, 26, 22}, {58, 30, 87, 59}, {-5, 30, 24, 59}},
        {"mirror off the right, picture inside", {4, 4, 26, 22}, {10, 10, 38, 38}, {60, 10, 88, 38}},
        {"source hanging off its buffer", {20, 14, 44, 36}, {10, 10, 42, 42}, {44, 10, 76, 42}},
        {"tiny source", {10, 10, 11, 12}, {20, 20, 27, 27}, {40, 20, 47, 27}},
    };
    for (const Case& c : cases) {
        // The four quarter turns, one unit to either side of upright, and angles in between from
        // each quadrant.
        for (int angle : {0, 1, 300, 1024, 1500, 2048, 2500, 3072, 3500, 4095}) {
            for (bool mirrored : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ", angle " << angle << (mirrored ? ", mirrored" : ""));
                Buffer src(30, 24, 0);
                for (int y = 0; y < src.height; ++y) {
                    for (int x = 0; x < src.width; ++x) {
                        src.At(x, y) = Pattern(x, y);
                    }
                }
                Buffer dst(80, 60, kUntouched);
                const POINT sc{(c.srcRect.left + c.srcRect.right) / 2,
                               (c.srcRect.top + c.srcRect.bottom) / 2};
                const POINT dc{(c.dstRect.left + c.dstRect.right) / 2,
                               (c.dstRect.top + c.dstRect.bottom) / 2};
                const PixelBuffer from = src.View(), to = dst.View();
                if (mirrored) {
                    Renderer::RotateBltMirrored(c.srcRect, sc, c.dstRect, c.mirrorRect, dc, from, to, angle);
                } else {
                    Renderer::RotateBlt(c.srcRect, sc, c.dstRect, dc, from, to, angle);
                }
                // Expected: the picture in dstRect, its mirror in mirrorRect, everything else untouched.
                Buffer want(80, 60, kUntouched);
                const int w = c.dstRect.right - c.dstRect.left, h = c.dstRect.bottom - c.dstRect.top;
                auto put = [&](int x, int y, uint8_t v) {
                    if (x >= 0 && y >= 0 && x < want.width && y < want.height) {
                        want.At(x, y) = v;
                    }
                };
                for (int j = 0; j < h; ++j) {
                    for (int i = 0; i < w; ++i) {
                        // Worked out even where the picture's pixel is off the buffer, since its
                        // mirror image may still be on it. Outside the source the value is
                        // COLOR_KEY, so the whole rectangle is overwritten and no old pixel
                        // survives in it.
                        const uint8_t v =
                            Reference(src, c.srcRect, sc, dc, c.dstRect.left + i, c.dstRect.top + j, angle);
                        if (mirrored) {
                            // Column i from the left goes to column i from the right: with
                            // mirrorRect.right at 70, i = 0 lands on 69.
                            put(c.mirrorRect.right - 1 - i, c.mirrorRect.top + j, v);
                        }
                        put(c.dstRect.left + i, c.dstRect.top + j, v);
                    }
                }
                // Stops after three wrong pixels, so that one bad turn does not bury the log under
                // thousands of failures.
                int bad = 0;
                for (int y = 0; y < dst.height && bad < 3; ++y) {
                    for (int x = 0; x < dst.width && bad < 3; ++x) {
                        if (dst.At(x, y) != want.At(x, y)) {
                            ++bad;
                            ADD_FAILURE() << "(" << x << ", " << y << ") is " << int(dst.At(x, y))
                                          << ", expected " << int(want.At(x, y));
                        }
                    }
                }
            }
        }
    }
}

// Random source rectangles (hanging off their buffer or not), centres anywhere around them, destinations
// and mirrors hanging off theirs, keyed source pixels and every angle, in buffers whose pitch is wider
// than their rows: every byte, the padding included, is what the nearest-pixel rule gives.
TEST(RotateBltTest, MatchesTheNearestPixelOverRandomRectanglesCentresAndAngles) {
    constexpr uint8_t kUntouched = 77;
    // The fixed seed lets a failing round be repeated with the same build. Another standard
    // library may turn the same seed into other rectangles, so the round number means little
    // there.
    std::mt19937 rng(4096);
    auto in = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 1500 && !HasFailure(); ++round) {
        Buffer src(in(1, 48), in(1, 40), 0, in(0, 9));
        for (int y = 0; y < src.height; ++y) {
            for (int x = 0; x < src.width; ++x) {
                src.At(x, y) = in(0, 9) == 0 ? COLOR_KEY : Pattern(x, y);
            }
        }
        // The corner may lie up to 8 pixels before the buffer or exactly at its end. Some source
        // rectangles therefore miss the buffer entirely and must give nothing but the key.
        const int sl = in(-8, src.width), st = in(-8, src.height);
        const RECT srcRect{sl, st, sl + in(1, src.width + 8), st + in(1, src.height + 8)};
        const POINT sc{in(srcRect.left - 4, srcRect.right + 4), in(srcRect.top - 4, srcRect.bottom + 4)};
        Buffer dst(in(8, 80), in(8, 60), kUntouched, in(0, 9));
        // Never larger than the buffer, because RotateBlt refuses such a destination as a whole.
        // Between -w and dst.width the rectangle can still hang off either side or miss the
        // buffer.
        const int w = in(1, dst.width), h = in(1, dst.height);
        const int dl = in(-w, dst.width), dt = in(-h, dst.height);
        const RECT dstRect{dl, dt, dl + w, dt + h};
        const int ml = in(-w, dst.width), mt = in(-h, dst.height);
        const RECT mirrorRect{ml, mt, ml + w, mt + h};
        const POINT dc{in(dl - 4, dl + w + 4), in(dt - 4, dt + h + 4)};
        // The quarter turns often, since upright and upside down take their own path.
        const int angle = in(0, 3) == 0 ? 1024 * in(0, 3) : in(0, 4095);
        const bool mirrored = in(0, 1) == 1;
        SCOPED_TRACE(testing::Message()
                     << "round " << round << ", angle " << angle << (mirrored ? ", mirrored" : ""));
        // Copied before the call, while `dst` is untouched, so what the turn should leave alone,
        // row padding included, is expected to keep its fill value.
        Buffer want = dst;
        if (mirrored) {
            Renderer::RotateBltMirrored(srcRect, sc, dstRect, mirrorRect, dc, src.View(), dst.View(), angle);
        } else {
            Renderer::RotateBlt(srcRect, sc, dstRect, dc, src.View(), dst.View(), angle);
        }
        auto put = [&want](int x, int y, uint8_t v) {
            if (x >= 0 && y >= 0 && x < want.width && y < want.height) {
                want.At(x, y) = v;
            }
        };
        // Row by row, the picture's row first and then the mirror's.
        for (int j = 0; j < h; ++j) {
            // The two rectangles may overlap here, so the later write wins and the order of the
            // loops is part of what is expected.
            for (int i = 0; i < w; ++i) {
                put(dl + i, dt + j, Reference(src, srcRect, sc, dc, dl + i, dt + j, angle));
            }
            for (int i = 0; i < w && mirrored; ++i) {
                put(mirrorRect.right - 1 - i, mirrorRect.top + j,
                    Reference(src, srcRect, sc, dc, dl + i, dt + j, angle));
            }
        }
        // Compares the raw bytes, padding included. A reported column equal to or beyond the
        // buffer's width is thus a write into the padding.
        const auto diff = std::mismatch(dst.bytes.begin(), dst.bytes.end(), want.bytes.begin());
        const std::ptrdiff_t at = diff.first - dst.bytes.begin();
        // The text after ASSERT_EQ is evaluated on failure alone, so the end iterators are not
        // dereferenced when all bytes match.
        ASSERT_EQ(diff.first, dst.bytes.end()) << "(" << at % dst.pitch << ", " << at / dst.pitch << ") is "
                                               << int(*diff.first) << ", expected " << int(*diff.second);
    }
}

// Pages whose last byte is followed by a page that may not be read, so that any read past the end faults
// (the wide reads of the fast paths are not seen by AddressSanitizer).
class GuardedBytes {
public:
    explicit GuardedBytes(size_t size) : mSize(size) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // Rounds up to whole pages and adds one as the guard. With pages of 4096 bytes, a size of
        // 24 maps 4096 + 4096 = 8192.
        mMapped = (size + page - 1) / page * page + page;
        void* at = mmap(nullptr, mMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) {
            throw std::runtime_error("mmap failed");
        }
        mBase = static_cast<uint8_t*>(at);
        // Protection works on whole pages, so the guard has to start on a page boundary. It does,
        // because mmap returns an aligned address and mMapped is a multiple of the page size.
        mprotect(mBase + mMapped - page, page, PROT_NONE);
    }
    ~GuardedBytes() { munmap(mBase, mMapped); }
    // The object owns the mapping, and a copy would unmap the same pages a second time.
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    // Places the data against the guard page and not at the start of the mapping: for a size of 24
    // it begins at 4072 and its last byte is 4095. Reads just before the data do not fault.
    uint8_t* Data() const { return mBase + mMapped - static_cast<size_t>(sysconf(_SC_PAGESIZE)) - mSize; }

private:
    size_t mSize, mMapped = 0;
    uint8_t* mBase = nullptr;
};

// A source whose last row ends its memory, turned at every angle with its last pixels sampled: nothing
// past it is read (a fault ends the test) and every pixel is still the nearest one. Rows of one to three
// bytes are narrower than the four bytes a gather reads.
TEST(RotateBltTest, ASourceThatEndsItsMemoryIsNotReadPastItsLastPixel) {
    for (int width : {1, 2, 3, 8, 13, 40}) {
        const int height = 24;
        GuardedBytes memory(static_cast<size_t>(width) * height);
        // An ordinary copy of the same pixels, from which Reference works out the expected values
        // without touching the guarded memory.
        Buffer src(width, height, 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                src.At(x, y) = Pattern(x, y);
            }
        }
        std::copy(src.bytes.begin(), src.bytes.end(), memory.Data());
        // The pitch equals the width, so no padding lies between the last pixel and the guard
        // page.
        const PixelBuffer from{memory.Data(), width, width, height};
        const RECT srcRect{0, 0, width, height};
        // The centre on the last pixel: the rows through the middle of the destination sample the last row.
        const POINT sc{width - 1, height - 1};
        // A small destination is turned pixel by pixel, a large one row by row.
        for (int size : {96, 160}) {
            // Steps of 7 give 586 angles, enough to cross the last pixel at many slopes without
            // the cost of all 4096.
            for (int angle = 0; angle < 4096 && !HasFailure(); angle += 7) {
                SCOPED_TRACE(testing::Message()
                             << "width " << width << ", into " << size << ", angle " << angle);
                Buffer dst(size, size, 77);
                const POINT dc{size / 2, size / 2};
                // The destination rectangle is the whole buffer, so each pixel in it has a defined
                // value and all of them can be compared.
                Renderer::RotateBlt(srcRect, sc, RECT{0, 0, size, size}, dc, from, dst.View(), angle);
                for (int y = 0; y < size; ++y) {
                    for (int x = 0; x < size; ++x) {
                        ASSERT_EQ(dst.At(x, y), Reference(src, srcRect, sc, dc, x, y, angle))
                            << x << ", " << y;
                    }
                }
            }
        }
    }
}

// Centres a whole 65,536 pixels (or more) from the source: every sample lies far outside it, also where
// its 16.16 coordinate taken in 32 bits would land inside.
TEST(RotateBltTest, CentresWhoseSamplesPassThirtyTwoBitsSampleNothing) {
    Buffer src(30, 24, 0);
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < src.width; ++x) {
            src.At(x, y) = Pattern(x, y);
        }
    }
    const RECT srcRect{0, 0, 30, 24};
    // Each large coordinate is a multiple of 65,536 plus 10. Shifted left by 16 and cut to 32
    // bits, 65546 would become 10, well inside a picture of 30 by 24. The destination reaches
    // about 23 pixels from its centre, so the true samples stay far away and the result must be
    // all COLOR_KEY.
    for (const POINT sc :
         {POINT{65546, 12}, POINT{12, 65546}, POINT{-65526, 12}, POINT{12, -65526}, POINT{131082, 131082}}) {
        for (int angle : {0, 1, 700, 2048, 3500}) {
            SCOPED_TRACE(testing::Message() << sc.x << ", " << sc.y << ", angle " << angle);
            Buffer dst(40, 40, 77);
            const POINT dc{20, 20};
            Renderer::RotateBlt(srcRect, sc, RECT{4, 4, 36, 36}, dc, src.View(), dst.View(), angle);
            for (int y = 4; y < 36; ++y) {
                for (int x = 4; x < 36; ++x) {
                    ASSERT_EQ(dst.At(x, y), Reference(src, srcRect, sc, dc, x, y, angle)) << x << ", " << y;
                }
            }
        }
    }
}

TEST(RotateBltTest, ADestinationLargerThanItsBufferIsRefused) {
    Buffer src(16, 16, 1), dst(16, 16, 77);
    // The rectangle is 20 wide and the buffer 16. It is turned down as a whole, not clipped, so
    // even the columns that would fit keep their 77.
    Renderer::RotateBlt(RECT{0, 0, 16, 16}, POINT{8, 8}, RECT{-4, 0, 16, 8}, POINT{6, 4}, src.View(),
                        dst.View(), 0);
    for (uint8_t v : dst.bytes) {
        ASSERT_EQ(v, 77);
    }
}

// Adds a 16x16 pattern as the source cell on one plane and two empty cells for turned copies on
// another. The hot spots are the cells' middles, and the turn carries one onto the other.
class RotateCellTest : public SpriteSetTest {
protected:
    void SetUp() override {
        SpriteSetTest::SetUp();
        CSurface& s = *plane.GetSurface();
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                s.Row(y)[x] = Pattern(x, y);
            }
        }
        work.CreatePlane(640, 480);
        source.SetCell(0, 0, 0, 16, 16);
        source.SetHotSpot(8, 8);
        target.SetCell(0, 32, 0, 16, 16);
        target.SetCell(1, 64, 0, 16, 16);
        target.SetHotSpot(8, 8);
    }
    // Follows the cell positions set above, column 32 for cell 0 and 64 for cell 1, both in row 0.
    // If those move, this has to move with them.
    uint8_t Work(int cell, int i, int j) { return work.GetSurface()->Row(j)[32 * (cell + 1) + i]; }

    CPlane work;
    SpriteSet source{&plane, 1, 0};
    SpriteSet target{&work, 2, 0};
};

TEST_F(RotateCellTest, AngleZeroReproducesTheCell) {
    source.RotateCell(0, target, 0, 0);
    for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 16; ++i) {
            ASSERT_EQ(Work(0, i, j), Pattern(i, j)) << i << ", " << j;
        }
    }
}

// A renderer that does not paint leaves the turned copies' cells as they were, and paints them again once
// it is told to.
TEST_F(RotateCellTest, ARendererThatDoesNotPaintTurnsNothing) {
    // The work plane still holds zeros at this point, and the pattern and the key would both show
    // against them, so any write to either cell is noticed.
    renderer.SetPainting(false);
    source.RotateCell(0, target, 0, 0);
    source.RotateCellMirrored(0, target, 0, 1, 1024);
    for (int cell : {0, 1}) {
        for (int j = 0; j < 16; ++j) {
            for (int i = 0; i < 16; ++i) {
                ASSERT_EQ(Work(cell, i, j), 0) << cell << ": " << i << ", " << j;
            }
        }
    }
    renderer.SetPainting(true);
    source.RotateCell(0, target, 0, 0);
    EXPECT_EQ(Work(0, 3, 5), Pattern(3, 5));
}

TEST_F(RotateCellTest, AQuarterTurnPutsTheTopEdgeOnTheRightAndTheMirrorOnTheLeft) {
    source.RotateCellMirrored(0, target, 0, 1, 1024);
    for (int j = 0; j < 16; ++j) {
        // Source row r ends in column 16 - r: row 0 falls just past the cell, column 0 samples row 16.
        EXPECT_EQ(Work(0, 0, j), COLOR_KEY) << j;
        for (int i = 1; i < 16; ++i) {
            // With both hot spots at (8, 8), target pixel (i, j) comes from source column j and
            // row 16 - i. Target (15, 0) shows source (0, 1), and target (1, 0) shows source (0,
            // 15).
            ASSERT_EQ(Work(0, i, j), Pattern(j, 16 - i)) << i << ", " << j;
            ASSERT_EQ(Work(1, 15 - i, j), Work(0, i, j)) << "mirror " << i << ", " << j;
        }
    }
}

TEST_F(RotateCellTest, WithinOnePlaneAndLockFailures) {
    SpriteSet same(&plane, 2, 0);
    same.SetCell(0, 0, 0, 16, 16);
    same.SetCell(1, 100, 0, 16, 16);
    same.SetHotSpot(8, 8);
    // Source and target are the same surface here, and a surface that is already locked can't be
    // locked again, as the case below shows. The turn has to manage with one lock and release it
    // at the end.
    same.RotateCell(0, same, 1, 0);
    EXPECT_EQ(plane.GetSurface()->Row(5)[105], Pattern(5, 5));
    EXPECT_FALSE(plane.GetSurface()->IsLocked());

    // The second lock fails: the first is released and nothing is drawn.
    uint8_t* bits = nullptr;
    int pitch = 0;
    // The test holds the target's lock itself, so RotateCell gets the source's lock and then fails
    // on the second.
    ASSERT_EQ(work.GetSurface()->Lock(nullptr, &bits, &pitch, 0), DD_OK);
    source.RotateCell(0, target, 0, 0);
    work.GetSurface()->Unlock();
    EXPECT_FALSE(plane.GetSurface()->IsLocked());
    EXPECT_EQ(Work(0, 5, 5), 0);
    EXPECT_TRUE(Logged("SurfaceLockでSurfaceのLockに失敗"));

    log.clear();
    // The target has cells 0 and 1, so 2 is out of range in both calls. In the mirrored call the
    // picture's cell is valid, but a bad mirror cell stops both, and cell 0 stays empty.
    source.RotateCell(0, target, 2, 0);
    source.RotateCellMirrored(0, target, 0, 2, 0);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(Work(0, 5, 5), 0);
}

TEST_F(RotateCellTest, WorkCellsHangingOffThePlaneAreClipped) {
    SpriteSet edge(&work, 1, 0);
    // The cell ends at (648, 488), 8 pixels past the plane on both sides, so its last 8 rows and
    // columns have to be dropped.
    edge.SetCell(0, 630, 470, 18, 18);
    edge.SetHotSpot(9, 9);
    source.RotateCell(0, edge, 0, 0);
    // (630 + i, 470 + j) holds source pixel (i + 8 - 9, j + 8 - 9) where that lies inside the source.
    EXPECT_EQ(work.GetSurface()->Row(471)[631], Pattern(0, 0));
    // i and j are both 9 here, the last that fit on the plane, which gives source pixel 9 + 8 - 9
    // = 8.
    EXPECT_EQ(work.GetSurface()->Row(479)[639], Pattern(8, 8));
    EXPECT_EQ(work.GetSurface()->Row(470)[630], COLOR_KEY);
}

TEST_F(RotateCellTest, FitRotatedSizesTheCellsAboutTheHotSpot) {
    SpriteSet wide(&plane, 1, 0);
    wide.SetCell(0, 0, 0, 40, 24);
    wide.SetHotSpot(20, 12);
    struct Case {
        int angle, maxWidth, maxHeight, hw, hh;
    };
    // Half the cell is 20 by 12. A limit of 32 on the width cuts 20 to 16, and 20 on the height
    // cuts 12 to 10. A quarter turn swaps the halves. At 512, an eighth of a turn, each half needs
    // (20 + 12) * 0.707 = 22.6 and comes out rounded up to 24.
    const Case cases[] = {
        {0, 640, 480, 20, 12},    {0, 32, 100, 16, 12},    {0, 640, 20, 20, 10},
        {1024, 640, 480, 12, 20}, {512, 640, 480, 24, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "angle " << c.angle << " limits " << c.maxWidth << "x" << c.maxHeight);
        SpriteSet turned(&work, 2, 0);
        turned.SetCell(0, 0, 0, 8, 8);
        turned.SetCell(1, 200, 100, 8, 8);
        // Resizes both cells of the target about their top left corners and moves its hot spot to
        // the new middle. Cell 1 therefore still starts at (200, 100), while the draw rectangle
        // runs from -hw to hw.
        wide.FitRotated(turned, c.angle, c.maxWidth, c.maxHeight);
        EXPECT_EQ(turned.DrawRect().left, -c.hw);
        EXPECT_EQ(turned.DrawRect().top, -c.hh);
        EXPECT_EQ(turned.DrawRect().right, c.hw);
        EXPECT_EQ(turned.DrawRect().bottom, c.hh);
        EXPECT_EQ(turned.Cell(1).left, 200);
        EXPECT_EQ(turned.Cell(1).top, 100);
        EXPECT_EQ(turned.Cell(1).right, 200 + 2 * c.hw);
        EXPECT_EQ(turned.Cell(1).bottom, 100 + 2 * c.hh);
    }
}

TEST_F(RotateCellTest, RotatedCornersStayTransparentWhenDrawn) {
    SpriteSet turned(&work, 1, 0);
    turned.SetCell(0, 200, 200, 8, 8);
    // Has to come before RotateCell, since it makes the cell large enough for the turned picture.
    // The corners of a 16x16 square reach 8 * 1.414 = 11.3 from its middle, so the cell grows from
    // 8 to 24 wide.
    source.FitRotated(turned, 512, 640, 480);
    ASSERT_EQ(turned.Cell(0).right - turned.Cell(0).left, 24);
    source.RotateCell(0, turned, 0, 512);
    EXPECT_EQ(work.GetSurface()->Row(200)[200], COLOR_KEY);
    // A background that is not 0 separates a skipped pixel from one drawn as 0. The cell's corner
    // lands on 100 - 12 = 88 and must stay 3. Its middle shows source pixel (8, 8), whose value is
    // 225.
    Back().ColorFill(nullptr, 3);
    turned.Draw(0, Fx(100), Fx(100));
    EXPECT_EQ(Back().Row(88)[88], 3) << "corner drawn over the background";
    EXPECT_NE(Back().Row(100)[100], 3) << "centre not drawn";
}

} // namespace
