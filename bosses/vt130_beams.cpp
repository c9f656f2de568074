// Bit 4: beams from the nine half-open parts, in five salvos of widen, hold, narrow and pause, or in
// volleys of short-lived beam objects while the boss is steered.
#include <functional>
#include <memory>

#include "bosses/vt130_attacks.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt130 {

namespace {

// Calls at for each point of a beam from (x, y) along angle, 8 pixels apart, the first one step out.
void ForBeamPoints(int32_t x, int32_t y, int angle, const std::function<void(int32_t, int32_t)>& at) {
    // Cosine and sine are 16.16, so shifting them left by 3 makes a step of 8 pixels.
    const int32_t sx = CosFx(angle) << 3, sy = SinFx(angle) << 3;
    do {
        // The point is handed over before the box is tested, so the last one may already lie
        // outside, and a beam that starts outside still gets one point.
        x += sx;
        y += sy;
        at(x, y);
    } while (InBeamBox(x, y));
}

} // namespace

bool InBeamBox(int32_t x, int32_t y) {
    // The whole-pixel edges are raised to 16.16 to match the arguments. A point exactly on an edge
    // counts as outside.
    return (BEAM_BOX_LEFT << 16) < x && x < (BEAM_BOX_RIGHT << 16) && (BEAM_BOX_TOP << 16) < y &&
           y < (BEAM_BOX_BOTTOM << 16);
}

// Callers turn the wanted width and heading into the cell beforehand; angle here only sets the
// direction of the walk.
void WalkBeam(int cell, int32_t x, int32_t y, int angle, bool hurts) {
    ForBeamPoints(x, y, angle, [&](int32_t px, int32_t py) {
        if (vlt::mEraseState == 0) {
            if (mBeamSprites) {
                mBeamSprites->Draw(cell, px, py);
                if (hurts) {
                    // Adds to the hit flag rather than setting it, so a later point that misses
                    // cannot wipe out an earlier hit.
                    vlt::mMarkerHit |= mBeamSprites->HitMarker(px, py, 0x10000);
                }
            }
            // Leaves only this point; the walk goes on to the next one.
            return;
        }
        if (vlt::mEraseState == 1) {
            SpawnEraseChip(px, py);
        }
        // One point in 23 throws a spark: a beam across the 719 pixels of the box has about 90
        // points, so about four sparks a frame.
        if (Random1(23) == 0) {
            SpawnEraseSpark(px, py, ERASE_SPARK_8B);
        }
    });
}

void DrawBeamOverlays(int32_t x, int32_t y, int angle) {
    if (!mBeamSprites) {
        return;
    }
    ForBeamPoints(x, y, angle, [](int32_t px, int32_t py) {
        // The walk also hands over the point that left the box, which is skipped here.
        if (InBeamBox(px, py)) {
            mBeamSprites->DrawHitRect(px, py, 0x10000);
        }
    });
}

// ---- The beam attacks ----------------------------------------------------------------------------------

CBeamAttack::CBeamAttack(CBossFrame& boss, const AttackRow& row) : CPartAttack(boss, row) {
    for (CBodyPart* part : m_parts) {
        part->OpenHalf();
    }
}

// Close only reverses the animation, and the parts shut over the following frames. Both Phase
// methods therefore wait on AnyAnimating before they end.
void CBeamAttack::CloseAll() const {
    for (CBodyPart* part : m_parts) {
        part->Close();
    }
}

// Takes a snapshot: the salvos refresh it on each frame they draw, the volleys once per volley.
void CBeamAttack::ReadPoses() {
    for (int i = 0; i < PART_COUNT; ++i) {
        m_parts[i]->GetPose(&m_partX[i], &m_partY[i], &m_partAngle[i]);
    }
}

// ---- Salvos (earn 4) -----------------------------------------------------------------------------------

