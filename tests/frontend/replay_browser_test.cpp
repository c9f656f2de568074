// The replay browser, saving and file naming run headless over a replay folder of the test's own.
#include "frontend/replay_browser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/opening_scene.h"
#include "frontend/replay_files.h"
#include "frontend/title_scene.h"
#include "play/game_scene.h"
#include "play/mission.h"
#include "play/replay.h"
#include "play/route_plan.h"
#include "runtime/dik.h"
#include "tests/support/as_player.h"
#include "tests/support/log_count.h"
#include "tests/support/menu_session.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/replay_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::MenuSession;
using testing_support::ReadOnlyFolder;
using Names = std::vector<std::string>;

// The pad buttons as keys: A, which decides, is the Z key and B, which goes back, is the X key.
// They are not the letter keys of the same name.
constexpr int A = DIK_Z, B = DIK_X, U = DIK_UP, D = DIK_DOWN, L = DIK_LEFT, R = DIK_RIGHT;

// Writes a good replay of stage `stage` to path.
void WriteReplay(const std::string& path, int stage) {
    // Fills the global header and input log and lets ReplayData::Save write them, so a test that
    // needs its own header must set it after this call. A failing ASSERT here leaves this helper
    // and not the calling test.
    vlt::mReplayHeader = testsupport::RecordedHeader();
    vlt::mReplayHeader.mStageId = stage;
    const auto input = testsupport::PadLikeBytes(REPLAY_LOG_FRAMES, 3);
    std::copy(input.begin(), input.end(), gaInputLog);
    ASSERT_EQ(ReplayData::Save(path.c_str()), ReplayData::OK);
}

void WriteJunk(const std::string& path) {
    // The temporary stream closes at the end of the statement, so the file is complete when a
    // browser lists the folder. ReplayData::Load does not accept this content, which lets the
    // tests tell an untouched file from one that was saved over.
    std::ofstream(path, std::ios::binary) << "not a replay";
}

// Whether the last presented picture shows the refused save's caption: drawn once more over that picture,
// in the screen's font at its place, it changes no pixel.
bool RefusalShown(const MenuSession& s) {
    // The presented picture is copied into the secondary surface row by row, one byte per pixel,
    // and the caption is drawn on top. The surface's former content is lost, so this belongs
    // between frames.
    CSurface& back = *m_lpDraw->GetSecondary();
    const std::vector<uint8_t>& shown = s.backend.presentedPixels;
    for (int y = 0; y < 480; ++y) {
        std::copy_n(shown.begin() + y * 640, 640, back.Row(y));
    }
    DrawRefusedCaption();
    for (int y = 0; y < 480; ++y) {
        if (!std::equal(back.Row(y), back.Row(y) + 640, shown.begin() + y * 640)) {
            return false;
        }
    }
    return true;
}

// Whether the caption's box of the last presented picture is red where it is drawn and nowhere the white
// of the headings.
bool RefusalInRed(const MenuSession& s) {
    // Counts over a box of 144 by 32 pixels round the caption's position. A colour of (220, 60,
    // 60) counts as red, (220, 220, 220) as white and (220, 150, 150) as neither. At least 100 red
    // pixels are wanted, so a few stray ones do not pass for the caption.
    int red = 0, white = 0;
    for (int y = REPLAY_SAVE_REFUSED_Y - 16; y < REPLAY_SAVE_REFUSED_Y + 16; ++y) {
        for (int x = REPLAY_SAVE_REFUSED_X - 72; x < REPLAY_SAVE_REFUSED_X + 72; ++x) {
            const platform::Rgb c = s.backend.presentedPalette[s.Shown(x, y)];
            red += c.r >= 200 && c.g <= 100 && c.b <= 100;
            white += c.r >= 200 && c.g >= 200 && c.b >= 200;
        }
    }
    return red >= 100 && white == 0;
}

// Whether the menus' refusal sound is playing.
bool RefusalHeard(const MenuSession& s) {
    // A sound that is not there counts as not heard.
    const CSound* sound = s.sound.Sound(MENU_SOUND_REFUSE);
    return sound && sound->IsPlaying();
}

