// A headless screen of the common sprites from the forged data: the drifting backdrop, window frames, text
// in both colour banks, the large digits and the cursor's frames, written as a screenshot into the build
// folder (common_sprites.bmp) for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "runtime/snapshot.h"
#include "tests/support/common_data.h"

namespace {

constexpr int32_t Fx(int pixels) {
    return pixels * 0x10000;
}
constexpr int32_t kOne = 0x10000;

class CommonSpritesScreenshotTest : public testing_support::CommonSpritesFixture {};

TEST_F(CommonSpritesScreenshotTest, DrawsAReadableScreen) {
    backend.Advance(7'000'000); // the backdrop has drifted for seven seconds
    sprites->DrawBackdrop();
    sprites->DrawBackdrop();

    sprites->DrawFrame(Fx(16), Fx(16), 36, 9, 1, 0);
    sprites->DrawString(Fx(320), Fx(40), "TESSERA RUSH", 1, kOne, kOne, 0);
    sprites->DrawString(Fx(40), Fx(80), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, kOne, kOne, 0);
    sprites->DrawString(Fx(40), Fx(112), "0123456789 .!_-$#/%?", 0, kOne, kOne, 0);
    sprites->DrawString(Fx(40), Fx(144), "The quick brown fox", 0, kOne, kOne, 1);
    sprites->DrawString(Fx(600), Fx(176), "HALF SIZE 1/2", 2, kOne / 2, kOne / 2, 0);
    sprites->DrawDigits(Fx(40), Fx(184), "12345 67890%", 0, kOne, kOne, 0);
    for (int frame = 0; frame < 6; ++frame) {
        sprites->DrawCursor(Fx(360 + 24 * frame), Fx(200));
        backend.Advance(100'000);
    }

    sprites->DrawFrame(Fx(320), Fx(330), 14, 4, 0, 4);
    sprites->DrawString(Fx(320), Fx(318), "SCORE ATTACK", 4, kOne, kOne, 1);
    sprites->DrawDigits(Fx(320), Fx(350), "98%", 4, kOne, kOne, 0);
    sprites->DrawFrameRow(Fx(16), Fx(440), 36, 1);
    sprites->DrawString(Fx(40), Fx(456), "2X", 3, Fx(2), kOne, 0);

    const std::filesystem::path shot = std::filesystem::path(TR_BINARY_DIR) / "common_sprites.bmp";
    std::filesystem::remove(shot);
    ASSERT_EQ(SnapShot(shot.string().c_str(), 0), 0);

    std::ifstream in(shot, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), 308278u);
    // Non-trivial: the backdrop's colours, both font banks, the frames and the digits all show.
    std::set<uint8_t> indices(file.begin() + 1078, file.end());
    EXPECT_GE(indices.size(), 8u);
    EXPECT_TRUE(indices.count(BACKDROP_FILL_INDEX));
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
