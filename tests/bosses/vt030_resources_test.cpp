// vt030 on the forged data directory: the serpent fights on its own forged stages and missions, with a marker
// on its start territory, for a minute of frames without a logged error, the same way twice, then leaves at
// the clear and commits what was survived.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt030.h"
#include "bosses/vt030_unit.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/score.h"
#include "play/stage_table.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/capture_rig.h"
#include "tests/support/game_data.h"
#include "tests/support/play_state.h"
#include "tests/support/unit_forged.h"
#include "tests/support/unit_sets.h"
#include "tests/support/unit_stage.h"
#include "tools/forge/params_vt030.h"

namespace {

using testing_support::CaptureRig;

class Vt030Forged : public testing_support::UnitForgedFieldTest {
protected:
    Vt030Forged() : UnitForgedFieldTest(2048) {}

    // The stage's forged field, the marker on a start square in the middle of the bottom, the boss's start
    // point up and to the right; then the unit for the difficulty (or the mission the id names).
    void StartStage(CaptureRig& rig, int stageId, int difficulty) {
        ASSERT_NO_FATAL_FAILURE(OpenStageField(rig, stageId, difficulty, vt030::UNIT_ROW));
        vlt::mBossX = 440 << 16;
        vlt::mBossY = 160 << 16;
        vt030::Load();
    }

    // Frames of play as the play scene runs them, the stage time running down; a hash of what happened.
    uint64_t Play(CaptureRig& rig, int frames) {
        uint64_t hash = 0;
        for (int f = 0; f < frames; ++f) {
            vlt::mMarkerHit = 0;
            rig.Frame(0);
            list.UpdateAll();
            list.DrawAll();
            list.Flush();
            vlt::mTimeFrames = std::max(vlt::mTimeFrames - 1, 0);
            hash = hash * 31u + static_cast<uint32_t>(vlt::mBossX) + vlt::mMarkerHit;
        }
        hash = hash * 31u + vlt::mRandomSeed1;
        hash = hash * 31u + list.GetCount();
        return hash * 31u + vt030::mAttackBits;
    }

    uint64_t Fight(int stageId, int difficulty, int frames, int32_t mask = 0) {
        SeedRandom1(4242);
        SeedRandom2(0);
        testing_support::HookRecorder hooks;
        CaptureRig rig;
        StartStage(rig, stageId, difficulty);
        if (mask != 0) {
            vt030::mUnit.mParamStore[vt030::P_ATTACK_MASK] = mask;
            vt030::mUnit.mParamStore[vt030::P_IDLE_LIMIT] = 61;
        }
        vt030::CreateBoss(&list);
        list.Flush();
        EXPECT_NE(vt030::mBoss, nullptr);
        const uint64_t hash = Play(rig, frames);
        list.Clear();
        vt030::Release();
        return hash;
    }
};

// Half a minute on each difficulty's stage and fifteen seconds in each mission: random attacks (or the
// mission's script) on the forged art, a marker standing on its territory and getting hit now and then.
TEST_F(Vt030Forged, FightsOnEveryBlockWithoutALoggedError) {
    struct Run {
        int stage, difficulty, frames;
    };
    const Run runs[] = {{2, DIFFICULTY_EASY, 1800},
                        {2, DIFFICULTY_NORMAL, 1800},
                        {3, DIFFICULTY_HARD, 1800},
                        {54, 0, 900},
                        {57, 0, 900},
                        {59, 0, 900}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.stage * 10 + run.difficulty);
        Fight(run.stage, run.difficulty, run.frames);
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        log.clear();
    }
}

TEST_F(Vt030Forged, EveryAttackPlaysOnTheForgedArtTheSameWayTwice) {
    for (int bit = 0; bit < 7; ++bit) {
        SCOPED_TRACE(bit);
        const uint64_t first = Fight(3, DIFFICULTY_NORMAL, 600, 1 << bit);
        EXPECT_EQ(Fight(3, DIFFICULTY_NORMAL, 600, 1 << bit), first);
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        log.clear();
    }
}

TEST_F(Vt030Forged, TheBossLeavesAtTheClearAndReleaseCommitsTheUnitsGroup) {
    SeedRandom1(7);
    testing_support::HookRecorder hooks;
    CaptureRig rig;
    StartStage(rig, 2, DIFFICULTY_NORMAL);
    vt030::CreateBoss(&list);
    list.Flush();
    Play(rig, 120);
    ASSERT_NE(vt030::mBoss, nullptr);
    vt030::mAttackBits = 0x1FF; // survived everything, and one bit beyond the group
    vlt::mStageClear = 1;
    Play(rig, 1);
    EXPECT_EQ(vt030::mBoss, nullptr);
    list.Clear();
    vt030::Release();
    EXPECT_EQ(vlt::mAttackBits.mWord[0], 0xFFu << 18);
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