class ReplayBrowserTest : public testing_support::MenuDataTest {
protected:
    // The base class sets up first, then the folder is remembered, because the browser itself
    // changes mReplayFolder when a replay is chosen. TearDown undoes this in the opposite order.
    void SetUp() override {
        MenuDataTest::SetUp();
        m_folder = vlt::mReplayFolder;
        vlt::mReplayFolder = REPLAY_TOP_FOLDER;
        vlt::mGameKind = GK_BROWSE;
        vlt::mSaveFromGame = 0;
    }
    void TearDown() override {
        vlt::mReplayFolder = m_folder;
        MenuDataTest::TearDown();
    }
    // Waits out a decision blink (and a little more).
    static void AfterBlink(MenuSession& s) { s.RunUntil(s.Ms() + MENU_BLINK_TIME + 100); }

    testing_support::MenuStateGuard m_guard;
    std::string m_folder;
};

TEST(ReplayListTest, PageLineAndLastRowOfAPage) {
    struct Case {
        int page, count;
        const char* line;
        int lastRow;
    };
    // Row 0 is the folder line, row 1 the page line, and up to eight entries follow from row 2.
    // The pages count from 0 in the code and from 1 on the screen. With 20 entries, page 2 holds
    // the remaining 4, in rows 2 to 5, so the last row is 5 and the line reads PAGE 3/3.
    const Case cases[] = {
        {0, 0, "PAGE 0/0", 1}, // an empty list: page 0 of 0, only the page line below the folder
        {0, 1, "PAGE 1/1", 2}, {0, 8, "PAGE 1/1", 9},  {0, 9, "PAGE 1/2", 9},
        {1, 9, "PAGE 2/2", 2}, {1, 16, "PAGE 2/2", 9}, {2, 20, "PAGE 3/3", 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        EXPECT_EQ(ReplayPageLine(k.page, k.count), k.line);
        EXPECT_EQ(LastReplayRow(k.page, k.count), k.lastRow);
    }
}

TEST_F(ReplayBrowserTest, AnEmptyFolderShowsNoFileWithTheCursorOnTheFolderLine) {
    MenuSession s(ReplaySelectScene);
    s.WaitForInput();
    ReplaySelect* r = MenuSession::Screen<ReplaySelect>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->Entries().empty());
    EXPECT_EQ(r->Row(), REPLAY_ROW_FOLDER);
    struct Step {
        int key;
        int row;
    };
    // Without entries the cursor goes round between the folder line and the page line. A on the
    // folder line of the top folder leaves it where it is.
    const Step steps[] = {{D, 1}, {D, 0}, {U, 1}, {U, 0}, {A, 0}};
    for (const Step& k : steps) {
        s.Tap(k.key);
        EXPECT_EQ(r->Row(), k.row);
    }
    s.Tap(B);
    s.RunUntil(s.Ms() + 700);
    EXPECT_EQ(s.Current(), TitleScene) << "B goes back to the title";
}

TEST_F(ReplayBrowserTest, FoldersComeFirstAndLeadDownAndBackUp) {
    fs::create_directories("replay/demo");
    fs::create_directories("replay/zoo");
    WriteReplay("replay/NML-ACE.grd", 0);
    WriteJunk("replay/demo/notes.txt");
    MenuSession s(ReplaySelectScene);
    s.WaitForInput();
    ReplaySelect* r = MenuSession::Screen<ReplaySelect>();
    // Folders carry a trailing slash and stand before the files, so NML-ACE.grd comes last
    // although it would sort before zoo.
    EXPECT_EQ(r->Entries(), (Names{"demo/", "zoo/", "NML-ACE.grd"}));
    EXPECT_EQ(r->Row(), REPLAY_ROW_FIRST_ENTRY);

    s.Tap(A);
    // A folder opens after the decision blink and not at the key, so the entries are read once the
    // blink is over.
    AfterBlink(s);
    EXPECT_EQ(r->Folder(), "replay/demo/");
    EXPECT_EQ(r->Entries(), (Names{"notes.txt"}));
    EXPECT_EQ(r->Row(), REPLAY_ROW_FIRST_ENTRY);

    // Two steps up lead from the first entry over the page line to the folder line, where LEFT
    // goes to the parent folder.
    s.Taps({U, U, L});
    EXPECT_EQ(r->Folder(), "replay/");
    EXPECT_EQ(r->Row(), REPLAY_ROW_FOLDER);
    EXPECT_EQ(r->Entries().size(), 3u);
    s.Tap(L);
    EXPECT_EQ(r->Folder(), "replay/") << "the top folder is as far up as the browser goes";

    // An empty subfolder puts the cursor on the page line.
    s.Taps({D, D, D, A});
    // Three steps down from the folder line reach row 3, the second entry, which is zoo/.
    AfterBlink(s);
    EXPECT_EQ(r->Folder(), "replay/zoo/");
    EXPECT_EQ(r->Row(), REPLAY_ROW_PAGE);
}

