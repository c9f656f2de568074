// The endings: the credit scripts and letters, the staff roll's scroll, and the ways out of the staff roll
// and the mission ending, run headless on the forged data.
#include "frontend/ending_scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frontend/menu_screen.h"
#include "frontend/ranking_scene.h"
#include "frontend/replay_browser.h"
#include "play/game_state.h"
#include "play/route_plan.h"
#include "runtime/dik.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/scene_session.h"

namespace {

// Returns the index of the first line equal to text in full, so a duplicate further down goes
// unseen, and -1 when there is none. That is no valid index, so a missing marker fails the
// comparisons below.
int IndexOf(const char* const* script, int lines, const char* text) {
    for (int i = 0; i < lines; ++i) {
        if (std::strcmp(script[i], text) == 0) {
            return i;
        }
    }
    return -1;
}

TEST(CreditScriptTest, ScriptsHaveTheirStopAndEndLines) {
    struct Case {
        const char* name;
        const char* const* script;
        int lines, stop, end;
    };
    const Case cases[] = {
        {"staff roll", gaStaffRollScript, STAFF_ROLL_SCRIPT_LINES, 90, 98},
        {"mission credits", gaMissionCreditScript, MISSION_CREDIT_SCRIPT_LINES, 90, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IndexOf(c.script, c.lines, "#stop"), c.stop);
        EXPECT_EQ(IndexOf(c.script, c.lines, "#end"), c.end);
        // IndexOf finds the first "#end", so this also shows that no earlier one cuts the script
        // short.
        EXPECT_EQ(c.end, c.lines - 1);
        for (int i = 0; i < c.lines; ++i) {
            const std::string line = c.script[i];
            // A credit line is written with two leading blanks; nothing else may start with a blank.
            if (!line.empty() && line[0] == ' ') {
                // The search may match at position 0 only, so the result is 0 for two leading
                // blanks and npos for a single one.
                EXPECT_EQ(line.rfind("  ", 0), 0u) << i;
            }
        }
    }
    int headings = 0, credits = 0, empty = 0;
    // Lines are sorted by their first character, an empty line by its terminator. 16 + 47 + 34 =
    // 97, and with "#stop" and "#end" that makes the 99 lines whose last index is 98.
    for (const char* line : gaStaffRollScript) {
        headings += line[0] == '@';
        credits += line[0] == ' ';
        empty += line[0] == '\0';
    }
    EXPECT_EQ(headings, 16);
    EXPECT_EQ(credits, 47);
    EXPECT_EQ(empty, 34);
}

TEST(CreditLettersTest, GlyphsAdvanceByTheirWidthsAndBlanksBySixteen) {
    struct Case {
        const char* text;
        int credit; // DrawCreditLetters' advance
        // Differs from credit where the text has characters other than letters: the digits of "09"
        // take their glyph widths 24 and 23 there, but 16 each here, like a blank.
        int ending; // DrawEndingLetters' advance (letters only)
    };
    const Case cases[] = {
        {"Fin.", 15 + 7 + 16 + 17, 15 + 7 + 16 + 16},
        {"A a", 20 + 16 + 15, 20 + 16 + 15},
        {"09", 24 + 23, 16 + 16},
        {"@~", 33 + 27, 32},
        {"#", 16, 16}, // no glyph
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The functions return the x after the last character, so taking off the start of 100
        // leaves the advance. The null target is enough because only that return value is tested.
        EXPECT_EQ(DrawCreditLetters(nullptr, c.text, 100, 0) - 100, c.credit);
        EXPECT_EQ(DrawEndingLetters(nullptr, c.text, 100, 0) - 100, c.ending);
    }
    // "Fin.": the full stop stands 38 pixels after the start.
    EXPECT_EQ(DrawCreditLetters(nullptr, "Fin", 570, 0), 570 + 38);
}

TEST(CreditLettersTest, GlyphPlacesFollowTheRows) {
    struct Case {
        char c;
        int x, y, w;
    };
    const Case cases[] = {
        {'A', 0, 416, 20},
        {'B', 20, 416, 16},
        {'Z', 430, 416, 14},
        {'a', 0, 448, 15},
        {'0', 26, 116, 24},
        {'-', 26 + 236, 116, 19},
        {'@', 26 + 236 + 181, 116, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.c));
        // Goes from character to glyph number to rectangle. Within a row the glyphs stand edge to
        // edge: 'A' is 20 wide from 0, so 'B' starts at 20.
        const CreditGlyphRect r = CreditGlyphPlace(CreditGlyphOf(c.c));
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.w, c.w);
        EXPECT_LE(r.x + r.w, 640);
    }
    EXPECT_EQ(CreditGlyphOf(' '), -1);
    // The second argument bounds the glyphs that count. With letters only, '0' has none, which
    // agrees with the 16 pixels a digit advances in an ending's letters.
    EXPECT_EQ(CreditGlyphOf('0', CREDIT_LETTER_GLYPHS), -1);
}

