// What attacks 1 to 4 of unit vt020 throw: bouncing heads and their trails, the helix with its spray and
// strands, orb shots and their trails, rings, blades, muzzle flashes, lasers and laser trails.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "bosses/vt020_attacks.h"
#include "bosses/vt020_unit.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt020 {

namespace {

constexpr int kFlashLayer = 6;
constexpr int32_t kSixteen = 16 << 16;

bool Erasing() {
    return vlt::mEraseState != 0;
}

// The mask keeps the result within 0 to 31, so it can be added to the start of any row of 32
// cells.
int Direction32(int32_t angle) {
    return AngleToDirection(angle, 6) & 31;
}

// Hits are gathered with an or, so a miss here never cancels a hit that something else has already
// recorded in this frame.
void OrHit(const SpriteSet* set, int32_t x, int32_t y) {
    if (set) {
        vlt::mMarkerHit |= set->HitMarker(x, y, ONE);
    }
}

void Overlay(const SpriteSet* set, int32_t x, int32_t y) {
    if (set) {
        set->DrawHitRect(x, y, ONE);
    }
}

} // namespace

// ---- Attack 1 ------------------------------------------------------------------------------------------

CAttack1Shot::CAttack1Shot(int32_t x, int32_t y, int32_t angle) : m_x(x), m_y(y), m_angle(angle) {
    Aim();
}

// Update moves by the stored velocity, so this has to be called after each change of the angle.
void CAttack1Shot::Aim() {
    VectorFromAngle(m_angle, Param(P_A1_SPEED), &m_vx, &m_vy);
}

