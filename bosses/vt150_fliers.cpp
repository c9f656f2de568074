// The boss's own attacks: the edge runner and the two diving fliers, with their shots.
#include <algorithm>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/shot.h"
#include "bosses/unit_motion.h"
#include "bosses/vt150_attacks.h"
#include "bosses/vt150_unit.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt150 {

namespace {

constexpr int32_t kFlierShotSpeed = 0x24000; // 2.25 pixels per frame
constexpr ShotCullBox kFlierShotCull{-16, -16, 655, 495};
const ShotStyle kShot256Style{&kFlierShotCull, true, true};
const ShotStyle kShot1024Style{&kFlierShotCull, true, false};

// clang-format off
const DiverKind kDiver512{P_F5_SPEED, P_F5_TURN, P_F5_FLEE_RANGE, P_F5_DIVE_RANGE, P_F5_FLEE, P_F5_COUNTDOWN,
                          P_F5_OFF_TURN, P_F5_OFF_SPEED, P_F5_WING_STEP, P_F5_WING_SPREAD, P_F5_SCALE,
                          P_F5_SCALE_STEP, ATTACK_FLIER_512, &mBody512Set, &mWing512Set};
// These are parameter ids, which CDiver looks up with Param as it runs, and the addresses of the
// set holders, not of the sets, so a set loaded after this table is built is still found.
const DiverKind kDiver1024{P_F10_SPEED, P_F10_TURN, P_F10_FLEE_RANGE, P_F10_DIVE_RANGE, P_F10_FLEE, P_F10_COUNTDOWN,
                           P_F10_OFF_TURN, P_F10_OFF_SPEED, P_F10_WING_STEP, P_F10_WING_SPREAD, P_F10_SCALE,
                           P_F10_SCALE_STEP, ATTACK_FLIER_1024, &mBody1024Set, &mWing1024Set};
// clang-format on

// Outside the box of the last phase, x -40..679, y -40..519.
bool LeftScreen(int32_t x, int32_t y) {
    const int px = x >> 16, py = y >> 16;
    return px < -40 || px > 679 || py < -40 || py > 519;
}

// The shortest signed turn from angle to target, with 4096 to the circle: from 100 to 4000
// WrapAngle gives 3900, which becomes -196. The result runs from -2048 to 2047, and an exact half
// circle counts as -2048.
int32_t Turned(int32_t target, int32_t angle) {
    const int32_t d = WrapAngle(target - angle);
    return d > 2047 ? d - 4096 : d;
}

// A far turn is taken at a quarter of its difference.
int32_t Eased(int32_t d) {
    // A difference of 1200 becomes 300, but 1024 stays whole. Callers clamp the result afterwards,
    // so the easing shows only where the turn limit is above 256.
    return d < -1024 || d > 1024 ? d >> 2 : d;
}

} // namespace

std::unique_ptr<CTask> NewFlier(uint32_t bit, int32_t x, int32_t y, int32_t angle) {
    switch (bit) {
    case ATTACK_RUNNER:
        return std::make_unique<CAttack256>(x, y, angle);
    case ATTACK_FLIER_512:
        return std::make_unique<CAttack512>(x, y, angle);
    case ATTACK_FLIER_1024:
        return std::make_unique<CAttack1024>(x, y, angle);
    default:
        return nullptr;
    }
}

// ---- The edge runner
// ---------------------------------------------------------------------------------------

