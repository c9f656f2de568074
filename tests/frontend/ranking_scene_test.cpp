// The rankings and the name entry run headless on the forged data.
#include "frontend/ranking_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/opening_scene.h"
#include "frontend/replay_browser.h"
#include "frontend/title_scene.h"
#include "runtime/dik.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/system_data.h"
#include "tests/support/log_count.h"
#include "tests/support/menu_session.h"

namespace {

using testing_support::MenuSession;

// googletest builds a new fixture for each TEST_F, so m_guard is constructed before a test body
// runs and destroyed after it.
class RankingScreenTest : public testing_support::ForgedDataTest {
protected:
    testing_support::MenuStateGuard m_guard;
};

// The default rankings: the main table from 100,000 down to 10,000, the stage tables from 10,000 down to
// 1,000. The session's settings stay.
void DefaultRankings() {
    // Both values have to be read before ResetSystemData and written back after it. Nothing else
    // in mSystemData is carried over, so a test that needs its own mLastName or mSettings must set
    // it after calling this function.
    const uint32_t settings = vlt::mSystemData.mSettings;
    const uint32_t unlocks = vlt::mSystemData.mUnlocks;
    ResetSystemData();
    vlt::mSystemData.mSettings = settings;
    vlt::mSystemData.mUnlocks = unlocks;
}

TEST(RankingRowTest, LeadingZerosAndBlanksOfAScoreAreNotDrawn) {
    struct Case {
        const char* score;
        const char* shown;
    };
    // Each field is sixteen characters wide. Leading blanks and zeros are treated as one run up to
    // the first other digit: "   0000000102030" loses three blanks and seven zeros, while the
    // zeros inside 102030 stay.
    const Case cases[] = {
        {"               0", "                "}, // a zero score is an empty field
        {"0000000000000000", "                "}, {"0000000000012345", "           12345"},
        {"          100000", "          100000"}, {"1000000000000000", "1000000000000000"},
        {"   0000000102030", "          102030"},
    };
    for (const Case& k : cases) {
        // Sixteen characters and the terminator.
        char out[17];
        BlankLeadingZeros(k.score, out);
        EXPECT_STREQ(out, k.shown) << k.score;
    }
}

TEST_F(RankingScreenTest, TheTableShownDependsOnTheKindOfGame) {
    MenuSession s(TitleScene);
    vlt::mStageId = 7;
    for (uint32_t seed : {1u, 2u, 99u, 123456u}) {
        struct Case {
            int kind;
            int table; // -2: drawn at random
        };
        // The stage number 7 set above matters to the score attack alone; a normal game and
        // browsing start at the main table, which is number -1.
        const Case cases[] = {
            {GK_NORMAL, -1}, {GK_BROWSE, -1}, {GK_SCORE_ATTACK, 7}, {GK_MISSION, -2}, {GK_ATTRACT, -2}};
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << k.kind << " seed " << seed);
            vlt::mGameKind = k.kind;
            // Seeding again for each case makes the expected table the first number drawn after
            // the seed. A draw between here and the constructor of Ranking would shift the result.
            SeedRandom2(seed);
            int expected = k.table;
            if (expected == -2) {
                // One step of the generator, worked out by hand. Seed 1 gives 19794, and 19794 %
                // 38 is 34, so stage table 34 is expected. The remainder 37 stands for the main
                // table, -1.
                const uint32_t next = seed * 12869u + 6925u;
                expected = next % 38 == 37 ? -1 : static_cast<int>(next % 38);
            }
            EXPECT_EQ(Ranking().Table(), expected);
        }
    }
}

TEST_F(RankingScreenTest, BrowsingCyclesThroughTheThirtyEightTables) {
    vlt::mGameKind = GK_BROWSE;
    MenuSession s(RankingScene);
    s.WaitForInput();
    Ranking* r = MenuSession::Screen<Ranking>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Table(), -1);
    struct Step {
        int key;
        int frames;
        int table;
    };
    // The tables form a ring of 38: -1, then 0 to 36. Holding RIGHT for 32 frames from table 2
    // moves at the press, 20 frames later and 11 frames after that (1 + 20 + 11 = 32), which ends
    // on 5.
    const Step steps[] = {
        {DIK_LEFT, 1, 36}, // the main table's left neighbour is the last stage
        {DIK_RIGHT, 1, -1}, {DIK_RIGHT, 1, 0}, {DIK_RIGHT, 21, 2}, // held: at the press and 20 frames later
        {DIK_RIGHT, 32, 5},                                        // and every 11 frames after that
        {DIK_LEFT, 1, 4},   {DIK_UP, 1, 4},                        // not a browsing key
    };
    for (const Step& k : steps) {
        s.Hold(k.key, k.frames);
        s.Step();
        EXPECT_EQ(r->Table(), k.table) << k.key << " x" << k.frames;
    }
    s.Tap(DIK_Z);
    // Leaving takes some time after the key, so the scene is looked at 700 ms later and not in the
    // next frame.
    s.RunUntil(s.Ms() + 700);
    EXPECT_EQ(s.Current(), TitleScene);
}

