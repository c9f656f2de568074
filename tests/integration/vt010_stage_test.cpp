// The drum serpent fought in whole stages on the headless backend through tools/sim: the first half of its
// stage and its two missions, each fought by a scripted input until every attack the stage chooses from has
// come, without a logged error, and a recorded fight played back frame for frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bosses/vt010_attacks.h"
#include "bosses/vt010_unit.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/support/circling_script.h"
#include "tests/support/scene_session.h"
#include "tests/support/work_dir.h"
#include "tools/sim/demo_recordings.h"
#include "tools/sim/simulator.h"

namespace {

using testing_support::CirclingScript;

// The mask bits of the vt010 attacks running in the play's list this frame.
uint32_t RunningAttacks() {
    uint32_t bits = 0;
    TaskList* list = vlt::mTaskList;
    if (!list || !list->IsCreated()) {
        return 0;
    }
    for (list->Begin(ATTACK_LAYER); !list->IsEnd(); list->Next()) {
        CTask* task = list->GetCurrent();
        if (dynamic_cast<vt010::CAttack0*>(task)) {
            bits |= vt010::ATTACK_BEAM_HOMING;
        } else if (auto* fan = dynamic_cast<vt010::CAttack1*>(task)) {
            bits |= fan->m_mode == 1 ? vt010::ATTACK_FAN_HOMING : vt010::ATTACK_FAN_SIDES;
        } else if (dynamic_cast<vt010::CAttack2*>(task)) {
            bits |= vt010::ATTACK_BEAM_SIDES;
        } else if (dynamic_cast<vt010::CAttack4*>(task)) {
            bits |= vt010::ATTACK_DRUMS;
        } else if (dynamic_cast<vt010::CAttack5*>(task)) {
            bits |= vt010::ATTACK_RING;
        } else if (dynamic_cast<vt010::CAttack6*>(task)) {
            bits |= vt010::ATTACK_HELD_VOLLEY;
        }
    }
    return bits;
}

class Vt010StageTest : public testing_support::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        std::filesystem::copy(testing_support::ForgedDataDir(), Dir() / "data",
                              std::filesystem::copy_options::recursive);
    }

    // Writes the game's settings file into the data copy: the difficulty and the stock at the start.
    void UseSettings(int32_t difficulty, int32_t rest) {
        const std::filesystem::path old = std::filesystem::current_path();
        std::filesystem::current_path(Dir() / "data");
        ResetSystemData();
        uint32_t& s = vlt::mSystemData.mSettings;
        s = CFG_DIFFICULTY.Set(s, static_cast<uint32_t>(difficulty));
        s = CFG_REST.Set(s, static_cast<uint32_t>(rest));
        // Stock above 3 is offered once enough hours have been played; the file says so.
        vlt::mSystemData.mUnlocks = UNLOCK_REST_LIMIT.Set(vlt::mSystemData.mUnlocks, 5);
        SaveSystemData();
        std::filesystem::current_path(old);
    }

    struct Run {
        sim::SimResult result;
        std::vector<uint64_t> hashes;
        uint32_t attacksSeen = 0;
        uint32_t earned = 0; // the unit's earned attack bits, last seen while the stage ran
        int32_t exitSeen = GE_PLAYING;
    };

    // keepStock: the marker never runs out of stock (topped up after each frame), for a stage where a
    // scripted marker dies too often to meet every attack before its game over.
    Run Play(sim::SimOptions options, int32_t keepStock = 0) {
        Run run;
        options.dataDir = (Dir() / "data").string();
        run.result = sim::Simulator().Run(options, [&run, keepStock](int64_t, uint64_t hash) {
            run.hashes.push_back(hash);
            vlt::mStock = std::max(vlt::mStock, keepStock);
            const uint32_t now = RunningAttacks();
            run.attacksSeen |= now;
            if (vlt::mGameExit == GE_PLAYING) {
                run.earned = vt010::mAttackBits;
            }
            if (run.exitSeen == GE_PLAYING) {
                run.exitSeen = vlt::mGameExit;
            }
        });
        return run;
    }
};

constexpr uint32_t kFirstHalfAttacks = 0x3F; // the held volley is the second half's
constexpr uint32_t kAllAttacks = 0x7F;

struct FightCase {
    const char* name;
    int32_t stageId;
    int32_t gameKind;
    int64_t frames; // long enough for every attack the stage chooses from, on this script
    uint32_t attacks;
    int32_t keepStock = 0;
};

