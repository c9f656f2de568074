/*
 * Checks the scaling of the global working palette from the base palette, and the reading of a
 * palette from an archive. The fixture refills both global palettes before each case, because
 * SetPaletteBrightness writes its result into shared state. Expected values come from a separate
 * formula and from spot values written by hand. The archive test builds its own small file in the
 * work directory and also requires that a failed read leaves the caller's palette as it was.
 */
#include "runtime/palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/work_dir.h"
#include "tools/forge/archive_builder.h"

namespace {

// A base palette whose components run through every value, and a working palette filled with a marker.
class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    // Red, green and blue each take all 256 values, since 7 is odd and j * 7 modulo 256 repeats
    // none. The base flags are 0 to 3, so a copied flag would differ from the marker 0x55. Tests
    // call this again between cases to wipe out the previous result.
    static void Reset() {
        for (int j = 0; j < 256; ++j) {
            vlt::gaBasePalette[j] = {static_cast<uint8_t>(j), static_cast<uint8_t>(255 - j),
                                     static_cast<uint8_t>(j * 7), static_cast<uint8_t>(j & 3)};
            vlt::gaPalette[j] = {11, 22, 33, 0x55};
        }
    }
    // The factor k has 8 fraction bits, so 256 means 1.0. With k 128, 200 gives 25600 >> 8 = 100;
    // with k 512, it gives 102400, which reaches 65536 and is capped at 255.
    static int Expected(int component, int k) {
        const int scaled = component * k;
        return scaled >= 65536 ? 255 : scaled >> 8;
    }
};

TEST_F(PaletteTest, BrightnessScalesEveryComponentAndKeepsFlags) {
    struct Case {
        int k;
        int redAt200, redAt100; // spot values of the ramp
    };
    const Case cases[] = {
        {256, 200, 100}, // unchanged
        {0, 0, 0},       // black
        {128, 100, 50},  // half
        {512, 255, 200}, // doubled, capped
        {1, 0, 0},       // all but black
        {257, 200, 100}, // 255 * 257 is 65535: not yet capped
    };
    for (const auto& c : cases) {
        Reset();
        SetPaletteBrightness(c.k, 0, 256);
        EXPECT_EQ(vlt::gaPalette[200].peRed, c.redAt200) << "k " << c.k;
        EXPECT_EQ(vlt::gaPalette[100].peRed, c.redAt100) << "k " << c.k;
        for (int j = 0; j < 256; ++j) {
            const PALETTEENTRY& b = vlt::gaBasePalette[j];
            const PALETTEENTRY& p = vlt::gaPalette[j];
            ASSERT_EQ(p.peRed, Expected(b.peRed, c.k)) << "k " << c.k << " entry " << j;
            ASSERT_EQ(p.peGreen, Expected(b.peGreen, c.k)) << "k " << c.k << " entry " << j;
            ASSERT_EQ(p.peBlue, Expected(b.peBlue, c.k)) << "k " << c.k << " entry " << j;
            ASSERT_EQ(p.peFlags, 0x55) << "k " << c.k << " entry " << j;
        }
    }
}

// The range is half-open and is cut to 0..256: -20..5 changes entries 0 to 4. An equal or reversed
// pair changes nothing.
TEST_F(PaletteTest, OnlyTheRangeChanges) {
    struct Case {
        int from, to;
        int firstChanged, endChanged; // the entries that take the base colours
    };
    const Case cases[] = {
        {16, 32, 16, 32}, {0, 1, 0, 1},          {255, 256, 255, 256}, {40, 40, 0, 0},   {50, 10, 0, 0},
        {-20, 5, 0, 5},   {250, 1000, 250, 256}, {-5, -1, 0, 0},       {300, 400, 0, 0},
    };
    for (const auto& c : cases) {
        Reset();
        // Brightness 256 copies the base colours unscaled, so a changed entry shows its base red
        // and an untouched one keeps the marker 11.
        SetPaletteBrightness(256, c.from, c.to);
        for (int j = 0; j < 256; ++j) {
            const bool inside = j >= c.firstChanged && j < c.endChanged;
            const uint8_t expectRed = inside ? vlt::gaBasePalette[j].peRed : 11;
            ASSERT_EQ(vlt::gaPalette[j].peRed, expectRed) << c.from << ".." << c.to << " entry " << j;
        }
    }
}

TEST_F(PaletteTest, ExtremeBrightnessStaysInRange) {
    // A component of 3 times this factor no longer fits a signed 32-bit integer, yet the call
    // covers entries with components up to 255. Zero must stay 0 and 1 must reach the cap.
    SetPaletteBrightness(0x7FFFFFFF, 0, 256);
    EXPECT_EQ(vlt::gaPalette[0].peRed, 0);
    EXPECT_EQ(vlt::gaPalette[1].peRed, 255);
    // A negative factor gives black. Unclamped, 200 * -256 >> 8 is -200, which would be stored in
    // a byte as 56.
    SetPaletteBrightness(-256, 0, 256);
    EXPECT_EQ(vlt::gaPalette[200].peRed, 0);
    EXPECT_EQ(vlt::gaPalette[200].peGreen, 0);
}

// Palette entries read from a tiny archive: every field of every entry, and nothing at all from an entry
// of the wrong size or a missing archive.
class ReadPaletteTest : public testing_support::WorkDirTest {};

TEST_F(ReadPaletteTest, ReadsAllFourFieldsOrLeavesThePaletteAlone) {
    std::vector<uint8_t> bytes(1024);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Entry j gets 21 * j + 5 * field modulo 256, so its four fields differ from each other
        // and from those of the next entry; swapped fields or a shifted entry would show.
        bytes[i] = static_cast<uint8_t>(i * 5 + i / 4);
    }
    forge::ArchiveBuilder archive(ArchiveFileName(ARC_GRAPHIC));
    archive.Add(100, "palette", PACKED_PALETTE, bytes);
    // This entry can be read but holds 1000 bytes, not the 1024 that 256 entries of four bytes
    // take.
    archive.Add(2000, "short palette", PACKED_EXPLICIT, std::vector<uint8_t>(1000, 7));
    WriteFile(ArchiveFileName(ARC_GRAPHIC), archive.Build());

    PALETTEENTRY palette[256];
    ASSERT_TRUE(ReadPalette({ARC_GRAPHIC, 100}, palette));
    for (int j = 0; j < 256; ++j) {
        const uint8_t* e = bytes.data() + 4 * j;
        ASSERT_EQ(palette[j].peRed, e[0]) << j;
        ASSERT_EQ(palette[j].peGreen, e[1]) << j;
        ASSERT_EQ(palette[j].peBlue, e[2]) << j;
        ASSERT_EQ(palette[j].peFlags, e[3]) << j;
    }

    testing_support::LogCapture log;
    // The first entry has the wrong size; the second names an archive that this test never writes.
    for (const ArchiveEntry entry : {ArchiveEntry{ARC_GRAPHIC, 2000}, ArchiveEntry{ARC_SYSTEM, 100}}) {
        for (PALETTEENTRY& e : palette) {
            e = {1, 2, 3, 4};
        }
        log.Clear();
        EXPECT_FALSE(ReadPalette(entry, palette)) << entry.mArchive << " at " << entry.mOffset;
        EXPECT_FALSE(log.Messages().empty());
        for (const PALETTEENTRY& e : palette) {
            // The marker fields 1 + 2 + 3 + 4 add up to 10.
            ASSERT_EQ(e.peRed + e.peGreen + e.peBlue + e.peFlags, 10);
        }
    }
}

} // namespace
