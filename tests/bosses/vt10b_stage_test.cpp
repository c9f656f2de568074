// Unit vt10b on the forged data: its stage's field, the unit loaded for NORMAL, a scripted marker that
// claims a pocket, every attack forced in turn until it is earned (all six at once last), a stretch of free
// play, then the clear and the release, all without a logged error.
#include <gtest/gtest.h>

#include <filesystem>

#include "bosses/boss_frame.h"
#include "bosses/vt10b.h"
#include "bosses/vt10b_attacks.h"
#include "bosses/vt10b_unit.h"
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

constexpr int kStage = 32;

class Vt10bStage : public testing_support::UnitStageTest {
protected:
    void SetUp() override {
        UnitStageTest::SetUp();
        EnterForgedStage(kStage, 4242);
    }
    bool BossMoving() const { return Wandering(vt10b::mBossState); }
};

TEST_F(Vt10bStage, EarnsEveryAttackAndClearsWithoutComplaint) {
    const StageRecord* stage = GetStageRecord(kStage);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->mBossUnit, vt10b::UNIT_ROW);
    rig = std::make_unique<testing_support::CaptureRig>();
    ASSERT_TRUE(BuildPixelState(stage->mFieldMap, ARC_PORTRAIT));
    ASSERT_TRUE(LoadPortBits(stage->mPicture, ARC_PORTRAIT));
    ComposeField();
    rig->Begin({304, 224, 336, 256});
    vlt::mBossX = 480 << 16;
    vlt::mBossY = 120 << 16;

    vlt::gaBasePalette[240] = {};
    vt10b::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_NE(vlt::gaBasePalette[240].peBlue, 0); // the unit's colours arrived
    vt10b::CreateBoss(&list);
    list.Flush();
    ASSERT_NE(vt10b::mBossState, nullptr);
    vt10b::CBoss* boss = nullptr;
    for (list.Begin(BOSS_LAYER); !list.IsEnd(); list.Next()) {
        boss = boss ? boss : dynamic_cast<vt10b::CBoss*>(list.GetCurrent());
    }
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->MinionCount(), 8);

    ASSERT_TRUE(rig->Cut({{320, 200}, {300, 200}, {300, 240}, {304, 240}}));
    Frame();

    // Every attack forced in turn, then all six at once.
    int32_t* mask = &vt10b::mUnit.mParamStore[vt10b::P_ATTACK_MASK];
    for (uint32_t bits : {0x01u, 0x02u, 0x04u, 0x08u, 0x10u, 0x20u, 0x3Fu}) {
        SCOPED_TRACE(bits);
        for (int f = 0; f < 3000 && !BossMoving(); ++f) {
            Frame();
        }
        ASSERT_TRUE(BossMoving());
        vt10b::mAttackBits &= ~bits;
        *mask = static_cast<int32_t>(bits);
        boss->m_state = BS_WINDUP;
        boss->m_timer = 1;
        vlt::mSystemData.mSettings = CFG_HIT_DISP.Set(vlt::mSystemData.mSettings, bits == 0x3F);
        int f = 0;
        while (f < 4000 && (vt10b::mAttackBits & bits) != bits) {
            Frame();
            ++f;
        }
        EXPECT_EQ(vt10b::mAttackBits & bits, bits) << "after " << f << " frames";
        ASSERT_TRUE(log.empty()) << log.front();
    }
    vlt::mSystemData.mSettings = CFG_HIT_DISP.Set(vlt::mSystemData.mSettings, 0);

    // Free play: the boss chooses for itself and the minions fire.
    *mask = 0;
    for (int f = 0; f < 2400; ++f) {
        Frame();
    }
    EXPECT_TRUE(log.empty()) << log.front();

    // A bomb while everything flies: the shots turn into chips.
    vlt::mEraseState = 1;
    Frame();
    vlt::mEraseState = 0;

    // The clear: the boss leaves, its bullets turn into chips, and the release records what was earned.
    vlt::mStageClear = 1;
    vlt::mEraseState = 2;
    for (int f = 0; f < 400; ++f) {
        Frame();
    }
    EXPECT_EQ(vt10b::mBossState, nullptr);
    const uint32_t earned = vt10b::mAttackBits;
    list.Clear();
    vt10b::Release();
    EXPECT_EQ(vt10b::mParam, nullptr);
    EXPECT_EQ(vt10b::mBossSprites, nullptr);
    EXPECT_EQ((vlt::mAttackBits.mWord[4] >> 12) & 0x7F, earned & 0x7F);
    EXPECT_EQ(earned & 0x3F, 0x3Fu);
    EXPECT_NE(earned & vt10b::MINION_SHOT_BIT, 0u); // the minions fired in free play
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
