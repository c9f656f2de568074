// Guns of kinds 3 and 6: the spinner whose radial bursts of movers drop standing mines, and the gun whose
// homing movers lay trails of mines; and the mines themselves.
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
#include <memory>

namespace vt150 {

namespace {

// Kind 3 turns nowhere: its turn fields are unused.
const GunKind kKind3{P_K3_OPEN_STEP, P_K3_OPEN_STEP, -1,           -1,
                     P_K3_FIRING,    P_K3_END_TIMER, ATTACK_GUN_3, &mGunSet4};
const GunKind kKind6{P_K6_OPEN_STEP, P_K6_OPEN_STEP, P_K6_TURN,    P_K6_TURN,
                     P_K6_FIRING,    P_K6_END_TIMER, ATTACK_GUN_6, &mGunSet32};

// Phases are 16.16 fixed point, so this stands just past the sixteenth cell, whose phases run from
// 15.0 to just under 16.0.
constexpr int32_t kSpinnerCells = 16 << 16;
// The count starts at 2 because states 0 and 1 are the swing out. Kind 3 has no state for turning
// home, so it hands ComeBack the number before S_WAIT_BOTH, where kind 6 hands over L_AIM_HOME.
enum SpinnerState : int { S_WAIT = 2, S_FIRE, S_WAIT_BOTH };
// States 3 to 8 are three pairs, an odd state to aim and the even one after it to fire; L_AIM_HOME
// must stay right behind them.
enum LayerGunState : int {
    L_EXTEND,
    L_OPEN,
    L_WAIT,
    L_AIM_1 = 3,
    L_AIM_HOME = 9,
    L_WAIT_BOTH,
    L_CLOSE,
    L_RETRACT,
    L_END
};

// Movers may fly 80 pixels beyond a 640 by 480 field on each side before they are dropped.
bool OutsideMoverBox(int32_t x, int32_t y) {
    const int px = x >> 16, py = y >> 16;
    return px < -80 || px > 719 || py < -80 || py > 559;
}

} // namespace

// ---- Kind 3
// ------------------------------------------------------------------------------------------------

CAttack4::CAttack4(int slot, int32_t x, int32_t y)
    : CGun(kKind3, slot, x, y, kSpinnerCells - Param(P_K3_SPIN_LOOP), S_WAIT) {}

bool CAttack4::Update() {
    if (!Begin()) {
        return false;
    }
    if (m_state < S_WAIT) {
        // The opening stops where the spin loop begins. With a loop of 4.0 the gun opens to 12.0,
        // and firing then runs the phase from 12.0 up to 16.0 again and again.
        SwingOut(kSpinnerCells - Param(P_K3_SPIN_LOOP));
    } else if (m_state == S_WAIT) {
        WaitDone(false);
    } else if (m_state == S_FIRE) {
        // The picture spins through its last cells (a phase of exactly 16.0 wraps too, so the cell stays
        // one of the sixteen).
        m_open += Param(P_K3_SPIN_STEP);
        if (m_open >= kSpinnerCells) {
            // Taking the loop off, instead of setting the phase back, keeps the fraction: with a
            // loop of 4.0, 16.25 becomes 12.25.
            m_open -= Param(P_K3_SPIN_LOOP);
        }
        if (m_frame == Param(P_K3_FIRING)) {
            Next(S_WAIT_BOTH);
            // A gun held by a part ends here, undrawn this frame; an arm's gun goes on to come
            // back to the boss.
            if (!IsArm()) {
                return false;
            }
            // Only this arm's bit goes, since the other arm may still be firing: for slot 1, a
            // mask of 3 becomes 1.
            mArmsBusy &= ~(1u << m_slot);
        }
        m_fireCount = StepLoop(m_fireCount, 1, Param(P_K3_PERIOD));
        if (m_fireCount == 0) {
            PlayUnitSound(SE_BURST);
            // The burst starts from the boss's heading, or from angle 0 once there is no boss to
            // read it from.
            int32_t a = mBossAngle ? *mBossAngle : 0;
            const int32_t d = Param(P_K3_MUZZLE);
            for (int k = 0; k < 32; ++k) {
                AddUnitTask(std::make_unique<CAttack4Layer>(MuzzleX(a, d), MuzzleY(a, d), a), SHOT_LAYER, 0);
                // With 4096 units a turn, 256 is a sixteenth of a turn, so the 32 movers go round
                // twice, two to each direction.
                a = WrapAngle(a + 256);
            }
        }
    } else if (!ComeBack(S_WAIT_BOTH - 1)) {
        return false;
    }
    DrawGunUnturned();
    ++m_frame;
    return true;
}

CAttack4Layer::CAttack4Layer(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_vx(AlongX(angle, Param(P_K3_MOVER_SPEED))),
      m_vy(AlongY(angle, Param(P_K3_MOVER_SPEED))), m_angle(angle) {}

bool CAttack4Layer::Update() {
    if (vlt::mEraseState != 0) {
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    // Tested after the move and before the drop, so no mine is laid outside the box.
    if (OutsideMoverBox(m_x, m_y)) {
        return false;
    }
    if (Remainder(m_count, Param(P_K3_MINE_PERIOD)) == 0) {
        AddUnitTask(std::make_unique<CAttack4Mine>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    }
    ++m_count;
    return true;
}

// ---- Mines
// -------------------------------------------------------------------------------------------------

CMine::CMine(int32_t x, int32_t y, int32_t angle, const SpriteSet* set, int ageStep, int safeAge,
             int32_t life)
    : m_x(x), m_y(y), m_angle(angle), m_dir(AngleToDirection(angle, 6) & 31), m_set(set), m_ageStep(ageStep),
      m_safeAge(safeAge), m_life(life) {}

// A mine lives through two spans of m_age: up to the safe age it hurts the marker, and from there
// to m_life it is only drawn. An erase ends it early and turns it into a score chip and sparks.
bool CMine::Update() {
    if (vlt::mEraseState != 0) {
        const int32_t speed = (static_cast<int32_t>(Random2(50)) + 20) << 10;
        AddUnitTask(std::make_unique<CScoreChip>(m_x, m_y, m_angle, speed), CHIP_LAYER, 1);
        for (int k = 0; k < 3; ++k) {
            SpawnEraseSpark(m_x, m_y, ERASE_SPARK_8B);
        }
        return false;
    }
    m_age += Param(m_ageStep);
    // This also guards Draw: with a life of 9.0 the stage stays within 0 to 8, the cells the set
    // holds.
    if (m_age >= m_life) {
        return false;
    }
    if (m_age >= Param(m_safeAge)) {
        return true;
    }
    if (m_set) {
        vlt::mMarkerHit |= m_set->HitMarker(m_x, m_y, ONE);
    }
    return true;
}

void CMine::Draw() {
    if (!m_set) {
        return;
    }
    // Each stage has 32 direction cells in a row: age 2.5 and direction 5 give cell 2 * 32 + 5 =
    // 69.
    m_set->Draw((m_age >> 16) * 32 + m_dir, m_x, m_y);
    // The same limit as in Update, so the rectangle shows only while the mine can hurt.
    if (m_age < Param(m_safeAge)) {
        m_set->DrawHitRect(m_x, m_y, ONE);
    }
}

// The age step and safe age are passed as parameter indices, which CMine looks up every frame; the
// life is a plain phase and must match the nine stages of the set.
CAttack4Mine::CAttack4Mine(int32_t x, int32_t y, int32_t angle)
    : CMine(x, y, angle, mMine4Set.get(), P_K3_MINE_AGE, P_K3_MINE_SAFE, 9 * ONE) {}

CAttack32Mine::CAttack32Mine(int32_t x, int32_t y, int32_t angle)
    : CMine(x, y, angle, mMine32Set.get(), P_K6_MINE_AGE, P_K6_MINE_SAFE, 10 * ONE) {}

// ---- Kind 6
// ------------------------------------------------------------------------------------------------

CAttack32::CAttack32(int slot, int32_t x, int32_t y) : CGun(kKind6, slot, x, y, 6 << 16, L_WAIT) {}

bool CAttack32::Update() {
    if (!Begin()) {
        return false;
    }
    if (m_state < L_WAIT) {
        SwingOut(6 << 16);
    } else if (m_state == L_WAIT) {
        WaitDone(true);
    } else if (m_state >= L_AIM_HOME) {
        // This range is tested before the parity below, because L_AIM_HOME lies an even distance
        // from L_AIM_1 and would pass for another aiming state.
        if (!ComeBack(L_AIM_HOME)) {
            return false;
        }
    } else if ((m_state - L_AIM_1) % 2 == 0) {
        if (TurnToMarker(Param(P_K6_TURN))) {
            Next(m_state + 1);
        }
    } else {
        // Launches are tested before the end of firing, so one due on the last frame still goes
        // out. Equal launch frames give a single mover.
        if (m_frame == Param(P_K6_LAUNCH_A) || m_frame == Param(P_K6_LAUNCH_B)) {
            AddUnitTask(std::make_unique<CAttack32Layer>(m_px, m_py, m_aim), SHOT_LAYER, 0);
        }
        if (m_frame == Param(P_K6_FIRING)) {
            Next(m_state + 1);
        }
    }
    DrawGun(m_aim);
    ++m_frame;
    return true;
}

// The mover leaves along the gun's aim but already has the marker's direction as its target, so it
// can turn before its first re-aim.
CAttack32Layer::CAttack32Layer(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_target(MarkerAngleFrom(x, y)) {}

bool CAttack32Layer::Update() {
    if (vlt::mEraseState != 0) {
        return false;
    }
    m_retarget = StepLoop(m_retarget, 1, Param(P_K6_REAIM));
    // From P_K6_REAIM_AGE on the target angle stays fixed: the mover finishes its turn and then
    // flies straight, which takes it out of the box in the end.
    if (m_retarget == 0 && m_age < Param(P_K6_REAIM_AGE)) {
        m_target = MarkerAngleFrom(m_x, m_y);
    }
    m_angle = TurnHeading(m_angle, m_target, Param(P_K6_MOVER_TURN));
    m_x += AlongX(m_angle, Param(P_K6_MOVER_SPEED));
    m_y += AlongY(m_angle, Param(P_K6_MOVER_SPEED));
    if (OutsideMoverBox(m_x, m_y)) {
        return false;
    }
    // The spacing is counted on the re-aim counter, not on the age, so it starts afresh, with a
    // mine, whenever that counter returns to 0.
    if (Remainder(m_retarget, Param(P_K6_MINE_SPACING)) == 0) {
        AddUnitTask(std::make_unique<CAttack32Mine>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    }
    ++m_age;
    return true;
}

} // namespace vt150
