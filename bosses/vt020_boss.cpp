// The boss of unit vt020, its arm and its orb pair, and the unit's end timer.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "bosses/vt020_attacks.h"
#include "bosses/vt020_unit.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt020 {

namespace {

// The first two fields take parameter numbers, not values: P_MINIONS and P_IDLE_LIMIT are not
// passed through Param here, while the windup is a plain count of frames.
BossFrameParams MakeFrameParams() {
    BossFrameParams p;
    p.mMinionCountParam = P_MINIONS;
    p.mIdleLimitParam = P_IDLE_LIMIT;
    p.mWindupFrames = 10; // the unit faces the marker itself (OnWindup), after remembering its heading
    p.mAttacks = AttackRows();
    p.mAttackRowCount = AttackRowCount();
    return p;
}
// Built during static initialization, so AttackRows and AttackRowCount must work without anything
// that is set up later at run time.
const BossFrameParams kFrameParams = MakeFrameParams();

// Six cells in 16.16. The body loops through cells 0 to 5 while the arm is away, and this value
// itself selects cell 6, the pose with the arm attached.
constexpr int32_t kSix = 6 << 16;
// FlipStep uses the frames 0 to 30 inclusive, so a full swing takes 31 steps.
constexpr int kFlipFrames = 30;

// The arm's rest angle: straight ahead on the side the heading faces.
int32_t RestAngle(int32_t heading) {
    return IfFacingLeft(heading, 2048);
}

} // namespace

// ---- Shared helpers ------------------------------------------------------------------------------------

bool OutsideScreen(int32_t x, int32_t y, int32_t margin) {
    // Reckoned in 64 bits so that a wide margin added to the far edge cannot overflow. With a
    // margin of 80 a point is outside below -80 or above 719 pixels across; a point exactly on
    // that border still counts as inside.
    const int64_t m = static_cast<int64_t>(margin) << 16;
    return x < -m || x > (639LL << 16) + m || y < -m || y > (479LL << 16) + m;
}

// This name hides the global AddTask template inside the namespace, which is why calls to the
// template are written with a leading ::.
void AddTask(std::unique_ptr<CTask> task, int layer, int atFront) {
    AddUnitTask(std::move(task), layer, atFront);
}

void PieceErase(int32_t x, int32_t y) {
    SpawnEraseBurst(x, y, 3, ERASE_SPARK_8B);
}

void SparkErase(int32_t x, int32_t y) {
    SpawnEraseSpark(x, y, ERASE_SPARK_8B);
}

// Skips a null set and a cell out of range, so callers can pass the cell their animation has
// reached without checking it first.
void DrawCell(const SpriteSet* set, int cell, int32_t x, int32_t y) {
    if (set && cell >= 0 && cell < set->Count()) {
        set->Draw(cell, x, y);
    }
}

// ---- The arm -------------------------------------------------------------------------------------------

void CArm::Place(int32_t x, int32_t y, int32_t /*heading*/, int32_t scale) {
    m_scale = scale;
    // In flight the arm keeps its own position and spin; only the scale still follows the boss.
    if (mArmMode == ARM_FLYING) {
        return;
    }
    const int32_t a = mArmAngle;
    // The distance is in whole pixels and the scale is 16.16, so the product is already a 16.16
    // radius and needs no shift.
    const int32_t r = Param(P_ARM_DISTANCE) * scale;
    m_x = x + MulFx(CosFx(a), r);
    // During a flip the path is a flattened ellipse: the full radius across but only 8 pixels
    // down. Halfway, at angle 1024, the arm therefore passes 8 pixels below the boss at full
    // scale.
    m_y = y + MulFx(SinFx(a), mArmMode == ARM_FLIP ? 8 * scale : r);
    // A ready arm spins by itself in Update, so its spin must not be overwritten with the arm
    // angle here.
    if (mArmMode != ARM_READY) {
        m_spin = a;
    }
}

