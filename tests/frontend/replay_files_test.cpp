/*
 * Checks how a saved replay is named, found again and loaded. A table number and a typed name
 * become a path under replay/, with a prefix from the table in front and .grd behind, and a name
 * or table that does not fit gives an empty path. The tests on names work on strings alone. Those
 * on ReplayFolderTest use real files below the working directory, where the listing has to take
 * apart the same names that saving puts together. The save test also goes through the global
 * replay header and input log.
 */
#include "frontend/replay_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "play/game_state.h"
#include "play/replay.h"
#include "runtime/unfinished_saves.h"
#include "tests/support/replay_fixture.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WorkDirTest;
using Names = std::vector<std::string>;

TEST(ReplayFileNameTest, ThePrefixNamesTheTableAndItsHalf) {
    struct Case {
        int table;
        const char* prefix;
    };
    const Case cases[] = {
        {-1, "NML-"},                // the normal game's route
        {0, "AKR-"},                 // first half of a stage
        {1, "AKRX"},                 // its EX half
        {36, "HMMX"},                // the last stage
        {37, "M01-"},                // missions never get "X", whatever their EX flag
        {42, "M04-"}, {64, nullptr}, // filled in below from the table: any mission
        {65, ""},                    // no record: no prefix
        {-2, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.table);
        // The extra element holds the terminator, which the string comparison below relies on.
        char out[REPLAY_PREFIX_LENGTH + 1];
        const int n = ReplayFilePrefix(k.table, out);
        // A case with a null prefix checks only the shape: four characters, the last of them "-",
        // as for a mission.
        if (!k.prefix) {
            EXPECT_EQ(n, 4);
            EXPECT_EQ(out[3], '-');
            continue;
        }
        EXPECT_STREQ(out, k.prefix);
        // The returned length leaves out the terminator, so a table without a record returns 0 and
        // an empty string.
        EXPECT_EQ(n, static_cast<int>(std::string(k.prefix).size()));
    }
}

TEST(ReplayFileNameTest, PathsStayInTheReplayFolderAndHoldOnlyGridCharacters) {
    struct Case {
        int table;
        const char* name;
        const char* path; // "" when refused
    };
    const Case cases[] = {
        {-1, "ACE", "replay/NML-ACE.grd"},
        {0, "A1", "replay/AKR-A1.grd"},
        {1, "A1", "replay/AKRXA1.grd"},
        {-1, "", "replay/NML-.grd"},                 // nothing typed: prefix and extension alone
        {-1, "A B-9 ZZ", "replay/NML-A B-9 ZZ.grd"}, // eight characters, space and "-" included
        {-1, "ABCDEFGHI", ""},                       // nine characters
        {-1, "../X", ""},
        {-1, "A/B", ""},
        {-1, "a", ""}, // the grid has no lower case
        {-1, "A_", ""},
        {-1, "A.B", ""},
        {70, "A", ""}, // a table without a record
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(MakeReplayPath(k.table, k.name), k.path);
    }
    // A null name is refused with the same empty path as a bad one, while an empty name is
    // accepted.
    EXPECT_EQ(MakeReplayPath(-1, nullptr), "");
}

TEST(ReplayFileNameTest, EveryReplayNameIsOneWhoseUnfinishedSaveIsCleanedUp) {
    // The loop runs from the normal game at -1 to the last id, 64, each with an empty, a longest
    // and a one-character name. The folder is stripped first because IsSavedReplayName judges the
    // file name alone.
    for (int table = -1; table < 65; ++table) {
        for (const char* name : {"", "A B-9 ZZ", "Z"}) {
            const std::string path = MakeReplayPath(table, name);
            ASSERT_FALSE(path.empty()) << table;
            EXPECT_TRUE(IsSavedReplayName(fs::path(path).filename().string())) << path;
        }
    }
}

TEST(ReplayFileNameTest, TheFolderUpIsCutAfterTheSlashBeforeTheLast) {
    EXPECT_EQ(ParentReplayFolder("replay/demo/"), "replay/");
    EXPECT_EQ(ParentReplayFolder("replay/a/b c/"), "replay/a/");
    // With no slash before the last one there is nothing to cut, so going up from the top folder
    // stays there.
    EXPECT_EQ(ParentReplayFolder("replay/"), "replay/");
}

class ReplayFolderTest : public WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        fs::create_directory("replay");
    }
    // The three bytes are no real replay. They are enough because the listings go by name and do
    // not need a file that loads.
    void Touch(const std::string& path) { WriteFile(path, {1, 2, 3}); }
};

