// The arm frame that every vt150 gun shares, and the aimed gun kinds 1, 2, 5 and 7 with their shots.
#include <algorithm>
#include <memory>

#include "bosses/attack.h"
#include "bosses/boss_frame.h"
#include "bosses/unit_motion.h"
#include "bosses/vt150_attacks.h"
#include "bosses/vt150_unit.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt150 {

namespace {

// A fireball's size grown by a growth of 0 or more, stopping at INT32_MAX.
int32_t Grown(int32_t size, int32_t growth) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{size} + growth, INT32_MAX));
}

// clang-format off
const GunKind kKind1{P_K1_OPEN_STEP, P_K1_OPEN_STEP, P_K1_TURN, P_K1_TURN, P_K1_FIRING, P_K1_END_TIMER, ATTACK_GUN_1, &mGunSet1};
const GunKind kKind2{P_K2_OPEN_STEP, P_K2_OPEN_STEP, P_K2_TURN, P_K2_TURN, P_K2_FIRING, P_K2_END_TIMER, ATTACK_GUN_2, &mGunSet2};
const GunKind kKind5{P_K5_OPEN_STEP, P_K5_OPEN_STEP, P_K5_TURN, P_K5_TURN, P_K5_FIRING, P_K5_END_TIMER, ATTACK_GUN_5, &mGunSet16};
// Kind 7 takes kind 2's open step, turn and firing time for its closing, its way home and its
// firing, and its Fire uses P_K2_MUZZLE too, so tuning kind 2 also changes this gun.
const GunKind kKind7{P_K7_OPEN_STEP, P_K2_OPEN_STEP, P_K7_TRACK_TURN, P_K2_TURN, P_K2_FIRING, P_K7_END_TIMER, ATTACK_GUN_7, &mGunSet64};
// clang-format on

constexpr int32_t kGunOpen = 6 << 16; // the six cells of an aimed gun
// The gun methods move on with Next(m_state + 1), so the numbers must stay in sequence: 0 extend,
// 1 open, then these three, then 5 wait for both arms, 6 close, 7 retract and 8 end.
enum AimedState : int { WAIT = 2, FIRE, AIM_HOME };

constexpr ShotCullBox kShot16Cull{-16, -16, 655, 495};
const ShotStyle kShot16Style{&kShot16Cull, true, true};

bool Outside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const int px = x >> 16, py = y >> 16;
    return px < left || px > right || py < top || py > bottom;
}

int32_t Turned(int32_t target, int32_t angle) {
    int32_t d = WrapAngle(target - angle);
    return d > 2047 ? d - 4096 : d;
}

} // namespace

// Kinds 1 to 7 make the class numbered 1 << (kind - 1), so kind 3 is CAttack4 and kind 7 is
// CAttack64. A kind outside 1 to 8 gives null, which the caller must expect.
std::unique_ptr<CTask> NewGun(int kind, int slot, int32_t x, int32_t y) {
    switch (kind) {
    case 1:
        return std::make_unique<CAttack1>(slot, x, y);
    case 2:
        return std::make_unique<CAttack2>(slot, x, y);
    case 3:
        return std::make_unique<CAttack4>(slot, x, y);
    case 4:
        return std::make_unique<CAttack8>(slot, x, y);
    case 5:
        return std::make_unique<CAttack16>(slot, x, y);
    case 6:
        return std::make_unique<CAttack32>(slot, x, y);
    case 7:
        return std::make_unique<CAttack64>(slot, x, y);
    case 8:
        return NewLockOnGun(slot, x, y);
    default:
        return nullptr;
    }
}

// ---- The arm frame
// -----------------------------------------------------------------------------------------

CGun::CGun(const GunKind& kind, int slot, int32_t x, int32_t y, int32_t openFull, int waitState)
    : m_x(x), m_y(y), m_wait(int64_t{Param(P_FIRE_WAIT)} * (slot + 1)), m_slot(slot), m_kind(kind) {
    if (IsArm()) {
        ++sArmGuns;
    }
    // Begin sets m_px and m_py, so it has to run before the derived constructors: CAimedGun's asks
    // for MarkerAngle, which is measured from that point.
    Begin();
    m_aim = Home();
    // A gun that is not on an arm skips extending and opening: it starts in the wait state, open
    // at its last cell and with no wait.
    if (slot == SLOT_PART) {
        m_state = waitState;
        m_open = openFull - 1;
        m_wait = 0;
        m_reach = Param(P_REACH);
    }
    mAttackMissed = 0;
}