TEST_F(ReplayBrowserTest, RowsAndPagesOfALongList) {
    for (int i = 0; i < 19; ++i) {
        WriteJunk("replay/F" + std::to_string(100 + i));
    }
    MenuSession s(ReplaySelectScene);
    s.WaitForInput();
    ReplaySelect* r = MenuSession::Screen<ReplaySelect>();
    struct Step {
        int key;
        int row, page;
    };
    // Nineteen entries fill pages of 8, 8 and 3. LEFT and RIGHT turn the page here from the page
    // line and stop at either end, while UP and DOWN wrap within the page. On the last page UP
    // from the folder line therefore lands on row 4, the third entry.
    const Step steps[] = {
        {U, 1, 0}, {U, 0, 0}, {U, 9, 0}, // from the folder line to the page's last row
        {D, 0, 0}, {D, 1, 0}, {L, 1, 0}, // no page before the first
        {R, 1, 1}, {R, 1, 2}, {R, 1, 2}, // 19 entries: three pages
        {U, 0, 2}, {U, 4, 2},            // the last page holds three
        {D, 0, 2}, {D, 1, 2}, {L, 1, 1}, {D, 2, 1},
    };
    for (const Step& k : steps) {
        s.Tap(k.key);
        EXPECT_EQ(r->Row(), k.row) << k.key;
        EXPECT_EQ(r->Page(), k.page) << k.key;
    }
}

TEST_F(ReplayBrowserTest, AChosenReplayPlaysAndTheBrowserReopensInItsFolder) {
    fs::create_directories("replay/demo");
    WriteReplay("replay/demo/NML-ACE.grd", 8);
    // These four start with values that choosing a replay must change, so the checks below cannot
    // pass by leaving them alone: the stage goes from -1 to 8, the route node from 4 to -1, and
    // the two flags from 1 to 0.
    vlt::mStageId = -1;
    vlt::mRouteNode = 4;
    vlt::mMission.mKeepSelect = 1;
    vlt::mAttractMode = 1;
    {
        // The inner block ends this session before the next one opens, so what the second browser
        // knows of the folder comes from mReplayFolder.
        MenuSession s(ReplaySelectScene);
        s.WaitForInput();
        s.Taps({A});
        AfterBlink(s);
        EXPECT_EQ(MenuSession::Screen<ReplaySelect>()->Folder(), "replay/demo/");
        s.Tap(A);
        AfterBlink(s);
        s.RunUntil(s.Ms() + 700);
        // The session's record of visited scenes is asked, so the check does not depend on which
        // scene is current at this moment.
        EXPECT_TRUE(s.Visited(GameScene));
        EXPECT_EQ(vlt::mStageId, 8) << "the replay's stage";
        EXPECT_EQ(vlt::mReplayPlayback, 1);
        EXPECT_EQ(vlt::mAttractMode, 0);
        EXPECT_EQ(vlt::mMission.mKeepSelect, 0);
        EXPECT_EQ(vlt::mRouteNode, -1);
        EXPECT_EQ(vlt::mReplayFolder, "replay/demo/");
    }

    MenuSession again(ReplaySelectScene);
    again.Step();
    EXPECT_EQ(MenuSession::Screen<ReplaySelect>(MENU_INCOMING)->Folder(), "replay/demo/");
}

TEST_F(ReplayBrowserTest, AFileThatDoesNotLoadIsRefusedAndTheBrowserStays) {
    WriteJunk("replay/NML-BAD.grd");
    MenuSession s(ReplaySelectScene);
    s.WaitForInput();
    s.Tap(A);
    AfterBlink(s);
    // Longer than a successful choice needs to leave the menu, so a browser that is still here has
    // really stayed.
    s.RunUntil(s.Ms() + 700);
    EXPECT_EQ(s.Current(), MenuScene);
    ASSERT_NE(MenuSession::Screen<ReplaySelect>(), nullptr);
    EXPECT_EQ(vlt::mMenuFadeOut, nullptr);
    EXPECT_GE(testsupport::CountMessages(s.log, "ReplayData::Load"), 1);
    // The junk file is the one entry, in row 2 and so the last row, and DOWN wraps from it to the
    // folder line.
    s.Tap(D);
    EXPECT_EQ(MenuSession::Screen<ReplaySelect>()->Row(), REPLAY_ROW_FOLDER) << "input works again";
}

