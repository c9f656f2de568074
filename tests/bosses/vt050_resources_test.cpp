// vt050 on the forged data directory: its masked shots hit from every direction, and every column of its
// table holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt050.h"
#include "bosses/vt050_attacks.h"
#include "bosses/vt050_unit.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/mission.h"
#include "runtime/palette.h"
#include "runtime/system_data.h"
#include "runtime/trig.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_forged.h"
#include "tests/support/unit_sets.h"
#include "tests/support/unit_stage.h"
#include "tools/forge/params_vt050.h"

namespace {

using Vt050Forged = testing_support::UnitForgedTest;

// The minion's and the cannons' shots hit pixel-exact: with the forged data every cell of both sets has a
// mask, and a shot of every direction that comes onto a marker that can be hit registers a body hit.
TEST_F(Vt050Forged, BothMaskedShotsHitAMarkerThatCanBeHitFromEveryDirection) {
    vlt::mMission.Load(14);
    vlt::mStageId = 14;
    vlt::mDifficulty = DIFFICULTY_NORMAL;
    vt050::Load();
    ASSERT_TRUE(log.empty()) << log.front();
    const int32_t savedFlags = vlt::mPlayFlags;
    vlt::mPlayFlags = PF_PLAYING;
    vlt::mEraseState = 0;
    vlt::mMarkerX = 320;
    vlt::mMarkerY = 240;
    struct Case {
        const char* what;
        std::function<CTask*(int32_t x, int32_t y, int32_t angle)> make;
    };
    const Case cases[] = {
        {"minion shot", [](int32_t x, int32_t y, int32_t a) { return new vt050::CMinionShot(x, y, a); }},
        {"cannon shot", [](int32_t x, int32_t y, int32_t a) { return new vt050::CCannonShot(x, y, a); }},
    };
    for (const Case& c : cases) {
        for (int direction = 0; direction < 32; ++direction) {
            SCOPED_TRACE(testing::Message() << c.what << ", direction " << direction);
            const int32_t angle = direction * 128;
            // Started two steps short of the marker along its own heading: it moves onto it.
            std::unique_ptr<CTask> probe(c.make(0, 0, angle));
            auto* shot = static_cast<CMaskShot*>(probe.get());
            shot->m_x = (320 << 16) - 2 * shot->m_vx;
            shot->m_y = (240 << 16) - 2 * shot->m_vy;
            vlt::mMarkerHit = 0;
            ASSERT_TRUE(shot->Update());
            ASSERT_TRUE(shot->Update());
            EXPECT_EQ(shot->m_cell, direction);
            EXPECT_NE(vlt::mMarkerHit & HIT_BODY, 0);
        }
    }
    // Far from the marker the same shot misses.
    vt050::CCannonShot far(100 << 16, 100 << 16, 0);
    vlt::mMarkerHit = 0;
    far.Update();
    EXPECT_EQ(vlt::mMarkerHit & HIT_BODY, 0);
    vlt::mPlayFlags = savedFlags;
    vt050::Release();
}

TEST(Vt050Params, EveryColumnHoldsTheReadingRules) {
    for (int column = 0; column < forge::VT050_COLUMNS; ++column) {
        SCOPED_TRACE(column);
        const std::vector<std::string> problems = forge::Vt050ParamProblems(column);
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_EQ(forge::Vt050Params(column).size(), static_cast<size_t>(vt050::P_FIELDS));
    }
    // Anything but a difficulty takes NORMAL: the unit has no mission columns.
    EXPECT_EQ(forge::Vt050ParamValues(7, 3), forge::Vt050Params(forge::VT050_NORMAL));
    EXPECT_EQ(forge::Vt050ParamValues(2, -1), forge::Vt050Params(forge::VT050_HARD));
}

} // namespace
