/*
 * Stands up a boss from tables alone: Load fills the plane and sprite set declared here,
 * CreateBoss builds a CBoss on that set, and Release gives them back. The shared frame runs the
 * boss and starts CPause through the single attack row, and a timer ends the pause. Load has to
 * come before CreateBoss, since the constructor takes the set's raw pointer at that moment.
 */
#include "bosses/placeholder_unit.h"

#include <memory>

#include "bosses/attack.h"
#include "bosses/boss_frame.h"
#include "bosses/unit_hooks.h"
#include "play/game_state.h"
#include "play/stage_table.h"

namespace placeholder {

BOSS_UNIT_GLOBALS

namespace {

std::unique_ptr<CPlane> mPlanes[1];
std::unique_ptr<SpriteSet> mBossSet;

const uint32_t kPlaneOffsets[] = {PLANE_ENTRY.mOffset};
const SpriteSetRow kSets[] = {
    {&mBossSet, 0, 1, 1, 0, 0, CELL_SIZE, CELL_SIZE, HIT_SQUARE, 0, 0, 0, 0, CELL_SIZE / 2, CELL_SIZE / 2},
};
const UnitResources kResources{
    "placeholder", nullptr, 0, PALETTE_ENTRY, MASK_ENTRY, kPlaneOffsets, mPlanes, 1, kSets, 1,
};

const ParamRule kRules[] = {{PARAM_PAUSE_FRAMES, PARAM_PERIOD}};
const ParamSpec kParams{PARAM_FIELDS, kRules, 1};

// In place of an attack: the boss stands for the pause and earns nothing.
class CPause : public CAttackBase {
public:
    using CAttackBase::CAttackBase;

protected:
    bool Phase() override { return EndWithTimer(); }
};

CTask* MakePause(CBossFrame& boss, const AttackRow& row) {
    return new CPause(boss, row);
}

// Whatever bits a mask holds, one pause.
const AttackRow kPauseRow[] = {{0xFFFFFFFFu, MakePause, ATTACK_LAYER, -1, PARAM_PAUSE_FRAMES, 0}};

BossFrameParams MakeFrameParams() {
    BossFrameParams p;
    p.mIdleLimitParam = PARAM_IDLE_LIMIT;
    p.mTurnChanceRange = 1; // every decision without readiness is a turn
    p.mTurnChanceBelow = 1;
    p.mAttackCount = 1;
    p.mAttacks = kPauseRow;
    p.mAttackRowCount = 1;
    return p;
}
const BossFrameParams kFrameParams = MakeFrameParams();

class CBoss : public CBossFrame {
public:
    CBoss() : CBossFrame(mUnit, kFrameParams, mBossSet.get()) {}
};

} // namespace

void Load() {
    const StageRecord* record = GetStageRecord(vlt::mStageId);
    // Release later passes this row on with the attack bits; without a stage record it is -1.
    mUnit.mRow = record ? record->mBossUnit : -1;
    LoadOwnParams(mUnit, kParams, PARAM_ENTRIES, "placeholder");
    // LoadBossUnit would also read parameters through LoadUnitParams, so only its resource half is
    // called and the block loaded above stays.
    LoadBossUnitResources(mUnit, kResources);
}

void Release() {
    ReleaseBossUnit(mUnit, kResources);
}

void CreateBoss(TaskList* list) {
    AddBoss(list, new CBoss);
}

} // namespace placeholder
