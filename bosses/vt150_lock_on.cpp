// Gun kind 8: three times it locks a sight on the marker, sends a missile there and, after its blast, a
// volley of bullets that converge on that point.
#include <algorithm>
#include <cmath>
#include <memory>

#include "bosses/boss_frame.h"
#include "bosses/shot.h"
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

const GunKind kKind8{P_K1_OPEN_STEP, P_K8_CLOSE_STEP, P_K8_TURN,  P_K8_TURN, -1,
                     P_K8_END_TIMER, ATTACK_GUN_8,    &mGunSet128};

enum LockOnState : int { WAIT = 2, CYCLE_1, AIM_HOME = 21 };
enum CycleStep : int { LOCK, LAUNCH, IMPACT, PAUSE, VOLLEY, GATHER, CYCLE_STEPS };
constexpr int32_t kGatherLimit = 120;

// The task added at layer, or null when the list refused it (and deleted it).
template <class Task> Task* AddKept(std::unique_ptr<Task> task, int layer) {
    Task* const made = task.get();
    if (!vlt::mTaskList) {
        return nullptr;
    }
    return vlt::mTaskList->Add(std::move(task), static_cast<uint32_t>(std::clamp(layer, 0, 15)), 0, 0)
               ? made
               : nullptr;
}

int32_t AngleToPoint(int32_t x, int32_t y, int32_t tx, int32_t ty) {
    return AngleOf((tx >> 16) - (x >> 16), (ty >> 16) - (y >> 16));
}

// The most one-pixel steps a mover takes a frame: more than the field's diagonal, so that from anywhere on
// the field it reaches any point of it within a frame, and a speed of thousands of pixels costs no more.
constexpr int STEPS_MOST = 1024;

// Moves (x, y) by speed along angle in steps of at most one pixel, STEPS_MOST at most; true when a step ended
// within two pixels of the target on both axes (with stopAtArrival, the first such step ends the move).
bool StepToward(int32_t& x, int32_t& y, int32_t angle, int32_t speed, int32_t tx, int32_t ty,
                bool stopAtArrival) {
    bool arrived = false;
    int steps = 0;
    int32_t left = speed;
    for (; left > 0 && steps < STEPS_MOST; ++steps) {
        const int32_t step = std::min(left, ONE);
        // An arrived missile flies on, uncut, until its gun kills it: its place wraps.
        x += AlongX(angle, step);
        y += AlongY(angle, step);
        left -= step;
        if (std::abs((tx >> 16) - (x >> 16)) < 2 && std::abs((ty >> 16) - (y >> 16)) < 2) {
            arrived = true;
            if (stopAtArrival) {
                break;
            }
        }
    }
    // The steps the speed asked for past the most (none when the move stopped at its arrival).
    const int64_t unwalked = left > 0 && !(arrived && stopAtArrival) ? (int64_t{left} + ONE - 1) >> 16 : 0;
    gMoverStepsBound.Reach(steps + unwalked);
    gMoverStepsBound.Refuse(unwalked);
    return arrived;
}

// Whether a missile at (x, y) heading along angle can no longer come within two pixels of the target: it
// lies more than three pixels past the target's foot on its line (a straight mover only gets farther), or
// it has left the field's surroundings.
bool PassedOrGone(int32_t x, int32_t y, int32_t angle, int32_t tx, int32_t ty) {
    const int px = x >> 16, py = y >> 16;
    if (px < -80 || px > 719 || py < -80 || py > 559) {
        return true;
    }
    const int64_t along =
        (static_cast<int64_t>(x) - tx) * CosFx(angle) + (static_cast<int64_t>(y) - ty) * SinFx(angle);
    return along > (static_cast<int64_t>(3) << 32);
}

} // namespace

std::unique_ptr<CTask> NewLockOnGun(int slot, int32_t x, int32_t y) {
    return std::make_unique<CAttack128>(slot, x, y);
}

