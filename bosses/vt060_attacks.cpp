/*
 * Runs the walker's seven attacks and everything they launch. A row of the table builds an attack,
 * whose Phase calls Work until its length is reached; Work fires tasks into the shot layer, and
 * from then on each of them moves, tests the marker and ends by itself, an Update that returns
 * false being its last. Some pass the spot on to a successor: a bomb becomes a cross blast, and a
 * bloom shot becomes a bloom and then a dart. An erase ends the pieces updated here early and
 * leaves chips, blasts or sparks. Lasers are the intricate part, as their trails replay a short
 * history of the head's turns and share one drawing budget.
 */
#include "bosses/vt060_attacks.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/direct_draw.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/surface_lock.h"
#include "runtime/trig.h"

namespace vt060 {

namespace {

constexpr int32_t ONE = 0x10000;

// Gives every attack class the same function signature, so the table can hold plain function
// pointers; each class must therefore be constructible from just the boss and the row.
template <class T> std::unique_ptr<CTask> Make(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<T>(boss, row);
}

// clang-format off
const AttackRow kAttackRows[ATTACK_ROW_COUNT] = {
    {ATTACK_BOUNCE,      Make<CAttack0>, ATTACK_LAYER, -1, -1, ATTACK_BOUNCE},
    {ATTACK_BEAMS,       Make<CAttack1>, ATTACK_LAYER, -1, -1, ATTACK_BEAMS},
    {ATTACK_BOMBS,       Make<CAttack2>, ATTACK_LAYER, -1, -1, ATTACK_BOMBS},
    {ATTACK_BLOOM,       Make<CAttack3>, ATTACK_LAYER, -1, -1, ATTACK_BLOOM},
    {ATTACK_RINGS,       Make<CAttack4>, ATTACK_LAYER, -1, -1, ATTACK_RINGS},
    {ATTACK_DOUBLE_RING, Make<CAttack5>, ATTACK_LAYER, -1, -1, ATTACK_DOUBLE_RING},
    {ATTACK_LASERS,      Make<CAttack6>, ATTACK_LAYER, -1, -1, ATTACK_LASERS},
};
// clang-format on

const ShotStyle kShotStyle{&SHOT_CULL, true, false, true};

// The right and bottom limits are compared in 16.16: x at exactly 655.0 is still inside, while
// 655.5 is already out.
bool OutsideShotBox(int32_t x, int32_t y) {
    return x < (-16 << 16) || x > (655 << 16) || y < (-16 << 16) || y > (495 << 16);
}

// What a piece standing on the spot leaves when bullets are erased: a chip of random speed and heading and
// a blast that stays where it is.
void StandingErase(int32_t x, int32_t y) {
    SpawnEraseChip(x, y);
    const int32_t a = static_cast<int32_t>(Random2(16));
    const int32_t b = static_cast<int32_t>(Random2(16));
    // The two draws add up to 0..30, so the factor runs from 15 to 45 with the middle values the
    // likeliest, where one wider draw would spread evenly.
    AddUnitTask(std::make_unique<CBlast16>(x, y, 0, 0, (a + b + 15) << 10, VEL_AUTO, VEL_AUTO), BLAST_LAYER,
                1);
}

void AddShot(std::unique_ptr<CTask> shot, int atFront = 1) {
    AddUnitTask(std::move(shot), SHOT_LAYER, atFront);
}

} // namespace

const AttackRow* AttackRows() {
    return kAttackRows;
}

// ---- The attacks ---------------------------------------------------------------------------------------

CTimedAttack::CTimedAttack(CBossFrame& boss, const AttackRow& row, int lengthParam, int32_t delay)
    : CAttackBase(boss, row), m_lengthParam(lengthParam) {
    // The cast is unchecked, so these attacks may only be built for this unit's CBoss. The firing
    // point is copied once; attacks that follow the boss overwrite it in Work, while CAttack1's
    // Work leaves it alone and its beams stay rooted here.
    const CBoss& walker = static_cast<const CBoss&>(boss);
    m_x = walker.m_originX;
    m_y = walker.m_originY;
    // With a delay of 30 the count begins at -30, and the length is still measured from frame 0.
    // Work is called during the negative frames too, so an attack with a delay must test for them
    // itself.
    m_frame = -delay;
}

// The length is tested before Work, so frame number length does no work: undelayed, a length of 60
// works last at frame 59, and a length of 0 ends at once.
bool CTimedAttack::Phase() {
    if (m_frame >= Param(m_lengthParam)) {
        return EndNow();
    }
    Work();
    return true;
}

void CAttack0::Work() {
    m_x = vlt::mBossX;
    m_y = vlt::mBossY;
    if (Every(Param(P_A0_PERIOD))) {
        AddShot(std::make_unique<CBounceShot>(m_x, m_y));
    }
}

CAttack1::CAttack1(CBossFrame& boss, const AttackRow& row)
    : CTimedAttack(boss, row, P_A1_LENGTH), m_aim(MarkerAngleFrom(m_x, m_y)), m_spread(Param(P_A1_SPREAD)) {
    PlayEffectSound(SE_BEAMS);
}

void CAttack1::Work() {
    const int32_t beamTime = Param(P_A1_BEAM_TIME);
    if (m_frame > beamTime) {
        return; // the beams are gone; the attack waits for its length
    }
    const int32_t start = Param(P_A1_SPREAD_START);
    // The change is worked out afresh from the starting spread, so rounding does not pile up. Ten
    // frames after the start a step of 0x8000 gives 0x50000 >> 16, which is 5 angle units. After
    // the last frame of the window the spread simply keeps its final value. The sum is taken in 64
    // bits because start plus time may pass the 32-bit range.
    if (start < m_frame && m_frame <= static_cast<int64_t>(start) + Param(P_A1_SPREAD_TIME)) {
        const int32_t change = (m_frame - start) * Param(P_A1_SPREAD_STEP);
        m_spread = Param(P_A1_SPREAD) + (change >> 16);
    }
    if (m_frame % 4 == 0 && m_frame < beamTime) {
        // The draw's bound in 64 bits (a half-spread of 0 or below sprays along the aim); the angles wrap.
        const auto bound = static_cast<uint32_t>(std::max<int64_t>(2 * int64_t{m_spread}, 1));
        const uint32_t spread = Random1(bound);
        // The spray aims at where the marker is now, whereas the beams keep the aim taken when the
        // attack began. A half-spread of 100 draws 0..199 and so covers headings from 100 below
        // the aim to 99 above it.
        const int32_t aim = MarkerAngleFrom(m_x, m_y);
        AddShot(
            std::make_unique<CSprayShot>(m_x, m_y, WrapAngle(aim - m_spread + static_cast<int32_t>(spread))));
    }
    const int plus = WrapAngle(m_aim + m_spread);
    const int minus = WrapAngle(m_aim - m_spread);
    // Cell 0 is the upright source and cells 1 and 2 are scratch, turned anew each frame. This
    // must come before the calls to Beam, which draw those two cells and test the marker.
    if (mBeamSet) {
        mBeamSet->RotateCell(0, *mBeamSet, 1, plus);
        mBeamSet->RotateCell(0, *mBeamSet, 2, minus);
    }
    Beam(1, plus);
    Beam(2, minus);
}

// Lays the beam as cells 24 pixels apart, starting 24 pixels from the firing point and going on
// until one falls outside the screen and its margin of 32 pixels. The cells are drawn here, during
// the attack's update, and not in Draw.
void CAttack1::Beam(int beam, int angle) {
    const int32_t sx = CosFx(angle) * 24, sy = SinFx(angle) * 24;
    const bool erasing = Erasing();
    for (int32_t x = m_x + sx, y = m_y + sy;
         x > (-32 << 16) && x < (672 << 16) && y > (-32 << 16) && y < (512 << 16); x += sx, y += sy) {
        if (!erasing) {
            if (mBeamSet) {
                mBeamSet->Draw(beam, x, y);
            }
            HitTest(mBeamSet.get(), x, y);
            continue;
        }
        // While bullets are erased the beam falls apart into sparks.
        for (int k = 0; k < 3; ++k) {
            // Each draw has a statement of its own because C++ does not fix the order in which
            // arguments are evaluated; this way the random sequence is used up in a set order.
            const int32_t step = static_cast<int32_t>(Random2(32));
            const int32_t heading = static_cast<int32_t>(Random2(4096));
            const int32_t speed = static_cast<int32_t>(Random2(30000));
            const int32_t upY = static_cast<int32_t>(Random2(1048576));
            const int32_t downY = static_cast<int32_t>(Random2(1048576));
            const int32_t upX = static_cast<int32_t>(Random2(1048576));
            const int32_t downX = static_cast<int32_t>(Random2(1048576));
            // The three sparks start 0, 16 and 32 pixels further along the beam. On each axis the
            // difference of two draws scatters them by less than 16 pixels either way, mostly
            // close to the beam.
            const int32_t px = x + CosFx(angle) * 16 * k - upX + downX;
            const int32_t py = y + SinFx(angle) * 16 * k - upY + downY;
            AddUnitTask(std::make_unique<CSpark8B>(px, py, speed + 10000, heading, (step + 20) << 11, 1,
                                                   VEL_AUTO, VEL_AUTO),
                        BLAST_LAYER, 1);
        }
    }
}

void CAttack1::Draw() {
    if (Erasing() || m_frame > Param(P_A1_BEAM_TIME) || !mBeamSet) {
        return;
    }
    for (int angle : {WrapAngle(m_aim + m_spread), WrapAngle(m_aim - m_spread)}) {
        // A stride of 48 pixels marks every second cell that Beam lays: 24, 72, 120 and so on.
        const int32_t sx = CosFx(angle) * 48, sy = SinFx(angle) * 48;
        for (int32_t x = m_x + CosFx(angle) * 24, y = m_y + SinFx(angle) * 24;
             x > (-32 << 16) && x < (672 << 16) && y > (-32 << 16) && y < (512 << 16); x += sx, y += sy) {
            mBeamSet->DrawHitRect(x, y, ONE);
        }
    }
}

void CAttack2::Work() {
    m_x = vlt::mBossX;
    m_y = vlt::mBossY;
    // A fire time of 50 lets bombs go at frames 0, 20 and 40. Subtracting 512 centres the draw, so
    // each bomb strays up to an eighth of a turn to either side of the marker.
    if (m_frame >= 0 && m_frame < Param(P_A2_FIRE_TIME) && m_frame % 20 == 0) {
        const int32_t spread = static_cast<int32_t>(Random1(1024));
        AddShot(std::make_unique<CBomb>(m_x, m_y, WrapAngle(MarkerAngleFrom(m_x, m_y) + spread - 512)));
    }
}

void CAttack3::Work() {
    m_x = vlt::mBossX;
    m_y = vlt::mBossY;
    if (m_frame >= 0 && m_frame < Param(P_A3_FIRE_TIME) && Every(Param(P_A3_PERIOD))) {
        // The cross of four shots turns by 16 units a frame. After 64 frames that makes 1024, a
        // quarter turn, and the same four headings come round again.
        const int a = WrapAngle(m_frame * 16);
        for (int k = 0; k < 4; ++k) {
            AddShot(std::make_unique<CBloomShot>(m_x, m_y, WrapAngle(a + 1024 * k)));
        }
    }
}

CAttack4::CAttack4(CBossFrame& boss, const AttackRow& row)
    : CTimedAttack(boss, row, P_A4_LENGTH, vt060::Param(P_A4_DELAY)) {}

void CAttack4::Work() {
    m_x = vlt::mBossX;
    m_y = vlt::mBossY;
    // The test for negative frames matters because of the delay: -10 % 10 is 0 as well, so rings
    // would otherwise go out before it had passed.
    if (m_frame >= 0 && m_frame < Param(P_A4_FIRE_TIME) && m_frame % 10 == 0) {
        // Shots of a ring are 128 apart and each ring is turned 32 further, a quarter of the gap,
        // so the ring of frame 40 flies along the same headings as that of frame 0.
        const int a = WrapAngle(m_frame / 10 * 32);
        for (int k = 0; k < 32; ++k) {
            AddShot(std::make_unique<CRingShot>(m_x, m_y, WrapAngle(a + 128 * k), 0));
        }
    }
}

CAttack5::CAttack5(CBossFrame& boss, const AttackRow& row)
    : CTimedAttack(boss, row, P_A5_LENGTH, vt060::Param(P_A5_DELAY)) {}

void CAttack5::Work() {
    m_x = vlt::mBossX;
    m_y = vlt::mBossY;
    // Fires on this single frame, so a length of 10 or less ends the attack without a shot.
    if (m_frame != 10) {
        return;
    }
    for (int k = 0; k < 64; ++k) {
        AddShot(std::make_unique<CRingShot>(m_x, m_y, 64 * k, 0));
    }
    // The second ring starts at 32, halfway into the gaps of the first, and has its own speed
    // through kind 1. It is the only caller that passes 0 for atFront.
    for (int k = 0; k < 64; ++k) {
        AddShot(std::make_unique<CRingShot>(m_x, m_y, 32 + 64 * k, 1), 0);
    }
}

void CAttack6::Work() {
    if (m_frame != 0) {
        return;
    }
    m_x = vlt::mBossX;
    m_y = vlt::mBossY;
    for (int k = 0; k < 128; ++k) {
        // Asked anew for every laser, since each constructor raises mLiving; when the bound
        // refuses, that heading is left out and the loop goes on.
        if (gLaserBound.Admit(CLaser::mLiving, CLaser::LIVING_MOST)) {
            AddShot(std::make_unique<CLaser>(m_x, m_y, 32 * k));
        }
    }
}

// ---- Bouncing bullets and the spray --------------------------------------------------------------------

CBounceShot::CBounceShot(int32_t x, int32_t y)
    : m_x(std::clamp(x, 4 * ONE, 636 * ONE)), m_y(std::clamp(y, 4 * ONE, 476 * ONE)),
      m_angle(static_cast<int32_t>(Random1(4096))) {
    // The clamp above starts the bullet inside the walls. From outside, each look ahead could find
    // it still beyond the wall and turn it again, leaving it trembling there.
    m_vx = MulFx(CosFx(m_angle), Param(P_A0_SPEED));
    m_vy = MulFx(SinFx(m_angle), Param(P_A0_SPEED));
}

bool CBounceShot::Update() {
    const int32_t speed = Param(P_A0_SPEED);
    if (Erasing()) {
        SpawnShotChip(m_x, m_y, m_angle, speed, false);
        return false;
    }
    if (m_age <= Param(P_A0_BOUNCE_TIME)) {
        // Only the look ahead uses the old velocity; the move below uses the turned one, so the
        // bullet turns back before the wall without touching it. Mirroring the angle as 2048 - a
        // leaves the sine alone, which is why m_vy needs no update here, and negating it for the
        // other walls leaves the cosine alone.
        const int64_t nx = int64_t{m_x} + m_vx;
        if (nx < 4 * ONE || nx > 636 * ONE) {
            m_angle = WrapAngle(2048 - m_angle);
            m_vx = MulFx(CosFx(m_angle), speed);
        }
        const int64_t ny = int64_t{m_y} + m_vy;
        if (ny < 4 * ONE || ny > 476 * ONE) {
            m_angle = WrapAngle(-m_angle);
            m_vy = MulFx(SinFx(m_angle), speed);
        }
        m_x += m_vx;
        m_y += m_vy;
    } else {
        m_x += m_vx;
        m_y += m_vy;
        if (OutsideShotBox(m_x, m_y)) {
            return false;
        }
    }
    HitTest(mBounceSet.get(), m_x, m_y);
    m_anim = (m_anim + Param(P_A0_ANIM)) & 0x3FFFF;
    ++m_age;
    return true;
}

void CBounceShot::Draw() {
    DrawWithOverlay(mBounceSet.get(), m_anim >> 16, m_x, m_y);
}

CSprayShot::CSprayShot(int32_t x, int32_t y, int32_t angle)
    : CLoopingShot(x, y, angle, Param(P_A1_SHOT_SPEED), mSprayShotSet.get(), kShotStyle,
                   Param(P_A1_SHOT_ANIM), 4) {}

// ---- Bombs and crosses ---------------------------------------------------------------------------------

CBomb::CBomb(int32_t x, int32_t y, int32_t angle) : m_x(x), m_y(y), m_angle(angle) {
    m_vx = MulFx(CosFx(angle), Param(P_A2_BOMB_SPEED));
    m_vy = MulFx(SinFx(angle), Param(P_A2_BOMB_SPEED));
}

bool CBomb::Update() {
    const int32_t speed = Param(P_A2_BOMB_SPEED);
    if (Erasing()) {
        SpawnShotChip(m_x, m_y, m_angle, speed, false);
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    // Tested before the distance, so a bomb that leaves the field vanishes without a blast.
    if (OutsideShotBox(m_x, m_y)) {
        return false;
    }
    // The distance flown so far, as the 32-bit product of its speed and age.
    const int32_t flown = speed * m_age;
    // At 4 pixels a frame, age 50 gives exactly 200 and the bomb flies on; age 51 gives 204 and it
    // bursts.
    if (flown > 200 * ONE) {
        AddShot(std::make_unique<CCrossBlast>(m_x, m_y));
        return false;
    }
    HitTest(mBombSet.get(), m_x, m_y);
    m_anim = (m_anim + Param(P_A2_BOMB_ANIM)) & 0x7FFFF;
    ++m_age;
    return true;
}

void CBomb::Draw() {
    DrawWithOverlay(mBombSet.get(), m_anim >> 16, m_x, m_y);
}

CCrossBlast::CCrossBlast(int32_t x, int32_t y) : m_x(x), m_y(y) {
    PlayEffectSound(SE_CROSS_BLAST);
}

bool CCrossBlast::Update() {
    if (Erasing()) {
        StandingErase(m_x, m_y);
        return false;
    }
    if (m_age == 120) {
        return false;
    }
    ++m_age;
    m_anim += Param(P_CROSS_ANIM);
    // With half a size per frame the index goes from 9.5 to 10.0 and is put back to 6.0. One
    // subtraction may not be enough for a large step, and a negative step runs below 0, hence the
    // clamp that follows.
    if (m_anim >= CROSS_SIZES * ONE) {
        m_anim -= 4 * ONE; // the four largest sizes repeat
    }
    const int size = std::clamp(m_anim >> 16, 0, CROSS_SIZES - 1);
    HitTest(mCrossBarsH[size].get(), m_x, m_y);
    HitTest(mCrossBarsV[size].get(), m_x, m_y);
    return true;
}

void CCrossBlast::Draw() {
    const int size = std::clamp(m_anim >> 16, 0, CROSS_SIZES - 1);
    DrawWithOverlay(mCrossBarsH[size].get(), 0, m_x, m_y);
    DrawWithOverlay(mCrossBarsV[size].get(), 0, m_x, m_y);
}

// ---- Blooms --------------------------------------------------------------------------------------------

CBloomShot::CBloomShot(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_countdown(60 * ONE) {
    m_vx = MulFx(CosFx(angle), Param(P_A3_SPEED));
    m_vy = MulFx(SinFx(angle), Param(P_A3_SPEED));
}

bool CBloomShot::Update() {
    const int32_t speed = Param(P_A3_SPEED);
    if (Erasing()) {
        SpawnShotChip(m_x, m_y, m_angle, speed, false);
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    // The count falls by the speed, so it measures pixels flown: at 3 pixels a frame it reaches 0
    // on the 20th update. The bloom then opens at the new position, and the shot itself makes no
    // further marker test.
    m_countdown -= speed;
    if (m_countdown > 0) {
        HitTest(mBloomSets[0].get(), m_x, m_y);
        return true;
    }
    AddShot(std::make_unique<CBloom>(m_x, m_y));
    return false;
}

void CBloomShot::Draw() {
    DrawWithOverlay(mBloomSets[0].get(), 0, m_x, m_y);
}

CBloom::CBloom(int32_t x, int32_t y) : m_x(x), m_y(y), m_angle(static_cast<int32_t>(Random1(4096))) {}

bool CBloom::Update() {
    if (Erasing()) {
        StandingErase(m_x, m_y);
        return false;
    }
    m_anim += Param(P_A3_BLOOM_ANIM);
    if (m_anim >= BLOOM_STAGES * ONE) {
        AddShot(std::make_unique<CBloomDart>(m_x, m_y, m_angle));
        return false;
    }
    // Stages below 7 are sets of a single cell and must keep cell 0; from 7 on a set holds eight.
    // Of sixteen directions only the low three bits count, so opposite headings such as 3 and 11
    // share a picture.
    if (m_anim >= 7 * ONE) {
        m_cell = AngleToDirection(m_angle, 4) & 7;
    }
    // The index is not clamped here: the test above bounds it from above, and the parameter rule
    // that allows no negative step bounds it from below.
    HitTest(mBloomSets[m_anim >> 16].get(), m_x, m_y);
    return true;
}

void CBloom::Draw() {
    DrawWithOverlay(mBloomSets[std::clamp(m_anim >> 16, 0, BLOOM_STAGES - 1)].get(), m_cell, m_x, m_y);
}

// Keeps the bloom's last set, angle and cell rule, so the picture does not jump as the bloom
// starts to fly.
CBloomDart::CBloomDart(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_A3_SPEED), mBloomSets[BLOOM_STAGES - 1].get(), kShotStyle) {
    m_cell = AngleToDirection(angle, 4) & 7;
}

// ---- Rings ---------------------------------------------------------------------------------------------

CRingShot::CRingShot(int32_t x, int32_t y, int32_t angle, int32_t kind)
    : CShotBase(x, y, angle, Param(kind == 1 ? P_RING1_SPEED : P_RING0_SPEED), mRingShotSet.get(),
                kShotStyle),
      m_kind(kind) {
    m_cell = AngleToDirection(angle, 4);
}

// ---- Lasers --------------------------------------------------------------------------------------------

CLaser::CLaser(int32_t x, int32_t y, int32_t angle) : m_angle(angle), m_cell(AngleToDirection(angle, 5)) {
    ++mLiving;
    const int32_t speed = Param(P_LASER_SPEED);
    m_vx = MulFx(CosFx(angle), speed);
    m_vy = MulFx(SinFx(angle), speed);
    const int32_t absent = Param(P_LASER_ABSENT);
    // Only the head exists at first. Trail point i appears at the start record once LAG * i frames
    // have passed, because MoveTrail puts it there when that record falls due.
    m_points[0] = {x, y};
    for (int i = 1; i < POINTS; ++i) {
        m_points[i] = {absent, absent};
    }
    m_history[0] = {Param(P_LASER_START), 0, 0, 0, x, y};
    for (int r = 1; r < RECORDS; ++r) {
        m_history[r] = {Param(P_LASER_EMPTY), 0, 0, 0, 0, 0};
    }
}

bool CLaser::Present(const POINT& p) const {
    return p.x != Param(P_LASER_ABSENT);
}

CLaser::Record CLaser::At(int r) const {
    // An index past the end reads as an empty record, which stops the loops that walk the history
    // even when every slot is in use.
    if (r < 0 || r >= RECORDS) {
        return {Param(P_LASER_EMPTY), 0, 0, 0, 0, 0};
    }
    return m_history[r];
}

// Newest first; the oldest record drops off the end. The stored velocity is the one held before
// the event, so callers must push before they change m_vx and m_vy: trail points that have not
// reached the turn yet go on flying with it.
void CLaser::Push(int32_t kind, int32_t x, int32_t y) {
    for (int r = RECORDS - 1; r > 0; --r) {
        m_history[r] = m_history[r - 1];
    }
    m_history[0] = {kind, m_vx, m_vy, m_frame, x, y};
}

void CLaser::MoveHead() {
    POINT& head = m_points[0];
    if (!Present(head)) {
        return;
    }
    const POINT n{head.x + m_vx, head.y + m_vy};
    if (m_frame < Param(P_LASER_BOUNCE_TIME)) {
        // Bouncing: it never leaves the screen. One edge a frame, in this order.
        POINT bounce{};
        bool bounced = true;
        if (n.x < 0) {
            bounce = {0, head.y};
            m_angle = WrapAngle(2048 - m_angle);
        } else if (n.x > 639 * ONE) {
            bounce = {639 * ONE, head.y};
            m_angle = WrapAngle(2048 - m_angle);
        } else if (n.y < 0) {
            bounce = {n.x, 0};
            m_angle = WrapAngle(-m_angle);
        } else if (n.y > 479 * ONE) {
            bounce = {n.x, 479 * ONE};
            m_angle = WrapAngle(-m_angle);
        } else {
            bounced = false;
        }
        if (!bounced) {
            head = n;
            return;
        }
        // From (2, 100) with a step of (-3, 1) the head is set on (0, 100) and the turn recorded
        // there. Past a corner only the x edge is handled now, and the y edge follows on the next
        // frame.
        Push(Param(P_LASER_BOUNCE), bounce.x, bounce.y);
        const int32_t speed = Param(P_LASER_SPEED);
        m_vx = MulFx(CosFx(m_angle), speed);
        m_vy = MulFx(SinFx(m_angle), speed);
        m_cell = AngleToDirection(m_angle, 5);
        head = bounce;
        return;
    }
    if (OutsideShotBox(n.x, n.y)) {
        // Recorded before the velocity is cleared, since the trail still has to fly out with it.
        // The absent head makes later calls return at once.
        Push(Param(P_LASER_END), n.x, n.y);
        head = {Param(P_LASER_ABSENT), Param(P_LASER_ABSENT)};
        m_vx = m_vy = 0;
        return;
    }
    const int px = n.x >> 16, py = n.y >> 16;
    // Marks where the head crosses the border. Checking the newest record's kind keeps this to one
    // entry; a new one on each frame outside would push older turns out before the trail had
    // reached them.
    if (m_history[0].kind != Param(P_LASER_EDGE) && (px <= 0 || px >= 639 || py <= 0 || py >= 479)) {
        Push(Param(P_LASER_EDGE), std::clamp(n.x, 0, 639 * ONE), std::clamp(n.y, 0, 479 * ONE));
    }
    head = n;
}

// Each point repeats the head's path LAG * i frames late: an event of frame 30 is due for point i
// at frame 30 + LAG * i. Points are taken from the head backwards and records from newest to
// oldest, so r only moves forward. Every newer record passed over hands its velocity to sx and sy,
// leaving the speed of the stretch the point is still on. The result is false once the last point
// reaches the end record.
bool CLaser::MoveTrail() {
    const int32_t empty = Param(P_LASER_EMPTY);
    int32_t sx = m_vx, sy = m_vy;
    int r = 0;
    for (int i = 1; i < POINTS; ++i) {
        const int32_t due = m_frame - LAG * i;
        while (At(r).kind != empty && At(r).frame > due) {
            sx = At(r).vx;
            sy = At(r).vy;
            ++r;
        }
        const Record rec = At(r);
        POINT& p = m_points[i];
        if (rec.kind == empty || rec.frame != due) {
            if (Present(p)) {
                // A point that missed a turn the records no longer hold flies on uncut: it wraps.
                p.x += sx;
                p.y += sy;
            }
            continue;
        }
        // The point reaches the event the head passed LAG * i frames ago.
        p = {rec.x, rec.y};
        sx = rec.vx;
        sy = rec.vy;
        if (rec.kind == Param(P_LASER_END)) {
            p = {Param(P_LASER_ABSENT), Param(P_LASER_ABSENT)};
            if (i == POINTS - 1) {
                return false;
            }
        } else if (i == POINTS - 1) {
            // The last point is the final reader of a turn. TrailLines still runs in this frame,
            // but it only takes records later than the due frame, so it does not miss this one.
            m_history[r].kind = empty; // used up
        }
    }
    return true;
}

// Counts the pixels of a line by its longer axis, each axis capped at the screen: from (10, 20) to
// (110, 50) gives 100 + 1 = 101.
int64_t CLaser::LinePixels(const POINT& from, const POINT& to) {
    const int64_t dx = std::abs(int64_t{from.x >> 16} - (to.x >> 16));
    const int64_t dy = std::abs(int64_t{from.y >> 16} - (to.y >> 16));
    return std::max(std::min<int64_t>(dx, 639), std::min<int64_t>(dy, 479)) + 1;
}

int CLaser::TrailLines(Line (&lines)[LINES_MOST]) const {
    static constexpr uint32_t kColours[POINTS - 1] = {16, 235, 236, 237, 238, 239};
    const int32_t empty = Param(P_LASER_EMPTY);
    // The pixel budget is split evenly among the living lasers, so the more there are, the shorter
    // the trail each may paint.
    const int64_t share = LINE_PIXELS_MOST / std::max(mLiving, 1);
    int64_t painted = 0;
    int64_t asked = 0;
    int count = 0;
    // The sum of what was asked for never falls, so after the first line over the share all later
    // ones are dropped too. Lines come from the head backwards, and it is the tail that is lost.
    const auto line = [&](const POINT& from, const POINT& to, uint32_t colour) {
        const int64_t pixels = LinePixels(from, to);
        asked += pixels;
        if (asked <= share) {
            painted = asked;
            lines[count++] = {from, to, colour};
        }
    };
    POINT from = m_points[0];
    int r = 0;
    for (int k = 0; k < POINTS - 1; ++k) {
        const uint32_t colour = kColours[k];
        const int32_t due = m_frame - LAG * (k + 1);
        // Breaks the stretch between two points at each event in between, so the line follows the
        // corner instead of cutting across it. In a young laser this also reaches the start record
        // and ties the trail to its origin. As r never goes back, a call makes at most RECORDS +
        // POINTS - 1 lines, which the array must hold.
        while (At(r).kind != empty && At(r).frame > due) {
            const POINT to{At(r).x, At(r).y};
            if (Present(from)) {
                line(from, to, colour);
            }
            from = to;
            ++r;
        }
        const POINT& next = m_points[k + 1];
        if (Present(from) && Present(next)) {
            line(from, next, colour);
        }
        from = next;
    }
    gLaserLineBound.Hold(asked, painted);
    return count;
}

void CLaser::DrawBody() const {
    if (!m_lpDraw || !vlt::mRenderer) {
        return;
    }
    Line lines[LINES_MOST];
    // Worked out before the lock, so the surface is not locked when there is nothing to paint.
    const int count = TrailLines(lines);
    if (count == 0) {
        return;
    }
    CSurface* back = m_lpDraw->GetSecondary();
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (!back || SurfaceLock(back, &bits, &pitch, nullptr, 0) != 0) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        const Line& l = lines[i];
        vlt::mRenderer->DrawClippedLine(bits, pitch, l.from.x, l.from.y, l.to.x, l.to.y, l.colour);
    }
    SurfaceUnlock(back, nullptr);
}

bool CLaser::Update() {
    const int32_t speed = Param(P_LASER_SPEED);
    if (Erasing()) {
        const POINT& head = m_points[0];
        const int32_t a = static_cast<int32_t>(Random2(16));
        const int32_t b = static_cast<int32_t>(Random2(16));
        AddUnitTask(std::make_unique<CBlast16>(head.x, head.y, speed, m_angle, (a + b + 15) << 10, VEL_AUTO,
                                               VEL_AUTO),
                    BLAST_LAYER, 1);
        AddUnitTask(std::make_unique<CScoreChip>(head.x, head.y, m_angle, speed), CHIP_LAYER, 1);
        return false;
    }
    // The order counts: MoveHead records this frame's event before MoveTrail looks for it, and
    // DrawBody needs the same m_frame that MoveTrail used, so the count goes up only afterwards.
    MoveHead();
    if (!MoveTrail()) {
        return false;
    }
    DrawBody();
    ++m_frame;
    // Only the head is tested against the marker; the trail is just drawn. When the head has gone
    // the task lives on until the trail has followed it out.
    if (Present(m_points[0])) {
        HitTest(mLaserSet.get(), m_points[0].x, m_points[0].y);
    }
    return true;
}

void CLaser::Draw() {
    if (Present(m_points[0])) {
        DrawWithOverlay(mLaserSet.get(), m_cell, m_points[0].x, m_points[0].y);
    }
}

} // namespace vt060