TEST_F(RankingScreenTest, LeavingGoesWhereTheKindOfGameLeads) {
    struct Case {
        const char* name;
        int kind;
        bool pressA;  // just after the entry slide
        double still; // ms of the session when the menu still shows
        double gone;  // and when it has left
        SceneFunction next;
        int errors; // "状態遷移エラー Ranking"
    };
    // The two times bracket the moment of leaving and count from the start of the session, not
    // from the key. The untouched attract case must still show at 10300 ms and be gone by 10800
    // ms. A mission has no exit of its own here: it logs one error and falls back to OpeningScene.
    const Case cases[] = {
        {"browse", GK_BROWSE, true, 1400, 1800, TitleScene, 0},
        {"normal game", GK_NORMAL, true, 1400, 1800, OpeningScene, 0},
        {"attract, A", GK_ATTRACT, true, 1400, 1800, TitleScene, 0},
        {"attract, left alone: 10 s from its creation", GK_ATTRACT, false, 10300, 10800, OpeningScene, 0},
        {"mission", GK_MISSION, true, 1400, 1800, OpeningScene, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The kind is set before the session starts, because the screen's table and its way out
        // both depend on it.
        vlt::mGameKind = k.kind;
        MenuSession s(RankingScene);
        s.WaitForInput();
        if (k.pressA) {
            s.Tap(DIK_Z);
        }
        s.RunUntil(k.still);
        EXPECT_EQ(s.Current(), MenuScene) << "still showing";
        s.RunUntil(k.gone);
        EXPECT_EQ(s.Current(), k.next);
        EXPECT_EQ(testsupport::CountMessages(s.log, "状態遷移エラー Ranking"), k.errors);
    }
}

TEST_F(RankingScreenTest, AfterAScoreAttackAHandsOverToSavingTheReplay) {
    vlt::mGameKind = GK_SCORE_ATTACK;
    vlt::mStageId = 3;
    MenuSession s(RankingScene);
    s.WaitForInput();
    EXPECT_EQ(MenuSession::Screen<Ranking>()->Table(), 3);
    s.Tap(DIK_Z);
    // The save screen is already in the incoming slot after the tap. The change happens inside the
    // menu scene, so no fade out to another scene may have begun.
    EXPECT_NE(MenuSession::Screen<ReplaySave>(MENU_INCOMING), nullptr);
    EXPECT_EQ(vlt::mMenuFadeOut, nullptr);
}

TEST_F(RankingScreenTest, TheEntrySceneOpensTheNameEntryOnlyForAScoreThatEnters) {
    struct Case {
        const char* name;
        int kind;
        int stage;
        int score;
        bool entry; // else the rankings
        int table;
    };
    // The main table's defaults start at 100,000, so 95,000 takes second place, while 9,999 misses
    // the last place at 10,000. A tie is not enough: 1,000 equals the tenth score of a stage table
    // and leads to the rankings.
    const Case cases[] = {
        {"normal game, second place", GK_NORMAL, 12, 95000, true, -1},
        {"normal game, below the tenth", GK_NORMAL, 12, 9999, false, -1},
        {"score attack", GK_SCORE_ATTACK, 4, 9500, true, 4},
        {"score attack, tie with the tenth", GK_SCORE_ATTACK, 4, 1000, false, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        vlt::mGameKind = k.kind;
        vlt::mStageId = k.stage;
        vlt::mScore.SetInt(k.score);
        MenuSession s(EnterRankingScene);
        // The tables are reset before the first frame, since that frame compares the score with
        // them and picks the screen.
        DefaultRankings();
        s.Step();
        // A normal game starts here with stage 12 and must end up with -1, the number of the main
        // table; a score attack keeps its stage.
        EXPECT_EQ(vlt::mStageId, k.kind == GK_NORMAL ? -1 : k.stage);
        if (k.entry) {
            // After a single frame the screen is still arriving, so it is found in the incoming
            // slot and not in the current one.
            ASSERT_NE(MenuSession::Screen<EnterRanking>(MENU_INCOMING), nullptr);
            EXPECT_EQ(MenuSession::Screen<EnterRanking>(MENU_INCOMING)->Table(), k.table);
        } else {
            ASSERT_NE(MenuSession::Screen<Ranking>(MENU_INCOMING), nullptr);
            EXPECT_EQ(MenuSession::Screen<Ranking>(MENU_INCOMING)->Table(), k.table);
        }
    }
}

TEST_F(RankingScreenTest, TheTypedNameIsStoredAtItsPlace) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        const char* stored;
    };
    const int A = DIK_Z, B = DIK_X, U = DIK_UP, D = DIK_DOWN, L = DIK_LEFT, R = DIK_RIGHT;
    // From the first letter, UP leads to the bottom row, where LEFT wraps round to the end field;
    // a second LEFT reaches the space and a third the dot. From the second column one more LEFT is
    // needed, hence L, L after typing B or O. The last A of each list confirms on the end field.
    const Case cases[] = {
        {"A with no grid cursor does nothing; UP then A keeps the remembered name", {A, U, A}, "ACE"},
        {"LEFT then A keeps the remembered name", {L, A}, "ACE"},
        {"the first typed character replaces the whole name", {D, A, U, L, A}, "A"},
        {"B first clears the name", {B, U, L, A}, ""},
        {"eight characters move to the end field", {D, A, A, A, A, A, A, A, A, A}, "AAAAAAAA"},
        {"the space field types a space", {D, U, L, L, A, R, A}, " "},
        {"the dot", {D, U, L, L, L, A, R, R, A}, "."},
        {"B erases the last character", {D, A, R, A, B, U, L, L, A}, "A"},
        {"down and across: the second row", {D, D, R, A, U, U, L, L, A}, "O"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        vlt::mGameKind = GK_NORMAL;
        vlt::mScore.SetInt(95000);
        MenuSession s(EnterRankingScene);
        DefaultRankings();
        // Written after the reset, which would otherwise replace it, and before the first frame,
        // in which the name entry picks it up.
        std::strcpy(vlt::mSystemData.mLastName, "ACE");
        s.Step();
        s.WaitForInput();
        EnterRanking* e = MenuSession::Screen<EnterRanking>();
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->Grid().Name(), "ACE_____");
        EXPECT_EQ(e->Grid().NameCursor(), 3);
        // Place counts from 1, while the index given to GetRankingName counts from 0, so place 2
        // is index 1.
        EXPECT_EQ(e->Place(), 2);
        EXPECT_TRUE(vlt::mSystemData.mMusicBits & (1u << RANKING_MUSIC));
        // Read before any key: the table takes the new row when the name is confirmed, so index 1
        // still holds the old second place here and index 2 holds it afterwards.
        const std::string oldSecond = GetRankingName(-1, 1);
        for (int key : k.keys) {
            s.Tap(key);
        }
        EXPECT_STREQ(GetRankingName(-1, 1), k.stored);
        EXPECT_STREQ(GetLastName(), k.stored);
        EXPECT_STREQ(GetRankingScore(-1, 1), "           95000");
        EXPECT_EQ(GetRankingName(-1, 2), oldSecond) << "the old second place moved down";
        // The name blinks for a second, then the main table slides in.
        s.RunUntil(s.Ms() + 900);
        EXPECT_EQ(MenuSession::Screen<EnterRanking>(), e);
        s.RunUntil(s.Ms() + 1300);
        ASSERT_NE(MenuSession::Screen<Ranking>(), nullptr);
        EXPECT_EQ(MenuSession::Screen<Ranking>()->Table(), -1);
        s.Tap(DIK_Z);
        s.RunUntil(s.Ms() + 700);
        EXPECT_EQ(s.Current(), OpeningScene);
    }
}

