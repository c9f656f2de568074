/*
 * Draws the boss, fires for its minions and flies the shots that minions and attacks share.
 * PlaceBody turns the trail ring into segment places, hangs the two arms from segment 1 and rests
 * the tips that no punch is using; DrawBody calls it first, then paints from tail to head and
 * gathers marker hits into vlt::mMarkerHit, and DrawOverlays reuses the same places. While
 * mActiveArm names an arm, its tip belongs to the punching attack. Shots end by returning false
 * from Update, and the puffs they leave also time the homing shots' re-aiming.
 */
#include <algorithm>
#include <memory>

#include "bosses/vt070_attacks.h"
#include "bosses/vt070_unit.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt070 {

namespace {

BossFrameParams MakeFrameParams() {
    BossFrameParams p;
    p.mTrailRing = true;
    p.mMinionCount = MINION_COUNT;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mWindupResetsAnim = true;
    p.mWindupFacesMarker = true;
    p.mAttackCount = 5; // the homing ring only on a stage's second half
    p.mAttackCountEx = 6;
    // Evaluated during static initialisation: AttackRows() only hands out an address, so the rows
    // need not be filled yet.
    p.mAttacks = AttackRows();
    p.mAttackRowCount = ATTACK_ROW_COUNT;
    return p;
}
const BossFrameParams kFrameParams = MakeFrameParams();

const ShotStyle kSmallStyle{&SMALL_CULL};
const ShotStyle kHomingStyle{&HOMING_CULL};

constexpr int32_t kOne = 0x10000;

// A puff behind a shot every trail period; true on the frame it is left.
bool LeavePuff(int32_t& count, int32_t x, int32_t y) {
    // The count belongs to the shot and must meet the period exactly; a period of 0 or below is
    // never met, so a homing shot then keeps the target angle of its launch.
    if (++count != Param(P_TRAIL_PERIOD)) {
        return false;
    }
    count = 0;
    AddUnitTask(std::make_unique<CShotTrail>(x, y), Param(P_TRAIL_LAYER), 0);
    return true;
}

} // namespace

// ---- Helpers of the unit -------------------------------------------------------------------------------

void PlaceSegments(int32_t head, int32_t scale, int32_t (&segment)[BODY_SEGMENTS]) {
    for (int k = 0; k < BODY_SEGMENTS; ++k) {
        // Distances are in trail entries: at scale 1.0 segment 0 lies 32 behind the head and
        // segment 6 lies 176, at half scale 16 and 88.
        const auto behind = static_cast<int32_t>((static_cast<int64_t>(32 + 24 * k) * scale) >> 16);
        // The mask wraps a negative index round the ring, which needs TRAIL_LENGTH to be a power
        // of two: head 10 less 32 gives TRAIL_LENGTH - 22.
        segment[k] = (head - behind) & (TRAIL_LENGTH - 1);
    }
}

void PlaceArmBases(const TrailPoint& segment1, int32_t s, TrailPoint* base0, TrailPoint* base1) {
    base0->x = segment1.x - 30 * s;
    base0->y = segment1.y + 5 * s;
    base1->x = segment1.x + (IfFacingRight(segment1.angle, 1) ? 30 : 10) * s;
    base1->y = segment1.y + 15 * s;
}

void HandMuzzle(bool facingRight, int32_t scale, int32_t* x, int32_t* y) {
    const TrailPoint& tip = mArms[1].m_tip;
    *x = tip.x + (facingRight ? 20 : -5) * scale;
    *y = tip.y + 5 * scale;
}

void DrawAnimatedShot(int32_t anim, int32_t x, int32_t y) {
    if (mShotSprites) {
        mShotSprites->Draw(anim >> 16, x, y);
        mShotSprites->DrawHitRect(x, y, kOne);
    }
}

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, kFrameParams, mHeadSprites.get()) {
    // Must come before PlaceBody, or an arm left out by an earlier punch would keep its old tip.
    mActiveArm = 0;
    PlaceBody();
}

std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    return std::make_unique<CMinion>(index);
}

const TrailPoint& CBoss::SegmentPoint(int k) const {
    return m_trail[m_segment[std::clamp(k, 0, BODY_SEGMENTS - 1)] & (TRAIL_LENGTH - 1)];
}

