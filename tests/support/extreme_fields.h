// Fields whose every value plays as loaded, each fought at its extremes and about 0: the unit of row loaded
// for difficulty from the forged data, every attack forced, one field changed at a time for 2,000 frames.
// The value stands in the block, nothing is logged (a cell stepped outside its set would be), attacks keep
// ending by themselves (none by the boss's ceiling) and the boss leaves with its fight.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/boss_state.h"
#include "bosses/unit_state.h"
#include "tests/support/game_data.h"
#include "tools/sim/unit_fight.h"

namespace testing_support {

inline void ExpectFieldsPlayAtTheirExtremes(int row, int difficulty, std::initializer_list<int> fields) {
    ASSERT_FALSE(GameDataDir().empty());
    sim::UnitFight fight;
    std::string error;
    ASSERT_TRUE(fight.Enter(GameDataDir().string(), row, difficulty, error)) << error;
    const BossUnitState& unit = *sim::FightUnitOf(row).state;
    for (const int field : fields) {
        for (const int32_t value : {INT32_MIN, -1, 0, 1, INT32_MAX}) {
            SCOPED_TRACE(std::to_string(field) + "=" + std::to_string(value));
            std::vector<int32_t> block = fight.ForgedBlock();
            fight.ForceAllAttacks(block);
            block[static_cast<size_t>(field)] = value;
            fight.ClearLog();
            const uint32_t ceilingEnds = BossCeilingEnds();
            int ended = 0;
            bool attacking = false;
            const int64_t played = fight.Fight(block, 2000, [&](int64_t, double) {
                const bool now = unit.mBossState && (*unit.mBossState & BS_ATTACKING) != 0;
                ended += attacking && !now;
                attacking = now;
                return true;
            });
            EXPECT_EQ(played, 2000);
            EXPECT_EQ(unit.mParamStore[field], value);
            EXPECT_EQ(fight.Log(), std::vector<std::string>{});
            EXPECT_GE(ended, 2);
            EXPECT_EQ(BossCeilingEnds(), ceilingEnds);
            EXPECT_EQ(unit.mBossState, nullptr);
        }
    }
}

} // namespace testing_support
