// Every boss unit by its gaBossUnit row, for the tests that run all sixteen the same way: its hooks, its
// globals, its parameter rules and a stage of its that is not a mission.
#pragma once

#include <string>

#include "bosses/boss_frame.h"
#include "bosses/unit_params.h"
#include "bosses/unit_state.h"
#include "play/mission.h"
#include "play/stage_table.h"
#include "runtime/task_list.h"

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

// The first stage of the unit's row that is not a mission, or -1.
inline int PlainStageOf(int row) {
    for (int id = 0; id < STAGE_COUNT; ++id) {
        if (gaStageTable[id].mBossUnit != row) {
            continue;
        }
        bool mission = false;
        for (int m = 0; m < MISSION_COUNT; ++m) {
            mission = mission || gaMissionOrder[m] == id;
        }
        if (!mission) {
            return id;
        }
    }
    return -1;
}

// The live boss of a unit: the boss frame in list whose state word the unit points at, or null.
inline CBossFrame* LiveBossOf(TaskList& list, const BossUnitState& unit) {
    if (!unit.mBossState) {
        return nullptr;
    }
    for (int layer = 0; layer <= TASK_LAYER_LIMIT; ++layer) {
        for (list.Begin(static_cast<uint32_t>(layer)); !list.IsEnd(); list.Next()) {
            auto* boss = dynamic_cast<CBossFrame*>(list.GetCurrent());
            if (boss && &boss->m_state == unit.mBossState) {
                return boss;
            }
        }
    }
    return nullptr;
}

} // namespace testing_support
