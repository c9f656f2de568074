// Gun kind 4: three times it aims near the marker and lays a beam across the screen.
#include <algorithm>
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

const GunKind kKind4{P_K4_OPEN_STEP, P_K4_OPEN_STEP, P_K4_TURN,    P_K4_TURN,
                     P_K4_STOP,      P_K4_END_TIMER, ATTACK_GUN_4, &mGunSet8};

constexpr int32_t kFullOpen = 0xDFFFF; // just under 14.0, the gun's last cell
// From AIM_1 on, aiming and beaming alternate: states 3, 5 and 7 aim, 4, 6 and 8 lay a beam, and
// from 9 on ComeBack runs the gun home.
enum BeamGunState : int { WAIT = 2, AIM_1, AIM_HOME = 9 };
constexpr int32_t kBeamCell = 9; // the beam segment turned to the beam's direction

bool IsBeamState(int state) {
    return state > WAIT && state < AIM_HOME && (state - AIM_1) % 2 == 1;
}

// The offset runs from -128 to 127, about 11 degrees to either side, so a beam may miss even a
// marker that stands still.
int32_t NearMarker(int32_t toMarker) {
    return WrapAngle(toMarker + static_cast<int32_t>(Random1(256)) - 128);
}

} // namespace

CAttack8::CAttack8(int slot, int32_t x, int32_t y)
    : CGun(kKind4, slot, x, y, (14 << 16) - Param(P_K4_OPEN_RESERVE), WAIT) {}

bool CAttack8::Update() {
    if (!Begin()) {
        return false;
    }
    const int32_t reserveOpen = (14 << 16) - Param(P_K4_OPEN_RESERVE);
    if (m_state < WAIT) {
        SwingOut(reserveOpen);
    } else if (m_state == WAIT) {
        // OPEN stopped short by the reserve and WAIT opens the rest at its own step. The cap lets
        // the equality test below succeed whatever the step.
        m_open = std::min(m_open + Param(P_K4_OPEN_STEP_2), kFullOpen);
        if (m_frame >= m_wait && m_open == kFullOpen) {
            Next(AIM_1);
            if (IsArm()) {
                SetBossStateBits(mUnit, BS_MOVE, true);
            }
            m_fireFrames = 0;
            m_target = NearMarker(MarkerAngle());
        }
    } else if (m_state >= AIM_HOME) {
        if (m_state == AIM_HOME) {
            // Held at the reserve's opening, and within the last cell when there is no reserve.
            m_open = std::max(m_open - Param(P_K4_OPEN_STEP), std::min(reserveOpen, kFullOpen));
        }
        if (!ComeBack(AIM_HOME)) {
            return false;
        }
    } else if (IsBeamState(m_state)) {
        Beam();
    } else {
        const int32_t turn = Param(P_K4_TURN);
        // The wrapped difference lies near 0 or near 4096 when one turn is enough: aim 4090 and
        // target 4 leave 10, which a turn of 16 covers.
        const int32_t left = WrapAngle(m_target - m_aim);
        const bool onTarget = left <= turn || left >= 4096 - turn;
        m_aim = TurnHeading(m_aim, m_target, turn);
        if (onTarget && m_frame > Param(P_K4_LEAST_AIM)) {
            // The gun picture follows m_aim and LayBeam follows m_target, so the two must be equal
            // before the beam starts.
            m_aim = m_target;
            Next(m_state + 1);
            m_beamState = 0;
            m_beamWidth = 0;
        }
    }
    DrawGun(m_aim);
    ++m_frame;
    ++m_fireFrames;
    // This ends the attack in whatever aim or beam it has reached; a beam cut off here vanishes
    // without narrowing.
    if (m_state < AIM_HOME && m_fireFrames == Param(P_K4_STOP)) {
        Next(AIM_HOME);
    }
    return true;
}

