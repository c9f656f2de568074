// A boss unit's whole-stage fight on the headless backend through tools/sim, for the units' stage tests:
// a new NORMAL game of one stage, the marker circling its start territory, and what the frames showed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "bosses/boss_frame.h"
#include "play/game_state.h"
#include "runtime/task_list.h"
#include "tests/support/circling_script.h"
#include "tools/sim/simulator.h"

namespace testing_support {

struct UnitFight {
    sim::SimResult result;
    uint32_t attacksSeen = 0; // the mask bits of the attacks seen running
    bool bossSeen = false;
    std::string scriptError;
};

// classify gives the mask bit of an attack task of layer 0 (0 for anything else); bossAlive says whether
// the unit's boss lives.
inline UnitFight RunUnitFight(const std::filesystem::path& data, int32_t stageId, int64_t frames,
                              const std::function<uint32_t(CTask*)>& classify,
                              const std::function<bool()>& bossAlive) {
    UnitFight fight;
    sim::SimOptions options;
    options.dataDir = data.string();
    options.stageId = stageId;
    options.gameKind = GK_NORMAL;
    options.frames = frames;
    if (!options.script.Parse(CirclingScript(frames), fight.scriptError)) {
        return fight;
    }
    fight.result = sim::Simulator().Run(options, [&](int64_t, uint64_t) {
        fight.bossSeen = fight.bossSeen || bossAlive();
        TaskList* list = vlt::mTaskList;
        if (!list || !list->IsCreated()) {
            return;
        }
        for (list->Begin(ATTACK_LAYER); !list->IsEnd(); list->Next()) {
            fight.attacksSeen |= classify(list->GetCurrent());
        }
    });
    return fight;
}

} // namespace testing_support