// The heading is frozen in flight. Animate calls this while the boss keeps turning, and without
// the test the flying arm would change its cell and its direction of spin with the boss.
void CArm::SetHeading(int32_t angle) {
    if (mArmMode != ARM_FLYING) {
        m_heading = angle;
    }
}

// Prepares the flight but leaves mArmMode alone: nothing moves until the mode is ARM_FLYING. The
// course is the heading stored at the start of the attack, not the boss's present one. A wander
// count of 0 makes the first wandering frame draw a fresh angle.
void CArm::Launch() {
    m_flightTime = Param(P_ARM_FLIGHT);
    m_flightAngle = mAttackHeading;
    m_wanderTime = 0;
}

// Fly counts the wait down to 1, and 1 is the value that means "return now". A wait of 3 gives two
// frames of hanging still and then the return; 0 would leave the arm wandering.
void CArm::Recall() {
    m_recall = Param(P_ARM_RECALL_WAIT);
    m_wanderTime = 0;
}

void CArm::GetPos(int32_t* x, int32_t* y) const {
    *x = m_x;
    *y = m_y;
}

// Keeps the hit rectangle, not the arm's centre, inside the 640 by 480 screen. On contact the arm
// is put at the wall, the step on that axis is zeroed so that the caller adds nothing to it, and
// the course is mirrored for the next frame. A course of 512 becomes 1536 at a side wall and 3584
// at the top or bottom.
void CArm::Bounce(int32_t& vx, int32_t& vy) {
    const RECT hit = mArmSet ? mArmSet->HitRect() : RECT{};
    const int32_t left = -hit.left * ONE;
    const int32_t right = (640 - hit.right) * ONE;
    const int32_t top = -hit.top * ONE;
    const int32_t bottom = (480 - hit.bottom) * ONE;
    if (m_x + vx < left) {
        m_x = left;
        vx = 0;
        m_flightAngle = WrapAngle(2048 - m_flightAngle);
    } else if (m_x + vx > right) {
        m_x = right;
        vx = 0;
        m_flightAngle = WrapAngle(2048 - m_flightAngle);
    }
    if (m_y + vy < top) {
        m_y = top;
        vy = 0;
        m_flightAngle = WrapAngle(-m_flightAngle);
    } else if (m_y + vy > bottom) {
        m_y = bottom;
        vy = 0;
        m_flightAngle = WrapAngle(-m_flightAngle);
    }
}

void CArm::Fly() {
    // The stages have a fixed priority: timed flight, then recall, then wandering. A recall given
    // during the timed flight waits until that flight has run out.
    if (m_flightTime >= 1) {
        int32_t vx = MulFx(CosFx(m_flightAngle), Param(P_ARM_FLIGHT_SPEED));
        int32_t vy = MulFx(SinFx(m_flightAngle), Param(P_ARM_FLIGHT_SPEED));
        Bounce(vx, vy);
        m_x += vx;
        m_y += vy;
        --m_flightTime;
        return;
    }
    if (m_recall == 1) {
        // Aimed anew in each frame, because the boss may move while the arm is on its way back.
        const int a = AngleOf(vlt::mBossX - m_x, vlt::mBossY - m_y);
        m_x += MulFx(CosFx(a), Param(P_ARM_RETURN_SPEED));
        m_y += MulFx(SinFx(a), Param(P_ARM_RETURN_SPEED));
        const int32_t catchAt = Param(P_ARM_CATCH);
        // The catch area is a square about the boss, as each axis is tested alone. The differences
        // are taken in 64 bits so that they cannot overflow.
        if (std::abs(static_cast<int64_t>(vlt::mBossX) - m_x) < catchAt &&
            std::abs(static_cast<int64_t>(vlt::mBossY) - m_y) < catchAt) {
            mArmMode = ARM_REST;
            m_recall = 0;
            // The catch is what lets this attack finish: the timer added here turns the arm angle
            // back to rest and then ends the attack for bit 0x1.
            if (vlt::mTaskList) {
                ::AddTask<CAttackEndTimer>(vlt::mTaskList, {ATTACK_LAYER, 1, 1}, Param(P_A0_END_TIMER), 0x1);
            }
            PlayEffectSound(SE_ARM_CAUGHT);
        }
        return;
    }
    if (m_recall > 1) {
        --m_recall;
        return;
    }
    int32_t vx = MulFx(CosFx(m_flightAngle), Param(P_ARM_WANDER_SPEED));
    int32_t vy = MulFx(SinFx(m_flightAngle), Param(P_ARM_WANDER_SPEED));
    Bounce(vx, vy);
    m_x += vx;
    m_y += vy;
    const int32_t period = Param(P_ARM_JITTER);
    if (period != 0 &&
        int64_t{m_wanderTime} % period == 0) { // in 64 bits: a wrapped count has a remainder by -1
        // Two draws in separate statements keep the order of the random calls fixed; their
        // difference turns the course either way, with small turns the likeliest.
        const int32_t left = static_cast<int32_t>(Random1(16));
        const int32_t right = static_cast<int32_t>(Random1(16));
        m_flightAngle = WrapAngle(m_flightAngle - left + right);
    }
    if (m_wanderTime == 0) {
        m_wanderTime = static_cast<int32_t>(Random1(200));
        m_flightAngle = static_cast<int32_t>(Random1(4096));
    }
    --m_wanderTime;
}

