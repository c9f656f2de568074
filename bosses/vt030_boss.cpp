/*
 * Moves and draws a serpent whose body has no motion of its own: its segments are looked up in a
 * ring of points the head has passed. Move advances the head along with that trail, and DrawBody
 * then finds the segments, draws them, tests them against the marker and steps the glow, so
 * drawing changes state too. A running attack steers the boss through SetGlowMode, BS_MOVE and the
 * shared head variables. Minions run on a timer: OnTimerOut picks the next state, and Animate can
 * cut a state short by zeroing the timer.
 */
#include <algorithm>
#include <memory>

#include "bosses/unit_motion.h"
#include "bosses/vt030_attacks.h"
#include "bosses/vt030_unit.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score.h"
#include "play/stage_table.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt030 {

namespace {

BossFrameParams FrameParams() {
    BossFrameParams p;
    p.mTrailRing = true;
    p.mMinionCountParam = P_MINIONS;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mAttackCount = 6; // attack 6 only on a stage's second half
    p.mAttackCountEx = 7;
    // Only the table's address is taken here, so it does not matter whether the other source
    // file's table has been initialised yet.
    p.mAttacks = AttackRows();
    p.mAttackRowCount = ATTACK_ROW_COUNT;
    return p;
}
const BossFrameParams kFrameParams = FrameParams();

} // namespace

// ---- Helpers of the unit -------------------------------------------------------------------------------

int32_t BodySpacing(int32_t timeFrames, int32_t start, int32_t end) {
    const int64_t seconds = timeFrames / 60;
    return static_cast<int32_t>(start + (SPACING_SECONDS - seconds) * (static_cast<int64_t>(end) - start) /
                                            SPACING_SECONDS);
}

void PlaceBody(int32_t head, int32_t spacing, int32_t scale, int32_t (&segment)[BODY_SEGMENTS + 1]) {
    const auto s = static_cast<int32_t>((static_cast<int64_t>(spacing) * scale) >> 16);
    for (int k = 0; k <= BODY_SEGMENTS; ++k) {
        // Segment 0 lies 32 ring entries behind the head and each further one 24 more, scaled by
        // s: at 1.0 that is 32, 56, 80.
        const auto behind = static_cast<int32_t>((static_cast<int64_t>(32 + 24 * k) * s) >> 16);
        // The mask wraps negative indices and needs TRAIL_LENGTH to be a power of two. From head
        // 10, an entry 32 behind becomes TRAIL_LENGTH - 22.
        segment[k] = (head - behind) & (TRAIL_LENGTH - 1);
    }
}

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, kFrameParams, mHeadSet.get()), m_spacing(Param(P_SPACING_START)) {
    // -1 marks an unlit place; 0 cannot, because it is a real glow cell.
    std::fill(std::begin(m_glowFrame), std::end(m_glowFrame), -1);
    PlaceBody(m_trailHead, m_spacing, m_scale, m_segment);
    // The head variables are shared with the attacks and are not members, so a new boss has to set
    // them or it would start with whatever they last held.
    mHeadLocked = 0;
    mHeadAngle = IfFacingLeft(m_angle, 2048);
    mHeadFacing = m_angle;
    mWaitAtWall = 0;
}

CBoss::~CBoss() = default;

std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    // Inside this namespace the plain name means its own minion class; the return type with the
    // leading colons is the general one.
    return std::make_unique<CMinion>(index);
}

const TrailPoint& CBoss::BodyPoint(int k) const {
    return m_trail[m_segment[std::clamp(k, 0, TAIL_POINT)] & (TRAIL_LENGTH - 1)];
}

// The codes are commands, not the modes stored: code 3 sets mode 4, the fade, and code 4 sets mode
// 0, no glow. Code 1 clears the wave; code 2 leaves it running while the boss starts to move.
// Other codes are ignored.
void CBoss::SetGlowMode(int code) {
    switch (code) {
    case 1:
        m_glowMode = 1;
        m_glowPhase = 0;
        std::fill(std::begin(m_glowFrame), std::end(m_glowFrame), -1);
        break;
    case 2:
        m_state |= BS_MOVE;
        m_glowMode = 2;
        break;
    case 3:
        m_state &= ~BS_MOVE;
        m_glowMode = 4;
        break;
    case 4:
        m_glowMode = 0;
        break;
    default:
        break;
    }
}