void CAttack4::Step() {
    // m_step runs on through all five salvos and its remainder by 5 picks the stage: step 7 is
    // stage 2, the hold of the second salvo. After the fifth pause it reaches STEP_END and Phase
    // stops calling this.
    switch (m_step % 5) {
    case 0: // wait
        m_width = 0;
        if (m_stepCount >= Param(P_A4_WAIT)) {
            m_stepCount = 0;
            ++m_step;
            PlayUnitSound(SE_FIRE);
        }
        break;
    case 1: // widen
        m_width += Param(P_A4_WIDTH_STEP);
        // The width is 16.16 with the cell in its upper half. From 0x78000, a step of 0x10000
        // gives 0x88000, cell 8, which is already the turned copy for part 0; the clamp brings it
        // back to cell 7.
        if (m_width >= 0x80000 || m_width < 0) { // carried out of the eight cells, either way
            m_width = BEAM_FULL;
            ++m_step;
            m_stepCount = 0;
        }
        break;
    case 2: // hold
        // Phase raises the count after this method, so the frame that reached full width counts as
        // the first of the hold. A hold of 30 gives 30 hurting frames.
        if (m_stepCount == Param(P_A4_HOLD)) {
            m_stepCount = 0;
            ++m_step;
        }
        break;
    case 3: // narrow
        m_width -= Param(P_A4_WIDTH_STEP);
        if (m_width < 0 || m_width > BEAM_FULL) { // carried out of the eight cells, either way
            m_width = 0;
            ++m_step;
            m_stepCount = 0;
            // BS_MOVE is set for the pause alone, while no beams are drawn, and cleared again as
            // the pause ends.
            SetBossStateBits(m_unit, BS_MOVE, true);
        }
        break;
    default: // pause
        if (m_stepCount == Param(P_A4_PAUSE)) {
            m_stepCount = 0;
            ++m_step;
            SetBossStateBits(m_unit, BS_MOVE, false);
            PlayUnitSound(SE_FIRE);
        }
        break;
    }
}

bool CAttack4::Phase() {
    if (!GoesOn(false)) {
        return false;
    }
    const int32_t start = Param(P_A4_START), stop = Param(P_A4_STOP);
    if (At(stop)) {
        CloseAll();
    }
    // From the stop frame on no beams are walked; the attack stays until the parts have finished
    // closing.
    if (m_frame >= stop && !AnyAnimating()) {
        return EndWithTimer(Param(P_A4_END_TIMER), EARN_SALVOS);
    }
    if (At(start)) {
        ReadPoses();
        // The count has been running since the attack began, so it is cleared here for the first
        // wait to be measured from the start frame.
        m_stepCount = 0;
    }
    if (start < m_frame && m_frame < stop) {
        if (m_step != STEP_END) {
            Step();
        }
        // Tested after Step, so a stage entered on this frame already shows in it. The wait draws
        // the thinnest cell without hurting, as a warning.
        if (m_step % 5 != 4 && m_step != STEP_END) {
            ReadPoses();
            const bool hold = m_step % 5 == 2;
            for (int i = 0; i < PART_COUNT; ++i) {
                if (mBeamSprites) {
                    // Each part has its own turned cell, 8 to 16, remade every frame because width
                    // and heading can both have changed.
                    mBeamSprites->RotateCell(m_width >> 16, *mBeamSprites, 8 + i, m_partAngle[i]);
                }
                WalkBeam(8 + i, m_partX[i], m_partY[i], m_partAngle[i], hold);
            }
        }
    }
    ++m_stepCount;
    return true;
}

void CAttack4::Draw() {
    if (vlt::mEraseState != 0 || m_step % 5 != 2) {
        return;
    }
    for (int i = 0; i < PART_COUNT; ++i) {
        DrawBeamOverlays(m_partX[i], m_partY[i], m_partAngle[i]);
    }
}

// ---- Volleys (earn 8) ----------------------------------------------------------------------------------

