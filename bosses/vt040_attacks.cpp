/*
 * Runs attacks 3 to 6 of the boss and the things they put on the field, and holds the table that
 * ties attack bits to the functions making the attacks. Attacks 3, 4 and 6 step through m_phase
 * and restart m_frame as their waits end, so a wait counts from its own start. Attacks 3 and 5
 * turn the boss itself through the pointer from BossAngle, while the four segment tasks of attack
 * 4 work together through mBodyDetached. Serpents, puffs and warp shots are objects of their own
 * and can outlive the attack that made them; mSerpentFlags records which serpents are alive. Much
 * of the drawing and hit testing happens during Update, in an order that matters where rotated
 * cells are reused.
 */
#include "bosses/vt040_attacks.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt040 {

namespace {

inline constexpr int SEGMENT_LAYER = 4;
// Must stay the cell that AfterLoad moves in bosses/vt040.cpp: the beam's turned picture is
// written there, and cells 0 to 9 are its sources.
inline constexpr int BEAM_TURN_CELL = 10;
// Enough for the longest beam: the box BeamPoints walks is 768 by 608 pixels, about 980 corner to
// corner, which at 15 pixels a step is at most 66 points.
inline constexpr int BEAM_POINT_ROOM = 96;
inline constexpr int32_t BEAM_POINT_STEP = 15;
// The beam hurts from this width on; below it the beam is drawn but not hit tested.
inline constexpr int32_t BEAM_HURT_WIDTH = 40;
inline constexpr int32_t SEGMENT_LOOP = 8 << 16;
inline constexpr int32_t SEGMENT_HOME = 4 << 16; // back on the body within this of its point
inline constexpr int SERPENT_TURN_CELLS = 96;    // two sets of 48
inline constexpr int RING_SHOTS = 32;

// The volley copies the boss's position and heading at the moment the attack starts. It shares its
// attack bit with the main attack in the next table row.
std::unique_ptr<CTask> MakePair(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<CPairVolley>(boss.m_x, boss.m_y, boss.m_angle, VolleyKind(row));
}
// A maker receives only the boss and the row, so the segment number is baked in as a template
// argument, one maker for each of the four table rows.
template <int K> std::unique_ptr<CTask> MakeAttack4(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<CAttack4>(boss, row, K);
}

// clang-format off
const AttackRow kAttackRows[] = {
    {ATTACK_FANS,      MakePair,                ATTACK_LAYER,  -1, -1,          0},
    {ATTACK_FANS,      MakeRowAttack<CAttack0>, ATTACK_LAYER,  -1, P_A0_END,    ATTACK_FANS},
    {ATTACK_WHEELS,    MakePair,                ATTACK_LAYER,  -1, -1,          0},
    {ATTACK_WHEELS,    MakeRowAttack<CAttack1>, ATTACK_LAYER,  -1, P_A1_END,    ATTACK_WHEELS},
    {ATTACK_BLOBS,     MakePair,                ATTACK_LAYER,  -1, -1,          0},
    {ATTACK_BLOBS,     MakeRowAttack<CAttack2>, ATTACK_LAYER,  -1, P_A2_END,    ATTACK_BLOBS},
    {ATTACK_BEAM,      MakeRowAttack<CAttack3>, ATTACK_LAYER,  -1, P_A3_END,    ATTACK_BEAM},
    {ATTACK_SEGMENTS,  MakeAttack4<0>,          SEGMENT_LAYER, -1, -1,          ATTACK_SEGMENTS, 0},
    {ATTACK_SEGMENTS,  MakeAttack4<1>,          SEGMENT_LAYER, -1, -1,          ATTACK_SEGMENTS, 0},
    {ATTACK_SEGMENTS,  MakeAttack4<2>,          SEGMENT_LAYER, -1, -1,          ATTACK_SEGMENTS, 0},
    {ATTACK_SEGMENTS,  MakeAttack4<3>,          SEGMENT_LAYER, -1, -1,          ATTACK_SEGMENTS, 0},
    {ATTACK_SERPENTS,  MakeRowAttack<CAttack5>,            ATTACK_LAYER,  -1, P_A5_SPARKS, ATTACK_SERPENTS},
    {ATTACK_FORMATION, MakeRowAttack<CAttack6>, ATTACK_LAYER,  -1, P_A6_END,    ATTACK_FORMATION},
    {ATTACK_FANS_EX,   MakePair,                ATTACK_LAYER,  -1, -1,          0},
    {ATTACK_FANS_EX,   MakeRowAttack<CAttack0>, ATTACK_LAYER,  -1, P_A0_END,    ATTACK_FANS_EX},
    {ATTACK_WHEELS_EX, MakePair,                ATTACK_LAYER,  -1, -1,          0},
    {ATTACK_WHEELS_EX, MakeRowAttack<CAttack1>, ATTACK_LAYER,  -1, P_A1_END,    ATTACK_WHEELS_EX},
    {ATTACK_BLOBS_EX,  MakePair,                ATTACK_LAYER,  -1, -1,          0},
    {ATTACK_BLOBS_EX,  MakeRowAttack<CAttack2>, ATTACK_LAYER,  -1, P_A2_END,    ATTACK_BLOBS_EX},
};
// clang-format on

int32_t* BossAngle() {
    // Asked for again on every use instead of being kept, because the boss can be deleted while an
    // attack still runs; callers must handle null.
    return mBoss ? &mBoss->m_angle : nullptr;
}

// Sparks flying out of a point: speed, angle and step drawn from stream 2 in this order.
template <class Spark> void AddOutwardSpark(int32_t x, int32_t y, int32_t speedBase) {
    // The sum is in 64ths of a pixel per frame: a base of 100 gives 1.56 to 2.33 pixels. The draws
    // stand in separate statements because C++ does not fix the order in which arguments are
    // evaluated, and another order would change the random sequence.
    const int32_t speed = (static_cast<int32_t>(Random2(50)) + speedBase) << 10;
    const int32_t angle = static_cast<int32_t>(Random2(4096));
    const int32_t step = (static_cast<int32_t>(Random2(32)) + 20) << 10;
    AddFront(std::make_unique<Spark>(x, y, speed, angle, step, 1, VEL_AUTO, VEL_AUTO), BLAST_LAYER);
}

// A slow spark left where something dissolves.
void AddDissolveSpark(int32_t x, int32_t y) {
    const int32_t speed = (static_cast<int32_t>(Random2(50)) + 20) << 10;
    const int32_t angle = static_cast<int32_t>(Random2(4096));
    const int32_t step = SparkStep();
    AddFront(std::make_unique<CSpark8B>(x, y, speed, angle, step, 1, VEL_AUTO, VEL_AUTO), BLAST_LAYER);
}

// Adds bits without clearing others; with no state to write to, the request is dropped.
void SetBossState(uint32_t bits) {
    if (mBossState) {
        *mBossState |= bits;
    }
}

// A 16.16 offset of -39..39 pixels from two draws, the first minus the second.
int32_t Scatter() {
    // Two named draws keep their order fixed, which a single subtraction of two calls would not.
    // The result favours the middle: 0 is the likeliest offset and 39 either way the rarest.
    const int32_t a = static_cast<int32_t>(Random1(40));
    const int32_t b = static_cast<int32_t>(Random1(40));
    return (a - b) << 16;
}

} // namespace

