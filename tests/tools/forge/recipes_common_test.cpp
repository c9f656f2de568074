// The forged entries of the common sprites: they fit their rooms, load, keep to the common colours and
// give every cell the game draws something to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frontend/name_entry.h"
#include "play/stage_table.h"
#include "runtime/archive.h"
#include "runtime/common_sprites.h"
#include "tests/support/common_data.h"

namespace {

namespace fs = std::filesystem;

// The entry of graphic.vt that follows the mask picture: the first boss unit's palette.
constexpr uint32_t kEntryAfterMask = 839173;

struct FreeData {
    void operator()(uint8_t* p) const { FreePackedData(p); }
};
using Data = std::unique_ptr<uint8_t[], FreeData>;

Data Read(const ArchiveEntry& entry, uint32_t* size = nullptr) {
    return Data(ReadPackedData(entry.mOffset, nullptr, 0, 0, entry.mArchive, 0, size));
}

class CommonRecipesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(testing_support::CommonDataDir().empty());
        m_oldDir = fs::current_path();
        fs::current_path(testing_support::CommonDataDir());
        for (const ArchiveEntry& e : {COMMON_PLANE_A_ENTRY, COMMON_PLANE_B_ENTRY, COMMON_PLANE_C_ENTRY}) {
            planes.push_back(Read(e));
            ASSERT_NE(planes.back(), nullptr);
        }
    }
    void TearDown() override { fs::current_path(m_oldDir); }

    // The pixels of a cell of a slot, on the slot's plane.
    std::vector<uint8_t> CellPixels(int slot, int cell) const {
        const RECT r = GetCommonCellRect(slot, cell);
        const uint8_t* plane = planes[static_cast<size_t>(GetCommonSlotRecord(slot).mPlane)].get();
        std::vector<uint8_t> pixels;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                pixels.push_back(plane[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]);
            }
        }
        return pixels;
    }
    bool Blank(int slot, int cell) const {
        for (uint8_t p : CellPixels(slot, cell)) {
            if (p != 255) {
                return false;
            }
        }
        return true;
    }

    std::vector<Data> planes;

private:
    fs::path m_oldDir;
};

TEST_F(CommonRecipesTest, EveryEntryFitsBeforeTheNextOne) {
    std::ifstream in("graphic.vt", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint32_t order[] = {COMMON_PALETTE_ENTRY.mOffset, COMMON_PLANE_A_ENTRY.mOffset,
                              COMMON_PLANE_B_ENTRY.mOffset, COMMON_PLANE_C_ENTRY.mOffset,
                              COMMON_MASK_ENTRY.mOffset,    kEntryAfterMask};
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        const uint32_t at = order[i];
        ASSERT_LT(at + 9u, file.size());
        const size_t header = file[at] == PACKED_EXPLICIT ? 9 : 5;
        uint32_t length = 0;
        for (size_t b = header - 4; b < header; ++b) {
            length = length << 8 | file[at + b];
        }
        const uint64_t packed = header + uint64_t{~length};
        EXPECT_LE(packed, order[i + 1] - at) << "entry at " << at;
    }
}

TEST_F(CommonRecipesTest, EntriesLoadWithTheSizesTheGameReads) {
    uint32_t size = 0;
    EXPECT_NE(Read(COMMON_PALETTE_ENTRY, &size), nullptr);
    EXPECT_EQ(size, PACKED_PALETTE_SIZE);
    Data mask = Read(COMMON_MASK_ENTRY, &size);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(size % COMMON_MASK_PITCH, 0u);
    EXPECT_LT(size, PACKED_PICTURE_SIZE); // only the rows the windows use

    // Every fitted window holds a shape about its centre, so its hit square is not empty.
    const int rows = static_cast<int>(size / COMMON_MASK_PITCH);
    for (int slot = 0; slot < COMMON_SLOT_COUNT; ++slot) {
        const CommonSlotRecord record = GetCommonSlotRecord(slot);
        if (record.mHit != COMMON_HIT_WINDOW) {
            continue;
        }
        const RECT cell = GetCommonCellRect(slot, 0);
        const int cx = record.mHitX + (cell.right - cell.left) / 2,
                  cy = record.mHitY + (cell.bottom - cell.top) / 2;
        ASSERT_LT(cy, rows) << slot;
        for (int y : {cy - 1, cy}) {
            for (int x : {cx - 1, cx}) {
                EXPECT_NE(mask[static_cast<size_t>(y) * COMMON_MASK_PITCH + static_cast<size_t>(x)], 0)
                    << "slot " << slot;
            }
        }
    }
}

