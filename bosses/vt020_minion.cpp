// The field minions of unit vt020 and their shot.
#include "bosses/boss_state.h"

#include "bosses/vt020_attacks.h"
#include "bosses/vt020_unit.h"
#include "runtime/trig.h"
#include <memory>

namespace vt020 {

namespace {

constexpr int32_t kTriggerFrames = 180;
// Compared with the falling timer, so the missile leaves once 120 of the 180 triggered frames have
// passed.
constexpr int32_t kFireAt = 60;

const ShotCullBox kMinionShotCull{-16, -16, 655, 495};
const ShotStyle kMinionShotStyle{&kMinionShotCull, true, false, true};

} // namespace

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mMinionSet.get(), Param(P_MINION_SPEED)) {
    m_anim = 0;
}

// The missile itself comes from Animate, which watches this state and timer; OnTimerOther then
// sends the minion back to wandering.
void CMinion::Trigger() {
    m_state = MS_TRIGGERED;
    m_timer = kTriggerFrames;
}

void CMinion::OnTimerOther() {
    if (m_state == MS_TRIGGERED) {
        BackToWander();
    }
}

void CMinion::Fire() {
    AddTask(std::make_unique<CMinionShot>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    mAttackBits |= 0x200; // earned by the firing alone
}

void CMinion::Animate() {
    // The exact comparison picks a single timer value, so one trigger gives one missile. Kind 2
    // ignites without drifting sideways first.
    if (m_state == MS_TRIGGERED && m_timer == kFireAt) {
        AddTask(std::make_unique<CMissileB>(m_x, m_y, m_angle, 2), SHOT_LAYER, 0);
    }
    const int32_t step = Param(P_MINION_ANIM);
    m_walkAnim = (m_walkAnim + step) % (8 << 16);
    m_fireAnim = (m_fireAnim + step) % (4 << 16);
    m_facing = IfFacingRight(m_angle, Param(P_MINION_FACING));
    // Walking uses cells 0 to 7 and firing 8 to 11, both moved on by the facing offset.
    m_anim = m_state == MS_FIRE ? ((m_fireAnim + (8 << 16)) >> 16) + m_facing : (m_walkAnim >> 16) + m_facing;
}

CMinionShot::CMinionShot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_MINION_SHOT_SPEED), mMinionShotSet.get(), kMinionShotStyle) {
    m_cell = 0;
}

bool CMinionShot::Update() {
    // The base class decides when the shot ends, so the animation advances only for a shot that
    // lives on.
    if (!CShotBase::Update()) {
        return false;
    }
    m_anim = (m_anim + Param(P_MINION_SHOT_ANIM)) % (8 << 16);
    m_cell = m_anim >> 16;
    return true;
}

} // namespace vt020
