// The last four attacks of vt090: the squares of emitters (bit 16), the fans (bit 32), the rings of blades
// with their carriers (bit 64) and the freeze with its mine layers and blades (bit 128).
#include <algorithm>
#include <memory>

#include "bosses/unit_motion.h"
#include "bosses/vt090_attacks.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/stage_table.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt090 {

namespace {

// The shots of bit 32: erased where they have moved to, after their cull test.
constexpr ShotCullBox kFanCull{-8, -8, 647, 487};
const ShotStyle kFanStyle{&kFanCull, false, false, true};

// The release of the bit-64 shots: their offsets from the carrier (pixels) and their spreads.
constexpr int32_t kSlotX[4] = {2, -2, -2, 2};
constexpr int32_t kSlotY[4] = {2, 2, -2, -2};
// Turns in units of 4096 per circle: about -60, -20, 20 and 60 degrees, so the four shots of a
// carrier open into a fan of about 120 degrees around its heading.
constexpr int32_t kSlotSpread[4] = {-682, -227, 227, 682};

// One in 16.16: the scale of a fully grown arm, and the factor that turns whole pixels into
// positions.
constexpr int32_t FULL = 0x10000;

// A stage without a record counts as not EX.
bool IsExStage() {
    const StageRecord* record = GetStageRecord(vlt::mStageId);
    return record && record->mEx != 0;
}

void SetBossMove(bool on) {
    if (mBossState) {
        *mBossState = on ? (*mBossState | BS_MOVE) : (*mBossState & ~BS_MOVE);
    }
}

// A 16.16 unit component times a whole-pixel radius.
int32_t Offset(int32_t unit, int32_t radius) {
    // The product is taken in 64 bits because a 16.16 unit times a large radius can pass 32 bits
    // before the cast; a unit of 0x8000 and a radius of 100 give 50 pixels in 16.16.
    return static_cast<int32_t>(static_cast<int64_t>(unit) * radius);
}

// from + (to - from) * t / span, in 64 bits (t within 32 bits, span not 0), wrapped back to 32.
int32_t Lerp(int32_t from, int32_t to, int64_t t, int32_t span) {
    // The division drops the fraction toward 0: from 100 to 200 at t 10 of 30 gives 133.
    return static_cast<int32_t>((static_cast<int64_t>(to) - from) * t / span + from);
}

// Whether frame is a multiple of period (not 0).
bool OnMultiple(int32_t frame, int32_t period) {
    return Remainder(frame, period) == 0;
}

// An angle of 4096 per turn from a phase sum taken in 32 unsigned bits.
int AngleOf32(uint32_t phase) {
    // 4096 divides 2^32, so the low 12 bits stay right when the sum wraps: a phase of -1 becomes
    // 4095.
    return static_cast<int>(phase & 0xFFFu);
}

} // namespace

// ---- Bit 16 --------------------------------------------------------------------------------------------

CAttack16::CAttack16(CBossFrame& boss, const AttackRow& row, int32_t angle)
    : CAttackBase(boss, row), m_angle(WrapAngle(angle)) {
    // The emitters share this value, so it is cleared here; otherwise a turn taken in an earlier
    // attack would be applied to this one's squares.
    mTurnFrame = -1;
}

// Each wave is four emitters, one per corner of a square around the boss, sharing the heading
// fixed in the constructor. Both waves read the boss's place when they start, so the second square
// starts wherever the boss is by then.
bool CAttack16::Phase() {
    const int32_t ex = IsExStage() ? 1 : 0;
    if (At(Param(P_A16_FIRST))) {
        PlayUnitSound(SE_SMOKE_WAVE);
        for (int corner = 0; corner < 4; ++corner) {
            AddPlayTask(std::make_unique<CAttack16Emitter>(vlt::mBossX, vlt::mBossY, m_angle, corner, 0, ex),
                        ATTACK_LAYER, 1);
        }
    }
    if (At(Param(P_A16_SECOND))) {
        PlayUnitSound(SE_FLAME_WAVE);
        for (int corner = 0; corner < 4; ++corner) {
            AddPlayTask(std::make_unique<CAttack16Emitter>(vlt::mBossX, vlt::mBossY, m_angle, corner, 1, ex),
                        ATTACK_LAYER, 1);
        }
        AddPlayTask(std::make_unique<CAttack16Flame>(vlt::mBossX, vlt::mBossY), 1, 0);
    }
    if (At(Param(P_A16_LAST))) {
        return EndWithTimer(Param(P_A16_END_TIMER),
                            ex ? uint32_t{EARN_SQUARES_EX} : uint32_t{ATTACK_SQUARES});
    }
    return true;
}

