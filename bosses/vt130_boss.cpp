// The chain, the body parts, the boss and the minions with their shots.
#include <algorithm>
#include <memory>

#include "bosses/shot.h"
#include "bosses/unit_motion.h"
#include "bosses/vt130_attacks.h"
#include "bosses/vt130_unit.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt130 {

namespace {

// Runs while the file's statics are set up, so AttackRows must not rely on statics of another file
// being ready.
BossFrameParams FrameParams() {
    BossFrameParams p;
    p.mTrailRing = true;
    p.mMinionCountParam = P_MINIONS;
    p.mWaitForTurn = 1;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mRetarget = RETARGET_WIDE;
    p.mTurnChanceRange = 8;
    p.mTurnChanceBelow = 6;
    p.mWindupFrames = 10;
    p.mWindupResetsAnim = true;
    p.mAttackCount = 5;
    p.mAttacks = AttackRows();
    p.mAttackRowCount = ATTACK_ROW_COUNT;
    return p;
}
const BossFrameParams kFrameParams = FrameParams();

// The point behind a heading: the 16.16 offset of `pixels` pixels at scale s, as the chain computes it.
int32_t BehindX(int a, int32_t s, int pixels) {
    // Both factors are cut to 8 fraction bits so that their product is 16.16 again and fits 32
    // bits. At scale 1.0 and 36 pixels, a cosine of 1.0 gives 256 * 9216, which is 36.0.
    return (CosFx(WrapAngle(a + 2048)) >> 8) * ((s * pixels) >> 8);
}
int32_t BehindY(int a, int32_t s, int pixels) {
    return (SinFx(WrapAngle(a + 2048)) >> 8) * ((s * pixels) >> 8);
}

// A link's heading: toward its anchor, bent at most mLinkBend against the piece in front of it.
int32_t Bend(int32_t a, int32_t px, int32_t py, const TrailPoint& link) {
    // The link still holds last frame's place, so the angle from there to the new anchor makes it
    // trail behind. With a limit of 100, a wanted turn of 300 becomes 100.
    int32_t d = ShortTurn(a, AngleOf(px - link.x, py - link.y));
    if (d <= -mLinkBend) {
        d = -mLinkBend;
    } else if (d >= mLinkBend) {
        d = mLinkBend;
    }
    return WrapAngle(a + d);
}

// The 16.16 offset of a part from the point it rides on: (f·Cos, f·Sin) components already summed, each
// shifted down by 8 and scaled by s.
int32_t PartOffset(int32_t sum, int32_t s) {
    return (sum >> 8) * (s >> 8);
}

} // namespace

// ---- Helpers of the unit -------------------------------------------------------------------------------

int32_t ShortTurn(int32_t v, int32_t t) {
    // The result is -2048 to 2047, the shorter way round: from 4000 to 100 it is 196, across zero,
    // and a half turn comes out as -2048.
    int32_t d = WrapAngle(t - v);
    return d > 2047 ? d - 4096 : d;
}

// Turns v toward t by at most r, and returns true once v has landed on t. From 0 to 100 with r =
// 40, v becomes 40, 80 and then 100, and the third call returns true. r must not be negative.
bool TurnWithin(int32_t& v, int32_t t, int32_t r) {
    int32_t d = ShortTurn(v, t);
    bool complete = false;
    if (d < -r) {
        d = -r;
    } else if (d > r) {
        d = r;
    } else {
        complete = true;
    }
    v = WrapAngle(v + d);
    return complete;
}

int32_t StepX(int a, int32_t speed) {
    // Speed is 16.16 and loses its lowest 8 bits, so anything under 1/256 pixel a frame does not
    // move at all.
    return (CosFx(a) >> 8) * (speed >> 8);
}

int32_t StepY(int a, int32_t speed) {
    return (SinFx(a) >> 8) * (speed >> 8);
}

