/*
 * Steps a bomb shock one Update at a time and checks its two visible effects: the erase state it
 * publishes and the palette it rewrites. Update returns true for 60 frames, numbered 0 to 59, and
 * false on the call after them. The fixture gives the base and current palettes different
 * contents, so each checked entry shows whether it was blended from the base or left alone.
 */
#include "play/bomb_shock.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/palette.h"
#include "tests/play/play_fixture.h"

namespace {

using testing_support::Fx;

class BombShockTest : public testing_support::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        for (int j = 0; j < 256; ++j) {
            // The flags differ too, 7 here against 9 in the current palette, so a blend that
            // copied them would show.
            vlt::gaBasePalette[j] = {static_cast<uint8_t>(j), static_cast<uint8_t>(255 - j), 128, 7};
            vlt::gaPalette[j] = {1, 2, 3, 9};
        }
        draw.SetPalette(vlt::gaPalette);
    }

    static std::string Rgb(const PALETTEENTRY& e) {
        return std::to_string(e.peRed) + "," + std::to_string(e.peGreen) + "," + std::to_string(e.peBlue) +
               "," + std::to_string(e.peFlags);
    }
};

TEST_F(BombShockTest, EraseStateRunsFiredErasingOver) {
    vlt::mMarkerX = 100;
    vlt::mMarkerY = 50;
    // The marker must be placed first, as the constructor takes its position from it.
    CBombShock shock;
    EXPECT_EQ(shock.mX, Fx(100));
    EXPECT_EQ(shock.mY, Fx(50));
    std::string states;
    while (shock.Update()) {
        states += static_cast<char>('0' + vlt::mEraseState);
        // Ends the test if Update never returns false.
        ASSERT_LT(states.size(), 100u);
    }
    states += static_cast<char>('0' + vlt::mEraseState);
    EXPECT_EQ(states, "1" + std::string(59, '2') + "3");
}

TEST_F(BombShockTest, FlashesWhiteThenLeavesThePictureDimmed) {
    CBombShock shock;
    const struct {
        int frame; // updates made before looking
        int entry;
        const char* rgb;
    } checks[] = {
        {31, 100, "1,2,3,9"},       // frames 0..30: no flash yet
        {32, 100, "246,249,248,9"}, // frame 31: k = 12, near white; the flags stay
        {32, 63, "1,2,3,9"},        // below the picture's entries
        {32, 190, "250,245,248,9"},
        {32, 191, "1,2,3,9"},
        {50, 180, "183,83,133,9"}, // frame 49: k = 242, near the colours
        {60, 100, "55,85,70,9"},   // frame 59: 141 / 256 of the colours
        {60, 174, "95,44,70,9"},
        {60, 175, "178,88,133,9"}, // the silhouette's cover and above keep their last flash
    };
    int made = 0;
    for (const auto& c : checks) {
        while (made < c.frame) {
            ASSERT_TRUE(shock.Update());
            ++made;
        }
        EXPECT_EQ(Rgb(vlt::gaPalette[c.entry]), c.rgb)
            << "entry " << c.entry << " after frame " << c.frame - 1;
        EXPECT_EQ(Rgb(draw.GetPalette()[c.entry]), c.rgb) << "the display's entry " << c.entry;
    }
    // The closing call leaves the dimmed colours in place and does not restore the base palette.
    EXPECT_FALSE(shock.Update());
    EXPECT_EQ(Rgb(vlt::gaPalette[100]), "55,85,70,9");
}

} // namespace
