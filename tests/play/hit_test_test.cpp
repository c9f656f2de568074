/*
 * Checks the collision tests between sprites, the marker and the open cut line, and how far a
 * rectangle may move across the field. Positions are 16.16 fixed point, while rectangles, masks
 * and the field use whole pixels with the right and bottom sides exclusive. A test places a sprite
 * set near the marker at (320, 240) and compares the returned hit bits; graze counters, sparks and
 * the random seed are checked as side effects. Marker, cut line and field are globals that must be
 * in place before a hit call.
 */
#include "play/hit_test.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "play/field_map.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/sprite_set.h"
#include "runtime/system_data.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/field_fixture.h"
#include "tests/support/play_state.h"

namespace {

using testing_support::HookRecorder;
using testing_support::StreamModel;

constexpr int32_t kOne = 0x10000;

// The product must fit in 32 bits, so pixels may run from -32768 to 32767.
int32_t Fx(int pixels) {
    return pixels * kOne;
}

// A set of one w x h cell whose hit rectangle is the whole cell, hot spot at its centre.
struct BoxSet {
    SpriteSet set;
    BoxSet(int w, int h, int masks = 0) : set(nullptr, 1, masks) {
        set.SetCell(0, 0, 0, w, h);
        set.SetHitRect(0, 0, w, h);
    }
    // For use on a freshly built set, where the right and bottom of the draw rectangle are still
    // the cell's size. It makes the hit rectangle relative to the middle: 8 x 8 becomes (-4, -4,
    // 4, 4).
    void Centre() { set.SetHotSpot(set.DrawRect().right / 2, set.DrawRect().bottom / 2); }
};

// RECT is a plain C struct without a comparison operator.
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Each side is multiplied by the scale and shifted down by 16 bits, which rounds toward minus
// infinity: 20 * 6553 = 131060 gives 1, but -131060 gives -2. The position is shifted the same
// way, so -0x8000 counts as pixel -1.
TEST(ScaleHitRectTest, PlacesAndScales) {
    struct Case {
        RECT stored;
        int32_t x, y, scale;
        RECT expected;
    } cases[] = {
        {{-3, -2, 5, 6}, Fx(100), Fx(50), kOne, {97, 48, 105, 56}},
        {{-3, -2, 5, 6}, -0x8000, 0x18000, kOne, {-4, -1, 4, 7}}, // arithmetic shifts of the position
        {{-20, -20, 20, 20}, 0, 0, 6553, {-2, -2, 1, 1}},         // 0.1: truncated toward minus infinity
        {{-20, -20, 20, 20}, 0, 0, 6554, {-3, -3, 2, 2}},
        {{4, 4, 8, 8}, 0, 0, 0x8000, {0, 0, 4, 4}}, // always covers the hot spot
        {{-8, -8, -4, -4}, Fx(10), Fx(10), 0x8000, {6, 6, 11, 11}},
        {{-10, -10, 10, 10}, Fx(1), Fx(2), 0x20000, {-19, -18, 21, 22}},
        {{-1000000, 0, 1000000, 1}, 0, 0, 0x40000, {-4000000, 0, 4000000, 4}}, // no 32-bit overflow
    };
    for (const Case& c : cases) {
        RECT r;
        // The scaled rectangle is widened to contain the hot spot's pixel: 4..8 at half size would
        // be 2..4 and becomes 0..4, while -8..-4 becomes -4..1, or 6..11 at position 10. In the
        // last case 1000000 * 0x40000 needs a 64-bit product.
        ScaleHitRect(&r, c.x, c.y, c.scale, c.stored);
        EXPECT_TRUE(Same(r, c.expected)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

// An overlap is reported as -1, not 1, so callers should test for nonzero. Pixel (9, 9) is shared
// in the first case; a rectangle starting at 10 shares none with one ending there.
TEST(RectsIntersectTest, SharedEdgesDoNotOverlap) {
    const RECT a{0, 0, 10, 10};
    EXPECT_EQ(RectsIntersect(a, {9, 9, 20, 20}), -1);
    EXPECT_EQ(RectsIntersect(a, {10, 0, 20, 10}), 0);
    EXPECT_EQ(RectsIntersect(a, {0, 10, 10, 20}), 0);
    EXPECT_EQ(RectsIntersect(a, {5, 5, 5, 8}), 0); // empty
    EXPECT_EQ(RectsIntersect(a, {-5, -5, 1, 1}), -1);
}

class HitTestTest : public testing_support::FieldFixture {
protected:
    void SetUp() override {
        Build(nullptr);
        testing_support::ResetPlayState(320, 240);
        // A fixed seed makes the spark values repeatable.
        SeedRandom2(1234);
    }
    // An open cut line down column 300 from row 230 to row 240, then along row 240 to the marker at 320.
    void OpenLine() {
        // Plain assignment replaces the enemy bit, so these pixels carry the line flag alone.
        for (int y = 230; y <= 240; ++y) {
            At(300, y) = PS_LINE;
        }
        for (int x = 300; x <= 320; ++x) {
            At(x, 240) = PS_LINE;
        }
        vlt::mCutting = 1;
        // The tight box around the pixels drawn above, with right and bottom one past 320 and 240.
        // Change it together with the loops.
        vlt::mCutRect = {300, 230, 321, 241};
    }
    HookRecorder hooks;
};

// The marker covers columns 318..321, the near graze window 308..331 and the far one 304..335. The
// 8-pixel box at 330 starts at 326 and scores 4, at 336 it starts at 332 and scores 2, and at 340
// it starts at 336 and misses. A direct hit counts as a near graze as well.
TEST_F(HitTestTest, HitMarkerTable) {
    BoxSet box(8, 8);
    box.Centre(); // hit rect (-4, -4, 4, 4)
    struct Case {
        const char* what;
        int px, py;
        bool cutting, erasing, hittable;
        int32_t hit, grazeHits, grazePoints;
    } cases[] = {
        {"on the marker", 320, 240, false, false, true, HIT_BODY, 1, 4},
        {"on the marker while erasing", 320, 240, false, true, true, 0, 1, 4},
        {"on the marker, not hittable", 320, 240, false, false, false, 0, 0, 0},
        {"near: within 10", 330, 240, false, false, true, 0, 1, 4},
        {"near: within 14", 336, 240, false, false, true, 0, 1, 2},
        {"far", 340, 240, false, false, true, 0, 0, 0},
        {"on the line", 300, 235, true, false, true, HIT_LINE, 0, 0},
        {"on the line while erasing", 300, 235, true, true, true, HIT_LINE, 0, 0},
        {"in the cut box, off the line", 310, 233, true, false, true, 0, 1, 4},
        {"on the line and the marker", 318, 240, true, false, true, HIT_BODY | HIT_LINE, 1, 4},
    };
    for (const Case& c : cases) {
        testing_support::ResetPlayState(320, 240);
        // The field is rebuilt because the line pixels of an earlier cutting case would otherwise
        // stay in it.
        FreeField();
        Build(nullptr);
        if (c.cutting) {
            OpenLine();
        }
        // Erasing suppresses the body hit but neither the line hit nor the graze. The mask test
        // further down uses 1 instead of 2 with the same effect on the body.
        vlt::mEraseState = c.erasing ? 2 : 0;
        vlt::mPlayFlags = c.hittable ? PF_PLAYING : (PF_PLAYING & ~PF_HITTABLE);
        EXPECT_EQ(box.set.HitMarker(Fx(c.px), Fx(c.py), kOne), c.hit) << c.what;
        EXPECT_EQ(vlt::mGrazeHits, c.grazeHits) << c.what;
        EXPECT_EQ(vlt::mGrazePoints, c.grazePoints) << c.what;
    }
}

TEST_F(HitTestTest, BodiesHitOnlyWhileCutting) {
    BoxSet body(16, 16);
    body.Centre();
    // Walking in the territory: the marker sits on claimed ground, the body over it.
    EXPECT_EQ(body.set.HitMarkerCutting(Fx(320), Fx(240), kOne), 0);
    EXPECT_EQ(body.set.HitMarker(Fx(320), Fx(240), kOne), HIT_BODY);
    OpenLine();
    EXPECT_EQ(body.set.HitMarkerCutting(Fx(320), Fx(240), kOne), HIT_BODY | HIT_LINE);
    // The body covers columns 292..307 and rows 237..252: it meets the line at column 300 but ends
    // short of the marker at 318.
    EXPECT_EQ(body.set.HitMarkerCutting(Fx(300), Fx(245), kOne), HIT_LINE);
}

TEST_F(HitTestTest, NearGrazeSparkTowardsTheEnemyInDrawOrder) {
    BoxSet box(4, 4);
    box.Centre();
    // Copies the seed before the call, so the model can repeat the draws the call is about to
    // make.
    StreamModel model{vlt::mRandomSeed2};
    box.set.HitMarker(Fx(312), Fx(247), kOne);
    ASSERT_EQ(hooks.sparks.size(), 1u);
    const testing_support::SparkCall& s = hooks.sparks[0];
    EXPECT_EQ(s.kind, SPARK_8);
    // The spark lies six pixels from the marker on each axis, here left and down because the box
    // is at (312, 247).
    EXPECT_EQ(s.x, Fx(320 - 6));
    EXPECT_EQ(s.y, Fx(240 + 6));
    // Separate statements fix the order of the draws: step, angle, speed. A draw of 10 for the
    // step gives (10 + 60) * 1024 = 71680.
    const int32_t step = static_cast<int32_t>(model.Next(50) + 60) * 1024;
    const int32_t angle = static_cast<int32_t>(model.Next(4096));
    const int32_t speed = static_cast<int32_t>(model.Next(50) + 48) * 2048;
    EXPECT_EQ(s.step, step);
    EXPECT_EQ(s.angle, angle);
    EXPECT_EQ(s.speed, speed);
    // Equal seeds prove that exactly these three draws were taken and no further one.
    EXPECT_EQ(vlt::mRandomSeed2, model.state);

    // A far graze draws nothing.
    box.set.HitMarker(Fx(334), Fx(240), kOne);
    EXPECT_EQ(hooks.sparks.size(), 1u);
    EXPECT_EQ(vlt::mRandomSeed2, model.state);
}

TEST_F(HitTestTest, PickupsTouchWithoutGrazingAndGrazeWhenNear) {
    BoxSet chip(4, 4);
    chip.Centre();
    // A touch returns 1 and ends there; only a miss goes on to score a graze.
    EXPECT_EQ(chip.set.TouchMarker(Fx(321), Fx(240), kOne), 1);
    EXPECT_EQ(vlt::mGrazeHits, 0);
    EXPECT_TRUE(hooks.sparks.empty());

    StreamModel model{vlt::mRandomSeed2};
    EXPECT_EQ(chip.set.TouchMarker(Fx(329), Fx(240), kOne), 0);
    EXPECT_EQ(vlt::mGrazeHits, 1);
    EXPECT_EQ(vlt::mGrazePoints, 4);
    ASSERT_EQ(hooks.sparks.size(), 1u);
    // The draws come in the same order as for an enemy's graze, but with other ranges and a
    // smaller speed factor.
    const int32_t step = static_cast<int32_t>(model.Next(50) + 50) * 1024;
    const int32_t angle = static_cast<int32_t>(model.Next(4096));
    const int32_t speed = static_cast<int32_t>(model.Next(40) + 24) * 1024;
    EXPECT_EQ(hooks.sparks[0].step, step);
    EXPECT_EQ(hooks.sparks[0].angle, angle);
    EXPECT_EQ(hooks.sparks[0].speed, speed);
    EXPECT_EQ(hooks.sparks[0].x, Fx(326));

    // The chip starts at column 332, in the far window only, so it adds 2 to the 4 points already
    // scored.
    EXPECT_EQ(chip.set.TouchMarker(Fx(334), Fx(240), kOne), 0);
    EXPECT_EQ(vlt::mGrazePoints, 6);

    // With pickups switched off even a chip on the marker returns 0, and the graze count stays at
    // 2.
    vlt::mPlayFlags = PF_PLAYING & ~PF_PICKUPS;
    EXPECT_EQ(chip.set.TouchMarker(Fx(320), Fx(240), kOne), 0);
    EXPECT_EQ(vlt::mGrazeHits, 2);
}

TEST_F(HitTestTest, LargeMarkerHasALargerBox) {
    BoxSet box(2, 2);
    box.Centre(); // (-1, -1, 1, 1)
    // The box covers columns 323 and 324, just beyond the normal marker's last column 321; the
    // large marker reaches it.
    EXPECT_EQ(box.set.HitMarker(Fx(324), Fx(240), kOne), 0);
    vlt::mMarkerLarge = 1;
    EXPECT_EQ(box.set.HitMarker(Fx(324), Fx(240), kOne), HIT_BODY);
}

// A 32x32 masked cell, hot spot at its centre, solid only in the given mask columns of every row.
struct MaskedSet : BoxSet {
    // The width serves as the height too. Column numbers must lie in 0..width - 1: a larger one
    // would land in the next row, and past the end of the buffer in the last.
    MaskedSet(int width, std::initializer_list<int> columns) : BoxSet(width, width, 1) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width * width), 0);
        for (int y = 0; y < width; ++y) {
            for (int c : columns) {
                pixels[static_cast<size_t>(y * width + c)] = 1;
            }
        }
        set.BuildMask(0, PictureView{pixels.data(), width, width, width}, 0, 0);
        Centre();
    }
};

TEST_F(HitTestTest, MaskBodyHitsOnlyWhereTheMaskIsSolid) {
    // At x 333 the cell's empty columns still lie over the marker, yet there is no hit, since the
    // solid column 317 is just left of it.
    MaskedSet cell(32, {0}); // only the leftmost column
    // Cell at x: its rect is (x - 16 .. x + 16), the solid column x - 16. The marker's window covers
    // columns 318..321.
    struct Case {
        int x;
        int32_t hit;
    } cases[] = {
        {334, HIT_BODY}, // solid column 318
        {337, HIT_BODY}, // solid column 321
        {338, 0},        // solid column 322: the box overlaps, the mask does not
        {333, 0},        // solid column 317
    };
    for (const Case& c : cases) {
        vlt::mGrazeHits = vlt::mGrazePoints = 0;
        EXPECT_EQ(cell.set.HitMarkerMask(0, Fx(c.x), Fx(240)), c.hit) << c.x;
    }
    vlt::mEraseState = 1;
    EXPECT_EQ(cell.set.HitMarkerMask(0, Fx(334), Fx(240)), 0);
}

TEST_F(HitTestTest, MaskLineAndGrazes) {
    // At y 250 the cell spans rows 234..265 and so crosses the line's row 240. Column 315 is on
    // the line but short of the marker, while 320 belongs to both.
    MaskedSet cell(32, {31}); // only the rightmost column: x + 15
    OpenLine();
    EXPECT_EQ(cell.set.HitMarkerMask(0, Fx(300), Fx(250)), HIT_LINE);            // column 315 on the line
    EXPECT_EQ(cell.set.HitMarkerMask(0, Fx(305), Fx(250)), HIT_BODY | HIT_LINE); // column 320
    EXPECT_EQ(cell.set.HitMarkerMask(0, Fx(280), Fx(250)), 0);                   // column 295: off the line
    EXPECT_EQ(cell.set.HitMarkerMask(0, Fx(300), Fx(265)), 0); // rows 249..280: below the line

    // Grazes: the solid column at x + 15 within the 24-column window scores 4, within 32 scores 2.
    vlt::mCutting = 0;
    struct Case {
        int x;
        int32_t points;
    } cases[] = {
        {294, 4}, // column 309: in 308..331
        {292, 2}, // column 307: in 304..335 only
        {288, 0}, // column 303: outside
    };
    for (const Case& c : cases) {
        vlt::mGrazeHits = vlt::mGrazePoints = 0;
        // The line pixels are still in the field, but with mCutting at 0 this part looks at the
        // graze counters alone.
        cell.set.HitMarkerMask(0, Fx(c.x), Fx(240));
        EXPECT_EQ(vlt::mGrazePoints, c.points) << c.x;
        EXPECT_EQ(vlt::mGrazeHits, c.points ? 1 : 0) << c.x;
    }
}

TEST_F(HitTestTest, SixteenWideMaskUsesTheUpperHalfWord) {
    // The solid column must land at 300 + 7 = 307. Misplaced by sixteen columns it would be at 291
    // or 323, both off the line, which runs from 300 to 320.
    MaskedSet cell(16, {15}); // rightmost column: x + 7
    OpenLine();
    EXPECT_EQ(cell.set.HitMarkerMask(0, Fx(300), Fx(244)), HIT_LINE); // column 307, rows 236..251
    EXPECT_EQ(cell.set.HitMarkerMask(0, Fx(300), Fx(249)), 0);        // rows 241..256
}

TEST_F(HitTestTest, TallHitRectangleNeverReadsPastTheMask) {
    // The hit rectangle is taller than the 32 rows of the mask: the rows beyond find nothing.
    SpriteSet set(nullptr, 1, 1);
    set.SetCell(0, 0, 0, 32, 32);
    std::vector<uint8_t> solid(32 * 32, 1);
    set.BuildMask(0, PictureView{solid.data(), 32, 32, 32}, 0, 0);
    set.SetHitRect(0, -100, 32, 200);
    set.SetHotSpot(16, 0);
    EXPECT_EQ(set.HitMarkerMask(0, Fx(320), Fx(300)), 0); // marker rows 238..241 are mask rows 38..41
    // The hit rectangle now starts at row 335 - 100 = 235, so marker rows 238..241 fall on mask
    // rows 3..6, which are solid.
    EXPECT_EQ(set.HitMarkerMask(0, Fx(320), Fx(335)), HIT_BODY);
}

// Moving by one pixel tests the row or column the box would newly enter: at y 296 the box ends at
// row 299 and the step down meets the edge at 300, at y 295 it only reaches 299. With no movement
// the box itself is tested. Edges and the field border block; line pixels do not.
TEST_F(HitTestTest, CanMoveRectTable) {
    ClaimRect({0, 300, 640, 480}); // an edge along row 300 and columns 0 and 639 below it
    for (int x = 200; x < 210; ++x) {
        At(x, 100) = PS_LINE;
    }
    const RECT box{-4, -4, 4, 4};
    struct Case {
        const char* what;
        int px, py, dx, dy;
        bool can;
    } cases[] = {
        {"open field right", 320, 200, 1, 0, true},
        {"down onto the edge row", 320, 296, 0, 1, false},
        {"down short of the edge", 320, 295, 0, 1, true},
        {"whole box on the edge", 320, 299, 0, 0, false},
        {"right at the field edge", 636, 200, 1, 0, false},
        {"left at the field edge", 4, 200, -1, 0, false},
        {"up at the top", 320, 4, 0, -1, false},
        {"across the cut line", 205, 96, 0, 1, true},
        {"box over the top edge", 320, 2, 1, 0, true},
        {"right next to the territory column", 635, 310, 1, 0, false},
        {"sideways below the edge row", 320, 310, 1, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanMoveRect(box, Fx(c.px), Fx(c.py), c.dx, c.dy, kOne), c.can) << c.what;
    }
    // A rectangle that reaches above the field tests only its rows inside: an edge pixel at row 0.
    At(400, 0) |= PS_EDGE;
    // The step right enters column 400. At y 1 the box spans rows -3..4 and meets the edge pixel
    // in row 0; at y 10 it spans 6..13 and passes below it.
    EXPECT_FALSE(CanMoveRect(box, Fx(396), Fx(1), 1, 0, kOne));
    EXPECT_TRUE(CanMoveRect(box, Fx(396), Fx(10), 1, 0, kOne));
}

class DrawHitRectTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        vlt::mRenderer = &renderer;
        // The settings are global and shared with other tests, so they are saved here and restored
        // in TearDown.
        m_settings = vlt::mSystemData.mSettings;
        vlt::mSystemData.mSettings |= 1u << CFG_HIT_DISP.shift;
    }
    void TearDown() override {
        vlt::mSystemData.mSettings = m_settings;
        // The renderer is a member of this fixture, so the global pointer must not outlive it.
        vlt::mRenderer = nullptr;
        DisplayFixture::TearDown();
    }
    Renderer renderer;

