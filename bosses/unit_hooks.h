// The Load and Release hooks every unit shares: parameters, resources and the unit globals set up for a
// stage, and freed again with the attacks survived committed.
#pragma once

#include "bosses/unit_params.h"
#include "bosses/unit_resources.h"
#include "bosses/unit_state.h"

// Parameters for the row (already in unit.mRow) and vlt::mDifficulty, then the resources; clears the bits.
void LoadBossUnit(BossUnitState& unit, const ParamSpec& params, const UnitResources& resources);
// The resources (already loaded parameters of a unit with blocks of its own are kept as they are).
void LoadBossUnitResources(BossUnitState& unit, const UnitResources& resources);
// Frees the resources and the parameters, then commits the attack bits into the row's group.
void ReleaseBossUnit(BossUnitState& unit, const UnitResources& resources);

// The five functions of a unit's header over its unit globals (mUnit), its resource table and its parameter
// rules, in the unit's namespace: Resources and Params, Load for gaBossUnit row `row`, Release, and
// CreateBoss, which adds a new BossClass to the play's list.
#define BOSS_UNIT_HOOKS(row, resources, params, BossClass)                                                   \
    BOSS_UNIT_HOOKS_THEN(row, resources, params, BossClass, [] {})
// The same, with afterLoad() called at the end of Load (a unit that keeps more than its table).
#define BOSS_UNIT_HOOKS_THEN(row, resources, params, BossClass, afterLoad)                                   \
    BOSS_UNIT_HOOKS_AROUND(row, resources, params, BossClass, afterLoad, [] {})
// The same, with beforeRelease() called at the start of Release as well.
#define BOSS_UNIT_HOOKS_AROUND(row, resources, params, BossClass, afterLoad, beforeRelease)                  \
    const UnitResources& Resources() {                                                                       \
        return resources;                                                                                    \
    }                                                                                                        \
    const ParamSpec& Params() {                                                                              \
        return params;                                                                                       \
    }                                                                                                        \
    void Load() {                                                                                            \
        mUnit.mRow = row;                                                                                    \
        LoadBossUnit(mUnit, params, resources);                                                              \
        afterLoad();                                                                                         \
    }                                                                                                        \
    void Release() {                                                                                         \
        beforeRelease();                                                                                     \
        ReleaseBossUnit(mUnit, resources);                                                                   \
    }                                                                                                        \
    void CreateBoss(TaskList* list) {                                                                        \
        AddBoss(list, std::make_unique<BossClass>());                                                        \
    }