CGun::~CGun() {
    if (IsArm()) {
        --sArmGuns;
    }
}

bool CGun::IsArm() const {
    return m_slot != SLOT_PART;
}

bool CGun::Begin() {
    if (vlt::mStageClear != 0) {
        return false;
    }
    ApplyMissRule(mUnit);
    if (!IsArm()) {
        m_px = m_x;
        m_py = m_y;
        return true;
    }
    const int32_t s = std::max(Param(P_LEAST_SCALE), mBossScale ? *mBossScale : 0);
    const int32_t sx = FacingLeft() ? -s : s;
    // The offset is in whole pixels and the scale in 16.16, and only x is mirrored: an arm x of 20
    // at half scale facing left gives 20 * -32768 = -655360, or 10 pixels to the left.
    m_px = vlt::mBossX + static_cast<int32_t>(static_cast<int64_t>(Param(P_ARM_X)) * sx);
    m_py = vlt::mBossY +
           static_cast<int32_t>(static_cast<int64_t>(Param(m_slot == 0 ? P_ARM_Y_0 : P_ARM_Y_1)) * s);
    return true;
}

int32_t CGun::Home() const {
    return FacingLeft() ? 2048 : 0;
}

int32_t CGun::MarkerAngle() const {
    return MarkerAngleFrom(m_px, m_py);
}

int32_t CGun::MuzzleX(int32_t a, int32_t d) const {
    return m_px + CosFx(a) * d;
}

int32_t CGun::MuzzleY(int32_t a, int32_t d) const {
    return m_py + SinFx(a) * d;
}

// In the aimed guns Update adds one to m_frame after the state has run, so a state entered here
// sees frame 1 first, not 0.
void CGun::Next(int state) {
    m_state = state;
    m_frame = 0;
}

void CGun::Extend() {
    mArmsAttached &= ~(1u << m_slot);
    m_reach += Param(P_REACH_STEP);
    if (m_reach >= Param(P_REACH)) {
        m_reach = Param(P_REACH);
        Next(m_state + 1);
        PlayUnitSound(SE_ARM);
    }
}

void CGun::Open(int32_t full) {
    m_open += Param(m_kind.mOpenStep);
    if (m_open >= full) {
        // One below full keeps the cell inside the set: with 6 << 16 the gun rests at cell 5,
        // where full itself would ask for cell 6.
        m_open = full - 1;
        Next(m_state + 1);
        PlayUnitSound(SE_GUN_OPEN);
    }
}

// With atLeast false the frame must match exactly, so an aimed arm gun needs a wait of at least 1.
// The wait is P_FIRE_WAIT times slot + 1: at 30, slot 0 waits 30 frames and slot 1 waits 60.
bool CGun::WaitDone(bool atLeast) {
    if (atLeast ? m_frame < m_wait : m_frame != m_wait) {
        return false;
    }
    Next(m_state + 1);
    if (IsArm()) {
        SetBossStateBits(mUnit, BS_MOVE, true);
    }
    return true;
}

// Within one step of home d is left unclamped, so the gun lands exactly on Home instead of
// swinging past it. WaitBoth holds each arm gun until both busy bits have been cleared.
bool CGun::AimHome() {
    const int32_t turn = Param(m_kind.mHomeTurn);
    int32_t d = Turned(Home(), m_aim);
    const bool home = d >= -turn && d <= turn;
    if (home) {
        Next(m_state + 1);
        if (IsArm()) {
            mArmsBusy &= ~(1u << m_slot);
        }
    } else {
        d = std::clamp(d, -turn, turn);
    }
    m_aim = WrapAngle(m_aim + d);
    return home;
}

void CGun::WaitBoth() {
    if (mArmsBusy == 0) {
        Next(m_state + 1);
        PlayUnitSound(SE_ARM);
    }
}

void CGun::Close() {
    m_open -= Param(m_kind.mCloseStep);
    if (m_open < 0) {
        m_open = 0;
        Next(m_state + 1);
    }
}

