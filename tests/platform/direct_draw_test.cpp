/*
 * Drives CDirectDraw on the headless backend and reads back what reached the screen. Tests draw on
 * the secondary surface, Present hands it to the backend, and the fixture looks up the presented
 * pixels and palette. One test follows a captured frame through later ones, the other the pause
 * message under extreme palettes and brightness.
 */
#include "platform/direct_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/headless/headless_backend.h"

namespace {

class DirectDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend has to be in place before the window opens and be taken away only after
        // Terminate.
        platform::SetBackend(&backend);
        ASSERT_TRUE(draw.OpenWindow("Tessera Rush"));
        ASSERT_EQ(draw.Initialize(), 0);
    }
    void TearDown() override {
        // The drawer is static and would otherwise outlive this test and reach the next one.
        CDirectDraw::SetPauseTextDrawer(nullptr);
        draw.Terminate();
        platform::SetBackend(nullptr);
    }
    uint8_t Presented(int x, int y) const {
        // Rows are 640 bytes, one palette index a pixel: (320, 240) is byte 153920.
        return backend.presentedPixels[static_cast<size_t>(y) * 640 + x];
    }
    platform::Rgb Shown(int x, int y) const { return backend.presentedPalette[Presented(x, y)]; }

    platform::HeadlessBackend backend;
    CDirectDraw draw;
};

bool Same(platform::Rgb a, platform::Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(DirectDrawTest, TheCapturedFrameIsKeptAndShownToo) {
    draw.EnableScreenCapture(true);
    draw.GetSecondary()->ColorFill(nullptr, 7);
    // The request itself copies nothing yet; the capture is checked after the next Present.
    draw.RequestScreenCapture();
    draw.Present();
    ASSERT_EQ(backend.presentCount, 1u) << "the frame that is captured is presented as well";
    EXPECT_EQ(Presented(320, 240), 7);
    EXPECT_EQ(draw.GetCaptureSurface()->Row(240)[320], 7);

    // Later frames are shown and leave the capture alone.
    draw.GetSecondary()->ColorFill(nullptr, 8);
    draw.Present();
    EXPECT_EQ(backend.presentCount, 2u);
    EXPECT_EQ(Presented(320, 240), 8);
    EXPECT_EQ(draw.GetCaptureSurface()->Row(240)[320], 7);
    // Copies the captured 7 back over the 8 that was drawn since.
    draw.DrawScreenCapture();
    EXPECT_EQ(draw.GetSecondary()->Row(240)[320], 7);

    // Without capture enabled a request takes nothing.
    draw.EnableScreenCapture(false);
    draw.RequestScreenCapture();
    draw.GetSecondary()->ColorFill(nullptr, 9);
    draw.Present();
    // Still 7 from the first capture, not the 9 just presented.
    EXPECT_EQ(draw.GetCaptureSurface()->Row(240)[320], 7);
}

TEST_F(DirectDrawTest, ThePauseMessageIsWhiteOnBlackWhateverThePaletteAndBrightness) {
    // The text layer's stand-in: a block in the index it is given where the text goes.
    CDirectDraw::SetPauseTextDrawer([](CSurface& s, int x, int y, const std::string&, uint8_t index) {
        // The block must cover the probe at (200, 236) and end above the one at (200, 300).
        const RECT r{x, y, x + 300, y + 16};
        s.ColorFill(&r, index);
    });
    struct Case {
        const char* name;
        PALETTEENTRY fill;
        int brightness;
    };
    const Case cases[] = {
        {"faded out to black", {255, 255, 255, 0}, 0},
        {"a black palette", {0, 0, 0, 0}, 256},
        {"a white palette", {255, 255, 255, 0}, 256},
        {"a red palette made brighter", {200, 0, 0, 0}, 400},
    };
    for (const Case& c : cases) {
        // All 256 entries get the same colour, so no index of the game's palette could tell text
        // from background.
        PALETTEENTRY palette[256];
        for (PALETTEENTRY& e : palette) {
            e = c.fill;
        }
        draw.SetPalette(palette);
        draw.SetBrightness(c.brightness);
        // Index 42 fills the frame first, so a black background shows that the message replaces
        // the picture.
        draw.GetSecondary()->ColorFill(nullptr, 42);
        // No Present follows before the checks: the message puts itself on the screen.
        draw.DrawPauseMessage();
        EXPECT_TRUE(Same(Shown(200, 236), {255, 255, 255})) << c.name << ": the text";
        EXPECT_TRUE(Same(Shown(10, 10), {0, 0, 0})) << c.name << ": the background";
        EXPECT_TRUE(Same(Shown(200, 300), {0, 0, 0})) << c.name << ": below the text";
        // The game's own palette and brightness are untouched: the next frame shows them again.
        draw.Present();
        // Brightness 256 leaves a colour as it is and larger values are held at 255: 200 * 400 /
        // 256 = 312 becomes 255.
        EXPECT_EQ(backend.presentedPalette[1].r, std::min(255, c.fill.peRed * c.brightness / 256)) << c.name;
    }
}

} // namespace
