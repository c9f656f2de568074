// vt100 on the forged data directory: Load starts the first pod count, the balls' cores get masks from
// their own windows, and the arms are drawn in the ramp their trails fade down.
#include <gtest/gtest.h>

#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt100.h"
#include "bosses/vt100_attacks.h"
#include "bosses/vt100_unit.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "tests/support/unit_forged.h"
#include "tests/support/unit_sets.h"
#include "tools/forge/params_vt100.h"

namespace {

using Vt100Forged = testing_support::UnitForgedTest;
using Vt100Field = testing_support::UnitForgedFieldTest;

TEST_F(Vt100Forged, LoadsEveryDifficultyWithTheFirstPodCountMaskedBallsAndFadingArms) {
    for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
        SCOPED_TRACE(difficulty);
        vlt::mMission.Load(29);
        vlt::mStageId = 29;
        vlt::mDifficulty = difficulty;
        vt100::mPodCount = 7;
        vt100::Load();
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_EQ(vt100::mPodCount, vt100::POD_COUNT_FIRST);
        // The balls' cores: cells 64 apart inside the ball cells, each with a solid middle in its mask.
        const SpriteSet& cores = *vt100::mBallMaskSet;
        EXPECT_EQ(cores.Cell(9).left, 64 + 16);
        EXPECT_EQ(cores.Cell(9).top, 64 + 112);
        for (int i = 0; i < cores.Count(); ++i) {
            ASSERT_NE(cores.Mask(i), nullptr);
            EXPECT_NE((*cores.Mask(i))[16] & (1u << 15), 0u) << i;
            EXPECT_EQ((*cores.Mask(i))[0], 0u) << i;
        }
        // Every pixel of the arm is in 224..231, so that the trail's eight fade steps take it away.
        const CSurface* arms = vt100::mPlanes[vt100::PLANE_2]->GetSurface();
        const RECT& arm = vt100::mArmSrcSet->Cell(0);
        int armPixels = 0;
        for (int y = arm.top; y < arm.bottom; ++y) {
            for (int x = arm.left; x < arm.right; ++x) {
                const uint8_t p = arms->Row(y)[x];
                if (p != 255) {
                    ++armPixels;
                    ASSERT_EQ(p & 0xF8, 0xE0) << x << "," << y;
                }
            }
        }
        EXPECT_GT(armPixels, 1000);
        vt100::Release();
    }
}

// vt100 on its first stage with its boss made: the boss and the attack row of its pods.
void EnterWithPods(TaskList& list, CBossFrame*& boss, const AttackRow*& pods) {
    vlt::mMission.Load(29);
    vlt::mStageId = 29;
    vlt::mDifficulty = DIFFICULTY_NORMAL;
    vt100::Load();
    vt100::CreateBoss(&list);
    list.Flush();
    for (list.Begin(BOSS_LAYER); !list.IsEnd(); list.Next()) {
        boss = boss ? boss : dynamic_cast<CBossFrame*>(list.GetCurrent());
    }
    ASSERT_NE(boss, nullptr);
    for (int i = 0; i < vt100::ATTACK_ROW_COUNT && !pods; ++i) {
        pods = vt100::AttackRows()[i].mBit == vt100::ATTACK_PODS ? &vt100::AttackRows()[i] : nullptr;
    }
    ASSERT_NE(pods, nullptr);
}

// With HIT DISP on, the pods' beams show their hit points while they fire, also while bullets are being
// erased (the beams cannot hurt then, but the display shows where they would).
TEST_F(Vt100Field, TheBeamsHitPointsShowWhileBulletsAreErased) {
    CBossFrame* boss = nullptr;
    const AttackRow* pods = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWithPods(list, boss, pods));
    const uint32_t saved = vlt::mSystemData.mSettings;
    struct Case {
        const char* what;
        bool hitDisp;
        int erase;
        bool shown;
    };
    const Case cases[] = {
        {"firing", true, 0, true},
        {"firing while erased", true, 2, true},
        {"without HIT DISP", false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vt100::CAttack32 attack(*boss, *pods, 3);
        attack.m_phase = 8;
        attack.m_beamWidth = 4 << 16;
        for (int k = 0; k < attack.m_count; ++k) {
            attack.m_pods[k] = {(200 + 100 * k) << 16, 100 << 16, 1024};
        }
        vlt::mSystemData.mSettings = CFG_HIT_DISP.Set(saved, c.hitDisp ? 1 : 0);
        vlt::mEraseState = c.erase;
        renderer.FillRect(nullptr, 0);
        attack.Draw();
        int boxes = 0;
        for (int y = 150; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                boxes += Back().Row(y)[x] == HIT_BOX_INDEX;
            }
        }
        EXPECT_EQ(boxes > 0, c.shown) << boxes;
    }
    vlt::mSystemData.mSettings = saved;
    vlt::mEraseState = 0;
    list.Clear();
    vt100::Release();
}

// A beam drawn from a start past the field's surroundings, leading away from the field, never meets the box:
// its walk ends there, and does not wrap round onto the screen (a step of 32 pixels would, in its limit of
// points). The same beam from its pod crosses the screen.
TEST_F(Vt100Field, ABeamLeadingAwayFromPastTheSurroundingsDrawsNothing) {
    CBossFrame* boss = nullptr;
    const AttackRow* pods = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWithPods(list, boss, pods));
    struct Case {
        int32_t start;
        bool drawn;
    };
    for (const Case c : {Case{0, true}, Case{3000, false}}) {
        SCOPED_TRACE(c.start);
        vt100::mUnit.mParamStore[vt100::P_BEAM_START] = c.start;
        vt100::mUnit.mParamStore[vt100::P_BEAM_DRAW_STEP] = 32;
        vt100::CAttack32 attack(*boss, *pods, 3);
        attack.m_phase = 8;
        attack.m_beamWidth = 4 << 16;
        for (int k = 0; k < attack.m_count; ++k) {
            attack.m_pods[k] = {600 << 16, (100 + 140 * k) << 16, 2048}; // at the right edge, facing left
        }
        renderer.FillRect(nullptr, 0);
        attack.Draw();
        int beam = 0; // pixels left of the pods
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 560; ++x) {
                beam += Back().Row(y)[x] != 0;
            }
        }
        EXPECT_EQ(beam > 0, c.drawn) << beam;
    }
    list.Clear();
    vt100::Release();
}

} // namespace