// Places the emitter on its corner of a square with sides of twice the half side, turned to the
// heading. At heading 0 and a half side of 10 pixels, corners 0 to 3 stand at (-10, 10), (10, 10),
// (10, -10) and (-10, -10): 1 and 2 lead, 0 and 3 follow. The half side is in whole pixels, so its
// product with the 16.16 cosine is already a position.
CAttack16Emitter::CAttack16Emitter(int32_t x, int32_t y, int32_t angle, int32_t corner, int32_t wave,
                                   int32_t ex)
    : m_corner(corner), m_wave(wave), m_ex(ex), m_x(x), m_y(y), m_angle(WrapAngle(angle)) {
    const int64_t c = CosFx(m_angle);
    const int64_t s = SinFx(m_angle);
    const int64_t h = Param(P_A16_HALF_SIDE);
    int64_t dx = 0, dy = 0;
    switch (corner) {
    case 0:
        dx = -(c + s) * h, dy = (c - s) * h;
        break;
    case 1:
        dx = (c - s) * h, dy = (c + s) * h;
        break;
    case 2:
        dx = (c + s) * h, dy = (s - c) * h;
        break;
    default:
        dx = (s - c) * h, dy = -(c + s) * h;
        break;
    }
    m_x = static_cast<int32_t>(x + dx);
    m_y = static_cast<int32_t>(y + dy);
    Head(m_angle);
}

// Angle and velocity change together here; setting m_angle alone would leave the emitter flying
// its old way.
void CAttack16Emitter::Head(int32_t angle) {
    m_angle = WrapAngle(angle);
    m_vx = StepX(m_angle, Param(P_A16_SPEED));
    m_vy = StepY(m_angle, Param(P_A16_SPEED));
}

// Chooses the quarter turn that has more room as seen from the marker, and stores it for the other
// emitters. With the marker at (100, 240) and a heading of 1024, the plus side runs toward x = -24
// in about 125 steps and the minus side toward x = 663 in about 564, so the new heading is 0. A
// tie takes the minus side.
void CAttack16Emitter::TurnFormation() {
    // Steps from the marker along a side until it leaves the border box (at least 2).
    auto stepsOut = [](int angle) {
        // The unit vector is 16.16, so each step is one pixel long and k is a distance in pixels.
        // The loop's bound ends the walk even if the border is never crossed.
        const int64_t ux = CosFx(WrapAngle(angle)), uy = SinFx(WrapAngle(angle));
        const int64_t mx = int64_t{vlt::mMarkerX} << 16, my = int64_t{vlt::mMarkerY} << 16;
        int k = 2;
        for (; k < 4096; ++k) {
            const int64_t px = mx + k * ux, py = my + k * uy;
            if (px < -(int64_t{24} << 16) || px > (int64_t{663} << 16) || py < -(int64_t{24} << 16) ||
                py > (int64_t{503} << 16)) {
                break;
            }
        }
        return k;
    };
    // This is the emitter's own age, not a time of the stage: an emitter of the second wave
    // compares it with its own later count and so turns at the same age as the first wave did.
    mTurnFrame = m_frame;
    const int plus = stepsOut(m_angle + 1024);
    const int minus = stepsOut(m_angle - 1024);
    mTurnAngle = plus > minus ? WrapAngle(m_angle + 1024) : WrapAngle(m_angle - 1024);
}

// Drops a trail, moves, then tests the border. The two rear corners first fly 45 degrees outward
// for the spread frames, which widens the back of the square, and then take the common heading;
// the front corners keep to the heading throughout.
bool CAttack16Emitter::Update() {
    if (m_frame % 3 == 0) {
        std::unique_ptr<CTask> trail =
            m_wave == 1 ? std::unique_ptr<CTask>(std::make_unique<CAttack16Flame>(m_x, m_y))
                        : std::make_unique<CAttack16Smoke>(m_x, m_y);
        AddPlayTask(std::move(trail), 1, 1);
    }
    const int32_t spread = Param(P_A16_SPREAD);
    // 512 is an eighth of a turn, where sine and cosine are equal, so the sums below are plain
    // rotations of the velocity by -45 degrees for corner 3 and +45 degrees for corner 0.
    const int64_t c = CosFx(512), s = SinFx(512);
    const auto part = [](int64_t v, int64_t f) { return static_cast<int32_t>((v * f) >> 16); };
    // The moves wrap in 32 bits: a square of any side and speed is defined until its cull.
    if (m_corner == 3 && m_frame < spread) {
        m_x += part(m_vx, c) + part(m_vy, s);
        m_y += part(m_vy, s) - part(m_vx, c);
    } else if (m_corner == 0 && m_frame < spread) {
        m_x += part(m_vx, c) - part(m_vy, s);
        m_y += part(m_vy, s) + part(m_vx, c);
    } else {
        // In EX, corner 0 of the first wave leads: it decides on the turn once, and the remaining
        // emitters follow through mTurnFrame and mTurnAngle. Waiting until the spread is over
        // keeps the turn from mixing with the outward flight.
        if (m_ex == 1 && m_frame > spread) {
            if (m_corner == 0 && m_wave == 0) {
                int d = WrapAngle(AimAtMarker(m_x, m_y) - m_angle);
                // Brings the difference into -2047..2048, so that both sides can be tested alike:
                // 3000 becomes -1096, which is past a quarter turn, meaning the marker is no
                // longer ahead.
                if (d > 2048) {
                    d -= 4096;
                }
                if ((d >= 1024 || d <= -1024) && mTurnFrame == -1) {
                    TurnFormation();
                    Head(mTurnAngle);
                }
            } else if (mTurnFrame != -1 && m_frame >= mTurnFrame) {
                Head(mTurnAngle);
            }
        }
        m_x += m_vx;
        m_y += m_vy;
    }
    ++m_frame;
    if (Outside(m_x, m_y, -80, -80, 719, 559)) {
        return false;
    }
    return !Erasing(); // erased emitters vanish without a burst
}

