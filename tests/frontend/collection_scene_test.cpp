// The collection: its lists, cursors and replayed routes, and the scene run headless on the forged data.
#include "frontend/collection_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "frontend/ending_scenes.h"
#include "frontend/title_scene.h"
#include "platform/direct_draw.h"
#include "platform/surface.h"
#include "play/route_plan.h"
#include "play/stage_table.h"
#include "runtime/dik.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/sprite_set.h"
#include "runtime/system_data.h"
#include "tests/support/scene_session.h"

namespace {

// Keeps a copy of the whole system data and starts each test with no cleared records, endings or
// unlocks, so that the lists depend on nothing but the bits a case sets.
class CollectionStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_system = vlt::mSystemData;
        std::memset(vlt::mSystemData.mClearedBits, 0, sizeof vlt::mSystemData.mClearedBits);
        vlt::mSystemData.mEndingBits = 0;
        vlt::mSystemData.mUnlocks = 0;
    }
    void TearDown() override { vlt::mSystemData = m_system; }
    // Marks the given ids as cleared and drops all earlier marks. The bits lie in words of 32: id
    // 40 is bit 8 of word 1, and id 64 is bit 0 of word 2.
    static void Clear(std::initializer_list<int> ids) {
        std::memset(vlt::mSystemData.mClearedBits, 0, sizeof vlt::mSystemData.mClearedBits);
        for (int id : ids) {
            vlt::mSystemData.mClearedBits[id / 32] |= 1u << (id % 32);
        }
    }

private:
    SystemData m_system{};
};

