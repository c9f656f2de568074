// Bits 1 and 2, fired from the turret's muzzles, and the rows that start every attack of the unit.
#include <algorithm>
#include <memory>

#include "bosses/vt120_attacks.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/trig.h"

namespace vt120 {

namespace {

// Gives every attack's constructor the one function signature the rows can point to.
template <class T> std::unique_ptr<CTask> Make(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<T>(boss, row);
}

// clang-format off
const AttackRow kAttackRows[ATTACK_ROW_COUNT] = {
    {ATTACK_RINGS,    Make<CAttack1>,  ATTACK_LAYER, -1, P_A1_END_TIMER,  ATTACK_RINGS},
    {ATTACK_BEAMS,    Make<CAttack2>,  ATTACK_LAYER, -1, P_A2_END_TIMER,  ATTACK_BEAMS},
    {ATTACK_SWEEP,    Make<CAttack16>, ATTACK_LAYER, -1, P_A16_END_TIMER, ATTACK_SWEEP},
    {ATTACK_PELLETS,  Make<CAttack4>,  ATTACK_LAYER, -1, P_A4_END_TIMER,  ATTACK_PELLETS},
    {ATTACK_MISSILES, Make<CAttack8>,  ATTACK_LAYER, -1, P_A8_END_TIMER,  ATTACK_MISSILES},
};
// clang-format on

const ShotStyle kVolleyStyle{&VOLLEY_CULL, true, true, true};

} // namespace

const AttackRow* AttackRows() {
    return kAttackRows;
}

// The cast is unchecked, so these attacks may only be started by a CBoss. The pointer is kept for
// comparison with mBoss, and Tank() hands it out only while the two match.
CTankAttack::CTankAttack(CBossFrame& boss, const AttackRow& row)
    : CAttackBase(boss, row), m_tank(static_cast<CBoss*>(&boss)) {}

// ---- Bit 1 ---------------------------------------------------------------------------------------------

CAttack1::CAttack1(CBossFrame& boss, const AttackRow& row) : CTankAttack(boss, row), m_heading(boss.m_angle) {
    PlaceMuzzles(m_heading, m_x, m_y);
    mVolleyActive = 1;
}

void CAttack1::ReleaseRings(int level) const {
    AddUnitTask(std::make_unique<CAttack1Ring>(m_heading, 0, level), SHOT_LAYER, 0);
    AddUnitTask(std::make_unique<CAttack1Ring>(m_heading, 1, level), SHOT_LAYER, 0);
}

void CAttack1::Volley() const {
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(SE_VOLLEY);
    }
    const int32_t spread = Param(P_A1_SPREAD);
    const POINT from[3] = {gaMuzzle[0], gaMuzzle[1], POINT{m_x, m_y}};
    for (const POINT& p : from) {
        for (int a : {m_heading, m_heading + spread, m_heading - spread}) {
            AddUnitTask(std::make_unique<CAttack1Shot>(p.x, p.y, WrapAngle(a)), SHOT_LAYER, 0);
        }
    }
}

