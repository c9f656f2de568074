/*
 * Draws with the renderer into an 8-bit back surface and compares the pixels with formulas. The
 * fixture fills a source plane and a field image with patterns that avoid 0, so a cleared surface
 * shows exactly what was written. A large table covers placement, clipping, scaling and the
 * offset; later tests cover the choice of target surface, missing surfaces, painting switched off
 * and the sprite budget. The line and polygon-edge tests write to plain buffers and arrays
 * instead, where a write outside the screen area can be seen.
 */
#include "runtime/renderer.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "tests/runtime/display_fixture.h"

namespace {

// Multiplying keeps negative positions well defined, which a left shift would not before C++20.
// The result fits for -32768 to 32767 pixels.
constexpr int32_t Fx(int pixels) {
    return pixels * 0x10000;
}

// Every plane pixel is 1..250 (never the key, never the back surface's 0) except one keyed pixel.
uint8_t PlanePixel(int x, int y) {
    // The keyed pixel lies inside kSprite, at column 2 and row 3 of the sprite, so each full blit
    // of that sprite meets it.
    return x == 18 && y == 19 ? COLOR_KEY : static_cast<uint8_t>((x * 7 + y * 13) % 250 + 1);
}
// Other factors than in PlanePixel, so the image and the plane carry different patterns. The
// values again run from 1 to 250.
uint8_t ImagePixel(int x, int y) {
    return static_cast<uint8_t>((x * 3 + y * 5) % 250 + 1);
}

class RendererTest : public DisplayFixture {
protected:
    void SetUp() override {
        // The display must exist before CreatePlane, so the base fixture is set up first.
        DisplayFixture::SetUp();
        plane.CreatePlane(640, 480);
        CSurface& s = *plane.GetSurface();
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                s.Row(y)[x] = PlanePixel(x, y);
            }
        }
        image.resize(640 * 480);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                image[static_cast<size_t>(y) * 640 + x] = ImagePixel(x, y);
            }
        }
    }

    CPlane plane;
    std::vector<uint8_t> image;
};

// FillAll is the fill with a null rectangle, kept apart because a case's rectangle cannot express
// null.
enum class Op { Blt, BltOpaque, BltScaled, Fill, FillAll, Image };

// One table row: the call to make, its surroundings and the one rectangle where the surface may
// change. Fields that an operation does not use are zero. The offset is given in whole pixels and
// converted to 16.16 when the case runs.
struct BlitCase {
    const char* name;
    Op op;
    int32_t x, y;  // 16.16 position of a blit
    int32_t scale; // 16.16, stretched blits
    POINT offset;  // pixels
    RECT clip;     // all zero: SetClip(null) after another clip
    RECT rect;     // the source rectangle of a blit, the rectangle of a fill
    RECT drawn;    // what must change on the surface (empty: nothing)
};

constexpr RECT kSprite{16, 16, 24, 24}; // 8x8, plane pixel (18, 19) keyed
// Stands for no clip, for an unused rectangle and for an empty result, depending on the field it
// fills.
constexpr RECT kNone{0, 0, 0, 0};
// The bit above the low byte shows that a fill keeps only colour & 255, here 247.
constexpr uint32_t kFillColour = 0x1F7; // index 0xF7

bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// Each case compares the whole 640x480 surface, so a stray write anywhere fails. For the blit half
// off the left edge, x is -4: columns 0 to 3 are drawn and show source columns 20 to 23. At scale
// 2.0 and x -8, eight columns remain and also start at source column 20, because four source
// columns of two pixels each are cut off.
TEST_F(RendererTest, PlacementAndClippingTable) {
    const BlitCase cases[] = {
        {"keyed blit inside", Op::Blt, Fx(100), Fx(50), 0, {}, kNone, kSprite, {100, 50, 108, 58}},
        {"opaque blit copies the key",
         Op::BltOpaque,
         Fx(100),
         Fx(50),
         0,
         {},
         kNone,
         kSprite,
         {100, 50, 108, 58}},
        {"half off the left edge", Op::Blt, Fx(-4), Fx(50), 0, {}, kNone, kSprite, {0, 50, 4, 58}},
        {"half off the top edge", Op::Blt, Fx(100), Fx(-4), 0, {}, kNone, kSprite, {100, 0, 108, 4}},
        {"half off the right edge", Op::Blt, Fx(636), Fx(50), 0, {}, kNone, kSprite, {636, 50, 640, 58}},
        {"half off the bottom edge", Op::Blt, Fx(100), Fx(476), 0, {}, kNone, kSprite, {100, 476, 108, 480}},
        {"wholly outside", Op::Blt, Fx(700), Fx(50), 0, {}, kNone, kSprite, kNone},
        {"far outside", Op::Blt, INT32_MIN, INT32_MAX, 0, {}, kNone, kSprite, kNone},
        {"touching the left edge from outside", Op::Blt, Fx(-8), Fx(50), 0, {}, kNone, kSprite, kNone},
        {"touching the top edge from outside", Op::Blt, Fx(100), Fx(-8), 0, {}, kNone, kSprite, kNone},
        {"touching the right edge from outside", Op::Blt, Fx(640), Fx(50), 0, {}, kNone, kSprite, kNone},
        {"a sub-pixel position rounds down", Op::Blt, -0x8000, Fx(50), 0, {}, kNone, kSprite, {0, 50, 7, 58}},
        {"trimmed by the clip",
         Op::Blt,
         Fx(100),
         Fx(50),
         0,
         {},
         {104, 52, 640, 480},
         kSprite,
         {104, 52, 108, 58}},
        {"outside the clip", Op::Blt, Fx(100), Fx(50), 0, {}, {0, 0, 100, 480}, kSprite, kNone},
        {"a clip larger than the surface",
         Op::Blt,
         Fx(636),
         Fx(50),
         0,
         {},
         {-50, -50, 900, 900},
         kSprite,
         {636, 50, 640, 58}},
        {"a source outside the plane is refused",
         Op::Blt,
         Fx(100),
         Fx(50),
         0,
         {},
         kNone,
         {636, 0, 644, 8},
         kNone},
        {"an empty source draws nothing", Op::Blt, Fx(100), Fx(50), 0, {}, kNone, {20, 20, 20, 28}, kNone},
        {"scale 1.0 matches the plain blit",
         Op::BltScaled,
         Fx(100),
         Fx(50),
         Fx(1),
         {},
         kNone,
         kSprite,
         {100, 50, 108, 58}},
        {"scale 2.0", Op::BltScaled, Fx(100), Fx(50), Fx(2), {}, kNone, kSprite, {100, 50, 116, 66}},
        {"scale 2.0 half off the left edge",
         Op::BltScaled,
         Fx(-8),
         Fx(50),
         Fx(2),
         {},
         kNone,
         kSprite,
         {0, 50, 8, 66}},
        {"scale 2.0 half off the bottom edge",
         Op::BltScaled,
         Fx(100),
         Fx(472),
         Fx(2),
         {},
         kNone,
         kSprite,
         {100, 472, 116, 480}},
        {"scale 0 draws nothing", Op::BltScaled, Fx(100), Fx(50), 0, {}, kNone, kSprite, kNone},
        {"a huge scale is clipped",
         Op::BltScaled,
         Fx(0),
         Fx(0),
         INT32_MAX,
         {},
         kNone,
         kSprite,
         {0, 0, 640, 480}},
        {"the offset moves a blit", Op::Blt, Fx(100), Fx(50), 0, {10, 5}, kNone, kSprite, {110, 55, 118, 63}},
        {"the offset moves a stretched blit",
         Op::BltScaled,
         Fx(100),
         Fx(50),
         Fx(2),
         {10, 5},
         kNone,
         kSprite,
         {110, 55, 126, 71}},
        {"the offset does not move a fill",
         Op::Fill,
         0,
         0,
         0,
         {10, 5},
         kNone,
         {20, 30, 40, 35},
         {20, 30, 40, 35}},
        {"the offset does not move the field image",
         Op::Image,
         0,
         0,
         0,
         {10, 5},
         {10, 20, 30, 40},
         kNone,
         {10, 20, 30, 40}},
        {"a fill without clip stays inside the surface",
         Op::Fill,
         0,
         0,
         0,
         {},
         kNone,
         {-10, -10, 20, 20},
         {0, 0, 20, 20}},
        {"a fill past the far corner",
         Op::Fill,
         0,
         0,
         0,
         {},
         kNone,
         {630, 470, 700, 500},
         {630, 470, 640, 480}},
        {"a fill is intersected with the clip",
         Op::Fill,
         0,
         0,
         0,
         {},
         {10, 10, 100, 100},
         {50, 50, 200, 200},
         {50, 50, 100, 100}},
        {"a fill outside the clip", Op::Fill, 0, 0, 0, {}, {10, 10, 100, 100}, {200, 200, 300, 300}, kNone},
        {"a null fill covers the clip",
         Op::FillAll,
         0,
         0,
         0,
         {},
         {10, 10, 100, 100},
         kNone,
         {10, 10, 100, 100}},
        {"a null fill without clip covers the screen",
         Op::FillAll,
         0,
         0,
         0,
         {},
         kNone,
         kNone,
         {0, 0, 640, 480}},
        {"the field image without clip", Op::Image, 0, 0, 0, {}, kNone, kNone, {0, 0, 640, 480}},
        {"the field image with a clip past the screen",
         Op::Image,
         0,
         0,
         0,
         {},
         {600, 400, 1000, 1000},
         kNone,
         {600, 400, 640, 480}},
    };
    for (const BlitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 0, a value that neither the plane nor the image contains, so an
        // expected 0 means the pixel was not touched.
        Back().ColorFill(nullptr, 0);
        Renderer r;
        const RECT junk{1, 2, 3, 4};
        // A 2x2 clip is set first so that the next call has something to replace. A null that did
        // not remove it would leave the drawing cut to those four pixels.
        r.SetClip(&junk);
        r.SetClip(IsEmpty(c.clip) ? nullptr : &c.clip);
        // The offset is set in every case, including those that expect fills and the field image
        // to ignore it.
        r.SetOffset(Fx(c.offset.x), Fx(c.offset.y));
        switch (c.op) {
        case Op::Blt:
            r.Blt(&plane, c.x, c.y, c.rect);
            break;
        case Op::BltOpaque:
            r.BltOpaque(&plane, c.x, c.y, c.rect);
            break;
        case Op::BltScaled:
            r.BltScaled(&plane, c.x, c.y, c.rect, c.scale, c.scale);
            break;
        case Op::Fill:
            r.FillRect(&c.rect, kFillColour);
            break;
        case Op::FillAll:
            r.FillRect(nullptr, kFillColour);
            break;
        case Op::Image:
            r.PutScreenImage(image.data());
            break;
        }
        // The source pixel that lands at the top-left of `drawn`: blits trimmed on the left or top start
        // further into the source, as if unclipped.
        const int k = c.op == Op::BltScaled ? c.scale >> 16 : 1;
        // The sum is made in 64 bits because the far-outside case uses the limits of a 32-bit
        // integer. The shift rounds down: -0x8000, half a pixel left of the edge, becomes -1, so
        // seven of the eight columns stay visible.
        const int64_t placedX = ((static_cast<int64_t>(c.x) + Fx(c.offset.x)) >> 16);
        const int64_t placedY = ((static_cast<int64_t>(c.y) + Fx(c.offset.y)) >> 16);
        int mismatches = 0;
        // Three wrong pixels end the scan, which keeps the output of a failing case short.
        for (int y = 0; y < 480 && mismatches < 3; ++y) {
            for (int x = 0; x < 640 && mismatches < 3; ++x) {
                const bool inDrawn =
                    x >= c.drawn.left && x < c.drawn.right && y >= c.drawn.top && y < c.drawn.bottom;
                uint8_t expected = 0;
                if (inDrawn) {
                    switch (c.op) {
                    case Op::Fill:
                    case Op::FillAll:
                        expected = kFillColour & 255;
                        break;
                    case Op::Image:
                        expected = ImagePixel(x, y);
                        break;
                    default: {
                        // Inside the drawn rectangle the difference is not negative, so the
                        // division rounds down. At scale 2.0 placed at 100, columns 100 and 101
                        // both give source column 16. Scale 0 makes k zero, but its drawn
                        // rectangle is empty, so this division is not reached.
                        const int sx = c.rect.left + static_cast<int>((x - placedX) / k);
                        const int sy = c.rect.top + static_cast<int>((y - placedY) / k);
                        expected = PlanePixel(sx, sy);
                        if (expected == COLOR_KEY && c.op != Op::BltOpaque) {
                            // A keyed blit skips this pixel, which leaves the cleared surface
                            // visible.
                            expected = 0;
                        }
                    }
                    }
                }
                if (Back().Row(y)[x] != expected) {
                    ++mismatches;
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(Back().Row(y)[x])
                                  << ", expected " << int(expected);
                }
            }
        }
    }
}

