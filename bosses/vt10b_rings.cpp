// Attacks 0x01 (ring volleys) and 0x02 (the spinning cross) and what they fire.
#include <algorithm>
#include <memory>

#include "bosses/vt10b_attacks.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/trig.h"

namespace vt10b {

namespace {

// The segment sprites hold 32 headings for each animation frame: frame 3 with heading 5 is cell 3
// * 32 + 5 = 101.
constexpr int SEGMENT_FRAMES = 12;
constexpr int SEGMENT_DIRECTIONS = 32;

const ShotStyle kCrossShotStyle{&WIDE_CULL, true, false, true};

} // namespace

// Even members come first and then the odd ones, so neighbours do not charge in succession. The
// rows list 5, 7 and 9 members and the rest of each is zeros, which RunRing keeps out by comparing
// the slot with the member count.
const int gaRingFiringOrder[RING_COUNT][9] = {
    {0, 2, 4, 1, 3},
    {0, 2, 4, 6, 1, 3, 5},
    {0, 2, 4, 6, 8, 1, 3, 5, 7},
};

// ---- 0x01: ring volleys -------------------------------------------------------------------------------

int32_t JitterDraw(int32_t jitter) {
    // Twice the jitter in 32 unsigned bits: 0 for a jitter of 0 (none) and of the least value, which draw
    // nothing.
    const uint32_t span = static_cast<uint32_t>(jitter) * 2u;
    // For a jitter of 10 the draw is 0 to 19, which the callers' subtraction of the jitter makes
    // -10 to 9.
    return span != 0 ? static_cast<int32_t>(Random1(span)) : 0;
}

CAttack1::CAttack1(CBossFrame& boss, const AttackRow& row, int32_t scale)
    : CUnitAttack(boss, row), m_startScale(scale), m_scale(scale) {
    // Each drawn within its jitter either way, the sums plain 32-bit ones that wrap.
    for (int r = 0; r < RING_COUNT; ++r) {
        const int32_t jitter = Param(P_A1_PERIOD_JITTER);
        const int32_t draw = JitterDraw(jitter);
        const int32_t period = Param(P_A1_PERIOD + r) - jitter + draw;
        // A period of 0 stands; in 64 bits, as the quotient of -1 is no trap there.
        const int32_t speed = period != 0 ? static_cast<int32_t>(int64_t{4096} / period) : 0;
        // Steps of a 4096-step turn for each update: a period of 65 gives 63, the fraction
        // dropped. The middle ring turns against the other two.
        m_ringSpeed[r] = r == 1 ? speed : -speed;
    }
    for (int r = 0; r < RING_COUNT; ++r) {
        const int32_t jitter = Param(P_A1_TURN_JITTER);
        const int32_t draw = JitterDraw(jitter);
        m_ringTurnFrames[r] = Param(P_A1_TURN_FRAMES + r) - jitter + draw;
        // The growth turns each ring onto its heading.
        m_ringAngle[r] = (Param(P_A1_HEADING + r) - Param(P_A1_GROW) * m_ringSpeed[r]) & 0xFFF;
    }
}

POINT CAttack1::MemberPoint(int r, int angle) const {
    return {m_x + CosFx(angle) * m_ringRadius[r], m_y + SinFx(angle) * m_ringRadius[r]};
}

// One ring's own cycle: states 0 and 2 turn it, 1 and 3 send its charges, and 4 leaves it at rest.
// States 2 and 3 are the final round, entered when Phase adds 2, so a ring finishes what it was
// doing and then stops instead of turning again.
void CAttack1::RunRing(int r) {
    const int n = RingMembers(r);
    int32_t& state = m_ringState[r];
    int32_t& count = m_ringCount[r];
    if (state == 0 || state == 2) {
        if (count != m_ringTurnFrames[r]) {
            m_ringAngle[r] = WrapAngle(m_ringAngle[r] + m_ringSpeed[r]);
            CountHeld(count); // a time it never meets holds it
            return;
        }
        // The turn is over: the first charge leaves in this same update.
        ++state;
        count = 0;
    }
    if (state == 1 || state == 3) {
        const int32_t c = count;
        const int32_t period = Param(P_A1_CHARGE_PERIOD);
        // 0 or below sends none.
        const int64_t slot = int64_t{c} / std::max(period, 1);
        // With a period of 8, counts 0, 8 and 16 send slots 0, 1 and 2, until every member has had
        // its turn. The divisor above is raised to 1 so that a period of 0 reaches this test
        // without a division by 0.
        if (period > 0 && Remainder(c, period) == 0 && slot < n) {
            const int m = gaRingFiringOrder[r][slot];
            // The spacing is a whole number of steps, 819 for five members. DrawRings uses the
            // same one, which keeps a charge on its member. The charge faces a + 2048, towards the
            // centre.
            const int a = WrapAngle((4096 / n) * m + m_ringAngle[r]);
            const POINT p = MemberPoint(r, a);
            AddUnitTask(std::make_unique<CAttack1Charge>(p.x, p.y, WrapAngle(a + 2048), r), Param(P_A1_LAYER),
                        0);
        }
        // The cycle's length grows with the ring: 8 for each of 5 members, a charge period of 8
        // and a rest of 20 end it at count 68.
        if (c == Param(P_A1_FIRE_PER_MEMBER) * n + Param(P_A1_CHARGE_PERIOD) + Param(P_A1_FIRE_REST)) {
            state = state == 3 ? 4 : 0;
            count = 0;
        }
    }
    CountHeld(count);
}

bool CAttack1::Phase() {
    const int32_t grow = Param(P_A1_GROW);
    const int32_t shrink = Param(P_A1_SHRINK);
    switch (m_phase) {
    case 0:
        NextPhaseAt(P_A1_WAIT);
        break;
    case 1:
        // Grows from the start scale to full size: from 0x4000, halfway gives 0xA000. The growth
        // time is a divisor and has to be above 0.
        m_scale = static_cast<int32_t>(static_cast<int64_t>(0x10000 - m_startScale) * m_frame / grow) +
                  m_startScale;
        for (int r = 0; r < RING_COUNT; ++r) {
            m_ringAngle[r] = WrapAngle(m_ringAngle[r] + m_ringSpeed[r]);
        }
        if (At(grow)) {
            for (int r = 0; r < RING_COUNT; ++r) {
                m_ringRadius[r] = Param(P_A1_RADIUS + r);
            }
            NextPhase();
        } else {
            for (int r = 0; r < RING_COUNT; ++r) {
                m_ringRadius[r] =
                    static_cast<int32_t>(static_cast<int64_t>(Param(P_A1_RADIUS + r)) * m_frame / grow);
            }
        }
        break;
    case 2:
        NextPhaseAt(P_A1_PHASE2);
        break;
    case 3:
        NextPhaseAt(P_A1_PHASE3);
        break;
    case 4: {
        const int32_t last = Param(P_A1_LAST_CYCLE);
        if (At(last)) {
            // Moves 0 to 2 and 1 to 3. It must happen once, as a second addition would push the
            // states past the 4 that RunRing stops at.
            for (int32_t& state : m_ringState) {
                state += 2;
            }
        }
        // Read before the rings run, so the phase ends in the update after the last ring has come
        // to rest.
        const bool stopped =
            std::all_of(std::begin(m_ringState), std::end(m_ringState), [](int32_t s) { return s == 4; });
        if (m_frame > last && stopped) {
            NextPhase();
        }
        for (int r = 0; r < RING_COUNT; ++r) {
            RunRing(r);
        }
        break;
    }
    case 5:
        NextPhaseAt(P_A1_PHASE5);
        break;
    case 6:
        NextPhaseAt(P_A1_PHASE6);
        break;
    default: {
        if (At(shrink)) {
            return EndWithTimer();
        }
        const int32_t left = shrink - m_frame;
        // The share left, in 16.16: with 15 of 60 updates to go it is 0x4000, and a radius of 100
        // is down to 25.
        const auto k = static_cast<int32_t>((static_cast<int64_t>(left) << 16) / shrink);
        for (int r = 0; r < RING_COUNT; ++r) {
            m_ringRadius[r] = static_cast<int32_t>((static_cast<int64_t>(Param(P_A1_RADIUS + r)) * k) >> 16);
        }
        m_scale = static_cast<int32_t>(static_cast<int64_t>(left) * (0x10000 - m_startScale) / shrink) +
                  m_startScale;
        break;
    }
    }
    if (m_phase > 0) {
        DrawRings();
    }
    return true;
}

void CAttack1::DrawRings() const {
    if (!mRingMemberSprites) {
        return;
    }
    const bool glowing = m_phase >= 3 && m_phase <= 5;
    for (int r = 0; r < RING_COUNT; ++r) {
        const int n = RingMembers(r);
        for (int m = 0; m < n; ++m) {
            const int a = WrapAngle(m_ringAngle[r] + m * (4096 / n));
            const POINT p = MemberPoint(r, a);
            // Each member's sprite faces the centre, as its charge does.
            mRingMemberSprites->DrawScaled(AngleToDirection(WrapAngle(a + 2048), 5), p.x, p.y, m_scale);
            if (glowing && mChargeSprites[r]) {
                mChargeSprites[r]->Draw(0, p.x, p.y);
            }
        }
    }
}

CAttack1Charge::CAttack1Charge(int32_t x, int32_t y, int angle, int ring)
    : m_ring(ring), m_x(x), m_y(y), m_angle(angle) {}

// A charge looks at mStageClear and not at mEraseState, so an erase that removes rays and segments
// lets it run on and still send its ray.
bool CAttack1Charge::Update() {
    if (vlt::mStageClear != 0) {
        return false;
    }
    const int32_t rayAge = Param(P_A1_RAY_AGE);
    if (m_frame == rayAge) {
        const int32_t offset = Param(P_A1_RAY_OFFSET);
        AddUnitTask(std::make_unique<CAttack1Ray>(m_x + CosFx(m_angle) * offset,
                                                  m_y + SinFx(m_angle) * offset, m_angle, m_ring),
                    SHOT_LAYER, 0);
        PlayEffectSound(SOUND_RAY);
    }
    m_anim += m_frame < rayAge ? Param(P_A1_CHARGE_ANIM) : Param(P_A1_CHARGE_ANIM_AFTER);
    // The count of cells is compared in 16.16: 8 cells end the charge at 0x80000. If they run out
    // before the ray's age, no ray leaves.
    if (m_anim >= Param(P_A1_CHARGE_CELLS) << 16) {
        return false;
    }
    if (const SpriteSet* set = mChargeSprites[m_ring].get()) {
        set->Draw(m_anim >> 16, m_x, m_y);
        vlt::mMarkerHit |= set->HitMarker(m_x, m_y, 0x10000);
    }
    CountHeld(m_frame); // held at its greatest: a charge whose cells never run out glows on
    return true;
}

void CAttack1Charge::Draw() {
    if (const SpriteSet* set = mChargeSprites[m_ring].get()) {
        set->DrawHitRect(m_x, m_y, 0x10000);
    }
}

CAttack1Ray::CAttack1Ray(int32_t x, int32_t y, int angle, int ring)
    : m_x(x), m_y(y), m_angle(angle), m_vx(StepX(angle, Param(P_A1_RAY_SPEED))),
      m_vy(StepY(angle, Param(P_A1_RAY_SPEED))), m_ring(ring) {}

bool CAttack1Ray::Update() {
    if (vlt::mEraseState != 0) {
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    // A ray may start outside the wide box, since its charge can stand near or past the edge.
    // Leaving the box ends it once it has been inside.
    if (!m_entered) {
        if (Inside(m_x, m_y, WIDE_CULL)) {
            m_entered = 1;
        }
        // One that never enters gives up far outside.
        if (!Inside(m_x, m_y, FAR_CULL)) {
            return false;
        }
    } else if (!Inside(m_x, m_y, WIDE_CULL)) {
        return false;
    }
    m_acc += Param(P_A1_SEGMENT_RATE); // a plain sum: at most one a frame
    // The ray itself is not drawn or tested for hits here: the segments it drops do both. A rate
    // of 0x8000 drops one every second update.
    if (m_acc >= 0x10000) {
        m_acc -= 0x10000;
        AddUnitTask(std::make_unique<CAttack1Segment>(m_x, m_y, m_angle, m_ring), SHOT_LAYER, 0);
    }
    return true;
}

CAttack1Segment::CAttack1Segment(int32_t x, int32_t y, int angle, int ring)
    : m_x(x), m_y(y), m_angle(angle), m_cell(AngleToHalfDirection(angle, 6)), m_ring(ring) {}

bool CAttack1Segment::Update() {
    if (vlt::mEraseState != 0) {
        SpawnEraseBurst(m_x, m_y, 3, ERASE_SPARK_8B, 0); // its sparks at the back
        return false;
    }
    m_anim += Param(P_A1_SEGMENT_ANIM);
    if ((m_anim >> 16) >= SEGMENT_FRAMES) {
        return false;
    }
    // The three rings' segments share one hit rectangle.
    if (m_anim < Param(P_A1_SEGMENT_HURTS) && mSegmentSprites[0]) {
        vlt::mMarkerHit |= mSegmentSprites[0]->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CAttack1Segment::Draw() {
    if (const SpriteSet* set = mSegmentSprites[m_ring].get()) {
        set->Draw((m_anim >> 16) * SEGMENT_DIRECTIONS + m_cell, m_x, m_y);
    }
    if (mSegmentSprites[0]) {
        mSegmentSprites[0]->DrawHitRect(m_x, m_y, 0x10000);
    }
}

// ---- 0x02: the spinning cross -------------------------------------------------------------------------

void CrossPoints(int32_t x, int32_t y, int32_t cx, int32_t cy, POINT (&points)[4]) {
    // Each point is the one before it turned a quarter: offsets (30, 10), (-10, 30), (-30, -10)
    // and (10, -30) for an arm of (30, 10). One sine and cosine thus serve all four tips, for the
    // volleys, the arms and the afterimages.
    points[0] = {x + cx, y + cy};
    points[1] = {x - cy, y + cx};
    points[2] = {x - cx, y - cy};
    points[3] = {x + cy, y - cx};
}

CAttack2::CAttack2(CBossFrame& boss, const AttackRow& row) : CUnitAttack(boss, row) {}

void CAttack2::Offset(int32_t* cx, int32_t* cy) const {
    *cx = CosFx(m_angle) * m_radius;
    *cy = SinFx(m_angle) * m_radius;
}

bool CAttack2::Phase() {
    switch (m_phase) {
    case 0:
        NextPhaseAt(P_A1_WAIT);
        break;
    case 1:
        m_radius = static_cast<int32_t>(int64_t{Param(P_A2_RADIUS)} * m_frame / Param(P_A2_GROW));
        NextPhaseAt(P_A2_GROW);
        break;
    case 2: {
        // Leaves the switch ahead of the firing, so the phase's last update sends no lasers or
        // volley.
        if (At(Param(P_A2_FIRE))) {
            NextPhase();
            break;
        }
        for (int k = 0; k < 3; ++k) {
            if (!gLaserBound.Admit(CAttack2Laser::Standing(), LASERS_MOST)) {
                gLaserBound.Refuse(2 - k); // and the rest of the frame's three
                break;
            }
            const int angle = static_cast<int>(Random1(4096));
            AddUnitTask(std::make_unique<CAttack2Laser>(m_x, m_y, angle, k), SHOT_LAYER, 0);
        }
        // Turned in every update, not just when a volley is due: a turn of 10 and a period of 8
        // set successive volleys 80 steps apart.
        m_emitAngle = WrapAngle(Param(P_A2_VOLLEY_TURN) + m_emitAngle);
        if (Every(Param(P_A2_VOLLEY_PERIOD))) {
            // Every arm tip, as the cross stood before this update's spin, fires a four-way cross.
            int32_t cx = 0, cy = 0;
            Offset(&cx, &cy);
            POINT tips[4];
            CrossPoints(m_x, m_y, cx, cy, tips);
            // Four quarter turns bring the angle back to where it began, so all four tips fire
            // along the same headings, 16 shots a volley.
            int a = m_emitAngle;
            for (const POINT& tip : tips) {
                for (int i = 0; i < 4; ++i) {
                    AddUnitTask(std::make_unique<CAttack2Shot>(tip.x, tip.y, a), SHOT_LAYER, 0);
                    a = WrapAngle(a + 1024);
                }
            }
        }
        break;
    }
    default:
        // The arms are no longer drawn in this phase. It counts at the afterimages' own rate to
        // the same limit, which gives the last of them time to fade before the attack ends.
        m_anim += Param(P_A2_FADE);
        if (m_anim >= 0x100000) {
            return EndWithTimer();
        }
        break;
    }
    m_angle = WrapAngle(Param(P_A2_SPIN) + m_angle);
    if (m_phase == 1 || m_phase == 2) {
        int32_t cx = 0, cy = 0;
        Offset(&cx, &cy);
        if (Every(Param(P_A2_AFTERIMAGE_PERIOD))) {
            // The arguments pair the centre with the offset on each axis: x and cx, then y and cy.
            AddUnitTask(std::make_unique<CAttack2Afterimage>(m_x, cx, m_y, cy), Param(P_A2_AFTERIMAGE_LAYER),
                        0);
        }
        if (mArmSprites) {
            POINT tips[4];
            CrossPoints(m_x, m_y, cx, cy, tips);
            for (const POINT& tip : tips) {
                mArmSprites->Draw(0, tip.x, tip.y);
            }
        }
    }
    return true;
}

// Keeps the centre and offset it was given, so it fades where the arms stood. A fade of 0x4000
// lasts 64 updates, through cells 0 to 15.
bool CAttack2Afterimage::Update() {
    m_anim += Param(P_A2_FADE);
    if (m_anim >= 0x100000) {
        return false;
    }
    if (mArmSprites) {
        POINT tips[4];
        CrossPoints(m_x, m_y, m_dx, m_dy, tips);
        for (const POINT& tip : tips) {
            mArmSprites->Draw(m_anim >> 16, tip.x, tip.y);
        }
    }
    return true;
}

CAttack2Laser::CAttack2Laser(int32_t x, int32_t y, int angle, int k)
    : m_x(x), m_y(y), m_angle(angle), m_cell(AngleToHalfDirection(angle, 6)) {
    // Nothing culls a standing laser, which stretches for ever: its speeds, length and points are plain
    // 32-bit sums and products that wrap.
    const int32_t speed = Param(P_A2_LASER_STEP) * k + Param(P_A2_LASER_SPEED);
    m_vx = StepX(angle, speed);
    m_vy = StepY(angle, speed);
}

// The gap between neighbouring points, not the whole laser: Point counts from the tail at 0 to the
// head at 5, so the laser spans five of these.
POINT CAttack2Laser::Length() const {
    return {StepX(m_angle, m_length), StepY(m_angle, m_length)};
}

POINT CAttack2Laser::Point(const POINT& length, int m) const {
    return {m_x + m * length.x, m_y + m * length.y};
}

bool CAttack2Laser::Update() {
    if (vlt::mEraseState != 0) {
        // Three chips along it, all at the speed of the fastest of a spawn's lasers.
        const int32_t speed = Param(P_A2_LASER_STEP) * 5 + Param(P_A2_LASER_SPEED);
        const int32_t lx = StepX(m_angle, m_length);
        const int32_t ly = StepY(m_angle, m_length);
        int32_t px = m_x, py = m_y;
        for (int i = 0; i < 3; ++i) {
            SpawnShotChip(px, py, m_angle, speed, false);
            // The whole span is five gaps, so each chip stands a third of it on from the last:
            // with lx at 30 they fall at 0, 50 and 100 of 150.
            px += 5 * lx / 3;
            py += 5 * ly / 3;
        }
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    // m_x and m_y are the tail, so the laser stays until that has left the box, however far out
    // the head is.
    if (!Inside(m_x, m_y, LASER_CULL)) {
        return false;
    }
    // Every update widens each gap by one step, so the head draws away from the tail by five.
    m_length += Param(P_A2_LASER_STEP);
    if (const SpriteSet* set = mLaserSprites[0].get()) {
        const POINT length = Length();
        for (int m = 0; m <= 5; ++m) {
            const POINT p = Point(length, m);
            vlt::mMarkerHit |= set->HitMarker(p.x, p.y, 0x10000);
        }
    }
    return true;
}

void CAttack2Laser::Draw() {
    static constexpr int kRows[6] = {7, 5, 3, 2, 1, 0}; // from the tail to the head
    // In halves of 0x10000, and it picks the picture: a gap under 0x8000 shows one cell at the
    // head, one from 0x8000 up to 0x20000 a whole short laser, and a longer one six pieces. A gap
    // of 0x12000 gives k = 2 and short set 1.
    const int32_t k = m_length / 32768;
    const POINT length = Length();
    const POINT head = Point(length, 5);
    if (k == 0) {
        if (mLaserSprites[0]) {
            mLaserSprites[0]->Draw(m_cell, head.x, head.y);
        }
    } else if (k >= 1 && k <= 3) {
        if (mShortLaserSprites[k - 1]) {
            mShortLaserSprites[k - 1]->Draw(AngleToDirection(m_angle, 6), head.x, head.y);
        }
    } else {
        for (int m = 0; m <= 5; ++m) {
            if (mLaserSprites[kRows[m]]) {
                const POINT p = Point(length, m);
                mLaserSprites[kRows[m]]->Draw(m_cell, p.x, p.y);
            }
        }
    }
    if (mLaserSprites[0]) {
        // Rectangles are drawn at all six points whichever picture was chosen, as Update tests all
        // six at every length.
        for (int m = 0; m <= 5; ++m) {
            const POINT p = Point(length, m);
            mLaserSprites[0]->DrawHitRect(p.x, p.y, 0x10000);
        }
    }
}

CAttack2Shot::CAttack2Shot(int32_t x, int32_t y, int angle)
    : CShotBase(x, y, angle, Param(P_A2_SHOT_SPEED), mCrossShotSprites.get(), kCrossShotStyle) {
    // Set after the base constructor has run, so the shot shows cell 0 whatever its heading.
    m_cell = 0;
}

} // namespace vt10b
