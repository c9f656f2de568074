// Unit vt080 on its forged data: a stage's field built from its own entries, the unit loaded for NORMAL,
// a scripted marker that claims a pocket, every attack forced in turn and then free play, the clear and
// the release, all without a logged error; on the first half and the second.
#include <gtest/gtest.h>

#include "bosses/boss_frame.h"
#include "bosses/vt080.h"
#include "bosses/vt080_attacks.h"
#include "bosses/vt080_unit.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_stage.h"

namespace {

// The boss of the play's list.
vt080::CBoss* FindBoss(TaskList& list) {
    for (list.Begin(BOSS_LAYER); !list.IsEnd(); list.Next()) {
        if (auto* boss = dynamic_cast<vt080::CBoss*>(list.GetCurrent())) {
            return boss;
        }
    }
    return nullptr;
}

class Vt080Stage : public testing_support::UnitStageTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        EnterStage(testing_support::GameDataDir(), GetParam(), static_cast<uint32_t>(GetParam()) * 7919u + 3);
    }
};

TEST_P(Vt080Stage, PlaysEveryAttackToItsCreditAndClearsWithoutComplaint) {
    const StageRecord* stage = GetStageRecord(GetParam());
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->mBossUnit, vt080::UNIT_ROW);
    EXPECT_EQ(gaBossUnit[vt080::UNIT_ROW].CreateBoss, &vt080::CreateBoss);
    OpenField(*stage);
    ASSERT_FALSE(HasFatalFailure());
    vlt::gaBasePalette[192] = {};
    vt080::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_NE(vlt::gaBasePalette[192].peGreen, 0);
    vt080::CreateBoss(&list);
    list.Flush();
    vt080::CBoss* boss = FindBoss(list);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->MinionCount(), vt080::MINION_COUNT);

    ASSERT_TRUE(rig->Cut({{320, 200}, {300, 200}, {300, 240}, {304, 240}}));
    Frame();
    EXPECT_GT(UnitPixels(), 1000); // the boss and the minions draw in the unit's colours

    // Every attack forced in turn; each earns its own bit.
    int32_t* mask = &vt080::mUnit.mParamStore[vt080::P_ATTACK_MASK];
    for (const uint32_t bit :
         {vt080::ATTACK_SPRAY, vt080::ATTACK_SHELLS, vt080::ATTACK_FANS, vt080::ATTACK_WALKER}) {
        SCOPED_TRACE(bit);
        vt080::mAttackBits &= ~bit;
        const int32_t idle = vt080::Param(vt080::P_IDLE_LIMIT);
        EXPECT_GT(PlayAttackToCredit(*boss, *mask, bit, vt080::mAttackBits, bit, idle), 0);
        ASSERT_TRUE(log.empty()) << log.front();
    }

    // Free play: the boss chooses for itself.
    *mask = 0;
    EXPECT_TRUE(PlayFree(1200));
    EXPECT_TRUE(log.empty()) << log.front();

    // The clear: the boss leaves, its bullets, walkers and eggs turn into chips, and the release records
    // what was earned.
    PlayClear(300);
    EXPECT_EQ(FindBoss(list), nullptr);
    EXPECT_EQ(vt080::mBossState, nullptr);
    int left = 0;
    for (list.Begin(SHOT_LAYER); !list.IsEnd(); list.Next()) {
        ++left;
    }
    EXPECT_EQ(left, 0);
    const uint32_t earned = vt080::mAttackBits;
    list.Clear();
    vt080::Release();
    EXPECT_EQ(vt080::mParam, nullptr);
    EXPECT_EQ((vlt::mAttackBits.mWord[2] >> 8) & 0xF, earned & 0xF);
    EXPECT_EQ(earned, 0xFu);
    EXPECT_TRUE(log.empty()) << log.front();
}

// The first half and the second half of its first stage.
INSTANTIATE_TEST_SUITE_P(Stages, Vt080Stage, ::testing::Values(24, 25));

} // namespace