const AttackRow* AttackRows() {
    return kAttackRows;
}

int AttackRowCount() {
    return static_cast<int>(std::size(kAttackRows));
}

// ---- Attack 3: the beam ----------------------------------------------------------------------------------

CAttack3::CAttack3(CBossFrame& boss, const AttackRow& row) : CAttackBase(boss, row) {}

// The frame is counted before Phase looks at it. A phase that sets m_frame to 0 therefore sees 1
// on the next call, and a length of 30 is reached 30 calls later.
bool CAttack3::Update() {
    if (vlt::mStageClear != 0) {
        return false;
    }
    ApplyMissRule(m_unit);
    ++m_frame;
    return Phase();
}

// Phase 0 turns the boss toward the marker, phase 1 charges with the heading left alone, and phase
// 2 fires. The sparks at the end are thrown in all three, but not on the call that ends the
// attack.
bool CAttack3::Phase() {
    int32_t* heading = BossAngle();
    if (!heading) {
        return false;
    }
    if (m_phase == 0) {
        if (At(Param(P_A3_AIM))) {
            m_phase = 1;
            m_frame = 0;
            // The charge picture is turned once, into the orb set's cell 0, which Beam then draws
            // scaled. Once is enough because this attack no longer changes the heading after
            // aiming.
            if (mBeamChargeSet && mBeamOrbSet) {
                mBeamChargeSet->RotateCell(0, *mBeamOrbSet, 0, *heading);
            }
        } else {
            *heading = TurnHeading(*heading, MarkerAngleFrom(m_x, m_y), Param(P_A3_TURN));
        }
    } else if (m_phase == 1 && At(Param(P_A3_CHARGE))) {
        m_phase = 2;
        m_frame = 0;
    }
    // Tested apart from the chain above so that the beam already runs, at frame 0, on the call
    // that finishes the charge.
    if (m_phase == 2 && !Beam(heading)) {
        return false;
    }
    AddOutwardSpark<CSpark16>(m_x, m_y, 100);
    for (int i = 0; i < 3; ++i) {
        AddOutwardSpark<CSpark8B>(m_x, m_y, 200);
    }
    return true;
}

// Lists the centres of the beam's pieces from the boss outward until one leaves the field by 64
// pixels or the array is full, and returns their number. Beam and Draw both use it, so pictures
// and hit rectangles agree. The sums are in 64 bits, so a point far outside cannot wrap back into
// the field.
int CAttack3::BeamPoints(int heading, int32_t (*points)[2], int room) const {
    const int64_t c = CosFx(heading), s = SinFx(heading);
    // The first piece moves outward as the orb grows: 42 pixels from the centre at width 12, 68 at
    // width 64.
    const int64_t start = m_width / 2 + 36;
    int64_t x = m_x + c * start, y = m_y + s * start;
    int n = 0;
    while (n < room && x >= -(64LL << 16) && x < (704LL << 16) && y >= -(64LL << 16) && y < (544LL << 16)) {
        points[n][0] = static_cast<int32_t>(x);
        points[n][1] = static_cast<int32_t>(y);
        ++n;
        x += c * BEAM_POINT_STEP;
        y += s * BEAM_POINT_STEP;
    }
    return n;
}

