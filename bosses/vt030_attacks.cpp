/*
 * Runs a serpent boss's attacks, built from a table of rows, and moves, draws and hit-tests the
 * shots they launch. An attack advances through numbered phases, timed by a frame counter that is
 * restarted for each new timed phase, and normally finishes through EndWithTimer after undoing
 * what it switched on. Attacks and boss meet in shared variables: the head's angle, facing and
 * lock, the published boss position and the BS_MOVE bit. Shots are separate tasks that outlive the
 * phase that fired them and OR their hits into mMarkerHit. Positions are 16.16 fixed point, and a
 * full turn is 4096 angle units.
 */
#include "bosses/vt030_attacks.h"

#include <algorithm>
#include <memory>

#include "bosses/unit_motion.h"
#include "play/bomb_shock.h"
#include "play/boss_wander.h"
#include "play/effects.h"
#include "play/game_state.h"
#include "play/hit_test.h"
#include "play/score_chip.h"
#include "runtime/random.h"
#include "runtime/trig.h"

namespace vt030 {

namespace {

// Takes ownership of the shot. Without a task list nothing moves the pointer on, so the shot is
// destroyed unused and the attack carries on.
void AddShot(std::unique_ptr<CTask> shot) {
    if (vlt::mTaskList) {
        vlt::mTaskList->Add(std::move(shot), SHOT_LAYER, 0, 0);
    }
}

// Touches only the BS_MOVE bit and does nothing while no boss state is published. An attack that
// switches it on has to switch it off when its firing ends, as attacks 1 and 2 do, or the boss
// walks on.
void SetBossMove(bool on) {
    if (mBossState) {
        *mBossState = on ? (*mBossState | BS_MOVE) : (*mBossState & ~BS_MOVE);
    }
}

// The attack gets the address of the boss's heading, not a copy, so it reads the current angle
// every frame. The address lives only as long as the boss, which is why Phase tests mBoss before
// reading through it.
std::unique_ptr<CTask> MakeAttack0(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<CAttack0>(boss, row, &boss.m_angle);
}
std::unique_ptr<CTask> MakeAttack1(CBossFrame& boss, const AttackRow& row) {
    return std::make_unique<CAttack1>(boss, row, &boss.m_angle);
}
std::unique_ptr<CTask> MakeAttack5(CBossFrame& boss, const AttackRow& row) {
    // The downcast is unchecked, so this row may only be used with a frame that really is this
    // namespace's CBoss.
    return std::make_unique<CAttack5>(boss, row, static_cast<CBoss*>(&boss));
}
// Every minion there is is triggered before the attack starts.
std::unique_ptr<CTask> MakeAttack6(CBossFrame& boss, const AttackRow& row) {
    boss.TriggerMinions();
    return std::make_unique<CAttack6>(boss, row);
}

// clang-format off
const AttackRow kAttackRows[ATTACK_ROW_COUNT] = {
    {ATTACK_SPRAY,   MakeAttack0, ATTACK_LAYER, -1, P_A0_END_TIMER, ATTACK_SPRAY},
    {ATTACK_VOLLEY,  MakeAttack1, ATTACK_LAYER, -1, P_A1_END_TIMER, ATTACK_VOLLEY},
    {ATTACK_BRAKING, MakeRowAttack<CAttack2>, ATTACK_LAYER, -1, P_A2_END_TIMER, ATTACK_BRAKING},
    {ATTACK_STRIDE,  MakeRowAttack<CAttack3>, ATTACK_LAYER, -1, P_A3_END_TIMER, ATTACK_STRIDE},
    {ATTACK_GROWING, MakeRowAttack<CAttack4>, ATTACK_LAYER, -1, P_A4_END_TIMER, ATTACK_GROWING},
    {ATTACK_DASH,    MakeAttack5, ATTACK_LAYER, -1, P_A5_END_TIMER, ATTACK_DASH},
    {ATTACK_CHARGE,  MakeAttack6, ATTACK_LAYER, -1, P_A4_END_TIMER, ATTACK_CHARGE},
};
// clang-format on

std::unique_ptr<CTask> MakeShot3(int32_t x, int32_t y, int angle) {
    return std::make_unique<CAttack3Shot>(x, y, angle);
}
std::unique_ptr<CTask> MakeShot4(int32_t x, int32_t y, int angle) {
    return std::make_unique<CAttack4Shot>(x, y, angle);
}
// CAimedAttack keeps a reference to its parameter set, so the sets need static lifetime. Their
// numbers are indices passed to Param at each use, not the values themselves.
const AimedAttackParams kAttack3Params{P_A3_WAIT,   P_A3_AIMED_WAIT, P_A3_LENGTH, P_A3_TURN,
                                       P_A3_PERIOD, P_A3_REAIM,      MakeShot3};
const AimedAttackParams kAttack4Params{P_A4_WAIT,   P_A4_AIMED_WAIT, P_A4_LENGTH, P_A4_TURN,
                                       P_A4_PERIOD, P_A4_REAIM,      MakeShot4};

const ShotStyle kStraightStyle{&SHOT_CULL, false, true, true};
const ShotStyle kGrowingStyle{&WIDE_CULL, false, true, true};

// The spread shot of attacks 0, 3 and 4: Random1(1024) about a heading.
int Spread(int heading) {
    const int32_t spread = static_cast<int32_t>(Random1(1024));
    // Subtracting 512 centres the draw: a draw of 0 lands 45 degrees to one side of the heading, a
    // draw of 512 on the heading itself.
    return WrapAngle(heading + spread - 512);
}

} // namespace

const AttackRow* AttackRows() {
    return kAttackRows;
}

// Turns the shorter way round. With the head at 4000, the target at 100 and a step of 64, the
// difference wraps to 196, so the head goes to 4064, 32 and 96 and on the fourth call is within
// the step.
bool TurnHead(int target, int32_t step, bool snap) {
    int d = WrapAngle(target - mHeadAngle);
    // Beyond half a turn the other way is shorter: a difference of 3900 becomes -196.
    if (d > 2047) {
        d -= 4096;
    }
    int turn = 0;
    bool onTarget = false;
    if (d < -step) {
        turn = -step;
    } else if (d > step) {
        turn = step;
    } else {
        onTarget = true;
        // Without snap a remainder of up to one step is left standing, and the caller has to
        // settle the angle.
        turn = snap ? d : 0;
    }
    mHeadAngle = WrapAngle(mHeadAngle + turn);
    return onTarget;
}

int MarkerDirection() {
    return MarkerAngleFrom(vlt::mBossX, vlt::mBossY);
}

// ---- Attacks -------------------------------------------------------------------------------------------

CHeadAttack::CHeadAttack(CBossFrame& boss, const AttackRow& row) : CAttackBase(boss, row) {
    // While this is set CBoss::Animate leaves the head's angle and facing alone; otherwise it
    // would overwrite each turn made here with the boss's heading.
    mHeadLocked = 1;
}

bool CHeadAttack::TurnBack(int32_t facing, int32_t step) {
    if (!TurnHead(IfFacingLeft(facing, 2048), step, false)) {
        return true;
    }
    // Unlocking lets CBoss::Animate set the exact level angle, which closes the gap of up to one
    // step that turning without snap leaves.
    mHeadLocked = 0;
    return EndWithTimer();
}

CAttack0::CAttack0(CBossFrame& boss, const AttackRow& row, int32_t* bossAngle)
    : CHeadAttack(boss, row), m_bossAngle(bossAngle) {}

bool CAttack0::Phase() {
    if (!mBoss) {
        return false; // the boss is gone with the play's list
    }
    const int32_t heading = *m_bossAngle;
    switch (m_phase) {
    case 0:
        if (At(Param(P_A0_WAIT))) {
            NextPhase();
        }
        break;
    case 1:
        if (TurnHead(heading, Param(P_A0_TURN), true)) {
            NextPhase();
        }
        break;
    case 2:
        if (At(Param(P_A0_AIMED_WAIT))) {
            NextPhase();
        }
        break;
    case 3:
        if (Every(Param(P_A0_PERIOD))) {
            // The spread is taken about the boss's current heading, not about the head angle
            // reached in phase 1.
            AddShot(std::make_unique<CAttack0Shot>(vlt::mBossX, vlt::mBossY, Spread(heading)));
        }
        if (At(Param(P_A0_LENGTH))) {
            NextPhase();
        }
        break;
    default:
        return TurnBack(heading, Param(P_A0_TURN));
    }
    return true;
}

CAttack1::CAttack1(CBossFrame& boss, const AttackRow& row, int32_t* bossAngle)
    : CHeadAttack(boss, row), m_bossAngle(bossAngle) {}

// Puts the muzzles at right angles to the heading, P_A1_MUZZLE whole pixels to either side. For h
// = 0 the sine is 0 and the cosine 1, so they lie straight below and above the boss position on
// the y axis.
void CAttack1::Volley(int h) const {
    const int32_t d = Param(P_A1_MUZZLE);
    const int32_t sx = SinFx(h) * d;
    const int32_t cy = CosFx(h) * d;
    const int32_t x1 = vlt::mBossX - sx, y1 = vlt::mBossY + cy;
    const int32_t x2 = vlt::mBossX + sx, y2 = vlt::mBossY - cy;
    // Three shots fan forward 22.5 degrees apart. The fourth goes backward and outward: 1792 is
    // 157.5 degrees, on this muzzle's side, and the other muzzle mirrors it with 2304, or 202.5
    // degrees.
    for (int a : {h - 256, h, h + 256, h + 1792}) {
        AddShot(std::make_unique<CAttack1Shot>(x1, y1, WrapAngle(a)));
    }
    for (int a : {h - 256, h, h + 256, h + 2304}) {
        AddShot(std::make_unique<CAttack1Shot>(x2, y2, WrapAngle(a)));
    }
}

bool CAttack1::Phase() {
    if (!mBoss) {
        return false;
    }
    switch (m_phase) {
    case 0:
        if (At(Param(P_A1_WAIT))) {
            NextPhase();
        }
        break;
    case 1:
        if (TurnHead(*m_bossAngle, Param(P_A1_TURN), true)) {
            NextPhase();
        }
        break;
    case 2:
        if (At(Param(P_A1_AIMED_WAIT))) {
            NextPhase();
            // The boss walks while it fires, and stops at walls until it has turned.
            SetBossMove(true);
            mWaitAtWall = 1;
        }
        break;
    case 3:
        if (Every(Param(P_A1_PERIOD))) {
            Volley(*m_bossAngle);
        }
        if (At(Param(P_A1_LENGTH))) {
            NextPhase();
            SetBossMove(false);
            mWaitAtWall = 0;
        }
        // This also runs on the frame that ends the phase, so the return turn starts from the last
        // walking heading.
        mHeadAngle = *m_bossAngle; // the head follows the walking heading
        break;
    default:
        // The lock has kept mHeadFacing at its value from before the walk, so the head returns to
        // that side even if the boss has turned since.
        return TurnBack(mHeadFacing, Param(P_A1_TURN));
    }
    return true;
}

bool CAttack2::Phase() {
    // The head is not locked in this attack, so CBoss::Animate keeps it level with the walking
    // boss.
    if (m_phase == 0) {
        if (At(Param(P_A2_WAIT))) {
            ++m_phase;
            m_frame = 0;
            SetBossMove(true);
        }
        return true;
    }
    if (Every(Param(P_A2_PERIOD))) {
        const int32_t angle = static_cast<int32_t>(Random1(4096));
        AddShot(std::make_unique<CAttack2Shot>(vlt::mBossX, vlt::mBossY, angle));
    }
    if (At(Param(P_A2_LENGTH))) {
        SetBossMove(false);
        return EndWithTimer();
    }
    return true;
}

CAimedAttack::CAimedAttack(CBossFrame& boss, const AttackRow& row, const AimedAttackParams& params)
    : CHeadAttack(boss, row), m_params(params) {}

bool CAimedAttack::Phase() {
    const AimedAttackParams& p = m_params;
    switch (m_phase) {
    case 0:
        if (At(Param(p.mWait))) {
            NextPhase();
        }
        break;
    case 1:
        if (TurnHead(MarkerDirection(), Param(p.mTurn), true)) {
            NextPhase();
        }
        break;
    case 2:
        if (At(Param(p.mAimedWait))) {
            NextPhase();
        }
        break;
    case 3:
        // Re-aiming comes before firing, so a shot due on the same frame already uses the new
        // angle. Each re-aim turns by one step at most, so a quick marker can outrun the head.
        if (Every(Param(p.mReaim))) {
            TurnHead(MarkerDirection(), Param(p.mTurn), true);
        }
        if (Every(Param(p.mPeriod))) {
            // Shots spread about the head's angle, not the marker's direction, so they lag
            // whenever the head does.
            AddShot(p.mShot(vlt::mBossX, vlt::mBossY, Spread(mHeadAngle)));
        }
        if (At(Param(p.mLength))) {
            NextPhase();
        }
        break;
    default:
        return TurnBack(mHeadFacing, Param(p.mTurn));
    }
    return true;
}

CAttack3::CAttack3(CBossFrame& boss, const AttackRow& row) : CAimedAttack(boss, row, kAttack3Params) {
    // The head faces the marker's side from the start, lying level.
    mHeadFacing = MarkerDirection();
    // Uses the facing stored just above, so the order matters. The base constructor has already
    // locked the head, which keeps both values, and the return phase later levels the head toward
    // this same side.
    mHeadAngle = IfFacingLeft(mHeadFacing, 2048);
}

CAttack4::CAttack4(CBossFrame& boss, const AttackRow& row) : CAimedAttack(boss, row, kAttack4Params) {}

CAttack5::CAttack5(CBossFrame& boss, const AttackRow& row, CBoss* serpent)
    : CAttackBase(boss, row), m_boss(serpent) {}

bool CAttack5::Phase() {
    // m_boss is a typed copy of mBoss. Once the two differ the copy may point to a boss that no
    // longer exists, so this test must precede every call through it.
    if (!m_boss || m_boss != mBoss) {
        return false;
    }
    switch (m_phase) {
    case 0:
        if (At(Param(P_A5_WAIT))) {
            m_boss->SetGlowMode(1);
            ++m_phase;
            m_frame = 0;
        }
        return true;
    case 1:
        if (At(Param(P_A5_GLOW_TIME))) {
            m_boss->SetGlowMode(2); // the dash
            ++m_phase;
            m_frame = 0;
        }
        return true;
    case 2:
        if (!At(Param(P_A5_DASH))) {
            return true;
        }
        m_boss->SetGlowMode(3); // the dash stops; the glow drains off the tail
        // Moving on makes sure code 3 is sent only once; later frames go straight to the default
        // branch. The frame counter needs no restart because that branch waits for the glow, not
        // for a time.
        ++m_phase;
        [[fallthrough]];
    default:
        if (m_boss->IsGlowing()) {
            return true;
        }
        m_boss->SetGlowMode(4);
        return EndWithTimer();
    }
}

bool CAttack6::Phase() {
    if (m_phase == 0) {
        // The wait is the parameter attack 4 uses too, so tuning it changes both attacks.
        if (At(Param(P_A4_WAIT))) {
            ++m_phase;
            m_frame = 0;
        }
        return true;
    }
    // Tested before the ring, so the closing frame fires none. The minions' firing window reads
    // the same parameter.
    if (At(Param(P_TRIGGER_WINDOW))) {
        return EndWithTimer();
    }
    if (Every(Param(P_A6_RING_PERIOD))) {
        // Successive rings are offset by half a step.
        const int offset = (m_volley & 1) * 64;
        for (int j = 0; j < 32; ++j) {
            // 32 shots 128 units apart fill the 4096 of a full turn. The largest angle is 64 +
            // 3968 = 4032, so no wrapping is needed.
            AddShot(std::make_unique<CMinionShot>(vlt::mBossX, vlt::mBossY, offset + 128 * j));
        }
        ++m_volley;
    }
    return true;
}

// ---- Shots ---------------------------------------------------------------------------------------------

CAttack0Shot::CAttack0Shot(int32_t x, int32_t y, int angle)
    : CShotBase(x, y, angle, Param(P_A0_SHOT_SPEED), mShot0Set.get(), kStraightStyle) {}

CAttack1Shot::CAttack1Shot(int32_t x, int32_t y, int angle)
    : CShotBase(x, y, angle, Param(P_A1_SHOT_SPEED), mShot1Set.get(), kStraightStyle) {}

CAttack2Shot::CAttack2Shot(int32_t x, int32_t y, int angle)
    : m_x(x), m_y(y), m_angle(angle), m_speed(Param(P_A2_SHOT_SPEED)) {
    const int32_t brake = static_cast<int32_t>(Random1(10));
    // The random part makes shots of equal starting speed stop at different distances. The factor
    // has to stay below 256, or the shot would never slow down.
    m_brake = 254 - brake;
}

// The product needs 64 bits: a cosine of 1.0 times a speed of 2.0 is 65536 * 131072, or 2 to the
// 33rd, before the shift brings it back to 16.16.
void CAttack2Shot::MoveOn() {
    m_x += static_cast<int32_t>((static_cast<int64_t>(CosFx(m_angle)) * m_speed) >> 16);
    m_y += static_cast<int32_t>((static_cast<int64_t>(SinFx(m_angle)) * m_speed) >> 16);
}

bool CAttack2Shot::Update() {
    constexpr int32_t kLastCell = 9;
    if (vlt::mEraseState != 0) {
        SpawnShotChip(m_x, m_y, m_angle, m_speed, (m_anim >> 16) == kLastCell);
        return false;
    }
    switch (m_phase) {
    case 0: // braking
        // With m_brake at 250 a speed of 65536 falls to 64000 after one frame and to 62500 after
        // two.
        m_speed = static_cast<int32_t>((static_cast<int64_t>(m_brake) * m_speed) >> 8);
        MoveOn();
        if (m_speed <= Param(P_A2_STOP_SPEED)) {
            m_phase = 1;
            m_count = 60;
        }
        break;
    case 1: // waiting
        // Lasts 60 updates and leaves m_count at zero, from where the dash counts up to time its
        // puffs.
        if (--m_count <= 0) {
            m_phase = 2;
            m_angle = MarkerAngleFrom(m_x, m_y);
            m_speed = Param(P_A2_SHOT_SPEED);
        }
        break;
    default: { // dashing
        ++m_count;
        const int32_t period = Param(P_A2_PUFF_PERIOD);
        // A period of zero means no puffs and must be caught before the remainder is taken.
        if (period != 0 && Remainder(m_count, period) == 0 && vlt::mTaskList) {
            AddTask<CAttack2Puff>(vlt::mTaskList, {SHOT_LAYER, 0, 0}, m_x, m_y);
        }
        MoveOn();
        const ShotCullBox& box = SHOT_CULL;
        // The box is in whole pixels, hence the scaling. Only the dash is culled; a braking or
        // waiting shot outside the box lives on.
        if (m_x < box.left * 0x10000 || m_x > box.right * 0x10000 || m_y < box.top * 0x10000 ||
            m_y > box.bottom * 0x10000) {
            return false;
        }
        break;
    }
    }
    m_anim += Param(P_A2_GROW);
    if (m_anim >= (kLastCell + 1) << 16) {
        // Stopping just short of cell 10 keeps the shift at 9, the last cell, for good.
        m_anim = ((kLastCell + 1) << 16) - 1;
    }
    // It cannot hurt until it has grown to its last cell.
    if ((m_anim >> 16) == kLastCell && mShot2Set) {
        vlt::mMarkerHit |= mShot2Set->HitMarker(m_x, m_y, 0x10000);
    }
    return true;
}

void CAttack2Shot::Draw() {
    if (!mShot2Set) {
        return;
    }
    mShot2Set->Draw(m_anim >> 16, m_x, m_y);
    mShot2Set->DrawHitRect(m_x, m_y, 0x10000);
}

// Draws itself here, since its Draw is empty, and ends after cells 0 to 4 have run once.
bool CAttack2Puff::Update() {
    m_anim += Param(P_A2_PUFF_ANIM);
    if (m_anim >= 5 << 16) {
        return false;
    }
    if (mPuffSet) {
        mPuffSet->Draw(m_anim >> 16, m_x, m_y);
    }
    return true;
}

CAttack3Shot::CAttack3Shot(int32_t x, int32_t y, int angle)
    : m_cx(x), m_cy(y), m_x(x), m_y(y), m_angle(angle), m_cell(AngleToDirection(angle, 5)) {}

// Places the shot on its line of flight at the cosine of m_stride from the centre. The offset
// keeps 8 fraction bits and the direction another 8, so their product is 16.16. At the starting
// stride of 3072 the cosine is 0, so in flight the shot sits on the centre.
void CAttack3Shot::PlaceOnStride() {
    const auto offset =
        static_cast<int32_t>((static_cast<int64_t>(CosFx(m_stride)) * Param(P_A3_STRIDE)) >> 8);
    m_x = m_cx + offset * (CosFx(m_angle) >> 8);
    m_y = m_cy + offset * (SinFx(m_angle) >> 8);
}

bool CAttack3Shot::Update() {
    const int32_t oldX = m_x, oldY = m_y;
    const int32_t stepV = Param(P_A3_SHOT_SPEED) >> 8;
    const int32_t ux = CosFx(m_angle) >> 8, uy = SinFx(m_angle) >> 8;
    if (m_frame < Param(P_A3_FLIGHT)) {
        PlaceOnStride();
        m_cx += ux * stepV;
        m_cy += uy * stepV;
    } else if (!m_released) {
        PlaceOnStride();
        const int32_t step = Param(P_A3_STRIDE_STEP);
        // The strict comparison matters: the stride starts at 3072 and must not release the shot
        // at once. It is freed on coming up to 3072 again after the step back by 2048, when it is
        // passing the centre at speed.
        if (m_stride < 3072 && m_stride + step >= 3072) {
            m_released = 1;
        }
        m_stride += step;
        if (m_stride >= 4096) {
            // Half a turn back and the centre a whole stride on: the shot does not jump.
            const int32_t r = Param(P_A3_STRIDE);
            m_stride -= 2048;
            // With a stride of 40 pixels the shot stands 40 ahead of the centre at 4096. The
            // centre then moves 80 on and the cosine turns to -1, which puts the shot 40 behind
            // it, at the same point.
            m_cx += CosFx(m_angle) * r * 2;
            m_cy += SinFx(m_angle) * r * 2;
        }
    } else {
        m_x += ux * stepV;
        m_y += uy * stepV;
        const ShotCullBox& box = WIDE_CULL;
        if (m_x < box.left * 0x10000 || m_x > box.right * 0x10000 || m_y < box.top * 0x10000 ||
            m_y > box.bottom * 0x10000) {
            return false;
        }
    }
    if (vlt::mEraseState != 0) {
        if (vlt::mTaskList) {
            const int32_t chipDraw = static_cast<int32_t>(Random1(16));
            AddTask<CScoreChip>(vlt::mTaskList, {CHIP_LAYER, 1, 0}, m_x, m_y, m_angle, (chipDraw + 15) << 10);
            const int32_t a = static_cast<int32_t>(Random2(16));
            const int32_t b = static_cast<int32_t>(Random2(16));
            // The blast is given the distance the shot covered in this update, which is why the
            // old position is saved before moving.
            AddTask<CBlast32>(vlt::mTaskList, {BLAST_LAYER, 1, 0}, m_x, m_y, 0, 0, (a + b + 15) << 10,
                              m_x - oldX, m_y - oldY);
        }
        return false;
    }
    // Picks the sprite set by closeness to the standstill. Stride 3072 gives 1024 / 136 + 3 = 10,
    // above 4, so set 0. Stride 3952 gives 17, folded to 2; 4095 gives 18, folded to 3; and 2048
    // gives 3 as well, so the step back does not show.
    m_set = (m_stride - 2048) / 136 + 3;
    if (m_set > 14) {
        m_set -= 15;
    }
    if (m_set > 4) {
        m_set = 0;
    }
    const SpriteSet* set = m_set >= 0 && m_set < 5 ? mShot3Sets[m_set].get() : nullptr;
    if (set) {
        vlt::mMarkerHit |= set->HitMarker(m_x, m_y, 0x10000);
    }
    ++m_frame;
    return true;
}

void CAttack3Shot::Draw() {
    const SpriteSet* set = m_set >= 0 && m_set < 5 ? mShot3Sets[m_set].get() : nullptr;
    if (!set) {
        return;
    }
    set->Draw(m_cell, m_x, m_y);
    set->DrawHitRect(m_x, m_y, 0x10000);
}

CAttack4Shot::CAttack4Shot(int32_t x, int32_t y, int angle)
    : CShotBase(x, y, angle, Param(P_A4_SHOT_SPEED), mShot4Set.get(), kGrowingStyle),
      m_scale(Param(P_A4_SCALE_START)) {}

bool CAttack4Shot::Update() {
    m_x += m_vx;
    m_y += m_vy;
    // Culling is tested first, so a shot that has left the box is dropped without going through
    // Erase.
    if (Culled() || Erase()) {
        return false;
    }
    m_anim = StepLoop(m_anim, Param(P_A4_ANIM), 2 << 16);
    m_scale = std::min(m_scale + Param(P_A4_SCALE_STEP), Param(P_A4_SCALE_MAX));
    vlt::mMarkerHit |= HitTest();
    return true;
}

int32_t CAttack4Shot::HitTest() {
    // A shot not yet grown to any size neither shows nor hurts.
    return m_set && m_scale > 0 ? m_set->HitMarker(m_x, m_y, m_scale) : 0;
}

void CAttack4Shot::Draw() {
    if (!m_set || m_scale <= 0) {
        return;
    }
    // The second animation frame follows the first after 32 direction cells: direction 5 is cell
    // 5, then cell 37.
    m_set->DrawScaled((m_anim >> 16) * 32 + m_cell, m_x, m_y, m_scale);
    m_set->DrawHitRect(m_x, m_y, m_scale);
}

} // namespace vt030