// Both halves of the drum serpent's stage and its two missions (M02 graze, M13 shut the drums in; their ids
// are gaMissionOrder[1] and [12]), on NORMAL with the largest stock the settings offer. The second half
// chooses among all seven attacks; its marker is kept in stock.
const FightCase kFights[] = {
    {"Stage0", 0, GK_NORMAL, 8100, kFirstHalfAttacks},
    {"Stage1", 1, GK_NORMAL, 14000, kAllAttacks, 3},
    {"MissionM13", 63, GK_MISSION, 7000, kAllAttacks},
    {"MissionM02", 40, GK_MISSION, 13500, kAllAttacks},
};

class Vt010FightTest : public Vt010StageTest, public testing::WithParamInterface<FightCase> {};

TEST_P(Vt010FightTest, EveryAttackOfTheStageComesWithoutALoggedError) {
    const FightCase& fight = GetParam();
    ASSERT_EQ(gaStageTable[fight.stageId].mBossUnit, 0);
    UseSettings(DIFFICULTY_NORMAL, 5);
    sim::SimOptions options;
    options.stageId = fight.stageId;
    options.gameKind = fight.gameKind;
    options.frames = fight.frames;
    std::string error;
    ASSERT_TRUE(options.script.Parse(CirclingScript(fight.frames), error)) << error;
    const Run run = Play(options, fight.keepStock);
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_TRUE(run.result.log.empty()) << run.result.log.front();
    EXPECT_EQ(run.attacksSeen, fight.attacks) << std::hex << run.attacksSeen;
    EXPECT_EQ(run.exitSeen, GE_PLAYING); // still fighting: neither a game over nor a time over
}

INSTANTIATE_TEST_SUITE_P(Stages, Vt010FightTest, testing::ValuesIn(kFights),
                         [](const testing::TestParamInfo<FightCase>& info) { return info.param.name; });

// The attacks survived up to a clear are committed into the unit's group of the saved attack bits.
TEST_F(Vt010StageTest, AClearCommitsTheAttacksSurvivedIntoTheSavedBits) {
    UseSettings(DIFFICULTY_NORMAL, 5);
    sim::SimOptions options;
    options.stageId = 0;
    options.gameKind = GK_NORMAL;
    options.frames = 1500;
    std::string error;
    ASSERT_TRUE(options.script.Parse(sim::StageZeroClearScript(), error)) << error;
    const Run run = Play(options);
    EXPECT_TRUE(run.result.log.empty()) << run.result.log.front();
    ASSERT_EQ(run.exitSeen, GE_CLEARED);
    ASSERT_NE(run.earned, 0u); // at least one attack came and ended before the clear
    const AttackGroup& group = gaAttackGroup[0];
    const uint32_t mask = (1u << group.count) - 1;
    EXPECT_EQ(vlt::mAttackBits.mWord[group.word], (run.earned & mask) << group.firstBit);

    // And they are in the settings file the stage leaves behind.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(Dir() / "data");
    ResetSystemData();
    LoadSystemData();
    std::filesystem::current_path(old);
    EXPECT_EQ(vlt::mAttackBits.mWord[group.word], (run.earned & mask) << group.firstBit);
}

// A recorded fight against the serpent, every attack of the mission on the way, played back without input to
// the same state on every frame.
TEST_F(Vt010StageTest, ARecordedFightPlaysBackFrameForFrame) {
    constexpr int64_t kFrames = 7000;
    UseSettings(DIFFICULTY_NORMAL, 5);
    sim::SimOptions record;
    record.stageId = 63;
    record.gameKind = GK_MISSION;
    record.frames = kFrames;
    record.recordPath = (Dir() / "fight.grd").string();
    std::string error;
    ASSERT_TRUE(record.script.Parse(CirclingScript(kFrames), error)) << error;
    const Run recorded = Play(record);
    ASSERT_EQ(recorded.attacksSeen, kAllAttacks);
    ASSERT_TRUE(std::filesystem::exists(Dir() / "fight.grd"));

    sim::SimOptions playback;
    playback.replayPath = (Dir() / "fight.grd").string();
    playback.frames = kFrames;
    const Run played = Play(playback);
    EXPECT_TRUE(played.result.log.empty()) << played.result.log.front();
    EXPECT_EQ(played.attacksSeen, kAllAttacks);
    ASSERT_EQ(played.hashes.size(), recorded.hashes.size());
    for (size_t f = 0; f < played.hashes.size(); ++f) {
        ASSERT_EQ(played.hashes[f], recorded.hashes[f]) << "frame " << f;
    }
}

} // namespace
