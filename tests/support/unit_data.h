// A boss unit on the forged data directory, for the units' resource tests: its Load for each block with
// the block, palette and sets checked, Release freeing everything again and committing its group, and the
// shots that hurt only through their masks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "bosses/shot.h"
#include "bosses/unit_resources.h"
#include "bosses/unit_state.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_sets.h"
#include "tests/support/unit_stage.h"

namespace testing_support {

// A unit's hooks and tables.
struct UnitUnderTest {
    void (*load)();
    void (*release)();
    BossUnitState* unit;
    const UnitResources& (*resources)();
    std::vector<int32_t> (*column)(int); // its parameter table's column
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

    // Loads the block of a stage (for a difficulty) or mission, which is the table's column, with the
    // unit's colours, its bits cleared and every set centred; then Release frees it all.
    void ExpectBlockLoads(const UnitUnderTest& u, int stageId, int column) {
        vlt::gaBasePalette[200] = {};
        u.unit->mAttackBits = 0xFF;
        LoadFor(u, stageId, column < 3 ? column : 0);
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_EQ(u.unit->mAttackBits, 0u);
        EXPECT_NE(vlt::gaBasePalette[200].peGreen, 0);
        const std::vector<int32_t> values = u.column(column);
        for (size_t i = 0; i < values.size(); ++i) {
            ASSERT_EQ(UnitParam(*u.unit, static_cast<int>(i)), values[i]) << i;
        }
        const UnitResources& r = u.resources();
        ExpectCentredHitRects(r);
        u.release();
        for (int s = 0; s < r.mSetCount; ++s) {
            EXPECT_EQ(r.mSets[s].mSet->get(), nullptr) << s;
        }
        for (int p = 0; p < r.mPlaneCount; ++p) {
            EXPECT_EQ(r.mPlanes[p], nullptr) << p;
        }
        EXPECT_EQ(u.unit->mParam, nullptr);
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

} // namespace testing_support