void CBoss::Move() {
    ApplyScaleRule();
    const int32_t speed = Param(P_BOSS_SPEED);
    if (m_glowMode == 2) {
        // The dash: the whole body follows the faster trail, as it stands on ring entries.
        // Each call walks what its budget has come to, a pixel at a time: once the frame's walk would pass
        // WALK_STEPS_MOST, the calls left are left out (counted as the steps of the first of them, each).
        const auto calls = static_cast<int32_t>(gDashCallBound.Hold(Param(P_A5_DASH_CALLS), DASH_CALLS_MOST));
        const auto gain = static_cast<int32_t>((static_cast<int64_t>(speed) * m_scale) >> 16);
        int32_t walked = 0;
        for (int i = 0; i < calls; ++i) {
            // Foretells the pixels the next call will walk. With 0.5 left over and a gain of 1.5
            // the budget is 2.0, so 2 steps.
            const int32_t budget = m_moveAcc + gain; // as the walk adds it
            const int32_t steps = budget >= (1 << 16) ? budget >> 16 : 0;
            // The first call is always made, whatever its length. If 3 of 8 calls are left at 2
            // steps each, 6 steps are reported as left out.
            if (i > 0 && walked + steps > WALK_STEPS_MOST) {
                const int64_t leftOut = int64_t{steps} * (calls - i);
                gWalkBound.Reach(walked + leftOut);
                gWalkBound.Refuse(leftOut);
                return;
            }
            walked += static_cast<int32_t>(
                gWalkBound.Hold(BossWander(this, speed, 0, 0, WALK_STEPS_MOST), WALK_STEPS_MOST));
        }
        gWalkBound.Reach(walked);
        return;
    }
    // Outside the dash the walk is told whether to wait at walls, which attack 1 asks for; the
    // dash passes 0 instead.
    gWalkBound.Hold(BossWander(this, speed, 0, mWaitAtWall, WALK_STEPS_MOST), WALK_STEPS_MOST);
}

void CBoss::Animate() {
    if (mHeadLocked == 0) {
        mHeadAngle = IfFacingLeft(m_angle, 2048);
        mHeadFacing = m_angle;
    }
}

void CBoss::DrawBody() {
    m_spacing = BodySpacing(vlt::mTimeFrames, Param(P_SPACING_START), Param(P_SPACING_END));
    // The indices must be renewed before anything is drawn, because the head's place in the ring,
    // the spacing and the scale may all have changed.
    PlaceBody(m_trailHead, m_spacing, m_scale, m_segment);
    if (mBodySet) {
        // The tail piece stands raised above its point and does not hurt.
        const TrailPoint& tail = BodyPoint(TAIL_POINT);
        const int32_t raise = Param(P_TAIL_RAISE) * m_scale;
        mBodySet->DrawScaled(3, tail.x, tail.y - raise, m_scale);
        // Goes from the tail forward, so that pieces nearer the head are drawn over those behind
        // them.
        for (int k = BODY_SEGMENTS - 1; k >= 0; --k) {
            const TrailPoint& p = BodyPoint(k);
            const int cell = k == BODY_SEGMENTS - 1 ? 2 : (k == 1 ? 1 : 0);
            mBodySet->DrawScaled(cell, p.x, p.y, m_scale);
            vlt::mMarkerHit |= mBodySet->HitMarkerCutting(p.x, p.y, m_scale);
        }
    }
    if (mHeadSet && mHeadTurnSet) {
        // The turn is measured from the level pose on the side faced. Facing left, a head angle of
        // 2148 gives a turn of 100 from the left-facing cell.
        const int turn = WrapAngle(mHeadAngle - IfFacingLeft(mHeadFacing, 2048));
        mHeadSet->RotateCell(IfFacingRight(mHeadFacing, 1), *mHeadTurnSet, 0, turn);
        mHeadTurnSet->DrawScaled(0, m_x, m_y, m_scale);
        // The square hit rectangle does not depend on the turn.
        vlt::mMarkerHit |= mHeadSet->HitMarkerCutting(m_x, m_y, m_scale);
    }
    if (m_glowMode != 0) {
        StepGlow();
        DrawGlow();
    }
}