void CAttack8::Beam() {
    switch (m_beamState) {
    case 0:
        if (m_frame == Param(P_K4_BEAM_DELAY)) {
            m_beamState = 1;
            m_frame = 0;
            PlayUnitSound(SE_BEAM);
        }
        break;
    case 1:
        m_beamWidth += Param(P_K4_WIDTH_STEP);
        // The cap keeps the source cell at 8 or below, clear of kBeamCell, which LayBeam
        // overwrites.
        if (m_beamWidth >= 8 * ONE) {
            m_beamWidth = 8 * ONE;
            m_beamState = 2;
            m_frame = 0;
        }
        break;
    case 2:
        // With a hold of 30 the beam can hurt in 30 updates: the one that reached full width and
        // the 29 after it.
        if (m_frame == Param(P_K4_BEAM_HOLD)) {
            m_beamState = 3;
            m_frame = 0;
        }
        break;
    default:
        m_beamWidth -= Param(P_K4_WIDTH_STEP);
        // A width of exactly 0 is still laid: with a step of 0.5 the 16th update reaches 0 and the
        // 17th ends the beam.
        if (m_beamWidth < 0) {
            m_beamWidth = 0;
            Next(m_state + 1);
            m_target = NearMarker(MarkerAngle());
        }
        break;
    }
    // Tested again because Next may just have left the beam state, and m_target then already
    // belongs to the next aim.
    if (IsBeamState(m_state)) {
        LayBeam();
    }
}

void CAttack8::LayBeam() {
    if (!mBeamSet) {
        return;
    }
    const int32_t t = m_target;
    // The cell is turned once per update and then drawn along the whole line. It is made anew each
    // time because another beam gun writes the same cell.
    mBeamSet->RotateCell(m_beamWidth >> 16, *mBeamSet, kBeamCell, WrapAngle(t + 1024));
    const int32_t stepX = CosFx(t) * Param(P_K4_BEAM_STEP);
    const int32_t stepY = SinFx(t) * Param(P_K4_BEAM_STEP);
    int32_t x = MuzzleX(t, Param(P_K4_BEAM_START));
    int32_t y = MuzzleY(t, Param(P_K4_BEAM_START));
    // Segments follow until the first one outside 640x480 with a margin of 8 pixels, so the step
    // field must not be 0.
    while (x > -8 * ONE && x < 648 * ONE && y > -8 * ONE && y < 488 * ONE) {
        // In a non-zero erase state the beam is neither drawn nor hurts, though its timing runs
        // on; state 1 also turns each segment into a score chip.
        if (vlt::mEraseState == 0) {
            mBeamSet->Draw(kBeamCell, x, y);
            if (m_beamState == 2) {
                vlt::mMarkerHit |= mBeamSet->HitMarker(x, y, ONE);
            }
        } else {
            if (vlt::mEraseState == 1) {
                const int32_t speed = (static_cast<int32_t>(Random2(50)) + 20) << 10;
                const int32_t angle = static_cast<int32_t>(Random1(4096));
                AddUnitTask(std::make_unique<CScoreChip>(x, y, angle, speed), CHIP_LAYER, 1);
            }
            for (int32_t k : {0, 8}) {
                if (Random2(16) != 3) {
                    continue;
                }
                // The draws have statements of their own because C++ leaves the evaluation order
                // of arguments open, which could change the random sequence.
                const int32_t r1 = static_cast<int32_t>(Random2(32));
                const int32_t r2 = static_cast<int32_t>(Random2(4096));
                const int32_t r3 = static_cast<int32_t>(Random2(50));
                AddUnitTask(std::make_unique<CSpark8>(x + CosFx(t) * k, y + SinFx(t) * k, (r3 + 20) << 10, r2,
                                                      (r1 + 20) << 10, 1, VEL_AUTO, VEL_AUTO),
                            BLAST_LAYER, 1);
            }
        }
        x += stepX;
        y += stepY;
    }
}

} // namespace vt150
