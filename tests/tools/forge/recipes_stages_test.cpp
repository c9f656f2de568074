/*
 * Forges a data directory for each test, then reads the stages' pictures, field maps and palettes
 * back through gaStageTable and checks them. Each test walks the whole stage table. The first one
 * also parses the raw archive bytes to see where each packed entry ends, while the others work on
 * unpacked data and check its size before indexing into it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "play/stage_table.h"
#include "runtime/archive.h"
#include "tests/support/work_dir.h"
#include "tools/forge/forge.h"

namespace {

using Bytes = std::vector<uint8_t>;

// offset is a pointer to member, so one loop can pick a different field of the same StageRecord.
// size is the unpacked length, not the room the entry takes in the archive.
struct Part {
    uint32_t StageRecord::*offset;
    const char* what;
    uint32_t size;
};
constexpr Part kParts[] = {
    {&StageRecord::mPicture, "picture", PACKED_PICTURE_SIZE},
    {&StageRecord::mFieldMap, "field map", PACKED_PICTURE_SIZE},
    {&StageRecord::mPalette, "palette", PACKED_PALETTE_SIZE},
};

// Forges the data directory and reads stage entries from it.
class StageRecipesTest : public testing_support::WorkDirTest {
protected:
    // The directory has to be forged before the process can move into it, and both happen again
    // for each test.
    void SetUp() override {
        WorkDirTest::SetUp();
        forge::RunForge("data");
        std::filesystem::current_path("data");
    }

    // A null result becomes an empty vector, so a failed read shows up as a wrong size in the
    // callers' checks. The bytes are copied out before the unique_ptr hands the buffer to
    // FreePackedData.
    static Bytes Read(uint32_t offset) {
        uint32_t size = 0;
        std::unique_ptr<uint8_t, void (*)(uint8_t*)> data(
            ReadPackedData(offset, nullptr, 0, 0, ARC_PORTRAIT, 0, &size), FreePackedData);
        return data ? Bytes(data.get(), data.get() + size) : Bytes();
    }
    static std::string Name(int id, const char* what) {
        return "stage " + std::to_string(id) + " (" + gaStageTable[id].mCode + ") " + what;
    }
};

TEST_F(StageRecipesTest, EveryEntryUnpacksToItsSizeAndLeavesRoomBeforeTheNext) {
    struct Placed {
        uint32_t offset;
        std::string name;
    };
    std::vector<Placed> placed;
    for (int id = 0; id < STAGE_COUNT; ++id) {
        for (const Part& part : kParts) {
            const uint32_t offset = gaStageTable[id].*part.offset;
            EXPECT_EQ(Read(offset).size(), part.size) << Name(id, part.what);
            placed.push_back({offset, Name(id, part.what)});
        }
    }
    // Three parts for each of 65 stages; a change to the stage count or to kParts has to change
    // this number too.
    ASSERT_EQ(placed.size(), 195u);

    // The packed length stands after the type byte, complemented; the entry ends 5 + that many bytes on.
    // Every entry keeps a margin to the next, so a small change to the art cannot tip it over.
    constexpr uint32_t kMargin = 16;
    const Bytes file = ReadFile(ArchiveFileName(ARC_PORTRAIT));
    // Table order need not be archive order, so neighbours are found by sorting on the offset. Two
    // parts sharing one offset fail below, since the first would end past the start of the second.
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.offset < b.offset; });
    for (size_t i = 0; i + 1 < placed.size(); ++i) {
        const uint32_t at = placed[i].offset;
        // Keeps the four length bytes, at + 1 to at + 4, inside the file before they are read.
        ASSERT_LT(at + 5, file.size()) << placed[i].name;
        const uint32_t stored = uint32_t{file[at + 1]} << 24 | uint32_t{file[at + 2]} << 16 |
                                uint32_t{file[at + 3]} << 8 | file[at + 4];
        // Stored bytes FF FF FF 9B complement to 100, so the entry ends at at + 105 and the next
        // may start at at + 121 at the earliest.
        const uint32_t end = at + 5 + ~stored;
        EXPECT_LE(end + kMargin, placed[i + 1].offset) << placed[i].name << " before " << placed[i + 1].name;
    }
}

TEST_F(StageRecipesTest, FieldMapsHoldOnlyAClearableSilhouette) {
    for (int id = 0; id < STAGE_COUNT; ++id) {
        const Bytes map = Read(gaStageTable[id].mFieldMap);
        ASSERT_EQ(map.size(), PACKED_PICTURE_SIZE) << Name(id, "field map");
        EXPECT_TRUE(std::all_of(map.begin(), map.end(), [](uint8_t b) { return b <= 1; }))
            << Name(id, "field map") << " has bits besides PS_SILHOUETTE";
        // Large enough to matter, small enough that 80 % of it can be claimed around the boss.
        const auto silhouette = std::count(map.begin(), map.end(), 1);
        // With bytes of 0 and 1 only, the count of ones is the silhouette's area: a map of 1000
        // pixels would need 100 to 600 of them.
        EXPECT_GE(silhouette, PACKED_PICTURE_SIZE / 10) << Name(id, "field map");
        EXPECT_LE(silhouette, PACKED_PICTURE_SIZE * 6 / 10) << Name(id, "field map");
    }
}

TEST_F(StageRecipesTest, PicturesUseOnlyStageColoursThatDimWhileUnclaimed) {
    for (int id = 0; id < STAGE_COUNT; ++id) {
        const Bytes picture = Read(gaStageTable[id].mPicture);
        const Bytes palette = Read(gaStageTable[id].mPalette);
        ASSERT_EQ(picture.size(), PACKED_PICTURE_SIZE) << Name(id, "picture");
        ASSERT_EQ(palette.size(), PACKED_PALETTE_SIZE) << Name(id, "palette");
        for (size_t e = 0; e < 256; ++e) {
            EXPECT_EQ(palette[e * 4 + 3], 0) << Name(id, "palette") << " flags of entry " << e;
        }
        // Collecting the indices first reports a bad colour once per picture instead of once for
        // each pixel that has it.
        std::array<bool, 256> used{};
        for (uint8_t p : picture) {
            used[p] = true;
        }
        for (int p = 0; p < 256; ++p) {
            if (!used[static_cast<size_t>(p)]) {
                continue;
            }
            // 0..63 are the common colours, 175 the cover, 191 and up the hit box and the boss unit's.
            EXPECT_TRUE(p >= 64 && p <= 174) << Name(id, "picture") << " uses " << p;
            // Unclaimed, a pixel shows entry p | 16: a different, darker colour.
            EXPECT_EQ(p & 16, 0) << Name(id, "picture") << " uses " << p;
            const auto sum = [&](int entry) {
                const size_t at = static_cast<size_t>(entry) * 4;
                return palette[at] + palette[at + 1] + palette[at + 2];
            };
            // A black entry has no darker partner, so it is exempt.
            if (sum(p) > 0) {
                EXPECT_LT(sum(p | 16), sum(p)) << Name(id, "palette") << " entry " << p;
            }
        }
    }
}

TEST_F(StageRecipesTest, EveryRecordLooksDifferent) {
    // The pictures as a player sees them, through their palettes, on a grid of every eighth pixel.
    constexpr int kStep = 8;
    std::vector<std::vector<uint32_t>> seen;
    for (int id = 0; id < STAGE_COUNT; ++id) {
        const Bytes picture = Read(gaStageTable[id].mPicture);
        const Bytes palette = Read(gaStageTable[id].mPalette);
        ASSERT_EQ(picture.size(), PACKED_PICTURE_SIZE);
        ASSERT_EQ(palette.size(), PACKED_PALETTE_SIZE);
        std::vector<uint32_t> colours;
        for (int y = 0; y < 480; y += kStep) {
            for (int x = 0; x < 640; x += kStep) {
                const size_t at = picture[static_cast<size_t>(y * 640 + x)] * 4u;
                colours.push_back(uint32_t{palette[at]} << 16 | uint32_t{palette[at + 1]} << 8 |
                                  palette[at + 2]);
            }
        }
        seen.push_back(std::move(colours));
    }
    for (int a = 0; a < STAGE_COUNT; ++a) {
        for (int b = a + 1; b < STAGE_COUNT; ++b) {
            size_t differ = 0;
            for (size_t i = 0; i < seen[0].size(); ++i) {
                differ += seen[a][i] != seen[b][i];
            }
            // The grid has 80 by 60 samples, 4800 in all, so two stages must differ in at least
            // 960 of them, a fifth. Multiplying by 5 avoids a rounded division.
            EXPECT_GE(differ * 5, seen[0].size()) << "stages " << a << " and " << b << " look alike";
        }
    }
}

} // namespace
