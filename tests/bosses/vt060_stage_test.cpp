// Unit vt060 on its forged data: a stage's field built from its own entries, the unit loaded for NORMAL with
// every hit rectangle centred, a scripted marker that claims a pocket, every attack forced in turn and then
// free play, the clear and the release, all without a logged error.
#include <gtest/gtest.h>

#include <algorithm>

#include "bosses/boss_frame.h"
#include "bosses/vt060.h"
#include "bosses/vt060_attacks.h"
#include "bosses/vt060_unit.h"
#include "play/game_state.h"
#include "play/stage_table.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_sets.h"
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
    OpenField(*stage);

    vlt::gaBasePalette[192] = {};
    vt060::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_NE(vlt::gaBasePalette[192].peRed, 0);
    testing_support::ExpectCentredHitRects(vt060::Resources());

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

// A laser straight across the screen: its six segments take the colours 16 and 235..239 from the head back,
// and it is gone in the frame its last point reaches the END record the head left when it went off.
TEST_F(Vt060Stage, ALaserDrawsItsSegmentColoursAndGoesWhenItsLastPointReachesTheEnd) {
    const StageRecord* stage = GetStageRecord(6);
    ASSERT_NE(stage, nullptr);
    OpenField(*stage);
    vt060::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    vt060::mUnit.mParamStore[vt060::P_LASER_SPEED] = 0x10000;
    vt060::mUnit.mParamStore[vt060::P_LASER_BOUNCE_TIME] = 0;
    list.Add(new vt060::CLaser(100 << 16, 100 << 16, 0), SHOT_LAYER, 1, 0);
    list.Flush();
    auto lasers = [this] {
        int n = 0;
        for (list.Begin(SHOT_LAYER); !list.IsEnd(); list.Next()) {
            n += dynamic_cast<vt060::CLaser*>(list.GetCurrent()) != nullptr;
        }
        return n;
    };
    for (int f = 0; f < 200; ++f) {
        Frame();
    }
    // Frame 200 alone on a cleared screen: the head at 301, point i at 301 - 30 i.
    for (int y = 0; y < 480; ++y) {
        std::fill_n(Back().Row(y), 640, uint8_t{1});
    }
    Frame();
    const uint8_t colours[6] = {16, 235, 236, 237, 238, 239};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(Back().Row(100)[301 - 30 * k - 15], colours[k]) << k;
    }
    EXPECT_EQ(Back().Row(100)[301 - 180 - 15], 1); // nothing behind the last point
    // The head goes off past 655 at frame 555; the last point, 180 frames behind, arrives there at 735.
    for (int f = 201; f <= 734; ++f) {
        Frame();
    }
    EXPECT_EQ(lasers(), 1);
    Frame();
    EXPECT_EQ(lasers(), 0);
    list.Clear();
    vt060::Release();
    EXPECT_TRUE(log.empty()) << log.front();
}

} // namespace
