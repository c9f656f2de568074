// The unit's attack rows, the base of the attacks that work the body parts, and bits 1 and 2: parts that
// orbit the marker's place casting rays, and parts that walk backward firing waves.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "bosses/unit_motion.h"
#include "bosses/vt130_attacks.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt130 {

namespace {

// Turns an attack class into a factory with one fixed signature, so the rows below can hold plain
// function pointers.
template <class T> std::unique_ptr<CTask> Make(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<T>(boss, row);
}

// Choice bit 4: one more draw picks the salvos or the volleys.
std::unique_ptr<CTask> MakeBeams(CBossFrame& boss, const AttackRow& row) {
    const uint32_t pick = Random1(4);
    if (pick < 2) {
        return std::make_unique<CAttack4>(boss, row);
    }
    return std::make_unique<CAttack8>(boss, row);
}

// clang-format off
const AttackRow kAttackRows[ATTACK_ROW_COUNT] = {
    {CHOOSE_ORBITS,  Make<CAttack1>,  ATTACK_LAYER, -1, P_A1_END_TIMER,  EARN_ORBITS},
    {CHOOSE_WALKERS, Make<CAttack2>,  ATTACK_LAYER, -1, P_A2_END_TIMER,  EARN_WALKERS},
    {CHOOSE_BEAMS,   MakeBeams,       ATTACK_LAYER, -1, P_A4_END_TIMER,  EARN_SALVOS},
    {CHOOSE_RINGS,   Make<CAttack16>, ATTACK_LAYER, -1, P_A16_END_TIMER, EARN_RINGS},
    {CHOOSE_AURAS,   Make<CAttack32>, ATTACK_LAYER, -1, P_A32_END_TIMER, EARN_AURAS},
};
// clang-format on

} // namespace

const AttackRow* AttackRows() {
    return kAttackRows;
}

// ---- The part attacks ----------------------------------------------------------------------------------

CPartAttack::CPartAttack(CBossFrame& boss, const AttackRow& row)
    : CAttackBase(boss, row), m_boss(static_cast<CBoss*>(&boss)) {
    // The part pointers are borrowed, not freed by the attack. m_order must start as 0, 1, 2 and
    // so on, because Shuffle only swaps entries and so keeps each part number present exactly
    // once.
    for (int i = 0; i < PART_COUNT; ++i) {
        m_parts[i] = m_boss->Parts()[i];
        m_order[i] = i;
    }
}

bool CPartAttack::AllAttached() const {
    for (const CBodyPart* part : m_parts) {
        if (part->GetMode() != BP_ATTACHED) {
            return false;
        }
    }
    return true;
}

bool CPartAttack::AnyAnimating() const {
    for (const CBodyPart* part : m_parts) {
        if (part->IsAnimating()) {
            return true;
        }
    }
    return false;
}

// Parts still attached are left alone. The others' later return to BP_ATTACHED is what ends an
// attack that runs with GoesOn(true).
void CPartAttack::SendDetachedHome() const {
    for (CBodyPart* part : m_parts) {
        if (part->GetMode() != BP_ATTACHED) {
            part->Close();
            part->ReturnHome();
        }
    }
}

// Gate at the top of a Phase. A dead boss stops the attack without EndWithTimer and is tested
// before any part is read. With untilHome set, the attack also ends, through EndWithTimer, once
// all parts are back.
bool CPartAttack::GoesOn(bool untilHome) {
    if (!BossAlive()) {
        return false;
    }
    if (untilHome && AllAttached()) {
        EndWithTimer();
        return false;
    }
    return true;
}

void CPartAttack::Shuffle() {
    for (int i = 0; i < PART_COUNT; ++i) {
        const auto j = static_cast<int>(Random1(PART_COUNT));
        std::swap(m_order[i], m_order[j]);
    }
}

// ---- Bit 1 ---------------------------------------------------------------------------------------------

CAttack1::CAttack1(CBossFrame& boss, const AttackRow& row) : CPartAttack(boss, row) {
    // After the shuffle the first BEAMS entries name different parts, and slot k means part
    // m_order[k] from here on. They are launched already here, since GoesOn(true) would end the
    // attack if it found all parts attached.
    Shuffle();
    for (int k = 0; k < BEAMS; ++k) {
        m_parts[m_order[k]]->SetMode(BP_LAUNCHED);
    }
}

