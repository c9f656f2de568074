// The boss of unit vt110 with its satellites and their afterimages, its minions and their shot.
#include "bosses/boss_state.h"

#include "bosses/unit_motion.h"
#include "bosses/vt110_attacks.h"
#include "bosses/vt110_unit.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/trig.h"
#include <memory>

namespace vt110 {

namespace {

BossFrameParams FrameParams() {
    BossFrameParams p;
    p.mMinionCount = MINION_COUNT;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mRetarget = RETARGET_WIDE;
    p.mWindupFrames = 1;
    p.mWindupResetsAnim = true;
    p.mAttackCount = 7;
    p.mAttacks = AttackRows();
    p.mAttackRowCount = ATTACK_ROW_COUNT;
    return p;
}
const BossFrameParams kFrameParams = FrameParams();

const ShotStyle kMinionShotStyle{&WIDE_CULL, true, false, true};

constexpr int32_t kFireAfter = 30; // a minion's shots come while its fire state has more frames left

} // namespace

int MarkerAim() {
    return AngleOf(vlt::mMarkerX - (vlt::mBossX >> 16), vlt::mMarkerY - (vlt::mBossY >> 16));
}

int32_t SpinOrbit(int32_t angle, int32_t step) {
    // The half turn is a power of two: the low bits of the 64-bit sum are its remainder at or above 0.
    return static_cast<int32_t>((int64_t{angle} + step) & (ORBIT_TURN - 1));
}

int32_t OffsetWhole(int32_t trig, int32_t radius) {
    return static_cast<int32_t>(static_cast<int64_t>(trig) * (radius >> 16));
}

int32_t OffsetFine(int32_t trig, int32_t radius) {
    return static_cast<int32_t>(static_cast<int64_t>(trig >> 8) * (radius >> 8));
}

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, kFrameParams, mBossSet.get()) {
    mOrbitAngle = 0;
    mOrbitRadius = Param(P_ORBIT_RADIUS);
    mOrbitSpin = 1;
}

std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    return std::make_unique<CMinion>(index);
}

int CBoss::BodyCell() const {
    return (IfFacingRight(m_angle, ANIM_CELLS << 16) + m_anim) >> 16;
}

void CBoss::Animate() {
    m_anim = StepLoop(m_anim, Param(P_BOSS_ANIM), ANIM_CELLS << 16);
}

void CBoss::DrawBody() {
    if (mOrbitSpin == 1) {
        mOrbitAngle = SpinOrbit(mOrbitAngle, Param(P_ORBIT_SPIN));
    }
    m_afterimageCount = StepLoop(m_afterimageCount, 1, Param(P_AFTERIMAGE_PERIOD));
    // The first satellite, then the one opposite; the angle comes back to where it was.
    for (int k = 0; k < 2; ++k) {
        const int32_t x = m_x + OffsetWhole(CosFx(mOrbitAngle), mOrbitRadius);
        const int32_t y = m_y + OffsetWhole(SinFx(mOrbitAngle), mOrbitRadius);
        if (mSatelliteSet) {
            mSatelliteSet->Draw(0, x, y);
        }
        mOrbitAngle = WrapAngle(mOrbitAngle + 2048);
        if (m_afterimageCount == 0) {
            AddPlayTask(std::make_unique<CAfterimage>(x, y), BLAST_LAYER, 0);
        }
    }
    if (m_bossSet) {
        m_bossSet->DrawScaled(BodyCell(), m_x, m_y, m_scale);
        vlt::mMarkerHit |= m_bossSet->HitMarkerCutting(m_x, m_y, m_scale);
    }
}

bool CAfterimage::Update() {
    // An age the step carries out of the cells, either way (past the last, or wrapping below 0), ends it.
    m_anim += Param(P_AFTERIMAGE_ANIM);
    if (m_anim >= AFTERIMAGE_CELLS << 16 || m_anim < 0) {
        return false;
    }
    if (mSatelliteSet) {
        mSatelliteSet->Draw(m_anim >> 16, m_x, m_y);
    }
    return true;
}

// ---- The minions ---------------------------------------------------------------------------------------

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mMinionSet.get()) {}

void CMinion::Animate() {
    if (m_state == MS_FIRE) {
        const int32_t t = m_timer;
        const int32_t gap = Param(P_MINION_SHOT_GAP);
        const int64_t last = static_cast<int64_t>(Param(P_MINION_SHOTS)) * gap + kFireAfter;
        if (gap > 0 && t > kFireAfter && t <= last && Remainder(t - kFireAfter, gap) == 0) {
            AddPlayTask(std::make_unique<CMinionShot>(m_x, m_y, m_angle), SHOT_LAYER, 0);
            mAttackBits |= MINION_SHOT_BIT; // earned by the firing alone
        }
    }
    m_anim = StepLoop(m_anim, Param(P_MINION_ANIM), ANIM_CELLS << 16);
    m_facing = IfFacingRight(m_angle, ANIM_CELLS);
}

CMinionShot::CMinionShot(int32_t x, int32_t y, int32_t angle)
    : CLoopingShot(x, y, angle, Param(P_MINION_SHOT_SPEED), mSmallShotSet.get(), kMinionShotStyle,
                   Param(P_MINION_SHOT_ANIM), SHOT_CELLS) {}

} // namespace vt110
