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

// The hooks and tables of a unit's namespace over its kParams, kResources, its gaBossUnit row and its boss
// class (Resources, Params, Load, Release, CreateBoss), for a unit whose Load and Release add nothing:
//     namespace vt090 { BOSS_UNIT_HOOKS(UNIT_ROW, CBoss) }
#define BOSS_UNIT_HOOKS(row, BossClass)                                                                      \
    const UnitResources& Resources() {                                                                       \
        return kResources;                                                                                   \
    }                                                                                                        \
    const ParamSpec& Params() {                                                                              \
        return kParams;                                                                                      \
    }                                                                                                        \
    void Load() {                                                                                            \
        mUnit.mRow = (row);                                                                                  \
        LoadBossUnit(mUnit, kParams, kResources);                                                            \
    }                                                                                                        \
    void Release() {                                                                                         \
        ReleaseBossUnit(mUnit, kResources);                                                                  \
    }                                                                                                        \
    void CreateBoss(TaskList* list) {                                                                        \
        AddBoss(list, new BossClass);                                                                        \
    }