TEST_F(ReplayFolderTest, TheSavingListHoldsTheTablesNamesThatTheGridCanType) {
    // The fourth character decides the table: "AKR-ONE.grd" belongs to table 0 and "AKRXTWO.grd"
    // to table 1, while "NMLX.grd" does not begin with "NML-" and is left out. ZED is created
    // before ACE but expected after it, so the list has to come out sorted.
    for (const char* file : {"NML-ZED.grd", "NML-ACE.grd", "NML-.grd", "NML-A B.grd", "NML-12345678.grd",
                             "NML-123456789.grd", // name longer than eight
                             "NML-a.grd",         // not typed on the grid
                             "NML-A_B.grd",       // "_" never reaches a name
                             "NML-ACE.GRD",       // another extension
                             "NML-ACE.grd.bak", "AKR-ONE.grd", "AKRXTWO.grd", "NMLX.grd"}) {
        Touch(std::string("replay/") + file);
    }
    // A folder whose name fits the pattern must not be offered as a replay.
    fs::create_directory("replay/NML-DIR.grd");
    struct Case {
        int table;
        Names names;
    };
    const Case cases[] = {
        {-1, {"", "12345678", "A B", "ACE", "ZED"}}, {0, {"ONE"}}, {1, {"TWO"}}, {2, {}}, {99, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.table);
        // The list starts with an entry of its own to show that ListReplayFiles appends and sorts
        // only what it adds: "CANCEL" stays in front even of the empty name and "12345678".
        Names list = {"CANCEL"};
        ListReplayFiles(k.table, list);
        Names expected = {"CANCEL"};
        expected.insert(expected.end(), k.names.begin(), k.names.end());
        EXPECT_EQ(list, expected);
    }
}

TEST_F(ReplayFolderTest, AFolderListsItsFoldersFirstThenEveryFile) {
    fs::create_directories("replay/demo");
    fs::create_directories("replay/old ones");
    Touch("replay/NML-ACE.grd");
    Touch("replay/notes.txt");
    Touch("replay/demo/a.grd");
    Names list;
    ListFolder("replay/", list);
    EXPECT_EQ(list, (Names{"demo/", "old ones/", "NML-ACE.grd", "notes.txt"}));

    Names empty;
    ListFolder("replay/old ones/", empty);
    EXPECT_TRUE(empty.empty());
    ListFolder("replay/missing/", empty);
    EXPECT_TRUE(empty.empty()) << "a folder that is not there lists nothing";
}

TEST_F(ReplayFolderTest, SavingWritesTheReplayUnderItsNameAndLoadsBack) {
    testing_support::LogCapture log;
    vlt::mReplayHeader = testsupport::RecordedHeader();
    const auto input = testsupport::PadLikeBytes(REPLAY_LOG_FRAMES, 7);
    std::copy(input.begin(), input.end(), gaInputLog);

    EXPECT_EQ(SaveReplayAs(1, "RUN 2"), ReplayData::OK);
    ASSERT_TRUE(fs::exists("replay/AKRXRUN 2.grd"));
    // The log is wiped so that the comparison after loading can succeed only with bytes read back
    // from the file.
    std::fill(std::begin(gaInputLog), std::end(gaInputLog), 0);
    EXPECT_EQ(ReplayData::Load("replay/AKRXRUN 2.grd"), ReplayData::OK);
    EXPECT_TRUE(std::equal(input.begin(), input.end(), gaInputLog));

    // A name the grid cannot type is refused before anything is written.
    EXPECT_EQ(SaveReplayAs(-1, "../../EVIL"), REPLAY_BAD_NAME);
    EXPECT_EQ(SaveReplayAs(80, "A"), REPLAY_BAD_NAME);
    EXPECT_FALSE(fs::exists("EVIL.grd"));
    // The one entry is the replay saved above, so neither refused save left a file in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator("replay"), fs::directory_iterator()), 1);
    EXPECT_EQ(log.Messages().size(), 2u);
}

TEST(ReplayFileNameTest, TheTableOfAPlayIsTheMainTableOnlyForTheNormalGame) {
    const int32_t kind = vlt::mGameKind;
    const int32_t stage = vlt::mStageId;
    // Stage 9 differs from -1, which tells the two possible results apart. The checks do not stop
    // the test on failure, so the globals are put back either way.
    vlt::mStageId = 9;
    for (const int k : {GK_NORMAL, GK_SCORE_ATTACK, GK_MISSION}) {
        vlt::mGameKind = k;
        EXPECT_EQ(ReplayTableOfPlay(), k == GK_NORMAL ? -1 : 9);
    }
    vlt::mGameKind = kind;
    vlt::mStageId = stage;
}

} // namespace