TEST_F(RendererTest, BltScreenCopiesTheWholePlaneOpaque) {
    Renderer r;
    r.BltScreen(&plane, 0, 0);
    // The key value itself has to arrive, which proves that the screen blit does not use
    // transparency.
    EXPECT_EQ(Back().Row(19)[18], COLOR_KEY);
    EXPECT_EQ(Back().Row(479)[639], PlanePixel(639, 479));
    // Placed at column 600, only the first 40 plane columns fit, so column 39 ends up at the right
    // edge.
    r.BltScreen(&plane, Fx(600), 0);
    EXPECT_EQ(Back().Row(0)[600], PlanePixel(0, 0));
    EXPECT_EQ(Back().Row(0)[639], PlanePixel(39, 0));
}

TEST_F(RendererTest, DrawsIntoTheSurfaceThatIsTheBackSurfaceAtTheTimeOfTheCall) {
    Renderer r;
    CPlane target;
    target.CreatePlane(640, 480);
    // The swap exchanges the plane's surface with the back surface after the renderer was made.
    // The renderer therefore has to look up its target at each call; one remembered from
    // construction would receive the drawing in the wrong place.
    target.SwapWithSecondary();
    const RECT box{10, 10, 20, 20};
    r.FillRect(&box, 9);
    r.Blt(&plane, Fx(100), Fx(100), kSprite);
    // Swapping back returns the drawn surface to the plane, so it can be read there while Back()
    // is the original surface again.
    target.SwapWithSecondary();
    EXPECT_EQ(target.GetSurface()->Row(15)[15], 9);
    EXPECT_EQ(target.GetSurface()->Row(100)[100], PlanePixel(16, 16));
    EXPECT_EQ(Back().Row(15)[15], 0);
    EXPECT_EQ(Back().Row(100)[100], 0);
}