void PartSparks(int32_t x, int32_t y, int32_t angle) {
    for (int i = 0; i < 20; ++i) {
        // The three draws stand in separate statements, which fixes their order; as arguments of
        // one call it would be left to the compiler.
        const int32_t step = (static_cast<int32_t>(Random2(32)) + 20) << 10;
        // Up to a quarter turn to either side of the given heading.
        const int32_t a = WrapAngle(static_cast<int32_t>(Random2(2048)) - 1024 + angle);
        const int32_t speed = (static_cast<int32_t>(Random2(50)) + 20) << 10;
        AddUnitTask(std::make_unique<CSpark8>(x, y, speed, a, step, 1, VEL_AUTO, VEL_AUTO), BLAST_LAYER, 1);
    }
}

// ---- The body part -------------------------------------------------------------------------------------

CBodyPart::CBodyPart(int index, int32_t x, int32_t y, int32_t angle) : m_index(index) {
    SetPose(x, y, angle);
}

// The boss calls this every frame. A detached part keeps its own place and only learns where home
// has moved to, which Return then steers for.
void CBodyPart::SetPose(int32_t x, int32_t y, int32_t angle) {
    if (m_mode == BP_ATTACHED) {
        SetPosition(x, y, angle);
    } else {
        m_homeX = x;
        m_homeY = y;
        m_homeAngle = angle;
    }
}

void CBodyPart::SetPosition(int32_t x, int32_t y, int32_t angle) {
    m_x = x;
    m_y = y;
    m_angle = angle;
}

void CBodyPart::GetPose(int32_t* x, int32_t* y, int32_t* angle) const {
    *x = m_x;
    *y = m_y;
    *angle = m_angle;
}

// The wait in Fly is counted from here, so the count has to be cleared with the mode.
void CBodyPart::SetMode(int32_t mode) {
    m_mode = mode;
    m_phase = m_count = m_speed = 0;
}

void CBodyPart::Open() {
    PlayUnitSound(SE_OPEN);
    // Leaves m_halfOpen alone: a part told to open halfway keeps that stop until Close lifts it.
    m_frameStep = Param(P_PART_ANIM);
}

void CBodyPart::OpenHalf() {
    PlayUnitSound(SE_OPEN);
    m_halfOpen = 1;
    m_frameStep = Param(P_PART_ANIM);
}

// Works from any frame: Animate runs the negative step down to 0 and stops there.
void CBodyPart::Close() {
    m_halfOpen = 0;
    m_frameStep = -Param(P_PART_ANIM);
}

void CBodyPart::ReturnHome() {
    m_mode = BP_RETURNING;
    m_phase = m_count = 0;
    SetBossStateBits(mUnit, BS_MOVE, false);
}

// Waits, takes off, then brakes to a stop. With speed 8, brake 1 and stop 2 it moves 7, 6, 5, 4
// and 3 pixels, 25 in all; on reaching 2 the speed becomes 0, m_phase goes up once and the part
// hangs still.
void CBodyPart::Fly() {
    if (m_count == Param(P_PART_WAIT)) {
        PartSparks(m_x, m_y, m_angle);
        PlayUnitSound(SE_TAKE_OFF);
        m_speed = Param(P_PART_SPEED);
        return;
    }
    // True before take-off as well as after the stop, so the part is held in place in both.
    if (m_speed <= 0) {
        return;
    }
    const int32_t stop = Param(P_PART_STOP);
    m_speed = std::max(m_speed - Param(P_PART_BRAKE), stop);
    if (m_speed == stop) {
        m_speed = 0;
        ++m_phase;
    }
    m_x += StepX(m_angle, m_speed);
    m_y += StepY(m_angle, m_speed);
    // A flying part grows to full size whatever the boss's scale; Return brings it back to that
    // scale.
    m_scale = std::min(m_scale + Param(P_PART_GROW), 0x10000);
}