void CBoss::StepGlow() {
    const int32_t before = m_glowPhase >> 16;
    m_glowPhase += Param(P_A5_GLOW_ANIM);
    while (m_glowPhase >= GLOW_LOOP) {
        m_glowPhase -= GLOW_LOOP;
    }
    const int32_t now = m_glowPhase >> 16;
    // The wave moves only when the phase reaches a new cell, so P_A5_GLOW_ANIM sets both the
    // flicker and the speed down the body.
    if (now == before) {
        return;
    }
    // Runs from the tail end so that each place takes its neighbour's old value. Going upward
    // would copy the head's cell into every place at once.
    for (int i = BODY_SEGMENTS; i >= 1; --i) {
        m_glowFrame[i] = m_glowFrame[i - 1];
    }
    if (m_glowMode == 4) {
        // Fading: the wave is fed no more once the head has shown cell 0 again.
        m_glowFrame[0] = m_glowFrame[0] == -1 || before == 0 ? -1 : now;
    } else {
        m_glowFrame[0] = now;
    }
}

void CBoss::DrawGlow() const {
    if (!mGlowSet) {
        return;
    }
    const int32_t scale =
        static_cast<int32_t>(std::min<int64_t>(2 * static_cast<int64_t>(m_scale), INT32_MAX));
    for (int k = BODY_SEGMENTS - 1; k >= 0; --k) {
        // Place 0 of the wave belongs to the head, so segment k reads place k + 1.
        const int32_t frame = m_glowFrame[k + 1];
        if (frame != -1) {
            const TrailPoint& p = BodyPoint(k);
            // Left-facing cells follow the GLOW_CELLS right-facing ones. The side comes from the
            // trail point, so a segment still behind a bend keeps its own direction.
            mGlowSet->DrawScaled(IfFacingLeft(p.angle, GLOW_CELLS) + frame, p.x, p.y, scale);
        }
    }
    if (m_glowFrame[0] != -1) {
        mGlowSet->DrawScaled(IfFacingLeft(mHeadFacing, GLOW_CELLS) + m_glowFrame[0], m_x, m_y, scale);
    }
}

void CBoss::DrawOverlays() {
    if (mHeadSet) {
        mHeadSet->DrawHitRect(m_x, m_y, m_scale);
    }
    if (mBodySet) {
        // Stops before the tail piece, which is not hit-tested either.
        for (int k = 0; k < BODY_SEGMENTS; ++k) {
            const TrailPoint& p = BodyPoint(k);
            mBodySet->DrawHitRect(p.x, p.y, m_scale);
        }
    }
}

// ---- The minions ---------------------------------------------------------------------------------------

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mMinionSet.get(), Param(P_MINION_SPEED)) {}

int32_t CMinion::MuzzleX() const {
    return IfFacingRight(m_angle, 1) ? m_x - (12 << 16) : m_x + (12 << 16);
}

int32_t CMinion::MuzzleY() const {
    return m_y - (35 << 16);
}

void CMinion::Trigger() {
    // The beam keeps its height: a minion caught half-charged charges on from there.
    m_chargeStage = 0;
    m_timer = 14400;
    m_state = MS_AIM;
    m_triggered = 1;
}

void CMinion::OnTimerOut() {
    switch (m_state) {
    case MS_WANDER:
        if (AimOrTurn()) {
            m_timer = 14400;
            m_chargeStage = 0;
            m_chargeCell = IfFacingRight(m_angle, 1);
            m_charge = 0;
        }
        break;
    case MS_TURN:
    case MS_COOLDOWN:
        BackToWander();
        m_charge = 0;
        break;
    case MS_FIRE:
    case MS_TRIGGERED:
        m_state = MS_COOLDOWN;
        m_timer = 14400;
        m_triggered = 0;
        break;
    case MS_AIM:
        if (m_triggered > 0) {
            m_state = MS_TRIGGERED;
            // Their sum, taken in 64 bits, is held to the timer's 32 bits (beyond them it is years): the
            // timer counts down through the window to its end, which a wrapped sum would skip.
            m_timer = Held32(int64_t{Param(P_TRIGGER_AIM)} + Param(P_TRIGGER_WINDOW));
        } else {
            m_state = MS_FIRE;
            m_timer = 120;
        }
        m_aim = m_angle;
        break;
    default:
        break;
    }
}

void CMinion::Fire() {
    if (vlt::mTaskList) {
        AddTask<CMinionShot>(vlt::mTaskList, {SHOT_LAYER, 0, 0}, MuzzleX(), MuzzleY(), m_aim);
    }
    // Earned by the shot alone, whatever the player's state.
    mAttackBits |= MINION_SHOT_BIT;
}

