// Every boss unit by its gaBossUnit row, for the tests that run all sixteen the same way: its hooks, its
// globals, its parameter rules and a stage of its that is not a mission.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/unit_params.h"
#include "bosses/unit_state.h"
#include "play/mission.h"
#include "play/stage_table.h"
#include "runtime/task_list.h"
#include "tools/sim/unit_fight.h"

namespace testing_support {

struct RosterUnit {
    const char* name;
    void (*load)();
    void (*release)();
    void (*createBoss)(TaskList* list);
    const ParamSpec& (*params)();
    BossUnitState* unit;
};

// Rows 0..15 in gaBossUnit order.
extern const RosterUnit kRoster[BOSS_UNIT_COUNT];

// vt150 starts its attacks through lists of its own, which its first three fields fill: the gun kinds of
// its two arms and its own attacks. Its forcing takes mask bits 0..7 for gun kinds (on both arms) and bits
// 8..10 for its own attacks (beside the arms' first kind). Every other unit takes field 0 as the mask of
// its attack rows.
inline constexpr int kRowVt150 = 14;
inline constexpr uint32_t kVt150ForcedBits = 0x7FF;

// How many leading fields of the row's block choose its attacks.
inline int ForcingFieldCount(int row) {
    return row == kRowVt150 ? 3 : 1;
}

// The forcing of the attacks of mask (any number of bits; 0 for the unit's own choice again) written into
// the row's block.
inline void WriteForcedAttacks(int row, std::vector<int32_t>& store, uint32_t mask) {
    if (row != kRowVt150) {
        store[0] = static_cast<int32_t>(mask);
        return;
    }
    const auto arms = static_cast<int32_t>(mask & 0xFF);
    const auto own = static_cast<int32_t>(mask >> 8);
    store[0] = store[1] = mask == 0 ? 0 : arms != 0 ? arms : 1;
    store[2] = mask == 0 ? 0 : own != 0 ? own : -1;
}

// The first stage of the unit's row that is not a mission, or -1.
using sim::PlainStageOf;

// The live boss of a unit: the boss frame in list whose state word the unit points at, or null.
using sim::LiveBossOf;

} // namespace testing_support
