// What attacks 5 to 8 of unit vt020 throw: the charge sparks, the big shot and its debris, the curving
// shots that grow as they fly, missiles and their exhaust.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "bosses/vt020_attacks.h"
#include "bosses/vt020_unit.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt020 {

namespace {

constexpr int kExhaustLayer = 8;
constexpr int kDebrisCount = 10;
constexpr int kEraseChips = 32;

// The cast to a signed type matters: callers subtract one draw from another, and an unsigned
// difference would wrap instead of going below zero.
int32_t Draw1(uint32_t n) {
    return static_cast<int32_t>(Random1(n));
}
int32_t Draw2(uint32_t n) {
    return static_cast<int32_t>(Random2(n));
}

} // namespace

// ---- Attack 5 ------------------------------------------------------------------------------------------

CChargeSpark::CChargeSpark(int32_t x, int32_t y, int32_t angle) : m_angle(angle) {
    const int32_t step = Draw1(12);
    const int32_t speed = Draw1(30);
    // The animation covers 20 cells, 20 << 16 or 1310720. The smallest step, 20 << 11 or 40960,
    // divides into that 32 times, so a spark moving 1 pixel a frame starts 32 pixels out.
    m_animStep = (step + 20) << 11;
    m_speed = (speed + 16) << 12;
    // It starts as far out as it travels while its animation runs out, so it meets the muzzle then.
    const int32_t frames = 1310720 / m_animStep;
    const int a = static_cast<int>(Draw1(4096));
    m_x = x + MulFx(CosFx(a), frames * m_speed);
    m_y = y + MulFx(SinFx(a), frames * m_speed);
    // The half turn makes the spark fly inward, from its random starting point to the centre.
    VectorFromAngle(WrapAngle(a + 2048), m_speed, &m_vx, &m_vy);
    // One less than 20 cells, so that the countdown begins within cell 19, the last one.
    m_anim = (20 << 16) - 1;
}