// The whole part of the age picks the cell. The age is tested before drawing, so the index stays
// within 0..13; an age below 0 ends the flame too.
bool CAttack16Flame::Update() {
    m_age += Param(P_FLAME_AGE);
    if ((m_age >> 16) >= FLAME_AGES || m_age < 0) {
        return false;
    }
    if (!mFlameSprites) {
        return true;
    }
    mFlameSprites->Draw(m_age >> 16, m_x, m_y);
    if (Erasing() || m_age >= Param(P_FLAME_HARM)) {
        return true; // flames stay through an erase; they only stop hurting
    }
    // Hits are gathered with |=, so a miss here cannot wipe out a hit another task has already
    // found.
    vlt::mMarkerHit |= mFlameSprites->HitMarker(m_x, m_y, 0x10000);
    return true;
}

// Shows the hit area under the same conditions as the test in Update; the flame's picture itself
// is drawn there.
void CAttack16Flame::Draw() {
    if (mFlameSprites && !Erasing() && m_age < Param(P_FLAME_HARM)) {
        mFlameSprites->DrawHitRect(m_x, m_y, 0x10000);
    }
}

bool CAttack16Smoke::Update() {
    m_age += Param(P_SMOKE_AGE);
    if ((m_age >> 16) >= SMOKE_AGES || m_age < 0) {
        return false;
    }
    if (mSmokeSprites) {
        mSmokeSprites->Draw(m_age >> 16, m_x, m_y);
    }
    return true;
}

// ---- Bit 32 --------------------------------------------------------------------------------------------

CAttack32::CAttack32(CBossFrame& boss, const AttackRow& row, int32_t angle)
    : CAttackBase(boss, row), m_angle(WrapAngle(angle)) {}

// Five shots at a time, 256 apart, cover a quarter turn: from 512 below the heading to 512 above
// it. The heading stays the one given at the start, while the origin follows the boss.
bool CAttack32::Phase() {
    if (Every(Param(P_A32_PERIOD))) {
        PlayUnitSound(SE_FAN);
        for (int k = -2; k <= 2; ++k) {
            AddPlayTask(
                std::make_unique<CAttack32Shot>(vlt::mBossX, vlt::mBossY, WrapAngle(m_angle + k * 256)),
                SHOT_LAYER, 0);
        }
    }
    if (At(Param(P_A32_LAST))) {
        return EndWithTimer();
    }
    return true;
}

CAttack32Shot::CAttack32Shot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_A32_SPEED), mFanShotSprites.get(), kFanStyle) {
    m_cell = 0;
}

// ---- Bit 64 --------------------------------------------------------------------------------------------

CAttack64::CAttack64(CBossFrame& boss, const AttackRow& row, int32_t* speedRef)
    : CAttackBase(boss, row), m_speedRef(speedRef), m_centerX(vlt::mBossX), m_centerY(vlt::mBossY) {}

// Compares addresses instead of reading through the stored pointer: with the boss gone, or
// replaced by one whose speed lives elsewhere, this returns null and the callers skip the change
// of speed.
int32_t* CAttack64::Speed() const {
    return mBoss && m_speedRef == &mBoss->m_wanderSpeed ? m_speedRef : nullptr;
}

// Runs the rings through their states: 0 waits, 1 opens the arms one after another, 2 holds, 3
// swaps the two radii and sends out carriers, 4 holds, 5 stops the boss, 6 lets the rings go. The
// tests are separate ifs in rising order, so a new state can act in the frame it is entered;
// m_frame restarts at each change because the waits count from there.
bool CAttack64::Phase() {
    if (m_state == 0 && At(Param(P_A64_WAIT))) {
        m_state = 1;
        m_frame = 0;
        m_phase = 0;
    }
    if (m_state == 6) {
        const int32_t spin = Param(P_A64_FLY_SPIN);
        // Radii are whole pixels here, so the fraction of the step is lost: 0x58000 moves a ring
        // by 5 pixels a frame.
        const int32_t grow = Param(P_A64_FLY_RADIUS) >> 16;
        for (int i = 0; i < RING_ARMS; ++i) {
            m_armsA[i].angle = AngleOf32(static_cast<uint32_t>(m_armsA[i].angle + spin));
            m_armsB[i].angle = AngleOf32(static_cast<uint32_t>(m_armsB[i].angle + spin));
            m_radiusB[i] += grow;
            m_radiusA[i] -= grow;
        }
        if (At(Param(P_A64_END_FRAME))) {
            AddEndTimer(mUnit, Param(P_A64_END_TIMER), EARN_RINGS);
        }
        if (m_radiusA[0] >= 800) {
            mAttackBits |= EARN_RINGS; // earned whatever the misses say
            return false;
        }
    }
    // A plain sum that wraps: opening, it is compared with the spans; afterwards it places the arms.
    if (m_state >= 1 && m_state <= 4) {
        m_phase += Param(P_A64_TURN);
    }
    if (m_state == 1) {
        Open();
    }
    // Goes on into Swap within this frame at m_frame 0, where both rings still have their full
    // opening radii, so nothing jumps.
    if (m_state == 2 && At(Param(P_A64_STATE2))) {
        m_state = 3;
        m_frame = 0;
    }
    if (m_state == 3) {
        Swap();
    }
    if (m_state == 4 && At(Param(P_A64_STATE4))) {
        m_state = 5;
        m_frame = 0;
        SetBossMove(false);
        // Undoes the halving made at the end of Open. An odd speed loses one unit the first time
        // (7, 3, 6), and the even result then survives later rounds.
        if (int32_t* speed = Speed()) {
            *speed *= 2;
        }
    }
    if (m_state == 5 && At(Param(P_A64_STATE5))) {
        m_state = 6;
        m_frame = 0;
    }
    // From state 6 on the centre stays where the boss last was, so the released rings no longer
    // follow it.
    if (m_state < 6) {
        m_centerX = vlt::mBossX;
        m_centerY = vlt::mBossY;
    }
    if (m_state == 0) {
        return true;
    }
    PlaceArms();
    return true;
}

