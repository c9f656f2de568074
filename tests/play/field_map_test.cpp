/*
 * Checks how the play field's state bytes, its composed screen image and its capture counters
 * follow from one another. Typically a test builds the field, from a silhouette map or from
 * nullptr for none, then claims or resets rectangles and reads single pixels back through At and
 * Screen. The state, the counters and the picture pointer are globals, so what one step leaves
 * there is the input of the next. Claiming leaves the screen as it was until CombineBG is called.
 */
#include "play/field_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/field_fixture.h"
#include "tests/support/log_count.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::FieldFixture;
using testing_support::SilhouetteMap;

class FieldMapTest : public FieldFixture {};

// Walks the whole buffer of 648 x 488 bytes in three zones: 307200 field pixels, a ring of 2 * 648
// + 2 * 480 = 2256, and the remaining 6768, which must stay zero.
TEST_F(FieldMapTest, BuildWritesGuardBandRingAndEnemyField) {
    std::vector<uint8_t> map = SilhouetteMap({{10, 20, 13, 22}});
    // Stray bits of a damaged map must not become edges, lines or trace marks.
    map[0] = 0xFE;
    // This byte and the 0xFE above differ in bit 0 alone, and that bit decides: (7, 5) becomes
    // silhouette, (0, 0) does not.
    map[5 * FIELD_WIDTH + 7] = 0xFF;
    Build(map);

    int ring = 0, beyond = 0, nonZeroBeyond = 0;
    for (int y = -4; y < FIELD_HEIGHT + 4; ++y) {
        for (int x = -4; x < FIELD_WIDTH + 4; ++x) {
            const bool inField = x >= 0 && x < FIELD_WIDTH && y >= 0 && y < FIELD_HEIGHT;
            // The ring's two rows span all 648 columns.
            const bool onRing =
                y == -1 || y == FIELD_HEIGHT || ((x == -1 || x == FIELD_WIDTH) && y >= 0 && y < FIELD_HEIGHT);
            const uint8_t s = At(x, y);
            if (inField) {
                // The silhouette bit is masked out so that both kinds of field pixel pass while a
                // leftover stray bit fails. ASSERT stops at the first bad pixel instead of
                // reporting thousands.
                ASSERT_EQ(s & ~PS_SILHOUETTE, PS_ENEMY) << x << "," << y;
            } else if (onRing) {
                ASSERT_EQ(s, PS_ENEMY) << x << "," << y;
                ++ring;
            } else {
                ++beyond;
                nonZeroBeyond += s != 0;
            }
        }
    }
    EXPECT_EQ(ring, FIELD_RING_PIXELS);
    EXPECT_EQ(beyond, FIELD_BUFFER_SIZE - FIELD_PIXELS - FIELD_RING_PIXELS);
    EXPECT_EQ(nonZeroBeyond, 0);
    EXPECT_EQ(At(0, 0), PS_ENEMY);
    EXPECT_EQ(At(7, 5), PS_ENEMY | PS_SILHOUETTE);
    // The rectangle gives 6 pixels and the 0xFF byte one more.
    EXPECT_EQ(vlt::mSilhouette, 3 * 2 + 1);
    EXPECT_EQ(vlt::mClaimedPixels, 0);
    EXPECT_EQ(vlt::mClaimedSilhouette, 0);
    // The composed image: the cover over the silhouette, the covered picture elsewhere.
    EXPECT_EQ(Screen(11, 21), COVER_INDEX);
    EXPECT_EQ(Screen(0, 0), kPictureIndex | COVERED_BIT);
}

TEST_F(FieldMapTest, PictureIndexZeroBecomes64) {
    BuildPixelStateFrom(nullptr);
    std::vector<uint8_t> picture(FIELD_PIXELS, 0);
    picture[1] = 3;
    SetPortBits(picture.data());
    EXPECT_EQ(mPortBits[0], PICTURE_ZERO_INDEX);
    EXPECT_EQ(mPortBits[1], 3);
}

// In an empty working directory there is no archive to read.
class FieldMapFileTest : public testing_support::WorkDirTest {
protected:
    void TearDown() override {
        FreeField();
        WorkDirTest::TearDown();
    }
};

// Both loaders report failure by their result and one log message, yet leave something usable: no
// silhouette, enemy ground at the centre, and a picture whose index 0 is already converted.
// ComposeField is called on exactly that state.
TEST_F(FieldMapFileTest, UnreadableMapsAndPicturesFallBackAndLog) {
    testing_support::LogCapture log;
    EXPECT_FALSE(BuildPixelState(12345, 1));
    EXPECT_FALSE(LoadPortBits(12345, 1));
    ComposeField();
    EXPECT_EQ(vlt::mSilhouette, 0);
    EXPECT_EQ(gaPixelState[240][320], PS_ENEMY);
    EXPECT_EQ(mPortBits[0], PICTURE_ZERO_INDEX);
    EXPECT_EQ(testsupport::CountMessages(log, "BuildPixelState"), 1);
    EXPECT_EQ(testsupport::CountMessages(log, "LoadPortBits"), 1);
}

