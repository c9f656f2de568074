/*
 * Sets up and tears down a boss unit: loading zeroes the attack bits and the missed count, so
 * nothing carries over from an earlier stage into what release commits.
 */
#include "bosses/unit_hooks.h"

void LoadBossUnit(BossUnitState& unit, const ParamSpec& params, const UnitResources& resources) {
    LoadUnitParams(unit, params, resources.mName);
    LoadBossUnitResources(unit, resources);
}

void LoadBossUnitResources(BossUnitState& unit, const UnitResources& resources) {
    LoadUnitResources(resources);
    unit.mAttackBits = 0;
    unit.mAttackMissed = 0;
}

void ReleaseBossUnit(BossUnitState& unit, const UnitResources& resources) {
    ReleaseUnitResources(resources);
    FreeUnitParams(unit);
    CommitAttackBits(unit.mRow, unit.mAttackBits);
}