TEST_F(ReplayBrowserTest, AFolderPathBeyondTheLimitIsNotEntered) {
    std::string deep = "replay/";
    // Each round adds 31 characters, so the loop ends with a path between 40 and 10 characters
    // short of the limit. The subfolder's 60 letters and its slash then go at least 21 characters
    // past the limit, while the starting folder itself still fits.
    while (deep.size() < REPLAY_FOLDER_PATH_LIMIT - 40) {
        deep += std::string(30, 'd') + "/";
    }
    fs::create_directories(deep + std::string(60, 'e'));
    vlt::mReplayFolder = deep;
    MenuSession s(ReplaySelectScene);
    s.WaitForInput();
    s.Tap(A);
    AfterBlink(s);
    // The refusal leaves the browser in the folder it was in and logs one message.
    EXPECT_EQ(MenuSession::Screen<ReplaySelect>()->Folder(), deep);
    EXPECT_EQ(testsupport::CountMessages(s.log, "ReplaySelect"), 1);
}

// ---- saving ----

class ReplaySaveTest : public ReplayBrowserTest {
protected:
    // The base class chooses the browse kind, so the normal game is set after its SetUp. The
    // recorded header gives the saves of these tests something that loads again.
    void SetUp() override {
        ReplayBrowserTest::SetUp();
        vlt::mGameKind = GK_NORMAL;
        vlt::mStageId = 5;
        vlt::mReplayHeader = testsupport::RecordedHeader();
    }
};

TEST_F(ReplaySaveTest, TheListOffersCancelNewFileAndTheTablesReplays) {
    WriteJunk("replay/NML-ONE.grd");
    WriteJunk("replay/NML-TWO.grd");
    WriteJunk("replay/NML-LONGNAME9.grd"); // more than eight: listed by the browser only
    WriteJunk("replay/SRKXTHREE.grd");
    MenuSession s(ReplaySaveScene);
    s.Step();
    ReplaySave* r = MenuSession::Screen<ReplaySave>(MENU_INCOMING);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Table(), -1);
    // A normal game lists the files that start with NML-, without that prefix and the extension.
    // SRKXTHREE belongs to another table and is left out.
    EXPECT_EQ(r->Entries(), (Names{"CANCEL", "NEW FILE", "ONE", "TWO"}));
    EXPECT_EQ(r->Row(), REPLAY_ROW_FIRST_ENTRY);
    s.WaitForInput();
    struct Step {
        int key;
        int row;
    };
    // CANCEL, NEW FILE, ONE and TWO take rows 2 to 5. Unlike the browser's list, this one wraps
    // between the last row and the page line, so row 0 is never reached. LEFT and RIGHT do
    // nothing, as there is a single page.
    const Step steps[] = {{U, 1}, {U, 5}, {D, 1}, {D, 2}, {D, 3}, {D, 4}, {D, 5}, {D, 1}, {L, 1}, {R, 1}};
    for (const Step& k : steps) {
        s.Tap(k.key);
        EXPECT_EQ(r->Row(), k.row) << k.key;
        EXPECT_EQ(r->Page(), 0);
    }
}

TEST_F(ReplaySaveTest, OverwritingReplacesTheChosenReplay) {
    WriteJunk("replay/NML-ONE.grd");
    WriteJunk("replay/NML-TWO.grd");
    MenuSession s(ReplaySaveScene);
    s.WaitForInput();
    // The list starts on CANCEL in row 2, and three steps down reach row 5.
    s.Taps({D, D, D, A}); // "TWO"
    AfterBlink(s);
    s.RunUntil(s.Ms() + 700);
    EXPECT_EQ(s.Current(), OpeningScene);
    EXPECT_EQ(ReplayData::Load("replay/NML-TWO.grd"), ReplayData::OK);
    EXPECT_NE(ReplayData::Load("replay/NML-ONE.grd"), ReplayData::OK) << "the other one is untouched";
    // Still two files: the save replaced one and left no further file in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator("replay"), fs::directory_iterator()), 2);
}