// Enemy ground is decided first: with silhouette it shows the cover, trace or not; without, the
// picture index with bit 16 set, and a line bit has no effect there (64 | 16 = 80). Off enemy
// ground an edge or line wins over silhouette, and what remains shows the picture unchanged.
TEST_F(FieldMapTest, RenderRule) {
    struct Case {
        uint8_t state, picture, index;
    } cases[] = {
        {PS_ENEMY | PS_SILHOUETTE, 100, COVER_INDEX},
        {PS_ENEMY | PS_SILHOUETTE | PS_TRACE, 100, COVER_INDEX},
        {PS_ENEMY, 100, 116},
        {PS_ENEMY, 116, 116}, // p | 16, not p + 16
        {PS_ENEMY | PS_LINE, 64, 80},
        {PS_EDGE, 100, LINE_INDEX},
        {PS_LINE | PS_SILHOUETTE, 100, LINE_INDEX},
        {PS_SILHOUETTE, 100, 100},
        {PS_TRACE, 101, 101},
        {0, 150, 150},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldPixelIndex(c.state, c.picture), c.index) << int(c.state) << " " << int(c.picture);
    }
}

// A run is the stretch of unclaimed pixels through the given point, ended by a zero state byte or
// the field border. The point itself counts unless it is claimed.
TEST_F(FieldMapTest, CountFieldRuns) {
    Build(nullptr);
    // Column 100: claimed at rows 50 and 60, a line pixel at 55.
    At(100, 50) = 0;
    At(100, 60) = 0;
    At(100, 55) = PS_LINE;
    // Row 200: claimed at columns 30 and 639.
    At(30, 200) = 0;
    At(639, 200) = 0;
    struct Case {
        int x, y, v, h;
    } cases[] = {
        {100, 55, 9, 640},    // rows 51..59, the line pixel included
        {100, 50, 9, 539},    // itself claimed: only the runs below and to the right
        {100, 0, 50, 640},    // rows 0..49
        {100, 479, 419, 640}, // only upward: rows 61..479
        {100, -1, 50, 0},     // a negative row skips the upward part
        {30, 200, 279, 608},  // columns 31..638, rows 201..479
        {0, 200, 480, 30},    // columns 0..29
        {638, 200, 480, 608}, {639, 200, 279, 0}, {100, 484, 0, 0},
        {100, 100000, 0, 0},  {-5, 200, 0, 0},    {100000, 200, 0, 0}, // beyond the guard ring
    };
    for (const Case& c : cases) {
        // The horizontal count is left out for the negative row, so the h of 0 in that case is not
        // compared with anything.
        if (c.y >= 0) {
            EXPECT_EQ(CountFieldRunV(c.x, c.y), c.v) << c.x << "," << c.y;
            EXPECT_EQ(CountFieldRunH(c.x, c.y), c.h) << c.x << "," << c.y;
        } else {
            EXPECT_EQ(CountFieldRunV(c.x, c.y), c.v) << c.x << "," << c.y;
        }
    }
}

TEST_F(FieldMapTest, ClaimRectClearsEnemyAndDrawsOutline) {
    Build(SilhouetteMap({{0, 0, 640, 480}}));
    // At two pixels wide every pixel lies on the outline, so no interior remains. The silhouette
    // bit survives because claiming takes away only the enemy bit, and the loop also checks that
    // the surrounding pixels are unchanged.
    ClaimRect({100, 100, 102, 105}); // 2 wide, 5 high
    for (int y = 98; y < 108; ++y) {
        for (int x = 98; x < 105; ++x) {
            const bool inside = x >= 100 && x < 102 && y >= 100 && y < 105;
            EXPECT_EQ(At(x, y), inside ? (PS_EDGE | PS_SILHOUETTE) : (PS_ENEMY | PS_SILHOUETTE))
                << x << "," << y;
        }
    }
    // Five wide and four high leaves an interior of 3 x 2, unlike the narrow rectangle above.
    ClaimRect({10, 10, 15, 14});
    EXPECT_EQ(At(12, 11), PS_SILHOUETTE); // interior: claimed
    EXPECT_EQ(At(12, 10) & PS_EDGE, PS_EDGE);
    EXPECT_EQ(At(12, 13) & PS_EDGE, PS_EDGE);
    EXPECT_EQ(At(10, 12) & PS_EDGE, PS_EDGE);
    EXPECT_EQ(At(14, 12) & PS_EDGE, PS_EDGE);
    // The first outline has 2 * 5 = 10 pixels, the second 2 * 5 + 2 * 2 = 14.
    EXPECT_EQ(CountField(PS_EDGE), 10 + 14);
}