bool CAttack3::Beam(int32_t* heading) {
    if (At(Param(P_A3_BEAM))) {
        return EndWithTimer();
    }
    const int32_t widen = Param(P_A3_WIDEN);
    if (At(widen)) {
        PlayUnitSound(6);
    }
    // The width stays 12 until the widening frame, then grows by 2 a frame up to 64. It reaches
    // the hurting width of 40 after 14 frames and 64 after 26.
    m_width = m_frame < widen
                  ? 12
                  : static_cast<int32_t>(std::min<int64_t>((int64_t{m_frame} - widen) * 2 + 12, 64));
    // Width 64 becomes scale 1.0 (0x10000) and width 12 becomes 0.1875, so orb and beam grow
    // together.
    const int32_t orbScale = m_width << 10;
    if (mBeamOrbSet) {
        mBeamOrbSet->DrawScaled(0, m_x, m_y, orbScale);
        vlt::mMarkerHit |= mBeamOrbSet->HitMarker(m_x, m_y, orbScale);
    }
    const int h = *heading;
    if (mBeamSet) {
        // Widths 12 to 64 pick source cells 1 to 9, so the source is never the turned cell 10
        // being written. This must come before the loop, which draws that cell at every point.
        mBeamSet->RotateCell(m_width / 7, *mBeamSet, BEAM_TURN_CELL, h);
    }
    int32_t points[BEAM_POINT_ROOM][2];
    const int n = BeamPoints(h, points, BEAM_POINT_ROOM);
    // The subtraction is in 64 bits because the parameter may hold any value, including the
    // lowest, where 32 bits would overflow.
    const bool last = m_frame == int64_t{Param(P_A3_BEAM)} - 1;
    for (int i = 0; i < n; ++i) {
        const int32_t x = points[i][0], y = points[i][1];
        // While an erase is on, each piece turns into a chip and two sparks and is neither drawn
        // nor hit tested. Otherwise the beam shows until its last frame, when five sparks per
        // piece replace it.
        if (vlt::mEraseState != 0) {
            AddRandomChip(x + CosFx(h) * 8, y + SinFx(h) * 8);
            AddDissolveSpark(x, y);
            AddDissolveSpark(x, y);
        } else if (!last) {
            if (mBeamSet) {
                mBeamSet->Draw(BEAM_TURN_CELL, x, y);
                if (m_width >= BEAM_HURT_WIDTH) {
                    vlt::mMarkerHit |= mBeamSet->HitMarker(x, y, 0x10000);
                }
            }
        } else {
            for (int k = 0; k < 5; ++k) {
                AddDissolveSpark(x, y);
            }
        }
    }
    return true;
}

// Beam has already drawn the pictures; this adds only the hit rectangles, keeping to the same
// width limit as the hit test.
void CAttack3::Draw() {
    if (m_phase != 2) {
        return;
    }
    if (mBeamOrbSet) {
        mBeamOrbSet->DrawHitRect(m_x, m_y, m_width << 10);
    }
    const int32_t* heading = BossAngle();
    if (!heading || !mBeamSet || m_width < BEAM_HURT_WIDTH) {
        return;
    }
    int32_t points[BEAM_POINT_ROOM][2];
    const int n = BeamPoints(*heading, points, BEAM_POINT_ROOM);
    for (int i = 0; i < n; ++i) {
        mBeamSet->DrawHitRect(points[i][0], points[i][1], 0x10000);
    }
}

// ---- Attack 4: the segments ------------------------------------------------------------------------------

CAttack4::CAttack4(CBossFrame& boss, const AttackRow& row, int index)
    : CAttackBase(boss, row), m_index(std::clamp(index, 0, BODY_SEGMENTS - 1)),
      m_speed(Param(P_A4_START_SPEED)), m_turn(Param(P_A4_HUNT_TURN)), m_ceilingEnds(BossCeilingEnds()) {
    // Taken once: until the launch nothing here follows the body point, so the segment charges
    // where that point stood when the attack was made.
    m_x = mBodyPoint[m_index].x;
    m_y = mBodyPoint[m_index].y;
}

// Throws ten sparks inward. Each starts r pixels away (20 to 69) and flies toward the segment at r
// / d pixels a frame, arriving after d frames (20 to 59). With r = 40 and d = 20 it moves 2 pixels
// a frame for 20 frames.
void CAttack4::Charge() {
    for (int i = 0; i < 10; ++i) {
        const int32_t d = static_cast<int32_t>(Random1(40)) + 20;
        const int32_t r = static_cast<int32_t>(Random1(50)) + 20;
        const int32_t a = static_cast<int32_t>(Random1(4096));
        const int32_t x = m_x + CosFx(a) * r;
        const int32_t y = m_y + SinFx(a) * r;
        AddFront(std::make_unique<CSpark8>(x, y, (r << 16) / d, WrapAngle(a + 2048), 0xF0000 / d, 1, VEL_AUTO,
                                           VEL_AUTO),
                 BLAST_LAYER);
    }
    m_scale = static_cast<int32_t>(int64_t{m_frame} / Param(P_A4_STAGGER));
}