private:
    uint32_t m_settings = 0;
};

TEST_F(DrawHitRectTest, DrawsClippedAndSkipsOffScreen) {
    CSurface& back = Back();
    // Filled with 0 first, so that a later 0 means nothing was drawn there.
    renderer.FillRect(nullptr, 0);
    BoxSet box(10, 10);
    box.Centre();
    box.set.DrawHitRect(Fx(2), Fx(100), kOne);   // (-3..7) x (95..105): from column 0
    box.set.DrawHitRect(Fx(650), Fx(100), kOne); // wholly right of 639: nothing
    // Clipping cuts columns -3..-1 and keeps 0..6; column 7 and row 94 lie just outside the
    // rectangle.
    EXPECT_EQ(back.Row(100)[0], HIT_BOX_INDEX);
    EXPECT_EQ(back.Row(100)[6], HIT_BOX_INDEX);
    EXPECT_EQ(back.Row(100)[7], 0);
    EXPECT_EQ(back.Row(94)[3], 0);
    EXPECT_EQ(back.Row(100)[639], 0);

    // With the display setting off, a box in the middle of the screen must leave no pixel.
    vlt::mSystemData.mSettings &= ~(1u << CFG_HIT_DISP.shift);
    box.set.DrawHitRect(Fx(320), Fx(240), kOne);
    EXPECT_EQ(back.Row(240)[320], 0);
}

} // namespace
