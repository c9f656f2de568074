// Unit vt100 on its forged data: a stage's field built from its own entries, the unit loaded for NORMAL,
// a scripted marker that claims a pocket, every attack forced in turn and then a stretch of free play, the
// clear and the release, all without a logged error.
#include <gtest/gtest.h>

#include "bosses/boss_frame.h"
#include "bosses/vt100.h"
#include "bosses/vt100_attacks.h"
#include "bosses/vt100_unit.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_stage.h"

namespace {

class Vt100Stage : public testing_support::UnitStageTest {};

TEST_F(Vt100Stage, PlaysEveryAttackToItsCreditAndClearsWithoutComplaint) {
    ASSERT_FALSE(testing_support::GameDataDir().empty());
    EnterStage(testing_support::GameDataDir(), 29, 29 * 7919u + 3);
    const StageRecord* stage = GetStageRecord(29);
    ASSERT_NE(stage, nullptr);
    OpenField(*stage);
    ASSERT_EQ(stage->mBossUnit, vt100::UNIT_ROW);
    EXPECT_EQ(gaBossUnit[vt100::UNIT_ROW].CreateBoss, &vt100::CreateBoss);

    vlt::gaBasePalette[192] = {};
    vt100::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_NE(vlt::gaBasePalette[192].peBlue, 0); // the unit's colours arrived
    vt100::CreateBoss(&list);
    list.Flush();
    ASSERT_NE(vt100::mBossState, nullptr);
    CBossFrame* boss = nullptr;
    for (list.Begin(BOSS_LAYER); !list.IsEnd(); list.Next()) {
        boss = dynamic_cast<CBossFrame*>(list.GetCurrent());
    }
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->MinionCount(), vt100::MINION_COUNT);

    // A pocket off the start's left side, cut before the boss has begun to attack.
    ASSERT_TRUE(rig->Cut({{320, 200}, {300, 200}, {300, 240}, {304, 240}}));
    Frame();
    EXPECT_GT(UnitPixels(), 1000); // the boss and the minions draw in the unit's colours

    // Every attack forced in turn.
    int32_t* mask = &vt100::mUnit.mParamStore[vt100::P_ATTACK_MASK];
    for (int bit = 0; bit < vt100::ATTACK_ROW_COUNT; ++bit) {
        SCOPED_TRACE(bit);
        vt100::mAttackBits &= ~(1u << bit);
        EXPECT_GT(PlayAttackToCredit(*boss, *mask, 1u << bit, vt100::mAttackBits, 1u << bit,
                                     vt100::Param(vt100::P_IDLE_LIMIT), 2000),
                  0);
        ASSERT_TRUE(log.empty()) << log.front();
    }
    EXPECT_EQ(vt100::mPodCount, vt100::POD_COUNT_FIRST + vt100::POD_COUNT_STEP);

    // Free play: the boss chooses for itself.
    *mask = 0;
    EXPECT_TRUE(PlayFree(1800));
    EXPECT_TRUE(log.empty()) << log.front();

    // The clear: the boss leaves, its bullets turn into chips, and the release records what was earned.
    PlayClear(300);
    EXPECT_EQ(vt100::mBossState, nullptr);
    EXPECT_EQ(vt100::mPool, nullptr);
    const uint32_t earned = vt100::mAttackBits;
    list.Clear();
    vt100::Release();
    EXPECT_EQ(vt100::mParam, nullptr);
    EXPECT_EQ((vlt::mAttackBits.mWord[2] >> 20) & 0x1FF, earned & 0x1FF);
    EXPECT_EQ(earned & 0xFF, 0xFFu);
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