TEST_F(CommonRecipesTest, PlanesUseOnlyTheCommonColoursAndTheKey) {
    for (size_t p = 0; p < planes.size(); ++p) {
        std::set<int> strays;
        for (size_t i = 0; i < PACKED_PICTURE_SIZE; ++i) {
            const uint8_t v = planes[p][i];
            if (v >= 64 && v != 255) {
                strays.insert(v);
            }
        }
        EXPECT_TRUE(strays.empty()) << "plane " << p << " uses " << *strays.begin();
    }
    PALETTEENTRY palette[256];
    ASSERT_NE(ReadPackedData(COMMON_PALETTE_ENTRY.mOffset, reinterpret_cast<uint8_t*>(palette), 0, 0,
                             COMMON_PALETTE_ENTRY.mArchive, sizeof palette),
              nullptr);
    std::set<std::tuple<int, int, int>> colours;
    for (int i = 0; i < 64; ++i) {
        colours.insert({palette[i].peRed, palette[i].peGreen, palette[i].peBlue});
    }
    EXPECT_EQ(colours.size(), 64u);
    const PALETTEENTRY fill = palette[BACKDROP_FILL_INDEX];
    EXPECT_LT(fill.peRed + fill.peGreen + fill.peBlue, 192); // the menus' backdrop is dark
}

TEST_F(CommonRecipesTest, FontHasEveryGlyphInBothBanksAndAClearSpace) {
    std::set<int> named(gaGlyphTable.begin(), gaGlyphTable.end());
    for (int cell : named) {
        for (int bank : {0, FONT_COLOUR_BANK}) {
            EXPECT_EQ(Blank(3, cell + bank), cell == gaGlyphTable[' ']) << "font cell " << cell + bank;
        }
    }
    for (int cell = FONT_LARGE_DIGIT_CELL; cell <= FONT_LARGE_PERCENT_CELL; ++cell) {
        EXPECT_FALSE(Blank(3, cell)) << "large digit cell " << cell;
    }
    // The banks differ only in colour.
    std::vector<uint8_t> first = CellPixels(3, gaGlyphTable['A']);
    std::vector<uint8_t> second = CellPixels(3, gaGlyphTable['A'] + FONT_COLOUR_BANK);
    ASSERT_EQ(first.size(), second.size());
    bool differ = false;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i] == 255, second[i] == 255);
        differ = differ || first[i] != second[i];
    }
    EXPECT_TRUE(differ);
}

TEST_F(CommonRecipesTest, EveryCellTheGameDrawsHasArt) {
    for (int slot = 0; slot < COMMON_SLOT_COUNT; ++slot) {
        if (slot == 3 || slot == 8 || slot == 16) { // the font above, captions below, slot 16 is never drawn
            continue;
        }
        for (int cell = 0; cell < GetCommonSlotRecord(slot).mCount; ++cell) {
            EXPECT_FALSE(Blank(slot, cell)) << "slot " << slot << " cell " << cell;
        }
    }
    for (const StageRecord& stage : gaStageTable) {
        EXPECT_FALSE(Blank(8, stage.mCharacter)) << "caption of " << stage.mCode;
    }
}

// The pixels of a cell that are drawn (not the colour key), and those the drawn ones enclose: everything
// that cannot be reached from the cell's border through clear pixels.
int CoveredPixels(const std::vector<uint8_t>& px, int w, int h) {
    std::vector<bool> outside(px.size(), false);
    std::vector<std::pair<int, int>> open;
    auto reach = [&](int x, int y) {
        const size_t i = static_cast<size_t>(y * w + x);
        if (x >= 0 && x < w && y >= 0 && y < h && !outside[i] && px[i] == 255) {
            outside[i] = true;
            open.push_back({x, y});
        }
    };
    for (int x = 0; x < w; ++x) {
        reach(x, 0);
        reach(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        reach(0, y);
        reach(w - 1, y);
    }
    while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        reach(x + 1, y);
        reach(x - 1, y);
        reach(x, y + 1);
        reach(x, y - 1);
    }
    return static_cast<int>(std::count(outside.begin(), outside.end(), false));
}

