// vt110 on the forged data directory: its block, palette and sets load without complaint for every
// difficulty and mission, the arrows hurt only through their masks, and Release frees everything and
// commits the unit's eight bits into its group.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bosses/unit_resources.h"
#include "bosses/vt110.h"
#include "bosses/vt110_attacks.h"
#include "bosses/vt110_unit.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_sets.h"
#include "tests/support/unit_stage.h"
#include "tools/forge/params_vt110.h"

namespace {

class Vt110Forged : public testing_support::UnitStageTest {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        EnterStage(testing_support::GameDataDir(), 22, 1);
    }
    void TearDown() override {
        vlt::mMission.Load(2); // not a mission: the mission state back to plain stages
        UnitStageTest::TearDown();
    }

    // The unit for a stage or mission id and a difficulty.
    void LoadFor(int stageId, int difficulty) {
        vlt::mMission.Load(stageId);
        vlt::mStageId = stageId;
        vlt::mDifficulty = difficulty;
        vt110::Load();
    }
};

TEST_F(Vt110Forged, LoadsEachBlockWithItsPaletteAndCentredSetsAndFreesThemAgain) {
    const std::pair<int, int> loads[] = {{22, forge::VT110_EASY},
                                         {23, forge::VT110_NORMAL},
                                         {34, forge::VT110_HARD},
                                         {44, forge::VT110_M10},
                                         {61, forge::VT110_M28}};
    for (const auto& [stage, column] : loads) {
        SCOPED_TRACE(stage);
        vlt::gaBasePalette[200] = {};
        vt110::mAttackBits = 0xFF;
        LoadFor(stage, column < 3 ? column : 0);
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_EQ(vt110::mAttackBits, 0u);
        EXPECT_NE(vlt::gaBasePalette[200].peGreen, 0);
        const std::vector<int32_t> values = forge::Vt110Params(column);
        for (size_t i = 0; i < values.size(); ++i) {
            ASSERT_EQ(vt110::Param(static_cast<int>(i)), values[i]) << i;
        }
        testing_support::ExpectCentredHitRects(vt110::Resources());
        vt110::Release();
        EXPECT_EQ(vt110::mBossSet, nullptr);
        EXPECT_EQ(vt110::mArrowSetB, nullptr);
        EXPECT_EQ(vt110::mPlanes[vt110::PLANE_B], nullptr);
        EXPECT_EQ(vt110::mParam, nullptr);
    }
}

TEST_F(Vt110Forged, AnArrowHurtsWhereItsMaskMeetsTheMarkerNotOverItsWholeCell) {
    LoadFor(22, DIFFICULTY_NORMAL);
    vlt::mPlayFlags = PF_PLAYING;
    vlt::mEraseState = 0;
    vlt::mCutting = 0;
    struct Case {
        int dx, dy;
        bool hurts;
    };
    // The marker box reaches 2 pixels about its centre; the cell spans 16 pixels about the arrow's.
    const Case cases[] = {{0, 0, true}, {6, 0, true}, {0, -8, true}, {11, 11, false}, {-12, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx * 100 + c.dy);
        vt110::CAttack4Shot shot(200 << 16, 200 << 16, 0);
        shot.m_vx = shot.m_vy = 0;
        vlt::mMarkerX = 200 + c.dx;
        vlt::mMarkerY = 200 + c.dy;
        vlt::mMarkerHit = 0;
        ASSERT_TRUE(shot.Update());
        EXPECT_EQ((vlt::mMarkerHit & 1) != 0, c.hurts);
        // Its whole cell is its hit rectangle: the rectangle test alone would hurt in every case.
        EXPECT_EQ(vt110::mArrowSetB->HitMarker(shot.m_x, shot.m_y, 0x10000) & 1, 1);
    }
    vt110::Release();
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(Vt110Forged, ReleaseAfterAClearCommitsTheEightBitsIntoWordThree) {
    struct Case {
        int kind;
        uint8_t clear, playback;
        uint32_t word3;
    };
    const Case cases[] = {
        {GK_NORMAL, 1, 0, 0xFFu},
        {GK_SCORE_ATTACK, 1, 0, 0xFFu},
        {GK_NORMAL, 0, 0, 0},
        {GK_NORMAL, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.clear * 10 + c.playback);
        vlt::mAttackBits = {};
        LoadFor(22, DIFFICULTY_NORMAL);
        vt110::mAttackBits = 0x3FF; // two bits beyond the group
        vlt::mGameKind = c.kind;
        vlt::mStageClear = c.clear;
        vlt::mReplayPlayback = c.playback;
        vt110::Release();
        EXPECT_EQ(vlt::mAttackBits.mWord[3], c.word3);
        vlt::mStageClear = 0;
        vlt::mReplayPlayback = 0;
        vlt::mGameKind = GK_NORMAL;
    }
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
