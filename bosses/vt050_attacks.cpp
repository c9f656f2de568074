/*
 * Runs the boss's five attacks as tasks counted in frames: a row of kAttackRows gives the maker
 * for a mask bit, and the attack's Phase then steps through its stages and launches shots or
 * helpers until it returns false. Helpers hand on in chains and keep their own clocks: a seeker
 * leaves puffs and ends in a blast, an eye charge becomes a laser, the cannons create emitters
 * that fire fans. The ring steers the minions through the shared gaFormationPos and
 * gaFormationAngle, and the darkness changes the shared palette and puts it back. Boss and shot
 * positions are 16.16 while the marker's are whole pixels, so code that mixes them shifts by 16.
 */
#include "bosses/vt050_attacks.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "bosses/unit_resources.h"
#include "platform/direct_draw.h"
#include "play/bomb_shock.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/palette.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/surface_lock.h"
#include "runtime/trig.h"

namespace vt050 {

namespace {

constexpr int SEEKER_BLAST_LAYER = 2;
constexpr int EYE_CHARGE_LAYER = 4;
constexpr int CANNON_LAYER = 5;
constexpr int32_t ONE = 0x10000;

// Bit 0 first copies the drawing order for the home marks and takes the minions' places as the ring's
// starting points.
std::unique_ptr<CTask> MakeAttack0(CBossFrame& boss, const AttackRow& row) {
    // The cast is unchecked, so this maker may serve no boss but a CBoss.
    CBoss& self = static_cast<CBoss&>(boss);
    const std::vector<MinionOrder>& order = boss.SortPairs();
    for (int i = 0; i < MINION_COUNT; ++i) {
        // The sorted list can hold fewer than eight entries; the places past its end take their
        // own index, so that the drawing order has no stale entry.
        self.m_drawOrder[i] = i < static_cast<int>(order.size()) ? order[static_cast<size_t>(i)].mIndex : i;
        POINT at{};
        if (::CMinion* minion = i < boss.MinionCount() ? boss.Minion(i) : nullptr) {
            minion->GetPos(&at);
        }
        // A slot without a minion starts from (0, 0). These places must be written before the
        // attack is made, as its constructor copies them as the homes to return to.
        gaFormationPos[i] = at;
    }
    return std::make_unique<CAttack0>(boss, row);
}
std::unique_ptr<CTask> MakeAttack3(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<CAttack3>(boss, row, boss.m_scale);
}

// Each attack earns its own bit, which is not its mask bit.
// clang-format off
const AttackRow kAttackRows[ATTACK_ROW_COUNT] = {
    {0x01, MakeAttack0, ATTACK_LAYER, -1, -1,                  EARN_FORMATION},
    {0x02, MakeRowAttack<CAttack1>, ATTACK_LAYER, -1, -1,                  EARN_SPRAY},
    {0x04, MakeRowAttack<CAttack2>, ATTACK_LAYER, -1, -1,                  EARN_CAGE},
    {0x08, MakeAttack3, ATTACK_LAYER, -1, -1,                  EARN_DARKNESS},
    {0x10, MakeRowAttack<CAttack4>, ATTACK_LAYER, -1, P_EMITTER_END_TIMER, EARN_CANNONS},
};
// clang-format on

const ShotStyle kFormationShotStyle{&FORMATION_CULL, false, false, true};
const ShotStyle kSprayShotStyle{&SPRAY_CULL, false, false, true};

// The point at radius pixels from the boss along angle a.
POINT AroundBoss(int a, int32_t radius) {
    // The radius is in whole pixels: CosFx and SinFx give 16.16, so the plain product is already a
    // 16.16 offset. Angle 0 and radius 100 give 100 << 16 to the right. A 16.16 radius needs MulFx
    // instead, as in the cage.
    return {vlt::mBossX + CosFx(a) * radius, vlt::mBossY + SinFx(a) * radius};
}

// Takes 16.16 coordinates. The far edges are excluded, so x = 639.9 is inside and 640.0 is not;
// the laser's walks along its beam stop on this test.
bool OnScreen(int32_t x, int32_t y) {
    return x >= 0 && x < (640 << 16) && y >= 0 && y < (480 << 16);
}

// The back surface, locked for lines; the destructor unlocks it.
class BackLock {
public:
    BackLock() {
        m_surface = m_lpDraw && vlt::mRenderer ? m_lpDraw->GetSecondary() : nullptr;
        if (m_surface && SurfaceLock(m_surface, &m_bits, &m_pitch, nullptr, 0) != 0) {
            // A failed lock also clears the surface, so one pointer tells both whether the bits
            // may be used and whether the destructor has something to unlock.
            m_surface = nullptr;
        }
    }
    ~BackLock() {
        if (m_surface) {
            SurfaceUnlock(m_surface, nullptr);
        }
    }
    // A copy would unlock the same surface a second time.
    BackLock(const BackLock&) = delete;
    BackLock& operator=(const BackLock&) = delete;