// Steers one detached segment and moves it a step; returns false once it is back on the body. Up
// to P_A4_HUNT it chases the marker, afterwards its own body point, which is read afresh on every
// call because the boss may be moving.
bool CAttack4::Hunt() {
    const TrailPoint& home = mBodyPoint[m_index];
    if (m_frame <= Param(P_A4_HUNT)) {
        const int32_t reaim = Param(P_A4_REAIM);
        // Between re-aims the old target angle stays. With a period of 0 it keeps the aim taken at
        // launch until the hunt is over.
        if (reaim != 0 && Remainder(m_frame, reaim) == 0) {
            m_target = MarkerAngleFrom(m_x, m_y);
        }
    } else {
        const int32_t dx = home.x - m_x;
        const int32_t dy = home.y - m_y;
        // Both axes must be within 4 pixels. Clearing the flag hands the place back to the body
        // and is also what the other segments' tasks look at to see who is still out.
        if (dx > -SEGMENT_HOME && dx < SEGMENT_HOME && dy > -SEGMENT_HOME && dy < SEGMENT_HOME) {
            mBodyDetached[m_index] = 0;
            return false;
        }
        m_target = AngleOf(dx, dy);
        m_turn = Param(P_A4_RETURN_TURN);
    }
    // Brings the difference into -2048..2047 so the shorter way round is measured. From heading
    // 4000 to target 100 the wrapped difference is 196, not -3900.
    int d = WrapAngle(m_target - m_heading);
    if (d > 2047) {
        d -= 4096;
    }
    // Within one turn step the segment snaps onto its target and speeds up; otherwise it turns and
    // brakes, which tightens its curve. The two limits keep the speed from passing the top or
    // falling below the low value.
    if ((d < 0 ? -d : d) <= m_turn) {
        m_heading = m_target;
        m_speed = std::min(m_speed + Param(P_A4_ACCEL), Param(P_A4_TOP_SPEED));
    } else {
        m_heading = TurnHeading(m_heading, m_target, m_turn);
        m_speed = std::max(m_speed - Param(P_A4_BRAKE), Param(P_A4_LOW_SPEED));
    }
    m_x += AlongX(m_heading, m_speed);
    m_y += AlongY(m_heading, m_speed);
    if (m_frame % 8 == 0) {
        AddFront(std::make_unique<CSegmentPuff>(m_x, m_y, m_heading), SEGMENT_LAYER);
    }
    return true;
}