TEST_F(FieldMapTest, RectsReachingOutsideNeverTouchTheGuardBand) {
    Build(nullptr);
    // A copy of the whole buffer, guard band included, so the comparison after ResetRect covers
    // the field and its surroundings at once.
    std::vector<uint8_t> before(vlt::mPixelBuffer, vlt::mPixelBuffer + FIELD_BUFFER_SIZE);
    ClaimRect({-10, -10, 700, 500});
    // Edges in the field's own corners show that the rectangle is clipped before its outline is
    // drawn.
    EXPECT_EQ(At(0, 0), PS_EDGE);
    EXPECT_EQ(At(639, 479), PS_EDGE);
    EXPECT_EQ(At(320, 240), 0);
    ResetRect({-10, -10, 700, 500});
    for (int y = -4; y < FIELD_HEIGHT + 4; ++y) {
        for (int x = -4; x < FIELD_WIDTH + 4; ++x) {
            const size_t i = static_cast<size_t>((y + 4) * FIELD_PITCH + x + 4);
            ASSERT_EQ(vlt::mPixelBuffer[i], before[i]) << x << "," << y;
        }
    }
    ClaimRect({700, 10, 800, 20}); // wholly outside: nothing
    ClaimRect({20, 20, 20, 30});   // empty: nothing
    EXPECT_EQ(CountField(PS_ENEMY), FIELD_PIXELS);
}

// The left side is rounded down and the right side up to a multiple of four, within the field:
// 5..10 resets columns 4..11, and -3..2 resets 0..3.
TEST_F(FieldMapTest, ResetRectWorksInGroupsOfFour) {
    struct Case {
        int left, right, first, last;
    } cases[] = {
        {5, 10, 4, 11},       {4, 8, 4, 7},         {-3, 2, 0, 3},
        {600, 641, 600, 639}, {600, 900, 600, 639}, {637, 639, 636, 639},
    };
    for (const Case& c : cases) {
        Build(SilhouetteMap({{0, 0, 640, 480}}));
        // Two rows high, so both rows are edge throughout and row 11 can show that the reset stops
        // above it.
        ClaimRect({0, 10, 640, 12});
        ResetRect({c.left, 10, c.right, 11});
        for (int x = 0; x < FIELD_WIDTH; ++x) {
            const bool reset = x >= c.first && x <= c.last;
            ASSERT_EQ(At(x, 10), reset ? (PS_ENEMY | PS_SILHOUETTE) : (PS_EDGE | PS_SILHOUETTE))
                << c.left << ".." << c.right << " x " << x;
        }
        EXPECT_EQ(At(c.first, 11) & PS_ENEMY, 0); // the bottom row is exclusive
        FreeField();
    }
}

// Rates are thousandths, truncated: 307 * 1000 / 307200 gives 0, 308 gives 1, and 1 * 1000 / 3
// gives 333. The counters are written directly, so no field has to be built.
TEST_F(FieldMapTest, CaptureRates) {
    testing_support::LogCapture log;
    struct Case {
        int32_t silhouette, claimedSilhouette, claimed, fieldRate, silhouetteRate;
    } cases[] = {
        {3, 1, 0, 0, 333},
        {3, 3, 307200, 1000, 1000},
        {1000, 799, 153600, 500, 799},
        {100000, 80000, 307, 0, 800},
        {200000, 160000, 308, 1, 800},
    };
    for (const Case& c : cases) {
        vlt::mSilhouette = c.silhouette;
        vlt::mClaimedSilhouette = c.claimedSilhouette;
        vlt::mClaimedPixels = c.claimed;
        UpdateCaptureRates();
        EXPECT_EQ(vlt::mFieldRate, c.fieldRate) << c.claimed;
        EXPECT_EQ(vlt::mSilhouetteRate, c.silhouetteRate) << c.claimedSilhouette << "/" << c.silhouette;
    }
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(FieldMapTest, FieldWithoutSilhouetteLogsOnceAndReportsZero) {
    testing_support::LogCapture log;
    Build(nullptr);
    EXPECT_EQ(vlt::mSilhouette, 0);
    // A total of zero cannot be divided by, so this call logs and sets the total to 1. The second
    // call then divides 0 by 1 and stays quiet.
    UpdateCaptureRates();
    EXPECT_EQ(vlt::mSilhouetteRate, 0);
    EXPECT_EQ(vlt::mSilhouette, 1);
    UpdateCaptureRates();
    EXPECT_EQ(testsupport::CountMessages(log, "vlt::mSilhouette == 0"), 1);
}

TEST_F(FieldMapTest, CombineBGRecomposesOnlyTheClippedRectangle) {
    Build(nullptr);
    ClaimRect({0, 0, 640, 480});
    // Clipped, this leaves columns 0..2 and rows 0..1, so (2, 0) is recomposed while (3, 1) and
    // (1, 2) still show the covered picture.
    const RECT part{-5, -5, 3, 2};
    CombineBG(&part);
    EXPECT_EQ(Screen(0, 0), LINE_INDEX);
    EXPECT_EQ(Screen(2, 0), LINE_INDEX); // the top edge
    EXPECT_EQ(Screen(1, 1), kPictureIndex);
    EXPECT_EQ(Screen(3, 1), kPictureIndex | COVERED_BIT); // outside the rectangle: unchanged
    EXPECT_EQ(Screen(1, 2), kPictureIndex | COVERED_BIT);

    testing_support::LogCapture log;
    mPortBits = nullptr; // the picture is gone (its buffer stays with the field)
    CombineBG(nullptr);
    EXPECT_EQ(testsupport::CountMessages(log, "CombineBG::"), 1);
}

} // namespace