void CGun::Retract() {
    m_reach -= Param(P_REACH_STEP);
    if (m_reach < 0) {
        m_reach = 0;
        Next(m_state + 1);
        mArmsAttached |= 1u << m_slot;
    }
}

bool CGun::End() {
    // Extend clears an arm's bit and Retract sets it, so 3 means both arms are back. A gun that
    // ends while the other arm is out leaves without adding a timer.
    if (mArmsAttached == 3) {
        AddEndTimer(mUnit, Param(m_kind.mEndTimer), m_kind.mBit);
    }
    return false;
}

void CGun::SwingOut(int32_t full) {
    if (m_state == 0) {
        Extend();
    } else {
        Open(full);
    }
}

bool CGun::ComeBack(int aimHome) {
    // Counting from aimHome lets guns with different numbers of firing states share these steps. A
    // gun with no arm returns false as soon as it has aimed home, without closing or retracting.
    switch (m_state - aimHome) {
    case 0:
        return !(AimHome() && !IsArm());
    case 1:
        WaitBoth();
        return true;
    case 2:
        Close();
        return true;
    case 3:
        Retract();
        return true;
    default:
        return End();
    }
}

bool CGun::TurnToMarker(int32_t turn) {
    const int32_t target = MarkerAngle();
    // Measured before m_aim moves, so true means this update's turn is enough to cover the whole
    // gap.
    const int32_t d = Turned(target, m_aim);
    m_aim = TurnHeading(m_aim, target, turn);
    // A turn below 0 is never on the marker (and INT32_MIN has no negation).
    return turn >= 0 && d >= -turn && d <= turn;
}

void CGun::DrawGun(int32_t angle) {
    const SpriteSet* set = m_kind.mSet->get();
    if (set && mGunScratchSet) {
        set->RotateCell(m_open >> 16, *mGunScratchSet, 0, angle);
        mGunScratchSet->Draw(0, m_px, m_py);
    }
    DrawArm();
}

void CGun::DrawGunUnturned() {
    if (const SpriteSet* set = m_kind.mSet->get()) {
        set->Draw(m_open >> 16, m_px, m_py);
    }
    DrawArm();
}

void CGun::DrawArm() const {
    if (!IsArm() || m_reach >= Param(P_REACH) || !mArmSet) {
        return;
    }
    // Cells come in two banks, right-facing first. With a P_REACH of 8 cells and a reach of 3.5,
    // right is cell 3 and left is 8 + 3 = 11. Full reach has returned above, so neither bank is
    // overrun.
    mArmSet->Draw((FacingLeft() ? Param(P_REACH) >> 16 : 0) + (m_reach >> 16), m_px, m_py);
}

// ---- Kinds 1, 2, 5 and 7 ----------------------------------------------------------------------------------

CAimedGun::CAimedGun(const GunKind& kind, int slot, int32_t x, int32_t y, int sweepStep)
    : CGun(kind, slot, x, y, kGunOpen, WAIT), m_sweepParam(sweepStep) {
    // sweepStep is a parameter id, not an angle, and a negative one means the gun has no sweep.
    if (sweepStep >= 0) {
        m_sweepStep = MarkerAngle() - m_aim <= 2047 ? Param(sweepStep) : -Param(sweepStep);
    }
}

bool CAimedGun::Update() {
    if (!Begin()) {
        return false;
    }
    if (m_state < WAIT) {
        SwingOut(kGunOpen);
    } else if (m_state == WAIT) {
        if (WaitDone(false)) {
            OnFireStart();
        }
    } else if (m_state == FIRE) {
        Fire();
    } else if (!ComeBack(AIM_HOME)) {
        return false;
    }
    DrawGun(SweptAim());
    ++m_frame;
    return true;
}

void CAimedGun::TrackOrSweep() {
    // The gun first turns onto the marker, and the update that reaches it ends the tracking; from
    // the next one the aim stands still and a sweeping gun swings about it.
    if (m_tracking) {
        if (TurnToMarker(Param(m_kind.mTrackTurn))) {
            m_tracking = 0;
        }
        return;
    }
    if (m_sweepParam < 0) {
        return;
    }
    const int64_t next = int64_t{m_sweep} + m_sweepStep;
    // The step is turned round before it is added: at 500 with a step of 100 the sweep would reach
    // 600, so it goes to 400 instead.
    if (next < -512 || next > 512) {
        m_sweepStep = -m_sweepStep;
    }
    m_sweep += m_sweepStep;
}

