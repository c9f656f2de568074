// A boss unit's whole-stage fight on the headless backend through tools/sim, for the units' stage tests:
// a new game of one stage (or a replay played back), and what the frames showed of the unit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "bosses/boss_frame.h"
#include "bosses/unit_state.h"
#include "play/game_state.h"
#include "runtime/task_list.h"
#include "tools/sim/simulator.h"

namespace testing_support {

struct UnitFight {
    sim::SimResult result;
    std::vector<uint64_t> hashes; // the state hash of every frame
    uint32_t attacksSeen = 0;     // the mask bits of the attacks seen running
    uint32_t earned = 0;          // the unit's earned attack bits, last seen while the stage ran
    int32_t exitSeen = GE_PLAYING;
    bool bossSeen = false;
};

// Runs options watching unit: classify gives the mask bit of an attack task of the attack layer (0 for
// anything else). keepStock: the marker never runs out of stock (topped up after each frame), for a stage
// where a scripted marker dies too often to meet every attack before its game over.
inline UnitFight RunUnitFight(const sim::SimOptions& options, const BossUnitState& unit,
                              const std::function<uint32_t(CTask*)>& classify, int32_t keepStock = 0) {
    UnitFight fight;
    fight.result = sim::Simulator().Run(options, [&](int64_t, uint64_t hash) {
        fight.hashes.push_back(hash);
        fight.bossSeen = fight.bossSeen || unit.mBossState != nullptr;
        if (keepStock > 0) {
            vlt::mStock = std::max(vlt::mStock, keepStock);
        }
        if (vlt::mGameExit == GE_PLAYING) {
            fight.earned = unit.mAttackBits;
        }
        if (fight.exitSeen == GE_PLAYING) {
            fight.exitSeen = vlt::mGameExit;
        }
        TaskList* list = vlt::mTaskList;
        if (!classify || !list || !list->IsCreated()) {
            return;
        }
        for (list->Begin(ATTACK_LAYER); !list->IsEnd(); list->Next()) {
            fight.attacksSeen |= classify(list->GetCurrent());
        }
    });
    return fight;
}

} // namespace testing_support