// Gives the point at phase phi on a circle of m_radius pixels, squashed by the cosine of m_tilt,
// turned by m_spinAxis and centred on the target. Factors are cut to 8 fraction bits so that the
// last products have 16 again. With radius 100, tilt 512 (45 degrees) and phi 1024, v is 25600 *
// 181 >> 8 = 18100, about 70.7 pixels.
POINT CAttack1::OrbitPoint(int k, int32_t phi) const {
    const int32_t r = m_radius[k];
    const int32_t u = (CosFx(phi) * r) >> 8;
    const int32_t v = ((CosFx(m_tilt[k]) >> 8) * ((SinFx(phi) * r) >> 8)) >> 8;
    const int c = m_spinAxis[k];
    return {(CosFx(c) >> 8) * u - (SinFx(c) >> 8) * v + m_targetX,
            (SinFx(c) >> 8) * u + (CosFx(c) >> 8) * v + m_targetY};
}

// Takes beam k through its states: turn toward the orbit point, fly there, wait for the opening,
// turn toward the target, then orbit and cast the ray. m_orbit changes only in the last state, so
// the point approached in states 0 and 1 stands still.
void CAttack1::StepBeam(int k) {
    CBodyPart* part = m_parts[m_order[k]];
    const int32_t turn = Param(P_PART_TURN);
    switch (m_beamState[k]) {
    case 0: {
        const POINT o = OrbitPoint(k, m_orbit[k]);
        if (TurnWithin(m_beamAngle[k], AngleOf((o.x - m_beamX[k]) >> 16, (o.y - m_beamY[k]) >> 16), turn)) {
            m_beamState[k] = 1;
        }
        part->SetPosition(m_beamX[k], m_beamY[k], m_beamAngle[k]);
        break;
    }
    case 1: {
        const POINT o = OrbitPoint(k, m_orbit[k]);
        const int32_t dx = (o.x - m_beamX[k]) >> 16;
        const int32_t dy = (o.y - m_beamY[k]) >> 16;
        if (std::abs(dx) < 4 && std::abs(dy) < 4) {
            m_beamState[k] = 2;
            part->Open();
        }
        const int t = AngleOf(dx, dy);
        m_beamX[k] += StepX(t, Param(P_PART_RETURN));
        m_beamY[k] += StepY(t, Param(P_PART_RETURN));
        part->SetPosition(m_beamX[k], m_beamY[k], m_beamAngle[k]);
        break;
    }
    case 2:
        if (!part->IsAnimating()) {
            m_beamState[k] = 3;
        }
        break;
    case 3:
        if (TurnWithin(m_beamAngle[k],
                       AngleOf((m_targetX - m_beamX[k]) >> 16, (m_targetY - m_beamY[k]) >> 16), turn)) {
            m_beamState[k] = 4;
        }
        part->SetPosition(m_beamX[k], m_beamY[k], m_beamAngle[k]);
        break;
    default: {
        m_orbit[k] = WrapAngle(m_orbit[k] + Param(P_A1_ORBIT));
        const POINT o = OrbitPoint(k, m_orbit[k]);
        m_beamX[k] = o.x;
        m_beamY[k] = o.y;
        m_beamAngle[k] = WrapAngle(m_beamAngle[k] + m_spin[k]);
        part->SetPosition(m_beamX[k], m_beamY[k], m_beamAngle[k]);
        // The ray across the screen, in two shades checkered by pixel.
        int32_t* seg = m_segments[k];
        seg[0] = m_beamX[k] >> 16;
        seg[1] = m_beamY[k] >> 16;
        // One step is 8 pixels along the heading. A ray looks the same from both ends, so 64
        // directions fold into 32 cells, and the second shade lies 32 cells further on.
        const int32_t sx = CosFx(m_beamAngle[k]) << 3, sy = SinFx(m_beamAngle[k]) << 3;
        const int base = AngleToDirection(m_beamAngle[k], 6) & 31;
        int32_t x = m_beamX[k], y = m_beamY[k];
        do {
            if (mRaySprites) {
                mRaySprites->Draw(base + 32 * (((x >> 16) ^ (y >> 16)) & 1), x, y);
            }
            x += sx;
            y += sy;
        } while (InBeamBox(x, y));
        // The end is the first step outside the beam box, so the segment kept for CrossRays, in
        // whole pixels, spans the drawn ray.
        seg[2] = x >> 16;
        seg[3] = y >> 16;
        break;
    }
    }
}