// Each arm lags the one before it by the arm gap, so t is the arm's own progress and stays at or
// below 0 until its turn comes; until then its size and radius are 0. With a grow span of 512, t
// 128 gives a quarter of the size, 0x4000. With a start of 20, a full radius of 100 and a radius
// span of 400, t 100 gives 40 pixels.
void CAttack64::Open() {
    const int32_t growSpan = Param(P_A64_GROW_SPAN);
    const int32_t radiusSpan = Param(P_A64_RADIUS_SPAN);
    const int32_t start = Param(P_A64_RADIUS_START);
    const int32_t fullA = Param(P_A64_RADIUS_A);
    const int32_t fullB = Param(P_A64_RADIUS_B);
    for (int i = 0; i < RING_ARMS; ++i) {
        const int32_t t = m_phase - Param(P_A64_ARM_GAP) * i;
        if (t >= growSpan) {
            m_grow[i] = FULL;
        } else if (t > 0) {
            m_grow[i] = static_cast<int32_t>((static_cast<int64_t>(t) << 16) / growSpan);
        } else {
            m_grow[i] = 0;
        }
        m_radiusA[i] = t > 0 ? std::min(fullA, Lerp(start, fullA, t, radiusSpan)) : 0;
        m_radiusB[i] = t > 0 ? std::min(fullB, Lerp(start, fullB, t, radiusSpan)) : 0;
    }
    // The extra 4096 is one turn of phase, which gives the late arms time to finish. Twelve arms
    // need eleven gaps: at a gap of 341 the last one lags by 3751, so it is complete before the
    // state changes. Gaps that add up to more than a turn would leave the last arms unfinished,
    // since nothing grows them after state 1.
    if (m_phase >= growSpan + 4096 && m_phase >= radiusSpan + 4096) {
        SetBossMove(true);
        if (int32_t* speed = Speed()) {
            *speed /= 2; // rounds toward 0
        }
        m_state = 2;
        m_frame = 0;
    }
}

// Exchanges the radii of the two rings over the span. Both use the same truncated step, one adding
// and one subtracting it, so the two radii keep a constant sum: 100 and 200 at frame 10 of 30 give
// 133 and 167.
void CAttack64::Swap() {
    const int32_t fullA = Param(P_A64_RADIUS_A);
    const int32_t fullB = Param(P_A64_RADIUS_B);
    const int32_t span = Param(P_A64_SWAP);
    for (int i = 0; i < RING_ARMS; ++i) {
        m_radiusA[i] = Lerp(fullA, fullB, m_frame, span);
        m_radiusB[i] = static_cast<int32_t>(fullB - (static_cast<int64_t>(fullB) - fullA) * m_frame / span);
    }
    if (Every(Param(P_A64_CARRIER_PERIOD))) {
        // The draw is added to 2560, so the headings lie about 3072, within an eighth of a turn to
        // either side: the carriers fly toward smaller y.
        const int32_t spread = static_cast<int32_t>(Random1(1024));
        AddPlayTask(std::make_unique<CAttack64Carrier>(vlt::mBossX, vlt::mBossY, spread + 2560), ATTACK_LAYER,
                    1);
    }
    // Tested after the radii are set, so the frame that reaches the span has already put both
    // rings on their exchanged values, and state 4 keeps them.
    if (m_frame >= span) {
        m_state = 4;
        m_frame = 0;
    }
}

