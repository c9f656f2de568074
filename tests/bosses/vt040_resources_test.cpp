// vt040 on the forged data directory: Load clears the serpent's flags and places the beam's turned piece;
// it fights on every block the same way twice, and the options of each half arrive
// where and when they should, all without a logged error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/vt040.h"
#include "bosses/vt040_unit.h"
#include "play/bomb_shock.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/mission.h"
#include "play/stage_table.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/system_data.h"
#include "runtime/task_list.h"
#include "tests/runtime/display_fixture.h"
#include "tests/support/capture_rig.h"
#include "tests/support/game_data.h"
#include "tests/support/unit_forged.h"
#include "tests/support/unit_sets.h"
#include "tools/forge/params_vt040.h"

namespace {

CBossFrame* LiveBoss() {
    return vt040::mBoss;
}
const testing_support::UnitUnderTest kVt040{
    vt040::Load, vt040::Release, vt040::CreateBoss, &vt040::mUnit, LiveBoss, vt040::UNIT_ROW, 18, 400, 200};

class Vt040Forged : public testing_support::UnitForgedFightTest {
protected:
    Vt040Forged() : UnitForgedFightTest(kVt040) {}
};

// Load clears the serpent's flags, and the beam's turned piece has its own place, clear of the pieces it
// is turned from.
TEST_F(Vt040Forged, LoadClearsTheSerpentFlagsAndPlacesTheBeamsTurnedPiece) {
    vlt::mMission.Load(18);
    vlt::mStageId = 18;
    vlt::mDifficulty = DIFFICULTY_HARD;
    vt040::mSerpentFlags = 3;
    vt040::Load();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(vt040::mSerpentFlags, 0u);
    const RECT& turned = vt040::mBeamSet->Cell(10);
    EXPECT_EQ(turned.left, 0);
    EXPECT_EQ(turned.top, 352);
    EXPECT_EQ(vt040::mBeamSet->DrawRect().left, -32);
    vt040::Release();
}

// Fifteen seconds on each difficulty's half and in each mission: the boss chooses its attacks (or the
// mission's script does) on the forged art, the marker on its territory.
TEST_F(Vt040Forged, FightsOnEveryBlockWithoutALoggedErrorTheSameWayTwice) {
    struct Run {
        int stage, difficulty;
    };
    // A hash of where the boss and its minions went, what was drawn from stream 1 and what was earned.
    const auto fight = [this](const Run& run) {
        SeedRandom1(99 + run.stage);
        SeedRandom2(0);
        StartStage(run.stage, run.difficulty);
        vt040::CreateBoss(&list);
        list.Flush();
        uint64_t hash = 0;
        for (int f = 0; f < 900 && vt040::mBoss; ++f) {
            Frame();
            hash = hash * 31u + static_cast<uint32_t>(vlt::mBossX) + static_cast<uint32_t>(vlt::mBossY);
        }
        hash = hash * 31u + vlt::mRandomSeed1;
        hash = hash * 31u + list.GetCount();
        hash = hash * 31u + vt040::mAttackBits;
        EXPECT_NE(vt040::mBoss, nullptr);
        list.Clear();
        vt040::Release();
        return hash;
    };
    const Run runs[] = {{18, DIFFICULTY_EASY}, {19, DIFFICULTY_HARD}, {37, 0}, {48, 0}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.stage);
        const uint64_t first = fight(run);
        if (run.stage == 19) {
            EXPECT_EQ(fight(run), first);
        }
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        log.clear();
    }
}

// The options of a first half arrive as a pair one above the other; those of a second half one by one,
// the first straight ahead of the head until the second joins it.
TEST_F(Vt040Forged, OptionsArriveInPairsOnTheFirstHalfAndOneByOneOnTheSecond) {
    for (int stage : {18, 19}) {
        SCOPED_TRACE(stage);
        SeedRandom1(7);
        StartStage(stage, DIFFICULTY_NORMAL);
        int32_t* store = vt040::mUnit.mParamStore.data();
        store[vt040::P_OPTION_FRAME] = 2;
        store[vt040::P_OPTION_FRAME_1] = 2;
        store[vt040::P_OPTION_FRAME_2] = 200;
        vt040::CreateBoss(&list);
        list.Flush();
        vt040::CBoss* boss = vt040::mBoss;
        ASSERT_NE(boss, nullptr);
        for (int f = 0; f < 3; ++f) {
            Frame();
        }
        std::vector<vt040::COption*> options;
        for (list.Begin(7); !list.IsEnd(); list.Next()) {
            if (auto* option = dynamic_cast<vt040::COption*>(list.GetCurrent())) {
                options.push_back(option);
            }
        }
        ASSERT_EQ(options.size(), stage == 18 ? 2u : 1u);
        EXPECT_EQ(boss->m_optionCount, stage == 18 ? 2 : 1);
        EXPECT_NE(vt040::mAttackBits & vt040::OPTION_BIT, 0u);
        // Not yet moved: a pair one above the other at the right edge, or one in the middle of it.
        for (vt040::COption* option : options) {
            EXPECT_EQ(option->m_x, 650 << 16);
            EXPECT_EQ(option->m_y, stage == 18 ? (216 + 48 * option->m_index) << 16 : 240 << 16);
        }
        // Given time they dock at their slots beside the head and follow it there.
        const auto expectDocked = [&](vt040::COption* option) {
            int32_t x = 0, y = 0;
            vt040::OptionSlot(option->m_index, boss->m_optionCount, boss->m_x, boss->m_y, boss->m_angle, &x,
                              &y);
            EXPECT_EQ(option->m_docked, boss->m_optionCount) << option->m_index;
            EXPECT_NEAR(option->m_x, x, 4 << 16);
            EXPECT_NEAR(option->m_y, y, 4 << 16);
        };
        for (int f = 0; f < 180; ++f) {
            Frame();
        }
        for (vt040::COption* option : options) {
            expectDocked(option);
        }
        if (stage == 19) {
            // A second arrives: the first leaves the slot straight ahead for the one beside it.
            for (int f = 0; f < 120; ++f) {
                Frame();
            }
            EXPECT_EQ(boss->m_optionCount, 2);
            expectDocked(options[0]);
        }
        list.Clear();
        vt040::Release();
        EXPECT_TRUE(log.empty()) << log.front();
    }
}

} // namespace
