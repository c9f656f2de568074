// Unit vt130 on the forged data: its entries load with centred hit boxes and a block that keeps the reading
// rules, and on its stage's field a scripted marker claims a pocket while every attack is forced in turn
// (choice bit 4 twice, so that both beam attacks come) until its bit is earned, then free play, a bomb, the
// clear and the release, all without a logged error.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/vt130.h"
#include "bosses/vt130_attacks.h"
#include "bosses/vt130_unit.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/archive.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/system_data.h"
#include "tests/support/capture_rig.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_sets.h"
#include "tests/support/unit_stage.h"
#include "tools/forge/params_vt130.h"

namespace {

constexpr int kStage = 28;

TEST(Vt130Params, EveryColumnKeepsTheReadingRules) {
    for (int column = 0; column < forge::VT130_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        const std::vector<std::string> problems = forge::Vt130ParamProblems(column);
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_EQ(forge::Vt130Params(column).size(), static_cast<size_t>(vt130::P_FIELDS));
    }
}

class Vt130Stage : public testing_support::UnitStageTest {
protected:
    void SetUp() override {
        UnitStageTest::SetUp();
        EnterForgedStage(kStage, 1313);
    }
    bool BossMoving() const { return Wandering(vt130::mBossState); }
};

TEST_F(Vt130Stage, EarnsEveryAttackAndClearsWithoutComplaint) {
    const StageRecord* stage = GetStageRecord(kStage);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->mBossUnit, vt130::UNIT_ROW);
    OpenField(*stage);

    vlt::gaBasePalette[200] = {};
    vt130::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_NE(vlt::gaBasePalette[200].peRed, 0); // the unit's colours arrived
    testing_support::ExpectCentredHitRects(vt130::Resources());
    vt130::CreateBoss(&list);
    list.Flush();
    ASSERT_NE(vt130::mBoss, nullptr);
    vt130::CBoss* boss = vt130::mBoss;
    EXPECT_EQ(boss->MinionCount(), vt130::Param(vt130::P_MINIONS));

    ASSERT_TRUE(rig->Cut({{320, 200}, {300, 200}, {300, 240}, {304, 240}}));
    Frame();

    int32_t* mask = &vt130::mUnit.mParamStore[vt130::P_ATTACK_MASK];
    uint32_t earned = 0;
    const struct {
        uint32_t choose, earn;
    } steps[] = {{0x01, 0x01}, {0x02, 0x02}, {0x04, 0x0C}, {0x08, 0x10}, {0x10, 0x20}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.choose);
        // Choice bit 4 starts one of the two beam attacks: force it until both are earned.
        for (int tries = 0; tries < 8 && (earned & step.earn) != step.earn; ++tries) {
            for (int f = 0; f < 3000 && !BossMoving(); ++f) {
                Frame();
            }
            ASSERT_TRUE(BossMoving());
            const uint32_t before = vt130::mAttackBits;
            *mask = static_cast<int32_t>(step.choose);
            boss->m_state = BS_WINDUP;
            boss->m_timer = 1;
            vlt::mSystemData.mSettings = CFG_HIT_DISP.Set(vlt::mSystemData.mSettings, tries % 2 == 1);
            int f = 0;
            while (f < 4000 && (vt130::mAttackBits & step.earn & ~before) == 0) {
                Frame();
                ++f;
            }
            EXPECT_NE(vt130::mAttackBits & step.earn & ~before, 0u) << "after " << f << " frames";
            earned |= vt130::mAttackBits & step.earn;
            vt130::mAttackBits &= ~step.earn;
            ASSERT_TRUE(log.empty()) << log.front();
        }
        EXPECT_EQ(earned & step.earn, step.earn);
    }
    vlt::mSystemData.mSettings = CFG_HIT_DISP.Set(vlt::mSystemData.mSettings, 0);
    EXPECT_EQ(vlt::mSpeedBoost, 0); // the rings gave the marker back
    EXPECT_EQ(vlt::mMarkerLarge, 0);

    // Free play: the boss chooses for itself and the minions fire.
    *mask = 0;
    vt130::mAttackBits = earned;
    for (int f = 0; f < 2400; ++f) {
        Frame();
    }
    EXPECT_TRUE(log.empty()) << log.front();

    // A bomb while everything flies, then the clear: the boss leaves and the release records the bits.
    vlt::mEraseState = 1;
    Frame();
    vlt::mEraseState = 0;
    PlayClear(400);
    EXPECT_EQ(vt130::mBoss, nullptr);
    EXPECT_EQ(vt130::mBossState, nullptr);
    const uint32_t bits = vt130::mAttackBits;
    list.Clear();
    vt130::Release();
    EXPECT_EQ(vt130::mParam, nullptr);
    EXPECT_EQ(vt130::mHeadSprites, nullptr);
    EXPECT_EQ((vlt::mAttackBits.mWord[3] >> 13) & 0x7F, bits & 0x7F);
    EXPECT_EQ(bits & 0x3F, 0x3Fu);
    EXPECT_NE(bits & vt130::EARN_MINION_SHOT, 0u); // the minions fired
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