TEST(CreditScrollTest, HaltsWithStopAtTheTopAndKeepsTheLinesBelow) {
    const char* const script[] = {"@Head", "  line", "", "#stop", "", "@Closing", "#end", "never"};
    CreditScroll s;
    s.y = 0;
    std::vector<int> drawn;
    // Keeps the indices of the lines handed over for drawing, in order, and ignores the second
    // argument. The callback only appends, so drawn must be cleared to hold a single frame.
    auto record = [&](int i, int) { drawn.push_back(i); };
    ScrollCredits(s, script, 8, 0x1A000, 40, record);
    EXPECT_TRUE(s.endFlag); // "#stop" is on screen at once
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 4, 5}));
    // The step 0x1A000 is 1.625 in 16.16 fixed point, so 400 frames would move the text 650 pixels
    // if nothing halted it.
    for (int f = 0; f < 400; ++f) {
        drawn.clear();
        ScrollCredits(s, script, 8, 0x1A000, 40, record);
    }
    EXPECT_EQ(s.top, 3);
    const int32_t held = s.y;
    drawn.clear();
    ScrollCredits(s, script, 8, 0x1A000, 40, record);
    // Another frame leaves y exactly where it was, so the halt is complete and not merely slow.
    EXPECT_EQ(s.y, held);
    EXPECT_EQ(drawn, (std::vector<int>{4, 5}));
}

TEST(CreditScrollTest, AScriptWithoutEndStopsAtItsLastLine) {
    const char* const script[] = {"a", "b"};
    CreditScroll s;
    s.y = -(41 << 16);
    for (int f = 0; f < 200; ++f) {
        // With no "#end", the line count of 2 is the only bound, and top must not pass index 1
        // however long this runs. The null callback shows that scrolling does not depend on
        // drawing.
        ScrollCredits(s, script, 2, 0x10000, 40, nullptr);
    }
    EXPECT_LE(s.top, 1);
    EXPECT_FALSE(s.endFlag);
}

// A scene that does nothing: the collection under a pushed ending.
int HostScene(int) {
    return 0;
}

class Ending : public testing_support::SceneSession {
public:
    explicit Ending(SceneFunction first) : SceneSession(first) {}
    void Step() { frame->StepFrame(); }
    // Takes two frames, one with the key down and one with it up, so the next Tap is a new press
    // and not a held key. Frame counts in the tests must allow for both.
    void Tap() {
        backend.SetKey(DIK_Z, true);
        Step();
        backend.SetKey(DIK_Z, false);
        Step();
    }
};

class EndingSceneTest : public testing_support::ForgedDataTest {
protected:
    void SetUp() override {
        ForgedDataTest::SetUp();
        // The globals outlive a test, so they are saved before the route is overwritten, and
        // TearDown puts them back.
        m_kind = vlt::mGameKind;
        std::copy(std::begin(vlt::mRouteHistory), std::end(vlt::mRouteHistory), m_route);
        const int route[ROUTE_LEVELS] = {0, 2, 8, 14, 20, 26};
        std::copy(std::begin(route), std::end(route), vlt::mRouteHistory);
    }
    void TearDown() override {
        vlt::mGameKind = m_kind;
        // The two ending flags are cleared, not restored: a test that stops early would otherwise
        // hand them on to the next one.
        vlt::mEndingFromCollection = 0;
        vlt::mTrueEnding = 0;
        std::copy(std::begin(m_route), std::end(m_route), vlt::mRouteHistory);
        ForgedDataTest::TearDown();
    }

private:
    int32_t m_kind = 0;
    int32_t m_route[ROUTE_LEVELS] = {};
};

