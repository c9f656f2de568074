// Unit vt110 on its forged data: a stage's field built from its own entries, the unit loaded for NORMAL,
// a scripted marker that claims a pocket, every attack forced in turn and then free play, the clear and
// the release, all without a logged error; on the first half and the second.
#include <gtest/gtest.h>

#include "bosses/boss_frame.h"
#include "bosses/vt110.h"
#include "bosses/vt110_attacks.h"
#include "bosses/vt110_unit.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_stage.h"

namespace {

// The boss of the play's list.
vt110::CBoss* FindBoss(TaskList& list) {
    for (list.Begin(BOSS_LAYER); !list.IsEnd(); list.Next()) {
        if (auto* boss = dynamic_cast<vt110::CBoss*>(list.GetCurrent())) {
            return boss;
        }
    }
    return nullptr;
}

class Vt110Stage : public testing_support::UnitStageTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        EnterStage(testing_support::GameDataDir(), GetParam(), static_cast<uint32_t>(GetParam()) * 7919u + 3);
    }
};

TEST_P(Vt110Stage, PlaysEveryAttackToItsCreditAndClearsWithoutComplaint) {
    const StageRecord* stage = GetStageRecord(GetParam());
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->mBossUnit, vt110::UNIT_ROW);
    EXPECT_EQ(gaBossUnit[vt110::UNIT_ROW].CreateBoss, &vt110::CreateBoss);
    OpenField(*stage);
    ASSERT_FALSE(HasFatalFailure());
    vlt::gaBasePalette[192] = {};
    vt110::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_NE(vlt::gaBasePalette[192].peGreen, 0);
    vt110::CreateBoss(&list);
    list.Flush();
    vt110::CBoss* boss = FindBoss(list);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->MinionCount(), vt110::MINION_COUNT);

    ASSERT_TRUE(rig->Cut({{320, 200}, {300, 200}, {300, 240}, {304, 240}}));
    Frame();
    EXPECT_GT(UnitPixels(), 1000); // the boss and the minions draw in the unit's colours

    // Every attack forced in turn; each earns its own bit.
    int32_t* mask = &vt110::mUnit.mParamStore[vt110::P_ATTACK_MASK];
    for (uint32_t bit = vt110::ATTACK_SWING; bit <= vt110::ATTACK_SATELLITE_VOLLEYS; bit <<= 1) {
        SCOPED_TRACE(bit);
        vt110::mAttackBits &= ~bit;
        const int32_t idle = vt110::Param(vt110::P_IDLE_LIMIT);
        EXPECT_GT(PlayAttackToCredit(*boss, *mask, bit, vt110::mAttackBits, bit, idle), 0);
        ASSERT_TRUE(log.empty()) << log.front();
    }

    // Free play: the boss chooses for itself.
    *mask = 0;
    EXPECT_TRUE(PlayFree(1200));
    EXPECT_TRUE(log.empty()) << log.front();

    // The clear: the boss leaves, its shots turn into chips and its sparks burn out, and the release
    // records what was earned.
    PlayClear(300);
    EXPECT_EQ(FindBoss(list), nullptr);
    EXPECT_EQ(vt110::mBossState, nullptr);
    int left = 0;
    for (list.Begin(SHOT_LAYER); !list.IsEnd(); list.Next()) {
        ++left;
    }
    EXPECT_EQ(left, 0);
    const uint32_t earned = vt110::mAttackBits;
    list.Clear();
    vt110::Release();
    EXPECT_EQ(vt110::mParam, nullptr);
    EXPECT_EQ(vlt::mAttackBits.mWord[3] & 0xFF, earned & 0xFF);
    EXPECT_EQ(earned & 0x7F, 0x7Fu);
    EXPECT_TRUE(log.empty()) << log.front();
}

// The first half and the second half of its first stage.
INSTANTIATE_TEST_SUITE_P(Stages, Vt110Stage, ::testing::Values(22, 23));

} // namespace
