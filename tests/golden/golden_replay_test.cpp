// The golden replays: one recorded fight per boss unit, kept in this folder with the digest of its
// per-frame state hashes (digests.txt), each played back on the forged data and compared. A change that
// alters play shows here as a changed digest; one that alters it on purpose re-records them with
// scripts/record-golden.sh (see README.md).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "bosses/boss_frame.h"
#include "bosses/boss_state.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/renderer.h"
#include "runtime/task_list.h"
#include "tests/support/scene_session.h"
#include "tests/support/work_dir.h"
#include "tools/sim/simulator.h"
#include "tools/sim/state_hash.h"

namespace {

const std::filesystem::path kGolden = std::filesystem::path(TR_SOURCE_DIR) / "tests" / "golden";

// The units, by gaBossUnit row.
constexpr const char* kUnits[BOSS_UNIT_COUNT] = {
    "vt010", "vt020", "vt030", "vt040", "vt050", "vt060", "vt070", "vt080",
    "vt090", "vt100", "vt110", "vt120", "vt130", "vt140", "vt150", "vt10b",
};

struct Golden {
    int32_t stageId = -1;
    int64_t frames = 0;
    uint64_t digest = 0;
};

// digests.txt: "unit stage frames digest" per line, '#' starts a comment line. Units named twice or lines
// that do not parse are reported in error.
std::map<std::string, Golden> ReadDigests(std::string& error) {
    std::map<std::string, Golden> digests;
    std::ifstream in(kGolden / "digests.txt");
    if (!in) {
        error = "no digests.txt";
        return digests;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string unit, digest;
        Golden golden;
        if (!(fields >> unit >> golden.stageId >> golden.frames >> digest) || digest.size() != 16 ||
            std::sscanf(digest.c_str(), "%" SCNx64, &golden.digest) != 1) {
            error += "bad line: " + line + "\n";
            continue;
        }
        if (!digests.emplace(unit, golden).second) {
            error += "unit named twice: " + unit + "\n";
        }
    }
    return digests;
}

// The boss of the play's list, or null while there is none.
CBossFrame* LiveBoss() {
    TaskList* list = vlt::mTaskList;
    if (!list || !list->IsCreated()) {
        return nullptr;
    }
    for (uint32_t layer = 0; layer < list->GetLayerCount(); ++layer) {
        for (list->Begin(layer); !list->IsEnd(); list->Next()) {
            if (auto* boss = dynamic_cast<CBossFrame*>(list->GetCurrent())) {
                return boss;
            }
        }
    }
    return nullptr;
}

// The kept digests name exactly the sixteen units, once each.
TEST(GoldenDigestsTest, NameEverySixteenUnitsAndNothingElse) {
    std::string error;
    const std::map<std::string, Golden> digests = ReadDigests(error);
    EXPECT_TRUE(error.empty()) << error;
    std::set<std::string> expected(std::begin(kUnits), std::end(kUnits));
    std::set<std::string> kept;
    for (const auto& [unit, golden] : digests) {
        kept.insert(unit);
    }
    EXPECT_EQ(kept, expected);
}

class GoldenReplayTest : public testing_support::WorkDirTest, public testing::WithParamInterface<int> {};

// The unit's recorded fight plays back on the forged data to the digest it was recorded with, in its own
// stage, with the marker moving and the boss attacking on the way: a replay that shows neither would
// keep a digest that guards nothing. Every sprite of the fight is painted: the play's sprite budget is
// for data far past what the forge writes.
TEST_P(GoldenReplayTest, PlaysBackToItsRecordedDigest) {
    const int row = GetParam();
    const std::string unit = kUnits[row];
    std::string error;
    const std::map<std::string, Golden> digests = ReadDigests(error);
    const auto found = digests.find(unit);
    ASSERT_NE(found, digests.end()) << unit << " has no digest";
    const Golden& golden = found->second;
    ASSERT_NE(GetStageRecord(golden.stageId), nullptr) << unit;
    ASSERT_EQ(gaStageTable[golden.stageId].mBossUnit, row) << unit << " is recorded in another unit's stage";
    const std::filesystem::path replay = kGolden / (unit + ".grd");
    ASSERT_TRUE(std::filesystem::exists(replay)) << replay;

    std::filesystem::copy(testing_support::ForgedDataDir(), Dir() / "data",
                          std::filesystem::copy_options::recursive);
    sim::SimOptions options;
    options.dataDir = (Dir() / "data").string();
    options.replayPath = replay.string();
    options.frames = golden.frames;
    sim::StateHasher digest;
    bool inStage = true, attacked = false;
    int64_t unpainted = 0;
    std::set<std::pair<int32_t, int32_t>> markerPlaces;
    const sim::SimResult result = sim::Simulator().Run(options, [&](int64_t frame, uint64_t hash) {
        digest.Add(hash);
        if (frame == 0) {
            return; // the stage is entered during the first frame
        }
        inStage = inStage && vlt::mStageId == golden.stageId;
        if (const CBossFrame* boss = LiveBoss()) {
            attacked = attacked || (boss->m_state & BS_ATTACK) != 0;
        }
        markerPlaces.insert({vlt::mMarkerX, vlt::mMarkerY});
        if (vlt::mRenderer) {
            unpainted = vlt::mRenderer->UnpaintedSprites();
        }
    });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.log.empty()) << result.log.front();
    ASSERT_EQ(result.framesRun, golden.frames);
    EXPECT_TRUE(inStage);
    EXPECT_TRUE(attacked) << unit << " never attacks in its recorded fight";
    EXPECT_GT(markerPlaces.size(), 100u) << "the marker hardly moves";
    EXPECT_EQ(unpainted, 0) << unit << " reaches the play's sprite budget";
    char played[17];
    std::snprintf(played, sizeof played, "%016" PRIx64, digest.Value());
    char recorded[17];
    std::snprintf(recorded, sizeof recorded, "%016" PRIx64, golden.digest);
    EXPECT_STREQ(played, recorded) << unit << " plays differently from its recording; if that is meant, "
                                   << "re-record with scripts/record-golden.sh and say why in the commit";
}

INSTANTIATE_TEST_SUITE_P(Units, GoldenReplayTest, testing::Range(0, BOSS_UNIT_COUNT),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(kUnits[info.param]);
                         });

} // namespace
