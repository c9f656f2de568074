/*
 * Draws a segmented boss and runs its minions and the two kinds of shot they fire. The body has no
 * motion of its own: DrawBody lays it along the trail ring behind the head and stores the chosen
 * entries in m_bodyIndex, from which BodyPoint serves the overlays and the attacks, so it has to
 * run before they ask. The tail angle is shared too: DrawBody eases it while no attack runs, and
 * attacks may turn it otherwise. Hits gather in vlt::mMarkerHit, and a non-zero vlt::mEraseState
 * ends the shots.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "bosses/shot.h"
#include "bosses/vt140_attacks.h"
#include "bosses/vt140_unit.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/random.h"
#include "runtime/sound_manager.h"
#include "runtime/trig.h"

namespace vt140 {

namespace {

BossFrameParams FrameParams() {
    BossFrameParams p;
    p.mTrailRing = true;
    p.mMinionCount = 6;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mWindupResetsAnim = true;
    p.mWindupFacesMarker = true;
    p.mAttackCount = 4;
    p.mAttacks = AttackRows();
    p.mAttackRowCount = ATTACK_ROW_COUNT;
    return p;
}
// Filled during static initialisation. AttackRows() only hands back the address of an array, so it
// does not matter whether that array's file has been initialised yet.
const BossFrameParams kFrameParams = FrameParams();

constexpr int32_t kBounceMin = 4 << 16;
constexpr int32_t kBounceMaxX = 636 << 16;
constexpr int32_t kBounceMaxY = 476 << 16;

} // namespace

// ---- Helpers of the unit -------------------------------------------------------------------------------

bool OutsideNarrowBox(int32_t x, int32_t y) {
    return x < (CULL_LEFT << 16) || x > (CULL_RIGHT << 16) || y < (CULL_TOP << 16) || y > (CULL_BOTTOM << 16);
}

int AngleOrZero(int32_t dx, int32_t dy) {
    return dx == 0 && dy == 0 ? 0 : AngleOf(dx, dy);
}

BodyStretch LayStretch(const TrailPoint* ring, int32_t start, int64_t limit) {
    constexpr int32_t kMask = TRAIL_LENGTH - 1;
    // Indexing by mask needs TRAIL_LENGTH to be a power of two; the mask also turns -1 into the
    // last entry.
    int32_t prev = start & kMask;
    int32_t i = (start - 1) & kMask;
    int64_t dist = 0;
    for (int step = 0; step < 70; ++step) {
        // Length is the sum of the x and y distances, so a diagonal trail uses up the limit sooner
        // than a straight one. With entries 3 pixels apart in x and a limit of 75 pixels, 25 steps
        // reach exactly 75 and go on; the 26th reaches 78 and stops, giving end = start - 26 and
        // mid = start - 13.
        dist += std::llabs(static_cast<int64_t>(ring[i].x) - ring[prev].x) +
                std::llabs(static_cast<int64_t>(ring[i].y) - ring[prev].y);
        if (dist > limit) {
            break;
        }
        prev = i;
        i = (i - 1) & kMask;
    }
    // Without a stop the walk has gone 71 entries back: i is there already.
    BodyStretch stretch{};
    stretch.end = i;
    const TrailPoint& a = ring[start & kMask];
    const TrailPoint& b = ring[i];
    stretch.angle = AngleOrZero(a.x - b.x, a.y - b.y);
    const int32_t s = start & kMask;
    // When the stretch crosses the ring's end, s is below i and a plain average would land outside
    // the stretch. In a ring of 256, s = 10 and i = 240 give (10 + 240 + 256) >> 1 = 253, thirteen
    // entries from either end.
    stretch.mid = (s >= i ? (s + i) >> 1 : (s + i + TRAIL_LENGTH) >> 1) & kMask;
    return stretch;
}

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, kFrameParams, mHeadSet.get()), m_tailAngle(m_angle) {}

CBoss::~CBoss() = default;

std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    return std::make_unique<CMinion>(index);
}

const TrailPoint& CBoss::BodyPoint(int k) const {
    // The clamp and the mask keep both lookups inside their arrays. The reference points into the
    // live ring, so copy the coordinates if they must outlast later trail writes.
    return m_trail[m_bodyIndex[std::clamp(k, 0, TAIL_POINT)] & (TRAIL_LENGTH - 1)];
}

void CBoss::Animate() {
    m_anim = StepLoop(m_anim, Param(P_HEAD_ANIM), HEAD_LOOP);
    m_facing = IfFacingRight(m_angle, 7);
}

// This changes state as well as drawing: body indices, tail angle, tail animation and hits. A
// second call in one frame would turn and animate the tail twice as fast.
void CBoss::DrawBody() {
    const int32_t s = m_scale;
    // The body begins 20 entries behind the head at full scale and closer when shrunk: a scale of
    // 0x8000 gives 10.
    int32_t start =
        (m_trailHead - static_cast<int32_t>((static_cast<int64_t>(s) * 20) >> 16)) & (TRAIL_LENGTH - 1);
    int tailStretch = 0;
    for (int k = 0; k <= TAIL_POINT; ++k) {
        const int64_t limit = static_cast<int64_t>(k == TAIL_POINT ? 60 : 75) * s;
        const BodyStretch stretch = LayStretch(m_trail, start, limit);
        m_bodyIndex[k] = stretch.mid;
        if (k == TAIL_POINT) {
            tailStretch = stretch.angle;
            break;
        }
        // The segments alternate between the two pictures, each turned along its stretch.
        const TrailPoint& p = m_trail[stretch.mid];
        if (mBodySet) {
            // Cell 2 is a scratch picture in the same set, overwritten for each segment, so a
            // segment must be drawn before the next one is turned.
            mBodySet->RotateCell(k & 1, *mBodySet, 2, stretch.angle);
            mBodySet->DrawScaled(2, p.x, p.y, s);
            vlt::mMarkerHit |= mBodySet->HitMarkerCutting(p.x, p.y, s);
        }
        start = stretch.end;
    }
    if (mHeadSet) {
        mHeadSet->DrawScaled((m_anim >> 16) + m_facing, m_x, m_y, s);
    }
    // The tail points away from the body, unless an attack turns it.
    if ((m_state & BS_ATTACKING) == 0) {
        const int target = WrapAngle(tailStretch + 2048);
        int d = WrapAngle(target - m_tailAngle);
        if (d > 2048) {
            d -= 4096;
        }
        // Steps are 48 units of a 4096-unit turn, and a gap of 32 or less snaps to the target,
        // which stops the tail from trembling around it. A gap of 100 goes 100, 52, 4, 0; a gap of
        // 33 overshoots by 15 and snaps on the next frame.
        m_tailAngle = WrapAngle(d > 32 ? m_tailAngle + 48 : (d < -32 ? m_tailAngle - 48 : target));
    }
    // The mask keeps four cells with 16 fraction bits, leaving cell 4 free as the scratch picture
    // for the turned tail.
    m_tailAnim = (m_tailAnim + Param(P_TAIL_ANIM)) & 0x3FFFF;
    const TrailPoint& tail = BodyPoint(TAIL_POINT);
    if (mTailSet) {
        mTailSet->RotateCell(m_tailAnim >> 16, *mTailSet, 4, m_tailAngle);
        mTailSet->DrawScaled(4, tail.x, tail.y, s);
        vlt::mMarkerHit |= mTailSet->HitMarkerCutting(tail.x, tail.y, s);
    }
    if (mHeadSet) {
        vlt::mMarkerHit |= mHeadSet->HitMarkerCutting(m_x, m_y, s);
    }
}

void CBoss::DrawOverlays() {
    if (mBodySet) {
        for (int k = 0; k < BODY_SEGMENTS; ++k) {
            const TrailPoint& p = BodyPoint(k);
            mBodySet->DrawHitRect(p.x, p.y, m_scale);
        }
    }
    if (mTailSet) {
        const TrailPoint& tail = BodyPoint(TAIL_POINT);
        mTailSet->DrawHitRect(tail.x, tail.y, m_scale);
    }
    if (mHeadSet) {
        mHeadSet->DrawHitRect(m_x, m_y, m_scale);
    }
}

// ---- The minions ---------------------------------------------------------------------------------------

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mMinionSet.get(), Param(P_MINION_SPEED)) {}

void CMinion::OnTimerOut() {
    if (m_state == MS_WANDER) {
        if (AimOrTurn()) {
            // The aim ends when the aim animation has run, not by its timer.
            m_timer = 14400;
            m_firePhase = 0;
            // The walk shares this counter; without the reset the aim would start partway through
            // and fire early.
            m_anim = 0;
        }
        return;
    }
    CFieldMinion::OnTimerOut();
}

// Runs from Animate once the state is already MS_FIRE, so the timer set here replaces the long one
// that covered the aim.
void CMinion::FireShot() {
    const uint32_t kind = Random1(2);
    if (kind == 1) {
        m_timer = 120;
        AddUnitTask(std::make_unique<CBeam>(m_x, m_y, m_angle), SHOT_LAYER, 0);
        mAttackBits |= MINION_BEAM_BIT;
    } else {
        m_timer = 50;
        AddUnitTask(std::make_unique<CBounceShot>(m_x, m_y, m_angle), SHOT_LAYER, 0);
        mAttackBits |= MINION_BOUNCE_BIT;
    }
}

void CMinion::Animate() {
    ++m_stateFrames;
    const int R = IfFacingRight(m_angle, 9);
    const int32_t step = Param(P_MINION_ANIM);
    switch (m_state) {
    case MS_TURN:
        m_cell = R + 16;
        break;
    case MS_AIM:
        m_anim += step;
        // The aim has nine cells. Stopping just below 9 << 16 leaves the cell at 8 + 16 = 24, the
        // same one fire phase 2 shows, so the picture does not jump when the shot leaves.
        if (m_anim >= (9 << 16)) {
            m_stateFrames = 0;
            m_anim = (9 << 16) - 1;
            m_state = MS_FIRE;
            m_firePhase = 2;
            FireShot();
        }
        m_cell = R + (m_anim >> 16) + 16;
        break;
    case MS_FIRE:
        switch (m_firePhase) {
        case 0:
            if (m_stateFrames >= 20) {
                m_firePhase = 1;
                m_stateFrames = 0;
            }
            m_cell = R + (m_anim >> 16) + 16;
            break;
        case 1:
            m_anim -= step;
            if (m_anim <= 0) {
                m_anim = 0;
                m_firePhase = 2;
                m_timer = 30;
            }
            m_cell = R + (m_anim >> 16) + 16;
            break;
        case 2:
            if (m_stateFrames == 40) {
                m_firePhase = 3;
            }
            m_cell = R + 24;
            break;
        default:
            m_cell = R + 16;
            break;
        }
        break;
    default: {
        const int32_t wrap = Param(P_MINION_WALK);
        m_anim += step;
        if (wrap > 0 && m_anim >= wrap) {
            m_anim -= wrap;
        }
        // The clamp holds the walk to its eight cells even if the wrap parameter is larger, or if
        // the counter still carries a value from the aim.
        m_cell = IfFacingRight(m_angle, 8) + std::clamp(m_anim >> 16, 0, 7);
        break;
    }
    }
}

// ---- The minions' shots --------------------------------------------------------------------------------

CBounceShot::CBounceShot(int32_t x, int32_t y, int angle)
    : m_x(std::clamp(x, kBounceMin, kBounceMaxX)), m_y(std::clamp(y, kBounceMin, kBounceMaxY)),
      m_vx(AlongX(angle, Param(P_BOUNCE_SPEED))), m_vy(AlongY(angle, Param(P_BOUNCE_SPEED))), m_angle(angle) {
}

bool CBounceShot::Update() {
    const int32_t speed = Param(P_BOUNCE_SPEED);
    if (vlt::mEraseState != 0) {
        SpawnShotChip(m_x, m_y, m_angle, speed, false);
        return false;
    }
    if (m_age <= Param(P_BOUNCE_FRAMES)) {
        // Reflected off the borders before it moves; never culled while it bounces.
        if (m_x + m_vx < kBounceMin || m_x + m_vx > kBounceMaxX) {
            // Mirrors x only, so m_vy stays valid: heading 300 becomes 1748. The constructor
            // clamps the start into the box because a shot well outside would be turned round
            // again on each frame.
            m_angle = WrapAngle(2048 - m_angle);
            m_vx = AlongX(m_angle, speed);
        }
        if (m_y + m_vy < kBounceMin || m_y + m_vy > kBounceMaxY) {
            // In a corner both mirrors apply: 300 becomes 1748 and then 2348, exactly half a turn
            // from where it began.
            m_angle = WrapAngle(-m_angle);
            m_vy = AlongY(m_angle, speed);
        }
        m_x += m_vx;
        m_y += m_vy;
    } else {
        m_x += m_vx;
        m_y += m_vy;
        if (OutsideNarrowBox(m_x, m_y)) {
            return false;
        }
    }
    if (mBounceShotSet) {
        vlt::mMarkerHit |= mBounceShotSet->HitMarker(m_x, m_y, 0x10000);
    }
    ++m_age;
    return true;
}

void CBounceShot::Draw() {
    if (mBounceShotSet) {
        mBounceShotSet->Draw(0, m_x, m_y);
        mBounceShotSet->DrawHitRect(m_x, m_y, 0x10000);
    }
}

CBeam::CBeam(int32_t x, int32_t y, int angle) : m_x(x), m_y(y + Param(P_BEAM_DROP)), m_angle(angle) {}

bool CBeam::Update() {
    const int32_t step = Param(P_BEAM_WIDTH_STEP);
    switch (m_phase) {
    case 0: // charge
        if (m_frame == Param(P_BEAM_CHARGE)) {
            m_frame = 0;
            m_phase = 1;
            if (vlt::mSoundManager) {
                vlt::mSoundManager->PlaySound(SE_BEAM);
            }
        }
        break;
    case 1: // widen; the hold's test follows in the same frame
        m_width += step;
        // There are eight widths; stopping just below 8 << 16 keeps m_width >> 16 at 7, clear of
        // the scratch cell 8 that Draw fills.
        if (m_width < (8 << 16)) {
            break;
        }
        m_width = (8 << 16) - 1;
        m_phase = 2;
        m_frame = 0;
        [[fallthrough]];
    case 2: // hold
        // The count is 0 on the frame the widening ends, so a hold of 3 hurts on frames 0, 1 and
        // 2, and frame 3 already belongs to the narrowing.
        if (m_frame == Param(P_BEAM_HOLD)) {
            m_frame = 0;
            m_phase = 3;
        }
        break;
    default: // narrow
        m_width -= step;
        if (m_width < 0) {
            return false;
        }
        break;
    }
    // Tested after the phases, so a beam whose narrowing ends on this very frame goes without
    // chips or blasts.
    if (vlt::mEraseState != 0) {
        const bool chips = vlt::mEraseState == 1;
        ForEachPoint([chips](int32_t x, int32_t y) {
            if (chips) {
                SpawnEraseChip(x, y);
            }
            const int32_t a = static_cast<int32_t>(Random2(16));
            const int32_t b = static_cast<int32_t>(Random2(16));
            AddUnitTask(std::make_unique<CBlast16>(x, y, 0, 0, (a + b + 15) << 10, VEL_AUTO, VEL_AUTO),
                        BLAST_LAYER, 1);
        });
        return false;
    }
    if (m_phase == 2 && mBeamSet) {
        ForEachPoint([](int32_t x, int32_t y) { vlt::mMarkerHit |= mBeamSet->HitMarker(x, y, 0x10000); });
    }
    ++m_frame;
    return true;
}

void CBeam::Draw() {
    if (!mBeamSet) {
        return;
    }
    // Turned once and then stamped at each point, since the whole beam shares one angle and one
    // width.
    mBeamSet->RotateCell(m_width >> 16, *mBeamSet, 8, WrapAngle(m_angle + 1024));
    ForEachPoint([](int32_t x, int32_t y) {
        mBeamSet->Draw(8, x, y);
        mBeamSet->DrawHitRect(x, y, 0x10000);
    });
}

} // namespace vt140