TEST_F(ReplaySaveTest, AListedReplayThePlayerMayNotWriteIsRefusedAndKept) {
    // The player's replay folder, in a folder the player may enter beside the data that the player may
    // read, with a replay the player made read-only.
    constexpr fs::perms kEntered = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;
    // Another user needs the execute permission on a folder to reach what lies in it, and the read
    // permission to list it.
    fs::permissions(".", kEntered);
    fs::permissions(testing_support::ForgedDataDir(), kEntered);
    testing_support::GiveToPlayer("replay");
    WriteJunk("replay/NML-ONE.grd");
    testing_support::GiveToPlayer("replay/NML-ONE.grd");
    // The permission to write is taken away last, after the content has been written and the file
    // handed over.
    fs::permissions("replay/NML-ONE.grd",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string said = "ReplayData::Save ファイルが開けない: replay/NML-ONE.grd cannot be saved in " +
                             fs::current_path().string() + "/replay: Permission denied";

    // Exit codes: 0 refused, said and still on the list; 1 nothing said, or something else; 2 not heard;
    // 3 the screen was left.
    const testing_support::PlayerRun run = testing_support::RunAsPlayer(fs::current_path(), [&said] {
        // This body runs as the player and its result comes back as an exit code. It therefore
        // leaves through _exit with a number of its own for each outcome instead of using EXPECT.
        MenuSession s(ReplaySaveScene);
        s.WaitForInput();
        s.Taps({D, D, A}); // "ONE"
        const double tried = s.Ms() + MENU_BLINK_TIME + 100;
        // The loop stops in the frame in which the message appears, while the refusal sound has
        // just started. The time limit ends it when no message comes, and the comparison below
        // then turns that into exit code 1.
        while (testsupport::CountMessages(s.log, "ReplayData::Save") == 0 && s.Ms() < tried) {
            s.Step();
        }
        // The whole log is compared, so a second message or another wording fails as well.
        if (s.log.Messages() != std::vector<std::string>{said}) {
            ::_exit(1);
        }
        if (!RefusalHeard(s)) {
            ::_exit(2);
        }
        // Waits out the caption's time and then longer than leaving would take, before asking
        // whether the list is still there.
        s.RunUntil(s.Ms() + MENU_BLINK_TIME + 700);
        ::_exit(s.Current() == MenuScene && MenuSession::Screen<ReplaySave>() != nullptr ? 0 : 3);
    });
    EXPECT_EQ(run.exitCode, 0);
    std::ifstream kept("replay/NML-ONE.grd", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
              "not a replay")
        << "the replay is kept";
    // One file in the folder means that the refused save left nothing beside the old replay.
    EXPECT_EQ(std::distance(fs::directory_iterator("replay"), fs::directory_iterator()), 1);
}

TEST_F(ReplaySaveTest, BAlwaysMeansCancel) {
    WriteJunk("replay/NML-ONE.grd");
    MenuSession s(ReplaySaveScene);
    s.WaitForInput();
    s.Taps({D, D});
    ReplaySave* r = MenuSession::Screen<ReplaySave>();
    EXPECT_EQ(r->Row(), 4);
    // From the row of ONE, B first puts the cursor on CANCEL and then decides it, so leaving takes
    // the same blink as choosing CANCEL with A.
    s.Tap(B);
    EXPECT_EQ(r->Row(), REPLAY_ROW_FIRST_ENTRY);
    EXPECT_EQ(r->Page(), 0);
    AfterBlink(s);
    s.RunUntil(s.Ms() + 700);
    EXPECT_EQ(s.Current(), OpeningScene);
    EXPECT_NE(ReplayData::Load("replay/NML-ONE.grd"), ReplayData::OK) << "nothing was written";
}

TEST_F(ReplaySaveTest, ANewFileIsNamedByThePrefixAndTheTypedName) {
    struct Case {
        const char* name;
        int kind, stage;
        std::vector<int> keys; // on the name screen
        const char* file;
    };
    // The prefix comes from the kind and the stage: NML- for a normal game, AKR- and AKRX for
    // stages 0 and 1, M01- for stage 37. In the first case A, R, A type AB, and U, L, L go to the
    // bottom row, its first column and round to the end field. In the third, D leads to N and the
    // third LEFT on the bottom row to the hyphen.
    const Case cases[] = {
        {"normal game", GK_NORMAL, 5, {A, R, A, U, L, L, A}, "replay/NML-AB.grd"},
        {"nothing typed", GK_NORMAL, 5, {U, L, A}, "replay/NML-.grd"},
        {"first half of a stage", GK_MISSION, 0, {D, A, D, L, L, L, A, R, R, A}, "replay/AKR-N-.grd"},
        {"EX half", GK_MISSION, 1, {U, L, L, A, A, B, R, A}, "replay/AKRX .grd"},
        {"a mission", GK_MISSION, 37, {U, A, R, L, L, A}, "replay/M01-0.grd"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        vlt::mGameKind = k.kind;
        vlt::mStageId = k.stage;
        MenuSession s(ReplaySaveScene);
        s.WaitForInput();
        s.Taps({D, A}); // "NEW FILE"
        AfterBlink(s);
        // The name screen replaces the list after the blink; three more frames are enough for it
        // to be the current screen.
        s.Steps(3);
        EnterFilename* e = MenuSession::Screen<EnterFilename>();
        ASSERT_NE(e, nullptr);
        // Unlike the ranking's name entry, this screen starts with an empty name and with the
        // cursor on the first letter, so A types at once.
        EXPECT_STREQ(e->Grid().Name(), "________");
        EXPECT_EQ(e->Grid().Column(), 0);
        EXPECT_EQ(e->Grid().Row(), 0);
        for (int key : k.keys) {
            s.Tap(key);
        }
        // The file is written when the end field is confirmed. The blink comes afterwards and
        // merely delays leaving.
        EXPECT_TRUE(fs::exists(k.file)) << k.file;
        EXPECT_EQ(ReplayData::Load(k.file), ReplayData::OK);
        AfterBlink(s);
        s.RunUntil(s.Ms() + 700);
        EXPECT_EQ(s.Current(), OpeningScene);
        // Removed so that the next case starts with an empty folder again.
        fs::remove(k.file);
    }
}

TEST_F(ReplaySaveTest, TypingStopsAtEightCharactersAndBStepsBack) {
    MenuSession s(ReplaySaveScene);
    s.WaitForInput();
    s.Taps({D, A});
    AfterBlink(s);
    s.Steps(3);
    EnterFilename* e = MenuSession::Screen<EnterFilename>();
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 8; ++i) {
        s.Tap(A);
    }
    EXPECT_STREQ(e->Grid().Name(), "AAAAAAAA");
    EXPECT_TRUE(e->Grid().IsOnEnd()) << "the eighth character moves to the end field";
    s.Taps({B, B, B});
    EXPECT_STREQ(e->Grid().Name(), "AAAAA___");
    // Five of these six erase the remaining letters. The sixth meets an empty name and changes
    // nothing, neither the cursor nor the screen.
    s.Taps({B, B, B, B, B, B});
    EXPECT_STREQ(e->Grid().Name(), "________");
    EXPECT_EQ(e->Grid().NameCursor(), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator("replay"), fs::directory_iterator()), 0);
}