bool CAttack1Shot::Update() {
    // The head disappears without a burst of its own; the trail pieces it has left make theirs.
    if (Erasing()) {
        return false;
    }
    // Past the bouncing age the head flies straight on and is removed 20 pixels beyond the edge.
    if (m_age >= Param(P_A1_BOUNCE)) {
        m_x += m_vx;
        m_y += m_vy;
        if (OutsideScreen(m_x, m_y, 20)) {
            return false;
        }
    } else {
        // While young the head bounces off the screen's edges.
        const int64_t nx = static_cast<int64_t>(m_x) + m_vx;
        // The next position is tested before the move, so the velocity is already mirrored when it
        // is applied. In a corner both mirrorings happen: a course of 300 becomes 1748 and then
        // 2348, straight back.
        if (nx < 0 || nx > (639LL << 16)) {
            m_angle = WrapAngle(2048 - m_angle);
            Aim();
        }
        const int64_t ny = static_cast<int64_t>(m_y) + m_vy;
        if (ny < 0 || ny > (479LL << 16)) {
            m_angle = WrapAngle(-m_angle);
            Aim();
        }
        m_x += m_vx;
        m_y += m_vy;
    }
    ++m_age;
    // One piece is laid in each frame at the head's new position. Update makes no hit test for the
    // head, as the pieces do the harm.
    AddTask(std::make_unique<CAttack1Trail>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    return true;
}

CAttack1Trail::CAttack1Trail(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_dir(Direction32(angle)) {}

bool CAttack1Trail::Update() {
    if (Erasing()) {
        PieceErase(m_x, m_y);
        return false;
    }
    m_anim += Param(P_A1_TRAIL_STEP);
    if ((m_anim >> 16) >= 16) {
        return false;
    }
    // A piece harms only in the first part of its fade; after that it is just a picture. Draw uses
    // the same limit, so the hit overlay vanishes at the same point.
    if (m_anim < Param(P_A1_TRAIL_HARM)) {
        OrHit(mTrailSet.get(), m_x, m_y);
    }
    return true;
}

void CAttack1Trail::Draw() {
    // Each step of the fade is a row of 32 directions: step 2 in direction 5 is cell 2 * 32 + 5 =
    // 69.
    DrawCell(mTrailSet.get(), (m_anim >> 16) * 32 + m_dir, m_x, m_y);
    if (m_anim < Param(P_A1_TRAIL_HARM)) {
        Overlay(mTrailSet.get(), m_x, m_y);
    }
}

// ---- Attack 2 ------------------------------------------------------------------------------------------

CAttack2Spark::CAttack2Spark(int32_t x, int32_t y, int32_t angle, int flag, int32_t animStep, int32_t speed)
    : m_x(x), m_y(y), m_animStep(animStep), m_flag(flag) {
    VectorFromAngle(angle, speed, &m_vx, &m_vy);
}

bool CAttack2Spark::Update() {
    m_x += m_vx;
    m_y += m_vy;
    m_anim += m_animStep;
    if (m_anim >= kSixteen) {
        return false;
    }
    DrawCell(mSparkSets[m_flag & 1].get(), m_anim >> 16, m_x, m_y);
    return true;
}

CAttack2Beam::CAttack2Beam(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_step(Param(P_HELIX_FIRST_STEP)), m_spin(Param(P_HELIX_SPIN)) {
    // The head is the centre of a circle whose radius is the step. Moving it out by one step puts
    // the rear of the circle, where both strands begin, exactly at the starting point.
    m_x += MulFx(CosFx(angle), m_step);
    m_y += MulFx(SinFx(angle), m_step);
}

bool CAttack2Beam::Update() {
    if (Erasing()) {
        return false;
    }
    // The twist changes to its later rate once, at this frame.
    if (m_frame == Param(P_HELIX_SPIN_FRAME)) {
        m_spin = Param(P_HELIX_LATE_SPIN);
    }
    const int32_t old = m_phaseAngle;
    m_phaseAngle += m_spin;
    // Halfway along, where the strands are farthest apart, they exchange layers. The old value is
    // compared as well so that this happens once per pass.
    if (m_phaseAngle >= 1024 && old < 1024) {
        m_layerSide = 1 - m_layerSide;
    }
    if (m_phaseAngle >= 2048) {
        // A full twist: the head moves on by one step of the old length and one of the new.
        m_phaseAngle = 0;
        // Both strands have now met at the front of the circle, one old step ahead. Adding one new
        // step puts the next centre where the rear of its circle touches that meeting point: with
        // steps of 20 and 30 the head moves 50 and the strands stay joined.
        m_x += MulFx(CosFx(m_angle), m_step);
        m_y += MulFx(SinFx(m_angle), m_step);
        m_step = Param(P_HELIX_STEP);
        m_x += MulFx(CosFx(m_angle), m_step);
        m_y += MulFx(SinFx(m_angle), m_step);
        if (OutsideScreen(m_x, m_y, 120)) {
            return false;
        }
        // At the meeting point the strands cross, so their cells and their layers change sides
        // together.
        m_strandSide = 1 - m_strandSide;
        m_layerSide = 1 - m_layerSide;
    }
    // After the first twist, strand pieces are laid on every other frame if the two step lengths
    // differ, while the phase still advances in each. The frame must be counted before returning
    // here, or it would stay even and no more pieces would appear.
    if (m_step != Param(P_HELIX_FIRST_STEP) && (m_frame & 1) == 0) {
        ++m_frame;
        return true;
    }
    // The phase runs round the circle from its rear, one strand each way. At phase 0 both points
    // lie at the rear, at 1024 on opposite sides and near 2048 at the front.
    const int ahead = WrapAngle(m_angle + m_phaseAngle + 2048);
    AddTask(std::make_unique<CAttack2Strand>(m_x + MulFx(CosFx(ahead), m_step),
                                             m_y + MulFx(SinFx(ahead), m_step),
                                             WrapAngle(m_angle + m_phaseAngle + 3072), m_strandSide),
            gaStrandLayer[m_layerSide], 0);
    const int behind = WrapAngle(m_angle - m_phaseAngle + 2048);
    AddTask(std::make_unique<CAttack2Strand>(m_x + MulFx(CosFx(behind), m_step),
                                             m_y + MulFx(SinFx(behind), m_step),
                                             WrapAngle(m_angle - m_phaseAngle + 3072), 1 - m_strandSide),
            gaStrandLayer[1 - m_layerSide], 0);
    ++m_frame;
    return true;
}

// The strand set has two rows of 32 directions: front 1 uses the first and anything else the
// second.
CAttack2Strand::CAttack2Strand(int32_t x, int32_t y, int32_t angle, int front)
    : m_x(x), m_y(y), m_angle(angle), m_dir(Direction32(angle)), m_cellBase(front == 1 ? 0 : 32) {}

bool CAttack2Strand::Update() {
    if (Erasing()) {
        PieceErase(m_x, m_y);
        return false;
    }
    ++m_age;
    if (m_age == Param(P_STRAND_LIFE)) {
        return false;
    }
    // The piece stays visible for its whole life but harms only while it is younger than this.
    if (m_age < Param(P_STRAND_HARM)) {
        OrHit(mStrandSet.get(), m_x, m_y);
    }
    return true;
}

void CAttack2Strand::Draw() {
    DrawCell(mStrandSet.get(), m_cellBase + m_dir, m_x, m_y);
    if (m_age < Param(P_STRAND_HARM)) {
        Overlay(mStrandSet.get(), m_x, m_y);
    }
}

COrbShot::COrbShot(int32_t x, int32_t y, int32_t angle, int flag)
    : m_x(x), m_y(y), m_angle(angle), m_flag(flag) {
    VectorFromAngle(angle, Param(P_ORB_SHOT_SPEED), &m_vx, &m_vy);
}

bool COrbShot::Update() {
    if (Erasing()) {
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    // For its first 240 frames the shot is not removed outside the screen, so one fired from an
    // orb beyond the edge can still come in.
    if (m_age > 240 && OutsideScreen(m_x, m_y, 20)) {
        return false;
    }
    ++m_age;
    OrHit(mOrbShotSet.get(), m_x, m_y);
    const int32_t period = Param(P_ORB_TRAIL_PERIOD);
    if (period != 0 && int64_t{m_age} % period == 0) { // in 64 bits: a wrapped age has a remainder by -1
        // The trail goes one layer above the parameter's value, held to the highest layer allowed.
        AddTask(std::make_unique<COrbShotTrail>(m_x, m_y, m_flag),
                std::min(Param(P_ORB_TRAIL_LAYER) + 1, TASK_LAYER_LIMIT), 0);
    }
    return true;
}

void COrbShot::Draw() {
    // Each flag has 16 cells of its own, and the shot shows the first of them.
    DrawCell(mOrbShotSet.get(), m_flag * 16, m_x, m_y);
    Overlay(mOrbShotSet.get(), m_x, m_y);
}

bool COrbShotTrail::Update() {
    if (Erasing()) {
        PieceErase(m_x, m_y);
        return false;
    }
    m_anim += Param(P_ORB_TRAIL_ANIM);
    return m_anim < kSixteen;
}

void COrbShotTrail::Draw() {
    DrawCell(mOrbShotSet.get(), (m_anim >> 16) + m_cellBase, m_x, m_y);
}

// ---- Attack 3 ------------------------------------------------------------------------------------------

CAttack3Ring::CAttack3Ring(int32_t x, int32_t y) : m_x(x), m_y(y) {
    const int toMarker = MarkerAngleFrom(x, y);
    // Two draws subtracted give an aim error of up to a quarter turn either way, with small errors
    // the likeliest.
    const int32_t plus = static_cast<int32_t>(Random1(1024));
    const int32_t minus = static_cast<int32_t>(Random1(1024));
    m_angle = WrapAngle(toMarker + plus - minus);
    m_spin = static_cast<int32_t>(Random1(4096));
    m_radius = Param(P_RING_RADIUS);
    VectorFromAngle(m_angle, Param(P_RING_SPEED), &m_vx, &m_vy);
}

// The one place where a bullet's position is worked out, so the picture, the hit test and the
// overlay agree. The mask is applied in 64 bits before narrowing: with a spin of 100 and a gap of
// 512, bullet 7 stands at 3684 and bullet 8 is back at 100.
void CAttack3Ring::BulletAt(int i, int32_t* x, int32_t* y, int32_t* a) const {
    *a = WrapAngle(static_cast<int>((m_spin + int64_t{i} * Param(P_RING_GAP)) & 4095));
    *x = m_x + MulFx(CosFx(*a), m_radius);
    *y = m_y + MulFx(SinFx(*a), m_radius);
}

bool CAttack3Ring::Update() {
    const int32_t full = Param(P_RING_FULL);
    if (m_phase == 0) {
        // Growing in place: not culled yet.
        m_radius += Param(P_RING_GROWTH);
        // The radius is cut back to the full size, and the ring starts to travel and spin on the
        // next call.
        if (m_radius > full) {
            m_radius = full;
            m_phase = 1;
        }
    } else {
        m_x += m_vx;
        m_y += m_vy;
        // The ring's own radius in whole pixels serves as the margin, so it is removed only when
        // its centre is far enough out to take the bullets with it.
        const int64_t r = full & ~0xFFFF;
        if (m_x < -r || m_x > r + (639LL << 16) || m_y < -r || m_y > r + (479LL << 16)) {
            return false;
        }
        m_spin = WrapAngle(Param(P_RING_SPIN) + m_spin);
    }
    // The ring is a single task, so when it is erased each bullet has to burst in this loop before
    // the ring returns false.
    const bool erasing = Erasing();
    const int count = Param(P_RING_BULLETS);
    for (int i = 0; i < count; ++i) {
        int32_t bx, by, a;
        BulletAt(i, &bx, &by, &a);
        if (erasing) {
            PieceErase(bx, by);
        } else {
            // The quarter turn makes each bullet point along the circle instead of outward.
            DrawCell(mRingSet.get(), Direction32(WrapAngle(a + 1024)), bx, by);
            OrHit(mRingSet.get(), bx, by);
        }
    }
    return !erasing;
}

void CAttack3Ring::Draw() {
    const int count = Param(P_RING_BULLETS);
    for (int i = 0; i < count; ++i) {
        int32_t bx, by, a;
        BulletAt(i, &bx, &by, &a);
        Overlay(mRingSet.get(), bx, by);
    }
}

// ---- Attack 4 ------------------------------------------------------------------------------------------

CAttack4Blade::CAttack4Blade(int32_t x, int32_t y, int32_t target, int k)
    : m_x(x), m_y(y), m_target(target), m_k(k), m_riseFrames((3 - k / 2) * Param(P_BLADE_RISE_FRAMES)) {}

bool CAttack4Blade::Update() {
    if (Erasing()) {
        SparkErase(m_x, m_y);
        return false;
    }
    const int32_t frame = m_frame;
    bool next = false;
    switch (m_phase) {
    case 0:
        m_y += Param(P_BLADE_RISE);
        if (frame == m_riseFrames) {
            next = true;
            // Blades work in pairs. Blades 0 and 1 rise for three times the base frames and spread
            // by one unit a frame, while 4 and 5 rise for one and spread by three, which fans the
            // pairs out.
            m_spread = (m_k / 2 + 1) * Param(P_BLADE_SPREAD);
        }
        break;
    case 1:
        // The blade moves sideways, odd numbers to the right with a positive spread, and then
        // waits until the phase itself is over.
        if (frame < Param(P_BLADE_SPREAD_FRAMES)) {
            m_x += (m_k & 1) ? m_spread : -m_spread;
        }
        next = frame == Param(P_BLADE_SPREAD_PHASE);
        break;
    case 2: {
        const int32_t limit = Param(P_BLADE_TURN);
        int d = AngleDiff(m_target, m_angle);
        // Tested before the clamp: afterwards the turn would always be within the limit and the
        // phase would end too soon.
        next = std::abs(d) <= limit;
        d = std::clamp(d, -limit, limit);
        m_angle = WrapAngle(m_angle + d);
        m_cell = AngleToDirection(m_angle, 4);
        // The blade turns about the boss with its heading (8.8 precision).
        const int32_t ex = (m_x - vlt::mBossX) >> 8;
        const int32_t ey = (m_y - vlt::mBossY) >> 8;
        // Multiplying an 8.8 offset by an 8.8 cosine gives 16.16 again, so the sums below need no
        // shift.
        const int32_t c = CosFx(WrapAngle(d)) >> 8;
        const int32_t s = SinFx(WrapAngle(d)) >> 8;
        // The offsets ex and ey were taken beforehand, so that the new m_x cannot disturb the
        // reckoning of m_y.
        m_x = vlt::mBossX + c * ex - s * ey;
        m_y = vlt::mBossY + c * ey + s * ex;
        break;
    }
    default:
        // The order table spaces the shots out: place 3 with a gap of 8 fires at frame 3 * 8 + 10
        // = 34.
        if (frame == int64_t{mFireOrder[m_k & 7]} * Param(P_BLADE_FIRE_GAP) + 10) { // in 64 bits
            const POINT tip = gaBladeTip[m_cell & 15];
            // The tip is given within the blade's cell; taking 16 off each coordinate makes it
            // relative to the blade's position.
            AddTask(std::make_unique<CAttack4Flash>(m_x + ((tip.x - 16) << 16), m_y + ((tip.y - 16) << 16),
                                                    m_angle, m_k),
                    kFlashLayer, 0);
        }
        if (frame == Param(P_BLADE_REMOVE)) {
            return false;
        }
        break;
    }
    // As the increment follows, the first call in the next phase sees frame 1.
    if (next) {
        ++m_phase;
        m_frame = 0;
    }
    ++m_frame;
    DrawCell(mBladeSet.get(), m_cell, m_x, m_y);
    return true;
}

CAttack4Flash::CAttack4Flash(int32_t x, int32_t y, int32_t angle, int k)
    : m_x(x + CosFx(angle) * 8), m_y(y + SinFx(angle) * 8), m_angle(angle), m_k(k) {}

bool CAttack4Flash::Update() {
    if (Erasing()) {
        SparkErase(m_x, m_y);
        return false;
    }
    if (m_frame == Param(P_FLASH_LIFE)) {
        return false;
    }
    // The flash is what fires the laser, partway through its life, from its own position and along
    // its own angle.
    if (m_frame == Param(P_FLASH_LASER)) {
        PlayEffectSound(SE_LASER);
        AddTask(std::make_unique<CAttack4Laser>(m_x, m_y, m_angle, m_k), SHOT_LAYER, 0);
    }
    m_anim += Param(P_FLASH_ANIM);
    if (m_anim >= (10 << 16)) {
        // Going back by the loop length instead of to 0 repeats only the last part of the
        // animation.
        m_anim -= Param(P_FLASH_LOOP);
    }
    ++m_frame;
    return true;
}

void CAttack4Flash::Draw() {
    // A loop length shorter than the step (or a step or loop below 0) could leave the counter outside the
    // cells: the cell stays in the set.
    DrawCell(mFlashSet.get(), static_cast<int>(std::clamp<int64_t>(m_anim >> 16, 0, 9)), m_x, m_y);
}

CAttack4Laser::CAttack4Laser(int32_t x, int32_t y, int32_t angle, int k)
    : m_x(x), m_y(y), m_angle(angle), m_k(k), m_pause(Param(P_LASER_PAUSE)) {
    Aim();
    // The laser starts two steps ahead of the flash.
    m_x += 2 * m_vx;
    m_y += 2 * m_vy;
}

// Sets the velocity and the picture's direction together, so the two cannot disagree after the
// turn.
void CAttack4Laser::Aim() {
    VectorFromAngle(m_angle, Param(P_LASER_SPEED), &m_vx, &m_vy);
    m_dir = Direction32(m_angle);
}

bool CAttack4Laser::Update() {
    const int32_t pause = Param(P_LASER_PAUSE);
    // m_pause also tells the stage: at its full value the laser has not turned yet, in between it
    // stands still, and at 0 it flies on after its turn.
    if (m_pause == 0 || m_pause == pause) {
        m_x += m_vx;
        m_y += m_vy;
        if (OutsideScreen(m_x, m_y, 100)) {
            return false;
        }
    }
    // Laid before the erase test and during the pause as well. The laser makes no hit test and no
    // burst of its own; its trail pieces do both.
    AddTask(std::make_unique<CAttack4Trail>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    if (Erasing()) {
        return false;
    }
    if (m_pause == pause) {
        if (m_age > Param(P_LASER_TURN_AGE)) {
            // Held to at least 1, so that the random call is not given an empty range.
            const uint32_t chance = Random1(static_cast<uint32_t>(std::max(Param(P_LASER_TURN_CHANCE), 1)));
            if (chance == 0) {
                // A right angle away from the blade's side, three old steps on.
                m_angle = WrapAngle((m_k & 1) ? m_angle - 1024 : m_angle + 1024);
                // These steps still use the velocity from before the turn, so they have to come
                // before Aim.
                m_x += 3 * m_vx;
                m_y += 3 * m_vy;
                Aim();
                // Leaving the full value rules out a second turn. With a pause of 3 the count
                // becomes 2, the next two calls stand still, and the one after them moves.
                --m_pause;
                ++m_age;
                return true;
            }
        }
    } else if (m_pause > 0 && m_pause < pause) {
        --m_pause;
    }
    ++m_age;
    return true;
}

void CAttack4Laser::Draw() {
    DrawCell(mLaserSet.get(), m_dir, m_x, m_y);
}

CAttack4Trail::CAttack4Trail(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_dir(Direction32(angle)) {}

bool CAttack4Trail::Update() {
    if (Erasing()) {
        PieceErase(m_x, m_y);
        return false;
    }
    ++m_age;
    // The piece harms throughout its life and is removed in the frame its age reaches the limit,
    // before the hit test.
    if (m_age == Param(P_LASER_TRAIL_LIFE)) {
        return false;
    }
    OrHit(mLaserTrailSet.get(), m_x, m_y);
    return true;
}

void CAttack4Trail::Draw() {
    DrawCell(mLaserTrailSet.get(), m_dir, m_x, m_y);
    Overlay(mLaserTrailSet.get(), m_x, m_y);
}

} // namespace vt020