TEST_F(RendererTest, MissingSurfacesDrawNothing) {
    Renderer r;
    CPlane empty;
    r.Blt(nullptr, 0, 0, kSprite);
    // This plane exists but never had CreatePlane called, so it has no surface, a different case
    // from the null plane above.
    r.Blt(&empty, 0, 0, kSprite);
    r.BltScaled(&empty, 0, 0, kSprite, Fx(1), Fx(1));
    r.PutScreenImage(nullptr);
    // With no display there is no back surface to draw into. The pointer has to be set again
    // before the surface is read below.
    m_lpDraw = nullptr;
    r.Blt(&plane, 0, 0, kSprite);
    r.FillRect(nullptr, 1);
    r.PutScreenImage(image.data());
    m_lpDraw = &draw;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(Back().Row(y)[x], 0) << x << ", " << y;
        }
    }
}

// A renderer that does not paint still takes every blit, fill and field image, and writes no pixel; told
// to paint again, it does.
TEST_F(RendererTest, ARendererThatDoesNotPaintWritesNoPixel) {
    Renderer r;
    r.SetPainting(false);
    EXPECT_FALSE(r.Painting());
    r.Blt(&plane, Fx(100), Fx(100), kSprite);
    r.BltOpaque(&plane, Fx(200), Fx(100), kSprite);
    r.BltScreen(&plane, 0, 0);
    r.BltScaled(&plane, Fx(300), Fx(100), kSprite, Fx(2), Fx(2));
    // A null fill would cover the whole screen, so if painting were not switched off, the scan
    // below would fail at its first pixel.
    r.FillRect(nullptr, 9);
    r.PutScreenImage(image.data());
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(Back().Row(y)[x], 0) << x << ", " << y;
        }
    }
    r.SetPainting(true);
    r.Blt(&plane, Fx(100), Fx(100), kSprite);
    EXPECT_EQ(Back().Row(100)[100], PlanePixel(16, 16));
}

