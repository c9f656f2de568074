// vt140 on the forged data directory: its entries load without complaint, every set that hits has a
// centred hit rectangle, plane C has its key index keyed out, the snake fights on its stages and its
// mission for a while without a logged error (each attack forced once), and it leaves at the clear and
// commits what was survived.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt140.h"
#include "bosses/vt140_unit.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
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
#include "tests/support/unit_sets.h"
#include "tests/support/unit_stage.h"
#include "tools/forge/params_vt140.h"

namespace {

using testing_support::CaptureRig;

class Vt140Forged : public testing_support::UnitStageTest {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        EnterStage(testing_support::GameDataDir(), 26, 4242);
    }
    void TearDown() override {
        vlt::mMission.Load(26); // not a mission: the mission state back to plain stages
        UnitStageTest::TearDown();
    }

    // The stage's forged field, the marker on a start square in the middle of the bottom, the boss's start
    // point up and to the right; then the unit for the difficulty (or the mission the id names).
    void StartStage(int stageId, int difficulty) {
        rig.reset(); // an old rig frees its field
        rig = std::make_unique<CaptureRig>();
        vlt::mMission.Load(stageId);
        vlt::mStageId = stageId;
        vlt::mDifficulty = difficulty;
        const StageRecord* stage = GetStageRecord(stageId);
        ASSERT_NE(stage, nullptr);
        ASSERT_EQ(stage->mBossUnit, vt140::UNIT_ROW);
        ASSERT_TRUE(BuildPixelState(stage->mFieldMap, ARC_PORTRAIT));
        ASSERT_TRUE(LoadPortBits(stage->mPicture, ARC_PORTRAIT));
        ComposeField();
        rig->Begin({296, 400, 344, 440});
        vlt::mTimeFrames = vlt::mTimeLimit;
        vlt::mBossX = 400 << 16;
        vlt::mBossY = 180 << 16;
        vt140::Load();
    }

    void Play(int frames) {
        for (int f = 0; f < frames; ++f) {
            vlt::mMarkerHit = 0;
            Frame();
        }
    }

    // What the log holds besides the mission script's own event trace.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const std::string& m : log) {
            if (m.rfind("<", 0) != 0 && m != "Event終了") {
                errors.push_back(m);
            }
        }
        return errors;
    }
};

TEST_F(Vt140Forged, LoadsItsBlockPaletteAndSetsWithCentredHitsAndFilledMasks) {
    for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
        SCOPED_TRACE(difficulty);
        vlt::mMission.Load(26);
        vlt::mStageId = 26;
        vlt::mDifficulty = difficulty;
        vlt::gaBasePalette[200] = {};
        vt140::mAttackBits = 0xFF;
        vt140::Load();
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_EQ(vt140::mAttackBits, 0u);
        EXPECT_NE(vlt::gaBasePalette[200].peRed, 0);
        const std::vector<int32_t> column = forge::Vt140Params(difficulty);
        for (size_t i = 0; i < column.size(); ++i) {
            ASSERT_EQ(vt140::Param(static_cast<int>(i)), column[i]) << i;
        }
        testing_support::ExpectCentredHitRects(vt140::Resources());
        // The minions' aim and fire cells lie in a grid of their own below the walking ones.
        EXPECT_EQ(vt140::mMinionSet->Cell(15).left, 448);
        EXPECT_EQ(vt140::mMinionSet->Cell(16).top, 160);
        EXPECT_EQ(vt140::mMinionSet->Cell(33).left, 512);
        EXPECT_EQ(vt140::mMinionSet->Cell(33).top, 240);
        // Plane C's key index is transparent: no pixel of it is left.
        CSurface* minions = vt140::mPlanes[vt140::PLANE_C]->GetSurface();
        ASSERT_NE(minions, nullptr);
        int keyed = 0;
        for (int y = 0; y < minions->Height(); ++y) {
            for (int x = 0; x < minions->Width(); ++x) {
                keyed += minions->Row(y)[x] == vt140::MINION_KEY_INDEX;
            }
        }
        EXPECT_EQ(keyed, 0);
        vt140::Release();
        EXPECT_EQ(vt140::mHeadSet, nullptr);
        EXPECT_EQ(vt140::mPlanes[vt140::PLANE_C], nullptr);
        EXPECT_EQ(vt140::mParam, nullptr);
    }
}

TEST_F(Vt140Forged, TheMissionLoadsItsOwnColumn) {
    vlt::mMission.Load(45);
    vt140::Load();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(vt140::Param(vt140::P_IDLE_LIMIT), forge::Vt140Params(forge::VT140_M22)[vt140::P_IDLE_LIMIT]);
    vt140::Release();
}

// Every attack forced once on stage 27's NORMAL block, then free play on each difficulty's stage and in
// the mission: no logged error, and each forced attack earns its bit.
TEST_F(Vt140Forged, FightsEveryAttackAndEveryBlockWithoutALoggedError) {
    SeedRandom1(4242);
    SeedRandom2(0);
    testing_support::HookRecorder hooks;
    {
        StartStage(27, DIFFICULTY_NORMAL);
        vt140::CreateBoss(&list);
        list.Flush();
        vt140::CBoss* boss = vt140::mBoss;
        ASSERT_NE(boss, nullptr);
        int32_t* mask = &vt140::mUnit.mParamStore[vt140::P_ATTACK_MASK];
        for (uint32_t bit : {1u, 2u, 4u, 8u}) {
            SCOPED_TRACE(bit);
            for (int f = 0; f < 2000 && (boss->m_state & ~BS_WAIT_TURN) != BS_MOVE; ++f) {
                Play(1);
            }
            ASSERT_EQ(boss->m_state & ~BS_WAIT_TURN, BS_MOVE);
            *mask = static_cast<int32_t>(bit);
            boss->m_state = BS_WINDUP;
            boss->m_timer = 1;
            int f = 0;
            for (; f < 1500 && (vt140::mAttackBits & bit) == 0; ++f) {
                Play(1);
            }
            EXPECT_NE(vt140::mAttackBits & bit, 0u) << "after " << f << " frames";
            EXPECT_EQ(Errors(), std::vector<std::string>{});
        }
        *mask = 0;
        list.Clear();
        vt140::Release();
    }
    struct Run {
        int stage, difficulty, frames;
    };
    const Run runs[] = {{26, DIFFICULTY_EASY, 600}, {27, DIFFICULTY_HARD, 600}, {45, 0, 600}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.stage * 10 + run.difficulty);
        StartStage(run.stage, run.difficulty);
        vt140::CreateBoss(&list);
        list.Flush();
        Play(run.frames);
        list.Clear();
        vt140::Release();
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        log.clear();
    }
}

TEST_F(Vt140Forged, TheBossLeavesAtTheClearAndReleaseCommitsTheUnitsGroup) {
    SeedRandom1(7);
    testing_support::HookRecorder hooks;
    StartStage(26, DIFFICULTY_NORMAL);
    vt140::CreateBoss(&list);
    list.Flush();
    Play(120);
    ASSERT_NE(vt140::mBoss, nullptr);
    vt140::mAttackBits = 0x7F; // survived everything, and one bit beyond the group
    vlt::mStageClear = 1;
    Play(1);
    EXPECT_EQ(vt140::mBoss, nullptr);
    list.Clear();
    vt140::Release();
    EXPECT_EQ(vlt::mAttackBits.mWord[3], 0x3Fu << 20);
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