TEST_F(ReplaySaveTest, ARefusedSaveIsHeardAndCaptionedAndLeavesThePlayerOnTheSaveList) {
    struct Case {
        const char* name;
        std::vector<int> keys; // on the list, then (for a new file) on the name screen
        bool named;
    };
    const Case cases[] = {
        {"overwriting a listed replay", {D, D, A}, false},
        {"a new name", {A, U, L, A}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WriteJunk("replay/NML-ONE.grd");
        MenuSession s(ReplaySaveScene);
        s.WaitForInput();
        {
            // The folder is read-only for as long as this object lives. The checks that need to
            // write again stand after the closing brace.
            const ReadOnlyFolder readOnly("replay");
            // Some accounts may write in spite of the permissions. The test stops here in that
            // case, because no save would be refused.
            ASSERT_FALSE(std::ofstream("replay/probe").is_open()) << "the folder can still be written";
            if (k.named) {
                s.Taps({D, A}); // "NEW FILE"
                AfterBlink(s);
                s.Steps(3);
                ASSERT_NE(MenuSession::Screen<EnterFilename>(), nullptr);
            }
            // Also shows that RefusalShown can say no: if the caption drew nothing, the comparison
            // would succeed on any picture and the counts below would prove nothing.
            ASSERT_FALSE(RefusalShown(s));
            for (int key : k.keys) {
                s.Tap(key);
            }
            // The save is tried (at once on the name screen, after the decision blink on the list): the
            // refusal is heard and then its caption stands for the wait that follows.
            const double tried = s.Ms() + MENU_BLINK_TIME;
            // Stepping frame by frame finds the refusal in the frame it happens, so the sound is
            // checked before it can end and the caption is timed from there.
            while (testsupport::CountMessages(s.log, "ReplayData::Save") == 0 && s.Ms() < tried) {
                s.Step();
            }
            ASSERT_EQ(testsupport::CountMessages(s.log, "ReplayData::Save"), 1);
            EXPECT_TRUE(RefusalHeard(s));
            const double refused = s.Ms();
            int captioned = 0, inRed = 0;
            // The window closes 50 ms before the wait ends, so the frame in which the caption goes
            // is not counted.
            while (s.Ms() < refused + MENU_BLINK_TIME - 50) {
                s.Step();
                captioned += RefusalShown(s) ? 1 : 0;
                inRed += RefusalShown(s) && RefusalInRed(s) ? 1 : 0;
            }
            EXPECT_EQ(inRed, captioned) << "the caption is not in red";
            // At 60 frames a second, a blink time of 1000 ms would give a window of about 57
            // frames, of which 54 must show the caption. The difference leaves room for the first
            // frames after the refusal.
            EXPECT_GE(captioned, (MENU_BLINK_TIME - 100) * 60 / 1000) << "the caption stands for the wait";
            s.RunUntil(s.Ms() + 700);
            EXPECT_FALSE(RefusalShown(s)) << "and goes after it";
        }
        EXPECT_EQ(s.Current(), MenuScene) << "still on the screen";
        EXPECT_EQ(vlt::mMenuFadeOut, nullptr);
        EXPECT_GE(testsupport::CountMessages(s.log, "ReplayData::Save"), 1);
        EXPECT_NE(ReplayData::Load("replay/NML-ONE.grd"), ReplayData::OK) << "the old file is untouched";
        // The one file is the old replay, so the refused new name has left no empty or partial
        // file.
        EXPECT_EQ(std::distance(fs::directory_iterator("replay"), fs::directory_iterator()), 1);
        if (k.named) {
            ReplaySave* r = MenuSession::Screen<ReplaySave>();
            ASSERT_NE(r, nullptr) << "the refusal leads back to the save list";
            // The list is opened anew after the name screen, so it starts on CANCEL. A refused
            // overwrite stays on the same list instead and keeps its row.
            EXPECT_EQ(r->Row(), REPLAY_ROW_FIRST_ENTRY) << "on CANCEL";
            EXPECT_EQ(r->Page(), 0);
            // Now it can be written: the same name again saves and leaves.
            s.Taps({D, A}); // "NEW FILE"
            AfterBlink(s);
            s.Steps(3);
            ASSERT_NE(MenuSession::Screen<EnterFilename>(), nullptr);
            for (int key : k.keys) {
                s.Tap(key);
            }
            // Checked straight after the keys, as the name screen saves on confirming and does not
            // wait for a blink.
            EXPECT_EQ(ReplayData::Load("replay/NML-A.grd"), ReplayData::OK);
        } else {
            ReplaySave* r = MenuSession::Screen<ReplaySave>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->Row(), REPLAY_ROW_FIRST_ENTRY + 2);
            // The cursor still stands on ONE, so A alone tries the same save again, this time in a
            // folder that can be written.
            s.Tap(A);
            AfterBlink(s);
            EXPECT_EQ(ReplayData::Load("replay/NML-ONE.grd"), ReplayData::OK);
        }
        AfterBlink(s);
        s.RunUntil(s.Ms() + 700);
        EXPECT_EQ(s.Current(), OpeningScene);
        // The first case leaves a file that loads, and the next one expects a folder with the junk
        // file alone.
        fs::remove_all("replay");
        fs::create_directories("replay");
    }

    // Saving from inside a game into a folder that stays read-only until the player is back in the game:
    // the refused name leads back to the list, and CANCEL there into the game.
    static int resumed = 0;
    // The scene below is a plain function pointer, so its lambda cannot capture and the counter
    // has to be static. It keeps its value between runs in one process, hence the reset.
    resumed = 0;
    vlt::mSaveFromGame = 1;
    // Stands in for the game: its first frame pushes the save scene on top of itself, and
    // SCENE_RESUME tells it that the save scene has gone. The check of resumed keeps it from
    // pushing a second one afterwards.
    MenuSession s([](int message) {
        if (message == SCENE_RESUME) {
            ++resumed;
        }
        if (message == SCENE_FRAME && resumed == 0) {
            vlt::mFrame->PushScene(ReplaySaveScene);
        }
        return 0;
    });
    {
        const ReadOnlyFolder readOnly("replay");
        s.Steps(6); // no entry delay in game-image mode
        ASSERT_NE(MenuSession::Screen<ReplaySave>(), nullptr);
        // Going the same way twice shows that the list reached after a refusal is a working one
        // and that NEW FILE can be chosen from it again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            s.Taps({D, A}); // "NEW FILE"
            AfterBlink(s);
            s.Steps(3);
            ASSERT_NE(MenuSession::Screen<EnterFilename>(), nullptr);
            s.Taps({A, U, L, A});
            AfterBlink(s);
            s.Steps(3);
            ReplaySave* r = MenuSession::Screen<ReplaySave>();
            ASSERT_NE(r, nullptr) << "back on the list";
            EXPECT_EQ(r->Row(), REPLAY_ROW_FIRST_ENTRY) << "on CANCEL";
        }
        // One message for each attempt.
        EXPECT_EQ(testsupport::CountMessages(s.log, "ReplayData::Save"), 2);
        // The cursor is on CANCEL after the second refusal, so A leaves without trying to save.
        s.Tap(A);
        AfterBlink(s);
        s.RunUntil(s.Ms() + 700);
        EXPECT_EQ(resumed, 1) << "back in the game";
        EXPECT_EQ(vlt::mSaveFromGame, 0);
        // The pushed scene has been taken off the stack again, and the flag for saving from a game
        // is cleared with it.
        EXPECT_EQ(s.frame->GetStackDepth(), 0u);
    }
    EXPECT_TRUE(fs::is_empty("replay"));
}