CAttack256::CAttack256(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_speed(Param(P_R_SPEED)),
      m_side(angle >= 1024 && angle <= 3071 ? 1 : 0), m_scale(Param(P_R_SCALE)) {
    // Side 1 starts at the top right corner and runs down, side 0 at the bottom left and runs up.
    // A start heading in the left half circle picks the right edge.
    m_cornerX = (m_side ? 615 : 24) * ONE;
    m_cornerY = (m_side ? 24 : 455) * ONE;
    mAttackMissed = 0;
}

bool CAttack256::Update() {
    ApplyMissRule(mUnit);
    m_scale = std::min(m_scale + Param(P_R_SCALE_STEP), ONE);
    if (vlt::mEraseState != 0) {
        return false;
    }
    // One phase an update: a phase that ends hands over to the next from the following update.
    if (m_phase == 0) {
        FlyToCorner();
    } else if (m_phase == 1) {
        RunAlongEdge();
    } else if (!FlyOff()) {
        mAttackBits |= ATTACK_RUNNER;
        return false;
    }
    if (mBody256Set) {
        vlt::mMarkerHit |= mBody256Set->HitMarker(m_x, m_y, m_scale);
        mBody256Set->DrawScaled(m_angle >= 1024 && m_angle <= 3071 ? 1 : 0, m_x, m_y, m_scale);
    }
    ++m_frame;
    return true;
}

void CAttack256::FlyToCorner() {
    int32_t d = Turned(AngleOf((m_cornerX >> 16) - (m_x >> 16), (m_cornerY >> 16) - (m_y >> 16)), m_angle);
    // d is still the full turn here, before the clamp. More than a quarter circle off, the runner
    // slows, which tightens its circle; within an eighth it speeds up; between the two it keeps
    // its speed.
    if (d > 1023 || d < -1023) {
        m_speed = std::max(m_speed - Param(P_R_SLOWING), Param(P_R_LEAST_SPEED));
    }
    if (d < 512 && d > -512) {
        m_speed = std::min(m_speed + Param(P_R_SPEEDING), Param(P_R_TOP_SPEED));
    }
    d = std::clamp(d, -Param(P_R_TURN), Param(P_R_TURN));
    m_angle = WrapAngle(m_angle + d);
    // Nothing culls it on its way: one that never turns onto its corner flies on, wrapping.
    m_x += (CosFx(m_angle) >> 8) * (m_speed >> 8);
    // Both factors are 16.16 and each gives up 8 bits, so the product is 16.16 again without a
    // 64-bit step: a sine of 0.5 at speed 4.0 is 128 * 1024 = 131072, or 2.0.
    m_y += (SinFx(m_angle) >> 8) * (m_speed >> 8);
    // Only x is tested, so crossing the edge at any height starts the run. Update adds one to
    // m_frame after this, so -1 makes the first run update see frame 0 and fire a fan.
    if ((m_side == 0 && m_x < 24 * ONE) || (m_side == 1 && m_x > 615 * ONE)) {
        m_frame = -1;
        m_phase = 1;
    }
}

void CAttack256::RunAlongEdge() {
    if (m_side == 1) {
        m_angle = 2048;
        m_x = 615 * ONE;
        m_y += Param(P_R_RUN_SPEED);
        // Setting m_frame to 0 also makes the fan test below pass, so the run ends with a last fan
        // from where it stops.
        if (m_y >= 455 * ONE) {
            m_phase = 2;
            m_frame = 0;
        }
    } else {
        m_angle = 0;
        m_x = 24 * ONE;
        m_y -= Param(P_R_RUN_SPEED);
        if (m_y <= 24 * ONE) {
            m_phase = 2;
            m_frame = 0;
        }
    }
    if (Remainder(m_frame, Param(P_R_FAN_PERIOD)) == 0) {
        // Seven shots 171 apart, from 512 before the heading to 514 past it: a quarter circle
        // facing into the field, since m_angle is 0 on the left edge and 2048 on the right.
        for (int k = 0; k < 7; ++k) {
            AddUnitTask(std::make_unique<CAttack256Shot>(m_x, m_y, WrapAngle(m_angle - 512 + 171 * k)),
                        SHOT_LAYER, 0);
        }
    }
}

// Until P_R_OFF_REAIM frames it takes a new bearing once in six updates; later it holds the last
// one, which lets it leave the screen instead of circling the marker.
bool CAttack256::FlyOff() {
    if (m_retarget == 0 && m_frame < Param(P_R_OFF_REAIM)) {
        m_target = MarkerAngleFrom(m_x, m_y);
    }
    const int32_t d = std::clamp(Eased(Turned(m_target, m_angle)), -Param(P_R_OFF_TURN), Param(P_R_OFF_TURN));
    m_angle = WrapAngle(m_angle + d);
    // It may start far from the field, where its circle to the corner took it: its place wraps until the
    // cull.
    m_x += AlongX(m_angle, Param(P_R_OFF_SPEED));
    m_y += AlongY(m_angle, Param(P_R_OFF_SPEED));
    if (LeftScreen(m_x, m_y)) {
        return false;
    }
    m_retarget = StepLoop(m_retarget, 1, 6);
    return true;
}

void CAttack256::Draw() {
    if (mBody256Set) {
        mBody256Set->DrawHitRect(m_x, m_y, m_scale);
    }
}

CAttack256Shot::CAttack256Shot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, kFlierShotSpeed, mShot256Set.get(), kShot256Style) {
    m_cell = 0;
}

