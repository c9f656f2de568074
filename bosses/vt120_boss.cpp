/*
 * Sets up the tank on the shared boss frame, draws it from separately turned parts and supplies
 * the geometry its attacks fire from. On each draw the state bits and headings drive the two
 * treads, then treads, barrels and turret are turned one after another through a single buffer.
 * The turret has its own heading, m_aimAngle: it follows the hull here until BS_ATTACKING is set,
 * and from then on the running attack must keep it. Angles run 4096 to a turn, and positions and
 * tread phases are 16.16.
 */
#include <algorithm>

#include "bosses/vt120_attacks.h"
#include "bosses/vt120_unit.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/sound_manager.h"
#include "runtime/trig.h"

namespace vt120 {

namespace {

BossFrameParams FrameParams() {
    BossFrameParams p;
    p.mMinionCount = 6;
    p.mTurnStep = TURN_STEP;
    p.mWaitForTurn = 1;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mRetarget = RETARGET_WIDE;
    p.mWindupFrames = 10;
    p.mWindupResetsAnim = true;
    p.mAttackCount = 5;
    // Only the address of the rows is taken and nothing is read through it, so this holds even if
    // the rows are not yet initialised.
    p.mAttacks = AttackRows();
    p.mAttackRowCount = ATTACK_ROW_COUNT;
    return p;
}
const BossFrameParams kFrameParams = FrameParams();

} // namespace

// ---- Helpers of the unit -------------------------------------------------------------------------------

int32_t StepTread(int32_t phase, int32_t step) {
    // Kept below 12.0: a phase of exactly 12.0 would name a thirteenth cell.
    const int64_t moved = (static_cast<int64_t>(phase) + step) % TREAD_LOOP;
    // The remainder keeps the sign of a backward step: -0.5 becomes 11.5 here.
    return static_cast<int32_t>(moved < 0 ? moved + TREAD_LOOP : moved);
}

// Turns the offset {f, s}, in whole pixels, onto heading a and adds it to a 16.16 point. At
// heading 0 the result is {x + f, y + s}; a quarter turn on it is {x - s, y + f}.
POINT AheadAndAside(int32_t x, int32_t y, int a, int32_t f, int32_t s) {
    const int64_t c = CosFx(a), n = SinFx(a);
    return {static_cast<int32_t>(x + c * f - n * s), static_cast<int32_t>(y + n * f + c * s)};
}

void PlaceMuzzles(int a, int32_t x, int32_t y) {
    const int32_t forward = Param(P_MUZZLE_FORWARD);
    gaMuzzle[0] = AheadAndAside(x, y, a, forward, Param(P_MUZZLE_SIDE_A));
    gaMuzzle[1] = AheadAndAside(x, y, a, forward, Param(P_MUZZLE_SIDE_B));
}

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, kFrameParams, mTurretSprites.get()), m_pivotStep(Param(P_PIVOT_STEP)) {
    mIntroSound = 1;
    m_aimAngle = m_angle;
}

CBoss::~CBoss() = default;

std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    return std::make_unique<CMinion>(index);
}

bool CBoss::Update() {
    if (mIntroSound) {
        if (vlt::mSoundManager) {
            vlt::mSoundManager->PlaySound(SE_INTRO);
        }
        // Cleared even without a sound manager, so the sound is never played late.
        mIntroSound = 0;
    }
    return CBossFrame::Update();
}

void CBoss::AnimateTreads() {
    const int32_t roll = Param(P_TREAD_STEP);
    if ((m_state & (BS_TURN | BS_WAIT_TURN)) == 0) {
        if ((m_state & BS_MOVE) == 0) {
            return;
        }
        if (m_targetAngle == m_angle) {
            m_treadPhaseA = StepTread(m_treadPhaseA, roll);
            m_treadPhaseB = StepTread(m_treadPhaseB, roll);
            return;
        }
        // A rolling turn: the outer tread runs at its own step.
        const int32_t outer = Param(P_OUTER_TREAD);
        // Up to half a turn toward higher angles makes B the outer tread. From 4000 to a target of
        // 100 the wrapped difference is 196, so B is outer across the wrap too.
        if (WrapAngle(m_targetAngle - m_angle) <= 2048) {
            m_treadPhaseB = StepTread(m_treadPhaseB, outer);
            m_treadPhaseA = StepTread(m_treadPhaseA, roll);
        } else {
            m_treadPhaseA = StepTread(m_treadPhaseA, outer);
            m_treadPhaseB = StepTread(m_treadPhaseB, roll);
        }
        return;
    }
    // Pivoting: the treads run against each other until the heading is within 4 steps, then roll on to
    // their resting cell.
    int d = WrapAngle(m_targetAngle - m_angle);
    if (d > 2048) {
        d -= 4096;
    }
    if (d <= -5) {
        m_treadPhaseA = StepTread(m_treadPhaseA, -m_pivotStep);
        m_treadPhaseB = StepTread(m_treadPhaseB, m_pivotStep);
    } else if (d >= 5) {
        const int32_t pivot = Param(P_PIVOT_STEP);
        m_treadPhaseB = StepTread(m_treadPhaseB, -pivot);
        m_treadPhaseA = StepTread(m_treadPhaseA, pivot);
    } else {
        // Each tread is tested by itself, so one may come to rest while the other still rolls.
        for (int32_t* phase : {&m_treadPhaseA, &m_treadPhaseB}) {
            if ((*phase >> 16) != TREAD_HOLD_CELL) {
                *phase = StepTread(*phase, roll);
            }
        }
    }
}

// The buffer holds one turned part at a time, so each part must be drawn before the next is turned
// into it. Without the set or the buffer the part is left out.
void CBoss::DrawPart(const SpriteSet* set, int cell, int angle, bool scaled) const {
    if (!set || !mRotateBuffer) {
        return;
    }
    set->RotateCell(cell, *mRotateBuffer, 0, WrapAngle(angle + 1024));
    if (scaled) {
        mRotateBuffer->DrawScaled(0, m_x, m_y, m_scale);
    } else {
        mRotateBuffer->Draw(0, m_x, m_y);
    }
}

void CBoss::DrawBody() {
    AnimateTreads();
    // While an attack runs, the attack moves the turret.
    if ((m_state & BS_ATTACKING) == 0) {
        m_aimAngle = m_angle;
    }
    DrawPart(mTreadSpritesA.get(), m_treadPhaseA >> 16, m_angle, true);
    DrawPart(mTreadSpritesB.get(), m_treadPhaseB >> 16, m_angle, true);
    DrawPart(mBarrelSprites.get(), 0, m_aimAngle, false); // the barrels keep their size
    DrawPart(mTurretSprites.get(), 0, m_aimAngle, true);
    if (mTurretSprites) {
        vlt::mMarkerHit |= mTurretSprites->HitMarkerCutting(m_x, m_y, m_scale);
    }
}

// ---- The minions ---------------------------------------------------------------------------------------

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mMinionSprites.get()) {}

int CMinion::Cell() const {
    return AngleToDirection(m_angle, 5);
}

} // namespace vt120