bool CAttack1::Phase() {
    CBoss* tank = Tank();
    if (!tank) {
        return false;
    }
    // A constant divided by the orbit step of either sign (a negative one puts the pairs' times and the
    // firing's least length before its first frame); at 0 the rings stand, timed as at 1.
    const int32_t orbit = Param(P_RING_ORBIT) != 0 ? Param(P_RING_ORBIT) : 1;
    if (m_phase == 0 && At(Param(P_A1_WAIT))) {
        NextPhase();
    }
    if (m_phase == 1) {
        // 1365 and 2730 are a third and two thirds of a turn. With an orbit step of 32 the pairs
        // are due on frames 1, 42 and 85, and firing can end from frame 86; the strict > lets the
        // last pair out first.
        if (m_frame > int64_t{2730} / orbit && m_frame >= Param(P_A1_LEAST_FIRING)) {
            NextPhase();
            m_aimed = MarkerAngleFrom(m_x, m_y);
        } else {
            // Three pairs a third of an orbit apart (a pair due before the first frame comes on it).
            const int levels[3] = {1, 0, 2};
            const int64_t due[3] = {1, int64_t{1365} / orbit, int64_t{2730} / orbit};
            for (int k = 0; k < 3; ++k) {
                if (m_frame == std::max<int64_t>(due[k], 1)) {
                    ReleaseRings(levels[k]);
                }
            }
        }
    }
    if (m_phase == 2) {
        // The tank turns in place onto the marker, turret and volleys with it.
        if (tank->m_angle != m_aimed) {
            // m_aimed was fixed on entering this phase and does not follow the marker. The phase
            // ends on an exact match, so the turn has to land on it exactly.
            tank->m_targetAngle = m_aimed;
            tank->m_state |= BS_TURN;
            tank->m_aimAngle = m_heading = tank->m_angle;
            PlaceMuzzles(m_heading, m_x, m_y);
        } else {
            NextPhase();
        }
    }
    if (m_phase == 3 && At(Param(P_A1_AFTER_TURN))) {
        // This is the signal on which the rings still in orbit begin to fade.
        mVolleyActive = 0;
        return EndWithTimer();
    }
    // m_volley has been running since the wait, so the first volley comes at its next return to 0,
    // not at the phase change. With a period of 30 and phase 1 reached on call 40, counting from
    // 0, it comes on call 60.
    if (m_phase >= 1 && m_volley == 0) {
        Volley();
    }
    if (++m_volley >= Param(P_A1_VOLLEY_PERIOD)) {
        m_volley = 0;
    }
    return true;
}

CAttack1Shot::CAttack1Shot(int32_t x, int32_t y, int angle)
    : CShotBase(x, y, angle, Param(P_A1_SHOT_SPEED), mVolleyShotSprites.get(), kVolleyStyle) {}

// The orbit's centre lies one radius out from the muzzle, and the starting angle points from that
// centre back at the muzzle, so the ring sets out from the muzzle itself. For side 1 the centre is
// at heading - 1024 and the start at + 1024. A level is 160 cells: five fade rows of 32.
CAttack1Ring::CAttack1Ring(int a, int side, int level)
    : m_heading(mBoss ? mBoss->m_angle : 0), m_orbit(WrapAngle(side == 1 ? a + 1024 : a - 1024)),
      m_side(side), m_rowOffset(level * 160) {}

// The picture is turned a quarter turn from the orbit angle, along the path. At fade 2.0 and level
// 1 the cell is 64 + 160 plus the direction.
int CAttack1Ring::CellNow() const {
    return (m_fade >> 16) * 32 + m_rowOffset + AngleToHalfDirection(WrapAngle(m_orbit + 1024), 6);
}

