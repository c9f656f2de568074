// A boss unit's resources on the forged data directory: the test runs inside the directory on a headless
// display, as a normal game, and leaves the mission state for plain stages afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "play/field_map.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/stage_table.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/capture_rig.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_stage.h"

namespace testing_support {

class UnitForgedTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(GameDataDir().empty());
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(GameDataDir());
        vlt::mGameKind = GK_NORMAL;
        vlt::mAttackBits = {};
    }
    void TearDown() override {
        vlt::mMission.Load(2); // not a mission: the mission state back to plain stages
        if (!m_oldDir.empty()) {
            std::filesystem::current_path(m_oldDir);
        }
        DisplayFixture::TearDown();
    }

private:
    std::filesystem::path m_oldDir;
};

// The same with the play's task list and a renderer, for fights on the unit's forged stages.
class UnitForgedFieldTest : public UnitForgedTest {
protected:
    explicit UnitForgedFieldTest(int listCapacity = 4096) : m_listCapacity(listCapacity) {}

    void SetUp() override {
        UnitForgedTest::SetUp();
        vlt::mRenderer = &renderer;
        list.Create(m_listCapacity, 16, 64);
        vlt::mTaskList = &list;
        vlt::mAttractMode = 0;
        vlt::mReplayPlayback = 0;
    }
    void TearDown() override {
        list.Clear();
        vlt::mTaskList = nullptr;
        vlt::mRenderer = nullptr;
        vlt::mStageClear = 0;
        vlt::mEraseState = 0;
        FreeField();
        UnitForgedTest::TearDown();
    }

    // Stage stageId at difficulty (or the mission the id names) on its forged field, which must be unit
    // unitRow's, with the marker on rig's start square at the middle of the bottom and the stage time full.
    void OpenStageField(CaptureRig& rig, int stageId, int difficulty, int unitRow) {
        vlt::mMission.Load(stageId);
        vlt::mStageId = stageId;
        vlt::mDifficulty = difficulty;
        const StageRecord* stage = GetStageRecord(stageId);
        ASSERT_NE(stage, nullptr);
        ASSERT_EQ(stage->mBossUnit, unitRow);
        ASSERT_TRUE(BuildPixelState(stage->mFieldMap, ARC_PORTRAIT));
        ASSERT_TRUE(LoadPortBits(stage->mPicture, ARC_PORTRAIT));
        ComposeField();
        rig.Begin({296, 400, 344, 440});
        vlt::mTimeFrames = vlt::mTimeLimit;
    }

    // What the log holds besides a mission script's own event trace.
    std::vector<std::string> Errors() const { return ErrorsBesideEventTrace(log); }

    Renderer renderer;
    TaskList list;

private:
    int m_listCapacity;
};

} // namespace testing_support