// Ring A turns with the phase and ring B against it. For arm 2 at phase 1000 and a gap of 341, a
// is 318 and b is 1730: the two add up to 2048, so B's arms stand at mirrored x angles of A's.
// Everything is unsigned so that the phase may wrap.
void CAttack64::PlaceArms() {
    const uint32_t phase = static_cast<uint32_t>(m_phase);
    const uint32_t gap = static_cast<uint32_t>(Param(P_A64_ARM_GAP));
    for (int i = 0; i < RING_ARMS; ++i) {
        const uint32_t gaps = gap * static_cast<uint32_t>(i);
        const int a = AngleOf32(phase - gaps);
        m_armsA[i].x = Offset(CosFx(a), m_radiusA[i]);
        m_armsA[i].y = Offset(SinFx(a), m_radiusA[i]);
        const int b = AngleOf32(gaps - phase + 2048u);
        m_armsB[i].x = Offset(CosFx(b), m_radiusB[i]);
        m_armsB[i].y = Offset(SinFx(b), m_radiusB[i]);
        // A quarter turn added to the arm's place lays the blade along the circle. From state 6
        // on, Phase spins the angles itself, and setting them here would undo that.
        if (m_state < 6) {
            m_armsA[i].angle = WrapAngle(a + 1024);
            m_armsB[i].angle = WrapAngle(b + 1024);
        }
        // An arm still growing is drawn but cannot hit.
        if (m_grow[i] == FULL) {
            HitBlade(m_centerX + m_armsA[i].x, m_centerY + m_armsA[i].y, m_armsA[i].angle);
            HitBlade(m_centerX + m_armsB[i].x, m_centerY + m_armsB[i].y, m_armsB[i].angle);
        }
    }
}

// Ring B is drawn first, so A lies over it. The masks are shown for fully grown arms alone,
// matching the hit test in PlaceArms.
void CAttack64::Draw() {
    if (m_state == 0 || !mArmSprites) {
        return;
    }
    for (const Arm* ring : {m_armsB, m_armsA}) {
        for (int i = 0; i < RING_ARMS; ++i) {
            mArmSprites->DrawScaled(AngleToHalfDirection(ring[i].angle, 6), m_centerX + ring[i].x,
                                    m_centerY + ring[i].y, m_grow[i]);
        }
    }
    if (!HitDisplay() || !mArmMaskSprites) {
        return;
    }
    for (int i = 0; i < RING_ARMS; ++i) {
        if (m_grow[i] == FULL) {
            mArmMaskSprites->Draw(AngleToHalfDirection(m_armsB[i].angle, 6), m_centerX + m_armsB[i].x,
                                  m_centerY + m_armsB[i].y);
            mArmMaskSprites->Draw(AngleToHalfDirection(m_armsA[i].angle, 6), m_centerX + m_armsA[i].x,
                                  m_centerY + m_armsA[i].y);
        }
    }
}

