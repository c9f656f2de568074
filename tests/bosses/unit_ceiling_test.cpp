// Every attack of every unit ends by itself: forced one at a time on the unit's forged stage, none may run
// to the boss's BS_ATTACK ceiling, whether the marker stands close beside the boss or far from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/vt150.h"
#include "bosses/vt150_unit.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "tests/support/unit_forced_run.h"

using namespace testing_support;

namespace {

enum MarkerPlace : int { MARKER_BESIDE, MARKER_FAR };

// Cases that still run to the ceiling for a fault that is being mended elsewhere: (unit row, forced bit,
// marker place). Each is skipped until its fix is in.
class UnitCeilingTest : public UnitForcedRunTest {
protected:
    // One frame with the marker held at (x, y) and kept from dying; its own update does not run, so it
    // stays where it is put.
    void HeldFrame() {
        vlt::mInvincibleTime = 600;
        vlt::mMarkerX = m_markerX;
        vlt::mMarkerY = m_markerY;
        list.UpdateAll();
        vlt::mMarkerHit = 0;
        list.DrawAll();
        list.Flush();
    }
    // Where the marker is held while the attack runs: 40 pixels beside the boss's flank (on the side
    // that lies inside the field), or the field corner farthest from it. vt150's guns fire from its arms,
    // so beside it means on the first arm's firing point, nearer than a gun's muzzle: what a gun sends
    // there starts beyond its target.
    void PlaceMarker(MarkerPlace place) {
        const int bx = m_boss->m_x >> 16, by = m_boss->m_y >> 16;
        if (place == MARKER_BESIDE && m_row == kRowVt150) {
            const int32_t s = std::max(vt150::Param(vt150::P_LEAST_SCALE), m_boss->m_scale);
            const int32_t dx = (vt150::Param(vt150::P_ARM_X) * s) >> 16;
            m_markerX = std::clamp(vt150::FacingLeft() ? bx - dx : bx + dx, 8, 631);
            m_markerY = std::clamp(by + ((vt150::Param(vt150::P_ARM_Y_0) * s) >> 16), 8, 471);
            return;
        }
        if (place == MARKER_BESIDE) {
            m_markerX = bx + 40 < 632 ? bx + 40 : bx - 40;
            m_markerY = std::clamp(by, 8, 471);
            return;
        }
        m_markerX = bx < 320 ? 631 : 8;
        m_markerY = by < 240 ? 471 : 8;
    }

    int m_markerX = 320, m_markerY = 440;
};

TEST_P(UnitCeilingTest, NoForcedAttackRunsToTheCeiling) {
    ASSERT_NE(StartUnit(), nullptr);
    for (MarkerPlace place : {MARKER_BESIDE, MARKER_FAR}) {
        for (uint32_t bit : AttacksToForce()) {
            SCOPED_TRACE(std::string(place == MARKER_BESIDE ? "beside" : "far") + ", bit " +
                         std::to_string(bit));
            ASSERT_TRUE(ForceAttack(bit, [&] {
                PlaceMarker(place);
                HeldFrame();
            }));
            const uint32_t before = BossCeilingEnds();
            // Beside the boss all through the attack (it may walk), or far from where it started.
            const int frames = RunAttack(BOSS_ATTACK_CEILING + 120, [&] {
                if (place == MARKER_BESIDE) {
                    PlaceMarker(place);
                }
                HeldFrame();
            });
            EXPECT_EQ(BossCeilingEnds() - before, 0u) << "the attack ran for " << frames << " frames";
            EXPECT_GT(frames, 0);
            SetForcedAttack(0);
        }
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryUnit, UnitCeilingTest, ::testing::ValuesIn(kEveryUnit), UnitCaseName);

} // namespace