TEST_F(CommonRecipesTest, TheCursorCentredOnAnyGlyphMarksItAndLeavesItReadable) {
    // The name entry centres the cursor (16 x 16, hot spot in its middle) on the character it selects (16 x
    // 32). Each frame hides at most a quarter of any glyph's pixels, and what shows is still nearer to that
    // glyph than to any other of its colour. And each frame marks (with its own pixels and those they
    // enclose) at least as many pixels as a character of the name grid draws in its own colour, on
    // average, so that it is found at a glance.
    constexpr int kW = 16, kH = 32, kCursor = 16, kTop = (kH - kCursor) / 2;
    constexpr int kGlyphs = FONT_COLOUR_BANK;
    constexpr uint8_t kGlyphEdge = 0; // the dark edge of the first colour's glyphs
    for (int k = 0; k < 6; ++k) {
        const RECT r = GetCommonCellRect(6, k);
        ASSERT_EQ(r.right - r.left, kCursor);
        ASSERT_EQ(r.bottom - r.top, kCursor);
    }
    int strokes = 0, characters = 0;
    const CNameGrid grid('-', true);
    for (int row = 0; row < CNameGrid::kRows; ++row) {
        for (const char* c = grid.RowText(row); *c; ++c) {
            if (*c != ' ') {
                const std::vector<uint8_t> glyph = CellPixels(3, gaGlyphTable[static_cast<uint8_t>(*c)]);
                strokes += static_cast<int>(std::count_if(
                    glyph.begin(), glyph.end(), [](uint8_t p) { return p != 255 && p != kGlyphEdge; }));
                ++characters;
            }
        }
    }
    ASSERT_EQ(characters, 38); // 26 letters, 10 digits, "-" and the end field's "$"
    const int strokesPerCharacter = strokes / characters;
    for (int k = 0; k < 6; ++k) {
        const std::vector<uint8_t> cursor = CellPixels(6, k);
        EXPECT_GE(CoveredPixels(cursor, kCursor, kCursor), strokesPerCharacter) << "frame " << k;
        for (int bank = 0; bank < 2; ++bank) {
            std::vector<std::vector<uint8_t>> glyphs;
            for (int g = 0; g < kGlyphs; ++g) {
                glyphs.push_back(CellPixels(3, bank * kGlyphs + g));
            }
            for (int g = 0; g < kGlyphs; ++g) {
                const std::vector<uint8_t>& glyph = glyphs[static_cast<size_t>(g)];
                std::vector<uint8_t> shown = glyph;
                for (int y = 0; y < kCursor; ++y) {
                    for (int x = 0; x < kW; ++x) {
                        const uint8_t p = cursor[static_cast<size_t>(y * kCursor + x)];
                        if (p != 255) {
                            shown[static_cast<size_t>((kTop + y) * kW + x)] = p;
                        }
                    }
                }
                auto differing = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
                    int n = 0;
                    for (size_t i = 0; i < a.size(); ++i) {
                        n += (a[i] != 255) != (b[i] != 255) || (a[i] != 255 && a[i] != b[i]);
                    }
                    return n;
                };
                const int drawn = static_cast<int>(
                    std::count_if(glyph.begin(), glyph.end(), [](uint8_t p) { return p != 255; }));
                if (drawn == 0) {
                    continue; // the space
                }
                int hidden = 0;
                for (size_t i = 0; i < glyph.size(); ++i) {
                    hidden += glyph[i] != 255 && shown[i] != glyph[i];
                }
                const std::string what =
                    "frame " + std::to_string(k) + ", glyph cell " + std::to_string(bank * kGlyphs + g);
                if (bank == 0 && k == 0)
                    std::printf("%s hidden %d of %d\n", what.c_str(), hidden, drawn);
                EXPECT_LE(hidden * 4, drawn) << what << ": " << hidden << " of " << drawn << " pixels hidden";
                const int own = differing(shown, glyph);
                for (int h = 0; h < kGlyphs; ++h) {
                    const std::vector<uint8_t>& other = glyphs[static_cast<size_t>(h)];
                    if (differing(glyph, other) != 0) {
                        EXPECT_LT(own, differing(shown, other))
                            << what << " reads as cell " << bank * kGlyphs + h;
                    }
                }
            }
        }
    }
}

TEST_F(CommonRecipesTest, StageCaptionsAreReadableOnAnyCardAndKeepToTheirLetters) {
    // The route slides a caption in over the chosen stage's card, beside the next card: its letters must
    // stand out from whatever lies under them, and nothing of it may run on much past its letters.
    uint32_t size = 0;
    Data palette = Read(COMMON_PALETTE_ENTRY, &size);
    ASSERT_NE(palette, nullptr);
    auto luma = [&](uint8_t i) {
        const uint8_t* e = palette.get() + 4 * i;
        return (299 * e[0] + 587 * e[1] + 114 * e[2]) / 1000;
    };
    for (int character = 0; character < STAGE_COUNT; ++character) {
        if (std::none_of(std::begin(gaStageTable), std::end(gaStageTable),
                         [character](const StageRecord& r) { return r.mCharacter == character; })) {
            continue; // no stage shows it
        }
        SCOPED_TRACE("caption " + std::to_string(character));
        const RECT r = GetCommonCellRect(8, character);
        const int w = r.right - r.left, h = r.bottom - r.top;
        const std::vector<uint8_t> px = CellPixels(8, character);
        auto at = [&](int x, int y) { return px[static_cast<size_t>(y * w + x)]; };
        int right = -1, brightest = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (at(x, y) != 255) {
                    right = std::max(right, x);
                    brightest = std::max(brightest, luma(at(x, y)));
                }
            }
        }
        ASSERT_GE(right, 0) << "the caption has art";
        EXPECT_LT(right, 96) << "three letters and their plate, not a rule across the screen";
        // Every letter pixel (the caption's lightest colour) borders only letter pixels or a much darker
        // plate, never the card itself.
        int letters = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (at(x, y) == 255 || luma(at(x, y)) != brightest) {
                    continue;
                }
                ++letters;
                for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nx = x + dx, ny = y + dy;
                    ASSERT_TRUE(nx >= 0 && nx < w && ny >= 0 && ny < h) << x << "," << y;
                    const uint8_t n = at(nx, ny);
                    ASSERT_NE(n, 255) << "a letter touches the card at " << x << "," << y;
                    if (luma(n) != brightest) {
                        ASSERT_GE(brightest - luma(n), 120) << x << "," << y;
                    }
                }
            }
        }
        EXPECT_GT(letters, 60);
    }
}

} // namespace