void CArm::Update() {
    const bool harmful = mArmMode == ARM_READY || mArmMode == ARM_FLYING;
    if (harmful) {
        const int32_t spin = Param(P_ARM_SPIN);
        m_spin = WrapAngle(IfFacingRight(m_heading, 1) ? m_spin + spin : m_spin - spin);
    }
    if (mArmMode == ARM_FLYING) {
        Fly();
    }
    if (mArmSet) {
        if (mArmMode == ARM_FLIP) {
            mArmSet->DrawScaled(4 + mFlipCell, m_x, m_y, m_scale);
        } else if (mTurnSet) {
            // Cells 0 and 1 face left and 2 and 3 face right; the odd cell of each pair is the
            // harmful arm.
            const int cell = (IfFacingRight(m_heading, 1) ? 2 : 0) + (harmful ? 1 : 0);
            // The cells are drawn in the rest pose, so only the turn away from rest is applied. An
            // arm resting on the left has a spin of 2048 and a rest angle of 2048, which gives no
            // rotation.
            mArmSet->RotateCell(cell, *mTurnSet, 0, WrapAngle(m_spin - RestAngle(m_heading)));
            mTurnSet->DrawScaled(0, m_x, m_y, m_scale);
        }
    }
    // Unlike the body, the arm hurts the marker on its own territory too.
    if (harmful && mArmSet) {
        vlt::mMarkerHit |= mArmSet->HitMarker(m_x, m_y, m_scale);
    }
}

void CArm::Draw() {
    if ((mArmMode == ARM_READY || mArmMode == ARM_FLYING) && mArmSet) {
        mArmSet->DrawHitRect(m_x, m_y, m_scale);
    }
}

// ---- The boss ------------------------------------------------------------------------------------------

CBoss::CBoss() : CBossFrame(mUnit, kFrameParams, mBossSet.get()) {
    // The arm's globals outlive a stage: they start again before the arm is first placed.
    mArmMode = ARM_REST;
    // These values must be set before Place below, which reads the mode and the angle to find the
    // arm's position.
    mFlipCell = 0;
    mArmAngle = RestAngle(m_angle);
    mAttackHeading = m_angle;
    m_arm.SetHeading(m_angle);
    m_arm.Place(m_x, m_y, m_angle, m_scale);
    // The orb pair exists only in the second half. It receives the addresses of the boss's own
    // coordinates, so it follows without being told, but it may read them only while the boss
    // lives.
    if (IsSecondHalf() && vlt::mTaskList) {
        if (COrbPair* orbs = ::AddTask<COrbPair>(vlt::mTaskList, {SHOT_LAYER, 0, 0}, &m_x, &m_y)) {
            m_orbs = orbs;
        }
    }
}

CBoss::~CBoss() = default;

