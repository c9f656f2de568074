// Bits 4, 8 and 16: shells from the side pods with pellets or missiles from the muzzles while the tank
// drives on, and the sweeping volleys once it has turned to the marker.
#include <algorithm>
#include <memory>
#include <utility>

#include "bosses/vt120_attacks.h"
#include "play/bomb_shock.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "runtime/common_sprites.h"
#include "runtime/sound_manager.h"
#include "runtime/trig.h"

namespace vt120 {

namespace {

const ShotStyle kBarrageStyle{&BARRAGE_CULL, true, true, true};
const ShotStyle kMaskedStyle{&BARRAGE_CULL, true, true, false};

// A turn is 4096 units, so 128 is 11.25 degrees and each muzzle spreads its pellets over 45
// degrees, muzzle 0 toward lower angles and muzzle 1 toward higher. Both start at k = 0, so two
// pellets fly parallel along the heading itself. gaMuzzle must already be placed on a.
void PelletFans(int a) {
    for (int k = 0; k < 5; ++k) {
        AddUnitTask(std::make_unique<CAttack4Pellet>(gaMuzzle[0].x, gaMuzzle[0].y, WrapAngle(a - 128 * k)),
                    SHOT_LAYER, 0);
    }
    for (int k = 0; k < 5; ++k) {
        AddUnitTask(std::make_unique<CAttack4Pellet>(gaMuzzle[1].x, gaMuzzle[1].y, WrapAngle(a + 128 * k)),
                    SHOT_LAYER, 0);
    }
}

// Here k starts at 1, so no missile flies straight ahead: they leave at 45, 90 and 135 degrees
// (512, 1024, 1536) to their muzzle's side of the heading.
void MissileFans(int a) {
    for (int k = 1; k <= 3; ++k) {
        AddUnitTask(std::make_unique<CAttack8Missile>(gaMuzzle[0].x, gaMuzzle[0].y, WrapAngle(a - 512 * k)),
                    SHOT_LAYER, 0);
    }
    for (int k = 1; k <= 3; ++k) {
        AddUnitTask(std::make_unique<CAttack8Missile>(gaMuzzle[1].x, gaMuzzle[1].y, WrapAngle(a + 512 * k)),
                    SHOT_LAYER, 0);
    }
}

// The entries are parameters to be looked up with Param when used, not their values. They are
// matched by position and nearly all are ints, so two swapped entries would still compile.
const PodAttackParams kAttack4Params{P_A4_WAIT,          P_A4_LENGTH,     P_A4_FIRING,     P_A4_SHELL_PERIOD,
                                     P_A4_PELLET_PERIOD, P_A4_POD_SIDE_A, P_A4_POD_SIDE_B, P_A4_POD_FORWARD_A,
                                     P_A4_POD_FORWARD_B, PelletFans};
const PodAttackParams kAttack8Params{
    P_A8_WAIT,       P_A8_LENGTH,     P_A8_FIRING,        P_A8_SHELL_PERIOD,  P_A8_MISSILE_PERIOD,
    P_A8_POD_SIDE_A, P_A8_POD_SIDE_B, P_A8_POD_FORWARD_A, P_A8_POD_FORWARD_B, MissileFans};

// One step of a counter that runs 1 .. period and starts again at 0. A period of 0 or below never comes
// round: the counter stays at 1.
int32_t StepCounter(int32_t counter, int32_t period) {
    if (period <= 0) {
        return 1;
    }
    // From 0 with a period of 3 the steps give 1, 2, 0. The callers fire on 0, so the third call
    // fires.
    ++counter;
    return counter >= period ? counter - period : counter;
}

} // namespace

// ---- Bits 4 and 8 --------------------------------------------------------------------------------------

CPodAttack::CPodAttack(CBossFrame& boss, const AttackRow& row, const PodAttackParams& params)
    : CTankAttack(boss, row), m_params(params) {}

CAttack4::CAttack4(CBossFrame& boss, const AttackRow& row) : CPodAttack(boss, row, kAttack4Params) {}

CAttack8::CAttack8(CBossFrame& boss, const AttackRow& row) : CPodAttack(boss, row, kAttack8Params) {}

void CPodAttack::Shells(int a) const {
    const int32_t bx = vlt::mBossX, by = vlt::mBossY;
    for (const auto& [forward, side] :
         {std::pair{m_params.mForwardA, m_params.mSideA}, std::pair{m_params.mForwardB, m_params.mSideB}}) {
        const int32_t f = Param(forward), s = Param(side);
        for (const POINT& pod : {AheadAndAside(bx, by, a, f, s), AheadAndAside(bx, by, a, f, -s)}) {
            AddUnitTask(std::make_unique<CShell>(pod.x, pod.y, a), SHOT_LAYER, 0);
        }
    }
}

bool CPodAttack::Phase() {
    CBoss* tank = Tank();
    if (!tank) {
        return false;
    }
    if (m_phase == 0 && At(Param(m_params.mWait))) {
        NextPhase();
        // The counters are stepped before they are tested, so a shell period of 20 fires first on
        // the twentieth step of this phase, not at once.
        m_pod = m_muzzle = 0;
        SetBossStateBits(mUnit, BS_MOVE, true); // the tank drives on during the attack
    }
    if (m_phase != 1) {
        return true;
    }
    // DrawBody leaves the turret alone while an attack runs, so the attack has to keep it on the
    // hull as the tank steers.
    tank->m_aimAngle = tank->m_angle;
    const int a = tank->m_aimAngle;
    if (m_frame < Param(m_params.mFiring)) {
        m_pod = StepCounter(m_pod, Param(m_params.mShellPeriod));
        m_muzzle = StepCounter(m_muzzle, Param(m_params.mMuzzlePeriod));
        if (m_pod == 0) {
            Shells(a);
        }
        if (m_muzzle == 0) {
            // The volley functions read gaMuzzle as it stands, so it has to be brought to this
            // frame's position and heading first.
            PlaceMuzzles(a, vlt::mBossX, vlt::mBossY);
            m_params.mMuzzleVolley(a);
        }
    }
    if (At(Param(m_params.mLength))) {
        SetBossStateBits(mUnit, BS_MOVE, false);
        return EndWithTimer();
    }
    return true;
}

CMaskedShot::CMaskedShot(int32_t x, int32_t y, int angle, int32_t speed, const SpriteSet* sprites,
                         const SpriteSet* masks, int cell)
    : CShotBase(x, y, angle, speed, sprites, kMaskedStyle), m_masks(masks) {
    // The same cell number picks the mask in HitTest, so the sprites and the masks must keep their
    // cells in the same order.
    m_cell = cell;
}

int32_t CMaskedShot::HitTest() {
    return m_masks ? m_masks->HitMarkerMask(m_cell, m_x, m_y) : 0;
}

CShell::CShell(int32_t x, int32_t y, int angle)
    : CMaskedShot(x, y, angle, Param(P_SHELL_SPEED), mShellSprites.get(), mShellMasks.get(),
                  AngleToDirection(angle, 6)) {}

CAttack4Pellet::CAttack4Pellet(int32_t x, int32_t y, int angle)
    : CShotBase(x, y, angle, Param(P_PELLET_SPEED), mPelletSprites.get(), kBarrageStyle) {
    m_cell = 0;
}

// The pellet moves, is dropped if that took it out of the box, and only then leaves a mark and is
// tested, so both use the new point and no mark is laid outside.
bool CAttack4Pellet::Update() {
    if (Erase()) {
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    if (Culled()) {
        return false;
    }
    // A mark every period of updates; 0 or below marks none, and its count stands.
    const int32_t period = Param(P_PELLET_MARK_PERIOD);
    if (period > 0 && ++m_trail >= period) {
        m_trail = 0;
        AddUnitTask(std::make_unique<CAttack4PelletTrail>(m_x, m_y), SHOT_LAYER, 0);
    }
    vlt::mMarkerHit |= HitTest();
    return true;
}

// The age is a cell number in 16.16. Ending the mark at 13.0, before it can be drawn, keeps Draw
// at cell 12 or below in the pellet's own sprite set.
bool CAttack4PelletTrail::Update() {
    m_age += Param(P_PELLET_MARK_AGE);
    if (m_age >= (13 << 16)) {
        return false;
    }
    // Grazes count; the mark itself never hurts.
    if (mPelletSprites) {
        mPelletSprites->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CAttack4PelletTrail::Draw() {
    if (mPelletSprites) {
        mPelletSprites->Draw(m_age >> 16, m_x, m_y);
    }
}

CAttack8Missile::CAttack8Missile(int32_t x, int32_t y, int angle)
    : CShotBase(x, y, angle, Param(P_MISSILE_SPEED), mMissileSprites.get(), kBarrageStyle) {
    m_cell = 0;
}

bool CAttack8Missile::Update() {
    if (Erase()) {
        return false;
    }
    m_x += m_vx;
    m_y += m_vy;
    if (Culled()) {
        return false; // out of the box before its range: no burst
    }
    // The speed itself is summed, not the change in x and y, so the range is a path length at any
    // heading. With a speed of 3 and a range of 10, the sums 3, 6 and 9 fly on and 12 bursts.
    m_distance += Param(P_MISSILE_SPEED);
    if (m_distance < Param(P_MISSILE_RANGE)) {
        // A puff on each multiple of the period, of either sign; a period of 0 puffs none.
        const int32_t period = Param(P_SMOKE_PERIOD);
        if (period != 0 && Remainder(m_count, period) == 0) {
            AddUnitTask(std::make_unique<CAttack8Smoke>(m_x, m_y), SHOT_LAYER, 1);
        }
        if (m_set) {
            m_set->Draw(0, m_x, m_y);
            vlt::mMarkerHit |= m_set->HitMarker(m_x, m_y, 0x10000);
        }
        ++m_count;
        return true;
    }
    if (vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(SE_MISSILE_BURST);
    }
    AddUnitTask(std::make_unique<CAttack8Blast>(m_x, m_y), SHOT_LAYER, 0);
    return false;
}

void CAttack8Missile::Draw() {
    if (m_set) {
        m_set->DrawHitRect(m_x, m_y, 0x10000);
    }
}

bool CAttack8Smoke::Update() {
    m_age += Param(P_SMOKE_AGE);
    if (m_age >= (14 << 16)) {
        return false;
    }
    if (mMissileSprites) {
        mMissileSprites->Draw(m_age >> 16, m_x, m_y);
    }
    return true;
}

bool CAttack8Blast::Update() {
    if (vlt::mEraseState != 0) {
        return false;
    }
    // The frame is reckoned in 64 bits: a wrap below the step lets it grow for the blast's whole life, and
    // any growth, wrap and step of either sign stays defined there.
    constexpr int64_t kCells = 8 << 16;
    const int32_t wrap = Param(P_BLAST_WRAP);
    bool shown = true;
    if (m_phase == 0) {
        m_anim += Param(P_BLAST_GROW);
        if (m_anim >= kCells) {
            m_anim -= wrap;
            m_phase = 1;
        }
    } else {
        // A life already passed (a block whose growth outlasts it) ends the blast too.
        if (m_count >= Param(P_BLAST_LIFE)) {
            return false;
        }
        m_anim += Param(P_BLAST_STEP);
        if (m_anim >= kCells) {
            m_anim -= wrap;
        }
        shown = (m_count & 1) != 0; // it flickers
    }
    if (mBlastSprites) {
        // A hidden frame of the flicker skips only the picture; the hit test runs either way. The
        // clamp keeps the cell in range when the wrap is too small to bring m_anim back under 8.0.
        if (shown) {
            mBlastSprites->Draw(static_cast<int>(std::clamp<int64_t>(m_anim >> 16, 0, 7)), m_x, m_y);
        }
        vlt::mMarkerHit |= mBlastSprites->HitMarker(m_x, m_y, 0x10000);
    }
    ++m_count;
    return true;
}

void CAttack8Blast::Draw() {
    if (mBlastSprites) {
        mBlastSprites->DrawHitRect(m_x, m_y, 0x10000);
    }
}

// ---- Bit 16 --------------------------------------------------------------------------------------------

CAttack16::CAttack16(CBossFrame& boss, const AttackRow& row) : CTankAttack(boss, row) {}

// Tank() is used here without a test, so call this only after Phase has found the boss present.
void CAttack16::Volley(int32_t bx, int32_t by) {
    CBoss* tank = Tank();
    const int A = tank->m_angle;
    const int32_t w = gaSweepSwing[m_swing & 7];
    for (const SweepPort& port : gaSweepPortsA) {
        const POINT p = AheadAndAside(bx, by, A, port.mForward, port.mSide);
        AddUnitTask(std::make_unique<CAttack16ShotA>(p.x, p.y, A), SHOT_LAYER, 0);
    }
    // Two fans of three, swung out to either side.
    for (const auto& [sign, side] : {std::pair{-1, -45}, std::pair{1, 45}}) {
        for (int k = 0; k < 3; ++k) {
            // The swing w moves the whole fan and k spaces its headings. At m_swing 4, w is 384
            // and the headings lie 384, 512 and 640 (33.75, 45 and 56.25 degrees) off the hull; at
            // m_swing 0 each fan's inner heading is the hull's.
            const int h = WrapAngle(A + sign * (w + 128 * k));
            for (const SweepPort& port : gaSweepPortsB) {
                // The ports are laid out along h, not the hull's heading, so each group of four
                // turns with its shots.
                const POINT p = AheadAndAside(bx, by, h, port.mForward, port.mSide + side);
                AddUnitTask(std::make_unique<CAttack16ShotB>(p.x, p.y, h), SHOT_LAYER, 0);
            }
        }
    }
    m_swing = (m_swing + 1) & 7;
}

// The phases are wait, turn, pause and fire. The bearing is taken anew each call, so the turn
// follows a moving marker.
bool CAttack16::Phase() {
    CBoss* tank = Tank();
    if (!tank) {
        return false;
    }
    const int32_t bx = vlt::mBossX, by = vlt::mBossY;
    const int toMarker = MarkerAngleFrom(bx, by);
    if (m_phase == 0 && At(Param(P_A16_WAIT))) {
        NextPhase();
        m_aimed = toMarker;
        // The doubling lasts for phase 1 and is undone by the halving on leaving it, so the two
        // must stay paired.
        tank->m_turnStep *= 2;
        tank->m_pivotStep *= 2;
        AddUnitTask(std::make_unique<CAttack16Sight>(bx, by), 1, 0);
    }
    if (m_phase == 1) {
        int d = WrapAngle(tank->m_angle - toMarker);
        // Folds the difference into a signed one: a hull at 4092 and a marker at 4 give 4088,
        // which becomes -8 and counts as lined up.
        if (d > 2048) {
            d -= 4096;
        }
        if (d > -10 && d < 10) {
            NextPhase();
            m_swing = 4;
            tank->m_targetAngle = tank->m_angle;
            tank->m_turnStep /= 2;
            tank->m_pivotStep /= 2;
        } else {
            // The tank turns in place at the doubled step.
            tank->m_targetAngle = toMarker;
            tank->m_state |= BS_TURN;
            tank->m_aimAngle = tank->m_angle;
        }
    }
    if (m_phase == 2 && At(Param(P_A16_PAUSE))) {
        NextPhase();
    }
    if (m_phase == 3) {
        if (m_frame < Param(P_A16_FIRING) && Every(Param(P_A16_VOLLEY_PERIOD))) {
            Volley(bx, by);
        }
        if (At(Param(P_A2_LENGTH))) {
            return EndWithTimer();
        }
    }
    return true;
}

// At m_count 14 the ending test gives 53760, past 51200, so the fifteenth update is the last. It
// still draws, at 14 * 30720 or about 6.56 in 16.16; the first draws at scale 0.
bool CAttack16Sight::Update() {
    if (m_count < 20 && vlt::mCommonSprites) {
        if (const SpriteSet* sight = vlt::mCommonSprites->GetSet(18)) {
            sight->DrawScaled(1, m_x, m_y, m_count * 30720);
        }
    }
    if (m_count * 3840 > 51200) {
        return false;
    }
    if (m_count == 0 && vlt::mSoundManager) {
        vlt::mSoundManager->PlaySound(SE_SIGHT);
    }
    ++m_count;
    return true;
}

CAttack16ShotA::CAttack16ShotA(int32_t x, int32_t y, int angle)
    : CMaskedShot(x, y, angle, Param(P_A16_SHOT_A_SPEED), mShotASprites.get(), mShotAMasks.get(),
                  AngleToHalfDirection(angle, 6)) {}

CAttack16ShotB::CAttack16ShotB(int32_t x, int32_t y, int angle)
    : CMaskedShot(x, y, angle, Param(P_A16_SHOT_B_SPEED), mShotBSprites.get(), mShotBMasks.get(),
                  AngleToHalfDirection(angle, 6)) {}

} // namespace vt120
