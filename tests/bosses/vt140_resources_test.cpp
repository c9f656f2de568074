// vt140 on the forged data directory: plane C has its key index keyed out, the snake fights on its stages and
// its mission for a while without a logged error (each attack forced once), and it leaves at the clear and
// commits what was survived.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt140.h"
#include "bosses/vt140_unit.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
#include "play/score.h"
#include "play/stage_table.h"
#include "runtime/palette.h"
#include "runtime/plane_loader.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/capture_rig.h"
#include "tests/support/game_data.h"
#include "tests/support/play_state.h"
#include "tests/support/unit_forged.h"
#include "tests/support/unit_sets.h"
#include "tools/forge/params_vt140.h"

namespace {

CBossFrame* LiveBoss() {
    return vt140::mBoss;
}
const testing_support::UnitUnderTest kVt140{
    vt140::Load, vt140::Release, vt140::CreateBoss, &vt140::mUnit, LiveBoss, vt140::UNIT_ROW, 26};

class Vt140Forged : public testing_support::UnitForgedFightTest {
protected:
    Vt140Forged() : UnitForgedFightTest(kVt140) {}
};

TEST_F(Vt140Forged, LoadsTheMinionsCellsInTheirOwnGridAndKeysOutPlaneC) {
    for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
        SCOPED_TRACE(difficulty);
        vlt::mMission.Load(26);
        vlt::mStageId = 26;
        vlt::mDifficulty = difficulty;
        vt140::Load();
        EXPECT_TRUE(log.empty()) << log.front();
        // The minions' aim and fire cells lie in a grid of their own below the walking ones.
        EXPECT_EQ(vt140::mMinionSet->Cell(15).left, 448);
        EXPECT_EQ(vt140::mMinionSet->Cell(16).top, 160);
        EXPECT_EQ(vt140::mMinionSet->Cell(33).left, 512);
        EXPECT_EQ(vt140::mMinionSet->Cell(33).top, 240);
        // Plane C's key index is transparent: no pixel of it is left.
        CSurface* minions = vt140::mPlanes[vt140::PLANE_C]->GetSurface();
        ASSERT_NE(minions, nullptr);
        int keyed = 0;
        for (int y = 0; y < minions->Height(); ++y) {
            for (int x = 0; x < minions->Width(); ++x) {
                keyed += minions->Row(y)[x] == vt140::MINION_KEY_INDEX;
            }
        }
        EXPECT_EQ(keyed, 0);
        vt140::Release();
    }
}

// Every attack forced once on stage 27's NORMAL block, then free play on each difficulty's stage and in
// the mission: no logged error, and each forced attack earns its bit.
TEST_F(Vt140Forged, FightsEveryAttackAndEveryBlockWithoutALoggedError) {
    ForceEveryAttack(27, {1u, 2u, 4u, 8u});
    FreePlay(26, DIFFICULTY_EASY, 600);
    FreePlay(27, DIFFICULTY_HARD, 600);
    FreePlay(45, 0, 600);
}

TEST_F(Vt140Forged, TheBossLeavesAtTheClearAndReleaseCommitsTheUnitsGroup) {
    ExpectClearCommits(3, 0x3Fu, 20);
}

// A rebuild of plane C refills it from its archive entry and keys the minions' index out again: after the
// reload the plane is the entry's picture with every pixel of that index turned into the colour key.
TEST_F(Vt140Forged, PlaneCIsKeyedOutAgainAfterAReload) {
    vlt::mMission.Load(26);
    vlt::mStageId = 26;
    vt140::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    const std::unique_ptr<CPlane> raw = LoadPlane(ARC_GRAPHIC, 0x380de9);
    ASSERT_TRUE(raw && raw->GetSurface());
    ASSERT_NE(vt140::mPlanes[vt140::PLANE_C]->GetSurface(), nullptr);
    vt140::mPlanes[vt140::PLANE_C]->GetSurface()->ColorFill(nullptr, 0); // the surface was lost
    vt140::mPlanes[vt140::PLANE_C]->Restore();
    CSurface* minions = vt140::mPlanes[vt140::PLANE_C]->GetSurface();
    ASSERT_NE(minions, nullptr);
    ASSERT_EQ(raw->Width(), minions->Width());
    ASSERT_EQ(raw->Height(), minions->Height());
    int keyed = 0, differing = 0;
    for (int y = 0; y < minions->Height(); ++y) {
        for (int x = 0; x < minions->Width(); ++x) {
            const uint8_t want = raw->GetSurface()->Row(y)[x];
            const uint8_t got = minions->Row(y)[x];
            keyed += want == vt140::MINION_KEY_INDEX;
            differing += got != (want == vt140::MINION_KEY_INDEX ? 255 : want);
        }
    }
    EXPECT_GT(keyed, 0); // the entry has pixels of the index to key out
    EXPECT_EQ(differing, 0);
    vt140::Release();
}

} // namespace