// The sprite budget: keyed sprites are painted while their clipped pixels (a stretched one's three times
// over) fit in what is left, each taking its share; one that does not fit is not painted and counted, and a
// smaller one after it may still be. Opaque blits, fills and the field image neither take nor wait for it.
TEST_F(RendererTest, ASpriteBudgetPaintsKeyedSpritesWhileTheyFitAndCountsTheOthers) {
    // The budget is checked after every step, so a sprite that takes the wrong share is found at
    // that step and not at the end.
    struct Step {
        Op op;
        int32_t x, y, scale; // pixels; the scale in 16.16 for BltScaled
        bool painted;
        // With no budget set, the value reads back as -1 and is not counted down.
        int64_t left; // the budget after the step
    };
    struct Case {
        const char* name;
        int64_t budget;
        std::vector<Step> steps;
        int64_t unpainted;
    };
    // A full kSprite costs 8 * 8 = 64, its keyed pixel included. At scale 2.0 it covers 256 pixels
    // and costs 768, so a budget of 100 refuses it and keeps its 100; the plain sprite after it
    // then leaves 36. At (636, 476) only 4 * 4 = 16 pixels are inside the screen. A sprite wholly
    // outside costs nothing and is not counted as unpainted, even with the budget at 0.
    const Case cases[] = {
        {"no budget paints everything",
         Renderer::kNoSpriteBudget,
         {{Op::Blt, 10, 10, 0, true, -1}, {Op::BltScaled, 40, 10, Fx(4), true, -1}},
         0},
        {"an exact fit, then nothing",
         128,
         {{Op::Blt, 10, 10, 0, true, 64}, {Op::Blt, 30, 10, 0, true, 0}, {Op::Blt, 50, 10, 0, false, 0}},
         1},
        {"one pixel short", 63, {{Op::Blt, 10, 10, 0, false, 63}}, 1},
        {"too large, then a smaller one fits",
         100,
         {{Op::BltScaled, 10, 10, Fx(2), false, 100}, {Op::Blt, 40, 10, 0, true, 36}},
         1},
        {"a stretched sprite costs three times its pixels",
         3 * 256,
         {{Op::BltScaled, 10, 10, Fx(2), true, 0}, {Op::Blt, 60, 10, 0, false, 0}},
         1},
        {"only the pixels inside the clip count",
         16,
         {{Op::Blt, 636, 476, 0, true, 0}, {Op::Blt, 700, 10, 0, false, 0}},
         0},
        {"opaque blits, fills and the field image ignore it",
         0,
         {{Op::BltOpaque, 10, 10, 0, true, 0},
          {Op::Fill, 30, 10, 0, true, 0},
          {Op::Blt, 50, 10, 0, false, 0}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Back().ColorFill(nullptr, 0);
        Renderer r;
        r.SetSpriteBudget(c.budget);
        for (const Step& step : c.steps) {
            switch (step.op) {
            case Op::Blt:
                r.Blt(&plane, Fx(step.x), Fx(step.y), kSprite);
                break;
            case Op::BltOpaque:
                r.BltOpaque(&plane, Fx(step.x), Fx(step.y), kSprite);
                break;
            case Op::BltScaled:
                r.BltScaled(&plane, Fx(step.x), Fx(step.y), kSprite, step.scale, step.scale);
                break;
            default: {
                // The box is as large as the sprite, so the steps of one case do not overlap.
                const RECT box{step.x, step.y, step.x + 8, step.y + 8};
                r.FillRect(&box, kFillColour);
            }
            }
            // The step at column 700 lies off the surface and has no pixel to read.
            if (step.x < 640) {
                // The top-left pixel can stand for the whole sprite: plane pixel (16, 16) is 71,
                // not 0 and not keyed.
                EXPECT_EQ(Back().Row(step.y)[step.x] != 0, step.painted) << "the step at " << step.x;
            }
            EXPECT_EQ(r.SpriteBudget(), step.left) << "after the step at " << step.x;
        }
        EXPECT_EQ(r.UnpaintedSprites(), c.unpainted);
    }
}

// A pause paints every sprite and leaves the budget where it was; it can be taken with no renderer.
TEST_F(RendererTest, ASpriteBudgetPausePaintsOutsideTheBudgetAndLeavesItAsItWas) {
    Renderer r;
    // Ten is less than the 64 pixels of the sprite, so without the pause it would be refused.
    r.SetSpriteBudget(10);
    {
        // The pause lasts as long as this object; leaving the block ends it and brings the budget
        // back.
        const SpriteBudgetPause pause(&r);
        r.Blt(&plane, Fx(10), Fx(10), kSprite);
        EXPECT_EQ(Back().Row(10)[10], PlanePixel(16, 16));
    }
    EXPECT_EQ(r.SpriteBudget(), 10);
    EXPECT_EQ(r.UnpaintedSprites(), 0);
    // The budget works again after the pause, so the same sprite no longer fits.
    r.Blt(&plane, Fx(30), Fx(10), kSprite);
    EXPECT_EQ(Back().Row(10)[30], 0);
    // Both the constructor and the destructor have to accept a null renderer.
    const SpriteBudgetPause none(nullptr);
}

// An 8-bit buffer wider than the screen, so writes past column 639 or row 479 show.
struct LineBuffer {
    // With 60 spare columns, a pixel written just past column 639 lands at column 640 of its own
    // row and does not wrap into the next one. The two spare rows do the same below row 479.
    static constexpr int kPitch = 700;
    static constexpr int kRows = 482;
    std::vector<uint8_t> bits = std::vector<uint8_t>(kPitch * kRows, 0);
    // Any byte other than 0 counts as drawn, so the lines under test need a colour whose low byte
    // is not 0.
    std::set<std::pair<int, int>> Drawn() const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kPitch; ++x) {
                if (bits[static_cast<size_t>(y) * kPitch + x]) {
                    out.insert({x, y});
                }
            }
        }
        return out;
    }
};