TEST_F(CollectionStateTest, MenuListsGraphicOnlyAfterAClearAndEndingOnlyAfterAnEnding) {
    struct Case {
        const char* name;
        std::vector<int> cleared;
        uint32_t endings;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"nothing yet", {}, 0, {"MUSIC", "ATTACK", "EXCONFIG", "EXIT"}},
        {"a stage", {3}, 0, {"GRAPHIC", "MUSIC", "ATTACK", "EXCONFIG", "EXIT"}},
        {"a mission counts", {40}, 0, {"GRAPHIC", "MUSIC", "ATTACK", "EXCONFIG", "EXIT"}},
        {"an ending", {}, 4, {"MUSIC", "ATTACK", "EXCONFIG", "ENDING", "EXIT"}},
        {"both", {0}, 1, {"GRAPHIC", "MUSIC", "ATTACK", "EXCONFIG", "ENDING", "EXIT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wiped for each case, since the marks of the case before would otherwise add GRAPHIC to
        // its menu.
        std::memset(vlt::mSystemData.mClearedBits, 0, sizeof vlt::mSystemData.mClearedBits);
        for (int id : c.cleared) {
            vlt::mSystemData.mClearedBits[id / 32] |= 1u << (id % 32);
        }
        vlt::mSystemData.mEndingBits = c.endings;
        CollectionItem items[COLLECTION_MAX_ITEMS];
        // The list is filled from the front and its length returned; entries from n on are not set
        // by this call's result and must not be read. Each entry is a code that indexes the label
        // table, not a position in the menu.
        const int n = BuildCollectionItems(items);
        std::vector<std::string> labels;
        for (int i = 0; i < n; ++i) {
            labels.emplace_back(gaCollectionItemLabel[items[i]]);
        }
        EXPECT_EQ(labels, c.labels);
    }
}

TEST_F(CollectionStateTest, ExtraConfigPagesFollowTheUnlocksAndPlayTimeSaturates) {
    struct Case {
        uint32_t unlocks;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {0, {0}},
        {UNLOCK_SNAP_SHOT | UNLOCK_HIT_DRAW, {0, 1, 2}}, // ten hours of play
        {UNLOCK_LANGUAGE | UNLOCK_FREE_SHOT, {0, 3, 4}},
        {UNLOCK_SNAP_SHOT | UNLOCK_HIT_DRAW | UNLOCK_FREE_SHOT | UNLOCK_LANGUAGE, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        vlt::mSystemData.mUnlocks = c.unlocks;
        // Five places hold the longest list: page 0, which is there without any unlock, and the
        // four that unlocks add. Pages stay in rising order whatever bits brought them in.
        int pages[5];
        const int n = BuildExtraConfigPages(pages);
        EXPECT_EQ(std::vector<int>(pages, pages + n), c.pages) << c.unlocks;
    }
    struct Time {
        uint32_t ms;
        const char* text;
    };
    // 3723000 ms is 3600000 + 2 * 60000 + 3 * 1000, hence 01:02:03. The third value is the last
    // millisecond before 100 hours; from there on the text stays at 99:59:59, so the hours never
    // need a third digit.
    const Time times[] = {
        {0, "00:00:00"},
        {3723000, "01:02:03"},
        {99u * 3600000 + 3599999, "99:59:59"},
        {100u * 3600000, "99:59:59"},
        {0x7FFFFFFF, "99:59:59"},
    };
    for (const Time& t : times) {
        char text[16];
        FormatPlayTime(t.ms, text, sizeof text);
        EXPECT_STREQ(text, t.text) << t.ms;
    }
}

TEST(CollectionCursorTest, MusicCursorWrapsAlongRowsAndColumns) {
    // Moves are 0 right, 1 left, 2 up, 3 down. The 21 tracks stand in three rows of seven, so up
    // from 3 wraps to 3 + 14 = 17, and down from 4 gives 4 + 7 = 11.
    struct Case {
        int cursor, move, expected;
    };
    const Case cases[] = {
        {0, 0, 1},  {20, 0, 0}, {0, 1, 20}, {7, 1, 6}, // right and left run through all 21
        {3, 2, 17}, {10, 2, 3},                        // up from the top row goes to the lowest
        {17, 3, 3}, {4, 3, 11},                        // down from the lowest goes to the top
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoveMusicCursor(c.cursor, c.move), c.expected) << c.cursor << " move " << c.move;
    }
}

TEST(CollectionCursorTest, GridCursorNeverRestsOnAMissingCell) {
    // Page 2 holds records 36..64: its last row (4) has columns 0..4.
    struct Case {
        const char* name;
        int page, column, row, move, column2, row2;
    };
    // Pages count from 0 here, and column 6 is the page arrow beside the six columns of records.
    // On page 1 the cell at column 5, row 4 would be record 36 + 4 * 6 + 5 = 65, one past the
    // last, so moves that would land there go on to the next cell that exists.
    const Case cases[] = {
        {"right from the last cell goes to the arrow", 1, 4, 4, 0, 6, 4},
        {"right from the arrow wraps to column 0", 1, 6, 4, 0, 0, 4},
        {"left from the arrow skips the missing cell", 1, 6, 4, 1, 4, 4},
        {"left from column 0 goes to the arrow", 0, 0, 2, 1, 6, 2},
        {"down from the last row of page 2 wraps to the top", 1, 3, 4, 3, 3, 0},
        {"up from the top of column 5 skips the missing row", 1, 5, 0, 2, 5, 3},
        {"up and down leave the arrow alone", 0, 6, 1, 3, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int column = c.column, row = c.row;
        MoveGridCursor(c.page, column, row, c.move);
        EXPECT_EQ(column, c.column2);
        EXPECT_EQ(row, c.row2);
        // The arrow has no record behind it, so it is exempt from the check; in any other column
        // the cursor must stand on a real cell.
        EXPECT_TRUE(column == 6 || GridCellExists(c.page, column, row));
    }
}

TEST_F(CollectionStateTest, ViewingWrapsOverTheClearedRecords) {
    // The three ids lie in three different words of the bit field, so the search has to cross word
    // borders as well as wrap at both ends.
    Clear({2, 40, 64});
    EXPECT_EQ(NextClearedRecord(64, 1), 2);
    EXPECT_EQ(NextClearedRecord(2, -1), 64);
    EXPECT_EQ(NextClearedRecord(2, 1), 40);
    // With a single cleared record the search comes round to its own start in both directions, and
    // must end there.
    Clear({7});
    EXPECT_EQ(NextClearedRecord(7, 1), 7);
    EXPECT_EQ(NextClearedRecord(7, -1), 7);
}

TEST_F(CollectionStateTest, ReplayedRoutesHoldClearedStagesAndTheBadEndingEndsOnStage26) {
    struct Case {
        const char* name;
        std::vector<int> cleared;
        bool trueEnding;
    };
    const Case cases[] = {
        {"many cleared, true", {0, 1, 2, 3, 4, 5, 6, 7, 30, 36}, true},
        {"many cleared, bad", {0, 1, 2, 3, 4, 5, 6, 7, 30, 36}, false},
        {"fewer than six", {9, 12}, true},
        {"none (missions only)", {40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(vlt::mSystemData.mClearedBits, 0, sizeof vlt::mSystemData.mClearedBits);
        for (int id : c.cleared) {
            vlt::mSystemData.mClearedBits[id / 32] |= 1u << (id % 32);
        }
        // A fixed seed before each route makes the random picks the same on each run, so a failure
        // can be repeated.
        SeedRandom1(1234);
        int32_t route[ROUTE_LEVELS];
        BuildReplayRoute(c.trueEnding, route);
        for (int i = 0; i < ROUTE_LEVELS; ++i) {
            // The bad ending fixes the last level at 26 whether or not that stage was cleared.
            // None of the cases clears it, so it has to be checked apart from the others.
            if (i == ROUTE_LEVELS - 1 && !c.trueEnding) {
                EXPECT_EQ(route[i], 26);
                continue;
            }
            // With 9 and 12 cleared, each level must be one of the two, so stages may repeat. The
            // second half is for the case without a cleared stage: stage 0 then fills the route,
            // and is accepted only while CountClearedStages gives 1.
            EXPECT_TRUE(IsStageCleared(route[i]) || (route[i] == 0 && CountClearedStages() == 1)) << route[i];
            // Missions share the cleared bits with the stages, so a cleared mission such as 40
            // must be kept from entering a route.
            EXPECT_LT(route[i], FIRST_MISSION_ID);
        }
    }
}

// ---- The scene ------------------------------------------------------------------------------------------

class Collection : public testing_support::SceneSession {
public:
    Collection() : SceneSession(CollectionScene) {}
    void Step() { frame->StepFrame(); }
    // One frame with the key down and one with it up. The frame with the key up is what makes a
    // second tap of the same key a new press and not a held key.
    void Tap(int key) {
        backend.SetKey(key, true);
        Step();
        backend.SetKey(key, false);
        Step();
    }
    // Counts by the session's clock, not in frames, and may run past the end by part of a frame.
    // It also stops once the frame is quitting, so callers have to check the scene afterwards.
    void RunFor(double ms) {
        const double end = Ms() + ms;
        while (Ms() < end && !frame->IsQuitting()) {
            Step();
        }
    }
};

using CollectionSceneTest = testing_support::ForgedDataTest;

TEST_F(CollectionSceneTest, BInTheMenuLeavesForTheTitleAfterTheBlinkAndTheFade) {
    Collection s;
    s.Step();
    s.Tap(DIK_X);
    s.RunFor(1000);
    EXPECT_EQ(s.Current(), CollectionScene); // the blink and the fade take 1.3 s
    s.RunFor(600);
    EXPECT_EQ(s.Current(), TitleScene);
    // The streamed text is evaluated only when the check fails, that is when there is a message,
    // so front() is not called on an empty list.
    EXPECT_TRUE(s.log.Messages().empty()) << s.log.Messages().front();
}

TEST_F(CollectionSceneTest, EveryPageOpensAndReturnsToTheMenu) {
    // All pages: a cleared stage and every ending seen. The menu: GRAPHIC MUSIC ATTACK EXCONFIG ENDING EXIT.
    struct Case {
        const char* name;
        int downs;
        double stay; // ms on the page before B
    };
    const Case cases[] = {
        {"graphic", 0, 2000},     {"music", 1, 500},  {"attack", 2, 2000},
        {"extra config", 3, 500}, {"ending", 4, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the session exists and put back at the end of the pass, so the bits set for
        // one page do not reach the next pass or another test.
        const SystemData saved = vlt::mSystemData;
        Collection s;
        vlt::mSystemData.mClearedBits[0] = 1;
        vlt::mSystemData.mEndingBits = 7;
        s.frame->JumpScene(CollectionScene); // enter again with the new lists
        s.Step();
        for (int k = 0; k < c.downs; ++k) {
            s.Tap(DIK_DOWN);
        }
        s.Tap(DIK_Z);
        // 1400 ms lets the opening of the page pass before the stay on it begins; for the graphic
        // page that makes 3400 ms in all.
        s.RunFor(1400 + c.stay);
        s.Tap(DIK_X);
        s.RunFor(1500);
        // Back on the menu: B now leaves the collection.
        s.Tap(DIK_X);
        s.RunFor(1600);
        EXPECT_EQ(s.Current(), TitleScene);
        EXPECT_TRUE(s.log.Messages().empty()) << s.log.Messages().front();
        vlt::mSystemData = saved;
    }
}

TEST_F(CollectionSceneTest, PictureGalleryShowsAPictureChangesItAndGoesBack) {
    const SystemData saved = vlt::mSystemData;
    Collection s;
    std::memset(vlt::mSystemData.mClearedBits, 0, sizeof vlt::mSystemData.mClearedBits);
    // Records 0 and 5 are cleared and 1 to 4 are not, so a single RIGHT in the view has to skip
    // straight to 5.
    vlt::mSystemData.mClearedBits[0] = 1u | 1u << 5;
    s.frame->JumpScene(CollectionScene);
    s.Step();
    s.Tap(DIK_Z); // GRAPHIC
    s.RunFor(1400 + 1000);
    s.Tap(DIK_Z); // record 0, under the cursor
    s.RunFor(1000);
    // Copied by value, because the next picture overwrites the base palette. One entry serves as a
    // sample of the picture's colours.
    PALETTEENTRY viewing = vlt::gaBasePalette[70];
    s.Tap(DIK_RIGHT); // on to record 5
    s.RunFor(500);
    EXPECT_NE(std::memcmp(&viewing, &vlt::gaBasePalette[70], sizeof viewing), 0); // its own colours
    s.Tap(DIK_X);                                                                 // leave the view
    s.RunFor(1500);
    s.Tap(DIK_X); // leave the gallery
    s.RunFor(1500);
    s.Tap(DIK_X); // leave the collection
    s.RunFor(1600);
    EXPECT_EQ(s.Current(), TitleScene);
    EXPECT_TRUE(s.log.Messages().empty()) << s.log.Messages().front();
    vlt::mSystemData = saved;
}

// The picture gallery's page arrow is the common sprites' arrow (the configuration screen's), not a cell
// of the gallery's own plane.
TEST_F(CollectionSceneTest, ThePageArrowIsTheCommonOne) {
    const SystemData saved = vlt::mSystemData;
    Collection s;
    vlt::mSystemData.mClearedBits[0] = 1;
    s.frame->JumpScene(CollectionScene);
    s.Step();
    s.Tap(DIK_Z); // GRAPHIC
    s.RunFor(1400 + 1000);
    // A copy of the gallery as presented, made before the surface is cleared and drawn on below.
    std::vector<uint8_t> shown(s.backend.presentedPixels.begin(), s.backend.presentedPixels.end());
    // The arrow alone, as slot 54's cell 1 draws at (580, 290).
    CDirectDraw& draw = s.frame->GetDraw();
    // Clearing first leaves index 0 wherever the arrow does not draw, and the loop relies on that
    // to tell ink from background.
    draw.Clear();
    const SpriteSet* arrows = vlt::mCommonSprites->GetSet(54);
    ASSERT_NE(arrows, nullptr);
    // Positions are 16.16 fixed point, so whole pixels are shifted left by 16.
    arrows->Draw(1, 580 << 16, 290 << 16);
    uint8_t* bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(draw.GetSecondary()->Lock(nullptr, &bits, &pitch, 0), DD_OK);
    int inked = 0, same = 0;
    for (int y = 250; y < 340; ++y) {
        for (int x = 540; x < 630; ++x) {
            // The locked surface has its own pitch, which can differ from the width, while the
            // presented copy is indexed with rows of exactly 640.
            const uint8_t ink = bits[y * pitch + x];
            if (ink != 0) {
                ++inked;
                same += shown[static_cast<size_t>(y * 640 + x)] == ink;
            }
        }
    }
    draw.GetSecondary()->Unlock();
    // Guards the comparison below: if the arrow drew nothing, 0 == 0 would pass without having
    // compared a pixel.
    EXPECT_GT(inked, 50);
    EXPECT_EQ(same, inked);
    vlt::mSystemData = saved;
}

TEST_F(CollectionSceneTest, AReplayedBadEndingPlaysTheStaffRollAndComesBack) {
    const SystemData saved = vlt::mSystemData;
    Collection s;
    // With no record cleared GRAPHIC is missing from the menu, and that is why three presses of
    // DOWN are enough to reach ENDING.
    std::memset(vlt::mSystemData.mClearedBits, 0, sizeof vlt::mSystemData.mClearedBits);
    vlt::mSystemData.mEndingBits = 2; // the route's other ending only
    s.frame->JumpScene(CollectionScene);
    s.Step();
    // MUSIC ATTACK EXCONFIG ENDING EXIT: the ending list is the fourth item.
    for (int k = 0; k < 3; ++k) {
        s.Tap(DIK_DOWN);
    }
    s.Tap(DIK_Z);
    s.RunFor(1400);
    s.Tap(DIK_Z); // the only ending: BAD ENDING
    s.RunFor(1400);
    EXPECT_EQ(s.Current(), StaffRollScene);
    // Index 5 is the last level of the route, which a bad ending sets to 26. It shows that the
    // route was built for the replay and not left from earlier play.
    EXPECT_EQ(vlt::mRouteHistory[5], 26);
    EXPECT_EQ(vlt::mTrueEnding, 0);
    s.RunFor(2000);
    // The staff roll is left by a press, and the scene it returns to must be the collection, with
    // the mark of a replayed ending taken back.
    s.Tap(DIK_Z);
    s.Step();
    EXPECT_EQ(s.Current(), CollectionScene);
    EXPECT_EQ(vlt::mEndingFromCollection, 0);
    EXPECT_TRUE(s.log.Messages().empty()) << s.log.Messages().front();
    vlt::mSystemData = saved;
}

// The music test's cursor, on numbers of one and two digits, heard (white) and not (grey): taken over its
// phases against the same screen with the cursor far away, every pixel it changes stands out from what was
// there, none of the number's pixels changes, and it encloses the whole number.
TEST_F(CollectionSceneTest, TheMusicCursorEnclosesItsWholeNumberAndStandsOutInEveryPhase) {
    struct Case {
        int track; // 0-based: the number shown is track + 1
        int away;  // a track whose cursor lies well apart
    };
    const Case cases[] = {{0, 10}, {2, 12}, {14, 3}, {15, 4}, {19, 8}};
    // Brightness in whole numbers from 0 to 255; the weights add up to 1000, with green counting
    // most.
    const auto luma = [](const platform::Rgb& c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "number " << c.track + 1);
        const SystemData saved = vlt::mSystemData;
        Collection s;
        std::memset(vlt::mSystemData.mClearedBits, 0, sizeof vlt::mSystemData.mClearedBits);
        vlt::mSystemData.mEndingBits = 0;
        // Bit n belongs to track n, and 0x1FFFFF has the lowest 21 bits set, one for each track.
        vlt::mSystemData.mMusicBits = 0x1FFFFFu & ~(1u << 0 | 1u << 2 | 1u << 14); // 1, 3 and 15 not heard
        s.frame->JumpScene(CollectionScene);
        s.Step();
        s.Tap(DIK_Z); // MUSIC, the first item
        s.RunFor(1500);
        // The cursor starts on track 0, so this many presses of RIGHT put it on track c.away.
        for (int k = 0; k < c.away; ++k) {
            s.Tap(DIK_RIGHT);
        }
        s.RunFor(100);
        // The reference screen: the same page with the cursor elsewhere. It has to be a copy,
        // since presentedPixels changes with each frame that follows.
        const std::vector<uint8_t> away = s.backend.presentedPixels;
        const int x = MusicTrackX(c.track), y = MusicTrackY(c.track);
        const int left = x - 27, right = x + 28, top = y - 11, bottom = y + 43; // short of the neighbours
        // A pixel just above the number, taken as the plain panel colour. Whatever differs from it
        // inside the box counts as part of the number.
        const uint8_t panel = away[static_cast<size_t>((y - 8) * 640 + x)];
        // The bounds start inside out, so the first pixel found sets all four. If none is found
        // the width is -1 - 640 = -641, and the check below fails.
        int numberLeft = 640, numberRight = -1, numberTop = 480, numberBottom = -1;
        for (int py = top; py < bottom; ++py) {
            for (int px = left; px < right; ++px) {
                if (away[static_cast<size_t>(py * 640 + px)] != panel) {
                    numberLeft = std::min(numberLeft, px);
                    numberRight = std::max(numberRight, px);
                    numberTop = std::min(numberTop, py);
                    numberBottom = std::max(numberBottom, py);
                }
            }
        }
        // Tracks from 9 on show two digits and must be at least 24 pixels wide, single digits at
        // least 8. This makes sure the box holds the number before the cursor is measured against
        // it.
        ASSERT_GE(numberRight - numberLeft, c.track >= 9 ? 24 : 8) << "the number is not where it is drawn";

        // RIGHT runs through the 21 tracks and wraps, so adding 21 keeps the count from going
        // negative: from track 10 to track 0 it takes (0 - 10 + 21) % 21 = 11 presses.
        for (int k = 0; k < (c.track - c.away + 21) % 21; ++k) {
            s.Tap(DIK_RIGHT);
        }
        // Gathered over all the frames below, so the results cover both phases of the cursor and
        // not one lucky moment.
        std::set<uint8_t> inks;
        int faint = 0, acrossNumber = 0;
        int cursorLeft = 640, cursorRight = -1, cursorTop = 480, cursorBottom = -1;
        const double end = s.Ms() + 700; // past both phases of 300 ms
        while (s.Ms() < end) {
            s.Step();
            for (int py = top; py < bottom; ++py) {
                for (int px = left; px < right; ++px) {
                    const size_t i = static_cast<size_t>(py * 640 + px);
                    const uint8_t under = away[i], shown = s.backend.presentedPixels[i];
                    // A pixel equal to the reference screen is not the cursor's, so what remains
                    // is exactly what the cursor changed.
                    if (shown == under) {
                        continue;
                    }
                    inks.insert(shown);
                    // Adds 1 for each changed pixel whose brightness differs by less than 48 from
                    // what was there. Both indices are looked up in the palette of the current
                    // frame.
                    faint += std::abs(luma(s.backend.presentedPalette[shown]) -
                                      luma(s.backend.presentedPalette[under])) < 48;
                    // Adds 1 when the pixel underneath belonged to the number, that is, was not
                    // panel colour.
                    acrossNumber += under != panel;
                    cursorLeft = std::min(cursorLeft, px);
                    cursorRight = std::max(cursorRight, px);
                    cursorTop = std::min(cursorTop, py);
                    cursorBottom = std::max(cursorBottom, py);
                }
            }
        }
        EXPECT_GE(inks.size(), 2u) << "both phases were seen";
        EXPECT_EQ(faint, 0) << "cursor pixels that hardly differ from what is under them";
        EXPECT_EQ(acrossNumber, 0) << "cursor pixels over the number";
        // Strict comparisons: the cursor has to reach at least one pixel beyond the number on each
        // side. If no cursor pixel was seen, cursorLeft is still 640 and this fails.
        EXPECT_LT(cursorLeft, numberLeft);
        EXPECT_GT(cursorRight, numberRight);
        EXPECT_LT(cursorTop, numberTop);
        EXPECT_GT(cursorBottom, numberBottom);
        vlt::mSystemData = saved;
    }
}

} // namespace