void CMinion::Animate() {
    switch (m_state) {
    case MS_COOLDOWN:
        m_charge -= Param(P_BEAM_STEP);
        // Ends on the step after the beam reaches zero; the zeroed timer then lets OnTimerOut send
        // the minion back to wandering.
        if (m_charge < 0) {
            m_charge = 0;
            m_timer = 0;
        }
        break;
    case MS_FIRE:
        // The beam swings to the aim before the shot and back to the heading after it.
        if (m_timer == 90) {
            m_chargeCell = IfFacingRight(m_aim, 1);
        } else if (m_timer == 30) {
            m_chargeCell = IfFacingRight(m_angle, 1);
        }
        break;
    case MS_AIM:
        if (m_chargeStage == 0) {
            // The walking animation first runs on to cell 0, so the minion charges in a fixed
            // pose. Charging then begins in the same call that finds cell 0.
            if ((m_anim >> 16) != 0) {
                m_anim = StepLoop(m_anim, Param(P_MINION_ANIM), MINION_CELLS << 16);
            } else {
                m_chargeStage = 1;
            }
        }
        if (m_chargeStage == 1) {
            m_charge += Param(P_BEAM_STEP);
            if (m_charge >= Param(P_BEAM_HEIGHT)) {
                m_charge = Param(P_BEAM_HEIGHT);
                m_timer = 0;
            }
        }
        break;
    case MS_TRIGGERED: {
        const int toMarker = MarkerAngleFrom(MuzzleX(), MuzzleY());
        const int32_t spread = static_cast<int32_t>(Random1(512));
        // Aims anew every frame, up to 22.5 degrees to either side of the marker, so the beam
        // flickers between sides even when no shot is due.
        m_aim = WrapAngle(toMarker + spread - 256);
        m_chargeCell = IfFacingRight(m_aim, 1);
        const int32_t period = Param(P_TRIGGER_PERIOD);
        if (m_timer == 1) {
            m_chargeCell = IfFacingRight(m_angle, 1);
        } else if (m_timer < Param(P_TRIGGER_WINDOW) && period != 0 && Remainder(m_timer, period) == 0 &&
                   vlt::mTaskList) {
            // These shots bypass Fire, so they do not set MINION_SHOT_BIT here.
            AddTask<CMinionShot>(vlt::mTaskList, {SHOT_LAYER, 0, 0}, MuzzleX(), MuzzleY(), m_aim);
        }
        break;
    }
    default:
        m_anim = StepLoop(m_anim, Param(P_MINION_ANIM), MINION_CELLS << 16);
        break;
    }
    m_facing = IfFacingRight(m_angle, MINION_CELLS);
}

void CMinion::DrawAndHitTest() {
    if (m_charge != 0 && mChargeSet) {
        const int32_t h = m_charge >> 16;
        // The cell is cut to this minion's own beam height just before drawing, because all
        // minions use the same charge set.
        mChargeSet->SetCell(m_chargeCell, 544, 64 * m_chargeCell + 6, 32, h);
        mChargeSet->SetHotSpot(16, h); // stands on its bottom centre
        const int32_t x = IfFacingRight(m_angle, 1) ? m_x - (12 << 16) : m_x + (12 << 16);
        mChargeSet->Draw(m_chargeCell, x, m_y - (13 << 16));
        mChargeSet->SetHotSpot(-16, -h);
    }
    CFieldMinion::DrawAndHitTest();
}

// ---- The minions' shot ---------------------------------------------------------------------------------

namespace {
const ShotStyle kMinionShotStyle{&SHOT_CULL, true, false, true};
} // namespace

CMinionShot::CMinionShot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_MINION_SHOT_SPEED), mMinionShotSet.get(), kMinionShotStyle) {}

bool CMinionShot::Update() {
    // The base class goes first; if it ends the shot, the animation must not go on.
    if (!CShotBase::Update()) {
        return false;
    }
    m_anim = StepLoop(m_anim, Param(P_MINION_SHOT_ANIM), MINION_CELLS << 16);
    return true;
}

void CMinionShot::Draw() {
    if (!m_set) {
        return;
    }
    m_set->Draw(m_anim >> 16, m_x, m_y);
    m_set->DrawHitRect(m_x, m_y, 0x10000);
}

} // namespace vt030