using PixelSet = std::set<std::pair<int, int>>;

// Both ends are included: Row(240, 0, 639) has 640 pixels.
PixelSet Row(int y, int x0, int x1) {
    PixelSet s;
    for (int x = x0; x <= x1; ++x) {
        s.insert({x, y});
    }
    return s;
}

// Gives n pixels from the start down to the right, so the last one is at x0 + n - 1.
PixelSet Diagonal(int x0, int y0, int n) {
    PixelSet s;
    for (int i = 0; i < n; ++i) {
        s.insert({x0 + i, y0 + i});
    }
    return s;
}

// Ends may lie far outside the screen here, and the visible part must stay on the pixels of the
// unclipped line. From (655, 495) to (623, 463) the line enters at (639, 479), which leaves 17
// pixels. Rows above 0, row 480 and column 640 are already outside and give nothing.
TEST_F(RendererTest, ClippedLines) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2; // pixels
        PixelSet expected;
    };
    const Case cases[] = {
        {"across the screen", -100, 240, 740, 240, Row(240, 0, 639)},
        {"wholly above", 10, -20, 100, -5, {}},
        {"wholly below", 10, 500, 100, 480, {}},
        {"wholly left", -30, 10, -1, 100, {}},
        {"wholly right", 700, 10, 640, 100, {}},
        {"through the top-left corner", -10, -10, 10, 10, Diagonal(0, 0, 11)},
        {"through the bottom-right corner", 655, 495, 623, 463, Diagonal(623, 463, 17)},
        {"inside", 3, 4, 3, 4, {{3, 4}}},
    };
    Renderer r;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineBuffer buffer;
        log.clear();
        r.DrawClippedLine(buffer.bits.data(), LineBuffer::kPitch, Fx(c.x1), Fx(c.y1), Fx(c.x2), Fx(c.y2), 7);
        EXPECT_EQ(buffer.Drawn(), c.expected);
        // Clipping is this method's own work, so the message that DrawLine logs for ends off the
        // screen must not appear.
        EXPECT_TRUE(log.empty());
    }
}