// m_orbs does not own the pair, which can be destroyed before the boss. The pair's destructor
// clears mOrbPair, so comparing the two pointers, without following either, yields null once the
// pair is gone.
COrbPair* CBoss::Orbs() const {
    return m_orbs && m_orbs == mOrbPair ? m_orbs : nullptr;
}

std::unique_ptr<::CMinion> CBoss::NewMinion(int index) {
    return std::make_unique<CMinion>(index);
}

// Takes the heading from before the turn and puts it back, so that the body keeps its old side and
// FlipStep has a start to work from. The new heading waits in m_targetAngle until the swing is
// over.
void CBoss::StartFlip(int32_t h) {
    mArmMode = ARM_FLIP;
    m_flipFrame = 0;
    m_angle = h;
}

void CBoss::FlipStep() {
    const int32_t a = RestAngle(m_targetAngle);
    const int32_t b = RestAngle(m_angle);
    // Multiplying before dividing keeps the fraction of each step. From right to left the angle
    // runs from 0 to 2048: frame 15 gives 1024 and flip cell 2, and frame 30 gives 2048 and cell
    // 4.
    mArmAngle = WrapAngle((a - b) * m_flipFrame / kFlipFrames + b);
    mFlipCell = mArmAngle < 256 ? 0 : mArmAngle < 768 ? 1 : mArmAngle < 1280 ? 2 : mArmAngle < 1792 ? 3 : 4;
    if (m_flipFrame == kFlipFrames) {
        m_angle = m_targetAngle;
        mArmMode = ARM_REST;
    } else {
        ++m_flipFrame;
        ++m_timer; // the state timer stands still while the arm swings
    }
}

void CBoss::Think() {
    BossMissionLink& mission = GetBossMissionLink();
    m_state = mission.StepEvent(m_state);
    bool ready = false;
    // While the arm swings the boss neither moves, turns nor counts idle frames.
    if (mArmMode != ARM_FLIP) {
        // The heading before this frame's movement and turning, needed below to notice that the
        // boss has changed sides.
        const int32_t h = m_angle;
        if (m_state & BS_MOVE) {
            Move();
        }
        if (m_state & BS_TURNING) {
            TurnStep();
        }
        // Only a resting arm has to be swung across. In the other modes the boss changes sides at
        // once.
        if (mArmMode == ARM_REST && IfFacingRight(h, 1) != IfFacingRight(m_angle, 1)) {
            StartFlip(h);
        } else {
            // The idle count runs with a script too; the script's answer then replaces it.
            ready = CountIdle();
        }
    }
    // A separate test rather than an else, so that a flip started just above takes its first step
    // in the same frame.
    if (mArmMode == ARM_FLIP) {
        FlipStep();
    }
    if (mission.IsActive()) {
        ready = mission.TakeAttackEvent(this);
    }
    // Outside an attack the arm is held at rest. During one, mArmAngle belongs to the attack and
    // its end timer, and during a flip to FlipStep.
    if (!(m_state & BS_ATTACKING) && mArmMode != ARM_FLIP) {
        mArmAngle = RestAngle(m_angle);
    }
    // Movement, turning and the idle count above run in spite of the timer; only the decision
    // waits for it to reach zero.
    if (m_timer != 0) {
        return;
    }
    Decide(ready);
}

void CBoss::OnWindup() {
    const int32_t h = m_angle;
    // The marker's position is in whole pixels and the boss's in 16.16, hence the shifts. The
    // target is set together with the heading because a flip takes its end from it.
    m_angle = m_targetAngle = AngleOf(vlt::mMarkerX - (m_x >> 16), vlt::mMarkerY - (m_y >> 16));
    if (mArmMode == ARM_REST && IfFacingRight(h, 1) != IfFacingRight(m_angle, 1)) {
        StartFlip(h);
    }
    // Must follow StartFlip, which may have restored the old heading: the arm then starts its
    // swing from the old side.
    mArmAngle = RestAngle(m_angle);
}