TEST_F(RankingScreenTest, TheNameEntryKeepsItsMusicAndSoundsEveryMoveAndLetter) {
    // Streamed music, as a player would hear it for longer than one pass of the track: then moves and
    // letters, each of which starts its own effect (move 52, letter and erase 53) and no other.
    vlt::mGameKind = GK_NORMAL;
    vlt::mScore.SetInt(95000);
    MenuSession s(EnterRankingScene);
    DefaultRankings();
    // DefaultRankings puts the session's settings back, so the sound settings are changed after
    // it, and before the first frame so that the music starts as a stream.
    vlt::mSystemData.mSettings = CFG_MUSIC.Set(CFG_SOUND.Set(SETTINGS_DEFAULT, 1), 2);
    s.Step();
    s.WaitForInput();
    ASSERT_NE(MenuSession::Screen<EnterRanking>(), nullptr);
    ASSERT_NE(s.sound.Stream(), nullptr);
    const WaveStream& stream = *s.sound.Stream();
    const double bytesPerSecond = stream.BufferSize() / 4.0; // the buffer holds four seconds
    // The length of one pass follows from the bytes between the start and the loop end. With a
    // buffer of 176,400 bytes, for instance, a second would be 44,100 bytes and a pass of 882,000
    // bytes would last 20 seconds.
    const double passSeconds = (stream.LoopEnd() - stream.PosStart()) / bytesPerSecond;
    ASSERT_GT(passSeconds, 1.0);

    // Quiet frames in a row, longest so far: a frame's mix is quiet below an RMS of 100.
    int quiet = 0, longestQuiet = 0;
    // Steps one frame and measures it. The squares are summed as double, because a sum of many
    // 16-bit squares can exceed an int. A frame without samples counts as silent, which also
    // avoids dividing by zero.
    auto step = [&] {
        s.Step();
        double sum = 0;
        for (const int16_t v : s.backend.frameAudio) {
            sum += static_cast<double>(v) * v;
        }
        const bool silent = s.backend.frameAudio.empty() ||
                            std::sqrt(sum / static_cast<double>(s.backend.frameAudio.size())) < 100;
        quiet = silent ? quiet + 1 : 0;
        longestQuiet = std::max(longestQuiet, quiet);
    };
    // Two passes and five seconds more carry the stream over its loop point, where a refill that
    // fails would show as silence.
    while (s.Ms() < (passSeconds * 2 + 5) * 1000) {
        step();
    }
    EXPECT_LT(longestQuiet, 30) << "the music fell silent for half a second or more";

    const int A = DIK_Z, B = DIK_X, U = DIK_UP, D = DIK_DOWN, L = DIK_LEFT, R = DIK_RIGHT;
    struct Step {
        int key;
        int effect;
    };
    const Step steps[] = {{D, MENU_SOUND_MOVE},   {A, MENU_SOUND_DECIDE}, {R, MENU_SOUND_MOVE},
                          {A, MENU_SOUND_DECIDE}, {U, MENU_SOUND_MOVE},   {L, MENU_SOUND_MOVE},
                          {A, MENU_SOUND_DECIDE}, {B, MENU_SOUND_DECIDE}, {R, MENU_SOUND_MOVE}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // Both effects are stopped first, so one that plays after the key was started by this key
        // and is not the tail of the last one.
        for (const int id : {MENU_SOUND_MOVE, MENU_SOUND_DECIDE}) {
            s.sound.StopSound(id);
        }
        // The key is set by hand instead of with Tap, so that the frame goes through step() and
        // its sound is measured.
        s.backend.SetKey(steps[i].key, true);
        step();
        s.backend.SetKey(steps[i].key, false);
        for (const int id : {MENU_SOUND_MOVE, MENU_SOUND_DECIDE}) {
            const CSound* sound = s.sound.Sound(id);
            EXPECT_EQ(sound && sound->IsPlaying(), id == steps[i].effect) << "effect " << id;
        }
        for (int f = 0; f < 20; ++f) {
            step();
        }
    }
    EXPECT_LT(longestQuiet, 30) << "the music fell silent while the name was typed";
    // D, A, R, A type AB; U, L, A add a third character, which B erases again, and the last move
    // changes nothing in the name.
    EXPECT_STREQ(MenuSession::Screen<EnterRanking>()->Grid().Name(), "AB______");
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(s.log.Messages().empty()) << s.log.Messages().front();
}

TEST_F(RankingScreenTest, EnteringWithoutAPlaceOrInTheWrongKindIsLoggedAndStillRuns) {
    vlt::mGameKind = GK_MISSION;
    vlt::mStageId = 40;
    vlt::mScore.SetInt(0);
    MenuSession s(TitleScene);
    DefaultRankings();
    // The entry scene would show the rankings for a score without a place, so the screen is made
    // directly by the factory. Place 0 means no place, and the stage number 40 is taken over as
    // the table although the stage tables end at 36.
    auto screen = ScreenFactory(EMM_ENTER_RANKING);
    auto* e = dynamic_cast<EnterRanking*>(screen.get());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Place(), 0);
    EXPECT_EQ(e->Table(), 40);
    EXPECT_EQ(testsupport::CountMessages(s.log, "EnterRankingの状態遷移エラー"), 1);
    EXPECT_EQ(testsupport::CountMessages(s.log, "ランクインしてないのにEnterRanking"), 1);
    // Asking for the next scene logs a third message of its own, but still returns a scene to go
    // on with.
    EXPECT_EQ(e->nextscene(), OpeningScene);
    EXPECT_EQ(testsupport::CountMessages(s.log, "EnterRanking::nextsceneはこないんだってば"), 1);
}

} // namespace