int32_t ConvergeSpread(double dx, double dy, int32_t speed, int32_t turn) {
    const double dist = std::sqrt(dx * dx + dy * dy);
    const double s = HalfAngleSin(turn);
    // A bullet that cannot turn has no circle to run: no spread.
    if (s <= 0.0) {
        return 0;
    }
    const double diameter = (speed / 65536.0) / s;
    const double ratio = diameter > 0.0 ? std::min(dist / diameter, 1.0) : 1.0;
    // The angle whose sine is ratio, in whole steps of 4096 a turn and rounded down: the most steps k
    // (0 .. a quarter turn) whose sine, gaHalfAngleSin[2k], is at most ratio. Read from the constant table,
    // so that no C library's arc sine can change a replay.
    int32_t low = 0, high = 1024;
    while (low < high) {
        const int32_t mid = (low + high + 1) / 2;
        if (gaHalfAngleSin[2 * mid] <= ratio) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

// ---- The gun
// -----------------------------------------------------------------------------------------------

CAttack128::CAttack128(int slot, int32_t x, int32_t y)
    : CGun(kKind8, slot, x, y, 6 << 16, WAIT),
      m_pending(
          std::make_shared<std::vector<int32_t>>(static_cast<size_t>(std::max(Param(P_K8_BULLETS), 0)), 0)) {}

void CAttack128::LockOnMarker() {
    m_targetX = vlt::mMarkerX << 16;
    m_targetY = vlt::mMarkerY << 16;
}

bool CAttack128::Update() {
    if (!Begin()) {
        return false;
    }
    if (m_state < WAIT) {
        SwingOut(6 << 16);
    } else if (m_state == WAIT) {
        if (WaitDone(false)) {
            LockOnMarker();
        }
    } else if (m_state < AIM_HOME) {
        Cycle((m_state - CYCLE_1) % CYCLE_STEPS);
    } else if (!ComeBack(AIM_HOME)) {
        return false;
    }
    DrawGun(m_aim);
    ++m_frame;
    return true;
}

bool CAttack128::Cycle(int step) {
    if (step != LOCK) {
        m_aim = AngleToPoint(m_px, m_py, m_targetX, m_targetY);
    }
    const int32_t muzzle = Param(P_K8_MUZZLE);
    switch (step) {
    case LOCK: {
        if (Remainder(m_frame, Param(P_K8_RELOCK)) == 0) {
            LockOnMarker();
        }
        if (TurnToMarker(Param(P_K8_TURN))) {
            m_sight =
                AddKept(std::make_unique<CAttack128Sight>(m_targetX, m_targetY), Param(P_K8_SIGHT_LAYER));
            Next(m_state + 1);
        }
        break;
    }
    case LAUNCH:
        if (m_frame == Param(P_K8_LAUNCH)) {
            Next(m_state + 1);
            m_missile =
                AddKept(std::make_unique<CAttack128Missile>(MuzzleX(m_aim, muzzle), MuzzleY(m_aim, muzzle),
                                                            m_aim, m_targetX, m_targetY),
                        Param(P_K8_MISSILE_LAYER));
            PlayUnitSound(SE_MISSILE);
        }
        break;
    case IMPACT: {
        // A missile the list refused counts as one that arrived erased.
        const int32_t state =
            m_missile ? m_missile->m_state : CAttack128Missile::ARRIVED | CAttack128Missile::ERASED;
        if (state == CAttack128Missile::ARRIVED) {
            PlayUnitSound(SE_MISSILE_BLAST);
            for (int k = 0; k < 30; ++k) {
                const int32_t r1 = static_cast<int32_t>(Random2(32));
                const int32_t r2 = static_cast<int32_t>(Random2(4096));
                const int32_t r3 = static_cast<int32_t>(Random2(384));
                AddUnitTask(std::make_unique<CSpark8>(m_targetX, m_targetY, (r3 + 153) << 9, r2,
                                                      (r1 + 20) << 10, 1, VEL_AUTO, VEL_AUTO),
                            BLAST_LAYER, 1);
            }
            Next(m_state + 1);
        } else if (state == (CAttack128Missile::ARRIVED | CAttack128Missile::ERASED)) {
            Next(m_state + 1);
        }
        break;
    }
    case PAUSE:
        if (m_frame >= Param(P_K8_PAUSE)) {
            Next(m_state + 1);
            std::fill(m_pending->begin(), m_pending->end(), 1);
            Volley();
        }
        break;
    case VOLLEY:
        Volley();
        break;
    default: {
        const bool waiting = std::find(m_pending->begin(), m_pending->end(), 1) != m_pending->end();
        if (!m_pending->empty() && waiting && m_frame != kGatherLimit) {
            break;
        }
        if (m_sight) {
            m_sight->Release();
            m_sight = nullptr;
        }
        Next(m_state + 1);
        LockOnMarker();
        break;
    }
    }
    return true;
}

void CAttack128::Volley() {
    const int32_t bullets = static_cast<int32_t>(m_pending->size());
    const int32_t period = Param(P_K8_BULLET_PERIOD);
    // A volley of no bullets ends at once.
    if (bullets > 0 && Remainder(m_frame, period) == 0) {
        const int32_t muzzle = Param(P_K8_MUZZLE);
        const int32_t straight = m_missile && m_missile->m_state == CAttack128Missile::ARRIVED ? 0 : 1;
        PlayUnitSound(SE_BULLET);
        AddUnitTask(std::make_unique<CAttack128Bullet>(
                        MuzzleX(m_aim, muzzle), MuzzleY(m_aim, muzzle), m_aim, m_targetX, m_targetY,
                        m_pending, static_cast<int32_t>(int64_t{m_frame} / period), straight),
                    Param(P_K8_BULLET_LAYER), 0);
    }
    if (bullets <= 0 || m_frame == (int64_t{bullets} - 1) * period) {
        if (m_missile) {
            m_missile->Kill();
            m_missile = nullptr;
        }
        Next(m_state + 1);
    }
}

// ---- Its pieces
// --------------------------------------------------------------------------------------------

bool CAttack128Sight::Update() {
    if (m_alive == 0) {
        return false;
    }
    if (vlt::mEraseState != 0) {
        m_hidden = 1;
    }
    m_anim = StepLoop(m_anim, Param(P_K8_SIGHT_ANIM), 15 << 16);
    return true;
}

void CAttack128Sight::Draw() {
    if (m_hidden != 0) {
        return;
    }
    if (mSightSet) {
        mSightSet->Draw(m_anim >> 16, m_x, m_y);
    }
    if (mSightLabelSet) {
        mSightLabelSet->Draw(0, m_x + Param(P_K8_LABEL_X), m_y + Param(P_K8_LABEL_Y));
    }
}

CAttack128Missile::CAttack128Missile(int32_t x, int32_t y, int32_t angle, int32_t targetX, int32_t targetY)
    : m_x(x), m_y(y), m_angle(angle), m_targetX(targetX), m_targetY(targetY),
      m_dir(AngleToDirection(angle, 5)) {}

bool CAttack128Missile::Update() {
    if (m_state < 0) {
        return false;
    }
    const int32_t speed = Param(P_K8_MISSILE_SPEED);
    if (m_state == 0 && vlt::mEraseState != 0) {
        SpawnShotChip(m_x, m_y, m_angle, speed, true);
        m_state |= ERASED;
    }
    // One that has passed its target, or moves away from it, or has left the field, counts as arrived: it
    // would never come, and its gun waits for it.
    if (StepToward(m_x, m_y, m_angle, speed, m_targetX, m_targetY, false) ||
        PassedOrGone(m_x, m_y, m_angle, m_targetX, m_targetY)) {
        m_state |= ARRIVED;
    }
    if (m_state != 0) {
        return true;
    }
    if (mMissileSet) {
        vlt::mMarkerHit |= mMissileSet->HitMarker(m_x, m_y, ONE);
    }
    if (Remainder(++m_count, Param(P_K8_SMOKE_PERIOD)) == 0) {
        const int32_t behind = Param(P_K8_SMOKE_BEHIND);
        AddUnitTask(
            std::make_unique<CAttack128Smoke>(m_x - CosFx(m_angle) * behind, m_y - SinFx(m_angle) * behind),
            Param(P_K8_SMOKE_LAYER), 0);
    }
    return true;
}

void CAttack128Missile::Draw() {
    if (m_state == 0 && mMissileSet) {
        mMissileSet->Draw(m_dir, m_x, m_y);
        mMissileSet->DrawHitRect(m_x, m_y, ONE);
    }
}

bool CAttack128Smoke::Update() {
    m_anim += Param(P_K8_SMOKE_ANIM);
    return m_anim < 13 * ONE;
}

void CAttack128Smoke::Draw() {
    if (mSmokeSet) {
        mSmokeSet->Draw(m_anim >> 16, m_x, m_y);
    }
}

CAttack128Bullet::CAttack128Bullet(int32_t x, int32_t y, int32_t angle, int32_t targetX, int32_t targetY,
                                   VolleyFlags flags, int index, int32_t straight)
    : m_straight(straight), m_x(x), m_y(y), m_angle(angle), m_targetX(targetX), m_targetY(targetY),
      m_flags(std::move(flags)), m_index(index) {
    const int32_t k = ConvergeSpread((targetX - x) / 65536.0, (targetY - y) / 65536.0,
                                     Param(P_K8_BULLET_SPEED), Param(P_K8_BULLET_TURN));
    if (k != 0) {
        const int32_t spread = static_cast<int32_t>(Random1(static_cast<uint32_t>(2 * k)));
        m_angle = WrapAngle(angle - k + spread);
    }
}

bool CAttack128Bullet::Update() {
    const int32_t speed = Param(P_K8_BULLET_SPEED);
    if (m_state == 0 && vlt::mEraseState != 0) {
        SpawnShotChip(m_x, m_y, m_angle, speed, true);
        m_state |= CAttack128Missile::ERASED;
    }
    if (vlt::mStageClear != 0) {
        return false;
    }
    if (m_straight == 0) {
        m_angle = TurnHeading(m_angle, AngleToPoint(m_x, m_y, m_targetX, m_targetY), Param(P_K8_BULLET_TURN));
    }
    if (StepToward(m_x, m_y, m_angle, speed, m_targetX, m_targetY, true)) {
        if (m_straight == 0 && m_state == 0) {
            AddUnitTask(std::make_unique<CAttack128Blast>(m_x, m_y), Param(P_K8_BLAST_LAYER), 0);
            PlayUnitSound(SE_BULLET_BLAST);
        }
        if (m_flags && m_index >= 0 && static_cast<size_t>(m_index) < m_flags->size()) {
            (*m_flags)[static_cast<size_t>(m_index)] = 0;
        }
        return false;
    }
    const int px = m_x >> 16, py = m_y >> 16;
    if (m_age > 200 && (px < -16 || px > 655 || py < -16 || py > 495)) {
        return false;
    }
    if (Remainder(++m_age, Param(P_K8_TRAIL_PERIOD)) == 0) {
        AddUnitTask(std::make_unique<CAttack128Trail>(m_x, m_y, m_angle), Param(P_K8_TRAIL_LAYER), 0);
    }
    if (m_state != 0) {
        return true;
    }
    if (mBulletSet) {
        vlt::mMarkerHit |= mBulletSet->HitMarker(m_x, m_y, ONE);
    }
    return true;
}

void CAttack128Bullet::Draw() {
    if (m_state == 0 && mBulletSet) {
        mBulletSet->Draw(AngleToDirection(m_angle, 5), m_x, m_y);
        mBulletSet->DrawHitRect(m_x, m_y, ONE);
    }
}

CAttack128Trail::CAttack128Trail(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_dir(AngleToDirection(angle, 5)) {}

bool CAttack128Trail::Update() {
    if (vlt::mEraseState != 0) {
        AddUnitTask(std::make_unique<CScoreChip>(m_x, m_y, m_angle, Param(P_K8_BULLET_SPEED)), CHIP_LAYER, 1);
        SpawnShotBlast(m_x, m_y, 0, m_angle, true);
        return false;
    }
    // The phase, wrapping, is shown less the delay in 64 bits: a phase below the delay keeps the mark unseen.
    m_anim += Param(P_K8_TRAIL_ANIM);
    return Shown() < 4 * ONE;
}

int64_t CAttack128Trail::Shown() const {
    return int64_t{m_anim} - Param(P_K8_TRAIL_DELAY);
}

void CAttack128Trail::Draw() {
    const int64_t shown = Shown();
    if (shown < 0) {
        return;
    }
    if (++m_blink % 2 == 1) {
        if (const SpriteSet* set = mBulletTrailSets[std::min<int64_t>(shown >> 16, 3)].get()) {
            set->Draw(m_dir, m_x, m_y);
        }
    }
}

bool CAttack128Blast::Update() {
    m_anim += Param(P_K8_BLAST_ANIM);
    if (m_anim >= 17 * ONE) {
        return false;
    }
    const int f = m_anim >> 16;
    const SpriteSet* set = mBlastSets[f].get();
    if (!set) {
        return true;
    }
    if (f >= Param(P_K8_BLAST_HURT_FIRST) && f <= Param(P_K8_BLAST_HURT_LAST)) {
        vlt::mMarkerHit |= set->HitMarker(m_x, m_y, ONE);
    }
    set->Draw(0, m_x, m_y);
    return true;
}

void CAttack128Blast::Draw() {
    const int f = std::clamp(m_anim >> 16, 0, 16);
    if (mBlastSets[f] && f >= Param(P_K8_BLAST_HURT_FIRST) && f <= Param(P_K8_BLAST_HURT_LAST)) {
        mBlastSets[f]->DrawHitRect(m_x, m_y, ONE);
    }
}

} // namespace vt150
