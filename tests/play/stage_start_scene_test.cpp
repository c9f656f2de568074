#include "play/stage_start_scene.h"

#include <gtest/gtest.h>

namespace {

TEST(StageStartTest, TheOfferedRectangleKeepsItsSizeAroundTheCentre) {
    // Phase 0 offers 32 x 32 at the centre.
    const RECT first = StartRectFor(0, 32);
    EXPECT_EQ(first.left, 304);
    EXPECT_EQ(first.top, 224);
    EXPECT_EQ(first.right, 336);
    EXPECT_EQ(first.bottom, 256);
    // At phase 30 the size is 304: width + height = 304 for every height the draw can give (60..241).
    for (int32_t h : {60, 61, 150, 241}) {
        const RECT r = StartRectFor(30, h);
        EXPECT_EQ((r.right - r.left) + (r.bottom - r.top), 304) << h;
        EXPECT_EQ(r.bottom - r.top, h) << h;
        EXPECT_NEAR((r.left + r.right) / 2.0, 320, 1) << h;
        EXPECT_NEAR((r.top + r.bottom) / 2.0, 240, 1) << h;
    }
}

TEST(StageStartTest, TheBossStartsBetweenTheRectangleAndTheFieldClockwiseFromTheTopLeft) {
    const RECT r{200, 100, 400, 300};
    struct Case {
        int32_t k, x, y;
    };
    const Case cases[] = {
        {0, 100, 50},  {1, 300, 50},  {2, 520, 50},  {3, 520, 200},
        {4, 520, 390}, {5, 300, 390}, {6, 100, 390}, {7, 100, 200},
    };
    for (const Case& c : cases) {
        int32_t x = -1, y = -1;
        BossStartPoint(r, c.k, x, y);
        EXPECT_EQ(x, c.x) << c.k;
        EXPECT_EQ(y, c.y) << c.k;
    }
}

} // namespace