// Fixes the heading for the whole attack. The arm is launched along it, and the end timer takes
// the arm's rest side from it, even if the boss has turned since.
void CBoss::OnAttackStart() {
    mAttackHeading = m_angle;
}

uint32_t CBoss::ChooseRandomMask() {
    const bool second = IsSecondHalf();
    uint32_t k;
    // With the arm away, bit 0x1 stands for calling it back and gets its own draw first. The 1
    // added in the second draw keeps that bit from being chosen again.
    if (mArmMode == ARM_FLYING) {
        const uint32_t recall = Random1(3);
        if (recall == 0) {
            return 0x1;
        }
        k = Random1(second ? 7 : 6) + 1;
    } else {
        k = Random1(second ? 8 : 7);
    }
    const uint32_t mask = 1u << (k & 31);
    // The second half replaces one attack: a k of 5 gives 0x20, which is exchanged for 0x100.
    return second && mask == 0x20 ? 0x100 : mask;
}

void CBoss::Animate() {
    if (mArmMode == ARM_FLYING) {
        m_anim += Param(P_BODY_ANIM);
        if (m_anim >= kSix) {
            m_anim -= kSix;
        }
    } else {
        m_anim = kSix;
    }
    // The cells facing right follow seven facing left, so the resting body is cell 6 or cell 13.
    m_facingCell = IfFacingRight(m_angle, 7);
    m_arm.SetHeading(m_angle);
}

void CBoss::OnStageClear() {
    if (mArmMode == ARM_FLYING) {
        AddChipFountain(m_arm.m_x, m_arm.m_y, 0);
    }
}

void CBoss::DrawBody() {
    if (mBossSet) {
        const SpriteSet* picture = mBossSet.get();
        int cell = (m_anim >> 16) + m_facingCell;
        if (mArmMode == ARM_FLIP) {
            // Flip cell 0 gives 13, the same cell as the resting body facing right (6 + 7), so the
            // swing joins that pose without a jump.
            cell = 13 + mFlipCell;
        } else if ((m_state & BS_ATTACKING) && mTurnSet) {
            // During an attack the body leans with the arm by the arm's turn away from rest. The
            // rotated picture goes through mTurnSet, while the hit test below still uses the
            // unrotated set.
            mBossSet->RotateCell(cell, *mTurnSet, 0, WrapAngle(mArmAngle - RestAngle(m_angle)));
            picture = mTurnSet.get();
            cell = 0;
        }
        picture->DrawScaled(cell, m_x, m_y, m_scale);
        vlt::mMarkerHit |= mBossSet->HitMarkerCutting(m_x, m_y, m_scale);
    }
    // The arm comes after the body because both use cell 0 of mTurnSet: updating the arm first
    // would replace the body's picture before it is drawn.
    m_arm.Place(m_x, m_y, m_angle, m_scale);
    m_arm.Update();
}

void CBoss::DrawOverlays() {
    CBossFrame::DrawOverlays();
    m_arm.Draw();
}

// ---- The orb pair --------------------------------------------------------------------------------------

COrbPair::COrbPair(const int32_t* bossX, const int32_t* bossY)
    : m_x(*bossX), m_y(*bossY), m_bossX(bossX), m_bossY(bossY), m_radius(Param(P_ORB_START_RADIUS)) {
    mOrbPair = this;
}

COrbPair::~COrbPair() {
    // A newer pair may have registered itself in the meantime, and its entry must survive the end
    // of this one.
    if (mOrbPair == this) {
        mOrbPair = nullptr;
    }
}

// The offset lies a quarter turn on from the pair's angle, and the second orb uses its negative,
// so the two stand opposite each other. At angle 0 one is straight below the boss and the other
// straight above. The radius is in whole pixels.
void COrbPair::Offset(int32_t* dx, int32_t* dy) const {
    const int a = WrapAngle(m_angle + 1024);
    *dx = CosFx(a) * m_radius;
    *dy = SinFx(a) * m_radius;
}

