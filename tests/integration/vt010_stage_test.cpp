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
#include "tests/support/scene_session.h"
#include "tests/support/work_dir.h"
#include "tools/sim/simulator.h"

namespace {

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
        int32_t exitSeen = GE_PLAYING;
    };

    Run Play(sim::SimOptions options) {
        Run run;
        options.dataDir = (Dir() / "data").string();
        run.result = sim::Simulator().Run(options, [&run](int64_t, uint64_t hash) {
            run.hashes.push_back(hash);
            const uint32_t now = RunningAttacks();
            run.attacksSeen |= now;
            if (run.exitSeen == GE_PLAYING) {
                run.exitSeen = vlt::mGameExit;
            }
        });
        return run;
    }
};

// Fix the start rectangle, step onto its top edge, then walk round its border (no cut: the body cannot touch
// the marker there) from frame 141 until `until`, one lap every 360 frames, so aimed shots fall behind.
std::string CirclingScript(int64_t until) {
    std::string script = "60 A\n100-140 UP\n";
    static const struct {
        const char* key;
        int64_t frames;
    } kLap[] = {{"RIGHT", 110}, {"DOWN", 70}, {"LEFT", 110}, {"UP", 70}};
    for (int64_t f = 141; f < until;) {
        for (const auto& leg : kLap) {
            const int64_t last = std::min(f + leg.frames - 1, until - 1);
            if (f <= last) {
                script += std::to_string(f) + "-" + std::to_string(last) + " " + leg.key + "\n";
            }
            f += leg.frames;
        }
    }
    return script;
}

constexpr uint32_t kFirstHalfAttacks = 0x3F; // the held volley is the second half's
constexpr uint32_t kAllAttacks = 0x7F;

struct FightCase {
    const char* name;
    int32_t stageId;
    int32_t gameKind;
    int64_t frames; // long enough for every attack the stage chooses from, on this script
    uint32_t attacks;
};

// The first half of the drum serpent's stage and its two missions (M02 graze, M13 shut the drums in; their
// ids are gaMissionOrder[1] and [12]), on NORMAL with the largest stock the settings offer.
const FightCase kFights[] = {
    {"Stage0", 0, GK_NORMAL, 8100, kFirstHalfAttacks},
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
    const Run run = Play(options);
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_TRUE(run.result.log.empty()) << run.result.log.front();
    EXPECT_EQ(run.attacksSeen, fight.attacks) << std::hex << run.attacksSeen;
    EXPECT_EQ(run.exitSeen, GE_PLAYING); // still fighting: neither a game over nor a time over
}

INSTANTIATE_TEST_SUITE_P(Stages, Vt010FightTest, testing::ValuesIn(kFights),
                         [](const testing::TestParamInfo<FightCase>& info) { return info.param.name; });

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