bool CAttack8::Phase() {
    if (!GoesOn(false)) {
        return false;
    }
    if (At(STOP)) {
        CloseAll();
    }
    if (m_frame >= STOP && !AnyAnimating()) {
        return EndWithTimer(END_FRAMES, EARN_VOLLEYS);
    }
    if (At(START)) {
        // Gives 70 to 109 frames until the next change of heading. The timer also drops on the
        // frame it is set, so a draw of 70 comes due exactly 70 frames later.
        m_turnTimer = static_cast<int32_t>(Random1(40)) + 70;
    }
    if (START < m_frame && m_frame < STOP) {
        if (m_turnTimer == 0) {
            // The boss's heading target changes behind its back.
            const int32_t bend = static_cast<int32_t>(Random1(1024)) - 512;
            // The bend is -512 to 511 of 4096 units, up to an eighth of a turn either way from the
            // present heading.
            if (mBossTargetAngle && mBossAngle) {
                *mBossTargetAngle = WrapAngle(*mBossAngle + bend);
            }
            m_turnTimer = static_cast<int32_t>(Random1(40)) + 70;
        }
        ++m_stepCount;
        // The count starts after frame 60, so the volleys fall on frames 120, 210, 300, 390, 480
        // and 570: six before STOP.
        if (m_stepCount == VOLLEY) {
            SetBossStateBits(m_unit, BS_MOVE, false);
            ReadPoses();
            for (int i = 0; i < PART_COUNT; ++i) {
                if (!gVolleyBeamsBound.Admit(CAttack8Beam::Standing(), VOLLEY_BEAMS_MOST)) {
                    continue;
                }
                // The beam gets the pose by value, 8 pixels out from the part, and stays there
                // when the boss moves on.
                AddUnitTask(std::make_unique<CAttack8Beam>(m_partX[i] + CosFx(m_partAngle[i]) * 8,
                                                           m_partY[i] + SinFx(m_partAngle[i]) * 8,
                                                           m_partAngle[i], i),
                            SHOT_LAYER, 0);
            }
        } else if (m_stepCount == PERIOD) {
            m_stepCount = 0;
            SetBossStateBits(m_unit, BS_MOVE, true);
        }
    }
    if (m_turnTimer > 0) {
        --m_turnTimer;
    }
    return true;
}

const int32_t kBeamOffset[8] = {0, 2, 4, 3, 6, 7, 8, 9};

POINT CAttack8Beam::Start() const {
    // m_width must be within the eight cells here, which Update ensures before it calls this. Cell
    // 4 gives 24 + 6 = 30 pixels, and the first beam point follows 8 pixels further, at 38.
    const int32_t reach = 24 + kBeamOffset[m_width >> 16];
    return {m_x + CosFx(m_angle) * reach, m_y + SinFx(m_angle) * reach};
}

bool CAttack8Beam::Update() {
    switch (m_phase) {
    case 0:
        // Still cell 0, so the warning is the thinnest beam; it is not tested against the marker.
        m_width = 1;
        if (m_count == Param(P_A8_WAIT)) {
            m_phase = 1;
            m_count = 0;
            PlayUnitSound(SE_FIRE);
        }
        break;
    case 1:
        m_width += Param(P_A8_WIDTH_STEP);
        if (m_width >= 0x80000 || m_width < 0) { // carried out of the eight cells, either way
            m_width = BEAM_FULL;
            m_phase = 2;
            m_count = 0;
        }
        break;
    case 2:
        if (m_count == Param(P_A8_HOLD)) {
            m_phase = 3;
            m_count = 0;
        }
        break;
    default:
        m_width -= Param(P_A8_WIDTH_STEP);
        if (m_width < 0 || m_width > BEAM_FULL) { // carried out of the eight cells, either way
            // Ends the task before anything is drawn, so no negative cell is ever looked up below.
            return false;
        }
        break;
    }
    const int w = m_width >> 16;
    if (mMuzzleSprites) {
        mMuzzleSprites->Draw(w, m_x + CosFx(m_angle) * 16, m_y + SinFx(m_angle) * 16);
    }
    if (mBeamSprites) {
        // Beams of one index share a cell, so the turn has to come right before this beam's own
        // walk, or the walk would use another beam's heading and width.
        mBeamSprites->RotateCell(w, *mBeamSprites, m_index + 8, m_angle);
    }
    const POINT from = Start();
    WalkBeam(m_index + 8, from.x, from.y, m_angle, m_phase == 2);
    ++m_count;
    return true;
}

void CAttack8Beam::Draw() {
    if (m_phase == 2 && vlt::mEraseState == 0) {
        const POINT from = Start();
        DrawBeamOverlays(from.x, from.y, m_angle);
    }
}

} // namespace vt130