bool COrbPair::Update() {
    // The orbs belong to the boss: once it is gone they go too.
    if (!mBoss) {
        return false;
    }
    m_x = *m_bossX;
    m_y = *m_bossY;
    m_anim += Param(P_ORB_ANIM);
    if (m_anim >= (16 << 16)) {
        m_anim -= 16 << 16;
    }
    m_radius = std::min(m_radius + Param(P_ORB_GROWTH), Param(P_ORB_RADIUS));
    switch (m_mode) {
    case ORB_FREE:
        m_angle = WrapAngle(m_angle + Param(P_ORB_SPIN));
        break;
    case ORB_FOLLOW: {
        int d = WrapAngle(mArmAngle - m_angle);
        if (d > 2048) {
            d -= 4096;
        }
        const int32_t step = Param(P_ORB_CATCH_UP);
        // With a positive step the pair catches up only by turning forward. If the step is 64 and
        // the arm is 10 behind, the pair goes almost all the way round; once the arm is at most 64
        // ahead it lands exactly on it and locks.
        if (d < 0 || d > step) {
            m_angle = WrapAngle(m_angle + step);
        } else {
            m_angle = WrapAngle(m_angle + d);
            m_mode = ORB_LOCKED;
        }
        break;
    }
    default:
        // Once locked, the pair copies the arm's angle in each frame.
        m_angle = mArmAngle;
        break;
    }
    if (mOrbSet) {
        int32_t dx, dy;
        Offset(&dx, &dy);
        vlt::mMarkerHit |= mOrbSet->HitMarker(m_x + dx, m_y + dy, ONE);
        vlt::mMarkerHit |= mOrbSet->HitMarker(m_x - dx, m_y - dy, ONE);
    }
    return true;
}

void COrbPair::Draw() {
    if (!mOrbSet) {
        return;
    }
    int32_t dx, dy;
    Offset(&dx, &dy);
    const int cell = m_anim >> 16;
    DrawCell(mOrbSet.get(), cell, m_x + dx, m_y + dy);
    mOrbSet->DrawHitRect(m_x + dx, m_y + dy, ONE);
    DrawCell(mOrbSet.get(), cell, m_x - dx, m_y - dy);
    mOrbSet->DrawHitRect(m_x - dx, m_y - dy, ONE);
}

// The two shots are turned by the same spread in opposite directions. The flag, 1 or 0, selects
// which group of 16 cells each shot is drawn from.
void COrbPair::Fire(int32_t angle) {
    int32_t dx, dy;
    Offset(&dx, &dy);
    const int32_t spread = Param(P_ORB_SHOT_SPREAD);
    AddTask(std::make_unique<COrbShot>(m_x + dx, m_y + dy, WrapAngle(spread + angle), 1), SHOT_LAYER, 0);
    AddTask(std::make_unique<COrbShot>(m_x - dx, m_y - dy, WrapAngle(angle - spread), 0), SHOT_LAYER, 0);
}

// ---- The end timer -------------------------------------------------------------------------------------

CAttackEndTimer::CAttackEndTimer(int32_t frames, uint32_t bit) : ::CAttackEndTimer(mUnit, frames, bit) {}

bool CAttackEndTimer::Update() {
    ApplyMissRule(mUnit);
    // The count runs while the arm is still turning, so the attack lasts as long as the slower of
    // the two.
    if (m_frames > 0) {
        --m_frames;
    }
    const int32_t rest = RestAngle(mAttackHeading);
    if (mArmAngle != rest) {
        const int32_t limit = Param(P_ARM_REST_TURN);
        // Turns by at most the limit, and lands exactly on rest. With a limit of 100 an arm 250
        // away takes steps of 100, 100 and 50, and the attack can end on the next call.
        const int d = std::clamp(AngleDiff(rest, mArmAngle), -limit, limit);
        mArmAngle = WrapAngle(mArmAngle + d);
        return true;
    }
    // A count given below zero ends as one of zero does.
    if (m_frames <= 0) {
        EndAttack(mUnit, m_bit);
        return false;
    }
    return true;
}

} // namespace vt020
