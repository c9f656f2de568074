// Unit vt060 on its forged data: a laser across the screen draws its segment colours and goes when its last
// point reaches the end the head left, without a logged error.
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