// DrawLine steps along the longer axis and rounds the other to the nearest pixel: from (0, 0) to
// (3, 1) the rows are 0, 0.33, 0.67 and 1, drawn as 0, 0, 1, 1. The steep case is the same with
// the axes exchanged. The ends may reach exactly 639.0 and 479.0; even 1/65536 of a pixel more is
// refused, and then nothing is drawn.
TEST_F(RendererTest, DrawLineWritesBothEndsAndRefusesEndsOffTheScreen) {
    struct Case {
        const char* name;
        int32_t x1, y1, x2, y2;
        PixelSet expected;
        bool refused;
    };
    const Case cases[] = {
        {"shallow", Fx(0), Fx(0), Fx(3), Fx(1), {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, false},
        {"one pixel", Fx(5), Fx(5), Fx(5), Fx(5), {{5, 5}}, false},
        {"steep", Fx(0), Fx(0), Fx(1), Fx(3), {{0, 0}, {0, 1}, {1, 2}, {1, 3}}, false},
        {"leftwards along the last row", Fx(639), Fx(479), Fx(636), Fx(479), Row(479, 636, 639), false},
        {"an end left of the screen", Fx(-1), Fx(0), Fx(3), Fx(3), {}, true},
        {"an end past 639.0", Fx(0), Fx(0), Fx(639) + 1, Fx(0), {}, true},
        {"an end below 479.0", Fx(0), Fx(0), Fx(0), Fx(480), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineBuffer buffer;
        // The log belongs to the fixture, so a refusal from an earlier case would otherwise count
        // for this one.
        log.clear();
        DrawLine(buffer.bits.data(), LineBuffer::kPitch, c.x1, c.y1, c.x2, c.y2, 0x105);
        EXPECT_EQ(buffer.Drawn(), c.expected);
        EXPECT_EQ(Logged("DrawLine::クリッピングの必要があります"), c.refused);
        if (!c.expected.empty()) {
            // Pairs sort by column, then row, so this is the leftmost expected pixel.
            const auto [x, y] = *c.expected.begin();
            EXPECT_EQ(buffer.bits[static_cast<size_t>(y) * LineBuffer::kPitch + x], 5) << "colour & 255";
        }
    }
}

// An edge is cut to rows 0 to 479 but keeps its real columns. From (10, -5) to (20, 5) it meets
// row 0 at x = 15, so the upper end is interpolated and not just moved. The columns -50 to -48 are
// stored as they are, so code that uses these spans has to clip them sideways.
TEST_F(RendererTest, ScanPolygonEdgeWidensTheSpansOfTheRowsItCrosses) {
    struct Case {
        const char* name;
        int32_t x1, y1, x2, y2;
        std::vector<std::pair<int, std::pair<int, int>>>
            rows; // row -> (minX, maxX); every other row untouched
    };
    const Case cases[] = {
        {"clipped at the top, upper end interpolated",
         Fx(10),
         Fx(-5),
         Fx(20),
         Fx(5),
         {{0, {15, 15}}, {1, {16, 16}}, {2, {17, 17}}, {3, {18, 18}}, {4, {19, 19}}, {5, {20, 20}}}},
        {"x is not clipped",
         Fx(-50),
         Fx(100),
         Fx(-48),
         Fx(102),
         {{100, {-50, -50}}, {101, {-49, -49}}, {102, {-48, -48}}}},
        {"a flat edge widens one row", Fx(30), Fx(7), Fx(10), Fx(7), {{7, {10, 30}}}},
        {"clipped at the bottom", Fx(0), Fx(478), Fx(0), Fx(600), {{478, {0, 0}}, {479, {0, 0}}}},
        {"wholly below", Fx(0), Fx(480), Fx(5), Fx(500), {}},
        {"wholly above", Fx(0), Fx(-10), Fx(5), Fx(-1), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty span has its minimum above its maximum, so the first edge to reach a row sets
        // both values without a special case. The arrays must have 480 entries, one for each
        // screen row.
        std::vector<int32_t> minX(480, INT32_MAX), maxX(480, INT32_MIN);
        ScanPolygonEdge(minX.data(), maxX.data(), c.x1, c.y1, c.x2, c.y2);
        std::vector<int32_t> wantMin(480, INT32_MAX), wantMax(480, INT32_MIN);
        for (const auto& [row, span] : c.rows) {
            wantMin[static_cast<size_t>(row)] = span.first;
            wantMax[static_cast<size_t>(row)] = span.second;
        }
        // Comparing the complete arrays also proves that rows the edge does not cross keep their
        // empty span.
        EXPECT_EQ(minX, wantMin);
        EXPECT_EQ(maxX, wantMax);
    }
}

// Both calls share the arrays, and each can only widen a span. At row 105 the first edge gives 105
// and the second 95, so the span is 95 to 105; at row 100 both start at the same point and the
// span is one pixel.
TEST_F(RendererTest, TwoEdgesMakeTheSpansOfATriangle) {
    std::vector<int32_t> minX(480, INT32_MAX), maxX(480, INT32_MIN);
    ScanPolygonEdge(minX.data(), maxX.data(), Fx(100), Fx(100), Fx(110), Fx(110));
    ScanPolygonEdge(minX.data(), maxX.data(), Fx(100), Fx(100), Fx(90), Fx(110));
    for (int row = 100; row <= 110; ++row) {
        EXPECT_EQ(minX[static_cast<size_t>(row)], 100 - (row - 100)) << row;
        EXPECT_EQ(maxX[static_cast<size_t>(row)], 100 + (row - 100)) << row;
    }
}

} // namespace
