// vt080 on the forged data directory: its block, palette and sets load without complaint for every
// difficulty and mission, the egg bullet hurts only through its mask, and Release frees everything and
// commits the unit's four bits into its group.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bosses/unit_resources.h"
#include "bosses/vt080.h"
#include "bosses/vt080_attacks.h"
#include "bosses/vt080_unit.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_sets.h"
#include "tests/support/unit_stage.h"
#include "tools/forge/params_vt080.h"

namespace {

class Vt080Forged : public testing_support::UnitStageTest {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        EnterStage(testing_support::GameDataDir(), 24, 1);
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
        vt080::Load();
    }
};

TEST_F(Vt080Forged, LoadsEachBlockWithItsPaletteAndCentredSetsAndFreesThemAgain) {
    const std::pair<int, int> loads[] = {{24, forge::VT080_EASY},
                                         {25, forge::VT080_NORMAL},
                                         {36, forge::VT080_HARD},
                                         {41, forge::VT080_M14},
                                         {60, forge::VT080_M25}};
    for (const auto& [stage, column] : loads) {
        SCOPED_TRACE(stage);
        vlt::gaBasePalette[200] = {};
        vt080::mAttackBits = 0xFF;
        LoadFor(stage, column < 3 ? column : 0);
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_EQ(vt080::mAttackBits, 0u);
        EXPECT_NE(vlt::gaBasePalette[200].peGreen, 0);
        const std::vector<int32_t> values = forge::Vt080Params(column);
        for (size_t i = 0; i < values.size(); ++i) {
            ASSERT_EQ(vt080::Param(static_cast<int>(i)), values[i]) << i;
        }
        testing_support::ExpectCentredHitRects(vt080::Resources());
        vt080::Release();
        EXPECT_EQ(vt080::mBossSprites, nullptr);
        EXPECT_EQ(vt080::mEggShotSprites, nullptr);
        EXPECT_EQ(vt080::mPlanes[vt080::PLANE_B], nullptr);
        EXPECT_EQ(vt080::mParam, nullptr);
    }
}

TEST_F(Vt080Forged, AnEggBulletHurtsWhereItsMaskMeetsTheMarkerNotOverItsWholeCell) {
    LoadFor(24, DIFFICULTY_NORMAL);
    vlt::mPlayFlags = PF_PLAYING;
    vlt::mEraseState = 0;
    vlt::mCutting = 0;
    struct Case {
        int dx, dy;
        bool hurts;
    };
    // The marker box reaches 2 pixels about its centre; the cell spans 8 pixels about the bullet's.
    const Case cases[] = {{0, 0, true}, {3, 0, true}, {0, -4, true}, {6, 6, false}, {-6, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx * 100 + c.dy);
        vt080::CAttack8Shot shot(200 << 16, 200 << 16, 0);
        shot.m_vx = shot.m_vy = 0;
        vlt::mMarkerX = 200 + c.dx;
        vlt::mMarkerY = 200 + c.dy;
        vlt::mMarkerHit = 0;
        ASSERT_TRUE(shot.Update());
        EXPECT_EQ((vlt::mMarkerHit & 1) != 0, c.hurts);
        // Its whole cell is its hit rectangle: the rectangle test alone would hurt in every case.
        EXPECT_EQ(vt080::mEggShotSprites->HitMarker(shot.m_x, shot.m_y, 0x10000) & 1, 1);
    }
    vt080::Release();
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(Vt080Forged, ReleaseAfterAClearCommitsTheFourBitsIntoWordTwo) {
    struct Case {
        int kind;
        uint8_t clear, playback;
        uint32_t word2;
    };
    const Case cases[] = {
        {GK_NORMAL, 1, 0, 0xFu << 8},
        {GK_SCORE_ATTACK, 1, 0, 0xFu << 8},
        {GK_NORMAL, 0, 0, 0},
        {GK_NORMAL, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.clear * 10 + c.playback);
        vlt::mAttackBits = {};
        LoadFor(24, DIFFICULTY_NORMAL);
        vt080::mAttackBits = 0x3F; // two bits beyond the group
        vlt::mGameKind = c.kind;
        vlt::mStageClear = c.clear;
        vlt::mReplayPlayback = c.playback;
        vt080::Release();
        EXPECT_EQ(vlt::mAttackBits.mWord[2], c.word2);
        vlt::mStageClear = 0;
        vlt::mReplayPlayback = 0;
        vlt::mGameKind = GK_NORMAL;
    }
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
