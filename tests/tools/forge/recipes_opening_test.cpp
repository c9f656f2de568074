#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "frontend/opening_scene.h"
#include "runtime/archive.h"
#include "tests/support/work_dir.h"
#include "tools/forge/forge.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The next entries the game reads after the opening's: the logo plane at 636 follows the palette at 21,
// and the title's palette at 39,342 follows the logo plane.
constexpr uint32_t kAfterPalette = OPENING_LOGO_ENTRY.mOffset;
constexpr uint32_t kAfterLogo = 39342;

class OpeningRecipesTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        forge::RunForge("data");
        std::filesystem::current_path("data");
    }

    static Bytes Read(ArchiveEntry entry) {
        uint32_t size = 0;
        std::unique_ptr<uint8_t, void (*)(uint8_t*)> data(
            ReadPackedData(entry.mOffset, nullptr, 0, 0, entry.mArchive, 0, &size), FreePackedData);
        return data ? Bytes(data.get(), data.get() + size) : Bytes();
    }
    // Where the packed entry at offset ends in the archive file (its packed length stands after the type
    // byte and, for an explicit entry, the size; complemented).
    static uint32_t EndOf(const Bytes& file, uint32_t offset) {
        const uint32_t at = offset + (file[offset] == PACKED_EXPLICIT ? 5 : 1);
        const uint32_t stored = uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 |
                                uint32_t{file[at + 2]} << 8 | file[at + 3];
        return at + 4 + ~stored;
    }
};

TEST_F(OpeningRecipesTest, EntriesFitTheirRoomAndTheLogoIsDrawnInVisibleColours) {
    const Bytes palette = Read(OPENING_PALETTE_ENTRY);
    const Bytes plane = Read(OPENING_LOGO_ENTRY);
    ASSERT_EQ(palette.size(), PACKED_PALETTE_SIZE);
    // Only the logo cell's rows are stored.
    ASSERT_EQ(plane.size(), static_cast<size_t>(640 * OPENING_LOGO_HEIGHT));

    const Bytes file = ReadFile(ArchiveFileName(ARC_GRAPHIC));
    constexpr uint32_t kMargin = 16;
    EXPECT_LE(EndOf(file, OPENING_PALETTE_ENTRY.mOffset) + kMargin, kAfterPalette);
    EXPECT_LE(EndOf(file, OPENING_LOGO_ENTRY.mOffset) + kMargin, kAfterLogo);

    // Index 0 is the black of the screen around the logo.
    EXPECT_EQ(palette[0] | palette[1] | palette[2], 0);
    auto brightness = [&](uint8_t index) {
        return palette[4u * index] + palette[4u * index + 1] + palette[4u * index + 2];
    };

    int left = 640, right = -1, top = 480, bottom = -1, letters = 0;
    for (int y = 0; y < OPENING_LOGO_HEIGHT; ++y) {
        for (int x = 0; x < 640; ++x) {
            const uint8_t p = plane[static_cast<size_t>(y * 640 + x)];
            if (p == 255) {
                continue;
            }
            ASSERT_LT(x, OPENING_LOGO_WIDTH) << "drawn outside the logo cell at " << x << "," << y;
            ASSERT_GT(brightness(p), 0) << "index " << int{p} << " at " << x << "," << y << " is black";
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            letters += brightness(p) > 3 * 160; // the golden letters are the light part of the logo
        }
    }
    // The logo fills most of the cell and keeps off its border, so no edge is cut when it is drawn.
    EXPECT_GT(left, 0);
    EXPECT_LT(right, OPENING_LOGO_WIDTH - 1);
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, OPENING_LOGO_HEIGHT - 1);
    EXPECT_GT(right - left, OPENING_LOGO_WIDTH * 3 / 4);
    EXPECT_GT(bottom - top, OPENING_LOGO_HEIGHT * 3 / 4);
    EXPECT_GT(letters, 2000);
}

} // namespace
