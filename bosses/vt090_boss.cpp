/*
 * Fills in the vt090-specific steps of a boss and its minions, while the base classes CBossFrame
 * and CFieldMinion hold the shared state these steps read and write. The boss passes its unit, a
 * parameter block and its sprites to its base, then supplies movement, attack choice, animation
 * and drawing. Minions alternate between wandering and short turns until Trigger puts them in a
 * timed state.
 */
#include "bosses/unit_motion.h"
#include "bosses/vt090_attacks.h"
#include "bosses/vt090_unit.h"
#include "play/boss_wander.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt090 {

namespace {

BossFrameParams FrameParams() {
    BossFrameParams p;
    p.mMinionCountParam = P_MINIONS;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mRetarget = RETARGET_NARROW;
    p.mWindupFrames = 30;
    p.mAttacks = AttackRows();
    p.mAttackRowCount = ATTACK_ROW_COUNT;
    p.mMinionResortByState = true;
    return p;
}
// Built during static initialization, so AttackRows() must not rely on another file's dynamically
// initialized globals.
const BossFrameParams kFrameParams = FrameParams();

} // namespace

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, kFrameParams, mBossSprites.get()) {
    mRingAttacks = 0; // the rings may be drawn once more by every new boss
}

std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    return std::make_unique<CMinion>(index);
}

void CBoss::Move() {
    ApplyScaleRule();
    BossWander(this, m_wanderSpeed, 0, 0);
}

// Returns a single attack bit: a draw of 6 gives 1 << 6 = 64, the rings, and is possible only
// while mRingAttacks is 0.
uint32_t CBoss::ChooseRandomMask() {
    // The rings once per boss; the freeze never at random.
    const uint32_t bit = Random1(mRingAttacks == 0 ? 7 : 6);
    return 1u << (bit & 31);
}

void CBoss::Animate() {
    m_anim = StepLoop(m_anim, Param(P_BOSS_ANIM), BOSS_ANIM_LOOP);
}

// m_anim is 16.16, so the shift leaves the whole cell; attacking overrides it with one fixed pose.
int CBoss::BodyCell() const {
    const int pose = (m_state & BS_ATTACKING) ? BOSS_ATTACK_CELL : (m_anim >> 16);
    return IfFacingRight(m_angle, 5) + pose;
}

// Drawing also tests the marker against the body, so without sprites the body neither shows nor
// hits.
void CBoss::DrawBody() {
    if (!mBossSprites) {
        return;
    }
    mBossSprites->DrawScaled(BodyCell(), m_x, m_y, m_scale);
    vlt::mMarkerHit |= mBossSprites->HitMarkerCutting(m_x, m_y, m_scale);
}

// ---- The minions ---------------------------------------------------------------------------------------

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mMinionSprites.get()) {}

void CMinion::Trigger() {
    m_state = MS_TRIGGERED;
    m_timer = Param(P_A128_FIRING);
}

// A triggered minion returns to wandering once P_A128_FIRING runs out.
void CMinion::OnTimerOut() {
    switch (m_state) {
    case MS_WANDER:
        // One turning frame toward a new random heading.
        m_state = MS_TURN;
        m_targetAngle = static_cast<int32_t>(Random1(4096));
        m_timer = 1;
        break;
    case MS_TURN:
    case MS_TRIGGERED:
        BackToWander();
        break;
    default:
        break;
    }
}

void CMinion::Animate() {
    m_anim = StepLoop(m_anim, Param(P_MINION_ANIM), MINION_ANIM_LOOP);
    m_facing = IfFacingRight(m_angle, 8);
}

} // namespace vt090