// Solves b0 + t * b = a0 + s * a and accepts a crossing only if t and s both lie in 0 to 1. Inputs
// are whole pixels; the result is 16.16 and is written only on success. For (0,0)-(10,10) and
// (0,10)-(10,0), den is 200, t is 100 / 200 = 0.5 and the point is (5,5).
bool CrossSegments(const int32_t (&a)[4], const int32_t (&b)[4], POINT* at) {
    const double ax = a[2] - a[0], ay = a[3] - a[1];
    const double bx = b[2] - b[0], by = b[3] - b[1];
    const double den = bx * ay - by * ax;
    if (den == 0) {
        return false;
    }
    const auto t = static_cast<float>(((b[1] - a[1]) * ax - (b[0] - a[0]) * ay) / den);
    const double px = (b[0] + t * bx) * 65536.0, py = (b[1] + t * by) * 65536.0;
    if (ax == 0) {
        return false;
    }
    const double s = (b[0] - a[0] + t * bx) / ax;
    if (t < 0 || t > 1 || s < 0 || s > 1) {
        return false;
    }
    at->x = static_cast<int32_t>(px);
    at->y = static_cast<int32_t>(py);
    return true;
}

// Takes each pair once, as j starts after i. Segments are filled only in state 4, so a beam in an
// earlier state has no ray to test.
void CAttack1::CrossRays() const {
    for (int i = 0; i < BEAMS - 1; ++i) {
        for (int j = i + 1; j < BEAMS; ++j) {
            POINT at;
            if (m_beamState[i] == 4 && m_beamState[j] == 4 &&
                CrossSegments(m_segments[i], m_segments[j], &at)) {
                AddUnitTask(std::make_unique<CAttack1Burst>(at.x, at.y), SHOT_LAYER, 0);
            }
        }
    }
}

bool CAttack1::Phase() {
    if (!GoesOn(true)) {
        return false;
    }
    const int32_t setup = Param(P_A1_SETUP), home = Param(P_A1_HOME);
    // The marker's place is read once, so the orbits stay around this spot even if the marker
    // leaves it. The poses taken here are where the flights start; stepping begins on a later
    // frame.
    if (At(setup)) {
        SetBossStateBits(m_unit, BS_MOVE, true);
        m_targetX = vlt::mMarkerX << 16;
        m_targetY = vlt::mMarkerY << 16;
        for (int k = 0; k < BEAMS; ++k) {
            m_radius[k] = static_cast<int32_t>(Random1(100)) + 100;
            m_tilt[k] = static_cast<int32_t>(Random1(256)) + 384;
            m_spinAxis[k] = static_cast<int32_t>(Random1(2048));
            m_orbit[k] = static_cast<int32_t>(Random1(4096));
            m_beamState[k] = 0;
            const int32_t spin = static_cast<int32_t>(Random1(static_cast<uint32_t>(Param(P_A1_SPIN_RANGE))));
            m_spin[k] = spin + Param(P_A1_SPIN);
            if (Random1(4) < 2) {
                m_spin[k] = -m_spin[k];
            }
            m_parts[m_order[k]]->GetPose(&m_beamX[k], &m_beamY[k], &m_beamAngle[k]);
        }
    }
    if (setup < m_frame && m_frame < home) {
        for (int k = 0; k < BEAMS; ++k) {
            StepBeam(k);
        }
        // With P_A1_CROSS at 4 the counter goes 1, 2, 3, 0, and crossings are looked for on the 0.
        // This comes after all beams have stepped, so the segments compared belong to the same
        // frame.
        if (++m_crossCount >= Param(P_A1_CROSS)) {
            m_crossCount = 0;
        }
        if (m_crossCount == 0) {
            CrossRays();
        }
    }
    if (At(home)) {
        SendDetachedHome();
    }
    return true;
}