bool CAttack256Shot::Update() {
    if (Erase()) {
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    // The speed is constant, so adding it up measures the path. Counted from 0, 177 updates make
    // 398.25 pixels and the 178th, at 400.5, passes the limit and bursts.
    m_dist += kFlierShotSpeed;
    if (Culled()) {
        return false;
    }
    if (m_dist <= 400 * ONE) {
        vlt::mMarkerHit |= HitTest();
        return true;
    }
    SpawnShotBlast(m_x, m_y, 0, m_angle, true);
    return false;
}

// ---- The diving fliers
// -------------------------------------------------------------------------------------

CDiver::CDiver(const DiverKind& kind, int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_aim(MarkerAngleFrom(x, y)), m_speed(Param(kind.mSpeed)),
      m_turn(Param(kind.mTurn)), m_scale(Param(kind.mScale)), m_cool(Param(P_F_COOL)), m_kind(kind) {
    mAttackMissed = 0;
}

// Mode 0 chases, 1 flees and 2 dives. Decide is not called in mode 2, so a dive can't be broken
// off: it ends by leaving the screen, which sets the kind's bit, or by an erase, which does not.
bool CDiver::Update() {
    ApplyMissRule(mUnit);
    m_scale = std::min(m_scale + Param(m_kind.mScaleStep), ONE);
    if (vlt::mEraseState != 0) {
        SpawnShotBlast(m_x, m_y, Param(m_kind.mSpeed), m_angle, true);
        return false;
    }
    if (m_mode == 2) {
        // This comes before the countdown falls, so each count down to 1 is seen once, while 0 is
        // seen on every later update. A burst meant to happen once needs a count above 0.
        FireInDive();
        if (m_countdown == 0) {
            // The diver stands still until the countdown is over and the wings are out. With a
            // step of 2 and a spread of 8 the wings take four updates, and the fifth gives it
            // speed and turn.
            if (m_wing >= Param(m_kind.mWingSpread)) {
                m_speed = Param(m_kind.mOffSpeed);
                m_turn = Param(m_kind.mOffTurn);
            } else {
                m_wing += Param(m_kind.mWingStep);
            }
        }
        if (m_countdown > 0) {
            --m_countdown;
        }
    } else {
        Decide();
    }
    Steer();
    if (m_mode == 2 && LeftScreen(m_x, m_y)) {
        mAttackBits |= m_kind.mBit;
        return false;
    }
    DrawAndHit();
    return true;
}

void CDiver::Decide() {
    const int64_t dx = (m_x >> 16) - vlt::mMarkerX;
    const int64_t dy = (m_y >> 16) - vlt::mMarkerY;
    // The ranges are squared pixels: 100 pixels is stored as 10000. The sum needs 64 bits because
    // the place wraps: 32768 pixels off on both axes makes 2147483648, one more than int32_t
    // holds.
    const int64_t q = dx * dx + dy * dy;
    const bool inside = m_x >= 16 * ONE && m_x <= 623 * ONE && m_y >= 16 * ONE && m_y <= 463 * ONE;
    // Being too close wins over diving and reloads the flee time. The count falls in this same
    // call, so a time of 3 goes 2, 1, 0 once the marker is clear, and 0 returns it to the chase.
    if (q < Param(m_kind.mFleeRange)) {
        m_mode = 1;
        m_flee = Param(m_kind.mFlee);
    } else if (inside && m_cool == 0 && q < Param(m_kind.mDiveRange) && m_flee == 0 &&
               m_aim - m_angle < 256 && m_aim - m_angle > -256) {
        m_mode = 2;
        m_countdown = Param(m_kind.mCountdown);
        m_speed = 0;
        m_turn = 0;
        m_wing = 0;
    }
    if (m_flee > 0 && --m_flee == 0) {
        m_mode = 0;
    }
    if (m_cool > 0) {
        --m_cool;
    }
}

void CDiver::Steer() {
    if (m_retarget == 0) {
        m_aim = MarkerAngleFrom(m_x, m_y);
    }
    // m_aim keeps the bearing to the marker even while fleeing; the half circle is added for this
    // turn alone, as Decide reads m_aim too. In a dive m_turn is 0 until the wings are out, so the
    // heading holds.
    int32_t d = Turned(m_mode == 1 ? WrapAngle(m_aim + 2048) : m_aim, m_angle);
    if (m_mode == 2) {
        d = Eased(d);
    }
    m_angle = WrapAngle(m_angle + std::clamp(d, -m_turn, m_turn));
    // Nothing culls it while it chases or flees: one that never turns onto the marker flies on, wrapping.
    m_x += AlongX(m_angle, m_speed);
    m_y += AlongY(m_angle, m_speed);
    m_retarget = StepLoop(m_retarget, 1, 6);
}

POINT CDiver::WingPoint(int32_t side) const {
    const int32_t a = WrapAngle(m_angle + side);
    return {m_x + CosFx(a) * m_wing, m_y + SinFx(a) * m_wing};
}

void CDiver::DrawAndHit() {
    const SpriteSet* body = m_kind.mBody->get();
    if (body && mGunScratchSet) {
        body->RotateCell(0, *mGunScratchSet, 0, m_angle);
        mGunScratchSet->DrawScaled(0, m_x, m_y, m_scale);
        vlt::mMarkerHit |= body->HitMarker(m_x, m_y, m_scale);
    }
    const SpriteSet* wing = m_kind.mWing->get();
    if (m_wing < 1 || !wing || !mGunScratchSet) {
        return;
    }
    // Taken once for both wings, because CAttack1024's WingCell steps its animation: a call for
    // each side would run it at twice the speed.
    const int cell = WingCell();
    for (int32_t side : {1024, -1024}) {
        const POINT at = WingPoint(side);
        if (WingTurned()) {
            wing->RotateCell(cell, *mGunScratchSet, 0, m_angle);
            mGunScratchSet->Draw(0, at.x, at.y);
        } else {
            wing->Draw(cell, at.x, at.y);
        }
        vlt::mMarkerHit |= wing->HitMarker(at.x, at.y, ONE);
    }
}

void CDiver::Draw() {
    if (const SpriteSet* body = m_kind.mBody->get()) {
        body->DrawHitRect(m_x, m_y, m_scale);
    }
    const SpriteSet* wing = m_kind.mWing->get();
    if (m_wing >= 1 && wing) {
        for (int32_t side : {1024, -1024}) {
            const POINT at = WingPoint(side);
            wing->DrawHitRect(at.x, at.y, ONE);
        }
    }
}

CAttack512::CAttack512(int32_t x, int32_t y, int32_t angle) : CDiver(kDiver512, x, y, angle) {}

void CAttack512::FireInDive() {
    if (m_countdown != Param(P_F5_BURST_AT)) {
        return;
    }
    PlayUnitSound(SE_MISSILE);
    // Ten shots 256 apart run from 1024 before the heading to 1280 past it.
    for (int k = 0; k < 10; ++k) {
        AddUnitTask(std::make_unique<CAttack512Shot>(m_x, m_y, WrapAngle(m_angle - 1024 + 256 * k)),
                    SHOT_LAYER, 0);
    }
}

CAttack1024::CAttack1024(int32_t x, int32_t y, int32_t angle) : CDiver(kDiver1024, x, y, angle) {}

void CAttack1024::FireInDive() {
    // Both ends are shut out: with a low of 10, a high of 40 and a period of 10, shots leave at
    // counts 30 and 20.
    if (m_countdown <= Param(P_F10_FIRE_LOW) || m_countdown >= Param(P_F10_FIRE_HIGH) ||
        Remainder(m_countdown, Param(P_F10_FIRE_PERIOD)) != 0) {
        return;
    }
    PlayUnitSound(SE_FAN);
    AddUnitTask(std::make_unique<CAttack1024Shot>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    for (int32_t side : {1024, -1024}) {
        const int32_t a = WrapAngle(m_angle + side);
        AddUnitTask(std::make_unique<CAttack1024Shot>(m_x + CosFx(a) * 24, m_y + SinFx(a) * 24, m_angle),
                    SHOT_LAYER, 0);
    }
}

int CAttack1024::WingCell() {
    m_wingAnim = StepLoop(m_wingAnim, Param(P_F10_WING_ANIM), 8 << 16);
    return m_wingAnim >> 16;
}

CAttack512Shot::CAttack512Shot(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_target(MarkerAngleFrom(x, y)) {}

bool CAttack512Shot::Update() {
    if (vlt::mEraseState != 0) {
        SpawnShotChip(m_x, m_y, m_angle, Param(P_F5_SHOT_SPEED), false);
        return false;
    }
    m_retarget = StepLoop(m_retarget, 1, Param(P_F5_SHOT_REAIM));
    if (m_retarget == 0 && m_age < Param(P_F5_SHOT_REAIM_AGE)) {
        m_target = MarkerAngleFrom(m_x, m_y);
    }
    m_angle = TurnHeading(m_angle, m_target, Param(P_F5_SHOT_TURN));
    m_x += AlongX(m_angle, Param(P_F5_SHOT_SPEED));
    m_y += AlongY(m_angle, Param(P_F5_SHOT_SPEED));
    const int px = m_x >> 16, py = m_y >> 16;
    if (px < -80 || px > 719 || py < -80 || py > 559) {
        return false;
    }
    m_puffCount = StepLoop(m_puffCount, 1, Param(P_F5_PUFF_PERIOD));
    if (m_puffCount == 0) {
        AddUnitTask(std::make_unique<CAttack512Puff>(m_x, m_y), SHOT_LAYER, 0);
    }
    ++m_age;
    if (mShot512Set) {
        vlt::mMarkerHit |= mShot512Set->HitMarker(m_x, m_y, ONE);
    }
    return true;
}

void CAttack512Shot::Draw() {
    if (mShot512Set) {
        mShot512Set->Draw(AngleToDirection(m_angle, 5), m_x, m_y);
        mShot512Set->DrawHitRect(m_x, m_y, ONE);
    }
}

bool CAttack512Puff::Update() {
    if (vlt::mEraseState != 0) {
        return false;
    }
    m_anim += Param(P_F5_PUFF_ANIM);
    // The puff ends as m_anim reaches 9, so Draw gets cells 0 to 8.
    return m_anim < 9 * ONE;
}

void CAttack512Puff::Draw() {
    if (mPuffSet) {
        mPuffSet->Draw(m_anim >> 16, m_x, m_y);
    }
}

CAttack1024Shot::CAttack1024Shot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, kFlierShotSpeed, mShot1024Sets[0].get(), kShot1024Style),
      m_dir(AngleToDirection(angle, 5) & 15) {
    m_chipSpeed = Param(P_F10_CHIP_SPEED);
}

bool CAttack1024Shot::Update() {
    if (Erase()) {
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    m_anim = StepLoop(m_anim, Param(P_F10_SHOT_ANIM), 3 << 16);
    if (Culled()) {
        return false;
    }
    vlt::mMarkerHit |= HitTest();
    return true;
}

// m_anim picks one of three sets for the picture, while the rectangle comes from m_set, so it
// doesn't change as the picture does.
void CAttack1024Shot::Draw() {
    if (const SpriteSet* set = mShot1024Sets[m_anim >> 16].get()) {
        set->Draw(m_dir, m_x, m_y);
    }
    if (m_set) {
        m_set->DrawHitRect(m_x, m_y, ONE);
    }
}

} // namespace vt150
