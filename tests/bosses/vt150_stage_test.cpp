// Unit vt150 on the forged data: its second-half stage's field, the unit loaded for NORMAL, a scripted
// marker that claims a pocket, every gun kind forced on both arms in turn (the boss's own attacks along),
// a stretch of free play, a bomb, then the clear and the release, all without a logged error.
#include <gtest/gtest.h>

#include <filesystem>

#include "bosses/boss_frame.h"
#include "bosses/vt150.h"
#include "bosses/vt150_unit.h"
#include "play/bomb_shock.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/archive.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/capture_rig.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_stage.h"

namespace {

constexpr int kStage = 21;

class Vt150Stage : public testing_support::UnitStageTest {
protected:
    void SetUp() override {
        UnitStageTest::SetUp();
        ASSERT_FALSE(testing_support::GameDataDir().empty());
        EnterStage(testing_support::GameDataDir(), kStage, 1550);
    }
    bool BossMoving() const { return vt150::mBossState && (*vt150::mBossState & ~BS_WAIT_TURN) == BS_MOVE; }
};

TEST_F(Vt150Stage, EarnsEveryGunAndFlierAndClearsWithoutComplaint) {
    const StageRecord* stage = GetStageRecord(kStage);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->mBossUnit, vt150::UNIT_ROW);
    OpenField(*stage);
    vlt::gaBasePalette[200] = {};
    vt150::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_NE(vlt::gaBasePalette[200].peBlue, 0);
    vt150::CreateBoss(&list);
    list.Flush();
    ASSERT_NE(vt150::mBossState, nullptr);
    vt150::CBoss* boss = nullptr;
    for (list.Begin(BOSS_LAYER); !list.IsEnd(); list.Next()) {
        boss = boss ? boss : dynamic_cast<vt150::CBoss*>(list.GetCurrent());
    }
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->m_secondHalf, 1);

    ASSERT_TRUE(rig->Cut({{320, 200}, {300, 200}, {300, 240}, {304, 240}}));
    Frame();

    // Every gun kind on both arms in turn (with two kinds only the arm that comes back last earns its bit),
    // with one of the boss's own attacks beside it.
    int32_t* params = vt150::mUnit.mParamStore.data();
    const uint32_t own[] = {0x01, 0x02, 0x04, 0x08};
    for (int kind = 0; kind < vt150::GUN_KINDS; ++kind) {
        const uint32_t bit = 1u << kind;
        SCOPED_TRACE(bit);
        for (int f = 0; f < 3000 && !BossMoving(); ++f) {
            Frame();
        }
        ASSERT_TRUE(BossMoving());
        vt150::mAttackBits &= ~bit;
        params[vt150::P_ARM_MASK_0] = static_cast<int32_t>(bit);
        params[vt150::P_ARM_MASK_1] = static_cast<int32_t>(bit);
        params[vt150::P_OWN_MASK] = static_cast<int32_t>(own[kind % 4]);
        boss->m_state = BS_WINDUP;
        boss->m_timer = 1;
        vlt::mSystemData.mSettings = CFG_HIT_DISP.Set(vlt::mSystemData.mSettings, kind == 7);
        int f = 0;
        while (f < 3000 && (vt150::mAttackBits & bit) == 0) {
            Frame();
            ++f;
        }
        EXPECT_NE(vt150::mAttackBits & bit, 0u) << "after " << f << " frames";
        ASSERT_TRUE(log.empty()) << log.front();
    }
    vlt::mSystemData.mSettings = CFG_HIT_DISP.Set(vlt::mSystemData.mSettings, 0);

    // Free play: the boss chooses for itself.
    params[vt150::P_ARM_MASK_0] = params[vt150::P_ARM_MASK_1] = params[vt150::P_OWN_MASK] = 0;
    for (int f = 0; f < 900; ++f) {
        Frame();
    }
    EXPECT_TRUE(log.empty()) << log.front();

    // A bomb while everything flies: the shots turn into chips.
    vlt::mEraseState = 1;
    Frame();
    vlt::mEraseState = 0;

    PlayClear(300);
    EXPECT_EQ(vt150::mBossState, nullptr);
    const uint32_t earned = vt150::mAttackBits;
    list.Clear();
    vt150::Release();
    EXPECT_EQ(vt150::mParam, nullptr);
    EXPECT_EQ(vt150::mBossSet, nullptr);
    EXPECT_EQ(vlt::mAttackBits.mWord[4] & 0xFFF, earned & 0xFFF);
    EXPECT_EQ(earned & 0xFF, 0xFFu);
    EXPECT_NE(earned & vt150::ATTACK_PART_SHOT, 0u);
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