void CAimedGun::EndSweepingFire() {
    if (m_frame == Param(m_kind.mFiring)) {
        Next(AIM_HOME);
        // The sweep goes into the aim before it is cleared; in the other order the swing would be
        // lost and the gun would jump back to the middle.
        m_aim = SweptAim();
        m_sweep = 0;
    }
}

// The sweep lies within 512 and one step of the aim: their sum wraps as an angle does.
int32_t CAimedGun::SweptAim() const {
    return WrapAngle(static_cast<int32_t>(static_cast<uint32_t>(m_aim) + static_cast<uint32_t>(m_sweep)));
}

CAttack1::CAttack1(int slot, int32_t x, int32_t y) : CAimedGun(kKind1, slot, x, y, -1) {}

void CAttack1::Fire() {
    // Next sets the state for the following update, but the rest of this call still runs, so a
    // shot due on the last frame is fired.
    if (m_frame == Param(P_K1_FIRING)) {
        Next(AIM_HOME);
    }
    TrackOrSweep();
    m_fireCount = StepLoop(m_fireCount, 1, Param(P_K1_PERIOD));
    if (m_fireCount == 0) {
        PlayUnitSound(SE_SHOT_1);
        const int32_t d = Param(P_K1_MUZZLE);
        AddUnitTask(std::make_unique<CAttack1Shot>(MuzzleX(m_aim, d), MuzzleY(m_aim, d), m_aim), SHOT_LAYER,
                    0);
    }
}

// P_K2_TURN serves twice: as the tracking turn through kKind2, and here as the sweep step.
CAttack2::CAttack2(int slot, int32_t x, int32_t y) : CAimedGun(kKind2, slot, x, y, P_K2_TURN) {}

void CAttack2::Fire() {
    EndSweepingFire();
    TrackOrSweep();
    m_fireCount = StepLoop(m_fireCount, 1, Param(P_K2_PERIOD));
    if (m_fireCount == 0) {
        const int32_t a = SweptAim();
        const int32_t d = Param(P_K2_MUZZLE);
        AddUnitTask(std::make_unique<CAttack2Shot>(MuzzleX(a, d), MuzzleY(a, d), a), SHOT_LAYER, 0);
    }
}

CAttack16::CAttack16(int slot, int32_t x, int32_t y) : CAimedGun(kKind5, slot, x, y, -1) {}

void CAttack16::Fire() {
    if (m_frame == Param(P_K5_FIRING)) {
        Next(AIM_HOME);
    }
    TrackOrSweep();
    m_fireCount = StepLoop(m_fireCount, 1, Param(P_K5_PERIOD));
    if (m_fireCount != 0) {
        return;
    }
    PlayUnitSound(SE_FAN);
    const int32_t d = Param(P_K5_MUZZLE);
    // Five shots 256 apart, from -512 to 512 about the aim. Each starts at its own muzzle point,
    // so the fan leaves as an arc.
    for (int k = 0; k < 5; ++k) {
        const int32_t a = WrapAngle(m_aim - 512 + 256 * k);
        AddUnitTask(std::make_unique<CAttack16Shot>(MuzzleX(a, d), MuzzleY(a, d), a), SHOT_LAYER, 0);
    }
}

CAttack64::CAttack64(int slot, int32_t x, int32_t y) : CAimedGun(kKind7, slot, x, y, P_K7_SWEEP_STEP) {}

// The frames to the next fireball: the least gap and a draw below the range, their sum in 64 bits and held
// at the greatest count (a gap that long never ends within the firing).
int32_t CAttack64::NextGap() {
    const int64_t gap = int64_t{static_cast<int32_t>(Random1(static_cast<uint32_t>(Param(P_K7_GAP_RANGE))))} +
                        Param(P_K7_LEAST_GAP);
    return static_cast<int32_t>(std::min<int64_t>(gap, INT32_MAX));
}

