/*
 * Animates and draws the boss and its minions, and moves the minions between the field and the
 * ring. The BS_FORMATION bit of the boss's state word drives the switch: each minion reads it
 * through BossState before it walks and takes or drops MS_FORMATION to match. In that state it is
 * sorted and drawn at its entry of the formation arrays, while its own m_x and m_y keep its place
 * on the field, where the home marks are drawn. The helpers reach the boss through mBoss, and
 * without one they answer 0 or null or do nothing.
 */
#include "bosses/boss_state.h"

#include "bosses/vt050_attacks.h"
#include "bosses/vt050_unit.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/trig.h"
#include <memory>

namespace vt050 {

namespace {

BossFrameParams FrameParams() {
    BossFrameParams p;
    p.mCreateBossLayer = 3;
    p.mMinionCount = MINION_COUNT;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mWindupFrames = 0; // no wind-up: the attack starts at once
    p.mAttackCount = ATTACK_ROW_COUNT;
    p.mAttacks = AttackRows();
    p.mAttackRowCount = ATTACK_ROW_COUNT;
    p.mMinionResortBits = BS_FORMATION; // the ring moves the keys every frame
    return p;
}
const BossFrameParams kFrameParams = FrameParams();

} // namespace

// ---- Helpers of the unit -------------------------------------------------------------------------------

uint32_t BossState() {
    return mBossState ? *mBossState : 0;
}

void SetBossMove(bool on) {
    if (mBossState) {
        *mBossState = on ? (*mBossState | BS_MOVE) : (*mBossState & ~BS_MOVE);
    }
}

::CMinion* MinionSlots::operator[](int i) const {
    if (!mBoss || i < 0 || i >= mBoss->MinionCount()) {
        return nullptr;
    }
    return mBoss->Minion(i);
}

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, kFrameParams, mBossSet.get()) {}

CBoss::~CBoss() = default;

std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    return std::make_unique<CMinion>(index);
}

void CBoss::Animate() {
    m_anim = StepLoop(m_anim, Param(P_BOSS_ANIM), BOSS_CELLS << 16);
}

void CBoss::DrawBeforeMinions() {
    // While the ring runs, the home marks show where the minions really stand.
    if ((m_state & BS_FORMATION) == 0) {
        return;
    }
    // The order holds slot numbers, not pointers, so a slot that has emptied since the ring began
    // reads as null here and is skipped.
    for (int32_t index : m_drawOrder) {
        if (::CMinion* minion = gaMinion[index]) {
            minion->DrawExtra();
        }
    }
}

void CBoss::DrawBody() {
    if (!m_bossSet) {
        return;
    }
    // Walking right with m_anim at 0x30000 gives 8 + 3, cell 11; BS_TURNING clear shows the
    // standing cell whatever m_anim holds.
    const int cell = (m_state & BS_TURNING) == 0 ? BOSS_STANDING_CELL
                                                 : IfFacingRight(m_angle, BOSS_CELLS) + (m_anim >> 16);
    m_bossSet->DrawScaled(cell, m_x, m_y, m_scale);
    // Or-ed in, so that a miss here does not wipe out a hit recorded earlier.
    vlt::mMarkerHit |= m_bossSet->HitMarkerCutting(m_x, m_y, m_scale);
}

// ---- The minions ---------------------------------------------------------------------------------------

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mMinionSet.get()) {}

bool CMinion::BeforeWalk() {
    if (BossState() & BS_FORMATION) {
        m_state = MS_FORMATION;
        return true;
    }
    if (m_state != MS_FORMATION) {
        return true;
    }
    // The state is reset before the place is tested, so this branch runs once per ring. The zero
    // step asks CanMove about the very spot the minion stands on; without a set it counts as
    // fitting.
    m_state = MS_WANDER;
    m_timer = 0;
    // Back home after the ring: the home may have been claimed around it meanwhile.
    return !m_set || m_set->CanMove(m_x, m_y, 0, 0, 0x10000);
}

POINT CMinion::FountainPoint() const {
    if (m_state == MS_FORMATION && m_index >= 0 && m_index < MINION_COUNT) {
        return gaFormationPos[m_index];
    }
    return {m_x, m_y};
}

void CMinion::Fire() {
    AddUnitTask(std::make_unique<CMinionShot>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    mAttackBits |= EARN_MINION_SHOT;
}

void CMinion::Animate() {
    m_anim = StepLoop(m_anim, Param(P_MINION_ANIM), MINION_CELLS << 16);
    m_facing = IfFacingRight(m_angle, MINION_CELLS);
}

// Sorting by the slot's y makes a ring minion overlap the others according to where it is seen,
// not where its home lies.
int32_t CMinion::GetSortKey() {
    if (m_state == MS_FORMATION && m_index >= 0 && m_index < MINION_COUNT) {
        return gaFormationPos[m_index].y;
    }
    return m_y;
}

void CMinion::DrawAndHitTest() {
    if (m_state != MS_FORMATION || m_index < 0 || m_index >= MINION_COUNT) {
        CFieldMinion::DrawAndHitTest();
        return;
    }
    if (m_set) {
        const POINT& at = gaFormationPos[m_index];
        // The facing comes from the slot's angle, because m_facing follows m_angle, the minion's
        // own heading.
        m_set->Draw((m_anim >> 16) + IfFacingRight(gaFormationAngle[m_index], MINION_CELLS), at.x, at.y);
    }
}

void CMinion::DrawExtra() {
    if (mHomeMarkSet) {
        mHomeMarkSet->Draw((m_anim >> 16) + m_facing, m_x, m_y);
    }
}

// ---- The minions' shot ---------------------------------------------------------------------------------

const ShotStyle kMaskShotStyle{&WIDE_CULL, false, false, false};

CMinionShot::CMinionShot(int32_t x, int32_t y, int32_t angle)
    : CMaskShot(x, y, angle, Param(P_MINION_SHOT_SPEED), mMinionShotSet.get(), kMaskShotStyle) {}

} // namespace vt050
