/*
 * Supplies this unit's own behaviour to the shared boss frame: its settings, animation, firing
 * point and random choice of attack, plus the field minions and their shot. One flag, m_windup,
 * links the hooks: OnWindup raises it, Animate and DrawBody use the wind-up cells while it is up,
 * and OnBackToMove drops it. Animate also ends the wind-up, by setting m_timer once the last cell
 * has run out.
 */
#include "bosses/boss_state.h"

#include "bosses/vt060_attacks.h"
#include "bosses/vt060_unit.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/random.h"
#include "runtime/trig.h"
#include <memory>

namespace vt060 {

namespace {

// P_MINIONS and P_IDLE_LIMIT go in as indexes into the parameter block, not as values read through
// Param.
BossFrameParams FrameParams() {
    BossFrameParams p;
    p.mMinionCountParam = P_MINIONS;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mWindupFrames = BOSS_ATTACK_CEILING; // the wind-up ends by its animation
    p.mWindupFacesMarker = true;
    p.mAttacks = AttackRows();
    p.mAttackRowCount = ATTACK_ROW_COUNT;
    return p;
}
const BossFrameParams kFrameParams = FrameParams();

const ShotStyle kMinionShotStyle{&MINION_SHOT_CULL, false, false, false};

} // namespace

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, kFrameParams, mBossSet.get()) {}

CBoss::~CBoss() = default;

// Inside this namespace plain CMinion is the unit's own class; the leading :: in the return type
// names the shared base it is handed back as.
std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    return std::make_unique<CMinion>(index);
}

// Only the first call rewinds the animation; a repeat while the flag is up leaves the running one
// alone.
void CBoss::OnWindup() {
    if (m_windup == 0) {
        m_anim = 0;
    }
    m_windup = 1;
}

void CBoss::OnBackToMove() {
    m_windup = 0;
}

void CBoss::OnAttackStart() {
    // In front of the boss, on the side it faces.
    const int32_t ahead = 45 * m_scale;
    m_originX = IfFacingRight(m_angle, 1) ? vlt::mBossX + ahead : vlt::mBossX - ahead;
    m_originY = vlt::mBossY + 2 * m_scale;
}

// Dropping the low bit makes neighbouring picks share an attack: 6 and 7 both give 1 << 3, mask 8.
// The & 31 keeps the shift within the mask's 32 bits.
uint32_t CBoss::ChooseRandomMask() {
    const uint32_t pick = Random1(14);
    return 1u << ((pick >> 1) & 31);
}

void CBoss::Animate() {
    constexpr int32_t loop = BOSS_CELLS << 16;
    if (m_windup == 0) {
        m_anim = StepLoop(m_anim, Param(P_WALK_ANIM), loop);
        return;
    }
    if (m_stateFrame > Param(P_WINDUP_DELAY) && m_state == BS_WINDUP) {
        m_anim += Param(P_WINDUP_ANIM);
        // The loop is 7 << 16, so loop - 1 still shifts down to cell 6, while loop itself would
        // give 7, the first cell of the next row.
        if (m_anim >= loop) {
            m_anim = loop - 1; // the last cell holds through the attack
            m_timer = 1;       // the attack starts on the next frame
        }
    }
}

void CBoss::DrawBody() {
    if (!m_bossSet) {
        return;
    }
    // Rows of seven run left walk, left wind-up, right walk, right wind-up: cell 3 of a wind-up
    // facing right is 3 + 14 + 7 = 24.
    const int cell = (m_anim >> 16) + IfFacingRight(m_angle, 2 * BOSS_CELLS) + (m_windup ? BOSS_CELLS : 0);
    m_bossSet->DrawScaled(cell, m_x, m_y, m_scale);
    // ORed in, so a hit already recorded stays set when this body is not touched.
    vlt::mMarkerHit |= m_bossSet->HitMarkerCutting(m_x, m_y, m_scale);
}

// ---- The minions ---------------------------------------------------------------------------------------

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mMinionSet.get()) {}

void CMinion::Fire() {
    AddUnitTask(std::make_unique<CMinionShot>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    mAttackBits |= MINION_SHOT_BIT;
}

void CMinion::Animate() {
    // The firing cell while it fires.
    m_anim =
        m_state == MS_FIRE ? MINION_CELLS << 16 : StepLoop(m_anim, Param(P_MINION_ANIM), MINION_CELLS << 16);
    // The offset is 9 facing right and 0 facing left, so the firing cell 8 becomes 17 on the
    // right-facing side.
    m_facing = IfFacingRight(m_angle, MINION_FACING);
}

CMinionShot::CMinionShot(int32_t x, int32_t y, int32_t angle)
    : CMaskShot(x, y, angle, Param(P_MINION_SHOT_SPEED), mMinionShotSet.get(), kMinionShotStyle, 4) {}

} // namespace vt060
