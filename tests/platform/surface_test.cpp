#include "platform/surface.h"

#include <gtest/gtest.h>

namespace {

// A 4x2 source with one keyed pixel, blitted to every corner case of the destination.
struct BltCase {
    const char* name;
    int x, y;
    bool keyed;
    int expectPainted; // pixels of the destination that changed from 7
};

TEST(SurfaceTest, BltFastClipsToBothSurfacesAndHonoursTheKey) {
    CSurface src(4, 2);
    src.ColorFill(nullptr, 3);
    src.Row(0)[1] = COLOR_KEY;
    const BltCase cases[] = {
        {"inside keyed", 2, 2, true, 7},     {"inside opaque", 2, 2, false, 8},
        {"half off left", -2, 0, true, 4},   {"half off bottom", 0, 7, true, 3},
        {"wholly outside", 9, 9, true, 0},   {"off the right edge", 6, 0, false, 4},
        {"far negative", -100, -100, true, 0},
    };
    for (const auto& c : cases) {
        CSurface dst(8, 8);
        dst.ColorFill(nullptr, 7);
        dst.BltFast(c.x, c.y, src, RECT{0, 0, 4, 2}, c.keyed);
        int painted = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                painted += dst.Row(y)[x] != 7;
            }
        }
        EXPECT_EQ(painted, c.expectPainted) << c.name;
    }
}

TEST(SurfaceTest, PitchIsWiderThanTheRowAndFillsStayInside) {
    CSurface s(10, 3);
    EXPECT_GT(s.Pitch(), s.Width());
    RECT r{-5, -5, 100, 100};
    s.ColorFill(&r, 9);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(s.Row(y)[9], 9);
        EXPECT_EQ(s.Row(y)[10], 0) << "pad byte after the row written";
    }
}

TEST(SurfaceTest, LockRefusesASecondLockAndBadRectangles) {
    CSurface s(8, 8);
    uint8_t* bits = nullptr;
    int pitch = 0;
    RECT outside{4, 4, 9, 8};
    EXPECT_EQ(s.Lock(&outside, &bits, &pitch, DDLOCK_WAIT), DDERR_INVALIDPARAMS);
    ASSERT_EQ(s.Lock(nullptr, &bits, &pitch, DDLOCK_WAIT), DD_OK);
    EXPECT_EQ(pitch, s.Pitch());
    EXPECT_EQ(s.Lock(nullptr, &bits, &pitch, DDLOCK_WAIT), DDERR_SURFACEBUSY);
    EXPECT_EQ(s.Unlock(), DD_OK);
    EXPECT_EQ(s.Unlock(), DDERR_NOTLOCKED);
}

TEST(SurfaceTest, StretchedBltDoublesAndClips) {
    CSurface src(2, 1);
    src.Row(0)[0] = 1;
    src.Row(0)[1] = 2;
    CSurface dst(4, 2);
    dst.Blt(RECT{-2, 0, 2, 2}, src, RECT{0, 0, 2, 1}, true);
    EXPECT_EQ(dst.Row(0)[0], 2);
    EXPECT_EQ(dst.Row(1)[1], 2);
    EXPECT_EQ(dst.Row(0)[2], 0);
}

} // namespace
