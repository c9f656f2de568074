/*
 * Places and draws a serpent boss whose body follows the trail its head has left. CBoss::DrawBody
 * walks the trail ring through ComputeBodyChain, keeps the resulting ring indices in m_body, then
 * draws and hit-tests the drums, head and tail. BodyPoint serves those stored indices to the
 * overlays and the enemy-area test, so they see the body as last drawn, not as the head has since
 * moved. The tail angle is turned here only between attacks. The field minions fire either one
 * shot through Fire or, while held, a timed share of a common volley counted in Animate.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "bosses/boss_state.h"
#include "bosses/vt010_attacks.h"
#include "bosses/vt010_unit.h"
#include "play/effects.h"
#include "play/field_map.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "play/stage_table.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt010 {

namespace {

BossFrameParams MakeFrameParams() {
    BossFrameParams p;
    p.mTrailRing = true;
    p.mMinionCountParam = P_MINIONS;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mWindupResetsAnim = true;
    p.mWindupFacesMarker = true;
    p.mAttackCount = 6; // second-half stages add the held volley
    p.mAttackCountEx = 7;
    p.mAttacks = AttackRows();
    p.mAttackRowCount = ATTACK_ROW_COUNT;
    return p;
}

const BossFrameParams& FrameParams() {
    // Built on the first call and kept until the program ends, so the reference given to the base
    // class stays valid.
    static const BossFrameParams params = MakeFrameParams();
    return params;
}

// Enemy area under a 16.16 point; nothing outside the field and its enemy ring.
bool IsEnemyAt(int32_t x, int32_t y) {
    const int px = x >> 16;
    const int py = y >> 16;
    // The limits let in one cell beyond each edge, from -1 up to and including the field size, so
    // the table must be readable there too.
    if (!gaPixelState || px < -1 || py < -1 || px > FIELD_WIDTH || py > FIELD_HEIGHT) {
        return false;
    }
    return (gaPixelState[py][px] & PS_ENEMY) != 0;
}

int32_t Manhattan(const TrailPoint& a, const TrailPoint& b) {
    return std::abs(b.x - a.x) + std::abs(b.y - a.y);
}

} // namespace

// ---- Helpers of the unit -------------------------------------------------------------------------------

POINT SidePlus(int32_t x, int32_t y, int a, int32_t k) {
    // At angle 0 the sine is 0, so only y moves: by +k here and by -k in SideMinus. A negative k
    // swaps the two sides.
    return {x - SinFx(a) * k, y + CosFx(a) * k};
}

POINT SideMinus(int32_t x, int32_t y, int a, int32_t k) {
    return {x + SinFx(a) * k, y - CosFx(a) * k};
}

void DrawScaledIfShown(const SpriteSet* set, int cell, int32_t x, int32_t y, int32_t scale) {
    if (set && scale > 0) {
        set->DrawScaled(cell, x, y, scale);
    }
}

void DebrisBurst(int32_t x, int32_t y) {
    if (!vlt::mTaskList) {
        return;
    }
    const int32_t chipSpeed = static_cast<int32_t>(Random1(50));
    const int32_t chipAngle = static_cast<int32_t>(Random1(4096));
    AddTask<CScoreChip>(vlt::mTaskList, {CHIP_LAYER, 1, 0}, x, y, chipAngle, (chipSpeed + 20) << 10);
    for (int i = 0; i < 10; ++i) {
        // The draws go into locals because C++ leaves the order of argument evaluation open; this
        // way the random sequence is consumed in a fixed order. Adding two draws for the animation
        // step makes middle values likelier than extreme ones.
        const int32_t animA = static_cast<int32_t>(Random2(16));
        const int32_t animB = static_cast<int32_t>(Random2(16));
        const int32_t angle = static_cast<int32_t>(Random1(4096));
        const int32_t speed = static_cast<int32_t>(Random1(128));
        vlt::mTaskList->Add(std::make_unique<CBlast16>(x, y, (speed + 25) << 10, angle,
                                                       (animA + animB + 15) << 10, VEL_AUTO, VEL_AUTO),
                            BLAST_LAYER, 1, 0);
    }
}

// ---- The body chain ------------------------------------------------------------------------------------

void ComputeBodyChain(const TrailPoint* ring, int32_t head, int32_t scale, BodyChain* chain) {
    constexpr int32_t kMask = TRAIL_LENGTH - 1;
    // Starts a number of ring entries behind the head, 20 at full scale (65536) and fewer as the
    // boss shrinks. The mask wraps a negative index to the ring's end, which needs TRAIL_LENGTH to
    // be a power of two.
    int32_t cur = (head - ((scale * 20) >> 16)) & kMask;
    for (int k = 0; k < BODY_POINTS; ++k) {
        // Sums in 64 bits: far-apart entries of a damaged ring cannot wrap the distance.
        const int64_t limit = static_cast<int64_t>(scale) * (k == TAIL_POINT ? 40 : 50);
        int32_t a = cur;
        int32_t b = (cur - 1) & kMask;
        int64_t sum = 0;
        // Steps back until the summed distance exceeds the limit. With entries 4 pixels apart and
        // a limit of 50, twelve steps give 48 and the thirteenth 52, so the segment ends 13
        // entries back. The step cap ends the walk when the trail has bunched up and the distance
        // never adds up.
        for (int step = 0; step < 60; ++step) {
            sum += Manhattan(ring[a], ring[b]);
            if (sum > limit) {
                break;
            }
            a = b;
            b = (b - 1) & kMask;
        }
        const int32_t end = b;
        const TrailPoint& near = ring[cur];
        const TrailPoint& far = ring[end];
        chain->dir[k] = far.x == near.x && far.y == near.y ? 0 : AngleOf(near.x - far.x, near.y - far.y);
        // An end above cur means the walk crossed index 0, and one ring length is added before
        // halving. With cur 5 and end TRAIL_LENGTH - 8 this gives TRAIL_LENGTH - 2, between the
        // two; the plain average would land half a ring away.
        chain->mid[k] = (((end > cur ? end + TRAIL_LENGTH : end) + cur) >> 1) & kMask;
        cur = end;
    }
}

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, FrameParams(), mHeadSet.get()), m_tailAngle(m_targetAngle) {}

CBoss::~CBoss() = default;

const TrailPoint& CBoss::BodyPoint(int k) const {
    // Stands in for a missing trail or an index out of range, so callers get a valid reference to
    // the point (0, 0) and need no null check.
    static const TrailPoint kNone{};
    if (!m_trail || k < 0 || k >= BODY_POINTS) {
        return kNone;
    }
    return m_trail[m_body[k] & (TRAIL_LENGTH - 1)];
}

bool CBoss::IsBodyOutsideEnemyArea() const {
    for (int k = 0; k < BODY_POINTS; ++k) {
        const TrailPoint& p = BodyPoint(k);
        if (IsEnemyAt(p.x, p.y)) {
            return false;
        }
    }
    return true;
}

// The unqualified name is this unit's own minion, the one with the held volley; the return type is
// the global base class.
std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    return std::make_unique<CMinion>(index);
}

void CBoss::Animate() {
    m_anim = StepLoop(m_anim, Param(P_HEAD_ANIM), HEAD_CELLS << 16);
}

void CBoss::DrawBody() {
    if (!m_trail) {
        return;
    }
    BodyChain chain;
    ComputeBodyChain(m_trail, m_trailHead, m_scale, &chain);
    for (int k = 0; k < BODY_POINTS; ++k) {
        m_body[k] = chain.mid[k];
    }
    // The drums, alternating between the two drum cells, each turned along its segment.
    for (int k = 0; k < TAIL_POINT; ++k) {
        const TrailPoint& p = BodyPoint(k);
        if (mDrumSet) {
            // All drums share cell 2 as the target of the rotation, so each must be turned and
            // drawn before the next overwrites it.
            mDrumSet->RotateCell(k & 1, *mDrumSet, 2, chain.dir[k]);
            DrawScaledIfShown(mDrumSet.get(), 2, p.x, p.y, m_scale);
            vlt::mMarkerHit |= mDrumSet->HitMarkerCutting(p.x, p.y, m_scale);
        }
    }
    // The head.
    const int facing = IfFacingRight(m_angle, HEAD_CELLS);
    DrawScaledIfShown(mHeadSet.get(), (m_anim >> 16) + facing, m_x, m_y, m_scale);
    // The tail points back along its segment unless an attack steers it.
    if ((m_state & BS_ATTACKING) == 0) {
        // The segment's direction points toward the head, so half a turn (2048 of 4096) makes the
        // tail face away from it. A difference above 2048 becomes negative to take the shorter
        // way: from 100 to 4000 it is 3900, hence -196, and the tail turns down through 0. Within
        // 32 it snaps to the target; a difference of 40 overshoots to -8 and snaps on the next
        // frame.
        const int t = WrapAngle(chain.dir[TAIL_POINT] + 2048);
        int d = WrapAngle(t - m_tailAngle);
        if (d > 2048) {
            d -= 4096;
        }
        if (d > 32) {
            m_tailAngle += 48;
        } else if (d < -32) {
            m_tailAngle -= 48;
        } else {
            m_tailAngle = t;
        }
        m_tailAngle = WrapAngle(m_tailAngle);
    }
    // The mask keeps the 16.16 counter below 4.0 even for a negative step, so the source cell is 0
    // to 3 and never cell 4, which receives the rotated tail.
    m_tailAnim = (m_tailAnim + Param(P_TAIL_ANIM)) & 0x3FFFF;
    const TrailPoint& tail = BodyPoint(TAIL_POINT);
    if (mTailSet) {
        mTailSet->RotateCell(m_tailAnim >> 16, *mTailSet, 4, m_tailAngle);
        DrawScaledIfShown(mTailSet.get(), 4, tail.x, tail.y, m_scale);
        vlt::mMarkerHit |= mTailSet->HitMarkerCutting(tail.x, tail.y, m_scale);
    }
    if (mHeadSet) {
        vlt::mMarkerHit |= mHeadSet->HitMarkerCutting(m_x, m_y, m_scale);
    }
}

void CBoss::DrawOverlays() {
    for (int k = 0; k < TAIL_POINT; ++k) {
        const TrailPoint& p = BodyPoint(k);
        if (mDrumSet) {
            mDrumSet->DrawHitRect(p.x, p.y, m_scale);
        }
    }
    const TrailPoint& tail = BodyPoint(TAIL_POINT);
    if (mTailSet) {
        mTailSet->DrawHitRect(tail.x, tail.y, m_scale);
    }
    if (mHeadSet) {
        mHeadSet->DrawHitRect(m_x, m_y, m_scale);
    }
}

// ---- The minions ---------------------------------------------------------------------------------------

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mMinionSet.get(), Param(P_MINION_SPEED)) {}

// Restarting m_frame gives minions held together a common count, which keeps their turns apart.
void CMinion::Hold(int32_t phase, int32_t period) {
    m_timer = BOSS_ATTACK_CEILING;
    m_frame = 0;
    m_state = MS_TRIGGERED;
    m_holdPhase = phase;
    m_holdPeriod = period;
    m_angle = MarkerAngleFrom(m_x, m_y);
}

// Leaving MS_TRIGGERED is what ends the volley; the old period may stay, as Animate reads it only
// in that state.
void CMinion::ReleaseHold() {
    m_timer = 60;
    m_state = MS_TURN;
    m_holdPhase = 0;
}

// Fires along the angle the minion already has and sets the attack bit, even without a task list.
// The held shots in Animate aim afresh at the marker and leave the bit alone.
void CMinion::Fire() {
    if (vlt::mTaskList) {
        AddTask<CMinionShot>(vlt::mTaskList, {SHOT_LAYER, 0, 0}, m_x, m_y, m_angle,
                             Param(P_MINION_SHOT_SPEED));
    }
    mAttackBits |= MINION_SHOT_BIT;
}

void CMinion::Animate() {
    ++m_frame;
    if (m_state == MS_TRIGGERED) {
        const int32_t interval = Param(P_HOLD_INTERVAL);
        // One full round of the volley in frames. With an interval of 10 and three minions, phase
        // 1 fires at frames 10, 40 and 70, phase 2 at 20 and 50, and phase 0 first at 30, because
        // the count is already 1 at the first test. A round of 0 frames is skipped, since the
        // remainder would divide by zero.
        const int64_t period = static_cast<int64_t>(m_holdPeriod) * interval;
        if (period != 0 && (m_frame - static_cast<int64_t>(m_holdPhase) * interval) % period == 0 &&
            vlt::mTaskList) {
            vlt::mTaskList->Add(std::make_unique<CMinionShot>(m_x, m_y, MarkerAngleFrom(m_x, m_y),
                                                              Param(P_MINION_SHOT_SPEED)),
                                SHOT_LAYER, 0, 0);
        }
    }
    m_anim = StepLoop(m_anim, Param(P_MINION_ANIM), 8 << 16);
    // The firing pose replaces the walking cell after the step, so it holds for as long as the
    // state lasts.
    if (m_state == MS_FIRE || m_state == MS_TRIGGERED) {
        m_anim = 8 << 16;
    }
    m_facing = IfFacingRight(m_angle, MINION_CELLS);
}

// ---- Animated shots ------------------------------------------------------------------------------------

namespace {
const ShotStyle kAnimatedShotStyle{&SHOT_CULL};
} // namespace

CAnimatedShot::CAnimatedShot(int32_t x, int32_t y, int32_t angle, int32_t speed, const SpriteSet* set,
                             int animParam)
    : CShotBase(x, y, angle, speed, set, kAnimatedShotStyle), m_animParam(animParam) {}

// A false from the base is passed on before the animation steps. The step is looked up by
// parameter index each time, not stored in the shot.
bool CAnimatedShot::Update() {
    if (!CShotBase::Update()) {
        return false;
    }
    m_anim = StepLoop(m_anim, Param(m_animParam), 8 << 16);
    return true;
}

void CAnimatedShot::Draw() {
    // The base draws m_cell, so the whole part of the 16.16 counter has to be copied there first.
    m_cell = m_anim >> 16;
    CShotBase::Draw();
}

CMinionShot::CMinionShot(int32_t x, int32_t y, int32_t angle, int32_t speed)
    : CAnimatedShot(x, y, angle, speed, mMinionShotSet.get(), P_MINION_SHOT_ANIM) {}

} // namespace vt010