bool CChargeSpark::Update() {
    m_anim -= m_animStep;
    if (m_anim < 0) {
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    return true;
}

void CChargeSpark::Draw() {
    DrawCell(mParticleSet.get(), m_anim >> 16, m_x, m_y);
}

CAttack5Shot::CAttack5Shot(int32_t x, int32_t y, int32_t angle) : m_x(x), m_y(y), m_angle(angle) {
    VectorFromAngle(angle, Param(P_BIG_SHOT_SPEED), &m_vx, &m_vy);
    PlayEffectSound(SE_BIG_SHOT);
}

bool CAttack5Shot::Update() {
    // An erased shot breaks up into 32 score chips and 32 pieces of debris, scattered about its
    // centre and thickest near it.
    if (vlt::mEraseState != 0) {
        for (int i = 0; i < kEraseChips; ++i) {
            // Each draw has a statement of its own because C++ does not fix the order in which
            // arguments are evaluated; moving the draws into the call could change which value
            // receives which number.
            const int32_t speed = Draw1(50);
            const int32_t angle = Draw1(4096);
            const int32_t y1 = Draw1(50);
            const int32_t y2 = Draw1(50);
            const int32_t x1 = Draw1(50);
            const int32_t x2 = Draw1(50);
            AddTask(std::make_unique<CScoreChip>(m_x + ((x1 - x2) << 16), m_y + ((y1 - y2) << 16), angle,
                                                 (speed + 20) << 10),
                    CHIP_LAYER, 1);
            const int32_t debrisAngle = Draw2(4096);
            const int32_t dy1 = Draw2(50);
            const int32_t dy2 = Draw2(50);
            const int32_t dx1 = Draw2(50);
            const int32_t dx2 = Draw2(50);
            AddTask(std::make_unique<CAttack5Debris>(m_x + ((dx1 - dx2) << 16), m_y + ((dy1 - dy2) << 16),
                                                     debrisAngle, 0),
                    BLAST_LAYER, 1);
        }
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    // The wide margin lets the big picture leave the screen before the shot is removed.
    if (OutsideScreen(m_x, m_y, 80)) {
        return false;
    }
    for (int i = 0; i < kDebrisCount; ++i) {
        // The wake comes off the rear of the shot, up to 900 steps to either side of straight
        // back, and starts 40 pixels from the centre.
        const int32_t d = Draw1(1800) - 900;
        const int a = WrapAngle(d + m_angle + 2048);
        // The size grows towards the sides of the wake: straight back gives 100 >> 4 = 6, the edge
        // 1000 >> 4 = 62. Divided by 10 in the debris it adds 0 or 6 to the animation step, so
        // pieces at the edge fade sooner.
        AddTask(std::make_unique<CAttack5Debris>(m_x + CosFx(a) * 40, m_y + SinFx(a) * 40, m_angle,
                                                 (std::abs(d) + 100) >> 4),
                SHOT_LAYER, 1);
    }
    if (mBigShotSet) {
        vlt::mMarkerHit |= mBigShotSet->HitMarker(m_x, m_y, ONE);
    }
    DrawCell(mBigShotSet.get(), 0, m_x, m_y);
    return true;
}

void CAttack5Shot::Draw() {
    if (mBigShotSet) {
        mBigShotSet->DrawHitRect(m_x, m_y, ONE);
    }
}

CAttack5Debris::CAttack5Debris(int32_t x, int32_t y, int32_t angle, int32_t size)
    : m_x(x), m_y(y), m_angle(angle) {
    const int32_t r = Draw1(16);
    // A larger size or draw means a shorter life. With both at 0 the step is 6 << 11 = 12288, and
    // the 25 cells run out on the 134th call.
    m_animStep = ((size / 10 + r + 6) & 0xFFFF) << 11;
    // At a tenth of the shot's speed along the given heading, the debris falls behind and forms
    // the wake.
    VectorFromAngle(angle, Param(P_BIG_SHOT_SPEED) / 10, &m_vx, &m_vy);
}

bool CAttack5Debris::Update() {
    m_anim += m_animStep;
    if (m_anim >= (25 << 16)) {
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    return true;
}

void CAttack5Debris::Draw() {
    DrawCell(mParticleSet.get(), m_anim >> 16, m_x, m_y);
}

// ---- Attack 8 ------------------------------------------------------------------------------------------

CAttack8Shot::CAttack8Shot(int32_t x, int32_t y, int32_t angle, int k)
    : m_x(x), m_y(y), m_angle(WrapAngle(gaAttack8Curve[k % 6].mAngle + angle)), m_speed(Param(P_A8_SPEED)),
      m_k(k % 6) {}

// The animation counter selects one of the growing picture sets; the clamp keeps the index valid
// whatever the size parameters are.
int CAttack8Shot::Size() const {
    return std::clamp(m_anim >> 16, 0, GROW_SIZES - 1);
}

bool CAttack8Shot::Update() {
    const CurveRow& row = gaAttack8Curve[m_k];
    // Each row of the curve has two turn rates, and the shot changes from one to the other at the
    // row's age, which bends its path in two parts.
    m_angle = WrapAngle(m_angle + (m_age >= row.mSwitchAge ? row.mLateTurn : row.mEarlyTurn));
    m_speed = static_cast<int32_t>(std::min<int64_t>(int64_t{m_speed} + row.mAccel, Param(P_A8_TOP_SPEED)));
    VectorFromAngle(m_angle, m_speed, &m_vx, &m_vy);
    m_anim += Param(P_A8_SIZE_STEP);
    const int32_t limit = Param(P_A8_SIZE_LIMIT);
    if (m_anim >= limit) {
        // One below the limit, so that a limit of 5 << 16 stops the shot at size 4 and not 5.
        m_anim = limit - 1;
    }
    // Tested after the turn and the acceleration, so the score chip carries on with this frame's
    // heading and speed.
    if (vlt::mEraseState != 0) {
        AddTask(std::make_unique<CScoreChip>(m_x, m_y, m_angle, m_speed), CHIP_LAYER, 1);
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    if (OutsideScreen(m_x, m_y, 80)) {
        return false;
    }
    // The hit test uses the set for the present size, so the dangerous area grows with the
    // picture.
    if (const SpriteSet* set = mGrowSets[Size()].get()) {
        vlt::mMarkerHit |= set->HitMarker(m_x, m_y, ONE);
    }
    ++m_age;
    return true;
}

void CAttack8Shot::Draw() {
    if (const SpriteSet* set = mGrowSets[Size()].get()) {
        set->Draw(0, m_x, m_y);
        set->DrawHitRect(m_x, m_y, ONE);
    }
}

// ---- Missiles ------------------------------------------------------------------------------------------

CMissile::CMissile(int32_t x, int32_t y, int32_t angle, int kind, int paramOffset)
    : m_x(x), m_y(y), m_angle(angle), m_tailX(VEL_AUTO), m_tailY(0), m_kind(kind), m_target(angle),
      m_offset(paramOffset) {
    // Kind 2 skips the sideways drift and starts in the ignition phase. The tail must be placed
    // here, since the end of the drift normally does that.
    if (kind == 2) {
        // Fired by a minion: it ignites at once.
        m_phase = 1;
        SetTail();
        return;
    }
    // Kind 0 drifts a quarter turn to one side and the other remaining kind to the opposite one.
    // Only the velocity is turned: the missile keeps pointing along its heading while it slides.
    const int side = kind == 0 ? WrapAngle(angle + 1024) : WrapAngle(angle - 1024);
    VectorFromAngle(side, Param(P(P_M_DRIFT_SPEED)), &m_vx, &m_vy);
}

// Puts the tail 20 pixels behind the centre. It does not follow by itself, so it has to be set
// again after the missile has moved or turned.
void CMissile::SetTail() {
    m_tailX = m_x - CosFx(m_angle) * 20;
    m_tailY = m_y - SinFx(m_angle) * 20;
}

void CMissile::Flight() {
    const int32_t topSpeed = Param(P(P_M_TOP_SPEED));
    const int32_t homingSpeed = Param(P(P_M_HOMING_SPEED));
    const int32_t homingFrames = Param(P(P_M_HOMING_FRAMES));
    const int32_t reaim = Param(P(P_M_REAIM));
    // The marker is looked up only at this interval. In between the missile steers towards the
    // last angle found, so a quick marker can slip past it.
    if (reaim != 0 && m_frame % reaim == 0) {
        m_target = MarkerAngleFrom(m_x, m_y);
    }
    // Aiming at its own heading makes the turn zero, so a missile that is too slow, or whose
    // homing time is over, counts as on course and accelerates straight ahead.
    if (m_speed < homingSpeed || m_frame >= homingFrames) {
        m_target = m_angle;
    }
    // The turn off course and its damping are reckoned in 64 bits: any tolerance (below 0 the missile is
    // never on course) and any share of the turn, the angle wrapped.
    int64_t d = AngleDiff(m_target, m_angle);
    const int64_t limit = Param(P(P_M_TOLERANCE));
    const int64_t damping = Param(P(P_M_DAMPING));
    // The speed's sums in 64 bits, held to the top speed and the homing speed.
    if (d >= -limit && d <= limit) {
        m_speed = static_cast<int32_t>(std::min<int64_t>(int64_t{m_speed} + Param(P(P_M_ACCEL)), topSpeed));
    } else {
        // Off course: the excess turn is damped and the missile slows down, not below the homing speed.
        if (d > limit) {
            // Only the part beyond the tolerance is damped. With a tolerance of 100 and a damping
            // of 32768, one half in 16.16, a turn of 300 becomes 200 * 0.5 + 100 = 200.
            d = (((d - limit) * damping) >> 16) + limit;
        } else {
            d = (((d + limit) * damping) >> 16) - limit;
        }
        m_speed =
            static_cast<int32_t>(std::max<int64_t>(int64_t{m_speed} - Param(P(P_M_DECEL)), homingSpeed));
    }
    // Half of the remaining turn is made in each frame, so the example's 200 turns the missile by
    // 100. The mask brings the 64-bit sum within one circle before it is narrowed. After the
    // homing time the heading stays fixed.
    if (m_frame < homingFrames) {
        m_angle = WrapAngle(static_cast<int>((m_angle + (d >> 1)) & 4095));
    }
    VectorFromAngle(m_angle, m_speed, &m_vx, &m_vy);
}

bool CMissile::Update() {
    bool next = false;
    switch (m_phase) {
    case 0:
        if (m_frame == Param(P(P_M_DRIFT))) {
            next = true;
            SetTail();
        }
        m_x += m_vx;
        m_y += m_vy;
        break;
    // During ignition the missile stands still and only puffs, until the phase has lasted its set
    // number of frames.
    case 1: {
        next = m_frame == Param(P(P_M_IGNITION));
        const int32_t period = Param(P(P_M_IGNITION_PUFF));
        if (period != 0 && m_frame % period == 0) {
            AddTask(std::make_unique<CMissileExhaust>(m_tailX, m_tailY, m_angle, Param(P(P_M_TOP_SPEED))),
                    SHOT_LAYER, 0);
        }
        break;
    }
    default: {
        Flight();
        m_x += m_vx;
        m_y += m_vy;
        // The margin of 200 gives a homing missile room to leave the screen and curve back in.
        if (OutsideScreen(m_x, m_y, 200)) {
            return false;
        }
        SetTail();
        const int32_t period = Param(P(P_M_FLIGHT_PUFF));
        if (period != 0 && m_frame % period == 0) {
            const int32_t jitter = Draw1(32);
            const int32_t topSpeed = Param(P(P_M_TOP_SPEED));
            // The puff's speed grows with the speed still to gain, reckoned in 64 bits.
            const int64_t toGain = (int64_t{topSpeed} - m_speed) * 8;
            // Eight times the missing speed, held between the low limit and the top speed. With a
            // top speed of 8 pixels, a missile at 7.5 blows at 4, and one at 7 or less at the full
            // 8.
            const auto puff = static_cast<int32_t>(
                std::min<int64_t>(std::max<int64_t>(toGain, Param(P(P_M_LOW_PUFF))), topSpeed));
            AddTask(
                std::make_unique<CMissileExhaust>(m_tailX, m_tailY, WrapAngle(jitter + m_angle - 16), puff),
                kExhaustLayer, 0);
        }
        break;
    }
    }
    // A missile that has flown off the screen has already returned above, so it leaves neither a
    // chip nor a blast.
    if (vlt::mEraseState != 0) {
        AddTask(std::make_unique<CScoreChip>(m_x, m_y, m_angle, m_speed), CHIP_LAYER, 1);
        const int32_t a = Draw2(16);
        const int32_t b = Draw2(16);
        const int32_t speed = Draw2(50);
        AddTask(std::make_unique<CBlast16>(m_x, m_y, (speed + 20) << 10, m_angle, (a + b + 15) << 10,
                                           VEL_AUTO, VEL_AUTO),
                BLAST_LAYER, 1);
        return false;
    }
    if (mMissileSet) {
        vlt::mMarkerHit |= mMissileSet->HitMarker(m_x, m_y, ONE);
    }
    // The phase changes at the end of the frame, and the increment below still runs, so the first
    // call in a new phase sees frame 1. Frame comparisons for the later phases count from there.
    if (next) {
        ++m_phase;
        m_frame = 0;
    }
    ++m_frame;
    return true;
}

void CMissile::Draw() {
    DrawCell(mMissileSet.get(), AngleToDirection(m_angle, 5), m_x, m_y);
    if (mMissileSet) {
        mMissileSet->DrawHitRect(m_x, m_y, ONE);
    }
    DrawCell(mFlameSet.get(), 0, m_tailX, m_tailY);
}

// Takes the missile's own heading and reverses it, so the puff blows out backwards.
CMissileExhaust::CMissileExhaust(int32_t x, int32_t y, int32_t angle, int32_t speed)
    : m_x(x), m_y(y), m_angle(WrapAngle(angle + 2048)), m_speed(speed) {
    VectorFromAngle(m_angle, speed, &m_vx, &m_vy);
}

bool CMissileExhaust::Update() {
    // The fade has two rates, changing where the counter passes the switch value; the puff ends
    // after 20 cells.
    m_anim += m_anim < Param(P_EXHAUST_SWITCH) ? Param(P_EXHAUST_EARLY) : Param(P_EXHAUST_LATE);
    if (m_anim >= (20 << 16)) {
        return false;
    }
    // A puff is never culled: its position wraps, so that it flies at any speed for as long as it fades.
    m_x += m_vx;
    m_y += m_vy;
    return true;
}

void CMissileExhaust::Draw() {
    DrawCell(mFlameSet.get(), m_anim >> 16, m_x, m_y);
}

} // namespace vt020