// One task per segment runs this: phase 0 waits, 1 charges, 2 waits for the launch, 3 hunts and
// returns, 4 settles who ends the attack.
bool CAttack4::Phase() {
    if (BossCeilingEnds() != m_ceilingEnds) {
        // The boss's attack ceiling has freed it: a segment that could not find its way home (or has not
        // yet left) takes its place on the body again, and the attack ends unearned.
        mBodyDetached[m_index] = 0;
        return false;
    }
    const int32_t stagger = Param(P_A4_STAGGER);
    // Segments 0 to 3 wait 4, 3, 2 and 1 staggers: 80, 60, 40 and 20 frames at a stagger of 20.
    // The product is in 64 bits so that a large stagger cannot overflow.
    if (m_phase == 0 && At(int64_t{BODY_SEGMENTS - m_index} * stagger)) {
        // The tail segment charges first.
        m_phase = 1;
        m_frame = 0;
        m_anim = 0;
    } else if (m_phase == 1) {
        Charge();
        if (At(Param(P_A4_CHARGE))) {
            m_phase = 2;
            m_frame = 0;
            m_scale = 0x10000;
        }
    }
    // This wait makes up for the different charging starts. With stagger 20, charge 60 and launch
    // delay 30, segment 3 needs 20 + 60 + 90 frames and segment 0 needs 80 + 60 + 30, so both
    // leave at frame 170.
    if (m_phase == 2 && At(int64_t{stagger} * m_index + Param(P_A4_LAUNCH))) {
        // The head segment launches first.
        m_phase = 3;
        m_frame = 0;
        // Aims at the marker but starts along the body's own direction, so the segment peels off
        // the body and curves toward the target instead of jumping to a new heading.
        m_target = MarkerAngleFrom(m_x, m_y);
        m_heading = mBodyDir[m_index];
        mBodyDetached[m_index] = 1;
        SetBossState(BS_MOVE);
    }
    // A segment that gets home checks the others one call later, through phase 4.
    if (m_phase == 3 && !Hunt()) {
        m_phase = 4;
    } else if (m_phase == 4) {
        // If another segment is still out, this task just ends and leaves the finish to it. Two
        // segments landing on the same frame can both pass the test and both set the bits.
        for (uint8_t detached : mBodyDetached) {
            if (detached != 0) {
                return false;
            }
        }
        // The last one home ends the attack, whatever befell the player.
        SetBossState(BS_ATTACK_END);
        mAttackBits |= ATTACK_SEGMENTS;
        return false;
    }
    m_anim = StepLoop(m_anim, Param(P_A4_ANIM), SEGMENT_LOOP);
    if (m_scale != 0 && mSegmentSet) {
        vlt::mMarkerHit |= mSegmentSet->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CAttack4::Draw() {
    if (m_scale == 0 || !mSegmentSet) {
        return;
    }
    mSegmentSet->DrawScaled(m_anim >> 16, m_x, m_y, m_scale);
    mSegmentSet->DrawHitRect(m_x, m_y, 0x10000);
}

CSegmentPuff::CSegmentPuff(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_cell(AngleToHalfDirection(angle, 6)) {}

// Ages the puff, tests its hit and draws it, or turns it into a chip and sparks during an erase.
bool CSegmentPuff::Update() {
    if (vlt::mEraseState != 0) {
        AddRandomChip(m_x, m_y);
        for (int i = 0; i < 3; ++i) {
            const int32_t step = SparkStep();
            const int32_t oy = static_cast<int32_t>(Random1(16)) - 32;
            const int32_t ox = static_cast<int32_t>(Random1(16)) - 32;
            AddFront(std::make_unique<CSpark8>(m_x + (ox << 16), m_y + (oy << 16), 0, 0, step, 1, VEL_AUTO,
                                               VEL_AUTO),
                     BLAST_LAYER);
        }
        return false;
    }
    // Added in 64 bits so a large step ends the puff instead of wrapping. At a step of 0x8000 it
    // is drawn 9 times, and the tenth call reaches 5.0 and ends it.
    const int64_t anim = static_cast<int64_t>(m_anim) + Param(P_PUFF_ANIM);
    if (anim >= (PUFF_FRAMES << 16)) {
        return false;
    }
    m_anim = static_cast<int32_t>(anim);
    ++m_age;
    // The age was just raised, so a limit of 10 hurts for 9 frames. The hit shape is that of the
    // first set whatever frame is showing.
    if (m_age < Param(P_PUFF_HURTS) && mPuffSets[0]) {
        vlt::mMarkerHit |= mPuffSets[0]->HitMarker(m_x, m_y, 0x10000);
    }
    // The animation frame picks the set and the direction fixed at creation picks the cell in it.
    const int frame = m_anim >> 16;
    if (frame >= 0 && mPuffSets[frame]) {
        mPuffSets[frame]->Draw(m_cell, m_x, m_y);
    }
    return true;
}

void CSegmentPuff::Draw() {
    if (mPuffSets[0]) {
        mPuffSets[0]->DrawHitRect(m_x, m_y, 0x10000);
    }
}

// ---- Attack 5: the serpents ------------------------------------------------------------------------------

CAttack5::CAttack5(CBossFrame& boss, const AttackRow& row)
    : CAttackBase(boss, row), m_target(boss.m_angle), m_heading0(boss.m_angle) {
    m_x = vlt::mBossX;
    m_y = vlt::mBossY;
    // The flag is set only when the serpent is really made, since the serpent's own End is what
    // clears it.
    if (gSerpentsBound.Admit(CSerpent::Standing(), SERPENTS_MOST)) {
        mSerpentFlags |= 1;
        AddShot(std::make_unique<CSerpent>(m_x, m_y, boss.m_angle, 1));
    }
}

// Timeline: sparks while the first serpent leaves, turning toward the marker, the second serpent
// at P_A5_SECOND, sparks again, then from P_A5_BACK the turn back to the heading the boss had at
// the start.
bool CAttack5::Phase() {
    int32_t* heading = BossAngle();
    if (!heading) {
        return false;
    }
    const int32_t sparks = Param(P_A5_SPARKS);
    const int32_t second = Param(P_A5_SECOND);
    const int32_t back = Param(P_A5_BACK);
    if (m_frame < sparks || (second < m_frame && m_frame < back)) {
        for (int i = 0; i < 10; ++i) {
            AddOutwardSpark<CSpark8>(m_x, m_y, 100);
        }
    }
    if (sparks < m_frame && m_frame < second) {
        m_target = MarkerAngleFrom(m_x, m_y);
    }
    if (At(back)) {
        m_target = m_heading0;
    }
    // The second serpent leaves along the heading the boss has turned to by now, not the one the
    // attack began with.
    if (At(second) && gSerpentsBound.Admit(CSerpent::Standing(), SERPENTS_MOST)) {
        mSerpentFlags |= 2;
        AddShot(std::make_unique<CSerpent>(m_x, m_y, *heading, 2));
    }
    // Ends as soon as the boss faces its first heading again; P_A5_LAST ends it when the turn back
    // takes longer.
    if (At(Param(P_A5_LAST)) || (m_frame > back && *heading == m_heading0)) {
        return EndWithTimer();
    }
    *heading = TurnHeading(*heading, m_target, Param(P_A5_TURN));
    return true;
}

// Kind 1 keeps its turned body pictures in sets 0 and 1, kind 2 in sets 2 and 3, so two serpents
// alive together do not overwrite each other's cells.
CSerpent::CSerpent(int32_t x, int32_t y, int32_t heading, int kind)
    : m_x(x), m_y(y), m_heading(heading), m_vx(AlongX(heading, Param(P_SERPENT_SPEED))),
      m_vy(AlongY(heading, Param(P_SERPENT_SPEED))), m_target(MarkerAngleFrom(x, y)), m_setBase(2 * kind - 2),
      m_kind(kind) {
    // Entries not yet written lie far off the field.
    std::fill(std::begin(m_ring), std::end(m_ring), TrailPoint{static_cast<int32_t>(VEL_AUTO), y, heading});
    PlayUnitSound(26);
}

// Picks a new heading when the next step would leave the field. Angles run 0 right, 1024 down,
// 2048 left, 3072 up. A slanting hit is mirrored: 2700 at the left edge becomes 3444. A hit within
// 512 of head-on turns a quarter instead, 2100 becoming 3124, so the serpent does not run back
// over its own body. In a corner the side edge is dealt with first.
void CSerpent::Bounce() {
    const int h = m_heading;
    int n = h;
    if (m_x + m_vx < 0) {
        n = h > 2560 ? 2048 - h : h > 2048 ? h + 1024 : h > 1536 ? h - 1024 : 2048 - h;
    } else if (m_x + m_vx > (639 << 16)) {
        n = h > 3584 ? h - 1024 : h > 3071 ? 2048 - h : h < 512 ? h + 1024 : 2048 - h;
    } else if (m_y + m_vy < 0) {
        n = h < 2560 ? -h : h < 3072 ? h - 1024 : h < 3584 ? h + 1024 : -h;
    } else {
        n = h < 512 ? -h : h < 1024 ? h - 1024 : h < 1536 ? h + 1024 : -h;
    }
    m_heading = WrapAngle(n);
    m_vx = AlongX(m_heading, Param(P_SERPENT_SPEED));
    m_vy = AlongY(m_heading, Param(P_SERPENT_SPEED));
}

// Homes for P_SERPENT_HOMING frames, bouncing off the field's edges, then flies straight on with
// its last velocity and may leave the field.
void CSerpent::Steer() {
    if (m_frame >= Param(P_SERPENT_HOMING)) {
        m_x += m_vx;
        m_y += m_vy;
        return;
    }
    const int32_t reaim = Param(P_SERPENT_REAIM);
    if (reaim != 0 && Remainder(m_frame, reaim) == 0) {
        m_target = MarkerAngleFrom(m_x, m_y);
    }
    m_heading = TurnHeading(m_heading, m_target, Param(P_SERPENT_TURN));
    m_vx = AlongX(m_heading, Param(P_SERPENT_SPEED));
    m_vy = AlongY(m_heading, Param(P_SERPENT_SPEED));
    const int64_t nx = static_cast<int64_t>(m_x) + m_vx, ny = static_cast<int64_t>(m_y) + m_vy;
    // On a bounce only heading and velocity change; the head stays put for that frame.
    if (nx < 0 || nx > (639LL << 16) || ny < 0 || ny > (479LL << 16)) {
        Bounce();
        return;
    }
    m_x += m_vx;
    m_y += m_vy;
}

// The ring is written downward, so larger offsets from m_ringHead are older positions. The tail
// therefore shows where the head was about ten spacings ago.
const TrailPoint& CSerpent::Tail() const {
    return m_ring[(m_ringHead + 10 * Param(P_SERPENT_SPACING)) & (SERPENT_RING - 1)];
}

// Piece 0 is the one next to the tail and higher numbers lie nearer the head. At spacing 8, piece
// 0 reads offset 64, piece 1 offset 56 and the tail offset 80.
const TrailPoint& CSerpent::Piece(int j) const {
    const int32_t p = Param(P_SERPENT_SPACING);
    return m_ring[(9 * p - 8 - j * p + m_ringHead) & (SERPENT_RING - 1)];
}

// Finds the picture turned earlier for the trail entry this piece stands on. At spacing 8, piece 0
// reads offset 64; that entry was turned at offset 8, 56 frames ago, and the cache slot lies 7 * 8
// = 56 above the latest one, wrapped into 0..95.
void CSerpent::PieceCell(int j, int* set, int* cell) const {
    const int32_t p = Param(P_SERPENT_SPACING);
    int n = (7 * p + m_turnCache + 1 - j * p) % SERPENT_TURN_CELLS;
    if (n < 0) {
        n += SERPENT_TURN_CELLS;
    }
    *set = m_setBase + (n >= SERPENT_TURN_CELLS / 2 ? 1 : 0);
    *cell = n % (SERPENT_TURN_CELLS / 2);
}

// Draws from tail to head so the head ends up on top. Tail and head are turned into a cell both
// serpents use, so each must be drawn right after its turn.
void CSerpent::DrawPieces() {
    const TrailPoint& tail = Tail();
    if (mSerpentTailSet) {
        mSerpentTailSet->RotateCell(0, *mSerpentTailSet, 1, tail.angle);
        mSerpentTailSet->Draw(1, tail.x, tail.y);
        vlt::mMarkerHit |= mSerpentTailSet->HitMarker(tail.x, tail.y, 0x10000);
    }
    for (int j = 0; j < SERPENT_PIECES; ++j) {
        const TrailPoint& p = Piece(j);
        int set = 0, cell = 0;
        PieceCell(j, &set, &cell);
        if (set >= 0 && set < SERPENT_TURN_SETS && mSerpentTurnSets[set]) {
            mSerpentTurnSets[set]->Draw(cell, p.x, p.y);
        }
        if (mSerpentBodySet) {
            vlt::mMarkerHit |= mSerpentBodySet->HitMarker(p.x, p.y, 0x10000);
        }
    }
    if (mSerpentHeadSet) {
        mSerpentHeadSet->RotateCell(0, *mSerpentHeadSet, 1, m_heading);
        mSerpentHeadSet->Draw(1, m_x, m_y);
        vlt::mMarkerHit |= mSerpentHeadSet->HitMarker(m_x, m_y, 0x10000);
    }
}

// Scatters chips and blasts along the whole body. Each lambda draws its random numbers in separate
// statements, the y offset before the x offset, to keep the sequence fixed.
void CSerpent::Shatter() {
    auto chip = [](int32_t x, int32_t y) {
        const int32_t speed = (static_cast<int32_t>(Random1(50)) + 20) << 10;
        const int32_t angle = static_cast<int32_t>(Random1(4096));
        const int32_t oy = Scatter();
        const int32_t ox = Scatter();
        AddFront(std::make_unique<CScoreChip>(x + ox, y + oy, angle, speed), CHIP_LAYER);
    };
    auto blast = [](int32_t x, int32_t y) {
        const int32_t step = SparkStep(9);
        const int32_t oy = Scatter();
        const int32_t ox = Scatter();
        AddFront(std::make_unique<CBlast32>(x + ox, y + oy, 0, 0, step, VEL_AUTO, VEL_AUTO), BLAST_LAYER);
    };
    const TrailPoint& tail = Tail();
    chip(tail.x, tail.y);
    for (int i = 0; i < 5; ++i) {
        blast(tail.x, tail.y);
    }
    for (int j = 0; j < SERPENT_PIECES; ++j) {
        const TrailPoint& p = Piece(j);
        for (int i = 0; i < 5; ++i) {
            chip(p.x, p.y);
            blast(p.x, p.y);
        }
    }
    const TrailPoint& newest = m_ring[(Param(P_SERPENT_SPACING) - 8 + m_ringHead) & (SERPENT_RING - 1)];
    for (int i = 0; i < 5; ++i) {
        chip(newest.x, newest.y);
        blast(m_x, m_y);
    }
}

// Frees this serpent's flag and returns false, so Update can end the task with it; every way out
// of Update that ends the serpent goes through here.
bool CSerpent::End() {
    mSerpentFlags &= ~(m_kind == 1 ? 1u : 2u);
    return false;
}

bool CSerpent::Update() {
    Steer();
    const auto off = [](int32_t x, int32_t y) { return Outside(x, y, -128, -128, 768, 608); };
    if (m_frame > Param(P_SERPENT_HOMING) && off(m_x, m_y)) {
        // The head alone being outside is not enough: the trail 130 entries back must have left
        // too, so the body is not cut off in view. Entries not yet written lie outside and count
        // as gone.
        const TrailPoint& behind = m_ring[(m_ringHead + 130) & (SERPENT_RING - 1)];
        if (off(behind.x, behind.y)) {
            return End();
        }
    }
    // Written after the step and before any drawing, so the pieces read this frame's trail. Moving
    // the index down makes the oldest entry the next one overwritten.
    m_ring[m_ringHead] = {m_x, m_y, m_heading};
    m_ringHead = (m_ringHead - 1) & (SERPENT_RING - 1);
    // One cached body rotation per frame.
    const int c = m_turnCache;
    const int set = m_setBase + (c >= SERPENT_TURN_CELLS / 2 ? 1 : 0);
    if (mSerpentBodySet && set >= 0 && set < SERPENT_TURN_SETS && mSerpentTurnSets[set]) {
        // Turns one body picture for the entry one spacing behind the head. The pieces further
        // back pass the same entry later and reuse the picture, so a single turn per frame serves
        // the whole body.
        const TrailPoint& e = m_ring[(m_ringHead + Param(P_SERPENT_SPACING)) & (SERPENT_RING - 1)];
        mSerpentBodySet->RotateCell(0, *mSerpentTurnSets[set], c % (SERPENT_TURN_CELLS / 2), e.angle);
    }
    // Counts down in step with m_ringHead; PieceCell relies on the two moving together.
    m_turnCache = c == 0 ? SERPENT_TURN_CELLS - 1 : c - 1;
    if (vlt::mEraseState != 0) {
        Shatter();
        return End();
    }
    DrawPieces();
    ++m_frame;
    return true;
}

void CSerpent::Draw() {
    if (mSerpentTailSet) {
        const TrailPoint& tail = Tail();
        mSerpentTailSet->DrawHitRect(tail.x, tail.y, 0x10000);
    }
    if (mSerpentBodySet) {
        for (int j = 0; j < SERPENT_PIECES; ++j) {
            const TrailPoint& p = Piece(j);
            mSerpentBodySet->DrawHitRect(p.x, p.y, 0x10000);
        }
    }
    if (mSerpentHeadSet) {
        mSerpentHeadSet->DrawHitRect(m_x, m_y, 0x10000);
    }
}

// ---- Attack 6: the formation -----------------------------------------------------------------------------

CAttack6::CAttack6(CBossFrame& boss, const AttackRow& row) : CAttackBase(boss, row) {
    // Counts the living minions first, because each one is told the total along with its slot.
    // Slots skip the dead: if minions 0, 2 and 5 live, they get slots 0, 1 and 2 of 3.
    int live = 0;
    for (int i = 0; i < boss.MinionCount(); ++i) {
        live += boss.Minion(i) ? 1 : 0;
    }
    int slot = 0;
    for (int i = 0; i < boss.MinionCount(); ++i) {
        if (::CMinion* minion = boss.Minion(i)) {
            static_cast<CMinion*>(minion)->Hold(slot++, live);
        }
    }
}

void CAttack6::ReleaseMinions() {
    // Goes through mBoss and not a kept reference, since the boss and its minions may already be
    // gone.
    if (!mBoss) {
        return;
    }
    for (int i = 0; i < mBoss->MinionCount(); ++i) {
        if (::CMinion* minion = mBoss->Minion(i)) {
            static_cast<CMinion*>(minion)->Release();
        }
    }
}

bool CAttack6::Phase() {
    if (m_phase == 0) {
        if (At(Param(P_A6_WAIT))) {
            m_phase = 1;
            m_frame = 0;
        }
        return true;
    }
    if (Every(Param(P_A6_WARP_PERIOD))) {
        AddShot(std::make_unique<CWarpShot>());
    }
    if (Every(Param(P_A6_RING_PERIOD))) {
        for (int j = 0; j < RING_SHOTS; ++j) {
            const int32_t spread = static_cast<int32_t>(Random1(32));
            // 32 shots at 128 apart fill the 4096 of a full turn. Each is shifted by its own
            // -16..15, so neighbours stay at least 97 apart and the gaps differ from ring to ring.
            AddShot(std::make_unique<CRingShot>(m_x, m_y, WrapAngle(spread - 16 + 128 * j)));
        }
    }
    if (At(Param(P_A6_LENGTH))) {
        ReleaseMinions();
        return EndWithTimer();
    }
    return true;
}

// Appears anywhere on the field, x drawn before y. Direction and velocity are fixed here, so it
// later flies toward where the marker was when the shot appeared.
CWarpShot::CWarpShot() {
    const uint32_t x = Random1(640);
    const uint32_t y = Random1(480);
    m_x = static_cast<int32_t>(x << 16);
    m_y = static_cast<int32_t>(y << 16);
    m_angle = MarkerAngleFrom(m_x, m_y);
    m_vx = AlongX(m_angle, Param(P_WARP_SPEED));
    m_vy = AlongY(m_angle, Param(P_WARP_SPEED));
}

bool CWarpShot::Update() {
    if (vlt::mEraseState != 0) {
        AddRandomChip(m_x, m_y);
        const int32_t step = SparkStep();
        // A shot still appearing has a velocity but does not move yet, so its blast stands still;
        // that of a launched one drifts on with it.
        const int32_t vx = m_launched ? m_vx : 0;
        const int32_t vy = m_launched ? m_vy : 0;
        AddFront(std::make_unique<CBlast32>(m_x, m_y, 0, 0, step, vx, vy), BLAST_LAYER);
        return false;
    }
    if (m_launched == 0) {
        const int64_t anim = static_cast<int64_t>(m_anim) + Param(P_WARP_ANIM);
        // Capped just below 13.0 so the cell stays at 12, the last one, for the whole flight. At a
        // step of 0x8000 it launches on call 26 and first moves on call 27.
        m_anim = static_cast<int32_t>(std::min<int64_t>(anim, 0xCFFFF));
        if (anim >= (13 << 16)) {
            m_launched = 1;
        }
    } else {
        m_x += m_vx;
        m_y += m_vy;
        if (Outside(m_x, m_y, -16, -16, 655, 495)) {
            return false;
        }
    }
    // Runs in both stages, so the shot already hurts while it is appearing.
    if (mWarpShotSet) {
        vlt::mMarkerHit |= mWarpShotSet->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CWarpShot::Draw() {
    if (!mWarpShotSet) {
        return;
    }
    mWarpShotSet->Draw(m_anim >> 16, m_x, m_y);
    mWarpShotSet->DrawHitRect(m_x, m_y, 0x10000);
}

} // namespace vt040
