/*
 * Times the volley attacks and a partner task that fires beside them, and steps the projectiles
 * they release. Firing starts from the four body points that the boss publishes and from the head,
 * with frame parameters deciding when a volley is due and when the attack ends. Some projectiles
 * spawn others: a burst shot leaves a standing burst where it stops, and an emitter drops a blob
 * on each frame of its flight. While vlt::mEraseState is set, projectiles stepped here end
 * themselves, mostly leaving chips and sparks. Attack 1 must render its wheel pictures before the
 * wheels that show them are fired.
 */
#include <algorithm>
#include <memory>

#include "bosses/vt040_attacks.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/trig.h"

namespace vt040 {

namespace {

// One past the last body index, so a loop up to and including it visits the body points first and
// then the head.
inline constexpr int HEAD_POINT = BODY_SEGMENTS;
// 640 of 4096 units is 56.25 degrees to either side of the point's direction.
inline constexpr int32_t PAIR_SPREAD = 640;
inline constexpr int32_t WHEEL_START_SCALE = 25395;
inline constexpr int32_t WHEEL_HALF_BAR = 30; // pixels from the middle to either end
inline constexpr int WHEEL_BLOCK = 10;
inline constexpr int WHEEL_CELLS = 30;
inline constexpr int32_t BLOB_LOOP = 16 << 16;

const ShotStyle kVolleyShotStyle{&SHOT_CULL, false, false, true};

// A volley is due on the frames first + period, first + 2 period, ...
bool VolleyDue(int32_t frame, int32_t first, int32_t period) {
    // With first = 30 and period = 20 the volleys come at 50, 70 and so on; frame 30 itself is not
    // due. The period is tested before the remainder, so a zero period means no volley instead of
    // a division by zero.
    return frame > first && period != 0 && (static_cast<int64_t>(frame) - first) % period == 0;
}

// True when a whole volley may start beside the wheels standing; a refused volley counts all its wheels.
bool AdmitWheelVolley() {
    const int64_t after = int64_t{CWheelShot::Standing()} + WHEELS_A_VOLLEY;
    // The bound is told the total this volley would bring even if it is then refused. Because
    // refusals are counted, call this once per due volley, as the short-circuit in CAttack1::Phase
    // does.
    gWheelsBound.Reach(after);
    if (after <= WHEELS_MOST) {
        return true;
    }
    gWheelsBound.Refuse(WHEELS_A_VOLLEY);
    return false;
}

} // namespace

int VolleyKind(const AttackRow& row) {
    // One of the three bits is enough to select kind 1.
    return (row.mBit & (ATTACK_FANS_EX | ATTACK_WHEELS_EX | ATTACK_BLOBS_EX)) != 0 ? 1 : 0;
}

// ---- The partner -----------------------------------------------------------------------------------------

CPairVolley::CPairVolley(int32_t x, int32_t y, int32_t angle, int32_t kind)
    : m_kind(kind), m_x(x), m_y(y), m_angle(angle) {}

// The head position and angle are the copies taken at construction, while the body points are read
// from the globals at the moment of firing. The task thus needs no pointer to the boss.
bool CPairVolley::Update() {
    if (vlt::mStageClear != 0) {
        return false;
    }
    if (VolleyDue(m_frame, Param(P_PAIR_FIRST), Param(P_PAIR_PERIOD))) {
        for (int k = 0; k <= HEAD_POINT; ++k) {
            const bool head = k == HEAD_POINT;
            const int32_t x = head ? m_x : mBodyPoint[k].x;
            const int32_t y = head ? m_y : mBodyPoint[k].y;
            const int a = head ? m_angle : mBodyPoint[k].angle;
            for (int side : {-1, 1}) {
                const int angle = WrapAngle(a + side * PAIR_SPREAD);
                // The first arm is converted explicitly because two unique_ptr types of unrelated
                // shot classes have no common type for the conditional operator.
                AddShot(m_kind == 0 ? std::unique_ptr<CTask>(std::make_unique<CPairShot>(x, y, angle))
                                    : std::make_unique<CBurstShot>(x, y, angle));
            }
        }
    }
    // Tested after the volley, so one that falls due on the last frame is still fired.
    if (m_frame == Param(P_PAIR_LAST)) {
        return false;
    }
    ++m_frame;
    return true;
}

// ---- The volley attacks ----------------------------------------------------------------------------------

CVolleyAttack::CVolleyAttack(CBossFrame& boss, const AttackRow& row)
    : CAttackBase(boss, row), m_angle(boss.m_angle), m_kind(VolleyKind(row)) {}

// An index outside the body range means the head, so HEAD_POINT needs no case of its own and the
// arrays are not overrun.
FirePoint CVolleyAttack::Point(int k) const {
    if (k >= 0 && k < BODY_SEGMENTS) {
        return {mBodyPoint[k].x, mBodyPoint[k].y, mBodyPoint[k].angle};
    }
    return {m_x, m_y, m_angle};
}

bool CAttack0::Phase() {
    if (VolleyDue(m_frame, Param(P_A0_FIRST), Param(P_A0_PERIOD))) {
        for (int k = 0; k <= HEAD_POINT; ++k) {
            const FirePoint p = Point(k);
            // A point fires nine shots 256 units apart, from -1024 to +1024, which is half a
            // circle in steps of 22.5 degrees. The two outermost use the edge picture; with five
            // points a volley has 45 shots.
            AddShot(std::make_unique<CFanShot>(p.x, p.y, WrapAngle(p.angle - 1024), true));
            for (int step = -3; step <= 3; ++step) {
                AddShot(std::make_unique<CFanShot>(p.x, p.y, WrapAngle(p.angle + step * 256), false));
            }
            AddShot(std::make_unique<CFanShot>(p.x, p.y, WrapAngle(p.angle + 1024), true));
        }
    }
    if (At(Param(P_A0_LAST))) {
        return EndWithTimer();
    }
    return true;
}

CAttack1::CAttack1(CBossFrame& boss, const AttackRow& row)
    : CVolleyAttack(boss, row), m_cellBase(mWheelCellBase) {
    // The base moves through 0, 10, 20 and back to 0, so wheels still flying from the previous two
    // attacks keep their pictures while this one renders its own block. The initializer has
    // already saved the old value.
    mWheelCellBase = (mWheelCellBase + WHEEL_BLOCK) % WHEEL_CELLS;
}

bool CAttack1::Phase() {
    // The pictures of the wheels, rendered one point every second frame: the head, then body points 0..3.
    if (m_step != 0 && (m_frame >> 1) == m_step) {
        const int angle = m_step == 1 ? m_angle : Point(m_step - 2).angle;
        if (mWheelSourceSet && mWheelSet) {
            // A point owns two neighbouring cells. Step 1 fills base + 0 and 1 for the head, step
            // 3 fills base + 4 and 5 for body point 1, which is where the firing loop below looks
            // for k = 1.
            const int cell = m_cellBase + 2 * m_step - 2;
            mWheelSourceSet->RotateCell(0, *mWheelSet, cell, angle);
            mWheelSourceSet->RotateCell(1, *mWheelSet, cell + 1, angle);
        }
        // After step 5 the zero switches rendering off for the rest of the attack. That step falls
        // on frame 10, so the first volley should be due later than that.
        m_step = m_step + 1 == 6 ? 0 : m_step + 1;
    }
    // A volley comes whole or not at all, and only while it leaves at most WHEELS_MOST standing.
    if (VolleyDue(m_frame, Param(P_A1_FIRST), Param(P_A1_PERIOD)) && AdmitWheelVolley()) {
        for (int k = 0; k < BODY_SEGMENTS; ++k) {
            const FirePoint p = Point(k);
            AddShot(std::make_unique<CWheelShot>(p.x, p.y, p.angle, m_cellBase + 2 + 2 * k));
        }
        AddShot(std::make_unique<CWheelShot>(m_x, m_y, m_angle, m_cellBase));
        PlayUnitSound(17);
    }
    if (At(Param(P_A1_LAST))) {
        return EndWithTimer();
    }
    return true;
}

bool CAttack2::Phase() {
    if (At(Param(P_A2_FIRE))) {
        PlayUnitSound(16);
        for (int k = 0; k <= HEAD_POINT; ++k) {
            const FirePoint p = Point(k);
            AddShot(std::make_unique<CTrailEmitter>(p.x, p.y, p.angle));
        }
    }
    if (At(Param(P_A2_LAST))) {
        return EndWithTimer();
    }
    return true;
}

// ---- Shots -----------------------------------------------------------------------------------------------

CPairShot::CPairShot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_PAIR_SHOT_SPEED), mPairShotSet.get(), kVolleyShotStyle) {
    // Four bits give 16 directions, one for each cell of the pair shot's art.
    m_cell = AngleToDirection(angle, 4);
}