TEST_F(ReplaySaveTest, SavingFromInsideAGameReturnsIntoIt) {
    static int resumed = 0;
    resumed = 0;
    vlt::mSaveFromGame = 1;
    MenuSession s([](int message) {
        if (message == SCENE_RESUME) {
            ++resumed;
        }
        if (message == SCENE_FRAME && resumed == 0) {
            vlt::mFrame->PushScene(ReplaySaveScene);
        }
        return 0;
    });
    // Three frames are enough for the scene to push the save screen and for the menu to become
    // current.
    s.Steps(3);
    ASSERT_EQ(s.Current(), MenuScene);
    s.Steps(3); // no entry delay in game-image mode
    // B chooses CANCEL from any row, so the list's content does not matter here.
    s.Tap(B);
    AfterBlink(s);
    s.RunUntil(s.Ms() + 700);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(vlt::mSaveFromGame, 0);
    EXPECT_EQ(s.frame->GetStackDepth(), 0u);
}

TEST_F(ReplaySaveTest, AfterAScoreAttackSavingGoesOnToTheStageList) {
    vlt::mGameKind = GK_SCORE_ATTACK;
    vlt::mStageId = 2;
    MenuSession s(ReplaySaveScene);
    s.WaitForInput();
    s.Tap(A); // CANCEL
    AfterBlink(s);
    // The next screen belongs to the menu scene too, so the save list slides out while the next
    // list slides in, and no fade to another scene starts.
    EXPECT_EQ(vlt::mMenuFadeOut, nullptr);
    EXPECT_NE(MenuSession::Screen<ReplaySave>(MENU_OUTGOING), nullptr) << "sliding out";
    s.RunUntil(s.Ms() + 1100);
    EXPECT_EQ(s.Current(), MenuScene);
    // Null because the current screen is now of another type; the next check shows that the slot
    // itself is filled.
    EXPECT_EQ(MenuSession::Screen<ReplaySave>(), nullptr);
    EXPECT_NE(vlt::mMenuScreens[MENU_CURRENT], nullptr) << "the score attack list arrived";
}

TEST_F(ReplaySaveTest, LeavingASavingScreenInAnotherKindIsLogged) {
    MenuSession s(TitleScene);
    // A score attack goes on to its stage list inside the menu and needs no next scene. Asking
    // these screens for one directly is the unexpected case: each logs its own message and returns
    // OpeningScene so that the program can go on.
    vlt::mGameKind = GK_SCORE_ATTACK;
    struct Case {
        int code;
        const char* message;
    };
    const Case cases[] = {{EMM_REPLAY_SAVE, "replay save のあとのnext sceneにおかしな状態遷移"},
                          {EMM_ENTER_FILENAME, "enter filename のあとのnext sceneにおかしな状態遷移"}};
    for (const Case& k : cases) {
        auto screen = ScreenFactory(k.code);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->nextscene(), OpeningScene);
        EXPECT_EQ(testsupport::CountMessages(s.log, k.message), 1);
    }
}

} // namespace