void CAttack64::OnFireStart() {
    m_fireCount = NextGap();
    PlayUnitSound(SE_FLAME);
}

// m_fireCount counts down to the next fireball.
void CAttack64::Fire() {
    EndSweepingFire();
    TrackOrSweep();
    AddUnitTask(std::make_unique<CAttack64Exhaust>(m_px, m_py, m_aim), BLAST_LAYER, 1);
    if (m_fireCount > 0) {
        --m_fireCount;
    }
    // A count that runs out during tracking waits at 0, and the fireball leaves in the update that
    // brings the gun onto the marker.
    if (m_fireCount == 0 && !m_tracking) {
        const int32_t a = SweptAim();
        const int32_t d = Param(P_K2_MUZZLE);
        AddUnitTask(std::make_unique<CAttack64Fireball>(MuzzleX(a, d), MuzzleY(a, d), a), SHOT_LAYER, 0);
        m_fireCount = NextGap();
    }
}

// ---- Their shots ------------------------------------------------------------------------------------------

CAttack1Shot::CAttack1Shot(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_speed(Param(P_K1_SPEED_A)), m_turn(Param(P_K1_TURN_A)),
      m_target(MarkerAngleFrom(x, y)) {}

bool CAttack1Shot::Update() {
    if (vlt::mEraseState != 0) {
        SpawnShotChip(m_x, m_y, m_angle, Param(P_K1_SPEED_A), true);
        return false;
    }
    m_retarget = StepLoop(m_retarget, 1, 6);
    if (m_retarget == 0) {
        m_target = MarkerAngleFrom(m_x, m_y);
    }
    int32_t d = Turned(m_target, m_angle);
    // Once its target is within one turn, the shot changes to speed and turn B for good. d then
    // needs no clamp, and the new turn limit counts from the next update.
    if (d >= -m_turn && d <= m_turn) {
        m_speed = Param(P_K1_SPEED_B);
        m_turn = Param(P_K1_TURN_B);
    } else {
        d = std::clamp(d, -m_turn, m_turn);
    }
    // The change comes at this age at the latest, so a shot that keeps circling the marker does
    // not stay at speed A.
    if (m_age == Param(P_K1_SWITCH_AGE)) {
        m_speed = Param(P_K1_SPEED_B);
        m_turn = Param(P_K1_TURN_B);
    }
    m_angle = WrapAngle(m_angle + d);
    m_x += AlongX(m_angle, m_speed);
    m_y += AlongY(m_angle, m_speed);
    if (Outside(m_x, m_y, -24, -24, 663, 503)) {
        return false;
    }
    if (mShot1Set) {
        vlt::mMarkerHit |= mShot1Set->HitMarker(m_x, m_y, ONE);
    }
    ++m_age;
    return true;
}

void CAttack1Shot::Draw() {
    const SpriteSet* set = m_speed != Param(P_K1_SPEED_B) ? mShot1Set.get() : mShot1AltSet.get();
    if (set) {
        set->Draw(AngleToDirection(m_angle, 5), m_x, m_y);
    }
    if (mShot1Set) {
        mShot1Set->DrawHitRect(m_x, m_y, ONE);
    }
}

CAttack2Shot::CAttack2Shot(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_vx(AlongX(angle, Param(P_K2_SPEED))),
      m_vy(AlongY(angle, Param(P_K2_SPEED))) {}

bool CAttack2Shot::Update() {
    if (vlt::mEraseState != 0) {
        SpawnShotChip(m_x, m_y, m_angle, Param(P_K2_SPEED), true);
        return false;
    }
    if (m_age >= Param(P_K2_BOUNCE_AGE)) {
        m_x += m_vx;
        m_y += m_vy;
        if (Outside(m_x, m_y, -16, -16, 655, 495)) {
            return false;
        }
    } else {
        // The test looks one step ahead, so the shot turns before it crosses a wall 8 pixels
        // inside the field. A heading of 512 becomes 1536 off a side and 3584 off the top or
        // bottom, which keeps m_angle in step with the speeds for the chip an erase leaves.
        if (m_x + m_vx < 8 * ONE || m_x + m_vx > 631 * ONE) {
            m_vx = -m_vx;
            m_angle = WrapAngle(2048 - m_angle);
        }
        if (m_y + m_vy < 8 * ONE || m_y + m_vy > 471 * ONE) {
            m_vy = -m_vy;
            m_angle = WrapAngle(-m_angle);
        }
        m_x += m_vx;
        m_y += m_vy;
    }
    if (mShot2Set) {
        vlt::mMarkerHit |= mShot2Set->HitMarker(m_x, m_y, ONE);
    }
    ++m_age;
    return true;
}

void CAttack2Shot::Draw() {
    if (mShot2Set) {
        mShot2Set->Draw(0, m_x, m_y);
        mShot2Set->DrawHitRect(m_x, m_y, ONE);
    }
}

CAttack16Shot::CAttack16Shot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_K5_SPEED), mShot16Set.get(), kShot16Style) {}