// The edge flag changes only the picture set; speed and style are those of the other fan shots.
CFanShot::CFanShot(int32_t x, int32_t y, int32_t angle, bool edge)
    : CShotBase(x, y, angle, Param(P_FAN_SHOT_SPEED), edge ? mFanEdgeShotSet.get() : mFanShotSet.get(),
                kVolleyShotStyle) {}

CBurstShot::CBurstShot(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_speed(Param(P_BURST_SPEED)), m_cell(AngleToDirection(angle, 5)) {}

bool CBurstShot::Update() {
    // The speed keeps P_BURST_KEEP / 256 of itself each frame: with 240, a speed of 4.0 becomes
    // 3.75. The product is formed in 64 bits before the shift.
    m_speed = static_cast<int32_t>((static_cast<int64_t>(Param(P_BURST_KEEP)) * m_speed) >> 8);
    m_travelled += m_speed;
    const int32_t dx = AlongX(m_angle, m_speed);
    const int32_t dy = AlongY(m_angle, m_speed);
    m_x += dx;
    m_y += dy;
    // Range, low speed or the field's edge ends the flight. The speed test matters because a
    // shrinking speed might never cover the full range. This precedes the erase test, so a shot
    // stopping on an erase frame still turns into a burst, which handles the erase itself.
    if (m_travelled >= Param(P_BURST_RANGE) || m_speed < Param(P_BURST_SLOWEST) ||
        Outside(m_x, m_y, 2, 2, 637, 477)) {
        AddShot(std::make_unique<CBurst>(m_x, m_y));
        return false;
    }
    if (vlt::mEraseState != 0) {
        // The chip gets the starting speed, not the reduced one, while the blast below inherits
        // this frame's actual motion.
        AddFront(std::make_unique<CScoreChip>(m_x, m_y, m_angle, Param(P_BURST_SPEED)), CHIP_LAYER);
        const int32_t step = SparkStep();
        AddFront(std::make_unique<CBlast32>(m_x, m_y, 0, 0, step, dx, dy), BLAST_LAYER);
        return false;
    }
    if (mBurstShotSet) {
        vlt::mMarkerHit |= mBurstShotSet->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CBurstShot::Draw() {
    if (!mBurstShotSet) {
        return;
    }
    mBurstShotSet->Draw(m_cell, m_x, m_y);
    mBurstShotSet->DrawHitRect(m_x, m_y, 0x10000);
}

CBurst::CBurst(int32_t x, int32_t y) : m_x(x), m_y(y) {}

// Gives null for a frame outside the table as well as for a set that is not loaded, so callers
// need just one test.
const SpriteSet* CBurst::FrameSet() const {
    const int frame = m_anim >> 16;
    return frame >= 0 && frame < BURST_FRAMES ? mBurstSets[frame].get() : nullptr;
}

bool CBurst::Update() {
    if (vlt::mEraseState != 0) {
        AddRandomChip(m_x, m_y);
        for (int i = 0; i < 4; ++i) {
            const int32_t step = SparkStep();
            // The vertical offset is drawn before the horizontal one; swapping the lines would
            // change the random sequence. Both lie in -32..31 pixels.
            const int32_t oy = static_cast<int32_t>(Random1(64)) - 32;
            const int32_t ox = static_cast<int32_t>(Random1(64)) - 32;
            AddFront(std::make_unique<CBlast32>(m_x + (ox << 16), m_y + (oy << 16), 0, 0, step, 0, 0),
                     BLAST_LAYER);
        }
        return false;
    }
    const int64_t anim = static_cast<int64_t>(m_anim) + Param(P_BURST_ANIM);
    // The end is checked before the counter is stored, so m_anim stays below 19 << 16 and FrameSet
    // sees only frames 0..18.
    if (anim >= (BURST_FRAMES << 16)) {
        return false;
    }
    m_anim = static_cast<int32_t>(anim);
    if (const SpriteSet* set = FrameSet()) {
        vlt::mMarkerHit |= set->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CBurst::Draw() {
    if (const SpriteSet* set = FrameSet()) {
        set->Draw(0, m_x, m_y);
        set->DrawHitRect(m_x, m_y, 0x10000);
    }
}

// m_hx and m_hy lead from the middle to one end of the bar, at right angles to the heading: (-sin,
// cos) times 30 pixels. A wheel with heading 0 moves along x with its ends 30 pixels above and
// below.
CWheelShot::CWheelShot(int32_t x, int32_t y, int32_t angle, int32_t cell)
    : m_x(x), m_y(y), m_angle(angle), m_vx(AlongX(angle, Param(P_WHEEL_SPEED))),
      m_vy(AlongY(angle, Param(P_WHEEL_SPEED))), m_hx(SinFx(angle) * -WHEEL_HALF_BAR),
      m_hy(CosFx(angle) * WHEEL_HALF_BAR), m_cell(cell), m_scale(WHEEL_START_SCALE) {}

bool CWheelShot::Update() {
    if (vlt::mEraseState != 0) {
        Shatter();
        return false;
    }
    if (m_scale < 0x10000) {
        // From 25395 it takes 40 updates of 1024 to reach full scale, and the min stops the last
        // one at 65536. The end offsets are recomputed with the scale, since the hit boxes sit on
        // them. Sine, 30 and scale multiplied exceed 32 bits, hence the wide product.
        m_scale = std::min(m_scale + 1024, 0x10000);
        m_hx = static_cast<int32_t>((-static_cast<int64_t>(SinFx(m_angle)) * WHEEL_HALF_BAR * m_scale) >> 16);
        m_hy = static_cast<int32_t>((static_cast<int64_t>(CosFx(m_angle)) * WHEEL_HALF_BAR * m_scale) >> 16);
    }
    m_x += m_vx;
    m_y += m_vy;
    // The margin of 48 pixels exceeds the half bar of 30, so a wheel is not removed while an end
    // is still in view.
    if (Outside(m_x, m_y, -48, -48, 687, 527)) {
        return false;
    }
    if (mWheelSet) {
        // The second picture is drawn in this pass and the first one in Draw, so the two belong to
        // different drawing passes.
        mWheelSet->DrawScaled(m_cell + 1, m_x, m_y, m_scale);
    }
    if (mWheelHitSet) {
        // Only the two ends can hit, with boxes of constant size; the middle of the bar is not
        // tested.
        vlt::mMarkerHit |= mWheelHitSet->HitMarker(m_x + m_hx, m_y + m_hy, 0x10000);
        vlt::mMarkerHit |= mWheelHitSet->HitMarker(m_x - m_hx, m_y - m_hy, 0x10000);
    }
    return true;
}

void CWheelShot::Shatter() {
    const int32_t speed = (static_cast<int32_t>(Random1(50)) + 20) << 10;
    AddFront(std::make_unique<CScoreChip>(m_x, m_y, m_angle, speed), CHIP_LAYER);
    // A wheel still growing leaves just its chip.
    if (m_scale < 0x10000) {
        return;
    }
    // Sparks round the outline of the bar.
    const int64_t c = CosFx(m_angle), s = SinFx(m_angle);
    for (int j = 0; j < 32; ++j) {
        const int b = 128 * j;
        // The 32 points go once round an ellipse with half axes 16 and 30, which is then turned by
        // the wheel's angle. For angle 0 and j = 8, b is 1024 and the point is (0, 30), one end of
        // the bar.
        const int64_t ox = 16LL * CosFx(b), oy = 30LL * SinFx(b);
        const auto x = static_cast<int32_t>(m_x + ((ox * c - oy * s) >> 16));
        const auto y = static_cast<int32_t>(m_y + ((ox * s + oy * c) >> 16));
        const int32_t sparkSpeed = (static_cast<int32_t>(Random2(50)) + 20) << 10;
        const int32_t a1 = static_cast<int32_t>(Random2(80));
        const int32_t a2 = static_cast<int32_t>(Random2(80));
        // Subtracting 80 centres the sum of the two draws on the wheel's heading, so the sparks
        // scatter mostly forward.
        const int32_t angle = WrapAngle(a1 + a2 + m_angle - 80);
        const int32_t step = SparkStep();
        AddFront(std::make_unique<CSpark8B>(x, y, sparkSpeed, angle, step, 1, VEL_AUTO, VEL_AUTO),
                 BLAST_LAYER);
    }
}

void CWheelShot::Draw() {
    if (mWheelSet) {
        mWheelSet->DrawScaled(m_cell, m_x, m_y, m_scale);
    }
    if (mWheelHitSet) {
        mWheelHitSet->DrawHitRect(m_x + m_hx, m_y + m_hy, 0x10000);
        mWheelHitSet->DrawHitRect(m_x - m_hx, m_y - m_hy, 0x10000);
    }
}

CTrailEmitter::CTrailEmitter(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_vx(AlongX(angle, Param(P_EMITTER_SPEED))),
      m_vy(AlongY(angle, Param(P_EMITTER_SPEED))) {}

bool CTrailEmitter::Update() {
    if (vlt::mEraseState != 0) {
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    if (Outside(m_x, m_y, -20, -20, 659, 499)) {
        return false;
    }
    // The blobs stay where they are dropped, so their spacing equals the emitter's speed. The
    // emitter itself has no picture or hit test.
    AddShot(std::make_unique<CBlob>(m_x, m_y, m_angle));
    return true;
}

CBlob::CBlob(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_cell(AngleToHalfDirection(angle, 6)) {}

bool CBlob::Update() {
    if (vlt::mEraseState != 0) {
        AddRandomChip(m_x, m_y);
        for (int i = 0; i < 3; ++i) {
            const int32_t step = SparkStep();
            const int32_t angle = static_cast<int32_t>(Random2(4096));
            const int32_t speed = (static_cast<int32_t>(Random2(50)) + 20) << 10;
            AddFront(std::make_unique<CSpark8B>(m_x, m_y, speed, angle, step, 1, VEL_AUTO, VEL_AUTO),
                     BLAST_LAYER);
        }
        return false;
    }
    const int64_t anim = static_cast<int64_t>(m_anim) + Param(P_BLOB_ANIM);
    // The counter ends the blob instead of wrapping, which also limits the age used in Draw to
    // 0..15.
    if (anim >= BLOB_LOOP) {
        return false;
    }
    m_anim = static_cast<int32_t>(anim);
    // The threshold is compared with the 16.16 counter, not a whole age. Beyond it a blob is still
    // drawn but no longer hits.
    if (m_anim < Param(P_BLOB_HARMLESS) && mBlobSet) {
        vlt::mMarkerHit |= mBlobSet->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CBlob::Draw() {
    if (!mBlobSet) {
        return;
    }
    // The art is laid out by age, 32 cells to an age: age 3 with direction cell 5 is cell 101.
    // m_cell must stay below 32, or it would run into the next age.
    mBlobSet->Draw((m_anim >> 16) * 32 + m_cell, m_x, m_y);
    mBlobSet->DrawHitRect(m_x, m_y, 0x10000);
}

} // namespace vt040