// Four phases: turn toward a point in front of home, fly to it, turn to the home heading, then
// slide in over 32 frames. The target is worked out anew each frame, so a moving home is followed.
void CBodyPart::Return() {
    // H': 64 pixels out from home along the home heading.
    const int32_t hx = m_homeX + CosFx(m_homeAngle) * 64, hy = m_homeY + SinFx(m_homeAngle) * 64;
    const int32_t dx = (hx - m_x) >> 16, dy = (hy - m_y) >> 16;
    const int32_t turn = Param(P_PART_TURN);
    switch (m_phase) {
    case 0:
        if (TurnWithin(m_angle, AngleOf(dx, dy), turn)) {
            m_phase = 1;
        }
        break;
    case 1: {
        // The distance is measured before this frame's step, so one more step is made after the
        // test succeeds.
        if (std::abs(dx) < 4 && std::abs(dy) < 4) {
            m_phase = 2;
        }
        const int t = AngleOf(dx, dy);
        const int32_t speed = Param(P_PART_RETURN);
        m_x += StepX(t, speed);
        m_y += StepY(t, speed);
        break;
    }
    case 2:
        if (TurnWithin(m_angle, m_homeAngle, turn)) {
            // Update raises the count after this, so the slide sees 1 to 32.
            m_count = 0;
            m_phase = 3;
            m_fromX = m_x;
            m_fromY = m_y;
        }
        break;
    default: {
        // On count 32 the formulas below give exactly the home position and the boss's scale, so
        // the part is attached without a jump.
        if (m_count == 32) {
            PlayUnitSound(SE_HOME);
            m_mode = BP_ATTACHED;
            PartSparks(m_x, m_y, m_angle);
        }
        const int64_t k = m_count;
        // Slides from the fixed start toward the current home by k/32: at count 8 the part has
        // covered a quarter of the way. The product is 64-bit because a 16.16 distance times 32
        // can pass 32 bits.
        m_x = m_fromX + static_cast<int32_t>((int64_t{m_homeX - m_fromX} * k) >> 5); // k is 64-bit
        m_y = m_fromY + static_cast<int32_t>((int64_t{m_homeY - m_fromY} * k) >> 5);
        const int32_t bossScale = mBossScale ? *mBossScale : 0x10000;
        // Blends from 1.0 to the boss's scale: for 0x18000, count 16 gives 0x14000.
        m_scale = static_cast<int32_t>(((static_cast<int64_t>(bossScale) - 0x10000) * k) >> 5) + 0x10000;
        break;
    }
    }
}

void CBodyPart::Animate() {
    if (m_frameStep == 0) {
        return;
    }
    m_frame += m_frameStep;
    // A finished movement sets its step to 0, so the early return above leaves the part alone
    // until it is opened or closed again.
    if (m_frame < 0) {
        m_frame = 0;
        m_frameStep = 0;
    } else if (m_frame > PART_HALF_OPEN && m_halfOpen) {
        m_frame = PART_HALF_OPEN;
        m_frameStep = 0;
    } else if (m_frame > PART_OPEN) {
        m_frame = PART_OPEN;
        m_frameStep = 0;
    }
}

bool CBodyPart::Update() {
    if (m_mode == BP_LAUNCHED) {
        Fly();
    } else if (m_mode == BP_RETURNING) {
        Return();
    }
    if (m_mode == BP_ATTACHED && mBossScale) {
        m_scale = *mBossScale;
    }
    Animate();
    if (mPartSprites) {
        const int dir = AngleToDirection(m_angle, 7);
        // Turning a cell is skipped while neither the direction nor the animation frame has
        // changed.
        if (dir != m_turnDir || (m_frame >> 16) != m_turnFrame) {
            // The mask keeps the upper 7 of 12 angle bits, steps of 32 units: heading 100 is drawn
            // as 96.
            mPartSprites->RotateCell(m_frame >> 16, *mPartSprites, m_index + 5, m_angle & 0xFE0);
            m_turnDir = dir;
            m_turnFrame = m_frame >> 16;
        }
        mPartSprites->DrawScaled(m_index + 5, m_x, m_y, m_scale);
        // An attached part is not tested against the marker here; only one away from the boss can
        // hurt.
        if (m_mode != BP_ATTACHED) {
            vlt::mMarkerHit |= mPartSprites->HitMarker(m_x, m_y, m_scale);
        }
    }
    // Raised after Fly and Return, so a part whose mode was just set sees count 0 on its first
    // update.
    ++m_count;
    return true;
}

