// Damaged mission records (well formed, with extreme start values), each packed into its entry of a copy of
// the forged system.vt, and its mission played for a few hundred frames. Each file: byte 0 the kind (1, a
// mission record), byte 1 the mission's index, then the record's 553 bytes unpacked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "play/game_state.h"
#include "play/mission.h"
#include "play/play_resets.h"
#include "play/replay.h"
#include "play/stage_start_scene.h"
#include "runtime/archive.h"
#include "runtime/game_frame.h"
#include "runtime/lzss.h"
#include "tests/support/scene_session.h"
#include "tests/support/unit_stage.h"
#include "tests/support/work_dir.h"
#include "tools/forge/archive_builder.h"
#include "tools/sim/simulator.h"

namespace {

struct RecordCase {
    const char* file;
    const char* field; // the field the log names as bounded
    int32_t value;     // what it is bounded to
};

const RecordCase kCases[] = {
    {"data-deep-mission1-startBombs-2147483647.bin", "start bombs", 10},
    {"data-deep-mission8-timeLimit-2147483647.bin", "time limit", 14700},
};

class MissionRecordCaseTest : public testing_support::WorkDirTest,
                              public testing::WithParamInterface<RecordCase> {};

TEST_P(MissionRecordCaseTest, TheMissionPlaysWithTheValueBoundedAndLogged) {
    const RecordCase& c = GetParam();
    const std::vector<uint8_t> file =
        ReadFile(std::filesystem::path(TR_SOURCE_DIR) / "tests/play/cases" / c.file);
    ASSERT_EQ(file.size(), 2 + MISSION_DATA_SIZE);
    ASSERT_EQ(file[0], 1) << "a mission record";
    const int index = file[1];
    ASSERT_LT(index, MISSION_COUNT);
    const std::vector<uint8_t> record(file.begin() + 2, file.end());

    // The record packed into its entry of the forged archive.
    std::filesystem::copy(testing_support::ForgedDataDir(), Dir() / "data",
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path archive = Dir() / "data" / "system.vt";
    std::vector<uint8_t> bytes = ReadFile(archive);
    Lzss codec;
    const uint32_t offset = gaMissionFile[index].mData;
    const forge::PackedEntry entry =
        forge::PackEntry(codec, "system.vt", offset, "record", PACKED_EXPLICIT, record);
    ASSERT_LE(entry.bytes.size(), MISSION_DATA_ROOM);
    ASSERT_LE(offset + entry.bytes.size(), bytes.size());
    std::copy(entry.bytes.begin(), entry.bytes.end(), bytes.begin() + offset);
    WriteFile(archive, bytes);

    sim::SimOptions options;
    options.dataDir = (Dir() / "data").string();
    options.stageId = gaMissionOrder[index];
    options.gameKind = GK_MISSION;
    options.frames = 400;
    std::string error;
    ASSERT_TRUE(options.script.Parse("40 A\n", error)) << error;
    bool started = false;
    int32_t mostBombs = 0;
    int32_t mostTime = 0;
    const sim::SimResult result = sim::Simulator().Run(options, [&](int64_t, uint64_t) {
        // The mission board starts the chosen mission with a new play from its start values.
        if (!started && vlt::mFrame->GetCurrentScene() == StageStartScene) {
            started = true;
            ResetForNewGame();
            // Checked before the play draws them: a stock of bombs left unbounded would hold the frame
            // that draws its icons for as many steps. The play then goes on with none, and the test fails.
            mostBombs = vlt::mBombs;
            if (vlt::mBombs > 10) {
                vlt::mBombs = vlt::mStartBombs = 0;
            }
        }
        mostBombs = std::max(mostBombs, vlt::mBombs);
        mostTime = std::max(mostTime, vlt::mTimeFrames);
    });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.framesRun, options.frames);
    ASSERT_TRUE(started);
    EXPECT_EQ(vlt::mGameExit, GE_PLAYING);
    EXPECT_GT(vlt::mInputFrame, 200) << "the play ran";
    EXPECT_LE(mostBombs, 10);
    EXPECT_LE(mostTime, 14700);
    const std::string line = "ReadMissionData ミッション " + std::to_string(index + 1) + " の " + c.field +
                             " を 2147483647 から " + std::to_string(c.value) + " に補正";
    EXPECT_EQ(std::count(result.log.begin(), result.log.end(), line), 1) << line;
    std::vector<std::string> others;
    for (const std::string& m : testing_support::ErrorsBesideEventTrace(result.log)) {
        if (m != line) {
            others.push_back(m);
        }
    }
    EXPECT_TRUE(others.empty()) << others.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, MissionRecordCaseTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                             return std::string(info.param.field[0] == 's' ? "StartBombs" : "TimeLimit");
                         });

} // namespace
