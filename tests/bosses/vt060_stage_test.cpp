// Unit vt060 on its forged data: a stage's field built from its own entries, the unit loaded for NORMAL with
// every hit rectangle centred, a scripted marker that claims a pocket, every attack forced in turn and then
// free play, the clear and the release, all without a logged error.
#include <gtest/gtest.h>

#include "bosses/boss_frame.h"
#include "bosses/unit_resources.h"
#include "bosses/vt060.h"
#include "bosses/vt060_attacks.h"
#include "bosses/vt060_unit.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_stage.h"

namespace {

class Vt060Stage : public testing_support::UnitStageTest {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        EnterStage(testing_support::GameDataDir(), 6, 6 * 7919u + 3);
    }
};

TEST_F(Vt060Stage, PlaysEveryAttackToItsCreditAndClearsWithoutComplaint) {
    const StageRecord* stage = GetStageRecord(6);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->mBossUnit, vt060::UNIT_ROW);
    EXPECT_EQ(gaBossUnit[vt060::UNIT_ROW].CreateBoss, &vt060::CreateBoss);
    OpenField(*stage);

    vlt::gaBasePalette[192] = {};
    vt060::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_NE(vlt::gaBasePalette[192].peRed, 0);
    // Every set that hits has a hit rectangle about its cell's centre.
    const UnitResources& r = vt060::Resources();
    for (int s = 0; s < r.mSetCount; ++s) {
        const SpriteSetRow& row = r.mSets[s];
        SCOPED_TRACE(s);
        ASSERT_NE(row.mSet->get(), nullptr);
        const RECT& hit = (*row.mSet)->HitRect();
        const int cx = row.mW / 2 - row.mHotX, cy = row.mH / 2 - row.mHotY;
        EXPECT_LT(hit.left, cx);
        EXPECT_GT(hit.right, cx);
        EXPECT_LT(hit.top, cy);
        EXPECT_GT(hit.bottom, cy);
    }

    vt060::CreateBoss(&list);
    list.Flush();
    vt060::CBoss* boss = vt060::mBoss;
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->MinionCount(), vt060::Param(vt060::P_MINIONS));
    ASSERT_TRUE(rig->Cut({{320, 200}, {300, 200}, {300, 240}, {304, 240}}));
    Frame();
    EXPECT_GT(UnitPixels(), 1000); // the boss and the minions draw in the unit's colours

    int32_t* mask = &vt060::mUnit.mParamStore[vt060::P_ATTACK_MASK];
    for (int bit = 0; bit < vt060::ATTACK_ROW_COUNT; ++bit) {
        SCOPED_TRACE(bit);
        vt060::mAttackBits &= ~(1u << bit);
        EXPECT_GT(PlayAttackToCredit(*boss, *mask, 1u << bit, vt060::mAttackBits, 1u << bit,
                                     vt060::Param(vt060::P_IDLE_LIMIT)),
                  0);
        ASSERT_TRUE(log.empty()) << log.front();
    }

    *mask = 0;
    EXPECT_TRUE(PlayFree(1800));
    EXPECT_TRUE(log.empty()) << log.front();

    PlayClear(300);
    EXPECT_EQ(vt060::mBoss, nullptr);
    const uint32_t earned = vt060::mAttackBits;
    list.Clear();
    vt060::Release();
    EXPECT_EQ(vt060::mParam, nullptr);
    EXPECT_EQ((vlt::mAttackBits.mWord[1] >> 18) & 0xFF, earned & 0xFF);
    EXPECT_EQ(earned & 0x7F, 0x7Fu);
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