bool CAttack1Burst::Update() {
    if (vlt::mEraseState != 0) {
        SpawnEraseBurst(m_x, m_y, 10, ERASE_SPARK_16);
        return false;
    }
    // An age the step carries out of the 20 cells, either way (past the last, or wrapping below 0), ends it.
    m_frame += Param(P_BURST_ANIM);
    if (m_frame >= (20 << 16) || m_frame < 0) {
        return false;
    }
    const int32_t cell = m_frame >> 16;
    // Both limits are exclusive: 3 and 8 would let cells 4 to 7 hit. The result is or-ed in so
    // that a miss here doesn't wipe out another shot's hit.
    if (Param(P_BURST_FROM) < cell && cell < Param(P_BURST_TO) && mBurstSprites) {
        vlt::mMarkerHit |= mBurstSprites->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CAttack1Burst::Draw() {
    if (mBurstSprites) {
        mBurstSprites->Draw(m_frame >> 16, m_x, m_y);
        mBurstSprites->DrawHitRect(m_x, m_y, 0x10000);
    }
}

// ---- Bit 2 ---------------------------------------------------------------------------------------------

CAttack2::CAttack2(CBossFrame& boss, const AttackRow& row) : CPartAttack(boss, row) {
    Shuffle();
    for (int k = 0; k < WALKERS; ++k) {
        m_parts[m_order[k]]->SetMode(BP_LAUNCHED);
    }
}

bool CAttack2::Phase() {
    if (!GoesOn(true)) {
        return false;
    }
    const int32_t walk = Param(P_A2_WALK), home = Param(P_A2_HOME);
    if (At(walk)) {
        SetBossStateBits(m_unit, BS_MOVE, true);
        for (int k = 0; k < WALKERS; ++k) {
            CBodyPart* part = m_parts[m_order[k]];
            part->GetPose(&m_walkX[k], &m_walkY[k], &m_walkAngle[k]);
            part->Open();
        }
    }
    // All walkers were opened on the same frame, so the first one's animation stands for the
    // others while the walk waits for the opening to end.
    if (walk < m_frame && m_frame < home && !m_parts[m_order[0]]->IsAnimating()) {
        if (++m_shotCount >= Param(P_A2_WAVE_PERIOD)) {
            m_shotCount = 0;
        }
        const int32_t speed = Param(P_A2_SPEED);
        for (int k = 0; k < WALKERS; ++k) {
            const int back = WrapAngle(m_walkAngle[k] + 2048);
            m_walkX[k] += StepX(back, speed);
            m_walkY[k] += StepY(back, speed);
            // Beyond a 12 pixel border the target heading points away from the middle, because the
            // part moves backward. At (6, 240) the middle lies at angle 0, so the target is 2048
            // and the part backs off to the right.
            if (m_walkX[k] < (12 << 16) || m_walkX[k] > (628 << 16) || m_walkY[k] < (12 << 16) ||
                m_walkY[k] > (468 << 16)) {
                // Its back to the middle of the field.
                m_walkTarget[k] =
                    WrapAngle(AngleOf(320 - (m_walkX[k] >> 16), 240 - (m_walkY[k] >> 16)) + 2048);
            }
            // Once the target is reached, the next one is drawn within a quarter turn to either
            // side.
            if (TurnWithin(m_walkAngle[k], m_walkTarget[k], Param(P_A2_TURN))) {
                m_walkTarget[k] = WrapAngle(m_walkTarget[k] + static_cast<int32_t>(Random1(2048)) - 1024);
            }
            m_parts[m_order[k]]->SetPosition(m_walkX[k], m_walkY[k], m_walkAngle[k]);
            if (m_shotCount == 0 && gWavesBound.Admit(CAttack2Wave::Standing(), WAVES_MOST)) {
                const int32_t ahead = Param(P_WAVE_AHEAD);
                AddUnitTask(std::make_unique<CAttack2Wave>(
                                m_walkX[k] + static_cast<int32_t>(int64_t{CosFx(m_walkAngle[k])} * ahead),
                                m_walkY[k] + static_cast<int32_t>(int64_t{SinFx(m_walkAngle[k])} * ahead),
                                m_walkAngle[k]),
                            SHOT_LAYER, 0);
                PlayUnitSound(SE_FIRE);
            }
        }
    }
    if (At(home)) {
        SendDetachedHome();
    }
    return true;
}

// clang-format off
const WaveReach kWaveReach[WAVE_FRAMES] = {
    {22, 21}, {25, 20}, {27, 19}, {31, 18}, {34, 17}, {37, 16}, {40, 15}, {43, 14}, {46, 13}, {49, 12},
    {52, 11}, {55, 10}, {58, 9},  {61, 8},  {64, 7},  {67, 6},  {70, 5},  {73, 4},  {76, 3},  {79, 2},
    {82, 1},  {85, 0},  {88, 0},  {91, 0},  {94, 0},
};
// clang-format on

CAttack2Wave::CAttack2Wave(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_frameStep(Param(P_WAVE_STEP)), m_speed(Param(P_WAVE_SPEED)) {}

// Gives the ends and centre of a cross reaching a pixels each way along the heading and b pixels
// each way across it. The frame indexes the table unchecked, so callers must first make sure it
// lies in 0 to WAVE_FRAMES - 1.
void CAttack2Wave::Points(POINT (&p)[5]) const {
    const WaveReach& r = kWaveReach[m_frame >> 16];
    const int32_t c = CosFx(m_angle), s = SinFx(m_angle);
    p[0] = {m_x + c * r.a, m_y + s * r.a};
    p[1] = {m_x - c * r.a, m_y - s * r.a};
    p[2] = {m_x, m_y};
    p[3] = {m_x - s * r.b, m_y + c * r.b};
    p[4] = {m_x + s * r.b, m_y - c * r.b};
}

bool CAttack2Wave::Update() {
    if (vlt::mEraseState != 0) {
        for (int i = 0; i < 10; ++i) {
            SpawnEraseChip(m_x, m_y);
            SpawnEraseSpark(m_x, m_y, ERASE_SPARK_16);
        }
        return false;
    }
    m_speed += Param(P_WAVE_SPEED_GROW);
    m_x += AlongX(m_angle, m_speed);
    m_y += AlongY(m_angle, m_speed);
    m_frame += m_frameStep;
    m_frameStep += Param(P_WAVE_STEP_GROW);
    // A frame outside the table ends the wave (the data keep it from falling below 0).
    if (m_frame >= (WAVE_FRAMES << 16) || m_frame < 0) {
        return false;
    }
    // From P_WAVE_SLOW_FROM on the step loses P_WAVE_SLOW each update; later a fixed step replaces
    // whatever has built up. The hold is tested first, as its frames can also pass the slow test.
    const int32_t f = m_frame >> 16;
    if (f >= Param(P_WAVE_HOLD_FROM)) {
        m_frameStep = Param(P_WAVE_HOLD_STEP);
    } else if (f >= Param(P_WAVE_SLOW_FROM)) {
        m_frameStep -= Param(P_WAVE_SLOW);
    }
    if (m_frame < Param(P_WAVE_HARM) && mWaveHitSprites) {
        POINT p[5];
        Points(p);
        for (const POINT& q : p) {
            vlt::mMarkerHit |= mWaveHitSprites->HitMarker(q.x, q.y, 0x10000);
        }
    }
    return true;
}

void CAttack2Wave::Draw() {
    const int32_t f = m_frame >> 16;
    if (f < 0 || f >= WAVE_FRAMES) {
        return;
    }
    if (mWaveSprites[f] && mWaveTurnSprites) {
        // The turned picture goes into a single cell that the waves share, so it must be drawn
        // before another wave turns its own into it.
        mWaveSprites[f]->RotateCell(0, *mWaveTurnSprites, 0, WrapAngle(m_angle + 2048));
        mWaveTurnSprites->Draw(0, m_x, m_y);
    }
    if (m_frame < Param(P_WAVE_HARM) && mWaveHitSprites) {
        POINT p[5];
        Points(p);
        for (int i : {0, 1, 3, 4}) {
            mWaveHitSprites->DrawHitRect(p[i].x, p[i].y, 0x10000);
        }
    }
}

} // namespace vt130