void CBoss::Animate() {
    m_anim = StepLoop(m_anim, Param(P_BOSS_ANIM), BOSS_ANIM_STEPS << 16);
}

void CBoss::PlaceBody() {
    PlaceSegments(m_trailHead, m_scale, m_segment);
    PlaceArmBases(SegmentPoint(1), m_scale, &mArms[0].m_base, &mArms[1].m_base);
    for (int a = 0; a < 2; ++a) {
        // Only a resting tip is pinned; the base moves with the body even during a punch, so the
        // returning attack compares its tip with a moving point.
        if (mActiveArm != a + 1) {
            mArms[a].m_tip = mArms[a].m_base;
        }
    }
}

void CBoss::DrawArm(int a, int facing) const {
    const Arm& arm = mArms[a];
    const bool punching = mActiveArm == a + 1;
    int cell = facing;
    if (punching) {
        cell = arm.m_tip.x > arm.m_base.x ? 1 : 0;
        // An eighth of the way from base to tip: with the hand 160 pixels out, links stand 20
        // apart, the first on the base itself.
        const int32_t dx = (arm.m_tip.x - arm.m_base.x) >> 3;
        const int32_t dy = (arm.m_tip.y - arm.m_base.y) >> 3;
        if (const SpriteSet* chain = mChainSprites[a].get()) {
            for (int i = 0; i < CHAIN_LINKS; ++i) {
                const int32_t x = arm.m_base.x + i * dx;
                const int32_t y = arm.m_base.y + i * dy;
                chain->DrawScaled(cell, x, y, m_scale);
                vlt::mMarkerHit |= chain->HitMarker(x, y, m_scale);
            }
        }
    }
    if (const SpriteSet* hand = mHandSprites[a].get()) {
        hand->DrawScaled(cell, arm.m_tip.x, arm.m_tip.y, m_scale);
        // A resting hand is drawn but not tested here; it counts as a hit only while its arm
        // punches.
        if (punching) {
            vlt::mMarkerHit |= hand->HitMarker(arm.m_tip.x, arm.m_tip.y, m_scale);
        }
    }
}

void CBoss::DrawBody() {
    PlaceBody();
    const int facing = IfFacingRight(SegmentPoint(1).angle, 1);
    // The arm on the side the body faces lies behind segments 1 and 0, the other in front of them.
    int arm = facing;
    for (int k = BODY_SEGMENTS - 1; k >= 0; --k) {
        const TrailPoint& p = SegmentPoint(k);
        if (mSegmentSprites) {
            mSegmentSprites->DrawScaled(IfFacingRight(p.angle, 1), p.x, p.y, m_scale);
            vlt::mMarkerHit |= mSegmentSprites->HitMarkerCutting(p.x, p.y, m_scale);
        }
        // Facing right, arm 1 goes in after segment 2 and arm 0 after segment 0; facing left, the
        // reverse.
        if (k == 2 || k == 0) {
            DrawArm(arm, facing);
            arm = 1 - arm;
        }
    }
    if (mHeadSprites) {
        mHeadSprites->DrawScaled(IfFacingRight(m_angle, 1), m_x, m_y, m_scale);
        vlt::mMarkerHit |= mHeadSprites->HitMarkerCutting(m_x, m_y, m_scale);
    }
}

void CBoss::DrawOverlays() {
    if (mHeadSprites) {
        mHeadSprites->DrawHitRect(m_x, m_y, m_scale);
    }
    // The tail segment is hit-tested like the others but shows no overlay.
    if (mSegmentSprites) {
        for (int k = 0; k < BODY_SEGMENTS - 1; ++k) {
            const TrailPoint& p = SegmentPoint(k);
            mSegmentSprites->DrawHitRect(p.x, p.y, m_scale);
        }
    }
    for (int a = 0; a < 2; ++a) {
        const Arm& arm = mArms[a];
        if (mHandSprites[a]) {
            mHandSprites[a]->DrawHitRect(arm.m_tip.x, arm.m_tip.y, m_scale);
        }
        if (mActiveArm == a + 1 && mChainSprites[a]) {
            // Must match the spacing in DrawArm, or the overlay no longer shows what is tested.
            const int32_t dx = (arm.m_tip.x - arm.m_base.x) >> 3;
            const int32_t dy = (arm.m_tip.y - arm.m_base.y) >> 3;
            for (int i = 0; i < CHAIN_LINKS; ++i) {
                mChainSprites[a]->DrawHitRect(arm.m_base.x + i * dx, arm.m_base.y + i * dy, m_scale);
            }
        }
    }
}