    bool Locked() const { return m_surface != nullptr; }
    uint8_t* Bits() const { return m_bits; }
    int Pitch() const { return m_pitch; }

private:
    CSurface* m_surface = nullptr;
    uint8_t* m_bits = nullptr;
    int m_pitch = 0;
};

// The working palette's dimmed entries at level / 256 of the loaded colours, installed.
void DimPalette(int32_t level) {
    // Each call scales from the loaded colours, not from the last result, so a fade does not
    // compound its rounding. Level 128 turns a red of 200 into 100. The level must stay within 0
    // to 256, or the cast to a byte wraps.
    for (int i = UNIT_PALETTE_FIRST; i < 256; ++i) {
        if (!IsDarkenedEntry(i)) {
            continue;
        }
        const PALETTEENTRY& base = vlt::gaBasePalette[i];
        PALETTEENTRY& out = vlt::gaPalette[i];
        out.peRed = static_cast<uint8_t>(base.peRed * level >> 8);
        out.peGreen = static_cast<uint8_t>(base.peGreen * level >> 8);
        out.peBlue = static_cast<uint8_t>(base.peBlue * level >> 8);
    }
    if (m_lpDraw) {
        m_lpDraw->SetPalette(vlt::gaPalette);
    }
}

// Copies the colours back rather than dimming at a high level, since even level 255 turns 200 into
// 199.
void RestorePalette() {
    for (int i = UNIT_PALETTE_FIRST; i < 256; ++i) {
        if (IsDarkenedEntry(i)) {
            vlt::gaPalette[i] = vlt::gaBasePalette[i];
        }
    }
    if (m_lpDraw) {
        m_lpDraw->SetPalette(vlt::gaPalette);
    }
}

} // namespace

const AttackRow* AttackRows() {
    return kAttackRows;
}

bool IsDarkenedEntry(int index) {
    // Dimming and restoring both ask this test, so they touch the same entries; 198 to 204,
    // between the two runs, keep their colours.
    return (index >= 192 && index <= 197) || (index >= 205 && index <= 207);
}

// ---- Bit 0: the ring -----------------------------------------------------------------------------------

CAttack0::CAttack0(CBossFrame& boss, const AttackRow& row) : CAttackBase(boss, row) {
    // The flag stands for as long as this object lives: the destructor clears it and raises
    // BS_ATTACK_END in its place, however the attack comes to be removed.
    if (mBossState) {
        *mBossState |= BS_FORMATION;
    }
    // Two steppers per slot, x at the even index and y at the odd one. The values here are
    // placeholders until AimSlots sets the real ends below.
    m_steps.assign(2 * MINION_COUNT, CLinearStep(0, 0, 1));
    POINT target[MINION_COUNT];
    for (int i = 0; i < MINION_COUNT; ++i) {
        // 512 is an eighth of the 4096-step turn, so the eight slots stand evenly round the boss.
        const int a = 512 * i;
        target[i] = AroundBoss(a, Param(P_A0_RADIUS));
        gaFormationAngle[i] = a;
        m_home[i] = gaFormationPos[i];
    }
    AimSlots(target);
}

CAttack0::~CAttack0() {
    if (mBossState) {
        *mBossState = (*mBossState & ~BS_FORMATION) | BS_ATTACK_END;
    }
}

// A move starts from wherever gaFormationPos stands at the call, so the slots must already hold
// their latest places. It serves both ways: out to the ring and back to the homes.
void CAttack0::AimSlots(const POINT (&to)[MINION_COUNT]) {
    const int32_t steps = Param(P_A0_MOVE);
    for (int i = 0; i < MINION_COUNT; ++i) {
        m_steps[static_cast<size_t>(2 * i)].Set(gaFormationPos[i].x, to[i].x, steps);
        m_steps[static_cast<size_t>(2 * i + 1)].Set(gaFormationPos[i].y, to[i].y, steps);
    }
}

void CAttack0::StepSlots() {
    for (int i = 0; i < MINION_COUNT; ++i) {
        CLinearStep& x = m_steps[static_cast<size_t>(2 * i)];
        CLinearStep& y = m_steps[static_cast<size_t>(2 * i + 1)];
        x.Step();
        y.Step();
        gaFormationPos[i] = {x.GetValue(), y.GetValue()};
    }
}

bool CAttack0::Phase() {
    // Each phase hands over to the next within the frame.
    if (m_phase == 0 && At(Param(P_A0_WAIT))) {
        m_phase = 1;
        m_frame = 0;
    }
    if (m_phase == 1) {
        StepSlots();
        // One count covers the move and the wait after it: a move of 30 frames and a wait of 20
        // hand over at frame 50. The sum is taken in 64 bits so that large parameters cannot wrap
        // it.
        if (At(static_cast<int64_t>(Param(P_A0_GATHERED_WAIT)) + Param(P_A0_MOVE))) {
            m_frame = 0;
            m_phase = 2;
        }
    }
    if (m_phase == 2) {
        // The mask keeps 28 bits, which is 4096 << 16 less one, so the angle taken from the upper
        // bits stays within 0 to 4095 and the fraction survives the turn's end.
        m_spin = (m_spin + Param(P_A0_SPIN)) & 0xFFFFFFF;
        m_fireSpin = (m_fireSpin + Param(P_A0_FIRE_SPIN)) & 0xFFFFFFF;
        const bool fire = Every(Param(P_A0_FIRE_PERIOD));
        const int fireAngle = m_fireSpin >> 16;
        int a = m_spin >> 16;
        for (int i = 0; i < MINION_COUNT; ++i) {
            gaFormationPos[i] = AroundBoss(a, Param(P_A0_RADIUS));
            gaFormationAngle[i] = a;
            // A slot whose minion is gone still goes round, keeping the spacing of the others, but
            // fires nothing.
            if (fire && gaMinion[i]) {
                const POINT& at = gaFormationPos[i];
                AddUnitTask(std::make_unique<CFormationShot>(at.x, at.y, fireAngle), SHOT_LAYER, 0);
                // The ring shares one firing axis: each minion sends one shot along it and one
                // half a turn (2048) away, whatever its own place on the ring.
                AddUnitTask(std::make_unique<CFormationShot>(at.x, at.y, WrapAngle(fireAngle + 2048)),
                            SHOT_LAYER, 0);
            }
            a = WrapAngle(a + 512);
        }
        if (At(Param(P_A0_MOVE_FRAME))) {
            SetBossMove(true); // the ring follows the walking boss
        }
        if (At(Param(P_A0_SPIN_LENGTH))) {
            m_frame = 0;
            m_phase = 3;
            SetBossMove(false);
            // This must follow the loop above, so that the way home starts from this frame's ring
            // places. The phase below then takes the first step of it in the same frame.
            AimSlots(m_home);
        }
    }
    if (m_phase == 3) {
        StepSlots();
        if (At(Param(P_A0_END))) {
            // The destructor ends the boss's attack.
            if (mAttackMissed == 0) {
                // The bit is earned only if mAttackMissed is still 0 when the return has run its
                // course; an attack removed earlier does not get here.
                mAttackBits |= m_row.mEarnBit;
            }
            return false;
        }
    }
    return true;
}

CFormationShot::CFormationShot(int32_t x, int32_t y, int32_t angle)
    : CShotBase(x, y, angle, Param(P_A0_SHOT_SPEED), mFormationShotSet.get(), kFormationShotStyle) {
    // The formation set has sixteen cells, one for each of the directions asked for with 4.
    m_cell = AngleToDirection(angle, 4);
}

// ---- Bit 1: the spray ----------------------------------------------------------------------------------

bool CAttack1::Phase() {
    const int32_t frame = m_frame + 1; // counted before the tests
    const int64_t start = Param(P_A1_START);
    // With a start of 60, a length of 120 and a wait of 30, shots leave on the odd frames 61 to
    // 179, sixty in all, and the attack ends at frame 210. The 64-bit sums keep large parameters
    // from wrapping.
    const int64_t stop = start + Param(P_A1_LENGTH);
    if (frame >= stop + Param(P_A1_AFTER)) {
        return EndNow();
    }
    if (start <= frame && frame <= stop && (frame & 1) != 0) {
        // The three draws are separate statements because the order in which arguments are
        // evaluated is unspecified; written inside the call, the same random sequence could give
        // other shots.
        const int kind = static_cast<int>(Random1(3));
        const int32_t speed = static_cast<int32_t>(Random1(static_cast<uint32_t>(Param(P_A1_SPEED_RANGE))));
        const int32_t angle = static_cast<int32_t>(Random1(4096));
        AddUnitTask(std::make_unique<CSprayShot>(vlt::mBossX, vlt::mBossY, angle,
                                                 speed + Param(P_A1_SPEED_MIN), kind),
                    SHOT_LAYER, 1);
    }
    return true;
}

CSprayShot::CSprayShot(int32_t x, int32_t y, int32_t angle, int32_t speed, int kind)
    : CShotBase(x, y, angle, speed, mSpraySets[std::clamp(kind, 0, 2)].get(), kSprayShotStyle),
      m_kind(std::clamp(kind, 0, 2)) {
    m_cell = 0;
}

// ---- Bit 2: the cage -----------------------------------------------------------------------------------

bool CAttack2::Phase() {
    const int32_t bx = vlt::mBossX, by = vlt::mBossY;
    const int32_t frame = m_frame + 1; // counted before the tests
    if (frame == Param(P_A2_END)) {
        return EndNow();
    }
    if (frame == Param(P_A2_SKIP)) {
        // Leaves before the radius, spin and rings are touched, so the cage neither grows nor
        // turns on this frame.
        return true;
    }
    if (frame == Param(P_A2_MOVE_START)) {
        SetBossMove(true);
    }
    if (frame == Param(P_A2_MOVE_STOP)) {
        SetBossMove(false);
    }
    const int32_t full = Param(P_A2_RADIUS);
    m_radius = std::min(m_radius + Param(P_A2_GROW), full);
    m_spin = WrapAngle(m_spin + Param(P_A2_SPIN));
    // The highlight goes out on frames with bit 2 set, four in every eight. A hit on frame 8 shows
    // until frame 11; as the test comes after this line, a hit on frame 12 still shows for that
    // one frame.
    if (frame & 4) {
        m_inside = 0;
    }
    const int32_t period = Param(P_A2_TEST_PERIOD);
    // The cage has to reach its full size before it tests the marker. The check for a period of 0
    // must come before Remainder, which would divide by it.
    if (m_radius == full && period != 0 && Remainder(frame, period) == 0) {
        const int32_t dx = vlt::mMarkerX - (bx >> 16);
        const int32_t dy = vlt::mMarkerY - (by >> 16);
        const int64_t r = full >> 16;
        // Compares squared pixel distances in 64 bits, without a root. With a radius of 150, a
        // marker 90 across and 110 down gives 20200 against 22500 and is inside.
        if (static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy < r * r) {
            m_inside = 1;
            const int32_t spread = static_cast<int32_t>(Random1(1024));
            // Launched away from the marker; it turns back later.
            AddUnitTask(std::make_unique<CSeeker>(bx, by, WrapAngle(AngleOf(dx, dy) + spread + 1536)),
                        SHOT_LAYER, 0);
        }
    }
    // The points are worked out once per frame here. The far half is drawn at once and the near
    // half waits for Draw, which lays it over the flat circle.
    Shape(bx, by);
    BackLock lock;
    if (lock.Locked()) {
        DrawRings(lock.Bits(), lock.Pitch(), true);
    }
    return true;
}

// Projects two tilted circles about the boss. A point at angle a has the offset u across and w
// toward the viewer; the tilt, a quarter turn behind the spin, splits u into px and py. The second
// ring uses the same two values swapped, so both rings share their depth and colour.
void CAttack2::Shape(int32_t bx, int32_t by) {
    const int64_t depth = Param(P_A2_DEPTH);
    const int32_t full = Param(P_A2_RADIUS) >> 16;
    const int tilt = WrapAngle(m_spin - 1024);
    const int64_t ts = SinFx(tilt), tc = CosFx(tilt);
    const int64_t cx = 320LL << 16, cy = 240LL << 16;
    for (int k = 0; k < CAGE_POINTS; ++k) {
        const int a = WrapAngle(m_spin + 256 * (k + 1));
        const int64_t u = (static_cast<int64_t>(m_radius) * CosFx(a)) >> 16;
        const int64_t w = (static_cast<int64_t>(m_radius) * SinFx(a)) >> 16;
        const int64_t px = (u * ts) >> 16;
        const int64_t py = (u * tc) >> 16;
        // A point as deep as the eye or deeper is drawn as one a pixel in front of it.
        const int64_t below = std::max<int64_t>(depth - w, 1);
        // The 16.16 perspective factor: a depth of 400 and w of 100 give 400 / 300, so the point
        // lies a third farther from the screen's centre. The scaling is about (320, 240), not
        // about the boss, so the cage shifts as he walks.
        const int64_t f = (depth << 16) / below;
        // Nearer points take lower palette entries, one less for every 64 pixels. With a full
        // radius of 200, the farthest point gets 215 and one 56 pixels toward the viewer gets 211,
        // the first that counts as near.
        const auto colour = static_cast<int32_t>(215 - ((full + static_cast<int32_t>(w >> 16)) >> 6));
        m_ringA[k] = {static_cast<int32_t>((((px + bx - cx) * f) >> 16) + cx),
                      static_cast<int32_t>((((py + by - cy) * f) >> 16) + cy), colour};
        m_ringB[k] = {static_cast<int32_t>((((py + bx - cx) * f) >> 16) + cx),
                      static_cast<int32_t>((((px + by - cy) * f) >> 16) + cy), colour};
    }
    // The first point is repeated at the end, so the segment from k to k + 1 closes the ring
    // without a wrapped index. Both arrays need room for this extra point.
    m_ringA[CAGE_POINTS] = m_ringA[0];
    m_ringB[CAGE_POINTS] = m_ringB[0];
}

void CAttack2::DrawRings(uint8_t* bits, int pitch, bool far) const {
    if (!vlt::mRenderer) {
        return;
    }
    for (int k = 0; k < CAGE_POINTS; ++k) {
        const int32_t colour = m_ringA[k].colour;
        // A segment belongs to the half of its first point, so the two calls with far true and
        // false together draw each segment once. The surface must stay locked throughout the call.
        if ((colour > 211) != far) {
            continue;
        }
        const uint32_t ink = m_inside ? 4u : static_cast<uint32_t>(colour);
        vlt::mRenderer->DrawClippedLine(bits, pitch, m_ringA[k].x, m_ringA[k].y, m_ringA[k + 1].x,
                                        m_ringA[k + 1].y, ink);
        vlt::mRenderer->DrawClippedLine(bits, pitch, m_ringB[k].x, m_ringB[k].y, m_ringB[k + 1].x,
                                        m_ringB[k + 1].y, ink);
    }
}

void CAttack2::Draw() {
    if (m_frame == Param(P_A2_SKIP) || !vlt::mRenderer) {
        return;
    }
    BackLock lock;
    if (!lock.Locked()) {
        return;
    }
    const uint32_t ink = m_inside ? 4u : 212u;
    POINT last{};
    for (int j = 0; j <= CAGE_POINTS; ++j) {
        const int a = WrapAngle(m_spin + 256 * j);
        const POINT p{vlt::mBossX + MulFx(m_radius, CosFx(a)), vlt::mBossY + MulFx(m_radius, SinFx(a))};
        // The first turn of the loop has no earlier point and only sets one.
        if (j > 0) {
            vlt::mRenderer->DrawClippedLine(lock.Bits(), lock.Pitch(), last.x, last.y, p.x, p.y, ink);
        }
        last = p;
    }
    DrawRings(lock.Bits(), lock.Pitch(), false);
}

CSeeker::CSeeker(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_targetX(vlt::mMarkerX), m_targetY(vlt::mMarkerY) {}

bool CSeeker::Update() {
    // The field is widened by 400 pixels on each side, which leaves the seeker room to fly out and
    // curve back. An erase removes it without a blast.
    if (m_x < (-400 << 16) || m_x > (1039 << 16) || m_y < (-400 << 16) || m_y > (879 << 16) || Erasing()) {
        return false;
    }
    const int32_t reach = Param(P_SEEKER_SPEED);
    // Arrival is a square test on whole pixels: at a speed of 5.0 it has arrived when both
    // distances are 4 or less.
    if (std::abs((m_x >> 16) - m_targetX) < (reach >> 16) &&
        std::abs((m_y >> 16) - m_targetY) < (reach >> 16)) {
        AddUnitTask(std::make_unique<CSeekerBlast>(m_x, m_y), SEEKER_BLAST_LAYER, 0);
        return false;
    }
    ++m_age;
    if (m_age >= Param(P_SEEKER_STEER_AGE)) {
        const int turn = Param(P_SEEKER_TURN);
        // The turn is limited to the step either way: with a step of 40, a difference of 300 turns
        // it by 40 and one of -10 by -10. Until the steering age it flies straight on.
        const int d = AngleDiff(AngleOf(m_targetX - (m_x >> 16), m_targetY - (m_y >> 16)), m_angle);
        m_angle = WrapAngle(m_angle + std::clamp(d, -turn, turn));
    }
    m_x += MulFx(CosFx(m_angle), reach);
    m_y += MulFx(SinFx(m_angle), reach);
    m_anim = StepLoop(m_anim, 22282, 13 << 16);
    // The seeker makes no hit test and draws nothing at its own place; the puff left here each
    // frame is what is seen and what hurts.
    AddUnitTask(std::make_unique<CSeekerTrail>(m_x, m_y, m_angle), SHOT_LAYER, 0);
    return true;
}

void CSeeker::Draw() {
    if (mTargetSet) {
        // The mark is drawn at the target, not at the seeker, and shows where the blast is due.
        mTargetSet->Draw(m_anim >> 16, m_targetX << 16, m_targetY << 16);
    }
}

CSeekerTrail::CSeekerTrail(int32_t x, int32_t y, int32_t angle)
    : m_x(x), m_y(y), m_angle(angle), m_cell(AngleToDirection(angle, 6) & 31) {}

bool CSeekerTrail::Update() {
    if (Erasing()) {
        SpawnEraseBurst(m_x, m_y, 3, ERASE_SPARK_8B);
        return false;
    }
    m_anim += Param(P_TRAIL_ANIM);
    // Ending before the eighth step keeps the index in Draw inside the set: step 7 with direction
    // 31 is cell 255, the last of 256.
    if ((m_anim >> 16) >= 8) {
        return false;
    }
    if (m_anim < Param(P_TRAIL_HARMLESS)) {
        HitTest(mTrailSet.get(), m_x, m_y);
    }
    return true;
}

void CSeekerTrail::Draw() {
    DrawWithOverlay(mTrailSet.get(), (m_anim >> 16) * 32 + m_cell, m_x, m_y);
}

CSeekerBlast::CSeekerBlast(int32_t x, int32_t y) : m_x(x), m_y(y) {
    PlayEffectSound(SE_SEEKER_BLAST);
}

bool CSeekerBlast::Update() {
    if (Erasing()) {
        SpawnEraseBurst(m_x, m_y, 10, ERASE_SPARK_16);
        return false;
    }
    m_anim += Param(P_BLAST_ANIM);
    const int32_t cell = m_anim >> 16;
    if (cell >= 20) {
        return false;
    }
    // Both bounds are excluded: 3 and 12 make cells 4 to 11 hurt.
    if (Param(P_BLAST_HARM_FROM) < cell && cell < Param(P_BLAST_HARM_TO)) {
        HitTest(mBlastSet.get(), m_x, m_y);
    }
    return true;
}

void CSeekerBlast::Draw() {
    DrawWithOverlay(mBlastSet.get(), m_anim >> 16, m_x, m_y);
}

// ---- Bit 3: darkness and eye lasers --------------------------------------------------------------------

CAttack3::CAttack3(CBossFrame& boss, const AttackRow& row, int32_t scale)
    : CAttackBase(boss, row), m_scale(scale) {}

CAttack3::~CAttack3() {
    // Covers an attack removed while the screen is dark; a normal end has already restored the
    // colours and cleared the flag.
    if (m_dimmed) {
        RestorePalette();
    }
}

bool CAttack3::Phase() {
    if (m_phase == 0) {
        if (At(64)) {
            m_phase = 1;
            m_frame = 0;
            // The eyes' offset grows with the scale taken at the attack's creation: at 0x10000 it
            // is 14 pixels to each side and 28 up.
            const int32_t side = m_scale * 14, up = m_scale * 28;
            AddUnitTask(std::make_unique<CEyeCharge>(m_x - side, m_y - up), EYE_CHARGE_LAYER, 1);
            AddUnitTask(std::make_unique<CEyeCharge>(m_x + side, m_y - up), EYE_CHARGE_LAYER, 1);
        } else {
            // Frame 0 gives level 255 and frame 63 gives 129; the way back begins at 128, so the
            // brightness does not jump between the phases.
            DimPalette(255 - 2 * m_frame);
            m_dimmed = true;
        }
    }
    if (m_phase == 1 && At(Param(P_A3_HOLD))) {
        m_phase = 2;
        m_frame = 0;
    }
    if (m_phase == 2) {
        if (At(32)) {
            RestorePalette();
            m_dimmed = false;
            return EndNow();
        }
        DimPalette(4 * m_frame + 128);
    }
    return true;
}

bool CEyeCharge::Update() {
    m_anim += Param(P_EYE_CHARGE_ANIM);
    if ((m_anim >> 16) < 10) {
        return true;
    }
    // The charge hands its place to the laser and ends before a cell past its tenth could be
    // drawn.
    AddUnitTask(std::make_unique<CEyeLaser>(m_x, m_y), SHOT_LAYER, 0);
    return false;
}

void CEyeCharge::Draw() {
    if (mEyeChargeSet) {
        mEyeChargeSet->Draw(m_anim >> 16, m_x, m_y);
    }
}

CEyeLaser::CEyeLaser(int32_t x, int32_t y) : m_x(x), m_y(y) {
    PlayEffectSound(SE_EYE_LASER);
    const int32_t r1 = static_cast<int32_t>(Random1(128));
    const int32_t r2 = static_cast<int32_t>(Random1(128));
    // The difference of two draws gives -127 to 127, most often near 0, so the beam tends toward
    // the marker. The angle is not changed after this.
    m_angle = WrapAngle(MarkerAngleFrom(x, y) + r1 - r2);
    // The beam is walked in steps of 16 pixels, half the width of its 32-pixel cells, so
    // neighbouring cells overlap.
    m_stepX = CosFx(m_angle) << 4;
    m_stepY = SinFx(m_angle) << 4;
}

int32_t CEyeLaser::StartX() const {
    return m_x + CosFx(m_angle) * 14;
}

int32_t CEyeLaser::StartY() const {
    return m_y + SinFx(m_angle) * 14;
}

bool CEyeLaser::Update() {
    // With a flare age of 20 and a fade age of 60, only the flare grows up to age 20, the beam
    // widens from 21 to 60, and it fades from 61. The fade is tested first, so it wins if the two
    // ages overlap.
    if (m_age > Param(P_LASER_FADE_AGE)) {
        m_width -= Param(P_LASER_FADE);
        if (m_width < 0) {
            return false;
        }
    } else if (m_age <= Param(P_LASER_FLARE_AGE)) {
        m_flare += Param(P_LASER_EARLY_FLARE);
    } else {
        m_width += Param(P_LASER_WIDTH_GROW);
        if ((m_width >> 16) >= 7) {
            m_width = 7 << 16;
        }
        m_flare = std::min(m_flare + Param(P_LASER_FLARE_GROW), 11 << 16);
    }
    // Held at its greatest: the age is only compared with the fade and flare ages, and one never met keeps
    // the laser until the stage's end, where a wrapped age would meet it again.
    CountHeld(m_age);
    if ((m_width >> 16) < 2) {
        return true; // too thin to hurt
    }
    const bool erasing = Erasing();
    // A fading beam neither hurts nor sheds anything during an erase.
    if (erasing && m_age >= Param(P_LASER_FADE_AGE)) {
        return true;
    }
    for (int32_t x = StartX(), y = StartY(); OnScreen(x, y); x += m_stepX, y += m_stepY) {
        if (!erasing) {
            HitTest(mLaserSet.get(), x, y);
            continue;
        }
        // While bullets are erased the full beam sheds chips and sparks, and stays.
        if (Random1(31) == 0) {
            SpawnEraseChip(x, y);
        }
        // The second offset falls halfway between two beam steps, so sparks can start every 8
        // pixels, each with a chance of one in sixteen.
        for (int o : {0, 8}) {
            if (Random2(16) != 3) {
                continue;
            }
            const int32_t step = static_cast<int32_t>(Random2(32));
            const int32_t angle = static_cast<int32_t>(Random2(4096));
            const int32_t speed = static_cast<int32_t>(Random2(50));
            AddUnitTask(std::make_unique<CSpark8>(x + CosFx(m_angle) * o, y + SinFx(m_angle) * o,
                                                  (speed + 20) << 10, angle, (step + 20) << 10, 1, VEL_AUTO,
                                                  VEL_AUTO),
                        BLAST_LAYER, 1);
        }
    }
    return true;
}

int CEyeLaser::FlareCell() const {
    return std::clamp(m_flare >> 16, 0, LASER_FLARE_CELLS - 1);
}

void CEyeLaser::Draw() {
    if (mLaserFlareSet) {
        mLaserFlareSet->Draw(FlareCell(), m_x + CosFx(m_angle) * 2, m_y + SinFx(m_angle) * 2);
    }
    if (Erasing() || !mLaserSet || !vlt::mRenderer) {
        return;
    }
    const int width = std::clamp(m_width >> 16, 0, LASER_WIDTHS - 1);
    // The turned picture goes into one cell of the set that the lasers share, so each must turn it
    // right before drawing its own beam; otherwise it would show the other's angle or width.
    mLaserSet->RotateCell(width, *mLaserSet, LASER_TURNED_CELL, m_angle);
    for (int32_t x = StartX(), y = StartY(); OnScreen(x, y); x += m_stepX, y += m_stepY) {
        DrawWithOverlay(mLaserSet.get(), LASER_TURNED_CELL, x, y);
    }
}

// ---- Bit 4: the cannons --------------------------------------------------------------------------------

bool CAttack4::Phase() {
    const int32_t frame = m_frame + 1; // counted before the tests
    // This attack has no end frame of its own: it waits here until the boss's attacking flag is
    // cleared.
    if ((BossState() & BS_ATTACKING) == 0) {
        return false;
    }
    if (frame == Param(P_A4_CANNON_FRAME)) {
        AddUnitTask(std::make_unique<CCannons>(), CANNON_LAYER, 1);
    }
    return true;
}

CCannons::CCannons() : m_x1(vlt::mBossX), m_x2(vlt::mBossX), m_y1(vlt::mBossY), m_y2(vlt::mBossY) {}

bool CCannons::Update() {
    if (vlt::mStageClear != 0) {
        return false;
    }
    ++m_frame;
    if ((BossState() & BS_ATTACKING) == 0) {
        return false;
    }
    const int32_t bx = vlt::mBossX, by = vlt::mBossY;
    const int64_t slide = Param(P_CANNON_SLIDE);
    const int64_t aimEnd = slide + Param(P_CANNON_AIM);
    // The cannons slide out one pixel a frame on each side and take 32 frames. Aiming cannot begin
    // before that, even if its time is already running.
    if (m_frame > slide && m_extend < 32) {
        ++m_extend;
        m_x1 = bx - m_extend * ONE;
        m_x2 = bx + m_extend * ONE;
    }
    if (m_extend >= 32 && m_frame < aimEnd) {
        const int32_t turn = Param(P_CANNON_TURN);
        const int d = WrapAngle(MarkerAngleFrom(bx, by) - m_angle);
        // Turns the shorter way by at most the step. With a step of 16, a difference of 100 gives
        // 16, 4000 gives -16 and 4090 gives -6.
        const int step = d == 0 ? 0 : (d <= 2048 ? std::min(d, turn) : std::max(d - 4096, -turn));
        m_angle = WrapAngle(m_angle + step);
        // Keeps the pair 32 pixels to either side of the boss, at right angles to the aim. After
        // the aiming time the angle and places stay fixed, which gives the delay before firing.
        m_x1 = bx + SinFx(m_angle) * 32;
        m_y1 = by - CosFx(m_angle) * 32;
        m_x2 = bx - SinFx(m_angle) * 32;
        m_y2 = by + CosFx(m_angle) * 32;
    }
    if (m_frame == aimEnd + Param(P_CANNON_DELAY)) {
        // The emitters start 8 pixels ahead of the cannons along the aim and keep that place and
        // angle.
        const int32_t ox = CosFx(m_angle) * 8, oy = SinFx(m_angle) * 8;
        AddUnitTask(std::make_unique<CCannonEmitter>(m_x1 + ox, m_y1 + oy, m_angle, 0), ATTACK_LAYER, 1);
        AddUnitTask(std::make_unique<CCannonEmitter>(m_x2 + ox, m_y2 + oy, m_angle, 1), ATTACK_LAYER, 1);
    }
    if (mCannonSet) {
        const int cell = AngleToDirection(m_angle, 4);
        mCannonSet->Draw(cell, m_x1, m_y1);
        HitTest(mCannonSet.get(), m_x1, m_y1);
        mCannonSet->Draw(cell, m_x2, m_y2);
        HitTest(mCannonSet.get(), m_x2, m_y2);
    }
    return true;
}

void CCannons::Draw() {
    if (mCannonSet) {
        mCannonSet->DrawHitRect(m_x1, m_y1, ONE);
        mCannonSet->DrawHitRect(m_x2, m_y2, ONE);
    }
}

CCannonEmitter::CCannonEmitter(int32_t x, int32_t y, int32_t angle, int32_t variant)
    : m_x(x), m_y(y),
      m_base(WrapAngle(static_cast<int32_t>(
          variant == 1 ? static_cast<uint32_t>(angle) + static_cast<uint32_t>(Param(P_EMITTER_BASE))
                       : static_cast<uint32_t>(angle) - static_cast<uint32_t>(Param(P_EMITTER_BASE))))),
      m_variant(variant) {}

bool CCannonEmitter::Update() {
    if (vlt::mStageClear != 0) {
        return false;
    }
    ++m_frame;
    if (m_frame == Param(P_EMITTER_LIFE)) {
        // One of the pair closes the attack.
        if (m_variant == 0 && vlt::mTaskList) {
            AddTask<CAttackEndTimer>(vlt::mTaskList, {ATTACK_LAYER, 1, 1}, mUnit, Param(P_EMITTER_END_TIMER),
                                     EARN_CANNONS);
        }
        return false;
    }
    const int32_t period = Param(P_EMITTER_PERIOD);
    if (period != 0 && Remainder(m_frame, period) == 0) {
        for (int d : {-512, -256, 0, 256, 512}) {
            // Five shots an eighth of a half turn apart span a quarter turn. The mask also brings
            // a negative angle into range: -300 becomes 3796.
            AddUnitTask(std::make_unique<CCannonShot>(m_x, m_y, (m_sweep + m_base + d) & 4095), SHOT_LAYER,
                        0);
        }
    }
    if (m_frame > Param(P_EMITTER_SWEEP_FROM)) {
        m_sweep += 3 * m_sweepDir;
        // The sweep turns after passing its bound, not on it: with a bound of 100, counting from 0
        // in threes, it reaches 102 and comes back to 99. The fan above is fired before this
        // frame's step.
        if (std::abs(m_sweep) > Param(P_EMITTER_SWEEP)) {
            m_sweepDir = -m_sweepDir;
        }
    }
    return true;
}

CCannonShot::CCannonShot(int32_t x, int32_t y, int32_t angle)
    : CMaskShot(x, y, angle, Param(P_CANNON_SHOT_SPEED), mCannonShotSet.get(), kMaskShotStyle) {}

} // namespace vt050