// The play list receives the four shots, while carrier and shots keep plain pointers to each
// other. Whichever goes first clears the other's pointer in its destructor, so neither side may
// skip that step. Position and heading are set before the body runs, because the shots copy from
// them.
CAttack64Carrier::CAttack64Carrier(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(WrapAngle(angle)), m_vx(StepX(m_angle, Param(P_CARRIER_SPEED))),
      m_vy(StepY(m_angle, Param(P_CARRIER_SPEED))) {
    for (int slot = 0; slot < 4; ++slot) {
        // Kept before it is added: a shot the list refuses clears its slot as it is deleted.
        auto shot = std::make_unique<CAttack64Shot>(this, slot);
        m_shots[slot] = shot.get();
        AddPlayTask(std::move(shot), SHOT_LAYER, 0);
    }
}

// Shots still attached find a null parent on their next update and release themselves.
CAttack64Carrier::~CAttack64Carrier() {
    for (CAttack64Shot* shot : m_shots) {
        if (shot) {
            shot->m_parent = nullptr;
        }
    }
}

// Flies for the travel, then stands for the stay. The second test follows in the same frame, so a
// stay of 0 removes the carrier as soon as it stops.
bool CAttack64Carrier::Update() {
    CountHeld(m_frame); // compared with the travel and the stay: one never met stays unmet
    if (m_state == 0) {
        m_x += m_vx;
        m_y += m_vy;
        if (m_frame == Param(P_CARRIER_TRAVEL)) {
            m_state = 1;
            m_frame = 0;
        }
    }
    if (m_state == 1 && m_frame == Param(P_CARRIER_STAY)) { // one below 0 is never met
        return false;
    }
    return true;
}

// The slot is masked to 0..3 because it indexes the offset tables here and the carrier's slots
// later.
CAttack64Shot::CAttack64Shot(CAttack64Carrier* carrier, int32_t slot)
    : m_parent(carrier), m_x(carrier->m_x + kSlotX[slot & 3] * FULL),
      m_y(carrier->m_y + kSlotY[slot & 3] * FULL), m_angle(carrier->m_angle), m_slot(slot & 3) {}

CAttack64Shot::~CAttack64Shot() {
    if (m_parent) {
        m_parent->m_shots[m_slot] = nullptr;
    }
}

// Cuts the link on both sides before the shot goes its own way, so the carrier's destructor will
// not touch it again. With a carrier heading of 3072, slot 0 leaves at 2390 and slot 3 at 3754.
void CAttack64Shot::Release() {
    if (m_parent) {
        m_parent->m_shots[m_slot] = nullptr;
    }
    m_parent = nullptr;
    m_state = 1;
    m_frame = 0;
    m_angle = WrapAngle(m_angle + kSlotSpread[m_slot]);
}

// State 0 rides on the carrier, 1 flies straight out along the spread, 2 and 3 steer toward the
// marker. Release sets m_frame to 0 and the end of the same update makes it 1, so state 1 makes
// exactly as many steps as its parameter says when that is above 0.
bool CAttack64Shot::Update() {
    const int32_t speed = Param(P_CHILD_SPEED);
    if (m_state == 0) {
        if (m_parent) {
            m_x = m_parent->m_x + kSlotX[m_slot] * FULL;
            m_y = m_parent->m_y + kSlotY[m_slot] * FULL;
        }
        // A carrier that has gone lets its shots go as if it had stopped.
        if (!m_parent || m_parent->m_state != 0) {
            Release();
        }
    } else if (m_state == 1) {
        m_x += StepX(m_angle, speed);
        m_y += StepY(m_angle, speed);
        if (m_frame == Param(P_CHILD_SPREAD)) {
            m_frame = 0;
            m_state = 2;
            // The heading snaps to the marker here; the gradual turning below applies to later
            // aims.
            m_aim = m_angle = AimAtMarker(m_x, m_y);
        }
    } else {
        // A shot is culled after it has been inside the box at least once while steering. One that
        // was carried or spread beyond the border can therefore still come back in.
        if (m_state == 2 && !Outside(m_x, m_y, -16, -16, 655, 495)) {
            m_state = 3;
        }
        if (m_state == 3 && Outside(m_x, m_y, -16, -16, 655, 495)) {
            return false;
        }
        // New aims stop after the aim frames, but the shot goes on turning toward the last one.
        if (OnMultiple(m_frame, Param(P_CHILD_AIM_PERIOD)) && m_frame < Param(P_CHILD_AIM_FRAMES)) {
            m_aim = AimAtMarker(m_x, m_y);
        }
        m_angle = ShortTurn(m_angle, m_aim, Param(P_CHILD_TURN), 2048);
        m_x += StepX(m_angle, speed);
        m_y += StepY(m_angle, speed);
    }
    // Stands before the hit test, so a shot being erased turns into a chip without hitting.
    if (Erasing()) {
        SpawnShotChip(m_x, m_y, m_angle, Param(P_CHILD_CHIP_SPEED), false);
        return false;
    }
    m_anim = StepLoop(m_anim, Param(P_CHILD_ANIM), CHILD_CELLS << 16);
    if (mChildSprites) {
        vlt::mMarkerHit |= mChildSprites->HitMarker(m_x, m_y, 0x10000);
    }
    ++m_frame;
    return true;
}

void CAttack64Shot::Draw() {
    if (mChildSprites) {
        mChildSprites->Draw(m_anim >> 16, m_x, m_y);
        mChildSprites->DrawHitRect(m_x, m_y, 0x10000);
    }
}

// ---- Bit 128 -------------------------------------------------------------------------------------------

CAttack128::CAttack128()
    : m_count(mBoss ? mBoss->MinionCount() : 0), m_aim(AimAtMarker(vlt::mBossX, vlt::mBossY)) {
    // One entry for the boss and one per minion index. Living minions are packed behind the boss
    // in index order and the rest stays -1: with four indexes and minion 1 missing, the order is
    // 0, 0, 2, 3, -1.
    m_order = std::make_unique<int32_t[]>(static_cast<size_t>(m_count) + 1);
    std::fill_n(m_order.get(), m_count + 1, -1);
    // The value is a mere placeholder that is not -1; place 0 means the boss, while a 0 further on
    // means minion 0.
    m_order[0] = 0; // the boss
    int next = 1;
    for (int i = 0; i < m_count; ++i) {
        if (::CMinion* minion = mBoss->Minion(i)) {
            // Freezes the minion, so that it stands still as a source of clusters.
            minion->Trigger();
            m_order[static_cast<size_t>(next++)] = i;
        }
    }
}

// Takes the sources in turn, one per period: at a period of 30, frame 0 is the boss, frame 30 the
// first minion in the order, frame 60 the second. Past the last entry nothing fires.
void CAttack128::FireCluster() {
    // The source's place in the order, in 64 bits (the period is not 0); a quotient below 0, of a period
    // below 0 or a frame wrapped below 0, names none.
    const int64_t j = int64_t{m_frame} / Param(P_A128_SOURCE_PERIOD);
    if (j < 0 || j > m_count || m_order[static_cast<size_t>(j)] == -1) {
        return;
    }
    int32_t x = vlt::mBossX, y = vlt::mBossY;
    if (j > 0) {
        ::CMinion* minion = mBoss ? mBoss->Minion(m_order[static_cast<size_t>(j)]) : nullptr;
        if (!minion) {
            return; // it died meanwhile: its turn passes
        }
        POINT at{};
        minion->GetPos(&at);
        x = at.x;
        y = at.y;
    }
    const int aim = AimAtMarker(x, y);
    const int32_t spread = static_cast<int32_t>(Random1(2048));
    // Leaves the aim by up to about a quarter turn either way: an aim of 0 with a draw of 0 gives
    // 3072.
    const int a = WrapAngle(aim + spread - 1024);
    // The attack's frame goes along so that the new cluster can join the cycle of moves and pauses
    // at the right point.
    AddPlayTask(std::make_unique<CAttack128Cluster>(x, y, a, Param(P_CLUSTER_LIFE), m_frame),
                Param(P_CLUSTER_LAYER), 0);
}

// After the wait it goes straight on with frame 0, which launches the first pair of blades and the
// boss's cluster at once. The end is tested before anything is launched, so the final frame adds
// nothing new.
bool CAttack128::Update() {
    if (vlt::mStageClear != 0) {
        return false;
    }
    if (m_state == 0) {
        if (m_frame != Param(P_A128_WAIT)) {
            ++m_frame;
            return true;
        }
        m_state = 1;
        m_frame = 0;
    }
    if (m_frame == Param(P_A128_FIRING)) {
        AddEndTimer(mUnit, Param(P_A128_END_TIMER), 0);
        return false;
    }
    // Both blades take the aim stored when the attack began, so later pairs do not follow the
    // marker.
    if (OnMultiple(m_frame, Param(P_A128_BLADE_PERIOD))) {
        const int layer = Param(P_BLADE_LAYER);
        AddPlayTask(std::make_unique<CAttack128Blade>(vlt::mBossX, vlt::mBossY, m_aim, 0), layer, 0);
        AddPlayTask(std::make_unique<CAttack128Blade>(vlt::mBossX, vlt::mBossY, m_aim, 1), layer, 0);
    }
    // A period of 0 never comes: no source fires.
    const int32_t sourcePeriod = Param(P_A128_SOURCE_PERIOD);
    if (sourcePeriod != 0 && Remainder(m_frame, sourcePeriod) == 0) {
        FireCluster();
    }
    ++m_frame;
    return true;
}

// Works out where in the shared cycle the attack stands, so clusters started at different frames
// move and pause together. With a move of 20 and a pause of 40, frame 70 starts it 10 frames into
// a move, and frame 90 starts it 10 frames into a pause.
CAttack128Cluster::CAttack128Cluster(int32_t x, int32_t y, int32_t angle, int32_t life, int32_t frame)
    : m_x(x), m_y(y), m_angle(WrapAngle(angle)), m_vx(StepX(m_angle, Param(P_CLUSTER_SPEED))),
      m_vy(StepY(m_angle, Param(P_CLUSTER_SPEED))), m_life(life) {
    const int32_t move = Param(P_CLUSTER_MOVE);
    const int64_t cycle = int64_t{move} + Param(P_CLUSTER_PAUSE);
    const int64_t r = cycle == 0 ? 0 : frame % cycle; // a cycle of 0 frames starts at its move
    m_state = r < move ? 0 : 1;
    m_counter = static_cast<int32_t>(r < move ? r : r - move);
}

// While moving it drops a mine each frame, and on the last frame a blob in its place. A counter
// reset to 0 is counted up again before the update ends, so a full cycle lasts move plus pause
// frames, which is the length the constructor divides by.
bool CAttack128Cluster::Update() {
    if (Erasing()) {
        return false;
    }
    if (m_state == 0) {
        m_x += m_vx;
        m_y += m_vy;
        if (m_counter != Param(P_CLUSTER_MOVE)) {
            AddPlayTask(std::make_unique<CAttack128Mine>(m_x, m_y, m_angle), SHOT_LAYER, 0);
        } else {
            m_state = 1;
            m_counter = 0;
            AddPlayTask(std::make_unique<CAttack128Blob>(m_x, m_y), Param(P_BLOB_LAYER), 0);
        }
    }
    if (m_state == 1 && m_counter == Param(P_CLUSTER_PAUSE)) {
        m_state = 0;
        m_counter = 0;
        m_angle = AimAtMarker(m_x, m_y);
        // The life is looked at here and nowhere else, so a cluster whose life runs out still
        // finishes its move and its pause.
        if (m_life < 0) {
            return false;
        }
        m_vx = StepX(m_angle, Param(P_CLUSTER_SPEED));
        m_vy = StepY(m_angle, Param(P_CLUSTER_SPEED));
    }
    if (m_life > INT32_MIN) {
        --m_life; // a life used up stays used up
    }
    CountHeld(m_counter); // compared with the move and the pause: one it never meets stays unmet
    return true;
}

// Stays at age 0 for as long as the clusters pause and then ages away over 12 ages.
bool CAttack128Blob::Update() {
    if (Erasing()) {
        MineBurst(m_x, m_y);
        return false;
    }
    m_anim += Param(P_BLOB_ANIM); // its frame is read masked
    if (m_anim >= (BLOB_FRAMES << 16)) {
        m_anim -= BLOB_FRAMES << 16;
    }
    if (m_frame >= Param(P_CLUSTER_PAUSE)) {
        m_age += Param(P_A128_MINE_AGE);
    }
    if ((m_age >> 16) >= 12 || m_age < 0) {
        return false;
    }
    ++m_frame;
    // The mask keeps the index within 0..7 even for a step longer than the loop or below 0: a
    // whole part of -1 reads frame 7. Draw uses the same expression, so the picture matches the
    // hit test.
    if (const SpriteSet* set = mBlobSprites[(m_anim >> 16) & (BLOB_FRAMES - 1)].get()) {
        vlt::mMarkerHit |= set->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CAttack128Blob::Draw() {
    if (const SpriteSet* set = mBlobSprites[(m_anim >> 16) & (BLOB_FRAMES - 1)].get()) {
        set->Draw(0, m_x, m_y);
        set->DrawHitRect(m_x, m_y, 0x10000);
    }
}

// Moves first, then reports whether the blade is still within 320 pixels of the screen; the caller
// decides whether to act on it.
bool CBlade::Fly() {
    const int32_t speed = Param(P_BLADE_SPEED);
    m_x += StepX(m_angle, speed);
    m_y += StepY(m_angle, speed);
    return !Outside(m_x, m_y, -320, -320, 959, 799);
}

// The constant true lets an update end with this call: count, test for a hit, and live on.
bool CBlade::CountAndHit() {
    CountHeld(m_counter); // compared with the sideways flight and the pause: one never met stays unmet
    HitBlade(m_x, m_y, m_angle);
    return true;
}

// The pair starts a quarter turn to either side of the aim: for an aim of 512 the headings are
// 3584 and 1536.
CAttack128Blade::CAttack128Blade(int32_t x, int32_t y, int32_t aim, int32_t mirror)
    : CBlade(x, y, mirror == 0 ? aim - 1024 : aim + 1024), m_mirror(mirror), m_spin(WrapAngle(aim)) {}

// State 0 flies out sideways while the picture spins, 1 pauses, 2 flies along the aim until it
// leaves the box. Mirror 0 and mirror 1 differ in sign alone, so the two stay symmetric about the
// line of the aim.
bool CAttack128Blade::Update() {
    if (Erasing()) {
        MineBurst(m_x, m_y);
        return false;
    }
    if (m_state == 0) {
        Fly(); // sideways: no cull until it flies on
        const int32_t spin = Param(P_BLADE_SPIN);
        m_spin = AngleOf32(static_cast<uint32_t>(m_mirror == 0 ? m_spin + spin : m_spin - spin));
        if (m_counter == Param(P_BLADE_SIDEWAYS)) {
            m_counter = 0;
            m_state = 1;
            // Takes back the quarter turn of the constructor, so both blades face the original aim
            // and later fly parallel. The spin is set to the same angle so that the picture agrees
            // with the flight.
            m_angle = WrapAngle(m_mirror == 0 ? m_angle + 1024 : m_angle - 1024);
            m_spin = m_angle;
            const int layer = Param(P_BLADE_LAYER);
            // Kinds 0 and 1 belong to mirror 0, kinds 2 and 3 to mirror 1; the side blade reads
            // its turning direction and speed from this number.
            AddPlayTask(std::make_unique<CAttack128SideBlade>(m_x, m_y, m_angle, 2 * m_mirror), layer, 1);
            AddPlayTask(std::make_unique<CAttack128SideBlade>(m_x, m_y, m_angle, 2 * m_mirror + 1), layer, 1);
        }
    }
    if (m_state == 1 && m_counter == Param(P_BLADE_PAUSE)) {
        m_counter = 0;
        m_state = 2;
    }
    if (m_state == 2 && !Fly()) {
        return false;
    }
    return CountAndHit();
}

void CAttack128Blade::Draw() {
    DrawBlade(m_x, m_y, m_spin, m_angle);
}

// The angle is kept with 16 bits of fraction, so it can turn by less than one unit a frame: a turn
// of 0x8000 moves it one unit every two frames.
CAttack128SideBlade::CAttack128SideBlade(int32_t x, int32_t y, int32_t angle, int32_t kind)
    : CBlade(x, y, angle), m_kind(kind),
      m_angleAcc(static_cast<int32_t>(static_cast<uint32_t>(WrapAngle(angle)) << 16)) {}

bool CAttack128SideBlade::Update() {
    if (Erasing()) {
        MineBurst(m_x, m_y);
        return false;
    }
    if (m_state == 0) {
        // The lower bit of the kind picks the amount and the upper one the direction, which makes
        // kinds 2 and 3 the mirror images of 0 and 1.
        const int32_t turn = Param(m_kind == 0 || m_kind == 2 ? P_SIDE_TURN_A : P_SIDE_TURN_B);
        m_angleAcc = m_kind < 2 ? m_angleAcc + turn : m_angleAcc - turn;
        m_angle = WrapAngle(m_angleAcc >> 16);
        // It turns on the spot for the same pause as the blade that made it, and flies off in the
        // frame the pause ends.
        if (m_counter == Param(P_BLADE_PAUSE)) {
            m_counter = 0;
            m_state = 1;
        }
    }
    if (m_state == 1 && !Fly()) {
        return false;
    }
    return CountAndHit();
}

void CAttack128SideBlade::Draw() {
    DrawBlade(m_x, m_y, m_angle, m_angle);
}

} // namespace vt090
