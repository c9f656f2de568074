// The walking boss of unit vt080 and its minions.
#include "bosses/boss_state.h"
#include "bosses/unit_motion.h"
#include "bosses/vt080_attacks.h"
#include "bosses/vt080_unit.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt080 {

namespace {

BossFrameParams FrameParams() {
    BossFrameParams p;
    p.mMinionCount = MINION_COUNT;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mRetarget = RETARGET_NARROW;
    p.mWindupFrames = 10;
    p.mWindupResetsAnim = true;
    p.mWindupFacesMarker = true;
    p.mAttacks = AttackRows();
    p.mAttackRowCount = ATTACK_ROW_COUNT;
    return p;
}
const BossFrameParams kFrameParams = FrameParams();

} // namespace

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, kFrameParams, mBossSprites.get()) {}

std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    return std::make_unique<CMinion>(index);
}

// A draw from 0 to 7 is halved to 0..3 and used as a shift: 5 gives 2, so bit 4. Two draws share
// each bit, and the mask names a single attack.
uint32_t CBoss::ChooseRandomMask() {
    const uint32_t draw = Random1(8);
    return 1u << (draw >> 1);
}

void CBoss::Animate() {
    m_anim = StepLoop(m_anim, Param(P_BOSS_ANIM), WALK_CELLS << 16);
}

int CBoss::BodyCell() const {
    // m_anim is 16.16, so its whole part is the walk cell 0..7, and cell 8 is the standing pose.
    // Facing right adds 9: standing that way shows cell 17.
    const int pose = (m_state & BS_TURNING) ? m_anim >> 16 : WALK_CELLS;
    return pose + IfFacingRight(m_angle, FACING_RIGHT);
}

void CBoss::DrawBody() {
    if (!m_bossSet) {
        return;
    }
    m_bossSet->DrawScaled(BodyCell(), m_x, m_y, m_scale);
    // The body is tested at the scale it is drawn at, and the OR keeps a hit that something else
    // set earlier.
    vlt::mMarkerHit |= m_bossSet->HitMarkerCutting(m_x, m_y, m_scale);
}

// ---- The minions ---------------------------------------------------------------------------------------

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mMinionSprites.get(), Param(P_MINION_SPEED)) {}

void CMinion::Trigger() {
    m_state = MS_TRIGGERED;
    m_timer = TRIGGER_FRAMES;
}

void CMinion::Animate() {
    m_anim = StepLoop(m_anim, Param(P_MINION_ANIM), WALK_CELLS << 16);
    // Has to follow the step, which would otherwise move the firing pose off cell 8.
    if (m_state == MS_FIRE) {
        m_anim = WALK_CELLS << 16;
    }
    // Holds a cell offset, 0 or 9, not a flag.
    m_facing = IfFacingRight(m_angle, FACING_RIGHT);
}

} // namespace vt080
