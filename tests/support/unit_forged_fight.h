// A boss unit on the forged data directory, for the units' resource and fight tests: its stages' forged
// fields with a marker on a start square, the unit loaded for a difficulty or a mission, frames of play,
// every attack forced in turn, free play on several blocks, and the clear with the commit of its group.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/unit_state.h"
#include "play/bomb_shock.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/stage_table.h"
#include "runtime/archive.h"
#include "runtime/random.h"
#include "runtime/system_data.h"
#include "tests/support/capture_rig.h"
#include "tests/support/game_data.h"
#include "tests/support/play_state.h"
#include "tests/support/unit_stage.h"

namespace testing_support {

// The unit a test fights: its hooks, its globals and its live boss.
struct UnitUnderTest {
    void (*load)();
    void (*release)();
    void (*createBoss)(TaskList* list);
    BossUnitState* unit;
    CBossFrame* (*boss)();
    int row;        // its row of gaBossUnit
    int plainStage; // a stage of the unit that is not a mission
};

class UnitForgedFightTest : public UnitStageTest {
protected:
    explicit UnitForgedFightTest(const UnitUnderTest& unit) : m_under(unit) {}

    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(GameDataDir().empty());
        EnterStage(GameDataDir(), m_under.plainStage, 4242);
    }
    void TearDown() override {
        vlt::mMission.Load(m_under.plainStage); // not a mission: the mission state back to plain stages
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
        ASSERT_EQ(stage->mBossUnit, m_under.row);
        ASSERT_TRUE(BuildPixelState(stage->mFieldMap, ARC_PORTRAIT));
        ASSERT_TRUE(LoadPortBits(stage->mPicture, ARC_PORTRAIT));
        ComposeField();
        rig->Begin({296, 400, 344, 440});
        vlt::mTimeFrames = vlt::mTimeLimit;
        vlt::mBossX = 400 << 16;
        vlt::mBossY = 180 << 16;
        m_under.load();
    }

    // The boss made and in the list.
    CBossFrame* StartBoss() {
        m_under.createBoss(&list);
        list.Flush();
        return m_under.boss();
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

    // Each bit forced through param[0] from a wandering boss on stageId's NORMAL block: it must earn its bit
    // within 1,500 frames, without a logged error.
    void ForceEveryAttack(int stageId, std::initializer_list<uint32_t> bits) {
        SeedRandom1(4242);
        SeedRandom2(0);
        HookRecorder hooks;
        StartStage(stageId, DIFFICULTY_NORMAL);
        CBossFrame* boss = StartBoss();
        ASSERT_NE(boss, nullptr);
        int32_t* mask = &m_under.unit->mParamStore[0];
        for (uint32_t bit : bits) {
            SCOPED_TRACE(bit);
            for (int f = 0; f < 2000 && (boss->m_state & ~BS_WAIT_TURN) != BS_MOVE; ++f) {
                Play(1);
            }
            ASSERT_EQ(boss->m_state & ~BS_WAIT_TURN, BS_MOVE);
            *mask = static_cast<int32_t>(bit);
            boss->m_state = BS_WINDUP;
            boss->m_timer = 1;
            int f = 0;
            for (; f < 1500 && (m_under.unit->mAttackBits & bit) == 0; ++f) {
                Play(1);
            }
            EXPECT_NE(m_under.unit->mAttackBits & bit, 0u) << "after " << f << " frames";
            EXPECT_EQ(Errors(), std::vector<std::string>{});
        }
        *mask = 0;
        list.Clear();
        m_under.release();
    }

    // Free play of frames on a stage (or mission) and difficulty, without a logged error.
    void FreePlay(int stageId, int difficulty, int frames) {
        SCOPED_TRACE(stageId * 10 + difficulty);
        HookRecorder hooks;
        StartStage(stageId, difficulty);
        StartBoss();
        Play(frames);
        list.Clear();
        m_under.release();
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        log.clear();
    }

    // The boss leaves at the clear, and Release commits bits into word `word` at `shift`, those beyond the
    // group (of groupMask) dropped.
    void ExpectClearCommits(int word, uint32_t groupMask, int shift) {
        SeedRandom1(7);
        HookRecorder hooks;
        StartStage(m_under.plainStage, DIFFICULTY_NORMAL);
        StartBoss();
        Play(120);
        ASSERT_NE(m_under.boss(), nullptr);
        m_under.unit->mAttackBits = groupMask * 2 + 1; // survived everything, and one bit beyond the group
        vlt::mStageClear = 1;
        Play(1);
        EXPECT_EQ(m_under.boss(), nullptr);
        list.Clear();
        m_under.release();
        EXPECT_EQ(vlt::mAttackBits.mWord[word], groupMask << shift);
        EXPECT_TRUE(log.empty()) << log.front();
    }

private:
    UnitUnderTest m_under;
};

} // namespace testing_support