void CBodyPart::Draw() {
    if (m_mode != BP_ATTACHED && mPartSprites) {
        mPartSprites->DrawHitRect(m_x, m_y, m_scale);
    }
}

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, kFrameParams, mHeadSprites.get()) {
    mLinkBend = Param(P_LINK_BEND);
    for (int i = 0; i < PART_COUNT; ++i) {
        m_parts[i] = std::make_unique<CBodyPart>(i, m_x, m_y, m_angle);
        // m_partPtrs only lends out the parts; m_parts owns them, and they die with the boss.
        m_partPtrs[i] = m_parts[i].get();
    }
    std::fill(std::begin(mLinks), std::end(mLinks), TrailPoint{m_x, m_y, m_angle});
    // No direction is -1, so the first DrawBody turns every link's cell.
    std::fill(std::begin(mLinkDirs), std::end(mLinkDirs), -1);
    std::fill(std::begin(mOverChainTurns), std::end(mOverChainTurns), ChainTurn{});
}

CBoss::~CBoss() = default;

std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    // The return type is the global CMinion, while the object made is this namespace's class of
    // the same name.
    return std::make_unique<CMinion>(index);
}

// Solves the chain from the head backward, as each link needs the heading and end of the piece in
// front, and draws and hit-tests it in the same pass. The parts follow once all their places are
// known, and the head is drawn last, over them.
void CBoss::DrawBody() {
    const int32_t s = m_scale;
    int32_t a = m_angle;
    // The anchor 36 pixels behind the head; each link 35 pixels beyond its anchor, the next anchor 70.
    int32_t px = m_x + BehindX(a, s, 36), py = m_y + BehindY(a, s, 36);
    for (int i = 0; i < LINK_COUNT; ++i) {
        TrailPoint& link = mLinks[i];
        a = Bend(a, px, py, link);
        link.angle = a;
        const int32_t ox = BehindX(a, s, 35), oy = BehindY(a, s, 35);
        link.x = px + ox;
        link.y = py + oy;
        // Twice the offset to the link's middle leads to its far end, where the next piece hangs.
        px += 2 * ox;
        py += 2 * oy;
        if (mLinkSprites && mLinkTurnSprites) {
            const int dir = AngleToDirection(a, 7);
            if (dir != mLinkDirs[i]) {
                mLinkSprites->RotateCell(0, *mLinkTurnSprites, i, a & 0xFE0);
                mLinkDirs[i] = dir;
            }
            mLinkTurnSprites->DrawScaled(i, link.x, link.y, s);
            vlt::mMarkerHit |= mLinkSprites->HitMarkerCutting(link.x, link.y, s);
        }
        const int32_t ca = CosFx(a), sa = SinFx(a);
        // The link's two parts point 120 and 225 degrees round from its heading, out to opposite
        // sides.
        const int b = WrapAngle(a + 0x555), c = WrapAngle(a + 0xA00);
        // The mount is 27 pixels ahead and 11 aside in the link's own frame, turned with it, plus
        // 25 pixels along the part's heading. For a link at heading 0 and scale 1.0 that is about
        // 14 right and 33 down. The second part mounts at 9 and -7.
        m_parts[2 * i]->SetPose(link.x + PartOffset(25 * CosFx(b) + 27 * ca - 11 * sa, s),
                                link.y + PartOffset(25 * SinFx(b) + 27 * sa + 11 * ca, s), b);
        m_parts[2 * i + 1]->SetPose(link.x + PartOffset(25 * CosFx(c) + 9 * ca + 7 * sa, s),
                                    link.y + PartOffset(25 * SinFx(c) + 9 * sa - 7 * ca, s), c);
    }
    TrailPoint& tip = mLinks[LINK_COUNT];
    const int32_t ta = Bend(a, px, py, tip);
    tip.angle = ta;
    tip.x = px + BehindX(ta, s, 16);
    tip.y = py + BehindY(ta, s, 16);
    if (mTipSprites) {
        mTipSprites->RotateCell(0, *mTipSprites, 1, ta);
        mTipSprites->DrawScaled(1, tip.x, tip.y, s);
        vlt::mMarkerHit |= mTipSprites->HitMarkerCutting(tip.x, tip.y, s);
    }
    const int e = WrapAngle(ta + 2048);
    // The last part faces straight back, so both terms point the same way and it sits 35 pixels
    // behind the tip.
    m_parts[8]->SetPose(tip.x + PartOffset(25 * CosFx(e) - 10 * CosFx(ta), s),
                        tip.y + PartOffset(25 * SinFx(e) - 10 * SinFx(ta), s), e);
    for (auto& part : m_parts) {
        // Must follow the SetPose calls above: a returning part then steers for this frame's home,
        // not the last one's. The result is not used, as the boss owns the parts.
        part->Update();
    }
    if (mHeadSprites && mHeadTurnSprites) {
        mHeadSprites->RotateCell(0, *mHeadTurnSprites, 0, m_angle);
        mHeadTurnSprites->DrawScaled(0, m_x, m_y, s);
        vlt::mMarkerHit |= mHeadSprites->HitMarkerCutting(m_x, m_y, s);
    }
}

