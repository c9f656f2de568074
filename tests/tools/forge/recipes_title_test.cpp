#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "frontend/title_scene.h"
#include "runtime/archive.h"
#include "runtime/common_sprites.h"
#include "tests/support/work_dir.h"
#include "tools/forge/forge.h"

namespace {

using Bytes = std::vector<uint8_t>;

class TitleRecipesTest : public testing_support::WorkDirTest {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tr-title-forge-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        s_data = pattern;
        forge::RunForge(s_data);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        std::filesystem::remove_all(s_data, ignored);
    }
    void SetUp() override {
        WorkDirTest::SetUp();
        std::filesystem::current_path(s_data);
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
    static int Brightness(const Bytes& palette, uint8_t index) {
        return palette[4u * index] + palette[4u * index + 1] + palette[4u * index + 2];
    }

    static std::filesystem::path s_data;
};

std::filesystem::path TitleRecipesTest::s_data;

TEST_F(TitleRecipesTest, EntriesFitBeforeTheNextOnes) {
    const Bytes file = ReadFile(ArchiveFileName(ARC_GRAPHIC));
    struct Case {
        ArchiveEntry entry;
        uint32_t next;
    };
    const Case cases[] = {
        {TITLE_PALETTE_ENTRY, TITLE_BACKGROUND_A_ENTRY.mOffset},
        {TITLE_BACKGROUND_A_ENTRY, TITLE_BACKGROUND_B_ENTRY.mOffset},
        {TITLE_BACKGROUND_B_ENTRY, TITLE_PLANE_ENTRY.mOffset},
        // Nothing of the game is known to follow the title plane before the common palette, but it keeps to
        // a small part of that room.
        {TITLE_PLANE_ENTRY, TITLE_PLANE_ENTRY.mOffset + 80000},
    };
    for (const Case& k : cases) {
        EXPECT_LE(EndOf(file, k.entry.mOffset) + 16, k.next) << k.entry.mOffset;
    }
    EXPECT_EQ(Read(TITLE_PALETTE_ENTRY).size(), PACKED_PALETTE_SIZE);
}

TEST_F(TitleRecipesTest, PaletteKeepsTheCommonColoursAndTheLogoHasItsOwn) {
    const Bytes title = Read(TITLE_PALETTE_ENTRY);
    const Bytes common = Read(COMMON_PALETTE_ENTRY);
    ASSERT_EQ(title.size(), PACKED_PALETTE_SIZE);
    ASSERT_EQ(common.size(), PACKED_PALETTE_SIZE);
    // The sparkles and the labels are common sprites drawn in the title's colours.
    EXPECT_TRUE(std::equal(common.begin(), common.begin() + 4 * 64, title.begin()));

    const Bytes plane = Read(TITLE_PLANE_ENTRY);
    ASSERT_EQ(plane.size(), static_cast<size_t>(640 * TITLE_LOGO_HEIGHT));
    int left = 640, right = -1, top = 480, bottom = -1;
    for (int y = 0; y < TITLE_LOGO_HEIGHT; ++y) {
        for (int x = 0; x < 640; ++x) {
            const uint8_t p = plane[static_cast<size_t>(y * 640 + x)];
            if (p == 255) {
                continue;
            }
            ASSERT_LT(x, TITLE_LOGO_WIDTH) << "drawn outside the logo cell at " << x << "," << y;
            // The title fades the logo in and dims it through these entries alone.
            ASSERT_GE(p, TITLE_LOGO_FIRST_COLOUR) << x << "," << y;
            ASSERT_GT(Brightness(title, p), 0) << "index " << int{p} << " is black";
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_GT(left, 0);
    EXPECT_LT(right, TITLE_LOGO_WIDTH - 1);
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, TITLE_LOGO_HEIGHT - 1);
    EXPECT_GT(right - left, TITLE_LOGO_WIDTH * 2 / 3);
    EXPECT_GT(bottom - top, TITLE_LOGO_HEIGHT * 3 / 4);
}

TEST_F(TitleRecipesTest, BackgroundsAreOpaqueAndTheJumpBackShowsTheSameScene) {
    const Bytes palette = Read(TITLE_PALETTE_ENTRY);
    const Bytes a = Read(TITLE_BACKGROUND_A_ENTRY);
    const Bytes b = Read(TITLE_BACKGROUND_B_ENTRY);
    ASSERT_EQ(a.size(), PACKED_PICTURE_SIZE);
    ASSERT_EQ(b.size(), PACKED_PICTURE_SIZE);
    int differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (const uint8_t p : {a[i], b[i]}) {
            // Drawn without the colour key under everything, in the pictures' own entries.
            ASSERT_GE(p, 64) << i;
            ASSERT_LT(p, TITLE_LOGO_FIRST_COLOUR) << i;
            ASSERT_GT(Brightness(palette, p), 0) << i;
        }
        if (a[i] != b[i]) {
            // The title shows A after B: only small points (the stars) may change at that jump.
            const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
            ASSERT_LT(y, 300) << x << "," << y;
            ++differ;
        }
    }
    EXPECT_GT(differ, 50) << "the pictures have stars of their own";
    EXPECT_LT(differ, 1000);
}

} // namespace
