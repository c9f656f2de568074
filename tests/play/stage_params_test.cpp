/*
 * Loads stage parameter blocks from archives built in the test's own work directory. The block is
 * picked by boss unit and difficulty, or in a mission by the stage id, and its size is checked
 * before it is handed over. LoadStageParams returns 0 on failure as well; errors appear as a log
 * line, a quitting game frame and a block of zeros. Each block goes back through FreeStageParams,
 * which also clears the caller's pointer.
 */
#include "play/stage_params.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "runtime/game_frame.h"
#include "tests/support/log_count.h"
#include "tests/support/work_dir.h"
#include "tools/forge/archive_builder.h"
#include "tools/forge/forge.h"
#include "tools/forge/recipes.h"

namespace {

using testing_support::LogCapture;
using testsupport::CountMessages;

// Lays the values out as 32-bit words, low byte first, and fills up with zero words to the given
// count. A count below the number of values would cut them off.
std::vector<uint8_t> Words(std::initializer_list<int32_t> values, size_t count) {
    std::vector<uint8_t> bytes;
    size_t i = 0;
    for (int32_t v : values) {
        for (int s = 0; s < 32; s += 8) {
            // The shift works on the unsigned form, so negative values such as -5 keep their bit
            // pattern.
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
        }
        ++i;
    }
    bytes.resize(count * 4, 0);
    return bytes;
}

class StageParamsTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        platform::SetBackend(&backend);
        // The backend is installed first so that it is in place while the frame is built.
        frame = std::make_unique<CGameFrame>();
        vlt::mMission.mIsMission = 0;
    }
    void TearDown() override {
        // The frame goes before the backend is taken away, the reverse of SetUp.
        frame.reset();
        platform::SetBackend(nullptr);
        vlt::mMission.mIsMission = 0;
        WorkDirTest::TearDown();
    }

    platform::HeadlessBackend backend;
    std::unique_ptr<CGameFrame> frame;
};

TEST_F(StageParamsTest, EveryForgedPlaceLoadsForItsUnitDifficultyAndMission) {
    forge::Forge f;
    forge::RegisterMissionRecipes(f);
    // Builds into the current directory, where the loader then finds the archive.
    f.Build(".");
    LogCapture log;
    for (int unit = 0; unit < BOSS_UNIT_COUNT; ++unit) {
        for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
            int32_t* block = nullptr;
            EXPECT_EQ(LoadStageParams(&block, unit, difficulty, 0), 0);
            ASSERT_NE(block, nullptr);
            FreeStageParams(&block);
            EXPECT_EQ(block, nullptr);
        }
    }
    vlt::mMission.mIsMission = 1;
    for (int index = 0; index < MISSION_COUNT; ++index) {
        // In a mission the stage id selects the block, so it has to be set before the load.
        vlt::mStageId = gaMissionOrder[index];
        int32_t* block = nullptr;
        LoadStageParams(&block, gaStageTable[vlt::mStageId].mBossUnit, DIFFICULTY_HARD, 0);
        ASSERT_NE(block, nullptr);
        FreeStageParams(&block);
    }
    // The text after the arrows is evaluated on failure alone, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
    EXPECT_FALSE(frame->IsQuitting());
}

TEST_F(StageParamsTest, TheBlockOfThePlaceIsReadWordForWord) {
    forge::ArchiveBuilder a("system.vt");
    // Offsets lie row by row, with DIFFICULTY_COUNT entries for each unit. The entry is placed
    // exactly where the loader will look for unit 3.
    a.Add(gaStageParamOffset[3 * DIFFICULTY_COUNT + DIFFICULTY_HARD], "unit 3 hard", PACKED_EXPLICIT,
          Words({0x12, -5, 0x10000}, STAGE_PARAM_WORDS));
    // Ten words more than needed, to show that extra length is accepted.
    a.Add(gaMissionParamOffset[4], "mission M05", PACKED_EXPLICIT, Words({7, 8}, STAGE_PARAM_WORDS + 10));
    a.Write("system.vt");
    LogCapture log;

    int32_t* block = nullptr;
    LoadStageParams(&block, 3, DIFFICULTY_HARD, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 0x12);
    EXPECT_EQ(block[1], -5);
    EXPECT_EQ(block[2], 0x10000);
    EXPECT_EQ(block[STAGE_PARAM_WORDS - 1], 0);
    FreeStageParams(&block);

    // In a mission the mission's own block, whatever the unit and difficulty; a longer block is fine.
    vlt::mMission.mIsMission = 1;
    // The mission offsets follow the mission order, so position 4 in both tables means the same
    // mission.
    vlt::mStageId = gaMissionOrder[4];
    LoadStageParams(&block, 3, DIFFICULTY_HARD, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 7);
    EXPECT_EQ(block[1], 8);
    FreeStageParams(&block);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_FALSE(frame->IsQuitting());
}

TEST_F(StageParamsTest, AMissingShortOrRaggedBlockQuitsWithAZeroBlock) {
    forge::ArchiveBuilder a("system.vt");
    a.Add(gaStageParamOffset[1], "short", PACKED_EXPLICIT, Words({9}, STAGE_PARAM_WORDS - 1));
    std::vector<uint8_t> ragged = Words({9}, STAGE_PARAM_WORDS);
    // One byte more than the full word count: long enough, yet not a whole number of words.
    ragged.push_back(0);
    a.Add(gaStageParamOffset[2], "ragged", PACKED_EXPLICIT, ragged);
    a.Write("system.vt");
    struct Case {
        const char* what;
        int unit, difficulty;
        const char* logged;
    };
    const Case cases[] = {
        {"short", 0, 1, "大きさが違う"},           {"not whole words", 0, 2, "大きさが違う"},
        {"missing", 5, 0, "パラメータが読めない"}, {"no such unit", 16, 0, "範囲外"},
        {"no such difficulty", 0, 3, "範囲外"},
    };
    for (const Case& c : cases) {
        // A new frame for each case, since one that is already quitting would let later cases
        // pass. The loader is not given the frame and must reach the current one by itself.
        CGameFrame fresh;
        LogCapture log;
        int32_t* block = nullptr;
        EXPECT_EQ(LoadStageParams(&block, c.unit, c.difficulty, 0), 0) << c.what;
        ASSERT_NE(block, nullptr) << c.what;
        // Callers can go on reading the block until the frame quits, so all its words have to be
        // zero.
        for (int i = 0; i < STAGE_PARAM_WORDS; ++i) {
            ASSERT_EQ(block[i], 0) << c.what << " word " << i;
        }
        FreeStageParams(&block);
        EXPECT_EQ(CountMessages(log, c.logged), 1) << c.what;
        EXPECT_TRUE(fresh.IsQuitting()) << c.what;
    }
}

} // namespace