bool CAttack1Ring::Update() {
    if (vlt::mEraseState != 0) {
        return false;
    }
    if (m_fade >= 1) {
        // Heads fade at half the rate of their trail dots, which add the whole step. The end test
        // comes before any drawing, so the fade row stays at 4 or below.
        m_fade += Param(P_RING_FADE) >> 1;
        if (m_fade >= RING_FADE_END) {
            return false;
        }
    } else if (mVolleyActive == 0 || !mBoss) {
        // From here on m_heading is frozen and mBoss is no longer read, so a ring can finish its
        // fade after the boss is gone.
        m_fade = Param(P_RING_FADE);
    } else {
        m_heading = mBoss->m_angle;
    }
    const int32_t radius = Param(P_RING_RADIUS);
    const int32_t orbit = Param(P_RING_ORBIT);
    const POINT& muzzle = gaMuzzle[m_side == 1 ? 1 : 0];
    const int out = WrapAngle(m_side == 1 ? m_heading - 1024 : m_heading + 1024);
    m_orbit = WrapAngle(m_side == 1 ? m_orbit - orbit : m_orbit + orbit);
    const int64_t cx = muzzle.x + static_cast<int64_t>(CosFx(out)) * radius;
    const int64_t cy = muzzle.y + static_cast<int64_t>(SinFx(out)) * radius;
    m_x = static_cast<int32_t>(cx + static_cast<int64_t>(CosFx(m_orbit)) * radius);
    m_y = static_cast<int32_t>(cy + static_cast<int64_t>(SinFx(m_orbit)) * radius);
    // The dot starts at the head's own fade, so a fading head does not leave fresh, bright dots
    // behind.
    AddUnitTask(std::make_unique<CAttack1RingTrail>(m_x, m_y, WrapAngle(m_orbit + 1024), m_rowOffset, m_fade),
                SHOT_LAYER, 0);
    if (m_fade < 1 && mRingSprites) {
        vlt::mMarkerHit |= mRingSprites->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CAttack1Ring::Draw() {
    if (!mRingSprites) {
        return;
    }
    mRingSprites->Draw(CellNow(), m_x, m_y);
    mRingSprites->DrawHitRect(m_x, m_y, 0x10000);
}

CAttack1RingTrail::CAttack1RingTrail(int32_t x, int32_t y, int angle, int32_t rowOffset, int32_t fade)
    : m_x(x), m_y(y), m_angle(angle), m_direction(AngleToHalfDirection(angle, 6)), m_rowOffset(rowOffset),
      m_fade(fade) {}

bool CAttack1RingTrail::Update() {
    if (vlt::mEraseState != 0) {
        SpawnEraseBurst(m_x, m_y, 3, ERASE_SPARK_8B);
        return false;
    }
    m_fade += Param(P_RING_FADE);
    return m_fade < RING_FADE_END;
}

void CAttack1RingTrail::Draw() {
    if (mRingSprites) {
        mRingSprites->Draw((m_fade >> 16) * 32 + m_rowOffset + m_direction, m_x, m_y);
    }
}

// ---- Bit 2 ---------------------------------------------------------------------------------------------

CAttack2::CAttack2(CBossFrame& boss, const AttackRow& row) : CTankAttack(boss, row), m_turret(boss.m_angle) {
    PlaceMuzzles(m_turret, m_x, m_y);
}

// m_turret and the shown heading are set together, since shots leave along the one and DrawBody
// draws the other.
void CAttack2::TurnTurret(int target) {
    m_turret = TurnHeading(m_turret, target, Param(P_A2_TURRET_TURN));
    if (CBoss* tank = Tank()) {
        tank->m_aimAngle = m_turret;
    }
}

bool CAttack2::Phase() {
    CBoss* tank = Tank();
    if (!tank) {
        return false;
    }
    const int32_t bx = vlt::mBossX, by = vlt::mBossY;
    if (m_phase == 0 && At(Param(P_A2_WAIT))) {
        NextPhase();
        m_aimed = MarkerAngleFrom(bx, by);
    }
    if (m_phase == 1) {
        if (m_turret != m_aimed) {
            TurnTurret(m_aimed);
        } else {
            // The tank drives on while the turret holds its aim.
            NextPhase();
            SetBossStateBits(mUnit, BS_MOVE, true);
        }
    }
    if (m_phase == 2) {
        if (m_frame < Param(P_A2_FIRING)) {
            // A pair on each multiple of the period, of either sign; a period of 0 fires none, and none
            // that would take the standing beams' work past BEAM_WORK_MOST.
            const int32_t period = Param(P_A2_BEAM_PERIOD);
            // The zero test must come first. BeamWork includes its fixed 256, so the division is
            // never by 0, even at a step of 0.
            if (period != 0 && Remainder(m_frame, period) == 0 &&
                gBeamBound.Admit(CAttack2Beam::Standing(), BEAM_WORK_MOST / BeamWork(Param(P_BEAM_STEP)))) {
                if (vlt::mSoundManager) {
                    vlt::mSoundManager->PlaySound(SE_BEAM);
                }
                AddUnitTask(std::make_unique<CAttack2Beam>(m_turret), EMITTER_LAYER, 0);
            }
            if (m_fan == 0) {
                // Seven shots leave the boss's centre, not the muzzles, at about 0, 15, 30 and 45
                // degrees to either side of the turret's heading.
                for (int d : {0, 171, -171, 342, -342, 512, -512}) {
                    AddUnitTask(std::make_unique<CAttack2Shot>(bx, by, WrapAngle(m_turret + d)), SHOT_LAYER,
                                0);
                }
            }
        }
        if (At(Param(P_A2_LENGTH))) {
            NextPhase();
        }
    }
    if (m_phase == 3) {
        // The turret comes back onto the hull, however the tank has turned meanwhile.
        if (tank->m_angle == m_turret) {
            return EndWithTimer();
        }
        TurnTurret(tank->m_angle);
    }
    // Done on every call, after the turret has turned: standing beams read gaMuzzle on each update
    // and draw, so they stay attached to the moving muzzles while keeping the heading they were
    // fired on.
    PlaceMuzzles(m_turret, bx, by);
    if (++m_fan >= Param(P_A2_FAN_PERIOD)) {
        m_fan = 0;
    }
    return true;
}

// With a step of 16 a walk is 889 / 16 + 1 = 56 points, and two muzzles walked twice give 224, or
// 480 with the fixed work. Widening before abs keeps the lowest 32-bit step defined.
int64_t BeamWork(int32_t step) {
    const int64_t pixels = std::abs(int64_t{step});
    const int64_t walk = pixels != 0 ? BEAM_PATH_MOST / pixels + 1 : 0;
    return 2 * 2 * walk + BEAM_FIXED_WORK;
}

CAttack2Shot::CAttack2Shot(int32_t x, int32_t y, int angle)
    : CShotBase(x, y, angle, Param(P_A2_SHOT_SPEED), mFanShotSprites.get(), kVolleyStyle) {}

bool CAttack2Beam::Update() {
    const int32_t step = Param(P_BEAM_WIDTH_STEP);
    if (m_phase == 0) {
        m_width = 0;
        if (m_count == Param(P_BEAM_WARNING)) {
            m_phase = 1;
            m_count = 0;
        }
    }
    if (m_phase == 1) {
        m_width += step;
        if (m_width >= (9 << 16)) {
            // Held just under 9.0 so that the shift names cell 8, the last. The phase tests below
            // follow in the same update, so the beam already hurts on this frame.
            m_width = BEAM_FULL_WIDTH;
            m_phase = 2;
            m_count = 0;
        }
    }
    if (m_phase == 2 && m_count == Param(P_BEAM_HOLD)) {
        m_phase = 3;
        m_count = 0;
    }
    if (m_phase == 3) {
        m_width -= step;
        // Ends before the width is used as a cell, so no negative cell is asked for. From full
        // width with a step of 1.0, eight updates narrow it and the ninth ends it.
        if (m_width < 0) {
            return false;
        }
    }
    if (mBeamSprites && mBeamSegment) {
        mBeamSprites->RotateCell(m_width >> 16, *mBeamSegment, 0, WrapAngle(m_heading + 1024));
    }
    if (m_phase == 2) {
        // Only the held beam hurts; under a bomb its points turn into chips and sparks now and then.
        const int32_t pixels = Param(P_BEAM_STEP);
        for (const POINT& muzzle : gaMuzzle) {
            WalkBeam(muzzle, m_heading, pixels, [](int32_t x, int32_t y) {
                if (vlt::mEraseState != 0) {
                    const uint32_t chip = Random1(20);
                    if (chip == 0) {
                        SpawnEraseChip(x, y);
                    }
                    const uint32_t spark = Random1(3);
                    if (spark == 0) {
                        SpawnEraseSpark(x, y, ERASE_SPARK_8B);
                    }
                } else if (mBeamSprites) {
                    vlt::mMarkerHit |= mBeamSprites->HitMarker(x, y, 0x10000);
                }
            });
        }
    }
    ++m_count;
    return true;
}

void CAttack2Beam::Draw() {
    const int32_t pixels = Param(P_BEAM_STEP);
    for (const POINT& muzzle : gaMuzzle) {
        // Under a bomb the beam's body is not drawn, but the muzzle flashes below still are, their
        // cell following the width.
        if (vlt::mEraseState == 0 && mBeamSegment && mBeamSprites) {
            WalkBeam(muzzle, m_heading, pixels, [](int32_t x, int32_t y) {
                mBeamSegment->Draw(0, x, y);
                mBeamSprites->DrawHitRect(x, y, 0x10000);
            });
        }
        if (mMuzzleFlashSprites) {
            mMuzzleFlashSprites->Draw(m_width >> 16, muzzle.x, muzzle.y);
        }
    }
}

} // namespace vt120
