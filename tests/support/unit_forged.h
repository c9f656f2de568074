// A boss unit on the forged data directory, for the units' resource and fight tests. UnitForgedTest runs
// inside the directory on a headless display, as a normal game, and leaves the mission state for plain
// stages afterwards; UnitForgedFieldTest adds the play's task list and a renderer for the unit's forged
// fields. UnitDataTest checks a unit's Release committing its group, and the shots that hurt only through
// their masks.
// UnitForgedFightTest fights the unit on its forged fields: the unit loaded for a difficulty or a mission,
// frames of play, every attack forced in turn, free play on several blocks, and the clear with the commit
// of its group.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/shot.h"
#include "bosses/unit_resources.h"
#include "bosses/unit_state.h"
#include "play/bomb_shock.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
#include "play/stage_table.h"
#include "runtime/archive.h"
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

namespace testing_support {

// Stage stageId at difficulty (or the mission the id names) on its forged field, which must be unit
// unitRow's, with the marker on rig's start square at the middle of the bottom and the stage time full.
inline void OpenForgedStageField(CaptureRig& rig, int stageId, int difficulty, int unitRow) {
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
        OpenForgedStageField(rig, stageId, difficulty, unitRow);
    }

    // What the log holds besides a mission script's own event trace.
    std::vector<std::string> Errors() const { return ErrorsBesideEventTrace(log); }

    Renderer renderer;
    TaskList list;

private:
    int m_listCapacity;
};

// The unit a test works on: its hooks and its globals; for a fight its live boss, its gaBossUnit row, a
// stage of its that is not a mission and its boss's start point.
struct UnitUnderTest {
    UnitUnderTest(void (*load_)(), void (*release_)(), void (*createBoss_)(TaskList*), BossUnitState* unit_,
                  CBossFrame* (*boss_)(), int row_, int plainStage_, int32_t bossX_ = 400,
                  int32_t bossY_ = 180)
        : load(load_), release(release_), createBoss(createBoss_), unit(unit_), boss(boss_), row(row_),
          plainStage(plainStage_), bossX(bossX_), bossY(bossY_) {}
    UnitUnderTest(void (*load_)(), void (*release_)(), BossUnitState* unit_)
        : load(load_), release(release_), unit(unit_) {}

    void (*load)();
    void (*release)();
    void (*createBoss)(TaskList* list) = nullptr;
    BossUnitState* unit;
    CBossFrame* (*boss)() = nullptr;
    int row = -1;        // its row of gaBossUnit
    int plainStage = -1; // a stage of the unit that is not a mission
    int32_t bossX = 400; // the boss's start point
    int32_t bossY = 180;
};

// Where a masked shot stands from the marker, and whether it hurts there.
struct MaskCase {
    int dx, dy;
    bool hurts;
};

class UnitDataTest : public UnitStageTest {
protected:
    explicit UnitDataTest(int firstStage) : m_firstStage(firstStage) {}

    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(GameDataDir().empty());
        EnterStage(GameDataDir(), m_firstStage, 1);
    }
    void TearDown() override {
        vlt::mMission.Load(2); // not a mission: the mission state back to plain stages
        UnitStageTest::TearDown();
    }

    // The unit for a stage or mission id and a difficulty.
    void LoadFor(const UnitUnderTest& u, int stageId, int difficulty) {
        vlt::mMission.Load(stageId);
        vlt::mStageId = stageId;
        vlt::mDifficulty = difficulty;
        u.load();
    }

    // Release commits the bits of the group (two bits beyond it are dropped) shifted into its word, only
    // after a clear of a normal game or a score attack, not in a playback.
    void ExpectCommits(const UnitUnderTest& u, int stageId, int word, uint32_t group, int shift) {
        struct Case {
            int kind;
            uint8_t clear, playback;
            bool commits;
        };
        const Case cases[] = {{GK_NORMAL, 1, 0, true},
                              {GK_SCORE_ATTACK, 1, 0, true},
                              {GK_NORMAL, 0, 0, false},
                              {GK_NORMAL, 1, 1, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kind * 100 + c.clear * 10 + c.playback);
            vlt::mAttackBits = {};
            LoadFor(u, stageId, DIFFICULTY_NORMAL);
            u.unit->mAttackBits = group * 4 + 3;
            vlt::mGameKind = c.kind;
            vlt::mStageClear = c.clear;
            vlt::mReplayPlayback = c.playback;
            u.release();
            EXPECT_EQ(vlt::mAttackBits.mWord[word], c.commits ? ((group * 4 + 3) & group) << shift : 0u);
            vlt::mStageClear = 0;
            vlt::mReplayPlayback = 0;
            vlt::mGameKind = GK_NORMAL;
        }
        EXPECT_TRUE(log.empty()) << log.front();
    }

    // A standing shot made at (200, 200) hurts the marker only where its mask meets the marker box, while
    // its set's hit rectangle would hurt in every case.
    void ExpectMaskOnlyHits(const std::function<std::unique_ptr<CShotBase>()>& make, const SpriteSet* set,
                            std::initializer_list<MaskCase> cases) {
        ASSERT_NE(set, nullptr);
        vlt::mPlayFlags = PF_PLAYING;
        vlt::mEraseState = 0;
        vlt::mCutting = 0;
        for (const MaskCase& c : cases) {
            SCOPED_TRACE(c.dx * 100 + c.dy);
            std::unique_ptr<CShotBase> shot = make();
            shot->m_vx = shot->m_vy = 0;
            vlt::mMarkerX = 200 + c.dx;
            vlt::mMarkerY = 200 + c.dy;
            vlt::mMarkerHit = 0;
            ASSERT_TRUE(shot->Update());
            EXPECT_EQ((vlt::mMarkerHit & 1) != 0, c.hurts);
            EXPECT_EQ(set->HitMarker(shot->m_x, shot->m_y, 0x10000) & 1, 1);
        }
    }

private:
    int m_firstStage;
};

// The unit fought on its forged stages, from the forged data directory at its plain stage.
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

    // The stage's forged field, the marker on a start square in the middle of the bottom, the boss on its
    // start point; then the unit for the difficulty (or the mission the id names).
    void StartStage(int stageId, int difficulty) {
        rig.reset(); // an old rig frees its field
        rig = std::make_unique<CaptureRig>();
        ASSERT_NO_FATAL_FAILURE(OpenForgedStageField(*rig, stageId, difficulty, m_under.row));
        vlt::mBossX = m_under.bossX << 16;
        vlt::mBossY = m_under.bossY << 16;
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