CAttack64Exhaust::CAttack64Exhaust(int32_t x, int32_t y, int32_t angle) {
    // A half circle behind the gun: with an aim of 0, draws of 0 to 2047 give 1024 to 3071.
    const int32_t a = WrapAngle(static_cast<int32_t>(Random1(2048)) + angle + 1024);
    const int32_t speed = (static_cast<int32_t>(Random2(50)) + 40) << 10;
    const int32_t r1 = static_cast<int32_t>(Random2(16));
    const int32_t r2 = static_cast<int32_t>(Random2(16));
    // Two draws of 0 give 15 << 9, about 0.12 cell a frame, and two of 15 give 45 << 9, about
    // 0.35, so the 12 cells last from 103 updates down to 35.
    m_animStep = (r1 + r2 + 15) << 9;
    m_vx = AlongX(a, speed);
    m_vy = AlongY(a, speed);
    m_x = x + CosFx(a) * 8;
    m_y = y + SinFx(a) * 8;
}

bool CAttack64Exhaust::Update() {
    m_x += m_vx;
    m_y += m_vy;
    m_anim += m_animStep;
    return m_anim < 12 * ONE;
}

void CAttack64Exhaust::Draw() {
    if (mExhaustSet) {
        mExhaustSet->Draw(m_anim >> 16, m_x, m_y);
    }
}

CAttack64Fireball::CAttack64Fireball(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_vx(AlongX(angle, Param(P_K7_SPEED))),
      m_vy(AlongY(angle, Param(P_K7_SPEED))), m_scale(Param(P_K7_HIT_SCALE)) {}

bool CAttack64Fireball::Update() {
    if (vlt::mEraseState != 0) {
        SpawnShotChip(m_x, m_y, m_angle, Param(P_K7_SPEED), true);
        return false;
    }
    m_scale = std::min(m_scale + Param(P_K7_HIT_GROW), ONE);
    // Nothing culls it, and a growth of 0 keeps it: its place wraps. Its size, which only grows, stops at
    // INT32_MAX: wrapped, it would fall back below the sizes it has passed and draw a cell before the set.
    m_x += m_vx;
    m_y += m_vy;
    // The size passes through three growth rates, and only the last stage tests for 9, where the
    // fireball ends. The hit scale above grows on its own, apart from the picture.
    if (m_size < Param(P_K7_SIZE_A)) {
        m_size = Grown(m_size, Param(P_K7_GROW_A));
    } else if (m_size >= Param(P_K7_SIZE_B)) {
        m_size = Grown(m_size, Param(P_K7_GROW_C));
        if (m_size >= 9 * ONE) {
            return false;
        }
    } else {
        m_size = Grown(m_size, Param(P_K7_GROW_B));
    }
    if (m_size >= Param(P_K7_SAFE_SIZE)) {
        return true;
    }
    if (mFireballSet) {
        vlt::mMarkerHit |= mFireballSet->HitMarker(m_x, m_y, m_scale);
    }
    return true;
}

void CAttack64Fireball::Draw() {
    if (!mFireballSet) {
        return;
    }
    // Before P_K7_SIZE_B nothing ends the fireball at size 9, so the index is held to 8, the last
    // cell.
    mFireballSet->Draw(std::min(m_size >> 16, 8), m_x, m_y);
    if (m_size < Param(P_K7_SAFE_SIZE)) {
        mFireballSet->DrawHitRect(m_x, m_y, m_scale);
    }
}

} // namespace vt150