// ---- The minions ---------------------------------------------------------------------------------------

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mMinionSprites.get(), Param(P_MINION_SPEED)) {}

void CMinion::Trigger() {
    m_state = MS_TRIGGERED;
    m_timer = 120;
}

void CMinion::OnTimerOther() {
    if (m_state == MS_TRIGGERED) {
        BackToWander();
    }
}

void CMinion::Fire() {
    AddUnitTask(std::make_unique<CMinionShot>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    // Earned by the shot alone, whatever the player's state.
    mAttackBits |= EARN_MINION_SHOT;
}

void CMinion::Animate() {
    if (m_state == MS_TRIGGERED && m_timer == 60) {
        for (int j = 0; j < 3; ++j) {
            AddUnitTask(std::make_unique<CHomingShot>(m_x, m_y, WrapAngle(-1024 + 1365 * j)), SHOT_LAYER, 0);
        }
    }
    m_anim = StepLoop(m_anim, Param(P_MINION_ANIM), MINION_WALK_CELLS << 16);
    // Set after the loop step, so firing holds cell 6, the one past the six walk cells; the first
    // step after firing brings the value back into the loop.
    if (m_state == MS_FIRE) {
        m_anim = MINION_WALK_CELLS << 16;
    }
    m_facing = IfFacingRight(m_angle, MINION_FACING);
}

void CMinion::OnDie() {
    PlayUnitSound(SE_MINION_DOWN);
}

// ---- Shots shared by the minions and the attacks -------------------------------------------------------

CMinionShot::CMinionShot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_SHOT_SPEED), mShotSprites.get(), kSmallStyle) {}

bool CMinionShot::Update() {
    if (!CShotBase::Update()) {
        return false;
    }
    m_anim = StepLoop(m_anim, Param(P_SHOT_ANIM), SHOT_CELLS << 16);
    LeavePuff(m_trailCount, m_x, m_y);
    return true;
}

void CMinionShot::Draw() {
    DrawAnimatedShot(m_anim, m_x, m_y);
}

CHomingShot::CHomingShot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_SHOT_SPEED), mShotSprites.get(), kHomingStyle),
      m_targetAngle(MarkerAngleFrom(x, y)) {}

bool CHomingShot::Update() {
    // The base Update is not called: the angle changes in flight, so erase, move, cull and hit
    // test are done here in that order, and a culled shot no longer hits.
    if (Erase()) {
        return false;
    }
    const int32_t limit = m_age < Param(P_HOMING_YOUNG) ? Param(P_HOMING_TURN) : Param(P_HOMING_TURN_OLD);
    m_angle = TurnLimited(m_angle, m_targetAngle, limit);
    // Both factors keep 8 fractional bits before a 32-bit product.
    m_x += (CosFx(m_angle) >> 8) * (m_speed >> 8);
    // A speed of 3.0 is 768 after its shift and a full sine 256; their product is 196608, again
    // 3.0 in 16.16.
    m_y += (SinFx(m_angle) >> 8) * (m_speed >> 8);
    if (Culled()) {
        return false;
    }
    m_anim = StepLoop(m_anim, Param(P_SHOT_ANIM), SHOT_CELLS << 16);
    ++m_age;
    if (LeavePuff(m_trailCount, m_x, m_y)) {
        m_targetAngle = MarkerAngleFrom(m_x, m_y);
    }
    vlt::mMarkerHit |= HitTest();
    return true;
}

void CHomingShot::Draw() {
    DrawAnimatedShot(m_anim, m_x, m_y);
}

bool CShotTrail::Update() {
    m_anim += Param(P_TRAIL_ANIM);
    // Ending at the first value past the last cell keeps Draw inside the set; counted from 0, a
    // step of 0x8000 ends the puff on its 32nd update.
    return m_anim < (TRAIL_CELLS << 16);
}

void CShotTrail::Draw() {
    if (mTrailSprites) {
        mTrailSprites->Draw(m_anim >> 16, m_x, m_y);
    }
}

} // namespace vt070