void CBoss::DrawOverlays() {
    for (auto& part : m_parts) {
        part->Draw();
    }
    if (mLinkSprites) {
        for (int i = 0; i < LINK_COUNT; ++i) {
            mLinkSprites->DrawHitRect(mLinks[i].x, mLinks[i].y, m_scale);
        }
    }
    if (mTipSprites) {
        mTipSprites->DrawHitRect(mLinks[LINK_COUNT].x, mLinks[LINK_COUNT].y, m_scale);
    }
    CBossFrame::DrawOverlays();
}

// ---- The minions and their shots -----------------------------------------------------------------------

namespace {
constexpr ShotCullBox kMinionShotCull{-16, -16, 655, 495};
const ShotStyle kMinionShotStyle{&kMinionShotCull};
} // namespace

CMinion::CMinion(int index) : CFieldMinion(index, mUnit, mMinionSprites.get()) {}

void CMinion::Fire() {
    AddUnitTask(std::make_unique<CMinionShot>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    // Set again with each shot, which changes nothing once the bit is there.
    mAttackBits |= EARN_MINION_SHOT;
}

void CMinion::Animate() {
    m_anim = StepLoop(m_anim, Param(P_MINION_ANIM), 8 << 16);
}

void CMinion::Trigger() {
    // Long enough to outlast ordinary use; Release cuts it short by zeroing the timer and leaves
    // m_state as it is.
    m_timer = 14400;
    m_state = MS_TRIGGERED;
}

void CMinion::Release() {
    m_timer = 0;
}

void CMinion::DrawAndHitTest() {
    if (mMinionBaseSprites) {
        mMinionBaseSprites->Draw(0, m_x, m_y);
    }
    if (mMinionDotSprites) {
        const int32_t dot = Param(P_MINION_DOT);
        mMinionDotSprites->Draw(0, m_x + CosFx(m_angle) * dot, m_y + SinFx(m_angle) * dot);
    }
    // Comes last so that the base class draws over the base and the dot.
    CFieldMinion::DrawAndHitTest();
}

CMinionShot::CMinionShot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_MINION_SHOT), mMinionShotSprites.get(), kMinionShotStyle) {
    m_cell = 0;
}

int32_t CMinionShot::HitTest() {
    // Between the cull and the hit: an after-image every few frames.
    if (++m_count >= Param(P_SHOT_TRAIL)) {
        m_count = 0;
    }
    if (m_count == 0) {
        AddUnitTask(std::make_unique<CMinionShotTrail>(m_x, m_y), SHOT_LAYER, 0);
    }
    return CShotBase::HitTest();
}

bool CMinionShotTrail::Update() {
    // An age the step carries out of the 13 cells, either way (past the last, or wrapping below 0), ends it.
    m_frame += Param(P_TRAIL_ANIM);
    // With a step of 0x4000, a quarter cell, the image ends on its 52nd update. Ending here also
    // keeps the cell in Draw between 0 and 12.
    if (m_frame >= 0xD0000 || m_frame < 0) {
        return false;
    }
    if (mMinionShotSprites) {
        mMinionShotSprites->HitMarker(m_x, m_y, 0x10000); // grazes only: never hurts
    }
    return true;
}

void CMinionShotTrail::Draw() {
    if (mMinionShotSprites) {
        mMinionShotSprites->Draw(m_frame >> 16, m_x, m_y);
    }
}

} // namespace vt130