// The ranking entry and the replay saving open their menu screen as soon as they are entered: the menu
// scene with the expected screen arriving or current.
bool WentOnTo(SceneFunction current, SceneFunction next) {
    if (current == next) {
        return true;
    }
    if (current != MenuScene) {
        return false;
    }
    // Both slots are searched because the new screen may still be arriving. An empty slot gives a
    // null pointer, on which dynamic_cast yields null, so it matches nothing.
    for (int slot : {MENU_CURRENT, MENU_INCOMING}) {
        const MenuScreen* screen = vlt::mMenuScreens[slot].get();
        if (next == ReplaySaveScene && dynamic_cast<const ReplaySave*>(screen)) {
            return true;
        }
        // The ranking list counts as well as the name entry, so either screen proves the way to
        // the ranking.
        if (next == EnterRankingScene &&
            (dynamic_cast<const EnterRanking*>(screen) || dynamic_cast<const Ranking*>(screen))) {
            return true;
        }
    }
    return false;
}

TEST_F(EndingSceneTest, StaffRollIgnoresAForItsFirstHundredFramesThenGoesOn) {
    struct Case {
        const char* name;
        int32_t kind;
        uint8_t trueEnding;
        SceneFunction next;
        int track;
    };
    const Case cases[] = {
        {"route, other ending", GK_NORMAL, 0, EnterRankingScene, OTHER_ENDING_MUSIC},
        {"route, true ending", GK_NORMAL, 1, EnterRankingScene, TRUE_ENDING_MUSIC},
        {"after the missions", GK_MISSION, 0, ReplaySaveScene, OTHER_ENDING_MUSIC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vlt::mGameKind = c.kind;
        vlt::mTrueEnding = c.trueEnding;
        Ending e(StaffRollScene);
        // Cleared once the session exists, so the bit tested after the first frame was set by the
        // staff roll itself.
        vlt::mSystemData.mMusicBits = 0;
        e.Step();
        EXPECT_TRUE(vlt::mSystemData.mMusicBits & (1u << c.track));
        e.Tap();
        for (int f = 0; f < 90; ++f) {
            e.Step();
        }
        // Counting the first Step as frame 1, this press falls on frame 94 and must be ignored;
        // the one after the next ten frames falls on frame 106 and must work.
        e.Tap();
        EXPECT_EQ(e.Current(), StaffRollScene);
        for (int f = 0; f < 10; ++f) {
            e.Step();
        }
        e.Tap();
        e.Step();
        EXPECT_TRUE(WentOnTo(e.Current(), c.next));
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(e.log.Messages().empty()) << e.log.Messages().front();
    }
}

TEST_F(EndingSceneTest, EndingsStartedFromTheCollectionPopBackWithItsPalette) {
    struct Case {
        const char* name;
        SceneFunction ending;
        int framesBeforeA;
    };
    const Case cases[] = {
        {"staff roll", StaffRollScene, 120},
        {"mission ending", MissionEndingScene, 200}, // over 3 s of the virtual clock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ending e(HostScene);
        e.Step();
        for (int i = 0; i < 256; ++i) {
            // Red equals the index, so a restored entry can be told from its neighbours and from
            // the ending's own palette.
            vlt::gaBasePalette[i] = PALETTEENTRY{static_cast<uint8_t>(i), 7, 9, 0};
        }
        // Set before the push, so that the ending finds it from its first frame.
        vlt::mEndingFromCollection = 1;
        e.frame->PushScene(c.ending);
        for (int f = 0; f < c.framesBeforeA; ++f) {
            e.Step();
        }
        ASSERT_EQ(e.Current(), c.ending);
        e.Tap();
        e.Step();
        EXPECT_EQ(e.Current(), HostScene);
        EXPECT_EQ(vlt::mEndingFromCollection, 0);
        EXPECT_EQ(vlt::gaBasePalette[200].peRed, 200);
        // Both palettes are compared: the base one must be back, and the working one must equal
        // it, with no fade left over.
        EXPECT_EQ(vlt::gaPalette[200].peRed, 200);
        EXPECT_EQ(vlt::gaPalette[3].peBlue, 9);
    }
}

TEST_F(EndingSceneTest, MissionEndingIgnoresAForThreeSeconds) {
    vlt::mGameKind = GK_MISSION;
    Ending e(MissionEndingScene);
    while (e.Ms() < 2900) {
        // Presses A again and again; the last Tap starts before 2900 ms, and its two frames still
        // end inside the three seconds.
        e.Tap();
    }
    EXPECT_EQ(e.Current(), MissionEndingScene);
    while (e.Ms() < 3200) {
        e.Step();
    }
    e.Tap();
    e.Step();
    EXPECT_TRUE(WentOnTo(e.Current(), ReplaySaveScene));
}

TEST_F(EndingSceneTest, BadEndingGoesToNameEntryOnA) {
    Ending e(BadEndingScene);
    e.Step();
    e.Tap();
    e.Step();
    EXPECT_TRUE(WentOnTo(e.Current(), EnterRankingScene));
}

TEST_F(EndingSceneTest, StaffRollShowsTheRoutePicturesInTurnAndEndsOnOneInTheMiddle) {
    constexpr int32_t kStep = 0x1A000;
    // Scales in 16.16 fixed point, about 0.2 and 0.4 of full size.
    constexpr int32_t kSmall = 0x3347, kLarge = 0x66B8;
    Ending e(StaffRollScene);
    std::vector<int> levels;
    int32_t largest = 0;
    StaffRollPicture last;
    bool risesWithTheColumn = true;
    std::vector<StaffRollPicture> finalMove;
    // The frame cap turns a roll that never reaches state 11 into a failure instead of an endless
    // loop.
    for (int f = 0; f < 6000 && GetStaffRollPicture().state != 11; ++f) {
        e.Step();
        const StaffRollPicture p = GetStaffRollPicture();
        // Adds a level only when it differs from the last one, giving one entry per picture and
        // not per frame.
        if (p.drawn && (levels.empty() || levels.back() != p.level)) {
            levels.push_back(p.level);
        }
        if (p.state >= 2 && p.state <= 5) {
            largest = std::max(largest, p.scale);
        }
        // Compares two frames of the same picture in the same state, since a change of picture
        // moves y by more than a step. Screen y grows downwards, so rising means y falls by kStep.
        if (p.state == 2 && last.state == 2 && last.level == p.level) {
            risesWithTheColumn = risesWithTheColumn && last.y - p.y == kStep;
        }
        if (p.state == 10 || p.state == 11) {
            finalMove.push_back(p);
        }
        last = p;
    }
    ASSERT_EQ(GetStaffRollPicture().state, 11) << "the roll never reached its end";
    EXPECT_TRUE(risesWithTheColumn);
    EXPECT_EQ(largest, kLarge);
    // The pictures of the route's levels one after another.
    ASSERT_GE(levels.size(), 3u);
    for (size_t i = 1; i < levels.size(); ++i) {
        // The first level is left open; after the last one the order wraps round to 0.
        EXPECT_EQ(levels[i], (levels[i - 1] + 1) % ROUTE_LEVELS) << i;
    }
    // The final move: from the column to (120, 240) at 0.625, without a jump on the way or at its end.
    ASSERT_GE(finalMove.size(), 61u);
    EXPECT_LE(finalMove.front().x, 3 << 16) << "it starts from the column";
    EXPECT_GT(finalMove.front().scale, kSmall);
    for (size_t i = 1; i < finalMove.size(); ++i) {
        const int32_t dx = finalMove[i].x - finalMove[i - 1].x;
        EXPECT_GE(dx, 0) << i;
        EXPECT_LE(dx, 3 << 16) << i;
        EXPECT_LE(std::abs(finalMove[i].y - finalMove[i - 1].y), 4 << 16) << i;
    }
    EXPECT_EQ(finalMove.back().x, 120 << 16);
    EXPECT_EQ(finalMove.back().y, 240 << 16);
    EXPECT_EQ(finalMove.back().scale, 0xA000);
    EXPECT_TRUE(e.log.Messages().empty()) << e.log.Messages().front();
}

TEST_F(EndingSceneTest, EndingsLeftAloneGoOnByThemselves) {
    struct Case {
        const char* name;
        SceneFunction ending;
        int32_t kind;
        std::function<double(Ending&)> clock; // frames or milliseconds, as the ending counts
        // The ending must still run when its clock reaches stillThere and have left by gone. For
        // the true ending, seven pages of 10500 ms and a last one of 17000 make 90500, so the
        // window is 90400 to 91200.
        double stillThere, gone;
        SceneFunction next;
    };
    int frames = 0;
    const Case cases[] = {
        {"staff roll: 36,000 frames", StaffRollScene, GK_NORMAL, [&](Ending&) { return frames; },
         STAFF_ROLL_FRAME_LIMIT, STAFF_ROLL_FRAME_LIMIT + 2, EnterRankingScene},
        {"mission ending: 120 seconds", MissionEndingScene, GK_MISSION, [](Ending& e) { return e.Ms(); },
         MISSION_ENDING_TIME_LIMIT - 100, MISSION_ENDING_TIME_LIMIT + 100, ReplaySaveScene},
        {"true ending: eight pages", TrueEndingScene, GK_NORMAL, [](Ending& e) { return e.Ms(); },
         7 * 10500 + 17000 - 100, 7 * 10500 + 17000 + 700, EnterRankingScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vlt::mGameKind = c.kind;
        Ending e(c.ending);
        frames = 0;
        // Also stops if the ending leaves early, which the check after the loop then reports. No
        // key is pressed in either loop.
        while (c.clock(e) < c.stillThere && e.Current() == c.ending) {
            e.Step();
            ++frames;
        }
        EXPECT_EQ(e.Current(), c.ending);
        while (c.clock(e) < c.gone && e.Current() == c.ending) {
            e.Step();
            ++frames;
        }
        EXPECT_TRUE(WentOnTo(e.Current(), c.next));
        EXPECT_TRUE(e.log.Messages().empty()) << e.log.Messages().front();
    }
}

TEST_F(EndingSceneTest, TrueEndingSlidesItsPicturesInAndALeavesAtAnyTime) {
    Ending e(TrueEndingScene);
    auto lit = [&] {
        int n = 0;
        for (int y = 0; y < 480; y += 4) {
            for (int x = 0; x < 640; x += 4) {
                // Samples every fourth pixel both ways, 160 by 120 points, and counts those with a
                // nonzero value.
                n += e.Shown(x, y) != 0;
            }
        }
        return n;
    };
    while (e.Ms() < 1500) {
        e.Step();
    }
    EXPECT_EQ(lit(), 0) << "the first page's picture waits off screen";
    // Rules out a dark palette as the reason why nothing was lit.
    EXPECT_EQ(vlt::gaPalette[100].peRed, vlt::gaBasePalette[100].peRed) << "at full brightness";
    while (e.Ms() < 2000 + 3000 + 1000) {
        e.Step();
    }
    EXPECT_GT(lit(), 100) << "the picture has slid in";
    // The 2 allows for rounding: a base red of 200 must show below 102.
    EXPECT_LT(vlt::gaPalette[100].peRed, vlt::gaBasePalette[100].peRed / 2 + 2) << "dimmed to half";
    // About 6 s in, the first page is still up, so A does not have to wait for a page to end.
    e.Tap();
    e.Step();
    EXPECT_TRUE(WentOnTo(e.Current(), EnterRankingScene));
}

} // namespace
