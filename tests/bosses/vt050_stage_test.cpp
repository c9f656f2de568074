// Unit vt050 on its forged data: a stage's field built from its own entries, the unit loaded for NORMAL,
// a scripted marker that claims a pocket, every attack forced in turn and then free play, the clear and
// the release, all without a logged error.
#include <gtest/gtest.h>

#include "bosses/boss_frame.h"
#include "bosses/vt050.h"
#include "bosses/vt050_attacks.h"
#include "bosses/vt050_unit.h"
#include "play/bomb_shock.h"
#include "play/claim_fill.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/archive.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_stage.h"

namespace {

using testing_support::CaptureRig;

class Vt050Stage : public testing_support::UnitStageTest {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        EnterStage(testing_support::GameDataDir(), 14, 14 * 7919u + 3);
    }
};

TEST_F(Vt050Stage, PlaysEveryAttackToItsCreditAndClearsWithoutComplaint) {
    const StageRecord* stage = GetStageRecord(14);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->mBossUnit, vt050::UNIT_ROW);
    EXPECT_EQ(gaBossUnit[vt050::UNIT_ROW].CreateBoss, &vt050::CreateBoss);
    OpenField(*stage);

    vlt::gaBasePalette[192] = {};
    vt050::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_NE(vlt::gaBasePalette[192].peBlue, 0);
    vt050::CreateBoss(&list);
    list.Flush();
    vt050::CBoss* boss = vt050::mBoss;
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->MinionCount(), vt050::MINION_COUNT);

    ASSERT_TRUE(rig->Cut({{320, 200}, {300, 200}, {300, 240}, {304, 240}}));
    Frame();
    EXPECT_GT(UnitPixels(), 1000); // the boss and the minions draw in the unit's colours

    // Every attack forced in turn; each earns its own bit, which is not its mask bit.
    const uint32_t earns[] = {vt050::EARN_FORMATION, vt050::EARN_SPRAY, vt050::EARN_CAGE,
                              vt050::EARN_DARKNESS, vt050::EARN_CANNONS};
    int32_t* mask = &vt050::mUnit.mParamStore[vt050::P_ATTACK_MASK];
    for (int bit = 0; bit < vt050::ATTACK_ROW_COUNT; ++bit) {
        SCOPED_TRACE(bit);
        vt050::mAttackBits &= ~earns[bit];
        EXPECT_GT(PlayAttackToCredit(*boss, *mask, 1u << bit, vt050::mAttackBits, earns[bit],
                                     vt050::Param(vt050::P_IDLE_LIMIT)),
                  0);
        ASSERT_TRUE(log.empty()) << log.front();
    }
    // The darkness has given its colours back.
    for (int i = 192; i < 256; ++i) {
        if (vt050::IsDarkenedEntry(i)) {
            EXPECT_EQ(vlt::gaPalette[i].peRed, vlt::gaBasePalette[i].peRed) << i;
        }
    }

    // Free play: the boss chooses for itself.
    *mask = 0;
    EXPECT_TRUE(PlayFree(1800));
    EXPECT_TRUE(log.empty()) << log.front();

    // The clear: the boss leaves, its bullets turn into chips, and the release records what was earned.
    PlayClear(300);
    EXPECT_EQ(vt050::mBoss, nullptr);
    const uint32_t earned = vt050::mAttackBits;
    list.Clear();
    vt050::Release();
    EXPECT_EQ(vt050::mParam, nullptr);
    EXPECT_EQ((vlt::mAttackBits.mWord[1] >> 12) & 0x3F, earned & 0x3F);
    EXPECT_EQ(earned & 0x1F, 0x1Fu);
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
